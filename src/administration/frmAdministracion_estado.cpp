// The administration screen's states, captions, look and the two scrutiny options.
#include "administration/frmAdministracion.h"
#include "administration/frmVerTraza.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <exception>

using namespace controles;
using Pantallas::Pantalla;

namespace {

constexpr float kTwipsPorCm = 567;

// A panel's title band, from its left edge to its right one.
void Banda(QWidget* panel, int arribaTwips, int abajoTwips) {
    const EstadoAplicacion& a = App();
    DibujarRecuadroEnCaja(panel, -15, float(Twips(panel->width())) / kTwipsPorCm,
                          arribaTwips == 0 ? -15 : float(arribaTwips) / kTwipsPorCm, float(abajoTwips) / kTwipsPorCm,
                          a.nColorSecundario, a.nColorPrincipal);
}

void Habilitar(std::initializer_list<QWidget*> controles, bool b) {
    for (QWidget* w : controles) w->setEnabled(b);
}

// The database holds the board's own province beside others: the board of this workstation.
bool TieneLaProvinciaDeLaJunta(clsBaseDatos& bd) {
    try {
        for (const clsBaseDatos::ProvinciaCargada& p : bd.DameProvinciasCargadas())
            if (p.nCodPro == bd.ProvinciaDeLaJunta()) return true;
    } catch (const std::exception&) {
        // An unreadable board counts as another workstation's.
    }
    return false;
}

}  // namespace

void frmAdministracion::PintarPaneles() {
    const EstadoAplicacion& a = App();
    for (QPushButton* b : findChildren<QPushButton*>()) ColoresBotonGris(b, a.nColorTextoBoton, a.nColorBoton);
    ColorFondo(Shape1, a.nColorPrincipal);
    ColorFondo(pctDatos, a.nColorPrincipal);
    for (QWidget* panel : {pctRecuperar, pctBackup, pctEscrutinio, pctCentral, pctCERA, pctAplicacion}) {
        superficie::Limpiar(panel);
        Banda(panel, 0, 360);
    }
    Banda(pctEscrutinio, 2295, 2655);
    // The tab bar takes the tab colour when it is laid out; a later call repaints it.
    if (pctOpciones->Pestana(Pantalla::Administracion)->isVisible()) {
        pctOpciones->Configurar();
        AsentarPestanas();
    }
    CargarBanner();
}

void frmAdministracion::EstablecerEstadoOpciones(bool bDeshabilitar) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    const bool bProvinciaJunta = bd.Provincia == bd.ProvinciaDeLaJunta();
    const bool habilitado = !bDeshabilitar && bProvinciaJunta && bDatosCargados;
    // Another province of this workstation's board: its screens stay at hand, the board's
    // operations stay with its own province, and the screen says so.
    const bool bOtraProvincia = !bDeshabilitar && !bProvinciaJunta && bDatosCargados && TieneLaProvinciaDeLaJunta(bd);
    const bool pestanas = habilitado || bOtraProvincia;
    lblOtraProvincia->setVisible(bOtraProvincia);
    if (bOtraProvincia) lblOtraProvincia->setText(TextoOtraProvincia());

    Habilitar({lblRecuperarDesdeHost, cmdRecuperarDesdeHost, cmdRecuperar, lblRecuperar}, true);
    // The voters-abroad tab keeps its picture's state; only its caption follows.
    HabilitarPestanas({Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::Actas, Pantalla::ConAutonomicas},
                      pestanas);
    pctOpciones->Titulo(Pantalla::VotoCERA)->setEnabled(pestanas);
    pctOpciones->Pestana(Pantalla::Administracion)->setEnabled(!a.bUnidadJ);

    cmdBackupAlDiscoDuro->setEnabled(habilitado);
    lblBackupAlDiscoDuro->setEnabled(habilitado);

    // The recomputation is offered only while some total is marked as not summed; an
    // unreadable mark offers it.
    bool bActualizar = habilitado;
    if (bActualizar) {
        try {
            bActualizar = bd.HayMesasSinSumar(a.nTipEleSel);
        } catch (const std::exception&) {
            bActualizar = true;
        }
    }
    cmdActualizar->setEnabled(bActualizar);
    lblActualizar->setEnabled(bActualizar);

    Habilitar({cmdEnvio, lblEnvio, cmdGenerarConsulta, lblGenerarConsulta, chkIncluirCERA}, habilitado);
    Habilitar({cmdDesbloquear, Label2, cmdInicializar, Label3, cmdInicializarConteoPapeletas, Label1,
               cmdInicializarVotantes, Label4, lblImportarCERA, cmdImportarCERA},
              habilitado);

    // Setting a box ticks it as a click would and so enables Aplicar, which is disabled after.
    chkImpresion->setChecked(a.bImpresionAutomatica);
    chkImpresion->setEnabled(habilitado);
    chkValidacion->setChecked(a.bValidacionAutomatica);
    chkValidacion->setEnabled(habilitado);
    cmdAplicar->setEnabled(false);

    for (QWidget* w : {static_cast<QWidget*>(optTitulo[7]), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(lblPuntos[12]), static_cast<QWidget*>(cmdInicializarConteoPapeletas)})
        w->hide();
}

void frmAdministracion::CargarTextos() {
    modFunciones::ConfigurarCabecera(this);
    const std::pair<QWidget*, int> textos[] = {
        {pctOpciones->Titulo(Pantalla::Administracion), 60},
        {pctOpciones->Titulo(Pantalla::Informes), 58},
        {pctOpciones->Titulo(Pantalla::ConAutonomicas), 230},
        {pctOpciones->Titulo(Pantalla::Actas), 227},
        {pctOpciones->Titulo(Pantalla::EscAutonomicas), 229},
        {lblVerLog, 724},
        {lblEscrutinio, 508},
        {lblTitulo, 120},
        {lblBBDD, 127},
        {lblTitRecuperar, 123},
        {lblRecuperar, 276},
        {lblOpcEscrut, 128},
        {lblBackup, 124},
        {lblBackupAlDiscoDuro, 276},
        {lblActualizar, 274},
        {lblGenerarConsulta, 125},
        {lblEnvio, 275},
        {lblImportarCERA, 509},
        {chkIncluirCERA, 510},
        {Label1, 511},
        {Label2, 512},
        {Label3, 513},
        {Label4, 514},
        {chkImpresion, 121},
        {chkValidacion, 122},
    };
    if (!lblOtraProvincia->isHidden()) lblOtraProvincia->setText(TextoOtraProvincia());
    for (const auto& [control, nMensaje] : textos) {
        if (auto* l = qobject_cast<QLabel*>(control)) {
            l->setText(Msg(nMensaje));
            // A row's caption (opaque) covers as much of its leader as its text needs.
            if (l->autoFillBackground()) {
                const int maximo = l->parentWidget()->width() - Px(290 + 225 + 60) - l->x();
                l->resize(std::min(l->sizeHint().width(), maximo), l->height());
            }
        } else if (auto* c = qobject_cast<QCheckBox*>(control)) {
            c->setText(Msg(nMensaje));
        }
    }
}

QString frmAdministracion::TextoOtraProvincia() const {
    return Msg(752) + QStringLiteral(" ") + App().oBaseDatos->DameNombreProvinciaDeLaJunta() + QStringLiteral(".");
}

void frmAdministracion::cmdAplicar_Click() {
    EstadoAplicacion& a = App();
    a.bValidacionAutomatica = chkValidacion->isChecked();
    a.bImpresionAutomatica = chkImpresion->isChecked();
    try {
        a.oBaseDatos->ValidacionAutomatica(a.bValidacionAutomatica);
        a.oBaseDatos->ImpresionAutomatica(a.bImpresionAutomatica);
    } catch (const platform::DbError& e) {
        clsBaseDatos::MostrarErrorAccesoDatos(e.numero(), e.descripcion(), QStringLiteral("7-VA"), true);
    }
    cmdAplicar->setEnabled(false);
}

void frmAdministracion::cmdVerLog_Click() {
    frmVerTraza traza(this);
    traza.exec();
}
