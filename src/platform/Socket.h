// A TCP socket control: non-blocking POSIX sockets whose
// events (data arrived, connection request, send progress and completion) run from
// Ceder (Eventos.h), never inside the call that caused them. Failures of an operation are
// raised as ErrorSocket with the control's socket numbers (errno mapped, ECONNRESET gives 10054);
// failing to reach a peer is not raised: the socket's state becomes Error.
#pragma once

#include "platform/NumerosError.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace platform {

class ErrorSocket : public std::exception {
public:
    ErrorSocket(int numero, QString descripcion) : numero_(numero), descripcion_(std::move(descripcion)) {}
    int numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }
    const char* what() const noexcept override { return "platform::ErrorSocket"; }

private:
    int numero_;
    QString descripcion_;
};

// Socket error number of an errno value (10000 plus the value for those without a number of
// their own), and of a name-resolution failure (getaddrinfo's EAI_ codes).
int NumeroErrorSocket(int errnoValor);
int NumeroErrorResolucion(int eaiCodigo);
// Description of a socket error number, as the control gives it.
QString DescripcionErrorSocket(int numero);

class Socket {
public:
    enum Estado {
        Cerrado = 0,
        Abierto = 1,
        Escuchando = 2,
        ConexionPendiente = 3,
        ResolviendoHost = 4,
        HostResuelto = 5,
        Conectando = 6,
        Conectado = 7,
        Cerrando = 8,  // the peer has closed; the data already received can still be read
        ConError = 9,
    };

    Socket();
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Closes the connection or the listening socket and drops what was not read or sent.
    void Close();
    // Local port of the next Connect or Listen; 0 lets the system choose.
    void SetLocalPort(int puerto);
    int LocalPort() const;
    // Starts connecting to host (a name or a dotted address) and port; the state then goes
    // through ResolviendoHost (names only) and Conectando to Conectado, or to ConError.
    void Connect(const QString& host, int puerto);
    int State() const;
    // Queues bytes for sending; raises errores::kSocketEstadoIncorrecto (platform/NumerosError.h) unless connected.
    void SendData(const QByteArray& datos);
    // Every byte received and not read yet.
    QByteArray GetData();
    qint64 BytesPendientes() const;
    // Listens on LocalPort of every local address.
    void Listen();
    // Takes the connection request of a ConnectionRequest event on this socket, which must be
    // closed (or still listening). A request not accepted by the end of its event is refused.
    void Accept(long requestId);
    // Dotted local address of the connection; empty when there is none.
    QString LocalIP() const;
    // Dotted address of the peer, or of the requester while a ConnectionRequest event runs.
    QString RemoteHostIP() const;

    // Events, run from Ceder.
    std::function<void(qint64 bytesTotal)> DataArrival;
    std::function<void(long requestId)> ConnectionRequest;
    std::function<void(qint64 bytesSent, qint64 bytesRemaining)> SendProgress;
    std::function<void()> SendComplete;
    std::function<void()> CloseEvent;
    std::function<void(int numero, const QString& descripcion)> Error;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

namespace interno {
// Waits up to esperaMs for any socket to become ready and runs the events due; Ceder calls it.
void AtenderSockets(int esperaMs);
}  // namespace interno

}  // namespace platform
