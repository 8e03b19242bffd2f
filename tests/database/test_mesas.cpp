// Polling-station result writes.
#include "ProvinciaPrueba.h"

#include "platform/Sistema.h"

#include <functional>

namespace {

// Adds JMESPA lines for ORDPRE 1 to 3 of stations A and B, in section 001, district 1,
// municipality 2. Each line starts with VOTPAR equal to VOTPARPROV (51, 52, 53). A JMUNCO row for
// municipality 2 of the neighbouring province checks that marks stay in this province. The clock
// is fixed at 22/05/2011 21:05:59, so saves stamp 21:05.
class Mesas : public ProvinciaPrueba {
protected:
    void SetUp() override {
        ProvinciaPrueba::SetUp();
        for (const char* mes : {"A", "B"})
            for (int ordpre = 1; ordpre <= 3; ++ordpre)
                Insertar("JMESPA", {{"TIPELE", 5},
                                    {"CODPRO", kProvincia},
                                    {"CODMUN", 2},
                                    {"DISMUN", 1},
                                    {"CODSEC", "001"},
                                    {"CODMES", mes},
                                    {"ORDPRE", ordpre},
                                    {"CODPAR", 10 * ordpre},
                                    {"VOTPARPROV", 50 + ordpre},
                                    {"VOTPAR", 50 + ordpre}});
        // The neighbouring province has a municipality 2 too.
        Insertar("JMUNCO", {{"TIPELE", 5},
                            {"CODCOM", 10},
                            {"CODPRO", kVecina},
                            {"CODMUN", 2},
                            {"DISELE", 1},
                            {"COMARC", 0},
                            {"SWDHON", "N"}});
        platform::FijarReloj([] { return QDateTime(QDate(2011, 5, 22), QTime(21, 5, 59)); });
    }

    // The not-summed marks of every row, in storage order.
    QString Marcas(const char* tabla) {
        return Valor(QStringLiteral("SELECT group_concat(SWDHON, '') FROM (SELECT SWDHON FROM %1 ORDER BY rowid)")
                         .arg(tabla))
            .toString();
    }
    QString Votos(const char* mes) {
        return Columna(bd().Motor()
                           ->OpenRecordset("SELECT VOTPAR FROM JMESPA WHERE CODMES = ? ORDER BY ORDPRE",
                                           platform::TipoRecordset::ForwardOnly, {mes})
                           .get(),
                       "VOTPAR");
    }
    // Reads the JMESCO columns of one station of municipality 2, district 1, joined with commas in
    // the order of kGuardada.
    QString Comunes(const char* sec, const char* mes) {
        auto rs = bd().Motor()->OpenRecordset(
            "SELECT ESTADO, CODERR, ACTDIA, ACTHOR, CENELE, CERTIF, CERCOR, VOTTOT, VOTINT, VOTELE, VOTNUL, VOTBLA,"
            " CENELEPROV, CERTIFPROV, VOTTOTPROV, VOTNULPROV, VOTBLAPROV FROM JMESCO"
            " WHERE CODPRO = ? AND CODMUN = 2 AND DISMUN = 1 AND CODSEC = ? AND CODMES = ?",
            platform::TipoRecordset::ForwardOnly, {kProvincia, sec, mes});
        QStringList campos;
        for (int i = 0; i < rs->FieldCount(); ++i) campos << rs->Field(i).toString();
        return campos.join(',');
    }
    // A dump of all four tables, compared before and after a failing save.
    QString Todo() {
        return Volcado("JMESCO") + "\n" + Volcado("JMESPA") + "\n" + Volcado("JMUNCO") + "\n" + Volcado("JTOTCO");
    }
    // Calls ModificarMesa for election 5, municipality 2, district 1 and error code 9, writing the
    // stamped date and time into the members fecha and hora.
    bool Modificar(int disele, const char* sec, const char* mes, const std::vector<int>& valores,
                   const std::vector<int>& candidatos, const std::vector<int>& votos, const char* estado) {
        return bd().ModificarMesa(5, disele, 2, 1, sec, mes, valores, candidatos, votos, 9, fecha, hora, estado);
    }

    QString fecha, hora;
    // Eight common values in the order CENELE, CERTIF, CERCOR, VOTTOT, VOTINT, VOTELE, VOTNUL,
    // VOTBLA.
    const std::vector<int> valores{1000, 11, 12, 800, 5, 795, 6, 7};
};

// JMESCO after the save: state, error, day, time, CENELE ... VOTELE, then VOTNUL (element 6) and VOTBLA (7),
// then the provisional columns, which never change.
constexpr const char* kGuardada = "%1,9,22/05/2011,21:05,1000,11,12,800,5,795,6,7,500,2,300,2,3";

// The state decides what a save touches. "R" stores the common values but leaves the votes and all
// marks alone. "M" and a blank state also store the votes and set SWDHON to 'S' on the affected
// municipality and totals rows. Those rows include the province row, and the constituency row
// depends on disele.
TEST_F(Mesas, ModificarMesaSegunElEstado) {
    struct Caso {
        const char* nombre;
        const char* estado;
        int disele;
        const char* votos;      // JMESPA of the station after the save
        const char* municipio;  // JMUNCO marks
        const char* totales;    // JTOTCO marks
    };
    const Caso casos[] = {
        {"R: ni votos ni marcas", "R", 1, "51|52|53", "NNNNNNNNNN", "NNNNNNNNN"},
        {"M: municipio, circunscripción (también la comarca) y provincia", "M", 1, "100|0|300", "NSSNNNNNNN",
         "SSNSNNNNN"},
        {"sin grabar: también marca; otra circunscripción", " ", 2, "100|0|300", "NSSNNNNNNN", "SNSNNNNNN"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Restores the votes and clears the marks, so each case starts from the fixture state.
        Sql("UPDATE JMESPA SET VOTPAR = VOTPARPROV");
        ASSERT_TRUE(bd().PonSWDHONaN());
        EXPECT_TRUE(Modificar(c.disele, "001", "B", valores, {1, 2, 3}, {100, 0, 300}, c.estado));
        EXPECT_EQ(fecha, "22/05/2011");
        EXPECT_EQ(hora, "21:05");
        EXPECT_EQ(Comunes("001", "B"), QString(kGuardada).arg(c.estado));
        EXPECT_EQ(Votos("B"), c.votos);
        // Station A is never touched.
        EXPECT_EQ(Votos("A"), "51|52|53");
        EXPECT_EQ(Marcas("JMUNCO"), c.municipio);
        EXPECT_EQ(Marcas("JTOTCO"), c.totales);
    }
}

// A vote goes to the line whose ORDPRE equals its candidature number, so 3 gets 30, 1 gets 10 and
// 2 keeps 52. Candidature 9 has no line and is ignored. A ninth common value past the eight is
// ignored too.
TEST_F(Mesas, LasLineasSeAsignanPorOrdenDePresentacion) {
    // Lines in another order, and one whose candidature the station does not have.
    EXPECT_TRUE(Modificar(1, "001", "B", {1, 2, 3, 4, 5, 6, 7, 8, 99}, {3, 9, 1}, {30, 90, 10}, "M"));
    EXPECT_EQ(Votos("B"), "10|52|30");
    EXPECT_EQ(Comunes("001", "B"), QString(kGuardada).arg("M").replace("1000,11,12,800,5,795,6,7", "1,2,3,4,5,6,7,8"));
}

// Each failure returns false and leaves all four tables unchanged with no transaction left open.
// It shows no box, so reporting is left to the caller.
TEST_F(Mesas, UnFalloDejaLaBaseComoEstaba) {
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::vector<int> valores, candidatos, votos;
        const char *sec, *mes;
    };
    const Caso casos[] = {
        {"faltan valores comunes", [] {}, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3}, {1, 2, 3}, "001", "B"},
        {"más votos que candidaturas", [] {}, valores, {1, 2}, {1, 2, 3}, "001", "B"},
        {"la mesa no existe", [] {}, valores, {1}, {1}, "001", "Z"},
        {"el motor falla a mitad, al marcar los totales",
         [&] { Sql("CREATE TRIGGER falla BEFORE UPDATE ON JTOTCO BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"); },
         valores,
         {1, 2, 3},
         {7, 8, 9},
         "001",
         "B"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The trigger is created before the snapshot, so the dump compared afterwards includes it.
        c.preparar();
        const QString antes = Todo();
        EXPECT_FALSE(Modificar(1, c.sec, c.mes, c.valores, c.candidatos, c.votos, "M"));
        EXPECT_EQ(Todo(), antes);
        EXPECT_FALSE(bd().TransaccionAbierta());
    }
    EXPECT_TRUE(dialogo().mensajes.empty());  // the caller reports
}

// A successful save inside the caller's transaction is undone by the caller's rollback.
TEST_F(Mesas, DentroDeLaTransaccionDeQuienLlama) {
    const QString antes = Todo();
    ASSERT_EQ(bd().AbrirTransaccion(), 0);
    EXPECT_TRUE(Modificar(1, "001", "B", valores, {1}, {5}, "M"));
    ASSERT_EQ(bd().DeshacerTransaccion(), 0);
    EXPECT_EQ(Todo(), antes);

    // A failing save undoes only itself; the caller's work stays.
    ASSERT_EQ(bd().AbrirTransaccion(), 0);
    Sql("UPDATE JMESPA SET VOTPAR = 1 WHERE CODMES = 'A'");
    // No candidatures but one vote: the save fails.
    EXPECT_FALSE(Modificar(1, "001", "B", valores, {}, {5}, "M"));
    ASSERT_EQ(bd().GuardarTransaccion(), 0);
    EXPECT_EQ(Votos("A"), "1|1|1");
    EXPECT_EQ(Votos("B"), "51|52|53");
}

// Sections are treated as data. A section with a quote is saved, while an injection-looking
// section matches no station and fails. Only one JMESCO row gets the new date.
TEST_F(Mesas, UnaSeccionConComillaEsUnDato) {
    EXPECT_TRUE(Modificar(1, "1'X", "A", valores, {}, {}, "R"));
    EXPECT_EQ(Comunes("1'X", "A"), QString(kGuardada).arg("R"));
    EXPECT_FALSE(Modificar(1, "1' OR '1'='1", "A", valores, {}, {}, "R"));
    EXPECT_EQ(Valor("SELECT count(*) FROM JMESCO WHERE ACTDIA = '22/05/2011'").toInt(), 1);
}

// AnularMesa sets the state to B and the error to 0, stamps the date and time, and keeps CENELE
// and the provisional columns. It zeroes the other common values and every vote.
TEST_F(Mesas, AnularMesa) {
    EXPECT_TRUE(bd().AnularMesa(5, 1, 2, 1, "001", "B", fecha, hora));
    EXPECT_EQ(fecha, "22/05/2011");
    EXPECT_EQ(hora, "21:05");
    // The census stays; the provisional columns too.
    EXPECT_EQ(Comunes("001", "B"), "B,0,22/05/2011,21:05,500,0,0,0,0,0,0,0,500,2,300,2,3");
    EXPECT_EQ(Votos("B"), "0|0|0");
    EXPECT_EQ(Votos("A"), "51|52|53");
    // Municipality 2 and constituency 1 of this province only; not the province row.
    EXPECT_EQ(Marcas("JMUNCO"), "NSSNNNNNNN");
    EXPECT_EQ(Marcas("JTOTCO"), "NSNSNNNNN");

    ASSERT_TRUE(bd().PonSWDHONaN());
    // With disele 0 only the province totals row is marked.
    EXPECT_TRUE(bd().AnularMesa(5, 0, 2, 1, "001", "A", fecha, hora));
    EXPECT_EQ(Marcas("JTOTCO"), "SNNNNNNNN");

    Sql("CREATE TRIGGER falla BEFORE UPDATE ON JMUNCO BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    const QString antes = Todo();
    // An engine failure and a missing station both return false and leave the tables unchanged.
    EXPECT_FALSE(bd().AnularMesa(5, 1, 2, 1, "002", "U", fecha, hora));
    EXPECT_FALSE(bd().AnularMesa(5, 1, 2, 1, "009", "U", fecha, hora));
    EXPECT_EQ(Todo(), antes);
    EXPECT_TRUE(dialogo().mensajes.empty());
}

// DameTextodeError gives trimmed long and short texts in the requested language. When that
// language lacks the error, it falls back to another language's texts. An unknown code leaves the
// caller's strings as they were.
TEST_F(Mesas, TextosDeUnError) {
    struct Caso {
        const char* nombre;
        int idioma, error;
        const char *largo, *corto;
    };
    const Caso casos[] = {
        {"recortados", 1, 3, "Error tres largo", "Error tres"},
        {"los del idioma pedido", 2, 3, "Error tres llarg", "Error tres ca"},
        {"de otro idioma cuando el suyo no lo tiene", 1, 4, "Error quatre llarg", "Error quatre"},
        {"código desconocido: quedan los que había", 1, 99, "antes largo", "antes corto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString largo = "antes largo", corto = "antes corto";
        bd().DameTextodeError(c.error, c.idioma, largo, corto);
        EXPECT_EQ(largo, c.largo);
        EXPECT_EQ(corto, c.corto);
    }
    // With the database closed, both texts become a fixed notice and no box is shown.
    bd().CerrarBase();
    QString largo, corto;
    bd().DameTextodeError(3, 1, largo, corto);
    EXPECT_EQ(largo, "No se pudo recoger el error");
    EXPECT_EQ(corto, "No se pudo recoger el error");
    EXPECT_TRUE(dialogo().mensajes.empty());
}

// PonSWDHONaN sets every mark to N in both tables.
TEST_F(Mesas, PonSWDHONaN) {
    Sql("UPDATE JMUNCO SET SWDHON = 'S'");
    Sql("UPDATE JTOTCO SET SWDHON = 'S'");
    EXPECT_TRUE(bd().PonSWDHONaN());
    EXPECT_EQ(Marcas("JMUNCO"), "NNNNNNNNNN");
    EXPECT_EQ(Marcas("JTOTCO"), "NNNNNNNNN");

    // No transaction: when the second statement fails, the first stays done.
    Sql("UPDATE JMUNCO SET SWDHON = 'S'");
    Sql("CREATE TRIGGER falla BEFORE UPDATE ON JTOTCO BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    EXPECT_FALSE(bd().PonSWDHONaN());
    EXPECT_EQ(Marcas("JMUNCO"), "NNNNNNNNNN");
}

}  // namespace
