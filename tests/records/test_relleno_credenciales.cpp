// Credentials: the first block filled in place, the next ones copied below on pages of their
// own, the board's data in the placeholders, the bold runs.
#include "ActasPrueba.h"

using platform::TextStyle;

namespace {

// A null QVariant, used where the record's final day is missing.
const QVariant kNulo;

class Credenciales : public ActasPrueba {
protected:
    void SetUp() override {
        ActasPrueba::SetUp();
        // The blanks around this name are dropped wherever #PRESIDENTE# is replaced.
        pantalla.Poner(CajaActa::Presidente, "  Ana Pérez ");
        // This day is used only when the record row exists but its final day is null; it is
        // written as "07".
        pantalla.Poner(CajaActa::DiaFin, "7");
    }
    // The 37-row block of every region but 14; the credential text is set in bold.
    LibroActaPrueba Plantilla(
        const QString& texto = QStringLiteral("#PRESIDENTE# certifica que #DIPUTADO# (#CANDIDATURA#) es electo por "
                                              "#CIRCUNSCRIPCION#, #PROVINCIA#, día #DIAFIN#.")) {
        // Rows 1 to 37 of "Hoja3" make one block: the heading, the board name on row 4, the
        // credential text on row 6, the president on row 24 and "fin" on row 37.
        return LibroActaPrueba()
            .Celda("Hoja1", 1, 1, "acta")
            .Celda("Hoja3", 1, 1, "CREDENCIAL")
            .Celda("Hoja3", 4, 1, "", "CRED_NOMBREJUNTA")
            .Celda("Hoja3", 6, 2, texto, "CRED_P1")
            .EnNegrita()
            .Celda("Hoja3", 24, 1, "El presidente, #PRESIDENTE#", "CRED_PRESIDENTE")
            .Celda("Hoja3", 37, 1, "fin");
    }
    QString Texto(int fila, int columna) { return Hoja("Hoja3").Cells(fila, columna).Value().toString(); }
    // fila goes in as the first row of the block to fill and comes back as the first row of the
    // next one. The sheet pointer handed in must not change.
    void Credencial(int& fila, const QString& nombre, const QString& candidatura) {
        platform::Worksheet* hoja = &Hoja("Hoja1");
        relleno->RellenarCredenciales(hoja, fila, nombre, candidatura);
        EXPECT_EQ(hoja, &Hoja("Hoja1"));
    }
};

TEST_F(Credenciales, LaPrimeraEnSuSitioYLaSiguienteCopiadaDebajo) {
    // The last value is the final day, which the text shows as "04".
    FilaActa("Carmona", "9:05", "3", "21:30", "4");
    Libro(Plantilla());
    int fila = 1;
    Credencial(fila, "LUIS GIL", "Partido Uno (P1)");
    // One 37-row block, so the next credential starts at row 38.
    EXPECT_EQ(fila, 38);
    EXPECT_EQ(Texto(4, 1), "Sevilla");
    EXPECT_EQ(Texto(24, 1), "El presidente, Ana Pérez");
    const QString primera =
        QStringLiteral("Ana Pérez certifica que LUIS GIL (Partido Uno (P1)) es electo por Sevilla, Sevilla, día 04.");
    EXPECT_EQ(Texto(6, 2), primera);
    // The first credential is written in place and needs no page break.
    EXPECT_TRUE(Hoja("Hoja3").PageBreaks().empty());
    EXPECT_EQ(Texto(38, 1), "");

    // The second credential goes into a copy of the block at row 38, behind a page break there,
    // with its text on row 43.
    Credencial(fila, "EVA RUIZ", "Partido Dos (P2)");
    EXPECT_EQ(fila, 75);
    EXPECT_EQ(Hoja("Hoja3").PageBreaks(), std::vector<int>{38});
    EXPECT_EQ(Texto(6, 2), primera);
    EXPECT_EQ(Texto(43, 2),
              "Ana Pérez certifica que EVA RUIZ (Partido Dos (P2)) es electo por Sevilla, Sevilla, día 04.");
    // The rest of the block above comes along, board and president included.
    EXPECT_EQ(Texto(38, 1), "CREDENCIAL");
    EXPECT_EQ(Texto(41, 1), "Sevilla");
    EXPECT_EQ(Texto(61, 1), "El presidente, Ana Pérez");
    // The copy ends with "fin" on row 74, one row before the next block.
    EXPECT_EQ(Texto(74, 1), "fin");

    Credencial(fila, "PAZ SOL", "Partido Uno (P1)");
    // The third copy starts at row 75 with its text on row 80. The second copy keeps its own name,
    // so a copy is not overwritten by the next credential.
    EXPECT_EQ(fila, 112);
    EXPECT_EQ(Hoja("Hoja3").PageBreaks(), (std::vector<int>{38, 75}));
    EXPECT_EQ(Texto(80, 2).left(33), "Ana Pérez certifica que PAZ SOL (");
    EXPECT_EQ(Texto(43, 2).left(34), "Ana Pérez certifica que EVA RUIZ (");
}

TEST_F(Credenciales, NegritasDelPresidenteElCandidatoYLaCandidatura) {
    struct Caso {
        const char* nombre;
        const char* presidente;
        const char* candidatura;
        const char* primera;
        const char* segunda;
    };
    // With a blank president the trimmed name is empty, so no bold run is made and the text starts
    // with the space before "certifica". An empty short name still leaves the whole candidature as
    // one run.
    const Caso casos[] = {
        {"los tres", "Ana Pérez", "Partido (P)", "<Ana Pérez> certifica que <LUIS> (<Partido (P)>)",
         "<Ana Pérez> certifica que <EVA> (<Partido (P)>)"},
        {"presidente en blanco", "   ", "Partido (P)", " certifica que <LUIS> (<Partido (P)>)",
         " certifica que <EVA> (<Partido (P)>)"},
        {"siglas vacías", "Ana", "PARTIDO ()", "<Ana> certifica que <LUIS> (<PARTIDO ()>)",
         "<Ana> certifica que <EVA> (<PARTIDO ()>)"},
    };
    FilaActa("Carmona", "9:05", "3", "21:30", "4");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        pantalla.Poner(CajaActa::Presidente, c.presidente);
        Libro(Plantilla("#PRESIDENTE# certifica que #DIPUTADO# (#CANDIDATURA#)"));
        int fila = 1;
        Credencial(fila, "LUIS", c.candidatura);
        Credencial(fila, "EVA", c.candidatura);
        // CeldaMarcada shows each bold run between angle brackets: the president, the elected name
        // and the whole candidature, brackets included.
        EXPECT_EQ(CeldaMarcada("Hoja3", 6, 2, TextStyle::Bold), QString::fromUtf8(c.primera));
        EXPECT_EQ(CeldaMarcada("Hoja3", 43, 2, TextStyle::Bold), QString::fromUtf8(c.segunda));
    }
}

TEST_F(Credenciales, NombreDeLaJuntaYDiaFinal) {
    struct Caso {
        const char* nombre;
        int zona;
        bool fila;
        QVariant dia2;
        const char* esperado;
    };
    // A zone other than 0 gives the zone's name. A null final day falls back to the box's 7. With
    // no record row, the day is left empty whatever the box holds.
    const Caso casos[] = {
        {"junta provincial", 0, true, "4", "Sevilla|04"},
        {"junta de zona", 3, true, "4", "Écija|04"},
        {"día final nulo: la caja", 0, true, kNulo, "Sevilla|07"},
        {"sin fila del acta", 0, false, kNulo, "Sevilla|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd().Zona = c.zona;
        bd().NombreZona = "Écija";
        // Each case starts without a record row and adds one only when the case asks for it.
        Sql("DELETE FROM JACTA");
        if (c.fila) FilaActa("Carmona", "9:05", "3", "21:30", c.dia2);
        Libro(Plantilla("#NOMBREJUNTA#|#DIAFIN#"));
        int fila = 1;
        Credencial(fila, "LUIS", "P");
        EXPECT_EQ(Texto(6, 2), QString::fromUtf8(c.esperado));
        // Row 4 gets the same board name as the first part of the text.
        EXPECT_EQ(Texto(4, 1), QString::fromUtf8(c.esperado).section(u'|', 0, 0));
    }
}

TEST_F(Credenciales, Region14DosTextosEnBloquesDe19Filas) {
    // Region 14 uses 19-row blocks, each with one text in column 1 and another in column 9.
    bd().Comunidad = 14;
    FilaActa("Carmona", "9:05", "3", "21:30", "4");
    Libro(LibroActaPrueba()
              .Celda("Hoja3", 1, 1, "JUNTA DE #NOMBREJUNTA#", "JUNTA")
              .Celda("Hoja3", 1, 9, "#NOMBREJUNTA#-KO BATZORDEA", "JUNTA_BIL")
              .Celda("Hoja3", 4, 1, "#PRESIDENTE#: #DIPUTADO#, #CANDIDATURA#, #DIAFIN#", "CRED_P1")
              .Celda("Hoja3", 4, 9, "#PRESIDENTE#-k: #DIPUTADO#, #CANDIDATURA#, #PROVINCIA#", "CRED_P1_BIL")
              .Celda("Hoja3", 19, 1, "fin"));
    int fila = 1;
    Credencial(fila, "LUIS", "Partido (P)");
    // 1 + 19 = 20, and then 39 after the second credential.
    EXPECT_EQ(fila, 20);
    Credencial(fila, "EVA", "Partido (P)");
    EXPECT_EQ(fila, 39);
    EXPECT_EQ(Hoja("Hoja3").PageBreaks(), std::vector<int>{20});
    const std::tuple<int, int, const char*> esperados[] = {
        {1, 1, "JUNTA DE Sevilla"},
        {1, 9, "Sevilla-KO BATZORDEA"},
        {4, 1, "Ana Pérez: LUIS, Partido (P), 04"},
        {4, 9, "Ana Pérez-k: LUIS, Partido (P), Sevilla"},
        {20, 1, "JUNTA DE Sevilla"},
        {23, 1, "Ana Pérez: EVA, Partido (P), 04"},
        {23, 9, "Ana Pérez-k: EVA, Partido (P), Sevilla"},
        {38, 1, "fin"},
    };
    // The copy at row 20 repeats the board heading, and the block's "fin" lands on row 38.
    for (const auto& [f, col, texto] : esperados) EXPECT_EQ(Texto(f, col), QString::fromUtf8(texto)) << f << "," << col;
    // The bold runs are set in the copy's second text as well.
    EXPECT_EQ(CeldaMarcada("Hoja3", 23, 9, TextStyle::Bold), "<Ana Pérez>-k: <EVA>, <Partido (P)>, Sevilla");
}

TEST_F(Credenciales, PlantillaIncompletaNoRecibeNadaAjeno) {
    // Without the credentials sheet, the record's own rows are not copied.
    LibroActaPrueba libro({"Hoja1", "Hoja2"});
    // The credential placeholder sits on "Hoja1", where it is not looked for.
    libro.Celda("Hoja1", 1, 1, "acta").Celda("Hoja1", 6, 2, "#DIPUTADO#").Celda("Hoja1", 37, 1, "fin");
    Libro(libro);
    int fila = 1;
    Credencial(fila, "LUIS", "P");
    Credencial(fila, "EVA", "P");
    // Without "Hoja3", nothing is replaced, no block is copied below and no break is added.
    EXPECT_EQ(Hoja("Hoja1").Cells(6, 2).Value().toString(), "#DIPUTADO#");
    EXPECT_EQ(Hoja("Hoja1").Cells(38, 1).Value().toString(), "");
    EXPECT_TRUE(Hoja("Hoja1").PageBreaks().empty());

    // A record without the credential text gets none of the record made before it.
    Libro(Plantilla());
    fila = 1;
    Credencial(fila, "LUIS", "P");
    // This second workbook holds text at the credential's place but has no CRED_P1 name.
    Libro(LibroActaPrueba().Celda("Hoja3", 6, 2, "propio").Celda("Hoja3", 37, 1, "fin"));
    fila = 1;
    Credencial(fila, "EVA", "P");
    Credencial(fila, "PAZ", "P");
    EXPECT_EQ(Texto(6, 2), "propio");
    // Row 43 shows the block was still copied for PAZ, yet neither copy got text taken from the
    // earlier workbook.
    EXPECT_EQ(Texto(43, 2), "propio");
}

}  // namespace
