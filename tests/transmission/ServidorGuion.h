// A scripted FTP server on 127.0.0.1 for the socket client's tests: the script runs on a
// thread of its own with blocking sockets and plays one control connection, so that a
// test can send exactly the replies, pieces and silences it needs.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class SesionGuion {
public:
    // Raw bytes on the control connection.
    void Enviar(const std::string& texto);
    // The next command line without its CR LF; empty once the client has closed, or after
    // ten seconds without one.
    std::string Recibir();
    // True when the client closed the control connection (within ten seconds).
    bool EsperarCierre();

    // Passive mode: listens on a free port of 127.0.0.1 and returns it; AceptarDatos takes
    // the client's connection (-1 after ten seconds).
    int EscucharDatos();
    int AceptarDatos();
    // Active mode: connects from the source address to the port of the client; -1 on failure.
    static int ConectarDatos(int puerto, const std::string& origen = "127.0.0.1");
    static void EnviarDatos(int fd, const std::string& datos);
    // Everything until the client closes (ten seconds at most).
    static std::string RecibirDatos(int fd);
    static void Cerrar(int fd);
    // The port of a "PORT h1,h2,h3,h4,p1,p2" line.
    static int PuertoDePORT(const std::string& linea);

    // Sets the flag that makes the test's clock run fast: the server is silent on purpose.
    void Callar();

    std::atomic<bool>* silencio = nullptr;

private:
    friend class ServidorGuion;
    int control_ = -1;
    int escucha_ = -1;
    std::string pendiente_;
    std::vector<std::string>* comandos_ = nullptr;
    std::mutex* mutex_ = nullptr;
};

class ServidorGuion {
public:
    // silencio: the flag of the test's clock (FijarRelojGuion) that the script may set.
    ServidorGuion(std::function<void(SesionGuion&)> guion, std::atomic<bool>* silencio = nullptr);
    // Waits for the script to end.
    ~ServidorGuion();
    int puerto() const { return puerto_; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(puerto_); }
    // Every command line received so far.
    std::vector<std::string> comandos() const;
    void Esperar();

private:
    int escucha_ = -1;
    int puerto_ = 0;
    std::thread hilo_;
    mutable std::mutex mutex_;
    std::vector<std::string> comandos_;
};

// The steady clock of the tests: real time, plus half a second at each reading while the
// server is silent on purpose, so that time-outs come at once and only then.
void FijarRelojGuion(std::atomic<bool>& silencio);
void QuitarRelojGuion();
