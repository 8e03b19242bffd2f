// Choosing what the results screen shows: the key fields with their search and completion,
// the arrow keys, the steps, the orders and the municipal election.
#include "database/clsBaseDatos.h"
#include "support/JuntaResultados.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QTest>

#include <vector>

namespace {

// Fixture over JuntaResultados that adds two readers for the screen's lists; the tests check what
// the lists show, not the widgets' internals.
class Seleccion : public JuntaResultados {
protected:
    // Gives an empty QString when no row is current, so a comparison with a station key fails
    // instead of dereferencing null.
    static QString Actual(const QListWidget* l) { return l->currentItem() ? l->currentItem()->text() : QString(); }
    // Collects every row's text in order, including row 0, so expected lists always start with the
    // total row.
    static QStringList Textos(const QListWidget* l) {
        QStringList t;
        for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
        return t;
    }
};

TEST_F(Seleccion, LasMesasDeUnMunicipioConSuTotalYSusClavesTalComoSeGuardan) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa);
    // Row 0 is the municipality total; the keys keep the stored padding, e.g. section "001 " and a
    // space before the letter.
    EXPECT_EQ(Textos(f->lstMesas), QStringList({Msg(457), "1-001 -A", "1-001 -B", "1-002 -A", "2-001 -A"}));
    EXPECT_EQ(Textos(f->lstMunicipios), QStringList({Msg(455), "Alfa", "Beta"}));
}

TEST_F(Seleccion, BusquedaPorDistritoSeccionYMesa) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa);
    // AbrirEn with only a municipality opens on its total, at level 1.
    ASSERT_EQ(f->nNivel, 1);

    QTest::keyClicks(f->txtDistrito, "1");
    EXPECT_EQ(Actual(f->lstMesas), "1-001 -A");
    // A single district digit already selects the district's first station, which drops the screen
    // to level 0.
    EXPECT_EQ(f->nNivel, 0);
    EXPECT_EQ(f->txtDistrito->text(), "1");

    // Each digit completes the section; what was added stays selected, so the next digit replaces it.
    QTest::keyClicks(f->txtSeccion, "00");
    // Traced: the first "0" completes to "001 " with "01 " selected from position 1; the second
    // "0" replaces that selection, giving "00", which completes again with "1 " selected from
    // position 2.
    EXPECT_EQ(f->txtSeccion->text(), "001 ");
    EXPECT_EQ(f->txtSeccion->selectedText(), "1 ");
    EXPECT_EQ(f->txtSeccion->selectionStart(), 2);
    EXPECT_EQ(Actual(f->lstMesas), "1-001 -A");

    // After a deletion the next digit searches without completing.
    QTest::keyClick(f->txtSeccion, Qt::Key_Backspace);
    // Backspace removes only the selected completion, leaving the two typed zeros.
    EXPECT_EQ(f->txtSeccion->text(), "00");
    QTest::keyClicks(f->txtSeccion, "2");
    EXPECT_EQ(f->txtSeccion->text(), "002");
    EXPECT_EQ(Actual(f->lstMesas), "1-002 -A");
    // The box keeps "002" as typed, but the stored selection is the padded key the station has.
    EXPECT_EQ(App().sCodSecSel, "002 ");

    // The letter needs the whole key; the letter field takes capitals and letters only.
    f->txtSeccion->setText("001 ");
    QTest::keyClicks(f->txtMesa, "b");
    EXPECT_EQ(f->txtMesa->text(), "B");
    EXPECT_EQ(Actual(f->lstMesas), "1-001 -B");
    f->txtMesa->clear();
    QTest::keyClicks(f->txtMesa, "7");
    // A digit is refused in the letter box; together with the uppercased "b", this shows the box's
    // filter.
    EXPECT_EQ(f->txtMesa->text(), "");

    // The district takes digits only; emptying it shows the municipality's total.
    QTest::keyClicks(f->txtDistrito, "x");
    EXPECT_EQ(f->txtDistrito->text(), "1");
    f->txtDistrito->selectAll();
    QTest::keyClick(f->txtDistrito, Qt::Key_Backspace);
    // Clearing the district goes back to row 0 and level 1 and empties the section and letter
    // boxes.
    EXPECT_EQ(f->lstMesas->currentRow(), 0);
    EXPECT_EQ(f->nNivel, 1);
    EXPECT_TRUE(f->txtSeccion->text().isEmpty());
    EXPECT_TRUE(f->txtMesa->text().isEmpty());
}

// Each step gives a key field the focus as Tab does and types over what it held.
struct PasoClave {
    // A pointer to member lets one table of steps name any of the three key boxes; it is applied
    // with f->*campo.
    QLineEdit* frmEscAutonomicas::*campo;
    const char* texto;
};

TEST_F(Seleccion, LaClaveTecleadaDecideLaMesaONingunaConLasCifrasCerradas) {
    using F = frmEscAutonomicas;
    const struct {
        const char* nombre;
        std::vector<PasoClave> pasos;
        // Tested with *c.mesa: a non-empty key must be the current row, an empty one means the
        // total.
        const char* mesa;  // empty: no station, the municipality total
    } casos[] = {
        {"sección sin sus ceros", {{&F::txtDistrito, "1"}, {&F::txtSeccion, "2"}}, "1-002 -A"},
        {"clave entera sin ceros", {{&F::txtDistrito, "1"}, {&F::txtSeccion, "2"}, {&F::txtMesa, "A"}}, "1-002 -A"},
        {"sección con un cero de más", {{&F::txtDistrito, "2"}, {&F::txtSeccion, "0001"}}, "2-001 -A"},
        {"sección que no está", {{&F::txtDistrito, "1"}, {&F::txtSeccion, "9"}}, ""},
        {"mesa que no está", {{&F::txtDistrito, "1"}, {&F::txtSeccion, "002"}, {&F::txtMesa, "B"}}, ""},
        {"distrito que no está", {{&F::txtDistrito, "1"}, {&F::txtDistrito, "3"}}, ""},
        {"corregida tras no encontrar nada",
         {{&F::txtDistrito, "1"}, {&F::txtSeccion, "9"}, {&F::txtSeccion, "2"}},
         "1-002 -A"},
    };
    Preparar();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        frmEscAutonomicas* f = AbrirEn(kAlfa);
        // The window is made active and waited for, so that the Tab-reason focus each step gives
        // really lands on the box.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        for (const PasoClave& p : c.pasos) {
            QLineEdit* t = f->*p.campo;
            // Focus with TabFocusReason plus selectAll copies a Tab into the box, so the typed
            // text replaces what the box held.
            t->setFocus(Qt::TabFocusReason);
            t->selectAll();
            QTest::keyClicks(t, p.texto);
        }
        if (*c.mesa) {
            EXPECT_EQ(Actual(f->lstMesas), c.mesa);
            EXPECT_EQ(f->nNivel, 0);
            EXPECT_FALSE(f->txtDatosComunes[0]->isReadOnly());
            continue;
        }
        // No station current: the municipality total, its boxes taking no figure, and the key as typed.
        EXPECT_EQ(f->lstMesas->currentRow(), 0);
        EXPECT_EQ(f->nNivel, 1);
        // On a miss the last box keeps exactly what was typed, e.g. "9" for the section, with
        // nothing completed.
        EXPECT_EQ((f->*c.pasos.back().campo)->text(), c.pasos.back().texto);
        EXPECT_TRUE(f->txtDatosComunes[0]->isReadOnly());
        // Every vote box from index 1 on is hidden while no station is current.
        for (size_t j = 1; j < f->TVotos.size(); ++j) EXPECT_FALSE(Visible(f->TVotos[j])) << j;
        // The census box is read-only here, so typing a digit into it leaves no unsaved figures.
        QTest::keyClicks(f->txtDatosComunes[0], "7");
        EXPECT_FALSE(f->HayCifrasSinGrabar());
    }
}

TEST_F(Seleccion, UnaRafagaDeTeclasDuranteElRefrescoLlegaEnOrden) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // Keys as the window system hands them over: to whatever has the focus when their turn comes.
    const auto llega = [f](int tecla, const QString& texto = QString()) {
        // Posting to the window handle, not to a widget, lets Qt hand each key to whichever widget
        // has the focus when the event is dispatched.
        QCoreApplication::postEvent(f->windowHandle(), new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier, texto));
        QCoreApplication::postEvent(f->windowHandle(), new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier, texto));
    };
    // The Tab and the section's first digit arrive while the district's station is being drawn.
    int refrescos = 0;
    f->FijarDuranteRefresco([&] {
        // Only the first refresh posts keys; without the counter, the refreshes those keys cause
        // would post more keys without end.
        if (refrescos++ > 0) return;
        llega(Qt::Key_Tab);
        llega(Qt::Key_0, "0");
    });
    QTest::mouseClick(f->txtDistrito, Qt::LeftButton);
    QTest::keyClicks(f->txtDistrito, "1");
    // Two passes deliver the posted Tab and digit, together with whatever refresh they start.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The rest of "1-002-A", typed on.
    for (const char* t : {"0", "2"}) QTest::keyClicks(QApplication::focusWidget(), t);
    llega(Qt::Key_Tab);
    QCoreApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), "a");
    // One joined string shows all three boxes at once; the section is padded to "002 " once
    // completed.
    EXPECT_EQ(f->txtDistrito->text() + "|" + f->txtSeccion->text() + "|" + f->txtMesa->text(), "1|002 |A");
    EXPECT_EQ(Actual(f->lstMesas), "1-002 -A");
    EXPECT_EQ(f->nNivel, 0);

    // A click into a key field selects it whole, so that a digit typed at once replaces it.
    QTest::mouseClick(f->txtSeccion, Qt::LeftButton);
    // A mouse click selects the whole key, so the next digit replaces "002 " instead of being
    // inserted into it.
    EXPECT_EQ(f->txtSeccion->selectedText(), "002 ");
    QTest::keyClicks(f->txtSeccion, "1");
    EXPECT_EQ(Actual(f->lstMesas), "1-001 -A");
}

TEST_F(Seleccion, LasFlechasRecorrenLasMesasHastaElTotal) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
    // Down in a key box steps to the next station and rewrites the boxes, here the letter to "B".
    QTest::keyClick(f->txtSeccion, Qt::Key_Down);
    EXPECT_EQ(Actual(f->lstMesas), "1-001 -B");
    EXPECT_EQ(f->txtMesa->text(), "B");
    QTest::keyClick(f->txtMesa, Qt::Key_Up);
    // The second Up goes past the first station to row 0, the total, and clears the key boxes.
    QTest::keyClick(f->txtMesa, Qt::Key_Up);
    EXPECT_EQ(f->lstMesas->currentRow(), 0);
    EXPECT_EQ(f->nNivel, 1);
    EXPECT_TRUE(f->txtDistrito->text().isEmpty());
    QTest::keyClick(f->txtDistrito, Qt::Key_Up);
    // Up on row 0 stays on row 0.
    EXPECT_EQ(f->lstMesas->currentRow(), 0);
}

TEST_F(Seleccion, BusquedaDeMunicipioConCompletado) {
    Preparar();
    frmEscAutonomicas* f = Abrir();
    // Opened with no municipality, the screen starts at level 2.
    ASSERT_EQ(f->nNivel, 2);
    QTest::keyClicks(f->txtMunicipio, "b");
    EXPECT_EQ(Actual(f->lstMunicipios), "Beta");
    EXPECT_EQ(f->txtMunicipio->text(), "Beta");
    // Completion fills the name and leaves the added part selected, as the section box does.
    EXPECT_EQ(f->txtMunicipio->selectedText(), "eta");
    EXPECT_EQ(f->nNivel, 1);
    EXPECT_EQ(App().nCodMunSel, kBeta);
    QTest::keyClick(f->txtMunicipio, Qt::Key_Up);
    EXPECT_EQ(Actual(f->lstMunicipios), "Alfa");
    QTest::keyClick(f->txtMunicipio, Qt::Key_Up);
    EXPECT_EQ(f->lstMunicipios->currentRow(), 0);
    // Up from the first municipality reaches the list's total row and goes back to level 2.
    EXPECT_EQ(f->nNivel, 2);
}

TEST_F(Seleccion, PasosAnteriorYSiguiente) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
    QTest::mouseClick(f->cmdAnterior, Qt::LeftButton);
    // Anterior on the first station stays there.
    EXPECT_EQ(Actual(f->lstMesas), "1-001 -A");
    QTest::mouseClick(f->cmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(Actual(f->lstMesas), "1-001 -B");
    // At level 0 the step buttons are placed inside the station panel.
    EXPECT_EQ(f->cmdSiguiente->parentWidget(), f->pctMesas);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(f->cmdSiguiente, Qt::LeftButton);
    // From 1-001 -B, three steps: 1-002 -A, 2-001 -A, then no move past the last station.
    EXPECT_EQ(Actual(f->lstMesas), "2-001 -A");

    // At a municipality's total the steps move between municipalities, never to the list's total.
    f = AbrirEn(kAlfa);
    ASSERT_EQ(f->nNivel, 1);
    // At level 1 the same buttons move into the municipality panel and step through
    // municipalities.
    EXPECT_EQ(f->cmdSiguiente->parentWidget(), f->pctMunicipios);
    QTest::mouseClick(f->cmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(Actual(f->lstMunicipios), "Beta");
    // Changing municipality leaves its station list on the total, at level 1.
    EXPECT_EQ(f->lstMesas->currentRow(), 0);
    EXPECT_EQ(f->nNivel, 1);
    QTest::mouseClick(f->cmdSiguiente, Qt::LeftButton);
    // Siguiente on the last municipality and Anterior on the first do not move.
    EXPECT_EQ(Actual(f->lstMunicipios), "Beta");
    QTest::mouseClick(f->cmdAnterior, Qt::LeftButton);
    EXPECT_EQ(Actual(f->lstMunicipios), "Alfa");
    QTest::mouseClick(f->cmdAnterior, Qt::LeftButton);
    EXPECT_EQ(Actual(f->lstMunicipios), "Alfa");
    EXPECT_EQ(f->nNivel, 1);
}

TEST_F(Seleccion, ElOrdenDeMunicipiosConTotalProvincialSoloMarcaLaOpcion) {
    // Renaming municipality 1 to Zeta makes name order and code order differ.
    Preparar(false, "UPDATE JNOMMU SET NOMMUN = 'Zeta' WHERE CODMUN = 1;");
    frmEscAutonomicas* f = Abrir();
    EXPECT_TRUE(f->optOrdenNombre->isChecked());
    EXPECT_EQ(Textos(f->lstMunicipios), QStringList({Msg(455), "Beta", "Zeta"}));
    QTest::mouseClick(f->optOrdenCodigo, Qt::LeftButton);
    EXPECT_TRUE(f->optOrdenCodigo->font().bold());
    EXPECT_FALSE(f->optOrdenNombre->font().bold());
    EXPECT_EQ(App().nOrdenMunicipios, 1);
    // With a province total, the click only marks the option in bold and stores order 1; the list
    // keeps its order.
    EXPECT_EQ(Textos(f->lstMunicipios), QStringList({Msg(455), "Beta", "Zeta"}));
    // The next filling takes the order.
    f = Abrir();
    // The order is applied on the next opening: code 1, Zeta, comes first.
    EXPECT_EQ(Textos(f->lstMunicipios), QStringList({Msg(455), "Zeta", "Beta"}));
    EXPECT_TRUE(f->optOrdenCodigo->isChecked());
}

TEST_F(Seleccion, ElOrdenDeMunicipiosSinTotalProvincialReordenaYConservaLaMesa) {
    // Only constituency 1 keeps totals rows and every municipality is moved into it, so the list
    // has no province total and shows Gamma too.
    Preparar(false,
             "UPDATE JNOMMU SET NOMMUN = 'Zeta' WHERE CODMUN = 1;"
             "DELETE FROM JTOTCO WHERE DISELE <> 1; DELETE FROM JTOTPA WHERE DISELE <> 1;"
             "UPDATE JMUNCO SET DISELE = 1;");
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "002 ", "A");
    ASSERT_FALSE(f->bHayTotalProvincial);
    EXPECT_EQ(Textos(f->lstMunicipios), QStringList({Msg(456), "Beta", "Gamma", "Zeta"}));
    QTest::mouseClick(f->optOrdenCodigo, Qt::LeftButton);
    // Without a province total the click reorders at once, keeping Zeta current and station 1-002
    // -A at level 0.
    EXPECT_EQ(Textos(f->lstMunicipios), QStringList({Msg(456), "Zeta", "Beta", "Gamma"}));
    EXPECT_EQ(Actual(f->lstMunicipios), "Zeta");
    EXPECT_EQ(Actual(f->lstMesas), "1-002 -A");
    EXPECT_EQ(f->nNivel, 0);
}

TEST_F(Seleccion, ElOrdenDeCandidaturasSigueALaMesaOAlTotal) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
    EXPECT_EQ(App().nOrdenPresentacion, 1);
    EXPECT_TRUE(f->optOrdenDatos[1]->isChecked());
    // Presentation order puts the line whose presentation order is 1 first.
    EXPECT_EQ(f->aCandidaturas(1).nOrdPre, 1);

    QTest::mouseClick(f->optOrdenDatos[0], Qt::LeftButton);
    EXPECT_EQ(App().nOrdenPresentacion, 0);
    EXPECT_EQ(f->nNivel, 0);
    // In votes order the first line is the most voted one, here presentation order 16.
    EXPECT_EQ(f->aCandidaturas(1).nOrdPre, 16);  // the most voted line
    EXPECT_TRUE(f->optOrdenDatos[0]->font().bold());

    f->lstMesas->setCurrentRow(0);
    // Going to row 0, the total, keeps the votes order.
    EXPECT_EQ(App().nOrdenPresentacion, 0);
    EXPECT_TRUE(f->optOrdenDatos[0]->isChecked());
    f->lstMesas->setCurrentRow(2);
    // Selecting a station again brings back presentation order, and the votes option loses its
    // bold.
    EXPECT_EQ(App().nOrdenPresentacion, 1);
    EXPECT_TRUE(f->optOrdenDatos[1]->isChecked());
    EXPECT_FALSE(f->optOrdenDatos[0]->font().bold());
}

// Election 4: the municipality list has no total, and the first municipality is one more.
const char* kMunicipales =
    "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, TIPDAT, INDHON) VALUES (4, 1, 41, 0, 'P', 'S');"
    "INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, NOMTOT, SWDHON) VALUES (4, 1, 41, 0, 0, 'P', 'N');"
    "INSERT INTO JMUNCO (TIPELE, CODCOM, CODPRO, CODMUN, DISELE, COMARC, SWDHON, CENELE) VALUES"
    " (4, 1, 41, 1, 0, 0, 'N', 111), (4, 1, 41, 2, 0, 0, 'N', 222);"
    "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ESTADO, CODERR, CENELE) VALUES"
    " (4, 41, 1, 1, '001 ', 'A', ' ', 0, 100), (4, 41, 2, 1, '001 ', 'A', ' ', 0, 200);";

TEST_F(Seleccion, EnMunicipalesSeAbreElPrimerMunicipioYElPasoAnteriorLlegaAEl) {
    Preparar(false, kMunicipales);
    // Election 4 with the single constituency 0 is set on the application before the screen opens.
    App().nTipEleSel = 4;
    App().nDisEleSel = 0;
    App().aCircunscripciones.clear();
    App().aCircunscripciones.push_back(0);
    frmEscAutonomicas* f = AbrirEn(0);
    // The municipal list has no total row, so the first municipality, Alfa, opens as the current
    // one.
    EXPECT_EQ(Textos(f->lstMunicipios), QStringList({"Alfa", "Beta"}));
    EXPECT_EQ(Actual(f->lstMunicipios), "Alfa");
    EXPECT_EQ(f->nNivel, 1);
    // The census box shows Alfa's CENELE, 111, from JMUNCO, not the sum of its stations, which is
    // 100.
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "111");

    QTest::mouseClick(f->cmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(Actual(f->lstMunicipios), "Beta");
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "222");
    // Anterior from Beta reaches Alfa, the first row, and stays at level 1, since there is no
    // total row to step onto.
    QTest::mouseClick(f->cmdAnterior, Qt::LeftButton);
    EXPECT_EQ(Actual(f->lstMunicipios), "Alfa");
    EXPECT_EQ(f->nNivel, 1);

    // The key field finds the first municipality too.
    QTest::mouseClick(f->cmdSiguiente, Qt::LeftButton);
    f->txtMunicipio->clear();
    // Typing "al" into the municipality key box finds the first row as well.
    QTest::keyClicks(f->txtMunicipio, "al");
    EXPECT_EQ(Actual(f->lstMunicipios), "Alfa");
}

}  // namespace
