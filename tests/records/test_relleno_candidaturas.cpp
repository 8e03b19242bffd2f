// Candidature blocks, the list of the elected with its names and extra rows, the majority
// records' list, and the sheet switch of Madrid's long ballots.
#include "ActasPrueba.h"

#include "records/MontoEscrito.h"

namespace {

// First row of the elected list. Plantilla writes 14 rows from here, 64 to 77, in columns A and I,
// so the template holds 28 names before any row has to be added.
constexpr int kFilaLista = 64;  // region 12

// Joins the three strings MontoEscrito fills for a number, so a cell can be compared with the
// whole amount in words however that amount is split among them.
QString Letra(int votos) {
    MontoEscrito m;
    QString a, b, c;
    m.MontoEscrito(votos, a, b, c);
    return a + b + c;
}

class Candidaturas : public ActasPrueba {
protected:
    void SetUp() override {
        ActasPrueba::SetUp();
        // Region 12 is the starting point for every test here; the later cases change the region
        // or the province afterwards.
        bd().Comunidad = 12;
    }

    // Blocks of n candidatures on "Hoja1" from row 11 (the last ones on "Hoja3" when
    // desdeHoja3 is given), the list of the elected with its own texts ("A64", "I64" ...),
    // a cell "PIE" below it, and the credentials block on "Hoja3".
    LibroActaPrueba Plantilla(int n = 8, int desdeHoja3 = 0) {
        LibroActaPrueba libro;
        for (int i = 1; i <= n; ++i) {
            // With desdeHoja3 at 0, every block stays on "Hoja1". With n = 40 and desdeHoja3 = 37,
            // blocks 37 to 40 go to "Hoja3".
            const QString hoja = desdeHoja3 && i >= desdeHoja3 ? QStringLiteral("Hoja3") : QStringLiteral("Hoja1");
            const QString k = QString::number(i);
            // Block i sits on row 10 + i, so the first candidature is on row 11 on either sheet.
            const int fila = 10 + i;
            // Each cell starts as "-" under a numbered name such as "VOTO3", so a block the filler
            // leaves alone still reads "-".
            libro.Celda(hoja, fila, 1, "-", "NUM" + k)
                .Celda(hoja, fila, 2, "-", "DENOMINACION" + k)
                .Celda(hoja, fila, 3, "-", "ENLETRA" + k)
                .Celda(hoja, fila, 4, "-", "VOTO" + k)
                .Celda(hoja, fila, 5, "-", "ELECTO" + k);
        }
        // Each list cell holds its own address as text, such as "A64" or "I77". A slot that is not
        // written can be recognised, and a copied row shows which row it came from.
        for (int f = kFilaLista; f < kFilaLista + 14; ++f)
            libro.Celda("Hoja1", f, 1, QStringLiteral("A%1").arg(f)).Celda("Hoja1", f, 9, QStringLiteral("I%1").arg(f));
        // PIE, on row 80, shows how many rows were inserted above it. The shape TEXT_PROC_1 starts
        // with the text "lista".
        libro.Celda("Hoja1", 80, 1, "pie", "PIE").Forma("TEXT_PROC_1", 90, "lista");
        // One credential block, from row 6 down to the "fin" on row 37; each later credential is
        // expected 37 rows further down.
        libro.Celda("Hoja3", 6, 1, "#DIPUTADO# por #CANDIDATURA#", "CRED_P1").Celda("Hoja3", 37, 1, "fin");
        return libro;
    }

    void Rellenar(int nTipoActa = 5, int nCodPro = 41) {
        // The ordering argument is 1 only when nOrdenPresentacion is exactly 1.
        Recordset rs = bd().DameDatosCandidaturas(2, nTipoActa, 1, 0, 0, QString(), QString(),
                                                  App().nOrdenPresentacion == 1 ? 1 : 0, 0, 0);
        // Every caller needs at least one candidature row; an empty set ends the test here.
        ASSERT_TRUE(rs);
        platform::Worksheet* hoja = &Hoja("Hoja1");
        relleno->RellenarCandidaturas(hoja, rs, nTipoActa, nCodPro);
        // RellenarCandidaturas must leave the recordset released once it has read it.
        EXPECT_FALSE(rs);
        // The filler may move the sheet pointer, as on Madrid's long ballots, so the final pointer
        // is kept for the checks.
        hojaFinal = hoja;
    }

    QString Nombre(const QString& nombre) {
        // Returns what the defined name refers to, or "(no está)" when no name matches, so an
        // absent name can be asserted like any other value.
        for (const platform::DefinedName& n : libro_->Names())
            if (n.name == nombre) return n.refersTo;
        return QStringLiteral("(no está)");
    }
    int NombresElectos() {
        int n = 0;
        // Counts the defined names that start with NOMELEC, one per slot of the elected list.
        for (const platform::DefinedName& d : libro_->Names()) n += d.name.startsWith(QLatin1String("NOMELEC"));
        return n;
    }
    // Value of a named cell; numbers as "#n".
    QString Celda(const QString& nombre, const char* hoja = "Hoja1") {
        const QVariant v = Hoja(hoja).Range(nombre).Value();
        // toLongLong drops any fraction, so 1234567.0 reads "#1234567".
        return v.typeId() == QMetaType::Double ? QStringLiteral("#%1").arg(v.toLongLong()) : v.toString();
    }

    // The sheet left by the last Rellenar, compared against "Hoja1" or "Hoja3".
    platform::Worksheet* hojaFinal = nullptr;
};

TEST_F(Candidaturas, BloquesEnElOrdenPedidoConVotosEnLetraYEscanos) {
    // Presentation order B, C, A; by seats and votes A, C, B.
    Partido(1);
    Partido(2);
    Partido(3);
    // Party 1 leads with 1234567 votes and 2 seats but was presented third. Party 2 has no votes
    // or seats but was presented first. This is why the two orders in the cases differ.
    Votos(5, 1, 1234567, 2, 3);
    Votos(5, 2, 0, 0, 1);
    Votos(5, 3, 23, 1, 2);
    struct Caso {
        const char* nombre;
        bool proclamacion;
        float orden;
        std::vector<int> partidos;
    };
    const Caso casos[] = {
        {"por votos, escrutinio", false, 0, {1, 3, 2}},
        {"por votos, proclamación", true, 0, {1, 3, 2}},
        {"en orden de presentación, proclamación", true, 1, {2, 3, 1}},
    };
    // Votes and seats by party code, looked up for whichever party each case expects in block i.
    const std::map<int, std::pair<int, int>> votosEscanos = {{1, {1234567, 2}}, {2, {0, 0}}, {3, {23, 1}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Only a proclamation writes seat counts into the ELECTO cells.
        relleno->bActaProclamacion = c.proclamacion;
        // A value of 1 makes Rellenar pass the presentation-order flag; 0 keeps the order by seats
        // and votes.
        App().nOrdenPresentacion = c.orden;
        // Each case gets a fresh workbook, so nothing written by the previous case is seen.
        Libro(Plantilla());
        Rellenar();
        for (int i = 1; i <= 3; ++i) {
            const int codpar = c.partidos[static_cast<size_t>(i - 1)];
            const auto [votos, escanos] = votosEscanos.at(codpar);
            const QString k = QString::number(i);
            EXPECT_EQ(Celda("NUM" + k), "#" + k);
            EXPECT_EQ(Celda("DENOMINACION" + k), QStringLiteral("Partido %1").arg(codpar));
            EXPECT_EQ(Celda("ENLETRA" + k), Letra(votos));
            EXPECT_EQ(Celda("VOTO" + k), QStringLiteral("#%1").arg(votos));
            // Party 2, with no seats, keeps its "-" even in a proclamation, while party 1 shows
            // "#2".
            EXPECT_EQ(Celda("ELECTO" + k), c.proclamacion && escanos ? QStringLiteral("#%1").arg(escanos) : "-");
        }
        // Only three parties have rows, so the fourth block is not touched.
        EXPECT_EQ(Celda("NUM4"), "-");
        // A scrutiny workbook gets the list's names but not the elected.
        EXPECT_EQ(NombresElectos(), 3);
        // In every case the first name points at the list but keeps the template text "A64".
        EXPECT_EQ(Celda("NOMELEC1"), "A64");
    }
    // The words of the first run over two lines, joined with nothing between; zero has words too.
    MontoEscrito m;
    QString a, b, c;
    m.MontoEscrito(1234567, a, b, c);
    // For 1234567 the words run into the second output string, which is why Letra joins all three.
    EXPECT_FALSE(b.isEmpty());
    EXPECT_FALSE(Letra(0).isEmpty());
}

TEST_F(Candidaturas, ListaDeElectosSegunElNumeroDeEscanos) {
    struct Caso {
        const char* nombre;
        int escanos1, escanos2;
        int filaPie;
        std::vector<std::pair<const char*, const char*>> nombres;
        std::vector<std::pair<const char*, const char*>> valores;
    };
    // Names 1 to 14 fill column A and names 15 to 28 fill column I. With 29 seats each column
    // needs 15 rows, so one row is inserted at 78. PIE then moves from 80 to 81, and the new I78
    // repeats the text of I77.
    const Caso casos[] = {
        {"ninguno", 0, 0, 80, {{"NOMELEC1", "(no está)"}}, {{"A64", "A64"}}},
        {"28: la lista de la plantilla basta",
         20,
         8,
         80,
         {{"NOMELEC1", "=Hoja1!$A$64"},
          {"NOMELEC14", "=Hoja1!$A$77"},
          {"NOMELEC15", "=Hoja1!$I$64"},
          {"NOMELEC28", "=Hoja1!$I$77"},
          {"NOMELEC29", "(no está)"}},
         {{"A64", "(1) UNO-1 (P1)"},
          {"I64", "(15) UNO-15 (P1)"},
          {"I70", "(21) DOS-1 (P2)"},
          {"I77", "(28) DOS-8 (P2)"}}},
        {"29: una fila más, copia de la anterior",
         20,
         9,
         81,
         {{"NOMELEC14", "=Hoja1!$A$77"},
          {"NOMELEC15", "=Hoja1!$A$78"},
          {"NOMELEC16", "=Hoja1!$I$64"},
          {"NOMELEC29", "=Hoja1!$I$77"}},
         {{"A78", "(15) UNO-15 (P1)"}, {"I78", "I77"}, {"I64", "(16) UNO-16 (P1)"}, {"I77", "(29) DOS-9 (P2)"}}},
    };
    for (int codpar : {1, 2}) {
        Partido(codpar);
        // Twenty candidates per party, at least as many as any case's seats, so every seat has a
        // name.
        for (int k = 1; k <= 20; ++k)
            Candidato(5, codpar, k, QStringLiteral("%1-%2").arg(codpar == 1 ? "UNO" : "DOS").arg(k));
    }
    relleno->bActaProclamacion = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears the previous case's votes and seats, so each case starts from its own two rows.
        Sql("DELETE FROM JTOTPA");
        Votos(5, 1, 5000, c.escanos1);
        Votos(5, 2, 3000, c.escanos2);
        Libro(Plantilla(), "01-7-ActaProclamacionJunta-AUT.xlsx");
        Rellenar();
        EXPECT_EQ(Hoja("Hoja1").Range("PIE").Row(), c.filaPie);
        // One NOMELEC name per seat, and none when there are no seats.
        EXPECT_EQ(NombresElectos(), c.escanos1 + c.escanos2);
        for (const auto& [nombre, ref] : c.nombres) EXPECT_EQ(Nombre(nombre), ref) << nombre;
        for (const auto& [celda, texto] : c.valores) EXPECT_EQ(Celda(celda), texto) << celda;
        // Every block is written, with or without seats; one credential per elected.
        EXPECT_EQ(Celda("DENOMINACION2"), "Partido 2");
        const int total = c.escanos1 + c.escanos2;
        // The first credential fills the template block, and each further one adds a page break.
        // So 28 elected give 27 breaks, and none give 0.
        EXPECT_EQ(Hoja("Hoja3").PageBreaks().size(), static_cast<size_t>(std::max(total - 1, 0)));
        EXPECT_EQ(Hoja("Hoja3").Cells(6, 1).Value().toString(),
                  total ? "UNO-1 por Partido 1 (P1)" : "#DIPUTADO# por #CANDIDATURA#");
        if (total) {
            // Credentials are 37 rows apart, so with 28 elected the last text is on row 6 + 37 ×
            // 27 = 1005 and names party 2's last candidate.
            EXPECT_EQ(Hoja("Hoja3").Cells(6 + 37 * (total - 1), 1).Value().toString(),
                      "DOS-" + QString::number(c.escanos2) + " por Partido 2 (P2)");
        }
    }
}

TEST_F(Candidaturas, MenosCandidatosQueEscanosYMunicipioUnoDesdeLaRegion18) {
    Partido(1);
    Partido(2);
    // Party 1 has three seats but only two candidates; party 2 has two seats and two candidates.
    Votos(5, 1, 5000, 3);
    Votos(5, 2, 3000, 2);
    Candidato(5, 1, 1, "UNO-1");
    Candidato(5, 1, 2, "UNO-2");
    Candidato(5, 2, 1, "DOS-1");
    Candidato(5, 2, 2, "DOS-2");
    // A second row for party 2's first candidate, carrying a trailing 1; the region 18 part
    // expects this one to be elected.
    Candidato(5, 2, 1, "DOS-1 MUNICIPIO 1", 1);
    relleno->bActaProclamacion = true;
    Libro(Plantilla(), "12-7-ActaProclamacionJunta-AUT.xlsx");
    Rellenar();
    // Five seats: three names in column A, two in column I; the last keeps the template's text.
    const std::pair<const char*, const char*> esperados[] = {{"NOMELEC1", "(1) UNO-1 (P1)"},
                                                             {"NOMELEC2", "(2) UNO-2 (P1)"},
                                                             {"NOMELEC3", "(3) DOS-1 (P2)"},
                                                             {"NOMELEC4", "(4) DOS-2 (P2)"},
                                                             {"NOMELEC5", "I65"}};
    // Numbering follows the names written, not the seats: DOS-1 is (3) even though party 1 had
    // three seats, and the fifth slot keeps "I65".
    for (const auto& [nombre, texto] : esperados) EXPECT_EQ(Celda(nombre), texto) << nombre;
    // Three breaks mean four credentials, one per name written rather than one per seat.
    EXPECT_EQ(Hoja("Hoja3").PageBreaks().size(), 3u);

    // In region 18, with one seat for party 2, the name printed is the candidate entered with the
    // trailing 1, not the plain DOS-1.
    bd().Comunidad = 18;
    Sql("UPDATE JTOTPA SET CANPAR = 0 WHERE CODPAR = 1");
    Sql("UPDATE JTOTPA SET CANPAR = 1 WHERE CODPAR = 2");
    Libro(Plantilla(), "18-7-ActaProclamacionJunta-AUT.xlsx");
    Rellenar();
    EXPECT_EQ(Celda("NOMELEC1"), "(1) DOS-1 MUNICIPIO 1 (P2)");
}

TEST_F(Candidaturas, EleccionMayoritariaListaEnLaFormaYSinNumeros) {
    Partido(1);
    Partido(2, "");
    // Three rows of acta type 3. Party 1 has two of them: 900 votes with a seat, and 500 without.
    Votos(3, 1, 900, 1, 1, 1);
    Votos(3, 1, 500, 0, 2, 2);
    Votos(3, 2, 700, 1, 3, 1);
    // The blanks around the name are dropped in the written text.
    Candidato(3, 1, 1, " ANA ");
    Candidato(3, 1, 2, "BEA");
    Candidato(3, 2, 1, "LUIS");
    relleno->bActaProclamacion = true;
    Libro(Plantilla(), "01-7-ActaProclamacionJunta-AUT.xlsx");
    Rellenar(3);
    // Each block holds one candidate, ordered by votes: ANA 900, LUIS 700, BEA 500. Party 2's
    // empty short name still gives "()".
    EXPECT_EQ(Celda("DENOMINACION1"), "ANA (P1)");
    EXPECT_EQ(Celda("DENOMINACION2"), "LUIS ()");
    EXPECT_EQ(Celda("DENOMINACION3"), "BEA (P1)");
    // These blocks get no order number, so NUM keeps "-".
    EXPECT_EQ(Celda("NUM1"), "-");
    EXPECT_EQ(Celda("ENLETRA3"), Letra(500));
    EXPECT_EQ(Celda("ELECTO2"), "#1");
    // The shape lists only the candidates with a seat, numbered in block order, each line ending
    // in a newline.
    EXPECT_EQ(TextoForma("TEXT_PROC_1"), "1. ANA (P1)\n2. LUIS ()\n");
    // No elected names, no credentials.
    EXPECT_EQ(Celda("NOMELEC1"), "A64");
    EXPECT_EQ(Hoja("Hoja3").Cells(6, 1).Value().toString(), "#DIPUTADO# por #CANDIDATURA#");

    // Outside a proclamation workbook the shape keeps its text.
    Libro(Plantilla(), "01-4-ActaEscrutinioJunta-AUT.xlsx");
    Rellenar(3);
    EXPECT_EQ(TextoForma("TEXT_PROC_1"), "lista");
}

TEST_F(Candidaturas, MadridPasaDeLa37AHoja3EnLasMayoritarias) {
    bd().Provincia = 28;
    // Votes of 1000 − i put party i in block i, so block 40 gets 960.
    for (int i = 1; i <= 40; ++i) {
        Partido(i);
        Votos(3, i, 1000 - i, 0, i, 1);
        Candidato(3, i, 1, QStringLiteral("C%1").arg(i));
    }
    // Blocks 37 to 40 are on "Hoja3", the rest on "Hoja1".
    Libro(Plantilla(40, 37));
    Rellenar(3, 28);
    EXPECT_EQ(Celda("DENOMINACION36"), "C36 (P36)");
    EXPECT_EQ(Celda("DENOMINACION37", "Hoja3"), "C37 (P37)");
    EXPECT_EQ(Celda("VOTO40", "Hoja3"), "#960");
    // The pointer given for "Hoja1" comes back pointing at "Hoja3".
    EXPECT_EQ(hojaFinal, &Hoja("Hoja3"));

    // Other provinces stay on the sheet given, and the names of "Hoja3" cannot be written from it.
    bd().Provincia = 41;
    // Both tables get the new province, so the same forty rows are read again under it.
    Sql("UPDATE JTOTPA SET CODPRO = 41");
    Sql("UPDATE JCANDI SET CODPRO = 41");
    Libro(Plantilla(40, 37));
    Rellenar(3, 41);
    // Without the switch, block 37's cells on "Hoja3" keep their "-".
    EXPECT_EQ(Celda("DENOMINACION37", "Hoja3"), "-");
    EXPECT_EQ(hojaFinal, &Hoja("Hoja1"));
}

TEST_F(Candidaturas, SinCandidaturasNoSeTocaNada) {
    Libro(Plantilla(), "01-7-ActaProclamacionJunta-AUT.xlsx");
    platform::Worksheet* hoja = &Hoja("Hoja1");
    // A default-constructed recordset, which holds no rows.
    Recordset rs;
    relleno->RellenarCandidaturas(hoja, rs, 5, 41);
    // Nothing is named, nothing is written, and the pointer is unchanged.
    EXPECT_EQ(NombresElectos(), 0);
    EXPECT_EQ(Celda("DENOMINACION1"), "-");
    EXPECT_EQ(hoja, &Hoja("Hoja1"));
}

}  // namespace
