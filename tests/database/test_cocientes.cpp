/*
 * Tests the D'Hondt quotient lists and the lists of candidatures in the distribution, using the
 * Escenario fixture. Each test fills totals and candidature votes with Total and Partidos, runs
 * RepestaDHont (or CalculaCocientesMuni for a municipality) to store the quotients and their
 * SELECCIONADO marks, and then reads the lists through DameListaCocientes,
 * DameListaCocientesPartido and DameListaPartidosenDHont(Muni). Filas turns each record set into
 * text so that whole orders can be compared at once.
 */
#include "database/Escenario.h"

namespace {

// SetUp adds a control row and gives candidatures 1 to 4 the names A to D; candidature 9 gets
// none.
class Listas : public Escenario {
protected:
    void SetUp() override {
        Escenario::SetUp();
        Contr(5, 3);
        for (auto [c, s] : {std::pair{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}}) Siglas(c, s);
    }
    // Rows of a record set as "CODPAR/IDCOCIENTE/SELECCIONADO", or its given column.
    static QStringList Filas(Recordset& rs, const QString& formato) {
        QStringList r;
        // A null record set gives an empty list, so a failed read compares as no rows.
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QString f = formato;
            // Each "{FIELD}" placeholder takes that field's value as text; a placeholder with no
            // matching column stays as written.
            for (int i = 0; i < rs->FieldCount(); ++i) f.replace("{" + rs->FieldName(i) + "}", rs->Field(i).toString());
            r << f;
        }
        return r;
    }
};

TEST_F(Listas, CocientesEnElOrdenDeLosEscanos) {
    // With 29 seats A/10 (10000.1) and B/21 (10000.095...) both lose and both show 10000.10:
    // the exact quotient, not the larger VOTPAR, puts A/10 first.
    Total(5, 1, 29, 100000);
    Partidos(5, 1, {{.codpar = 1, .votos = 100001}, {.codpar = 2, .votos = 210002}, {.codpar = 9, .votos = 5000}});
    ASSERT_TRUE(bd->RepestaDHont(5, 1));
    // 210002 and 100001 votes: B's 20th quotient (10500.1) still wins and A's 10th (10000.1) does
    // not, so the split is 20 and 9.
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 9}, {2, 20}, {9, 0}}));

    auto todas = bd->DameListaCocientes(5, 0, 1, false);
    ASSERT_TRUE(todas);
    const QStringList filas = Filas(todas, "{CODPAR}/{IDCOCIENTE}/{SELECCIONADO}");
    // 58 rows = 29 quotients each for A and B, one per seat.
    EXPECT_EQ(filas.size(), 58);  // candidature 9 has no name: not listed
    // B/1, the whole 210002, is the largest quotient; -1 marks a selected one.
    EXPECT_EQ(filas.first(), "2/1/-1");
    // Row 28, the 29th, is the last seat won, B/20.
    EXPECT_EQ(filas[28], "2/20/-1");  // the last seat
    EXPECT_EQ(filas[29], "1/10/0");
    EXPECT_EQ(filas[30], "2/21/0");
    EXPECT_EQ(filas.last(), "1/29/0");

    auto marcadas = bd->DameListaCocientes(5, 0, 1, true);
    // Asking for the selected ones only gives exactly the first 29 rows.
    EXPECT_EQ(Filas(marcadas, "{CODPAR}/{IDCOCIENTE}/{SELECCIONADO}"), filas.mid(0, 29));

    auto columnas = bd->DameListaCocientes(5, 0, 1, true);
    // Quotient 1 has VALOR equal to the candidature's votes.
    EXPECT_EQ(Filas(columnas, "{SIGLAS}|{NOMBRE}|{VALOR}|{VOTPAR}").first(), "B|B nombre|210002|210002");

    // Its winning quotients, then the one that would give it the next seat.
    auto dePartido = bd->DameListaCocientesPartido(5, 0, 1, 1, 10);
    const QStringList valores = Filas(dePartido, "{VALOR}");
    ASSERT_EQ(valores.size(), 10);
    EXPECT_EQ(valores[0], "100001");
    // 100001/9 = 11111.222…, stored to two decimals.
    EXPECT_EQ(valores[8], "11111.22");
    EXPECT_EQ(valores[9], "10000.1");
    // A count of 0 gives an empty record set, not a null one.
    auto ninguno = bd->DameListaCocientesPartido(5, 0, 1, 1, 0);
    ASSERT_TRUE(ninguno);
    EXPECT_TRUE(ninguno->EOF_());
}

TEST_F(Listas, LasElegidasPrimeroComoQuieraQueSeGuardeVerdadero) {
    // Three seats from 600 and 400: the quotients are 600, 400, 300, 200…, so 1/1, 2/1 and 1/2
    // win.
    Total(5, 1, 3, 1000);
    Partidos(5, 1, {{.codpar = 1, .votos = 600}, {.codpar = 2, .votos = 400}});
    ASSERT_TRUE(bd->RepestaDHont(5, 1));
    auto antes = bd->DameListaCocientes(5, 0, 1, false);
    const QStringList orden = Filas(antes, "{CODPAR}/{IDCOCIENTE}");
    ASSERT_EQ(orden.mid(0, 3), (QStringList{"1/1", "2/1", "1/2"}));
    // A set whose true is 1 (or a mark left null) lists the same, the selected ones first.
    Sql("UPDATE JCOCIEN SET SELECCIONADO = CASE SELECCIONADO WHEN -1 THEN 1 ELSE NULL END");
    auto todas = bd->DameListaCocientes(5, 0, 1, false);
    EXPECT_EQ(Filas(todas, "{CODPAR}/{IDCOCIENTE}"), orden);
    auto marcadas = bd->DameListaCocientes(5, 0, 1, true);
    EXPECT_EQ(Filas(marcadas, "{CODPAR}/{IDCOCIENTE}"), orden.mid(0, 3));
    // A candidature's quotients: the one it won, then the next.
    auto dePartido = bd->DameListaCocientesPartido(5, 0, 1, 2, 2);
    EXPECT_EQ(Filas(dePartido, "{VALOR}"), (QStringList{"400", "200"}));
}

TEST_F(Listas, ConjuntoSinMarcasYConjuntoMunicipal) {
    Total(5, 1, 0, 100);
    Partidos(5, 1, {{.codpar = 1, .votos = 100}});
    ASSERT_TRUE(bd->RepestaDHont(5, 1));
    // With 0 seats nothing is selected, and the list is empty but valid.
    auto vacia = bd->DameListaCocientes(5, 0, 1, true);
    ASSERT_TRUE(vacia);  // empty, not failed
    EXPECT_TRUE(vacia->EOF_());

    Contr(4, 5);
    Municipio(4, 7, 0, 3, {{1, 0}, {2, 0}, {3, 0}});
    Sql("UPDATE JMUNCO SET VOTVAL = 1000");
    // 600, 360 and 40 of 1000 valid votes.
    Sql("UPDATE JMUNPA SET VOTPAR = CASE CODPAR WHEN 1 THEN 600 WHEN 2 THEN 360 ELSE 40 END");
    ASSERT_TRUE(bd->CalculaCocientesMuni(4, 7));
    // Three seats go to 600, 360 and 300; each listed candidature shows three quotients, the
    // unselected 200, 180 and 120 after the selected ones, and candidature 3 does not appear.
    auto cocientes = bd->DameListaCocientes(4, 7, 0, false);
    EXPECT_EQ(Filas(cocientes, "{CODPAR}/{IDCOCIENTE}/{SELECCIONADO}"),
              (QStringList{"1/1/-1", "2/1/-1", "1/2/-1", "1/3/0", "2/2/0", "2/3/0"}));
    float p = 0;
    int v = 0;
    auto partidos = bd->DameListaPartidosenDHontMuni(4, 7, bd->DameVotosMinimosMuni(4, 7, p, v));
    EXPECT_EQ(Filas(partidos, "{CODPAR}:{SIGLAS}:{CANPAR}"), (QStringList{"1:A:9", "2:B:9"}));  // seats not counted yet
}

// Which candidatures DameListaPartidosenDHont lists depends on Comunidad and FaseEscrutinio.
TEST_F(Listas, CandidaturasEnElReparto) {
    Total(5, 1, 4, 10000);
    Partidos(5, 1,
             {{.codpar = 1, .votos = 3000, .marca = 1},
              {.codpar = 2, .votos = 3000},
              {.codpar = 3, .votos = 3900},
              {.codpar = 4, .votos = 100, .marca = 1}});
    // The 3:2 in the first case follows from 3900 votes, so this line with 99999 votes does not
    // enter the distribution.
    Partidos(5, 1, {{.codpar = 3, .votos = 99999, .comarc = 6}});
    ASSERT_TRUE(bd->RepestaDHont(5, 1));

    struct Caso {
        const char* nombre;
        int comunidad, fase;
        QStringList filas;
    };
    const Caso casos[] = {
        {"con umbral; igual escaños y votos: por código", 1, 2, {"3:2", "1:1", "2:1"}},
        {"comunidad 17 fuera de la fase 2: nadie", 17, 1, {}},
        {"comunidad 17 en fase 2: las marcadas, también con pocos votos", 17, 2, {"1:1", "4:0"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd->Comunidad = c.comunidad;
        bd->FaseEscrutinio = c.fase;
        float p = 0;
        int v = 0;
        auto rs = bd->DameListaPartidosenDHont(5, 1, bd->DameVotosMinimos(5, 1, p, v));
        ASSERT_TRUE(rs);
        EXPECT_EQ(Filas(rs, "{CODPAR}:{CANPAR}"), c.filas);
    }
}

TEST_F(Listas, Provincia30SoloLasQueTienenCocientesEnLaCircunscripcion) {
    bd->Provincia = 30;
    Sql("UPDATE JCONTR SET CODPRO = 30, POREXC = 5");
    Total(5, 0, 3, 10000);
    Total(5, 1, 3, 5000);
    Partidos(5, 0, {{.codpar = 1, .votos = 6000}, {.codpar = 2, .votos = 3600}, {.codpar = 3, .votos = 400}});
    // Candidature 2 has votes in constituency 0 but none in 1, where the list is read.
    Partidos(5, 1, {{.codpar = 1, .votos = 2000}, {.codpar = 3, .votos = 3000}});  // 2 has no line here
    ASSERT_TRUE(bd->RepestaDHont(5, 1));
    auto rs = bd->DameListaPartidosenDHont(5, 1, 0);
    ASSERT_TRUE(rs);
    EXPECT_EQ(Filas(rs, "{CODPAR}:{SIGLAS}:{CANPAR}"), QStringList{"1:A:3"});
}

// With the database closed every list returns a null record set, and no dialog is shown.
TEST_F(Listas, UnFalloNoEsUnaListaVacia) {
    bd->CerrarBase();
    EXPECT_FALSE(bd->DameListaCocientes(5, 0, 1, false));
    EXPECT_FALSE(bd->DameListaCocientesPartido(5, 0, 1, 1, 3));
    EXPECT_FALSE(bd->DameListaPartidosenDHont(5, 1, 0));
    EXPECT_FALSE(bd->DameListaPartidosenDHontMuni(5, 1, 0));
    EXPECT_TRUE(Mensajes().empty());
}

}  // namespace
