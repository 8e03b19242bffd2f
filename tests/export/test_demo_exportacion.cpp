// The export of the whole Sevilla demo board from the reports screen, opened from the tab
// bar as the program opens it, with the real progress window (kept as a screenshot).
#include "database/clsBaseDatos.h"
#include "export/frmInfAutonomicas.h"
#include "export/modExcel.h"
#include "platform/Volumes.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/frmProgreso.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Progreso.h"
#include "support/DemoPantallas.h"
#include "support/LectorXlsx.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the whole program on the Sevilla demo board; SetUp registers the two screens the tab bar
// opens and replaces the destination dialog.
class DemoExportacion : public PruebaDemoSevilla {
protected:
    // The screens are registered after Arrancar and before Main, so opening the reports tab builds
    // a real frmInfAutonomicas.
    void SetUp() override {
        PrepararDemo();
        Arrancar();
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantallas::Pantalla::Informes, [] { return new frmInfAutonomicas; });
        // Installs the real progress windows, which the test later captures as a screenshot.
        modFunciones::InstalarVentanasProgreso();
        destino = entorno.carpeta() + "Exportado/";
        QDir().mkpath(destino);
        // Stands in for the user's choice of destination: every export goes to the scratch folder
        // as a fixed drive, so the workbook is delivered by a folder copy.
        modExcel::FijarSelectorDestino([this] {
            App().sRutaExportacion = destino;
            App().nTipoUnidadExportacion = platform::kUnidadFija;
        });
    }
    // The hooks are cleared before the base TearDown because the selector captures this, and the
    // progress windows are released before the board is closed.
    void TearDown() override {
        modExcel::FijarSelectorDestino({});
        modExcel::FijarAntesDeReemplazar({});
        App().frmProgreso.reset();
        App().frmCarga.reset();
        PruebaDemoSevilla::TearDown();
    }
    QString destino;
};

// Both sheets must end in a totals row that matches the board's totals in the database.
TEST_F(DemoExportacion, TodaLaProvinciaCuadraConSusTotales) {
    modPrincipal::Main(false);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    // Clicking the tab title opens the reports screen the way the program does, not by
    // constructing it directly.
    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantallas::Pantalla::Informes), Qt::LeftButton);
    auto* f = Visible<frmInfAutonomicas>();
    ASSERT_NE(f, nullptr);
    // Clicks 8 pixels in from the left at half height, on the radio button's indicator.
    QTest::mouseClick(f->optTipo[4], Qt::LeftButton, {}, QPoint(8, f->optTipo[4]->height() / 2));
    QTest::mouseClick(f->cmdSelTodos, Qt::LeftButton);
    ASSERT_TRUE(f->cmdExportar->isEnabled());

    bool ventanaVista = false;
    // The hook runs while the export is still going, so the progress window can be found visible
    // and saved.
    modExcel::FijarAntesDeReemplazar([&](const QString&) {
        if (auto* v = Visible<frmCarga>()) {
            ventanaVista = true;
            Guardar(v, "exportacion-sevilla.png");
        }
    });
    QTest::mouseClick(f->cmdExportar, Qt::LeftButton);
    EXPECT_TRUE(ventanaVista);
    const auto& m = entorno.dialogo().mensajes;
    // Two messages: the confirmation first, then the final one checked here.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].linea1, Msg(516));
    EXPECT_EQ(App().sFicheroExportacion, "DatosEscrutinio_Definitivo_Sevilla.xlsx");
    const LibroXlsx x(destino + App().sFicheroExportacion);

    // Stations fill rows 2 to 2566 and the totals go in row 2567; sheet 2's 108 is 106
    // municipality rows plus the header and totals.
    EXPECT_EQ(x.UltimaFila(1), 2567);
    EXPECT_EQ(x.Celda(1, "A2567").valor, Msg(556));
    EXPECT_EQ(x.UltimaColumna(1, 1), "AA");
    EXPECT_EQ(x.Celda(1, "AA2567").formula, "=SUM(AA2:AA2566)");
    EXPECT_EQ(x.UltimaFila(2), 108);

    // The cached totals of both sheets are the board's totals in the database.
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    // The board's common totals, compared below with the cached totals of the totals rows.
    const Recordset comunes = bd.DameDatosComunes(2, a.nTipEleSel, a.nDisEleSel, 0, 0, QString(), QString());
    ASSERT_TRUE(comunes);
    for (int hoja : {1, 2}) {
        const QString t = hoja == 1 ? "2567" : "108";
        SCOPED_TRACE(hoja);
        EXPECT_EQ(x.Numero(hoja, "E" + t), comunes->Int("CENELE"));
        EXPECT_EQ(x.Numero(hoja, "H" + t), comunes->Int("VOTTOT"));
        EXPECT_EQ(x.Numero(hoja, "K" + t), comunes->Int("VOTNUL"));
        EXPECT_EQ(x.Numero(hoja, "L" + t), comunes->Int("VOTBLA"));
        const Recordset partidos =
            bd.DameDatosCandidaturasEsc(2, a.nTipEleSel, a.nDisEleSel, 0, 0, QString(), QString(), 1, 0, 0);
        ASSERT_TRUE(partidos);
        // Candidatures start at column 13 (M); the demo's 15 candidatures end at column 27 (AA),
        // so c leaves the loop at 28.
        int c = 13;
        for (; !partidos->EOF_(); partidos->MoveNext(), ++c) {
            const QString L = modExcel::DameLetraColumna(c);
            // Each heading is the acronym trimmed of its blanks, in the order the query returns
            // them.
            EXPECT_EQ(x.Celda(hoja, L + "1").valor, partidos->Text("SIGLAS").trimmed());
            EXPECT_EQ(x.Numero(hoja, L + t), partidos->Int("VOTPAR")) << L.toStdString();
        }
        EXPECT_EQ(c, 28);
    }
}

}  // namespace
