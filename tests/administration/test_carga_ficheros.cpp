// The load of a whole set of result files: what it replaces and what it keeps, the quotients
// it rebuilds, the working selection and language it leaves, and a set that it refuses.
#include "JuntaPrueba.h"

#include "administration/FicherosResultado.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "support/DiscoLleno.h"
#include "support/DiscoPequeno.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace modFicherosDat;

// Each of the eleven stems names a table of the board and the .DAT file of the same stem in a set,
// so one list drives both the comparison of tables and the reading of files.
const QStringList kStems = {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO",
                            "JMESPA", "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA"};

// Runs each piece of `sql` between ';' as its own statement; empty pieces, such as the one after a
// trailing ';', are skipped, so a ';' inside a quoted literal would split that statement.
void EjecutarEn(const QString& base, const QString& sql) {
    auto db = platform::Database::Open(base, false, false);
    for (const QString& s : sql.split(';', Qt::SkipEmptyParts)) db->Execute(s);
}

// Reads the single value that `sql` yields and turns it into an int, so counts and sums from two
// queries compare as numbers.
int Contar(const QString& base, const QString& sql, const platform::Parametros& p = {}) {
    return Valor(base, sql, p).toInt();
}

// Hecha when the loader returns true, Rechazada when it returns false, Terminada when it throws
// ProgramaTerminado.
enum class Carga { Hecha, Rechazada, Terminada };

// Lets gtest print a Carga by name when an EXPECT_EQ on it fails.
std::ostream& operator<<(std::ostream& os, Carga c) {
    return os << (c == Carga::Hecha ? "hecha" : c == Carga::Rechazada ? "rechazada" : "programa terminado");
}

// Loads the set of `carpeta` into the open board.
Carga Resultado(const QString& carpeta) {
    // The loader takes its folder from the application state, so the folder must be set before
    // each call.
    App().sRutaFicheros = carpeta;
    try {
        return CargarDatosDesdeFicheros(nullptr) ? Carga::Hecha : Carga::Rechazada;
    } catch (const ProgramaTerminado&) {
        // The failure that ends the program becomes a value to compare, instead of unwinding out
        // of the test.
        return Carga::Terminada;
    }
}

// True when the set was loaded.
bool Cargar(const QString& carpeta) { return Resultado(carpeta) == Carga::Hecha; }

// Writes the set of the Sevilla demo, loads it into another board that already holds a member row
// and a foreign selection, and checks tables, selection, database state and load window.
TEST(CargaFicheros, ElConjuntoDeUnaBaseRellenaOtraIgual) {
    QTemporaryDir fuera;
    const QString carpeta = fuera.path() + "/sevilla/";
    QDir().mkpath(carpeta);
    // Rows of each table as generated, taken while the demo board is open; the inner scope closes
    // that board before the second one exists.
    std::map<QString, QStringList> antes;
    {
        auto sevilla = JuntaPrueba::Sevilla();
        sevilla->Abrir();
        App().sRutaFicheros = carpeta;
        GenerarFicheros(nullptr);
        for (const QString& t : kStems) antes[t] = Filas(sevilla->base(), t);
    }

    // A board of community 1 and province 41, like the set's, so the province check lets the load
    // through.
    JuntaPrueba junta(1, 41);
    // A member row the set does not hold: after the load JMIEMBROSACTA must be empty, so the load
    // empties it too.
    EjecutarEn(junta.base(),
               "INSERT INTO JMIEMBROSACTA (TIPELE, DISELE, CODMUN, TIPACTA, TIPMIEMBRO, ORDEN, NOMBRE) "
               "VALUES (5, 1, 0, 0, 1, 1, 'Vocal de otra carga')");
    junta.Abrir();
    // A type and constituency that the set does not hold; the load must replace them with 5 and 1.
    App().nTipEleSel = 9;
    App().nDisEleSel = 7;
    ASSERT_TRUE(Cargar(carpeta));

    for (const QString& t : kStems) EXPECT_EQ(Filas(junta.base(), t), antes[t]) << t.toStdString();
    EXPECT_EQ(Filas(junta.base(), "JMIEMBROSACTA"), QStringList());
    // The seats are those of the file, row by row.
    QStringList escanosFichero, escanosBase;
    // Each file value is trimmed and read as a number before being written back, so padding in the
    // fixed-width field does not spoil the comparison with the stored integer.
    for (const QByteArray& r : Registros(carpeta, "JTOTPA"))
        escanosFichero << QString::number(Campo(r, "JTOTPA", "CANPAR").trimmed().toInt());
    auto db = platform::Database::Open(junta.base(), false, true);
    // Ordered by rowid, so rows are compared in the order they were inserted, which is the order
    // of the file's records.
    for (auto rs = db->OpenRecordset("SELECT CANPAR FROM JTOTPA ORDER BY rowid", platform::TipoRecordset::ForwardOnly);
         !rs->EOF_(); rs->MoveNext())
        escanosBase << QString::number(rs->Int("CANPAR"));
    EXPECT_EQ(escanosBase, escanosFichero);
    // The quotients are not in any file; a non-empty JCOCIEN shows the load computed them.
    EXPECT_GT(Contar(junta.base(), "SELECT COUNT(*) FROM JCOCIEN"), 0);

    EXPECT_EQ(App().nTipEleSel, 5);
    EXPECT_EQ(App().nDisEleSel, 1);
    EXPECT_EQ(App().aElecciones.size(), 1);
    // The database must still be open, with no transaction left, and pass SQLite's integrity
    // check.
    EXPECT_EQ(App().sTipoDato, junta.bd().TipoDato());
    EXPECT_TRUE(junta.bd().Abierta());
    EXPECT_FALSE(junta.bd().TransaccionAbierta());
    EXPECT_EQ(Valor(junta.base(), "PRAGMA integrity_check").toString(), "ok");

    // The window showed the three stages and is closed.
    const VentanaRegistro& v = *junta.carga;
    EXPECT_EQ(v.Lineas({"Titulo"}), QStringList{"Titulo: " + Msg(321)});
    EXPECT_TRUE(v.lineas.contains("Paso: " + Msg(458)));
    EXPECT_TRUE(v.lineas.contains("Paso: " + Msg(308)));
    // The step for loading JCONTR comes right after the title, with nothing shown between them.
    EXPECT_EQ(v.lineas.indexOf("Paso: " + modFunciones::DameDescripcionFichero("JCONTR", 1)),
              1 + v.lineas.indexOf("Titulo: " + Msg(321)));
    EXPECT_FALSE(v.abierta);
    EXPECT_TRUE(junta.mensajes().empty());
}

// Community 9 leads the load to set the language to 2 and reload the texts, so message 120 read
// before the load in language 1 differs afterwards.
TEST(CargaFicheros, LaCargaDevuelveElIdiomaDeLaComunidad) {
    JuntaPrueba junta(9, 8);
    generador::ProvinciaSintetica p;
    p.comunidad = 9;
    const QString carpeta = junta.Generar("catalunya", p);
    junta.Abrir();
    App().nIdioma = 1;
    ASSERT_EQ(junta.bd().CargarMensajes(), 0);
    const QString castellano = Msg(120);
    ASSERT_TRUE(Cargar(carpeta));
    EXPECT_EQ(App().nIdioma, 2);
    EXPECT_EQ(App().nIdioma, App().nIdiomaRegional);
    EXPECT_NE(Msg(120), castellano);
}

// Each row: a generated set altered by `ajustar`, the rows that must hold after the load.
TEST(CargaFicheros, CocientesTotalesYActasSegunElConjunto) {
    // `ajustar` changes the generated files and may write to the closed board; `comprobar` reads
    // the board after a load that must succeed without messages.
    struct Caso {
        const char* nombre;
        generador::ProvinciaSintetica p;
        std::function<void(const QString& carpeta, const QString& base)> ajustar;
        std::function<void(const QString& base)> comprobar;
    };
    // A municipal set (type 4) with one constituency, for the INDMUN case.
    auto municipal = [] {
        generador::ProvinciaSintetica p;
        p.tipele = 4;
        p.circunscripciones = 1;
        return p;
    }();
    auto unaFila = [] {
        generador::ProvinciaSintetica p;
        p.circunscripciones = 1;
        return p;
    }();
    // Community 18 with both total files empty: the load must build JTOTCO and JTOTPA from the
    // municipalities.
    auto region18 = [] {
        generador::ProvinciaSintetica p;
        p.comunidad = 18;
        p.tablasVacias = {"JTOTCO", "JTOTPA"};
        return p;
    }();
    const Caso casos[] = {
        {"municipales: sólo los municipios con INDMUN S o s", municipal,
         [](const QString& c, const QString&) {
             // CANELE set to "011" on every municipality and INDMUN cleared to "N", then "S" for
             // municipality 2 and lowercase "s" for 4; the quotients must cover exactly 2 and 4,
             // so lowercase counts too.
             Parchear(c, "JMUNCO", "CANELE", "011");
             Parchear(c, "JNOMMU", "INDMUN", "N");
             Parchear(c, "JNOMMU", "INDMUN", "S",
                      [](const QByteArray& r) { return Campo(r, "JNOMMU", "CODMUN").toInt() == 2; });
             Parchear(c, "JNOMMU", "INDMUN", "s",
                      [](const QByteArray& r) { return Campo(r, "JNOMMU", "CODMUN").toInt() == 4; });
         },
         [](const QString& b) {
             EXPECT_EQ(Filas(b, "(SELECT DISTINCT CODMUN FROM JCOCIEN)"), (QStringList{"2", "4"}));
         }},
        {"una sola fila de totales: cocientes de su DISELE 0", unaFila,
         [](const QString& c, const QString&) {
             // Only the DISELE 0 rows of both total files are kept, leaving one row each.
             Filtrar(c, "JTOTCO", [](const QByteArray& r) { return Campo(r, "JTOTCO", "DISELE").toInt() == 0; });
             Filtrar(c, "JTOTPA", [](const QByteArray& r) { return Campo(r, "JTOTPA", "DISELE").toInt() == 0; });
         },
         [](const QString& b) { EXPECT_EQ(Filas(b, "(SELECT DISTINCT DISELE FROM JCOCIEN)"), QStringList{"0"}); }},
        {"varias filas: ningún cociente para DISELE 0",
         {},
         [](const QString&, const QString&) {},
         [](const QString& b) {
             // The default set has totals for DISELE 0, 1 and 2; with several rows no quotient is
             // made for 0.
             EXPECT_EQ(Filas(b, "(SELECT DISTINCT DISELE FROM JCOCIEN)"), (QStringList{"1", "2"}));
         }},
        {"sin INDHON S: ningún cociente, tampoco los de la junta anterior",
         {},
         [](const QString& c, const QString& b) {
             // With INDHON "N" no quotient is made, and the row inserted beforehand shows that the
             // emptying also removes the previous board's quotients.
             Parchear(c, "JCONTR", "INDHON", "N");
             EjecutarEn(b, "INSERT INTO JCOCIEN VALUES (5, 8, 0, 1, 107, 1, 123.5, 247, 1)");
         },
         [](const QString& b) { EXPECT_EQ(Filas(b, "JCOCIEN"), QStringList()); }},
        {"con INDHON S: sólo los cocientes de la junta nueva",
         {},
         [](const QString&, const QString& b) {
             // DISELE 7 does not exist in the set, so a leftover row would appear as a 7 in the
             // result.
             EjecutarEn(b, "INSERT INTO JCOCIEN VALUES (5, 8, 0, 7, 107, 1, 123.5, 247, 1)");
         },
         [](const QString& b) {
             EXPECT_EQ(Filas(b, "(SELECT DISTINCT DISELE FROM JCOCIEN)"), (QStringList{"1", "2"}));
         }},
        {"comunidad 18: totales desde los municipios y una acta por fila de JTOTCO", region18,
         [](const QString&, const QString&) {},
         [](const QString& b) {
             EXPECT_GT(Contar(b, "SELECT COUNT(*) FROM JTOTCO"), 0);
             EXPECT_GT(Contar(b, "SELECT COUNT(*) FROM JTOTPA"), 0);
             // The built constituency total equals the sum of its municipalities, e.g.
             // municipalities of 120 and 80 votes give 200.
             EXPECT_EQ(Contar(b, "SELECT SUM(VOTCAN) FROM JTOTCO WHERE DISELE = 1 AND COMARC = 0"),
                       Contar(b, "SELECT SUM(VOTCAN) FROM JMUNCO WHERE DISELE = 1"));
             // One JACTA row for each JTOTCO row, with TIPACTA and CODMUN both 0.
             EXPECT_EQ(Filas(b, "(SELECT TIPELE, DISELE, TIPACTA, CODMUN FROM JACTA)"),
                       Filas(b, "(SELECT TIPELE, DISELE, 0 AS TIPACTA, 0 AS CODMUN FROM JTOTCO)"));
         }},
        {"JACTA llena por la carga: nada más",
         {},
         [](const QString&, const QString&) {},
         [](const QString& b) {
             EXPECT_EQ(Contar(b, "SELECT COUNT(*) FROM JACTA"), Contar(b, "SELECT COUNT(*) FROM JTOTCO"));
         }},
    };
    // Each case gets a fresh board with the community and province of its generator, so no case
    // sees another's rows.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        JuntaPrueba junta(c.p.comunidad, c.p.provincia);
        const QString carpeta = junta.Generar("conjunto", c.p);
        // Runs before the board is opened, so its writes are present when the load starts.
        c.ajustar(carpeta, junta.base());
        junta.Abrir();
        ASSERT_TRUE(Cargar(carpeta));
        EXPECT_TRUE(junta.mensajes().empty());
        c.comprobar(junta.base());
    }
}

// A set that fails its check or a reader is refused before anything is touched: the message
// (the file and record when the check names them), the board exactly as it was, its database
// open and the program going on.
TEST(CargaFicheros, UnConjuntoRechazadoDejaLaBaseComoEstaba) {
    // `estropear` damages the newly generated set; `comprobar` receives the messages shown by the
    // refused load.
    struct Caso {
        const char* nombre;
        std::function<void(const QString& carpeta)> estropear;
        std::function<void(const std::vector<MensajeMostrado>&)> comprobar;
    };
    const Caso casos[] = {
        {"JMESPA.DAT cortado",
         [](const QString& c) {
             // Dropping the last 17 bytes leaves a file whose size no longer fits whole records;
             // the message has no file or record line.
             QByteArray d = LeerFichero(c + "JMESPA.DAT");
             d.chop(17);
             EscribirFichero(c + "JMESPA.DAT", d);
         },
         [](const std::vector<MensajeMostrado>& m) {
             ASSERT_EQ(m.size(), 1u);
             EXPECT_EQ(m[0].titulo, Msg(1));
             EXPECT_EQ(m[0].linea1, Msg(558));
             EXPECT_EQ(m[0].linea2, Msg(559));
             EXPECT_EQ(m[0].linea3, "");
             EXPECT_EQ(m[0].icono, modFunciones::kIconoError);
         }},
        {"un byte de más en el tercer registro de JMUNPA.DAT",
         [](const QString& c) {
             QByteArray d = LeerFichero(c + "JMUNPA.DAT");
             // Record length including CRLF; for 40-character records `largo` is 42 and the byte
             // goes in at 2*42+5 = 89, the sixth character of the third record.
             const int largo = static_cast<int>(d.indexOf("\r\n")) + 2;
             d.insert(2 * largo + 5, '7');
             // The size stays whole: the last record's last character goes.
             qsizetype ultimo = d.size() - 1;
             while (d[ultimo] == '\r' || d[ultimo] == '\n') --ultimo;
             // Removing the last data character keeps the file size a whole number of records, so
             // only the per-record check can catch it, naming record 3.
             d.remove(ultimo, 1);
             EscribirFichero(c + "JMUNPA.DAT", d);
         },
         [](const std::vector<MensajeMostrado>& m) {
             ASSERT_EQ(m.size(), 1u);
             EXPECT_EQ(m[0].linea1, Msg(558));
             EXPECT_EQ(m[0].linea2, "JMUNPA.DAT, registro 3.");
             EXPECT_EQ(m[0].linea3, Msg(559));
         }},
        {"JCONTR de otra provincia", [](const QString& c) { Parchear(c, "JCONTR", "CODPRO", "29"); },
         [](const std::vector<MensajeMostrado>& m) {
             ASSERT_EQ(m.size(), 1u);
             EXPECT_EQ(m[0].titulo, Msg(9) + Msg(414));
             EXPECT_EQ(m[0].linea1, Msg(609));
             EXPECT_EQ(m[0].linea2, Msg(610));
         }},
        {"escaños de JTOTPA fuera de rango", [](const QString& c) { Parchear(c, "JTOTPA", "CANPAR", "9E9"); },
         [](const std::vector<MensajeMostrado>& m) {
             ASSERT_EQ(m.size(), 1u);
             // The first line names the table and the third holds the overflow, each ending in
             // "\r".
             EXPECT_EQ(m[0].linea1, Msg(9) + "JTOTPA\r");
             EXPECT_EQ(m[0].linea3, "Desbordamiento\r");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        JuntaPrueba junta(10, 8);
        junta.Abrir();
        // A board already loaded, which must survive.
        ASSERT_TRUE(Cargar(junta.Generar("anterior", {})));
        // A member row that a successful load would empty; it must still be there after the
        // refusal.
        EjecutarEn(junta.base(), "INSERT INTO JMIEMBROSACTA (TIPELE, NOMBRE) VALUES (5, 'Presidente')");
        const QString antes = Volcado(junta.base());
        generador::ProvinciaSintetica otra;
        // Seed 7 makes the new set differ from the one already loaded.
        otra.semilla = 7;
        const QString carpeta = junta.Generar("nuevo", otra);
        c.estropear(carpeta);
        // Cleared so that only the refused load's messages and window lines are checked.
        junta.dialogo().mensajes.clear();
        junta.carga->lineas.clear();

        EXPECT_EQ(Resultado(carpeta), Carga::Rechazada);
        c.comprobar(junta.mensajes());
        ASSERT_TRUE(App().oBaseDatos);
        EXPECT_TRUE(junta.bd().Abierta());
        EXPECT_FALSE(junta.bd().TransaccionAbierta());
        // The board still reports province 8, so nothing of the refused set was taken in.
        EXPECT_EQ(junta.bd().Provincia, 8);
        EXPECT_FALSE(junta.carga->abierta);
        EXPECT_EQ(Volcado(junta.base()), antes);
        // Nothing of the refused set was even begun.
        EXPECT_FALSE(junta.carga->lineas.contains("Paso: " + modFunciones::DameDescripcionFichero("JCONTR", 1)));
    }
}

// A quotient step that fails takes the whole load back, as any failure after the check: its
// cause under the load's title, the board as it was and the end of the program.
TEST(CargaFicheros, UnPasoDeCocientesFallidoDeshaceLaCarga) {
    // Unlike a refused set, a failure during the quotients ends the program while the board is
    // rolled back whole.
    JuntaPrueba junta(10, 8);
    junta.Abrir();
    ASSERT_TRUE(Cargar(junta.Generar("anterior", {})));
    generador::ProvinciaSintetica otra;
    otra.semilla = 7;
    const QString carpeta = junta.Generar("nuevo", otra);
    // The trigger aborts every insert into JCOCIEN, so the quotient step fails with the trigger's
    // text as the cause.
    platform::Database::Open(junta.base(), false, false)
        ->ExecuteScript(
            "CREATE TRIGGER cocientes_rechazados BEFORE INSERT ON JCOCIEN "
            "BEGIN SELECT RAISE(ABORT, 'cocientes rechazados'); END;");
    // Dumped after the trigger exists, so the trigger is part of the board that must come back.
    const QString antes = Volcado(junta.base());
    junta.dialogo().mensajes.clear();

    EXPECT_EQ(Resultado(carpeta), Carga::Terminada);
    ASSERT_EQ(junta.mensajes().size(), 1u);
    // The first line is the load's title followed by "\r"; the third carries the engine's text.
    EXPECT_EQ(junta.mensajes()[0].linea1, Msg(321) + "\r");
    EXPECT_TRUE(junta.mensajes()[0].linea3.contains("cocientes rechazados"))
        << junta.mensajes()[0].linea3.toStdString();
    EXPECT_EQ(Volcado(junta.base()), antes);
}

// The disk fills while the load runs, at several steps and with several margins: each time the
// program ends with the engine's cause under the load's title, and the board is as it was,
// table by table.
TEST(CargaFicheros, UnDiscoLlenoDejaLaBaseComoEstabaYDiceLaCausa) {
    struct Caso {
        const char* nombre;
        const char* fichero;  // the step: emptying (1) or loading (2) of this file; none: the quotients
        // Passed with `fichero` to DameDescripcionFichero to name the step; 0 when the step is the
        // quotients, named by Msg(458).
        int clase;
        // Bytes left free from the start of the chosen step; 0 leaves none.
        qint64 libres;
    };
    const Caso casos[] = {
        {"vaciando, sin sitio", "JCONTR", 1, 0},
        {"vaciando, 64 KiB", "JCONTR", 1, 64 * 1024},
        {"vaciando JMUNCO, 16 KiB", "JMUNCO", 1, 16 * 1024},
        {"cargando JMESPA, 256 KiB", "JMESPA", 2, 256 * 1024},
        {"cargando JTOTCO, sin sitio", "JTOTCO", 2, 0},
        {"cocientes, sin sitio", nullptr, 0, 0},
    };
    // The result tables plus those the load empties or builds, all of which must come out
    // unchanged.
    const QStringList tablas = kStems + QStringList{"JACTA", "JMIEMBROSACTA", "JCOCIEN"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DiscoLleno disco;  // before the board is opened
        auto junta = JuntaPrueba::Sevilla();
        const QString carpeta = junta->CopiarDemo("conjunto");
        clsBaseDatos& bd = junta->Abrir();
        // A board that differs from the set: any part of the load that stayed would show.
        for (const char* sql : {"UPDATE JMUNCO SET VOTTOT = VOTTOT + 1", "UPDATE JMESPA SET VOTPAR = VOTPAR + 1",
                                "DELETE FROM JCOCIEN WHERE rowid % 2 = 0",
                                "INSERT INTO JMIEMBROSACTA (TIPELE, DISELE, CODMUN, TIPACTA, TIPMIEMBRO, ORDEN, "
                                "NOMBRE) VALUES (5, 1, 0, 0, 1, 1, 'Vocal')"})
            ASSERT_EQ(bd.Ejecutar(sql), 0) << sql;
        // The previous board's quotients go with the emptying: for the quotients to need room
        // of their own the board starts without any, and without free pages.
        if (!c.fichero) {
            ASSERT_EQ(bd.Ejecutar("DELETE FROM JCOCIEN"), 0);
            ASSERT_EQ(bd.Ejecutar("VACUUM"), 0);
        }
        std::map<QString, QStringList> antes;
        for (const QString& t : tablas) antes[t] = Filas(junta->base(), t);
        // The exact window line of the chosen step, matched against the last line shown.
        const QString paso =
            "Paso: " + (c.fichero ? modFunciones::DameDescripcionFichero(c.fichero, c.clase) : Msg(458));
        DiarioSinCrecer(junta->base());
        // Runs at each step shown; writes before the chosen step have room, and those from it on
        // meet the limit.
        junta->carga->alPaso = [&] {
            if (junta->carga->lineas.back() == paso) disco.Limitar(c.libres);
        };

        EXPECT_FALSE(Cargar(carpeta));
        disco.Liberar();
        // At least one refused write proves the limit was reached, not skipped.
        EXPECT_GT(disco.Rechazos(), 0);
        for (const QString& t : tablas) EXPECT_TRUE(Filas(junta->base(), t) == antes[t]) << t.toStdString();
        EXPECT_EQ(Valor(junta->base(), "PRAGMA integrity_check").toString(), "ok");
        // One message: the step's title, the engine's number and its text of the cause.
        ASSERT_EQ(junta->mensajes().size(), 1u);
        const MensajeMostrado& m = junta->mensajes()[0];
        EXPECT_EQ(m.icono, modFunciones::kIconoError);
        // The second line is Msg(43), a space, the code SQLITE_FULL (13) and "\r".
        EXPECT_EQ(m.linea2, Msg(43) + QStringLiteral(" %1\r").arg(SQLITE_FULL));
        EXPECT_EQ(m.linea3, platform::DescripcionMotor(SQLITE_FULL) + "\r");
        // After the failure the program holds no open database.
        EXPECT_FALSE(App().oBaseDatos && App().oBaseDatos->Abierta());
    }
}

// The same on a real small file system holding the data root, where the test may mount one.
TEST(CargaFicheros, UnDiscoRealLlenoDejaLaBaseComoEstaba) {
    const QStringList tablas = kStems + QStringList{"JACTA", "JMIEMBROSACTA", "JCOCIEN"};
    // Two margins: one tight and one that leaves room for part of the load.
    for (const qint64 libres : {16 * 1024, 512 * 1024}) {
        SCOPED_TRACE(libres);
        auto junta = JuntaPrueba::Sevilla();
        const QString carpeta = junta->CopiarDemo("conjunto");
        DiscoPequeno disco(16 * 1024);
        // The test is skipped where no small file system can be mounted, with the reason given.
        if (!disco.Montado()) GTEST_SKIP() << disco.Motivo().toStdString();
        // The data root moved onto it.
        EstadoAplicacion& a = App();
        const QString raiz = disco.Carpeta();
        QDir().mkpath(raiz + "Datos");
        ASSERT_TRUE(QFile::copy(a.sFicheroBaseDatos, raiz + "Datos/ESCRUTINIO.MDB"));
        ASSERT_TRUE(QFile::copy(a.sFicheroIni, raiz + "Quelmar.Ini"));
        // Every path of the data root moves onto the small disk, so the board and its journal
        // write there.
        a.sRutaRaiz = raiz;
        a.sRutaDatos = raiz + "Datos/";
        a.sRutaBackup = raiz + "Backup/";
        a.sFicheroIni = raiz + "Quelmar.Ini";
        a.sFicheroBaseDatos = raiz + "Datos/ESCRUTINIO.MDB";
        // A change that makes the board differ from the set, so any part of the load that stayed
        // would show.
        ASSERT_EQ(junta->Abrir().Ejecutar("UPDATE JMUNCO SET VOTTOT = VOTTOT + 1"), 0);
        std::map<QString, QStringList> antes;
        for (const QString& t : tablas) antes[t] = Filas(junta->base(), t);
        // Filled only now, after the board is opened and its rows are taken.
        disco.Llenar(libres);

        EXPECT_FALSE(Cargar(carpeta));
        for (const QString& t : tablas) EXPECT_TRUE(Filas(junta->base(), t) == antes[t]) << t.toStdString();
        ASSERT_EQ(junta->mensajes().size(), 1u);
        EXPECT_EQ(junta->mensajes()[0].linea3, platform::DescripcionMotor(SQLITE_FULL) + "\r");
    }
}

// A board without constituencies after the load: the lists of the previous board do not stay.
TEST(CargaFicheros, SinCircunscripcionesNoQuedaNingunaSeleccionada) {
    // The set has no totals, so it holds no constituencies.
    JuntaPrueba junta(10, 8);
    generador::ProvinciaSintetica p;
    p.tablasVacias = {"JTOTCO", "JTOTPA"};
    const QString carpeta = junta.Generar("sin_totales", p);
    junta.Abrir();
    // A constituency, an extra election and a constituency list from a previous board; the load
    // must reset the first two and empty the list.
    App().nDisEleSel = 2;
    App().aElecciones.push_back(3);
    App().aCircunscripciones.push_back(2);
    ASSERT_TRUE(Cargar(carpeta));
    EXPECT_EQ(App().nTipEleSel, 5);
    EXPECT_EQ(App().nDisEleSel, 0);
    EXPECT_EQ(App().aElecciones.size(), 1);
    EXPECT_TRUE(App().aCircunscripciones.empty());
}

}  // namespace
