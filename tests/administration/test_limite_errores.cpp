// The last error boundary at the event loop, through the administration screen: an error that a
// handler lets out, also one run inside a modal dialog's own loop, ends the program cleanly
// with the data-access box. Each case runs in a child process (this binary again), started as
// the program starts, with a transaction open when the error comes.
#include "SelectorPrueba.h"

#include "administration/frmAdministracion.h"
#include "database/clsBaseDatos.h"
#include "export/frmSelectFolderCopy.h"
#include "platform/Database.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Textos.h"
#include "support/DiscoLleno.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr const char* kRaiz = "ESCRUTINIO_PRUEBA_LIMITE_RAIZ";
constexpr const char* kCaso = "ESCRUTINIO_PRUEBA_LIMITE_CASO";
const QString kMarca = QStringLiteral("Línea de una transacción sin terminar");
const QString kFallo = QStringLiteral("la ventana de progreso ya no existe");

// One value of a query on a database file (opened for writing: a journal left would be rolled back).
QVariant Valor(const QString& base, const QString& sql, const platform::Parametros& p = {}) {
    return platform::Database::Open(base, false, false)->Scalar(sql, p);
}

// Every message goes to the standard output, one line each, and is answered Aceptar.
class DialogoSalida : public IDialogoMensaje {
public:
    void Mostrar() override {
        const EstadoAplicacion& a = App();
        std::printf("MENSAJE|%s|%s|%s|%s\n", qPrintable(a.sMsgTitulo), qPrintable(a.sMsgLinea1),
                    qPrintable(a.sMsgLinea2), qPrintable(a.sMsgLinea3));
        std::fflush(stdout);
        App().nMsgRespuesta = 1;
    }
};

// A progress window that fails once the recomputation sums a constituency.
class ProgresoQueFalla : public IProgreso {
public:
    void Abrir() override {}
    void Cerrar() override {}
    bool Abierta() const override { return true; }
    void Titulo(const QString&) override {}
    void Proceso(const QString&) override {}
    void Paso(const QString& t) override {
        if (t.startsWith(Msg(421))) throw std::runtime_error(kFallo.toStdString());
    }
    void Elemento(const QString&) override {}
    void Barra(int, int) override {}
    void Porcentaje(int, const QString&) override {}
    void Ceder() override {}
};

// The child: the program started on the data root given, a trace line written in a transaction
// left open, then the case's click, from inside the event loop as a user's would come.
TEST(LimiteErrores, Hijo) {
    const QString raiz = qEnvironmentVariable(kRaiz);
    const QString caso = qEnvironmentVariable(kCaso);
    if (raiz.isEmpty()) GTEST_SKIP() << "only as the child of LimiteErrores.UnErrorSinControlarTerminaLimpio";
    EntornoPrueba entorno;
    App().terminar = nullptr;  // the program's own end
    App().dialogoMensaje = std::make_shared<DialogoSalida>();
    modPrincipal::FijarCarpetaAplicacion(raiz);
    modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
    modPrincipal::Main(false);
    clsBaseDatos& bd = *App().oBaseDatos;
    ASSERT_TRUE(bd.Abierta());
    App().frmProgreso = std::make_shared<ProgresoQueFalla>();
    ASSERT_EQ(bd.Ejecutar("UPDATE JTOTCO SET SWDHON = 'S' WHERE COMARC = 0 AND CODPRO = 41"), 0);
    frmAdministracion pantalla;
    pantalla.show();
    ASSERT_TRUE(pantalla.cmdActualizar->isEnabled());
    ASSERT_EQ(bd.AbrirTransaccion(), 0);
    bd.InsertaLog(kMarca);

    if (caso == "pantalla") {
        QTimer::singleShot(0, [&] { QTest::mouseClick(pantalla.cmdActualizar, Qt::LeftButton); });
    } else {
        // A handler of the folder chooser's own loop, which the restore runs modally.
        AlAbrirSelector([](frmSelectFolderCopy&) { throw std::runtime_error(kFallo.toStdString()); });
        QTimer::singleShot(0, [&] { QTest::mouseClick(pantalla.cmdRecuperar, Qt::LeftButton); });
    }
    QTimer::singleShot(30000, [] { QApplication::exit(0); });
    QApplication::exec();
    ADD_FAILURE() << "el programa siguió tras el error";
}

TEST(LimiteErrores, UnErrorSinControlarTerminaLimpio) {
    for (const char* caso : {"pantalla", "dialogo"}) {
        SCOPED_TRACE(caso);
        QTemporaryDir dir;
        const QString raiz = dir.path() + "/";
        {
            EntornoPrueba molde;
            const QString base = molde.CopiarDemoSevilla();
            ASSERT_TRUE(QFile::copy(molde.carpeta() + "Quelmar.Ini", raiz + "Quelmar.Ini"));
            QDir().mkpath(raiz + "Datos");
            ASSERT_TRUE(QFile::copy(base, raiz + "Datos/ESCRUTINIO.MDB"));
        }
        const QString base = raiz + "Datos/ESCRUTINIO.MDB";

        QProcess hijo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kRaiz, raiz);
        env.insert(kCaso, caso);
        hijo.setProcessEnvironment(env);
        hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        hijo.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LimiteErrores.Hijo"});
        ASSERT_TRUE(hijo.waitForFinished(120000));
        const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());

        // Ended by the program, not aborted, after the data-access box with the error's text.
        EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(hijo.exitCode(), 1);
        const QString caja = "MENSAJE|Error de Acceso a Datos - 0-BE|51: " + kFallo +
                             "| |Contacte con Mesa de Ayuda, indicando este mensaje.";
        EXPECT_TRUE(salida.contains(caja)) << salida.toStdString();
        EXPECT_FALSE(salida.contains("el programa siguió")) << salida.toStdString();
        // The database closed with its transaction rolled back: no journal left to recover,
        // nothing of the transaction, the totals still marked as not summed.
        EXPECT_FALSE(DiarioPorDeshacer(base));
        EXPECT_EQ(Valor(base, "SELECT Count(*) FROM LOG_SISTEMA WHERE TRAZA = ?", {kMarca}).toInt(), 0);
        EXPECT_EQ(Valor(base, "SELECT Max(SWDHON) FROM JTOTCO WHERE COMARC = 0 AND CODPRO = 41").toString(), "S");
        EXPECT_EQ(Valor(base, "PRAGMA integrity_check").toString(), "ok");

        // A new start on the same data root is not refused.
        EntornoPrueba arranque;
        modPrincipal::FijarCarpetaAplicacion(raiz);
        modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
        modPrincipal::Main(false);
        EXPECT_TRUE(arranque.dialogo().mensajes.empty()) << arranque.dialogo().mensajes[0].linea1.toStdString();
        ASSERT_TRUE(App().oBaseDatos && App().oBaseDatos->Abierta());
        App().oBaseDatos->CerrarBase();
        modPrincipal::FijarCarpetaAplicacion({});
        modPrincipal::FijarTamanoPantalla(std::nullopt);
    }
}

}  // namespace
