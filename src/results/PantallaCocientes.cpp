/*
 * Builds the layout both quotient screens share and fills their header. The constructor places the
 * controls in twips and draws the banner and language labels. Cargar stores the keys and calls the
 * subclass's CargarPantalla, which reads the header through CargarCabecera; CargaCoeficientes does
 * the same load and then runs the dialog modally. Left-button releases on a language label reach
 * lblIdioma_Click through eventFilter, which switches the language and rewords the screen through
 * the subclass's PonerTextosIdioma.
 */
#include "results/PantallaCocientes.h"

#include "database/clsBaseDatos.h"
#include "results/frmEscAutonomicas_interno.h"
#include "shell/pantallas/RelojDeArena.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include <exception>

using namespace controles;

namespace {

constexpr int kBlanco = 0xFFFFFF;
constexpr int kAzulTexto = 0x5E2C08;

}  // namespace

PantallaCocientes::PantallaCocientes(const char* nombre, QWidget* parent) : QDialog(parent) {
    const EstadoAplicacion& a = App();
    setObjectName(QLatin1String(nombre));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(Px(15360), Px(11520));
    Centrar(this);
    ColorFondo(this, kBlanco);
    setFont(Arial(8.25));
    setWindowTitle(a.sTituloAplicacion);

    CrearCabecera(this, RectTwips(1500, 555, 12360, 480));
    lblIdioma = modFunciones::CrearIdiomas(this, RectTwips(13050, 60, 1275, 225));
    lblTitulo = Etiqueta(this, "lblTitulo", RectTwips(2550, 1455, 9000, 360), Arial(12, true), kAzulTexto);

    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(300, 1905, 14760, 9615));
    // Each entry pairs a caption with its value label on one row; rows step 360 twips down from
    // 150, so the four rows sit at 150, 510, 870 and 1230.
    const struct {
        QLabel** titulo;
        const char* nombre;
        QLabel** valor;
        const char* nombreValor;
    } pares[] = {{&lblCircunscripcion, "lblCircunscripcion", &lblCodCir, "lblCodCir"},
                 {&lblExclusion, "lblExclusion", &lblPorExc, "lblPorExc"},
                 {&lblVotosValidos, "lblVotosValidos", &lblVotVal, "lblVotVal"},
                 {&lblVotosMinimos, "lblVotosMinimos", &lblVotMin, "lblVotMin"}};
    int arriba = 150;
    for (const auto& p : pares) {
        *p.titulo = Etiqueta(pctFondo, p.nombre, RectTwips(450, arriba, 2500, 300), Arial(9, true), kAzulTexto);
        *p.valor = Etiqueta(pctFondo, p.nombreValor, RectTwips(3000, arriba, 1500, 300), Arial(9), kAzulTexto);
        arriba += 360;
    }
    // The code label is narrowed to 600 twips so that the name, placed at 3600 on the same first
    // row, follows it.
    lblCodCir->resize(Px(600), lblCodCir->height());
    lblNomCir = Etiqueta(pctFondo, "lblNomCir", RectTwips(3600, 150, 8000, 300), Arial(9, true), kAzulTexto);

    // Loading: unscaled drawing, the region's banner, the header and the language labels.
    EstadoAplicacion& e = App();
    e.nFactorEscalaX = e.nFactorEscalaY = 1;
    e.nOffsetFisicoX = e.nOffsetFisicoY = 0;
    modFunciones::CargarFondo(this, a.sRutaImagenes + a.sBannerComunidad);
    modFunciones::ConfigurarCabecera(this);
    ColorTexto(lblTipoDatos, a.nColorPrincipal);
    lblIdioma[1]->setText(modFunciones::DameNombreIdioma(a.nIdiomaRegional));
    MostrarIdiomas();
    modFunciones::PintarFondoImagen(pctTipoDatos, this);
}

void PantallaCocientes::CargarCabecera() {
    clsBaseDatos& bd = *App().oBaseDatos;
    // Reset first because the three figures are filled by the database call below; if that call
    // throws, they still end as zeros.
    nPorcentajeExclusion = 0;
    nVotosValidos = 0;
    nVotosMinimos = 0;
    // Type 4 is keyed by municipality. Any other type uses its constituency, or the province's own
    // code and name when the constituency is 0.
    if (nTipEle == 4) {
        lblCodCir->setText(QString::number(nCodMun));
        lblNomCir->setText(bd.DameNombreMunicipio(nCodMun).trimmed());
    } else if (nDisEle != 0) {
        lblCodCir->setText(QString::number(nDisEle));
        lblNomCir->setText(bd.DameNombreCircunscripcion(nTipEle, nDisEle));
    } else {
        lblCodCir->setText(QString::number(bd.Provincia));
        lblNomCir->setText(bd.NombreProvincia.trimmed());
    }
    try {
        // The call returns the minimum votes and also fills the exclusion percentage and the valid
        // votes passed to it. The catch clears all three, since a call that fails may already have
        // written some of them.
        nVotosMinimos = nTipEle == 4 ? bd.DameVotosMinimosMuni(nTipEle, nCodMun, nPorcentajeExclusion, nVotosValidos)
                                     : bd.DameVotosMinimos(nTipEle, nDisEle, nPorcentajeExclusion, nVotosValidos);
    } catch (const std::exception&) {
        // No totals row to read: the header shows zeros.
        nPorcentajeExclusion = 0;
        nVotosValidos = 0;
        nVotosMinimos = 0;
    }
    lblPorExc->setText(formato::Formatear(nPorcentajeExclusion, QStringLiteral("###0.00")));
    lblVotVal->setText(formato::Formatear(static_cast<double>(nVotosValidos), QStringLiteral("##,##0")));
    lblVotMin->setText(formato::Formatear(static_cast<double>(nVotosMinimos), QStringLiteral("##,##0")));
    // Under Comunidad 17 only the two vote figures turn into dashes; the exclusion percentage
    // still shows.
    if (bd.Comunidad == 17) {
        lblVotVal->setText(QStringLiteral("---"));
        lblVotMin->setText(QStringLiteral("---"));
    }
}

void PantallaCocientes::MostrarIdiomas() { modFunciones::MostrarIdiomas(lblIdioma); }

void PantallaCocientes::PonerTextosCabecera(bool bDosPuntos) {
    modFunciones::ConfigurarCabecera(this);
    const QString dp = bDosPuntos ? QStringLiteral(":") : QString();
    // This caption always takes a colon; the three figure captions take one only when bDosPuntos
    // is set.
    lblCircunscripcion->setText(Msg(nTipEle == 4 ? 65 : 144) + ":");
    lblTitulo->setText(Msg(137));
    lblExclusion->setText(Msg(131) + dp);
    lblVotosValidos->setText(Msg(132) + dp);
    lblVotosMinimos->setText(Msg(133) + dp);
}

void PantallaCocientes::lblIdioma_Click(int i) {
    // bCargando is raised while the texts change, so handlers that check it (such as the scroll
    // handlers of the table screen) ignore what the rewording triggers.
    bCargando = true;
    if (modFunciones::CambiarIdioma(i)) PonerTextosIdioma();
    MostrarIdiomas();
    bCargando = false;
}

bool PantallaCocientes::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // Only elements 0 and 1 are matched, so lblIdioma must hold at least two labels. Any other
        // event goes on to QDialog.
        for (int i = 0; i < 2; ++i)
            if (o == lblIdioma[static_cast<size_t>(i)]) {
                lblIdioma_Click(i);
                return true;
            }
    }
    return QDialog::eventFilter(o, e);
}

void PantallaCocientes::CargaCoeficientes(int nTipEleCoc, int nCodMunCoc, int nDisEleCoc) {
    // The load runs before exec so the screen is complete when it first shows; exec blocks until
    // the dialog is left.
    Cargar(nTipEleCoc, nCodMunCoc, nDisEleCoc);
    exec();
}

void PantallaCocientes::Cargar(int nTipEleCoc, int nCodMunCoc, int nDisEleCoc) {
    nTipEle = nTipEleCoc;
    nCodMun = nCodMunCoc;
    nDisEle = nDisEleCoc;
    CargarPantalla();
}

void PantallaCocientes::Imprimir(const std::function<void()>& imprimir, QWidget* foco) {
    {
        // The hourglass exists only for the print call's scope and is gone before the focus moves;
        // foco must not be null.
        RelojDeArena reloj(this);
        imprimir();
    }
    foco->setFocus();
}
