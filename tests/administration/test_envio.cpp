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
#include "transmission/FPVTransmissionStatus.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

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
        QFile ini(App().sFicheroIni);
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(
            QStringLiteral("[SERVIDOR]\r\nFTPLogin=junta\r\nFTPPassword=%1\r\nFTPHost=%2\r\nFTPDirectory=Envios\r\n")
                .arg(kClave, servidor->host())
                .toLatin1());
        ini.close();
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

    const std::vector<MensajeMostrado>& mensajes() { return junta->mensajes(); }
    // Every file on the server, by its path under the root.
    QStringList EnElServidor() const {
        QStringList r;
        const QString raiz = junta->Ruta("servidor/");
        for (QDirIterator it(raiz, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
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
            EXPECT_EQ(Descomprimir(junta->Ruta("servidor/") + f[0]), LeerFichero(App().sRutaDatos + s + ".DAT"));
        }
    }
    void ComprobarPantalla() {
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
        // The direct attempt failed without a word.
        EXPECT_EQ(mensajesAlMarcar, 1u);
        ComprobarDatosNuevos();
        if (c.conecta) {
            ASSERT_EQ(mensajes().size(), 3u);
            ComprobarMensaje(mensajes()[1], 33, 34, modFunciones::kSoloAceptar, modFunciones::kIconoExito);
            ComprobarMensaje(mensajes()[2], 311, 313, modFunciones::kSoloAceptar, modFunciones::kIconoExito);
            ComprobarEnviados();
        } else {
            EXPECT_EQ(mensajes().size(), 1u);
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
    QFile ini(App().sFicheroIni);
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(
        "[SERVIDOR]\r\nAttemptsNumber=2\r\n[MODEM]\r\nDialUpConnection=Central\r\n"
        "TelefoneNumber=955001122\r\nRASLogin=junta41\r\nRASPaswword=Clave-RAS\r\n");
    ini.close();
    auto marcado = std::make_shared<MarcadoPrueba>();
    platform::SetDialUp(marcado);
    marcado->guion = {MarcadoPrueba::Conecta()};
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

}  // namespace
