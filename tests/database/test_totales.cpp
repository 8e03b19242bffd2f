/*
 * Checks the summing chain of an election. Stations are summed into a municipality's JMUNCO/JMUNPA
 * rows, municipalities into constituency rows of JTOTCO/JTOTPA, and constituencies into the
 * province row. The tests cover percentages rounded to hundredths, open-list and majority rules,
 * seats computed inside the same sum, and failures that leave nothing saved. Mun, Tot and Par each
 * read one column of one row. SQL triggers make a step fail on purpose.
 */
#include "database/Escenario.h"

#include <set>

namespace {

class Totales : public Escenario {
protected:
    // One column of a municipality's totals row.
    QVariant Mun(int codmun, const char* columna, int tipele = 5) {
        return Valor(QString("SELECT %1 FROM JMUNCO WHERE TIPELE = ? AND CODMUN = ?").arg(columna), {tipele, codmun});
    }
    // comarc 0 is the constituency's own row; other values reach its comarca rows.
    QVariant Tot(int disele, const char* columna, int comarc = 0) {
        return Valor(QString("SELECT %1 FROM JTOTCO WHERE TIPELE = 5 AND DISELE = ? AND COMARC = ?").arg(columna),
                     {disele, comarc});
    }
    // Reads only lines of a constituency's own row, never comarca lines.
    QVariant Par(int disele, int codpar, const char* columna) {
        return Valor(
            QString("SELECT %1 FROM JTOTPA WHERE TIPELE = 5 AND DISELE = ? AND COMARC = 0 AND CODPAR = ?").arg(columna),
            {disele, codpar});
    }
    // Two candidatures, codes 10 and 20, each with order 0, as (code, order) pairs.
    const std::vector<std::pair<int, int>> dos{{10, 0}, {20, 0}};
};

TEST_F(Totales, MunicipioSumaSusMesasConPorcentajesEnCentesimas) {
    Municipio(5, 1, 1, 0, dos);
    Mesa(5, 1, "A", 1, {.cenele = 2000, .vottot = 2001, .votbla = 10, .votnul = 5}, {1000, 500}, dos);
    Mesa(5, 1, "B", 1, {.cenele = 2000, .vottot = 2000, .votbla = 10, .votnul = 15}, {1200, 300}, dos);
    // Municipality 2's station must not enter municipality 1's sums.
    Mesa(5, 2, "A", 1, {.cenele = 999, .vottot = 999}, {999, 0}, dos);  // another municipality
    ASSERT_TRUE(bd->ActualizarMunicipio(5, 1, false, 0));

    struct Esperado {
        const char* columna;
        double valor;
    };
    // Stations A and B give census 4000 and voters 4001, so abstention is 4000 − 4001 = −1.
    // Candidature votes are 1500 + 1500 = 3000 and valid votes 3000 + 20 blank = 3020. PVOTOT is
    // 4001/4000 = 100.025 %, and PVOBLA is 20/4001 = 0.4999 %, shown as 0.5.
    const Esperado esperados[] = {
        {"CENELE", 4000},  {"CERTIF", 0},    {"VOTTOT", 4001}, {"ABSTEN", -1},     {"VOTBLA", 20},
        {"VOTNUL", 20},    {"VOTCAN", 3000}, {"VOTVAL", 3020}, {"PVOTOT", 100.03},  // 100.025, half away from zero
        {"PABSTE", -0.03},                                                          // -0.025
        {"PVOBLA", 0.5},   {"PVONUL", 0.5},  {"NUMCAN", 77},                        // untouched
    };
    for (const Esperado& e : esperados) EXPECT_DOUBLE_EQ(Mun(1, e.columna).toDouble(), e.valor) << e.columna;
    EXPECT_EQ(Mun(1, "SWDHON").toString(), "N");
    // Candidature 10 gets 1000 + 1200 = 2200, which is 2200/3020 = 72.847 %, rounded to 72.85;
    // candidature 20 gets 800/3020 = 26.49 %.
    EXPECT_EQ(Valor("SELECT VOTPAR FROM JMUNPA WHERE CODMUN = 1 AND CODPAR = 10").toInt(), 2200);
    EXPECT_DOUBLE_EQ(Valor("SELECT PVOPAR FROM JMUNPA WHERE CODMUN = 1 AND CODPAR = 10").toDouble(), 72.85);
    EXPECT_DOUBLE_EQ(Valor("SELECT PVOPAR FROM JMUNPA WHERE CODMUN = 1 AND CODPAR = 20").toDouble(), 26.49);
}

TEST_F(Totales, BasesCeroListasAbiertasYMunicipiosSinMesas) {
    struct Caso {
        const char* nombre;
        int tipele, tipoMun;
        bool conMesa;
        Cifras cifras;
        std::vector<int> votos;
        int votcan, votval;
        double pvotot, pvobla, pvopar;
    };
    // Blank votes are a share of voters and candidature votes a share of valid votes. With 10
    // voters and no census, PVOTOT is 0 rather than a division by zero, PVOBLA is 1/10 = 10 and
    // PVOPAR 4/9 = 44.44. Open lists (election 3, or election 4 with municipality type 1) take
    // candidature votes as voters less blank and null: 50 − 2 − 3 = 45, so 20/47 = 42.55. Closed
    // lists add the lines: 20 + 10 = 30, so 20/32 = 62.5.
    const Caso casos[] = {
        {"sin censo, sin votantes", 5, 0, true, {}, {0, 0}, 0, 0, 0, 0, 0},
        {"votantes sin censo: base 0", 5, 0, true, {.vottot = 10, .votbla = 1}, {4, 4}, 8, 9, 0, 10, 44.44},
        {"lista cerrada: votos a candidaturas de las candidaturas",
         5,
         0,
         true,
         {.cenele = 100, .vottot = 50, .votbla = 2, .votnul = 3},
         {20, 10},
         30,
         32,
         50,
         4,
         62.5},
        {"lista abierta (tipo 1): de las cifras comunes",
         4,
         1,
         true,
         {.cenele = 100, .vottot = 50, .votbla = 2, .votnul = 3},
         {20, 10},
         45,
         47,
         50,
         4,
         42.55},
        {"elección 3: lista abierta",
         3,
         0,
         true,
         {.cenele = 100, .vottot = 50, .votbla = 2, .votnul = 3},
         {20, 10},
         45,
         47,
         50,
         4,
         42.55},
        {"tipo 2 no es lista abierta",
         4,
         2,
         true,
         {.cenele = 100, .vottot = 50, .votbla = 2, .votnul = 3},
         {20, 10},
         30,
         32,
         50,
         4,
         62.5},
        {"sin mesas", 5, 0, false, {}, {}, 0, 0, 0, 0, 0},
    };
    // Each case uses a new municipality code, so its rows never mix with those of earlier cases.
    int codmun = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++codmun;
        Municipio(c.tipele, codmun, 1, 0, dos);
        if (c.conMesa) Mesa(c.tipele, codmun, "A", 1, c.cifras, c.votos, dos);
        ASSERT_TRUE(bd->ActualizarMunicipio(c.tipele, codmun, false, c.tipoMun));
        EXPECT_EQ(Mun(codmun, "VOTCAN", c.tipele).toInt(), c.votcan);
        EXPECT_EQ(Mun(codmun, "VOTVAL", c.tipele).toInt(), c.votval);
        EXPECT_DOUBLE_EQ(Mun(codmun, "PVOTOT", c.tipele).toDouble(), c.pvotot);
        EXPECT_DOUBLE_EQ(Mun(codmun, "PVOBLA", c.tipele).toDouble(), c.pvobla);
        EXPECT_DOUBLE_EQ(Valor("SELECT PVOPAR FROM JMUNPA WHERE CODMUN = ? AND CODPAR = 10", {codmun}).toDouble(),
                         c.pvopar);
        EXPECT_EQ(Mun(codmun, "SWDHON", c.tipele).toString(), "N");
    }
}

TEST_F(Totales, UnaSumaQueDesbordaNoGuardaNada) {
    Municipio(5, 1, 1, 0, dos);
    // Each census fits in an int, but 2,000,000,000 twice exceeds 2,147,483,647, so the sum fails.
    // The flag must stay 'S', the lines must stay 0, no transaction may be left open and no
    // message shown.
    Mesa(5, 1, "A", 1, {.cenele = 2000000000, .vottot = 10}, {5, 5}, dos);
    Mesa(5, 1, "B", 1, {.cenele = 2000000000, .vottot = 10}, {5, 5}, dos);
    EXPECT_FALSE(bd->ActualizarMunicipio(5, 1, false, 0));
    EXPECT_EQ(Mun(1, "SWDHON").toString(), "S");
    EXPECT_EQ(Valor("SELECT VOTPAR FROM JMUNPA WHERE CODMUN = 1 AND CODPAR = 10").toInt(), 0);
    EXPECT_FALSE(bd->TransaccionAbierta());
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(Totales, CircunscripcionYProvinciaSoloConFilasSinComarca) {
    // Constituency 1: municipalities 1 and 2; constituency 2: municipality 3.
    const std::vector<std::pair<int, int>> c1{{11, 0}, {21, 0}}, c2{{12, 0}, {22, 0}};
    Municipio(5, 1, 1, 0, c1);
    Municipio(5, 2, 1, 0, c1);
    Municipio(5, 3, 2, 0, c2);
    Mesa(5, 1, "A", 1, {.cenele = 100, .vottot = 80, .votbla = 2, .votnul = 8}, {40, 30}, c1);
    Mesa(5, 2, "A", 1, {.cenele = 200, .vottot = 150, .votbla = 4, .votnul = 6}, {100, 40}, c1);
    Mesa(5, 3, "A", 2, {.cenele = 300, .vottot = 200, .votbla = 0, .votnul = 10}, {90, 100}, c2);
    // The province row (constituency 0) and the two constituency rows all start marked 'S'.
    Total(5, 0, 5, 0, 0, "S");
    Total(5, 1, 3, 0, 0, "S");
    Total(5, 2, 2, 0, 0, "S");
    Total(5, 1, 3, 99999, 4, "S");  // a comarca row of constituency 1
    Partidos(5, 1, {{.codpar = 11, .agrpro = 100}, {.codpar = 21, .agrpro = 200}});
    Partidos(5, 2, {{.codpar = 12, .agrpro = 100}, {.codpar = 22, .agrpro = 200}});
    Partidos(5, 1, {{.codpar = 11, .votos = 77777, .agrpro = 100, .comarc = 4}});
    Partidos(5, 0, {{.codpar = 100}, {.codpar = 200}});

    for (int m : {1, 2, 3}) ASSERT_TRUE(bd->ActualizarMunicipio(5, m, false, 0));
    ASSERT_TRUE(bd->ActualizarCircunscripcion(5, 1, false));
    ASSERT_TRUE(bd->ActualizarCircunscripcion(5, 2, false));
    ASSERT_TRUE(bd->ActualizarTotalProvincia(5, 0, false));

    // Constituency 1: census 100 + 200 = 300, and valid votes (40 + 30 + 2) + (100 + 40 + 4) =
    // 216. Voters are 80 + 150 = 230, so abstention is 70. Candidature 11 has 40 + 100 = 140,
    // which is 140/216 = 64.81 %.
    EXPECT_EQ(Tot(1, "CENELE").toInt(), 300);
    EXPECT_EQ(Tot(1, "VOTVAL").toInt(), 216);  // 72 + 144
    EXPECT_EQ(Tot(1, "ABSTEN").toInt(), 70);
    EXPECT_EQ(Par(1, 11, "VOTPAR").toInt(), 140);
    EXPECT_DOUBLE_EQ(Par(1, 11, "PVOPAR").toDouble(), 64.81);
    EXPECT_EQ(Tot(1, "VOTVAL", 4).toInt(), 99999);  // the comarca row is not summed
    EXPECT_EQ(Tot(1, "SWDHON", 4).toString(), "S");

    // Province: census 600 and voters 430, so 430/600 = 71.67 %. Valid votes are 216 plus
    // constituency 2's 90 + 100 + 0 = 190, giving 406.
    EXPECT_EQ(Tot(0, "CENELE").toInt(), 600);
    EXPECT_EQ(Tot(0, "VOTTOT").toInt(), 430);
    EXPECT_EQ(Tot(0, "VOTVAL").toInt(), 406);
    EXPECT_DOUBLE_EQ(Tot(0, "PVOTOT").toDouble(), 71.67);
    EXPECT_EQ(Tot(0, "SWDHON").toString(), "N");
    // Each constituency line counted once, gathered by AGRPRO.
    EXPECT_EQ(Par(0, 100, "VOTPAR").toInt(), 140 + 90);
    EXPECT_EQ(Par(0, 200, "VOTPAR").toInt(), 70 + 100);
    // 230/406 = 56.65 %; the comarca line's 77777 is left out.
    EXPECT_DOUBLE_EQ(Par(0, 100, "PVOPAR").toDouble(), 56.65);
}

TEST_F(Totales, LosEscanosDentroDeLaSumaYSuFallo) {
    Contr(5, 3);
    Municipio(5, 1, 1, 0, dos);
    Mesa(5, 1, "A", 1, {.cenele = 100, .vottot = 90}, {60, 30}, dos);
    Total(5, 1, 3, 0, 0, "S");
    Partidos(5, 1, {{.codpar = 10}, {.codpar = 20}});
    ASSERT_TRUE(bd->ActualizarMunicipio(5, 1, false, 0));

    // The trigger aborts any CANPAR update, so only the seat step can fail. With seats requested
    // the whole sum is undone: the flag stays 'S', VOTVAL stays 0 and no quotients are written.
    Sql("CREATE TRIGGER romper BEFORE UPDATE OF CANPAR ON JTOTPA BEGIN SELECT RAISE(ABORT, 'roto'); END");
    EXPECT_FALSE(bd->ActualizarCircunscripcion(5, 1, true));
    EXPECT_EQ(Tot(1, "SWDHON").toString(), "S");  // the sums are not kept either
    EXPECT_EQ(Tot(1, "VOTVAL").toInt(), 0);
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JCOCIEN"), 0);
    EXPECT_TRUE(bd->ActualizarCircunscripcion(5, 1, false));  // without seats it is fine

    Sql("DROP TRIGGER romper");
    ASSERT_TRUE(bd->ActualizarCircunscripcion(5, 1, true));
    // D'Hondt for 3 seats with 60 and 30 votes: quotients 60, 30, 30 and 20, so candidature 10
    // gets 2 and candidature 20 gets 1.
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{10, 2}, {20, 1}}));
    EXPECT_FALSE(bd->TransaccionAbierta());
}

TEST_F(Totales, EscanosMunicipalesDentroDeLaSuma) {
    Contr(4, 5);
    Municipio(4, 1, 0, 5, dos);
    // Valid votes are 400 + 290 + 10 = 700. For the 5 seats given to Municipio, quotients 400,
    // 290, 200, 145 and 133.3 win, so candidature 10 gets 3 and candidature 20 gets 2. JCOCIEN
    // marks exactly those five with SELECCIONADO = -1.
    Mesa(4, 1, "A", 0, {.cenele = 1000, .vottot = 700, .votbla = 10}, {400, 290}, dos);
    ASSERT_TRUE(bd->ActualizarMunicipio(4, 1, true, 0));
    EXPECT_EQ(Valor("SELECT CANPAR FROM JMUNPA WHERE CODPAR = 10").toInt(), 3);
    EXPECT_EQ(Valor("SELECT CANPAR FROM JMUNPA WHERE CODPAR = 20").toInt(), 2);
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JCOCIEN WHERE CODMUN = 1 AND DISELE = 0 AND SELECCIONADO = -1"), 5);

    // Summing without the seat flag leaves the seats alone.
    ASSERT_TRUE(bd->ActualizarMunicipio(4, 1, false, 0));
    EXPECT_EQ(Valor("SELECT CANPAR FROM JMUNPA WHERE CODPAR = 10").toInt(), 3);

    // Without a control row there is no threshold: the summing fails as a whole.
    Sql("DELETE FROM JCONTR");
    Sql("UPDATE JMUNCO SET SWDHON = 'S'");
    EXPECT_FALSE(bd->ActualizarMunicipio(4, 1, true, 0));
    EXPECT_EQ(Mun(1, "SWDHON", 4).toString(), "S");
}

TEST_F(Totales, MayoritarioSieteEntreDoce) {
    // Candidate (code, order) and votes: three of 200 compete for the last two seats.
    const std::vector<std::pair<int, int>> candidatos{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3},
                                                      {2, 4}, {3, 1}, {3, 2}, {4, 1}, {4, 2}, {4, 3}};
    const std::vector<int> votos{500, 400, 300, 450, 350, 200, 200, 200, 100, 50, 40, 30};
    // In candidate order, the first five (500, 450, 400, 350, 300) are clear. Candidates (2,3),
    // (2,4) and (3,1) tie at 200 for the last two seats, and electos expects the two of
    // candidature 2.
    const std::set<std::pair<int, int>> electos{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {2, 4}};

    struct Caso {
        const char* nombre;
        int tipele, tipoMun, escanos, electos;
    };
    const Caso casos[] = {
        {"municipio de lista abierta", 4, 1, 7, 7},
        {"municipio de tipo 2", 4, 2, 7, 7},
        {"circunscripción de la elección 3", 3, 0, 7, 7},
        {"más escaños que candidatos", 4, 1, 20, 12},
        {"sin escaños", 3, 0, 0, 0},
    };
    int codmun = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++codmun;
        const int disele = codmun;
        // Election 4 passes its seats on the municipality row, while election 3 passes them on the
        // constituency total, hence 0 seats on the municipality when tipele is 3.
        Municipio(c.tipele, codmun, disele, c.tipele == 4 ? c.escanos : 0, candidatos);
        Mesa(c.tipele, codmun, "A", disele, {.cenele = 5000, .vottot = 3000}, votos, candidatos);
        QString tabla = "JMUNPA";
        if (c.tipele == 3) {
            Total(3, disele, c.escanos, 0);
            for (auto [codpar, ordcan] : candidatos)
                Partidos(3, disele, {{.codpar = codpar, .ordcan = ordcan, .canpar = 9}});
            ASSERT_TRUE(bd->ActualizarMunicipio(3, codmun, false, 0));
            ASSERT_TRUE(bd->ActualizarCircunscripcion(3, disele, true));
            tabla = "JTOTPA";
        } else {
            ASSERT_TRUE(bd->ActualizarMunicipio(4, codmun, true, c.tipoMun));
        }
        const QString donde = c.tipele == 3 ? "TIPELE = 3 AND DISELE = ?" : "TIPELE = 4 AND CODMUN = ?";
        // Elected lines have CANPAR 1. 20 seats over 12 candidates elects all 12, and 0 seats
        // elects none.
        EXPECT_EQ(Cuenta("SELECT Count(*) FROM " + tabla + " WHERE CANPAR = 1 AND " + donde, {disele}), c.electos);
        EXPECT_EQ(Cuenta("SELECT Count(*) FROM " + tabla + " WHERE CANPAR NOT IN (0, 1) AND " + donde, {disele}), 0);
        if (c.electos == 7) {
            auto rs =
                bd->Motor()->OpenRecordset("SELECT CODPAR, ORDCAN FROM " + tabla + " WHERE CANPAR = 1 AND " + donde,
                                           TipoRecordset::ForwardOnly, {disele});
            std::set<std::pair<int, int>> r;
            for (; !rs->EOF_(); rs->MoveNext())
                r.insert({static_cast<int>(rs->Int("CODPAR")), static_cast<int>(rs->Int("ORDCAN"))});
            EXPECT_EQ(r, electos);
        }
    }
    // Majority seats write no quotient rows in any case.
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JCOCIEN"), 0);
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(Totales, MayoritarioDaLosMismosEscanosALaFilaDeComarca) {
    // Two seats among three candidates. The comarca row holds part of the votes, in the other
    // order, and stale seats that a result file would otherwise send on.
    const std::vector<std::pair<int, int>> candidatos{{1, 1}, {2, 1}, {3, 1}};
    Municipio(3, 1, 1, 0, candidatos);
    Mesa(3, 1, "A", 1, {.cenele = 1000, .vottot = 600}, {300, 200, 100}, candidatos);
    Total(3, 1, 2, 0);
    // Comarca row 4 of constituency 1, with the same 2 seats.
    Total(3, 1, 2, 0, 4);
    for (auto [codpar, ordcan] : candidatos) {
        Partidos(3, 1, {{.codpar = codpar, .ordcan = ordcan, .canpar = 9}});
        // The comarca lines hold 100, 200 and 300, which alone would favour 3 and 2, yet they must
        // get the constituency's winners, 1 and 2.
        Partidos(3, 1, {{.codpar = codpar, .votos = 100 * codpar, .ordcan = ordcan, .comarc = 4, .canpar = 9}});
    }
    ASSERT_TRUE(bd->ActualizarMunicipio(3, 1, false, 0));
    ASSERT_TRUE(bd->ActualizarCircunscripcion(3, 1, true));
    const std::map<int, int> esperado{{1, 1}, {2, 1}, {3, 0}};
    EXPECT_EQ(Escanos(3, 1), esperado);
    EXPECT_EQ(Escanos(3, 1, 4), esperado);
}

TEST_F(Totales, SoloBloqueanLasMarcasQueUnaSumaPuedeQuitar) {
    Total(5, 0, 0, 0, 0, "N");
    Total(5, 1, 0, 0, 0, "N");
    Total(5, 1, 0, 0, 4, "S");      // comarca row marked by a save
    Total(5, 1, 0, 0, 0, "S", 99);  // the region's row marked by a candidature mark
    // Only 'S' flags that a sum can clear count, so the comarca row and the row for 99 do not.
    EXPECT_FALSE(bd->HayMesasSinSumar(5));

    Sql("UPDATE JTOTCO SET SWDHON = 'S'");  // what the candidature mark does
    EXPECT_TRUE(bd->HayMesasSinSumar(5));
    ASSERT_TRUE(bd->ActualizarCircunscripcion(5, 1, false));
    // Summing constituency 1 leaves the province row at 'S', which is still counted.
    EXPECT_TRUE(bd->HayMesasSinSumar(5));  // the province row is still to be summed
    ASSERT_TRUE(bd->ActualizarTotalProvincia(5, 0, false));
    EXPECT_FALSE(bd->HayMesasSinSumar(5));

    // A municipal election asks about its municipalities.
    Municipio(4, 1, 0);
    // For election 4 the municipality rows are what count.
    EXPECT_TRUE(bd->HayMesasSinSumar(4));
    ASSERT_TRUE(bd->ActualizarMunicipio(4, 1, false, 0));
    EXPECT_FALSE(bd->HayMesasSinSumar(4));
}

TEST_F(Totales, TotalesDeUnaComunidadDesdeSusMunicipios) {
    // NombreProvincia becomes NOMTOT of the rows created.
    bd->NombreProvincia = "Ceuta";
    Municipio(5, 1, 1, 25, {{10, 0}, {20, 0}});
    Municipio(5, 2, 3, 0, {{10, 0}});
    // Valid votes become 100 and 200, so the created totals add up to 300; every line carries 3
    // seats and 12.5 %.
    Sql("UPDATE JMUNCO SET VOTVAL = CODMUN * 100, SWDHON = 'N'");
    Sql("UPDATE JMUNPA SET VOTPAR = CODPAR, CANPAR = 3, PVOPAR = 12.5");
    bd->CreaTotalesDesdeMunicipios();
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JTOTCO WHERE NOMTOT = 'Ceuta'"), 2);
    EXPECT_EQ(Cuenta("SELECT Sum(VOTVAL) FROM JTOTCO"), 300);
    // Constituency 3's row comes from municipality 2, created with 0 as its fourth argument, so
    // CANELE is 0 and NUMCAN keeps 77.
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JTOTCO WHERE DISELE = 3 AND CANELE = 0 AND NUMCAN = 77"), 1);
    // The three municipal lines must become three lines with DISELE 0, COMARC 0 and PARJUD 0,
    // keeping their seats and percentage.
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JTOTPA WHERE DISELE = 0 AND COMARC = 0 AND PARJUD = 0 AND CANPAR = 3 "
                     "AND PVOPAR = 12.5"),
              3);

    // All or nothing: a failure on the second table leaves the first as it was.
    Sql("DELETE FROM JTOTCO");
    Sql("DELETE FROM JTOTPA");
    Sql("CREATE TRIGGER romper BEFORE INSERT ON JTOTPA BEGIN SELECT RAISE(ABORT, 'roto'); END");
    // The trigger blocks every JTOTPA insert. The call throws DbError, JTOTCO stays empty and no
    // transaction remains open.
    EXPECT_THROW(bd->CreaTotalesDesdeMunicipios(), platform::DbError);
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JTOTCO"), 0);
    EXPECT_FALSE(bd->TransaccionAbierta());
}

}  // namespace
