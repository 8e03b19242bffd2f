/*
 * Drives the message dialog through MostrarMensaje and checks its layout, texts, keys, mouse
 * dragging, clock mode and pictures. The fixture replaces App().dialogoMensaje with
 * DialogoInspeccion. For each request it builds a new frmMensaje, shows it without a modal loop
 * and hands it to the test's checks, and MostrarMensaje's answer then returns to the caller. A
 * hook set through graficos::FijarMsgBox records each error box text in cajas, and the application
 * folder points at the built one so the icon files exist; TearDown empties both hooks. Some tests
 * put back the program's own DialogoMensaje to use the real modal loop, reaching the open box
 * through a zero-delay timer.
 */
#include "graphics/CajaMensaje.h"
#include "platform/Sistema.h"
#include "shell/servicios/Mensajes.h"
#include "shell/pantallas/frmMensaje.h"
#include "shell/pantallas/TeclasRepetidas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/Soporte.h"
#include "support/TeclaConInstante.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using modFunciones::MostrarMensaje;

// Builds the real dialog for each request and hands it, shown, to the test.
class DialogoInspeccion : public IDialogoMensaje {
public:
    std::function<void(frmMensaje&)> accion;
    // Runs once for each MostrarMensaje call; the dialog lives only inside this call, so every
    // check on it must finish within accion.
    void Mostrar() override {
        frmMensaje f;
        f.show();
        // The action may itself close the dialog with a key or click; TeclasYBotones then sees it
        // no longer visible.
        if (accion) accion(f);
    }
};

class Mensaje : public ::testing::Test {
protected:
    void SetUp() override {
        dialogo = std::make_shared<DialogoInspeccion>();
        // Every MostrarMensaje in these tests goes through this object unless a test installs the
        // program's DialogoMensaje instead.
        App().dialogoMensaje = dialogo;
        // The icons come from the built application folder; a box the icon shows is recorded.
        modPrincipal::FijarCarpetaAplicacion(CarpetaAplicacionConstruida());
        // Records only the text and ignores the second argument, so tests compare cajas against
        // message texts alone.
        graficos::FijarMsgBox([this](const QString& texto, const QString&) { cajas.push_back(texto); });
    }
    void TearDown() override {
        // Both hooks are emptied so the lambda capturing this fixture is not left installed after
        // the test.
        graficos::FijarMsgBox({});
        modPrincipal::FijarCarpetaAplicacion({});
    }
    // Shows a request and runs the test's checks on the dialog; returns the dialog's answer.
    bool Mostrar(const QString& titulo, const QString& l1, const QString& l2, const QString& l3, int botones, int icono,
                 int modo, std::function<void(frmMensaje&)> accion) {
        // Stored before the call because MostrarMensaje reaches DialogoInspeccion::Mostrar
        // synchronously and runs the action there.
        dialogo->accion = std::move(accion);
        return MostrarMensaje(titulo, l1, l2, l3, botones, icono, modo);
    }

    // Declared first, so it is built before SetUp and destroyed last; tests take scratch folders
    // from it.
    EntornoPrueba entorno;
    std::shared_ptr<DialogoInspeccion> dialogo;
    // Error box texts raised while the fixture is up; ElIconoDeCadaClase expects none,
    // SinLaCarpetaDeIconos exactly one.
    std::vector<QString> cajas;
};

// Height of one unwrapped line of a text label.
int AltoUnaLinea(const QLabel* l) { return l->heightForWidth(2000); }

// Design values in pixels (15 twips to the pixel).
constexpr int kIzqTexto = 128, kTopTexto = 87, kFondoIcono = 196, kAnchoMaximo = 632;
// Button size and the gap between buttons and from the right edge; under the content the layout
// adds 16 + 34 + 30 px.
constexpr int kAltoBoton = 34, kAnchoBoton = 167, kSeparacion = 19;

// One short line with Aceptar and Cancelar: the icon's bottom (87 + 109 = 196) lies below one text
// row started at 87, so the icon sets the height.
TEST_F(Mensaje, UnaLineaCortaConIcono) {
    Mostrar("Aviso de señoría", "Mesa guardada.", "", "", modFunciones::kAceptarCancelar, modFunciones::kIconoExito, 0,
            [](frmMensaje& f) {
                // The title is shown in upper case, accented letters included.
                EXPECT_EQ(f.lblTitulo->text(), "AVISO DE SEÑORÍA");
                // Also 196 icon bottom + 16 gap + 34 button + 30 margin = 276 px.
                EXPECT_EQ(f.height(), 276);  // 2940 + 240 + 510 + 450 twips
                const QLabel* l1 = f.lblTexto(1);
                EXPECT_EQ(l1->geometry().topLeft(), QPoint(kIzqTexto, kTopTexto));
                EXPECT_EQ(l1->height(), AltoUnaLinea(l1));
                // The window is 168 px wider than the text: 128 px before it, 40 after.
                EXPECT_EQ(f.width(), l1->width() + 168);
                EXPECT_EQ(f.Imagen->geometry(), QRect(28, 87, 74, 109));
                // Buttons start 16 px below whichever ends lower, icon or text; here the icon's
                // 196 gives 212.
                const int topBotones = kFondoIcono + 16;
                // Aceptar is rightmost, kSeparacion from the right edge; Cancelar sits kSeparacion
                // to its left.
                EXPECT_EQ(f.btnAceptar->geometry(),
                          QRect(f.width() - kSeparacion - kAnchoBoton, topBotones, kAnchoBoton, kAltoBoton));
                EXPECT_EQ(f.btnCancelar->geometry(),
                          QRect(f.btnAceptar->x() - kSeparacion - kAnchoBoton, topBotones, kAnchoBoton, kAltoBoton));
                EXPECT_TRUE(f.btnCancelar->isVisible());
                // Centred in a 1280 by 1024 area; an 800 px wide window, for example, lands at x
                // 240.
                EXPECT_EQ(f.pos(), QPoint((1280 - f.width()) / 2, (1024 - f.height()) / 2));
            });
}

// The text widens with the title, text = title - 108 px up to kAnchoMaximo, and the window follows
// at text + 168 px.
TEST_F(Mensaje, UnTituloLargoEnsanchaElTexto) {
    struct Caso {
        const char* titulo;
        bool tope;
    };
    const Caso casos[] = {
        {"Actualización de la circunscripción", false},
        {"Actualización de todos los totales de la circunscripción y de la provincia", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        Mostrar(c.titulo, "Hecho.", "", "", modFunciones::kSoloAceptar, modFunciones::kIconoExito, 0,
                [&](frmMensaje& f) {
                    const int titulo = f.lblTitulo->width();
                    if (c.tope) {
                        // In twips the text is the title less 1620, capped at 9480 (632 px); this
                        // title goes past the cap, so the text clamps and the window is 632 + 168
                        // = 800 px.
                        ASSERT_GT(titulo * 15 - 1620, 9480);
                        EXPECT_EQ(f.lblTexto(1)->width(), kAnchoMaximo);
                        EXPECT_EQ(f.width(), 800);  // 12000 twips
                    } else {
                        // Under the cap, 1620 / 15 = 108 px comes off the title, and the window is
                        // title - 108 + 168 = title + 60.
                        ASSERT_LT(titulo * 15 - 1620, 9480);
                        // A title 7000 twips wide gives a text 5380 wide and a window 7900 wide.
                        EXPECT_EQ(f.lblTexto(1)->width(), titulo - 108);
                        EXPECT_EQ(f.width(), titulo + 60);
                    }
                    // Still 276 because one text row fits beside the icon.
                    EXPECT_EQ(f.height(), 276);
                    // kSoloAceptar hides Cancelar.
                    EXPECT_FALSE(f.btnCancelar->isVisible());
                });
    }
}

TEST_F(Mensaje, UnaLineaLargaSeCortaYEmpujaLoDemas) {
    QString largo;
    for (int i = 0; i < 40; ++i) largo += "palabra ";
    Mostrar("Error", largo, "Segunda línea", "", modFunciones::kSoloAceptar, modFunciones::kIconoError, 0,
            [](frmMensaje& f) {
                const QLabel* l1 = f.lblTexto(1);
                const QLabel* l2 = f.lblTexto(2);
                EXPECT_EQ(l1->width(), kAnchoMaximo);
                // At least three rows, so the label grew in height, not in width.
                EXPECT_GE(l1->height(), 3 * l1->fontMetrics().height());
                // Each following line starts 6 px below the previous label's bottom edge.
                EXPECT_EQ(l2->y(), l1->geometry().bottom() + 1 + 6);
                // The content bottom is the lower of the icon's 196 and the last label's bottom;
                // buttons go 16 below it and the window ends 30 below them.
                const int fondo = std::max(kFondoIcono, l2->geometry().bottom() + 1);
                EXPECT_EQ(f.btnAceptar->y(), fondo + 16);
                EXPECT_EQ(f.height(), fondo + 16 + kAltoBoton + 30);
                EXPECT_EQ(f.width(), 800);
            });
}

TEST_F(Mensaje, UnaLineaVaciaNoOcupaSitio) {
    QString largo;
    for (int i = 0; i < 40; ++i) largo += "palabra ";
    for (const QString& l1 : {QString("Línea uno"), largo}) {
        Mostrar("Aviso", l1, "", "Línea tres", modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0,
                [](frmMensaje& f) {
                    const QLabel* l1 = f.lblTexto(1);
                    EXPECT_EQ(f.lblTexto(2)->y(), l1->y());
                    // Line 3 starts below the last line of line 1, wrapped or not.
                    EXPECT_EQ(f.lblTexto(3)->y(), l1->geometry().bottom() + 1 + 6);
                });
    }
}

// Carriage returns ending a line are dropped however many there are; inside a line a lone CR or a
// CRLF becomes a newline and the label takes two rows.
TEST_F(Mensaje, UnRetornoQueCierraLaLineaNoAbreOtra) {
    struct Caso {
        const char* linea;
        const char* texto;
        bool dosLineas;
    };
    const Caso casos[] = {
        {"Ha ocurrido el error 14.\r", "Ha ocurrido el error 14.", false},  // as the opening failure writes it
        {"Fichero INI no definido.\r\r", "Fichero INI no definido.", false},
        {"Primera\rSegunda", "Primera\nSegunda", true},
        {"Primera\r\nSegunda\r", "Primera\nSegunda", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        Mostrar("Apertura de BB.DD.", c.linea, "unable to open database file\r", "", modFunciones::kSoloAceptar,
                modFunciones::kIconoError, 0, [&](frmMensaje& f) {
                    const QLabel* l1 = f.lblTexto(1);
                    const QLabel* l2 = f.lblTexto(2);
                    EXPECT_EQ(l1->text(), c.texto);
                    EXPECT_EQ(l2->text(), "unable to open database file");
                    EXPECT_EQ(l2->height(), AltoUnaLinea(l2));
                    // Line 2 holds one line in the same font.
                    if (c.dosLineas) {
                        EXPECT_GT(l1->height(), AltoUnaLinea(l2));
                    } else {
                        EXPECT_EQ(l1->height(), AltoUnaLinea(l2));
                        EXPECT_EQ(f.height(), 276);  // the icon's height decides, as with one line each
                    }
                });
    }
}

// Texts are shown literally, so markup such as <b> must not be taken as rich text.
TEST_F(Mensaje, LosTextosSeMuestranTalCual) {
    const QString linea = "Votos <b>nulos</b> > votantes en la mesa 3-0012-B";
    Mostrar("Validación", linea, "", "", modFunciones::kSoloAceptar, modFunciones::kIconoError, 0, [&](frmMensaje& f) {
        QLabel* l1 = f.lblTexto(1);
        // The same text drawn as plain text, in the same font and place.
        QLabel plano;
        plano.setTextFormat(Qt::PlainText);
        plano.setWordWrap(true);
        plano.setAlignment(l1->alignment());
        plano.setFont(l1->font());
        plano.setPalette(l1->palette());
        plano.setText(linea);
        plano.resize(l1->size());
        // Renders a label onto a white RGB image; the two renderings must be equal pixel for
        // pixel.
        auto dibujo = [](QLabel* l) {
            QImage img(l->size(), QImage::Format_RGB32);
            img.fill(Qt::white);
            l->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
            return img;
        };
        EXPECT_EQ(dibujo(l1), dibujo(&plano));
    });
}

// Captions per mode as the table sets them: mode 0 takes messages 159 and 160 when not empty, mode
// 1 uses them too but leaves Aceptar blank without them, mode 2 blanks both, modes 3 and 7 keep
// the defaults whatever the messages hold.
TEST_F(Mensaje, TitulosDeLosBotonesSegunElModo) {
    struct Caso {
        int modo;
        const char* m159;
        const char* m160;
        const char* aceptar;
        const char* cancelar;
    };
    const Caso casos[] = {
        {0, "", "", "Aceptar", "Cancelar"},
        {0, "Vale", "Anular", "Vale", "Anular"},
        {3, "", "", "Aceptar", "Cancelar"},
        {1, "", "", "", "Cancelar"},
        {1, "Sí", "No", "Sí", "No"},
        {2, "", "", "", ""},
        {7, "Vale", "Anular", "Aceptar", "Cancelar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "modo " << c.modo << " '" << c.m159 << "'");
        // The message table is changed here and not restored; each case sets both entries, so none
        // sees another case's values.
        App().aMensajes[159] = c.m159;
        App().aMensajes[160] = c.m160;
        Mostrar("Pregunta", "¿Seguro?", "", "", modFunciones::kAceptarCancelar, modFunciones::kIconoPregunta, c.modo,
                [&](frmMensaje& f) {
                    EXPECT_EQ(f.btnAceptar->text(), QString(c.aceptar));
                    EXPECT_EQ(f.btnCancelar->text(), QString(c.cancelar));
                });
    }
}

// Esc and a click on Cancelar answer false; Enter from either key and on either button answers
// true, leaving nMsgRespuesta at 1 for true and 2 for false.
TEST_F(Mensaje, TeclasYBotones) {
    struct Caso {
        const char* nombre;
        int botones;
        std::function<void(frmMensaje&)> accion;
        bool respuesta;
    };
    const Caso casos[] = {
        {"Esc con un botón", modFunciones::kSoloAceptar,
         [](frmMensaje& f) {
             EXPECT_FALSE(f.btnCancelar->isVisible());
             QTest::keyClick(&f, Qt::Key_Escape);
         },
         false},
        {"Intro con un botón", modFunciones::kSoloAceptar, [](frmMensaje& f) { QTest::keyClick(&f, Qt::Key_Return); },
         true},
        {"Intro con el foco en Cancelar", modFunciones::kAceptarCancelar,
         [](frmMensaje& f) { QTest::keyClick(f.btnCancelar, Qt::Key_Return); }, true},
        {"Intro del teclado numérico", modFunciones::kAceptarCancelar,
         [](frmMensaje& f) { QTest::keyClick(f.btnAceptar, Qt::Key_Enter, Qt::KeypadModifier); }, true},
        {"Esc con el foco en Aceptar", modFunciones::kAceptarCancelar,
         [](frmMensaje& f) { QTest::keyClick(f.btnAceptar, Qt::Key_Escape); }, false},
        {"clic en Cancelar", modFunciones::kAceptarCancelar,
         [](frmMensaje& f) { QTest::mouseClick(f.btnCancelar, Qt::LeftButton); }, false},
        {"clic en Aceptar", modFunciones::kAceptarCancelar,
         [](frmMensaje& f) { QTest::mouseClick(f.btnAceptar, Qt::LeftButton); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bool cerrado = false;
        // Icon 7 is outside the four icon kinds; the answer does not depend on it.
        const bool r = Mostrar("Pregunta", "¿Seguro?", "", "", c.botones, 7, 0, [&](frmMensaje& f) {
            c.accion(f);
            // Read inside the action while the dialog still exists: the key or click must already
            // have closed it.
            cerrado = !f.isVisible();
        });
        EXPECT_TRUE(cerrado);
        EXPECT_EQ(r, c.respuesta);
        EXPECT_EQ(App().nMsgRespuesta, c.respuesta ? 1 : 2);
    }
}

// The program's dialog runs its own modal loop, so MostrarMensaje blocks; the zero-delay timer
// fires inside that loop, finds the box as the active modal widget and presses the key.
TEST_F(Mensaje, ElDialogoDelProgramaEsModalYResponde) {
    App().dialogoMensaje = std::make_shared<DialogoMensaje>();
    // A wait cursor pushed by the caller before any box opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Caso {
        int botones;
        Qt::Key tecla;
        bool respuesta;
    };
    const Caso casos[] = {{modFunciones::kSoloAceptar, Qt::Key_Escape, false},
                          {modFunciones::kSoloAceptar, Qt::Key_Return, true},
                          {modFunciones::kAceptarCancelar, Qt::Key_Escape, false}};
    for (const Caso& c : casos) {
        bool modal = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            modal = qobject_cast<frmMensaje*>(w) != nullptr;
            // modal records whether the active modal widget is a frmMensaje; the key is sent only
            // if some modal widget exists.
            if (w) QTest::keyClick(w, c.tecla);
        });
        EXPECT_EQ(MostrarMensaje("Error", "No se encuentra el fichero.", "", "", c.botones, 7, 0), c.respuesta);
        EXPECT_TRUE(modal);
    }
    // The caller's wait cursor does not come back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Keys through the window, as the user types them: Tab moves the focus among the buttons, and
// Enter stays the window's Aceptar whichever button has it, while Space presses that button.
TEST_F(Mensaje, IntroAceptaConElFocoMovidoACancelar) {
    // Space answers false because it presses the focused Cancelar, while both Enter keys answer
    // true.
    const struct {
        const char* nombre;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        bool respuesta;
    } casos[] = {
        {"Intro", Qt::Key_Return, Qt::NoModifier, true},
        {"Intro del teclado numérico", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Espacio", Qt::Key_Space, Qt::NoModifier, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        bool enCancelar = false;
        const bool r =
            Mostrar("Pregunta", "¿Grabar la mesa?", "", "", modFunciones::kAceptarCancelar, 1, 0, [&](frmMensaje& f) {
                // The window must be active so that Tab, sent through its QWindow, moves the focus
                // as a typed key does.
                f.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                // Up to four Tabs, stopping as soon as Cancelar has the focus; enCancelar then
                // records whether that happened.
                for (int i = 0; i < 4 && f.focusWidget() != f.btnCancelar; ++i)
                    QTest::keyClick(f.windowHandle(), Qt::Key_Tab);
                enCancelar = f.focusWidget() == f.btnCancelar;
                // Sent to the window handle, not to a button, so the key takes the normal route
                // from whichever widget has the focus.
                QTest::keyClick(f.windowHandle(), c.tecla, c.modificadores);
            });
        EXPECT_TRUE(enCancelar);
        EXPECT_EQ(r, c.respuesta);
    }
}

// A key already down when a box opens answers nothing in it, whichever of its repeats reach it:
// a release and a press with one time as X11 sends them (the first pairs with the release before
// the box opened), or a pair Qt marks. A key pressed while the box is open answers as ever: Enter
// Aceptar, Esc Cancelar, Space the focused Aceptar. So in the program's dialog and in the
// platform's standard box.
TEST_F(Mensaje, UnaTeclaYaPulsadaAlAbrirseNoResponde) {
    // This test needs the real modal loop, and teclas::Vigilar is started before any box opens.
    App().dialogoMensaje = std::make_shared<DialogoMensaje>();
    teclas::Vigilar();  // as the program's application object does at start
    const struct {
        const char* nombre;
        // Both boxes reduce to one answer code, so one table of keys and answers serves both.
        std::function<int()> abrir;  // 1 Aceptar, 2 Cancelar
    } cajas[] = {
        {"diálogo del programa",
         [] {
             return MostrarMensaje("Grabación de Mesa", "¿Desea grabar?", "", "", modFunciones::kAceptarCancelar,
                                   modFunciones::kIconoPregunta, 0)
                        ? 1
                        : 2;
         }},
        {"caja estándar",
         [] {
             const auto r = graficos::MostrarCajaEstandar(QMessageBox::Question, "Transmisión", "¿Desea enviar?",
                                                          QMessageBox::Yes | QMessageBox::No);
             // 0 for any button other than Yes or No.
             return r == QMessageBox::Yes ? 1 : r == QMessageBox::No ? 2 : 0;
         }},
    };
    const struct {
        const char* nombre;
        Qt::Key tecla;
        int respuesta;
    } pulsadas[] = {
        {"Intro", Qt::Key_Return, 1},
        {"Esc", Qt::Key_Escape, 2},
        {"Espacio", Qt::Key_Space, 1},
    };
    // An active screen, so that each box takes the keyboard as it opens.
    QWidget pantalla;
    // Each key is first pressed and released on this screen, before a box exists.
    pantalla.show();
    pantalla.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pantalla));
    // Event times come from one counter for every box and key; it only grows, and a reused value
    // marks an event carrying the same time as the one before.
    quint64 t = 90000;
    for (const auto& caja : cajas) {
        for (const auto& k : pulsadas) {
            SCOPED_TRACE(std::string(caja.nombre) + ", " + k.nombre);
            EnviarTecla(&pantalla, QEvent::KeyPress, k.tecla, ++t);
            EnviarTecla(&pantalla, QEvent::KeyRelease, k.tecla, ++t);
            bool bAbierta = false;
            // Runs inside the box's modal loop once that loop starts.
            QTimer::singleShot(0, [&] {
                QWidget* m = QApplication::activeModalWidget();
                ASSERT_NE(m, nullptr);
                if (!QTest::qWaitForWindowActive(m)) {
                    ADD_FAILURE() << "la caja no tomó el teclado";
                    m->close();
                    return;
                }
                QWindow* w = m->windowHandle();
                // A press with the same time as the release sent to the screen: the first repeat,
                // paired with that earlier release.
                EnviarTecla(w, QEvent::KeyPress, k.tecla, t);
                // Three unmarked release/press pairs, each pair sharing a time, then one pair with
                // the fifth argument set (i == 3).
                for (int i = 0; i < 4; ++i) {
                    const bool bMarcada = i == 3;
                    EnviarTecla(w, QEvent::KeyRelease, k.tecla, ++t, bMarcada);
                    EnviarTecla(w, QEvent::KeyPress, k.tecla, t, bMarcada);
                }
                // None of those repeats may have closed the box.
                bAbierta = QApplication::activeModalWidget() == m && m->isVisible();
                // A release, then a new press at a later time and its release: a key pressed while
                // the box is open, which must answer.
                EnviarTecla(w, QEvent::KeyRelease, k.tecla, ++t);
                EnviarTecla(w, QEvent::KeyPress, k.tecla, ++t);
                EnviarTecla(w, QEvent::KeyRelease, k.tecla, ++t);
                // A box still open would leave caja.abrir() waiting, so it is closed here and the
                // case fails.
                if (QApplication::activeModalWidget() == m) {
                    ADD_FAILURE() << "la caja sigue abierta";
                    m->close();
                }
            });
            // Enter and Space answer 1, Esc 2, in both boxes.
            EXPECT_EQ(caja.abrir(), k.respuesta);
            EXPECT_TRUE(bAbierta);
        }
    }
}

TEST_F(Mensaje, ElModoRelojMuestraLaHora) {
    QDateTime ahora(QDate(2011, 6, 13), QTime(9, 5, 7));
    // The lambda captures ahora by reference, so moving ahora forward moves the clock the dialog
    // reads.
    platform::FijarReloj([&] { return ahora; });
    Mostrar("Transmisión", "Conectando...", "otra línea", "y otra", modFunciones::kSoloAceptar,
            modFunciones::kIconoAviso, modFunciones::kModoReloj, [&](frmMensaje& f) {
                EXPECT_EQ(f.lblTexto(2)->text(), "Lunes, 13 de junio de 2011 a las 09:05:07");
                EXPECT_EQ(f.lblTexto(3)->text(), "");
                EXPECT_TRUE(f.tmrReloj->isActive());
                EXPECT_EQ(f.tmrReloj->interval(), 1000);
                const int ancho = f.lblTexto(2)->width();
                ahora = ahora.addSecs(1);
                // Called directly instead of waiting a second for the timer.
                f.tmrReloj_Timer();
                EXPECT_EQ(f.lblTexto(2)->text(), "Lunes, 13 de junio de 2011 a las 09:05:08");
                // The label keeps its width while its text changes.
                EXPECT_EQ(f.lblTexto(2)->width(), ancho);
            });
    // A new dialog in mode 0 must not start the timer.
    Mostrar("Aviso", "Hecho.", "", "", modFunciones::kSoloAceptar, modFunciones::kIconoExito, 0,
            [](frmMensaje& f) { EXPECT_FALSE(f.tmrReloj->isActive()); });
}

// Sends a mouse event straight to w at local coordinates: presses and releases carry LeftButton as
// the button, moves carry none, and botones is the held state.
void Raton(QWidget* w, QEvent::Type tipo, QPoint local, Qt::MouseButtons botones) {
    const QPoint global = w->mapToGlobal(local);
    const Qt::MouseButton boton = tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(tipo, local, local, global, boton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A left-button drag moves the window only when pressed on the title label or inside the band
// around it, not near the left edge or below the band.
TEST_F(Mensaje, SeArrastraSoloDesdeLaBandaDelTitulo) {
    struct Caso {
        const char* nombre;
        QPoint pulsacion;  // pixels of the window
        bool sobreTitulo;
        bool arrastra;
    };
    const Caso casos[] = {
        {"a 50 twips del borde izquierdo", {3, 30}, false, false},
        {"dentro de la banda", {150, 30}, false, true},
        {"sobre el título", {10, 10}, true, true},
        {"debajo de la banda", {150, 70}, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Mostrar("Aviso de prueba", "Texto.", "", "", modFunciones::kSoloAceptar, 0, 0, [&](frmMensaje& f) {
            const QPoint inicio = f.pos();
            QWidget* destino = c.sobreTitulo ? static_cast<QWidget*>(f.lblTitulo) : &f;
            // The press uses the title's own coordinates, but the moves go to the window, so the
            // press point is converted to window coordinates for them.
            const QPoint enVentana = c.sobreTitulo ? f.lblTitulo->pos() + c.pulsacion : c.pulsacion;
            Raton(destino, QEvent::MouseButtonPress, c.pulsacion, Qt::LeftButton);
            // The window gets the moves with the button held, ending 40 by 25 px from the press.
            Raton(&f, QEvent::MouseMove, enVentana + QPoint(5, 5), Qt::LeftButton);
            Raton(&f, QEvent::MouseMove, enVentana + QPoint(40, 25), Qt::LeftButton);
            Raton(&f, QEvent::MouseButtonRelease, enVentana + QPoint(40, 25), Qt::NoButton);
            if (c.arrastra)
                EXPECT_NE(f.pos(), inicio);
            else
                EXPECT_EQ(f.pos(), inicio);
        });
    }
}

// Channels within 11 of each other, since JPEG corners and scaled drawing do not keep exact
// colours.
bool Parecido(QRgb a, QColor b) {
    return std::abs(qRed(a) - b.red()) < 12 && std::abs(qGreen(a) - b.green()) < 12 &&
           std::abs(qBlue(a) - b.blue()) < 12;
}

// Four corner pictures are read from sRutaImagenes and drawn at the window's corners over a white
// background.
TEST_F(Mensaje, EsquinasDelMarco) {
    App().sRutaImagenes = entorno.carpeta() + "Img/";
    QDir().mkpath(App().sRutaImagenes);
    struct Esquina {
        const char* fichero;
        QColor color;
    };
    const Esquina esquinas[] = {{"MsgTopLeft.jpg", Qt::darkBlue},
                                {"MsgTopRight.jpg", Qt::red},
                                {"MsgBottomLeft.jpg", Qt::darkGreen},
                                {"MsgBottomRight.jpg", Qt::black}};
    for (const Esquina& e : esquinas) {
        // Solid 23 by 27 px images, saved at JPEG quality 100.
        QImage img(23, 27, QImage::Format_RGB32);
        img.fill(e.color);
        ASSERT_TRUE(img.save(App().sRutaImagenes + e.fichero, "JPG", 100));
    }
    Mostrar("Aviso", "Texto.", "", "", modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0, [&](frmMensaje& f) {
        const QImage vista = f.grab().toImage();
        const int w = f.width(), h = f.height();
        EXPECT_TRUE(Parecido(vista.pixel(1, 1), Qt::darkBlue));
        EXPECT_TRUE(Parecido(vista.pixel(w - 2, 1), Qt::red));
        EXPECT_TRUE(Parecido(vista.pixel(1, h - 2), Qt::darkGreen));
        EXPECT_TRUE(Parecido(vista.pixel(w - 2, h - 2), Qt::black));
        // w - 24 is one pixel left of where a 23 px wide top-right picture starts, so it must be
        // white.
        EXPECT_TRUE(Parecido(vista.pixel(w - 24, 1), Qt::white));
        // The middle of the window at y 60 is plain white.
        EXPECT_TRUE(Parecido(vista.pixel(w / 2, 60), Qt::white));
    });

    // Without the pictures the dialog still shows, all white.
    QDir(App().sRutaImagenes).removeRecursively();
    // The folder is gone, so every corner picture is missing.
    bool mostrado = false;
    Mostrar("Aviso", "Texto.", "", "", modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0, [&](frmMensaje& f) {
        mostrado = f.isVisible();
        const QImage vista = f.grab().toImage();
        EXPECT_TRUE(Parecido(vista.pixel(1, 1), Qt::white));
        EXPECT_TRUE(Parecido(vista.pixel(f.width() - 2, f.height() - 2), Qt::white));
    });
    EXPECT_TRUE(mostrado);
}

// The icon file over the dialog's white, as Qt's own reader sees it.
QImage IconoSobreBlanco(const QString& fichero) {
    // Read straight from the built application's IMG folder.
    const QImage icono(CarpetaAplicacionConstruida() + "IMG/" + fichero);
    QImage esperado(icono.size(), QImage::Format_RGB32);
    esperado.fill(Qt::white);
    // Source-over drawing blends each pixel with the white by its alpha; the dialog's rendering is
    // compared against this result.
    QPainter p(&esperado);
    p.drawImage(0, 0, icono);
    return esperado;
}

// For each icon kind the Imagen button is disabled with the matching IMG file as its disabled
// picture, and its area matches that file over white within 2 per channel.
TEST_F(Mensaje, ElIconoDeCadaClase) {
    struct Caso {
        int icono;
        const char* fichero;
    };
    const Caso casos[] = {{modFunciones::kIconoError, "icoNotifyError.png"},
                          {modFunciones::kIconoPregunta, "icoNotifyQuestion.png"},
                          {modFunciones::kIconoAviso, "icoNotifyWarning.png"},
                          {modFunciones::kIconoExito, "icoNotifySuccess.png"}};
    std::vector<QImage> vistos;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        Mostrar("Aviso", "Texto.", "", "", modFunciones::kSoloAceptar, c.icono, 0, [&](frmMensaje& f) {
            EXPECT_EQ(f.Imagen->EstadoBoton(), CAEButton::kDeshabilitado);
            EXPECT_EQ(f.Imagen->ImagenDisabled(), CarpetaAplicacionConstruida() + "IMG/" + c.fichero);
            const QImage esperado = IconoSobreBlanco(c.fichero);
            ASSERT_FALSE(esperado.isNull());
            // Cut to the button's rectangle, so (x, y) in it lines up with (x, y) in the icon
            // file.
            const QImage vista = f.grab().toImage().copy(f.Imagen->geometry());
            int distintos = 0;
            for (int y = 0; y < esperado.height(); ++y)
                for (int x = 0; x < esperado.width(); ++x) {
                    const QColor a = vista.pixelColor(x, y), b = esperado.pixelColor(x, y);
                    if (std::abs(a.red() - b.red()) > 2 || std::abs(a.green() - b.green()) > 2 ||
                        std::abs(a.blue() - b.blue()) > 2)
                        ++distintos;
                }
            EXPECT_EQ(distintos, 0);
            // Past the picture the button stays white.
            EXPECT_EQ(vista.pixelColor(vista.width() - 1, vista.height() - 1), QColor(Qt::white));
            vistos.push_back(vista);
        });
    }
    ASSERT_EQ(vistos.size(), 4u);
    for (size_t i = 0; i < vistos.size(); ++i)
        for (size_t j = i + 1; j < vistos.size(); ++j) EXPECT_NE(vistos[i], vistos[j]) << i << " " << j;
    // No error box was raised while loading any icon.
    EXPECT_TRUE(cajas.empty());
}

// Icons 4 and 7 leave the button disabled with no picture, -1 leaves its state at 0, and in every
// case its area stays white.
TEST_F(Mensaje, SinIconoOConElDeDiseno) {
    struct Caso {
        int icono;
        int estado;
    };
    // Above 3: disabled with no picture; negative: left as designed.
    for (const Caso& c : {Caso{4, CAEButton::kDeshabilitado}, Caso{7, CAEButton::kDeshabilitado}, Caso{-1, 0}}) {
        SCOPED_TRACE(c.icono);
        Mostrar("Aviso", "Texto.", "", "", modFunciones::kSoloAceptar, c.icono, 0, [&](frmMensaje& f) {
            EXPECT_EQ(f.Imagen->EstadoBoton(), c.estado);
            EXPECT_TRUE(f.Imagen->ImagenDisabled().isEmpty());
            const QImage vista = f.grab().toImage().copy(f.Imagen->geometry());
            // Every third pixel in each direction, enough to catch any picture drawn there.
            for (int y = 0; y < vista.height(); y += 3)
                for (int x = 0; x < vista.width(); x += 3)
                    ASSERT_EQ(vista.pixelColor(x, y), QColor(Qt::white)) << x << ", " << y;
        });
    }
}

// The icon is drawn over the window's background picture, so the icon's transparent pixels show
// that picture.
TEST_F(Mensaje, ElIconoSeDibujaSobreLaImagenDeFondo) {
    // A background picture large enough to lie under the icon.
    App().sRutaImagenes = entorno.carpeta() + "Img/";
    QDir().mkpath(App().sRutaImagenes);
    // 200 by 250 px at the top-left corner covers the icon's rectangle from (28, 87) to (102,
    // 196).
    QImage fondo(200, 250, QImage::Format_RGB32);
    fondo.fill(QColor(0, 0, 160));
    ASSERT_TRUE(fondo.save(App().sRutaImagenes + "MsgTopLeft.jpg", "JPG", 100));
    Mostrar("Aviso", "Texto.", "", "", modFunciones::kSoloAceptar, modFunciones::kIconoError, 0, [&](frmMensaje& f) {
        const QImage vista = f.grab().toImage().copy(f.Imagen->geometry());
        const QImage icono(CarpetaAplicacionConstruida() + "IMG/icoNotifyError.png");
        // Preconditions on the file itself: (0, 0) transparent, (32, 32) opaque.
        ASSERT_EQ(qAlpha(icono.pixel(0, 0)), 0);
        ASSERT_EQ(qAlpha(icono.pixel(32, 32)), 255);
        EXPECT_TRUE(Parecido(vista.pixel(0, 0), QColor(0, 0, 160)));  // transparent: the background shows
        EXPECT_TRUE(Parecido(vista.pixel(32, 32), icono.pixelColor(32, 32)));
    });
    QDir(App().sRutaImagenes).removeRecursively();
}

// With the application folder pointed at one without IMG, the dialog still shows and exactly one
// path error box is recorded.
TEST_F(Mensaje, SinLaCarpetaDeIconosElBotonLoAvisa) {
    modPrincipal::FijarCarpetaAplicacion(entorno.carpeta());
    bool mostrado = false;
    Mostrar("Aviso", "Texto.", "", "", modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0,
            [&](frmMensaje& f) { mostrado = f.isVisible(); });
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(cajas, (std::vector<QString>{"Error 76 - Path not found"}));
}

}  // namespace
