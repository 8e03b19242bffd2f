// The regional totals screen of the demo board over the whole region: names and acronyms too
// long for their columns end in "…" and read whole under the mouse.
#include "consultation/frmTotalComunidad.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/frmSelProvincia.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/DemoPantallas.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using Pantallas::Pantalla;

class DemoAndaluciaNombres : public PruebaDemoSevilla {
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

TEST_F(DemoAndaluciaNombres, LosNombresCortadosDelTotalDeLaComunidadAcabanEnPuntos) {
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
