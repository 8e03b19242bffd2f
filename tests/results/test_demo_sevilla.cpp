// The results screen on the Sevilla demo board, opened as the program opens it.
#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/DemoPantallas.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DemoSevilla : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        PrepararDemo();
        Arrancar();
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
    }
    frmEscAutonomicas* Pantalla() { return Visible<frmEscAutonomicas>(); }
    static int Fila(const QListWidget* l, const QString& texto) {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == texto) return i;
        return -1;
    }
    // The demo board as provisional data, open at station 1-002 -A of Alcalá de Guadaíra.
    frmEscAutonomicas* AbrirMesaProvisional() {
        platform::Database::Open(entorno.CopiarDemoSevilla(), false, false)->Execute("UPDATE JCONTR SET TIPDAT = 'P'");
        modPrincipal::Main(false);
        frmEscAutonomicas* f = Pantalla();
        if (!f) return nullptr;
        f->lstMunicipios->setCurrentRow(Fila(f->lstMunicipios, QString::fromUtf8("Alcalá de Guadaíra")));
        f->lstMesas->setCurrentRow(Fila(f->lstMesas, "1-002 -A"));
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
};

TEST_F(DemoSevilla, AbreEnElTotalDeLaCircunscripcion) {
    modPrincipal::Main(false);
    frmEscAutonomicas* f = Pantalla();
    ASSERT_NE(f, nullptr);
    Guardar(f, "resultados-sevilla-total.png");
    EXPECT_EQ(f->nNivel, 2);
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "1.539.899");
    ASSERT_GT(f->VSiglas.size(), 1u);
    EXPECT_EQ(f->VSiglas[1]->text(), "PSOE-A");
    EXPECT_EQ(f->VElectos[1]->text(), "6");
    // The longest acronym is cut with "…" and shows whole under the mouse.
    const QString largas = QString::fromUtf8("ADELANTE ANDALUCÍA");
    const auto aa =
        std::find_if(f->VSiglas.begin() + 1, f->VSiglas.end(), [&](const QLabel* l) { return l->toolTip() == largas; });
    ASSERT_NE(aa, f->VSiglas.end());
    EXPECT_TRUE((*aa)->text().endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetrics((*aa)->font()).horizontalAdvance((*aa)->text()), (*aa)->width());
}

TEST_F(DemoSevilla, UnaMesaDeAlcalaDeGuadairaConSusCifrasYVotos) {
    modPrincipal::Main(false);
    frmEscAutonomicas* f = Pantalla();
    ASSERT_NE(f, nullptr);
    const int municipio = Fila(f->lstMunicipios, QString::fromUtf8("Alcalá de Guadaíra"));
    ASSERT_GT(municipio, 0);
    f->lstMunicipios->setCurrentRow(municipio);
    ASSERT_EQ(f->nNivel, 1);
    Guardar(f, "resultados-sevilla-municipio.png");
    // A municipality has no seats: no column, nor a "0" anywhere in it.
    EXPECT_FALSE(f->QElectos->isVisible());
    for (size_t j = 1; j < f->VElectos.size(); ++j) EXPECT_FALSE(f->VElectos[j]->isVisible()) << j;

    const int mesa = Fila(f->lstMesas, "1-002 -A");
    ASSERT_GT(mesa, 0);
    QTest::mouseClick(f->lstMesas->viewport(), Qt::LeftButton, {},
                      f->lstMesas->visualItemRect(f->lstMesas->item(mesa)).center());
    ASSERT_EQ(f->nNivel, 0);
    Guardar(f, "resultados-sevilla-mesa.png");
    EXPECT_EQ(App().sCodSecSel, "002 ");
    const QString campos[] = {"CENELE", "CERTIF", "CERCOR", "VOTTOT", "VOTINT", "VOTELE", "VOTNUL", "VOTBLA"};
    const QString clave =
        " FROM JMESCO WHERE TIPELE = 5 AND CODMUN = 4 AND DISMUN = 1 AND CODSEC = '002 ' AND CODMES = 'A'";
    for (int i = 0; i < 8; ++i) {
        const QVariant v = App().oBaseDatos->Motor()->Scalar("SELECT " + campos[i] + clave);
        EXPECT_EQ(f->txtDatosComunes[i]->text(), QString::number(v.toInt())) << campos[i].toStdString();
    }
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "466");
    auto rs = App().oBaseDatos->Motor()->OpenRecordset(
        "SELECT VOTPAR FROM JMESPA WHERE TIPELE = 5 AND CODMUN = 4 AND DISMUN = 1 AND CODSEC = '002 '"
        " AND CODMES = 'A' ORDER BY ORDPRE",
        platform::TipoRecordset::ForwardOnly);
    size_t j = 1;
    for (; !rs->EOF_(); rs->MoveNext(), ++j) {
        ASSERT_LT(j, f->VVotos.size());
        // Definitive data: the votes are read-only text.
        EXPECT_TRUE(f->VVotos[j]->isVisible());
        EXPECT_EQ(f->VVotos[j]->text(), QString::number(rs->Int("VOTPAR"))) << j;
    }
    EXPECT_EQ(j, f->VVotos.size());
    EXPECT_GT(j, 10u);
}

TEST_F(DemoSevilla, UnaMesaEnEntradaConCifrasTecleadas) {
    frmEscAutonomicas* f = AbrirMesaProvisional();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nNivel, 0);
    ASSERT_TRUE(f->TVotos[1]->isVisible());
    f->txtDatosComunes[4]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->txtDatosComunes[4], "3");
    f->TVotos[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->TVotos[2], "99");
    f->TVotos[3]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(f->HayCifrasSinGrabar());
    EXPECT_TRUE(f->cmdModificar->isEnabled());
    EXPECT_FALSE(f->pctMesas->isEnabled());
    EXPECT_EQ(f->txtDatosComunes[3]->text(), QString::number(f->aDatosComunes[5].nValor + 3));
    Guardar(f, "resultados-sevilla-entrada.png");
}

TEST_F(DemoSevilla, ElPanelDeObservacionesDeUnaMesa) {
    frmEscAutonomicas* f = AbrirMesaProvisional();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->cmdObservaciones->isVisible());
    QTest::mouseClick(f->cmdObservaciones, Qt::LeftButton);
    ASSERT_TRUE(f->pctBaseObservaciones->isVisible());
    QTest::keyClicks(f->txtObservaciones, "Se abre la mesa a las 9:05 con un interventor.");
    Guardar(f, "resultados-sevilla-observaciones.png");
    QTest::mouseClick(f->cmdGrabarObs, Qt::LeftButton);
    EXPECT_FALSE(f->pctBaseObservaciones->isVisible());
    Recordset rs = App().oBaseDatos->DameObservMesa(5, 0, 4, 1, "002 ", "A");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Text("OBSERVACION"), "Se abre la mesa a las 9:05 con un interventor.");
}

}  // namespace
