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
#include "platform/Volumes.h"
#include "shell/pantallas/frmMensaje.h"
#include "support/CdPrueba.h"
#include "support/DemoPantallas.h"
#include "support/DiscoPequeno.h"
#include "support/Soporte.h"
#include "SelectorPrueba.h"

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

// Fixture for the Sevilla demo. SetUp registers factories for the results and administration
// screens so that clicking a tab title can build them; each factory returns a new instance.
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
    // Main(false) starts the program, which is expected to show the results screen first.
    modPrincipal::Main(false);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    // Clicks the administration tab's title on the results screen's tab bar; the next checks
    // expect the results screen hidden and the administration screen shown.
    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Administracion), Qt::LeftButton);
    auto* f = Visible<frmAdministracion>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(resultados->isVisible());
    Guardar(f, "administracion-sevilla.png");
    EXPECT_TRUE(f->bDatosCargados);
    EXPECT_TRUE(f->cmdBackupAlDiscoDuro->isEnabled());
    // The tab captions show whole: nothing of the screen lies over them.
    for (Pantalla p : {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::Administracion}) {
        // Each title label must be at least as wide as its size hint, so its caption is not cut
        // short.
        QLabel* t = f->pctOpciones->Titulo(p);
        EXPECT_LE(t->sizeHint().width(), t->width()) << t->text().toStdString();
        // Probes two points 2 px inside opposite corners; on a 100x20 label these are (2,2) and
        // (97,17). childAt must return the label itself, so no sibling covers it.
        for (QPoint esquina : {QPoint(2, 2), QPoint(t->width() - 3, t->height() - 3)})
            EXPECT_EQ(f->childAt(t->mapTo(f, esquina)), t) << t->text().toStdString();
    }

    // Queued before the click because cmdVerLog opens a modal viewer whose own event loop blocks
    // the click; this zero-delay lambda runs inside that loop.
    QTimer::singleShot(0, [&] {
        auto* visor = qobject_cast<frmVerTraza*>(QApplication::activeModalWidget());
        ASSERT_NE(visor, nullptr);
        EXPECT_GT(visor->fGridMesas->Filas(), 1);
        Guardar(visor, "traza-sevilla.png");
        // Clicks 8 px from the left at half height, where the check box sits rather than its text.
        QTest::mouseClick(visor->chkFiltrar, Qt::LeftButton, {}, QPoint(8, visor->chkFiltrar->height() / 2));
        Guardar(visor, "traza-sevilla-filtrada.png");
        // Closing the viewer ends its modal loop, so the cmdVerLog click below returns.
        QTest::mouseClick(visor->cmdVolver, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdVerLog, Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(DemoAdministracion, ConDatosProvisionalesElTipoDeDatosNoQuedaBajoLaBarra) {
    // Marks every JCONTR row of the copied demo database as 'P' before Main starts, so the screen
    // opens on provisional data.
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

// Each message through the program's own dialog, shown, kept as a screenshot when asked and
// answered Aceptar.
class DialogoCaptura : public IDialogoMensaje {
public:
    // Called while the dialog is shown and before Aceptar is clicked; lineas1 keeps each message's
    // first line in order.
    std::function<void(frmMensaje&)> alMostrar;
    QStringList lineas1;
    // The dialog lives on the stack: it is shown, recorded, handed to the hook, answered Aceptar,
    // and destroyed on return.
    void Mostrar() override {
        frmMensaje f;
        f.show();
        lineas1 << f.lblTexto(1)->text();
        if (alMostrar) alMostrar(f);
        QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
    }
};

// The backup to a folder on a disk with no room: the dialog says what the program could not do
// and the system's cause, both whole on the screen.
TEST_F(DemoAdministracion, UnBackupSinSitioDiceLaCausaEnElDialogo) {
    // A small file system mounted under disco/Lleno; if it cannot be mounted, the test is skipped
    // with the reason.
    DiscoPequeno disco(256, entorno.carpeta() + "disco/Lleno");
    if (!disco.Montado())
        GTEST_SKIP() << "the full disk case needs a small file system: " << disco.Motivo().toStdString();
    // The dialog's frame and icons, as the application folder ships them.
    for (const char* carpeta : {"Img/", "IMG/"}) {
        const QString origen = CarpetaAplicacionConstruida() + carpeta;
        QDir().mkpath(entorno.carpeta() + carpeta);
        for (const QString& n : QDir(origen).entryList(QDir::Files))
            QFile::copy(origen + n, entorno.carpeta() + carpeta + n);
    }
    auto volumenes = std::make_shared<VolumenesPrueba>();
    volumenes->volumenes = {{entorno.carpeta() + "disco", "/dev/vda", "", 3}};
    platform::SetVolumes(volumenes);
    modPrincipal::Main(false);
    // Assigned after Main, so it replaces whatever root Main set.
    App().sRutaRaiz = entorno.carpeta() + "disco/";
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Administracion), Qt::LeftButton);
    auto* f = Visible<frmAdministracion>();
    ASSERT_NE(f, nullptr);

    auto dialogo = std::make_shared<DialogoCaptura>();
    dialogo->alMostrar = [](frmMensaje& m) {
        // Only the message whose first line is Msg(740) is checked and saved; any other is just
        // recorded and answered.
        if (m.lblTexto(1)->text() != Msg(740)) return;
        // Every line whole inside the dialog.
        for (int i = 1; i <= 3; ++i) {
            const QLabel* l = m.lblTexto(i);
            EXPECT_LE(l->geometry().right(), m.width()) << i;
            // The label must be at least as tall as its wrapped text needs at its width, or the
            // lower lines would be clipped.
            EXPECT_GE(l->height(), l->heightForWidth(l->width())) << i;
        }
        Guardar(&m, "backup-disco-lleno-sevilla.png");
    };
    App().dialogoMensaje = dialogo;
    ElegirCarpeta("Lleno");
    QTest::mouseClick(f->cmdBackupAlDiscoDuro, Qt::LeftButton);
    // Volumes are reset straight after the click, before any check can end the test.
    platform::SetVolumes(nullptr);

    // Exactly two messages, in this order.
    EXPECT_EQ(dialogo->lineas1, (QStringList{Msg(29), Msg(740)}));
    // Any file left on the full disk, hidden ones included, is a failure named by its file name.
    for (const QString& n : QDir(disco.Carpeta()).entryList(QDir::Files | QDir::Hidden))
        ADD_FAILURE() << n.toStdString();
    // After the failed backup, the screen must be usable again.
    EXPECT_TRUE(f->isEnabled());
}

}  // namespace
