/*
 * Lets the user choose which candidature gets the last seat of a constituency when quotients tie.
 * The constructor builds a frameless dialog and a hidden template option, then CrearOpciones reads
 * the quotients of nDisEleDE and adds one option for the current holder and one per tied quotient,
 * each tagged with party code and quotient id. btnAceptar_Click turns every option into a mark and
 * passes them, with a trace text, to clsBaseDatos::ResolverEmpate. The caller must set both static
 * fields before constructing, since the options and the write depend on them.
 */
#include "results/frmDeshacerEmpate.h"

#include "database/clsBaseDatos.h"
#include "results/ListaCocientes.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Twips.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

using namespace controles;

int frmDeshacerEmpate::nCodProDE = 0;
int frmDeshacerEmpate::nDisEleDE = 0;

namespace {

constexpr int kBlanco = 0xFFFFFF;
constexpr int kAzulTexto = 0x5E2C08;
// Cap on the size of optSiglas, template included: after the holder the loop creates while the
// size is at most 5, so indexes 1 to 5 are filled and at most four tied options appear.
constexpr int kMaxOpciones = 5;

// Zero-pads to a fixed layout, so 12 and 3 give "0012-003"; btnAceptar_Click reads the parts back
// at positions 0 to 3 and 5 to 7.
QString TagCociente(int nCodPar, int nIdCociente) {
    return QStringLiteral("%1-%2").arg(nCodPar, 4, 10, QLatin1Char('0')).arg(nIdCociente, 3, 10, QLatin1Char('0'));
}

}  // namespace

frmDeshacerEmpate::frmDeshacerEmpate(QWidget* parent) : QDialog(parent) {
    const EstadoAplicacion& a = App();
    setObjectName(QStringLiteral("frmDeshacerEmpate"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(Px(8475), Px(4770));
    Centrar(this);
    ColorFondo(this, kBlanco);

    pctDeshacerEmpate = Caja(this, QStringLiteral("pctDeshacerEmpate"), RectTwips(0, 0, 8375, 4675));
    ColorFondo(pctDeshacerEmpate, kBlanco);
    lblTitulo = controles::Etiqueta(pctDeshacerEmpate, "lblTitulo", RectTwips(187, 50, 8000, 285), Arial(9.75, true),
                                    0xFFFFFF, Qt::AlignCenter);
    lblTitulo->setText(QString::fromUtf8("Relación de Partidos con empate en la asignación del último cargo electo."));
    lblSubTitulo = controles::Etiqueta(pctDeshacerEmpate, "lblSubTitulo", RectTwips(187, 550, 8000, 285), Arial(9.75),
                                       kAzulTexto, Qt::AlignCenter);
    lblSubTitulo->setText(
        QString::fromUtf8("Indique el Partido al que se asigna el cargo electo y pulse el botón 'Aceptar'."));
    Picture1 = Caja(pctDeshacerEmpate, QStringLiteral("Picture1"), RectTwips(360, 1100, 7575, 2600));
    ColorFondo(Picture1, kBlanco);
    // Template at index 0, hidden; CrearOpciones copies its geometry and font and stacks the
    // options 450 twips apart.
    auto* plantilla = new QRadioButton(Picture1);
    plantilla->setObjectName(NombreElemento("optSiglas", 0));
    plantilla->setGeometry(RectTwips(200, 100, 7100, 450));
    plantilla->setFont(Arial(9));
    plantilla->hide();
    optSiglas.push_back(plantilla);
    btnCancelar = BotonGris(pctDeshacerEmpate, QStringLiteral("btnCancelar"), QString(),
                            RectTwips(900, 3950, 2000, 400), Verdana(8.25));
    btnAceptar = BotonGris(pctDeshacerEmpate, QStringLiteral("btnAceptar"), QString(), RectTwips(5300, 3950, 2000, 400),
                           Verdana(8.25));
    connect(btnAceptar, &QPushButton::clicked, this, &frmDeshacerEmpate::btnAceptar_Click);
    connect(btnCancelar, &QPushButton::clicked, this, &frmDeshacerEmpate::btnCancelar_Click);

    // Loading.
    for (QPushButton* b : {btnCancelar, btnAceptar}) ColoresBotonGris(b, a.nColorTextoBoton, a.nColorBoton);
    // The title band: only its lower edge shows inside the picture.
    const float ancho = static_cast<float>(Twips(pctDeshacerEmpate->width())) / 567.0f;
    DibujarRecuadroEnCaja(pctDeshacerEmpate, -15, ancho, -15, 360.0f / 567.0f, a.nColorSecundario, a.nColorPrincipal);
    ColorTexto(lblTitulo, kBlanco);
    modFunciones::DibujarMarco(this, pctDeshacerEmpate, 135, 135, 135, 255, 255, 255);
    // Replaces the placeholder texts set above.
    PonerTextosIdioma();
    // Last, as it needs Picture1, the template and the static nDisEleDE.
    CrearOpciones();
}

void frmDeshacerEmpate::CrearOpciones() {
    // Municipality 0 gives the constituency quotients of the selected election. Without a tie no
    // option is made and Aceptar closes without writing anything.
    const std::vector<resultados::CocienteLeido> filas = resultados::LeerCocientes(App().nTipEleSel, 0, nDisEleDE);
    const escanos::Empate empate = resultados::EmpateDe(filas);
    if (!empate.HayEmpate()) return;

    // The group keeps a single option checked and numbers each by its index in optSiglas.
    auto* grupo = new QButtonGroup(this);
    auto crear = [&](const QString& titulo, const QString& tag) {
        const int k = static_cast<int>(optSiglas.size());
        const QRadioButton* t = optSiglas[0];
        auto* o = new QRadioButton(Picture1);
        o->setObjectName(NombreElemento("optSiglas", k));
        // Option k sits (k - 1) * 450 twips below the template: option 1 on it, option 2 at 450.
        o->setGeometry(t->x(), t->y() + Px((k - 1) * 450), t->width(), t->height());
        o->setFont(t->font());
        o->setText(titulo);
        FijarTag(o, tag);
        grupo->addButton(o, k);
        o->show();
        optSiglas.push_back(o);
    };

    const resultados::CocienteLeido& titular = filas[static_cast<size_t>(empate.titular)];
    QString nombre;
    // The holder's name comes from the database; if the lookup throws, the quotient's own name is
    // used.
    try {
        nombre = App().oBaseDatos->DameNombreSiglasPartido(titular.nCodPar, QStringLiteral("N"));
    } catch (const std::exception&) {
        nombre = titular.sNombre;
    }
    crear(nombre, TagCociente(titular.nCodPar, titular.nIdCociente));
    // The holder starts checked, so accepting without a change marks the seat as it stands.
    optSiglas[1]->setChecked(true);
    for (int i : empate.empatadas) {
        if (static_cast<int>(optSiglas.size()) > kMaxOpciones) break;
        const resultados::CocienteLeido& c = filas[static_cast<size_t>(i)];
        crear(c.sNombre, TagCociente(c.nCodPar, c.nIdCociente));
    }
}

void frmDeshacerEmpate::btnAceptar_Click() {
    std::vector<clsBaseDatos::MarcaCociente> marcas;
    QString elegida;
    // One mark per option with its party code, quotient id and whether it is the chosen one; the
    // tag "0012-003" yields 12 and 3.
    for (size_t k = 1; k < optSiglas.size(); ++k) {
        const QString tag = Tag(optSiglas[k]);
        marcas.push_back({tag.mid(0, 4).toInt(), tag.mid(5, 3).toInt(), optSiglas[k]->isChecked()});
        if (optSiglas[k]->isChecked()) elegida = optSiglas[k]->text();
    }
    if (!marcas.empty()) {
        // For constituency 5 the trace starts with "Circunscripción: 5. "; for 0 that prefix is
        // left out.
        const QString traza =
            (nDisEleDE != 0 ? QString::fromUtf8("Circunscripción: ") + QString::number(nDisEleDE) + QStringLiteral(". ")
                            : QString()) +
            QStringLiteral("Deshacer empate. Cargo asignado a ") + elegida;
        // On failure an error message is shown and the dialog stays open for another try.
        if (!App().oBaseDatos->ResolverEmpate(App().nTipEleSel, nCodProDE, nDisEleDE, marcas, traza)) {
            modFunciones::MostrarMensaje(Msg(732), Msg(580), QString(), QString(), modFunciones::kSoloAceptar,
                                         modFunciones::kIconoError, 0);
            return;
        }
    }
    accept();
}

void frmDeshacerEmpate::PonerTextosIdioma() {
    btnAceptar->setText(Msg(159));
    btnCancelar->setText(Msg(160));
    lblTitulo->setText(Msg(732));
    lblSubTitulo->setText(Msg(733));
}
