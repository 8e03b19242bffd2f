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
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Drives the quotient list frmCoeficientes, the per-party quotient table frmCoefPartidos and the
// tie dialog frmDeshacerEmpate on the Sevilla demo board, after the results screen has been opened
// the way the program opens it. DemoCocientes marks the constituency totals as not summed and
// presses the update button in SetUp, then creates ties by editing JCOCIEN directly through
// EmpatarUltimoEscano. DemoEmpate switches the board to provisional data and creates the tie by
// typing votes at a station, answering the nested modal screens through AlAbrirse. Escanos reads
// the stored seats of CODPAR 1 and 2 to show where the tied seat went. Each screen is saved with
// Guardar.
class DemoCocientes : public PruebaDemoSevilla {
protected:
    // The demo board with its constituency row not summed, on the results screen after the
    // constituency update.
    void SetUp() override {
        const QString base = PrepararDemo();
        // The flag is written to the board file before Arrancar, so the program reads the
        // constituency totals as not yet summed.
        platform::Database::Open(base, false, false)->Execute("UPDATE JTOTCO SET SWDHON = 'S' WHERE DISELE <> 0");
        Arrancar();
        // The factory must be registered before Main, because Main opens this screen by its enum.
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        modPrincipal::Main(false);
        f = Visible<frmEscAutonomicas>();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->nNivel, 2);
        ASSERT_TRUE(f->cmdActualizarTot->isVisible() && f->cmdActualizarTot->isEnabled());
        // The click runs the constituency update. SetUp only continues if the last message shown
        // is Msg(42).
        QTest::mouseClick(f->cmdActualizarTot, Qt::LeftButton);
        ASSERT_FALSE(entorno.dialogo().mensajes.empty());
        ASSERT_EQ(entorno.dialogo().mensajes.back().linea1, Msg(42));
    }
    // The last seat's quotient copied onto the next candidature's quotient of the same divisor;
    // the divisor and the value of the tie.
    std::pair<QVariant, QVariant> EmpatarUltimoEscano() {
        platform::Database& db = *App().oBaseDatos->Motor();
        // The selected quotient with the lowest VALOR is the one that won the last seat.
        auto ultimo = db.OpenRecordset(
            "SELECT CODPAR, IDCOCIENTE, VALOR, VOTPAR FROM JCOCIEN WHERE SELECCIONADO = -1 ORDER BY VALOR LIMIT 1",
            TipoRecordset::ForwardOnly);
        EXPECT_FALSE(ultimo->EOF_());
        const QVariant divisor = ultimo->Field("IDCOCIENTE"), valor = ultimo->Field("VALOR");
        // Among the unselected quotients with the same divisor, the subquery picks the other party
        // whose value is highest. That party's row then gets the last seat's value and votes, so
        // the first quotient left out ties with the last one taken.
        db.Execute(
            "UPDATE JCOCIEN SET VALOR = ?, VOTPAR = ? WHERE SELECCIONADO = 0 AND IDCOCIENTE = ? AND CODPAR = "
            "(SELECT CODPAR FROM JCOCIEN WHERE SELECCIONADO = 0 AND IDCOCIENTE = ? AND CODPAR <> ? "
            "ORDER BY VALOR DESC LIMIT 1)",
            {valor, ultimo->Field("VOTPAR"), divisor, divisor, ultimo->Field("CODPAR")});
        // The divisor and the value together identify both tied rows for callers that swap them.
        return {divisor, valor};
    }
    frmEscAutonomicas* f = nullptr;
};

TEST_F(DemoCocientes, LaListaYLaTablaDeSevilla) {
    const EstadoAplicacion& a = App();
    frmCoeficientes c;
    // The middle argument is passed as 0 and the constituency comes from the application state, as
    // in every Cargar call here.
    c.Cargar(a.nTipEleSel, 0, a.nDisEleSel);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    Guardar(&c, "cocientes-sevilla.png");
    EXPECT_EQ(c.lblPorExc->text(), "3,00");
    EXPECT_EQ(c.lblVotVal->text(), "890.790");
    EXPECT_EQ(c.lblVotMin->text(), "26.724");
    // Eighteen quotients, all selected, fit without the scroll bar and without the tie text.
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
    // celda runs through the table's cells across all parties in order, starting at 1.
    size_t celda = 1;
    for (const auto& p : t.aPartidos) {
        celdas.push_back(static_cast<int>(p.aValores.size()));
        int n = 0;
        for (size_t k = 0; k < p.aValores.size(); ++k, ++celda) n += t.VCociente[celda]->font().bold() ? 1 : 0;
        negritas.push_back(n);
    }
    EXPECT_EQ(celdas, (std::vector<int>{7, 5, 4, 4, 3}));
    // Each party has one more cell than bold cells. The bold cells add up to 6+4+3+3+2 = 18,
    // matching the 18 selected quotients above.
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
    // The tied quotient adds a 19th row, marked with "    (*)" after its acronym.
    ASSERT_EQ(c.aCocientes.size(), 19u);
    EXPECT_TRUE(c.aCocientes.back().sSiglas.endsWith("    (*)"));
    EXPECT_TRUE(c.lblTxtEmpate->isVisible());
    EXPECT_TRUE(c.cmdDeshacerEmpate->isVisible());

    // These static fields are set before the dialog is built and shown.
    frmDeshacerEmpate::nCodProDE = a.oBaseDatos->Provincia;
    frmDeshacerEmpate::nDisEleDE = a.nDisEleSel;
    frmDeshacerEmpate e;
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    Guardar(&e, "empate-sevilla.png");
    ASSERT_EQ(e.optSiglas.size(), 3u);
    // Three options are offered, and the one at index 1 starts checked.
    EXPECT_TRUE(e.optSiglas[1]->isChecked());
}

// Answers the next modal dialog once it shows, inside its own event loop.
void AlAbrirse(std::function<void(QWidget*)> respuesta) {
    // singleShot(0) fires only when an event loop runs. The modal's own exec loop is that loop, so
    // activeModalWidget is the dialog that has just opened. An ASSERT in the lambda only leaves
    // the lambda.
    QTimer::singleShot(0, [respuesta] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        respuesta(d);
    });
}

// The measured trial: on a provisional copy, Cs raised at 99-001-U (294 to 10.239 votes, electors
// to match) to tie with ADELANTE ANDALUCÍA at 168.290 for the last seat, the seat given to
// ADELANTE by hand, then every update of the screen.
class DemoEmpate : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        const QString base = PrepararDemo();
        // Provisional data makes station figures editable, so the tie can be created by typing.
        platform::Database::Open(base, false, false)->Execute("UPDATE JCONTR SET TIPDAT = 'P'");
        Arrancar();
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        modPrincipal::Main(false);
        f = Visible<frmEscAutonomicas>();
        ASSERT_NE(f, nullptr);
        // The window must be active for the typed keys to reach it.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    // Seats of Cs and ADELANTE ANDALUCÍA in a totals row.
    static QString Escanos(int disele) {
        return App()
            .oBaseDatos->Motor()
            ->Scalar(QStringLiteral("SELECT group_concat(CANPAR, ' ') FROM (SELECT CANPAR FROM JTOTPA WHERE TIPELE = 5 "
                                    "AND DISELE = %1 AND CODPAR IN (1, 2) ORDER BY CODPAR)")
                         .arg(disele))
            .toString();
    }
    frmEscAutonomicas* f = nullptr;
};

TEST_F(DemoEmpate, ElEscanoDadoAAdelanteSigueTrasCadaActualizacion) {
    EstadoAplicacion& a = App();
    f->lstMunicipios->setCurrentRow(Fila(f->lstMunicipios, "Residentes Ausentes Sevilla"));
    f->lstMesas->setCurrentRow(Fila(f->lstMesas, "99-001 -U"));
    ASSERT_EQ(f->nNivel, 0);
    ASSERT_EQ(f->VSiglas[1]->text(), "Cs");
    f->TVotos[1]->setFocus(Qt::TabFocusReason);
    // Tab focus selects the whole box in a QLineEdit, so 10239 replaces the old votes. Row 5 is
    // then replaced explicitly.
    QTest::keyClicks(f->TVotos[1], "10239");
    f->txtDatosComunes[5]->setFocus(Qt::TabFocusReason);
    f->txtDatosComunes[5]->selectAll();
    QTest::keyClicks(f->txtDatosComunes[5], "11255");
    QTest::mouseClick(f->cmdModificar, Qt::LeftButton);
    // Modificar must have stored everything typed before the totals are updated.
    ASSERT_FALSE(f->HayCifrasSinGrabar());

    // The constituency updated: Cs and ADELANTE tie at 168.290 for the last seat, Cs holds it.
    f->lstMunicipios->setCurrentRow(0);
    ASSERT_EQ(f->nNivel, 2);
    QTest::mouseClick(f->cmdActualizarTot, Qt::LeftButton);
    // The first count is CODPAR 1's seats and the second CODPAR 2's.
    ASSERT_EQ(Escanos(1), "4 3");
    ASSERT_TRUE(a.oBaseDatos->HayEmpate(a.nTipEleSel, a.oBaseDatos->Provincia, a.nDisEleSel));

    // The answers are queued before each click, because each click blocks in a modal loop until
    // its dialog closes. The outer handler queues the tie dialog's answer before pressing
    // cmdDeshacerEmpate, then leaves the quotient screen.
    AlAbrirse([this](QWidget* d) {
        auto* c = qobject_cast<frmCoeficientes*>(d);
        ASSERT_NE(c, nullptr);
        AlAbrirse([this](QWidget* e) {
            auto* empate = qobject_cast<frmDeshacerEmpate*>(e);
            ASSERT_NE(empate, nullptr);
            ASSERT_EQ(empate->optSiglas.size(), 3u);
            QRadioButton* adelante = empate->optSiglas[2];
            ASSERT_EQ(adelante->text(), QString::fromUtf8("ADELANTE ANDALUCÍA"));
            // The click lands 8 pixels in, on the radio button's indicator, half-way down.
            QTest::mouseClick(adelante, Qt::LeftButton, {}, QPoint(8, adelante->height() / 2));
            Guardar(empate, "empate-sevilla-adelante.png");
            QTest::mouseClick(empate->btnAceptar, Qt::LeftButton);
        });
        QTest::mouseClick(c->cmdDeshacerEmpate, Qt::LeftButton);
        QTest::mouseClick(c->cmdVolver, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdCoeficientes, Qt::LeftButton);
    // Undoing the tie rewrites both the constituency row and the province row (DISELE 0).
    EXPECT_EQ(Escanos(1), "3 4");
    EXPECT_EQ(Escanos(0), "3 4");

    // The constituency's update again, then the province's: the seat stays with ADELANTE.
    QTest::mouseClick(f->cmdActualizarTot, Qt::LeftButton);
    EXPECT_EQ(Escanos(1), "3 4");
    Guardar(f, "resultados-sevilla-empate-resuelto.png");
    f->close();
    // With no constituency or municipality selected, reopening the screen lands at the province,
    // level 3.
    a.nDisEleSel = 0;
    a.nCodMunSel = 0;
    f = qobject_cast<frmEscAutonomicas*>(Pantallas::Mostrar(Pantallas::Pantalla::EscAutonomicas));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nNivel, 3);
    ASSERT_TRUE(f->cmdActualizarTotPro->isEnabled());
    QTest::mouseClick(f->cmdActualizarTotPro, Qt::LeftButton);
    EXPECT_EQ(Escanos(1), "3 4");
    EXPECT_EQ(Escanos(0), "3 4");
    Guardar(f, "resultados-sevilla-empate-provincia.png");
    // The log holds exactly one tie line, naming the constituency and the party given the seat.
    EXPECT_EQ(a.oBaseDatos->Motor()
                  ->Scalar("SELECT group_concat(TRAZA, ' / ') FROM LOG_SISTEMA WHERE TRAZA LIKE '%mpate%'")
                  .toString(),
              QString::fromUtf8("Circunscripción: 1. Deshacer empate. Cargo asignado a ADELANTE ANDALUCÍA"));
}

// The seat of the tie given to the other candidature: ADELANTE ANDALUCÍA's quotient is the one
// left tied, its acronym cut so that the tie mark shows.
TEST_F(DemoCocientes, UnEmpateConSiglasLargasEnSevilla) {
    EstadoAplicacion& a = App();
    const auto [divisor, valor] = EmpatarUltimoEscano();
    // -1 - SELECCIONADO swaps the flag on the two tied rows: 0 becomes -1 and -1 becomes 0, so the
    // seat moves to the other party.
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
    // The cut acronym still keeps its tie mark and fits in its label, and the tooltip carries the
    // full text.
    EXPECT_LE(QFontMetrics(siglas->font()).horizontalAdvance(siglas->text()), siglas->width());
    EXPECT_EQ(siglas->toolTip(), c.aCocientes.back().sSiglas);
}

}  // namespace
