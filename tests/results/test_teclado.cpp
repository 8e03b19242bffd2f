// The results screen from the keyboard alone: keys handed to the window as the window system
// hands them, one after another from the event loop, each to the window that has the keyboard
// at that moment (a dialog the key before opened, while it is open).
#include "results/EntradaPrueba.h"
#include "shell/pantallas/frmMensaje.h"
#include "shell/pantallas/modPrincipal.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <functional>

namespace {

QString Texto(Qt::Key k) {
    switch (k) {
        case Qt::Key_Return: return QStringLiteral("\r");
        case Qt::Key_Tab: return QStringLiteral("\t");
        case Qt::Key_Escape: return QStringLiteral("\x1b");
        default: return QString();
    }
}

// A typist: the steps run in their order from the event loop, so that a key that opens a modal
// dialog leaves the next ones to that dialog's own loop, as the window system does.
class Teclado {
public:
    explicit Teclado(QWidget* pantalla) : pantalla_(pantalla) {}

    Teclado& Pulsa(Qt::Key k, bool repetida = false) {
        return Paso([=, this] { Enviar(QEvent::KeyPress, k, repetida); });
    }
    Teclado& Suelta(Qt::Key k, bool repetida = false) {
        return Paso([=, this] { Enviar(QEvent::KeyRelease, k, repetida); });
    }
    Teclado& Tecla(Qt::Key k) { return Pulsa(k).Suelta(k); }
    // Enter held down: the press, one repeat of the key, the release.
    Teclado& IntroMantenido() {
        return Pulsa(Qt::Key_Return).Suelta(Qt::Key_Return, true).Pulsa(Qt::Key_Return, true).Suelta(Qt::Key_Return);
    }
    Teclado& Luego(std::function<void()> comprobacion) { return Paso(std::move(comprobacion)); }

    // Runs every step; a dialog still open after the last one is closed (and reported).
    void Teclear() {
        Paso([this] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "quedó abierto un diálogo";
                m->close();
            }
            terminado_ = true;
        });
        Siguiente();
        while (!terminado_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

private:
    Teclado& Paso(std::function<void()> p) {
        pasos_.push_back(std::move(p));
        return *this;
    }
    void Siguiente() {
        QTimer::singleShot(0, [this] {
            std::function<void()> p = std::move(pasos_.front());
            pasos_.pop_front();
            // The next step is due before this one runs: a dialog it opens runs it.
            if (!pasos_.empty()) Siguiente();
            p();
        });
    }
    void Enviar(QEvent::Type tipo, Qt::Key k, bool repetida) {
        QWidget* destino = QApplication::activeModalWidget();
        if (!destino) destino = pantalla_;
        qt_handleKeyEvent(destino->windowHandle(), tipo, k, Qt::NoModifier, Texto(k), repetida);
    }

    QWidget* pantalla_;
    std::deque<std::function<void()>> pasos_;
    bool terminado_ = false;
};

// The program's own dialog, left to the keys; each request is noted as it shows.
class DialogoDelPrograma : public IDialogoMensaje {
public:
    void Mostrar() override {
        const EstadoAplicacion& a = App();
        vistos << a.sMsgTitulo + " | " + a.sMsgLinea1;
        frmMensaje f;
        f.exec();
    }
    QStringList vistos;
};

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
