// The results screen in its frame: its tabs to the other main screens, the language switch
// over its captions, and its exit with the pending-figures question and the trace line.
#include "database/clsBaseDatos.h"
#include "export/frmInfAutonomicas.h"
#include "records/frmActas.h"
#include "support/JuntaResultados.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/servicios/Mensajes.h"
#include "support/CierreDelGestor.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

namespace {

using Pantallas::Pantalla;

class MarcoResultados : public JuntaResultados {
protected:
    void SetUp() override {
        JuntaResultados::SetUp();
        Pantallas::Registrar(Pantalla::Actas, [] { return new frmActas; });
        Pantallas::Registrar(Pantalla::Informes, [] { return new frmInfAutonomicas; });
    }
    template <class T>
    static T* Abierta() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<T*>(w); f && f->isVisible()) return f;
        return nullptr;
    }
    static bool NingunaPantalla() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) return false;
        return true;
    }
    static QString UltimaTraza() {
        return App()
            .oBaseDatos->Motor()
            ->Scalar("SELECT TRAZA FROM LOG_SISTEMA ORDER BY CONTADOR DESC LIMIT 1")
            .toString();
    }
    const std::vector<MensajeMostrado>& mensajes() { return entorno.dialogo().mensajes; }
};

// The first click is refused with a warning and no board-records screen appears, because the
// fixture marks Norte and Alfa as not summed; the second click, after that mark is cleared, opens
// the screen and hides this one.
TEST_F(MarcoResultados, ActasEsperaALaSumaYLuegoSustituyeALaPantalla) {
    // Norte and Alfa are marked as not summed.
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa);
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::Actas), Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(120));
    EXPECT_EQ(mensajes()[0].linea1, Msg(210));
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoAviso);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Abierta<frmActas>(), nullptr);

    // Clears SWDHON in both tables, which removes the not-summed state that blocked the first
    // click; the message count staying at one shows the second click raised no warning.
    Sql("UPDATE JTOTCO SET SWDHON = 'N'; UPDATE JMUNCO SET SWDHON = 'N';");
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::Actas), Qt::LeftButton);
    frmActas* actas = Abierta<frmActas>();
    ASSERT_NE(actas, nullptr);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(mensajes().size(), 1u);
    // The board-records screen carries the frame with its own tab.
    EXPECT_EQ(actas->lblNombreJunta->text(), "Junta Electoral de Sevilla");
    EXPECT_EQ(actas->pctOpciones->Titulo(Pantalla::Actas)->text(), Msg(227));
}

// With bUnidadJ set, every other tab title is disabled, and clicking each one must neither open a
// screen nor show a message.
TEST_F(MarcoResultados, EnLaUnidadJLasPestanasDeOtrasPantallasNoResponden) {
    Preparar();
    // The not-summed mark is cleared first, so that the summing warning is not what keeps the tabs
    // from opening.
    Sql("UPDATE JTOTCO SET SWDHON = 'N'; UPDATE JMUNCO SET SWDHON = 'N';");
    App().bUnidadJ = true;
    frmEscAutonomicas* f = Abrir();
    for (Pantalla p : {Pantalla::Informes, Pantalla::ConAutonomicas, Pantalla::Actas, Pantalla::Administracion}) {
        EXPECT_FALSE(f->pctOpciones->Titulo(p)->isEnabled());
        QTest::mouseClick(f->pctOpciones->Titulo(p), Qt::LeftButton);
    }
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Abierta<frmActas>(), nullptr);
    EXPECT_EQ(Abierta<frmInfAutonomicas>(), nullptr);
    EXPECT_TRUE(mensajes().empty());
}

// CODCOM 9 makes the program start in the regional language (nIdioma 2). Clicking lblIdioma[0]
// switches to nIdioma 1 and re-captions every label, button and tab title. The current level, the
// list rows and the typed census must stay as they were, and the two language labels swap which
// one is hidden.
TEST_F(MarcoResultados, ElCastellanoRecaptionaLaPantallaSinTocarLaSeleccion) {
    Preparar(false, "UPDATE JCONTR SET CODCOM = 9;");
    ASSERT_EQ(App().nIdioma, 2);
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
    ASSERT_EQ(f->nNivel, 0);
    EXPECT_EQ(f->lblDatosComunes[0]->text(), "Cens electoral:");
    EXPECT_EQ(f->cmdObservaciones->text(), "Observacions");
    EXPECT_TRUE(f->lblIdioma[1]->isHidden());
    // Census text and list rows are saved before the switch, so the later checks can show that
    // re-captioning did not reload or reselect anything.
    const QString censo = f->txtDatosComunes[0]->text();
    const int municipio = f->lstMunicipios->currentRow();
    const int mesa = f->lstMesas->currentRow();

    QTest::mouseClick(f->lblIdioma[0], Qt::LeftButton);
    EXPECT_EQ(App().nIdioma, 1);
    EXPECT_EQ(f->lblDatosComunes[0]->text(), "Censo electoral:");
    EXPECT_EQ(f->QVotos->text(), "Votos");
    EXPECT_EQ(f->cmdObservaciones->text(), "Observaciones");
    EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::EscAutonomicas)->text(), QString::fromUtf8("Actualización"));
    EXPECT_EQ(f->lblIdioma[1]->text(), QString::fromUtf8("Català"));
    EXPECT_FALSE(f->lblIdioma[1]->isHidden());
    EXPECT_TRUE(f->lblIdioma[0]->isHidden());
    // No refresh is left running after the switch.
    EXPECT_FALSE(f->bRefrescando);
    EXPECT_EQ(f->nNivel, 0);
    EXPECT_EQ(f->lstMunicipios->currentRow(), municipio);
    EXPECT_EQ(f->lstMesas->currentRow(), mesa);
    EXPECT_EQ(f->txtDatosComunes[0]->text(), censo);
    // The screenshot goes to an artefactos folder next to the executable's folder; mkpath creates
    // it when it is missing and leaves it as it is when it exists.
    const QString artefactos = QCoreApplication::applicationDirPath() + "/../artefactos/";
    QDir().mkpath(artefactos);
    f->grab().save(artefactos + "resultados-idioma-regional.png");

    // The next screen opens in Castellano.
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::Informes), Qt::LeftButton);
    // The reports screen opened after the switch must already use nIdioma 1, both for its tab
    // captions and for its upper-cased data-kind label.
    frmInfAutonomicas* informes = Abierta<frmInfAutonomicas>();
    ASSERT_NE(informes, nullptr);
    EXPECT_EQ(informes->pctOpciones->Titulo(Pantalla::ConAutonomicas)->text(), "Consultas");
    EXPECT_EQ(informes->lblTipoDatos->text(), Msg(264).toUpper());
    EXPECT_FALSE(informes->lblIdioma[1]->isHidden());
}

// Covers both exit questions. With pending figures, the three-line question is asked, and Cancelar
// leaves the screen, the flag, the selection and the trace untouched. Once the figures are
// dropped, only the one-line question is asked, and Aceptar hides every screen and writes the exit
// trace.
TEST_F(MarcoResultados, LaSalidaPreguntaPorLasCifrasTecleadasYDejaTraza) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
    // The trace row is read before the exit, so an unchanged value later shows that Cancelar wrote
    // nothing to LOG_SISTEMA.
    const QString traza = UltimaTraza();
    const int mesa = f->lstMesas->currentRow();

    // A typed figure, not saved: the three-line question; Cancelar changes nothing.
    f->bModificado = true;
    // The scripted dialog answers false, which the checks below treat as Cancelar.
    entorno.dialogo().respuestas = {false};
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(233));
    EXPECT_EQ(mensajes()[0].linea1, Msg(235));
    EXPECT_EQ(mensajes()[0].linea2, Msg(236));
    EXPECT_EQ(mensajes()[0].linea3, Msg(237));
    EXPECT_EQ(mensajes()[0].botones, modFunciones::kAceptarCancelar);
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoPregunta);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->bModificado);
    EXPECT_EQ(f->lstMesas->currentRow(), mesa);
    EXPECT_EQ(UltimaTraza(), traza);

    // A refresh drops the typed figures: the one-line question; Aceptar leaves and ends the program.
    f->RefrescarNivel(f->nNivel);
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].linea1, Msg(234));
    EXPECT_TRUE(mensajes()[1].linea2.isEmpty() && mensajes()[1].linea3.isEmpty());
    EXPECT_FALSE(f->isVisible());
    // No top-level widget is left visible, which is how the test sees that the program ended.
    EXPECT_TRUE(NingunaPantalla());
    EXPECT_EQ(UltimaTraza(), "Salida del Sistema (Pantalla de escrutinio).");
}

// Every combination of three ways to leave and two kinds of unsaved input, six in all, must ask
// the same question. Cancelar must keep everything, and Aceptar must close with the exit trace.
TEST_F(MarcoResultados, CadaSalidaPreguntaPorLoTecleadoYCancelarLoConservaTodo) {
    const struct {
        const char* nombre;
        std::function<void(frmEscAutonomicas*)> salir;
    } salidas[] = {
        {"la imagen de salir", [](frmEscAutonomicas* f) { QTest::mouseClick(f->cmdSalir, Qt::LeftButton); }},
        {"Alt+F4",
         [](frmEscAutonomicas* f) {
             // The key press goes to the focused widget, or to the frame when nothing has focus,
             // so that Alt+F4 arrives as a real key press would.
             QWidget* foco = QApplication::focusWidget();
             QTest::keyClick(foco ? foco : f, Qt::Key_F4, Qt::AltModifier);
         }},
        {"el cierre del gestor de ventanas", [](frmEscAutonomicas* f) { CerrarDesdeElGestor(f); }},
    };
    const struct {
        const char* nombre;
        std::function<void(frmEscAutonomicas*)> teclear;
        // Checks, after Cancelar, that the typed input is still present and still counts as
        // unsaved.
        std::function<bool(frmEscAutonomicas*)> intacto;
    } estados[] = {
        {"cifras tecleadas",
         [](frmEscAutonomicas* f) {
             // Focus is given first so that the typed key reaches the vote box the way a user
             // tabbing into it would.
             f->TVotos[1]->setFocus(Qt::TabFocusReason);
             QTest::keyClicks(f->TVotos[1], "7");
         },
         [](frmEscAutonomicas* f) { return f->HayCifrasSinGrabar() && f->TVotos[1]->text().endsWith("7"); }},
        {"una observación tecleada",
         [](frmEscAutonomicas* f) {
             // The observations panel is opened before typing, so the unsaved input is the panel's
             // text instead of a figure.
             QTest::mouseClick(f->cmdObservaciones, Qt::LeftButton);
             f->txtObservaciones->setFocus(Qt::TabFocusReason);
             QTest::keyClicks(f->txtObservaciones, "Sobre abierto");
         },
         [](frmEscAutonomicas* f) {
             return Visible(f->pctBaseObservaciones) && f->txtObservaciones->toPlainText() == "Sobre abierto";
         }},
    };
    Preparar();
    for (const auto& estado : estados) {
        for (const auto& salida : salidas) {
            SCOPED_TRACE(std::string(estado.nombre) + ", " + salida.nombre);
            // Clearing the recorded messages for each combination makes index 0 this run's
            // question and index 1 the one asked after Aceptar.
            entorno.dialogo().mensajes.clear();
            frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
            // The window must be active for the key clicks and Alt+F4 to reach it; the assertion
            // ends the combination if activation never happens.
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            estado.teclear(f);
            const QString traza = UltimaTraza();

            // Cancelar: the screen, what was typed and the trace as they were.
            entorno.dialogo().respuestas = {false};
            salida.salir(f);
            ASSERT_EQ(mensajes().size(), 1u);
            EXPECT_EQ(mensajes()[0].titulo, Msg(233));
            // The three lines are compared joined together, so the check holds however the text is
            // split among them.
            EXPECT_EQ(mensajes()[0].linea1 + mensajes()[0].linea2 + mensajes()[0].linea3,
                      Msg(235) + Msg(236) + Msg(237));
            EXPECT_TRUE(f->isVisible());
            EXPECT_TRUE(estado.intacto(f));
            EXPECT_EQ(UltimaTraza(), traza);
            // Cancelar must not have saved the observation: OBSERV_MESA stays empty.
            EXPECT_EQ(App().oBaseDatos->Motor()->Scalar("SELECT Count(*) FROM OBSERV_MESA").toInt(), 0);

            // Aceptar leaves, with the exit's trace line.
            entorno.dialogo().respuestas = {true};
            // The window is activated again before the second exit, as it was before the first, so
            // that the keyboard exit reaches it.
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            salida.salir(f);
            // A second message shows the question was asked again before Aceptar closed the
            // screen.
            EXPECT_EQ(mensajes().size(), 2u);
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(UltimaTraza(), "Salida del Sistema (Pantalla de escrutinio).");
        }
    }
}

// While the observations panel is open, the tabs to other screens and the election and
// constituency choosers are disabled, and clicking them does nothing. Closing the panel restores
// them, unless typed figures are pending.
TEST_F(MarcoResultados, ConLasObservacionesAbiertasLasPestanasNoSeAbren) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
    // The Informes tab starts enabled, so its being disabled later must come from the open panel.
    const bool informes = f->pctOpciones->Pestana(Pantalla::Informes)->isEnabled();
    ASSERT_TRUE(informes);
    QTest::mouseClick(f->cmdObservaciones, Qt::LeftButton);
    QTest::keyClicks(f->txtObservaciones, "Sobre abierto");
    for (Pantalla p : {Pantalla::Informes, Pantalla::Actas, Pantalla::ConAutonomicas}) {
        QTest::mouseClick(f->pctOpciones->Titulo(p), Qt::LeftButton);
        EXPECT_FALSE(f->pctOpciones->Pestana(p)->isEnabled());
    }
    // The casts give the initializer list one element type, so both buttons can be checked in one
    // loop.
    for (QWidget* w : {static_cast<QWidget*>(f->cmdEleccion), static_cast<QWidget*>(f->cmdCircunscripcion)})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Abierta<frmInfAutonomicas>(), nullptr);
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(f->txtObservaciones->toPlainText(), "Sobre abierto");

    // Closed, each tab as it was; typed figures keep theirs closed through the panel.
    QTest::mouseClick(f->cmdCerrarObs, Qt::LeftButton);
    EXPECT_TRUE(f->pctOpciones->Pestana(Pantalla::Informes)->isEnabled());
    EXPECT_TRUE(f->cmdEleccion->isEnabled());
    // A typed figure made before the panel is opened and closed keeps the tabs and the election
    // chooser disabled after the panel closes.
    f->TVotos[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->TVotos[1], "7");
    QTest::mouseClick(f->cmdObservaciones, Qt::LeftButton);
    QTest::mouseClick(f->cmdCerrarObs, Qt::LeftButton);
    EXPECT_FALSE(f->pctOpciones->Pestana(Pantalla::Informes)->isEnabled());
    EXPECT_FALSE(f->cmdEleccion->isEnabled());
}

}  // namespace
