// The transmission window's upload through the socket FTP client.
#include "shell/servicios/Globales.h"
#include "shell/servicios/Ini.h"
#include "transmission/EnviarPorSocket.h"
#include "transmission/FPVTransmissionStatus.h"

// Gathers the login, password, host and base folder from the SERVIDOR section, adds the two file
// names, and hands them to the socket client together with m_FTPConnection.
void FPVTransmissionStatus::EnviarPorSocket(const QString& sFicheroLocal, const QString& sFicheroRemoto) {
    DatosEnvioSocket datos;
    LeerConfiguracionFTP(datos.sUsuarioFtp, datos.sClaveFtp, datos.sServidorFtp);
    datos.sDirectorioFtp =
        modFunciones::LeerIni(App().sFicheroIni, QStringLiteral("SERVIDOR"), QStringLiteral("FTPDirectory"));
    datos.sFicheroLocal = sFicheroLocal;
    datos.sFicheroRemoto = sFicheroRemoto;
    // Each line the client reports goes to the window's status box. Only a successful send sets
    // bTransmisionCorrecta, so a failure leaves the flag as it was.
    if (transmision::EnviarFicheroPorSocket(datos, m_FTPConnection,
                                            [this](const QString& linea) { WriteStatusMessage(linea); }))
        bTransmisionCorrecta = true;
}
