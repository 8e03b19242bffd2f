// The levels of the results screen: which buttons each level shows and enables, by mode,
// data kind and data root, and the choosers that change the constituency and the election.
#include "database/clsBaseDatos.h"
#include "support/JuntaResultados.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/frmSelecCircunscripcion.h"
#include "shell/pantallas/frmSelecEleccion.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using Pantallas::Pantalla;

// Opens the results screen at each of its four levels under different modes, data kinds, unidadJ
// settings and data. It checks which buttons are shown and enabled, and how the constituency and
// election choosers move between levels.
class Niveles : public JuntaResultados {
protected:
    // Opens the screen at a level: 0 station 1-001 -A of Alfa, 1 Alfa, 2 Norte, 3 all constituencies.
    frmEscAutonomicas* AbrirNivel(int nivel) {
        // Levels 2 and 3 both open municipality 0; the constituency choice tells them apart, with
        // 1 giving the constituency total and 0 giving all constituencies.
        App().nDisEleSel = nivel == 3 ? 0 : 1;
        switch (nivel) {
            case 0: return AbrirEn(kAlfa, 1, "001 ", "A");
            case 1: return AbrirEn(kAlfa);
            default: return AbrirEn(0);
        }
    }
    // The buttons of every level, for both data kinds and data roots, against the state table.
    void ComprobarBotones(bool consulta);
};

// One combination checked in ComprobarBotones, kept together so its name can label failures.
struct CasoBotones {
    int nivel;
    bool consulta;
    const char* tipo;
    bool unidadJ;
};

// For example, {2, true, "D", true} gives "nivel 2 consulta tipo D J".
std::string Nombre(const CasoBotones& c) {
    return "nivel " + std::to_string(c.nivel) + (c.consulta ? " consulta" : " completo") + " tipo " + c.tipo +
           (c.unidadJ ? " J" : "");
}

// Runs every combination for one mode: two data kinds, two unidadJ settings and four levels, which
// makes 16 screens per call.
void Niveles::ComprobarBotones(bool consulta) {
    {
        Preparar(consulta);
        for (const char* tipo : {"P", "D"}) {
            // The data kind is set on both the database object and App, so that the two agree when
            // the screen opens.
            App().oBaseDatos->TipoDato(tipo);
            App().sTipoDato = tipo;
            for (bool unidadJ : {false, true}) {
                App().bUnidadJ = unidadJ;
                for (int nivel = 0; nivel <= 3; ++nivel) {
                    const CasoBotones c{nivel, consulta, tipo, unidadJ};
                    SCOPED_TRACE(Nombre(c));
                    frmEscAutonomicas* f = AbrirNivel(nivel);
                    ASSERT_EQ(f->nNivel, nivel);
                    const bool completo = !consulta;
                    // The not-summed warning label being shown is the condition that the update
                    // buttons' enabled state is checked against.
                    const bool aviso = !f->lblEstadoDatos->isHidden();
                    // Alfa and Norte are not summed; the province row is.
                    EXPECT_EQ(aviso, nivel == 1 || nivel == 2);

                    // Each update button is paired with the only level at which it is shown.
                    const std::pair<QPushButton*, int> actualizaciones[] = {
                        {f->cmdActualizarMun, 1}, {f->cmdActualizarTot, 2}, {f->cmdActualizarTotPro, 3}};
                    for (auto [boton, suNivel] : actualizaciones) {
                        SCOPED_TRACE(boton->objectName().toStdString());
                        EXPECT_EQ(Visible(boton), completo && nivel == suNivel);
                        // Being enabled does not depend on the level. For example, in complete
                        // mode without J at level 1 the warning shows, so cmdActualizarMun is
                        // visible and enabled. At level 3 there is no warning, so every update
                        // button is disabled.
                        EXPECT_EQ(boton->isEnabled(), completo && !unidadJ && aviso);
                    }
                    for (QPushButton* b : {f->cmdAnterior, f->cmdSiguiente}) {
                        EXPECT_EQ(Visible(b), nivel <= 1);
                        EXPECT_TRUE(b->isEnabled());
                    }
                    EXPECT_EQ(Visible(f->cmdCoeficientes), nivel == 2);
                    for (QPushButton* b : {f->cmdModificar, f->cmdDeshacer}) {
                        EXPECT_EQ(Visible(b), completo && nivel == 0);
                        EXPECT_FALSE(b->isEnabled());
                    }
                    // The observations button appears only for a polling station, in complete
                    // mode, when the data kind is P.
                    EXPECT_EQ(Visible(f->cmdObservaciones), completo && nivel == 0 && QString(tipo) == "P");
                    EXPECT_FALSE(Visible(f->cmdAnular));
                    EXPECT_EQ(Visible(f->cmdImprimirMes), nivel == 0);
                    EXPECT_EQ(Visible(f->cmdImprimirMun), nivel == 1);
                    EXPECT_EQ(Visible(f->cmdImprimirTot), nivel == 2);
                    EXPECT_EQ(Visible(f->cmdImprimirTotPro), nivel == 3);
                    EXPECT_EQ(Visible(f->pctEstado), completo);
                    for (Pantalla p :
                         {Pantalla::Informes, Pantalla::ConAutonomicas, Pantalla::Actas, Pantalla::Administracion}) {
                        // In unidadJ mode the tab and its title are disabled for every screen
                        // except this one.
                        EXPECT_EQ(f->pctOpciones->Pestana(p)->isEnabled(), !unidadJ);
                        EXPECT_EQ(f->pctOpciones->Titulo(p)->isEnabled(), !unidadJ);
                    }
                    EXPECT_TRUE(f->pctOpciones->Pestana(Pantalla::EscAutonomicas)->isEnabled());
                    // The board-records and administration tabs exist only in complete mode.
                    EXPECT_EQ(Visible(f->pctOpciones->Pestana(Pantalla::Actas)), completo);
                    EXPECT_EQ(Visible(f->pctOpciones->Pestana(Pantalla::Administracion)), completo);
                }
            }
        }
    }
}

TEST_F(Niveles, BotonesPorNivelTipoYUnidadJEnModoCompleto) { ComprobarBotones(false); }
TEST_F(Niveles, BotonesPorNivelTipoYUnidadJEnModoConsulta) { ComprobarBotones(true); }

// Each case opens one level for a given constituency. Whichever update button is visible must be
// enabled exactly when the not-summed warning shows.
TEST_F(Niveles, ActualizarSeHabilitaJustoCuandoSeVeElAviso) {
    Preparar();
    struct {
        int nivel, municipio, circunscripcion;
        bool aviso;
    } casos[] = {
        {1, kAlfa, 1, true}, {1, kBeta, 1, false}, {2, 0, 1, true},  // not summed, and tied
        {2, 0, 2, false},    {3, 0, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.nivel) + " " + std::to_string(c.municipio) + " " +
                     std::to_string(c.circunscripcion));
        App().nDisEleSel = c.circunscripcion;
        frmEscAutonomicas* f = AbrirEn(c.municipio);
        ASSERT_EQ(f->nNivel, c.nivel);
        EXPECT_EQ(!f->lblEstadoDatos->isHidden(), c.aviso);
        for (QPushButton* b : {f->cmdActualizarMun, f->cmdActualizarTot, f->cmdActualizarTotPro})
            if (Visible(b)) {
                EXPECT_EQ(b->isEnabled(), c.aviso) << b->objectName().toStdString();
            }
    }
}

// The quotients button at constituency level needs both INDHON set and a constituency that has
// quotients. Sur lacks the latter, and Norte loses the button once INDHON is cleared.
TEST_F(Niveles, ElBotonDeCocientesPideRepartoYCocientes) {
    Preparar();
    App().nDisEleSel = 1;
    EXPECT_TRUE(Visible(AbrirEn(0)->cmdCoeficientes));
    App().nDisEleSel = 2;  // Sur has no quotients
    EXPECT_FALSE(Visible(AbrirEn(0)->cmdCoeficientes));
    Sql("UPDATE JCONTR SET INDHON = 'N'");
    App().nDisEleSel = 1;
    EXPECT_FALSE(Visible(AbrirEn(0)->cmdCoeficientes));
}

TEST_F(Niveles, UnaEleccionYUnaCircunscripcionNoMuestranSusSelectores) {
    // Deleting the rows of every constituency except 1 leaves a single constituency, which the
    // assertion confirms before the screen is opened.
    Preparar(false, "DELETE FROM JTOTCO WHERE DISELE <> 1; DELETE FROM JTOTPA WHERE DISELE <> 1;");
    ASSERT_EQ(App().aCircunscripciones.size(), 1);
    frmEscAutonomicas* f = Abrir();
    for (QWidget* w : {static_cast<QWidget*>(f->lblEleccion), static_cast<QWidget*>(f->cmdEleccion),
                       static_cast<QWidget*>(f->lblCircunscripcion), static_cast<QWidget*>(f->cmdCircunscripcion),
                       f->lnSup, f->lnInf})
        EXPECT_FALSE(Visible(w)) << w->objectName().toStdString();

    // A second election type, added both to JCONTR and to aElecciones, makes the election chooser
    // and its line appear. The constituency chooser stays hidden because there is still only one
    // constituency.
    Sql("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, INDHON) VALUES (6, 1, 41, 0, 'S')");
    App().aElecciones.push_back(6);
    f = Abrir();
    EXPECT_TRUE(Visible(f->lblEleccion));
    EXPECT_TRUE(Visible(f->cmdEleccion));
    EXPECT_TRUE(Visible(f->lnSup));
    EXPECT_FALSE(Visible(f->lblCircunscripcion));
    EXPECT_FALSE(Visible(f->cmdCircunscripcion));
}

// Picks the constituency with that code in the chooser and accepts it.
void ElegirCircunscripcion(QWidget* dialogo, int codigo) {
    // An assertion failure here returns only from this helper, so the test continues and fails on
    // its own later checks.
    auto* selector = qobject_cast<frmSelecCircunscripcion*>(dialogo);
    ASSERT_NE(selector, nullptr);
    // Every visible option whose tag equals the code is checked; if none matches, Aceptar is
    // clicked with the chooser's current choice.
    for (QRadioButton* o : selector->optCircunscripcion())
        if (controles::Tag(o).toInt() == codigo && !o->isHidden()) o->setChecked(true);
    QTest::mouseClick(selector->btnAceptar, Qt::LeftButton);
}

// Code 0 moves to level 3, where the census shows the total for all constituencies and the tabs,
// municipality list and order control are hidden. Code 2 then returns to level 2 for Sur and
// brings them back.
TEST_F(Niveles, TodasLasCircunscripcionesOcultanPestanasMunicipiosYOrden) {
    Preparar();
    frmEscAutonomicas* f = Abrir();
    ASSERT_EQ(f->nNivel, 2);
    ASSERT_TRUE(Visible(f->pctOpciones));

    // The handler is set before the click so that it runs when the chooser opens.
    AlAbrirseDialogo([](QWidget* d) { ElegirCircunscripcion(d, 0); });
    QTest::mouseClick(f->cmdCircunscripcion, Qt::LeftButton);
    EXPECT_EQ(App().nDisEleSel, 0);
    EXPECT_EQ(f->nNivel, 3);
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "2.000.000");
    EXPECT_FALSE(Visible(f->pctOpciones));
    EXPECT_FALSE(Visible(f->pctMunicipios));
    EXPECT_FALSE(Visible(f->pctOrdenMunicipios));
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(713));

    AlAbrirseDialogo([](QWidget* d) { ElegirCircunscripcion(d, 2); });
    QTest::mouseClick(f->cmdCircunscripcion, Qt::LeftButton);
    EXPECT_EQ(App().nDisEleSel, 2);
    EXPECT_EQ(f->nNivel, 2);
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "765.433");
    EXPECT_TRUE(Visible(f->pctOpciones));
    EXPECT_TRUE(Visible(f->pctMunicipios));
    EXPECT_TRUE(Visible(f->pctOrdenMunicipios));
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(714) + " SUR");
    EXPECT_EQ(f->lstMunicipios->count(), 2);  // the total and Gamma
}

// Choosing the constituency that is already selected keeps the station level and the saved
// municipality and station.
TEST_F(Niveles, LaMismaCircunscripcionNoCambiaNada) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
    ASSERT_EQ(f->nNivel, 0);
    AlAbrirseDialogo([](QWidget* d) { ElegirCircunscripcion(d, 1); });
    QTest::mouseClick(f->cmdCircunscripcion, Qt::LeftButton);
    EXPECT_EQ(f->nNivel, 0);
    EXPECT_EQ(App().nCodMunSel, kAlfa);
    EXPECT_EQ(App().sCodMesSel, "A");
}

// Cancelling the election chooser still reloads the screen. The edited list item gets its name
// back, the selection moves to the total row at level 2, and the saved municipality, district,
// section and station are cleared.
TEST_F(Niveles, CancelarEnElSelectorDeEleccionRecargaYMuestraElTotal) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
    ASSERT_EQ(f->nNivel, 0);
    // Renaming an item shows whether the list is rebuilt from the data.
    f->lstMunicipios->item(1)->setText("cambiado");
    AlAbrirseDialogo([](QWidget* d) {
        auto* selector = qobject_cast<frmSelecEleccion*>(d);
        ASSERT_NE(selector, nullptr);
        QTest::mouseClick(selector->btnCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdEleccion, Qt::LeftButton);
    EXPECT_EQ(f->lstMunicipios->item(1)->text(), "Alfa");
    EXPECT_EQ(f->lstMunicipios->currentRow(), 0);
    EXPECT_EQ(f->nNivel, 2);
    EXPECT_EQ(App().nCodMunSel, 0);
    EXPECT_EQ(App().nDisMunSel, 0);
    EXPECT_TRUE(App().sCodSecSel.isEmpty());
    EXPECT_TRUE(App().sCodMesSel.isEmpty());
}

// A saved municipality missing from the current constituency's list switches the selection to its
// own constituency and opens that constituency's total.
TEST_F(Niveles, UnMunicipioGuardadoFueraDeLaListaAbreElTotalDeSuCircunscripcion) {
    Preparar();
    App().nDisEleSel = 1;  // the list is Norte's; Gamma is in Sur
    frmEscAutonomicas* f = AbrirEn(kGamma);
    EXPECT_EQ(App().nDisEleSel, 2);
    EXPECT_EQ(f->lstMunicipios->currentRow(), 0);
    EXPECT_EQ(f->nNivel, 2);
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "765.433");
}

TEST_F(Niveles, LaSeleccionGuardadaSeRecupera) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "002 ", "A");
    EXPECT_EQ(f->nNivel, 0);
    EXPECT_EQ(f->lstMesas->currentItem()->text(), "1-002 -A");
    EXPECT_EQ(f->txtDistrito->text(), "1");
    EXPECT_EQ(f->txtSeccion->text(), "002 ");
    EXPECT_EQ(f->txtMesa->text(), "A");
    // A polling station that is no longer there opens its municipality's total.
    f = AbrirEn(kAlfa, 7, "009 ", "Z");
    EXPECT_EQ(f->nNivel, 1);
    EXPECT_EQ(App().nCodMunSel, kAlfa);
    EXPECT_EQ(App().nDisMunSel, 0);
}

// As after the consultation's drill-down: the screen is shown, activated, and its pending
// events (focus, deferred deletions) run before anyone looks at it.
TEST_F(Niveles, LaSeleccionGuardadaSigueTrasElBucleDeEventos) {
    Preparar();
    const struct {
        const char* nombre;
        int disele, codmun, dismun;
        const char *seccion, *letra;
        int nivel;
        const char *municipio, *mesa;
    } casos[] = {
        {"mesa", 1, kAlfa, 1, "001 ", "B", 0, "Alfa", "1-001 -B"},
        {"mesa de otra circunscripción", 2, kGamma, 1, "001 ", "U", 0, "Gamma", "1-001 -U"},
        {"municipio", 1, kBeta, 0, "", "", 1, "Beta", nullptr},
    };
    // Activates the window, runs pending deferred deletions, then lets the event loop process
    // whatever else is queued, as a user-driven opening would.
    const auto correrEventos = [](QWidget* f) {
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(0);
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        App().nDisEleSel = c.disele;
        frmEscAutonomicas* f = AbrirEn(c.codmun, c.dismun, c.seccion, c.letra);
        correrEventos(f);
        EXPECT_EQ(f->nNivel, c.nivel);
        ASSERT_NE(f->lstMunicipios->currentItem(), nullptr);
        EXPECT_EQ(f->lstMunicipios->currentItem()->text(), c.municipio);
        ASSERT_NE(f->lstMesas->currentItem(), nullptr);
        // At municipality level the station list selects the Msg(457) row instead of a station.
        EXPECT_EQ(f->lstMesas->currentItem()->text(), c.mesa ? QString(c.mesa) : Msg(457));
        EXPECT_EQ(App().nCodMunSel, c.codmun);
        EXPECT_EQ(App().sCodMesSel, c.letra);
    }
    // A step redraws the grid; the lines it drops go with the event loop, the selection stays.
    App().nDisEleSel = 1;
    // From station 1-001 -B, the next step lands on 1-002 -A. The checks run after the event loop,
    // so that deleted grid lines cannot take the selection with them.
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "B");
    QTest::mouseClick(f->cmdSiguiente, Qt::LeftButton);
    correrEventos(f);
    EXPECT_EQ(f->nNivel, 0);
    EXPECT_EQ(f->lstMesas->currentItem()->text(), "1-002 -A");
    EXPECT_EQ(App().sCodSecSel, "002 ");
}

// Consultation mode hides every save and update button and the state panel at levels 0 to 2. The
// tab bar is narrowed so that it ends just past the fourth tab slot.
TEST_F(Niveles, EnModoConsultaNadaSeGrabaNiSeActualiza) {
    Preparar(true);
    for (int nivel : {0, 1, 2}) {
        SCOPED_TRACE(nivel);
        frmEscAutonomicas* f = nivel == 0 ? AbrirEn(kAlfa, 1, "001 ", "B") : AbrirEn(nivel == 1 ? kAlfa : 0);
        ASSERT_EQ(f->nNivel, nivel);
        for (QPushButton* b : {f->cmdModificar, f->cmdDeshacer, f->cmdObservaciones, f->cmdActualizarMun,
                               f->cmdActualizarTot, f->cmdActualizarTotPro})
            EXPECT_FALSE(Visible(b)) << b->objectName().toStdString();
        EXPECT_FALSE(Visible(f->pctEstado));
        EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::EscAutonomicas)->text(), Msg(253));
        // The tab bar ends 10 pixels after the place the board-records tab has at design, the fourth.
        EXPECT_EQ(f->pctOpciones->width(), 4 + 3 * (BarraPestanas::kAnchoPestana + BarraPestanas::kSeparacion) +
                                               BarraPestanas::kAnchoPestana + 10);
        // Each of the three tabs kept in this mode must fit inside the narrowed bar.
        for (Pantalla p : {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::ConAutonomicas}) {
            const QWidget* pestana = f->pctOpciones->Pestana(p);
            EXPECT_LE(pestana->x() + pestana->width(), f->pctOpciones->width());
        }
    }
}

// A second province in JCONTR shows the province button, which replaces this screen with the
// province selector. Once that row is deleted and the database reopened, the button is hidden
// again.
TEST_F(Niveles, ConVariasProvinciasElBotonDeProvinciaVuelveAlSelector) {
    Preparar(false,
             "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDHON) "
             "VALUES (5, 1, 51, 0, 'Ceuta', 'P', 'S');");
    ASSERT_EQ(App().oBaseDatos->Provincia, 41);
    QWidget* selector = nullptr;
    // A bare widget registered as the province selector lets the test see whether the button
    // opened it, without building the real one.
    Pantallas::Registrar(Pantalla::SelProvincia, [&selector] {
        selector = new QWidget;
        selector->setObjectName("frmSelProvincia");
        return selector;
    });
    frmEscAutonomicas* f = Abrir();
    EXPECT_EQ(f->windowTitle(), App().sTituloAplicacion);
    ASSERT_TRUE(Visible(f->cmdSelProv));
    QTest::mouseClick(f->cmdSelProv, Qt::LeftButton);
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isVisible());
    EXPECT_FALSE(f->isVisible());

    Sql("DELETE FROM JCONTR WHERE CODPRO = 51");
    // AbrirBase must return 0 for the reopened database to drop the deleted province before the
    // screen is opened again.
    ASSERT_EQ(App().oBaseDatos->AbrirBase(App().sFicheroBaseDatos, false, false), 0);
    EXPECT_FALSE(Visible(Abrir()->cmdSelProv));
}

}  // namespace
