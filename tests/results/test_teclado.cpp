// The results screen from the keyboard alone: Enter on a focused button, in the figure boxes
// and in the questions a button opens.
#include "results/EntradaPrueba.h"
#include "results/TecladoPrueba.h"
#include "shell/pantallas/modPrincipal.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class Teclas : public EntradaPrueba {
protected:
    // Station 1-001 -A of Alfa open, its questions left to the program's own dialog.
    frmEscAutonomicas* AbrirConDialogo() {
        Preparar(false, MesaCuadrada());
        frmEscAutonomicas* f = AbrirMesa();
        dialogo = std::make_shared<DialogoDelPrograma>();
        App().dialogoMensaje = dialogo;
        // The dialog's icons come from the built application folder.
        modPrincipal::FijarCarpetaAplicacion(CarpetaAplicacionConstruida());
        return f;
    }
    static QString Dialogo(int titulo, int linea1) { return Msg(titulo) + " | " + Msg(linea1); }
    static bool PreguntaAbierta(int linea1) {
        auto* m = qobject_cast<frmMensaje*>(QApplication::activeModalWidget());
        return m && m->isVisible() && m->lblTexto(1)->text() == Msg(linea1);
    }
    // Tab from the focused box until the save button has the focus; the Tabs it took.
    static int TabHastaGrabar(frmEscAutonomicas* f) {
        int n = 0;
        while (QApplication::focusWidget() != f->cmdModificar && n < 60) {
            QTest::keyClick(f->windowHandle(), Qt::Key_Tab);
            ++n;
        }
        return n;
    }

    std::shared_ptr<DialogoDelPrograma> dialogo;
};

TEST_F(Teclas, IntroEnGrabarPreguntaUnaVezYOtroIntroGraba) {
    // One vote moved from the blank votes to the first candidature: the figures still add up.
    frmEscAutonomicas* f = AbrirConDialogo();
    Escribir(f->TVotos[1], "3");
    Escribir(f->txtDatosComunes[7], "1");
    f->TVotos.back()->setFocus(Qt::TabFocusReason);
    ASSERT_LT(TabHastaGrabar(f), 60);
    ASSERT_TRUE(f->cmdModificar->hasFocus());

    Teclado(f)
        .IntroMantenido()
        .Luego([&] {
            // The question came once and waits for the next key, its repeats spent on the button.
            EXPECT_EQ(dialogo->vistos, QStringList{Dialogo(215, 216)});
            EXPECT_TRUE(PreguntaAbierta(216));
        })
        .Tecla(Qt::Key_Return)
        .Luego([&] {
            EXPECT_EQ(dialogo->vistos, (QStringList{Dialogo(215, 216), Dialogo(215, 217)}));
            EXPECT_TRUE(PreguntaAbierta(217));
        })
        .Tecla(Qt::Key_Return)
        .Teclear();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Guardado("ESTADO").toString(), "M");
    EXPECT_EQ(VotosGuardados(1), 3);
    EXPECT_EQ(Guardado("VOTBLA").toInt(), 1);
    EXPECT_FALSE(f->HayCifrasSinGrabar());
}

// A key held on the save button, its repeats as X11 sends them: a release and a press with one
// time that Qt leaves unmarked. The question comes once and waits through every repeat; only a
// key pressed while it is open answers it (Enter as Aceptar, Space on its focused Aceptar).
TEST_F(Teclas, UnaTeclaMantenidaEnGrabarNoRespondeLaPregunta) {
    frmEscAutonomicas* f = AbrirConDialogo();
    const struct {
        const char* nombre;
        Qt::Key tecla;
        const char* votos;  // of the first candidature, moved from the blank votes
        const char* blancos;
    } casos[] = {
        {"Intro", Qt::Key_Return, "3", "1"},
        {"Espacio", Qt::Key_Space, "4", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogo->vistos.clear();
        Activar(f);  // back from the dialogs of the case before
        Escribir(f->TVotos[1], c.votos);
        Escribir(f->txtDatosComunes[7], c.blancos);
        f->TVotos.back()->setFocus(Qt::TabFocusReason);
        ASSERT_LT(TabHastaGrabar(f), 60);
        const int nGuardados = VotosGuardados(1);
        auto esperaLaPregunta = [&] {
            EXPECT_EQ(dialogo->vistos, QStringList{Dialogo(215, 216)});
            EXPECT_TRUE(PreguntaAbierta(216));
            EXPECT_EQ(VotosGuardados(1), nGuardados);
        };
        Teclado(f)
            .Pulsa(c.tecla)
            .Repite(c.tecla, 3)
            .Luego(esperaLaPregunta)
            .Repite(c.tecla, 3)
            .Suelta(c.tecla)
            .Luego(esperaLaPregunta)
            .Tecla(c.tecla)
            .Luego([&] {
                EXPECT_EQ(dialogo->vistos, (QStringList{Dialogo(215, 216), Dialogo(215, 217)}));
                EXPECT_TRUE(PreguntaAbierta(217));
            })
            .Tecla(c.tecla)
            .Teclear();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(VotosGuardados(1), QString(c.votos).toInt());
        EXPECT_EQ(Guardado("VOTBLA").toString(), c.blancos);
        EXPECT_FALSE(f->HayCifrasSinGrabar());
    }
}

// The exit question opened while a key is held over typed figures: its repeats leave the
// question open and the figures typed; Esc pressed then keeps them.
TEST_F(Teclas, UnaTeclaMantenidaNoRespondeLaSalidaConCifrasTecleadas) {
    frmEscAutonomicas* f = AbrirConDialogo();
    Escribir(f->TVotos[1], "3");
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(tecla == Qt::Key_Return ? "Intro" : "Espacio");
        f->TVotos[1]->setFocus(Qt::TabFocusReason);
        Teclado(f)
            .Pulsa(tecla)
            .Luego([&] { QTest::mouseClick(f->cmdSalir, Qt::LeftButton); })
            .Repite(tecla, 4)
            .Luego([&] {
                EXPECT_TRUE(PreguntaAbierta(235));
                EXPECT_TRUE(f->isVisible());
            })
            .Suelta(tecla)
            .Tecla(Qt::Key_Escape)
            .Teclear();
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->HayCifrasSinGrabar());
        EXPECT_EQ(f->TVotos[1]->text(), "3");
    }
    EXPECT_EQ(dialogo->vistos, QStringList(2, Dialogo(233, 235)));
}

TEST_F(Teclas, IntroEnDeshacerPreguntaYEscLoDejaComoEstaba) {
    frmEscAutonomicas* f = AbrirConDialogo();
    Escribir(f->TVotos[1], "7");
    f->cmdDeshacer->setFocus(Qt::TabFocusReason);
    Teclado(f)
        .Tecla(Qt::Key_Return)
        .Luego([&] { EXPECT_TRUE(PreguntaAbierta(213)); })
        .Tecla(Qt::Key_Escape)
        .Luego([&] {
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_EQ(f->TVotos[1]->text(), "7");
            EXPECT_EQ(f->focusWidget(), f->cmdDeshacer);
        })
        .Tecla(Qt::Key_Return)
        .Luego([&] { EXPECT_TRUE(PreguntaAbierta(213)); })
        .Tecla(Qt::Key_Return)
        .Teclear();
    EXPECT_EQ(dialogo->vistos, QStringList(2, Dialogo(212, 213)));
    EXPECT_FALSE(f->HayCifrasSinGrabar());
    EXPECT_EQ(f->TVotos[1]->text(), "2");
    EXPECT_EQ(VotosGuardados(1), 2);
}

TEST_F(Teclas, IntroEnLasCajasDeCifrasSigueRecorriendoElAnillo) {
    frmEscAutonomicas* f = AbrirConDialogo();
    const auto& c = f->txtDatosComunes;
    const auto& v = f->TVotos;
    const struct {
        const char* nombre;
        QWidget* desde;
        QWidget* hasta;
    } casos[] = {
        {"de blancos a la primera candidatura", c[7], v[1]},
        {"de la última candidatura al censo", v.back(), c[0]},
        {"de una candidatura a la siguiente", v[3], v[4]},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.desde->setFocus(Qt::TabFocusReason);
        Teclado(f).Tecla(Qt::Key_Return).Teclear();
        EXPECT_EQ(QApplication::focusWidget(), caso.hasta);
    }
    // Typed figures and Enter: the ring goes on, nothing is saved.
    Escribir(c[7], "1");
    Teclado(f).Tecla(Qt::Key_Return).Teclear();
    EXPECT_EQ(QApplication::focusWidget(), v[1]);
    EXPECT_TRUE(f->HayCifrasSinGrabar());
}

}  // namespace
