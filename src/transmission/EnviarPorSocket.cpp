#include "transmission/EnviarPorSocket.h"

#include "shell/servicios/Globales.h"

namespace transmision {

bool EnviarFicheroPorSocket(const DatosEnvioSocket& datos, std::unique_ptr<CFtpConnection>& m_FTPConnection,
                            const std::function<void(const QString&)>& WriteStatusMessage) {
    bool bTransmisionCorrecta = false;
    m_FTPConnection = std::make_unique<CFtpConnection>();
    CFtpConnection& c = *m_FTPConnection;
    c.SetTimeout(20);
    c.SetFtpServer(datos.sServidorFtp);
    c.SetUserName(datos.sUsuarioFtp);
    c.SetPassword(datos.sClaveFtp);
    c.SetPassiveMode(false);
    WriteStatusMessage(Msg(335) + QStringLiteral("..."));
    try {
        if (!c.Connect()) return false;
        WriteStatusMessage(Msg(336));
        if (c.SetCurrentDirectory(datos.sDirectorioFtp)) {
            WriteStatusMessage(Msg(333) + QStringLiteral("..."));
            // Binary: the files sent are compressed, and a text transfer may change their bytes.
            if (c.UploadFile(datos.sFicheroLocal, datos.sFicheroRemoto, 1, 0)) {
                WriteStatusMessage(Msg(334));
                bTransmisionCorrecta = true;
            }
        }
    } catch (const ErrorFtp& e) {
        // An error the client raises ends the upload with its number and text.
        WriteStatusMessage(Msg(184) + QStringLiteral(" %1: %2").arg(e.numero()).arg(e.descripcion()));
    }
    WriteStatusMessage(Msg(331) + QStringLiteral("..."));
    c.BreakeConnection();
    WriteStatusMessage(Msg(332));
    return bTransmisionCorrecta;
}

}  // namespace transmision
