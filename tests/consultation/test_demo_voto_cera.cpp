// The votes-from-abroad screen on the Sevilla demo board, reached through the results screen's
// tab, with the demo's invented electors abroad (data/demo/cera), and its printed list as a PDF
// file through the settings file.
#include "consultation/frmVotoCERA.h"
#include "platform/Database.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/ImpresoraPrueba.h"
#include "support/DemoPantallas.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DemoVotoCERA : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        const QString base = PrepararDemo();
        {
            auto db = platform::Database::Open(base, false, false);
            db->ExecuteScript(
                "CREATE TABLE ELECTORES (PAIS VARCHAR(25), VOTOSOLICITADO VARCHAR(1), CODCIR VARCHAR(8), "
                "NOMCIR VARCHAR(50), VOTO INTEGER, CONGRESO INTEGER, SENADO INTEGER, AUTONOMICAS INTEGER, "
                "LOCALES INTEGER, PEUROPEO INTEGER)");
            QFile tabla(CarpetaFuentes() + "data/demo/cera/ELECTORES.tsv");
            ASSERT_TRUE(tabla.open(QIODevice::ReadOnly | QIODevice::Text));
            db->BeginTrans();
            while (!tabla.atEnd()) {
                const QString linea = QString::fromUtf8(tabla.readLine()).trimmed();
                if (linea.isEmpty() || linea.startsWith(u'#')) continue;
                const QStringList c = linea.split(u'\t');
                ASSERT_EQ(c.size(), 6);
                ++paises;
                for (int i = 0; i < c[3].toInt(); ++i)
                    db->Execute("INSERT INTO ELECTORES VALUES (?, ?, ?, ?, ?, 0, 0, -1, 0, 0)",
                                {c[2], i < c[4].toInt() ? "S" : "", c[0], c[1], i < c[5].toInt() ? -1 : 0});
            }
            db->CommitTrans();
        }
        QFile ini(entorno.carpeta() + "Quelmar.Ini");
        ini.open(QIODevice::Append);
        ini.write("\r\n[IMPRESION]\r\nCarpetaPDF=PDF\r\n");
        ini.close();
        Arrancar();
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantallas::Pantalla::VotoCERA, [] { return new frmVotoCERA; });
    }
    size_t paises = 0;
};

TEST_F(DemoVotoCERA, ElTabDelResultadoAbreLaPantallaYSuListaSeImprime) {
    modPrincipal::Main(false);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    QLabel* pestana = resultados->pctOpciones->Titulo(Pantallas::Pantalla::VotoCERA);
    ASSERT_TRUE(pestana->isVisible());
    QTest::mouseClick(pestana, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* f = Visible<frmVotoCERA>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Visible<frmEscAutonomicas>(), nullptr);
    ASSERT_EQ(f->VPartido.size(), paises + 1);
    EXPECT_EQ(f->VPartido[1]->text(), "Alemania");
    EXPECT_EQ(f->VVotos[1]->text(), "301");
    EXPECT_EQ(f->VCenso[1]->text(), "2.140");
    EXPECT_EQ(f->VPctje[1]->text(), "14,07");
    EXPECT_FALSE(f->VScroll1->isHidden());
    f->grab().save(Artefactos() + "voto-cera-sevilla.png");

    platform::SetSystemPrinter(nullptr);
    QTest::mouseClick(f->cmdImprimir, Qt::LeftButton);
    const QStringList pdfs = pdf::Ficheros(entorno.carpeta() + "PDF/");
    ASSERT_EQ(pdfs.size(), 1);
    const auto palabras = pdf::Palabras(pdfs[0]);
    EXPECT_TRUE(pdf::Buscar(palabras, "5.210"));
    EXPECT_TRUE(pdf::Buscar(palabras, "Venezuela"));
    pdf::Imagen(pdfs[0], 1, 60).save(Artefactos() + "voto-cera-sevilla-lista.png");
}

}  // namespace
