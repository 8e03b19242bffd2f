// The tie for the last seat as one test over a quotient set, the candidature marks of the
// second phase and the resolution of a tie in one transaction.
#include "database/Empate.h"
#include "database/Escenario.h"

#include <functional>

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using escanos::FilaCociente;

// Each FilaCociente reads as candidature code, divisor, votes and selected mark. titular is the
// index of the selected row with the smallest quotient, and among equal quotients the one with the
// higher code. empatadas are the unselected rows whose votes and quotient both match it.
TEST(BuscaEmpate, TitularYEmpatadas) {
    struct Caso {
        const char* nombre;
        std::vector<FilaCociente> filas;
        int titular;
        std::vector<int> empatadas;
    };
    // For {1,1,300} against {2,2,600}, both quotients are 300 but the votes differ, so they do not
    // tie. With zero votes every quotient is 0, so rows with different divisors still tie. Rows
    // with divisor 0 are ignored, and with nothing selected titular is -1.
    const Caso casos[] = {
        {"nada seleccionado", {{1, 1, 300, false}, {2, 1, 300, false}}, -1, {}},
        {"un empate con el último escaño",
         {{1, 1, 300, true}, {2, 1, 200, true}, {1, 2, 300, true}, {3, 2, 300, false}, {2, 2, 200, false}},
         2,
         {3}},
        {"mismo valor con otros votos no empata", {{1, 1, 300, true}, {2, 2, 600, false}, {3, 1, 300, false}}, 0, {2}},
        {"el último escaño es el menor cociente, sea cual sea el orden",
         {{3, 2, 300, false}, {1, 2, 300, true}, {1, 1, 300, true}},
         1,
         {0}},
        {"varios iguales seleccionados: el titular es el de código mayor",
         {{1, 1, 100, true}, {2, 1, 100, true}, {3, 1, 100, false}, {4, 1, 100, false}},
         1,
         {2, 3}},
        {"sin votos todos empatan", {{1, 1, 0, true}, {2, 1, 0, false}, {2, 2, 0, false}}, 0, {1, 2}},
        {"filas sin divisor no cuentan",
         {{1, 0, 0, true}, {2, 0, 0, false}, {1, 1, 50, true}, {2, 1, 40, false}},
         2,
         {}},
        {"lista vacía", {}, -1, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const escanos::Empate e = escanos::BuscaEmpate(c.filas);
        EXPECT_EQ(e.titular, c.titular);
        EXPECT_EQ(e.empatadas, c.empatadas);
        EXPECT_EQ(e.HayEmpate(), !c.empatadas.empty());
    }
}

// ConservaEleccionEmpate compares the stored quotients with the new ones and may rewrite the new
// rows' marks. It returns Conservada when a choice made by hand still faces the same tie, Ninguna
// when there was nothing to keep, and Anulada when votes or seats changed.
TEST(ConservaEleccionEmpate, SoloMientrasEmpatanLosMismosCocientes) {
    using escanos::EleccionEmpate;
    // Two candidatures of 1000 votes for 3 seats: the third is tied between 1/2 and 2/2.
    const auto tabla = [](bool segundaDeDos, qint64 votos1 = 1000, qint64 votos2 = 1000) {
        // With segundaDeDos false, the order gives the tied third seat to 1/2. True stands for
        // giving it by hand to 2/2.
        return std::vector<FilaCociente>{
            {1, 1, votos1, true}, {1, 2, votos1, !segundaDeDos}, {2, 1, votos2, true}, {2, 2, votos2, segundaDeDos}};
    };
    struct Caso {
        const char* nombre;
        std::vector<FilaCociente> anteriores, nuevas;
        EleccionEmpate resultado;
        std::vector<bool> seleccion;  // of nuevas, afterwards
    };
    // A kept choice copies the old marks, as {true, false, true, true}. Any change of votes, of
    // seats or of candidatures leaves the order's marks: 1001 votes, for example, break the tie in
    // favour of code 1.
    const Caso casos[] = {
        {"dado a mano y el mismo empate: se conserva",
         tabla(true),
         tabla(false),
         EleccionEmpate::Conservada,
         {true, false, true, true}},
        {"dado como manda el orden: nada que conservar",
         tabla(false),
         tabla(false),
         EleccionEmpate::Ninguna,
         {true, true, true, false}},
        {"un voto más a una candidatura: se reparte por orden",
         tabla(true),
         tabla(false, 1001),
         EleccionEmpate::Anulada,
         {true, true, true, false}},
        {"empatados de nuevo con otros votos",
         tabla(true),
         tabla(false, 1100, 1100),
         EleccionEmpate::Anulada,
         {true, true, true, false}},
        {"un escaño más deshace el empate",
         tabla(true),
         {{1, 1, 1000, true}, {1, 2, 1000, true}, {2, 1, 1000, true}, {2, 2, 1000, true}},
         EleccionEmpate::Anulada,
         {true, true, true, true}},
        {"una tercera candidatura con los mismos votos y un escaño más",
         tabla(true),
         {{1, 1, 1000, true},
          {1, 2, 1000, true},
          {2, 1, 1000, true},
          {2, 2, 1000, false},
          {3, 1, 1000, true},
          {3, 2, 1000, false}},
         EleccionEmpate::Anulada,
         {true, true, true, false, true, false}},
        {"tres empatados por dos escaños",
         {{1, 1, 100, true}, {2, 1, 100, false}, {3, 1, 100, true}},
         {{1, 1, 100, true}, {2, 1, 100, true}, {3, 1, 100, false}},
         EleccionEmpate::Conservada,
         {true, false, true}},
        {"sin empate guardado",
         {{1, 1, 1000, true}, {2, 1, 900, false}},
         tabla(false),
         EleccionEmpate::Ninguna,
         {true, true, true, false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Copied because the call may change the selection of the rows passed to it.
        std::vector<FilaCociente> nuevas = c.nuevas;
        EXPECT_EQ(escanos::ConservaEleccionEmpate(c.anteriores, nuevas), c.resultado);
        std::vector<bool> seleccion;
        for (const FilaCociente& f : nuevas) seleccion.push_back(f.seleccionado);
        EXPECT_EQ(seleccion, c.seleccion);
    }
}

// Province 41, election 5: constituency 1 of 3 seats between two candidatures of 1000 votes
// (2 + 1, the last seat tied), the province row, constituency 2, another election and province.
class Marcas : public Escenario {
protected:
    // RepestaDHont builds the quotients of constituency 1 that marking and resolving need, giving
    // 1-1, 1-2 and 2-1. Messages are then cleared so that later counts see only each test's own
    // warnings.
    void SetUp() override {
        Escenario::SetUp();
        App().nTipEleSel = 5;
        Contr(5, 3);
        Total(5, 1, 3, 2000);
        Total(5, 0, 3, 2000);
        Total(5, 2, 3, 2000);
        Total(5, 1, 3, 2000, 7);           // a comarca row of constituency 1
        Total(6, 1, 3, 2000);              // another election
        Total(5, 1, 3, 2000, 0, "N", 42);  // another province
        Total(5, 1, 3, 2000, 0, "N", 99);  // the region's rows
        for (int d : {0, 1, 2}) Partidos(5, d, {{.codpar = 1, .votos = 1000}, {.codpar = 2, .votos = 1000}});
        Partidos(6, 1, {{.codpar = 1, .votos = 1000}, {.codpar = 2, .votos = 1000}});
        Siglas(1, "UNO");
        Siglas(2, "DOS");
        ASSERT_TRUE(bd->RepestaDHont(5, 1));
        Mensajes().clear();
    }
    // Lists the JTOTCO rows flagged SWDHON = 'S' as tipele/codpro/disele/comarc, in that key
    // order.
    QString NoSumados() {
        QStringList r;
        auto rs = bd->Motor()->OpenRecordset(
            "SELECT TIPELE, CODPRO, DISELE, COMARC FROM JTOTCO WHERE SWDHON = 'S' ORDER BY TIPELE, CODPRO, DISELE",
            TipoRecordset::ForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1/%2/%3/%4")
                     .arg(rs->Int("TIPELE"))
                     .arg(rs->Int("CODPRO"))
                     .arg(rs->Int("DISELE"))
                     .arg(rs->Int("COMARC"));
        return r.join(' ');
    }
    // Lists the selected quotients (SELECCIONADO = -1) of one election as code-index.
    QString Seleccionados(int tipele = 5) {
        QStringList r;
        auto rs = bd->Motor()->OpenRecordset(
            "SELECT CODPAR, IDCOCIENTE FROM JCOCIEN WHERE TIPELE = ? AND SELECCIONADO = -1 ORDER BY CODPAR, IDCOCIENTE",
            TipoRecordset::ForwardOnly, {tipele});
        for (; !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1-%2").arg(rs->Int("CODPAR")).arg(rs->Int("IDCOCIENTE"));
        return r.join(' ');
    }
};

TEST_F(Marcas, LaMarcaSoloDejaSinSumarLaCircunscripcionYLaProvincia) {
    // The mark touches one JTOTPA row, but it flags both constituency 1 and the province row
    // (DISELE 0). The comarca row, election 6, province 42 and region 99 stay untouched.
    ASSERT_TRUE(bd->MarcarCandidatura(5, 1, 2, 1));
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JTOTPA WHERE MARCA = 1"), 1);
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JTOTPA WHERE MARCA = 1 AND TIPELE = 5 AND DISELE = 1 AND CODPAR = 2"), 1);
    EXPECT_EQ(NoSumados(), "5/41/0/0 5/41/1/0");
    EXPECT_TRUE(bd->HayMesasSinSumar(5));

    ASSERT_TRUE(bd->MarcarCandidatura(5, 1, 2, 0));
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JTOTPA WHERE MARCA = 1"), 0);
}

TEST_F(Marcas, UnaMarcaQueFallaNoCambiaNada) {
    // The trigger makes the SWDHON update fail after the mark is written. Finding no mark
    // afterwards shows that both writes share one transaction that rolls back.
    Sql("CREATE TRIGGER romper BEFORE UPDATE OF SWDHON ON JTOTCO BEGIN SELECT RAISE(ABORT, 'roto'); END");
    EXPECT_FALSE(bd->MarcarCandidatura(5, 1, 2, 1));
    EXPECT_FALSE(bd->TransaccionAbierta());
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JTOTPA WHERE MARCA = 1"), 0);
    EXPECT_EQ(NoSumados(), "");
}

TEST_F(Marcas, ResolverElEmpateMueveElEscanoTrazaYAvisaUnaVez) {
    // The same quotients in another election keep their marks.
    Sql("INSERT INTO JCOCIEN SELECT 6, CODPRO, CODMUN, DISELE, CODPAR, IDCOCIENTE, VALOR, VOTPAR, SELECCIONADO "
        "FROM JCOCIEN WHERE TIPELE = 5");
    ASSERT_EQ(Seleccionados(), "1-1 1-2 2-1");
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 2}, {2, 1}}));

    // The new marks move the third seat from 1/2 to 2/2, so seats become 1 for UNO and 2 for DOS,
    // and the text becomes the one trace row.
    ASSERT_TRUE(bd->ResolverEmpate(5, 41, 1, {{1, 2, false}, {2, 2, true}},
                                   "Circunscripción: 1. Deshacer empate. Cargo asignado a DOS nombre"));
    EXPECT_EQ(Seleccionados(), "1-1 2-1 2-2");
    EXPECT_EQ(Seleccionados(6), "1-1 1-2 2-1");
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 1}, {2, 2}}));
    EXPECT_EQ(Valor("SELECT TRAZA FROM LOG_SISTEMA").toString(),
              "Circunscripción: 1. Deshacer empate. Cargo asignado a DOS nombre");
    // Still a tie of equal quotients: one warning, after the commit.
    EXPECT_EQ(AvisosDeEmpate(), 1);
    EXPECT_FALSE(bd->TransaccionAbierta());
}

TEST_F(Marcas, UnEmpateQueFallaNoCambiaNadaNiAvisa) {
    struct Caso {
        const char* nombre;
        const char* romper;
    };
    // Each case breaks a different write: the trace, the seat count in JTOTPA, or the mark of code
    // 2 only. That last case lets the mark of code 1 go through before the failure.
    const Caso casos[] = {
        {"la traza", "CREATE TRIGGER romper BEFORE INSERT ON LOG_SISTEMA BEGIN SELECT RAISE(ABORT, 'roto'); END"},
        {"el recuento",
         "CREATE TRIGGER romper BEFORE UPDATE OF CANPAR ON JTOTPA BEGIN SELECT RAISE(ABORT, 'roto'); END"},
        {"las marcas",
         "CREATE TRIGGER romper BEFORE UPDATE OF SELECCIONADO ON JCOCIEN WHEN NEW.CODPAR = 2 "
         "BEGIN SELECT RAISE(ABORT, 'roto'); END"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql(c.romper);
        // Any failing write rolls back every other one: the marks, the seats, the trace, and the
        // warning, which is only given after the commit.
        EXPECT_FALSE(bd->ResolverEmpate(5, 41, 1, {{1, 2, false}, {2, 2, true}}, "Deshacer empate."));
        EXPECT_FALSE(bd->TransaccionAbierta());
        EXPECT_EQ(Seleccionados(), "1-1 1-2 2-1");
        EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 2}, {2, 1}}));
        EXPECT_EQ(Cuenta("SELECT Count(*) FROM LOG_SISTEMA"), 0);
        EXPECT_EQ(AvisosDeEmpate(), 0);
        // Dropped so the next case starts with only its own trigger.
        Sql("DROP TRIGGER romper");
    }
}

// The same tie summed from polling stations, so that every update path runs: constituency 1 of 3
// seats (one station of municipality 1, 1000 votes each), constituency 2 of 2 seats (municipality
// 2, 600 and 300) and the province row, all allocated, the third seat of 1 given to DOS by hand.
class EmpateResuelto : public Escenario {
protected:
    void SetUp() override {
        Escenario::SetUp();
        App().nTipEleSel = 5;
        Contr(5, 3);
        Total(5, 0, 5, 0);
        Total(5, 1, 3, 0);
        Total(5, 2, 2, 0);
        for (int d : {0, 1, 2}) Partidos(5, d, {{.codpar = 1}, {.codpar = 2}});
        Siglas(1, "UNO");
        Siglas(2, "DOS");
        const std::vector<std::pair<int, int>> lineas = {{1, 0}, {2, 0}};
        Municipio(5, 1, 1, 0, lineas);
        Municipio(5, 2, 2, 0, lineas);
        // Constituency 1 has 1000 votes each for UNO and DOS, so its third seat is tied between
        // 1/2 and 2/2. Constituency 2 has 600 and 300 for 2 seats: 600/2 and 300/1 are both 300,
        // but with different votes they do not tie, and both seats go to UNO.
        Mesa(5, 1, "A", 1, {.cenele = 3000, .vottot = 2000}, {1000, 1000}, lineas);
        Mesa(5, 2, "A", 2, {.cenele = 1000, .vottot = 900}, {600, 300}, lineas);
        ActualizarProvincia();
        // Before the resolution the order gives the tied seat to UNO (1-2).
        ASSERT_EQ(Seleccionados(1), "1-1 1-2 2-1");
        ASSERT_TRUE(bd->ResolverEmpate(5, 41, 1, {{1, 2, false}, {2, 2, true}},
                                       "Circunscripción: 1. Deshacer empate. Cargo asignado a DOS nombre"));
        Mensajes().clear();
    }
    // As the results screen's and the administration's province update: every municipality and
    // constituency with its seats, the province row, its seats as the constituencies' sums.
    void ActualizarProvincia() {
        // The order matters: municipalities feed the constituencies, which feed the province total
        // and then its seats.
        for (int m : {1, 2}) ASSERT_TRUE(bd->ActualizarMunicipio(5, m, false, 0));
        for (int d : {1, 2}) ASSERT_TRUE(bd->ActualizarCircunscripcion(5, d, true));
        ASSERT_TRUE(bd->ActualizarTotalProvincia(5, 0, false));
        ASSERT_TRUE(bd->ActualizaCargosNivelProvincial(5, 0));
    }
    // Like the Marcas helper, but only for one constituency of election 5.
    QString Seleccionados(int disele) {
        QStringList r;
        auto rs = bd->Motor()->OpenRecordset(
            "SELECT CODPAR, IDCOCIENTE FROM JCOCIEN WHERE TIPELE = 5 AND DISELE = ? AND SELECCIONADO = -1 "
            "ORDER BY CODPAR, IDCOCIENTE",
            TipoRecordset::ForwardOnly, {disele});
        for (; !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1-%2").arg(rs->Int("CODPAR")).arg(rs->Int("IDCOCIENTE"));
        return r.join(' ');
    }
    // In CONTADOR order, so an earlier trace always comes first.
    QStringList Trazas() {
        QStringList r;
        auto rs =
            bd->Motor()->OpenRecordset("SELECT TRAZA FROM LOG_SISTEMA ORDER BY CONTADOR", TipoRecordset::ForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext()) r << rs->Text("TRAZA");
        return r;
    }
    const QString kResuelto = "Circunscripción: 1. Deshacer empate. Cargo asignado a DOS nombre";
};

TEST_F(EmpateResuelto, LaFilaDeLaProvinciaSigueAlEmpateResuelto) {
    EXPECT_EQ(Seleccionados(1), "1-1 2-1 2-2");
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 1}, {2, 2}}));
    // The province row is the sum of the constituencies: UNO 1 + 2 = 3 and DOS 2 + 0 = 2.
    EXPECT_EQ(Escanos(5, 0), (std::map<int, int>{{1, 3}, {2, 2}}));
    EXPECT_EQ(Trazas(), QStringList{kResuelto});
}

TEST_F(EmpateResuelto, CadaActualizacionConservaElEscanoDadoAMano) {
    struct Caso {
        const char* nombre;
        std::function<void()> actualizar;
    };
    // Each path recomputes the quotients of constituency 1 and must keep the hand-given seat
    // without adding a trace or leaving a transaction open.
    const Caso casos[] = {
        {"la circunscripción",
         [&] {
             ASSERT_TRUE(bd->ActualizarMunicipio(5, 1, false, 0));
             ASSERT_TRUE(bd->ActualizarCircunscripcion(5, 1, true));
         }},
        {"la provincia", [&] { ActualizarProvincia(); }},
        {"la de la administración, en una transacción",
         [&] {
             // 0 from AbrirTransaccion and GuardarTransaccion is what the asserts take as success.
             ASSERT_EQ(bd->AbrirTransaccion(), 0);
             ActualizarProvincia();
             ASSERT_EQ(bd->GuardarTransaccion(), 0);
         }},
        // The province-30 update and the load of result files build the quotients alone.
        {"los cocientes y escaños de la circunscripción", [&] { ASSERT_TRUE(bd->RepestaDHont(5, 1)); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.actualizar();
        EXPECT_EQ(Seleccionados(1), "1-1 2-1 2-2");
        EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 1}, {2, 2}}));
        EXPECT_EQ(Escanos(5, 0), (std::map<int, int>{{1, 3}, {2, 2}}));
        EXPECT_EQ(Trazas(), QStringList{kResuelto});
        EXPECT_FALSE(bd->TransaccionAbierta());
    }
}

TEST_F(EmpateResuelto, ConOtrosVotosSeRepartePorOrdenYLaTrazaDiceQuienTieneElEscano) {
    // With 1001 votes UNO's 1/2 quotient (500.5) beats DOS's 2/2 (500). The hand choice is
    // annulled, the province becomes UNO 2 + 2 = 4 and DOS 1 + 0 = 1, and one trace names who now
    // has the seat.
    Sql("UPDATE JMESPA SET VOTPAR = 1001 WHERE CODMUN = 1 AND CODPAR = 1");
    ActualizarProvincia();
    EXPECT_EQ(Seleccionados(1), "1-1 1-2 2-1");
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 2}, {2, 1}}));
    EXPECT_EQ(Escanos(5, 0), (std::map<int, int>{{1, 4}, {2, 1}}));
    EXPECT_EQ(Trazas(), (QStringList{kResuelto,
                                     "Circunscripción: 1. Empate deshecho sin efecto. Cargo asignado a "
                                     "UNO nombre"}));
    // The votes back as they were: the tie is the order's again, and nothing more is traced.
    Sql("UPDATE JMESPA SET VOTPAR = 1000 WHERE CODMUN = 1 AND CODPAR = 1");
    ActualizarProvincia();
    EXPECT_EQ(Seleccionados(1), "1-1 1-2 2-1");
    EXPECT_EQ(Trazas().size(), 2);
}

TEST_F(EmpateResuelto, UnaActualizacionQueFallaDejaLaEleccionYNoTraza) {
    Sql("UPDATE JMESPA SET VOTPAR = 1001 WHERE CODMUN = 1 AND CODPAR = 1");
    ASSERT_TRUE(bd->ActualizarMunicipio(5, 1, false, 0));
    // The municipality already holds 1001 votes. The constituency update is then made to fail
    // while writing seats, so the hand choice (2-2) and the single trace must survive.
    Sql("CREATE TRIGGER romper BEFORE UPDATE OF CANPAR ON JTOTPA BEGIN SELECT RAISE(ABORT, 'roto'); END");
    EXPECT_FALSE(bd->ActualizarCircunscripcion(5, 1, true));
    EXPECT_EQ(Seleccionados(1), "1-1 2-1 2-2");
    EXPECT_EQ(Trazas(), QStringList{kResuelto});
}

}  // namespace
