// The consultation screen on the Sevilla demo board, reached from the results screen's tab.
#include "consultation/frmConAutonomicas.h"
#include "database/clsBaseDatos.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/DemoPantallas.h"
#include "support/Soporte.h"

#include <QAbstractItemView>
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

// A long acronym in the candidature lists ends in "…" in the box and reads whole under the
// mouse and in the open list.
TEST_F(DemoConsulta, UnasSiglasLargasSeVenCortadasConMarcaYEnterasEnLaAyuda) {
    frmConAutonomicas* f = Abrir();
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
