// The FTP layer against a real server on loopback: login and its failures, commands and
// their refusals, transfers both ways in either mode, listings with and without MLSD.
#include "platform/Ftp.h"
#include "support/DiscoPequeno.h"
#include "support/RitmoDeEsperas.h"
#include "support/ServidorFtp.h"
#include "support/ServidorVsftpd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace platform;

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void Escribir(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(ruta.left(ruta.lastIndexOf('/')));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

QByteArray Bytes(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + 3) % 256);
    return b;
}

// Of this process, sockets included.
int DescriptoresAbiertos() {
    return static_cast<int>(
        QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size());
}

// alLeer runs each time the library asks for more bytes.
bool Subir(FtpSession& s, const QString& ruta, const QByteArray& datos, bool* empezada = nullptr,
           const std::function<void()>& alLeer = {}) {
    qint64 pos = 0;
    return s.upload(
        ruta,
        [&](char* buf, qint64 max) {
            if (alLeer) alLeer();
            const qint64 n = std::min<qint64>(max, datos.size() - pos);
            std::memcpy(buf, datos.constData() + pos, static_cast<size_t>(n));
            pos += n;
            return n;
        },
        datos.size(), empezada);
}

bool Bajar(FtpSession& s, const QString& ruta, QByteArray* datos) {
    datos->clear();
    return s.download(ruta, [&](const char* d, qint64 n) {
        datos->append(d, n);
        return true;
    });
}

class Ftp : public ::testing::Test {
protected:
    void Iniciar(ConfigServidorFtp config = {}) {
        config.raiz = raiz();
        servidor = std::make_unique<ServidorFtp>(config);
        ASSERT_TRUE(servidor->Iniciar()) << servidor->error().toStdString();
    }
    QString raiz() const { return dir.path() + "/raiz/"; }
    bool Abrir(FtpSession& s, const QString& clave = QStringLiteral("clave")) {
        return s.open(servidor->host(), QStringLiteral("junta"), clave);
    }

    QTemporaryDir dir;
    std::unique_ptr<ServidorFtp> servidor;
};

// On a loaded machine the test server may take many seconds to start: it is waited for, and
// one that ends before it listens says so at once.
TEST(ServidorDePrueba, SeLeEsperaAunqueTardeEnArrancar) {
    QTemporaryDir dir;
    ConfigServidorFtp config;
    config.raiz = dir.path() + "/raiz/";
    config.retrasoArranque = 12;
    ServidorFtp lento(config);
    ASSERT_TRUE(lento.Iniciar()) << lento.error().toStdString();
    FtpSession s;
    EXPECT_TRUE(s.open(lento.host(), "junta", "clave")) << s.lastErrorText().toStdString();

    config.retrasoArranque = 0;
    config.permisosCarpeta = {"sin-derechos"};  // not "folder=rights": the server stops
    ServidorFtp roto(config);
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_FALSE(roto.Iniciar());
    EXPECT_TRUE(roto.error().contains("terminó")) << roto.error().toStdString();
    EXPECT_LT(reloj.elapsed(), kLimiteArranque * 1000);
}

TEST_F(Ftp, LoginLandsInItsFolderAndKeepsTheConnection) {
    Iniciar();
    FtpSession s;
    ASSERT_TRUE(Abrir(s)) << s.lastErrorText().toStdString();
    EXPECT_TRUE(s.isOpen());
    EXPECT_EQ(s.entryPath(), "/");
    EXPECT_TRUE(s.sendCommands({"MKD Envios", "MKD Envios/DE2801"}));
    EXPECT_TRUE(QDir(raiz() + "Envios/DE2801").exists());
    // A refused command is the server's reply; the next one goes on the same session.
    EXPECT_FALSE(s.sendCommands({"CWD Nada", "CWD /"}));
    EXPECT_EQ(s.lastError(), ftp_error::kServerReply);
    EXPECT_TRUE(s.lastReply().startsWith("550 ")) << s.lastReply().toStdString();
    EXPECT_EQ(s.lastErrorText(), s.lastReply());
    EXPECT_TRUE(s.sendCommands({"CWD Envios/DE2801", "CWD /"}));
    EXPECT_EQ(s.lastError(), 0);
    // A rename needs both of its commands accepted.
    ASSERT_TRUE(Subir(s, "Envios/a.txt", "uno"));
    EXPECT_TRUE(s.sendCommands({"RNFR Envios/a.txt", "RNTO Envios/b.txt"}));
    EXPECT_EQ(Leer(raiz() + "Envios/b.txt"), "uno");
    EXPECT_FALSE(s.sendCommands({"RNFR Envios/a.txt", "RNTO Envios/c.txt"}));
    s.close();
    EXPECT_FALSE(s.isOpen());
    EXPECT_FALSE(s.sendCommands({"MKD Otra"}));
    EXPECT_EQ(s.lastError(), ftp_error::kNotConnected);
}

TEST_F(Ftp, LoginFailuresTellWhy) {
    Iniciar();
    QTcpServer callado;  // takes the connection and never greets
    ASSERT_TRUE(callado.listen(QHostAddress::LocalHost));
    QTcpServer cerrado;
    ASSERT_TRUE(cerrado.listen(QHostAddress::LocalHost));
    const quint16 puertoCerrado = cerrado.serverPort();
    cerrado.close();

    struct Caso {
        const char* nombre;
        QString host;
        QString clave;
        bool rechazar;
        int error;
        const char* respuesta;
    } casos[] = {
        {"clave errónea", servidor->host(), "Secreta-7781", false, ftp_error::kServerReply, "530 "},
        {"accesos rechazados", servidor->host(), "clave", true, ftp_error::kServerReply, "530 "},
        {"nadie escucha", QStringLiteral("127.0.0.1:%1").arg(puertoCerrado), "clave", false, ftp_error::kCannotConnect,
         ""},
        {"servidor mudo", QStringLiteral("127.0.0.1:%1").arg(callado.serverPort()), "clave", false, ftp_error::kTimeout,
         ""},
        {"host con ruta", "127.0.0.1/otra", "clave", false, ftp_error::kInvalidHost, ""},
        {"host con usuario", "yo@127.0.0.1", "clave", false, ftp_error::kInvalidHost, ""},
        {"host vacío", "", "clave", false, ftp_error::kInvalidHost, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        servidor->RechazarAccesos(c.rechazar);
        FtpSession s;
        FtpTimeouts limites;
        limites.connect = std::chrono::seconds(2);
        limites.reply = std::chrono::seconds(1);
        s.setTimeouts(limites);
        EXPECT_FALSE(s.open(c.host, "junta", c.clave));
        EXPECT_FALSE(s.isOpen());
        EXPECT_EQ(s.lastError(), c.error) << s.lastErrorText().toStdString();
        if (*c.respuesta) {
            EXPECT_TRUE(s.lastReply().startsWith(c.respuesta)) << s.lastReply().toStdString();
        }
        EXPECT_FALSE(s.lastErrorText().contains(c.clave));
        EXPECT_FALSE(s.lastReply().contains(c.clave));
    }
}

TEST_F(Ftp, TransfersKeepEveryByteInBothModes) {
    Iniciar();
    const QByteArray datos = Bytes(70000);
    // Names that mean something else inside an address.
    const QString nombres[] = {"uno.bin", "con espacio.bin", "al#go?.bin", "cien%.bin"};
    for (bool pasivo : {false, true}) {
        SCOPED_TRACE(pasivo ? "pasivo" : "activo");
        FtpSession s;
        s.setPassive(pasivo);
        ASSERT_TRUE(Abrir(s));
        ASSERT_TRUE(s.sendCommands({pasivo ? "MKD p" : "MKD a"}));
        // The names' encoding does not depend on the mode: the passive run takes the first alone.
        for (const QString& n : nombres) {
            if (pasivo && n != nombres[0]) break;
            const QString ruta = QString(pasivo ? "p/" : "a/") + n;
            ASSERT_TRUE(Subir(s, ruta, datos)) << n.toStdString() << " " << s.lastErrorText().toStdString();
            EXPECT_EQ(Leer(raiz() + ruta), datos) << n.toStdString();
            QByteArray vuelta;
            ASSERT_TRUE(Bajar(s, ruta, &vuelta));
            EXPECT_EQ(vuelta, datos);
            qint64 largo = 0;
            EXPECT_TRUE(s.size(ruta, &largo));
            EXPECT_EQ(largo, datos.size());
        }
        // An absolute path names the same file.
        QByteArray vuelta;
        ASSERT_TRUE(Bajar(s, QString(pasivo ? "/p/" : "/a/") + "uno.bin", &vuelta));
        EXPECT_EQ(vuelta, datos);
    }
}

TEST_F(Ftp, RefusedTransfersAreTheServersReply) {
    ConfigServidorFtp config;
    config.permisosCarpeta = {"SoloLectura=elr"};
    Iniciar(config);
    Escribir(raiz() + "SoloLectura/f.txt", "abc");
    FtpSession s;
    ASSERT_TRUE(Abrir(s));
    bool empezada = true;
    EXPECT_FALSE(Subir(s, "SoloLectura/g.txt", "x", &empezada));
    EXPECT_FALSE(empezada);  // the server refused the file before any byte
    EXPECT_EQ(s.lastError(), ftp_error::kServerReply);
    EXPECT_TRUE(s.lastReply().startsWith("550 ")) << s.lastReply().toStdString();
    EXPECT_FALSE(QFile::exists(raiz() + "SoloLectura/g.txt"));
    QByteArray datos;
    EXPECT_FALSE(Bajar(s, "SoloLectura/nada.txt", &datos));
    EXPECT_EQ(s.lastError(), ftp_error::kServerReply);
    qint64 largo = 0;
    EXPECT_FALSE(s.size("SoloLectura/nada.txt", &largo));
    EXPECT_EQ(largo, -1);
    // The session goes on after the refusals.
    EXPECT_TRUE(Bajar(s, "SoloLectura/f.txt", &datos));
    EXPECT_EQ(datos, "abc");
    // A control character would end the command early: nothing is sent.
    EXPECT_FALSE(s.sendCommands({"DELE SoloLectura/f.txt\r\nRMD SoloLectura"}));
    EXPECT_EQ(s.lastError(), ftp_error::kInvalidName);
    EXPECT_TRUE(QFile::exists(raiz() + "SoloLectura/f.txt"));
}

// A server whose disk fills while it takes a file closes the data connection and says why on
// the control one: that reply is the failure, whether the file was sent whole before it came
// or the closed connection broke the sending off.
TEST_F(Ftp, UnaSubidaCortadaPorElServidorDiceSuRespuesta) {
    Iniciar();
    for (const char* codigo : {"426", "451", "452", "552"}) {
        for (const int largo : {200, 8 << 20})
            for (const bool pasivo : {false, true}) {
                SCOPED_TRACE(std::string(codigo) + " " + std::to_string(largo) + (pasivo ? " pasivo" : " activo"));
                servidor->Marcar(QStringLiteral("sin-sitio-%1").arg(QLatin1String(codigo)), true);
                FtpSession s;
                s.setPassive(pasivo);
                ASSERT_TRUE(Abrir(s));
                bool empezada = false;
                EXPECT_FALSE(Subir(s, "lleno.bin", QByteArray(largo, 'x'), &empezada));
                EXPECT_TRUE(empezada);
                EXPECT_EQ(s.lastError(), ftp_error::kServerReply) << s.lastErrorText().toStdString();
                EXPECT_TRUE(s.lastReply().startsWith(QLatin1String(codigo) + " ")) << s.lastReply().toStdString();
                EXPECT_EQ(s.lastErrorText(), s.lastReply());
                servidor->Marcar(QStringLiteral("sin-sitio-%1").arg(QLatin1String(codigo)), false);
                // The session goes on, on a new connection.
                EXPECT_TRUE(Subir(s, "despues.bin", "abc", &empezada));
            }
    }
}

// A server that goes silent ends the send within its limits. After a stall the library's own
// limit has already shown that nobody answers, so no reply is awaited; after a data
// connection dropped without a word, the reply is awaited a few seconds at most, far less than
// the reply limit, with the wait hook run meanwhile. The file is larger than what the
// connection's buffers hold, and nothing of the dropped connection is left open.
TEST_F(Ftp, UnaSubidaSinRespuestaTerminaEnSusLimites) {
    Iniciar();
    struct Caso {
        const char* marca;
        int parada;  // stall limit, seconds
        int error;
        int cota;     // seconds the send ends well within: far below the limits it once waited out
        bool espera;  // whether the last reply is awaited after the library gives up
    } casos[] = {
        {"callar-subidas", 2, ftp_error::kTimeout, 32, false},
        {"cortar-sin-respuesta", 60, ftp_error::kConnectionAborted, 30, true},
    };
    const QByteArray grande(32 << 20, 'x');
    for (const Caso& c : casos)
        for (const bool pasivo : {false, true}) {
            SCOPED_TRACE(std::string(c.marca) + (pasivo ? " pasivo" : " activo"));
            // The hook's runs after the library last asked for bytes: one a second while the library
            // waits out a stall, twenty a second while a reply is awaited. Declared before the
            // session, whose goodbye also runs the hook.
            int esperas = 0;
            qint64 ultimaLectura = 0;
            FtpSession s;
            s.setPassive(pasivo);
            FtpTimeouts limites;
            limites.stalled = std::chrono::seconds(c.parada);
            limites.reply = std::chrono::seconds(60);
            s.setTimeouts(limites);
            s.setWaitHook([&esperas] { ++esperas; });
            ASSERT_TRUE(Abrir(s));
            const int abiertos = DescriptoresAbiertos();
            servidor->Marcar(c.marca, true);
            QElapsedTimer reloj;
            reloj.start();
            bool empezada = false;
            EXPECT_FALSE(Subir(s, "callado.bin", grande, &empezada, [&] {
                esperas = 0;
                ultimaLectura = reloj.elapsed();
            }));
            const qint64 ms = reloj.elapsed();
            servidor->Marcar(c.marca, false);
            EXPECT_TRUE(empezada);
            EXPECT_EQ(s.lastError(), c.error) << s.lastErrorText().toStdString();
            EXPECT_LT(ms, c.cota * 1000);
            if (c.espera)
                EXPECT_GT(esperas, 0);
            else
                EXPECT_LE(esperas, (ms - ultimaLectura) / 1000 + 2) << "a reply was awaited after the stall";
            // The session goes on, on a new connection, and holds that one alone.
            EXPECT_TRUE(Subir(s, "despues.bin", "abc")) << s.lastErrorText().toStdString();
            EXPECT_EQ(DescriptoresAbiertos(), abiertos);
        }
}

// A board's own files are small enough to fit in the connection's buffers, so a server that goes
// silent is met while the library waits for its last reply, not while bytes flow. Either way
// the request fails within its limits, and the wait hook runs throughout, uploads and
// downloads alike: a wait without it shows as a stretch of the whole reply limit. Each
// server's four requests (both sizes, both modes) run side by side, each on its own session.
TEST_F(Ftp, UnServidorMudoDejaCorrerElGanchoMientrasSeLeEspera) {
    Iniciar();
    constexpr int kRespuesta = 8;  // seconds
    constexpr int kParada = 4;
    constexpr qint64 kHuecoMaximoMs = 3000;
    struct Caso {
        bool subida;
        const char* marca;
    } casos[] = {
        {true, "cortar-sin-respuesta"},
        {true, "callar-subidas"},
        {false, "cortar-bajadas"},
        {false, "callar-bajadas"},
    };
    struct Peticion {
        int largo;
        bool pasivo;
        bool abierta = false, ok = true;
        int error = 0;
        QString texto;
        RitmoDeEsperas ritmo;
    };
    // The Sevilla demo's stations and candidatures files, compressed.
    const int largos[] = {39895, 163628};
    for (const int largo : largos) Escribir(raiz() + QStringLiteral("f%1.gz").arg(largo), Bytes(largo));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.marca);
        servidor->Marcar(c.marca, true);
        std::vector<Peticion> peticiones;
        for (const int largo : largos)
            for (const bool pasivo : {false, true}) peticiones.push_back({largo, pasivo, false, true, 0, {}, {}});
        std::vector<std::thread> hilos;
        for (Peticion& p : peticiones)
            hilos.emplace_back([&, this] {
                FtpSession s;
                s.setPassive(p.pasivo);
                s.setAscii(true);
                FtpTimeouts limites;
                limites.reply = std::chrono::seconds(kRespuesta);
                limites.stalled = std::chrono::seconds(kParada);
                s.setTimeouts(limites);
                if (!(p.abierta = Abrir(s))) return;
                const QString nombre = QStringLiteral("f%1.gz").arg(p.largo);
                QByteArray datos;
                p.ritmo.Empezar();
                s.setWaitHook([&p] { p.ritmo.Anotar(); });
                p.ok = c.subida ? Subir(s, "mudo-" + nombre, Bytes(p.largo)) : Bajar(s, nombre, &datos);
                p.ritmo.Terminar();
                p.error = s.lastError();
                p.texto = s.lastErrorText();
            });
        for (std::thread& h : hilos) h.join();
        servidor->Marcar(c.marca, false);
        for (const Peticion& p : peticiones) {
            SCOPED_TRACE(std::to_string(p.largo) + (p.pasivo ? " pasivo" : " activo"));
            ASSERT_TRUE(p.abierta);
            EXPECT_FALSE(p.ok);
            EXPECT_TRUE(p.error == ftp_error::kTimeout || p.error == ftp_error::kConnectionAborted)
                << p.error << " " << p.texto.toStdString();
            EXPECT_LT(p.ritmo.fin, (kRespuesta + 10) * 1000);
            EXPECT_LE(p.ritmo.HuecoMayor(), kHuecoMaximoMs)
                << p.ritmo.marcas.size() << " runs in " << p.ritmo.fin << " ms";
        }
    }
}

// The goodbye says QUIT on the connection the session holds and gives its reply a few seconds at
// most, the wait hook running meanwhile, whether the session is closed or destroyed and whatever
// its last request left: a whole upload, a refused one, or a stalled one followed by the delete
// of its file on a new connection, as the program does after a failed send. A server that leaves
// QUIT unanswered once held the goodbye for the whole reply limit without a run of the hook. The
// goodbye changes neither the upload's outcome nor the file on the server. Every row runs side
// by side on its own session, each kind of upload against a server of its own.
TEST_F(Ftp, LaDespedidaNoEsperaMasDeUnosSegundos) {
    constexpr int kRespuesta = 20;  // seconds
    constexpr qint64 kHuecoMaximoMs = 3000;
    enum class Subida { Entera, Rechazada, Parada };
    const struct Tipo {
        const char* nombre;
        Subida subida;
        const char* marca;  // of its server, beside the unanswered QUIT
        bool callaQuit;
        qint64 cotaMs;  // of the goodbye
    } tipos[] = {
        {"entera", Subida::Entera, nullptr, true, 10000},
        {"rechazada", Subida::Rechazada, "rechazar-subidas", true, 10000},
        {"parada", Subida::Parada, "callar-subidas", true, 10000},
        {"entera, el servidor contesta al QUIT", Subida::Entera, nullptr, false, 2000},
    };
    std::vector<std::unique_ptr<ServidorFtp>> servidores;
    for (size_t t = 0; t < std::size(tipos); ++t) {
        ConfigServidorFtp config;
        config.raiz = dir.path() + QStringLiteral("/raiz%1/").arg(t);
        servidores.push_back(std::make_unique<ServidorFtp>(config));
        ASSERT_TRUE(servidores.back()->Iniciar()) << servidores.back()->error().toStdString();
        if (tipos[t].marca) servidores.back()->Marcar(tipos[t].marca, true);
        servidores.back()->Marcar("callar-quit", tipos[t].callaQuit);
    }
    struct Fila {
        size_t tipo;
        bool cerrar;  // close(), or the destruction alone
        bool pasivo;
        QString nombre;
        bool abierta = false, subida = false, borrada = false, igual = false;
        int error = -1;
        QString respuesta{};
        RitmoDeEsperas ritmo{};
    };
    std::vector<Fila> filas;
    for (size_t t = 0; t < std::size(tipos); ++t)
        for (const bool cerrar : {true, false})
            for (const bool pasivo : {false, true})
                if (tipos[t].callaQuit || pasivo)
                    filas.push_back({.tipo = t,
                                     .cerrar = cerrar,
                                     .pasivo = pasivo,
                                     .nombre = QStringLiteral("despedida-%1.bin").arg(filas.size())});
    const QByteArray pequeno = Bytes(40000);
    const QByteArray grande(32 << 20, 'x');  // more than the connection's buffers hold: the upload stalls
    std::vector<std::thread> hilos;
    for (Fila& f : filas)
        hilos.emplace_back([&] {
            const Tipo& t = tipos[f.tipo];
            auto s = std::make_unique<FtpSession>();
            s->setPassive(f.pasivo);
            FtpTimeouts limites;
            limites.reply = std::chrono::seconds(kRespuesta);
            limites.stalled = std::chrono::seconds(2);
            s->setTimeouts(limites);
            if (!(f.abierta = s->open(servidores[f.tipo]->host(), "junta", "clave"))) return;
            f.subida = Subir(*s, f.nombre, t.subida == Subida::Parada ? grande : pequeno);
            f.error = s->lastError();
            f.respuesta = s->lastReply();
            if (t.subida == Subida::Parada) f.borrada = s->sendCommands({"DELE " + f.nombre});
            const int error = s->lastError();
            const QString respuesta = s->lastReply();
            s->setWaitHook([&f] { f.ritmo.Anotar(); });
            f.ritmo.Empezar();
            if (f.cerrar) {
                s->close();
                f.ritmo.Terminar();
                f.igual = s->lastError() == error && s->lastReply() == respuesta;
            }
            s.reset();
            if (!f.cerrar) f.ritmo.Terminar();
        });
    for (std::thread& h : hilos) h.join();
    for (const Fila& f : filas) {
        const Tipo& t = tipos[f.tipo];
        SCOPED_TRACE(std::string(t.nombre) + (f.cerrar ? ", close()" : ", destruida") +
                     (f.pasivo ? ", pasivo" : ", activo"));
        ASSERT_TRUE(f.abierta);
        const QString fichero = servidores[f.tipo]->config().raiz + f.nombre;
        switch (t.subida) {
            case Subida::Entera:
                EXPECT_TRUE(f.subida) << f.error;
                EXPECT_EQ(Leer(fichero), pequeno);
                break;
            case Subida::Rechazada:
                EXPECT_FALSE(f.subida);
                EXPECT_EQ(f.error, ftp_error::kServerReply);
                EXPECT_TRUE(f.respuesta.startsWith("550 ")) << f.respuesta.toStdString();
                EXPECT_FALSE(QFile::exists(fichero));
                break;
            case Subida::Parada:
                EXPECT_FALSE(f.subida);
                EXPECT_EQ(f.error, ftp_error::kTimeout);
                EXPECT_TRUE(f.borrada);
                EXPECT_FALSE(QFile::exists(fichero));
                break;
        }
        if (f.cerrar) {
            EXPECT_TRUE(f.igual) << "the goodbye changed the last request's outcome";
        }
        // QUIT was said on the connection of the row's last command.
        const QString ultima = (t.subida == Subida::Parada ? "DELE " : "STOR ") + f.nombre;
        EXPECT_TRUE(servidores[f.tipo]->Despedidas().contains(ultima))
            << servidores[f.tipo]->Despedidas().join(" | ").toStdString();
        EXPECT_LT(f.ritmo.fin, t.cotaMs);
        EXPECT_LE(f.ritmo.HuecoMayor(), kHuecoMaximoMs) << f.ritmo.marcas.size() << " runs in " << f.ritmo.fin << " ms";
    }
}

// Nothing of the library reaches the standard output or error, whatever the request: the size
// request once let it write the header lines it makes up ("Content-Length: 600").
TEST_F(Ftp, NadaDeLaBibliotecaLlegaALasSalidas) {
    Escribir(raiz() + "P2801/jcandi.dat.gz", Bytes(600));
    Iniciar();
    QTemporaryFile salida, errores;
    ASSERT_TRUE(salida.open() && errores.open());
    std::fflush(stdout);
    std::fflush(stderr);
    const int copiaSalida = ::dup(1), copiaErrores = ::dup(2);
    ::dup2(salida.handle(), 1);
    ::dup2(errores.handle(), 2);
    std::vector<std::pair<const char*, bool>> hechos;
    for (const bool pasivo : {false, true}) {
        FtpSession s;
        s.setPassive(pasivo);
        qint64 largo = 0;
        QByteArray datos;
        std::vector<FtpEntry> entradas;
        hechos.emplace_back("open", Abrir(s));
        hechos.emplace_back("size", s.size("P2801/jcandi.dat.gz", &largo) && largo == 600);
        hechos.emplace_back("size de uno que no está", !s.size("P2801/nada.gz", &largo));
        hechos.emplace_back("upload", Subir(s, "P2801/subido.gz", Bytes(300)));
        hechos.emplace_back("download", Bajar(s, "P2801/jcandi.dat.gz", &datos) && datos == Bytes(600));
        hechos.emplace_back("list", s.list("P2801", &entradas) && entradas.size() == 2);
        hechos.emplace_back("listText", s.listText("P2801", &datos) && !datos.isEmpty());
        hechos.emplace_back("sendCommands", s.sendCommands({"DELE P2801/subido.gz"}));
        s.close();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(copiaSalida, 1);
    ::dup2(copiaErrores, 2);
    ::close(copiaSalida);
    ::close(copiaErrores);
    for (const auto& [peticion, ok] : hechos) EXPECT_TRUE(ok) << peticion;
    // The descriptors shared the files' offsets: read from the start.
    ASSERT_TRUE(salida.seek(0) && errores.seek(0));
    EXPECT_EQ(salida.readAll().toStdString(), "");
    EXPECT_EQ(errores.readAll().toStdString(), "");
}

// The same with a real server on a full disk: vsftpd stops taking the file and says why.
TEST_F(Ftp, UnVsftpdSinSitioDiceSuRespuesta) {
    const QString clave = QStringLiteral("Lleno-5523");
    ServidorVsftpd vsftpd(clave);
    if (!vsftpd.Iniciar()) GTEST_SKIP() << "sin vsftpd: " << vsftpd.error().toStdString();
    DiscoPequeno disco(256, vsftpd.raiz() + "Lleno");
    if (!disco.Montado())
        GTEST_SKIP() << "the full disk case needs a small file system: " << disco.Motivo().toStdString();
    disco.Llenar(0);
    FtpSession s;
    ASSERT_TRUE(s.open(vsftpd.host(), vsftpd.usuario(), clave)) << s.lastErrorText().toStdString();
    for (const int largo : {200, 8 << 20}) {
        SCOPED_TRACE(largo);
        bool empezada = false;
        EXPECT_FALSE(Subir(s, "Lleno/f.bin", QByteArray(largo, 'x'), &empezada));
        EXPECT_EQ(s.lastError(), ftp_error::kServerReply) << s.lastErrorText().toStdString();
        EXPECT_TRUE(s.lastReply().startsWith("451 ")) << s.lastReply().toStdString();
    }
}

TEST_F(Ftp, ListingsWithAndWithoutMlsd) {
    for (bool sinMlsd : {false, true}) {
        SCOPED_TRACE(sinMlsd ? "sin MLSD" : "con MLSD");
        QDir(raiz()).removeRecursively();
        Escribir(raiz() + "P2801/jcandi.dat.gz", Bytes(600));
        Escribir(raiz() + "P2801/JCONTR.DAT.GZ", Bytes(10));
        QDir().mkpath(raiz() + "P2801/jcarpeta");
        QDir().mkpath(raiz() + "Vacia");
        ConfigServidorFtp config;
        config.sinMlsd = sinMlsd;
        Iniciar(config);
        FtpSession s;
        ASSERT_TRUE(Abrir(s));
        std::vector<FtpEntry> v;
        ASSERT_TRUE(s.list("P2801", &v)) << s.lastErrorText().toStdString();
        QStringList nombres;
        for (const FtpEntry& e : v) nombres << e.name;
        nombres.sort();
        EXPECT_EQ(nombres, (QStringList{"JCONTR.DAT.GZ", "jcandi.dat.gz", "jcarpeta"}));
        for (const FtpEntry& e : v) {
            if (sinMlsd) {
                EXPECT_EQ(e.size, -1);
                continue;
            }
            EXPECT_EQ(e.isDirectory, e.name == "jcarpeta") << e.name.toStdString();
            EXPECT_TRUE(e.modified.isValid());
            if (e.name == "jcandi.dat.gz") {
                EXPECT_EQ(e.size, 600);
            }
        }
        ASSERT_TRUE(s.list("", &v));
        EXPECT_EQ(v.size(), 2u);  // P2801 and Vacia
        ASSERT_TRUE(s.list("Vacia", &v));
        EXPECT_TRUE(v.empty());
        EXPECT_FALSE(s.list("NoExiste", &v));
        EXPECT_EQ(s.lastError(), ftp_error::kServerReply);
        servidor.reset();
    }
}

TEST_F(Ftp, ElTextoDeLISTComoLoEnviaElServidor) {
    Escribir(raiz() + "P2801/jcandi.dat.gz", Bytes(600));
    QDir().mkpath(raiz() + "P2801/jcarpeta");
    Iniciar();
    FtpSession s;
    ASSERT_TRUE(Abrir(s));
    QByteArray texto;
    ASSERT_TRUE(s.listText("P2801", &texto)) << s.lastErrorText().toStdString();
    const QList<QByteArray> lineas = texto.split('\n');
    ASSERT_EQ(lineas.size(), 3) << texto.toStdString();  // two lines, each ending in CR LF
    EXPECT_TRUE(lineas[0].startsWith('-') && lineas[0].contains(" 600 "));
    EXPECT_TRUE(lineas[0].endsWith("jcandi.dat.gz\r"));
    EXPECT_TRUE(lineas[1].startsWith('d') && lineas[1].endsWith("jcarpeta\r"));
    EXPECT_FALSE(s.listText("NoExiste", &texto));
    EXPECT_EQ(s.lastError(), ftp_error::kServerReply);
}

}  // namespace
