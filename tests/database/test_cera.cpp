/*
 * Tests the CERA voter source that the election database opens beside its own, and the local
 * ELECTORES table built from it. Each test takes a fresh RaizCERA, which gives a data folder
 * (raiz.raiz.entorno.carpeta()), the board database bd and a dialog whose recorded messages are
 * checked at the end. A source file is written first, with CrearFuenteCERA or raiz.Fuente, and
 * only then does AbrirCERA open it and report its result through the int it is given. The cases
 * cover which path is opened, an unknown database type, keeping the password out of every text,
 * the generic count, execute, query and close members, and the two reads over the local table.
 */
#include "database/FuenteCERA.h"

#include "platform/Odbc.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Two constituencies with eight-character codes; Electores puts every voter in the first.
const std::vector<CircunscripcionCERA> kCircunscripciones = {{"04000001", "Sevilla"}, {"04000002", "Cádiz"}};

// Builds n voters in France who asked for the vote ("S"), all in 04000001, with VOTO alternating
// 0, 1 by index: for n = 4, indexes 1 and 3 get 1, so an update on VOTO = 1 changes two rows.
std::vector<ElectorCERA> Electores(int n) {
    std::vector<ElectorCERA> e;
    for (int i = 0; i < n; ++i) e.push_back({"Francia", "S", "04000001", i % 2});
    return e;
}

// A local port on which nothing listens.
int PuertoCerrado() {
    // Binding to port 0 on loopback lets the system pick a free port, and getsockname reads the
    // chosen one back; once the socket is closed nothing is bound to it, so a connection there
    // fails.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    dir.sin_port = 0;
    ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    socklen_t largo = sizeof dir;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo);
    ::close(s);
    // sin_port is in network byte order, so ntohs gives the host number that goes into the
    // settings text.
    return ntohs(dir.sin_port);
}

// Which path is opened depends on App().bUnidadJ: with it set only the file in the data root
// itself is found, with it clear only the one under DatosINE, whatever the case of folder and file
// names.
TEST(BaseCERA, FicheroDeAccesoSegunLaRaizDeDatos) {
    struct Caso {
        const char* nombre;
        bool unidadJ;
        const char* donde;  // under the data root
        bool abre;
    };
    const Caso casos[] = {
        {"raíz en J:, fichero en la raíz", true, "VotoCERA.Mdb", true},
        {"raíz en J:, fichero sólo bajo DatosINE", true, "DatosINE/VotoCERA.Mdb", false},
        {"carpeta de la aplicación, fichero bajo DatosINE", false, "DatosINE/VotoCERA.Mdb", true},
        {"carpeta de la aplicación, otras mayúsculas", false, "datosine/VOTOCERA.MDB", true},
        {"carpeta de la aplicación, fichero sólo en la raíz", false, "VotoCERA.Mdb", false},
    };
    // A fresh RaizCERA per case keeps one case's file from being found by the next; SCOPED_TRACE
    // names the failing case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RaizCERA raiz;
        // Set before AbrirCERA, since the flag decides where the file is looked for.
        App().bUnidadJ = c.unidadJ;
        const QString fichero = raiz.raiz.entorno.carpeta() + c.donde;
        // Creates DatosINE when the case puts the file there; for a file in the root the folder
        // already exists.
        QDir().mkpath(QFileInfo(fichero).path());
        CrearFuenteCERA(fichero, kCircunscripciones, Electores(3));
        // Snapshot of the root's entries, compared after opening to show that a failed open leaves
        // no new file behind.
        const QStringList antes = QDir(raiz.raiz.entorno.carpeta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        // Starts at -1 so that only a result actually written as 0 counts as an opened source.
        int r = -1;
        auto cera = raiz.AbrirCERA(&r);
        EXPECT_EQ(r == 0, c.abre) << cera->DescripcionErrorCERA().toStdString();
        if (c.abre) {
            // Three rows, from Electores(3), show it is this case's file that was opened.
            EXPECT_EQ(cera->DameTotalRegistros("ELECTORES"), 3);
        }
        // A missing file is an error and nothing is created in its place; the opening shows nothing.
        EXPECT_EQ(QDir(raiz.raiz.entorno.carpeta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
        EXPECT_TRUE(raiz.dialogo().mensajes.empty());
    }
}

// An unknown type in the settings ("XYZ") makes the CERA open fail with one message that quotes
// the type, while the board's own database keeps working.
TEST(BaseCERA, UnTipoDesconocidoSeRechazaAlInicializarYLaJuntaSigue) {
    RaizCERA raiz("XYZ");
    // The board's database opens as usual with that settings file.
    EXPECT_TRUE(raiz.bd->Abierta());
    EXPECT_EQ(raiz.bd->TipoBD, "XYZ");
    ASSERT_TRUE(raiz.dialogo().mensajes.empty());
    // A valid source file exists, so the failure that follows comes from the type alone.
    raiz.Fuente(kCircunscripciones, Electores(2));

    int r = 0;
    auto cera = raiz.AbrirCERA(&r);
    // Exactly one message: the rejection is reported once, at open, and not again by the query
    // below.
    ASSERT_EQ(raiz.dialogo().mensajes.size(), 1u);
    const auto& m = raiz.dialogo().mensajes[0];
    EXPECT_TRUE(m.linea1.contains("\"XYZ\"")) << m.linea1.toStdString();
    EXPECT_EQ(m.icono, 0);
    EXPECT_NE(r, 0);
    clsBaseDatos::RecordsetCERA rs;
    // After the failed open a query fails too and leaves rs empty.
    EXPECT_NE(cera->Consultar("SELECT * FROM ELECTORES", TipoRecordset::ForwardOnly, rs), 0);
    EXPECT_FALSE(rs);

    // The board database still holds its data and can still create and see the local CERA table.
    EXPECT_TRUE(raiz.bd->HayDatosCargados());
    EXPECT_TRUE(raiz.bd->CreaTablasCERA());
    EXPECT_TRUE(raiz.bd->ExisteTabla("ELECTORES"));
}

// The password from the settings must appear in no error description and no dialog text, even when
// the connection fails and every later call fails with it.
TEST(BaseCERA, LaClaveNoApareceEnNingunMensaje) {
    // A password with the characters that a connection string treats specially.
    const QString clave = "Cl4ve;Server=x}Secreta";
    // Settings with CRLF lines that point at a loopback port with nothing bound, so the connection
    // is sure to fail.
    const QByteArray ini = "[SQL-Server]\r\nServidor=127.0.0.1," + QByteArray::number(PuertoCerrado()) +
                           "\r\nUID=escrutinio\r\nPWD=" + clave.toUtf8() + "\r\n";
    RaizCERA raiz("SQL", ini);

    int r = 0;
    auto cera = raiz.AbrirCERA(&r);
    EXPECT_NE(r, 0);
    // The description is collected after the open, after a query and after an execute, and each of
    // those calls fails.
    QStringList textos = {cera->DescripcionErrorCERA()};
    clsBaseDatos::RecordsetCERA rs;
    EXPECT_NE(cera->Consultar("SELECT 1", TipoRecordset::ForwardOnly, rs), 0);
    textos << cera->DescripcionErrorCERA();
    EXPECT_NE(cera->Ejecutar("UPDATE Estados SET ProcesoIniciado = 0"), 0);
    textos << cera->DescripcionErrorCERA();
    for (const auto& m : raiz.dialogo().mensajes) textos << m.titulo << m.linea1 << m.linea2 << m.linea3;
    // Guards against the checks below passing only because the error text is empty.
    EXPECT_FALSE(textos.first().isEmpty());
    for (const QString& t : textos) {
        EXPECT_FALSE(t.contains("Cl4ve")) << t.toStdString();
        EXPECT_FALSE(t.contains("Secreta")) << t.toStdString();
    }
}

// At the ODBC wrapper level, a driver error that repeats the password (here because the table name
// holds its text) comes back with it masked as "****".
TEST(BaseCERA, UnTextoDelControladorQueRepiteLaClaveSeOculta) {
    RaizCERA raiz;
    raiz.Fuente(kCircunscripciones, Electores(1));
    // The SQLite driver ignores the password; its error texts repeat the statement's names.
    auto con = platform::OdbcConnection::Open("DRIVER={SQLite3};DATABASE=" + raiz.FicheroFuente() +
                                              ";NoCreat=1;PWD={Clave}}Eco};");
    // The quoted table does not exist, so both statements fail and the driver's message names it,
    // password text included.
    for (const QString& sql : {QString("SELECT ClaveEco FROM \"Clave}Eco\""), QString("DELETE FROM \"Clave}Eco\"")}) {
        SCOPED_TRACE(sql.toStdString());
        try {
            if (sql.startsWith("SELECT"))
                con->OpenRecordset(sql);
            else
                con->Execute(sql);
            // Reached only if the statement did not throw.
            ADD_FAILURE() << "la sentencia no falla";
        } catch (const platform::DbError& e) {
            EXPECT_FALSE(e.descripcion().contains("Clave}Eco", Qt::CaseInsensitive)) << e.descripcion().toStdString();
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains("Clave}Eco", Qt::CaseInsensitive));
            // The password is replaced by the mask, not just removed.
            EXPECT_TRUE(e.descripcion().contains("****")) << e.descripcion().toStdString();
        }
    }
}

// Generic members over an opened CERA source with four voters.
TEST(BaseCERA, MiembrosGenericosSobreLaBaseDeVotoCERA) {
    RaizCERA raiz;
    raiz.Fuente(kCircunscripciones, Electores(4));
    int r = -1;
    auto cera = raiz.AbrirCERA(&r);
    ASSERT_EQ(r, 0) << cera->DescripcionErrorCERA().toStdString();

    EXPECT_EQ(cera->DameTotalRegistros("ELECTORES"), 4);
    // An unknown table counts as 0 instead of failing.
    EXPECT_EQ(cera->DameTotalRegistros("NoExiste"), 0);
    // A name with an appended statement also gives 0, and the DELETE is not run: the grouped query
    // below still sees all four rows.
    EXPECT_EQ(cera->DameTotalRegistros("ELECTORES; DELETE FROM ELECTORES"), 0);
    // The values are bound as parameters, so the quotes are stored as written; the two rows with
    // VOTO = 1 take the new country.
    EXPECT_EQ(cera->Ejecutar("UPDATE ELECTORES SET PAIS = ? WHERE VOTO = ?", {"0'12 Côte d'Ivoire", 1}), 0);
    EXPECT_NE(cera->Ejecutar("UPDATE NoExiste SET PAIS = ''"), 0);
    EXPECT_FALSE(cera->DescripcionErrorCERA().isEmpty());

    clsBaseDatos::RecordsetCERA rs;
    ASSERT_EQ(cera->Consultar("SELECT ELECTORES.PAIS, Count(*) AS N FROM ELECTORES GROUP BY PAIS ORDER BY PAIS",
                              TipoRecordset::ForwardOnly, rs),
              0);
    ASSERT_FALSE(rs->EOF_());
    // Fields are found by name regardless of case ("pais"), and "0'12…" sorts before "Francia"
    // because a digit comes before letters.
    EXPECT_EQ(rs->Text("pais"), "0'12 Côte d'Ivoire");
    // Count(*) comes back as a qlonglong.
    EXPECT_EQ(rs->Field("N"), QVariant(qlonglong(2)));
    rs->MoveNext();
    EXPECT_EQ(rs->Text("PAIS"), "Francia");
    rs->MoveNext();
    EXPECT_TRUE(rs->EOF_());

    // Closing takes the open record sets with it.
    ASSERT_EQ(cera->Consultar("SELECT PAIS FROM ELECTORES", TipoRecordset::ForwardOnly, rs), 0);
    // CerrarBase returns 0, after which the earlier record set throws on use and new queries fail.
    EXPECT_EQ(cera->CerrarBase(), 0);
    EXPECT_THROW(rs->MoveNext(), platform::DbError);
    EXPECT_NE(cera->Consultar("SELECT PAIS FROM ELECTORES", TipoRecordset::ForwardOnly, rs), 0);
    // None of the failures above opened a dialog.
    EXPECT_TRUE(raiz.dialogo().mensajes.empty());
}

// The local ELECTORES table in the board database: its columns in order, its text lengths,
// repeated creation, dropping, and a creation that cannot happen.
TEST(BaseCERA, TablaLocalDeElectores) {
    RaizCERA raiz;
    auto& bd = *raiz.bd;
    ASSERT_FALSE(bd.ExisteTabla("ELECTORES"));
    EXPECT_TRUE(bd.CreaTablasCERA());
    Recordset rs;
    ASSERT_EQ(bd.Consultar("SELECT * FROM ELECTORES", TipoRecordset::Snapshot, rs), 0);
    QStringList columnas;
    for (int i = 0; i < rs->FieldCount(); ++i) columnas << rs->FieldName(i);
    // The record set is released before the inserts below.
    rs.reset();
    EXPECT_EQ(columnas, QStringList({"PAIS", "VOTOSOLICITADO", "CODCIR", "NOMCIR", "VOTO", "CONGRESO", "SENADO",
                                     "AUTONOMICAS", "LOCALES", "PEUROPEO"}));

    // Text lengths are enforced; empty texts are allowed.
    struct Caso {
        const char* campo;
        int largo;
    };
    // Each text column takes exactly its length in ñ (0xF1), two bytes each in UTF-8, and refuses
    // one more plain letter; for PAIS, 25 ñ pass and 26 x fail, so the limit counts characters.
    for (const Caso& c : {Caso{"PAIS", 25}, Caso{"VOTOSOLICITADO", 1}, Caso{"CODCIR", 8}, Caso{"NOMCIR", 50}}) {
        SCOPED_TRACE(c.campo);
        const QString sql = QString("INSERT INTO ELECTORES (%1) VALUES (?)").arg(c.campo);
        EXPECT_EQ(bd.Ejecutar(sql, {QString(c.largo, QChar(0xF1))}), 0);
        EXPECT_NE(bd.Ejecutar(sql, {QString(c.largo + 1, 'x')}), 0);
        EXPECT_EQ(bd.Ejecutar(sql, {QString("")}), 0);
    }

    // A second call leaves the table and its rows alone.
    EXPECT_TRUE(bd.CreaTablasCERA());
    // Four columns with two accepted inserts each give 8 rows, so the second CreaTablasCERA
    // dropped nothing.
    EXPECT_EQ(bd.DameTotalRegistros("ELECTORES"), 8);

    bd.BorraELECTORES();
    EXPECT_FALSE(bd.ExisteTabla("ELECTORES"));
    // Dropping again throws, because the table is already gone.
    EXPECT_THROW(bd.BorraELECTORES(), platform::DbError);

    // A table that cannot be created ends the program, without a message.
    clsBaseDatos cerrada;
    // A clsBaseDatos with no open database cannot create the table, and that throws
    // ProgramaTerminado.
    EXPECT_THROW(cerrada.CreaTablasCERA(), ProgramaTerminado);
    EXPECT_TRUE(raiz.dialogo().mensajes.empty());
}

// DameVotantesPorPaises groups one constituency's voters by country, counting census, requests and
// votes.
TEST(BaseCERA, VotantesDeUnaCircunscripcionPorPais) {
    RaizCERA raiz;
    auto& bd = *raiz.bd;
    ASSERT_TRUE(bd.CreaTablasCERA());
    struct Fila {
        QVariant pais, votoSolicitado, codcir;
        int voto;
    };
    // For 04000001: Francia and FRANCIA make one group of 4, with 3 "S" requests and 2 votes (VOTO
    // -1); Bélgica has 1, a null request counts 0, 1 vote; Brasil has 2, 2, 0; the rows of
    // 04000002 are left out.
    const Fila filas[] = {
        {"Francia", "S", "04000001", -1},        {"Francia", "S", "04000001", 0},   {"Francia", "", "04000001", 0},
        {"FRANCIA", "S", "04000001", -1},  // the same country, written otherwise
        {"Bélgica", QVariant(), "04000001", -1}, {"Brasil", "S", "04000001", 0},    {"Brasil", "S", "04000001", 0},
        {"Francia", "S", "04000002", -1},        {"Alemania", "S", "04000002", -1},  // another constituency
    };
    for (const Fila& f : filas)
        ASSERT_EQ(bd.Ejecutar("INSERT INTO ELECTORES (PAIS, VOTOSOLICITADO, CODCIR, NOMCIR, VOTO, CONGRESO) "
                              "VALUES (?, ?, ?, 'Sevilla', ?, -1)",
                              {f.pais, f.votoSolicitado, f.codcir, f.voto}),
                  0);

    auto rs = bd.DameVotantesPorPaises("04000001", "cualquiera");
    ASSERT_TRUE(rs);
    QStringList columnas;
    for (int i = 0; i < rs->FieldCount(); ++i) columnas << rs->FieldName(i);
    EXPECT_EQ(columnas, QStringList({"PAIS", "CONGRESO", "SENADO", "AUTONOMICAS", "PEUROPEO", "LOCALES", "CENSO",
                                     "VOTOSOLICITADO", "NUMVOTOS"}));
    struct Esperada {
        const char* pais;
        int censo, solicitado, votos;
    };
    // Accented letters sort beside their base letter.
    const Esperada esperadas[] = {{"Bélgica", 1, 0, 1}, {"Brasil", 2, 2, 0}, {"Francia", 4, 3, 2}};
    for (const Esperada& e : esperadas) {
        SCOPED_TRACE(e.pais);
        ASSERT_FALSE(rs->EOF_());
        // Compared without case, since either spelling of France may be the one returned.
        EXPECT_EQ(rs->Text("PAIS").compare(QString::fromUtf8(e.pais), Qt::CaseInsensitive), 0);
        EXPECT_EQ(rs->Int("CENSO"), e.censo);
        EXPECT_EQ(rs->Int("VOTOSOLICITADO"), e.solicitado);
        EXPECT_EQ(rs->Int("NUMVOTOS"), e.votos);
        // These columns are 0 although every row was stored with CONGRESO = -1, so they are not
        // read from the rows.
        for (const char* cero : {"CONGRESO", "SENADO", "AUTONOMICAS", "PEUROPEO", "LOCALES"})
            EXPECT_EQ(rs->Field(cero), QVariant(qlonglong(0))) << cero;
        rs->MoveNext();
    }
    EXPECT_TRUE(rs->EOF_());

    // An unknown code, one with a quote and an empty one each give a valid, empty record set, not
    // a failure.
    for (const char* codigo : {"04000099", "0'12", ""}) {
        SCOPED_TRACE(codigo);
        auto vacio = bd.DameVotantesPorPaises(codigo, "");
        ASSERT_TRUE(vacio);
        EXPECT_TRUE(vacio->EOF_());
    }
}

// DameCircunscripcionesCERA lists the constituencies of the voters with their codes and names as
// stored.
TEST(BaseCERA, CircunscripcionesDeLosElectoresConSuCodigoTalCual) {
    RaizCERA raiz;
    auto& bd = *raiz.bd;
    // Without the table both reads report the failure under their code and give no rows.
    struct Lectura {
        const char* codigo;
        std::function<Recordset()> leer;
    };
    // Each read, and the code its message title carries after "Error de Acceso a Datos - ".
    const Lectura lecturas[] = {
        {"33-DCCE", [&] { return bd.DameCircunscripcionesCERA(); }},
        {"34-DVPP", [&] { return bd.DameVotantesPorPaises("04000001", "V"); }},
    };
    for (const Lectura& l : lecturas) {
        SCOPED_TRACE(l.codigo);
        // Cleared before each read so that the single message belongs to that read.
        raiz.dialogo().mensajes.clear();
        EXPECT_FALSE(l.leer());
        ASSERT_EQ(raiz.dialogo().mensajes.size(), 1u);
        EXPECT_EQ(raiz.dialogo().mensajes[0].titulo, QStringLiteral("Error de Acceso a Datos - ") + l.codigo);
    }

    raiz.dialogo().mensajes.clear();
    ASSERT_TRUE(bd.CreaTablasCERA());
    struct Fila {
        const char* codcir;
        QVariant nomcir;
        const char* pais;
    };
    const Fila filas[] = {
        {"04000002", QStringLiteral("  Cádiz "), "Francia"},
        {"04000001", QStringLiteral("Sevilla"), "Francia"},
        {"04000002", QStringLiteral("  Cádiz "), "Italia"},
        {"7", QVariant(), "Perú"},
    };
    for (const Fila& f : filas)
        ASSERT_EQ(
            bd.Ejecutar("INSERT INTO ELECTORES (CODCIR, NOMCIR, PAIS, VOTOSOLICITADO, VOTO) VALUES (?, ?, ?, 'S', -1)",
                        {f.codcir, f.nomcir, QString::fromUtf8(f.pais)}),
            0);
    auto rs = bd.DameCircunscripcionesCERA();
    ASSERT_TRUE(rs);
    QStringList leidas;
    for (; !rs->EOF_(); rs->MoveNext()) leidas << rs->Text("CODCIR") + "|" + rs->Text("NOMCIR");
    // One row per constituency in code order ("04000001" < "04000002" < "7" as text), the name
    // kept with its spaces, and a null name read as empty text.
    EXPECT_EQ(leidas, QStringList({"04000001|Sevilla", QString::fromUtf8("04000002|  Cádiz "), "7|"}));
    // A code that is not eight digits finds its rows as it stands.
    auto peru = bd.DameVotantesPorPaises("7", "V");
    ASSERT_TRUE(peru);
    ASSERT_FALSE(peru->EOF_());
    EXPECT_EQ(peru->Text("PAIS"), QString::fromUtf8("Perú"));
    // One vote, from the row stored with VOTO = -1.
    EXPECT_EQ(peru->Int("NUMVOTOS"), 1);
    EXPECT_TRUE(raiz.dialogo().mensajes.empty());
}

}  // namespace
