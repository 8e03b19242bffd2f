// The dial-up retry: after a failed direct transfer the window dials the configured entry up
// to AttemptsNumber times and repeats the transfer over each connection.
#include "platform/Sistema.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Ini.h"
#include "shell/servicios/Mensajes.h"
#include "transmission/AvisosTransmision.h"
#include "transmission/ErroresTransmision.h"
#include "transmission/FPVTransmissionStatus.h"
#include "transmission/MRASConnection.h"
#include "transmission/MSubClass.h"

#include <QGroupBox>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>

namespace {

constexpr std::chrono::milliseconds kPausaEntreIntentos{500};

void DialogoError(int nMensaje) {
    modFunciones::MostrarMensaje(QStringLiteral("Error"), Msg(nMensaje) + QLatin1Char('\r') + Msg(339), QString(),
                                 QString(), modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
}

// A setting the settings reader gives for a missing key ("ERROR") or an empty value ("0").
bool AjusteVacio(const QString& valor) { return valor == QLatin1String("ERROR") || valor == QLatin1String("0"); }

// The number of attempts: a whole number from 1 to 255, written in digits; 0 otherwise.
int DameIntentos(const QString& valor) {
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,3}$"));
    if (!digitos.match(valor).hasMatch()) return 0;
    const int n = valor.toInt();
    return n <= 255 ? n : 0;
}

}  // namespace

bool FPVTransmissionStatus::HayMarcadoConfigurado() {
    return !AjusteVacio(
        modFunciones::LeerIni(App().sFicheroIni, QStringLiteral("MODEM"), QStringLiteral("DialUpConnection")));
}

bool FPVTransmissionStatus::Conectar() {
    if (!HayMarcadoConfigurado()) {
        // No call to make, nor to speak of: the failed transfer's own box was the last word.
        // The window loaded hidden by its hang-up goes, so that the next exchange starts afresh.
        close();
        return false;
    }
    bConectarAlActivar = true;
    Frame1->setTitle(Msg(337));
    Cargar();
    // Where the platform activates no window (no display), the attempts start all the same.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
    exec();
    // Closing discarded the window; it goes with the next turn of the event loop.
    const bool correcta = bTransmisionCorrecta;
    transmision::DejarCorrerBucle();
    return correcta;
}

bool FPVTransmissionStatus::event(QEvent* e) {
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return r;
}

void FPVTransmissionStatus::Form_Activate() {
    // The window comes back to the front after every external program of a transfer.
    if (!bConectarAlActivar) return;
    setWindowTitle(App().sTituloAplicacion);
    bConectarAlActivar = false;
    try {
        WriteStatusMessage(Msg(341));
        if (!LeerConfiguracionModem())
            throw ErrorTransmision(errores_transmision::kFtpConfiguracion, QStringLiteral("MODEM"));
        for (int n = 0; n < nIntentos && !bTransmisionCorrecta;) {
            if (n >= 2) platform::Pausa(kPausaEntreIntentos);
            ++n;
            WriteStatusMessage(Msg(363) + QString::number(n));
            ConectarYTransmitir();
        }
        if (!bTransmisionCorrecta) DialogoError(340);
    } catch (const std::exception&) {
        DialogoError(338);
    }
    close();
}

void FPVTransmissionStatus::ConectarYTransmitir() {
    EstadoAplicacion& a = App();
    a.nConexionRas = 0;
    transmision::DejarCorrerBucle();
    MSubClass::EngancharVentana(this);
    if (!MarcarRAS()) return;
    if (MRASConnection::EsperarConexion()) {
        if (a.nSentidoTransmision == 2) {
            a.sRutaFicheros = a.sRutaDatos;
            bTransmisionCorrecta = TraeDatosViaFTP(true);
        } else {
            bTransmisionCorrecta = EnviaDatosViaFTP(true);
        }
    }
    ColgarRAS();
}

bool FPVTransmissionStatus::MarcarRAS() {
    ParametrosMarcado p;
    p.EntryName = App().sEntradaRas;
    p.PhoneNumber = sTelefono;
    p.UserName = sUsuarioRas;
    p.Password = sClaveRas;
    return MRASConnection::MarcarEntrada(QString(), QString(), p);
}

bool FPVTransmissionStatus::LeerConfiguracionModem() {
    EstadoAplicacion& a = App();
    const auto leer = [&a](const char* seccion, const char* clave) {
        return modFunciones::LeerIni(a.sFicheroIni, QLatin1String(seccion), QLatin1String(clave));
    };
    a.sEntradaRas = leer("MODEM", "DialUpConnection");
    sTelefono = leer("MODEM", "TelefoneNumber");
    sUsuarioRas = leer("MODEM", "RASLogin");
    sClaveRas = leer("MODEM", "RASPaswword");
    LeerConfiguracionFTP(a.sUsuarioFtp, a.sClaveFtp, a.sServidorFtp);
    a.sDirectorioFtp = leer("SERVIDOR", "FTPDirectory");
    nIntentos = DameIntentos(leer("SERVIDOR", "AttemptsNumber"));
    // Without an entry there is nothing to dial.
    return nIntentos > 0 && !AjusteVacio(a.sEntradaRas);
}
