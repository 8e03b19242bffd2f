/*
 * Runs the scripted server. The constructor opens a listening socket on a free loopback port, then
 * starts a thread that accepts one control connection, hands the session the server's command list
 * and mutex, runs the script, and closes the control and passive listening sockets. The session
 * splits what arrives into CR LF lines, keeping leftover bytes in pendiente_ for the next call,
 * and records each line under the mutex so the test thread can read them while the script runs.
 * Every wait goes through poll with a ten-second limit, so a client that never acts cannot block
 * the script.
 */
#include "transmission/ServidorGuion.h"

#include "platform/Sistema.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

// The limit for every wait on a socket in this file, in milliseconds.
constexpr int kEsperaMs = 10000;

// True only when poll reports the event before the limit; a timeout or a poll error both give
// false.
bool Listo(int fd, short eventos) {
    pollfd p{fd, eventos, 0};
    return ::poll(&p, 1, kEsperaMs) > 0;
}

// Binding to port 0 lets the kernel pick a free port, and getsockname reads back which one it
// chose.
int Escuchar(int* puerto) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    ::listen(fd, 4);
    socklen_t largo = sizeof dir;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo);
    *puerto = ntohs(dir.sin_port);
    return fd;
}

// Gives -1 when there is no listening socket or no client within the limit, so a script never
// hangs in accept.
int Aceptar(int escucha) {
    if (escucha < 0 || !Listo(escucha, POLLIN)) return -1;
    return ::accept4(escucha, nullptr, nullptr, SOCK_CLOEXEC);
}

}  // namespace

// MSG_NOSIGNAL turns a write to a client that has already closed into an error instead of a
// SIGPIPE that would end the test process.
void SesionGuion::Enviar(const std::string& texto) { ::send(control_, texto.data(), texto.size(), MSG_NOSIGNAL); }

// Serves a whole line from the buffer when there is one, otherwise reads more. Example: chunks
// "USER ju" then "nta\r\nPASS x\r\n" make the first pass read, the second return "USER junta", and
// the next call returns "PASS x" without touching the socket.
std::string SesionGuion::Recibir() {
    for (;;) {
        const auto fin = pendiente_.find("\r\n");
        if (fin != std::string::npos) {
            std::string linea = pendiente_.substr(0, fin);
            pendiente_.erase(0, fin + 2);
            std::lock_guard<std::mutex> l(*mutex_);
            comandos_->push_back(linea);
            return linea;
        }
        if (!Listo(control_, POLLIN)) return {};
        char trozo[4096];
        const ssize_t n = ::recv(control_, trozo, sizeof trozo, 0);
        if (n <= 0) return {};
        pendiente_.append(trozo, n);
    }
}

// Drains whatever the client still sends; recv giving 0 or an error means the connection is
// closed.
bool SesionGuion::EsperarCierre() {
    char trozo[256];
    while (Listo(control_, POLLIN)) {
        const ssize_t n = ::recv(control_, trozo, sizeof trozo, 0);
        if (n <= 0) return true;
    }
    return false;
}

// Does nothing when the server was built without a flag.
void SesionGuion::Callar() {
    if (silencio) *silencio = true;
}

// A previous passive listener is closed first, so each transfer gets a fresh port and no
// descriptor is left open.
int SesionGuion::EscucharDatos() {
    if (escucha_ >= 0) ::close(escucha_);
    int puerto = 0;
    escucha_ = Escuchar(&puerto);
    return puerto;
}

// Gives -1 when EscucharDatos was never called, because escucha_ is still -1.
int SesionGuion::AceptarDatos() { return Aceptar(escucha_); }

// The local side is bound to `origen` with port 0 before connecting, so the client sees the data
// connection come from that address.
int SesionGuion::ConectarDatos(int puerto, const std::string& origen) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, origen.c_str(), &local.sin_addr);
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    destino.sin_port = htons(static_cast<uint16_t>(puerto));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&destino), sizeof destino) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void SesionGuion::EnviarDatos(int fd, const std::string& datos) {
    ::send(fd, datos.data(), datos.size(), MSG_NOSIGNAL);
}

// Returns whatever arrived, whether the client closed or ten seconds passed without data.
std::string SesionGuion::RecibirDatos(int fd) {
    std::string datos;
    char trozo[8192];
    while (Listo(fd, POLLIN)) {
        const ssize_t n = ::recv(fd, trozo, sizeof trozo, 0);
        if (n <= 0) break;
        datos.append(trozo, n);
    }
    return datos;
}

void SesionGuion::Cerrar(int fd) {
    if (fd >= 0) ::close(fd);
}

// The four host numbers are read but ignored. Example: "PORT 127,0,0,1,19,137" gives 19*256+137 =
// 5001; a line with fewer than six numbers gives -1.
int SesionGuion::PuertoDePORT(const std::string& linea) {
    int h[4] = {}, p1 = 0, p2 = 0;
    if (std::sscanf(linea.c_str(), "PORT %d,%d,%d,%d,%d,%d", &h[0], &h[1], &h[2], &h[3], &p1, &p2) != 6) return -1;
    return p1 * 256 + p2;
}

// The listening socket exists before the thread starts, so puerto() is valid as soon as the
// constructor returns.
ServidorGuion::ServidorGuion(std::function<void(SesionGuion&)> guion, std::atomic<bool>* silencio) {
    escucha_ = Escuchar(&puerto_);
    hilo_ = std::thread([this, silencio, guion = std::move(guion)] {
        SesionGuion sesion;
        sesion.control_ = Aceptar(escucha_);
        sesion.comandos_ = &comandos_;
        sesion.mutex_ = &mutex_;
        sesion.silencio = silencio;
        // The script runs only when a client connected within the limit; otherwise the thread just
        // closes.
        if (sesion.control_ >= 0) guion(sesion);
        SesionGuion::Cerrar(sesion.control_);
        SesionGuion::Cerrar(sesion.escucha_);
    });
}

// Joining before closing keeps the thread's accept from ever using a closed descriptor.
ServidorGuion::~ServidorGuion() {
    Esperar();
    SesionGuion::Cerrar(escucha_);
}

void ServidorGuion::Esperar() {
    if (hilo_.joinable()) hilo_.join();
}

std::vector<std::string> ServidorGuion::comandos() const {
    std::lock_guard<std::mutex> l(mutex_);
    return comandos_;
}

// The flag is held by reference, so it must outlive the installed clock. adelanto only grows, so
// time never steps back when the silence ends: three readings while silent leave the clock 1500 ms
// ahead from then on.
void FijarRelojGuion(std::atomic<bool>& silencio) {
    platform::FijarMilisegundos([&silencio, adelanto = qint64(0)]() mutable {
        using namespace std::chrono;
        if (silencio) adelanto += 500;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + adelanto;
    });
}

// Call it before the flag goes out of scope, since the installed clock reads it.
void QuitarRelojGuion() { platform::FijarMilisegundos({}); }
