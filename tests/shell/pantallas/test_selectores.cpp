// The election and constituency choosers.
#include "database/Fixtures.h"
#include "shell/pantallas/Controles.h"
#include "shell/servicios/Twips.h"
#include "shell/pantallas/frmSelecCircunscripcion.h"
#include "shell/pantallas/frmSelecEleccion.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Copies the list's elements in iteration order into a std::vector, so gtest can compare it with a
// literal and print both sides when they differ.
std::vector<int> Valores(const Lista1<int>& l) { return {l.begin(), l.end()}; }

// Empties the list before filling it, because the lists live in App() and keep whatever an earlier
// test or fixture left in them.
void Fijar(Lista1<int>& l, std::initializer_list<int> valores) {
    l.clear();
    for (int v : valores) l.push_back(v);
}

// Province 8 holds election 5 with the province total and constituencies 1 to 6, and
// election 6 with constituencies 2 and 4 only.
class Selectores : public ::testing::Test {
protected:
    // Election 5 gets a province-total row (DISELE 0) plus one row per constituency, and election
    // 6 gets only constituency rows, so the choosers can be tried with and without a total.
    void SetUp() override {
        QString sql =
            "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO) VALUES (5, 9, 8, 0, 'Barcelona'),"
            " (6, 9, 8, 0, 'Barcelona');"
            "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT) VALUES (5, 8, 0, 0, ' Barcelona ')";
        // The same %1 fills both places, so d = 3 appends ", (5, 8, 3, 0, 'Distrito 3')".
        for (int d = 1; d <= 6; ++d) sql += QStringLiteral(", (5, 8, %1, 0, 'Distrito %1')").arg(d);
        // Election 6's rows go in as 4 and then 2, but the election test expects the rebuilt list
        // {2, 4}, which shows the list is ordered by code and not by insertion.
        sql += ", (6, 8, 4, 0, 'Cuatro'), (6, 8, 2, 0, 'Dos');";
        raiz.Preparar(sql);
        raiz.Abrir();
        // Election 5 is made the working election, so the constituency chooser reads the names of
        // election 5.
        App().nTipEleSel = 5;
    }
    // Entry 0 of an option vector is not one of the offered options: for n choices the vector
    // holds n + 1 entries and the tests number options from 1, so the titles start at index 1.
    static std::vector<QString> Titulos(const std::vector<QRadioButton*>& opciones) {
        std::vector<QString> t;
        for (size_t i = 1; i < opciones.size(); ++i) t.push_back(opciones[i]->text());
        return t;
    }

    RaizDatos raiz{true};
};

// Each constituency adds 450 twips to a base of 790 and each election adds 550 to a base of 915,
// so n = 3 gives 2140 and 2565 twips; the buttons sit just under the options.
TEST_F(Selectores, LaAlturaSigueAlNumeroDeOpciones) {
    for (int n : {1, 2, 3, 6}) {
        SCOPED_TRACE(n);
        Lista1<int>& lista = App().aCircunscripciones;
        lista.clear();
        for (int d = 1; d <= n; ++d) lista.push_back(d);
        frmSelecCircunscripcion c(true);
        EXPECT_EQ(c.AltoTwips(), 790 + 450 * n);
        EXPECT_EQ(c.height(), Px(790 + 450 * n));
        EXPECT_EQ(c.width(), Px(3645));
        // This margin is in pixels, not twips: it is subtracted after the form's height has been
        // converted.
        EXPECT_EQ(c.pctDeshacerEmpate->height(), c.height() - 8);
        EXPECT_EQ(c.pctFondo->height(), Px(450 * n + 200));
        EXPECT_EQ(c.btnCancelar->y(), Px(450 * n + 250));
        EXPECT_EQ(c.btnAceptar->y(), c.btnCancelar->y());
        ASSERT_EQ(c.optCircunscripcion().size(), static_cast<size_t>(n + 1));
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(c.optCircunscripcion()[static_cast<size_t>(i)]->y(), Px((i - 1) * 450 + 100)) << i;

        Lista1<int>& elecciones = App().aElecciones;
        elecciones.clear();
        // Alternating 5 and 6 gives the election chooser n entries without adding any rows to the
        // database.
        for (int e = 0; e < n; ++e) elecciones.push_back(e % 2 ? 6 : 5);
        frmSelecEleccion s;
        EXPECT_EQ(s.AltoTwips(), 915 + 550 * n);
        EXPECT_EQ(s.height(), Px(915 + 550 * n));
        EXPECT_EQ(s.width(), Px(5445));
        EXPECT_EQ(s.btnCancelar->y(), Px(550 * n + 375));
    }
}

TEST_F(Selectores, ElTotalDeProvinciaSeNombraSegunLaComunidad) {
    struct Caso {
        int comunidad;
        QString sufijo;
    };
    // Communities 9 and 14 name the total after message 713, and other communities (5 and 0 here)
    // use " (Total)".
    const Caso casos[] = {{9, " (" + Msg(713) + ")"}, {14, " (" + Msg(713) + ")"}, {5, " (Total)"}, {0, " (Total)"}};
    Fijar(App().aCircunscripciones, {0, 3});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comunidad);
        App().oBaseDatos->Comunidad = c.comunidad;
        frmSelecCircunscripcion f(true);
        EXPECT_EQ(Titulos(f.optCircunscripcion()), std::vector<QString>({"Barcelona" + c.sufijo, "Distrito 3"}));
    }
    // Without this check, an empty message 713 would make the first two cases pass even if they
    // had been given " ()".
    EXPECT_FALSE(Msg(713).isEmpty());
}

TEST_F(Selectores, ElTotalSoloSeOfreceSiSeIncluyeOSiEsElUnico) {
    App().nDisEleSel = 2;
    Fijar(App().aCircunscripciones, {0, 1, 2});
    {
        frmSelecCircunscripcion f(false);
        const auto& o = f.optCircunscripcion();
        // With false and other constituencies listed, the province total (index 1, code 0) is
        // hidden.
        EXPECT_TRUE(o[1]->isHidden());
        // The hidden total keeps its slot: the visible options start one slot lower.
        EXPECT_FALSE(o[2]->isHidden());
        EXPECT_EQ(o[2]->y(), Px(450 + 100));
        EXPECT_EQ(f.AltoTwips(), 790 + 450 * 3);
        // Index 3 holds code 2, the working constituency, so that option starts out checked.
        EXPECT_TRUE(o[3]->isChecked());
    }
    {
        frmSelecCircunscripcion f(true);
        EXPECT_FALSE(f.optCircunscripcion()[1]->isHidden());
    }
    // When the total is the only constituency it is shown even with false, and it is checked
    // because nDisEleSel is 0.
    Fijar(App().aCircunscripciones, {0});
    App().nDisEleSel = 0;
    {
        frmSelecCircunscripcion f(false);
        EXPECT_FALSE(f.optCircunscripcion()[1]->isHidden());
        EXPECT_TRUE(f.optCircunscripcion()[1]->isChecked());
    }
}

TEST_F(Selectores, AceptarFijaLaCircunscripcionYCancelarNoCambiaNada) {
    Fijar(App().aCircunscripciones, {0, 1, 2, 3});
    App().nDisEleSel = 1;
    {
        frmSelecCircunscripcion f(false);
        // Option index i stands for list element i - 1, so index 4 is constituency 3, which is the
        // value Aceptar stores.
        f.optCircunscripcion()[4]->setChecked(true);
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(App().nDisEleSel, 1);
        f.optCircunscripcion()[4]->setChecked(true);
        QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(App().nDisEleSel, 3);
    }
    // The current constituency is the hidden total: nothing visible is selected, and
    // Aceptar without a choice keeps it.
    App().nDisEleSel = 0;
    frmSelecCircunscripcion f(false);
    // Starting at 2 skips the hidden total at index 1.
    for (size_t i = 2; i < f.optCircunscripcion().size(); ++i) EXPECT_FALSE(f.optCircunscripcion()[i]->isChecked());
    f.btnAceptar_Click();
    EXPECT_EQ(App().nDisEleSel, 0);
}

// Accepting the working election keeps its list and moves nDisEleSel to the first entry after the
// total; a different election rebuilds the list from its own rows (election 6 has no total row, so
// it gets {2, 4}) and selects the list's first entry.
TEST_F(Selectores, AceptarUnaEleccionRehaceSusCircunscripciones) {
    Fijar(App().aElecciones, {5, 6});
    Fijar(App().aCircunscripciones, {0, 1, 2, 3, 4, 5, 6});
    App().nDisEleSel = 5;
    {
        // The same election: the working constituency goes back to the first after the total.
        frmSelecEleccion f;
        EXPECT_TRUE(f.optEleccion()[1]->isChecked());
        EXPECT_EQ(Titulos(f.optEleccion()),
                  std::vector<QString>({"Eleccions al Parlament de Catalunya 2010", QString()}));
        f.btnAceptar_Click();
        EXPECT_EQ(App().nTipEleSel, 5);
        EXPECT_EQ(App().nDisEleSel, 1);
        EXPECT_EQ(Valores(App().aCircunscripciones), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
    }
    frmSelecEleccion f;
    f.optEleccion()[2]->setChecked(true);
    f.btnAceptar_Click();
    EXPECT_EQ(App().nTipEleSel, 6);
    EXPECT_EQ(Valores(App().aCircunscripciones), std::vector<int>({2, 4}));
    EXPECT_EQ(App().nDisEleSel, 2);
}

TEST_F(Selectores, CuelganDeLaPantallaQueLosLlama) {
    QWidget pantalla;
    pantalla.move(100, 50);
    Fijar(App().aElecciones, {5});
    Fijar(App().aCircunscripciones, {1});
    frmSelecEleccion e;
    e.Colocar(&pantalla);
    // A chooser is placed relative to the calling screen: with the screen at (100, 50) the
    // election chooser goes to (105, 182).
    EXPECT_EQ(e.pos(), QPoint(105, 182));
    frmSelecCircunscripcion c(true);
    c.Colocar(&pantalla);
    // The constituency chooser is right-aligned: its right edge is at the screen's x + 1020, so at
    // 243 pixels wide its left edge lands at 877.
    EXPECT_EQ(c.pos(), QPoint(100 + 1020 - 243, 182));
    EXPECT_EQ(c.x() + c.width(), 100 + 1020);
}

}  // namespace
