// The sending of the result files to the central server: a fresh set into the data folder,
// the direct upload, then the dial-up window when the direct attempt fails.
#include "administration/Envio.h"
#include "administration/FicherosResultado.h"
#include "administration/frmAdministracion.h"
#include "database/clsBaseDatos.h"
#include "platform/Costuras.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "transmission/FPVTransmissionStatus.h"

#include <QLabel>
#include <QPushButton>

using modFunciones::MostrarMensaje;

namespace modEnvio {

namespace {

std::function<bool()>& Sustituto() {
    static std::function<bool()> sustituto;
    static const bool registrada = (platform::RegistrarCostura([] { sustituto = {}; }), true);
    (void)registrada;
    return sustituto;
}

}  // namespace

bool ReintentarPorModem() {
    if (Sustituto()) return Sustituto()();
    return FPVTransmissionStatus::Instancia().Conectar();
}

void FijarReintentoPorModem(std::function<bool()> reintento) { Sustituto() = std::move(reintento); }

}  // namespace modEnvio

void frmAdministracion::cmdEnvio_Click() {
    const TrabajoEnPantalla trabajo(this);
    EstadoAplicacion& a = App();
    // A damaged database is not written out, not even into the data folder.
    if (!a.oBaseDatos->BaseSanaParaSalida()) {
        cmdEnvio->setFocus();
        return;
    }
    if (a.oBaseDatos->HayMesasSinSumar(a.nTipEleSel)) {
        MostrarMensaje(Msg(120), Msg(210), QString(), QString(), modFunciones::kSoloAceptar, modFunciones::kIconoError,
                       0);
        lblIntentarConexion->hide();
    } else {
        // Written before the question: the data folder holds a fresh set even when cancelled.
        a.sRutaFicheros = a.sRutaDatos;
        modFicherosDat::GenerarFicheros(this);
        a.nSentidoTransmision = 1;
        if (MostrarMensaje(Msg(311), Msg(312), QString(), QString(), modFunciones::kAceptarCancelar,
                           modFunciones::kIconoPregunta, 0)) {
            // The transmission shows its own success; a failure says why here, before any dial-up.
            if (!FPVTransmissionStatus::Instancia().EnviaDatosViaFTP(false)) {
                FPVTransmissionStatus::Instancia().MostrarUltimoFallo();
                if (modEnvio::ReintentarPorModem())
                    MostrarMensaje(Msg(311), Msg(313), QString(), QString(), modFunciones::kSoloAceptar,
                                   modFunciones::kIconoExito, 0);
            }
        }
        lblIntentarConexion->hide();
        setEnabled(true);
        // The dial-up window took the activation; the focus comes back to this screen.
        activateWindow();
    }
    cmdEnvio->setFocus();
}
