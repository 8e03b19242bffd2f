// The reports screen on the Sevilla demo board, opened from the results screen's tab as the
// program opens it, printing with the real reports into PDF files.
#include "database/clsBaseDatos.h"
#include "export/frmInfAutonomicas.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/frmProgreso.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Progreso.h"
#include "support/ImpresoraPrueba.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DemoInformes : public ::testing::Test {
protected:
    void SetUp() override {
        entorno.CopiarDemoSevilla();
        QDir().mkpath(entorno.carpeta() + "Img");
        QFile::copy(CarpetaAplicacionConstruida() + "Img/Banner_6_05.JPG", entorno.carpeta() + "Img/Banner_6_05.JPG");
        modPrincipal::FijarCarpetaAplicacion(entorno.carpeta());
        modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
        Pantallas::Limpiar();
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantallas::Pantalla::Informes, [] { return new frmInfAutonomicas; });
        modFunciones::InstalarVentanasProgreso();
        carpeta = entorno.carpeta() + "pdf/";
        platform::SetSystemPrinter(std::make_unique<ImpresoraPdfPrueba>(carpeta));
    }
    void TearDown() override {
        platform::SetSystemPrinter(nullptr);
        QApplication::closeAllWindows();
        App().frmProgreso.reset();
        App().frmCarga.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modPrincipal::FijarTamanoPantalla(std::nullopt);
        modPrincipal::FijarCarpetaAplicacion({});
        Pantallas::Limpiar();
    }
    template <class T>
    static T* Abierta() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<T*>(w); f && f->isVisible()) return f;
        return nullptr;
    }
    static void Guardar(QWidget* w, const QString& nombre) {
        const QString destino = QCoreApplication::applicationDirPath() + "/../artefactos/";
        QDir().mkpath(destino);
        w->grab().save(destino + nombre);
    }

    EntornoPrueba entorno;
    QString carpeta;
};

TEST_F(DemoInformes, LaRelacionDeMesasDeTodaLaProvinciaEnUnDocumento) {
    modPrincipal::Main(false);
    auto* resultados = Abierta<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantallas::Pantalla::Informes), Qt::LeftButton);
    auto* f = Abierta<frmInfAutonomicas>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblFin->text(), "106");
    Guardar(f, "informes-sevilla.png");

    QTest::mouseClick(f->cmdSelTodos, Qt::LeftButton);
    EXPECT_EQ(f->lblIni->text(), "106");
    QTest::mouseClick(f->optTipo[4], Qt::LeftButton, {}, QPoint(8, f->optTipo[4]->height() / 2));
    Guardar(f, "informes-sevilla-listado.png");
    QTest::mouseClick(f->optTipo[0], Qt::LeftButton, {}, QPoint(8, f->optTipo[0]->height() / 2));
    QTest::mouseClick(f->cmdImprimir, Qt::LeftButton);

    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
    EXPECT_FALSE(App().frmProgreso->Abierta());
    EXPECT_TRUE(f->isEnabled());
    const QStringList ficheros = pdf::Ficheros(carpeta);
    ASSERT_EQ(ficheros.size(), 1);
    EXPECT_EQ(pdf::Paginas(ficheros[0]), 59);
}

}  // namespace
