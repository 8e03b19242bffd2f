// The administration screen and the trace viewer on the Sevilla demo board, reached from the
// results screen's tab as the program reaches them.
#include "administration/RejillaTraza.h"
#include "administration/frmAdministracion.h"
#include "administration/frmVerTraza.h"
#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/DemoPantallas.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Pantallas::Pantalla;

class DemoAdministracion : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        PrepararDemo();
        Arrancar();
        Pantallas::Registrar(Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantalla::Administracion, [] { return new frmAdministracion; });
    }
};

TEST_F(DemoAdministracion, DesdeLaPestanaYElVisorDeLaTraza) {
    modPrincipal::Main(false);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Administracion), Qt::LeftButton);
    auto* f = Visible<frmAdministracion>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(resultados->isVisible());
    Guardar(f, "administracion-sevilla.png");
    EXPECT_TRUE(f->bDatosCargados);
    EXPECT_TRUE(f->cmdBackupAlDiscoDuro->isEnabled());
    // The tab captions show whole: nothing of the screen lies over them.
    for (Pantalla p : {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::Administracion}) {
        QLabel* t = f->pctOpciones->Titulo(p);
        EXPECT_LE(t->sizeHint().width(), t->width()) << t->text().toStdString();
        for (QPoint esquina : {QPoint(2, 2), QPoint(t->width() - 3, t->height() - 3)})
            EXPECT_EQ(f->childAt(t->mapTo(f, esquina)), t) << t->text().toStdString();
    }

    QTimer::singleShot(0, [&] {
        auto* visor = qobject_cast<frmVerTraza*>(QApplication::activeModalWidget());
        ASSERT_NE(visor, nullptr);
        EXPECT_GT(visor->fGridMesas->Filas(), 1);
        Guardar(visor, "traza-sevilla.png");
        QTest::mouseClick(visor->chkFiltrar, Qt::LeftButton, {}, QPoint(8, visor->chkFiltrar->height() / 2));
        Guardar(visor, "traza-sevilla-filtrada.png");
        QTest::mouseClick(visor->cmdVolver, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdVerLog, Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(DemoAdministracion, ConDatosProvisionalesElTipoDeDatosNoQuedaBajoLaBarra) {
    platform::Database::Open(entorno.CopiarDemoSevilla(), false, false)->Execute("UPDATE JCONTR SET TIPDAT = 'P'");
    modPrincipal::Main(false);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Administracion), Qt::LeftButton);
    auto* f = Visible<frmAdministracion>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblTipoDatos->text(), "DATOS PROVISIONALES");
    ComprobarTipoDatosEntero(f, f->pctOpciones);
    Guardar(f, "administracion-sevilla-provisionales.png");
}

}  // namespace
