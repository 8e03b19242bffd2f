// The consultation screen on the Sevilla demo board, reached from the results screen's tab.
#include "consultation/frmConAutonomicas.h"
#include "database/clsBaseDatos.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/DemoPantallas.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Pantallas::Pantalla;

class DemoConsulta : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        PrepararDemo();
        Arrancar();
        Pantallas::Registrar(Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantalla::ConAutonomicas, [] { return new frmConAutonomicas; });
    }
    // Starts the program and opens the consultation from the results screen's tab.
    frmConAutonomicas* Abrir() {
        modPrincipal::Main(false);
        auto* r = Visible<frmEscAutonomicas>();
        if (!r) return nullptr;
        QTest::mouseClick(r->pctOpciones->Titulo(Pantalla::ConAutonomicas), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Visible<frmConAutonomicas>();
    }
    static void Consultar(frmConAutonomicas* f, QLineEdit* campo, const QString& texto) {
        campo->setText(texto);
        QTest::mouseClick(f->cmdVerConsulta, Qt::LeftButton);
    }
    static QStringList Municipios(const frmConAutonomicas* f) {
        QStringList l;
        for (size_t i = 1; i < f->VMunicipio.size(); ++i)
            if (!l.contains(f->VMunicipio[i]->text())) l << f->VMunicipio[i]->text();
        return l;
    }
};

TEST_F(DemoConsulta, PatronesDeNombreYSeccion) {
    frmConAutonomicas* f = Abrir();
    ASSERT_NE(f, nullptr);
    Guardar(f, "consulta-sevilla-inicio.png");
    EXPECT_EQ(f->pctfila.size(), 201u);
    EXPECT_TRUE(f->lblMensaje->isVisible());

    Consultar(f, f->txtMunicipio, QString::fromUtf8("ALCALÁ*"));
    EXPECT_EQ(Municipios(f),
              QStringList({QString::fromUtf8("Alcalá de Guadaíra"), QString::fromUtf8("Alcalá del Río")}));
    EXPECT_FALSE(f->lblMensaje->isVisible());
    Consultar(f, f->txtMunicipio, "ALCALA*");
    EXPECT_EQ(f->pctfila.size(), 1u);
    EXPECT_EQ(f->lblRegistros->text(), Msg(303));

    f->txtMunicipio->clear();
    for (const char* seccion : {"0'1", "1%"}) {
        Consultar(f, f->txtSeccion, QLatin1String(seccion));
        EXPECT_EQ(f->pctfila.size(), 1u) << seccion;
        EXPECT_EQ(f->lblRegistros->text(), Msg(303)) << seccion;
    }
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
}

TEST_F(DemoConsulta, ColumnasDeCandidaturasConSiglasDeCualquierForma) {
    frmConAutonomicas* f = Abrir();
    ASSERT_NE(f, nullptr);
    const int recortes = f->cmbSiglasP1->findText("RECORTES CERO", Qt::MatchStartsWith);
    ASSERT_GT(recortes, 0);
    f->cmbSiglasP1->setCurrentIndex(recortes);
    f->cmbSiglasP2->setCurrentIndex(recortes);
    for (int k : {0, 1, 2, 5, 8, 9, 10}) QTest::mouseClick(f->chkVerValor[static_cast<size_t>(k)], Qt::LeftButton);
    f->txtMunicipio->setText(QString::fromUtf8("ALCALÁ*"));
    f->cmbOperador[5]->setCurrentIndex(4);  // >=
    f->txtDatosComunes[5]->setText("50");
    QTest::mouseClick(f->cmdVerConsulta, Qt::LeftButton);
    Guardar(f, "consulta-sevilla-columnas.png");
    ASSERT_GT(f->QAdicional.size(), 2u);
    EXPECT_EQ(f->cmbSiglasP1->itemText(recortes).trimmed(), "RECORTES CERO - M+J - GV");
    // Wider than its column: cut with an ellipsis, whole in the tooltip.
    EXPECT_EQ(f->QAdicional[1]->toolTip(), "RECORTESCEROMJGV");
    EXPECT_EQ(f->QAdicional[2]->toolTip(), "P2RECORTESCEROMJGV");
    EXPECT_TRUE(f->QAdicional[1]->text().endsWith(QChar(0x2026)));
    EXPECT_GT(f->pctfila.size(), 1u);
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());

    // A double-click takes the station to the results screen.
    const QString seccion = f->oResultado.aFilas[0].CodSec;
    QTest::mouseDClick(f->VMunicipio[1], Qt::LeftButton);
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(Visible<frmEscAutonomicas>(), nullptr);
    EXPECT_EQ(App().sCodSecSel, seccion);
}

}  // namespace
