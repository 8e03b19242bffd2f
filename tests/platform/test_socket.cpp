// The socket layer: states, events run from the event turn, errors with their Winsock numbers.
#include "platform/Eventos.h"
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QList>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

using platform::Socket;

// Turns of the event loop until the condition holds (five seconds at most).
bool Hasta(const std::function<bool()>& condicion) {
    QElapsedTimer reloj;
    reloj.start();
    while (!condicion()) {
        if (reloj.elapsed() > 5000) return false;
        platform::Ceder();
    }
    return true;
}

// A port of 127.0.0.1 where nothing listens.
int PuertoCerrado() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    socklen_t largo = sizeof dir;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo);
    ::close(fd);
    return ntohs(dir.sin_port);
}

TEST(Socket, NumerosDeErrorDelSistema) {
    struct {
        int errnoValor;
        int numero;
    } casos[] = {{ECONNRESET, 10054},   {ECONNREFUSED, 10061}, {EADDRINUSE, 10048}, {ETIMEDOUT, 10060},
                 {ENOTCONN, 10057},     {EWOULDBLOCK, 10035},  {EINTR, 10004},      {ENETUNREACH, 10051},
                 {ECONNABORTED, 10053}, {EPIPE, 10058}};
    for (const auto& c : casos) EXPECT_EQ(platform::NumeroErrorSocket(c.errnoValor), c.numero) << c.errnoValor;
    EXPECT_EQ(platform::NumeroErrorResolucion(EAI_NONAME), 11001);
    EXPECT_EQ(platform::NumeroErrorResolucion(EAI_AGAIN), 11002);
    EXPECT_FALSE(platform::DescripcionErrorSocket(10054).isEmpty());
}

TEST(Socket, UnaConexionRechazadaEsUnEstadoNoUnError) {
    Socket s;
    int error = 0;
    s.Error = [&](int n, const QString&) { error = n; };
    EXPECT_NO_THROW(s.Connect(QStringLiteral("127.0.0.1"), PuertoCerrado()));
    EXPECT_TRUE(Hasta([&] { return s.State() == Socket::ConError; }));
    EXPECT_TRUE(Hasta([&] { return error != 0; }));
    EXPECT_EQ(error, 10061);
    s.Close();
    EXPECT_EQ(s.State(), Socket::Cerrado);
}

TEST(Socket, OperacionesFueraDeEstadoSeLanzan) {
    Socket s;
    try {
        s.SendData("x");
        ADD_FAILURE();
    } catch (const platform::ErrorSocket& e) {
        EXPECT_EQ(e.numero(), platform::errores::kSocketEstadoIncorrecto);
    }
    EXPECT_THROW(s.Accept(1), platform::ErrorSocket);
    Socket ocupado;
    ocupado.Listen();
    Socket segundo;
    segundo.SetLocalPort(ocupado.LocalPort());
    // Two listeners cannot share a port, even with the address reused.
    try {
        segundo.Listen();
        ADD_FAILURE();
    } catch (const platform::ErrorSocket& e) {
        EXPECT_EQ(e.numero(), 10048);
    }
    EXPECT_THROW(ocupado.Connect(QStringLiteral("127.0.0.1"), 21), platform::ErrorSocket);
}

TEST(Socket, PeticionAceptadaDatosEnAmbosSentidosYCierre) {
    Socket escucha;
    escucha.Listen();
    ASSERT_EQ(escucha.State(), Socket::Escuchando);
    QString par;
    escucha.ConnectionRequest = [&](long id) {
        par = escucha.RemoteHostIP();
        escucha.Close();
        escucha.Accept(id);
    };
    Socket cliente;
    // A name goes through the resolver first.
    cliente.Connect(QStringLiteral("localhost"), escucha.LocalPort());
    ASSERT_TRUE(Hasta([&] { return cliente.State() == Socket::Conectado && escucha.State() == Socket::Conectado; }));
    EXPECT_EQ(par, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(cliente.RemoteHostIP(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(cliente.LocalIP(), QStringLiteral("127.0.0.1"));

    QList<qint64> progreso;
    int completos = 0;
    cliente.SendProgress = [&](qint64 enviados, qint64 quedan) { progreso << enviados << quedan; };
    cliente.SendComplete = [&] { ++completos; };
    QByteArray recibido;
    escucha.DataArrival = [&](qint64 total) {
        EXPECT_EQ(total, escucha.BytesPendientes());
        recibido += escucha.GetData();
    };
    cliente.SendData("hola");
    EXPECT_EQ(completos, 0);  // events come from the event turn, never inside the call
    ASSERT_TRUE(Hasta([&] { return recibido == "hola" && completos == 1; }));
    EXPECT_EQ(progreso, (QList<qint64>{4, 0}));

    // What the peer sent before closing is still delivered; then the state is closing.
    bool cerrado = false;
    cliente.CloseEvent = [&] { cerrado = true; };
    QByteArray respuesta;
    cliente.DataArrival = [&](qint64) { respuesta += cliente.GetData(); };
    int completosEscucha = 0;
    escucha.SendComplete = [&] { ++completosEscucha; };
    escucha.SendData("adios");
    ASSERT_TRUE(Hasta([&] { return completosEscucha == 1; }));
    escucha.Close();
    ASSERT_TRUE(Hasta([&] { return cerrado; }));
    EXPECT_EQ(respuesta, "adios");
    EXPECT_EQ(cliente.State(), Socket::Cerrando);
}

TEST(Socket, UnaPeticionNoAceptadaSeRechaza) {
    Socket escucha;
    escucha.Listen();
    int peticiones = 0;
    escucha.ConnectionRequest = [&](long) { ++peticiones; };
    Socket cliente;
    cliente.Connect(QStringLiteral("127.0.0.1"), escucha.LocalPort());
    ASSERT_TRUE(Hasta([&] { return peticiones == 1; }));
    EXPECT_EQ(escucha.State(), Socket::Escuchando);
    EXPECT_TRUE(Hasta([&] { return cliente.State() == Socket::Cerrando || cliente.State() == Socket::ConError; }));
}

TEST(Socket, UnSocketDestruidoEnSuPropioEventoNoRompeNada) {
    Socket escucha;
    escucha.Listen();
    auto cliente = std::make_unique<Socket>();
    bool llegado = false;
    escucha.ConnectionRequest = [&](long id) {
        escucha.Close();
        escucha.Accept(id);
    };
    cliente->Connect(QStringLiteral("127.0.0.1"), escucha.LocalPort());
    ASSERT_TRUE(Hasta([&] { return cliente->State() == Socket::Conectado && escucha.State() == Socket::Conectado; }));
    cliente->DataArrival = [&](qint64) {
        llegado = true;
        cliente.reset();
    };
    escucha.SendData("x");
    EXPECT_TRUE(Hasta([&] { return llegado; }));
    EXPECT_FALSE(cliente);
    platform::Ceder();
}

}  // namespace
