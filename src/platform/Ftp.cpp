#include "platform/Ftp.h"

#include <QElapsedTimer>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// The shortest time between two runs of the caller's wait hook, and the slice of the session's
// own waits.
constexpr qint64 kTramoMs = 50;

void IniciarBiblioteca() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool TieneControl(const QString& texto) {
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// A host that can stand between "ftp://" and "/" and mean nothing else.
bool HostValido(const QString& host) {
    if (host.isEmpty()) return false;
    for (QChar c : host)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\@?#%").contains(c)) return false;
    return true;
}

QByteArray RutaUrl(const QString& ruta, bool carpeta) {
    const bool absoluta = ruta.startsWith('/');
    QByteArrayList partes;
    for (const QString& p : ruta.split('/', Qt::SkipEmptyParts)) partes << QUrl::toPercentEncoding(p);
    QByteArray url = absoluta ? QByteArray("%2F") : QByteArray();
    url += partes.join('/');
    if (carpeta && !url.isEmpty()) url += '/';
    return url;
}

bool EsCodigo(const QByteArray& linea, int desde) {
    if (linea.size() < desde + 3) return false;
    for (int i = desde; i < desde + 3; ++i)
        if (linea[i] < '0' || linea[i] > '9') return false;
    return true;
}

// The port of "name", "name:port" or "[v6]:port" (21 when none is given).
int PuertoDe(const QString& host) {
    const qsizetype corchete = host.lastIndexOf(']');
    const qsizetype dosPuntos = host.lastIndexOf(':');
    if (dosPuntos < 0 || dosPuntos < corchete || (corchete < 0 && host.count(':') > 1)) return 21;
    bool ok = false;
    const int puerto = host.mid(dosPuntos + 1).toInt(&ok);
    return ok ? puerto : 21;
}

// Whether a socket is connected to that port of its peer: the control connection, not a data one.
bool ConectadoAlPuerto(curl_socket_t s, int puerto) {
    sockaddr_storage a{};
    socklen_t largo = sizeof a;
    if (::getpeername(s, reinterpret_cast<sockaddr*>(&a), &largo) != 0) return false;
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port) == puerto;
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port) == puerto;
    return false;
}

// What a request receives and no caller takes: the header lines the library makes up for the
// size request ("Content-Length: 600"), which it would otherwise write to the standard output.
size_t Descartar(char*, size_t tam, size_t n, void*) { return tam * n; }

QDateTime FechaMlsd(const QByteArray& valor) {
    QDateTime t = QDateTime::fromString(QString::fromLatin1(valor.left(14)), QStringLiteral("yyyyMMddHHmmss"));
    if (t.isValid()) t.setTimeSpec(Qt::UTC);
    return t;
}

}  // namespace

// One command the library sent and the reply it got.
struct Intercambio {
    QString orden;  // "PASS" never carries its argument
    int codigo = 0;
    QString respuesta;
};

struct FtpSession::Impl {
    CURL* curl = nullptr;
    QByteArray base;  // "ftp://host/"
    QByteArray usuario, clave;
    bool pasivo = false;
    bool ascii = false;
    FtpTimeouts limites;
    char errbuf[CURL_ERROR_SIZE] = {};
    // What the error buffer held when the data began to flow. The library keeps only the first
    // failure it notes in a request, and notes some harmless ones of its own on the way (7.88
    // in active mode: "sa_addr inet_ntop() failed ..."), which must not pass for a cut's cause.
    QByteArray errbufAlFluir;
    bool fluyen = false;

    // What the server said during the current request.
    std::vector<Intercambio> intercambios;
    QStringList lineas;  // of the reply being read
    int codigoMultilinea = 0;
    int codigoUltima = 0;
    int respuestas = 0;  // whole replies read
    QString ultimaRespuesta;
    int puertoServidor = 21;
    // While an upload runs: the library drops the control connection after a broken data
    // connection without reading the reply the server sent about it. The closing hook keeps
    // that connection open here, and the reply is read once the request's result is known.
    bool leerAlCerrar = false;
    curl_socket_t controlSoltado = CURL_SOCKET_BAD;
    std::function<void()> alEsperar;
    QElapsedTimer desdeEspera;  // since the hook last ran

    Impl() {
        IniciarBiblioteca();
        curl = curl_easy_init();
    }
    ~Impl() {
        Despedirse();
        CerrarControlSoltado();
        Olvidar();
    }
    void Olvidar() {
        clave.fill('\0');
        clave.clear();
        usuario.clear();
    }

    void Linea(const QByteArray& linea) {
        lineas << QString::fromUtf8(linea);
        bool final = false;
        if (codigoMultilinea) {
            final = EsCodigo(linea, 0) && linea.left(3).toInt() == codigoMultilinea &&
                    (linea.size() == 3 || linea[3] == ' ');
        } else if (EsCodigo(linea, 0)) {
            if (linea.size() > 3 && linea[3] == '-')
                codigoMultilinea = linea.left(3).toInt();
            else
                final = true;
        } else {
            final = true;  // not a reply line; kept whole
        }
        if (!final) return;
        const int codigo = EsCodigo(linea, 0) ? linea.left(3).toInt() : 0;
        const QString texto = lineas.join(QStringLiteral("\r\n"));
        lineas.clear();
        codigoMultilinea = 0;
        codigoUltima = codigo;
        ++respuestas;
        ultimaRespuesta = texto;
        if (intercambios.empty() || intercambios.back().codigo != 0) intercambios.push_back({});
        intercambios.back().codigo = codigo;
        intercambios.back().respuesta = texto;
    }

    static int Depuracion(CURL*, curl_infotype tipo, char* datos, size_t largo, void* usuario) {
        auto* d = static_cast<Impl*>(usuario);
        if (tipo == CURLINFO_HEADER_OUT) {
            // A command after a dropped control connection goes on a new one: the dropped one
            // was a stale connection the library gave up before this request's exchange.
            d->CerrarControlSoltado();
            QByteArray orden = QByteArray(datos, static_cast<qsizetype>(largo)).trimmed();
            if (orden.left(4).toUpper() == "PASS") orden = "PASS";
            d->intercambios.push_back({QString::fromUtf8(orden), 0, {}});
        } else if ((tipo == CURLINFO_DATA_IN || tipo == CURLINFO_DATA_OUT) && !d->fluyen) {
            d->fluyen = true;
            d->errbufAlFluir = QByteArray(d->errbuf);
        } else if (tipo == CURLINFO_HEADER_IN) {
            for (const QByteArray& l : QByteArray(datos, static_cast<qsizetype>(largo)).split('\n')) {
                QByteArray linea = l;
                if (linea.endsWith('\r')) linea.chop(1);
                if (!linea.isEmpty()) d->Linea(linea);
            }
        }
        return 0;
    }

    // The caller's hook, at most once a slice: the library calls the progress hook on every turn
    // of a fast transfer, and once a second while it waits (connecting, replies, a stall).
    void Esperar() {
        if (!alEsperar || (desdeEspera.isValid() && desdeEspera.elapsed() < kTramoMs)) return;
        desdeEspera.start();
        try {
            alEsperar();
        } catch (...) {
            // A repaint that fails does not end the transfer.
        }
    }

    static int Progreso(void* usuario, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        static_cast<Impl*>(usuario)->Esperar();
        return 0;
    }

    static int CerrarSocket(void* usuario, curl_socket_t s) {
        auto* d = static_cast<Impl*>(usuario);
        if (d->leerAlCerrar && ConectadoAlPuerto(s, d->puertoServidor)) {
            // The library forgets the socket now; it is ours to close, once.
            d->CerrarControlSoltado();
            d->controlSoltado = s;
            return 0;
        }
        return ::close(s);
    }

    void CerrarControlSoltado() {
        if (controlSoltado != CURL_SOCKET_BAD) ::close(controlSoltado);
        controlSoltado = CURL_SOCKET_BAD;
    }

    // After a request, the control connection the library dropped during it. After a stall the
    // library's own limit has shown that the server is silent: nothing more is awaited.
    void AtenderControlSoltado(CURLcode r) {
        // Taken out first: a request run from the wait hook does not reach it.
        const curl_socket_t s = std::exchange(controlSoltado, CURL_SOCKET_BAD);
        if (s == CURL_SOCKET_BAD) return;
        struct Cierre {
            curl_socket_t s;
            ~Cierre() { ::close(s); }
        } cierre{s};
        if (r != CURLE_OK && r != CURLE_OPERATION_TIMEDOUT) LeerRespuestaPendiente(s);
    }

    // The reply waiting on the control connection, or on its way: a server closes the data
    // connection first and replies after (RFC 959). A few seconds at most (the reply limit when
    // shorter), in short waits with the caller's hook between them, so that its window repaints.
    void LeerRespuestaPendiente(curl_socket_t s) {
        constexpr qint64 kEsperaMaximaMs = 5000;
        const qint64 limite = std::min<qint64>(kEsperaMaximaMs, static_cast<qint64>(limites.reply.count()) * 1000);
        const int antes = respuestas;
        QByteArray pendiente;
        QElapsedTimer reloj;
        reloj.start();
        while (respuestas == antes) {
            Esperar();
            const qint64 queda = limite - reloj.elapsed();
            if (queda <= 0) break;
            pollfd p{s, POLLIN, 0};
            const int listos = ::poll(&p, 1, static_cast<int>(std::min(queda, kTramoMs)));
            if (listos < 0 && errno != EINTR) break;
            if (listos <= 0) continue;
            char bloque[4096];
            const ssize_t n = ::recv(s, bloque, sizeof bloque, MSG_DONTWAIT);
            if (n <= 0) break;
            pendiente.append(bloque, n);
            for (qsizetype fin; (fin = pendiente.indexOf('\n')) >= 0;) {
                QByteArray linea = pendiente.left(fin);
                pendiente.remove(0, fin + 1);
                if (linea.endsWith('\r')) linea.chop(1);
                if (!linea.isEmpty()) Linea(linea);
            }
        }
    }

    // Ends the handle and the connection it keeps. Left to itself, the library's cleanup says QUIT
    // and waits the whole reply limit for the answer inside its connection cache, where the
    // progress hook never runs. QUIT is said here instead and its reply awaited a few seconds at
    // most with the caller's hook; the socket is then shut down, so that the library's own QUIT
    // fails at once. The library still owns the descriptor and closes it.
    void Despedirse() {
        if (!curl) return;
        curl_socket_t s = CURL_SOCKET_BAD;  // none when the library already dropped the connection
        if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &s) == CURLE_OK && s != CURL_SOCKET_BAD) {
            static constexpr char kQuit[] = "QUIT\r\n";
            // No signal from a connection the server has closed: nothing in the program ignores it.
            if (::send(s, kQuit, sizeof kQuit - 1, MSG_NOSIGNAL | MSG_DONTWAIT) == sizeof kQuit - 1)
                LeerRespuestaPendiente(s);
            ::shutdown(s, SHUT_RDWR);
        }
        curl_easy_cleanup(curl);
        curl = nullptr;
    }

    // Options every request carries; the request's own come after.
    void Preparar(const QByteArray& ruta) {
        curl_easy_reset(curl);
        intercambios.clear();
        lineas.clear();
        codigoMultilinea = codigoUltima = 0;
        respuestas = 0;
        ultimaRespuesta.clear();
        errbuf[0] = '\0';
        errbufAlFluir.clear();
        fluyen = false;
        const QByteArray url = base + ruta;
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, clave.constData());
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(curl, CURLOPT_FTPPORT, pasivo ? nullptr : "-");
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limites.connect.count()));
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(limites.reply.count()));
        curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(limites.reply.count() * 1000));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limites.stalled.count()));
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Descartar);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Impl::Progreso);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        desdeEspera.invalidate();
        // The exchange is read through the debug hook, which also keeps it off the error output.
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &Impl::Depuracion);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
        // A connection keeps the closing hook of the request that opened it.
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &Impl::CerrarSocket);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
    }
};

FtpSession::FtpSession() : d_(std::make_unique<Impl>()) {}

FtpSession::~FtpSession() = default;

bool FtpSession::usable() const { return d_->curl != nullptr; }

void FtpSession::setPassive(bool passive) { d_->pasivo = passive; }

void FtpSession::setAscii(bool ascii) { d_->ascii = ascii; }

void FtpSession::setTimeouts(const FtpTimeouts& timeouts) { d_->limites = timeouts; }

void FtpSession::setWaitHook(std::function<void()> hook) { d_->alEsperar = std::move(hook); }

namespace {

struct Escritura {
    const std::function<bool(const char*, qint64)>* sumidero = nullptr;
    bool* empezada = nullptr;
    QByteArray* todo = nullptr;
};

size_t Escribir(char* datos, size_t tam, size_t n, void* usuario) {
    auto* e = static_cast<Escritura*>(usuario);
    const size_t largo = tam * n;
    if (e->empezada) *e->empezada = true;
    if (e->todo) {
        e->todo->append(datos, static_cast<qsizetype>(largo));
        return largo;
    }
    try {
        return (*e->sumidero)(datos, static_cast<qint64>(largo)) ? largo : 0;
    } catch (...) {
        return 0;
    }
}

struct Lectura {
    const std::function<qint64(char*, qint64)>* fuente = nullptr;
    bool* empezada = nullptr;
};

size_t Leer(char* buffer, size_t tam, size_t n, void* usuario) {
    auto* l = static_cast<Lectura*>(usuario);
    if (l->empezada) *l->empezada = true;
    qint64 dados = -1;
    try {
        dados = (*l->fuente)(buffer, static_cast<qint64>(tam * n));
    } catch (...) {
        dados = -1;
    }
    return dados < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(dados);
}

}  // namespace

// One request on the session's handle: its options, its run and the reading of its outcome.
struct FtpRequest {
    FtpSession& s;
    FtpSession::Impl& d;

    explicit FtpRequest(FtpSession& sesion, const QByteArray& ruta) : s(sesion), d(*sesion.d_) { d.Preparar(ruta); }

    bool Ejecutar() {
        const CURLcode r = curl_easy_perform(d.curl);
        d.AtenderControlSoltado(r);
        if (r == CURLE_OK) {
            s.lastError_ = 0;
            return true;
        }
        Fallo(r);
        return false;
    }

    void Fallo(CURLcode r) {
        using namespace ftp_error;
        s.lastReply_ = d.ultimaRespuesta;
        QString detalle = QString::fromUtf8(d.errbuf);
        if (detalle.isEmpty() || (!d.errbufAlFluir.isEmpty() && d.errbufAlFluir == d.errbuf))
            detalle = QString::fromUtf8(curl_easy_strerror(r));
        if (r == CURLE_OPERATION_TIMEDOUT || r == CURLE_FTP_ACCEPT_TIMEOUT) {
            Error(kTimeout, QStringLiteral("Se ha agotado el tiempo de espera del servidor (%1).").arg(detalle));
        } else if (d.codigoUltima >= 400) {
            Error(kServerReply, d.ultimaRespuesta);
        } else if (r == CURLE_COULDNT_RESOLVE_HOST) {
            Error(kNameNotResolved, QStringLiteral("No se encuentra el servidor (%1).").arg(detalle));
        } else if (r == CURLE_COULDNT_CONNECT) {
            Error(kCannotConnect, QStringLiteral("No se puede conectar con el servidor (%1).").arg(detalle));
        } else if (r == CURLE_GOT_NOTHING || r == CURLE_RECV_ERROR || r == CURLE_SEND_ERROR ||
                   r == CURLE_PARTIAL_FILE || r == CURLE_FTP_ACCEPT_FAILED || r == CURLE_FTP_WEIRD_SERVER_REPLY) {
            Error(kConnectionAborted,
                  QStringLiteral("La conexión con el servidor se ha interrumpido (%1).").arg(detalle));
        } else {
            Error(kInternal, detalle);
        }
    }

    void Error(int numero, const QString& texto) {
        s.lastError_ = numero;
        s.lastErrorText_ = texto;
    }
};

bool FtpSession::open(const QString& host, const QString& user, const QString& password) {
    close();
    if (!usable()) {
        lastError_ = ftp_error::kInternal;
        lastErrorText_ = QStringLiteral("No se puede iniciar la biblioteca de FTP.");
        return false;
    }
    if (!HostValido(host)) {
        lastError_ = ftp_error::kInvalidHost;
        lastErrorText_ = QStringLiteral("El nombre del servidor no es válido.");
        return false;
    }
    d_->base = "ftp://" + host.toUtf8() + "/";
    d_->puertoServidor = PuertoDe(host);
    d_->usuario = user.toUtf8();
    d_->clave = password.toUtf8();
    FtpRequest p(*this, QByteArray());
    curl_easy_setopt(d_->curl, CURLOPT_NOBODY, 1L);
    if (!p.Ejecutar()) {
        d_->Olvidar();
        return false;
    }
    const char* entrada = nullptr;
    curl_easy_getinfo(d_->curl, CURLINFO_FTP_ENTRY_PATH, &entrada);
    entryPath_ = entrada ? QString::fromUtf8(entrada) : QString();
    open_ = true;
    return true;
}

void FtpSession::close() {
    if (d_->curl) {
        d_->Despedirse();
        d_->curl = curl_easy_init();
    }
    d_->Olvidar();
    open_ = false;
    entryPath_.clear();
}

namespace {

bool ComprobarAbierta(bool abierta, int& error, QString& texto) {
    if (abierta) return true;
    error = ftp_error::kNotConnected;
    texto = QStringLiteral("No hay conexión con el servidor.");
    return false;
}

}  // namespace

bool FtpSession::sendCommands(const QStringList& commands) {
    if (!ComprobarAbierta(open_, lastError_, lastErrorText_)) return false;
    for (const QString& c : commands) {
        if (TieneControl(c)) {
            lastError_ = ftp_error::kInvalidName;
            lastErrorText_ = QStringLiteral("El nombre no es válido.");
            return false;
        }
    }
    curl_slist* lista = nullptr;
    std::vector<QByteArray> textos;
    for (const QString& c : commands) {
        // "*": the library goes on after a refusal, so the connection stays up; each reply is read below.
        textos.push_back("*" + c.toUtf8());
        lista = curl_slist_append(lista, textos.back().constData());
    }
    FtpRequest p(*this, QByteArray());
    curl_easy_setopt(d_->curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(d_->curl, CURLOPT_QUOTE, lista);
    const bool ok = p.Ejecutar();
    curl_slist_free_all(lista);
    if (!ok) return false;

    // The replies to our commands: the run of exchanges that sent them, in order.
    const auto& v = d_->intercambios;
    for (size_t i = 0; i + static_cast<size_t>(commands.size()) <= v.size(); ++i) {
        bool coinciden = true;
        for (qsizetype k = 0; k < commands.size() && coinciden; ++k)
            coinciden = v[i + static_cast<size_t>(k)].orden == commands[k];
        if (!coinciden) continue;
        for (qsizetype k = 0; k < commands.size(); ++k) {
            const Intercambio& x = v[i + static_cast<size_t>(k)];
            if (x.codigo < 200 || x.codigo >= 400) {
                lastError_ = ftp_error::kServerReply;
                lastReply_ = lastErrorText_ = x.respuesta;
                return false;
            }
        }
        return true;
    }
    lastError_ = ftp_error::kInternal;
    lastErrorText_ = QStringLiteral("El servidor no ha contestado a las órdenes.");
    return false;
}

bool FtpSession::upload(const QString& path, const std::function<qint64(char*, qint64)>& source, qint64 size,
                        bool* started) {
    if (started) *started = false;
    if (!ComprobarAbierta(open_, lastError_, lastErrorText_)) return false;
    Lectura l{&source, started};
    FtpRequest p(*this, RutaUrl(path, false));
    curl_easy_setopt(d_->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d_->curl, CURLOPT_READFUNCTION, &Leer);
    curl_easy_setopt(d_->curl, CURLOPT_READDATA, &l);
    curl_easy_setopt(d_->curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    d_->leerAlCerrar = true;
    const bool ok = p.Ejecutar();
    d_->leerAlCerrar = false;
    return ok;
}

bool FtpSession::download(const QString& path, const std::function<bool(const char*, qint64)>& sink, bool* started) {
    if (started) *started = false;
    if (!ComprobarAbierta(open_, lastError_, lastErrorText_)) return false;
    Escritura e{&sink, started, nullptr};
    FtpRequest p(*this, RutaUrl(path, false));
    curl_easy_setopt(d_->curl, CURLOPT_WRITEFUNCTION, &Escribir);
    curl_easy_setopt(d_->curl, CURLOPT_WRITEDATA, &e);
    const bool ok = p.Ejecutar();
    if (ok && started) *started = true;
    return ok;
}

bool FtpSession::list(const QString& folder, std::vector<FtpEntry>* entries) {
    entries->clear();
    const bool ok = listUnsorted(folder, entries);
    std::stable_sort(entries->begin(), entries->end(),
                     [](const FtpEntry& a, const FtpEntry& b) { return a.name < b.name; });
    return ok;
}

bool FtpSession::listUnsorted(const QString& folder, std::vector<FtpEntry>* entries) {
    if (!ComprobarAbierta(open_, lastError_, lastErrorText_)) return false;
    QByteArray datos;
    Escritura e{nullptr, nullptr, &datos};
    {
        FtpRequest p(*this, RutaUrl(folder, true));
        curl_easy_setopt(d_->curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        curl_easy_setopt(d_->curl, CURLOPT_WRITEFUNCTION, &Escribir);
        curl_easy_setopt(d_->curl, CURLOPT_WRITEDATA, &e);
        if (p.Ejecutar()) {
            for (QByteArray linea : datos.split('\n')) {
                if (linea.endsWith('\r')) linea.chop(1);
                // "fact=value;fact=value; name"
                const qsizetype espacio = linea.indexOf(' ');
                if (espacio < 0) continue;
                FtpEntry x;
                x.name = QString::fromUtf8(linea.mid(espacio + 1));
                bool saltar = false;
                for (const QByteArray& hecho : linea.left(espacio).split(';')) {
                    const qsizetype igual = hecho.indexOf('=');
                    if (igual < 0) continue;
                    const QByteArray clave = hecho.left(igual).toLower(), valor = hecho.mid(igual + 1);
                    if (clave == "type") {
                        const QByteArray t = valor.toLower();
                        saltar = t == "cdir" || t == "pdir";
                        x.isDirectory = t == "dir";
                    } else if (clave == "size") {
                        x.size = valor.toLongLong();
                    } else if (clave == "modify") {
                        x.modified = FechaMlsd(valor);
                    }
                }
                if (!saltar && !x.name.isEmpty() && x.name != "." && x.name != "..") entries->push_back(x);
            }
            return true;
        }
    }
    // A server without MLSD ("command not understood"): the names alone.
    if (lastError_ != ftp_error::kServerReply || !QList<int>{500, 502, 504}.contains(d_->codigoUltima)) return false;
    datos.clear();
    FtpRequest p(*this, RutaUrl(folder, true));
    curl_easy_setopt(d_->curl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(d_->curl, CURLOPT_WRITEFUNCTION, &Escribir);
    curl_easy_setopt(d_->curl, CURLOPT_WRITEDATA, &e);
    if (!p.Ejecutar()) return false;
    for (QByteArray linea : datos.split('\n')) {
        if (linea.endsWith('\r')) linea.chop(1);
        // Some servers give the folder with each name.
        QString nombre = QString::fromUtf8(linea);
        nombre = nombre.mid(nombre.lastIndexOf('/') + 1);
        if (!nombre.isEmpty() && nombre != "." && nombre != "..") entries->push_back({nombre, -1, false, {}});
    }
    return true;
}

bool FtpSession::listText(const QString& folder, QByteArray* text) {
    text->clear();
    if (!ComprobarAbierta(open_, lastError_, lastErrorText_)) return false;
    Escritura e{nullptr, nullptr, text};
    FtpRequest p(*this, RutaUrl(folder, true));
    curl_easy_setopt(d_->curl, CURLOPT_WRITEFUNCTION, &Escribir);
    curl_easy_setopt(d_->curl, CURLOPT_WRITEDATA, &e);
    if (!p.Ejecutar()) return false;
    // The library reads a listing as text and turns its CR LF into LF: the protocol's ends back.
    text->replace("\r\n", "\n");
    text->replace("\n", "\r\n");
    return true;
}

bool FtpSession::size(const QString& path, qint64* bytes) {
    *bytes = -1;
    if (!ComprobarAbierta(open_, lastError_, lastErrorText_)) return false;
    FtpRequest p(*this, RutaUrl(path, false));
    curl_easy_setopt(d_->curl, CURLOPT_NOBODY, 1L);
    if (!p.Ejecutar()) return false;
    curl_off_t largo = -1;
    curl_easy_getinfo(d_->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &largo);
    if (largo < 0) {
        lastError_ = ftp_error::kServerReply;
        lastReply_ = lastErrorText_ = d_->ultimaRespuesta;
        return false;
    }
    *bytes = static_cast<qint64>(largo);
    return true;
}

}  // namespace platform
