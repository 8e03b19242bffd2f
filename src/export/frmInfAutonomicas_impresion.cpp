// The reports screen's printing: the range checks of the date filter, then the report of the
// chosen kind and options inside the progress window, with the screen disabled meanwhile.
#include "export/frmInfAutonomicas.h"

#include "database/clsBaseDatos.h"
#include "reports/ImpresionInformes.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTimeEdit>

#include <exception>

namespace {

// The screen disabled under the hourglass with the progress window open, for as long as it
// lives; whatever way the report returns, all of it is undone.
class ImpresionEnCurso {
public:
    // The steps run in this order: the screen is disabled first so no click reaches it while the
    // progress window opens, then the wait cursor is set, then the window opens; processEvents
    // lets all of this paint before the report holds the event loop.
    explicit ImpresionEnCurso(QWidget* pantalla) : pantalla_(pantalla), ventana_(modFunciones::VentanaProgreso()) {
        pantalla_->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ventana_.Abrir();
        QCoreApplication::processEvents();
    }
    // Undoes the constructor in reverse order, and raise and activateWindow put the screen back in
    // front once the progress window has gone.
    ~ImpresionEnCurso() {
        ventana_.Cerrar();
        QApplication::restoreOverrideCursor();
        pantalla_->setEnabled(true);
        pantalla_->raise();
        pantalla_->activateWindow();
    }
    ImpresionEnCurso(const ImpresionEnCurso&) = delete;
    ImpresionEnCurso& operator=(const ImpresionEnCurso&) = delete;

    IProgreso& ventana() { return ventana_; }

private:
    QWidget* pantalla_;
    IProgreso& ventana_;
};

// Shows the warning whose title and text are messages nTitulo and nTexto, with an Accept button
// only; the callers here ignore the false it returns.
bool Rechazar(int nTitulo, int nTexto) {
    modFunciones::MostrarMensaje(Msg(nTitulo), Msg(nTexto), QString(), QString(), modFunciones::kSoloAceptar,
                                 modFunciones::kIconoAviso, 0);
    return false;
}

}  // namespace

void frmInfAutonomicas::cmdImprimir_Click() {
    const EstadoAplicacion& a = App();
    const QString sFechaInicio = DTPickerFecha[1]->date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString sFechaFin = DTPickerFecha[2]->date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString sHoraInicio = DTPickerHora[1]->time().toString(QStringLiteral("HH:mm"));
    const QString sHoraFin = DTPickerHora[2]->time().toString(QStringLiteral("HH:mm"));
    const bool bOrdenPresentacion = a.nOrdenPresentacion == 1;
    const int nTipo = TipoSeleccionado();
    const bool bFiltroFecha = chkInfFecha->isChecked();

    Lista1<int> aMunicipiosFiltrados;
    Lista1<QString> aNombresFiltrados;
    if (nTipo == 4 && bFiltroFecha) {
        const QString ordenInicio = DTPickerFecha[1]->date().toString(QStringLiteral("yyyy/MM/dd"));
        const QString ordenFin = DTPickerFecha[2]->date().toString(QStringLiteral("yyyy/MM/dd"));
        // The year-first copies compare as text in date order, which the day-first strings would
        // not: day 31 of one month would read as later than day 1 of the next.
        if (ordenInicio > ordenFin) {
            Rechazar(459, 460);
            return;
        }
        // Zero-padded 24-hour text compares in time order, so on a single day "09:30" to "10:00"
        // passes and "14:00" to "09:00" is rejected.
        if (sFechaInicio == sFechaFin && sHoraInicio > sHoraFin) {
            Rechazar(476, 477);
            return;
        }
        // A failed filter has shown its message and counts as no municipality found.
        if (a.oBaseDatos->FiltrarMunMesasModPorFechaHora(a.nTipEleSel, sFechaInicio, sFechaFin, sHoraInicio, sHoraFin,
                                                         aMunicipios, aNombres, aMunicipiosFiltrados,
                                                         aNombresFiltrados) == 0) {
            // The filter fills aMunicipiosFiltrados and aNombresFiltrados from aMunicipios and
            // aNombres and the range; a result of zero stops the print.
            Rechazar(459, 461);
            return;
        }
    }

    const bool bVertical = optFormaInforme[0]->isChecked();
    bool bPaginaPorMunicipio = chkInfMesas->isChecked();
    bool bFallo = false;
    try {
        // Built inside the try, so its destructor restores the screen both when a report returns
        // and when an exception unwinds past it, before the catch runs.
        ImpresionEnCurso enCurso(this);
        IProgreso& ventana = enCurso.ventana();
        IImpresionInformes& informes = impresion::Informes();
        if (nTipo >= 0 && nTipo <= 3) {
            // Kinds 0 to 3 share one control report, and their titles are messages 151 to 154:
            // kind 2 gets Msg(153).
            ventana.Titulo(Msg(151 + nTipo));
            informes.ImprimirInformeControl(nTipo, nTipEleInf, a.nDisEleSel, aMunicipios, aNombres);
        } else if (nTipo == 4 && chkUnoPagina->isChecked()) {
            if (bFiltroFecha)
                informes.ImprimirResultadosPorMesas(true, aMunicipios, aNombres, sFechaInicio, sFechaFin, sHoraInicio,
                                                    sHoraFin, bOrdenPresentacion);
            else
                informes.ImprimirResultadosPorMesas(false, aMunicipios, aNombres, QString(), QString(), QString(),
                                                    QString(), bOrdenPresentacion);
        } else if (nTipo == 4) {
            ventana.Titulo(Msg(155));
            // With the filter on, only the municipalities the filter kept are listed, and true
            // stands where the unfiltered call passes chkEspacios.
            if (bFiltroFecha)
                informes.ImprimirListadoMesasPorFecha(aMunicipiosFiltrados, aNombresFiltrados, sFechaInicio, sFechaFin,
                                                      sHoraInicio, sHoraFin, bPaginaPorMunicipio, a.nDisEleSel, true,
                                                      bOrdenPresentacion, bVertical);
            else
                informes.ImprimirListadoMesas(aMunicipios, aNombres, bPaginaPorMunicipio, a.nDisEleSel,
                                              chkEspacios->isChecked(), bOrdenPresentacion, bVertical);
        } else if (nTipo == 5) {
            ventana.Titulo(Msg(288));
            // Option 1 of the municipality choice gives the listing and any other gives the
            // results; a kind outside 0 to 5 prints nothing and closes the progress window at
            // once.
            if (optInfMunicipios[1]->isChecked())
                informes.ImprimirListadoMunicipios(aMunicipios, aNombres, a.nDisEleSel, bOrdenPresentacion, bVertical);
            else
                informes.ImprimirResultadosMunicipios(bOrdenPresentacion, aMunicipios, aNombres);
        }
    } catch (const std::exception&) {
        bFallo = true;
    }
    // The reports trap their own failures; anything else is a failed print, told once the
    // screen is back.
    if (bFallo)
        modFunciones::MostrarMensaje(Msg(484), Msg(485), QString(), QString(), modFunciones::kSoloAceptar,
                                     modFunciones::kIconoError, 0);
}
