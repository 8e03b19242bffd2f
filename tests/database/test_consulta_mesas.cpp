// The consultation over the polling stations: which stations each criterion finds, the
// values of the columns, the count beyond the rows read, and typed values that stay values.
#include "database/Fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using consulta::Criterios;
using consulta::Resultado;

// Operator positions of the lists.
enum { kIgual = 1, kDistinto, kMayor, kMayorIgual, kMenor, kMenorIgual };

// Fills a fresh database with one script of municipalities, stations and candidature votes, then
// opens it in consultation-only mode for province 41.
class ConsultaMesas : public ::testing::Test {
protected:
    // ' Málaga ' is stored with spaces and shows trimmed, 'O''Donnell' holds an escaped quote, and
    // Nulópolis's station has every count null.
    void SetUp() override {
        // Province 41, election 5, constituency 1; what must never show: another province, another
        // constituency and another election.
        QString sql =
            "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT) VALUES (5, 1, 41, 0, 'Sevilla', 'D');"
            "INSERT INTO JNOMMU (CODPRO, CODMUN, NOMMUN) VALUES (41, 1, ' Málaga '), (41, 2, 'Marbella'),"
            " (41, 3, 'Sevilla'), (41, 4, 'O''Donnell'), (41, 5, 'Nulópolis'), (29, 1, 'Mijas');";
        // Key, census, certifications, corrections, total, electors', observers', blank and null votes.
        const char* mesas[] = {
            "5, 41, 1, 1, '001 ', 'A', 1, 1000, 0, 0, 455, 450, 5, 10, 5",
            "5, 41, 1, 1, '001 ', 'B', 1, 300, 0, 0, 100, 100, 0, 0, 0",
            "5, 41, 2, 2, '012 ', 'A', 1, 200, 2, 0, 0, 0, 0, 0, 0",
            "5, 41, 3, 1, '100 ', 'U', 1, 5000, 0, 0, 2500, 2500, 0, 25, 0",
            "5, 41, 4, 1, '002 ', 'A', 1, 10, 0, 0, 10, 10, 0, 0, 0",
            "5, 41, 5, 1, '003 ', NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
            "5, 29, 1, 1, '001 ', 'A', 1, 100, 0, 0, 50, 50, 0, 0, 0",
            "5, 41, 3, 1, '101 ', 'A', 2, 100, 0, 0, 50, 50, 0, 0, 0",
            "4, 41, 1, 1, '001 ', 'A', 1, 100, 0, 0, 50, 50, 0, 0, 0",
        };
        // Each tuple is spliced into its own INSERT in the script.
        for (const char* m : mesas)
            sql += QStringLiteral(
                       "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, CENELE, CERTIF, "
                       "CERCOR, VOTTOT, VOTELE, VOTINT, VOTBLA, VOTNUL) VALUES (%1);")
                       .arg(QLatin1String(m));
        // Candidature 10 stands in Málaga and Marbella, 20 in Málaga A and Marbella.
        const char* votos[] = {"1, 1, '001 ', 'A', 10, 150", "1, 1, '001 ', 'B', 10, 50", "2, 2, '012 ', 'A', 10, 0",
                               "1, 1, '001 ', 'A', 20, 225", "2, 2, '012 ', 'A', 20, 0"};
        for (const char* v : votos)
            sql += QStringLiteral(
                       "INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, CODPAR, VOTPAR) "
                       "VALUES (5, 41, %1);")
                       .arg(QLatin1String(v));
        // The whole script runs in one transaction.
        raiz.Preparar("BEGIN;" + sql + "COMMIT;");
        App().bSoloConsulta = true;
        // The opened database reports province 41, the one in the JCONTR row.
        ASSERT_EQ(raiz.Abrir()->Provincia, 41);
    }

    // Election 5, constituency 1, and nothing else set.
    static Criterios Base() {
        Criterios c;
        c.nTipEle = 5;
        c.nDisEle = 1;
        return c;
    }
    // k picks a condition slot; an operator of 0 leaves that slot without a condition.
    static void Condicion(Criterios& c, int k, int op, long valor) {
        c.aCondiciones[static_cast<size_t>(k)].nOperador = op;
        c.aCondiciones[static_cast<size_t>(k)].nValor = valor;
    }
    // The stations found, as "name district-section-letter", joined by "|".
    static QString Claves(const Resultado& r) {
        QStringList s;
        for (const consulta::Fila& f : r.aFilas)
            s << QStringLiteral("%1 %2-%3-%4").arg(f.NomMun, f.DisMun, f.CodSec.trimmed(), f.CodMes);
        return s.join('|');
    }
    Resultado Consultar(const Criterios& c) {
        Resultado r;
        QString sError;
        // EXPECT rather than ASSERT: a failure prints the error text and the test goes on with
        // whatever r holds.
        EXPECT_EQ(App().oBaseDatos->DameConsultaMesas(c, r, sError), 0) << sError.toStdString();
        return r;
    }

    RaizDatos raiz{true};
};

const QString kMalagaA = QString::fromUtf8("Málaga 1-001-A");
const QString kMalagaB = QString::fromUtf8("Málaga 1-001-B");
const QString kMarbella = "Marbella 2-012-A";
// Nulópolis's station has a null letter, so its key ends with "-".
const QString kNulopolis = QString::fromUtf8("Nulópolis 1-003-");
const QString kODonnell = "O'Donnell 1-002-A";
const QString kSevilla = "Sevilla 1-100-U";

QString Union(std::initializer_list<QString> l) { return QStringList(l).join('|'); }

// Worked values: voters over census (slot 5) are 45.5 for Málaga A, 33.33 for B, 0 for Marbella,
// 50 for Sevilla and 100 for O'Donnell; census (slot 2) is 1000, 300, 200, 5000 and 10;
// candidature 10's share of the valid votes (slot 0) is 150/450 = 33.33 in Málaga A and 50/100 =
// 50 in B.
TEST_F(ConsultaMesas, CadaCriterioEncuentraSusMesas) {
    struct Caso {
        const char* nombre;
        std::function<void(Criterios&)> criterio;
        QString claves;
    };
    // Names and patterns match without case but with accents; ? stands for one character; quotes,
    // _ and % are literal; sections are trimmed before matching ("0?2" finds '012 ' and '002 '); a
    // candidature alone keeps only the stations where it has a row, even with 0 votes.
    const Caso casos[] = {
        {"sin criterios: la elección y circunscripción de la provincia, por nombre y clave", [](Criterios&) {},
         Union({kMalagaA, kMalagaB, kMarbella, kNulopolis, kODonnell, kSevilla})},
        {"M*", [](Criterios& c) { c.sMunicipio = "M*"; }, Union({kMalagaA, kMalagaB, kMarbella})},
        {"mayúsculas y minúsculas iguales", [](Criterios& c) { c.sMunicipio = QString::fromUtf8("MÁLAGA"); },
         Union({kMalagaA, kMalagaB})},
        {"la tilde cuenta", [](Criterios& c) { c.sMunicipio = "MALAGA"; }, ""},
        {"? es una letra", [](Criterios& c) { c.sMunicipio = "M?laga"; }, Union({kMalagaA, kMalagaB})},
        {"la comilla es literal", [](Criterios& c) { c.sMunicipio = "O'D*"; }, kODonnell},
        {"_ y % son literales", [](Criterios& c) { c.sMunicipio = "M_laga"; }, ""},
        {"% en el nombre", [](Criterios& c) { c.sMunicipio = "%"; }, ""},
        {"distrito", [](Criterios& c) { c.sDistrito = "2"; }, kMarbella},
        {"sección con ?", [](Criterios& c) { c.sSeccion = "0?2"; }, Union({kMarbella, kODonnell})},
        {"sección con % literal", [](Criterios& c) { c.sSeccion = "1%"; }, ""},
        {"sección recortada", [](Criterios& c) { c.sSeccion = "100"; }, kSevilla},
        {"letra sin distinguir mayúsculas", [](Criterios& c) { c.sMesa = "b"; }, kMalagaB},
        {"= sobre el porcentaje de votantes", [](Criterios& c) { Condicion(c, 5, kIgual, 50); }, kSevilla},
        {"<> sobre el porcentaje", [](Criterios& c) { Condicion(c, 5, kDistinto, 50); },
         Union({kMalagaA, kMalagaB, kMarbella, kODonnell})},
        {"45,50 % no es mayor que 50", [](Criterios& c) { Condicion(c, 5, kMayor, 50); }, kODonnell},
        {"45,50 % es mayor que 45", [](Criterios& c) { Condicion(c, 5, kMayor, 45); },
         Union({kMalagaA, kODonnell, kSevilla})},
        {">= sobre el porcentaje", [](Criterios& c) { Condicion(c, 5, kMayorIgual, 50); },
         Union({kODonnell, kSevilla})},
        {"< sobre el porcentaje", [](Criterios& c) { Condicion(c, 5, kMenor, 50); },
         Union({kMalagaA, kMalagaB, kMarbella})},
        {"<= sobre el porcentaje", [](Criterios& c) { Condicion(c, 5, kMenorIgual, 50); },
         Union({kMalagaA, kMalagaB, kMarbella, kSevilla})},
        {"= sobre el censo", [](Criterios& c) { Condicion(c, 2, kIgual, 1000); }, kMalagaA},
        {"<> sobre el censo", [](Criterios& c) { Condicion(c, 2, kDistinto, 1000); },
         Union({kMalagaB, kMarbella, kODonnell, kSevilla})},
        {"> sobre el censo", [](Criterios& c) { Condicion(c, 2, kMayor, 1000); }, kSevilla},
        {">= sobre el censo", [](Criterios& c) { Condicion(c, 2, kMayorIgual, 1000); }, Union({kMalagaA, kSevilla})},
        {"< sobre el censo", [](Criterios& c) { Condicion(c, 2, kMenor, 300); }, Union({kMarbella, kODonnell})},
        {"<= sobre el censo", [](Criterios& c) { Condicion(c, 2, kMenorIgual, 300); },
         Union({kMalagaB, kMarbella, kODonnell})},
        {"certificaciones con valor vacío (0)", [](Criterios& c) { Condicion(c, 3, kMayor, 0); }, kMarbella},
        {"abstención", [](Criterios& c) { Condicion(c, 8, kIgual, 50); }, kSevilla},
        {"blancos sin redondear", [](Criterios& c) { Condicion(c, 9, kMayor, 0); }, Union({kMalagaA, kSevilla})},
        {"nulos", [](Criterios& c) { Condicion(c, 10, kMayor, 1); }, kMalagaA},
        {"candidatura sin condición: solo donde se presenta", [](Criterios& c) { c.nCodPar1 = 10; },
         Union({kMalagaA, kMalagaB, kMarbella})},
        {"las dos candidaturas",
         [](Criterios& c) {
             c.nCodPar1 = 10;
             c.nCodPar2 = 20;
         },
         Union({kMalagaA, kMarbella})},
        {"solo la candidatura 2", [](Criterios& c) { c.nCodPar2 = 20; }, Union({kMalagaA, kMarbella})},
        {"porcentaje de la candidatura sobre los válidos",
         [](Criterios& c) {
             c.nCodPar1 = 10;
             Condicion(c, 0, kMayorIgual, 50);
         },
         kMalagaB},
        {"un tercio no es 33",
         [](Criterios& c) {
             c.nCodPar1 = 10;
             Condicion(c, 0, kIgual, 33);
         },
         ""},
        {"candidatura 2 en la condición 1",
         [](Criterios& c) {
             c.nCodPar2 = 20;
             Condicion(c, 1, kIgual, 50);
         },
         kMalagaA},
        {"condición de una candidatura no elegida: nada", [](Criterios& c) { Condicion(c, 0, kMayor, 0); }, ""},
        {"todo junto",
         [](Criterios& c) {
             c.sMunicipio = "M*";
             c.sDistrito = "1";
             c.sSeccion = "00?";
             c.sMesa = "A";
             c.nCodPar1 = 10;
             Condicion(c, 2, kMayor, 500);
         },
         kMalagaA},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Criterios c = Base();
        caso.criterio(c);
        // Each case starts from Base so that no criterion carries over from the case before.
        const Resultado r = Consultar(c);
        EXPECT_EQ(Claves(r), caso.claves);
        // Under the row limit the count equals the rows read.
        EXPECT_EQ(r.nRegistros, static_cast<int>(r.aFilas.size()));
    }
}

TEST_F(ConsultaMesas, LasColumnasDanLosValoresDeCadaCondicion) {
    Criterios c = Base();
    c.sMunicipio = "M*";
    c.nCodPar1 = 10;
    c.nCodPar2 = 20;
    for (auto& cond : c.aCondiciones) cond.bVerValor = true;
    const Resultado r = Consultar(c);
    ASSERT_EQ(Claves(r), Union({kMalagaA, kMarbella}));
    // With every bVerValor set, all eleven slots come back as columns, in slot order.
    EXPECT_EQ(r.aColumnas, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Málaga A: 150 and 225 of 450 valid; 455 of 1000 voted, 450 electors, 5 observers, 10 blank, 5 null.
    const std::vector<double> esperado = {33.33, 50, 1000, 0, 0, 45.5, 45, 0.5, 54.5, 1000.0 / 455, 500.0 / 455};
    ASSERT_EQ(r.aFilas[0].aValores.size(), esperado.size());
    for (size_t j = 0; j < esperado.size(); ++j) EXPECT_DOUBLE_EQ(r.aFilas[0].aValores[j], esperado[j]) << j;
    // Marbella: nothing voted, so every share is 0 and the abstention 100.
    const std::vector<double> vacia = {0, 0, 200, 2, 0, 0, 0, 0, 100, 0, 0};
    // With no votes the abstention (slot 8) is 100, while every other share is 0.
    for (size_t j = 0; j < vacia.size(); ++j) EXPECT_DOUBLE_EQ(r.aFilas[1].aValores[j], vacia[j]) << j;
}

// A station with null counts is still found and shows 0 in each value column.
TEST_F(ConsultaMesas, LosNulosNoHacenFallar) {
    Criterios c = Base();
    c.sMunicipio = "Nul*";
    // Slots 0 and 1 are left hidden, since they need a chosen candidature.
    for (int k = 2; k < consulta::kCondiciones; ++k) c.aCondiciones[static_cast<size_t>(k)].bVerValor = true;
    const Resultado r = Consultar(c);
    ASSERT_EQ(Claves(r), kNulopolis);
    for (double v : r.aFilas[0].aValores) EXPECT_EQ(v, 0);
    // A condition on a null value does not hold.
    Condicion(c, 2, kMayorIgual, 0);
    EXPECT_EQ(Claves(Consultar(c)), "");
}

// With Comarca set, only municipalities of that comarca count, and Málaga's two rows in JMUNCO
// (elections 5 and 4) still give each station once.
TEST_F(ConsultaMesas, UnaComarcaNoRepiteMesasPorEleccion) {
    // Málaga is in comarca 7 for both elections, Marbella in 8.
    App().oBaseDatos->Motor()->ExecuteScript(
        "INSERT INTO JMUNCO (TIPELE, CODPRO, CODMUN, DISELE, COMARC) VALUES (5, 41, 1, 1, 7), (4, 41, 1, 1, 7),"
        " (5, 41, 2, 2, 8);");
    App().oBaseDatos->Comarca = 7;
    Criterios c = Base();
    EXPECT_EQ(Claves(Consultar(c)), Union({kMalagaA, kMalagaB}));
    // Constituency 2 has no stations in comarca 7, so the result is empty.
    c.nDisEle = 2;
    EXPECT_EQ(Claves(Consultar(c)), "");
}

// Beyond 200 rows the read stops, while nRegistros still counts every match.
TEST_F(ConsultaMesas, LaCuentaCubreTodoYSeLeen200) {
    auto* motor = App().oBaseDatos->Motor();
    motor->BeginTrans();
    // 195 more stations in Sevilla, 201 in all.
    for (int i = 0; i < 195; ++i)
        motor->Execute(
            "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, CENELE, VOTTOT) "
            "VALUES (5, 41, 3, 2, ?, 'A', 1, 100, 50)",
            {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))});
    motor->CommitTrans();
    Resultado r = Consultar(Base());
    // Six stations from SetUp plus 195 make 201.
    EXPECT_EQ(r.nRegistros, 201);
    ASSERT_EQ(r.aFilas.size(), 200u);
    EXPECT_EQ(r.aFilas.front().NomMun, QString::fromUtf8("Málaga"));
    EXPECT_EQ(r.aFilas.back().NomMun, "Sevilla");
    // The one left out is the last in order: Sevilla's district 2 comes after district 1.
    EXPECT_EQ(r.aFilas.back().DisMun, "2");

    // Removing Nulópolis's station leaves exactly 200, and then the count and the rows agree.
    motor->Execute("DELETE FROM JMESCO WHERE CODMUN = 5");
    r = Consultar(Base());
    EXPECT_EQ(r.nRegistros, 200);
    EXPECT_EQ(r.aFilas.size(), 200u);
}

// The candidatures' rows are joined to the stations as the engine's own join does it: keys
// that differ only in case, two rows of a candidature at one station, keys holding a null,
// stations without the candidature's row. The engine's join is the reference.
TEST_F(ConsultaMesas, LaUnionConLasCandidaturasEsLaDelMotor) {
    auto* motor = App().oBaseDatos->Motor();
    // Adds a station whose letter differs only in case from its candidature rows, one with two
    // rows of candidature 10 ('A' and 'a'), keys holding NULL, a second stored copy of Málaga A, a
    // null VOTPAR and a lowercase 'u' at Sevilla.
    motor->ExecuteScript(
        "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, CENELE, VOTTOT, VOTNUL) VALUES"
        " (5, 41, 2, 2, '012 ', 'b', 1, 100, 80, 0), (5, 41, 2, 3, '001 ', 'A', 1, 100, 80, 0),"
        " (5, 41, 2, NULL, '001 ', 'A', 1, 100, 80, 0), (5, 41, 3, 1, NULL, 'A', 1, 100, 80, 0),"
        " (5, 41, 1, 1, '001 ', 'A', 1, 10, 8, 0);"
        "INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, CODPAR, VOTPAR) VALUES"
        " (5, 41, 2, 2, '012 ', 'B', 10, 30), (5, 41, 2, 2, '012 ', 'B', 20, 5),"
        " (5, 41, 2, 3, '001 ', 'A', 10, 40), (5, 41, 2, 3, '001 ', 'a', 10, 41), (5, 41, 2, 3, '001 ', 'A', 20, 7),"
        " (5, 41, 2, NULL, '001 ', 'A', 10, 1), (5, 41, 3, 1, NULL, 'A', 10, 1), (5, 41, 3, 1, '100 ', 'U', 20, 3),"
        " (5, 41, 1, 1, '001 ', 'B', 10, NULL), (5, 41, 3, 1, '100 ', 'u', 20, 4);");

    // One combination of candidatures, with an optional operator on candidature 1's share and an
    // optional name pattern.
    struct Caso {
        int nCodPar1, nCodPar2;
        int nOperador1 = 0;  // on candidature 1's share
        long nValor1 = 0;
        const char* sMunicipio = "";
    };
    const Caso casos[] = {{10, 0},
                          {20, 10, kMenor, 50},
                          {10, 20},
                          {20, 10},
                          {10, 20, kMayorIgual, 40},
                          {10, 0, kMenor, 50, "M*"},
                          {20, 0, 0, 0, "S*"}};
    for (const Caso& caso : casos) {
        Criterios c = Base();
        c.nCodPar1 = caso.nCodPar1;
        c.nCodPar2 = caso.nCodPar2;
        c.aCondiciones[0].bVerValor = true;
        // Slot 1 is shown only when a second candidature is chosen, matching the reference
        // columns.
        c.aCondiciones[1].bVerValor = caso.nCodPar2 > 0;
        c.aCondiciones[2].bVerValor = true;
        Condicion(c, 0, caso.nOperador1, caso.nValor1);
        c.sMunicipio = QString::fromUtf8(caso.sMunicipio);
        const Resultado r = Consultar(c);
        QStringList obtenido;
        for (const consulta::Fila& f : r.aFilas) {
            QString fila = QStringLiteral("%1 %2-%3-%4").arg(f.NomMun, f.DisMun, f.CodSec.trimmed(), f.CodMes);
            for (double v : f.aValores) fila += QStringLiteral(" %1").arg(v, 0, 'f', 2);
            obtenido << fila;
        }

        // The reference: the same stations joined to the candidature rows on six key columns with
        // the engine's plain equality, using the engine's porcentaje_centesimas and
        // coincide_patron functions.
        QString sql = QStringLiteral(
            "SELECT trim(A.NOMMUN), B.DISMUN, trim(B.CODSEC), B.CODMES, porcentaje_centesimas(C.VOTPAR, B.VOTTOT - "
            "B.VOTNUL)%1, B.CENELE FROM JNOMMU A, JMESCO B, JMESPA C%2 WHERE A.CODPRO = B.CODPRO AND A.CODMUN = "
            "B.CODMUN AND B.CODPRO = 41 AND B.TIPELE = 5 AND B.DISELE = 1 AND C.CODPAR = ?");
        sql = sql.arg(
            caso.nCodPar2 > 0 ? QStringLiteral(", porcentaje_centesimas(D.VOTPAR, B.VOTTOT - B.VOTNUL)") : QString(),
            caso.nCodPar2 > 0 ? QStringLiteral(", JMESPA D") : QString());
        for (const char* campo : {"TIPELE", "CODPRO", "CODMUN", "DISMUN", "CODSEC", "CODMES"}) {
            sql += QStringLiteral(" AND B.%1 = C.%1").arg(QLatin1String(campo));
            if (caso.nCodPar2 > 0) sql += QStringLiteral(" AND B.%1 = D.%1").arg(QLatin1String(campo));
        }
        platform::Parametros p{caso.nCodPar1};
        if (caso.nCodPar2 > 0) {
            sql += QStringLiteral(" AND D.CODPAR = ?");
            p.push_back(caso.nCodPar2);
        }
        if (caso.nOperador1 > 0) {
            sql += QStringLiteral(" AND porcentaje_centesimas(C.VOTPAR, B.VOTTOT - B.VOTNUL) %1 ?")
                       .arg(QLatin1String(consulta::kOperadores[caso.nOperador1]));
            p.push_back(static_cast<qlonglong>(caso.nValor1));
        }
        if (*caso.sMunicipio) {
            sql += QStringLiteral(" AND coincide_patron(trim(A.NOMMUN), ?)");
            p.push_back(c.sMunicipio);
        }
        QStringList esperado;
        auto rs = motor->OpenRecordset(sql, platform::TipoRecordset::ForwardOnly, p);
        // Share 1, share 2 when a second candidature is chosen, and the census.
        const int nValores = caso.nCodPar2 > 0 ? 3 : 2;
        for (; !rs->EOF_(); rs->MoveNext()) {
            QString fila = QStringLiteral("%1 %2-%3-%4")
                               .arg(rs->Text("trim(A.NOMMUN)"), rs->Field(1).toString(), rs->Field(2).toString(),
                                    rs->Field(3).toString());
            for (int j = 0; j < nValores; ++j)
                fila += QStringLiteral(" %1").arg(rs->Field(4 + j).toDouble(), 0, 'f', 2);
            esperado << fila;
        }
        const QString nombre = QStringLiteral("%1/%2 %3").arg(caso.nCodPar1).arg(caso.nCodPar2).arg(caso.sMunicipio);
        // The count follows the engine's join, so a station joined to two candidature rows counts
        // twice.
        EXPECT_EQ(r.nRegistros, esperado.size()) << nombre.toStdString();
        // Rows tied in the order may come either way: compared as sets, the order apart.
        QStringList ordenado = obtenido;
        ordenado.sort();
        esperado.sort();
        EXPECT_EQ(ordenado, esperado) << nombre.toStdString();
        // Each case must find rows, or empty lists would match for nothing.
        EXPECT_FALSE(esperado.isEmpty()) << nombre.toStdString();
        for (std::size_t i = 1; i < r.aFilas.size(); ++i) {
            const auto& a = r.aFilas[i - 1];
            const auto& b = r.aFilas[i];
            // Row by row, only the name order is checked, with CompararTextos as the comparison.
            EXPECT_LE(platform::CompararTextos(a.NomMun, b.NomMun), 0) << nombre.toStdString();
        }
    }
}

// The stations are read in the order they are stored when that is the order of their key, and
// in key order otherwise: the order they were stored in changes nothing of the result, its
// count, its rows past the limit or its ties. Two municipalities bear one name by the collation
// (a tie in the first order), one station is stored twice, another constituency's stations lie
// among them, and candidature 20 is missing at some stations, doubled at others and keyed with
// another case at others.
TEST_F(ConsultaMesas, ElOrdenDeGuardadoDeLasMesasNoCambiaElResultado) {
    struct Mesa {
        int mun, dis, sec;
        QString mes;
        // A distinct number for each station: for municipality 2, district 1, section 5, letter B
        // it is 2000 + 100 + 10 + 1 = 2111; sec * 2 stays under 100, so no two stations collide.
        int Numero() const { return mun * 1000 + dis * 100 + sec * 2 + (mes == "B"); }
        // Padded to three digits with a trailing space, as the keys are stored: 5 becomes "005 ".
        QString Seccion() const { return QStringLiteral("%1 ").arg(sec, 3, 10, QLatin1Char('0')); }
    };
    std::vector<Mesa> enOrden;
    // 4 × 2 × 30 × 2 = 480 stations in key order.
    for (int mun = 1; mun <= 4; ++mun)
        for (int dis = 1; dis <= 2; ++dis)
            for (int sec = 1; sec <= 30; ++sec)
                for (const char* mes : {"A", "B"}) enOrden.push_back({mun, dis, sec, QLatin1String(mes)});
    // The station at index 130 is stored a second time, right after itself, making 481.
    enOrden.insert(enOrden.begin() + 130, enOrden[130]);
    std::vector<Mesa> primeraAlFinal = enOrden;
    std::rotate(primeraAlFinal.begin(), primeraAlFinal.begin() + 1, primeraAlFinal.end());
    // Three storage orders: key order, reversed, and with the first station moved to the end.
    const std::vector<Mesa> ordenes[] = {enOrden, {enOrden.rbegin(), enOrden.rend()}, primeraAlFinal};

    auto* motor = App().oBaseDatos->Motor();
    std::vector<QStringList> resultados;
    for (const std::vector<Mesa>& mesas : ordenes) {
        motor->BeginTrans();
        // Osuna and OSUNA are equal under the collation; Mijas is in another province.
        motor->ExecuteScript(QString::fromUtf8(
            "DELETE FROM JMESCO; DELETE FROM JMESPA; DELETE FROM JNOMMU;"
            "INSERT INTO JNOMMU (CODPRO, CODMUN, NOMMUN) VALUES (41, 1, 'Osuna'), (41, 2, 'Écija'), (41, 3, 'OSUNA'),"
            " (41, 4, 'Alcalá'), (29, 1, 'Mijas');"));
        for (const Mesa& m : mesas) {
            const int i = m.Numero();
            motor->Execute(
                "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, CENELE, CERTIF, VOTTOT, "
                "VOTNUL, VOTBLA) VALUES (5, 41, ?, ?, ?, ?, ?, ?, 0, ?, 1, 2)",
                {m.mun, m.dis, m.Seccion(), m.mes, m.sec % 7 == 0 ? 2 : 1, 300 + i % 97, 100 + i % 53});
        }
        // Candidature rows are always written in key order, whatever order the stations were
        // stored in.
        for (const Mesa& m : enOrden) {
            const int i = m.Numero();
            // The copy sits right after its original, so comparing with the previous element's
            // number finds it; (&m)[-1] is that element.
            if (&m != &enOrden.front() && (&m)[-1].Numero() == i) continue;  // the station stored twice
            motor->Execute(
                "INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, CODPAR, VOTPAR) "
                "VALUES (5, 41, ?, ?, ?, ?, 10, ?)",
                {m.mun, m.dis, m.Seccion(), m.mes, 10 + i % 41});
            // Candidature 20 has no row where the number is a multiple of 11, two where it is a
            // multiple of 13 (and not of 11), and one otherwise; at multiples of 17 its letter is
            // lowercase.
            const int veces = i % 11 == 0 ? 0 : i % 13 == 0 ? 2 : 1;
            for (int v = 0; v < veces; ++v)
                motor->Execute(
                    "INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, CODPAR, VOTPAR) "
                    "VALUES (5, 41, ?, ?, ?, ?, 20, ?)",
                    {m.mun, m.dis, m.Seccion(), i % 17 == 0 ? m.mes.toLower() : m.mes, 5 + (i + v) % 23});
        }
        motor->CommitTrans();

        QStringList filas;
        struct Caso {
            const char* sMunicipio;
            int nCodPar1, nCodPar2, nOperador1;
        };
        for (const Caso& caso : {Caso{"", 0, 0, 0}, Caso{"", 10, 20, 0}, Caso{"", 20, 10, kMayor},
                                 Caso{"osuna", 10, 20, 0}, Caso{"osuna", 0, 0, 0}}) {
            Criterios c = Base();
            c.sMunicipio = QLatin1String(caso.sMunicipio);
            c.nCodPar1 = caso.nCodPar1;
            c.nCodPar2 = caso.nCodPar2;
            // Only the case with an operator gets a condition, >10 on candidature 1's share.
            Condicion(c, 0, caso.nOperador1, 10);
            for (auto& cond : c.aCondiciones) cond.bVerValor = caso.nCodPar1 > 0;
            const Resultado r = Consultar(c);
            // Every case matches more than 200 stations, so the limit always applies.
            EXPECT_EQ(r.aFilas.size(), 200u);
            // The total goes into the text too, so the counts are compared across storage orders.
            filas << QStringLiteral("%1 de %2").arg(caso.sMunicipio).arg(r.nRegistros);
            for (const consulta::Fila& f : r.aFilas) {
                QString fila = QStringList{f.NomMun, f.CodMun, f.DisMun, f.CodSec, f.CodMes}.join(',');
                // Seventeen significant digits, so any difference in a value shows.
                for (double v : f.aValores) fila += QStringLiteral(",%1").arg(v, 0, 'g', 17);
                filas << fila;
            }
        }
        resultados.push_back(filas);
    }
    // 481 stations stored, 64 of them in constituency 2.
    EXPECT_EQ(resultados[0].at(0), " de 417");
    // Osuna and OSUNA tie by name: their stations interleave by key, Osuna's first (read first).
    Criterios c = Base();
    c.sMunicipio = "osuna";
    Resultado r = Consultar(c);
    // Osuna and OSUNA have 120 stations each, minus 16 each in constituency 2: 208.
    EXPECT_EQ(r.nRegistros, 208);
    // Only the first four rows are needed to see the interleaving.
    r.aFilas.resize(4);
    EXPECT_EQ(Claves(r), "Osuna 1-001-A|OSUNA 1-001-A|Osuna 1-001-B|OSUNA 1-001-B");
    // All three storage orders give the same text, line for line.
    EXPECT_EQ(resultados[1], resultados[0]) << "al revés";
    EXPECT_EQ(resultados[2], resultados[0]) << "la primera al final";
}

TEST_F(ConsultaMesas, UnFalloDaSuNumeroYNingunaFila) {
    // Without JMESPA the join on candidature 10 cannot run.
    App().oBaseDatos->Motor()->ExecuteScript("DROP TABLE JMESPA;");
    Criterios c = Base();
    c.nCodPar1 = 10;
    Resultado r;
    r.nRegistros = 7;
    QString sError;
    EXPECT_NE(App().oBaseDatos->DameConsultaMesas(c, r, sError), 0);
    EXPECT_TRUE(sError.contains("JMESPA")) << sError.toStdString();
    // The count set to 7 beforehand is reset to 0 on failure.
    EXPECT_EQ(r.nRegistros, 0);
    EXPECT_TRUE(r.aFilas.empty());
}

}  // namespace
