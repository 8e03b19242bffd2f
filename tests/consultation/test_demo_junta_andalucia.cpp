// The demo board over the whole region of Andalusia, as tools/demo.sh prepares it: the province
// chooser that opens it, the region's totals with the published seats, and a province.
#include "consultation/frmTotalComunidad.h"
#include "database/clsBaseDatos.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/frmSelProvincia.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/DemoPantallas.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Pantallas::Pantalla;

class DemoAndalucia : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        entorno.CopiarDemoAndalucia();
        QDir().mkpath(entorno.carpeta() + "Img");
        QFile::copy(CarpetaAplicacionConstruida() + "Img/Banner_6_05.JPG", entorno.carpeta() + "Img/Banner_6_05.JPG");
        Arrancar();
        Pantallas::Registrar(Pantalla::SelProvincia, [] { return new frmSelProvincia; });
        Pantallas::Registrar(Pantalla::TotalComunidad, [] { return new frmTotalComunidad; });
        Pantallas::Registrar(Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
    }
    // The chooser's label of a province code ("99" the region's entry).
    static QLabel* Entrada(frmSelProvincia* f, const QString& tag) {
        for (size_t i = 1; i < f->lblProvincia.size(); ++i)
            if (controles::Tag(f->lblProvincia[i]) == tag) return f->lblProvincia[i];
        return nullptr;
    }
};

TEST_F(DemoAndalucia, ElSelectorLlevaALosEscanosPublicadosDeLaComunidadYACadaProvincia) {
    modPrincipal::Main(false);
    auto* selector = Visible<frmSelProvincia>();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(Visible<frmEscAutonomicas>(), nullptr);
    QStringList entradas;
    for (size_t i = 1; i < selector->lblProvincia.size(); ++i)
        entradas << selector->lblProvincia[i]->text() + "=" + controles::Tag(selector->lblProvincia[i]);
    EXPECT_EQ(entradas, QString::fromUtf8("Almería=4|Cádiz=11|Córdoba=14|Granada=18|Huelva=21|Jaén=23|Málaga=29|"
                                          "Sevilla=41|Total Comunidad Autónoma=99")
                            .split('|'));
    Guardar(selector, "selector-provincias-andalucia.png");

    QTest::mouseClick(Entrada(selector, "99"), Qt::LeftButton);
    QPointer<frmTotalComunidad> f = Visible<frmTotalComunidad>();
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(App().oBaseDatos->Provincia, 99);
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "6.541.825");
    EXPECT_EQ(f->txtDatosComunes[1]->text(), "251");
    EXPECT_EQ(f->txtDatosComunes[2]->text(), "3.699.962");
    // The published seats, and none for any other candidature.
    QStringList escanos;
    int total = 0;
    for (size_t j = 1; j < f->VSiglas.size(); ++j) {
        total += f->VElectos[j]->text().toInt();
        const QLabel* siglas = f->VSiglas[j];  // a cut acronym shows whole as its tooltip
        if (j <= 6)
            escanos << (siglas->toolTip().isEmpty() ? siglas->text() : siglas->toolTip()) + " " +
                           f->VElectos[j]->text();
    }
    EXPECT_EQ(escanos, QString::fromUtf8("PSOE-A 33|PP 26|Cs 21|ADELANTE ANDALUCÍA 17|VOX 12|PACMA  ").split('|'));
    EXPECT_EQ(total, 109);
    EXPECT_EQ(f->VSiglas.size(), 28u);
    Guardar(f, "total-comunidad-andalucia.png");

    // Back to the chooser, and into a province.
    QTest::mouseClick(f->cmdSelProv, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    selector = Visible<frmSelProvincia>();
    ASSERT_NE(selector, nullptr);
    QTest::mouseClick(Entrada(selector, "41"), Qt::LeftButton);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    EXPECT_EQ(App().oBaseDatos->Provincia, 41);
    EXPECT_EQ(App().oBaseDatos->NombreProvincia, "Sevilla");
    EXPECT_EQ(App().nTipEleSel, 5);
    EXPECT_EQ(App().nDisEleSel, 1);
    Guardar(resultados, "resultados-andalucia-sevilla.png");
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
}

}  // namespace
