/*
 * Drives program start-up, modPrincipal::Main, against a temporary application folder. Each test
 * checks which screen ends up visible, which messages the test dialog recorded and what state
 * App() holds. Each test registers screen factories in Pantallas so start-up can open them: the
 * real results form for EscAutonomicas, and named placeholder widgets for the province selector
 * and identification screens. PrepararJunta must run before Main wherever data is needed, since it
 * builds the database and writes the ini file. A rejection shows up either as a plain return with
 * no visible screen or as a ProgramaTerminado exception.
 */
#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "platform/Ficheros.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Mensajes.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Fixture that gives every test the same folder, screen size and screen registry, and undoes them
// afterwards so no state carries from one test to the next.
class Arranque : public ::testing::Test {
protected:
    // The screen starts at 1280x1024, above the 1024x768 minimum the messages name, so only tests
    // that lower it reach the size rejection. The placeholders carry object names because the
    // tests identify the opened screen by objectName.
    void SetUp() override {
        modPrincipal::FijarCarpetaAplicacion(entorno.carpeta());
        modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
        Pantallas::Limpiar();
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantallas::Pantalla::SelProvincia, [] {
            auto* w = new QWidget;
            w->setObjectName("frmSelProvincia");
            return w;
        });
        Pantallas::Registrar(Pantallas::Pantalla::Identificacion, [] {
            auto* w = new QWidget;
            w->setObjectName("frmIdentificacion");
            return w;
        });
    }
    // Windows are closed and DeferredDelete events flushed first, so widgets scheduled for
    // deletion are gone before the size, folder and registry are reset; otherwise they would
    // survive into the next test.
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modPrincipal::FijarTamanoPantalla(std::nullopt);
        modPrincipal::FijarCarpetaAplicacion({});
        Pantallas::Limpiar();
    }
    // Builds a database from the empty template plus the given SQL, where an empty string leaves a
    // base with no junta. It then writes Quelmar.Ini naming circunscription 41, the province code
    // the SQL rows use, with CRLF line ends.
    void PrepararJunta(const QString& sql) {
        const QString base = entorno.CopiarBaseVacia();
        platform::Database::Open(base, false, false)->ExecuteScript(sql);
        QFile ini(entorno.carpeta() + "Quelmar.Ini");
        ini.open(QIODevice::WriteOnly);
        ini.write("[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41={ACC}\r\n");
    }
    // Returns the first visible top-level widget, or nullptr when start-up showed nothing; tests
    // take it as the screen start-up opened.
    QWidget* PantallaVisible() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) return w;
        return nullptr;
    }
    // Messages the test dialog recorded, in order; a test that calls Main twice clears them by
    // hand between calls.
    const std::vector<MensajeMostrado>& mensajes() { return entorno.dialogo().mensajes; }

    EntornoPrueba entorno;
};

// One election row (TIPELE 5, province 41, zone 0, data type 'D') and one constituency row with
// DISELE 0; the start-up test reads these back as nTipEleSel 5, nDisEleSel 0 and sTipoDato "D".
const char* kJuntaSevilla =
    "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP, INDHON) "
    "VALUES (5, 1, 41, 0, 'Sevilla', 'D', 'S', 'N', 'S');"
    "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT) VALUES (5, 41, 0, 0, 'Sevilla');";

// Height 767 is one below the 768 minimum, so the check fails although 1280 is wide enough. Main
// returns without throwing, shows nothing and leaves the database closed.
TEST_F(Arranque, PantallaPequenaSeRechazaNombrandoSuTamano) {
    PrepararJunta(kJuntaSevilla);
    modPrincipal::FijarTamanoPantalla(QSize(1280, 767));
    // The screen test comes before the second-copy test: a held lock changes nothing here.
    auto bloqueo = platform::BloqueoInstancia::Tomar(
        entorno.carpeta() + "." + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".lock");
    modPrincipal::Main(false);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].linea1, "La resolución actual del monitor (1280 x 767 es inferior a la necesaria");
    EXPECT_EQ(mensajes()[0].linea2, "para visualizar correctamente la aplicación (1024 x 768).");
    EXPECT_EQ(PantallaVisible(), nullptr);
    EXPECT_FALSE(App().oBaseDatos->Abierta());
}

// 1024x768 is exactly the minimum, so the boundary is accepted. Start-up also writes one
// LOG_SISTEMA row and sets the data folder under the application folder.
TEST_F(Arranque, ConLaResolucionMinimaMuestraLaJunta) {
    PrepararJunta(kJuntaSevilla);
    modPrincipal::FijarTamanoPantalla(QSize(1024, 768));
    modPrincipal::Main(false);
    EXPECT_TRUE(mensajes().empty());
    auto* pantalla = qobject_cast<frmEscAutonomicas*>(PantallaVisible());
    ASSERT_NE(pantalla, nullptr);
    EXPECT_EQ(pantalla->lblNombreJunta->text(), "Junta Electoral de Sevilla");
    // Kept for a reviewer to look at.
    QDir().mkpath("artefactos");
    // Screenshot kept under artefactos for visual checking; a failed save does not fail the test.
    pantalla->grab().save("artefactos/arranque-frmEscAutonomicas.png");
    EXPECT_EQ(App().nTipEleSel, 5);
    EXPECT_EQ(App().nDisEleSel, 0);  // the only constituency is the province row
    EXPECT_EQ(App().sTipoDato, "D");
    EXPECT_TRUE(App().bValidacionAutomatica);
    EXPECT_EQ(App().sRutaDatos, entorno.carpeta() + "Datos/");
    EXPECT_EQ(App().oBaseDatos->DameTotalRegistros("LOG_SISTEMA"), 1);
}

// DISELE 2 is inserted before DISELE 1, yet the selection is 1. Of the three constituencies, the
// first (DISELE 0, the province row) is passed over and the next one chosen, so the list is not
// kept in insert order.
TEST_F(Arranque, LaSegundaCircunscripcionCuandoLaPrimeraEsTodas) {
    PrepararJunta(
        QString(kJuntaSevilla) +
        "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT) VALUES (5, 41, 2, 0, 'B'), (5, 41, 1, 0, 'A');");
    modPrincipal::Main(false);
    EXPECT_EQ(App().aCircunscripciones.size(), 3);
    EXPECT_EQ(App().nDisEleSel, 1);
}

// A second JCONTR row for the same province with zone 3 gives more than one zone, and start-up
// opens the province selector instead of the results screen.
TEST_F(Arranque, VariasZonasAbrenElSelectorDeProvincia) {
    PrepararJunta(QString(kJuntaSevilla) +
                  "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP) "
                  "VALUES (5, 1, 41, 3, 'Sevilla', 'D', 'S', 'N');");
    modPrincipal::Main(false);
    ASSERT_NE(PantallaVisible(), nullptr);
    EXPECT_EQ(PantallaVisible()->objectName(), "frmSelProvincia");
}

// With every TIPELE set to 0 no election is usable. Main returns normally, shows nothing and
// reports message 739 with the province name as the second line.
TEST_F(Arranque, SinEleccionValidaDiceQuePorQueTermina) {
    PrepararJunta(QString(kJuntaSevilla) + "UPDATE JCONTR SET TIPELE = 0;");
    modPrincipal::Main(false);
    EXPECT_EQ(PantallaVisible(), nullptr);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].linea1, Msg(739));
    EXPECT_EQ(mensajes()[0].linea2, "Sevilla");
}

// The lock path is the folder, a dot, the executable's base name and ".lock", the same path Main
// takes. causa starts as "x" to prove the failed second Tomar clears it. Main then throws after
// one error dialog with only an OK button.
TEST_F(Arranque, UnaSegundaCopiaSeRechaza) {
    PrepararJunta(kJuntaSevilla);
    auto bloqueo = platform::BloqueoInstancia::Tomar(
        entorno.carpeta() + "." + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".lock");
    ASSERT_TRUE(bloqueo);
    QString causa = "x";
    EXPECT_FALSE(platform::BloqueoInstancia::Tomar(
        entorno.carpeta() + "." + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".lock",
        &causa));
    EXPECT_EQ(causa, "");  // held by another copy: no system failure to report
    EXPECT_THROW(modPrincipal::Main(false), ProgramaTerminado);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "Error en la Aplicación");
    EXPECT_TRUE(mensajes()[0].linea1.startsWith("No se puede ejecutar más de una vez la Aplicación '"));
    EXPECT_EQ(mensajes()[0].botones, modFunciones::kSoloAceptar);
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoError);
    EXPECT_EQ(PantallaVisible(), nullptr);
}

// A directory at the lock path makes Tomar fail with a system reason ending in ": " plus the path.
// Main shows that same reason as the dialog's second line. The database may be unset or merely
// closed, so both are accepted.
TEST_F(Arranque, UnBloqueoQueNoSePuedeAbrirRechazaElArranque) {
    PrepararJunta(kJuntaSevilla);
    // A folder in the lock file's place: it cannot be opened, whoever runs the program.
    const QString ruta =
        entorno.carpeta() + "." + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".lock";
    ASSERT_TRUE(QDir().mkpath(ruta));
    QString causa;
    EXPECT_FALSE(platform::BloqueoInstancia::Tomar(ruta, &causa));
    EXPECT_TRUE(causa.endsWith(": " + ruta)) << causa.toStdString();

    EXPECT_THROW(modPrincipal::Main(false), ProgramaTerminado);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "Error en la Aplicación");
    EXPECT_EQ(mensajes()[0].linea2, causa);
    EXPECT_EQ(PantallaVisible(), nullptr);
    EXPECT_TRUE(!App().oBaseDatos || !App().oBaseDatos->Abierta());
}

// Without PrepararJunta the folder has no database, and Main throws after a single message.
TEST_F(Arranque, SinBaseDeDatos) {
    EXPECT_THROW(modPrincipal::Main(false), ProgramaTerminado);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "Datos de Escrutinio.");
    EXPECT_EQ(mensajes()[0].linea1, "No hay definida Base de Datos del Sistema.");
}

// The same empty database ends consultation mode (Main(true)) with a message and an exception,
// while full mode (Main(false)) opens the identification screen. Windows and messages are cleared
// between the runs so the second checks see only their own.
TEST_F(Arranque, UnaBaseSinJuntaTerminaEnConsultaYPideIdentificarEnModoCompleto) {
    PrepararJunta("");
    EXPECT_THROW(modPrincipal::Main(true), ProgramaTerminado);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].linea1, "La Base de Datos está vacia.");

    QApplication::closeAllWindows();
    entorno.dialogo().mensajes.clear();
    modPrincipal::Main(false);
    ASSERT_NE(PantallaVisible(), nullptr);
    EXPECT_EQ(PantallaVisible()->objectName(), "frmIdentificacion");
}

// The database is left owner-read only before start-up; Main restores owner write and still opens
// a screen.
TEST_F(Arranque, UnaBaseDeSoloLecturaSeHaceEscribible) {
    PrepararJunta(kJuntaSevilla);
    const QString base = entorno.carpeta() + "Datos/ESCRUTINIO.MDB";
    QFile::setPermissions(base, QFileDevice::ReadOwner);
    modPrincipal::Main(false);
    EXPECT_TRUE(QFile::permissions(base) & QFileDevice::WriteOwner);
    EXPECT_NE(PantallaVisible(), nullptr);
}

// What a compaction killed before its end left beside the database goes when the full mode
// starts; the consultation mode, which may run beside a compacting full mode, leaves it.
TEST_F(Arranque, LoQueDejoUnaCompactacionMatadaSeQuitaEnModoCompleto) {
    PrepararJunta(kJuntaSevilla);
    // Consultation runs first. The leftover files are recreated on every pass, so the full-mode
    // pass finds them whatever the consultation pass did.
    for (const bool soloConsulta : {true, false}) {
        SCOPED_TRACE(soloConsulta ? "consulta" : "completo");
        const QString temporal = entorno.carpeta() + "Datos/ESCRUTINIO.tmp.mdb";
        for (const QString& f : {temporal, temporal + "-journal"}) {
            QFile q(f);
            ASSERT_TRUE(q.open(QIODevice::WriteOnly));
            q.write(QByteArray(4096, 'x'));
        }
        modPrincipal::Main(soloConsulta);
        ASSERT_NE(PantallaVisible(), nullptr);
        EXPECT_EQ(QFileInfo::exists(temporal), soloConsulta);
        EXPECT_EQ(QFileInfo::exists(temporal + "-journal"), soloConsulta);
        EXPECT_TRUE(QFileInfo::exists(entorno.carpeta() + "Datos/ESCRUTINIO.MDB"));
        // The program ends: the database closed, the instance lock let go.
        QApplication::closeAllWindows();
        // FinalizarAplicacion throws after closing the database and releasing the instance lock.
        // Without that release, the next pass's Main would find the lock held and be rejected as a
        // second copy.
        EXPECT_THROW(modPrincipal::FinalizarAplicacion(), ProgramaTerminado);
    }
}

}  // namespace
