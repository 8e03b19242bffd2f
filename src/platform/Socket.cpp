#include "platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

int NumeroErrorSocket(int e) {
    switch (e) {
        case EINTR: return 10004;
        case EBADF: return 10009;
        case EACCES: return 10013;
        case EFAULT: return 10014;
        case EINVAL: return 10022;
        case EMFILE: return 10024;
        case EWOULDBLOCK: return 10035;
        case EINPROGRESS: return 10036;
        case EALREADY: return 10037;
        case ENOTSOCK: return 10038;
        case EDESTADDRREQ: return 10039;
        case EMSGSIZE: return 10040;
        case EPROTOTYPE: return 10041;
        case ENOPROTOOPT: return 10042;
        case EPROTONOSUPPORT: return 10043;
        case ESOCKTNOSUPPORT: return 10044;
        case EOPNOTSUPP: return 10045;
        case EPFNOSUPPORT: return 10046;
        case EAFNOSUPPORT: return 10047;
        case EADDRINUSE: return 10048;
        case EADDRNOTAVAIL: return 10049;
        case ENETDOWN: return 10050;
        case ENETUNREACH: return 10051;
        case ENETRESET: return 10052;
        case ECONNABORTED: return 10053;
        case ECONNRESET: return 10054;
        case ENOBUFS:
        case ENOMEM: return 10055;
        case EISCONN: return 10056;
        case ENOTCONN: return 10057;
        case ESHUTDOWN:
        case EPIPE: return 10058;
        case ETIMEDOUT: return 10060;
        case ECONNREFUSED: return 10061;
        case EHOSTDOWN: return 10064;
        case EHOSTUNREACH: return 10065;
        default: return 10000 + e;
    }
}

int NumeroErrorResolucion(int eai) {
    switch (eai) {
        case EAI_NONAME: return 11001;
        case EAI_AGAIN: return 11002;
        case EAI_NODATA:
        case EAI_ADDRFAMILY: return 11004;
        case EAI_MEMORY: return 10055;
        case EAI_SYSTEM: return NumeroErrorSocket(errno);
        default: return 11003;
    }
}

QString DescripcionErrorSocket(int numero) {
    switch (numero) {
        case 10004: return QStringLiteral("The operation is canceled");
        case 10013: return QStringLiteral("The requested address is a broadcast address, but flag is not set");
        case 10014: return QStringLiteral("Invalid argument");
        case 10022: return QStringLiteral("Socket not bound");
        case 10024: return QStringLiteral("No more file descriptors are available");
        case 10035: return QStringLiteral("Socket is non-blocking and the specified operation will block");
        case 10036: return QStringLiteral("A blocking Winsock operation is in progress");
        case 10037: return QStringLiteral("The operation is completed. No blocking operation is in progress");
        case 10038: return QStringLiteral("The descriptor is not a socket");
        case 10040: return QStringLiteral("Datagram is too large to fit into buffer and is truncated");
        case 10043: return QStringLiteral("The specified port is not supported");
        case 10048: return QStringLiteral("Address in use");
        case 10049: return QStringLiteral("Address not available from the local machine");
        case 10050: return QStringLiteral("Network subsystem failed");
        case 10051: return QStringLiteral("The network cannot be reached from this host at this time");
        case 10052: return QStringLiteral("Connection has timed out when SO_KEEPALIVE is set");
        case 10053: return QStringLiteral("Connection is aborted due to timeout or other failure");
        case 10054: return QStringLiteral("Connection is reset by remote side");
        case 10055: return QStringLiteral("No buffer space is available");
        case 10056: return QStringLiteral("Socket is already connected");
        case 10057: return QStringLiteral("Socket is not connected");
        case 10058: return QStringLiteral("Socket has been shut down");
        case 10060: return QStringLiteral("Connection timed out");
        case 10061: return QStringLiteral("Connection is forcefully rejected");
        case 10065: return QStringLiteral("No route to host");
        case 10093: return QStringLiteral("WSAStartup not yet performed");
        case 11001: return QStringLiteral("Authoritative answer: Host not found");
        case 11002: return QStringLiteral("Non-Authoritative answer: Host not found");
        case 11003: return QStringLiteral("Non-recoverable errors");
        case 11004: return QStringLiteral("Valid name, no data record of requested type");
        case errores::kSocketEstadoIncorrecto:
            return QStringLiteral("Wrong protocol or connection state for the requested transaction or request");
        case errores::kSocketOperacionNoValida: return QStringLiteral("Invalid operation at current state");
        default:
            if (numero > 10000 && numero < 11000) return QString::fromLocal8Bit(std::strerror(numero - 10000));
            return QStringLiteral("Socket error %1").arg(numero);
    }
}

namespace {

[[noreturn]] void LanzarErrno(int e) {
    throw ErrorSocket(NumeroErrorSocket(e), DescripcionErrorSocket(NumeroErrorSocket(e)));
}
[[noreturn]] void LanzarNumero(int n) { throw ErrorSocket(n, DescripcionErrorSocket(n)); }

QString TextoDireccion(const sockaddr_in& dir) {
    char texto[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &dir.sin_addr, texto, sizeof texto);
    return QString::fromLatin1(texto);
}

// A name being resolved on a thread of its own; the thread signals the eventfd when done.
struct Resolucion {
    int aviso = -1;
    int codigo = 0;
    sockaddr_in direccion{};
    ~Resolucion() {
        if (aviso >= 0) ::close(aviso);
    }
};

struct Peticion {
    int fd = -1;
    QString par;
};

}  // namespace

struct Socket::Impl {
    Socket* dueno = nullptr;
    int id = 0;
    int fd = -1;
    unsigned generacion = 0;  // changes with every descriptor, so that stale readiness is ignored
    int estado = Cerrado;
    int puertoLocal = 0;
    int puertoRemoto = 0;
    bool finRecibido = false;
    QByteArray entrada;
    QByteArray salida;
    std::shared_ptr<Resolucion> resolucion;
    std::optional<int> errorPorAvisar;
    std::map<long, Peticion> peticiones;
    long siguientePeticion = 0;
    QString parPendiente;
    bool enPeticion = false;

    void CerrarFd() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        ++generacion;
    }
    // Connects to an address: failures to set up the socket are raised when lanzar, else
    // reported like a failure to reach the peer.
    void IniciarConexion(const sockaddr_in& destino, bool lanzar);
    void Fallar(int numero) {
        estado = ConError;
        errorPorAvisar = numero;
    }
};

namespace {

std::map<int, Socket::Impl*>& Registro() {
    static std::map<int, Socket::Impl*> r;
    return r;
}
int& SiguienteId() {
    static int n = 0;
    return n;
}

Socket::Impl* Buscar(int id) {
    auto it = Registro().find(id);
    return it == Registro().end() ? nullptr : it->second;
}

}  // namespace

void Socket::Impl::IniciarConexion(const sockaddr_in& destino, bool lanzar) {
    CerrarFd();
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ++generacion;
    if (fd < 0) {
        const int e = errno;
        if (lanzar) LanzarErrno(e);
        Fallar(NumeroErrorSocket(e));
        return;
    }
    if (puertoLocal != 0) {
        const int uno = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        local.sin_port = htons(static_cast<uint16_t>(puertoLocal));
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            const int e = errno;
            CerrarFd();
            if (lanzar) LanzarErrno(e);
            Fallar(NumeroErrorSocket(e));
            return;
        }
    }
    estado = Conectando;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&destino), sizeof destino) == 0) {
        estado = Conectado;
    } else if (errno != EINPROGRESS) {
        // Not reaching the peer (refused, unreachable) is a state, as the control had it.
        Fallar(NumeroErrorSocket(errno));
    }
}

Socket::Socket() : d(std::make_unique<Impl>()) {
    d->dueno = this;
    d->id = ++SiguienteId();
    Registro()[d->id] = d.get();
}

Socket::~Socket() {
    Registro().erase(d->id);
    Close();
}

void Socket::Close() {
    d->CerrarFd();
    d->estado = Cerrado;
    d->finRecibido = false;
    d->entrada.clear();
    d->salida.clear();
    d->resolucion.reset();
    d->errorPorAvisar.reset();
}

void Socket::SetLocalPort(int puerto) {
    if (puerto < 0 || puerto > 65535)
        throw ErrorSocket(errores::kValorPropiedadNoValido, QStringLiteral("Invalid property value"));
    d->puertoLocal = puerto;
}

int Socket::LocalPort() const {
    if (d->fd >= 0) {
        sockaddr_in dir{};
        socklen_t largo = sizeof dir;
        if (::getsockname(d->fd, reinterpret_cast<sockaddr*>(&dir), &largo) == 0) return ntohs(dir.sin_port);
    }
    return d->puertoLocal;
}

void Socket::Connect(const QString& host, int puerto) {
    if (d->estado != Cerrado) LanzarNumero(errores::kSocketOperacionNoValida);
    if (puerto <= 0 || puerto > 65535)
        throw ErrorSocket(errores::kValorPropiedadNoValido, QStringLiteral("Invalid property value"));
    d->puertoRemoto = puerto;
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_port = htons(static_cast<uint16_t>(puerto));
    const QByteArray nombre = host.trimmed().toUtf8();
    if (nombre.isEmpty()) LanzarNumero(11001);
    if (::inet_pton(AF_INET, nombre.constData(), &destino.sin_addr) == 1) {
        d->IniciarConexion(destino, true);
        return;
    }
    // A name: resolved on a thread so that the caller's window keeps working meanwhile.
    auto r = std::make_shared<Resolucion>();
    r->aviso = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (r->aviso < 0) LanzarErrno(errno);
    r->direccion = destino;
    d->resolucion = r;
    d->estado = ResolviendoHost;
    std::thread([r, nombre] {
        addrinfo pista{};
        pista.ai_family = AF_INET;
        pista.ai_socktype = SOCK_STREAM;
        addrinfo* lista = nullptr;
        const int c = ::getaddrinfo(nombre.constData(), nullptr, &pista, &lista);
        if (c != 0) {
            r->codigo = NumeroErrorResolucion(c);
        } else {
            r->direccion.sin_addr = reinterpret_cast<sockaddr_in*>(lista->ai_addr)->sin_addr;
            ::freeaddrinfo(lista);
        }
        const uint64_t uno = 1;
        [[maybe_unused]] auto n = ::write(r->aviso, &uno, sizeof uno);
    }).detach();
}

int Socket::State() const { return d->estado; }

void Socket::SendData(const QByteArray& datos) {
    if (d->estado != Conectado) LanzarNumero(errores::kSocketEstadoIncorrecto);
    d->salida += datos;
}

QByteArray Socket::GetData() {
    QByteArray datos;
    datos.swap(d->entrada);
    return datos;
}

qint64 Socket::BytesPendientes() const { return d->entrada.size(); }

void Socket::Listen() {
    if (d->estado != Cerrado) LanzarNumero(errores::kSocketOperacionNoValida);
    d->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ++d->generacion;
    if (d->fd < 0) LanzarErrno(errno);
    const int uno = 1;
    ::setsockopt(d->fd, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<uint16_t>(d->puertoLocal));
    if (::bind(d->fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 || ::listen(d->fd, 5) != 0) {
        const int e = errno;
        d->CerrarFd();
        LanzarErrno(e);
    }
    d->estado = Escuchando;
}

void Socket::Accept(long requestId) {
    if (d->estado != Cerrado && d->estado != Escuchando) LanzarNumero(errores::kSocketOperacionNoValida);
    auto it = d->peticiones.find(requestId);
    if (it == d->peticiones.end()) LanzarNumero(errores::kSocketOperacionNoValida);
    d->CerrarFd();
    d->fd = it->second.fd;
    ++d->generacion;
    d->peticiones.erase(it);
    d->estado = Conectado;
    d->finRecibido = false;
    d->entrada.clear();
    d->salida.clear();
}

QString Socket::LocalIP() const {
    if (d->fd < 0) return {};
    sockaddr_in dir{};
    socklen_t largo = sizeof dir;
    if (::getsockname(d->fd, reinterpret_cast<sockaddr*>(&dir), &largo) != 0) return {};
    return TextoDireccion(dir);
}

QString Socket::RemoteHostIP() const {
    if (d->enPeticion) return d->parPendiente;
    if (d->fd < 0 || (d->estado != Conectado && d->estado != Cerrando)) return {};
    sockaddr_in dir{};
    socklen_t largo = sizeof dir;
    if (::getpeername(d->fd, reinterpret_cast<sockaddr*>(&dir), &largo) != 0) return {};
    return TextoDireccion(dir);
}

namespace interno {

namespace {

// Each step looks the socket up again: an event handler may have closed or destroyed it.
void AvisarError(int id) {
    Socket::Impl* s = Buscar(id);
    if (!s || !s->errorPorAvisar) return;
    const int n = *s->errorPorAvisar;
    s->errorPorAvisar.reset();
    if (auto f = s->dueno->Error) f(n, DescripcionErrorSocket(n));
}

void TerminarResolucion(int id) {
    Socket::Impl* s = Buscar(id);
    if (!s || !s->resolucion) return;
    uint64_t valor = 0;
    if (::read(s->resolucion->aviso, &valor, sizeof valor) != sizeof valor) return;
    auto r = std::move(s->resolucion);
    if (r->codigo != 0) {
        s->Fallar(r->codigo);
        return;
    }
    s->estado = Socket::HostResuelto;
    s->IniciarConexion(r->direccion, false);
}

void TerminarConexion(int id) {
    Socket::Impl* s = Buscar(id);
    if (!s) return;
    int e = 0;
    socklen_t largo = sizeof e;
    if (::getsockopt(s->fd, SOL_SOCKET, SO_ERROR, &e, &largo) != 0) e = errno;
    if (e == 0)
        s->estado = Socket::Conectado;
    else
        s->Fallar(NumeroErrorSocket(e));
}

void AtenderPeticiones(int id) {
    for (;;) {
        Socket::Impl* s = Buscar(id);
        if (!s || s->estado != Socket::Escuchando) return;
        sockaddr_in par{};
        socklen_t largo = sizeof par;
        const int nuevo = ::accept4(s->fd, reinterpret_cast<sockaddr*>(&par), &largo, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (nuevo < 0) return;
        const long peticion = ++s->siguientePeticion;
        s->peticiones[peticion] = Peticion{nuevo, TextoDireccion(par)};
        s->parPendiente = TextoDireccion(par);
        s->enPeticion = true;
        if (auto f = s->dueno->ConnectionRequest) f(peticion);
        s = Buscar(id);
        if (!s) {
            ::close(nuevo);  // the socket went away inside its own event
            return;
        }
        s->enPeticion = false;
        auto it = s->peticiones.find(peticion);
        if (it != s->peticiones.end()) {
            ::close(it->second.fd);  // not accepted: refused
            s->peticiones.erase(it);
        }
    }
}

void Recibir(int id) {
    Socket::Impl* s = Buscar(id);
    if (!s || s->fd < 0) return;
    bool fin = false;
    int error = 0;
    qint64 recibidos = 0;
    char trozo[65536];
    while (recibidos < (1 << 20)) {
        const ssize_t n = ::recv(s->fd, trozo, sizeof trozo, 0);
        if (n > 0) {
            s->entrada.append(trozo, n);
            recibidos += n;
        } else if (n == 0) {
            fin = true;
            break;
        } else {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) error = errno;
            break;
        }
    }
    if (fin) {
        s->finRecibido = true;
        s->estado = Socket::Cerrando;
    } else if (error != 0) {
        s->Fallar(NumeroErrorSocket(error));
    }
    if (recibidos > 0) {
        if (auto f = s->dueno->DataArrival) f(s->entrada.size());
        s = Buscar(id);
        if (!s) return;
    }
    if (fin) {
        if (auto f = s->dueno->CloseEvent) f();
    } else if (error != 0) {
        AvisarError(id);
    }
}

void Enviar(int id) {
    Socket::Impl* s = Buscar(id);
    if (!s || s->fd < 0 || s->estado != Socket::Conectado || s->salida.isEmpty()) return;
    qint64 enviados = 0;
    int error = 0;
    while (enviados < s->salida.size()) {
        const ssize_t n = ::send(s->fd, s->salida.constData() + enviados,
                                 static_cast<size_t>(s->salida.size() - enviados), MSG_NOSIGNAL);
        if (n > 0) {
            enviados += n;
        } else {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) error = errno;
            break;
        }
    }
    s->salida.remove(0, enviados);
    if (error != 0) {
        s->salida.clear();
        s->Fallar(NumeroErrorSocket(error));
        AvisarError(id);
        return;
    }
    if (enviados == 0) return;
    const qint64 quedan = s->salida.size();
    if (auto f = s->dueno->SendProgress) f(enviados, quedan);
    s = Buscar(id);
    if (!s || quedan > 0) return;
    if (auto f = s->dueno->SendComplete) f();
}

}  // namespace

void AtenderSockets(int esperaMs) {
    // Errors noticed inside an operation are reported here, outside the call that caused them.
    std::vector<int> ids;
    for (const auto& [id, s] : Registro())
        if (s->errorPorAvisar) ids.push_back(id);
    for (int id : ids) AvisarError(id);

    std::vector<pollfd> fds;
    std::vector<unsigned> generaciones;
    ids.clear();
    for (const auto& [id, s] : Registro()) {
        short eventos = 0;
        int fd = s->fd;
        switch (s->estado) {
            case Socket::ResolviendoHost:
                if (s->resolucion) fd = s->resolucion->aviso, eventos = POLLIN;
                break;
            case Socket::Conectando: eventos = POLLOUT; break;
            case Socket::Escuchando: eventos = POLLIN; break;
            case Socket::Conectado:
                if (!s->finRecibido) eventos |= POLLIN;
                if (!s->salida.isEmpty()) eventos |= POLLOUT;
                break;
            default: break;
        }
        if (eventos == 0 || fd < 0) continue;
        fds.push_back(pollfd{fd, eventos, 0});
        ids.push_back(id);
        generaciones.push_back(s->generacion);
    }
    const int listos = ::poll(fds.empty() ? nullptr : fds.data(), fds.size(), esperaMs);
    if (listos <= 0) return;
    for (size_t i = 0; i < fds.size(); ++i) {
        const short r = fds[i].revents;
        if (r == 0) continue;
        Socket::Impl* s = Buscar(ids[i]);
        if (!s || s->generacion != generaciones[i]) continue;
        switch (s->estado) {
            case Socket::ResolviendoHost:
                TerminarResolucion(ids[i]);
                AvisarError(ids[i]);
                break;
            case Socket::Conectando:
                TerminarConexion(ids[i]);
                AvisarError(ids[i]);
                break;
            case Socket::Escuchando: AtenderPeticiones(ids[i]); break;
            case Socket::Conectado:
                if (r & (POLLIN | POLLHUP | POLLERR)) Recibir(ids[i]);
                if (r & (POLLOUT | POLLERR)) Enviar(ids[i]);
                break;
            default: break;
        }
    }
}

}  // namespace interno

}  // namespace platform
