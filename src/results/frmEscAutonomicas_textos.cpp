// The captions of the results screen in the interface language, by level.
#include "results/frmEscAutonomicas.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Appends a colon to the message's text.
QString ConDosPuntos(int n) { return Msg(n) + QLatin1Char(':'); }

// Captions of the rows of common data: a polling station, and the totals of levels 1 to 3.
constexpr int kTitulosMesa[] = {69, 194, 195, 219, 221, 220, 80, 79, 222, 223};
// This array has one entry fewer than kTitulosMesa, so at levels 1 to 3 the tenth label keeps its
// earlier caption.
constexpr int kTitulosTotal[] = {69, 224, 77, 143, 80, 79, 132, 293, 226};

}  // namespace

void frmEscAutonomicas::PonerTextosIdioma(int nNivelTextos) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;

    modFunciones::ConfigurarCabecera(this);
    Label1->setText(Msg(502));

    // Levels outside 0 to 3 leave the common captions untouched.
    if (nNivelTextos == 0) {
        for (size_t i = 0; i < std::size(kTitulosMesa); ++i) lblDatosComunes[i]->setText(ConDosPuntos(kTitulosMesa[i]));
    } else if (nNivelTextos >= 1 && nNivelTextos <= 3) {
        for (size_t i = 0; i < std::size(kTitulosTotal); ++i)
            lblDatosComunes[i]->setText(ConDosPuntos(kTitulosTotal[i]));
    }

    PonerCircunscripcion();

    cmdObservaciones->setText(Msg(703));
    lblTitObservaciones->setText(Msg(729));
    lblTitFecha->setText(ConDosPuntos(701));
    lblTitHora->setText(ConDosPuntos(702));
    cmdGrabarObs->setText(Msg(730));
    cmdCerrarObs->setText(Msg(731));

    lblEleccion->setText(modFunciones::DameNombreEleccion(0, 0, 0));
    ColocarLineaEleccion();

    for (QPushButton* b : {cmdImprimirTotPro, cmdImprimirTot, cmdImprimirMun, cmdImprimirMes}) b->setText(Msg(130));
    lblCabecOrden->setText(ConDosPuntos(369));
    optOrdenNombre->setText(Msg(473));
    optOrdenCodigo->setText(Msg(474));
    etiVotosCandidatura->setText(Msg(145).toUpper());
    lblOrdenDatos->setText(ConDosPuntos(486));
    optOrdenDatos[0]->setText(Msg(487));
    optOrdenDatos[1]->setText(Msg(488));
    etiProvincia->setText(ConDosPuntos(bd.Comarca == 0 ? 147 : 63));
    etiSelMunicipio->setText(ConDosPuntos(453));
    etiSelMesa->setText(ConDosPuntos(454));
    lblDistrito->setText(ConDosPuntos(66));
    lblSeccion->setText(ConDosPuntos(67));
    lblMesa->setText(ConDosPuntos(68));
    cmdModificar->setText(Msg(82));
    cmdDeshacer->setText(Msg(84));
    for (QPushButton* b : {cmdActualizarTotPro, cmdActualizarTot, cmdActualizarMun}) b->setText(Msg(232));
    cmdCoeficientes->setText(Msg(366));
    QVotos->setText(Msg(74));
    QPartido->setText(Msg(73));
    QSiglas->setText(Msg(364));
    // The seats heading sizes itself from its left edge.
    QElectos->setText(Msg(365));
    QElectos->adjustSize();

    // The first row gets the same caption choice CargarMunicipios makes. A municipal election's
    // list has no total row to rename.
    if (!EleccionMunicipal() && lstMunicipios->count() > 0) {
        const int total = VariasCircunscripciones() && bHayTotalProvincial ? 455 : bd.Comarca == 0 ? 456 : 64;
        lstMunicipios->item(0)->setText(Msg(total));
    }
    const int primerMunicipio = EleccionMunicipal() ? 0 : 1;
    // The stations' total row is renamed only when a municipality is current.
    if (lstMunicipios->currentRow() >= primerMunicipio && lstMesas->count() > 0) lstMesas->item(0)->setText(Msg(457));

    // The ESTADO value is shown as a message in the current language, and only when common data
    // are present.
    for (size_t i = 0; i < aDatosComunes.size(); ++i)
        if (aDatosComunes[i].sCampo == QLatin1String("ESTADO") && bHayDatosComunes)
            txtDatosComunes[i]->setText(Msg(resultados::MensajeEstado(aDatosComunes[i].nValor)));

    // The not-summed notice in the current language, with the tie text of a constituency.
    if (!lblEstadoDatos->isHidden() && !lblEstadoDatos->text().isEmpty() && aDatosComunes.size() > 8 &&
        aDatosComunes[8].nValor == 'S') {
        lblEstadoDatos->setText(Msg(247));
        // The tie text is added only at level 2.
        if (nNivelTextos == 2 && bd.HayEmpate(a.nTipEleSel, bd.Provincia, a.nDisEleSel))
            lblEstadoDatos->setText(Msg(247) + QStringLiteral("\n\n") + Msg(728));
    }
}

// True for more than one constituency. With one or none, the single-constituency paths are used.
bool frmEscAutonomicas::VariasCircunscripciones() const { return App().aCircunscripciones.size() > 1; }
