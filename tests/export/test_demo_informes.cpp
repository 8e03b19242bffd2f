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
#include "support/DemoPantallas.h"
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

// Runs the program on the Sevilla demo board with a test printer that writes each printed job as a
// PDF into carpeta.
class DemoInformes : public PruebaDemoSevilla {
protected:
    // The screens are registered before Main so the tab bar can open the reports screen.
    void SetUp() override {
        PrepararDemo();
        Arrancar();
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantallas::Pantalla::Informes, [] { return new frmInfAutonomicas; });
        modFunciones::InstalarVentanasProgreso();
        carpeta = entorno.carpeta() + "pdf/";
        // Printing must be redirected before any print button is clicked; the printer is owned by
        // the platform layer until TearDown replaces it.
        platform::SetSystemPrinter(std::make_unique<ImpresoraPdfPrueba>(carpeta));
    }
    void TearDown() override {
        // The printer and progress windows are released before the base TearDown closes the board.
        platform::SetSystemPrinter(nullptr);
        App().frmProgreso.reset();
        App().frmCarga.reset();
        PruebaDemoSevilla::TearDown();
    }

    QString carpeta;
};

// Printing every municipality's stations must produce a single document of 59 pages, with no
// message and with the screen enabled again afterwards.
TEST_F(DemoInformes, LaRelacionDeMesasDeTodaLaProvinciaEnUnDocumento) {
    modPrincipal::Main(false);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantallas::Pantalla::Informes), Qt::LeftButton);
    auto* f = Visible<frmInfAutonomicas>();
    ASSERT_NE(f, nullptr);
    // The demo board has 106 municipalities.
    EXPECT_EQ(f->lblFin->text(), "106");
    Guardar(f, "informes-sevilla.png");

    QTest::mouseClick(f->cmdSelTodos, Qt::LeftButton);
    // Once every municipality is ticked, lblIni also reads 106.
    EXPECT_EQ(f->lblIni->text(), "106");
    // Switches to the list type for a screenshot, then back to optTipo[0], which is the one
    // printed.
    QTest::mouseClick(f->optTipo[4], Qt::LeftButton, {}, QPoint(8, f->optTipo[4]->height() / 2));
    Guardar(f, "informes-sevilla-listado.png");
    QTest::mouseClick(f->optTipo[0], Qt::LeftButton, {}, QPoint(8, f->optTipo[0]->height() / 2));
    QTest::mouseClick(f->cmdImprimir, Qt::LeftButton);

    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
    // The progress window must be closed once printing ends.
    EXPECT_FALSE(App().frmProgreso->Abierta());
    EXPECT_TRUE(f->isEnabled());
    // One file proves the whole province went into one document rather than one per municipality.
    const QStringList ficheros = pdf::Ficheros(carpeta);
    ASSERT_EQ(ficheros.size(), 1);
    EXPECT_EQ(pdf::Paginas(ficheros[0]), 59);
}

TEST_F(DemoInformes, LaOrientacionJuntoAlOrdenDeCandidaturas) {
    modPrincipal::Main(false);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantallas::Pantalla::Informes), Qt::LeftButton);
    auto* f = Visible<frmInfAutonomicas>();
    ASSERT_NE(f, nullptr);
    ComprobarTipoDatosEntero(f, f->pctOpciones);
    // Choosing this report type must show the orientation panel, which then must not overlap the
    // sort label.
    QTest::mouseClick(f->optInfMunicipios[1], Qt::LeftButton, {}, QPoint(8, f->optInfMunicipios[1]->height() / 2));
    ASSERT_TRUE(f->pctFondoFormaInforme->isVisible());
    Guardar(f, "informes-sevilla-orientacion.png");
    // "Ordenar por:" shows whole: no part of the orientation panel lies over it.
    const QRect orden(f->lblOrdenDatos->mapTo(f->pctFondo, QPoint(0, 0)), f->lblOrdenDatos->size());
    EXPECT_FALSE(f->pctFondoFormaInforme->geometry().intersects(orden));
    // A point inside the label must hit the label itself, which proves no other child covers it.
    EXPECT_EQ(f->pctFondo->childAt(orden.topLeft() + QPoint(1, orden.height() / 2)), f->lblOrdenDatos);
}

}  // namespace
