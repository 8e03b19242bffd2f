// The quotient screens and the tie screen on the Sevilla demo board, after its constituency
// update from the results screen; their screenshots go to build/artefactos/.
#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "results/frmCoefPartidos.h"
#include "results/frmCoeficientes.h"
#include "results/frmDeshacerEmpate.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/Pantallas.h"
#include "support/DemoPantallas.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

class DemoCocientes : public PruebaDemoSevilla {
protected:
    // The demo board with its constituency row not summed, on the results screen after the
    // constituency update.
    void SetUp() override {
        const QString base = PrepararDemo();
        platform::Database::Open(base, false, false)->Execute("UPDATE JTOTCO SET SWDHON = 'S' WHERE DISELE <> 0");
        Arrancar();
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        modPrincipal::Main(false);
        f = Visible<frmEscAutonomicas>();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->nNivel, 2);
        ASSERT_TRUE(f->cmdActualizarTot->isVisible() && f->cmdActualizarTot->isEnabled());
        QTest::mouseClick(f->cmdActualizarTot, Qt::LeftButton);
        ASSERT_FALSE(entorno.dialogo().mensajes.empty());
        ASSERT_EQ(entorno.dialogo().mensajes.back().linea1, Msg(42));
    }
    // The last seat's quotient copied onto the next candidature's quotient of the same divisor;
    // the divisor and the value of the tie.
    std::pair<QVariant, QVariant> EmpatarUltimoEscano() {
        platform::Database& db = *App().oBaseDatos->Motor();
        auto ultimo = db.OpenRecordset(
            "SELECT CODPAR, IDCOCIENTE, VALOR, VOTPAR FROM JCOCIEN WHERE SELECCIONADO = -1 ORDER BY VALOR LIMIT 1",
            TipoRecordset::ForwardOnly);
        EXPECT_FALSE(ultimo->EOF_());
        const QVariant divisor = ultimo->Field("IDCOCIENTE"), valor = ultimo->Field("VALOR");
        db.Execute(
            "UPDATE JCOCIEN SET VALOR = ?, VOTPAR = ? WHERE SELECCIONADO = 0 AND IDCOCIENTE = ? AND CODPAR = "
            "(SELECT CODPAR FROM JCOCIEN WHERE SELECCIONADO = 0 AND IDCOCIENTE = ? AND CODPAR <> ? "
            "ORDER BY VALOR DESC LIMIT 1)",
            {valor, ultimo->Field("VOTPAR"), divisor, divisor, ultimo->Field("CODPAR")});
        return {divisor, valor};
    }
    frmEscAutonomicas* f = nullptr;
};

TEST_F(DemoCocientes, LaListaYLaTablaDeSevilla) {
    const EstadoAplicacion& a = App();
    frmCoeficientes c;
    c.Cargar(a.nTipEleSel, 0, a.nDisEleSel);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    Guardar(&c, "cocientes-sevilla.png");
    EXPECT_EQ(c.lblPorExc->text(), "3,00");
    EXPECT_EQ(c.lblVotVal->text(), "890.790");
    EXPECT_EQ(c.lblVotMin->text(), "26.724");
    ASSERT_EQ(c.aCocientes.size(), 18u);
    EXPECT_EQ(c.VCociente[18]->text(), "42.072,50");
    for (const auto& fila : c.aCocientes) EXPECT_TRUE(fila.bSeleccionado) << fila.sSiglas.toStdString();
    EXPECT_FALSE(c.lblTxtEmpate->isVisible());
    EXPECT_FALSE(c.VScroll1->isVisible());

    frmCoefPartidos t;
    t.Cargar(a.nTipEleSel, 0, a.nDisEleSel);
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    Guardar(&t, "tabla-cocientes-sevilla.png");
    ASSERT_EQ(t.aPartidos.size(), 5u);
    std::vector<int> celdas, negritas;
    size_t celda = 1;
    for (const auto& p : t.aPartidos) {
        celdas.push_back(static_cast<int>(p.aValores.size()));
        int n = 0;
        for (size_t k = 0; k < p.aValores.size(); ++k, ++celda) n += t.VCociente[celda]->font().bold() ? 1 : 0;
        negritas.push_back(n);
    }
    EXPECT_EQ(celdas, (std::vector<int>{7, 5, 4, 4, 3}));
    EXPECT_EQ(negritas, (std::vector<int>{6, 4, 3, 3, 2}));
    EXPECT_EQ(t.VSiglas[1]->text(), "PSOE-A");
}

TEST_F(DemoCocientes, UnEmpateEnSevilla) {
    EstadoAplicacion& a = App();
    EmpatarUltimoEscano();
    a.sTipoDato = "S";

    frmCoeficientes c;
    c.Cargar(a.nTipEleSel, 0, a.nDisEleSel);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    Guardar(&c, "cocientes-empate-sevilla.png");
    ASSERT_EQ(c.aCocientes.size(), 19u);
    EXPECT_TRUE(c.aCocientes.back().sSiglas.endsWith("    (*)"));
    EXPECT_TRUE(c.lblTxtEmpate->isVisible());
    EXPECT_TRUE(c.cmdDeshacerEmpate->isVisible());

    frmDeshacerEmpate::nCodProDE = a.oBaseDatos->Provincia;
    frmDeshacerEmpate::nDisEleDE = a.nDisEleSel;
    frmDeshacerEmpate e;
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    Guardar(&e, "empate-sevilla.png");
    ASSERT_EQ(e.optSiglas.size(), 3u);
    EXPECT_TRUE(e.optSiglas[1]->isChecked());
}

// The seat of the tie given to the other candidature: ADELANTE ANDALUCÍA's quotient is the one
// left tied, its acronym cut so that the tie mark shows.
TEST_F(DemoCocientes, UnEmpateConSiglasLargasEnSevilla) {
    EstadoAplicacion& a = App();
    const auto [divisor, valor] = EmpatarUltimoEscano();
    a.oBaseDatos->Motor()->Execute(
        "UPDATE JCOCIEN SET SELECCIONADO = -1 - SELECCIONADO WHERE IDCOCIENTE = ? AND VALOR = ?", {divisor, valor});
    a.sTipoDato = "S";

    frmCoeficientes c;
    c.Cargar(a.nTipEleSel, 0, a.nDisEleSel);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    Guardar(&c, "cocientes-empate-siglas-largas-sevilla.png");
    ASSERT_EQ(c.aCocientes.size(), 19u);
    ASSERT_EQ(c.aCocientes.back().sSiglas, QString::fromUtf8("ADELANTE ANDALUCÍA    (*)"));
    const QLabel* siglas = c.VSiglas.back();
    EXPECT_TRUE(siglas->text().endsWith("    (*)"));
    EXPECT_LE(QFontMetrics(siglas->font()).horizontalAdvance(siglas->text()), siglas->width());
    EXPECT_EQ(siglas->toolTip(), c.aCocientes.back().sSiglas);
}

}  // namespace
