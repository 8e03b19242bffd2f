// Entry of a polling station's figures: the keys the boxes take, the focus ring, colours,
// the running total, the rewrite on leaving a box and the edit lock.
#include "results/EntradaPrueba.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/servicios/Colores.h"

#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using Pantallas::Pantalla;

namespace {

// Expected colours in the integer form ColorBGR returns, so they compare directly with Fondo and
// controles::ColorTextoDe. kFoco is the box holding the focus, kEditado a box typed into, and
// kVisitada a candidature line that was just left.
constexpr int kFoco = 0xC56A31, kEditado = 0x8080FF, kAzul = 0x5E2C08, kBlanco = 0xFFFFFF, kNegro = 0;
constexpr int kVisitada = 0xF4F4F4;

// Reads the Base role of the box's palette, which is the colour painted behind the text, so the
// tests can see the colour a box is drawn with.
int Fondo(const QLineEdit* t) { return ColorBGR(t->palette().color(QPalette::Base)); }

class Entrada : public EntradaPrueba {
protected:
    // Uses the application-wide focus widget rather than the form's, so any move of the focus
    // shows up, even one that leaves the form.
    static QWidget* Foco() { return QApplication::focusWidget(); }
};

// The cases show how the value is read. Spaces between digits are skipped ("1 2 3" gives 123) and
// reading stops at a letter ("12a4" gives 12). An empty text or one starting with a letter gives
// 0. A decimal part rounds, with halves going to even: 2.5 gives 2, 3.5 gives 4 and 2.51 gives 3.
TEST(ValorCifra, LoQueLeeElPrincipioDelTexto) {
    const struct {
        const char* texto;
        int valor;
    } casos[] = {{"", 0},    {"007", 7}, {"1 2 3", 123}, {"12a4", 12}, {"a12", 0},
                 {"2.5", 2}, {"3.5", 4}, {"2.51", 3},    {".", 0},     {"999999", 999999}};
    // The text is streamed after a failure so the failing case can be identified.
    for (const auto& c : casos) EXPECT_EQ(resultados::ValorCifra(c.texto), c.valor) << c.texto;
}

// c holds the common figures and v the candidatures. The cases treat v[1] as the first candidature
// and v[16] as the last, and the ring wraps at both ends. The read-only total at c[3] is skipped
// both ways and keeps the focus when an arrow is pressed on it.
TEST_F(Entrada, IntroYFlechasRecorrenElAnilloDeCajas) {
    Preparar();
    frmEscAutonomicas* f = AbrirMesa();
    const auto& c = f->txtDatosComunes;
    const auto& v = f->TVotos;
    // 17 entries, of which the cases use 1 to 16 as candidatures, so v[0] is never a destination.
    ASSERT_EQ(v.size(), 17u);
    const struct {
        const char* nombre;
        QLineEdit* desde;
        Qt::Key tecla;
        QWidget* hasta;
    } casos[] = {
        {"Intro de blancos a la primera candidatura", c[7], Qt::Key_Return, v[1]},
        {"Intro de la última candidatura al censo", v[16], Qt::Key_Return, c[0]},
        {"Intro de certificaciones de corrección salta el total", c[2], Qt::Key_Return, c[4]},
        {"Intro en el total de votos va a interventores", c[3], Qt::Key_Enter, c[4]},
        {"Intro de una candidatura a la siguiente", v[3], Qt::Key_Return, v[4]},
        {"Arriba de la primera candidatura a blancos", v[1], Qt::Key_Up, c[7]},
        {"Arriba del censo a la última candidatura", c[0], Qt::Key_Up, v[16]},
        {"Abajo de blancos a la primera candidatura", c[7], Qt::Key_Down, v[1]},
        {"Abajo de la última candidatura al censo", v[16], Qt::Key_Down, c[0]},
        {"Abajo de certificaciones salta el total", c[2], Qt::Key_Down, c[4]},
        {"Arriba de interventores salta el total", c[4], Qt::Key_Up, c[2]},
        {"Las flechas no mueven desde el total", c[3], Qt::Key_Down, c[3]},
        {"ni hacia arriba", c[3], Qt::Key_Up, c[3]},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts with a fresh focus. The assertion stops a case whose starting box could
        // not take the focus, rather than judging the key from the wrong box.
        caso.desde->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(Foco(), caso.desde);
        QTest::keyClick(caso.desde, caso.tecla);
        EXPECT_EQ(Foco(), caso.hasta);
    }
    // Moving through the boxes types nothing.
    EXPECT_FALSE(f->cmdModificar->isEnabled());
    // Moving the focus alone must not count as an edit, so save stays off.
    EXPECT_FALSE(f->HayCifrasSinGrabar());
}

// At level 1, which the test name treats as a municipality total, Enter on the census leaves the
// focus where it is.
TEST_F(Entrada, IntroNoMueveEnElTotalDelMunicipio) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa);
    Activar(f);
    ASSERT_EQ(f->nNivel, 1);
    f->txtDatosComunes[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->txtDatosComunes[0], Qt::Key_Return);
    EXPECT_EQ(Foco(), f->txtDatosComunes[0]);
}

TEST_F(Entrada, EnfocarUnaCandidaturaLaTraeEntreLasDieciseisVisibles) {
    // Gamma's station with 20 candidatures.
    QString extra;
    // Adds parties 19 and 20 to the station. %2 fills the last two columns with twice the party
    // number, 38 and 40.
    for (int c = 19; c <= 20; ++c)
        extra += QStringLiteral(
                     "INSERT INTO JPARTI VALUES (%1, 'P%1', 'Partido %1');"
                     "INSERT INTO JMESPA VALUES (5, 41, 3, 1, '001 ', 'U', %1, %1, 0, 1, %2, %2);")
                     .arg(c)
                     .arg(2 * c);
    Preparar(false, extra);
    App().nDisEleSel = 2;  // Gamma's constituency
    frmEscAutonomicas* f = AbrirEn(kGamma, 1, "001 ", "U");
    Activar(f);
    // 20 candidatures with 16 lines showing leave the scroll bar a range of 0 to 4 (20 − 16).
    ASSERT_EQ(f->aCandidaturas.size(), 20);
    ASSERT_EQ(f->VScroll1->maximum(), 4);

    f->TVotos[17]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->VScroll1->value(), 1);
    EXPECT_EQ(f->nPrimeraLinea, 2);  // 2 to 17 shown: the 17th is the 16th line
    // The line's top, mapped into pctFijo, must lie inside that panel from top to bottom, which
    // means the whole line is visible.
    const QPoint arriba = f->PLine[17]->mapTo(f->pctFijo, QPoint(0, 0));
    EXPECT_GE(arriba.y(), 0);
    EXPECT_LE(arriba.y() + f->PLine[17]->height(), f->pctFijo->height());

    f->TVotos[20]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->nPrimeraLinea, 5);
    // Back above the first line shown: it becomes the first.
    f->TVotos[3]->setFocus(Qt::TabFocusReason);
    // Here nPrimeraLinea is the scroll value plus one.
    EXPECT_EQ(f->VScroll1->value(), 2);
    EXPECT_EQ(f->nPrimeraLinea, 3);
}

TEST_F(Entrada, SoloCifrasTecleadasOPegadas) {
    Preparar();
    frmEscAutonomicas* f = AbrirMesa();
    // The same rules apply to a common figure and to a candidature's votes.
    for (QLineEdit* t : {f->txtDatosComunes[0], f->TVotos[2]}) {
        SCOPED_TRACE(t->objectName().toStdString());
        Escribir(t, "1a-2.3");
        // Letters, the minus sign and the point are dropped as they are typed, so "1a-2.3" leaves
        // 123.
        EXPECT_EQ(t->text(), "123");
        QTest::keyClick(t, Qt::Key_Backspace);
        EXPECT_EQ(t->text(), "12");
        // A paste holding anything but digits is refused whole; digits go in.
        t->selectAll();
        for (const char* pegado : {"45x", "-4", "4.5", "4 5"}) {
            QApplication::clipboard()->setText(pegado);
            t->paste();
            // Each refused paste leaves the text exactly as it was.
            EXPECT_EQ(t->text(), "12") << pegado;
        }
        QApplication::clipboard()->setText("456");
        t->paste();
        EXPECT_EQ(t->text(), "456");
    }
}

// The total in c[3] is derived from the electors in c[5] and the interventors in c[4], and the
// census in c[0] takes no part in it.
TEST_F(Entrada, ElectoresEInterventoresHacenElTotal) {
    Preparar();
    frmEscAutonomicas* f = AbrirMesa();
    ASSERT_EQ(f->txtDatosComunes[3]->text(), "300");
    // A census figure leaves the total alone.
    Escribir(f->txtDatosComunes[0], "600");
    EXPECT_EQ(f->txtDatosComunes[3]->text(), "300");
    EXPECT_EQ(Fondo(f->txtDatosComunes[3]), kBlanco);

    Escribir(f->txtDatosComunes[5], "300");
    Escribir(f->txtDatosComunes[4], "2");
    // With 300 electors and 2 interventors the total becomes 300 + 2 = 302, both on screen and in
    // aDatosComunes[3].
    EXPECT_EQ(f->txtDatosComunes[3]->text(), "302");
    EXPECT_EQ(f->aDatosComunes[3].nValor, 302);
    EXPECT_EQ(f->aDatosComunes[5].nValor, 300);
    EXPECT_EQ(f->aDatosComunes[0].nValor, 600);
    // The derived total is painted as edited even though no one typed in it.
    EXPECT_EQ(Fondo(f->txtDatosComunes[3]), kEditado);
    // The loaded and provisional values stay.
    EXPECT_EQ(f->aDatosComunes[5].nValorOriginal, 295);
    EXPECT_EQ(f->aDatosComunesProv[5].nValor, 295);
}

TEST_F(Entrada, ElPrimerDigitoBloqueaLaPantallaHastaRefrescar) {
    Preparar();
    frmEscAutonomicas* f = AbrirMesa();
    f->cmdSelProv->show();
    // The VotoCERA tab is enabled by hand so the test can see the lock turn it off.
    QWidget* cera = f->pctOpciones->Pestana(Pantalla::VotoCERA);
    cera->setEnabled(true);  // as with a table of voters abroad
    const Pantalla pestanas[] = {Pantalla::EscAutonomicas, Pantalla::Informes,       Pantalla::ConAutonomicas,
                                 Pantalla::Actas,          Pantalla::Administracion, Pantalla::VotoCERA};
    // Every control that would leave this station or change how it is shown. All of them must go
    // dark on the first digit and come back after undo.
    QWidget* cerrados[] = {f->cmdAnterior,        f->cmdSiguiente,    f->cmdImprimirMes, f->cmdEleccion,
                           f->cmdCircunscripcion, f->pctMunicipios,   f->pctMesas,       f->cmdSelProv,
                           f->optOrdenDatos[0],   f->optOrdenDatos[1]};
    for (QWidget* w : cerrados) ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    ASSERT_FALSE(f->cmdModificar->isEnabled());

    // A candidature's votes lock as much as a common figure: both orders go too.
    Escribir(f->TVotos[4], "9");
    EXPECT_TRUE(f->HayCifrasSinGrabar());
    for (Pantalla p : pestanas) {
        EXPECT_FALSE(f->pctOpciones->Pestana(p)->isEnabled()) << static_cast<int>(p);
        EXPECT_FALSE(f->pctOpciones->Titulo(p)->isEnabled()) << static_cast<int>(p);
    }
    for (QWidget* w : cerrados) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f->cmdModificar->isEnabled());
    EXPECT_TRUE(f->cmdDeshacer->isEnabled());
    // The model and the VVotos label follow the keystroke at once, before the box is left.
    EXPECT_EQ(f->aCandidaturas(4).nVotos, 9);
    EXPECT_EQ(f->VVotos[4]->text(), "9");

    // The undo asks first, and this true accepts it.
    entorno.dialogo().respuestas = {true};
    Pulsar(f->cmdDeshacer);
    EXPECT_FALSE(f->HayCifrasSinGrabar());
    for (Pantalla p : pestanas) EXPECT_TRUE(f->pctOpciones->Pestana(p)->isEnabled()) << static_cast<int>(p);
    for (QWidget* w : cerrados) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(f->cmdModificar->isEnabled());
}

TEST_F(Entrada, ColoresDeFocoEdicionYLineaVisitada) {
    Preparar();
    frmEscAutonomicas* f = AbrirMesa();
    QLineEdit* censo = f->txtDatosComunes[0];
    censo->setFocus(Qt::TabFocusReason);
    // Taking the focus paints the box, shows its text in white and selects the whole figure, so
    // the first digit typed replaces the figure.
    EXPECT_EQ(Fondo(censo), kFoco);
    EXPECT_EQ(controles::ColorTextoDe(censo), kBlanco);
    EXPECT_EQ(censo->selectedText(), "500");
    // Leaving without typing: white again.
    f->txtDatosComunes[1]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Fondo(censo), kBlanco);
    EXPECT_EQ(controles::ColorTextoDe(censo), kAzul);
    // The read-only total only selects its text.
    f->txtDatosComunes[3]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Fondo(f->txtDatosComunes[3]), kBlanco);
    EXPECT_EQ(f->txtDatosComunes[3]->selectedText(), "300");

    QLineEdit* votos = f->TVotos[2];
    votos->setFocus(Qt::TabFocusReason);
    // Focusing a candidature lights its whole line: the PLine panel, the box, and the initials in
    // white.
    EXPECT_EQ(controles::ColorFondoDe(f->PLine[2]), kFoco);
    EXPECT_EQ(Fondo(votos), kFoco);
    EXPECT_EQ(controles::ColorTextoDe(f->VSiglas[2]), kBlanco);
    EXPECT_EQ(votos->selectedText(), "4");
    f->TVotos[3]->setFocus(Qt::TabFocusReason);
    // Once the focus leaves, both the line and its box keep the visited colour.
    EXPECT_EQ(controles::ColorFondoDe(f->PLine[2]), kVisitada);
    EXPECT_EQ(Fondo(votos), kVisitada);
    EXPECT_EQ(controles::ColorTextoDe(f->VSiglas[2]), kAzul);

    // Typed: the edited colour stays after leaving; the focus shows black text on it.
    QTest::keyClicks(f->TVotos[3], "7");
    EXPECT_EQ(Fondo(f->TVotos[3]), kEditado);
    EXPECT_EQ(controles::ColorTextoDe(f->TVotos[3]), kNegro);
    f->TVotos[4]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Fondo(f->TVotos[3]), kEditado);
    f->TVotos[3]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Fondo(f->TVotos[3]), kEditado);
    EXPECT_EQ(controles::ColorTextoDe(f->TVotos[3]), kNegro);
    Escribir(censo, "510");
    EXPECT_EQ(Fondo(censo), kEditado);
    // A typed common figure ends up with blue text on the edited colour, while a typed candidature
    // box showed black text.
    EXPECT_EQ(controles::ColorTextoDe(censo), kAzul);
}

TEST_F(Entrada, AlSalirLaCajaMuestraSuCifraLimpia) {
    Preparar();
    frmEscAutonomicas* f = AbrirMesa();
    const struct {
        QLineEdit* caja;
        const char* tecleado;
        const char* queda;
    } casos[] = {{f->txtDatosComunes[6], "007", "7"},
                 {f->txtDatosComunes[7], "", "0"},
                 {f->TVotos[5], "0012", "12"},
                 {f->TVotos[6], "", "0"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tecleado);
        Escribir(caso.caja, caso.tecleado);
        // When nothing is typed, Delete empties the box so that leaving it meets an empty text.
        if (QString(caso.tecleado).isEmpty()) QTest::keyClick(caso.caja, Qt::Key_Delete);
        // Moving the focus to the census is the point where the box's text is rewritten.
        f->txtDatosComunes[0]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(caso.caja->text(), caso.queda);
    }
    // The model holds the clean values too, not only the boxes.
    EXPECT_EQ(f->aDatosComunes[6].nValor, 7);
    EXPECT_EQ(f->aDatosComunes[7].nValor, 0);
    EXPECT_EQ(f->aCandidaturas(5).nVotos, 12);
    EXPECT_EQ(f->aCandidaturas(6).nVotos, 0);
}

TEST_F(Entrada, SinCajasDeEntradaConDatosDefinitivos) {
    // Marks every figure as definitive, which the test name says removes the entry boxes.
    Preparar(false, "UPDATE JCONTR SET TIPDAT = 'D';");
    frmEscAutonomicas* f = AbrirMesa();
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(f->txtDatosComunes[static_cast<size_t>(i)]->isReadOnly()) << i;
    // A read-only box neither moves with the arrows nor locks.
    f->txtDatosComunes[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->txtDatosComunes[0], Qt::Key_Down);
    QTest::keyClicks(f->txtDatosComunes[0], "9");
    EXPECT_EQ(Foco(), f->txtDatosComunes[0]);
    EXPECT_FALSE(f->HayCifrasSinGrabar());
}

}  // namespace
