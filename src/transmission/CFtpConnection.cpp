// The socket FTP client: its state, the replies on the command connection, logging in,
// the error numbers and closing. Commands and transfers: CFtpConnection_comandos.cpp.
#include "transmission/CFtpConnection.h"

#include "platform/Eventos.h"
#include "transmission/CajaEstandar.h"

using namespace transmision;

namespace {

// The password of an anonymous login, e-mail style as the convention asks.
const QString kClaveAnonima = QStringLiteral("escrutinio@escrutinio.local");

// A line of the piece that starts a 426 reply.
bool Trae426(const QByteArray& pieza) {
    // Each line is checked because one piece may hold several replies; "426" alone or followed by
    // a space, hyphen or CR matches, while "4260" does not.
    for (const QByteArray& linea : pieza.split('\n'))
        if (linea.startsWith("426") && (linea.size() == 3 || linea[3] == ' ' || linea[3] == '-' || linea[3] == '\r'))
            return true;
    return false;
}

}  // namespace

// Routes each socket's callbacks to this instance: command-connection text to ControlDataArrival,
// data-connection events to the transfer handlers.
CFtpConnection::CFtpConnection(QObject* parent) : QObject(parent) {
    wscControl.DataArrival = [this](qint64) { ControlDataArrival(); };
    wscData.DataArrival = [this](qint64) { DataArrival(); };
    wscData.ConnectionRequest = [this](long id) { ConnectionRequest(id); };
    wscData.SendProgress = [this](qint64 enviados, qint64) { SendProgress(enviados); };
    wscData.SendComplete = [this] { SendComplete(); };
}

// Ends any transfer first so an open local file is closed, then closes both sockets and stops the
// timer.
CFtpConnection::~CFtpConnection() {
    BreakeConnection();
    wscData.Close();
    wscControl.Close();
    m_Timeout.StopTimer();
}

void CFtpConnection::SetTimeout(int16_t segundos) {
    m_Segundos = segundos;
    m_Timeout.SetTimeoutValue(segundos);
}

void CFtpConnection::ControlDataArrival() {
    const QByteArray pieza = wscControl.GetData();
    if (pieza.isEmpty()) return;
    // Every piece is appended so that TomarRespuesta can later cut whole replies out of the
    // buffer, however the text was split.
    m_Respuestas += pieza;
    // Holds only this piece, which may be part of a reply or several replies.
    m_UltimaRespuesta = QString::fromUtf8(pieza);
    // Any text from the server counts as activity, so a wait restarts its silence count.
    m_Timeout.Reset();
    // A 426 is acted on as soon as it arrives, even before a wait takes it from the buffer.
    if (Trae426(pieza)) {
        // The server dropped the transfer: it ends here, and so does the command connection.
        if (m_Descargando || m_Subiendo) TerminarTransferencia();
        wscControl.Close();
        m_Busy = false;
    }
    QString texto = m_UltimaRespuesta;
    // The echoed text ends in exactly one CRLF, whether the piece brought one or not.
    if (texto.endsWith(QLatin1String("\r\n"))) texto.chop(2);
    emit ReplyMessage(texto + QStringLiteral("\r\n"));
}

bool CFtpConnection::TomarRespuesta(QByteArray& respuesta) {
    // LongitudRespuesta measures the first complete reply at the head of the buffer; with 0
    // nothing is taken and later pieces are awaited.
    const qsizetype largo = LongitudRespuesta(m_Respuestas);
    if (largo == 0) return false;
    respuesta = m_Respuestas.left(largo);
    // Only that reply is removed; any reply after it stays for the next call.
    m_Respuestas.remove(0, largo);
    return true;
}

// Checks `listo` before and after each yield so a condition met during the yield is seen before
// the time-out check. On success or a thrown exception the timer is stopped; running out of time
// sets error 58 and returns false with the timer left running.
bool CFtpConnection::Esperar(const std::function<bool()>& listo) {
    m_Timeout.StartTimer();
    try {
        for (;;) {
            if (listo()) break;
            // The socket handlers run during this yield, so this is where the buffer and the
            // socket states change.
            platform::Ceder();
            if (listo()) break;
            if (m_Timeout.Timeout()) {
                m_LastError = 58;
                return false;
            }
        }
    } catch (...) {
        m_Timeout.StopTimer();
        throw;
    }
    m_Timeout.StopTimer();
    return true;
}

bool CFtpConnection::EsperarRespuesta(QByteArray& respuesta) {
    // Cleared first so a failed wait leaves the caller an empty reply.
    respuesta.clear();
    return Esperar([&] { return TomarRespuesta(respuesta); });
}

void CFtpConnection::EnviarComando(const QString& linea, const QString& mostrada) {
    // Whatever is still there answered an earlier command.
    m_Respuestas.clear();
    // CRLF ends each command line; this is why ArgumentoConSalto keeps CR and LF out of arguments.
    wscControl.SendData((linea + QStringLiteral("\r\n")).toUtf8());
    // A null `mostrada` echoes the line itself; PASS passes a masked text instead.
    emit ReplyMessage((mostrada.isNull() ? linea : mostrada) + QStringLiteral("\r\n"));
}

void CFtpConnection::ProcessReplyCode(int codigo) {
    const int numero = ErrorDeRespuesta(codigo);
    // Codes ErrorDeRespuesta does not map leave the error number and description as they were.
    if (numero < 0) return;
    m_LastError = numero;
    const QString descripcion = DescripcionDeRespuesta(codigo);
    // A mapped code with an empty description keeps the previous description.
    if (!descripcion.isEmpty()) m_ErrorDescription = descripcion;
}

bool CFtpConnection::ProcessWinsockError(int numero, const QString& descripcion) {
    // Stored even when the number is unknown; false then makes Protegido raise it again as
    // ErrorFtp.
    m_ErrorDescription = descripcion;
    const int error = ErrorDeSocket(numero);
    if (error < 0) return false;
    m_LastError = error;
    return true;
}

// One command and one reply; success is `exito` or `otroExito`, and any other code is turned into
// the class error number.
bool CFtpConnection::ComandoSimple(const char* origen, const QString& linea, int exito, int otroExito) {
    return Protegido(origen, false, [&] {
        EnviarComando(linea);
        QByteArray respuesta;
        if (!EsperarRespuesta(respuesta)) return false;
        const int codigo = GetResponseCode(respuesta);
        if (codigo == exito || codigo == otroExito) return true;
        ProcessReplyCode(codigo);
        return false;
    });
}

bool CFtpConnection::ArgumentoConSalto(std::initializer_list<QString> argumentos) {
    // Every argument is checked before anything is sent; a name such as "a\r\nDELE b" is refused
    // with the error a 501 gives.
    for (const QString& a : argumentos) {
        if (a.contains(QLatin1Char('\r')) || a.contains(QLatin1Char('\n'))) {
            m_LastError = ErrorDeRespuesta(501);
            m_ErrorDescription = DescripcionDeRespuesta(501);
            return true;
        }
    }
    return false;
}

bool CFtpConnection::Connect() {
    // Steps: connect the command socket, read the 220 greeting, USER and, when the server asks
    // (331), PASS, then PWD; StateChanged reports 0 to 4 on the way.
    Ocupado ocupado(m_Busy);
    m_Respuestas.clear();
    // An empty host returns false without touching m_LastError.
    if (m_FtpServer.trimmed().isEmpty()) return false;
    if (ArgumentoConSalto({m_UserName, m_Password})) return false;
    QString host = m_FtpServer.trimmed();
    int puerto = 21;
    const qsizetype dosPuntos = host.lastIndexOf(QLatin1Char(':'));
    // A port is taken only when exactly one colon follows some text and a number follows it:
    // "host:2121" gives port 2121, while a text with several colons stays whole on port 21.
    if (dosPuntos > 0 && host.indexOf(QLatin1Char(':')) == dosPuntos) {
        bool ok = false;
        const int p = host.mid(dosPuntos + 1).toInt(&ok);
        if (ok) {
            puerto = p;
            host = host.left(dosPuntos);
        }
    }
    bool resultado = false;
    try {
        resultado = Protegido("CFtpConnection.Connect", false, [&] {
            wscControl.Close();
            // Port 0 lets the system choose the local port.
            wscControl.SetLocalPort(0);
            wscControl.Connect(host, puerto);
            const bool conectado = Esperar([&] {
                const int estado = wscControl.State();
                // States 0 and 1 can be emitted many times, once for each poll that sees them.
                if (estado == platform::Socket::ResolviendoHost) emit StateChanged(0);
                if (estado == platform::Socket::HostResuelto) emit StateChanged(1);
                return estado == platform::Socket::Conectado;
            });
            if (!conectado) return false;
            emit StateChanged(2);
            QByteArray saludo;
            if (!EsperarRespuesta(saludo)) return false;
            const int codigo = GetResponseCode(saludo);
            if (codigo == 220) {
                const int usuario = ProcessUSERCommand();
                // 230 after USER needs no password; 331 needs PASS to return 230. The PWD result
                // does not change success.
                if (usuario == 230 || (usuario == 331 && ProcessPASSCommand() == 230)) {
                    ProcessPWDCommand();
                    return true;
                }
            } else if (codigo == 120) {
                m_LastError = 37;
            } else if (codigo == 421) {
                m_LastError = 41;
            }
            // A greeting other than 220, 120 or 421 fails with m_LastError as it was.
            return false;
        });
    } catch (...) {
        // Esperar leaves the timer running when it times out, so it is stopped here on every path
        // out.
        m_Timeout.StopTimer();
        throw;
    }
    m_Timeout.StopTimer();
    if (resultado) emit StateChanged(4);
    return resultado;
}

int CFtpConnection::ProcessUSERCommand() {
    return Protegido("CFtpConnection.ProcessUSERCommand", 0, [&] {
        emit StateChanged(3);
        // An empty user becomes anonymous with the conventional password; a named user without a
        // password returns 0 before anything is sent, with no error number set.
        if (m_UserName.isEmpty()) m_UserName = QStringLiteral("anonymous");
        if (m_Password.isEmpty()) {
            if (m_UserName != QLatin1String("anonymous")) return 0;
            m_Password = kClaveAnonima;
        }
        EnviarComando(QStringLiteral("USER ") + m_UserName);
        QByteArray respuesta;
        if (!EsperarRespuesta(respuesta)) return 0;
        const int codigo = GetResponseCode(respuesta);
        if (codigo == 230 || codigo == 331) return codigo;
        ProcessReplyCode(codigo);
        return 0;
    });
}

int CFtpConnection::ProcessPASSCommand() {
    return Protegido("CFtpConnection.ProcessPASSCommand", 0, [&] {
        EnviarComando(QStringLiteral("PASS ") + m_Password, QStringLiteral("PASS **********"));
        QByteArray respuesta;
        if (!EsperarRespuesta(respuesta)) return 0;
        const int codigo = GetResponseCode(respuesta);
        // The raw code is returned so Connect can compare it with 230.
        if (codigo != 230) ProcessReplyCode(codigo);
        return codigo;
    });
}

bool CFtpConnection::ProcessPWDCommand() {
    return Protegido("CFtpConnection.ProcessPWDCommand", false, [&] {
        EnviarComando(QStringLiteral("PWD"));
        QByteArray respuesta;
        if (!EsperarRespuesta(respuesta)) return false;
        const int codigo = GetResponseCode(respuesta);
        if (codigo != 257) {
            ProcessReplyCode(codigo);
            return false;
        }
        // The folder lies between the first two double quotes of the 257 reply: 257 "/pub" gives
        // /pub. Without both quotes the call fails and CurrentDirectory keeps its old value.
        const qsizetype primera = respuesta.indexOf('"');
        const qsizetype segunda = primera < 0 ? -1 : respuesta.indexOf('"', primera + 1);
        if (segunda < 0) return false;
        m_CurrentDirectory = QString::fromUtf8(respuesta.mid(primera + 1, segunda - primera - 1));
        return true;
    });
}

bool CFtpConnection::ProcessQUITCommand() {
    return ComandoSimple("CFtpConnection.ProcessQUITCommand", QStringLiteral("QUIT"), 221);
}

bool CFtpConnection::CloseConnection() {
    Ocupado ocupado(m_Busy);
    // QUIT during a transfer would cut it, so the call is refused with error 59.
    if (m_Descargando || m_Subiendo) {
        m_LastError = 59;
        m_ErrorDescription = QStringLiteral("Can't close control connection. Transfer in progress.");
        return false;
    }
    bool resultado = false;
    try {
        resultado = ProcessQUITCommand();
    } catch (...) {
        wscData.Close();
        wscControl.Close();
        throw;
    }
    // Both sockets close whether QUIT succeeded, failed or threw.
    wscData.Close();
    wscControl.Close();
    return resultado;
}

// Local only: no ABOR is sent. Busy is cleared even if an operation is still inside its wait.
void CFtpConnection::BreakeConnection() {
    wscData.Close();
    if (m_Descargando || m_Subiendo) TerminarTransferencia();
    m_FicheroAbierto = false;
    m_Busy = false;
    m_Timeout.StopTimer();
}

// Resets every part of transfer state, the leftover data and both byte counters included, so the
// next transfer starts from zero.
void CFtpConnection::TerminarTransferencia() {
    if (m_Descargando || m_Subiendo) wscData.Close();
    CerrarFichero();
    m_Datos.clear();
    m_BytesRecibidos = 0;
    m_BytesEnviados = 0;
    m_Descargando = false;
    m_Subiendo = false;
    m_FicheroAbierto = false;
}

void CFtpConnection::CerrarFichero() {
    if (m_Fichero.isOpen()) m_Fichero.close();
}

bool CFtpConnection::AskToKeepWaiting() {
    const QString texto = QStringLiteral(
        "A time-out occurred while communicating with the server.The server took too long to respond.\n\n"
        "Would you like to wait for server response?");
    if (!MsgBoxSiNo(texto, QStringLiteral("Time out"))) return false;
    // The count restarts from zero before the caller waits again.
    m_Timeout.Reset();
    m_Timeout.StartTimer();
    return true;
}
