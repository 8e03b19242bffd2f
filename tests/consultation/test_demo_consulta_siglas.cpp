// The candidature lists of the consultation screen on the Sevilla demo board: a long acronym
// shown in the box ends in "…" and reads whole under the mouse and in the open list.
#include "consultation/frmConAutonomicas.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Pantallas.h"
#include "support/DemoPantallas.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Pantallas::Pantalla;

class DemoConsultaSiglas : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        PrepararDemo();
        Arrancar();
        Pantallas::Registrar(Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantalla::ConAutonomicas, [] { return new frmConAutonomicas; });
    }
};

TEST_F(DemoConsultaSiglas, UnasSiglasLargasSeVenCortadasConMarcaYEnterasEnLaAyuda) {
    modPrincipal::Main(false);
    auto* r = Visible<frmEscAutonomicas>();
    ASSERT_NE(r, nullptr);
    QTest::mouseClick(r->pctOpciones->Titulo(Pantalla::ConAutonomicas), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* f = Visible<frmConAutonomicas>();
    ASSERT_NE(f, nullptr);
    const QString largas = QStringLiteral("RECORTES CERO - M+J - GV");
    for (QComboBox* c : {f->cmbSiglasP1, f->cmbSiglasP2}) {
        SCOPED_TRACE(c->objectName().toStdString());
        auto* lista = dynamic_cast<controles::ListaConMarca*>(c);
        ASSERT_NE(lista, nullptr);
        const int i = c->findText(largas, Qt::MatchStartsWith);
        ASSERT_GT(i, 0);
        c->setCurrentIndex(i);
        const QString mostrado = lista->TextoMostrado();
        EXPECT_TRUE(mostrado.endsWith(QChar(0x2026))) << mostrado.toStdString();
        EXPECT_TRUE(largas.startsWith(mostrado.chopped(1)));
        EXPECT_EQ(c->toolTip(), largas);
        // The open list shows it whole.
        c->showPopup();
        EXPECT_GE(c->view()->visualRect(c->model()->index(i, 0)).width(),
                  c->view()->fontMetrics().horizontalAdvance(largas));
        c->hidePopup();
        // A short one shows as it is, with no tooltip.
        c->setCurrentIndex(c->findText("PP ", Qt::MatchStartsWith));
        EXPECT_EQ(lista->TextoMostrado(), "PP");
        EXPECT_TRUE(c->toolTip().isEmpty());
    }
    f->cmbSiglasP1->setCurrentIndex(f->cmbSiglasP1->findText(largas, Qt::MatchStartsWith));
    Guardar(f, "consulta-sevilla-siglas-largas.png");
}

}  // namespace
