// An FTP client (RFC 959) over two sockets: the command connection and the data connection
// of listings and transfers. Every operation returns once its exchange is over; its waits
// poll, yielding to the event loop at each turn, and give up after Timeout seconds of
// silence (error 58).
#pragma once

#include "platform/Socket.h"
#include "transmission/CFtpFiles.h"
#include "transmission/CTimeout.h"
#include "transmission/RespuestasFtp.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <new>

class CFtpConnection : public QObject {
    Q_OBJECT

public:
    explicit CFtpConnection(QObject* parent = nullptr);
    ~CFtpConnection() override;

    // The class error number of the last failure (0 to 59), never cleared by a success.
    int32_t FtpGetLastError() const { return m_LastError; }
    // The remote folder of the last successful PWD.
    QString CurrentDirectory() const { return m_CurrentDirectory; }
    // The last piece of text received on the command connection.
    QString GetLastServerResponse() const { return m_UltimaRespuesta; }
    // 0 ASCII (TYPE A), any other value binary (TYPE I). A new value is sent with TYPE and
    // kept only when the server accepts it.
    int32_t TransferMode() const { return m_TransferMode; }
    void SetTransferMode(int32_t modo);
    // True: data connections with PASV; False: with PORT.
    bool PassiveMode() const { return m_PassiveMode; }
    void SetPassiveMode(bool pasivo) { m_PassiveMode = pasivo; }
    // Host name or dotted address, with ":port" when the server does not listen on 21.
    QString FtpServer() const { return m_FtpServer; }
    void SetFtpServer(const QString& servidor) { m_FtpServer = servidor; }
    QString Password() const { return m_Password; }
    void SetPassword(const QString& clave) { m_Password = clave; }
    QString UserName() const { return m_UserName; }
    void SetUserName(const QString& usuario) { m_UserName = usuario; }
    // Seconds of silence after which a wait gives up.
    int16_t Timeout() const { return m_Segundos; }
    void SetTimeout(int16_t segundos);
    // True while an operation waits for the server.
    bool Busy() const { return m_Busy; }
    QString GetFtpErrorDescription() const { return m_ErrorDescription; }

    bool Connect();
    bool EnumFiles(CFtpFiles& oFiles);
    bool SetCurrentDirectory(const QString& strNewDirectory);
    bool RenameFile(const QString& strOldFileName, const QString& strNewFileName);
    bool DeleteFile(const QString& strFileName);
    bool RemoveDirectory(const QString& strDirName);
    bool CreateDirectory(const QString& strDirName);
    // Fetches the remote file into the local path; with a start point the local file keeps
    // its first lStartPoint bytes and the server restarts after them.
    bool DownloadFile(const QString& strFileName, const QString& strLocalFileName, int32_t vTransferMode,
                      int32_t lStartPoint = 0);
    // Stores the local file under the remote name in pieces of 4096 bytes; with a start
    // point the first lStartPoint bytes are skipped and the server restarts after them.
    bool UploadFile(const QString& strLocalFileName, const QString& strRemoteFileName, int32_t vTransferMode,
                    int32_t lStartPoint = 0);
    // PWD: the new CurrentDirectory, or an empty text on failure.
    QString GetCurrentDirectory();
    bool SetParentAsCurrentDirectory();
    // ABOR, and the transfer in progress ends; true when the server answers 426.
    bool CancelTransfer();
    // QUIT and both connections closed; refused (59) while a transfer is in progress.
    bool CloseConnection();
    // Ends the data connection and any transfer without talking to the server.
    void BreakeConnection();
    // Asks whether to keep waiting after a time-out; yes restarts the count.
    bool AskToKeepWaiting();

signals:
    void StateChanged(long State);
    void DownloadProgress(long lBytes);
    void UploadProgress(long lBytes);
    void ReplyMessage(const QString& sMessage);

private:
    // Busy while an operation runs, whichever way it ends.
    class Ocupado {
    public:
        explicit Ocupado(bool& busy) : busy_(busy) { busy_ = true; }
        ~Ocupado() { busy_ = false; }

    private:
        bool& busy_;
    };

    // Raised errors of a command or connection step: a number the class knows becomes its
    // error number and the step returns `fallo`; any other is raised again to the caller
    // as ErrorFtp from `origen`. Errors an inner step already raised pass unchanged.
    template <typename R, typename F>
    R Protegido(const char* origen, R fallo, F&& paso) {
        int numero = 0;
        QString descripcion;
        try {
            return paso();
        } catch (const platform::ErrorSocket& e) {
            numero = e.numero();
            descripcion = e.descripcion();
        } catch (const ErrorFtp& e) {
            if (!e.origen().isEmpty()) throw;
            numero = static_cast<int>(e.numero());
            descripcion = e.descripcion();
        } catch (const std::bad_alloc&) {
            numero = platform::errores::kSinMemoria;
            descripcion = QStringLiteral("Out of memory");
        }
        if (!ProcessWinsockError(numero, descripcion))
            throw ErrorFtp(transmision::kBaseErrorFtp + static_cast<uint32_t>(numero), QString::fromLatin1(origen),
                           descripcion);
        return fallo;
    }

    // Replies and errors.
    void ControlDataArrival();
    bool TomarRespuesta(QByteArray& respuesta);
    bool Esperar(const std::function<bool()>& listo);
    bool EsperarRespuesta(QByteArray& respuesta);
    void EnviarComando(const QString& linea, const QString& mostrada = QString());
    void ProcessReplyCode(int codigo);
    bool ProcessWinsockError(int numero, const QString& descripcion);
    bool ComandoSimple(const char* origen, const QString& linea, int exito, int otroExito = -1);
    // True, with error 48 as for a server's 501, when an argument holds a CR or LF that would
    // end the command line and start another; nothing is then sent.
    bool ArgumentoConSalto(std::initializer_list<QString> argumentos);

    // Commands.
    int ProcessUSERCommand();
    int ProcessPASSCommand();
    bool ProcessPWDCommand();
    bool ProcessTYPECommand(int32_t modo);
    bool ProcessPORTCommand();
    bool ProcessPASVCommand();
    bool MakePassiveDataConnection(const QByteArray& respuesta);
    bool ProcessLISTCommand();
    bool ProcessRETRCommand(const QString& remoto, int32_t inicio);
    bool ProcessRESTCommand(int32_t inicio);
    bool ProcessSTORCommand(const QString& remoto, int32_t inicio);
    bool ProcessABORCommand();
    bool ProcessQUITCommand();

    // Data connection and transfers.
    bool AbrirConexionDatos();
    int GetNextDataPort();
    bool DatosTerminados() const;
    bool EsperarDatosConectados();
    void DataArrival();
    void ConnectionRequest(long requestId);
    void SendProgress(qint64 bytesSent);
    void SendComplete();
    void AbrirDescarga(int32_t inicio);
    void EscribirDescarga(const QByteArray& datos);
    void UploadData(int32_t lStartPoint);
    void TerminarSubida();
    void TerminarTransferencia();
    void CerrarFichero();

    QString m_UserName;
    QString m_Password;
    QString m_FtpServer;
    QString m_CurrentDirectory;
    bool m_PassiveMode = false;
    bool m_Busy = false;
    int16_t m_Segundos = 0;
    int32_t m_TransferMode = 0;
    int32_t m_LastError = 0;
    QString m_ErrorDescription;
    QByteArray m_Respuestas;  // received on the command connection, not yet taken as a reply
    QByteArray m_Datos;       // received on the data connection outside a download (a listing)
    QString m_FicheroLocal;
    QFile m_Fichero;
    bool m_Descargando = false;
    int32_t m_BytesRecibidos = 0;
    bool m_Subiendo = false;
    int32_t m_BytesEnviados = 0;
    QString m_UltimaRespuesta;
    CTimeout m_Timeout;
    bool m_FicheroAbierto = false;
    bool m_ErrorEscritura = false;  // a piece of the download could not be written
    bool m_EsperaAgotada = false;   // a wait inside an event handler ran out of time

    int16_t m_PuertoDatos = 0;
    int32_t m_PiezasCompletas = 0;
    int32_t m_PiezasLeidas = 0;
    int16_t m_TamPiezaFinal = 0;

    platform::Socket wscControl;
    platform::Socket wscData;
};
