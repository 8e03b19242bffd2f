// The administration screen: what a workstation may do by the state of its database, the
// panels by election, the two scrutiny options, captions and language, exit and the trace.
#include "administration/frmAdministracion.h"
#include "administration/frmVerTraza.h"
#include "database/Fixtures.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Pantallas::Pantalla;

// The four tabs that lead to other screens; their enabled state follows the database, while the
// Administracion tab is checked on its own.
const Pantalla kOtrasPestanas[] = {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::ConAutonomicas,
                                   Pantalla::Actas};

// Fixture that fills a fresh database, writes the ini file the opening reads and opens it, then
// builds the screen in each test.
class Administracion : public ::testing::Test {
protected:
    // Closing every window and then flushing deferred deletes destroys forms closed with
    // WA_DeleteOnClose or deleteLater before the next test builds its own.
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The sql fills the tables and the ini sets the current circumscription to provinciaIni. Both
    // must be in place before raiz.Abrir, which must report 0.
    void Abrir(const QString& sql, int provinciaIni) {
        raiz.Preparar(sql);
        raiz.EscribirIni(QStringLiteral("[CIRCUNSCRIPCION]\r\nActual=%1\r\n[PROVINCIAS]\r\n41={ACC}\r\n35={ACC}\r\n")
                             .arg(provinciaIni)
                             .toLatin1());
        int r = -1;
        raiz.Abrir(&r);
        ASSERT_EQ(r, 0);
    }
    // Both restore options, from the host and local, stay enabled in every state. Both the body
    // and the title of each other tab must match pestanas.
    static void EsperarRestauracionSola(const frmAdministracion& f, bool pestanas) {
        for (QWidget* w : {static_cast<QWidget*>(f.cmdRecuperarDesdeHost), static_cast<QWidget*>(f.cmdRecuperar),
                           static_cast<QWidget*>(f.lblRecuperarDesdeHost), static_cast<QWidget*>(f.lblRecuperar)})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        for (Pantalla p : kOtrasPestanas) {
            EXPECT_EQ(f.pctOpciones->Pestana(p)->isEnabled(), pestanas) << static_cast<int>(p);
            EXPECT_EQ(f.pctOpciones->Titulo(p)->isEnabled(), pestanas) << static_cast<int>(p);
        }
    }
    // A reference, so tests can clear the recorded dialog messages between passes as well as read
    // them.
    std::vector<MensajeMostrado>& mensajes() { return raiz.entorno.dialogo().mensajes; }
    // Reads the first column of the first row through the application's own engine, which lets a
    // test see what the screen wrote.
    QString Celda(const char* sql) { return App().oBaseDatos->Motor()->Scalar(QString::fromLatin1(sql)).toString(); }

    RaizDatos raiz{false};
};

// One board row for election 5 in province 41 and one total row whose SWDHON is 'N'. Tests append
// an UPDATE to 'S' for a total that still waits to be summed.
const char* kJuntaSevilla =
    "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP) "
    "VALUES (5, 1, 41, 0, 'Sevilla', 'D', 'S', 'N');"
    "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT, SWDHON) VALUES (5, 41, 0, 0, 'Sevilla', 'N');";

// With nothing in JCONTR the screen loads no data, only the restore options and the board's name
// are usable, and that name comes from the zone set here.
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

// The ini's province 41 matches the board row, so data loads and the other tabs open.
TEST_F(Administracion, ConLaJuntaDeEstePuestoSeAbrenLasPestanas) {
    Abrir(kJuntaSevilla, 41);
    frmAdministracion f;
    EXPECT_TRUE(f.bDatosCargados);
    EsperarRestauracionSola(f, true);
    EXPECT_EQ(f.lblNombreJunta->text(), "Junta Electoral de Sevilla");
}

// The ini names province 35 while the database object is forced to 41. Both provinces have board
// rows.
TEST_F(Administracion, LaJuntaDeOtroPuestoSoloPuedeRecuperar) {
    Abrir(kJuntaSevilla + QString("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON) VALUES (5, 5, 35, 0);"), 35);
    App().oBaseDatos->Provincia = 41;
    frmAdministracion f;
    // Another province of this workstation's board: its tabs still lead to the other screens.
    EsperarRestauracionSola(f, true);
}

// Every option by the state of the database: which board it holds and whether a total waits.
struct CasoEstado {
    // Used as the suffix of each generated test name.
    const char* nombre;
    QString sql;
    // Written to the ini as the current circumscription.
    int provinciaIni;
    // habilitado is expected of every data option and tab, and actualizar of the update option
    // alone.
    bool habilitado, actualizar;
};

// Reuses Abrir and the rest of the Administracion fixture for each CasoEstado value.
class EstadoOpciones : public Administracion, public ::testing::WithParamInterface<CasoEstado> {};

TEST_P(EstadoOpciones, CadaOpcionSegunElEstadoDeLaBase) {
    const CasoEstado& c = GetParam();
    Abrir(c.sql, c.provinciaIni);
    frmAdministracion f;
    f.show();
    // These six stay enabled whatever the database holds.
    for (QWidget* w : std::initializer_list<QWidget*>{f.cmdRecuperarDesdeHost, f.lblRecuperarDesdeHost, f.cmdRecuperar,
                                                      f.lblRecuperar, f.cmdVerLog, f.lblVerLog})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // These follow habilitado: the data options, the CERA options and both automatic checkboxes.
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.cmdBackupAlDiscoDuro,
             f.lblBackupAlDiscoDuro,
             f.cmdEnvio,
             f.lblEnvio,
             f.cmdGenerarConsulta,
             f.lblGenerarConsulta,
             f.chkIncluirCERA,
             f.cmdImportarCERA,
             f.lblImportarCERA,
             f.cmdDesbloquear,
             f.Label2,
             f.cmdInicializar,
             f.Label3,
             f.cmdInicializarVotantes,
             f.Label4,
             f.chkImpresion,
             f.chkValidacion,
         })
        EXPECT_EQ(w->isEnabled(), c.habilitado) << w->objectName().toStdString();
    for (Pantalla p : kOtrasPestanas) {
        EXPECT_EQ(f.pctOpciones->Pestana(p)->isEnabled(), c.habilitado) << static_cast<int>(p);
        EXPECT_EQ(f.pctOpciones->Titulo(p)->isEnabled(), c.habilitado) << static_cast<int>(p);
    }
    // Update is offered only while a total waits to be summed.
    EXPECT_EQ(f.cmdActualizar->isEnabled(), c.actualizar);
    EXPECT_EQ(f.lblActualizar->isEnabled(), c.actualizar);
    // Apply starts disabled because no checkbox has been changed yet.
    EXPECT_FALSE(f.cmdAplicar->isEnabled());
    EXPECT_TRUE(f.pctOpciones->Pestana(Pantalla::Administracion)->isEnabled());
    // Exit answers in every state.
    raiz.entorno.dialogo().respuestas = {false};
    QTest::mouseClick(f.cmdSalir, Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].linea1, Msg(234));
    EXPECT_TRUE(f.isVisible());
}

// Four states: empty JCONTR or a board of another province disable everything; a matching board
// enables it, and update also turns on when SWDHON is 'S'. Each test is named from nombre.
INSTANTIATE_TEST_SUITE_P(Estados, EstadoOpciones,
                         ::testing::Values(CasoEstado{"JCONTR_vacio", "", 41, false, false},
                                           CasoEstado{"otra_provincia", kJuntaSevilla, 35, false, false},
                                           CasoEstado{"todo_sumado", kJuntaSevilla, 41, true, false},
                                           CasoEstado{"un_total_sin_sumar",
                                                      QString(kJuntaSevilla) + "UPDATE JTOTCO SET SWDHON = 'S';", 41,
                                                      true, true}),
                         [](const ::testing::TestParamInfo<CasoEstado>& i) { return std::string(i.param.nombre); });

// Clicking the Actas title while a total waits raises a warning with only an accept button, and
// the screen stays shown.
TEST_F(Administracion, ActasSeNiegaMientrasHayTotalesSinSumar) {
    Abrir(QString(kJuntaSevilla) + "UPDATE JTOTCO SET SWDHON = 'S';", 41);
    frmAdministracion f;
    f.show();
    QTest::mouseClick(f.pctOpciones->Titulo(Pantalla::Actas), Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(120));
    EXPECT_EQ(mensajes()[0].linea1, Msg(210));
    EXPECT_EQ(mensajes()[0].botones, modFunciones::kSoloAceptar);
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoAviso);
    EXPECT_TRUE(f.isVisible());
}

// With bUnidadJ set, the screen's own tab is disabled while the data options stay enabled.
TEST_F(Administracion, EnLaUnidadJLaPestanaPropiaQuedaDeshabilitada) {
    Abrir(kJuntaSevilla, 41);
    App().bUnidadJ = true;
    frmAdministracion f;
    EXPECT_FALSE(f.pctOpciones->Pestana(Pantalla::Administracion)->isEnabled());
    EXPECT_TRUE(f.cmdBackupAlDiscoDuro->isEnabled());
}

// The panels by the election open: the voters abroad have no place in some of them.
TEST_F(Administracion, PanelesSegunLaEleccion) {
    Abrir(kJuntaSevilla, 41);
    // The election type set before building the form, and what each CERA panel element is expected
    // to show.
    struct Caso {
        int nTipEle;
        bool panelCERA, incluirCERA, puntos7;
    };
    // Election 6 hides the CERA panel. Election 4 shows it with leader 7 and without the include
    // checkbox. Election 5 shows it with the checkbox and without leader 7.
    for (const Caso& c : {Caso{6, false, false, false}, Caso{4, true, false, true}, Caso{5, true, true, false}}) {
        SCOPED_TRACE(c.nTipEle);
        App().nTipEleSel = c.nTipEle;
        // Each case builds a new form after nTipEleSel is set.
        frmAdministracion f;
        f.show();
        EXPECT_EQ(f.pctCERA->isVisible(), c.panelCERA);
        EXPECT_EQ(f.chkIncluirCERA->isVisible(), c.incluirCERA);
        EXPECT_EQ(f.lblPuntos[7]->isVisible(), c.puntos7);
        EXPECT_TRUE(f.pctAplicacion->isVisible());
        // The row of Label1 never shows; Label4's row takes its top and what is below moves up.
        for (QWidget* w : {static_cast<QWidget*>(f.Label1), static_cast<QWidget*>(f.cmdInicializarConteoPapeletas),
                           static_cast<QWidget*>(f.optTitulo[7]), static_cast<QWidget*>(f.lblPuntos[12])})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        // Each pair checks that a row moved up into the top of the hidden row above it.
        EXPECT_EQ(f.Label4->y(), f.Label1->y());
        EXPECT_EQ(f.cmdInicializarVotantes->y(), f.cmdInicializarConteoPapeletas->y());
        EXPECT_EQ(f.optTitulo[8]->y(), f.optTitulo[7]->y());
        EXPECT_EQ(f.lblPuntos[13]->y(), f.lblPuntos[12]->y());
        // Twips converts pixels to twips. The panel height and the application panel's position
        // stay the same for all three elections.
        EXPECT_EQ(Twips(f.pctCERA->height()), 2085);
        EXPECT_EQ(Twips(f.pctAplicacion->y()), 4230);
        EXPECT_TRUE(f.cmdGenerarConsultaCERA->isHidden());
    }
}

// Two board rows, elections 5 and 6, with different INDIMP, show that apply writes the same pair
// to every row.
TEST_F(Administracion, AplicarGuardaLasDosOpcionesEnCadaFila) {
    Abrir(QString(kJuntaSevilla) +
              "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, INDVAL, INDIMP) VALUES (6, 1, 41, 0, 'S', 'S');",
          41);
    // The checkboxes start from these application flags, not from either row's columns.
    App().bValidacionAutomatica = true;
    App().bImpresionAutomatica = true;
    frmAdministracion f;
    f.show();
    EXPECT_TRUE(f.chkValidacion->isChecked());
    EXPECT_TRUE(f.chkImpresion->isChecked());
    EXPECT_FALSE(f.cmdAplicar->isEnabled());

    // The click lands 8 pixels from the left and halfway down, where the check indicator is.
    QTest::mouseClick(f.chkImpresion, Qt::LeftButton, {}, QPoint(8, f.chkImpresion->height() / 2));
    EXPECT_FALSE(f.chkImpresion->isChecked());
    EXPECT_TRUE(f.cmdAplicar->isEnabled());
    QTest::mouseClick(f.cmdAplicar, Qt::LeftButton);
    EXPECT_FALSE(f.cmdAplicar->isEnabled());
    EXPECT_TRUE(App().bValidacionAutomatica);
    EXPECT_FALSE(App().bImpresionAutomatica);
    // group_concat joins INDVAL||INDIMP per row. "SN,SN" means validation on and printing off in
    // both rows.
    EXPECT_EQ(Celda("SELECT group_concat(INDVAL || INDIMP, ',') FROM JCONTR"), "SN,SN");

    QTest::mouseClick(f.chkValidacion, Qt::LeftButton, {}, QPoint(8, f.chkValidacion->height() / 2));
    QTest::mouseClick(f.chkImpresion, Qt::LeftButton, {}, QPoint(8, f.chkImpresion->height() / 2));
    QTest::mouseClick(f.cmdAplicar, Qt::LeftButton);
    // Toggling both boxes and applying again reverses each row to "NS,NS", and the flags follow.
    EXPECT_EQ(Celda("SELECT group_concat(INDVAL || INDIMP, ',') FROM JCONTR"), "NS,NS");
    EXPECT_FALSE(App().bValidacionAutomatica);
    EXPECT_TRUE(App().bImpresionAutomatica);
    EXPECT_TRUE(mensajes().empty());
}

// A pointer to a QLabel member of the form paired with the message number its caption must show.
struct Rotulo {
    QLabel* frmAdministracion::*control;
    int nMensaje;
};
// lblBackupAlDiscoDuro and lblRecuperar are both expected to show message 276.
const Rotulo kRotulos[] = {
    {&frmAdministracion::lblBackup, 124},       {&frmAdministracion::lblActualizar, 274},
    {&frmAdministracion::lblEnvio, 275},        {&frmAdministracion::lblBackupAlDiscoDuro, 276},
    {&frmAdministracion::lblRecuperar, 276},    {&frmAdministracion::lblGenerarConsulta, 125},
    {&frmAdministracion::lblVerLog, 724},       {&frmAdministracion::lblEscrutinio, 508},
    {&frmAdministracion::lblImportarCERA, 509}, {&frmAdministracion::Label1, 511},
    {&frmAdministracion::Label2, 512},          {&frmAdministracion::Label3, 513},
    {&frmAdministracion::Label4, 514},          {&frmAdministracion::lblTitulo, 120},
    {&frmAdministracion::lblBBDD, 127},         {&frmAdministracion::lblTitRecuperar, 123},
    {&frmAdministracion::lblOpcEscrut, 128},
};

// Msg is read at each call, so the same check holds after a language switch.
void EsperarRotulos(const frmAdministracion& f) {
    for (const Rotulo& r : kRotulos) EXPECT_EQ((f.*r.control)->text(), Msg(r.nMensaje)) << r.nMensaje;
    EXPECT_EQ(f.chkIncluirCERA->text(), Msg(510));
    EXPECT_EQ(f.chkImpresion->text(), Msg(121));
    EXPECT_EQ(f.chkValidacion->text(), Msg(122));
    EXPECT_EQ(f.pctOpciones->Titulo(Pantalla::Administracion)->text(), Msg(60));
    EXPECT_EQ(f.pctOpciones->Titulo(Pantalla::EscAutonomicas)->text(), Msg(229));
    // Fixed captions.
    EXPECT_EQ(f.lblRecuperarDesdeHost->text(), "Host");
    EXPECT_EQ(f.lblCentral->text(), "Central");
    EXPECT_EQ(f.lblCERA->text(), "Sistema CERA");
    EXPECT_EQ(f.lblAplicacion->text(), QString::fromUtf8("Aplicación de Consulta"));
    EXPECT_EQ(f.cmdAplicar->text(), "Aplicar");
}

TEST_F(Administracion, RotulosEnAmbosIdiomas) {
    // CODCOM 9 on every board row leaves the opened application in language 2, as the ASSERT
    // requires.
    Abrir(QString(kJuntaSevilla) + "UPDATE JCONTR SET CODCOM = 9;", 41);
    ASSERT_EQ(App().nIdioma, 2);
    // What the entry routine sets for a region with a second language.
    App().bBilingue = App().nIdiomaRegional != 1;
    frmAdministracion f;
    f.show();
    EsperarRotulos(f);
    EXPECT_EQ(f.lblVerLog->text(), "Veure Traça del Sistema");
    // Only the link to the other language shows.
    EXPECT_TRUE(f.lblIdioma[0]->isVisible());
    EXPECT_FALSE(f.lblIdioma[1]->isVisible());
    // A caption covers no more of its leader than its text.
    EXPECT_LT(f.lblVerLog->width(), f.lblPuntos[4]->width());

    // Clicking the link switches to language 1, refreshes every caption and swaps which link is
    // visible.
    QTest::mouseClick(f.lblIdioma[0], Qt::LeftButton);
    EXPECT_EQ(App().nIdioma, 1);
    EsperarRotulos(f);
    EXPECT_EQ(f.lblVerLog->text(), "Ver Traza del Sistema");
    EXPECT_FALSE(f.lblIdioma[0]->isVisible());
    EXPECT_TRUE(f.lblIdioma[1]->isVisible());
    EXPECT_EQ(f.lblIdioma[1]->text(), QString::fromUtf8("Català"));

    // A language without texts keeps the one in force and its captions.
    App().nIdiomaRegional = 6;
    QTest::mouseClick(f.lblIdioma[1], Qt::LeftButton);
    EXPECT_EQ(App().nIdioma, 1);
    EXPECT_EQ(f.lblVerLog->text(), "Ver Traza del Sistema");
    EXPECT_EQ(f.lblEscrutinio->text(), "Escrutinio");
}

// With regional language 1, which is also the one in force, neither language link shows.
TEST_F(Administracion, SinSegundaLenguaNoHayEnlaces) {
    Abrir(kJuntaSevilla, 41);
    ASSERT_EQ(App().nIdiomaRegional, 1);
    ASSERT_EQ(App().nIdioma, 1);
    frmAdministracion f;
    f.show();
    EXPECT_FALSE(f.lblIdioma[0]->isVisible());
    EXPECT_FALSE(f.lblIdioma[1]->isVisible());
}

TEST_F(Administracion, SalirPreguntaYCancelarSeQueda) {
    Abrir(kJuntaSevilla, 41);
    // On the heap with WA_DeleteOnClose, so accepting the exit deletes it, and TearDown's flush
    // completes that.
    auto* f = new frmAdministracion;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    // The first click is cancelled and the second accepted. After the second, no top-level window
    // stays visible.
    raiz.entorno.dialogo().respuestas = {false, true};
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(233));
    EXPECT_EQ(mensajes()[0].linea1, Msg(234));
    EXPECT_EQ(mensajes()[0].botones, modFunciones::kAceptarCancelar);
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoPregunta);
    EXPECT_TRUE(f->isVisible());
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    EXPECT_EQ(mensajes().size(), 2u);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

// The viewer is modal, so clicking cmdVerLog runs its own event loop until it closes. The zero
// timer fires inside that loop, records what it sees and presses Volver so the click returns.
TEST_F(Administracion, VerTrazaAbreElVisorModal) {
    Abrir("", 0);
    frmAdministracion f;
    f.show();
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* visor = qobject_cast<frmVerTraza*>(QApplication::activeModalWidget());
        ASSERT_NE(visor, nullptr);
        visto = visor->isModal() && visor->isVisible();
        QTest::mouseClick(visor->cmdVolver, Qt::LeftButton);
    });
    QTest::mouseClick(f.cmdVerLog, Qt::LeftButton);
    EXPECT_TRUE(visto);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Opening the viewer appends this line to the system trace; the newest CONTADOR is its row.
    EXPECT_EQ(Celda("SELECT TRAZA FROM LOG_SISTEMA ORDER BY CONTADOR DESC LIMIT 1"),
              "Consulta de la traza del Sistema.");
}

}  // namespace
