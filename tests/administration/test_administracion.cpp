// The administration screen: what a workstation may do by the state of its database.
#include "administration/frmAdministracion.h"
#include "database/Fixtures.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/servicios/Textos.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Pantallas::Pantalla;

const Pantalla kOtrasPestanas[] = {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::ConAutonomicas,
                                   Pantalla::Actas};

class Administracion : public ::testing::Test {
protected:
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Abrir(const QString& sql, int provinciaIni) {
        raiz.Preparar(sql);
        raiz.EscribirIni(QStringLiteral("[CIRCUNSCRIPCION]\r\nActual=%1\r\n[PROVINCIAS]\r\n41={ACC}\r\n35={ACC}\r\n")
                             .arg(provinciaIni)
                             .toLatin1());
        int r = -1;
        raiz.Abrir(&r);
        ASSERT_EQ(r, 0);
    }
    static void EsperarRestauracionSola(const frmAdministracion& f, bool pestanas) {
        for (QWidget* w : {static_cast<QWidget*>(f.cmdRecuperarDesdeHost), static_cast<QWidget*>(f.cmdRecuperar),
                           static_cast<QWidget*>(f.lblRecuperarDesdeHost), static_cast<QWidget*>(f.lblRecuperar)})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        for (Pantalla p : kOtrasPestanas) {
            EXPECT_EQ(f.pctOpciones->Pestana(p)->isEnabled(), pestanas) << static_cast<int>(p);
            EXPECT_EQ(f.pctOpciones->Titulo(p)->isEnabled(), pestanas) << static_cast<int>(p);
        }
    }

    RaizDatos raiz{false};
};

const char* kJuntaSevilla =
    "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP) "
    "VALUES (5, 1, 41, 0, 'Sevilla', 'D', 'S', 'N');"
    "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT, SWDHON) VALUES (5, 41, 0, 0, 'Sevilla', 'N');";

TEST_F(Administracion, TrasLaIdentificacionSoloSePuedeRecuperar) {
    Abrir("", 0);
    // What the identification leaves in the database object.
    clsBaseDatos& bd = *App().oBaseDatos;
    bd.Provincia = 35;
    bd.NombreProvincia = "Las Palmas";
    bd.Zona = 4;
    bd.NombreZona = "Gran Canaria";
    frmAdministracion f;
    EXPECT_FALSE(f.bDatosCargados);
    EsperarRestauracionSola(f, false);
    EXPECT_EQ(f.lblNombreJunta->text(), modFunciones::DameTextoNombreJunta());
    EXPECT_TRUE(f.lblNombreJunta->text().endsWith("Gran Canaria"));
    EXPECT_EQ(f.lblTitRecuperar->text(), Msg(123));
    EXPECT_EQ(f.lblRecuperar->text(), Msg(276));
}

TEST_F(Administracion, ConLaJuntaDeEstePuestoSeAbrenLasPestanas) {
    Abrir(kJuntaSevilla, 41);
    frmAdministracion f;
    EXPECT_TRUE(f.bDatosCargados);
    EsperarRestauracionSola(f, true);
    EXPECT_EQ(f.lblNombreJunta->text(), "Junta Electoral de Sevilla");
}

TEST_F(Administracion, LaJuntaDeOtroPuestoSoloPuedeRecuperar) {
    Abrir(kJuntaSevilla + QString("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON) VALUES (5, 5, 35, 0);"), 35);
    App().oBaseDatos->Provincia = 41;
    frmAdministracion f;
    EsperarRestauracionSola(f, false);
}

}  // namespace
