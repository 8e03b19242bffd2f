/*
 * Exercises the board's SQL layer on a freshly opened database. It covers transactions that nest
 * and return error numbers, a scoped NivelDeTransaccion, bound parameters, error returns that show
 * no dialog, table utilities, and compaction of the database file. SetUp builds a new RaizDatos
 * and opens its board before every test.
 */
#include "database/Fixtures.h"
#include "database/NivelDeTransaccion.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class BaseAbierta : public ::testing::Test {
protected:
    void SetUp() override {
        raiz = std::make_unique<RaizDatos>(true);
        bd = raiz->Abrir();
        ASSERT_TRUE(bd->Abierta());
    }
    long Filas(const char* tabla) { return bd->DameTotalRegistros(tabla); }
    // Declared before bd, so bd is destroyed first and the board is released before raiz.
    std::unique_ptr<RaizDatos> raiz;
    std::shared_ptr<clsBaseDatos> bd;
};

TEST_F(BaseAbierta, TransaccionesConNumeroDeError) {
    // Saving with no transaction open returns a nonzero error number.
    EXPECT_NE(bd->GuardarTransaccion(), 0);  // nothing open
    EXPECT_FALSE(bd->TransaccionAbierta());
    ASSERT_EQ(bd->AbrirTransaccion(), 0);
    EXPECT_TRUE(bd->TransaccionAbierta());
    ASSERT_EQ(bd->Ejecutar("INSERT INTO JPARTI (CODPAR, SIGLAS) VALUES (1, 'A')"), 0);
    ASSERT_EQ(bd->AbrirTransaccion(), 0);
    ASSERT_EQ(bd->Ejecutar("INSERT INTO JPARTI (CODPAR, SIGLAS) VALUES (2, 'B')"), 0);
    // Undoing the second level removes row 2 only. The outer save then commits row 1, hence one
    // row.
    ASSERT_EQ(bd->DeshacerTransaccion(), 0);  // only the inner level
    EXPECT_TRUE(bd->TransaccionAbierta());
    ASSERT_EQ(bd->GuardarTransaccion(), 0);
    EXPECT_FALSE(bd->TransaccionAbierta());
    EXPECT_EQ(Filas("JPARTI"), 1);
}

// A caller's own level inside an open transaction: left unsaved it takes back its own rows
// only; saved, they stay with the caller's; on a closed database it reports and undoes nothing.
TEST_F(BaseAbierta, ElNivelPropioVuelveASuNivel) {
    ASSERT_EQ(bd->AbrirTransaccion(), 0);
    ASSERT_EQ(bd->Ejecutar("INSERT INTO JPARTI (CODPAR, SIGLAS) VALUES (1, 'A')"), 0);
    {
        // Left without Guardar, the level undoes row 2 when it leaves scope. The outer transaction
        // and row 1 stay.
        NivelDeTransaccion nivel(*bd);
        ASSERT_TRUE(nivel.Abierto());
        ASSERT_EQ(bd->Ejecutar("INSERT INTO JPARTI (CODPAR, SIGLAS) VALUES (2, 'B')"), 0);
    }
    EXPECT_TRUE(bd->TransaccionAbierta());
    EXPECT_EQ(Filas("JPARTI"), 1);
    {
        NivelDeTransaccion nivel(*bd);
        ASSERT_EQ(bd->Ejecutar("INSERT INTO JPARTI (CODPAR, SIGLAS) VALUES (4, 'D')"), 0);
        // A saved level closes. Row 4 then commits with the outer save, so rows 1 and 4 remain.
        EXPECT_EQ(nivel.Guardar(), 0);
        EXPECT_FALSE(nivel.Abierto());
    }
    EXPECT_TRUE(bd->TransaccionAbierta());
    ASSERT_EQ(bd->GuardarTransaccion(), 0);
    EXPECT_EQ(Filas("JPARTI"), 2);

    bd->CerrarBase();
    // On a closed database the level reports a nonzero Error and a non-empty Causa, and it is not
    // open.
    NivelDeTransaccion cerrada(*bd);
    EXPECT_NE(cerrada.Error(), 0);
    EXPECT_FALSE(cerrada.Abierto());
    EXPECT_FALSE(cerrada.Causa().isEmpty());
}

TEST_F(BaseAbierta, UnValorConComillaEsUnDato) {
    // The quote travels as a bound value, so it is stored and later found as the literal text
    // 0'12.
    ASSERT_EQ(
        bd->Ejecutar("INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, CODSEC, CODMES) VALUES (5, 41, 1, ?, 'A')", {"0'12"}),
        0);
    Recordset rs;
    ASSERT_EQ(bd->Consultar("SELECT CODSEC FROM JMESCO WHERE CODSEC = ?", TipoRecordset::Snapshot, rs, {"0'12"}), 0);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Text("CODSEC"), "0'12");
}

TEST_F(BaseAbierta, ConsultarYEjecutarDevuelvenElNumeroDeError) {
    Recordset rs;
    // A failing query returns nonzero and leaves rs null; neither failing call shows a dialog
    // message.
    EXPECT_NE(bd->Consultar("SELECT * FROM NO_EXISTE", TipoRecordset::Snapshot, rs), 0);
    EXPECT_FALSE(rs);  // left as it was
    EXPECT_NE(bd->Ejecutar("UPDATE NO_EXISTE SET X = 1"), 0);
    EXPECT_TRUE(raiz->entorno.dialogo().mensajes.empty());
}

TEST_F(BaseAbierta, UtilidadesDeTabla) {
    EXPECT_EQ(Filas("NO_EXISTE"), 0);
    EXPECT_EQ(Filas("JPARTI"), 0);
    // ExisteTabla matches the name regardless of case.
    EXPECT_TRUE(bd->ExisteTabla("jparti"));
    EXPECT_FALSE(bd->ExisteTabla("ELECTORES"));
    bd->BorraTabla("NO_EXISTE");  // silent
    EXPECT_TRUE(raiz->entorno.dialogo().mensajes.empty());

    Recordset rs;
    // CargaTabla gives an updatable recordset: each AddNew, SetField, Update sequence appends a
    // row, and Close comes before counting.
    bd->CargaTabla("JPARTI", rs);
    ASSERT_TRUE(rs);
    for (int i = 1; i <= 3; ++i) {
        rs->AddNew();
        rs->SetField("CODPAR", i);
        rs->SetField("SIGLAS", QString("P%1").arg(i));
        rs->Update();
    }
    rs->Close();
    EXPECT_EQ(Filas("JPARTI"), 3);
    bd->BorraTabla("JPARTI");
    EXPECT_EQ(Filas("JPARTI"), 0);

    Recordset otro;
    bd->CargaTabla("NO_EXISTE", otro);
    EXPECT_FALSE(otro);
    // Unlike BorraTabla, CargaTabla on a missing table shows exactly one error dialog, with the
    // table name in its title.
    ASSERT_EQ(raiz->entorno.dialogo().mensajes.size(), 1u);
    EXPECT_EQ(raiz->entorno.dialogo().mensajes[0].titulo, "Error de Acceso a Datos - 32-CT-NO_EXISTE");
}

// Inserts 200 rows and deletes those with CONTADOR above 100; the test expects 100 rows to survive
// compaction.
TEST_F(BaseAbierta, CompactarConservaLasFilasYNoDejaTemporal) {
    bd->AbrirTransaccion();
    for (int i = 0; i < 200; ++i)
        bd->Ejecutar("INSERT INTO LOG_SISTEMA (MAQUINA, TRAZA) VALUES ('M', ?)", {QString(80, 'x')});
    bd->GuardarTransaccion();
    bd->Ejecutar("DELETE FROM LOG_SISTEMA WHERE CONTADOR > 100");
    // The temporary name drops the last four characters of the base path and adds ".tmp.mdb"; for
    // example "x.mdb" becomes "x.tmp.mdb".
    const QString temporal = raiz->base.left(raiz->base.size() - 4) + ".tmp.mdb";
    {
        QFile resto(temporal);  // left by an interrupted compaction
        resto.open(QIODevice::WriteOnly);
        resto.write("resto");
    }
    // The board is closed before compacting.
    ASSERT_EQ(bd->CerrarBase(), 0);
    qint64 antes = QFileInfo(raiz->base).size();
    bd->CompactarBaseDatos(raiz->base);
    EXPECT_FALSE(QFile::exists(temporal));
    // The file must shrink, the stale temporary must be gone, and the rows must be intact after
    // reopening.
    EXPECT_LT(QFileInfo(raiz->base).size(), antes);
    ASSERT_EQ(bd->AbrirBase(raiz->base, false, false), 0);
    EXPECT_EQ(Filas("LOG_SISTEMA"), 100);
}

TEST_F(BaseAbierta, NoSeCompactaMientrasOtraConexionTieneLaBaseAbierta) {
    ASSERT_EQ(bd->CerrarBase(), 0);
    // While another connection holds the file, compaction must leave it byte for byte unchanged
    // and leave neither the temporary nor its -journal file behind.
    auto otra = platform::Database::Open(raiz->base, false, false);  // another running copy
    const QByteArray antes = [&] {
        QFile f(raiz->base);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const QString temporal = raiz->base.left(raiz->base.size() - 4) + ".tmp.mdb";
    bd->CompactarBaseDatos(raiz->base);
    QFile f(raiz->base);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_FALSE(QFile::exists(temporal));
    EXPECT_FALSE(QFile::exists(temporal + "-journal"));
    // The other copy still writes to the file the board reopens.
    otra->Execute("INSERT INTO JPARTI (CODPAR, SIGLAS) VALUES (7, 'X')");
    otra.reset();
    ASSERT_EQ(bd->AbrirBase(raiz->base, false, false), 0);
    // The row written by the other connection after the attempt is seen on reopening.
    EXPECT_EQ(Filas("JPARTI"), 1);
}

TEST_F(BaseAbierta, UnaCompactacionFallidaDejaElOriginalLegible) {
    ASSERT_EQ(bd->CerrarBase(), 0);
    // A folder in the temporary file's place makes the compaction fail.
    const QString temporal = raiz->base.left(raiz->base.size() - 4) + ".tmp.mdb";
    // mkpath creates a directory, with a subfolder, at the temporary path. The test then only
    // requires the original to reopen with its tables.
    QDir().mkpath(temporal + "/dentro");
    bd->CompactarBaseDatos(raiz->base);
    ASSERT_EQ(bd->AbrirBase(raiz->base, false, false), 0);
    EXPECT_TRUE(bd->ExisteTabla("JCONTR"));
}

}  // namespace
