// The results screen on the Sevilla demo board, opened as the program opens it.
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DemoSevilla : public ::testing::Test {
protected:
    void SetUp() override {
        entorno.CopiarDemoSevilla();
        QDir().mkpath(entorno.carpeta() + "Img");
        QFile::copy(CarpetaAplicacionConstruida() + "Img/Banner_6_05.JPG", entorno.carpeta() + "Img/Banner_6_05.JPG");
        modPrincipal::FijarCarpetaAplicacion(entorno.carpeta());
        modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
        Pantallas::Limpiar();
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
    }
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modPrincipal::FijarTamanoPantalla(std::nullopt);
        modPrincipal::FijarCarpetaAplicacion({});
        Pantallas::Limpiar();
    }
    frmEscAutonomicas* Pantalla() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmEscAutonomicas*>(w); f && f->isVisible()) return f;
        return nullptr;
    }
    static void Guardar(QWidget* w, const QString& nombre) {
        const QString carpeta = QCoreApplication::applicationDirPath() + "/../artefactos/";
        QDir().mkpath(carpeta);
        w->grab().save(carpeta + nombre);
    }
    EntornoPrueba entorno;
};

TEST_F(DemoSevilla, AbreEnElTotalDeLaCircunscripcion) {
    modPrincipal::Main(false);
    frmEscAutonomicas* f = Pantalla();
    ASSERT_NE(f, nullptr);
    Guardar(f, "resultados-sevilla-total.png");
    EXPECT_EQ(f->nNivel, 2);
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "1.539.899");
}

}  // namespace
