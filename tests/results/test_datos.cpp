// The common data of the results screen and its captions: rows and locks by level, the
// number formats, the state, the error and the notices, the change snapshot and the language.
#include "database/clsBaseDatos.h"
#include "results/DatosResultados.h"
#include "support/JuntaResultados.h"
#include "shell/pantallas/Controles.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Checks, through the JuntaResultados fixture, what the results screen frmEscAutonomicas shows in
// its common-data rows at each level: the row captions and how many rows there are, when the state
// and error rows show, the number formats, which boxes accept typing, the change snapshot and the
// caption language. Every fixture test calls Preparar first and then AbrirEn, whose arguments
// decide the level that the test asserts through nNivel. App().nDisEleSel is set before opening
// wherever the constituency matters. Captions are compared through Msg, so the expectations follow
// whichever message language is loaded.
class Datos : public JuntaResultados {};

TEST_F(Datos, TitulosDeLasFilasPorNivel) {
    Preparar();
    const struct {
        int nivel;
        int mensajes[3];
    } casos[] = {{0, {69, 194, 195}}, {1, {69, 224, 77}}, {2, {69, 224, 77}}, {3, {69, 224, 77}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nivel);
        // Level 3 is reached with nDisEleSel 0 and the other levels with 1. Level 0 needs the full
        // station key (kAlfa, district 1, section "001 ", letter "A"), while levels 1 and 2 differ
        // only in passing kAlfa or 0 to AbrirEn.
        App().nDisEleSel = c.nivel == 3 ? 0 : 1;
        frmEscAutonomicas* f = c.nivel == 0 ? AbrirEn(kAlfa, 1, "001 ", "A") : AbrirEn(c.nivel == 1 ? kAlfa : 0);
        ASSERT_EQ(f->nNivel, c.nivel);
        // Only the first three captions change with the level: a station uses its own pair of
        // messages, and all three totals levels share another pair.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(f->lblDatosComunes[i]->text(), Msg(c.mensajes[i]) + ":");
        // A polling station shows ten rows (the last, its error code, only through the error text); a total nine.
        EXPECT_EQ(f->aDatosComunes.size(), c.nivel == 0 ? 10u : 9u);
        // Row 9 is never shown at any level, and row 8 (the state) is shown only at a station.
        EXPECT_FALSE(Visible(f->txtDatosComunes[9]));
        EXPECT_EQ(Visible(f->txtDatosComunes[8]), c.nivel == 0);
    }
}

TEST_F(Datos, EstadoDeLaMesaYTextoDeError) {
    Preparar();
    const struct {
        const char* seccion;
        const char* letra;
        int dismun;
        int mensaje;
        bool error;
    } casos[] = {{"001 ", "A", 1, 248, false},
                 {"001 ", "B", 1, 116, true},
                 {"002 ", "A", 1, 400, false},
                 {"001 ", "A", 2, 106, false}};
    // Each case changes one part of the first key. Letter B is the station whose votes do not add
    // up, so it is the only one showing the error label; section 002 and district 2 each give a
    // different state message in row 8.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        frmEscAutonomicas* f = AbrirEn(kAlfa, c.dismun, c.seccion, c.letra);
        ASSERT_EQ(f->nNivel, 0);
        EXPECT_EQ(f->txtDatosComunes[8]->text(), Msg(c.mensaje));
        EXPECT_EQ(f->lblDatosComunes[8]->text(), Msg(222) + ":");
        EXPECT_EQ(Visible(f->lblTextError), c.error);
        if (c.error) {
            EXPECT_EQ(f->lblTextError->text(), "Error:\n\nLos votos no cuadran con los votantes");
        }
        // At a station the notice label stays hidden whatever the state is.
        EXPECT_FALSE(Visible(f->lblEstadoDatos));
    }
}

TEST_F(Datos, AvisoDeTotalesSinSumarYDeEmpate) {
    Preparar();
    App().nDisEleSel = 1;
    // At constituency 1 the totals carry two notices, joined by two line breaks: totals not
    // summed, then the tie.
    frmEscAutonomicas* f = AbrirEn(0);
    EXPECT_EQ(f->lblEstadoDatos->text(), Msg(247) + "\n\n" + Msg(728));
    App().nDisEleSel = 2;
    // Constituency 2 has neither notice, so the label is hidden.
    EXPECT_FALSE(Visible(AbrirEn(0)->lblEstadoDatos));
    App().nDisEleSel = 1;
    f = AbrirEn(kAlfa);
    // Opened with kAlfa at constituency 1, the screen shows only the not-summed notice, without
    // the tie part.
    EXPECT_EQ(f->lblEstadoDatos->text(), Msg(247));
    // Summed, the tie alone, after two line breaks.
    Sql("UPDATE JTOTCO SET SWDHON = 'N'");
    App().nDisEleSel = 1;
    f = AbrirEn(0);
    EXPECT_EQ(f->lblEstadoDatos->text(), "\n\n" + Msg(728));
    // The update button stays enabled even when the totals are already summed.
    EXPECT_TRUE(f->cmdActualizarTot->isEnabled());
}

TEST_F(Datos, FormatosDeLosTotales) {
    Preparar();
    App().nDisEleSel = 1;
    frmEscAutonomicas* f = AbrirEn(0);
    // Counts use a dot every three digits and no decimals, while percentages use a comma and two
    // decimals (45,50 and 0,45).
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "1.234.567");
    EXPECT_EQ(f->txtDatosComunes[2]->text(), "561.728");
    EXPECT_EQ(f->txtDatosComunesPct[2]->text(), "45,50");
    EXPECT_EQ(f->txtDatosComunesPct[4]->text(), "0,45");
    for (int i = 0; i < 8; ++i) {
        // Only rows 2 to 5 carry a percentage box and its label. A totals level never shows the
        // provisional boxes, and every figure is read-only there.
        const bool conPorcentaje = i >= 2 && i <= 5;
        EXPECT_EQ(Visible(f->txtDatosComunesPct[i]), conPorcentaje) << i;
        EXPECT_EQ(Visible(f->lblDatosComunesPct[i]), conPorcentaje) << i;
        EXPECT_FALSE(Visible(f->txtDatosComunesP[i])) << i;
        EXPECT_TRUE(f->txtDatosComunes[i]->isReadOnly()) << i;
    }
    // The candidature grid follows the same formats as the common rows.
    EXPECT_EQ(f->VVotos[1]->text(), "19.000");
    EXPECT_EQ(f->VPctje[1]->text(), "45,50");
}

TEST_F(Datos, CifrasDeMesaBloqueosYValoresProvisionales) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "B");
    // Station B shows its stored 500 in row 0 and the provisional 480 beside it, in a fixed text
    // colour. Rows 1 to 7 show no provisional box.
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "500");
    EXPECT_EQ(f->txtDatosComunesP[0]->text(), "480");
    EXPECT_TRUE(Visible(f->txtDatosComunesP[0]));
    EXPECT_EQ(controles::ColorTextoDe(f->txtDatosComunesP[0]), 0x0000BD);
    for (int i = 1; i < 8; ++i) EXPECT_FALSE(Visible(f->txtDatosComunesP[i])) << i;
    for (int i = 0; i < 10; ++i) {
        // Rows 0 to 7 can be typed into at a station, except row 3. Editable boxes take at most 6
        // characters and read-only ones 15.
        const bool editable = i != 3 && i < 8;
        EXPECT_EQ(f->txtDatosComunes[i]->isReadOnly(), !editable) << i;
        EXPECT_EQ(f->txtDatosComunes[i]->maxLength(), editable ? 6 : 15) << i;
    }

    // Definitive data: every box read-only.
    Sql("UPDATE JCONTR SET TIPDAT = 'D'");
    // The station is opened again so that the screen reads the new TIPDAT value.
    f = AbrirEn(kAlfa, 1, "001 ", "B");
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(f->txtDatosComunes[i]->isReadOnly()) << i;
}

TEST_F(Datos, EnModoConsultaSinValoresProvisionales) {
    // Preparar(true) opens the same station B, but no provisional value shows and no box can be
    // typed into.
    Preparar(true);
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "B");
    EXPECT_FALSE(Visible(f->txtDatosComunesP[0]));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(f->txtDatosComunes[i]->isReadOnly()) << i;
}

TEST_F(Datos, UnaLecturaSinFilasDejaLasCajasYLaRejillaVacias) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa);
    // The rows are deleted after the station list has been filled. Selecting row 4 then reads a
    // station with nothing stored: the boxes stay empty, no error shows, there are no
    // candidatures, and PLine keeps a single element.
    Sql("DELETE FROM JMESCO WHERE DISMUN = 2; DELETE FROM JMESPA WHERE DISMUN = 2;");
    f->lstMesas->setCurrentRow(4);
    ASSERT_EQ(f->nNivel, 0);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(f->txtDatosComunes[i]->text().isEmpty()) << i;
    EXPECT_FALSE(Visible(f->lblTextError));
    EXPECT_EQ(f->aCandidaturas.size(), 0);
    EXPECT_EQ(f->PLine.size(), 1u);
}

TEST_F(Datos, LaInstantaneaSoloCambiaConLasCifras) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
    const QString inicial = f->sInstantanea;
    // The snapshot is the first figure padded to 6 digits, the other seven figures to 5, then 16
    // candidature vote counts of 5 digits each: 6 + 35 + 80 = 121 characters. It opens with 000500
    // and then 00001.
    EXPECT_TRUE(inicial.startsWith("000500000010000000300000050029500003000020000200004"));
    EXPECT_EQ(inicial.size(), 6 + 7 * 5 + 16 * 5);
    EXPECT_EQ(f->DameInstantaneaDatos(), inicial);
    // Refreshing the same level must leave the stored snapshot as it was, or an unchanged station
    // would read as edited.
    f->RefrescarNivel(0);
    EXPECT_EQ(f->sInstantanea, inicial);

    for (int i = 0; i < 8; ++i) {
        // Each figure in rows 0 to 7 alone changes the snapshot. It is restored before the next
        // row is tried.
        f->aDatosComunes[i].nValor += 1;
        EXPECT_NE(f->DameInstantaneaDatos(), inicial) << i;
        f->aDatosComunes[i].nValor -= 1;
    }
    // The state and the error code are not figures.
    f->aDatosComunes[8].nValor = 'M';
    f->aDatosComunes[9].nValor = 2;
    EXPECT_EQ(f->DameInstantaneaDatos(), inicial);
    // A candidature's votes are part of the snapshot too.
    f->aCandidaturas(16).nVotos = 0;
    EXPECT_NE(f->DameInstantaneaDatos(), inicial);
}

TEST(Instantanea, RellenaConCerosSinCortar) {
    std::vector<DatoComun> datos(10);
    datos[0].nValor = 1234567;
    datos[1].nValor = 123456;
    Lista1<Candidatura> lineas;
    lineas.push_back({});
    lineas(1).nVotos = 7;
    // Fields are padded with zeros but never cut. 1234567 keeps all seven digits in the 6-wide
    // field, and 123456 keeps six in a 5-wide one. Rows 2 to 7 give six "00000" fields, and the
    // candidature's 7 becomes "00007"; rows 8 and 9 are left out.
    EXPECT_EQ(resultados::Instantanea(datos, lineas), "1234567123456" + QString("00000").repeated(6) + "00007");
}

TEST_F(Datos, OtroIdiomaCambiaLosTitulosPeroNoLasCifras) {
    Preparar();
    App().nDisEleSel = 1;
    frmEscAutonomicas* f = AbrirEn(0);
    const QString censo = f->txtDatosComunes[0]->text();
    App().nIdioma = 3;
    // CargarMessages must return 0 after nIdioma changes. The next check makes sure the new text
    // really differs from the Spanish caption, so the comparisons below test something.
    ASSERT_EQ(App().oBaseDatos->CargarMensajes(), 0);
    ASSERT_NE(Msg(69), "Censo electoral");
    // PonerTextosIdioma is called for the current level and redraws the captions, list entries and
    // notices in the new language.
    f->PonerTextosIdioma(f->nNivel);
    EXPECT_EQ(f->lblDatosComunes[0]->text(), Msg(69) + ":");
    EXPECT_EQ(f->QVotos->text(), Msg(74));
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(714) + " NORTE");
    EXPECT_EQ(f->lstMunicipios->item(0)->text(), Msg(455));
    EXPECT_EQ(f->lblEstadoDatos->text(), Msg(247) + "\n\n" + Msg(728));
    // Figures and the level are untouched by a change of language.
    EXPECT_EQ(f->txtDatosComunes[0]->text(), censo);
    EXPECT_EQ(f->nNivel, 2);
}

}  // namespace
