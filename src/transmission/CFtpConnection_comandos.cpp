// The socket FTP client's commands, its data connections (PORT and PASV), the listing,
// downloads with a restart point and uploads in pieces of 4096 bytes.
#include "platform/Eventos.h"
#include "transmission/CFtpConnection.h"
#include "transmission/ErroresTransmision.h"
#include "transmission/ParseListing.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace transmision;

namespace {

// Upload piece size: a file of n bytes goes as n/4096 full pieces and one final piece of n%4096
// bytes.
constexpr int kPieza = 4096;

// 125 and 150 announce that the data transfer starts; the final reply comes after them.
bool EsPreliminar(int codigo) { return codigo == 125 || codigo == 150; }

}  // namespace

// ---- Folder commands ----

void CFtpConnection::SetTransferMode(int32_t modo) {
    // An unchanged mode sends nothing; a mode the server refuses is not kept.
    if (modo == m_TransferMode) return;
    Ocupado ocupado(m_Busy);
    if (ProcessTYPECommand(modo)) m_TransferMode = modo;
}

bool CFtpConnection::ProcessTYPECommand(int32_t modo) {
    // 0 selects ASCII; every other value selects binary.
    return ComandoSimple("CFtpConnection.ProcessTYPECommand",
                         modo == 0 ? QStringLiteral("TYPE A") : QStringLiteral("TYPE I"), 200);
}

bool CFtpConnection::SetCurrentDirectory(const QString& strNewDirectory) {
    Ocupado ocupado(m_Busy);
    if (ArgumentoConSalto({strNewDirectory})) return false;
    return ComandoSimple("CFtpConnection.ProcessCWDCommand", QStringLiteral("CWD ") + strNewDirectory, 250);
}

bool CFtpConnection::SetParentAsCurrentDirectory() {
    Ocupado ocupado(m_Busy);
    return ComandoSimple("CFtpConnection.ProcessCDUPCommand", QStringLiteral("CDUP"), 250);
}

QString CFtpConnection::GetCurrentDirectory() {
    Ocupado ocupado(m_Busy);
    return ProcessPWDCommand() ? m_CurrentDirectory : QString();
}

bool CFtpConnection::RenameFile(const QString& strOldFileName, const QString& strNewFileName) {
    Ocupado ocupado(m_Busy);
    if (ArgumentoConSalto({strOldFileName, strNewFileName})) return false;
    // RNTO is sent only after RNFR's 350 asks for the new name.
    if (!ComandoSimple("CFtpConnection.ProcessRNFRCommand", QStringLiteral("RNFR ") + strOldFileName, 350))
        return false;
    return ComandoSimple("CFtpConnection.ProcessRNTOCommand", QStringLiteral("RNTO ") + strNewFileName, 250);
}

bool CFtpConnection::DeleteFile(const QString& strFileName) {
    Ocupado ocupado(m_Busy);
    if (ArgumentoConSalto({strFileName})) return false;
    return ComandoSimple("CFtpConnection.ProcessDELECommand", QStringLiteral("DELE ") + strFileName, 250);
}

bool CFtpConnection::RemoveDirectory(const QString& strDirName) {
    Ocupado ocupado(m_Busy);
    if (ArgumentoConSalto({strDirName})) return false;
    return ComandoSimple("CFtpConnection.ProcessRMDCommand", QStringLiteral("RMD ") + strDirName, 250);
}

bool CFtpConnection::CreateDirectory(const QString& strDirName) {
    Ocupado ocupado(m_Busy);
    if (ArgumentoConSalto({strDirName})) return false;
    // MKD's success code is 257, not 250.
    return ComandoSimple("CFtpConnection.ProcessMKDCommand", QStringLiteral("MKD ") + strDirName, 257);
}

bool CFtpConnection::ProcessRESTCommand(int32_t inicio) {
    // 350 means the server will start the next RETR or STOR at this byte offset.
    return ComandoSimple("CFtpConnection.ProcessRESTCommand", QStringLiteral("REST %1").arg(inicio), 350);
}

// ---- Data connections ----

bool CFtpConnection::AbrirConexionDatos() { return m_PassiveMode ? ProcessPASVCommand() : ProcessPORTCommand(); }

int CFtpConnection::GetNextDataPort() {
    // 1100, 1101, ... for the life of the instance; past the 16-bit limit it starts again.
    m_PuertoDatos = (m_PuertoDatos == 0 || m_PuertoDatos == INT16_MAX) ? 1100 : m_PuertoDatos + 1;
    return m_PuertoDatos;
}

bool CFtpConnection::ProcessPORTCommand() {
    // Listens on the next local port and sends the control connection's local address with that
    // port; the server connects back later and ConnectionRequest accepts it.
    return Protegido("CFtpConnection.ProcessPORTCommand", false, [&] {
        emit StateChanged(5);
        const int puerto = GetNextDataPort();
        try {
            // A socket left from an earlier transfer is closed so it can listen on the new port.
            if (wscData.State() != platform::Socket::Cerrado) wscData.Close();
            wscData.SetLocalPort(puerto);
            wscData.Listen();
        } catch (const platform::ErrorSocket&) {
            // Not listening shows in the server's reply to the transfer (425).
        }
        EnviarComando(QStringLiteral("PORT ") + TextoPORT(wscControl.LocalIP(), puerto));
        QByteArray respuesta;
        if (!EsperarRespuesta(respuesta)) return false;
        const int codigo = GetResponseCode(respuesta);
        // Only 200 accepts; the connection itself comes only after the transfer command.
        if (codigo != 200) {
            ProcessReplyCode(codigo);
            return false;
        }
        emit StateChanged(6);
        return true;
    });
}

bool CFtpConnection::ProcessPASVCommand() {
    // The server opens a port and names it in its 227 reply; the client connects to it before
    // LIST, RETR or STOR is sent.
    return Protegido("CFtpConnection.ProcessPASVCommand", false, [&] {
        emit StateChanged(5);
        EnviarComando(QStringLiteral("PASV"));
        QByteArray respuesta;
        if (!EsperarRespuesta(respuesta)) return false;
        const int codigo = GetResponseCode(respuesta);
        if (codigo != 227) {
            ProcessReplyCode(codigo);
            return false;
        }
        return MakePassiveDataConnection(respuesta);
    });
}

bool CFtpConnection::MakePassiveDataConnection(const QByteArray& respuesta) {
    return Protegido("CFtpConnection.MakePassiveDataConnection", false, [&] {
        const DireccionPasiva pasiva = LeePASV(respuesta);
        // The data go to the server we are talking to, whatever address the reply names.
        const QString servidor = wscControl.RemoteHostIP();
        wscData.Close();
        wscData.SetLocalPort(0);
        wscData.Connect(servidor, pasiva.puerto);
        // A connection that never completes fails with error 58 from Esperar.
        if (!Esperar([&] { return wscData.State() == platform::Socket::Conectado; })) return false;
        emit StateChanged(6);
        emit ReplyMessage(QStringLiteral("Connecting to: %1:%2\r\n").arg(servidor).arg(pasiva.puerto));
        return true;
    });
}

void CFtpConnection::ConnectionRequest(long requestId) {
    // Only the server we are talking to may open the data connection.
    if (wscData.RemoteHostIP() != wscControl.RemoteHostIP()) return;
    try {
        // Any listening or earlier socket is closed first so wscData can take the accepted
        // connection.
        if (wscData.State() != platform::Socket::Cerrado) wscData.Close();
        wscData.Accept(requestId);
    } catch (const platform::ErrorSocket&) {
        // The request is refused; the server's reply tells the transfer.
    }
}

bool CFtpConnection::DatosTerminados() const {
    // The server marks the end of a listing or download by closing the data connection, so a
    // closed, closing or failed socket means the data are all in.
    const int estado = wscData.State();
    return estado == platform::Socket::Cerrado || estado == platform::Socket::Cerrando ||
           estado == platform::Socket::ConError;
}

void CFtpConnection::DataArrival() {
    const QByteArray datos = wscData.GetData();
    if (datos.isEmpty()) return;
    if (m_Descargando && m_FicheroAbierto)
        EscribirDescarga(datos);
    else
        m_Datos += datos;  // a listing, or a download's first bytes before its file is open
    // Each piece counts as activity, so a long transfer does not time out while data flow.
    m_Timeout.Reset();
}

// ---- Listing ----

bool CFtpConnection::EnumFiles(CFtpFiles& oFiles) {
    // Order: data connection, LIST, then wait for the data socket to close; only then does m_Datos
    // hold the whole listing.
    Ocupado ocupado(m_Busy);
    if (!AbrirConexionDatos()) return false;
    emit StateChanged(7);
    if (!ProcessLISTCommand()) return false;
    if (!Esperar([&] { return DatosTerminados(); })) {
        // The server said the listing is complete: what came is the listing.
        if (!m_UltimaRespuesta.startsWith(QLatin1String("226"))) return false;
    }
    // The listing is read as UTF-8 and parsed into oFiles, replacing its contents.
    oFiles = ParseListing(QString::fromUtf8(m_Datos));
    emit StateChanged(8);
    m_Datos.clear();
    wscData.Close();
    return true;
}

bool CFtpConnection::ProcessLISTCommand() {
    // Preliminary replies are skipped and the first other reply ends the wait; the listing reaches
    // m_Datos meanwhile. 226 or 250 counts as success.
    return Protegido("CFtpConnection.ProcessLISTCommand", false, [&] {
        // Cleared before sending so no earlier data mix into this listing.
        m_Datos.clear();
        EnviarComando(QStringLiteral("LIST"));
        QByteArray final;
        const bool llego = Esperar([&] {
            QByteArray respuesta;
            while (TomarRespuesta(respuesta)) {
                if (EsPreliminar(GetResponseCode(respuesta))) continue;
                final = respuesta;
                return true;
            }
            return false;
        });
        if (!llego) return false;
        const int codigo = GetResponseCode(final);
        if (codigo == 226 || codigo == 250) return true;
        ProcessReplyCode(codigo);
        return false;
    });
}

// ---- Download ----

bool CFtpConnection::DownloadFile(const QString& strFileName, const QString& strLocalFileName, int32_t vTransferMode,
                                  int32_t lStartPoint) {
    // Order: TYPE, data connection, REST when resuming, RETR; the local file opens at the server's
    // preliminary reply, and the call returns when the data connection closes.
    Ocupado ocupado(m_Busy);
    if (ArgumentoConSalto({strFileName})) return false;
    // A local path that cannot take the file is refused before the server starts sending.
    const QFileInfo destino(strLocalFileName);
    if (destino.isDir() || !destino.absoluteDir().exists())
        throw ErrorFtp(errores_transmision::kRutaNoEncontrada, QStringLiteral("CFtpConnection.DownloadFile"),
                       QStringLiteral("Path not found"));
    try {
        // TYPE is always sent here, while UploadFile sends it only when the mode changes.
        if (!ProcessTYPECommand(vTransferMode)) return false;
        m_TransferMode = vTransferMode;
        if (!AbrirConexionDatos()) return false;
        // Progress counts from the start point: resuming at 1000 and receiving 500 bytes reports
        // 1500.
        m_BytesRecibidos = lStartPoint > 0 ? lStartPoint : 0;
        if (lStartPoint > 0 && !ProcessRESTCommand(lStartPoint)) return false;
        m_Descargando = true;
        m_ErrorEscritura = false;
        m_FicheroLocal = strLocalFileName;
        // A file opened by a preliminary reply is closed; the bytes already written stay on disk.
        if (!ProcessRETRCommand(strFileName, lStartPoint)) {
            m_Descargando = false;
            CerrarFichero();
            m_FicheroAbierto = false;
            return false;
        }
        // The download state stays after this time-out: CancelTransfer or BreakeConnection end it.
        if (!Esperar([&] { return DatosTerminados(); })) return false;
        emit StateChanged(10);
        CerrarFichero();
        m_FicheroAbierto = false;
        m_Descargando = false;
        m_BytesRecibidos = 0;
        wscData.Close();
    } catch (...) {
        if (m_Descargando) TerminarTransferencia();
        throw;
    }
    // A transfer the server cut fails even though its data connection ended normally.
    if (m_UltimaRespuesta.startsWith(QLatin1String("426"))) {
        ProcessReplyCode(426);
        return false;
    }
    // A write failure is reported only after the transfer has drained and the file is closed.
    if (m_ErrorEscritura)
        throw ErrorFtp(errores_transmision::kErrorAccesoRuta, QStringLiteral("CFtpConnection.DownloadFile"),
                       m_Fichero.errorString());
    return true;
}

bool CFtpConnection::ProcessRETRCommand(const QString& remoto, int32_t inicio) {
    return Protegido("CFtpConnection.ProcessRETRCommand", false, [&] {
        m_Datos.clear();
        EnviarComando(QStringLiteral("RETR ") + remoto);
        QByteArray final;
        const bool llego = Esperar([&] {
            if (!m_Descargando) {
                // Ended meanwhile (a cancel or a 426): what the buffer holds is the answer.
                if (!TomarRespuesta(final)) final = m_Respuestas;
                m_Respuestas.clear();
                return true;
            }
            QByteArray respuesta;
            while (TomarRespuesta(respuesta)) {
                if (EsPreliminar(GetResponseCode(respuesta))) {
                    // The file opens at the first preliminary reply; AbrirDescarga returns at once
                    // on any later one.
                    AbrirDescarga(inicio);
                    emit StateChanged(9);
                    continue;
                }
                final = respuesta;
                return true;
            }
            return false;
        });
        if (!llego) return false;
        const int codigo = GetResponseCode(final);
        if (codigo == 226 || codigo == 250) return true;
        ProcessReplyCode(codigo);
        return false;
    });
}

void CFtpConnection::AbrirDescarga(int32_t inicio) {
    if (m_FicheroAbierto) return;
    // The server has accepted the file: only now is the old local copy replaced.
    const QFileInfo local(m_FicheroLocal);
    // Without a start point the old file is deleted so the download starts empty; with one it is
    // kept and cut to the start point.
    if (inicio <= 0 && local.exists() && !local.isDir()) QFile::remove(m_FicheroLocal);
    m_Fichero.setFileName(m_FicheroLocal);
    // ReadWrite, unlike plain WriteOnly on QFile, does not truncate, so resuming keeps the bytes
    // before the start point.
    if (!m_Fichero.open(QIODevice::ReadWrite))
        throw ErrorFtp(errores_transmision::kErrorAccesoRuta, QString(), QStringLiteral("Path/File access error"));
    if (inicio > 0) {
        // What lay past the start point would otherwise stay behind the new bytes.
        m_Fichero.resize(inicio);
        m_Fichero.seek(inicio);
    }
    m_FicheroAbierto = true;
    // Bytes that came before the preliminary reply wait in m_Datos and are written first, keeping
    // their order.
    if (!m_Datos.isEmpty()) {
        const QByteArray antes = m_Datos;
        m_Datos.clear();
        EscribirDescarga(antes);
    }
}

void CFtpConnection::EscribirDescarga(const QByteArray& datos) {
    // A short write only sets the flag; the download goes on and DownloadFile reports it at the
    // end.
    if (m_Fichero.write(datos) != datos.size()) m_ErrorEscritura = true;
    // Counts bytes received, whether or not they were written.
    m_BytesRecibidos += static_cast<int32_t>(datos.size());
    emit DownloadProgress(m_BytesRecibidos);
}

// ---- Upload ----

bool CFtpConnection::UploadFile(const QString& strLocalFileName, const QString& strRemoteFileName,
                                int32_t vTransferMode, int32_t lStartPoint) {
    // Order: TYPE when the mode changes, data connection, REST, STOR; the first piece goes at the
    // preliminary reply and each SendComplete sends the next.
    Ocupado ocupado(m_Busy);
    if (ArgumentoConSalto({strRemoteFileName})) return false;
    // A missing local file is not sent as an empty one.
    if (!QFileInfo(strLocalFileName).isFile())
        throw ErrorFtp(errores_transmision::kArchivoNoEncontrado, QStringLiteral("CFtpConnection.UploadFile"),
                       QStringLiteral("File not found"));
    try {
        if (vTransferMode != m_TransferMode) {
            if (!ProcessTYPECommand(vTransferMode)) return false;
            m_TransferMode = vTransferMode;
        }
        if (!AbrirConexionDatos()) return false;
        if (lStartPoint > 0 && !ProcessRESTCommand(lStartPoint)) return false;
        m_FicheroLocal = strLocalFileName;
        m_Subiendo = true;
        m_EsperaAgotada = false;
        m_PiezasCompletas = 0;
        m_PiezasLeidas = 0;
        m_TamPiezaFinal = 0;
        if (!ProcessSTORCommand(strRemoteFileName, lStartPoint)) {
            m_Subiendo = false;
            CerrarFichero();
            m_FicheroAbierto = false;
            return false;
        }
        // Once STOR's final reply has come, a data socket slow to close no longer fails the
        // upload.
        if (Esperar([&] { return DatosTerminados(); })) emit StateChanged(10);
    } catch (...) {
        if (m_Subiendo) TerminarTransferencia();
        throw;
    }
    return true;
}

bool CFtpConnection::ProcessSTORCommand(const QString& remoto, int32_t inicio) {
    return Protegido("CFtpConnection.ProcessSTORCommand", false, [&] {
        m_Datos.clear();
        EnviarComando(QStringLiteral("STOR ") + remoto);
        QByteArray final;
        const bool llego = Esperar([&] {
            // Set when the data connection never came; it ends the wait at once and the call fails
            // with error 58.
            if (m_EsperaAgotada) return true;
            QByteArray respuesta;
            while (TomarRespuesta(respuesta)) {
                if (EsPreliminar(GetResponseCode(respuesta))) {
                    emit StateChanged(9);
                    // Sends only the first piece; the rest follow from SendComplete during later
                    // yields.
                    UploadData(inicio);
                    if (m_EsperaAgotada) return true;
                    continue;
                }
                final = respuesta;
                return true;
            }
            return false;
        });
        if (!llego || m_EsperaAgotada) return false;
        const int codigo = GetResponseCode(final);
        if (codigo == 226 || codigo == 250) return true;
        ProcessReplyCode(codigo);
        return false;
    });
}

bool CFtpConnection::EsperarDatosConectados() {
    // Waits on its own count for the connection; it stops early when a reply arrives instead, such
    // as a 425.
    if (wscData.State() == platform::Socket::Conectado) return true;
    m_Timeout.StartTimer();
    bool conectado = false;
    for (;;) {
        platform::Ceder();
        if (wscData.State() == platform::Socket::Conectado) {
            conectado = true;
            break;
        }
        if (LongitudRespuesta(m_Respuestas) > 0) break;  // the server answered instead
        if (m_Timeout.Timeout()) {
            m_LastError = 58;
            m_EsperaAgotada = true;
            break;
        }
    }
    // The wait around this one counts afresh.
    m_Timeout.StartTimer();
    return conectado;
}

// Each call sends one piece, driven by SendComplete: the first opens the file and sends a full
// piece or the remainder, the next ones send full pieces, then the remainder, then the socket
// closes. 10000 bytes give 2 full pieces and a final 1808: calls send 4096, 4096, 1808, then end.
void CFtpConnection::UploadData(int32_t lStartPoint) {
    int enviada = 0;
    try {
        enviada = Protegido("CFtpConnection.UploadData", 0, [&] {
            QByteArray pieza;
            if (!m_FicheroAbierto) {
                m_FicheroAbierto = true;
                m_Fichero.setFileName(m_FicheroLocal);
                if (!m_Fichero.open(QIODevice::ReadOnly))
                    throw ErrorFtp(errores_transmision::kErrorAccesoRuta, QString(),
                                   QStringLiteral("Path/File access error"));
                qint64 resto = m_Fichero.size();
                if (lStartPoint >= 1) {
                    // Only the bytes past the start point are counted: 10000 bytes from 6000 leave
                    // 4000, no full piece and a final piece of 4000.
                    m_Fichero.seek(lStartPoint);
                    m_BytesEnviados = lStartPoint;
                    resto = std::max<qint64>(0, resto - lStartPoint);
                }
                m_PiezasCompletas = static_cast<int32_t>(resto / kPieza);
                m_TamPiezaFinal = static_cast<int16_t>(resto % kPieza);
                m_PiezasLeidas = 0;
                if (m_PiezasCompletas > 0) {
                    pieza = m_Fichero.read(kPieza);
                    m_PiezasLeidas = 1;
                } else if (m_TamPiezaFinal == 0) {
                    TerminarSubida();  // nothing to send
                    return 1;
                } else {
                    pieza = m_Fichero.read(m_TamPiezaFinal);
                }
                // The first piece needs the data connection up; a false return leaves the end to
                // the server's reply or the time-out flag.
                if (!EsperarDatosConectados()) return 1;
                wscData.SendData(pieza);
            } else if (m_PiezasLeidas >= 1 && m_PiezasLeidas <= m_PiezasCompletas - 1) {
                pieza = m_Fichero.read(kPieza);
                ++m_PiezasLeidas;
                wscData.SendData(pieza);
            } else if (m_PiezasLeidas >= m_PiezasCompletas && m_PiezasLeidas != 0) {
                if (m_TamPiezaFinal == 0) {
                    TerminarSubida();  // a multiple of 4096 bytes ends with its last full piece
                    return 1;
                }
                pieza = m_Fichero.read(m_TamPiezaFinal);
                // Back to 0 so the call after the final piece reaches the closing branch.
                m_PiezasLeidas = 0;
                if (!EsperarDatosConectados()) return 1;
                wscData.SendData(pieza);
            } else {
                TerminarSubida();
            }
            return 1;
        });
    } catch (...) {
        // The file is closed on a raised error and the error passes on to the caller.
        CerrarFichero();
        throw;
    }
    // After a handled error the server's reply ends the upload.
    if (enviada == 0) CerrarFichero();
}

void CFtpConnection::TerminarSubida() {
    wscData.Close();  // the server sees the end of the file
    CerrarFichero();
    emit StateChanged(10);
    m_BytesEnviados = 0;
    m_PiezasCompletas = 0;
    m_TamPiezaFinal = 0;
    m_FicheroAbierto = false;
    m_Subiendo = false;
}

void CFtpConnection::SendProgress(qint64 bytesSent) {
    // Each report is added to the running total, which starts at the start point when resuming.
    m_BytesEnviados += static_cast<int32_t>(bytesSent);
    emit UploadProgress(m_BytesEnviados);
}

void CFtpConnection::SendComplete() {
    // Each completed send drives the next piece; outside an upload it only counts as activity.
    if (m_Subiendo) UploadData(0);
    m_Timeout.Reset();
}

// ---- Cancelling ----

bool CFtpConnection::ProcessABORCommand() {
    return Protegido("CFtpConnection.ProcessABORCommand", false, [&] {
        EnviarComando(QStringLiteral("ABOR"));
        QByteArray respuesta;
        const bool llego = EsperarRespuesta(respuesta);
        // A LIST, RETR or STOR still waiting for its final reply takes this one.
        m_Respuestas = "226\r\n";
        if (!llego) return false;
        const int codigo = GetResponseCode(respuesta);
        // 426 is the expected reply when ABOR cuts a running transfer.
        if (codigo == 426) return true;
        ProcessReplyCode(codigo);
        return false;
    });
}

bool CFtpConnection::CancelTransfer() {
    Ocupado ocupado(m_Busy);
    const bool resultado = ProcessABORCommand();
    // The local transfer state ends whether or not ABOR succeeded.
    if (m_Descargando || m_Subiendo) TerminarTransferencia();
    m_FicheroAbierto = false;
    m_Timeout.StopTimer();
    return resultado;
}
