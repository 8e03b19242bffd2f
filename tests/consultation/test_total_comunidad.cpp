// The regional totals screen as the province chooser's region entry opens it.
#include "consultation/frmTotalComunidad.h"
#include "database/Fixtures.h"
#include "shell/pantallas/Pantallas.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Pantallas::Pantalla;

class TotalComunidad : public ::testing::Test {
protected:
    void SetUp() override {
        raiz.Preparar(
            "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT) VALUES (5, 1, 41, 0, 'Sevilla', 'D');"
            "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT) VALUES (5, 41, 0, 0, 'Sevilla'),"
            " (5, 99, 0, 0, 'Andalucía');");
        raiz.Abrir();
        Pantallas::Limpiar();
        Pantallas::Registrar(Pantalla::TotalComunidad, [] { return new frmTotalComunidad; });
        Pantallas::Registrar(Pantalla::SelProvincia, [this] {
            ++selectores;
            return new QWidget;
        });
        App().sTipoDato = "D";
    }
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pantallas::Limpiar();
    }
    frmTotalComunidad* Mostrar() {
        return qobject_cast<frmTotalComunidad*>(Pantallas::Mostrar(Pantalla::TotalComunidad));
    }
    static bool Cerrada(const QPointer<frmTotalComunidad>& f) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f.isNull();
    }

    RaizDatos raiz{true};
    int selectores = 0;
};

TEST_F(TotalComunidad, TrabajaConLaProvincia99) {
    App().oBaseDatos->Provincia = 41;
    App().nTipEleSel = 5;
    frmTotalComunidad* f = Mostrar();
    EXPECT_EQ(App().oBaseDatos->Provincia, 99);
    EXPECT_EQ(f->nTipEle, 5);
    EXPECT_TRUE(f->bEleccionAutonomica);
    EXPECT_EQ(f->lblNombreJunta->text(), Msg(27));
    EXPECT_EQ(f->lblTipoDatos->text(), Msg(265).toUpper());
}

TEST_F(TotalComunidad, ElTituloSigueALaEleccion) {
    const std::pair<int, QString> casos[] = {
        {3, "Total Estatal - Senado"}, {2, "Total Estatal - Congreso"}, {6, "Total Estatal"}};
    for (const auto& [tipo, titulo] : casos) {
        App().nTipEleSel = tipo;
        QPointer<frmTotalComunidad> f = Mostrar();
        EXPECT_EQ(f->lblNombreJunta->text(), titulo) << tipo;
        EXPECT_FALSE(f->bEleccionAutonomica);
        f->close();
    }
}

TEST_F(TotalComunidad, ProvinciaYSalidaVuelvenAlSelector) {
    App().nTipEleSel = 5;
    QPointer<frmTotalComunidad> f = Mostrar();
    QTest::mouseClick(f->cmdSelProv, Qt::LeftButton);
    EXPECT_EQ(selectores, 1);
    EXPECT_TRUE(Cerrada(f));

    f = Mostrar();
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    EXPECT_EQ(selectores, 2);
    EXPECT_TRUE(Cerrada(f));
    // No confirmation is asked.
    EXPECT_TRUE(raiz.entorno.dialogo().mensajes.empty());
}

}  // namespace
