/*
 * Shows the totals of the selected election for the whole territory: a panel of eight common
 * figures, some with a percentage, and a grid of candidatures with their seats, votes and
 * percentages. The constructor designs the widgets, then Cargar styles them and calls
 * RefrescarNivel(3). That refresh defines the eight rows from kFilas, reads them from the
 * database, fills the boxes, then loads the candidatures, sets the captions and draws the grid, in
 * that order. Nothing can be edited: the boxes are read-only and the vote entry boxes stay hidden.
 * When the election type is 3, the votes and percentages are hidden, and so is the print button;
 * bRefrescando keeps scrolling out while a refresh runs.
 */
#include "consultation/frmTotalComunidad.h"

#include "database/clsBaseDatos.h"
#include "reports/modInformes.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/pantallas/Paneles.h"
#include "shell/pantallas/RejillaCandidaturas.h"
#include "shell/pantallas/RelojDeArena.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using namespace controles;
using namespace paneles;
using namespace rejilla;

namespace {

// Grid lines alternate colours: odd candidatures use the first colour, which is also the grid's
// base colour, and even ones use the second.
constexpr int kLineaImparComunidad = 0xEBEBEB;
constexpr int kLineaParComunidad = 0xF2F0F2;
// The votes heading stands further left than on the results screen.
constexpr int kIzquierdaQVotosComunidad = 9050;

// One row of the common panel: the recordset field for the value, the message for its caption, and
// the optional field for its percentage.
struct Fila {
    const char* campo;
    int mensaje;
    const char* porcentaje;  // nullptr: no percentage
};

// Eight rows, in the same order as kArribaFilas and the caption numbers in PonerTextosIdioma.
// Entry i becomes aDatosComunes i and fills box i.
const Fila kFilas[] = {
    {"CENELE", 69, nullptr},  {"CERTIF", 224, nullptr}, {"VOTTOT", 77, "PVOTOT"}, {"ABSTEN", 143, "PABSTE"},
    {"VOTBLA", 79, "PVOBLA"}, {"VOTNUL", 80, "PVONUL"}, {"VOTVAL", 132, nullptr}, {"VOTCAN", 293, nullptr},
};

// Tops in twips of the eight rows of the common panel.
constexpr int kArribaFilas[] = {435, 795, 1140, 1485, 1845, 2190, 2535, 2895};

QString ConDosPuntos(int n) { return Msg(n) + QLatin1Char(':'); }

}  // namespace

// Design comes before load, because Cargar styles and fills widgets that Disenar creates.
frmTotalComunidad::frmTotalComunidad(QWidget* parent) : PantallaPrincipal(Marco::TotalComunidad(), parent) {
    Disenar();
    Cargar();
}

// --- Design ------------------------------------------------------------------------------

void frmTotalComunidad::Disenar() {
    setObjectName(QStringLiteral("frmTotalComunidad"));
    SitiosMarco sitios;
    sitios.salir = QPoint(15030, 30);
    sitios.minimizar = QPoint(14655, 30);
    sitios.idioma = QRect(11400, 1530, 3600, 225);
    // The frame is 15390 by 11520 twips, with the exit, minimise and language controls at the
    // positions given above.
    CrearMarco(QSize(15390, 11520), sitios);
    ColorFondo(this, kBlanco);
    setFont(Verdana(8.25));

    CrearCabecera(this, RectTwips(60, 105, 15255, 450));

    // pctFondo holds the common panel, the candidature grid and both buttons.
    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(300, 1755, 14760, 9765));
    DisenarComunes();
    DisenarRejilla();

    cmdSelProv = BotonGris(pctFondo, QStringLiteral("cmdSelProv"), QStringLiteral("Selección Provincia"),
                           RectTwips(10860, 2280, 2400, 450), Verdana(9));
    // The print button's caption is set later by PonerTextosIdioma.
    cmdImprimirTot = BotonGris(pctFondo, QStringLiteral("cmdImprimirTot"), QString(), RectTwips(10860, 2880, 2400, 375),
                               Verdana(8.25));
    connect(cmdSelProv, &QPushButton::clicked, this, &frmTotalComunidad::cmdSelProv_Click);
    connect(cmdImprimirTot, &QPushButton::clicked, this, &frmTotalComunidad::cmdImprimirTot_Click);
}

void frmTotalComunidad::DisenarComunes() {
    pctComunes = Panel(pctFondo, "pctComunes", RectTwips(1500, 0, 6330, 3330), kGrisPanel);
    etiDatosGlobales = TituloPanel(pctComunes, "etiDatosGlobales", 6000);
    etiDatosGlobales->setText(QStringLiteral("Datos Globales Escrutinio"));
    // Each row has a caption, a value box, a percentage box and a "%" sign. The last two stay
    // hidden until MostrarDatosComunes shows them for rows that carry a percentage.
    for (int i = 0; i < 8; ++i) {
        const int arriba = kArribaFilas[i];
        lblDatosComunes.push_back(Etiqueta(pctComunes, NombreElemento("lblDatosComunes", i),
                                           RectTwips(15, arriba, 3465, 315), Arial(9, true), kAzulTexto,
                                           Qt::AlignRight | Qt::AlignVCenter));
        QLineEdit* valor = CajaTexto(pctComunes, NombreElemento("txtDatosComunes", i),
                                     RectTwips(3525, arriba, 1200, 315), Arial(9), Qt::AlignRight | Qt::AlignVCenter);
        QLineEdit* pct = CajaTexto(pctComunes, NombreElemento("txtDatosComunesPct", i),
                                   RectTwips(4800, arriba, 690, 315), Arial(9), Qt::AlignRight | Qt::AlignVCenter);
        for (QLineEdit* t : {valor, pct}) {
            t->setReadOnly(true);
            // The filter lets eventFilter select a box's whole text when it takes the focus.
            t->installEventFilter(this);
        }
        ColorTexto(pct, kAzulTexto);
        pct->hide();
        QLabel* signo = Etiqueta(pctComunes, NombreElemento("lblDatosComunesPct", i), RectTwips(5520, arriba, 200, 315),
                                 Arial(9, true), kAzulTexto);
        signo->setText(QStringLiteral("%"));
        signo->hide();
        txtDatosComunes.push_back(valor);
        txtDatosComunesPct.push_back(pct);
        lblDatosComunesPct.push_back(signo);
    }
}

void frmTotalComunidad::DisenarRejilla() {
    // Builds the shared candidature grid at these twips over the odd-line colour; the grid's
    // widgets are then captioned and its scroll bar connected.
    CrearRejilla(pctFondo, QRect(1500, 3570, 11760, 5525), kLineaImparComunidad);
    etiVotosCandidatura->setText(QStringLiteral("VOTOS A CANDIDATURA"));
    lblOrdenDatos->setText(QStringLiteral("Orden:"));
    optOrdenDatos[0]->setText(QString::fromUtf8("Número de Votos"));
    optOrdenDatos[1]->setText(QString::fromUtf8("Orden de Presentación"));
    QPctje->setText(QStringLiteral("%"));
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmTotalComunidad::VScroll1_Change);
}

// --- Load ----------------------------------------------------------------------------------

void frmTotalComunidad::Cargar() {
    EstadoAplicacion& a = App();
    // The global scale factors are set to 1 and the offsets to 0 before anything is drawn.
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;

    BandaTitulo(pctComunes);
    BandaTitulo(pctGrid);

    ColoresBotonGris(cmdImprimirTot, a.nColorTextoBoton, a.nColorBoton);
    ColorTexto(lblTipoDatos, a.nColorPrincipal);
    cmdSelProv->setStyleSheet(QStringLiteral("QPushButton { background-color: #ffffff; color: %1;"
                                             " border: 2px solid %2; border-radius: 4px; }")
                                  .arg(ColorQt(a.nColorPrincipal).name(), ColorQt(a.nColorSecundario).name()));
    // Each option is coloured twice, through ColorFondo and through its palette's background role.
    for (QRadioButton* o : optOrdenDatos) {
        ColorFondo(o, a.nColorPrincipal);
        QPalette p = o->palette();
        p.setColor(o->backgroundRole(), ColorQt(a.nColorPrincipal));
        o->setPalette(p);
    }

    lblTipoDatos->setText(modFunciones::DameNombreTipoDato(a.sTipoDato));
    CargarBanner();
    // Election type 5 sets where candidature names end in DibujarRejilla.
    bEleccionAutonomica = a.nTipEleSel == 5;
    nTipEle = a.nTipEleSel;
    CargarMarco();
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
    modFunciones::PintarFondoImagen(pctFondo, nullptr);
    // Whatever the order of the grid, the options open on the votes.
    optOrdenDatos[0]->setChecked(true);
    RefrescarNivel(3);
    // The frames are drawn after the refresh, once the panels are shown again.
    modFunciones::DibujarMarco(pctFondo, pctComunes, 135, 135, 135, 255, 255, 255);
    modFunciones::DibujarMarco(pctFondo, pctGrid, 135, 135, 135, 255, 255, 255);
}

void frmTotalComunidad::RefrescarNivel(int nNivel) {
    // The database object's Provincia is set before every query of the refresh.
    App().oBaseDatos->Provincia = 99;
    // Stops VScroll1_Change from scrolling while the grid is rebuilt, and the panels stay hidden
    // until everything is drawn.
    bRefrescando = true;
    cmdImprimirTot->hide();
    pctComunes->hide();
    pctGrid->hide();

    // The rows must be defined before loading, because CargarDatosComunes reads the fields named
    // in them.
    DefinirDatosComunes();
    CargarDatosComunes();
    MostrarDatosComunes();
    MostrarCabecerasRejilla(nNivel);
    CargarCandidaturas();
    PonerTextosIdioma(nNivel);
    DibujarRejilla(nNivel);

    // The print button is shown for every election type except 3.
    cmdImprimirTot->setVisible(App().nTipEleSel != 3);
    pctGrid->show();
    pctComunes->show();
    bRefrescando = false;
}

// --- Common data ---------------------------------------------------------------------------

void frmTotalComunidad::DefinirDatosComunes() {
    // The row list is rebuilt from kFilas on every refresh; each row is locked and right-aligned.
    aDatosComunes.clear();
    for (const Fila& f : kFilas) {
        DatoComun d;
        d.sTitulo = ConDosPuntos(f.mensaje);
        d.bBloqueado = true;
        d.nAlineacion = 1;
        d.sCampo = QLatin1String(f.campo);
        d.bPorcentaje = f.porcentaje != nullptr;
        if (f.porcentaje) d.sCampoPorcentaje = QLatin1String(f.porcentaje);
        aDatosComunes.push_back(d);
    }
}

void frmTotalComunidad::CargarDatosComunes() {
    // A null recordset means no data for the election. bHayDatosComunes is then false, and the
    // boxes are shown empty instead of holding stale values.
    Recordset rs = App().oBaseDatos->DameDatosComunes(3, nTipEle, 0, 0, 0, QString(), QString());
    // No row for the election: the boxes stay empty.
    bHayDatosComunes = rs != nullptr;
    if (!rs) return;
    for (DatoComun& d : aDatosComunes) {
        // The value and its original copy start equal.
        d.nValor = d.nValorOriginal = static_cast<int>(rs->Int(d.sCampo));
        if (d.bPorcentaje) d.nPorcentaje = static_cast<float>(rs->Real(d.sCampoPorcentaje));
    }
    // The recordset is closed once all the fields have been read.
    rs->Close();
}

void frmTotalComunidad::MostrarDatosComunes() {
    // The loop indexes the boxes by row, so aDatosComunes must not hold more rows than
    // DisenarComunes built.
    for (size_t i = 0; i < aDatosComunes.size(); ++i) {
        const DatoComun& d = aDatosComunes[i];
        QLineEdit* txt = txtDatosComunes[i];
        QLineEdit* pct = txtDatosComunesPct[i];
        lblDatosComunes[i]->show();
        lblDatosComunes[i]->setText(d.sTitulo);
        txt->show();
        QPalette p = txt->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        txt->setPalette(p);
        txt->setReadOnly(true);
        // Values are grouped by thousands, for example "12,345", and percentages show two
        // decimals; both boxes are left empty when there is no data.
        txt->setMaxLength(15);
        txt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txt->setText(bHayDatosComunes ? formato::Formatear(static_cast<double>(d.nValor), QStringLiteral("##,##0"))
                                      : QString());
        // The percentage box and its "%" sign are shown only for rows that have a percentage
        // field.
        pct->setVisible(d.bPorcentaje);
        lblDatosComunesPct[i]->setVisible(d.bPorcentaje);
        pct->setText(bHayDatosComunes ? formato::Formatear(d.nPorcentaje, QStringLiteral("###0.00")) : QString());
    }
}

// --- Captions --------------------------------------------------------------------------------

void frmTotalComunidad::PonerTextosIdioma(int) {
    // These are the same message numbers as in kFilas, so captions set here match those set by
    // DefinirDatosComunes.
    static constexpr int kTitulos[] = {69, 224, 77, 143, 79, 80, 132, 293};
    for (size_t i = 0; i < lblDatosComunes.size(); ++i) lblDatosComunes[i]->setText(ConDosPuntos(kTitulos[i]));
    cmdImprimirTot->setText(Msg(130));
    QVotos->setText(Msg(74));
    QPartido->setText(Msg(73));
    QSiglas->setText(Msg(364));
    QElectos->setText(App().nTipEleSel == 3 ? QStringLiteral("Senadores") : Msg(365));
    QElectos->adjustSize();
    // The board name follows the election type: message 27 for type 5, fixed texts for 3 and 2,
    // and a generic total for any other type.
    switch (App().nTipEleSel) {
        case 5: lblNombreJunta->setText(Msg(27)); break;
        case 3: lblNombreJunta->setText(QStringLiteral("Total Estatal - Senado")); break;
        case 2: lblNombreJunta->setText(QStringLiteral("Total Estatal - Congreso")); break;
        default: lblNombreJunta->setText(QStringLiteral("Total Estatal")); break;
    }
}

// --- Candidature grid ------------------------------------------------------------------------

void frmTotalComunidad::MostrarCabecerasRejilla(int) {
    for (QLabel* c : {QSiglas, QPartido, QElectos, QVotos, QPctje}) c->show();
    // The votes heading is moved further left to 9050 twips. For type 3, the votes and percentage
    // headings are hidden and the seats heading gets its fixed text.
    QVotos->move(Px(kIzquierdaQVotosComunidad), QVotos->y());
    if (App().nTipEleSel == 3) {
        QElectos->setText(QStringLiteral("Senadores"));
        QVotos->hide();
        QPctje->hide();
    }
}

void frmTotalComunidad::CargarCandidaturas() {
    const EstadoAplicacion& a = App();
    aCandidaturas.clear();
    // The ordering argument is 1 only when nOrdenPresentacion is 1; any other value asks for 0.
    Recordset rs = a.oBaseDatos->DameDatosCandidaturasEsc(2, nTipEle, 0, 0, 0, QString(), QString(),
                                                          a.nOrdenPresentacion == 1 ? 1 : 0, 0, 0);
    // A failed query leaves the list empty, because it was cleared above.
    if (!rs) return;
    for (; !rs->EOF_(); rs->MoveNext()) {
        Candidatura c;
        c.nCodPar = static_cast<int>(rs->Int(QStringLiteral("CODPAR")));
        // Initials and names are trimmed before they are measured on the grid.
        c.sSiglas = rs->Text(QStringLiteral("SIGLAS")).trimmed();
        c.sNombre = rs->Text(QStringLiteral("NOMBRE")).trimmed();
        c.nCanPar = static_cast<int>(rs->Int(QStringLiteral("CANPAR")));
        c.nVotos = c.nVotosOriginal = static_cast<int>(rs->Int(QStringLiteral("VOTPAR")));
        c.nPorcentaje = static_cast<float>(rs->Real(QStringLiteral("PVOPAR")));
        aCandidaturas.push_back(c);
    }
    rs->Close();
}

void frmTotalComunidad::DibujarRejilla(int) {
    const bool bSenado = App().nTipEleSel == 3;
    // DestruirLineas removes the previous run's lines before new ones are built between
    // EmpezarDibujo and AcabarDibujo.
    bDibujandoRejilla = true;
    DestruirLineas();
    EmpezarDibujo();

    // Names end at the seats heading for the regional election, else at the votes heading.
    const int origenLinea = pctFijo->x() + pctMovil->x() + Px(kIzquierdaLinea);
    const int limiteNombre = (bEleccionAutonomica ? QElectos->x() : Px(kIzquierdaQVotosComunidad)) - origenLinea;
    const int limiteSiglas = QPartido->x() - origenLinea;

    const int n = aCandidaturas.size();
    for (int j = 1; j <= n; ++j) {
        const Candidatura& c = aCandidaturas(j);
        const int arriba = SiguientePlaza();

        // Even candidatures take kLineaParComunidad and odd ones kLineaImparComunidad.
        QWidget* linea = Panel(pctMovil, "PLine", RectTwips(kIzquierdaLinea, arriba, kAnchoLinea, kAltoLinea),
                               j % 2 == 0 ? kLineaParComunidad : kLineaImparComunidad);
        linea->setObjectName(NombreElemento("PLine", j));
        PLine.push_back(linea);

        // The presentation order is kept in a label, but it is never shown.
        QLabel* orden = EtiquetaDeLinea(linea, VOrden[0], "VOrden", j, QString::number(c.nOrdPre));
        orden->hide();
        VOrden.push_back(orden);

        QLabel* siglas = EtiquetaDeLinea(linea, VSiglas[0], "VSiglas", j, QString());
        siglas->move(0, 0);
        AjustarATexto(siglas, c.sSiglas, limiteSiglas, Px(125));
        VSiglas.push_back(siglas);

        QLabel* partido = EtiquetaDeLinea(linea, VPartido[0], "VPartido", j, QString());
        // PonerNombre returns the number of text lines the name takes, which pushes the separator
        // down.
        const int lineasNombre = PonerNombre(linea, partido, c.sNombre, limiteNombre);
        VPartido.push_back(partido);

        QLabel* electos = EtiquetaDeLinea(linea, VElectos[0], "VElectos", j,
                                          c.nCanPar == 0 ? QStringLiteral(" ") : QString::number(c.nCanPar));
        electos->adjustSize();
        VElectos.push_back(electos);

        QLabel* votos =
            EtiquetaDeLinea(linea, VVotos[0], "VVotos", j, formato::Formatear(static_cast<double>(c.nVotos), "##,##0"));
        // Votes and percentage are hidden for election type 3.
        votos->setVisible(!bSenado);
        VVotos.push_back(votos);

        QLabel* pct = EtiquetaDeLinea(linea, VPctje[0], "VPctje", j,
                                      formato::Formatear(c.nPorcentaje, QStringLiteral("###0.00")));
        pct->adjustSize();
        pct->setVisible(!bSenado);
        VPctje.push_back(pct);

        // Nothing on this screen can be typed: the entry boxes stay hidden.
        QLineEdit* caja = CajaTexto(pctMovil, NombreElemento("TVotos", j), TVotos[0]->geometry(), TVotos[0]->font());
        caja->setReadOnly(true);
        caja->hide();
        TVotos.push_back(caja);

        // For example, a two-line name puts the separator two kArribaSeparador steps below the
        // line's top. Its top is kept as a property.
        const int arribaSeparador = lineasNombre * kArribaSeparador + arriba;
        QWidget* separador = CrearSeparador(pctMovil, NombreElemento("lnFila", j), arribaSeparador);
        separador->setProperty("arriba", arribaSeparador);
        lnFila.push_back(separador);

        // Votes and percentage are not in this list; their visibility was set above.
        for (QWidget* w :
             {static_cast<QWidget*>(linea), static_cast<QWidget*>(separador), static_cast<QWidget*>(siglas),
              static_cast<QWidget*>(partido), static_cast<QWidget*>(electos)})
            w->show();
    }

    AcabarDibujo();
}

void frmTotalComunidad::VScroll1_Change() {
    // Scrolling during a refresh is ignored, because the panels are still being rebuilt.
    if (!bRefrescando) Desplazar();
}

// --- Buttons, value boxes -----------------------------------------------------------------------

void frmTotalComunidad::cmdSelProv_Click() {
    // The screen goes: never under a job of its own.
    if (EnTrabajo()) return;
    // The province selection screen is opened before this screen closes.
    Pantallas::Mostrar(Pantallas::Pantalla::SelProvincia);
    close();
}

void frmTotalComunidad::cmdImprimirTot_Click() {
    // The busy cursor lasts as long as this object, that is, for the whole print.
    RelojDeArena reloj(this);
    modInformes::ImprimirTotales(nTipEle, 0, App().nOrdenPresentacion == 1);
}

bool frmTotalComunidad::eventFilter(QObject* o, QEvent* e) {
    // Entering a value box selects its whole text.
    if (e->type() == QEvent::FocusIn) {
        // The selection is deferred to the event loop, so it runs after the focus change has been
        // handled, and the event still goes on to the base class.
        if (auto* t = qobject_cast<QLineEdit*>(o)) QTimer::singleShot(0, t, &QLineEdit::selectAll);
    }
    return PantallaPrincipal::eventFilter(o, e);
}
