// The regional totals screen on the Sevilla demo board with the region's 2018 totals, opened as
// the province chooser opens it, and its print into a PDF file through the settings file.
#include "consultation/RegionAndalucia.h"
#include "consultation/frmTotalComunidad.h"
#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/ImpresoraPrueba.h"
#include "support/DemoPantallas.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DemoComunidad : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        const QString base = PrepararDemo();
        {
            auto db = platform::Database::Open(base, false, false);
            std::map<QString, int> codigos;
            auto rs = db->OpenRecordset("SELECT CODPAR, SIGLAS FROM JPARTI", platform::TipoRecordset::ForwardOnly);
            for (; !rs->EOF_(); rs->MoveNext())
                codigos[rs->Text("SIGLAS").trimmed()] = static_cast<int>(rs->Int("CODPAR"));
            rs->Close();
            db->ExecuteScript("BEGIN;" + RegionAndalucia2018(codigos) + "COMMIT;");
        }
        QFile ini(entorno.carpeta() + "Quelmar.Ini");
        ini.open(QIODevice::Append);
        ini.write("\r\n[IMPRESION]\r\nCarpetaPDF=PDF\r\n");
        ini.close();
        Arrancar();
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantallas::Pantalla::TotalComunidad, [] { return new frmTotalComunidad; });
    }
};

TEST_F(DemoComunidad, LosTotalesDeAndaluciaYSuHojaImpresa) {
    modPrincipal::Main(false);
    ASSERT_TRUE(App().oBaseDatos->HayTotalComunidad());
    // What the chooser's region entry leaves: the first election, the region's province.
    App().nTipEleSel = 5;
    auto* f = qobject_cast<frmTotalComunidad*>(Pantallas::Mostrar(Pantallas::Pantalla::TotalComunidad));
    ASSERT_NE(f, nullptr);
    f->grab().save(Artefactos() + "total-comunidad-sevilla.png");
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "6.541.825");
    ASSERT_GT(f->VSiglas.size(), 5u);
    EXPECT_EQ(f->VSiglas[1]->text(), "PSOE-A");
    EXPECT_EQ(f->VElectos[1]->text(), "33");

    platform::SetSystemPrinter(nullptr);
    QTest::mouseClick(f->cmdImprimirTot, Qt::LeftButton);
    const QStringList pdfs = pdf::Ficheros(entorno.carpeta() + "PDF/");
    ASSERT_EQ(pdfs.size(), 1);
    const auto palabras = pdf::Palabras(pdfs[0]);
    EXPECT_TRUE(pdf::Buscar(palabras, "6.541.825"));
    EXPECT_TRUE(pdf::Buscar(palabras, "PSOE-A"));
    pdf::Imagen(pdfs[0], 1, 60).save(Artefactos() + "total-comunidad-sevilla-hoja.png");
}

}  // namespace
