#include "platform/Database.h"
#include "support/DiscoLleno.h"
#include "support/DiscoPequeno.h"
#include "support/Soporte.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::AccesoExclusivo;
using platform::Database;
using platform::DbError;
using platform::TipoRecordset;
namespace errores = platform::errores;

namespace {

class BaseTemporal : public ::testing::Test {
protected:
    void SetUp() override {
        ruta = dir.path() + "/ESCRUTINIO.MDB";
        db = Database::Create(ruta);
        db->ExecuteScript("CREATE TABLE T (ID INTEGER, NOMBRE TEXT COLLATE ESCRUTINIO);");
    }
    qlonglong Filas() { return db->Scalar("SELECT count(*) FROM T").toLongLong(); }
    void Insertar(int id) { db->Execute("INSERT INTO T (ID, NOMBRE) VALUES (?, ?)", {id, QString("n%1").arg(id)}); }

    QTemporaryDir dir;
    QString ruta;
    std::unique_ptr<Database> db;
};

TEST_F(BaseTemporal, TransaccionesAnidadasComoPuntosDeGuardado) {
    // Each case: the work of an outer and an inner level, and which rows survive.
    struct Caso {
        const char* nombre;
        bool confirmaInterior, confirmaExterior;
        int filas;
    };
    const Caso casos[] = {
        {"ambas confirman", true, true, 2},
        {"el interior deshace, el exterior conserva lo suyo", false, true, 1},
        {"el exterior deshace también lo confirmado dentro", true, false, 0},
        {"ambas deshacen", false, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db->Execute("DELETE FROM T");
        db->BeginTrans();
        Insertar(1);
        db->BeginTrans();
        Insertar(2);
        EXPECT_EQ(db->NivelTransaccion(), 2);
        c.confirmaInterior ? db->CommitTrans() : db->Rollback();
        c.confirmaExterior ? db->CommitTrans() : db->Rollback();
        EXPECT_EQ(db->NivelTransaccion(), 0);
        EXPECT_EQ(Filas(), c.filas);
    }
}

TEST_F(BaseTemporal, UnaConfirmacionFallidaNoDejaNadaAMedias) {
    db->ExecuteScript(
        "PRAGMA foreign_keys = ON;"
        "CREATE TABLE P (ID INTEGER PRIMARY KEY);"
        "CREATE TABLE H (P INTEGER REFERENCES P(ID) DEFERRABLE INITIALLY DEFERRED);");
    db->BeginTrans();
    Insertar(1);
    db->Execute("INSERT INTO H (P) VALUES (7)");  // only checked at commit
    EXPECT_THROW(db->CommitTrans(), DbError);
    EXPECT_EQ(db->NivelTransaccion(), 0);
    EXPECT_EQ(Filas(), 0);
    EXPECT_THROW(db->CommitTrans(), DbError);  // nothing left open
}

TEST_F(BaseTemporal, LaColacionIgnoraMayusculasYOrdenaLosAcentosJuntoASuLetra) {
    EXPECT_LT(platform::CompararTextos("Ávila", "Badajoz"), 0);
    EXPECT_LT(platform::CompararTextos("Badajoz", "Zamora"), 0);
    EXPECT_EQ(platform::CompararTextos("a", "A"), 0);
    EXPECT_NE(platform::CompararTextos("a", "á"), 0);
    EXPECT_LT(platform::CompararTextos("Nules", "Ñora"), 0);
    EXPECT_LT(platform::CompararTextos("Ñora", "Oviedo"), 0);
    EXPECT_GT(platform::CompararTextos("Peña", "Penzo"), 0);  // ñ after every n

    for (const char* n : {"Zamora", "Ávila", "Badajoz", "Oviedo", "Ñora", "Nules", "avila"})
        db->Execute("INSERT INTO T (NOMBRE) VALUES (?)", {QString::fromUtf8(n)});
    QStringList orden;
    auto rs = db->OpenRecordset("SELECT NOMBRE FROM T ORDER BY NOMBRE", TipoRecordset::ForwardOnly);
    for (; !rs->EOF_(); rs->MoveNext()) orden << rs->Text("NOMBRE");
    EXPECT_EQ(orden, (QStringList{"avila", "Ávila", "Badajoz", "Nules", "Ñora", "Oviedo", "Zamora"}));
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM T WHERE NOMBRE = 'ZAMORA'").toInt(), 1);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM T WHERE NOMBRE = 'Avila'").toInt(), 1);
}

// Texts that share a prefix, plain or not: the prefix never decides, what follows does, and
// the order is the same either way round.
TEST(Colacion, LoQueSigueAUnPrefijoComunDecide) {
    struct Caso {
        const char* a;
        const char* b;
        int signo;
    };
    const Caso casos[] = {
        {"ALCALÁ", "alcalá", 0},
        {"001 ", "001 ", 0},
        {"ALCALA", "alcalá", -1},            // same letters: the accent decides, case never
        {"Alcala de Henares", "Alcalá", 1},  // letters first, accents only on a tie
        {"Alcalá de Guadaíra", "Alcalá del Río", -1},
        {"Peña", "Penzo", 1},
        {"Peña", "Peñas", -1},
        {"Pen", "Peña", -1},
        {"001 ", "001A", -1},  // a space before a letter
        {"0'1", "01", -1},
        {"B", "a", 1},
        {"Écija", "Ecija", 1},
        {"écija", "ÉCIJA", 0},
        {"Zújar", "Zuheros", 1},
        {"PeÑa", "Peça", 1},  // the same first byte of two different letters
        {"Álava", "Àlava", 1},
        {"Almería", "Almeria", 1},
        {"Cádiz", "Cádiz", 0},
        {"Mesa 0012", "Mesa 0012A", -1},
    };
    for (const auto& c : casos) {
        const int ab = platform::CompararTextos(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        const int ba = platform::CompararTextos(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        EXPECT_EQ((ab > 0) - (ab < 0), c.signo) << c.a << " / " << c.b;
        EXPECT_EQ((ba > 0) - (ba < 0), -c.signo) << c.b << " / " << c.a;
    }
}

TEST_F(BaseTemporal, LosValoresConComillasSonDatos) {
    const QString valor = "0'12";
    db->Execute("INSERT INTO T (ID, NOMBRE) VALUES (?, ?)", {1, valor});
    EXPECT_EQ(db->Scalar("SELECT NOMBRE FROM T WHERE NOMBRE = ?", {valor}).toString(), valor);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM T").toInt(), 1);
}

TEST_F(BaseTemporal, UnNombreEntreComillasDoblesEsSiempreUnaColumna) {
    Insertar(1);
    EXPECT_THROW(db->Scalar("SELECT \"NO_EXISTE\" FROM T"), DbError);
}

TEST_F(BaseTemporal, ClasesDeRecordset) {
    for (int i = 1; i <= 3; ++i) Insertar(i);

    auto avance = db->OpenRecordset("SELECT ID FROM T ORDER BY ID", TipoRecordset::ForwardOnly);
    EXPECT_EQ(avance->Int("id"), 1);  // field names ignore case
    EXPECT_THROW(avance->MoveLast(), DbError);

    auto foto = db->OpenRecordset("SELECT ID FROM T ORDER BY ID", TipoRecordset::Snapshot);
    foto->MoveLast();
    EXPECT_EQ(foto->Int("ID"), 3);
    EXPECT_EQ(foto->RecordCount(), 3);
    foto->MoveFirst();
    EXPECT_EQ(foto->Int("ID"), 1);
    EXPECT_THROW(foto->Edit(), DbError);

    auto vacio = db->OpenRecordset("SELECT ID FROM T WHERE ID > 9", TipoRecordset::Snapshot);
    EXPECT_TRUE(vacio->EOF_());
    EXPECT_THROW(vacio->Field("ID"), DbError);

    auto nulo = db->OpenRecordset("SELECT NULL AS X", TipoRecordset::ForwardOnly);
    EXPECT_TRUE(nulo->Field("X").isNull());
}

TEST_F(BaseTemporal, DynasetAnadeYEdita) {
    Insertar(1);
    auto rs = db->OpenRecordset("SELECT ID, NOMBRE FROM T WHERE ID = 1", TipoRecordset::Dynaset);
    rs->Edit();
    rs->SetField("NOMBRE", "cambiado");
    rs->Update();
    EXPECT_EQ(rs->Text("NOMBRE"), "cambiado");
    rs->AddNew();
    rs->SetField("ID", 2);
    rs->Update();
    EXPECT_EQ(db->Scalar("SELECT NOMBRE FROM T WHERE ID = 1").toString(), "cambiado");
    EXPECT_EQ(Filas(), 2);

    auto agregado = db->OpenRecordset("SELECT Max(ID) FROM T", TipoRecordset::Dynaset);
    EXPECT_THROW(agregado->Edit(), DbError);
}

TEST_F(BaseTemporal, RecordsetDeTablaAnadePorNombreYLeeEntera) {
    auto rs = db->OpenRecordset("T", TipoRecordset::Tabla);
    for (int i = 1; i <= 3; ++i) {
        rs->AddNew();
        rs->SetField("ID", i);
        rs->SetField("nombre", QString("fila %1").arg(i));
        rs->Update();
    }
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_THROW(rs->SetField("NO_EXISTE", 1), DbError);
    auto lectura = db->OpenRecordset("T", TipoRecordset::Tabla);
    int n = 0;
    for (; !lectura->EOF_(); lectura->MoveNext()) ++n;
    EXPECT_EQ(n, 3);
    EXPECT_THROW(db->OpenRecordset("NO_EXISTE", TipoRecordset::Tabla), DbError);
}

TEST_F(BaseTemporal, AnexionYLecturaEnBloqueDeUnaTabla) {
    Insertar(1);
    auto rs = db->OpenRecordset("T", TipoRecordset::Tabla);
    {
        auto anexion = rs->Anexar({"NOMBRE", "ID"});
        const QByteArray nombres[] = {"Peña", QByteArray("con\0nulo", 8)};
        for (int i = 0; i < 2; ++i) {
            anexion->Texto(0, nombres[i].constData(), nombres[i].size());
            anexion->Entero(1, 10 + i);
            anexion->Insertar();
        }
        anexion->Nulo(0);
        anexion->Real(1, 2.5);
        anexion->Insertar();
    }
    auto lectura = rs->LeerColumnas({"ID", "NOMBRE"});
    QStringList filas;
    while (lectura->Siguiente()) {
        QString tipo = lectura->TipoDe(0) == platform::Lectura::Tipo::Entero ? "E"
                       : lectura->TipoDe(0) == platform::Lectura::Tipo::Real ? "R"
                                                                             : "?";
        const auto texto = lectura->Texto(1);
        filas << tipo + QString::number(lectura->Real(0)) + ":" +
                     (lectura->TipoDe(1) == platform::Lectura::Tipo::Nulo
                          ? "null"
                          : QString::fromUtf8(texto.data(), texto.size()));
    }
    EXPECT_EQ(filas,
              QStringList({"E1:n1", "E10:Peña", QString("E11:") + QString::fromUtf8("con\0nulo", 8), "R2.5:null"}));

    auto otra = db->OpenRecordset("SELECT ID FROM T", TipoRecordset::Snapshot);
    EXPECT_THROW(otra->Anexar({"ID"}), DbError);
    EXPECT_THROW(rs->LeerColumnas({"NO_EXISTE"}), DbError);
    // A refused row raises the engine's error and leaves the statement ready for the next.
    db->ExecuteScript("CREATE TRIGGER t BEFORE INSERT ON T WHEN NEW.ID = 99 BEGIN SELECT RAISE(ABORT, 'no'); END;");
    auto anexion = rs->Anexar({"ID"});
    anexion->Entero(0, 99);
    EXPECT_THROW(anexion->Insertar(), DbError);
    anexion->Entero(0, 100);
    anexion->Insertar();
    EXPECT_EQ(Filas(), 5);
}

TEST_F(BaseTemporal, LasSentenciasReutilizadasNoSeMezclan) {
    for (int i = 1; i <= 3; ++i) Insertar(i);
    const QString sql = "SELECT ID FROM T WHERE ID >= ? ORDER BY ID";
    auto ids = [](platform::Recordset& rs) {
        QList<int> r;
        for (; !rs.EOF_(); rs.MoveNext()) r << rs.Field(0).toInt();
        return r;
    };
    // The same text open twice at once, each with its own values, then again once closed.
    auto fuera = db->OpenRecordset(sql, TipoRecordset::ForwardOnly, {2});
    auto dentro = db->OpenRecordset(sql, TipoRecordset::ForwardOnly, {1});
    EXPECT_EQ(ids(*dentro), QList<int>({1, 2, 3}));
    EXPECT_EQ(ids(*fuera), QList<int>({2, 3}));
    fuera.reset();
    dentro.reset();
    for (const auto tipo : {TipoRecordset::ForwardOnly, TipoRecordset::Snapshot, TipoRecordset::Dynaset})
        EXPECT_EQ(ids(*db->OpenRecordset(sql, tipo, {3})), QList<int>({3})) << int(tipo);
    // A statement left half read is read from its start by the next record set of that text.
    auto mitad = db->OpenRecordset(sql, TipoRecordset::ForwardOnly, {1});
    mitad.reset();
    EXPECT_EQ(ids(*db->OpenRecordset(sql, TipoRecordset::ForwardOnly, {1})), QList<int>({1, 2, 3}));
    // A change of the table's columns is seen by the next record set of the same text.
    struct Cambio {
        const char* sql;
        const char* columna;
        bool guion;
    };
    for (const Cambio& c : {Cambio{"ALTER TABLE T ADD COLUMN EXTRA INTEGER", "EXTRA", false},
                            Cambio{"ALTER TABLE T ADD COLUMN OTRA TEXT", "OTRA", true}}) {
        const int antes = db->OpenRecordset("SELECT * FROM T", TipoRecordset::ForwardOnly)->FieldCount();
        c.guion ? db->ExecuteScript(c.sql) : void(db->Execute(c.sql));
        auto rs = db->OpenRecordset("SELECT * FROM T", TipoRecordset::ForwardOnly);
        EXPECT_EQ(rs->FieldCount(), antes + 1) << c.sql;
        EXPECT_TRUE(rs->HasField(c.columna)) << c.sql;
        EXPECT_TRUE(rs->Field(c.columna).isNull()) << c.sql;
    }
    // Values missing are an error, not the last ones bound.
    EXPECT_THROW(db->OpenRecordset(sql, TipoRecordset::ForwardOnly), DbError);
    // A statement run many times: its rows, and its failure, as any other statement's.
    {
        auto sentencia = db->Preparada("INSERT INTO T (ID, NOMBRE) VALUES (?1, ?2), (?1 + 1, ?2)");
        for (int id : {10, 20}) {
            sentencia->Entero(0, id);
            sentencia->Texto(1, "x", 1);
            sentencia->Insertar();
        }
    }
    EXPECT_EQ(
        db->Scalar("SELECT group_concat(ID) FROM (SELECT ID FROM T WHERE NOMBRE = 'x' ORDER BY rowid)").toString(),
        "10,11,20,21");
    EXPECT_THROW(db->Preparada("INSERT INTO NO_EXISTE VALUES (?)"), DbError);

    // Record sets and statements that outlive their connection's closing are let go safely.
    auto abierto = db->OpenRecordset(sql, TipoRecordset::ForwardOnly, {1});
    auto preparada = db->Preparada("INSERT INTO T (ID) VALUES (?)");
    db->Close();
    abierto.reset();
    preparada.reset();
    auto otro = Database::Open(ruta, false, false);
    auto tardio = otro->OpenRecordset(sql, TipoRecordset::ForwardOnly, {3});
    otro.reset();
    EXPECT_EQ(tardio->Field(0).toInt(), 3);
    tardio.reset();
}

TEST_F(BaseTemporal, DefinicionesDeTabla) {
    db->CreateTable("ELECTORES", {{platform::DefinicionCampo::Tipo::Texto, "PAIS", 5},
                                  {platform::DefinicionCampo::Tipo::SiNo, "VOTO", 0}});
    EXPECT_TRUE(db->TableNames().contains("ELECTORES"));
    db->Execute("INSERT INTO ELECTORES (PAIS, VOTO) VALUES ('Perú', -1)");
    EXPECT_THROW(db->Execute("INSERT INTO ELECTORES (PAIS) VALUES ('Argentina')"), DbError);  // longer than 5
    db->DeleteTable("ELECTORES");
    EXPECT_FALSE(db->TableNames().contains("ELECTORES"));
}

// --- A full disk inside a transaction -----------------------------------------------------

// A table of 2,000 rows on a disk that fills on demand: changing many of its rows writes the
// journal at once, so the statement fails on the full disk with the transaction open.
class DiscoLlenoEnTransaccion : public ::testing::Test {
protected:
    void SetUp() override {
        db = Database::Create(Base());
        db->ExecuteScript(
            "CREATE TABLE T (ID INTEGER, NOMBRE TEXT CHECK (length(NOMBRE) < 100));"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO T SELECT i, printf('fila %04d', i) FROM n;");
    }
    qlonglong Filas() { return db->Scalar("SELECT count(*) FROM T").toLongLong(); }
    QString Base() const { return dir.path() + "/ESCRUTINIO.MDB"; }
    // The failures a full disk leaves: the engine's own number and text.
    static void EsDiscoLleno(const std::function<void()>& f, const char* que) {
        try {
            f();
            ADD_FAILURE() << que << ": no failure";
        } catch (const DbError& e) {
            EXPECT_EQ(e.numero() & 0xff, SQLITE_FULL) << que << ": " << e.what();
            EXPECT_EQ(e.descripcion().toStdString(), platform::DescripcionMotor(SQLITE_FULL).toStdString()) << que;
        }
    }
    // The statement that meets the full disk: one that changes every row (the engine keeps a
    // statement journal and may undo only the statement), or one row (it undoes everything).
    void Fallar(bool todas) {
        disco.Limitar(0);
        EsDiscoLleno(
            [&] {
                db->Execute(todas ? "UPDATE T SET NOMBRE = NOMBRE || '+'" : "UPDATE T SET ID = -ID WHERE ID = 1000");
            },
            "the statement on the full disk");
        EXPECT_GT(disco.Rechazos(), 0);
        // Room again: what follows fails because of the transaction, not of the disk.
        disco.Liberar();
    }

    DiscoLleno disco;  // before the database: its files go through the shim
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(DiscoLlenoEnTransaccion, CadaSentenciaFallaConLaCausaHastaDeshacer) {
    using Accion = std::function<void()>;
    // Each path that runs a statement: what it prepares inside the transaction before the
    // failure, and the step it then tries.
    struct Caso {
        const char* nombre;
        std::function<Accion(Database&)> preparar;
    };
    const Caso casos[] = {
        {"ejecución", [](Database& db) -> Accion { return [&db] { db.Execute("INSERT INTO T (ID) VALUES (-1)"); }; }},
        {"guion", [](Database& db) -> Accion { return [&db] { db.ExecuteScript("DELETE FROM T WHERE ID < 10;"); }; }},
        {"valor", [](Database& db) -> Accion { return [&db] { db.Scalar("SELECT count(*) FROM T"); }; }},
        {"recordset",
         [](Database& db) -> Accion {
             return [&db] { db.OpenRecordset("SELECT ID FROM T", TipoRecordset::Snapshot); };
         }},
        {"recordset abierto antes",
         [](Database& db) -> Accion {
             std::shared_ptr<platform::Recordset> rs = db.OpenRecordset("SELECT ID FROM T", TipoRecordset::ForwardOnly);
             return [rs] { rs->MoveNext(); };
         }},
        {"recordset de tabla que añade",
         [](Database& db) -> Accion {
             std::shared_ptr<platform::Recordset> rs = db.OpenRecordset("T", TipoRecordset::Tabla);
             return [rs] {
                 rs->AddNew();
                 rs->SetField("ID", -1);
                 rs->Update();
             };
         }},
        {"lectura", [](Database& db) -> Accion { return [&db] { db.Leer("SELECT ID FROM T")->Siguiente(); }; }},
        {"lectura abierta antes",
         [](Database& db) -> Accion {
             std::shared_ptr<platform::Lectura> l = db.Leer("SELECT ID FROM T");
             l->Siguiente();
             return [l] { l->Siguiente(); };
         }},
        {"inserción preparada",
         [](Database& db) -> Accion {
             std::shared_ptr<platform::Anexion> a = db.Preparada("INSERT INTO T (ID) VALUES (?)");
             return [a] {
                 a->Entero(0, -1);
                 a->Insertar();
             };
         }},
        {"anexión de una tabla",
         [](Database& db) -> Accion {
             std::shared_ptr<platform::Recordset> rs = db.OpenRecordset("T", TipoRecordset::Tabla);
             std::shared_ptr<platform::Anexion> a = rs->Anexar({"ID"});
             return [rs, a] {
                 a->Entero(0, -1);
                 a->Insertar();
             };
         }},
        {"punto de guardado", [](Database& db) -> Accion { return [&db] { db.BeginTrans(); }; }},
    };
    for (const bool todas : {true, false}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (todas ? ", every row" : ", one row"));
            DiarioSinCrecer(Base());
            db->BeginTrans();
            db->Execute("INSERT INTO T (ID) VALUES (5000)");
            Accion accion = c.preparar(*db);
            Fallar(todas);
            EsDiscoLleno(accion, c.nombre);
            // Nothing clears the loss but the rollback.
            EsDiscoLleno([&] { db->Execute("INSERT INTO T (ID) VALUES (-3)"); }, "a statement after it");
            EXPECT_EQ(db->NivelTransaccion(), 1);
            accion = nullptr;  // the objects opened before go before the rollback, as callers do

            EXPECT_NO_THROW(db->Rollback());
            EXPECT_EQ(db->NivelTransaccion(), 0);
            EXPECT_EQ(Filas(), 2000);
            EXPECT_EQ(db->Scalar("SELECT count(*) FROM T WHERE ID < 0 OR ID = 5000 OR NOMBRE LIKE '%+'").toInt(), 0);
            // The connection works again, in and out of a transaction.
            db->Execute("INSERT INTO T (ID) VALUES (-2)");
            db->BeginTrans();
            db->Execute("DELETE FROM T WHERE ID = -2");
            db->CommitTrans();
            EXPECT_EQ(Filas(), 2000);
        }
    }
}

TEST_F(DiscoLlenoEnTransaccion, LosNivelesSeCierranUnoAUno) {
    // After the failure at the third level, the caller's steps in order: D rolls back its level,
    // C commits it, B opens one more and E runs a statement, each with the level it leaves; all
    // but D fail with the cause. A failed commit ends its level, as a rollback does.
    struct Caso {
        const char* nombre;
        const char* pasos;
        std::vector<int> niveles;
    };
    const Caso casos[] = {
        {"deshacer nivel a nivel", "DEDED", {2, 2, 1, 1, 0}},
        {"confirmar los exteriores", "DBCC", {2, 2, 1, 0}},
        {"confirmar el interior, deshacer los demás", "CDD", {2, 1, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DiarioSinCrecer(Base());
        db->BeginTrans();
        db->Execute("INSERT INTO T (ID) VALUES (-1)");
        db->BeginTrans();
        db->Execute("INSERT INTO T (ID) VALUES (-2)");
        db->CommitTrans();
        db->BeginTrans();
        db->BeginTrans();
        Fallar(true);
        for (size_t i = 0; c.pasos[i]; ++i) {
            SCOPED_TRACE(i);
            switch (c.pasos[i]) {
                case 'D': EXPECT_NO_THROW(db->Rollback()); break;
                case 'C': EsDiscoLleno([&] { db->CommitTrans(); }, "commit"); break;
                case 'B': EsDiscoLleno([&] { db->BeginTrans(); }, "begin"); break;
                case 'E': EsDiscoLleno([&] { db->Execute("INSERT INTO T (ID) VALUES (-3)"); }, "statement"); break;
            }
            EXPECT_EQ(db->NivelTransaccion(), c.niveles[i]);
        }
        EXPECT_EQ(Filas(), 2000);
        EXPECT_THROW(db->Rollback(), DbError);  // nothing left open
        db->Execute("INSERT INTO T (ID) VALUES (-4)");
        db->Execute("DELETE FROM T WHERE ID < 0");
    }
}

// The same on a real small file system, where the test may mount one.
TEST(Database, UnDiscoRealLlenoDejaFallarLaTransaccionHastaDeshacerla) {
    DiscoPequeno disco(512);
    if (!disco.Montado()) GTEST_SKIP() << disco.Motivo().toStdString();
    auto db = Database::Create(disco.Carpeta() + "ESCRUTINIO.MDB");
    db->ExecuteScript(
        "CREATE TABLE T (ID INTEGER, B BLOB);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO T SELECT i, zeroblob(500) FROM n;");
    disco.Llenar(48 * 1024);
    db->BeginTrans();
    db->Execute("INSERT INTO T (ID) VALUES (-1)");
    try {
        db->Execute("UPDATE T SET B = randomblob(500)");  // its journal needs about 160 KiB
        FAIL() << "the update fitted in the space left";
    } catch (const DbError& e) {
        EXPECT_EQ(e.numero() & 0xff, SQLITE_FULL) << e.what();
    }
    for (const char* sql : {"INSERT INTO T (ID) VALUES (-2)", "SELECT count(*) FROM T"}) {
        try {
            db->Execute(sql);
            ADD_FAILURE() << sql << " ran after the failure";
        } catch (const DbError& e) {
            EXPECT_EQ(e.numero() & 0xff, SQLITE_FULL) << sql;
        }
    }
    EXPECT_NO_THROW(db->Rollback());
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM T WHERE ID < 0 OR B <> zeroblob(500)").toInt(), 0);
    db->Execute("UPDATE T SET ID = ID + 1 WHERE ID = 300");  // the journal's room is back
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM T").toInt(), 300);
}

// --- The journal kept between commits ------------------------------------------------------

// Rows that all hold one generation: every commit raises them all and rewrites their blobs, so
// a commit left half-way shows two generations or a damaged file.
class DiarioConservado : public ::testing::Test {
protected:
    void SetUp() override {
        ruta = dir.path() + "/ESCRUTINIO.MDB";
        Database::Create(ruta)->ExecuteScript(
            "CREATE TABLE T (ID INTEGER PRIMARY KEY, GEN INTEGER, B BLOB);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
            "INSERT INTO T SELECT i, 0, zeroblob(300) FROM n;");
    }
    static void Confirmar(Database& db) {
        db.BeginTrans();
        db.Execute("UPDATE T SET GEN = GEN + 1, B = randomblob(300)");
        db.CommitTrans();
    }
    // A file opened as the program opens it: its generations ("2", or "2,3" for a commit left
    // half-way), or what the integrity check or the opening says.
    static QString Estado(const QString& fichero) {
        try {
            auto db = Database::Open(fichero, false, false);
            const QString integridad = db->Scalar("PRAGMA integrity_check").toString();
            if (integridad != "ok") return integridad;
            return db->Scalar("SELECT group_concat(GEN) FROM (SELECT DISTINCT GEN FROM T ORDER BY GEN)").toString();
        } catch (const DbError& e) {
            return e.descripcion();
        }
    }
    qint64 Diario() const { return QFileInfo(ruta + "-journal").size(); }
    // Runs `hijo` in a child process, which writes a byte to `aviso` once it stands where it is
    // to be killed; returns the child's pid when that byte came or the child ended.
    static pid_t Hijo(const std::function<void(int aviso)>& hijo, bool& avisado) {
        avisado = false;
        int tubo[2];
        if (::pipe(tubo) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(tubo[0]);
            try {
                hijo(tubo[1]);
            } catch (...) {}
            ::_exit(1);
        }
        ::close(tubo[1]);
        char c = 0;
        avisado = pid > 0 && ::read(tubo[0], &c, 1) == 1;
        ::close(tubo[0]);
        return pid;
    }
    QString Carpeta(const QString& nombre) const {
        QDir(dir.path()).mkpath(nombre);
        return dir.path() + "/" + nombre + "/";
    }

    QTemporaryDir dir;
    QString ruta;
};

TEST_F(DiarioConservado, ElFicheroSoloEstaEnteroEntreConfirmaciones) {
    auto db = Database::Open(ruta, false, false);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        Confirmar(*db);
        ASSERT_GT(Diario(), 0) << "the journal is kept between commits";
        // The database file alone, as a board copies it; and with its journal, as a copy of the
        // whole folder takes it.
        const QString solo = Carpeta(QString("solo%1").arg(i)) + "ESCRUTINIO.MDB";
        const QString conDiario = Carpeta(QString("carpeta%1").arg(i)) + "ESCRUTINIO.MDB";
        ASSERT_TRUE(QFile::copy(ruta, solo));
        ASSERT_TRUE(QFile::copy(ruta, conDiario));
        ASSERT_TRUE(QFile::copy(ruta + "-journal", conDiario + "-journal"));
        EXPECT_EQ(Estado(solo), QString::number(i));
        EXPECT_EQ(Estado(conDiario), QString::number(i));
    }
}

TEST_F(DiarioConservado, UnaMuerteConLaBaseAMedioEscribirSeDeshaceAlAbrir) {
    bool escrito = false;
    const pid_t pid = Hijo(
        [this](int aviso) {
            auto db = Database::Open(ruta, false, false);
            // Two whole commits grow the journal; the one that dies writes fewer pages over it,
            // so the journal still holds older pages past its own.
            Confirmar(*db);
            Confirmar(*db);
            // A cache of four pages: the update writes most of its pages into the file before
            // any commit.
            db->ExecuteScript("PRAGMA cache_size = 4;");
            db->BeginTrans();
            db->Execute("UPDATE T SET GEN = GEN + 1 WHERE ID <= 250");
            if (::write(aviso, "1", 1) == 1) ::pause();
        },
        escrito);
    ASSERT_GE(pid, 0);
    // The file alone now holds the half-written transaction.
    const QString copia = Carpeta("copia") + "ESCRUTINIO.MDB";
    if (escrito) QFile::copy(ruta, copia);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_TRUE(escrito) << "the child did not reach the update";
    EXPECT_NE(Estado(copia), "2") << "the update never reached the file";

    EXPECT_EQ(Estado(ruta), "2");
    // And the next commit is whole.
    auto db = Database::Open(ruta, false, false);
    Confirmar(*db);
    db->Close();
    EXPECT_EQ(Estado(ruta), "3");
}

TEST_F(DiarioConservado, UnaMuerteEnCualquierMomentoDejaUnaGeneracionEntera) {
    // Each child commits without end until killed, a little later each time after its first
    // commit; each opening rolls back what the last child left.
    int generacion = 0;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        bool confirmado = false;
        const pid_t pid = Hijo(
            [this](int aviso) {
                auto db = Database::Open(ruta, false, false);
                Confirmar(*db);
                if (::write(aviso, "1", 1) == 1)
                    for (;;) Confirmar(*db);
            },
            confirmado);
        ASSERT_GE(pid, 0);
        ::usleep(static_cast<useconds_t>(1000 + 3000 * i));
        ::kill(pid, SIGKILL);
        int estado = 0;
        ::waitpid(pid, &estado, 0);
        ASSERT_TRUE(confirmado) << "the child made no commit";
        ASSERT_TRUE(WIFSIGNALED(estado)) << "the child stopped by itself";
        const QString e = Estado(ruta);
        bool numero = false;
        const int g = e.toInt(&numero);
        ASSERT_TRUE(numero) << e.toStdString();
        EXPECT_GT(g, generacion);
        generacion = g;
    }
}

TEST_F(DiarioConservado, UnaTransaccionGrandeDevuelveElSitioDeSuDiario) {
    auto db = Database::Open(ruta, false, false);
    db->ExecuteScript(
        "WITH RECURSIVE n(i) AS (SELECT 401 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "INSERT INTO T SELECT i, 0, zeroblob(150) FROM n;");
    db->BeginTrans();
    db->Execute("UPDATE T SET GEN = GEN + 1");  // every page of the table into the journal
    EXPECT_GT(Diario(), 2 * platform::kLimiteDiario);
    db->CommitTrans();
    EXPECT_GT(Diario(), 0);
    EXPECT_LE(Diario(), platform::kLimiteDiario);
    db->Close();
    EXPECT_EQ(Estado(ruta), "1");
}

TEST(Database, AbrirUnFicheroQueNoExisteOQueNoEsUnaBaseFalla) {
    QTemporaryDir dir;
    EXPECT_THROW(Database::Open(dir.path() + "/NO.MDB", false, false), DbError);
    EXPECT_FALSE(QFile::exists(dir.path() + "/NO.MDB"));
    QFile basura(dir.path() + "/BASURA.MDB");
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write(QByteArray(4096, 'x'));
    basura.close();
    EXPECT_THROW(Database::Open(basura.fileName(), false, false), DbError);
}

// An index that lacks rows of its table: the quick check does not compare indexes with their
// tables, the whole check does, and an update that meets the missing entry fails with the
// engine's finding of damage.
TEST_F(BaseTemporal, UnIndiceSinTodasSusFilasSoloLoVeLaComprobacionEntera) {
    db->ExecuteScript("CREATE INDEX T_NOMBRE ON T (ID, NOMBRE);");
    db->BeginTrans();
    for (int i = 1; i <= 50; ++i) Insertar(i);
    db->CommitTrans();
    db->Close();
    QuitarFilasDelIndice(ruta, "T_NOMBRE", "ID <> 7");
    db = Database::Open(ruta, false, false);

    EXPECT_EQ(db->Comprobar(false).toStdString(), "ok");
    EXPECT_NE(db->Comprobar(true).indexOf("missing from index T_NOMBRE"), -1) << db->Comprobar(true).toStdString();
    try {
        db->Execute("UPDATE T SET NOMBRE = 'otro' WHERE rowid = 7");
        ADD_FAILURE() << "the update went through";
    } catch (const DbError& e) {
        EXPECT_EQ(e.numero(), SQLITE_CORRUPT_INDEX);
        EXPECT_TRUE(e.BaseDanada());
    }
}

// Only the engine's findings of damage (and the program's own check) call a file damaged: a
// number of the program's that equals the engine's, a lock or a full disk do not.
TEST(Database, LaCausaDeUnFallo) {
    QTemporaryDir dir;
    const QString ruta = dir.path() + "/A.MDB";
    Database::Create(ruta)->ExecuteScript("CREATE TABLE T (ID INTEGER);");
    const auto fallo = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const DbError& e) {
            return e;
        }
        return DbError(0, "sin fallo");
    };
    QFile basura(dir.path() + "/BASURA.MDB");
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write(QByteArray(4096, 'x'));
    basura.close();

    struct Caso {
        const char* nombre;
        std::function<DbError()> error;
        platform::CausaFallo causa;
    };
    using platform::CausaFallo;
    const Caso casos[] = {
        {"un fichero que no es una base",
         [&] { return fallo([&] { Database::Open(basura.fileName(), false, false); }); }, CausaFallo::Danada},
        {"la comprobación del programa", [] { return DbError(errores::kBaseDanada, "no pasa"); }, CausaFallo::Danada},
        {"el número 11 del programa", [] { return DbError(errores::kDivisionPorCero, "División por cero"); },
         CausaFallo::Otra},
        {"el número 13 del programa", [] { return DbError(errores::kTiposNoCoinciden, "No coinciden"); },
         CausaFallo::Otra},
        {"otra conexión con la base bloqueada",
         [&] {
             auto otra = Database::Open(ruta, false, false);
             otra->ExecuteScript("BEGIN EXCLUSIVE");
             return fallo([&] { Database::Open(ruta, false, true)->Comprobar(true); });
         },
         CausaFallo::EnUso},
        {"el acceso exclusivo de una compactación",
         [&] {
             auto abierta = Database::Open(ruta, false, true);
             return fallo([&] { AccesoExclusivo exclusivo(ruta); });
         },
         CausaFallo::EnUso},
        {"un disco lleno",
         [&] {
             DiscoLleno disco;
             auto db = Database::Open(ruta, false, false);
             disco.Limitar(0);
             return fallo([&] {
                 db->BeginTrans();
                 for (int i = 0; i < 5000; ++i) db->Execute("INSERT INTO T VALUES (?)", {i});
                 db->CommitTrans();
             });
         },
         CausaFallo::SinSitio},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const DbError e = c.error();
        EXPECT_NE(e.descripcion().toStdString(), "sin fallo");
        EXPECT_EQ(static_cast<int>(e.causa()), static_cast<int>(c.causa))
            << e.numero() << " " << e.descripcion().toStdString();
    }
}

TEST(Database, CompactarCopiaTodasLasFilasEnUnFicheroNuevo) {
    QTemporaryDir dir;
    const QString origen = dir.path() + "/A.MDB", destino = dir.path() + "/B.MDB";
    {
        auto db = Database::Create(origen);
        db->ExecuteScript("CREATE TABLE T (ID INTEGER);");
        db->BeginTrans();
        for (int i = 0; i < 500; ++i) db->Execute("INSERT INTO T VALUES (?)", {i});
        db->CommitTrans();
    }
    Database::Compact(origen, destino);
    EXPECT_EQ(Database::Open(destino, false, true)->Scalar("SELECT count(*) FROM T").toInt(), 500);
    EXPECT_THROW(Database::Compact(origen, destino), DbError);  // the target must not exist
}

TEST(CoincidePatron, SoloAsteriscoEInterrogacionSonComodines) {
    struct Caso {
        const char* texto;
        const char* patron;
        bool coincide;
    };
    const Caso casos[] = {
        {"Madrid", "M*", true},
        {"Madrid", "m*", true},
        {"Madrid", "Madri?", true},
        {"Madrid", "Madr?", false},
        {"Madrid", "*dri*", true},
        {"Madrid", "*", true},
        {"", "*", true},
        {"", "?", false},
        {"Alcalá del Río", "ALCALÁ*", true},
        {"Alcalá del Río", "ALCALA*", false},
        {"Ñora", "ñ*", true},
        {"O'Donnell", "O'D*", true},
        {"100", "1%", false},
        {"1%", "1%", true},
        {"Mxlaga", "M_laga", false},
        {"M_laga", "M_laga", true},
        {"aXbXc", "a*b*c", true},
        {"abcbd", "a*bd", true},
        {"abc", "a*b", false},
        {"abc", "abc**", true},
        {"[a]", "[a]", true},
        {"a", "[a]", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(platform::CoincidePatron(QString::fromUtf8(c.texto), QString::fromUtf8(c.patron)), c.coincide)
            << c.texto << " / " << c.patron;
}

TEST(CentesimasPorcentaje, RedondeaEnteroLejosDelCero) {
    const struct {
        long long parte, total, centesimas;
    } casos[] = {{1, 3, 3333},  {2, 3, 6667},   {455, 1000, 4550}, {1, 8, 1250},  {5, 40000, 1},
                 {1, 80001, 0}, {-1, 3, -3333}, {1, -3, -3333},    {7, 7, 10000}, {0, 9, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(platform::CentesimasPorcentaje(c.parte, c.total), c.centesimas) << c.parte << "/" << c.total;
}

TEST_F(BaseTemporal, LasFuncionesDeConsultaEnSql) {
    EXPECT_EQ(db->Scalar("SELECT coincide_patron(?, ?)", {QString::fromUtf8("Écija"), QString::fromUtf8("é*")}).toInt(),
              1);
    EXPECT_TRUE(db->Scalar("SELECT coincide_patron(NULL, 'a')").isNull());
    EXPECT_DOUBLE_EQ(db->Scalar("SELECT porcentaje_centesimas(1, 3)").toDouble(), 33.33);
    EXPECT_EQ(db->Scalar("SELECT porcentaje_centesimas(5, 0)").toInt(), 0);
    EXPECT_TRUE(db->Scalar("SELECT porcentaje_centesimas(NULL, 3)").isNull());
    // Compared as a number: 45.50 is not above 50 and is above 45.
    EXPECT_EQ(db->Scalar("SELECT porcentaje_centesimas(455, 1000) > 50").toInt(), 0);
    EXPECT_EQ(db->Scalar("SELECT porcentaje_centesimas(455, 1000) > 45").toInt(), 1);
}

TEST(Database, ElAccesoExclusivoYLasConexionesSeExcluyen) {
    QTemporaryDir dir;
    const QString ruta = dir.path() + "/A.MDB";
    Database::Create(ruta)->ExecuteScript("CREATE TABLE T (ID INTEGER);");
    {
        auto abierta = Database::Open(ruta, false, true);
        auto otra = Database::Open(ruta, false, false);  // connections share the file
        try {
            AccesoExclusivo exclusivo(ruta);
            ADD_FAILURE() << "exclusive access granted while the file is open";
        } catch (const DbError& e) {
            EXPECT_EQ(e.numero(), errores::kBaseEnUso);
        }
        otra->Close();
        EXPECT_THROW(AccesoExclusivo{ruta}, DbError);  // one connection is enough to refuse
    }
    {
        AccesoExclusivo exclusivo(ruta);
        EXPECT_THROW(Database::Open(ruta, false, true), DbError);
    }
    EXPECT_NO_THROW(Database::Open(ruta, false, false));  // released with its holder
}

TEST(Database, LaColacionComoExtensionDejaComprobarLaBaseConElMotorSolo) {
    // A connection without the program's collation, as the engine's own tool opens the demo.
    QTemporaryDir dir;
    const QString ruta = dir.path() + "/ESCRUTINIO.MDB";
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ESCRUTINIO_DEMO") + "/Datos/ESCRUTINIO.MDB", ruta));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto comprobar = [&] {
        sqlite3_stmt* st = nullptr;
        QString r;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db));
        while (sqlite3_step(st) == SQLITE_ROW)
            r += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (r.isEmpty()) r = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        return r;
    };
    EXPECT_NE(comprobar(), "ok");  // the collation is missing

    sqlite3_enable_load_extension(db, 1);
    char* error = nullptr;
    const QByteArray extension = QFile::encodeName(qEnvironmentVariable("ESCRUTINIO_APPDIR") + "/colacion_escrutinio");
    ASSERT_EQ(sqlite3_load_extension(db, extension.constData(), nullptr, &error), SQLITE_OK) << (error ? error : "");
    EXPECT_EQ(comprobar(), "ok");
    // The same order as the program's connections.
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT 'Ávila' < 'Badajoz' COLLATE ESCRUTINIO, 'ñ' > 'n' COLLATE ESCRUTINIO", -1,
                                 &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    EXPECT_EQ(sqlite3_column_int(st, 1), 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace
