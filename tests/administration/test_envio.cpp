// The sending of the result files, clicked on the administration screen of the Sevilla demo
// board, to a real FTP server on loopback; the dial-up window is stood in for, or runs over
// the dial-up double.
#include "JuntaPrueba.h"

#include "administration/Envio.h"
#include "administration/FicherosResultado.h"
#include "administration/frmAdministracion.h"
#include "shell/servicios/Mensajes.h"
#include "platform/DialUp.h"
#include "support/MarcadoPrueba.h"
#include "support/ServidorFtp.h"
#include "support/ServidorVsftpd.h"
#include "transmission/FPVTransmissionStatus.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QStringList kStems = {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO",
                            "JMESPA", "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA"};

QByteArray Descomprimir(const QString& ruta) {
    QProcess gzip;
    gzip.start("gzip", {"-dc", "--", ruta});
    gzip.waitForFinished();
    return gzip.exitCode() == 0 ? gzip.readAllStandardOutput() : QByteArray("<no se descomprime>");
}

class Envio : public ::testing::Test {
protected:
    static constexpr const char* kClave = "Clave-del-envio-39";

    void SetUp() override {
        junta = JuntaPrueba::Sevilla();
        junta->Abrir();
        ConfigServidorFtp config;
        config.raiz = junta->Ruta("servidor/");
        config.clave = kClave;
        servidor = std::make_unique<ServidorFtp>(config);
        ASSERT_TRUE(servidor->Iniciar()) << servidor->error().toStdString();
        iniDemo = LeerFichero(App().sFicheroIni);
        Ajustes(servidor->host());
        // The set as the database gives it; the data folder holds an older one.
        esperado = junta->Ruta("esperado/");
        QDir().mkpath(esperado);
        App().sRutaFicheros = esperado;
        modFicherosDat::GenerarFicheros(nullptr);
        for (const QString& s : kStems) EscribirFichero(App().sRutaDatos + s + ".DAT", "antiguo " + s.toLatin1());
        pantalla = std::make_unique<frmAdministracion>();
        pantalla->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
    }
    void TearDown() override {
        servidor.reset();
        platform::SetDialUp(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<FPVTransmissionStatus*>(w)) v->close();
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The demo's settings file with the server's section (the login given, or the pyftpdlib
    // one) and whatever text follows it.
    void Ajustes(const QString& host, const QString& usuario = "junta", const QByteArray& resto = {}) {
        EscribirFichero(App().sFicheroIni,
                        iniDemo +
                            QStringLiteral("\r\n[SERVIDOR]\r\nFTPLogin=%1\r\nFTPPassword=%2\r\nFTPHost=%3\r\n"
                                           "FTPDirectory=Envios\r\n")
                                .arg(usuario, kClave, host)
                                .toLatin1() +
                            resto);
    }
    const std::vector<MensajeMostrado>& mensajes() { return junta->mensajes(); }
    // A dial-up entry in the settings (two attempts) and a dialler that connects at once;
    // none when the settings cannot be written.
    std::shared_ptr<MarcadoPrueba> ConMarcado() {
        QFile ini(App().sFicheroIni);
        if (!ini.open(QIODevice::Append)) return nullptr;
        ini.write(
            "[SERVIDOR]\r\nAttemptsNumber=2\r\n[MODEM]\r\nDialUpConnection=Central\r\n"
            "TelefoneNumber=955001122\r\nRASLogin=junta41\r\nRASPaswword=Clave-RAS\r\n");
        ini.close();
        auto marcado = std::make_shared<MarcadoPrueba>();
        platform::SetDialUp(marcado);
        marcado->guion = {MarcadoPrueba::Conecta()};
        return marcado;
    }
    virtual QString RaizServidor() const { return junta->Ruta("servidor/"); }
    // Every file on the server, hidden ones too, by its path under the root.
    QStringList EnElServidor() const {
        QStringList r;
        const QString raiz = RaizServidor();
        for (QDirIterator it(raiz, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            r << it.next().mid(raiz.size());
        r.sort();
        return r;
    }
    void ComprobarDatosNuevos() {
        for (const QString& s : kStems)
            EXPECT_EQ(LeerFichero(App().sRutaDatos + s + ".DAT"), LeerFichero(esperado + s + ".DAT"))
                << s.toStdString();
    }
    void ComprobarEnviados() {
        const QStringList enviados = EnElServidor();
        ASSERT_EQ(enviados.size(), 2) << enviados.join(' ').toStdString();
        for (const QString& s : {QStringLiteral("JMESCO"), QStringLiteral("JMESPA")}) {
            const QStringList f = enviados.filter(QRegularExpression("(^|/)" + s + "\\.dat\\.gz$"));
            ASSERT_EQ(f.size(), 1) << s.toStdString();
            EXPECT_EQ(Descomprimir(RaizServidor() + f[0]), LeerFichero(App().sRutaDatos + s + ".DAT"));
        }
    }
    void ComprobarPantalla() {
        // The screen asks for the activation back once the dial-up window has gone; the window
        // system hands it over as an event of its own, which is let in before the screen is read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(pantalla->lblIntentarConexion->isHidden());
        EXPECT_TRUE(pantalla->isEnabled());
        EXPECT_TRUE(pantalla->cmdEnvio->hasFocus());
    }
    static void ComprobarMensaje(const MensajeMostrado& m, int titulo, int linea, int botones, int icono) {
        EXPECT_EQ(m.titulo, Msg(titulo));
        EXPECT_EQ(m.linea1, Msg(linea));
        EXPECT_EQ(m.botones, botones);
        EXPECT_EQ(m.icono, icono);
    }

    std::unique_ptr<JuntaPrueba> junta;
    std::unique_ptr<ServidorFtp> servidor;
    std::unique_ptr<frmAdministracion> pantalla;
    QString esperado;
    QByteArray iniDemo;
};

TEST_F(Envio, CancelarDejaElConjuntoNuevoSinEnviarNada) {
    bool modem = false;
    modEnvio::FijarReintentoPorModem([&] { return modem = true; });
    junta->dialogo().respuestas = {false};
    QTest::mouseClick(pantalla->cmdEnvio, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 1u);
    ComprobarMensaje(mensajes()[0], 311, 312, modFunciones::kAceptarCancelar, modFunciones::kIconoPregunta);
    ComprobarDatosNuevos();
    EXPECT_EQ(EnElServidor(), QStringList());
    EXPECT_FALSE(modem);
    // The set was written before the question, with the progress window.
    EXPECT_TRUE(junta->carga->lineas.contains("Titulo: " + Msg(557)));
    ComprobarPantalla();
}

TEST_F(Envio, AceptarEnviaLosDosFicherosComprimidosYSoloHablaLaTransmision) {
    bool modem = false;
    modEnvio::FijarReintentoPorModem([&] { return modem = true; });
    QTest::mouseClick(pantalla->cmdEnvio, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 2u);
    ComprobarMensaje(mensajes()[1], 33, 34, modFunciones::kSoloAceptar, modFunciones::kIconoExito);
    ComprobarDatosNuevos();
    ComprobarEnviados();
    EXPECT_FALSE(modem);
    ComprobarPantalla();
}

TEST_F(Envio, SinAccesoDirectoSigueLaVentanaDeMarcado) {
    struct Caso {
        const char* nombre;
        bool conecta;  // the dial-up connects and the server then takes the login
    };
    for (const Caso& c : {Caso{"el marcado envía", true}, Caso{"el marcado también falla", false}}) {
        SCOPED_TRACE(c.nombre);
        junta->dialogo().mensajes.clear();
        servidor->RechazarAccesos(true);
        int ventanas = 0;
        size_t mensajesAlMarcar = 0;
        modEnvio::FijarReintentoPorModem([&] {
            ++ventanas;
            mensajesAlMarcar = mensajes().size();
            if (!c.conecta) return false;
            servidor->RechazarAccesos(false);
            return FPVTransmissionStatus::Instancia().EnviaDatosViaFTP(true);
        });
        QTest::mouseClick(pantalla->cmdEnvio, Qt::LeftButton);

        EXPECT_EQ(ventanas, 1);
        // The direct attempt said why before the dial-up window.
        ASSERT_EQ(mensajesAlMarcar, 2u);
        EXPECT_EQ(mensajes()[1].titulo, "Envío de Ficheros.");
        EXPECT_EQ(mensajes()[1].linea1, Msg(37));
        EXPECT_TRUE(mensajes()[1].linea2.startsWith("530 ")) << mensajes()[1].linea2.toStdString();
        ComprobarDatosNuevos();
        if (c.conecta) {
            ASSERT_EQ(mensajes().size(), 4u);
            ComprobarMensaje(mensajes()[2], 33, 34, modFunciones::kSoloAceptar, modFunciones::kIconoExito);
            ComprobarMensaje(mensajes()[3], 311, 313, modFunciones::kSoloAceptar, modFunciones::kIconoExito);
            ComprobarEnviados();
        } else {
            EXPECT_EQ(mensajes().size(), 2u);
            EXPECT_EQ(EnElServidor(), QStringList());
        }
        ComprobarPantalla();
        QDir(junta->Ruta("servidor/")).removeRecursively();
        QDir().mkpath(junta->Ruta("servidor/"));
    }
}

// The server refuses the board until the dial-up connection is up: the real dial-up window
// dials the settings' entry, sends the set and hangs up.
TEST_F(Envio, ConElMarcadoTelefonicoSeEnviaPorLaVentana) {
    auto marcado = ConMarcado();
    ASSERT_TRUE(marcado);
    marcado->alConectar = [this] { servidor->RechazarAccesos(false); };
    servidor->RechazarAccesos(true);
    QTest::mouseClick(pantalla->cmdEnvio, Qt::LeftButton);

    EXPECT_EQ(App().nSentidoTransmision, 1);
    // The failed direct send hangs up first, with no link open; then the window dials once.
    EXPECT_EQ(marcado->llamadas, (QStringList{"HangUp(0)", "Dial(Central,955001122,junta41)", "HangUp(41)"}));
    ComprobarDatosNuevos();
    ComprobarEnviados();
    ASSERT_FALSE(mensajes().empty());
    ComprobarMensaje(mensajes().back(), 311, 313, modFunciones::kSoloAceptar, modFunciones::kIconoExito);
    EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
    // The activation handed back from the closed window arrives through the event loop.
    QApplication::processEvents();
    ComprobarPantalla();
}

// The direct send connects and the server refuses the file; the cause is said first, then the
// dial-up window sends the set again from the files the failed send gave back.
TEST_F(Envio, ElMarcadoReintentaTrasUnEnvioQueFalloYaConectado) {
    auto marcado = ConMarcado();
    ASSERT_TRUE(marcado);
    marcado->alConectar = [this] { servidor->Marcar("rechazar-subidas", false); };
    servidor->Marcar("rechazar-subidas", true);
    QTest::mouseClick(pantalla->cmdEnvio, Qt::LeftButton);

    EXPECT_EQ(marcado->Marcaciones(), 1);
    ASSERT_EQ(mensajes().size(), 4u);
    EXPECT_EQ(mensajes()[1].titulo, "Envío de Ficheros.");
    EXPECT_EQ(mensajes()[1].linea1, Msg(18) + " JMESCO.DAT");
    EXPECT_EQ(mensajes()[1].linea2, "550 Subida rechazada. (el servidor no ha podido guardar el fichero)");
    ComprobarMensaje(mensajes()[2], 33, 34, modFunciones::kSoloAceptar, modFunciones::kIconoExito);
    ComprobarMensaje(mensajes()[3], 311, 313, modFunciones::kSoloAceptar, modFunciones::kIconoExito);
    ComprobarDatosNuevos();
    ComprobarEnviados();
    QApplication::processEvents();
    ComprobarPantalla();
}

// --- Failures, against pyftpdlib and against vsftpd ------------------------------------------

enum class TipoServidor { Pyftpdlib, Vsftpd };

std::string NombreServidor(const ::testing::TestParamInfo<TipoServidor>& i) {
    return i.param == TipoServidor::Pyftpdlib ? "pyftpdlib" : "vsftpd";
}

// Each failure of the direct send, with no dial-up entry in the settings: its box, with the
// server's or the library's word on one line, is the last thing said.
class EnvioFallido : public Envio, public ::testing::WithParamInterface<TipoServidor> {
protected:
    void SetUp() override {
        Envio::SetUp();
        if (HasFatalFailure() || GetParam() == TipoServidor::Pyftpdlib) return;
        servidor.reset();
        vsftpd = std::make_unique<ServidorVsftpd>(kClave);
        if (!vsftpd->Iniciar()) GTEST_SKIP() << "sin vsftpd: " << vsftpd->error().toStdString();
        Ajustes(vsftpd->host(), vsftpd->usuario());
        // Against vsftpd each failure's box is kept as the program's dialog draws it, for the eye.
        junta->dialogoConAccion().alMostrar = [this](const MensajeMostrado& m) {
            if (!captura.isEmpty() && m.titulo == "Envío de Ficheros.")
                GuardarMensaje(m, "envio-fallido-vsftpd-" + captura + ".png");
        };
    }
    void TearDown() override {
        Envio::TearDown();
        vsftpd.reset();
    }
    QString RaizServidor() const override { return vsftpd ? vsftpd->raiz() : Envio::RaizServidor(); }
    void Detener() {
        if (vsftpd)
            vsftpd->Detener();
        else
            servidor->Detener();
    }
    void Reiniciar() {
        if (vsftpd) {
            ASSERT_TRUE(vsftpd->Iniciar()) << vsftpd->error().toStdString();
            Ajustes(vsftpd->host(), vsftpd->usuario());
        } else {
            ASSERT_TRUE(servidor->Iniciar()) << servidor->error().toStdString();
            Ajustes(servidor->host());
        }
    }
    // The send's folder, which the board may enter but not write into.
    void EnviosSinEscritura() {
        if (vsftpd)
            ASSERT_TRUE(vsftpd->CarpetaSinEscritura("Envios"));
        else
            servidor->SinEscritura({"Envios"});
    }

    std::unique_ptr<ServidorVsftpd> vsftpd;
    QString captura;  // the name of the next failure's screenshot
};

TEST_P(EnvioFallido, CadaFalloDiceSuCausaYEsLoUltimoQueSeMuestra) {
    struct Caso {
        const char* nombre;  // also the screenshot's
        std::function<void()> preparar, deshacer;
        std::function<QString()> texto;
        const char* causa;  // what the second line holds
    };
    const auto clave = [](const QByteArray& de, const QByteArray& a) {
        QByteArray ini = LeerFichero(App().sFicheroIni);
        ini.replace(de, a);
        EscribirFichero(App().sFicheroIni, ini);
    };
    const Caso casos[] = {
        {"clave", [&] { clave(kClave, "Otra-clave-17"); }, [&] { clave("Otra-clave-17", kClave); },
         [] { return Msg(37); }, "530 "},
        {"sin-servidor", [this] { Detener(); }, [this] { Reiniciar(); }, [] { return Msg(37); }, "InternetConnect"},
        {"carpeta", [this] { EnviosSinEscritura(); },
         [this] {
             if (servidor) servidor->SinEscritura({});
             QDir(RaizServidor() + "Envios").removeRecursively();
         },
         [] { return Msg(17); }, "550 "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        junta->dialogo().mensajes.clear();
        c.preparar();
        captura = c.nombre;
        QTest::mouseClick(pantalla->cmdEnvio, Qt::LeftButton);

        ASSERT_EQ(mensajes().size(), 2u) << mensajes().back().linea1.toStdString();
        const MensajeMostrado& m = mensajes()[1];
        EXPECT_EQ(m.titulo, "Envío de Ficheros.");
        EXPECT_EQ(m.linea1, c.texto());
        EXPECT_TRUE(m.linea2.contains(c.causa)) << m.linea2.toStdString();
        EXPECT_FALSE(m.linea2.contains(QRegularExpression("[\\x00-\\x1f\\x7f]"))) << m.linea2.toStdString();
        EXPECT_FALSE(m.linea2.contains(kClave));
        EXPECT_EQ(m.icono, modFunciones::kIconoAviso);
        EXPECT_EQ(EnElServidor(), QStringList());
        // The next send starts from the same set.
        ComprobarDatosNuevos();
        ComprobarPantalla();
        EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
        c.deshacer();
    }
}

// The server stops while JMESPA is on its way: nothing under a name the central system
// collects is shorter than what was sent, and the next send completes the set.
TEST_P(EnvioFallido, UnEnvioCortadoNoDejaUnFicheroAMediasYElSiguienteLoCompleta) {
    QTimer corte;
    corte.setInterval(0);
    QObject::connect(&corte, &QTimer::timeout, [&] {
        for (QDirIterator it(RaizServidor(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QFileInfo f(it.next());
            if (f.fileName().contains("JMESPA", Qt::CaseInsensitive) && f.size() > 0) {
                corte.stop();
                Detener();
                return;
            }
        }
    });
    corte.start();
    captura = "corte";
    QTest::mouseClick(pantalla->cmdEnvio, Qt::LeftButton);
    ASSERT_FALSE(corte.isActive()) << "el envío terminó antes del corte: " << EnElServidor().join(' ').toStdString()
                                   << " / " << mensajes().back().linea1.toStdString();

    ASSERT_EQ(mensajes().size(), 2u) << mensajes().back().linea1.toStdString();
    EXPECT_EQ(mensajes()[1].titulo, "Envío de Ficheros.");
    EXPECT_EQ(mensajes()[1].linea1, Msg(18) + " JMESPA.DAT");
    EXPECT_TRUE(mensajes()[1].linea2.startsWith("InternetWriteFile")) << mensajes()[1].linea2.toStdString();
    // The library's own remark on the data connection is not the cause.
    EXPECT_FALSE(mensajes()[1].linea2.contains("inet_ntop")) << mensajes()[1].linea2.toStdString();
    for (const QString& f : EnElServidor()) {
        const QString nombre = f.section('/', -1);
        if (nombre.startsWith('.')) continue;  // not a name the central system takes
        const QString stem = nombre.section('.', 0, 0);
        EXPECT_EQ(Descomprimir(RaizServidor() + f), LeerFichero(App().sRutaDatos + stem + ".DAT")) << f.toStdString();
    }
    ComprobarDatosNuevos();
    ComprobarPantalla();

    Reiniciar();
    captura.clear();
    junta->dialogo().mensajes.clear();
    QTest::mouseClick(pantalla->cmdEnvio, Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 2u) << mensajes().back().linea1.toStdString();
    ComprobarMensaje(mensajes()[1], 33, 34, modFunciones::kSoloAceptar, modFunciones::kIconoExito);
    ComprobarEnviados();
    ComprobarDatosNuevos();
}

INSTANTIATE_TEST_SUITE_P(Servidores, EnvioFallido, ::testing::Values(TipoServidor::Pyftpdlib, TipoServidor::Vsftpd),
                         NombreServidor);

}  // namespace
