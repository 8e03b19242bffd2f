/*
 * Tests the minimum-vote threshold, the D'Hondt seat count, the storage of quotients in JCOCIEN
 * and the tie warning against the database built by the Escenario fixture. Each test fills the
 * control (JCONTR), totals (JTOTCO, JMUNCO) and candidature (JTOTPA) tables, calls a bd method and
 * reads back seats and quotient rows. Umbral and DHont only add helpers. Empate derives from DHont
 * and swaps in a message dialog that records whether a transaction was still open when each tie
 * warning appeared.
 */
#include "database/Escenario.h"

#include <QSet>

namespace {

// --- Minimum votes ------------------------------------------------------------------------

class Umbral : public Escenario {
protected:
    // Asks for the threshold of election type 5 and, when the caller wants them, copies out the
    // percentage and valid votes the call handed back.
    int Minimo(int disele = 1, float* porExc = nullptr, int* votVal = nullptr) {
        // Starting at -1 means a value that was never written shows up as -1 rather than as a
        // plausible 0.
        float p = -1;
        int v = -1;
        int m = bd->DameVotosMinimos(5, disele, p, v);
        if (porExc) *porExc = p;
        if (votVal) *votVal = v;
        return m;
    }
};

// Each minimum is the percentage times the valid votes, rounded up. For example 5 % of 12345 is
// 617.25, giving 618, and 3 % of 259621 is 7788.63, giving 7789. The exact cases check that a
// whole product stays whole even though 0.07 and 3.1 have no exact binary float form.
TEST_F(Umbral, PorcentajeExactoDeLosVotosValidosRedondeadoHaciaArriba) {
    struct Caso {
        const char* nombre;
        double porexc;
        int votval;
        int minimo;
    };
    const Caso casos[] = {
        {"5 % de 12.345", 5, 12345, 618},
        {"5 % de 1.000 es exacto", 5, 1000, 50},
        {"0,07 % de 10.000 es exacto", 0.07, 10000, 7},
        {"3,1 % de 1.000 es exacto", 3.1, 1000, 31},
        {"3 % de Almería 2018", 3, 259621, 7789},
        {"sin votos", 3, 0, 0},
        {"sin umbral", 0, 5000, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Emptied on each pass so the call finds exactly one control row and one totals row for
        // the case.
        Sql("DELETE FROM JCONTR");
        Sql("DELETE FROM JTOTCO");
        Contr(5, c.porexc);
        Total(5, 1, 10, c.votval);
        float p = 0;
        int v = 0;
        EXPECT_EQ(Minimo(1, &p, &v), c.minimo);
        // The percentage comes back as a float, so it is compared against the case value converted
        // the same way.
        EXPECT_EQ(p, static_cast<float>(c.porexc));
        EXPECT_EQ(v, c.votval);
        // The municipality's minimum follows the same rule.
        Sql("DELETE FROM JMUNCO");
        // Municipality 3 carries the same valid votes, so the municipal call must give the same
        // minimum.
        Sql("INSERT INTO JMUNCO (TIPELE, CODPRO, CODMUN, DISELE, COMARC, VOTVAL, CANELE) VALUES (5, 41, 3, 1, 0, ?, 5)",
            {c.votval});
        EXPECT_EQ(bd->DameVotosMinimosMuni(5, 3, p, v), c.minimo);
    }
}

// In region 17, phases 1 and 0 give an unreachable minimum of 99999999. Phase 2 gives 0 only if
// JTOTPA has a MARCA column. Any other region gets the normal 618, which is 5 % of 12345 rounded
// up.
TEST_F(Umbral, Comunidad17SegunLaFaseYLaMarca) {
    struct Caso {
        const char* nombre;
        int comunidad;
        int fase;
        bool conMarca;
        int minimo;
    };
    // The case without the MARCA column drops it: it goes last.
    const Caso casos[] = {
        {"fase 1", 17, 1, true, 99999999},
        {"fase 2 con MARCA", 17, 2, true, 0},
        {"modo consulta: sin fase", 17, 0, true, 99999999},
        {"otra comunidad en fase 1", 10, 1, true, 618},
        {"fase 2 sin columna MARCA", 17, 2, false, 99999999},
    };
    Contr(5, 5);
    Total(5, 1, 10, 12345);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The column cannot be restored inside the loop, which is why that case is listed last.
        if (!c.conMarca) Sql("ALTER TABLE JTOTPA DROP COLUMN MARCA");
        bd->Comunidad = c.comunidad;
        bd->FaseEscrutinio = c.fase;
        int v = 0;
        float p = 0;
        EXPECT_EQ(Minimo(1, &p, &v), c.minimo);
        EXPECT_EQ(v, 12345);  // handed back all the same
        // A municipality has no region rule.
        Sql("DELETE FROM JMUNCO");
        Sql("INSERT INTO JMUNCO (TIPELE, CODPRO, CODMUN, DISELE, COMARC, VOTVAL, CANELE) VALUES (5, 41, 3, 1, 0, "
            "12345, 5)");
        // 618 here is the plain rule, even in region 17 phase 1.
        EXPECT_EQ(bd->DameVotosMinimosMuni(5, 3, p, v), 618);
    }
}

// For province 30, type 5 takes its threshold from the province row (DISELE 0): 5 % of 100000 is
// 5000, and the valid votes returned are 100000, not the constituency's 2000. Type 2 keeps its own
// constituency: 5 % of 2000 is 100.
TEST_F(Umbral, Provincia30ToManElUmbralEnLaFilaProvincial) {
    bd->Provincia = 30;
    Contr(5, 5);
    Contr(2, 5);
    Total(5, 0, 45, 100000);
    Total(5, 1, 10, 2000);
    Total(2, 1, 10, 2000);
    int v = 0;
    float p = 0;
    EXPECT_EQ(bd->DameVotosMinimos(5, 1, p, v), 5000);
    EXPECT_EQ(v, 100000);
    EXPECT_EQ(bd->DameVotosMinimos(2, 1, p, v), 100);  // only the regional election
}

// With no totals row both calls throw, and nothing is shown to the user.
TEST_F(Umbral, SinFilaDeTotalesEsUnFalloParaQuienLlama) {
    Contr(5, 3);
    float p = 0;
    int v = 0;
    EXPECT_THROW(bd->DameVotosMinimos(5, 1, p, v), platform::DbError);
    EXPECT_THROW(bd->DameVotosMinimosMuni(5, 1, p, v), platform::DbError);
    EXPECT_TRUE(Mensajes().empty());
}

// --- D'Hondt --------------------------------------------------------------------------------

class DHont : public Escenario {
protected:
    // One constituency with the votes given (valid votes: their sum) and every CANPAR at 9.
    void Circunscripcion(int escanos, double porexc, const std::vector<std::pair<int, int>>& votos) {
        // Clears the four tables so each call leaves a single fresh constituency 1.
        for (const char* t : {"JCONTR", "JTOTCO", "JTOTPA", "JCOCIEN"}) Sql(QString("DELETE FROM ") + t);
        Contr(5, porexc);
        int validos = 0;
        std::vector<FilaPartido> filas;
        for (auto [codpar, v] : votos) {
            validos += v;
            // Since the starting value is 9, an expected 0 seats proves the count rewrote CANPAR.
            filas.push_back({.codpar = codpar, .votos = v, .canpar = 9});
        }
        Total(5, 1, escanos, validos);
        Partidos(5, 1, filas);
    }
    // The divisor is stored as IDCOCIENTE, so the quotient for votes/8 is the row with IDCOCIENTE
    // 8.
    double ValorCociente(int codpar, int divisor) {
        return Valor("SELECT VALOR FROM JCOCIEN WHERE CODPAR = ? AND IDCOCIENTE = ?", {codpar, divisor}).toDouble();
    }
};

// Each candidature over the threshold gets one JCOCIEN row per divisor from 1 to the seat count,
// and at most that many rows are marked -1. Ties are traced as follows. With 1000 and 1000 votes
// and 3 seats, the third seat ties at 500 and goes to code 1, with one warning. With 200 and 100
// votes and 2 seats, 100/1 equals 200/2, but the larger vote count wins with no warning. Bottom
// case: at 3 %, 4 % of 1000 votes (40) still qualifies, yet nobody earns a seat, so the lower code
// takes all.
TEST_F(DHont, EscanosPorCandidatura) {
    struct Caso {
        const char* nombre;
        int escanos;
        double porexc;
        std::vector<std::pair<int, int>> votos;
        std::map<int, int> esperado;
        int entran;
        int avisos;
    };
    const Caso casos[] = {
        // On the two-decimal values A/10 and B/21 are both 10000.10 and B would take the seat.
        {"cocientes exactos", 30, 3, {{1, 100001}, {2, 210002}}, {{1, 10}, {2, 20}}, 2, 0},
        {"votos iguales en el último escaño: el código menor", 3, 3, {{2, 1000}, {1, 1000}}, {{1, 2}, {2, 1}}, 2, 1},
        {"un voto de diferencia no es empate", 3, 3, {{1, 1000}, {2, 1001}}, {{1, 1}, {2, 2}}, 2, 0},
        {"cociente igual con más votos gana sin empate", 2, 0, {{1, 200}, {2, 100}}, {{1, 2}, {2, 0}}, 2, 0},
        {"una sola candidatura toma todos", 5, 3, {{1, 700}}, {{1, 5}}, 1, 0},
        {"menos candidaturas que escaños", 5, 3, {{1, 500}, {2, 300}}, {{1, 3}, {2, 2}}, 2, 0},
        {"bajo el umbral no entra", 3, 5, {{1, 960}, {2, 40}}, {{1, 3}, {2, 0}}, 1, 0},
        {"sin escaños en juego", 0, 3, {{1, 500}, {2, 300}}, {{1, 0}, {2, 0}}, 2, 0},
        {"sin votos: el código menor toma todo", 3, 3, {{1, 0}, {2, 0}}, {{1, 3}, {2, 0}}, 2, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Circunscripcion(c.escanos, c.porexc, c.votos);
        const int avisosAntes = AvisosDeEmpate();
        ASSERT_TRUE(bd->RepestaDHont(5, 1));
        EXPECT_EQ(Escanos(5, 1), c.esperado);
        // Rows are written only for entering candidatures; for example, 40 of 1000 votes under a 5
        // % threshold writes 1 × 3 rows.
        EXPECT_EQ(Cuenta("SELECT Count(*) FROM JCOCIEN"), c.entran * c.escanos);
        EXPECT_EQ(Cuenta("SELECT Count(*) FROM JCOCIEN WHERE SELECCIONADO = -1"),
                  std::min(c.entran * c.escanos, c.escanos));
        EXPECT_EQ(AvisosDeEmpate() - avisosAntes, c.avisos);
        // The count must close its own transaction whether or not it warned.
        EXPECT_FALSE(bd->TransaccionAbierta());
    }
}

TEST_F(DHont, ValorGuardadoConDosDecimalesUnMedioHaciaArriba) {
    Circunscripcion(40, 0, {{1, 1001}, {2, 107}});
    ASSERT_TRUE(bd->CalculaCocientes(5, 1));
    EXPECT_DOUBLE_EQ(ValorCociente(1, 8), 125.13);
    EXPECT_DOUBLE_EQ(ValorCociente(2, 40), 2.68);
    EXPECT_DOUBLE_EQ(ValorCociente(2, 1), 107);

    Circunscripcion(30, 3, {{1, 100001}, {2, 210002}});
    ASSERT_TRUE(bd->CalculaCocientes(5, 1));
    // 100001/10 = 10000.1 and 210002/21 ≈ 10000.095 both store as 10000.10, yet only candidature
    // 1's row is marked.
    EXPECT_EQ(ValorCociente(1, 10), ValorCociente(2, 21));  // equal for display, not for the seat
    EXPECT_EQ(Valor("SELECT SELECCIONADO FROM JCOCIEN WHERE CODPAR = 1 AND IDCOCIENTE = 10").toInt(), -1);
    EXPECT_EQ(Valor("SELECT SELECCIONADO FROM JCOCIEN WHERE CODPAR = 2 AND IDCOCIENTE = 21").toInt(), 0);
}

// Three candidatures at 150 divisors each give 450 rows. They are expected in rowid order, each
// candidature's divisors 1 to 150 in turn, with 75, 45 and 30 marked.
TEST_F(DHont, UnConjuntoDeMuchosEscanosSeGuardaEnteroYEnOrden) {
    // 150 seats: each candidature's quotients span several statements.
    Circunscripcion(150, 0, {{1, 50021}, {2, 30007}, {3, 19993}});
    ASSERT_TRUE(bd->CalculaCocientes(5, 1));
    auto rs =
        bd->Motor()->OpenRecordset("SELECT CODPAR, IDCOCIENTE, VALOR, VOTPAR, SELECCIONADO FROM JCOCIEN ORDER BY rowid",
                                   TipoRecordset::ForwardOnly);
    const std::map<int, qint64> votos{{1, 50021}, {2, 30007}, {3, 19993}};
    std::map<int, int> marcados;
    int codpar = 1, divisor = 1, filas = 0;
    bool tramoMarcado = true;
    for (; !rs->EOF_(); rs->MoveNext(), ++filas) {
        SCOPED_TRACE(filas);
        // Past divisor 150 the next candidature's block begins, and it again may start marked.
        if (divisor > 150) {
            ++codpar;
            divisor = 1;
            tramoMarcado = true;
        }
        ASSERT_EQ(rs->Int("CODPAR"), codpar);
        ASSERT_EQ(rs->Int("IDCOCIENTE"), divisor);
        const qint64 v = votos.at(codpar);
        EXPECT_EQ(rs->Int("VOTPAR"), v);
        // Integer form of round-half-up: for v = 50021 and divisor 3, (10004200 + 3) / 6 =
        // 1667367, which gives 16673.67.
        EXPECT_DOUBLE_EQ(rs->Real("VALOR"), double((200 * v + divisor) / (2 * divisor)) / 100.0);
        // A candidature's seats are its first quotients.
        const bool marcado = rs->Int("SELECCIONADO") == -1;
        // Once a row is unmarked, no later divisor of the same candidature may be marked.
        EXPECT_TRUE(!marcado || tramoMarcado);
        tramoMarcado = marcado;
        marcados[codpar] += marcado;
        ++divisor;
    }
    EXPECT_EQ(filas, 450);
    EXPECT_EQ(marcados, (std::map<int, int>{{1, 75}, {2, 45}, {3, 30}}));
}

// The comarca row (COMARC 4) of constituency 1 and the whole of constituency 2 must not enter
// constituency 1's count, and counting 2 first must not disturb 1.
TEST_F(DHont, SoloLasFilasDeLaCircunscripcionYSinComarca) {
    Circunscripcion(3, 3, {{1, 600}, {2, 400}});
    // A comarca row of the same constituency and another constituency with its own set.
    Partidos(5, 1, {{.codpar = 3, .votos = 5000, .comarc = 4}});
    Total(5, 2, 2, 1000);
    Partidos(5, 2, {{.codpar = 1, .votos = 1000}});
    ASSERT_TRUE(bd->RepestaDHont(5, 2));
    ASSERT_TRUE(bd->RepestaDHont(5, 1));
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 2}, {2, 1}}));
    EXPECT_EQ(Escanos(5, 1, 4), (std::map<int, int>{{3, 0}}));
    EXPECT_EQ(Escanos(5, 2), (std::map<int, int>{{1, 2}}));
    // Constituency 2 has one candidature and 2 seats, so it stores 2 quotient rows.
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JCOCIEN WHERE DISELE = 2"), 2);
}

// In region 17 phase 2, exactly the rows with MARCA 1 enter, whatever their votes, so candidature
// 3 gets rows with 0 votes and 2 gets none. Its 4 seats all go to 1.
TEST_F(DHont, Comunidad17EnFase2EntranExactamenteLasMarcadas) {
    bd->Comunidad = 17;
    bd->FaseEscrutinio = 2;
    Contr(5, 3);
    Total(5, 1, 4, 10000);
    Partidos(5, 1,
             {{.codpar = 1, .votos = 6000, .marca = 1},
              {.codpar = 2, .votos = 4000},
              {.codpar = 3, .votos = 0, .marca = 1}});
    ASSERT_TRUE(bd->RepestaDHont(5, 1));
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 4}, {2, 0}, {3, 0}}));
    EXPECT_EQ(Cuenta("SELECT Count(DISTINCT CODPAR) FROM JCOCIEN"), 2);  // 1 and 3, also with no votes

    // Phase 1 admits no candidature, so every seat is reset to 0, no quotients are stored and no
    // tie is reported.
    bd->FaseEscrutinio = 1;  // no candidature enters
    ASSERT_TRUE(bd->RepestaDHont(5, 1));
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JCOCIEN"), 0);
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(AvisosDeEmpate(), 0);
}

TEST_F(DHont, Provincia30EntraPorLaFilaProvincialYVotaPorCircunscripcion) {
    bd->Provincia = 30;
    Contr(5, 5);
    Total(5, 0, 5, 10000);
    Total(5, 1, 3, 6000);
    Total(5, 2, 2, 6600);
    // Province row: 100 and 200 reach 5 %; 300 does not.
    Partidos(5, 0,
             {{.codpar = 100, .votos = 6000, .agrcom = 7},
              {.codpar = 200, .votos = 3600, .agrcom = 8},
              {.codpar = 300, .votos = 400, .agrcom = 9}});
    // Constituency 1 has no line of 200 and a large share of 300.
    Partidos(5, 1,
             {{.codpar = 11, .votos = 3000, .agrpro = 100, .agrcom = 7},
              {.codpar = 31, .votos = 3000, .agrpro = 300, .agrcom = 9}});
    Partidos(5, 2,
             {{.codpar = 12, .votos = 3000, .agrpro = 100, .agrcom = 7},
              {.codpar = 22, .votos = 3600, .agrpro = 200, .agrcom = 8}});
    Partidos(5, 0, {{.codpar = 100, .votos = 0, .comarc = 3, .canpar = 8}});  // a comarca row is left alone

    ASSERT_TRUE(bd->RepestaDHont(5, 1));
    ASSERT_TRUE(bd->RepestaDHont(5, 2));
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{11, 3}, {31, 0}}));
    EXPECT_EQ(Escanos(5, 2), (std::map<int, int>{{12, 1}, {22, 1}}));
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JCOCIEN WHERE DISELE = 1 AND CODPAR <> 11"), 0);

    // Province seats are the constituency seats summed by AGRPRO: 100 gets 3 + 1 = 4 and 200 gets
    // 1.
    ASSERT_TRUE(bd->ActualizaCargosNivelProvincial(5, 0));
    EXPECT_EQ(Escanos(5, 0), (std::map<int, int>{{100, 4}, {200, 1}, {300, 0}}));
}

// The province row gets the sum by AGRPRO of the constituency rows without comarca. 100 gets 3 + 2
// = 5, not 8 with the comarca row. 300 has no constituency rows, so its 7 becomes 0.
TEST_F(DHont, FilaProvincialSumaPorAgrproSinContarLasComarcas) {
    Total(5, 0, 0, 0);
    Partidos(5, 1, {{.codpar = 11, .agrpro = 100, .canpar = 3}, {.codpar = 21, .agrpro = 200, .canpar = 1}});
    Partidos(5, 2, {{.codpar = 12, .agrpro = 100, .canpar = 2}});
    Partidos(5, 1, {{.codpar = 11, .agrpro = 100, .comarc = 5, .canpar = 3}});
    Partidos(5, 0, {{.codpar = 100, .canpar = 7}, {.codpar = 200, .canpar = 7}, {.codpar = 300, .canpar = 7}});
    ASSERT_TRUE(bd->ActualizaCargosNivelProvincial(5, 0));
    EXPECT_EQ(Escanos(5, 0), (std::map<int, int>{{100, 5}, {200, 1}, {300, 0}}));
}

// --- Failures -------------------------------------------------------------------------------

TEST_F(DHont, UnFalloNoSeDaPorExitoYNoCambiaNada) {
    // The baseline count of 600 and 400 votes for 3 seats gives 2 and 1 seats.
    Circunscripcion(3, 3, {{1, 600}, {2, 400}});
    ASSERT_TRUE(bd->RepestaDHont(5, 1));
    const auto antes = Escanos(5, 1);
    const auto cocientes = Cuenta("SELECT Count(*) FROM JCOCIEN");

    struct Caso {
        const char* nombre;
        const char* romper;
        const char* reparar;
    };
    const Caso casos[] = {
        {"sin fila de control: no hay umbral", "UPDATE JCONTR SET TIPELE = 9", "UPDATE JCONTR SET TIPELE = 5"},
        {"sin fila de totales: no hay escaños", "UPDATE JTOTCO SET DISELE = 9", "UPDATE JTOTCO SET DISELE = 1"},
        {"el recuento de escaños falla",
         "CREATE TRIGGER romper BEFORE UPDATE OF CANPAR ON JTOTPA BEGIN SELECT RAISE(ABORT, 'roto'); END",
         "DROP TRIGGER romper"},
    };
    // With 100 votes against 400, a count that succeeded would give all 3 seats to candidature 2.
    Sql("UPDATE JTOTPA SET VOTPAR = 100 WHERE CODPAR = 1");  // a new count would move the seats
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql(c.romper);
        // Each broken setup must return false, leave no transaction open, keep the old seats and
        // quotients, and store no quotient built from the new 100 votes.
        EXPECT_FALSE(bd->RepestaDHont(5, 1));
        EXPECT_FALSE(bd->TransaccionAbierta());
        EXPECT_EQ(Escanos(5, 1), antes);
        EXPECT_EQ(Cuenta("SELECT Count(*) FROM JCOCIEN"), cocientes);
        EXPECT_EQ(Cuenta("SELECT Count(*) FROM JCOCIEN WHERE VOTPAR = 100"), 0);
        Sql(c.reparar);
    }
    // These failures are reported only through the return value, never through a message.
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_TRUE(bd->RepestaDHont(5, 1));
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 0}, {2, 3}}));
}

// --- Tie for the last seat -----------------------------------------------------------------

// Records, for each message, whether a transaction was still open.
class DialogoConTransaccion : public IDialogoMensaje {
public:
    explicit DialogoConTransaccion(clsBaseDatos& bd) : bd_(bd) {}
    // Records the title, the first line and whether a transaction was open, then answers 1 so the
    // code that shows the message can go on.
    void Mostrar() override {
        titulos.push_back(App().sMsgTitulo);
        abierta.push_back(bd_.TransaccionAbierta());
        lineas.push_back(App().sMsgLinea1);
        App().nMsgRespuesta = 1;
    }
    std::vector<QString> titulos, lineas;
    std::vector<bool> abierta;

private:
    clsBaseDatos& bd_;
};

// Both constituency 1 and constituency 2 have 1000 and 1000 votes for 3 seats, so every count ties
// on the third seat. `registro` keeps the previous dialog for the test that needs it back.
class Empate : public DHont {
protected:
    void SetUp() override {
        DHont::SetUp();
        registro = App().dialogoMensaje;
        dialogo = std::make_shared<DialogoConTransaccion>(*bd);
        App().dialogoMensaje = dialogo;
        Circunscripcion(3, 3, {{1, 1000}, {2, 1000}});
        Total(5, 2, 3, 2000);
        Partidos(5, 2, {{.codpar = 1, .votos = 1000}, {.codpar = 2, .votos = 1000}});
    }
    std::shared_ptr<DialogoConTransaccion> dialogo;
    std::shared_ptr<IDialogoMensaje> registro;
};

// The warning is held until the outermost transaction is committed and is shown once, with no
// transaction open. A rollback at any level discards the warnings gathered inside it. A commit of
// an inner level while the outer one stays open shows nothing yet.
TEST_F(Empate, ElAvisoSaleUnaVezTrasLaTransaccionMasExterna) {
    struct Caso {
        const char* nombre;
        const char* pasos;  // A open, G commit, D roll back, E count a tied constituency
        int avisos;
    };
    const Caso casos[] = {
        {"sin transacción del que llama", "E", 1},
        {"dentro de una transacción: al guardarla", "AEG", 1},
        {"dos empates en una transacción: un aviso", "AEEG", 1},
        {"deshecha: sin aviso", "AED", 0},
        {"deshecha y otra guardada después: sin aviso", "AEDAG", 0},
        {"nivel interior deshecho: sin aviso", "AAEDG", 0},
        {"nivel interior guardado y otro hermano deshecho", "AAEGADG", 1},
        {"nivel interior guardado, exterior pendiente", "AAEG", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogo->titulos.clear();
        dialogo->abierta.clear();
        for (const char* p = c.pasos; *p; ++p) {
            switch (*p) {
                case 'A': ASSERT_EQ(bd->AbrirTransaccion(), 0); break;
                case 'G': ASSERT_EQ(bd->GuardarTransaccion(), 0); break;
                case 'D': ASSERT_EQ(bd->DeshacerTransaccion(), 0); break;
                // A second E in a row counts constituency 2, so "AEEG" has two different tied sets
                // yet still one warning.
                case 'E': ASSERT_TRUE(bd->RepestaDHont(5, p == c.pasos || p[-1] != 'E' ? 1 : 2)); break;
            }
        }
        EXPECT_EQ(static_cast<int>(dialogo->titulos.size()), c.avisos);
        for (size_t i = 0; i < dialogo->titulos.size(); ++i) {
            EXPECT_EQ(dialogo->titulos[i], "Asignación de cargos electos.");
            EXPECT_EQ(dialogo->lineas[i],
                      "¡ATENCIÓN!. Se ha producido un empate durante la asignación de cargos electos.");
            EXPECT_FALSE(dialogo->abierta[i]);
        }
        while (bd->TransaccionAbierta()) bd->DeshacerTransaccion();
    }
}

TEST_F(Empate, MiraLaEleccionRecienContadaYNoLaSeleccionada) {
    // The selected election is 2, yet the warning still follows the type 5 count just made.
    App().nTipEleSel = 2;
    ASSERT_TRUE(bd->RepestaDHont(5, 1));
    EXPECT_EQ(dialogo->titulos.size(), 1u);
    EXPECT_FALSE(bd->HayEmpate(2, 41, 1));  // the screen's question is about its own election
    EXPECT_TRUE(bd->HayEmpate(5, 41, 1));
    EXPECT_FALSE(bd->HayEmpate(5, 41, 2));  // not counted yet
}

// HayEmpate reads JCOCIEN directly and never shows the dialog itself.
TEST_F(Empate, ConjuntosSinEmpate) {
    Sql("DELETE FROM JCOCIEN");
    const QString fila =
        "INSERT INTO JCOCIEN (TIPELE, CODPRO, CODMUN, DISELE, CODPAR, IDCOCIENTE, VALOR, VOTPAR, SELECCIONADO) "
        "VALUES (5, 41, ?, ?, ?, 1, ?, ?, ?)";
    // Nothing marked: quotients of 0 votes are no tie.
    Sql(fila, {0, 1, 1, 0.0, 0, 0});
    Sql(fila, {0, 1, 2, 0.0, 0, 0});
    EXPECT_FALSE(bd->HayEmpate(5, 41, 1));
    // A tied municipal set (DISELE 0) is not the province row's set.
    Sql(fila, {7, 0, 1, 100.0, 100, -1});
    Sql(fila, {7, 0, 2, 100.0, 100, 0});
    EXPECT_FALSE(bd->HayEmpate(5, 41, 0));
    Sql("UPDATE JCOCIEN SET CODMUN = 0 WHERE CODMUN = 7");
    EXPECT_TRUE(bd->HayEmpate(5, 41, 0));
    EXPECT_TRUE(dialogo->titulos.empty());
}

// After moving the marked quotient, AsignaCargos counts seats from the marks, giving 1 and 2
// seats. The quotients are still equal, so a second warning appears.
TEST_F(Empate, DarElEscanoALaOtraCandidaturaYContarDeNuevo) {
    ASSERT_TRUE(bd->RepestaDHont(5, 1));
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 2}, {2, 1}}));
    // The tie resolution moves the mark of the tied quotients and counts again.
    Sql("UPDATE JCOCIEN SET SELECCIONADO = 0 WHERE DISELE = 1 AND CODPAR = 1 AND IDCOCIENTE = 2");
    Sql("UPDATE JCOCIEN SET SELECCIONADO = -1 WHERE DISELE = 1 AND CODPAR = 2 AND IDCOCIENTE = 2");
    ASSERT_TRUE(bd->AsignaCargos(5, 1));
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 1}, {2, 2}}));
    EXPECT_EQ(dialogo->titulos.size(), 2u);  // still a tie
}

TEST_F(Empate, UnFalloDeLaComprobacionTerminaElPrograma) {
    // Restores the previous dialog so the data-access error reaches the message log read by
    // Mensajes.
    App().dialogoMensaje = registro;
    Sql("DROP TABLE JCOCIEN");
    // Without JCOCIEN the check cannot run, and it ends the program after exactly one error
    // message.
    EXPECT_THROW(bd->HayEmpate(5, 41, 1), ProgramaTerminado);
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].titulo, "Error de Acceso a Datos - 19-HE");
}

}  // namespace
