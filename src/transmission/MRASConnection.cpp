/*
 * Starts a dial of the dial-up entry and waits for its outcome. MarcarEntrada copies the
 * parameters into the platform layer's dial request and passes a callback that posts each state
 * notification to the transmission window as an EventoRasDial. The hooked window's filter hands
 * these to MSubClass::TratarEstadoRas, which raises the connected or error flag. EsperarConexion
 * then runs the event loop until one of those flags is set, and unhooks the window. The callback
 * posts nothing while nMensajeRasDial is still 0, so the window must be hooked, which registers
 * that type, before dialling.
 */
#include "transmission/MRASConnection.h"

#include "platform/DialUp.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "transmission/FPVTransmissionStatus.h"
#include "transmission/MSubClass.h"

#include <QCoreApplication>
#include <QPointer>

namespace MRASConnection {

bool MarcarEntrada(const QString& sAgenda, const QString& sEntrada, const ParametrosMarcado& parametros) {
    Q_UNUSED(sAgenda);
    Q_UNUSED(sEntrada);
    EstadoAplicacion& a = App();
    // Reset before dialling so that a handle from an earlier dial is not carried into this one.
    a.nConexionRas = 0;
    platform::DialParams p;
    p.entryName = parametros.EntryName;
    p.phoneNumber = parametros.PhoneNumber;
    p.callbackNumber = parametros.CallbackNumber;
    p.userName = parametros.UserName;
    p.password = parametros.Password;
    p.domain = parametros.Domain;
    p.subEntry = parametros.SubEntry;
    p.callbackId = parametros.CallbackId;

    // The notifications go to the transmission window, as events of the registered type.
    const QPointer<QObject> ventana = &FPVTransmissionStatus::Instancia();
    const auto notificar = [ventana](int estado, int error) {
        const int tipo = App().nMensajeRasDial;
        if (ventana && tipo != 0) QCoreApplication::postEvent(ventana, new EventoRasDial(tipo, estado, error));
    };
    int conexion = 0;
    const int r = platform::DialUp().Dial(p, notificar, &conexion);
    // The handle is stored whatever Dial returned, so TratarEstadoRas can hang up this connection
    // when a later notification reports an error.
    a.nConexionRas = conexion;
    if (r == 0) return true;
    modFunciones::MostrarMensaje(Msg(352), DameTextoErrorRas(r), QString(), QString(), modFunciones::kSoloAceptar,
                                 modFunciones::kIconoError, 0);
    return false;
}

bool EsperarConexion() {
    App().bRasConectado = false;
    App().bRasError = false;
    // A window that is gone can receive no notification.
    while (!App().bRasConectado && !App().bRasError && App().nVentanaEnganchada)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    // Unhooked on every way out, connected or not, so later notifications of this dial no longer
    // reach TratarEstadoRas.
    MSubClass::DesengancharVentana();
    return App().bRasConectado && !App().bRasError;
}

QString DameTextoErrorRas(int nCodigo) { return platform::DialUp().ErrorText(nCodigo); }

}  // namespace MRASConnection
