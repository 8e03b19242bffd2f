// The board-records screen on the Sevilla demo board, as a tab opens it.
#include "platform/Database.h"
#include "platform/Sistema.h"
#include "records/frmActas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/DemoPantallas.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Fixture over the Sevilla demo: SetUp prepares and starts it, then fixes the clock so the hour
// and day boxes fill the same way on every run; TearDown lets the base fixture close down first
// and only then gives the clock back.
class DemoActas : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        PrepararDemo();
        Arrancar();
        platform::FijarReloj([] { return QDateTime(QDate(2018, 12, 2), QTime(9, 5, 0)); });
    }
    void TearDown() override {
        PruebaDemoSevilla::TearDown();
        platform::FijarReloj({});
    }
};

TEST_F(DemoActas, LaJuntaDeSevillaConSusMiembros) {
    // No screen registered: the entry routine sets the board up and opens nothing.
    modPrincipal::Main(false);
    // Election 5 must be the selected one, so the screen opened below shows this demo board's
    // election.
    ASSERT_EQ(App().nTipEleSel, 5);
    Pantallas::Registrar(Pantallas::Pantalla::Actas, [] { return new frmActas; });
    auto* f = qobject_cast<frmActas*>(Pantallas::Mostrar(Pantallas::Pantalla::Actas));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblNombreJunta->text(), "Junta Electoral de Sevilla");
    EXPECT_FALSE(f->txtProvincia->text().isEmpty());
    // Five characters is an hour written as HH:MM, taken from the clock fixed in SetUp.
    EXPECT_EQ(f->txtHoraIni->text().size(), 5);

    const char* const nombres[] = {"María José Fernández Ruiz", "Antonio Jesús Morales Díaz", "Rocío Sánchez Ortega",
                                   "Francisco Javier Romero Gil", "Manuela Pérez de Guzmán y Álvarez de Toledo"};
    // The index wraps with i % 5, so a screen with more than five member boxes repeats the names
    // instead of reading past the array.
    for (size_t i = 0; i < f->Miembros().size(); ++i)
        f->Miembros()[i].caja->setText(QString::fromUtf8(nombres[i % std::size(nombres)]));
    Guardar(f, "actas-sevilla.png");
}

TEST_F(DemoActas, ConDatosProvisionalesElTipoDeDatosNoQuedaBajoLaBarra) {
    // Every board row of a copy of the demo database is marked 'P' before Main opens it, so the
    // screen starts with provisional data.
    platform::Database::Open(entorno.CopiarDemoSevilla(), false, false)->Execute("UPDATE JCONTR SET TIPDAT = 'P'");
    modPrincipal::Main(false);
    Pantallas::Registrar(Pantallas::Pantalla::Actas, [] { return new frmActas; });
    auto* f = qobject_cast<frmActas*>(Pantallas::Mostrar(Pantallas::Pantalla::Actas));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblTipoDatos->text(), "DATOS PROVISIONALES");
    ComprobarTipoDatosEntero(f, f->pctOpciones);
    // A place as long as the box takes.
    f->txtProvincia->setText(
        QString::fromUtf8("Salón de Plenos de la Excma. Diputación Provincial de Sevilla, planta 1"));
    // The text is 71 characters long and comes back as 60, so the box keeps at most 60 and drops
    // the rest.
    EXPECT_EQ(f->txtProvincia->text().size(), 60);
    Guardar(f, "actas-sevilla-provisionales.png");
}

}  // namespace
