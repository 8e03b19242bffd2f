// The socket FTP client against a scripted server: greetings, replies in pieces, refusals,
// silences, cancelling and the data connections' addresses.
#include "transmission/CFtpConnection.h"
#include "transmission/CajaEstandar.h"
#include "transmission/MFtpSupport.h"
#include "transmission/ServidorGuion.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;

// The login a script plays unless it says otherwise.
void Entrar(SesionGuion& s) {
    // The greeting, USER, 331, PASS, 230 and PWD run in the order CFtpConnection::Connect sends
    // them, so a test using this helper must let Connect finish first.
    s.Enviar("220 Servidor de pruebas\r\n");
    s.Recibir();  // USER
    s.Enviar("331 Password required\r\n");
    s.Recibir();  // PASS
    s.Enviar("230 Logged in\r\n");
    s.Recibir();  // PWD
    s.Enviar("257 \"/Envios\" is the current directory\r\n");
}

// Answers PASV with the port of a new listener and the address it is given, then takes the
// client's data connection.
int Pasivo(SesionGuion& s, const std::string& direccion = "127,0,0,1") {
    s.Recibir();  // PASV
    const int puerto = s.EscucharDatos();
    // The port goes out as two bytes the way a real 227 reply does: 5001 becomes 19,137.
    s.Enviar("227 Entering Passive Mode (" + direccion + "," + std::to_string(puerto / 256) + "," +
             std::to_string(puerto % 256) + ")\r\n");
    return s.AceptarDatos();
}

// A port of 127.0.0.1 where nothing listens.
int PuertoCerrado() {
    // sin_port stays 0 from the value-initialised dir, so bind takes a free port and getsockname
    // reads it back. Closing the socket then leaves that port with no listener.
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

class Guion : public ::testing::Test {
protected:
    // The scripted clock reads silencio_, and the tests set it to true to make a timeout pass
    // quickly without waiting in real time.
    void SetUp() override { FijarRelojGuion(silencio_); }
    void TearDown() override { QuitarRelojGuion(); }

    // A timeout of 5 and passive mode are the defaults each test starts from. Every state change
    // and every reply line is recorded for the checks.
    void Preparar(CFtpConnection& c, const ServidorGuion& servidor) {
        c.SetFtpServer(servidor.host());
        c.SetUserName(QStringLiteral("junta"));
        c.SetPassword(QStringLiteral("clave-secreta"));
        c.SetTimeout(5);
        c.SetPassiveMode(true);
        QObject::connect(&c, &CFtpConnection::StateChanged, [this](long e) { estados_.push_back(e); });
        QObject::connect(&c, &CFtpConnection::ReplyMessage, [this](const QString& m) { mensajes_ << m; });
    }

    // The silence starts once the client has the server's 226: the clock then runs fast.
    void CallarTras226(CFtpConnection& c) {
        QObject::connect(&c, &CFtpConnection::ReplyMessage, [this](const QString& m) {
            // Only from the 226 on does silence count, so a timeout can only happen after the
            // transfer's reply has arrived.
            if (m.startsWith(QLatin1String("226"))) silencio_ = true;
        });
    }

    // The flag is atomic because the server thread and the client's clock read it while the test
    // thread writes it.
    std::atomic<bool> silencio_{false};
    std::vector<long> estados_;
    QStringList mensajes_;
};

TEST_F(Guion, SaludosQueNoDejanEntrar) {
    struct {
        const char* saludo;
        int error;
    } casos[] = {{"120 Espere\r\n", 37}, {"421 Fuera de servicio\r\n", 41}, {"500 Nada\r\n", 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.saludo);
        ServidorGuion servidor([&](SesionGuion& s) {
            s.Enviar(caso.saludo);
            s.EsperarCierre();
        });
        CFtpConnection c;
        Preparar(c, servidor);
        EXPECT_FALSE(c.Connect());
        EXPECT_EQ(c.FtpGetLastError(), caso.error);
        EXPECT_TRUE(c.GetFtpErrorDescription().isEmpty());  // a greeting keeps the description
        EXPECT_FALSE(c.Busy());
        EXPECT_TRUE(servidor.comandos().empty());
    }
}

TEST_F(Guion, UnSaludoEnDosTrozosSeLeeEntero) {
    ServidorGuion servidor([](SesionGuion& s) {
        s.Enviar("220-Bienvenido al servidor\r\n");
        // The pause puts the closing "220 Listo" in a later read, so the client must keep reading
        // until the line with code and space.
        std::this_thread::sleep_for(50ms);  // a second piece, not one read with the first
        s.Enviar("220 Listo\r\n");
        s.Recibir();
        s.Enviar("331 Password required\r\n");
        s.Recibir();
        s.Enviar("230-Hola\r\n");
        std::this_thread::sleep_for(50ms);
        s.Enviar("230 Dentro\r\n");
        s.Recibir();
        s.Enviar("257 \"/\"\r\n");
        s.EsperarCierre();
    });
    CFtpConnection c;
    Preparar(c, servidor);
    EXPECT_TRUE(c.Connect());
    EXPECT_EQ(c.CurrentDirectory(), QStringLiteral("/"));
    c.BreakeConnection();
    EXPECT_EQ(servidor.comandos(), (std::vector<std::string>{"USER junta", "PASS clave-secreta", "PWD"}));
    // The password never shows.
    for (const QString& m : mensajes_) EXPECT_FALSE(m.contains(QStringLiteral("clave-secreta"))) << m.toStdString();
    // The PASS line is echoed with the password masked.
    EXPECT_TRUE(mensajes_.contains(QStringLiteral("PASS **********\r\n")));
}

TEST_F(Guion, Un230AlUsuarioEntraSinClave) {
    ServidorGuion servidor([](SesionGuion& s) {
        s.Enviar("220 Hola\r\n");
        s.Recibir();
        s.Enviar("230 Ya estas dentro\r\n");
        s.Recibir();
        s.Enviar("257 \"/Juntas\" es la carpeta\r\n");
        s.EsperarCierre();
    });
    CFtpConnection c;
    Preparar(c, servidor);
    EXPECT_TRUE(c.Connect());
    EXPECT_EQ(c.CurrentDirectory(), QStringLiteral("/Juntas"));
    // A 230 straight after USER skips PASS entirely, and the only states reported are 2, 3 and 4.
    EXPECT_EQ(estados_, (std::vector<long>{2, 3, 4}));
    c.BreakeConnection();
    EXPECT_EQ(servidor.comandos(), (std::vector<std::string>{"USER junta", "PWD"}));
}

TEST_F(Guion, UsuarioAnonimoYUsuarioSinClave) {
    ServidorGuion servidor([](SesionGuion& s) {
        s.Enviar("220 Hola\r\n");
        s.Recibir();
        s.Enviar("331 Send your e-mail\r\n");
        s.Recibir();
        s.Enviar("230 Welcome\r\n");
        s.Recibir();
        s.Enviar("257 \"/\"\r\n");
        s.EsperarCierre();
    });
    CFtpConnection c;
    Preparar(c, servidor);
    c.SetUserName(QString());
    c.SetPassword(QString());
    EXPECT_TRUE(c.Connect());
    // An empty user name becomes "anonymous" and the empty password is filled with something
    // containing '@'.
    EXPECT_EQ(c.UserName(), QStringLiteral("anonymous"));
    EXPECT_TRUE(c.Password().contains('@'));
    c.BreakeConnection();
    EXPECT_EQ(servidor.comandos().at(0), "USER anonymous");

    // Another user without a password: nothing is sent and the error stays.
    ServidorGuion otro([](SesionGuion& s) {
        s.Enviar("220 Hola\r\n");
        s.EsperarCierre();
    });
    CFtpConnection d;
    Preparar(d, otro);
    d.SetPassword(QString());
    // A named user with an empty password fails after the greeting, before USER is sent, and the
    // error stays 0.
    EXPECT_FALSE(d.Connect());
    EXPECT_EQ(d.FtpGetLastError(), 0);
    d.BreakeConnection();
    EXPECT_TRUE(otro.comandos().empty());
}

TEST_F(Guion, SinServidorNoHaceNada) {
    CFtpConnection c;
    // With no server set, Connect returns false at once and emits no state change.
    EXPECT_FALSE(c.Connect());
    EXPECT_EQ(c.FtpGetLastError(), 0);
    EXPECT_FALSE(c.Busy());
    EXPECT_TRUE(estados_.empty());
}

TEST_F(Guion, ClaveRechazada) {
    ServidorGuion servidor([](SesionGuion& s) {
        s.Enviar("220 Hola\r\n");
        s.Recibir();
        s.Enviar("331 Password required\r\n");
        s.Recibir();
        s.Enviar("530 Login incorrect.\r\n");
        s.EsperarCierre();
    });
    CFtpConnection c;
    Preparar(c, servidor);
    EXPECT_FALSE(c.Connect());
    // A 530 after PASS gives error 52 together with its description text.
    EXPECT_EQ(c.FtpGetLastError(), 52);
    EXPECT_EQ(c.GetFtpErrorDescription(), QStringLiteral("Not logged in."));
}

TEST_F(Guion, RespuestasDeCadaOrden) {
    ServidorGuion servidor([](SesionGuion& s) {
        Entrar(s);
        s.Recibir();  // DELE
        s.Enviar("450 Ocupado\r\n");
        s.Recibir();  // DELE
        s.Enviar("452 Sin espacio\r\n");
        s.Recibir();  // CDUP
        s.Enviar("200 Vale\r\n");
        s.Recibir();  // RNFR
        s.Enviar("550 No existe\r\n");
        // A reply in pieces, then a stray one that no command asked for.
        s.Recibir();  // CWD
        s.Enviar("250-Carpeta\r\n");
        std::this_thread::sleep_for(50ms);
        s.Enviar("250 cambiada\r\n250 tarde\r\n");
        s.Recibir();  // DELE
        s.Enviar("550 Denegado\r\n");
        s.Recibir();  // PWD
        s.Enviar("257 sin comillas\r\n");
        s.Recibir();  // MKD
        s.Enviar("257 \"/Envios/Nueva\" created\r\n");
        s.EsperarCierre();
    });
    CFtpConnection c;
    Preparar(c, servidor);
    ASSERT_TRUE(c.Connect());
    EXPECT_FALSE(c.DeleteFile(QStringLiteral("a")));
    EXPECT_EQ(c.FtpGetLastError(), 46);
    const QString texto450 = c.GetFtpErrorDescription();
    EXPECT_FALSE(c.DeleteFile(QStringLiteral("a")));
    EXPECT_EQ(c.FtpGetLastError(), 46);
    EXPECT_EQ(texto450, QStringLiteral("Requested file action not taken."));
    EXPECT_EQ(c.GetFtpErrorDescription(),
              QStringLiteral("Requested action not taken. Insufficient storage space in system."));
    // A 200 to CDUP is not taken as success, and CurrentDirectory keeps "/Envios".
    EXPECT_FALSE(c.SetParentAsCurrentDirectory());
    EXPECT_EQ(c.CurrentDirectory(), QStringLiteral("/Envios"));
    EXPECT_FALSE(c.RenameFile(QStringLiteral("viejo"), QStringLiteral("nuevo")));
    // A refused RNFR gives error 54 and stops the rename, so RNTO is never sent.
    EXPECT_EQ(c.FtpGetLastError(), 54);
    EXPECT_TRUE(c.SetCurrentDirectory(QStringLiteral("Juntas")));
    // The "250 tarde" left over after the multiline CWD reply must not be read as the answer to
    // this DELE; the DELE gets its own 550.
    EXPECT_FALSE(c.DeleteFile(QStringLiteral("b")));  // its own refusal, not the stray success
    // A 257 without a quoted path gives an empty directory. CWD never updates CurrentDirectory;
    // only a PWD reply does.
    EXPECT_EQ(c.GetCurrentDirectory(), QString());
    EXPECT_EQ(c.CurrentDirectory(), QStringLiteral("/Envios"));
    EXPECT_TRUE(c.CreateDirectory(QStringLiteral("Nueva")));
    EXPECT_FALSE(c.Busy());
    c.BreakeConnection();
    const auto comandos = servidor.comandos();
    EXPECT_EQ(std::count(comandos.begin(), comandos.end(), "RNTO nuevo"), 0);
    EXPECT_EQ(comandos.back(), "MKD Nueva");
}

// A line break in an argument would end the command and start another: the command is
// refused as a server refuses a bad argument (48), and nothing of it reaches the server.
TEST_F(Guion, UnArgumentoConSaltoDeLineaNoSeEnvia) {
    ServidorGuion servidor([](SesionGuion& s) {
        Entrar(s);
        s.Recibir();  // DELE bien
        s.Enviar("250 Borrado\r\n");
        s.EsperarCierre();
    });
    QTemporaryDir tmp;
    const QString local = tmp.filePath("local.dat");
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("datos");
    f.close();
    CFtpConnection c;
    Preparar(c, servidor);
    ASSERT_TRUE(c.Connect());
    // The cases cover CRLF, a lone LF and a lone CR, in every argument that goes into a command,
    // including both names of a rename.
    const std::pair<const char*, std::function<bool()>> ordenes[] = {
        {"DELE", [&] { return c.DeleteFile("a\r\nDELE b"); }},
        {"CWD", [&] { return c.SetCurrentDirectory("c\nCWD /"); }},
        {"MKD", [&] { return c.CreateDirectory("d\rRMD x"); }},
        {"RMD", [&] { return c.RemoveDirectory("e\n"); }},
        {"RNTO", [&] { return c.RenameFile("f", "g\r\nDELE h"); }},
        {"RNFR", [&] { return c.RenameFile("f\nDELE h", "g"); }},
        {"RETR", [&] { return c.DownloadFile("i\r\nDELE j", tmp.filePath("bajado"), 1); }},
        {"STOR", [&] { return c.UploadFile(local, "k\nDELE l", 1); }},
    };
    for (const auto& [nombre, orden] : ordenes) {
        SCOPED_TRACE(nombre);
        EXPECT_FALSE(orden());
        EXPECT_EQ(c.FtpGetLastError(), 48);
        EXPECT_FALSE(c.Busy());
    }
    // A download refused for its argument never creates the local file.
    EXPECT_FALSE(QFile::exists(tmp.filePath("bajado")));
    EXPECT_TRUE(c.DeleteFile("bien"));
    c.BreakeConnection();
    servidor.Esperar();
    EXPECT_EQ(servidor.comandos(), (std::vector<std::string>{"USER junta", "PASS clave-secreta", "PWD", "DELE bien"}));

    // A login with a line break does not even connect.
    CFtpConnection otra;
    // The login check happens before any connection is tried. Against a closed port this gives 48,
    // not the 58 that the refused-port test gets.
    otra.SetFtpServer(QStringLiteral("127.0.0.1:%1").arg(PuertoCerrado()));
    otra.SetUserName("junta\r\nSITE x");
    otra.SetPassword("clave");
    EXPECT_FALSE(otra.Connect());
    EXPECT_EQ(otra.FtpGetLastError(), 48);
    otra.SetUserName("junta");
    otra.SetPassword("clave\nSITE x");
    EXPECT_FALSE(otra.Connect());
    EXPECT_EQ(otra.FtpGetLastError(), 48);
}

TEST_F(Guion, UnaRespuestaSinCodigoSeLanzaConSuOrigen) {
    ServidorGuion servidor([](SesionGuion& s) {
        Entrar(s);
        s.Recibir();
        s.Enviar("abc\r\n");
        s.Recibir();
        s.Enviar("227 Entering Passive Mode 127,0,0,1,4,76\r\n");
        s.EsperarCierre();
    });
    CFtpConnection c;
    Preparar(c, servidor);
    ASSERT_TRUE(c.Connect());
    try {
        c.SetCurrentDirectory(QStringLiteral("x"));
        ADD_FAILURE();
    } catch (const ErrorFtp& e) {
        // 0x800403F5 is the base 0x800403E8 plus 13, the code GetResponseCode throws for "abc".
        // The origin names the command that read the reply.
        EXPECT_EQ(e.numero(), 0x800403F5u);
        EXPECT_EQ(e.origen(), QStringLiteral("CFtpConnection.ProcessCWDCommand"));
    }
    EXPECT_FALSE(c.Busy());
    CFtpFiles f;
    try {
        c.EnumFiles(f);
        ADD_FAILURE();
    } catch (const ErrorFtp& e) {
        // The 227 reply has no parentheses, so this is the LeePASV error 5 added to that same
        // base.
        EXPECT_EQ(e.numero(), 0x800403E8u + 5);
        EXPECT_EQ(e.origen(), QStringLiteral("CFtpConnection.MakePassiveDataConnection"));
    }
}

TEST_F(Guion, UnSilencioAgotaElTiempo) {
    ServidorGuion servidor(
        [](SesionGuion& s) {
            Entrar(s);
            s.Recibir();  // CWD, never answered
            s.Callar();
            s.EsperarCierre();
        },
        &silencio_);
    CFtpConnection c;
    Preparar(c, servidor);
    // With a timeout of 1 and the fast clock, the unanswered CWD fails with 58 and leaves the
    // connection not busy.
    c.SetTimeout(1);
    ASSERT_TRUE(c.Connect());
    EXPECT_FALSE(c.SetCurrentDirectory(QStringLiteral("lejos")));
    EXPECT_EQ(c.FtpGetLastError(), 58);
    EXPECT_FALSE(c.Busy());
}

TEST_F(Guion, UnPuertoQueRechazaAgotaElTiempo) {
    const int puerto = PuertoCerrado();
    // The flag is set before Connect because no reply will ever come to end the wait. A refused
    // connection then fails with the same 58 as a silent server.
    silencio_ = true;
    CFtpConnection c;
    c.SetFtpServer(QStringLiteral("127.0.0.1:%1").arg(puerto));
    c.SetTimeout(3);
    EXPECT_FALSE(c.Connect());
    EXPECT_EQ(c.FtpGetLastError(), 58);
}

// A download of two pieces: 150, the first piece, then whatever `fin` does.
void Descarga(SesionGuion& s, const std::function<void(SesionGuion&, int)>& fin) {
    Entrar(s);
    s.Recibir();  // TYPE I
    s.Enviar("200 Type set to I\r\n");
    const int datos = Pasivo(s);
    s.Recibir();  // RETR
    s.Enviar("150 Opening data connection\r\n");
    // The 1000 bytes are sent after the 150 so that DownloadProgress fires, and fin then runs
    // while the data socket is still open.
    SesionGuion::EnviarDatos(datos, std::string(1000, 'a'));
    fin(s, datos);
    SesionGuion::Cerrar(datos);
}

TEST_F(Guion, CancelarRespondidoCon426) {
    ServidorGuion servidor([](SesionGuion& s) {
        Descarga(s, [](SesionGuion& s, int) {
            EXPECT_EQ(s.Recibir(), "ABOR");
            // The 426 for the aborted transfer and the 226 for ABOR arrive in one write; the
            // download then fails with 43.
            s.Enviar("426 Transfer aborted\r\n226 ABOR successful\r\n");
            s.EsperarCierre();
        });
    });
    QTemporaryDir dir;
    CFtpConnection c;
    Preparar(c, servidor);
    ASSERT_TRUE(c.Connect());
    int cancelaciones = 0;
    bool cancelado = false;
    QObject::connect(&c, &CFtpConnection::DownloadProgress, [&](long) {
        if (cancelaciones++ == 0) cancelado = c.CancelTransfer();
    });
    EXPECT_FALSE(c.DownloadFile(QStringLiteral("JMESCO.DAT"), dir.filePath("JMESCO.DAT"), 1));
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(c.FtpGetLastError(), 43);
    EXPECT_FALSE(c.Busy());
    // The transfer has ended: closing is not refused for it (the 426 closed the connection).
    EXPECT_FALSE(c.CloseConnection());
    EXPECT_NE(c.FtpGetLastError(), 59);
}

TEST_F(Guion, CancelarSinTransferenciaQueAbortar) {
    ServidorGuion servidor([](SesionGuion& s) {
        Descarga(s, [](SesionGuion& s, int) {
            EXPECT_EQ(s.Recibir(), "ABOR");
            // A bare 226 to ABOR means nothing was aborted, so CancelTransfer returns false and
            // the last error stays as it was.
            s.Enviar("226 Nothing to abort\r\n");
            EXPECT_EQ(s.Recibir(), "QUIT");
            s.Enviar("221 Bye\r\n");
        });
    });
    QTemporaryDir dir;
    CFtpConnection c;
    Preparar(c, servidor);
    ASSERT_TRUE(c.Connect());
    c.SetTimeout(5);
    const int32_t antes = c.FtpGetLastError();
    int cancelaciones = 0;
    // cancelado starts as true, so the check below proves CancelTransfer actually returned false.
    bool cancelado = true;
    QObject::connect(&c, &CFtpConnection::DownloadProgress, [&](long) {
        if (cancelaciones++ == 0) cancelado = c.CancelTransfer();
    });
    c.DownloadFile(QStringLiteral("JMESCO.DAT"), dir.filePath("JMESCO.DAT"), 1);
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(c.FtpGetLastError(), antes);
    EXPECT_TRUE(c.CloseConnection());  // no transfer left in progress
}

TEST_F(Guion, Un426DuranteLaDescarga) {
    ServidorGuion servidor([](SesionGuion& s) {
        Descarga(s, [](SesionGuion& s, int) {
            std::this_thread::sleep_for(50ms);
            // A 426 with no ABOR still gives 43, and the description is the reply text after the
            // code.
            s.Enviar("426 Connection closed; transfer aborted.\r\n");
            s.EsperarCierre();
        });
    });
    QTemporaryDir dir;
    CFtpConnection c;
    Preparar(c, servidor);
    ASSERT_TRUE(c.Connect());
    EXPECT_FALSE(c.DownloadFile(QStringLiteral("JMESCO.DAT"), dir.filePath("JMESCO.DAT"), 1));
    EXPECT_EQ(c.FtpGetLastError(), 43);
    EXPECT_EQ(c.GetFtpErrorDescription(), QStringLiteral("Connection closed; transfer aborted."));
    EXPECT_FALSE(c.Busy());
}

TEST_F(Guion, LosDatosAntesDel150SonDelFichero) {
    ServidorGuion servidor([](SesionGuion& s) {
        Entrar(s);
        s.Recibir();  // TYPE
        s.Enviar("200 Type set\r\n");
        const int datos = Pasivo(s);
        s.Recibir();  // RETR
        // These bytes reach the data connection before the 150, and they must open the file, not
        // be dropped.
        SesionGuion::EnviarDatos(datos, "primero-");
        std::this_thread::sleep_for(50ms);
        s.Enviar("150 Opening\r\n");
        SesionGuion::EnviarDatos(datos, "segundo");
        SesionGuion::Cerrar(datos);
        s.Enviar("226 Done\r\n");
        s.EsperarCierre();
    });
    QTemporaryDir dir;
    CFtpConnection c;
    Preparar(c, servidor);
    ASSERT_TRUE(c.Connect());
    ASSERT_TRUE(c.DownloadFile(QStringLiteral("f"), dir.filePath("f"), 1));
    QFile f(dir.filePath("f"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "primero-segundo");
}

TEST_F(Guion, ElPasivoConectaConElServidorNoConLaDireccionDeLaRespuesta) {
    ServidorGuion servidor([](SesionGuion& s) {
        Entrar(s);
        const int datos = Pasivo(s, "10,0,0,7");
        EXPECT_GE(datos, 0);
        s.Recibir();  // LIST
        s.Enviar("150 Here comes the listing\r\n");
        SesionGuion::EnviarDatos(datos, "-rw-r--r-- 1 o g 12 Jan 5 2011 JMESCO.DAT\r\n");
        SesionGuion::Cerrar(datos);
        s.Enviar("226 Done\r\n");
        s.EsperarCierre();
    });
    CFtpConnection c;
    Preparar(c, servidor);
    ASSERT_TRUE(c.Connect());
    CFtpFiles f;
    ASSERT_TRUE(c.EnumFiles(f));
    ASSERT_EQ(f.Count(), 1);
    EXPECT_EQ(f.Item(1).FileName, QStringLiteral("JMESCO.DAT"));
    EXPECT_TRUE(mensajes_.filter(QStringLiteral("Connecting to: 127.0.0.1:")).size() == 1);
    // A passive listing ends with the states 5, 6, 7 and 8, in that order.
    EXPECT_EQ(std::vector<long>(estados_.end() - 4, estados_.end()), (std::vector<long>{5, 6, 7, 8}));
}

TEST_F(Guion, ElActivoSoloAceptaAlServidorYCambiaDePuerto) {
    std::atomic<bool> intrusoRechazado{false};
    ServidorGuion servidor([&](SesionGuion& s) {
        Entrar(s);
        for (int vez = 0; vez < 2; ++vez) {
            const std::string port = s.Recibir();
            const int puerto = SesionGuion::PuertoDePORT(port);
            s.Enviar("200 PORT command successful\r\n");
            s.Recibir();  // LIST
            s.Enviar("150 Opening data connection\r\n");
            if (vez == 0) {
                const int intruso = SesionGuion::ConectarDatos(puerto, "127.0.0.2");
                EXPECT_GE(intruso, 0);
                SesionGuion::EnviarDatos(intruso, "-rw-r--r-- 1 o g 1 Jan 5 2011 intruso\r\n");
                SesionGuion::RecibirDatos(intruso);  // until the client drops it
                intrusoRechazado = true;
                SesionGuion::Cerrar(intruso);
            }
            const int datos = SesionGuion::ConectarDatos(puerto);
            SesionGuion::EnviarDatos(datos, "-rw-r--r-- 1 o g 1 Jan 5 2011 bueno\r\n");
            SesionGuion::Cerrar(datos);
            s.Enviar("226 Done\r\n");
        }
        s.EsperarCierre();
    });
    CFtpConnection c;
    Preparar(c, servidor);
    c.SetPassiveMode(false);
    ASSERT_TRUE(c.Connect());
    for (int vez = 0; vez < 2; ++vez) {
        CFtpFiles f;
        ASSERT_TRUE(c.EnumFiles(f));
        ASSERT_EQ(f.Count(), 1);
        EXPECT_EQ(f.Item(1).FileName, QStringLiteral("bueno"));
    }
    EXPECT_TRUE(intrusoRechazado);
    c.BreakeConnection();
    const auto comandos = servidor.comandos();
    // Each PORT opens a new listener on a different port: 4,76 is 1100 and 4,77 is 1101.
    EXPECT_NE(std::find(comandos.begin(), comandos.end(), "PORT 127,0,0,1,4,76"), comandos.end());
    EXPECT_NE(std::find(comandos.begin(), comandos.end(), "PORT 127,0,0,1,4,77"), comandos.end());
}

TEST_F(Guion, UnaDescargaQueNoTerminaSigueEnCursoHastaRomperla) {
    ServidorGuion servidor([](SesionGuion& s) {
        Descarga(s, [](SesionGuion& s, int) {
            // The 226 arrives while the data socket stays open, and after it the fast clock lets
            // the download time out with 58.
            s.Enviar("226 Done\r\n");  // but the data connection stays open
            s.EsperarCierre();
        });
    });
    QTemporaryDir dir;
    CFtpConnection c;
    Preparar(c, servidor);
    c.SetTimeout(2);
    CallarTras226(c);
    ASSERT_TRUE(c.Connect());
    EXPECT_FALSE(c.DownloadFile(QStringLiteral("f"), dir.filePath("f"), 1));
    EXPECT_EQ(c.FtpGetLastError(), 58);
    // The transfer still counts as in progress, so CloseConnection is refused with 59 until
    // BreakeConnection ends it.
    EXPECT_FALSE(c.CloseConnection());
    EXPECT_EQ(c.FtpGetLastError(), 59);
    c.BreakeConnection();
    EXPECT_FALSE(c.CloseConnection());  // QUIT is sent now; this server does not answer it
    EXPECT_EQ(c.FtpGetLastError(), 58);
    QFile f(dir.filePath("f"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The 1000 bytes received before the timeout stay in the local file.
    EXPECT_EQ(f.size(), 1000);
}

TEST_F(Guion, UnListadoCompletoSeDaAunqueSuConexionNoSeCierre) {
    ServidorGuion servidor([](SesionGuion& s) {
        Entrar(s);
        const int datos = Pasivo(s);
        s.Recibir();  // LIST
        s.Enviar("150 Listing\r\n");
        SesionGuion::EnviarDatos(datos, "-rw-r--r-- 1 o g 5 Jan 5 2011 uno\r\n");
        s.Enviar("226 Done\r\n");
        s.EsperarCierre();
        SesionGuion::Cerrar(datos);
    });
    CFtpConnection c;
    Preparar(c, servidor);
    c.SetTimeout(2);
    CallarTras226(c);
    ASSERT_TRUE(c.Connect());
    CFtpFiles f;
    // Once its 226 has arrived, the listing is returned as a success even though its data
    // connection times out, and 58 remains as the last error.
    EXPECT_TRUE(c.EnumFiles(f));
    ASSERT_EQ(f.Count(), 1);
    EXPECT_EQ(f.Item(1).FileName, QStringLiteral("uno"));
    EXPECT_EQ(c.FtpGetLastError(), 58);
}

TEST(PreguntaDeEspera, SiReiniciaLaCuentaYNoLaDeja) {
    QString titulo, texto;
    bool respuesta = true;
    // The standard message box is replaced by a lambda that records the text and title and returns
    // respuesta.
    transmision::FijarCajaEstandar({{}, [&](const QString& t, const QString& ti) {
                                        texto = t;
                                        titulo = ti;
                                        return respuesta;
                                    }});
    CFtpConnection c;
    MFtpSupport::ContadorSegundos() = 5;
    EXPECT_TRUE(c.AskToKeepWaiting());
    // A yes resets the shared seconds counter to 0; a no leaves it at 5.
    EXPECT_EQ(MFtpSupport::ContadorSegundos(), 0);
    EXPECT_EQ(titulo, QStringLiteral("Time out"));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("A time-out occurred while communicating with the server.The server")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\n\nWould you like to wait for server response?")));
    respuesta = false;
    MFtpSupport::ContadorSegundos() = 5;
    EXPECT_FALSE(c.AskToKeepWaiting());
    EXPECT_EQ(MFtpSupport::ContadorSegundos(), 5);
    // The box and the counter are static and shared, so both are restored for the tests that
    // follow.
    transmision::FijarCajaEstandar({});
    MFtpSupport::ContadorSegundos() = 0;
}

}  // namespace
