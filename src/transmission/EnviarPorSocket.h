// The socket upload of the transmission window (FPVTransmissionStatus.EnviarPorSocket): one
// file stored through the socket FTP client in a remote folder, with a status line per step.
#pragma once

#include "transmission/CFtpConnection.h"

#include <QString>

#include <functional>
#include <memory>

struct DatosEnvioSocket {
    QString sServidorFtp;
    QString sUsuarioFtp;
    QString sClaveFtp;
    QString sDirectorioFtp;
    QString sFicheroLocal;   // given by the caller
    QString sFicheroRemoto;  // given by the caller
};

namespace transmision {

// Creates the client in m_FTPConnection (its holder releases it), connects, enters the
// remote folder, uploads and ends the data connection; each step writes its status line
// through WriteStatusMessage. True (bTransmisionCorrecta) when the file was stored.
bool EnviarFicheroPorSocket(const DatosEnvioSocket& datos, std::unique_ptr<CFtpConnection>& m_FTPConnection,
                            const std::function<void(const QString&)>& WriteStatusMessage);

}  // namespace transmision
