// The results screen's totals updates by level, the candidature marks, the quotient button and
// the print buttons.
#include "database/clsBaseDatos.h"
#include "reports/ImpresionInformes.h"
#include "results/frmCoeficientes.h"
#include "results/frmEscAutonomicas.h"
#include "results/frmEscAutonomicas_interno.h"
#include "shell/pantallas/PantallaPrincipal.h"
#include "shell/pantallas/RelojDeArena.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Textos.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <exception>
#include <optional>

using namespace modFunciones;

namespace {

// The progress window for the length of an update, with the screen disabled under it. The
// first yield comes before the screen is disabled: the handler holds the update's mark
// (TrabajoEnPantalla) from its click on.
class Actualizando {
public:
    // The progress window yields once before the screen is disabled. The destructor undoes each
    // step, so every exit from the scope enables the screen again.
    explicit Actualizando(QWidget* pantalla) : pantalla_(pantalla), ventana_(VentanaProgreso()) {
        ventana_.Ceder();
        pantalla_->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ventana_.Abrir();
        ventana_.Ceder();
    }
    ~Actualizando() {
        ventana_.Cerrar();
        QApplication::restoreOverrideCursor();
        pantalla_->setEnabled(true);
    }
    // A copy would close the window and restore the cursor twice.
    Actualizando(const Actualizando&) = delete;
    Actualizando& operator=(const Actualizando&) = delete;
    IProgreso& ventana() { return ventana_; }

private:
    QWidget* pantalla_;
    IProgreso& ventana_;
};

// A False of any update service is shown once, at the end: damage its steps met with the way
// back (not a failure another try mends), anything else as the update's failure.
void AvisarFalloActualizacion(clsBaseDatos& bd, const std::optional<platform::DbError>& causa) {
    if (!bd.MostrarSiDanada(causa))
        MostrarMensaje(Msg(53), Msg(107), QString(), QString(), kSoloAceptar, kIconoError, 0);
}

}  // namespace

void frmEscAutonomicas::ConectarTotales() {
    connect(cmdActualizarMun, &QPushButton::clicked, this, &frmEscAutonomicas::cmdActualizarMun_Click);
    connect(cmdActualizarTot, &QPushButton::clicked, this, &frmEscAutonomicas::cmdActualizarTot_Click);
    connect(cmdActualizarTotPro, &QPushButton::clicked, this, &frmEscAutonomicas::cmdActualizarTotPro_Click);
    connect(cmdCoeficientes, &QPushButton::clicked, this, &frmEscAutonomicas::cmdCoeficientes_Click);
    connect(cmdImprimirMes, &QPushButton::clicked, this, &frmEscAutonomicas::cmdImprimirMes_Click);
    connect(cmdImprimirMun, &QPushButton::clicked, this, &frmEscAutonomicas::cmdImprimirMun_Click);
    connect(cmdImprimirTot, &QPushButton::clicked, this, &frmEscAutonomicas::cmdImprimirTot_Click);
    connect(cmdImprimirTotPro, &QPushButton::clicked, this, &frmEscAutonomicas::cmdImprimirTotPro_Click);
}

void frmEscAutonomicas::ConectarMarca(QCheckBox* marca, int j) {
    // Only the user's clicks: the drawing's own setting of the box is no change.
    connect(marca, &QCheckBox::clicked, this, [this, j] { VMarca_Click(j); });
}

// --- Updates ---------------------------------------------------------------------------

void frmEscAutonomicas::cmdActualizarMun_Click() {
    const TrabajoEnPantalla trabajo(this);
    clsBaseDatos& bd = *App().oBaseDatos;
    // Cancel leaves the handler with nothing changed.
    if (!MostrarMensaje(Msg(53), Msg(89), QString(), QString(), kAceptarCancelar, kIconoPregunta, 0)) return;
    bool bResultado;
    std::optional<platform::DbError> causa;
    {
        RelojDeArena reloj;
        // The clock ends with this block, so it is gone before any message box appears.
        bResultado = bd.ActualizarMunicipio(nTipEle, MunicipioSeleccionado(), false, 0, &causa);
    }
    if (!bResultado) {
        AvisarFalloActualizacion(bd, causa);
        return;
    }
    MostrarMensaje(Msg(53), Msg(42), QString(), QString(), kSoloAceptar, kIconoExito, 0);
    RelojDeArena reloj;
    RefrescarNivel(1);
}

void frmEscAutonomicas::cmdActualizarTot_Click() {
    const TrabajoEnPantalla trabajo(this);
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    if (!MostrarMensaje(Msg(53), Msg(89), QString(), QString(), kAceptarCancelar, kIconoPregunta, 0)) return;

    bool bResultado = true;
    std::optional<platform::DbError> dano, causa;
    {
        Actualizando act(this);
        IProgreso& p = act.ventana();
        p.Proceso(bd.DameNombreProcesoElectoral(a.nTipEleSel));
        const int n = lstMunicipios->count();
        // Row 0 is the total row, so only municipalities are updated, each with its code from the
        // item's data.
        for (int i = 1; i < n; ++i) {
            const QListWidgetItem* item = lstMunicipios->item(i);
            p.Paso(Msg(306) + " - " + item->text().trimmed());
            // The bar runs from 1 to 100 over the municipalities. For example, with n = 5, i = 2
            // gives 50. When n is 1 the loop does not run, so there is no division by zero.
            p.Barra(1, static_cast<int>(std::lround(i * 100.0 / (n - 1))));
            p.Elemento(item->text());
            p.Ceder();
            // The call comes first in the && expression, so later municipalities are still updated
            // after a failure.
            bResultado =
                bd.ActualizarMunicipio(nTipEle, item->data(Qt::UserRole).toInt(), false, 0, &causa) && bResultado;
            platform::AnotarDano(dano, causa);
        }
        p.Elemento(QString());
        p.Paso(Msg(421) + " - " + bd.DameNombreCircunscripcion(a.nTipEleSel, a.nDisEleSel).trimmed());
        p.Ceder();
        bResultado =
            bd.ActualizarCircunscripcion(nTipEle, a.nDisEleSel, bHayCalculoDHont && bd.Provincia != 30, &causa) &&
            bResultado;
        platform::AnotarDano(dano, causa);
    }
    if (bResultado) {
        MostrarMensaje(Msg(53), Msg(42), QString(), QString(), kSoloAceptar, kIconoExito, 0);
        RelojDeArena reloj;
        RefrescarNivel(2);
    } else {
        // The report uses the damage gathered across all steps, not only the last step's cause.
        AvisarFalloActualizacion(bd, dano);
    }
    // Activates the screen again after the progress window and message boxes.
    activateWindow();
}

void frmEscAutonomicas::cmdActualizarTotPro_Click() {
    const TrabajoEnPantalla trabajo(this);
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    bool bSinSumar = true;
    try {
        // bSinSumar starts true, so an exception keeps it true.
        bSinSumar = bd.HayMesasSinSumar(a.nTipEleSel);
    } catch (const std::exception&) {
        // An unreadable state asks as a not-summed one does.
    }
    const bool bSeguir =
        bSinSumar ? MostrarMensaje(Msg(53), Msg(89), QString(), QString(), kAceptarCancelar, kIconoPregunta, 0)
                  : MostrarMensaje(Msg(53), Msg(86), Msg(87), Msg(88), kAceptarCancelar, kIconoPregunta, 0);
    if (!bSeguir) return;

    bool bResultado = true;
    bool bCompactada = true;
    std::optional<platform::DbError> causa, causaCompactacion;
    {
        Actualizando act(this);
        IProgreso& p = act.ventana();
        bResultado = bd.ActualizarProvincia(a.nTipEleSel, bHayCalculoDHont, p, &causa);
        p.Paso(Msg(308));
        p.Ceder();
        // An ordinary reopening: the language goes back to the region's.
        if (bd.CompactarYReabrir(a.sFicheroBaseDatos, &bCompactada, &causaCompactacion) != 0) {
            // The reopening has shown why; nothing can go on over a closed database.
            p.Cerrar();
            // A nonzero return from CompactarYReabrir ends the application.
            modPrincipal::FinalizarAplicacion();
        }
    }
    if (!bCompactada) {
        // The compaction reads every page, so it meets again the damage the update met: one box says it.
        if (!causaCompactacion || !causaCompactacion->BaseDanada())
            MostrarMensaje(Msg(308), Msg(580), QString(), QString(), kSoloAceptar, kIconoError, 0);
        else if (!causa || !causa->BaseDanada())
            bd.MostrarSiDanada(causaCompactacion);
    }

    // The reopening reloaded the texts in the region's language.
    for (size_t i = 0; i < lblIdioma.size(); ++i)
        lblIdioma[i]->setVisible(a.bBilingue && (i == 0 ? a.nIdioma != 1 : a.nIdioma != a.nIdiomaRegional));
    PonerTextosMarco();
    if (bResultado) {
        MostrarMensaje(Msg(53), Msg(42), QString(), QString(), kSoloAceptar, kIconoExito, 0);
        {
            RelojDeArena reloj;
            RefrescarNivel(3);
        }
        activateWindow();
    } else {
        // On failure no refresh runs, so the captions for the current level are rewritten here.
        PonerTextosIdioma(nNivel);
        AvisarFalloActualizacion(bd, causa);
    }
}

// --- Marks, quotients ------------------------------------------------------------------

void frmEscAutonomicas::VMarca_Click(int j) {
    const EstadoAplicacion& a = App();
    // Marks run from 1, and j must also be within aCandidaturas, which is indexed from 1.
    if (j < 1 || j >= static_cast<int>(VMarca.size()) || j > aCandidaturas.size()) return;
    // The clicked signal comes after the box has changed, so the value read is the new mark.
    const int nMarca = VMarca[static_cast<size_t>(j)]->isChecked() ? 1 : 0;
    if (!a.oBaseDatos->MarcarCandidatura(a.nTipEleSel, a.nDisEleSel, aCandidaturas(j).nCodPar, nMarca)) {
        // Nothing was stored: the box shows the mark as it stands.
        const QSignalBlocker bloqueo(VMarca[static_cast<size_t>(j)]);
        // Puts back the previous state without emitting the box's signals.
        VMarca[static_cast<size_t>(j)]->setChecked(nMarca == 0);
        MostrarMensaje(Msg(53), Msg(580), QString(), QString(), kSoloAceptar, kIconoError, 0);
        return;
    }
    aCandidaturas(j).nMarca = nMarca;
    // Enabled only after the mark has been stored.
    cmdActualizarTot->setEnabled(true);
}

void frmEscAutonomicas::cmdCoeficientes_Click() {
    EstadoAplicacion& a = App();
    {
        frmCoeficientes coeficientes(this);
        // The dialog is destroyed at the end of this block, before the tie is checked.
        coeficientes.CargaCoeficientes(nTipEle, 0, a.nDisEleSel);
    }
    if (a.oBaseDatos->HayEmpate(a.nTipEleSel, a.oBaseDatos->Provincia, a.nDisEleSel)) {
        // After a tie, the candidatures and the grid are redrawn at level 2.
        CargarCandidaturas(2);
        DibujarRejilla(2);
    }
    if (a.bBilingue) {
        lblIdioma[1]->setText(DameNombreIdioma(a.nIdiomaRegional));
        lblIdioma[0]->setVisible(a.nIdioma != 1);
        lblIdioma[1]->setVisible(a.nIdioma != a.nIdiomaRegional);
    }
}

// --- Prints ------------------------------------------------------------------------------

void frmEscAutonomicas::cmdImprimirMes_Click() {
    // The screen is disabled during printing, and focus goes back to the list afterwards.
    setEnabled(false);
    {
        RelojDeArena reloj;
        ImprimirMesaMostrada();
    }
    setEnabled(true);
    lstMesas->setFocus();
}

void frmEscAutonomicas::cmdImprimirMun_Click() {
    setEnabled(false);
    {
        RelojDeArena reloj;
        // One municipality sheet is a whole print job: first and last sheet.
        impresion::Informes().ImprimirMunicipio(nTipEle, App().nDisEleSel, MunicipioSeleccionado(), true, true,
                                                App().nOrdenPresentacion == 1);
    }
    setEnabled(true);
    lstMunicipios->setFocus();
}

void frmEscAutonomicas::cmdImprimirTot_Click() {
    setEnabled(false);
    {
        RelojDeArena reloj;
        impresion::Informes().ImprimirTotales(nTipEle, App().nDisEleSel, App().nOrdenPresentacion == 1);
    }
    setEnabled(true);
    lstMunicipios->setFocus();
}

void frmEscAutonomicas::cmdImprimirTotPro_Click() {
    setEnabled(false);
    {
        RelojDeArena reloj;
        // Makes the same call as cmdImprimirTot_Click, but no focus is set afterwards.
        impresion::Informes().ImprimirTotales(nTipEle, App().nDisEleSel, App().nOrdenPresentacion == 1);
    }
    setEnabled(true);
}
