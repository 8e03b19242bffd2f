// Official results: the 2018 Andalusian Parliament election summed from its polling stations,
// and every Congress constituency from 1977 to 2019, through the members of the program.
#include "database/Escenario.h"

#include <QFile>
#include <QTextStream>

#include <set>

namespace {

// Reads one data file from the sources' tests/database/data folder and returns its lines, dropping
// empty ones and those starting with '#'. A file that cannot be opened throws std::runtime_error,
// so the test fails instead of running on no data.
QStringList LeerDatos(const QString& nombre) {
    QFile f(CarpetaFuentes() + "tests/database/data/" + nombre);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("faltan los datos " + nombre.toStdString());
    QStringList lineas;
    QTextStream in(&f);
    while (!in.atEnd()) {
        QString l = in.readLine();
        if (!l.isEmpty() && !l.startsWith('#')) lineas << l;
    }
    return lineas;
}

// Splits on spaces, skipping runs of them, and converts each token with QString::toInt, which
// gives 0 for a token that is not a number; for example "12  0 7" becomes {12, 0, 7}.
std::vector<int> Numeros(const QString& texto) {
    std::vector<int> r;
    for (const QString& n : texto.split(' ', Qt::SkipEmptyParts)) r.push_back(n.toInt());
    return r;
}

// --- Andalusia 2018 -----------------------------------------------------------------------

struct MesaAndalucia {
    // One polling station, filled from an M line in member order: municipality, district, section,
    // station letter, census, certificates, corrected certificates, votele, votint, total voters,
    // null votes, blank votes and the vote list.
    int mun, distrito;
    QString seccion, letra;
    int censo, certif, cercor, votele, votint, vottot, nulos, blancos;
    // Votes per candidature, indexed like the province's candidaturas.
    std::vector<int> votos;
};

struct ProvinciaAndalucia {
    // One P line: code, name, seats and the published province figures. votosPublicados and mesas
    // start empty and are filled by the V and M lines that follow it.
    int codigo;
    QString nombre;
    int escanos;
    int censo, certif, cercor, vottot, nulos, blancos, validos, votosCandidaturas;
    std::vector<int> candidaturas;  // codes in the column order of the stations
    // Parallel to candidaturas: entry i is the published vote of candidaturas[i], and both
    // CargarProvincias and the summing test read it by that same index.
    std::vector<int> votosPublicados;
    std::vector<MesaAndalucia> mesas;
};

struct Andalucia {
    // Acronym by candidature code, from the C lines; provinces are kept in file order.
    std::map<int, QString> siglas;
    std::vector<ProvinciaAndalucia> provincias;
};

// Parses andalucia2018.txt on the first call only, into a function-local static that every later
// call returns. The kind of a line is its first ';' field. V and M lines attach to the most
// recently read P line, so the file must give each province's header before its published votes
// and stations.
const Andalucia& DatosAndalucia() {
    static const Andalucia datos = [] {
        Andalucia a;
        for (const QString& l : LeerDatos("andalucia2018.txt")) {
            const QStringList c = l.split(';');
            if (c[0] == "C") {
                a.siglas[c[1].toInt()] = c[2];
            } else if (c[0] == "P") {
                // The brace list follows the member order of ProvinciaAndalucia and ends with
                // empty votosPublicados and mesas.
                a.provincias.push_back({c[1].toInt(),
                                        c[2],
                                        c[3].toInt(),
                                        c[4].toInt(),
                                        c[5].toInt(),
                                        c[6].toInt(),
                                        c[7].toInt(),
                                        c[8].toInt(),
                                        c[9].toInt(),
                                        c[10].toInt(),
                                        c[11].toInt(),
                                        Numeros(c[12]),
                                        {},
                                        {}});
            } else if (c[0] == "V") {
                // Only the third field is read; it replaces the vote list of the current province.
                a.provincias.back().votosPublicados = Numeros(c[2]);
            } else if (c[0] == "M") {
                // Fields 1 to 13 map onto MesaAndalucia's members in declaration order, the last
                // one being the space-separated votes.
                a.provincias.back().mesas.push_back({c[1].toInt(), c[2].toInt(), c[3], c[4], c[5].toInt(), c[6].toInt(),
                                                     c[7].toInt(), c[8].toInt(), c[9].toInt(), c[10].toInt(),
                                                     c[11].toInt(), c[12].toInt(), Numeros(c[13])});
            }
        }
        return a;
    }();
    return datos;
}

class Andalucia2018 : public Escenario {
protected:
    // The board of every province: control row, constituency row and its candidature lines.
    void CargarProvincias(bool conTotalesPublicados) {
        const Andalucia& a = DatosAndalucia();
        ASSERT_EQ(bd->AbrirTransaccion(), 0);
        for (const auto& [codigo, s] : a.siglas) Siglas(codigo, s);
        for (const ProvinciaAndalucia& p : a.provincias) {
            bd->Provincia = p.codigo;
            Contr(5, 3);
            // With conTotalesPublicados false, the constituency row and every candidature line
            // start at 0 votes, so only the station summing can produce the published figures.
            // With true, they hold the published valid and candidature votes for a direct D'Hondt
            // run.
            Total(5, 1, p.escanos, conTotalesPublicados ? p.validos : 0, 0, "S");
            // Lines are written in candidaturas order, so votosPublicados[i] goes with
            // candidaturas[i].
            for (size_t i = 0; i < p.candidaturas.size(); ++i)
                Partidos(5, 1,
                         {{.codpar = p.candidaturas[i], .votos = conTotalesPublicados ? p.votosPublicados[i] : 0}});
        }
        ASSERT_EQ(bd->GuardarTransaccion(), 0);
    }
    // Every polling station and municipality, as the result files would load them.
    void CargarMesas() {
        // Writes stations and municipalities straight through the engine in one
        // BeginTrans/CommitTrans, not through the board's own transaction calls.
        platform::Database& db = *bd->Motor();
        db.BeginTrans();
        for (const ProvinciaAndalucia& p : DatosAndalucia().provincias) {
            // Distinct municipalities of the province: a municipality has many stations but must
            // get only one JMUNCO row and one set of JMUNPA lines.
            std::set<int> municipios;
            for (const MesaAndalucia& m : p.mesas) {
                // Placeholders bind in the order CODPRO, CODMUN, DISMUN, CODSEC, CODMES, CENELE,
                // CERTIF, CERCOR, VOTTOT, VOTELE, VOTINT, VOTBLA, VOTNUL. The section goes to
                // CODSEC and the letter to CODMES, and every station is put in constituency 1 with
                // state 'R'.
                db.Execute(
                    "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, PARJUD, ESTADO, "
                    "CODERR, CENELE, CERTIF, CERCOR, VOTTOT, VOTELE, VOTINT, VOTBLA, VOTNUL) "
                    "VALUES (5, ?, ?, ?, ?, ?, 1, 0, 'R', 0, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {p.codigo, m.mun, m.distrito, m.seccion, m.letra, m.censo, m.certif, m.cercor, m.vottot, m.votele,
                     m.votint, m.blancos, m.nulos});
                // One JMESPA line per vote column. ORDPRE is the 1-based column position, so
                // column 0 of a station becomes ORDPRE 1 with CODPAR candidaturas[0].
                for (size_t i = 0; i < m.votos.size(); ++i)
                    db.Execute(
                        "INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ORDPRE, CODPAR, AGREST, "
                        "ORDCAN, VOTPAR) VALUES (5, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)",
                        {p.codigo, m.mun, m.distrito, m.seccion, m.letra, static_cast<int>(i + 1), p.candidaturas[i],
                         m.votos[i]});
                municipios.insert(m.mun);
            }
            for (int mun : municipios) {
                // Each municipality row starts with SWDHON 'S', CODCOM 1, constituency 1 and
                // CANELE 0.
                db.Execute(
                    "INSERT INTO JMUNCO (TIPELE, CODCOM, CODPRO, CODMUN, DISELE, COMARC, PARJUD, SWDHON, CANELE) "
                    "VALUES (5, 1, ?, ?, 1, 0, 0, 'S', 0)",
                    {p.codigo, mun});
                // Candidature lines start at 0 votes. AGRPRO and AGRCOM are set to the
                // candidature's own code, so each line is gathered under itself.
                for (size_t i = 0; i < p.candidaturas.size(); ++i)
                    db.Execute(
                        "INSERT INTO JMUNPA (TIPELE, CODCOM, CODPRO, CODMUN, ORDPRE, CODPAR, ORDCAN, AGRPRO, AGRCOM, "
                        "AGREST, VOTPAR, CANPAR) VALUES (5, 1, ?, ?, ?, ?, 0, ?, ?, 0, 0, 0)",
                        {p.codigo, mun, static_cast<int>(i + 1), p.candidaturas[i], p.candidaturas[i],
                         p.candidaturas[i]});
            }
        }
        db.CommitTrans();
    }
    // Seats by acronym, over the provinces given (all when empty).
    std::map<QString, int> EscanosPorSiglas(const std::set<int>& provincias = {}) {
        std::map<QString, int> r;
        auto rs = bd->Motor()->OpenRecordset(
            "SELECT T.CODPRO, P.SIGLAS, T.CANPAR FROM JTOTPA T JOIN JPARTI P ON P.CODPAR = T.CODPAR "
            "WHERE T.CANPAR <> 0",
            TipoRecordset::ForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext())
            if (provincias.empty() || provincias.count(static_cast<int>(rs->Int("CODPRO"))))
                r[rs->Text("SIGLAS")] += static_cast<int>(rs->Int("CANPAR"));
        return r;
    }
    // Over all provinces the seats must come to 33 + 26 + 21 + 17 + 12 = 109. Provinces 4, 11 and
    // 41 must add up to 12, 15 and 18 seats, split as published.
    void ComprobarEscanosPublicados() {
        using Escanos = std::map<QString, int>;
        const QString psoe = "PSOE-A", pp = "PP", cs = "Cs", aa = "ADELANTE ANDALUCÍA", vox = "VOX";
        EXPECT_EQ(EscanosPorSiglas(), (Escanos{{psoe, 33}, {pp, 26}, {cs, 21}, {aa, 17}, {vox, 12}}));
        EXPECT_EQ(EscanosPorSiglas({4}), (Escanos{{pp, 4}, {psoe, 3}, {vox, 2}, {cs, 2}, {aa, 1}}));
        EXPECT_EQ(EscanosPorSiglas({11}), (Escanos{{psoe, 4}, {cs, 3}, {aa, 3}, {pp, 3}, {vox, 2}}));
        EXPECT_EQ(EscanosPorSiglas({41}), (Escanos{{psoe, 6}, {aa, 4}, {cs, 3}, {pp, 3}, {vox, 2}}));
        EXPECT_EQ(AvisosDeEmpate(), 0);
    }
};

// Published valid and candidature votes go straight into D'Hondt, one province at a time;
// streaming the name labels a failing province.
TEST_F(Andalucia2018, RepartoSobreLosTotalesPublicados) {
    CargarProvincias(true);
    for (const ProvinciaAndalucia& p : DatosAndalucia().provincias) {
        bd->Provincia = p.codigo;
        ASSERT_TRUE(bd->RepestaDHont(5, 1)) << p.nombre.toStdString();
    }
    ComprobarEscanosPublicados();
}

// Builds everything from the stations and compares each province's row with the published figures.
// App().nTipEleSel is set to 5 before summing. Municipalities are summed first, then each
// constituency with seats.
TEST_F(Andalucia2018, SumaDeLasMesasYRepartoAl3PorCiento) {
    CargarProvincias(false);
    CargarMesas();
    App().nTipEleSel = 5;
    for (const ProvinciaAndalucia& p : DatosAndalucia().provincias) {
        SCOPED_TRACE(p.nombre.toStdString());
        bd->Provincia = p.codigo;
        std::set<int> municipios;
        for (const MesaAndalucia& m : p.mesas) municipios.insert(m.mun);
        for (int mun : municipios) ASSERT_TRUE(bd->ActualizarMunicipio(5, mun, false, 0)) << mun;
        ASSERT_TRUE(bd->ActualizarCircunscripcion(5, 1, true));

        auto rs = bd->Motor()->OpenRecordset("SELECT * FROM JTOTCO WHERE TIPELE = 5 AND CODPRO = ? AND DISELE = 1",
                                             TipoRecordset::ForwardOnly, {p.codigo});
        EXPECT_EQ(rs->Int("CENELE"), p.censo);
        EXPECT_EQ(rs->Int("CERTIF"), p.certif);
        EXPECT_EQ(rs->Int("VOTTOT"), p.vottot);
        EXPECT_EQ(rs->Int("VOTNUL"), p.nulos);
        EXPECT_EQ(rs->Int("VOTBLA"), p.blancos);
        EXPECT_EQ(rs->Int("VOTCAN"), p.votosCandidaturas);
        // Abstention is census plus certificates less voters; for example 1000 + 10 − 700 = 310.
        EXPECT_EQ(rs->Int("ABSTEN"), p.censo + p.certif - p.vottot);
        // Valid votes are blank plus candidature votes; one station of Córdoba (21, 9-018 -B) has
        // 17 more of these than voters less null votes, so its province differs from the published 382,525.
        EXPECT_EQ(rs->Int("VOTVAL"), p.blancos + p.votosCandidaturas);
        // Only province 14 may differ from its published valid votes, and by exactly 17.
        EXPECT_EQ(rs->Int("VOTVAL") - p.validos, p.codigo == 14 ? 17 : 0);
        // The constituency row was loaded with 'S', and summing must leave it 'N'.
        EXPECT_EQ(rs->Text("SWDHON"), "N");
        // The summed votes of each candidature must equal the published figure, line by line.
        for (size_t i = 0; i < p.candidaturas.size(); ++i)
            EXPECT_EQ(Valor("SELECT VOTPAR FROM JTOTPA WHERE CODPRO = ? AND CODPAR = ?", {p.codigo, p.candidaturas[i]})
                          .toInt(),
                      p.votosPublicados[i]);
    }
    EXPECT_FALSE(bd->HayMesasSinSumar(5));
    ComprobarEscanosPublicados();
    // PACMA stays below 3 % in Cádiz, Málaga and Sevilla, so it has no quotient there.
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM JCOCIEN C JOIN JPARTI P ON P.CODPAR = C.CODPAR WHERE P.SIGLAS = 'PACMA'"),
              0);
}

// --- Congress 1977-2019 -------------------------------------------------------------------

struct ProvinciaCongreso {
    // One constituency of one Congress election: its code, seats and valid votes.
    int codigo, escanos, validos;
    std::map<int, std::pair<int, int>> candidaturas;  // code -> votes, official seats
};

class Congreso : public Escenario {};

// congreso.txt holds E lines, each opening an election named by its second field. Any line whose
// first field is not E is a constituency of the latest election:
// code;seats;valid;code:votes:seats, with those triples separated by spaces.
TEST_F(Congreso, EscanosDeLasElecciones1977a2019) {
    std::vector<std::pair<QString, std::vector<ProvinciaCongreso>>> elecciones;
    for (const QString& l : LeerDatos("congreso.txt")) {
        const QStringList c = l.split(';');
        if (c[0] == "E") {
            elecciones.push_back({c[1], {}});
            continue;
        }
        ProvinciaCongreso p{c[1].toInt(), c[2].toInt(), c[3].toInt(), {}};
        for (const QString& t : c[4].split(' ', Qt::SkipEmptyParts)) {
            const QStringList v = t.split(':');
            p.candidaturas[v[0].toInt()] = {v[1].toInt(), v[2].toInt()};
        }
        elecciones.back().second.push_back(p);
    }
    // Thirteen elections are expected.
    ASSERT_EQ(elecciones.size(), 13u);

    int circunscripciones = 0;
    std::map<QString, std::map<int, int>> distintas;  // "date province" -> seats the quotients give
    for (const auto& [fecha, provincias] : elecciones) {
        ASSERT_EQ(bd->AbrirTransaccion(), 0);
        // Province codes repeat from one election to the next, so the previous election's control,
        // total and quotient rows are deleted inside the same transaction before the next election
        // is loaded.
        for (const char* t : {"JCONTR", "JTOTCO", "JTOTPA", "JCOCIEN"}) Sql(QString("DELETE FROM ") + t);
        for (const ProvinciaCongreso& p : provincias) {
            bd->Provincia = p.codigo;
            Contr(2, 3);
            Total(2, 1, p.escanos, p.validos);
            std::vector<FilaPartido> filas;
            // Iterating the map puts lines in ascending candidature code. Only the votes are
            // loaded; the official seats stay in memory for the comparison.
            for (const auto& [codigo, vs] : p.candidaturas) filas.push_back({.codpar = codigo, .votos = vs.first});
            Partidos(2, 1, filas);
        }
        ASSERT_EQ(bd->GuardarTransaccion(), 0);
        for (const ProvinciaCongreso& p : provincias) {
            bd->Provincia = p.codigo;
            ASSERT_TRUE(bd->RepestaDHont(2, 1)) << fecha.toStdString() << " " << p.codigo;
            ++circunscripciones;
            std::map<int, int> oficiales, calculados;
            // Zero-seat entries are dropped on both sides, so the maps compare only who wins
            // seats. For example, official {87:5, 78:2} and computed {87:5, 78:1, 9:1} differ.
            for (const auto& [codigo, vs] : p.candidaturas)
                if (vs.second) oficiales[codigo] = vs.second;
            for (const auto& [codigo, n] : Escanos(2, 1))
                if (n) calculados[codigo] = n;
            // A mismatch is kept with its computed seats under the key "date code", such as
            // "1977-06-15 38".
            if (calculados != oficiales) distintas[fecha + " " + QString::number(p.codigo)] = calculados;
        }
    }
    // The number of constituency runs summed over all 13 elections.
    EXPECT_EQ(circunscripciones, 676);
    // The one known anomaly of the 1977 file: Santa Cruz de Tenerife gives UCD 5 and PSOE 2 where
    // the quotients give UCD 5, PSOE 1 and AP 1.
    EXPECT_EQ(distintas, (std::map<QString, std::map<int, int>>{{"1977-06-15 38", {{87, 5}, {78, 1}, {9, 1}}}}));
    EXPECT_EQ(AvisosDeEmpate(), 0);
}

}  // namespace
