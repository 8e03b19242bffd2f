// The demo board over the whole region of Andalusia, as tools/demo.sh prepares it: the province
// chooser that opens it, the region's totals with the published seats and its long names marked
// where cut, and a province.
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
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Pantallas::Pantalla;

class DemoAndalucia : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        PrepararDemoAndalucia();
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
    // Each label cut with its whole text under the mouse: "shown => whole".
    static QStringList Cortadas(const std::vector<QLabel*>& etiquetas) {
        QStringList cortadas;
        for (size_t j = 1; j < etiquetas.size(); ++j) {
            const QLabel* l = etiquetas[j];
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
            if (!l->toolTip().isEmpty() && l->toolTip() != l->text()) cortadas << l->text() + " => " + l->toolTip();
        }
        return cortadas;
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

// On the regional totals screen over the whole region, names and acronyms too long for their
// columns end in "…" and read whole under the mouse.
TEST_F(DemoAndalucia, LosNombresCortadosDelTotalDeLaComunidadAcabanEnPuntos) {
    modPrincipal::Main(false);
    App().nTipEleSel = 5;
    auto* f = qobject_cast<frmTotalComunidad*>(Pantallas::Mostrar(Pantalla::TotalComunidad));
    ASSERT_NE(f, nullptr);
    Guardar(f, "total-comunidad-andalucia-nombres.png");
    const QStringList siglas = Cortadas(f->VSiglas), nombres = Cortadas(f->VPartido);
    ASSERT_FALSE(siglas.isEmpty());
    for (const QString& c : siglas + nombres) {
        const QStringList partes = c.split(" => ");
        EXPECT_TRUE(partes[0].endsWith(QChar(0x2026))) << c.toStdString();
        EXPECT_TRUE(partes[1].startsWith(partes[0].chopped(1))) << c.toStdString();
    }
    EXPECT_TRUE(siglas.filter(QRegularExpression("^RECORTES CERO - M.*… => RECORTES CERO - M\\+J - GV$")).size() == 1)
        << siglas.join('\n').toStdString();
}

}  // namespace
