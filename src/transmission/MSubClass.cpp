/*
 * Carries dial-up notifications from the event queue to the status box. EngancharVentana installs
 * a named filter object as a child of the window and registers the custom event type once. The
 * filter picks out EventoRasDial events of that type and calls TratarEstadoRas, which turns the
 * state and error codes into text and writes each new text to the transmission window. It also
 * sets the connected and error flags that MRASConnection::EsperarConexion waits on, and hangs up
 * after an error. DesengancharVentana finds the filters again by their object name.
 */
#include "transmission/MSubClass.h"

#include "platform/DialUp.h"
#include "shell/servicios/Globales.h"
#include "transmission/FPVTransmissionStatus.h"

#include <QWidget>

namespace MSubClass {

namespace {

// Used when no event type is left to register.
constexpr int kMensajeRasDialFijo = 52429;
// The object name by which DesengancharVentana tells the filters it installed apart from the
// window's other children.
const QString kNombreProcedimiento = QStringLiteral("ProcedimientoVentanaRas");

// Sees the hooked window's events first and passes every one on.
class ProcedimientoVentana : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* e) override {
        const int tipo = App().nMensajeRasDial;
        // The type is compared before the cast, so ordinary events cost one comparison. The
        // dynamic_cast skips any event that carries the same type but is not an EventoRasDial.
        if (tipo != 0 && e->type() == tipo)
            if (const auto* aviso = dynamic_cast<const EventoRasDial*>(e))
                TratarEstadoRas(App().nConexionRas, tipo, aviso->estado, aviso->error);
        // The base implementation returns false, so the window still handles every event, the
        // notifications included.
        return QObject::eventFilter(objeto, e);
    }
};

}  // namespace

void EngancharVentana(QWidget* ventana) {
    EstadoAplicacion& a = App();
    // Unhooking first removes the previous window's filter, so only one window receives
    // notifications at a time.
    if (a.nVentanaEnganchada) DesengancharVentana();
    a.nVentanaEnganchada = ventana;
    if (ventana) {
        // Parented to the window, so the filter is destroyed with it even if it is never unhooked.
        auto* procedimiento = new ProcedimientoVentana(ventana);
        procedimiento->setObjectName(kNombreProcedimiento);
        ventana->installEventFilter(procedimiento);
    }
    if (a.nMensajeRasDial == 0) {
        // registerEventType returns -1 once no user event type is left, and the fixed value is
        // used then. The type is registered only once, so every later hook reuses the type the
        // dial callback posts.
        const int tipo = QEvent::registerEventType();
        a.nMensajeRasDial = tipo > 0 ? tipo : kMensajeRasDialFijo;
    }
}

void DesengancharVentana() {
    EstadoAplicacion& a = App();
    if (!a.nVentanaEnganchada) return;
    // Only direct children carrying the procedure's name are removed. deleteLater defers each
    // deletion until control returns to the event loop.
    for (QObject* p : a.nVentanaEnganchada->findChildren<QObject*>(kNombreProcedimiento, Qt::FindDirectChildrenOnly)) {
        a.nVentanaEnganchada->removeEventFilter(p);
        p->deleteLater();
    }
    a.nVentanaEnganchada = nullptr;
}

QString TextoEstadoRas(int nEstado) {
    namespace s = platform::dial_state;
    switch (nEstado) {
        case s::kOpenPort: return Msg(355);
        case s::kPortOpened: return Msg(356);
        case s::kConnectDevice: return Msg(357);
        case s::kDeviceConnected: return Msg(358);
        case s::kAuthenticate: return QStringLiteral("Verificando ID de usuario...");
        case s::kAuthNotify: return Msg(359);
        case s::kAuthProject: return Msg(360);
        case s::kConnected: return Msg(361);
        case s::kDisconnected: return Msg(352);
        default: break;
    }
    // The other states the layer may report say nothing to the user.
    if (nEstado == 4 || (nEstado >= 7 && nEstado <= 23) || (nEstado >= 4096 && nEstado <= 4100)) return {};
    // A code outside the known states and the silent ranges shows as the plain text Error.
    return QStringLiteral("Error");
}

QString TextoErrorRas(int nError) {
    namespace e = platform::dial_error;
    switch (nError) {
        case e::kLineBusy: return Msg(349);
        case e::kNoAnswer: return Msg(350);
        case e::kNoDialTone: return Msg(351);
        case e::kInterrupted: return Msg(352);
        case e::kHardware: return Msg(353);
        case e::kDeviceNotFound: return Msg(354);
        // A code not listed shows its number; for example 777 gives "Error 777 - Error de
        // comunicación.".
        default: return QStringLiteral("Error %1 - Error de comunicación.").arg(nError);
    }
}

void TratarEstadoRas(int nConexion, int nMensaje, int nEstado, int nError) {
    Q_UNUSED(nMensaje);
    EstadoAplicacion& a = App();
    // Silent states give empty text and leave sUltimoEstadoRas unchanged, so a state repeated
    // after a silent one is still not written a second time.
    a.sEstadoRas = TextoEstadoRas(nEstado);
    // The connected flag is raised even when the same notification also carries an error;
    // EsperarConexion still returns false because bRasError is set below.
    if (nEstado == platform::dial_state::kConnected) a.bRasConectado = true;
    if (!a.sEstadoRas.isEmpty() && a.sEstadoRas != a.sUltimoEstadoRas) {
        a.sUltimoEstadoRas = a.sEstadoRas;
        FPVTransmissionStatus::Instancia().WriteStatusMessage(a.sEstadoRas);
    }
    // The error is handled after the state line, so an error notification first writes its state
    // text and then its error text.
    if (nError == 0) return;
    a.sEstadoRas = TextoErrorRas(nError);
    a.bRasError = true;
    FPVTransmissionStatus::Instancia().WriteStatusMessage(a.sEstadoRas);
    // With no handle (0) there is nothing to hang up; the error flag alone ends EsperarConexion's
    // wait.
    if (nConexion != 0) platform::DialUp().HangUp(nConexion);
}

}  // namespace MSubClass
