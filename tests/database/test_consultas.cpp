// Result data queries: common figures and votes per level, candidature lists.
#include "ProvinciaPrueba.h"

#include <functional>

using platform::TipoRecordset;

namespace {

// Adds to ProvinciaPrueba's data the candidature, station, municipality, total and candidate rows
// of election types 3, 4 and 5 that every test below queries, so each case can check a known row
// order.
class Consultas : public ProvinciaPrueba {
protected:
    void SetUp() override {
        // The base SetUp runs first, so these inserts go into the database it prepares and can use
        // kProvincia, kVecina and kComarca.
        ProvinciaPrueba::SetUp();
        // Candidatures: 40 has votes but no JPARTI row.
        Insertar("JPARTI", {{"CODPAR", 10}, {"SIGLAS", "PP"}, {"NOMBRE", "Partido P"}});
        // The spaces and the accented first letter are kept on purpose:
        // LasCandidaturasTraenSiglasYNombre expects them back unchanged, DameNombreSiglasPartido
        // expects them trimmed, and the acronym list expects ÁLTER to sort beside A rather than
        // after Z.
        Insertar("JPARTI", {{"CODPAR", 20}, {"SIGLAS", "ÁLTER "}, {"NOMBRE", " Alternativa "}});
        Insertar("JPARTI", {{"CODPAR", 30}, {"SIGLAS", "Nós"}, {"NOMBRE", "Nós Candidatura"}});

        // Station 2/1/001/B in presentation order 1..4.
        const int lineas[][3] = {{1, 20, 50}, {2, 10, 80}, {3, 30, 50}, {4, 40, 5}};
        // Each triple is ORDPRE, CODPAR, VOTPAR. By presentation this gives 20|10|30. By votes and
        // then code it gives 10 (80), then 20 and 30 tied on 50 and ordered by code. Code 40 has
        // no JPARTI row and is absent from every expected list.
        for (const auto& l : lineas)
            Insertar("JMESPA", {{"TIPELE", 5},
                                {"CODPRO", kProvincia},
                                {"CODMUN", 2},
                                {"DISMUN", 1},
                                {"CODSEC", "001"},
                                {"CODMES", "B"},
                                {"ORDPRE", l[0]},
                                {"CODPAR", l[1]},
                                {"ORDCAN", 0},
                                {"VOTPAR", l[2]}});

        // Municipality 2: presentation 30, 10, 20; by seats, votes and code 20, 30, 10.
        const int municipio[][4] = {{2, 10, 100, 0}, {3, 20, 90, 1}, {1, 30, 90, 1}};
        // Each row is ORDPRE, CODPAR, VOTPAR, CANPAR. By seats, votes and code, 20 and 30 both
        // have 1 seat and 90 votes, so code puts 20 first and 10 (0 seats) last: 20|30|10. By
        // presentation (ORDPRE 1, 2, 3) it is 30|10|20, and by code 10|20|30.
        for (const auto& m : municipio)
            Insertar("JMUNPA", {{"TIPELE", 5},
                                {"CODPRO", kProvincia},
                                {"CODMUN", 2},
                                {"ORDPRE", m[0]},
                                {"CODPAR", m[1]},
                                {"ORDCAN", 0},
                                {"VOTPAR", m[2]},
                                {"CANPAR", m[3]}});

        // Totals: constituency 1 without and with comarca, and the region (province 99).
        struct Linea {
            // Matches, field for field, the JTOTPA columns set in the loop below.
            int codpro, disele, comarc, ordpre, codpar, votpar, canpar;
        };
        // Constituency 1 without comarca orders by seats and votes as 20 (2, 700), 10 (2, 500), 30
        // (0). The comarca row holds only code 10, and the province-99 row with DISELE 0 is the
        // only region row.
        const Linea totales[] = {
            {kProvincia, 1, 0, 1, 10, 500, 2}, {kProvincia, 1, 0, 2, 20, 700, 2},
            {kProvincia, 1, 0, 3, 30, 100, 0}, {kProvincia, 1, kComarca, 1, 10, 50, 0},
            {99, 0, 0, 1, 10, 9000, 5},
        };
        for (const Linea& t : totales)
            Insertar("JTOTPA", {{"TIPELE", 5},
                                {"CODPRO", t.codpro},
                                {"DISELE", t.disele},
                                {"COMARC", t.comarc},
                                {"ORDPRE", t.ordpre},
                                {"CODPAR", t.codpar},
                                {"ORDCAN", 0},
                                {"VOTPAR", t.votpar},
                                {"CANPAR", t.canpar}});

        // Open lists: the municipal election in municipality 3, each candidate a line;
        // and the senate (type 3) in station 2/1/001/B.
        for (int orden : {1, 2})
            Insertar("JMUNPA", {{"TIPELE", 4},
                                {"CODPRO", kProvincia},
                                {"CODMUN", 3},
                                {"ORDPRE", orden},
                                {"CODPAR", 10},
                                {"ORDCAN", orden},
                                {"VOTPAR", 10 * orden},
                                {"CANPAR", 0}});
        // A type-4 row of code 20 in the neighbouring province: DameListaPartidosMuni returns it
        // only once Provincia is set to 0.
        Insertar("JMUNPA", {{"TIPELE", 4},
                            {"CODPRO", kVecina},
                            {"CODMUN", 1},
                            {"ORDPRE", 1},
                            {"CODPAR", 20},
                            {"ORDCAN", 1},
                            {"VOTPAR", 3},
                            {"CANPAR", 0}});
        // The two municipal candidates of code 10 in municipality 3. Their JMUNPA votes are 10 for
        // ORDCAN 1 and 20 for ORDCAN 2, so the vote ordering lists Luis Gómez before Ana Pérez.
        Insertar("JCANDI", {{"TIPELE", 4},
                            {"CODPRO", kProvincia},
                            {"DISELE", 0},
                            {"CODMUN", 3},
                            {"CODPAR", 10},
                            {"ORDCAN", 1},
                            {"NOMBRE", "Ana Pérez"}});
        Insertar("JCANDI", {{"TIPELE", 4},
                            {"CODPRO", kProvincia},
                            {"DISELE", 0},
                            {"CODMUN", 3},
                            {"CODPAR", 10},
                            {"ORDCAN", 2},
                            {"NOMBRE", "Luis Gómez"}});
        // The senate line of station 2/1/001/B, ORDCAN 1 of code 10. Its CANDIDATO is looked up in
        // the JCANDI rows with DISELE 1, which gives Zoilo Senador.
        Insertar("JMESPA", {{"TIPELE", 3},
                            {"CODPRO", kProvincia},
                            {"CODMUN", 2},
                            {"DISMUN", 1},
                            {"CODSEC", "001"},
                            {"CODMES", "B"},
                            {"ORDPRE", 1},
                            {"CODPAR", 10},
                            {"ORDCAN", 1},
                            {"VOTPAR", 7}});
        // The names are deliberately not alphabetical by ORDCAN. DameCandidatosElectosPartido
        // returns them in ORDCAN order (Zoilo first), while DameListaCandSenado sorts them by name
        // (Ángela first).
        const char* senadores[] = {"Zoilo Senador", "Ángela Senadora", "Marta Senadora", "Bruno Senador"};
        for (int orden = 1; orden <= 4; ++orden)
            Insertar("JCANDI", {{"TIPELE", 3},
                                {"CODPRO", kProvincia},
                                {"DISELE", 1},
                                {"CODMUN", 0},
                                {"CODPAR", 10},
                                {"ORDCAN", orden},
                                {"NOMBRE", senadores[orden - 1]}});
        // A senate candidate of the neighbouring province. DameListaCandSenado lists it, and
        // DameNumeroCandidatosEleccion counts it only when Provincia is 0.
        Insertar("JCANDI", {{"TIPELE", 3},
                            {"CODPRO", kVecina},
                            {"DISELE", 1},
                            {"CODMUN", 0},
                            {"CODPAR", 10},
                            {"ORDCAN", 1},
                            {"NOMBRE", "Vecino Senador"}});
    }
};

TEST_F(Consultas, DatosComunesPorNivel) {
    // Each case sets bd().Provincia and bd().Comarca, then reads one column of DameDatosComunes
    // for election 5. The expected values are in row order, joined with '|' as Columna returns
    // them.
    struct Caso {
        const char* nombre;
        int provincia, comarca, nivel, disele, codmun, dismun;
        const char *codsec, *codmes, *campo;
        const char* valores;  // nullptr: no record set
    };
    const Caso casos[] = {
        {"una mesa; la circunscripción no filtra", kProvincia, 0, 0, 7, 2, 1, "001", "B", "ESTADO", "M"},
        {"una sección con comilla es un dato", kProvincia, 0, 0, 0, 2, 1, "1'X", "A", "ACTDIA", "01/06/2011"},
        {"las mesas de un municipio", kProvincia, 0, 0, 0, 2, 0, "", "", "CODMES", "A|B|U|A|A|A"},
        {"sin mesa", kProvincia, 0, 0, 0, 2, 1, "009", "", "ESTADO", nullptr},
        {"municipio", kProvincia, 0, 1, 0, 3, 0, "", "", "DISELE", "2"},
        {"circunscripción sin comarca", kProvincia, 0, 2, 1, 0, 0, "", "", "NOMTOT", "Norte "},
        {"nivel 3 igual que el 2", kProvincia, 0, 3, 0, 0, 0, "", "", "NOMTOT", "  Provincia Prueba  "},
        {"con comarca", kProvincia, kComarca, 2, 1, 0, 0, "", "", "NOMTOT", "Comarca Uno"},
        {"la comunidad no mira la comarca", 99, kComarca, 2, 0, 0, 0, "", "", "NOMTOT", "Comunidad"},
        {"provincia vecina", kVecina, 0, 2, 1, 0, 0, "", "", "NOMTOT", "Vecina Norte"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd().Provincia = c.provincia;
        bd().Comarca = c.comarca;
        // Level 0 is a station, 1 a municipality, 2 and 3 a constituency. The cases show that
        // DISELE is ignored at level 0, that a section code with a quote is matched as data, and
        // that region 99 ignores the comarca.
        auto rs = bd().DameDatosComunes(c.nivel, 5, c.disele, c.codmun, c.dismun, c.codsec, c.codmes);
        // A key with no matching row yields a null record set rather than an empty one.
        if (!c.valores) {
            EXPECT_FALSE(rs);
            continue;
        }
        ASSERT_TRUE(rs);
        // Every common-data record set is forward-only, so a caller can only read it from the
        // start to the end.
        EXPECT_EQ(rs->tipo(), TipoRecordset::ForwardOnly);
        EXPECT_EQ(Columna(rs.get(), c.campo), c.valores);
    }
    // Neither the absent station nor any other case may raise a dialog.
    EXPECT_TRUE(dialogo().mensajes.empty());
}

TEST_F(Consultas, VotosPorCandidaturaEnElOrdenDeCadaPantalla) {
    // Each case selects either the general query or the screen variant (esc) with the same
    // arguments. ordenPresentacion and ordenPartidos ask for presentation or code order. partidos
    // is the CODPAR column in row order.
    struct Caso {
        const char* nombre;
        bool esc;
        int provincia, comarca, nivel, disele, codmun;
        const char* codmes;
        int ordenPresentacion, ordenPartidos;
        const char* partidos;  // CODPAR in order; nullptr: no record set
    };
    // At a station, the general query always uses presentation order, while the screen variant
    // orders by votes and then code unless presentation is asked for. At a municipality,
    // presentation wins over code, and the screen variant ignores the code order. For region 99,
    // the general query keeps the comarca filter and finds nothing, while the screen variant drops
    // it.
    const Caso casos[] = {
        {"mesa: presentación aunque no se pida", false, kProvincia, 0, 0, 0, 2, "B", 0, 0, "20|10|30"},
        {"mesa: presentación sobre código", false, kProvincia, 0, 0, 0, 2, "B", 0, 1, "20|10|30"},
        {"mesa en pantalla: votos y luego código", true, kProvincia, 0, 0, 0, 2, "B", 0, 0, "10|20|30"},
        {"mesa en pantalla pidiendo presentación", true, kProvincia, 0, 0, 0, 2, "B", 1, 0, "20|10|30"},
        {"municipio: escaños, votos, código", false, kProvincia, 0, 1, 0, 2, "", 0, 0, "20|30|10"},
        {"municipio por presentación", false, kProvincia, 0, 1, 0, 2, "", 1, 1, "30|10|20"},
        {"municipio por código", false, kProvincia, 0, 1, 0, 2, "", 0, 1, "10|20|30"},
        {"municipio en pantalla: no hay orden por código", true, kProvincia, 0, 1, 0, 2, "", 0, 1, "20|30|10"},
        {"circunscripción: escaños y votos", false, kProvincia, 0, 2, 1, 0, "", 0, 0, "20|10|30"},
        {"circunscripción de la comarca", false, kProvincia, kComarca, 3, 1, 0, "", 0, 0, "10"},
        {"comunidad: la consulta general mantiene la comarca", false, 99, kComarca, 2, 0, 0, "", 0, 0, nullptr},
        {"comunidad en pantalla: sin comarca", true, 99, kComarca, 2, 0, 0, "", 0, 0, "10"},
        {"sin filas", false, kProvincia, 0, 1, 0, 5, "", 0, 0, nullptr},
        {"sin filas en pantalla", true, kProvincia, 0, 0, 0, 2, "Q", 0, 0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd().Provincia = c.provincia;
        bd().Comarca = c.comarca;
        // DISMUN is 0 and CODSEC is empty for every case, and the municipality type passed is 0,
        // so no CANDIDATO column appears for election 5.
        auto rs = c.esc ? bd().DameDatosCandidaturasEsc(c.nivel, 5, c.disele, c.codmun, 0, "", c.codmes,
                                                        c.ordenPresentacion, 0, c.ordenPartidos)
                        : bd().DameDatosCandidaturas(c.nivel, 5, c.disele, c.codmun, 0, "", c.codmes,
                                                     c.ordenPresentacion, 0, c.ordenPartidos);
        if (!c.partidos) {
            EXPECT_FALSE(rs);
            continue;
        }
        ASSERT_TRUE(rs);
        // Unlike the common data, candidature record sets are dynasets.
        EXPECT_EQ(rs->tipo(), TipoRecordset::Dynaset);
        EXPECT_FALSE(rs->HasField("CANDIDATO"));
        EXPECT_EQ(Columna(rs.get(), "CODPAR"), c.partidos);
    }
    EXPECT_TRUE(dialogo().mensajes.empty());
}

TEST_F(Consultas, LasCandidaturasTraenSiglasYNombre) {
    // With ordenPartidos 1 at municipality 2 the rows come by code. The first row is code 10 (100
    // votes, ORDPRE 2), and the second is code 20, whose SIGLAS and NOMBRE come from JPARTI with
    // their spaces intact.
    auto rs = bd().DameDatosCandidaturas(1, 5, 0, 2, 0, "", "", 0, 0, 1);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Int("VOTPAR"), 100);
    EXPECT_EQ(rs->Int("ORDPRE"), 2);
    rs->MoveNext();
    EXPECT_EQ(rs->Text("SIGLAS"), "ÁLTER ");
    EXPECT_EQ(rs->Text("NOMBRE"), " Alternativa ");
}

TEST_F(Consultas, ElNombreDelCandidatoSoloEnListasAbiertas) {
    // tipoMun is the municipality type passed to both queries. candidatos is null when the
    // CANDIDATO column must be missing, otherwise the names in row order.
    struct Caso {
        const char* nombre;
        bool esc;
        int tipele, nivel, disele, codmun, dismun;
        const char *codsec, *codmes;
        int tipoMun;
        const char* candidatos;  // nullptr: no CANDIDATO column
    };
    // Municipal type 4 gets names only for municipality types 1 and 2. The senate (type 3) always
    // gets the column, which is empty when DISELE 2 has no JCANDI rows. Election 5 never gets it,
    // whatever the type.
    const Caso casos[] = {
        {"municipal, municipio de tipo 1", false, 4, 1, 0, 3, 0, "", "", 1, "Luis Gómez|Ana Pérez"},
        {"municipal, tipo 2, en pantalla", true, 4, 1, 0, 3, 0, "", "", 2, "Luis Gómez|Ana Pérez"},
        {"municipal, tipo 0", false, 4, 1, 0, 3, 0, "", "", 0, nullptr},
        {"senado, siempre", false, 3, 0, 1, 2, 1, "001", "B", 0, "Zoilo Senador"},
        {"senado con otra circunscripción: sin nombre", true, 3, 0, 2, 2, 1, "001", "B", 0, ""},
        {"autonómicas aunque el tipo no sea 0", false, 5, 1, 0, 2, 0, "", "", 1, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto rs = c.esc ? bd().DameDatosCandidaturasEsc(c.nivel, c.tipele, c.disele, c.codmun, c.dismun, c.codsec,
                                                        c.codmes, 0, c.tipoMun, 0)
                        : bd().DameDatosCandidaturas(c.nivel, c.tipele, c.disele, c.codmun, c.dismun, c.codsec,
                                                     c.codmes, 0, c.tipoMun, 0);
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->HasField("CANDIDATO"), c.candidatos != nullptr);
        if (c.candidatos) {
            EXPECT_EQ(Columna(rs.get(), "CANDIDATO"), c.candidatos);
        }
    }
}

TEST_F(Consultas, UnNivelSinTablaTerminaElPrograma) {
    struct Caso {
        const char* codigo;
        // A std::function lets each case hold a call with a different signature.
        std::function<void()> llamada;
    };
    // Level 4 for the common and screen queries and level -1 for the general one have no table.
    // Each code is the suffix expected in the dialog title.
    const Caso casos[] = {
        {"18-DDC", [&] { bd().DameDatosComunes(4, 5, 0, 0, 0, "", ""); }},
        {"24-DDC", [&] { bd().DameDatosCandidaturas(-1, 5, 0, 0, 0, "", "", 0, 0, 0); }},
        {"25-DDCE", [&] { bd().DameDatosCandidaturasEsc(4, 5, 0, 0, 0, "", "", 0, 0, 0); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Cleared per case so that the size check below counts only this call's dialog.
        dialogo().mensajes.clear();
        // The failure shows exactly one dialog and then throws ProgramaTerminado instead of
        // returning a null record set.
        EXPECT_THROW(c.llamada(), ProgramaTerminado);
        ASSERT_EQ(dialogo().mensajes.size(), 1u);
        EXPECT_EQ(dialogo().mensajes[0].titulo, QStringLiteral("Error de Acceso a Datos - ") + c.codigo);
    }
}

TEST_F(Consultas, CandidatosElectosDeLaProvincia) {
    // numero is how many elected candidates of code 10, senate constituency 1, to ask for.
    struct Caso {
        int numero;
        const char* nombres;
    };
    // Asking for more than the four candidates returns all four. Asking for 0 returns an empty,
    // non-null record set. Vecino Senador never appears, so the province filter applies.
    const Caso casos[] = {
        {2, "Zoilo Senador|Ángela Senadora"},
        {10, "Zoilo Senador|Ángela Senadora|Marta Senadora|Bruno Senador"},
        {0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        auto rs = bd().DameCandidatosElectosPartido(3, 1, 0, 10, c.numero);
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->tipo(), TipoRecordset::ForwardOnly);
        EXPECT_EQ(Columna(rs.get(), "NOMBRE"), c.nombres);
    }
    // Candidates tied on their order all come: the first n rows with their ties.
    Insertar("JCANDI", {{"TIPELE", 3},
                        {"CODPRO", kProvincia},
                        {"DISELE", 1},
                        {"CODMUN", 0},
                        {"CODPAR", 10},
                        {"ORDCAN", 2},
                        {"NOMBRE", "Empate"}});
    // With a second ORDCAN 2, asking for 2 returns three rows, because the second place is tied.
    EXPECT_EQ(Columna(bd().DameCandidatosElectosPartido(3, 1, 0, 10, 2).get(), "ORDCAN"), "1|2|2");
}

TEST_F(Consultas, ListasDePartidosPorSiglas) {
    // A second acronym for code 10: MAXSIGLAS takes the greater one per code, and PP sorts above
    // PA.
    Insertar("JPARTI", {{"CODPAR", 10}, {"SIGLAS", "PA"}, {"NOMBRE", "Partido A"}});
    auto rs = bd().DameListaPartidos(5);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->tipo(), TipoRecordset::ForwardOnly);
    // Every province; Á beside A; the greatest acronym of code 10; 40 has no JPARTI row.
    EXPECT_EQ(Columna(rs.get(), "MAXSIGLAS"), "ÁLTER |Nós|PP");

    // Only municipality 3 has type-4 rows in this province, so only code 10 comes back. Setting
    // Provincia to 0 lifts the province filter and adds code 20 from the neighbouring province.
    EXPECT_EQ(Columna(bd().DameListaPartidosMuni(4).get(), "CODPAR"), "10");
    bd().Provincia = 0;
    EXPECT_EQ(Columna(bd().DameListaPartidosMuni(4).get(), "CODPAR"), "20|10");

    // Election 6 has no rows, and both lists return null rather than an empty record set.
    EXPECT_FALSE(bd().DameListaPartidos(6));
    EXPECT_FALSE(bd().DameListaPartidosMuni(6));
}

TEST_F(Consultas, NombreOSiglasDeUnaCandidatura) {
    struct Caso {
        int codpar;
        const char* que;
        const char* esperado;
    };
    // Only "N" returns the name. Lowercase "n", "S" and an empty string all return the acronym,
    // and both come trimmed. An unknown code returns an empty string.
    const Caso casos[] = {
        {20, "N", "Alternativa"}, {20, "n", "ÁLTER"}, {20, "S", "ÁLTER"}, {20, "", "ÁLTER"}, {99, "N", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(bd().DameNombreSiglasPartido(c.codpar, c.que), c.esperado);
    }
    bd().CerrarBase();
    // With the base closed, the error propagates as platform::DbError and no dialog is shown.
    EXPECT_THROW(bd().DameNombreSiglasPartido(20, "N"), platform::DbError);  // the caller handles it
    EXPECT_TRUE(dialogo().mensajes.empty());
}

TEST_F(Consultas, CandidatosDelSenadoYCuentas) {
    // The candidate names come in the MAXSIGLAS column, sorted by name, from both provinces.
    auto rs = bd().DameListaCandSenado(5);  // the type given is not used
    ASSERT_TRUE(rs);
    EXPECT_EQ(Columna(rs.get(), "MAXSIGLAS"),
              "Ángela Senadora|Bruno Senador|Marta Senadora|Vecino Senador|Zoilo Senador");

    // Type 3 counts the four constituency-1 candidates of this province. Type 5 gives 4, as many
    // as the JTOTPA rows of constituency 1 with and without comarca. Type 4 with DISELE 0 gives 0
    // even though JCANDI has two such rows.
    EXPECT_EQ(bd().DameNumeroCandidatosEleccion(3, 1), 4);
    EXPECT_EQ(bd().DameNumeroCandidatosEleccion(5, 1), 4);  // both comarca rows count
    EXPECT_EQ(bd().DameNumeroCandidatosEleccion(4, 0), 0);
    bd().Provincia = 0;
    EXPECT_EQ(bd().DameNumeroCandidatosEleccion(3, 1), 5);

    Sql("DELETE FROM JCANDI WHERE TIPELE = 3");
    // With no type-3 candidates left the list is null, not empty.
    EXPECT_FALSE(bd().DameListaCandSenado(3));
}

TEST_F(Consultas, LasListasSinCajaDevuelvenNadaAlFallar) {
    // With the base closed these list and count queries swallow the error: they return null or 0,
    // show no dialog, and do not throw as DameNombreSiglasPartido does.
    bd().CerrarBase();
    EXPECT_FALSE(bd().DameCandidatosElectosPartido(3, 1, 0, 10, 2));
    EXPECT_FALSE(bd().DameListaPartidos(5));
    EXPECT_FALSE(bd().DameListaPartidosMuni(5));
    EXPECT_FALSE(bd().DameListaCandSenado(3));
    EXPECT_EQ(bd().DameNumeroCandidatosEleccion(3, 1), 0);
    EXPECT_TRUE(dialogo().mensajes.empty());
}

}  // namespace
