/*
 * Tests the import of CERA electors from a source database into the local ELECTORES table through
 * modCargaDatos::ImportarVotoCERA. Each test follows the same order: RaizCERA writes the source
 * file, opens it, and then PrepararLocal creates and empties the local table. Only after that does
 * the import run. VentanaRegistro stands in for the progress window and records how often it
 * opened, its title, and the overall bar's value paired with each percentage text. The assertions
 * cover the copied rows, the messages the import showed, whether a transaction was left open and
 * whether the window was left open.
 */
#include "database/FuenteCERA.h"
#include "datafiles/ImportacionCERA.h"
#include "shell/servicios/Progreso.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Records what the import writes on the load-progress window.
struct VentanaRegistro : IProgreso {
    // Counts openings so a test can check that the import opened the window exactly once and did
    // not reopen it per elector.
    void Abrir() override { abierta = true, ++aperturas; }
    void Cerrar() override { abierta = false; }
    bool Abierta() const override { return abierta; }
    void Titulo(const QString& t) override { cabecera = t; }
    void Proceso(const QString&) override {}
    void Paso(const QString&) override {}
    void Elemento(const QString&) override {}
    // Both bars move together: the overall bar's figures are recorded.
    void Barra(int barra, int v) override {
        if (barra == 2) valor = v;
    }
    // The recorded pair holds whatever valor was last set, so a pair such as (20, "20 %") only
    // appears when the import sets the bar before its percentage text.
    void Porcentaje(int barra, const QString& t) override {
        if (barra == 2) avances.push_back({valor, t});
    }
    void Ceder() override {}
    int valor = 0;
    bool abierta = false;
    int aperturas = 0;
    QString cabecera;
    std::vector<std::pair<int, QString>> avances;
};

// Electors that use a code from this list get its name in NOMCIR; an elector with any other code,
// such as 04009999, is expected to produce no row.
const std::vector<CircunscripcionCERA> kCircunscripciones = {{"04000001", "Sevilla"}, {"04000002", "Cádiz"}};

// The administration's part before the import: the local table created and emptied.
void PrepararLocal(clsBaseDatos& bd) {
    // A failed ASSERT inside a void helper only returns from the helper, so the calling test goes
    // on and fails later on its own checks.
    ASSERT_TRUE(bd.CreaTablasCERA());
    // Emptied so that only rows written by the import are counted; in the failure test this table
    // exists before the import and must be gone after it.
    bd.BorraTabla("ELECTORES");
}

// Turns every local row into its fields joined by '|', with NULL as "null", so a whole table
// compares as one list.
QStringList FilasLocales(clsBaseDatos& bd) {
    Recordset rs;
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_EQ(bd.Consultar("SELECT * FROM ELECTORES", TipoRecordset::Snapshot, rs), 0);
    QStringList filas;
    // rs is checked before EOF_ so a failed query yields an empty list instead of a dereference.
    for (; rs && !rs->EOF_(); rs->MoveNext()) {
        QStringList campos;
        for (int i = 0; i < rs->FieldCount(); ++i)
            campos << (rs->Field(i).isNull() ? QString("null") : rs->Field(i).toString());
        filas << campos.join('|');
    }
    // Sorting makes the comparison independent of insertion order; duplicate rows stay as separate
    // entries.
    filas.sort();
    return filas;
}

// The source flags 1 and 0 are expected as -1 and 0, and a null flag as 0; a null or empty
// VOTOSOLICITADO is expected to keep its null or empty value. For example, Francia's 1,0,0,1,0,0
// gives -1|0|0|-1|0|0.
TEST(ImportacionCERA, CopiaLosElectoresConElNombreDeSuCircunscripcion) {
    RaizCERA raiz;
    const std::vector<ElectorCERA> electores = {
        {"Francia", "S", "04000001", 1, 0, 0, 1, 0, 0},
        {"Bélgica", "", "04000002", 0, 1, 1, 0, 1, 1},
        {"Argentina", QVariant(), "04000001", QVariant(), QVariant(), 0, 0, 0, 0},
        {"Argentina", QVariant(), "04000001", QVariant(), QVariant(), 0, 0, 0, 0},  // the same elector twice: two rows
        {"Perú", "S", "04009999", 1},  // a constituency the source does not know
    };
    // Writes the constituencies and the five electors into the source file before anything opens
    // it.
    raiz.Fuente(kCircunscripciones, electores);
    // The returned object is held until the end of the test, across the import.
    auto cera = raiz.AbrirCERA();
    PrepararLocal(*raiz.bd);

    VentanaRegistro ventana;
    modCargaDatos::ImportarVotoCERA(&ventana);

    // A successful import shows no message at all.
    EXPECT_TRUE(raiz.dialogo().mensajes.empty());
    // PAIS, VOTOSOLICITADO, CODCIR, NOMCIR, VOTO, CONGRESO, SENADO, AUTONOMICAS, LOCALES, PEUROPEO.
    EXPECT_EQ(FilasLocales(*raiz.bd), QStringList({
                                          "Argentina|null|04000001|Sevilla|0|0|0|0|0|0",
                                          "Argentina|null|04000001|Sevilla|0|0|0|0|0|0",
                                          "Bélgica||04000002|Cádiz|0|-1|-1|0|-1|-1",
                                          "Francia|S|04000001|Sevilla|-1|0|0|-1|0|0",
                                      }));
    // The import must commit or close its transaction even though one source elector was skipped.
    EXPECT_FALSE(raiz.bd->TransaccionAbierta());

    EXPECT_EQ(ventana.aperturas, 1);
    EXPECT_FALSE(ventana.abierta);
    EXPECT_EQ(ventana.cabecera, "Importando datos de Voto CERA");
    // Four of five electors found: the bars stop short of 100.
    ASSERT_FALSE(ventana.avances.empty());
    // The count is over the five source electors, so each copied elector adds 20: the first gives
    // 20 and the fourth gives 80.
    EXPECT_EQ(ventana.avances.front(), std::make_pair(20, QString("20 %")));
    EXPECT_EQ(ventana.avances.back(), std::make_pair(80, QString("80 %")));
}

// An unknown constituency on its only elector is not an error: the table stays, with no rows.
TEST(ImportacionCERA, SinElectoresConocidosLaTablaQuedaVacia) {
    RaizCERA raiz;
    raiz.Fuente(kCircunscripciones, {{"Perú", "S", "04009999", 1}});
    auto cera = raiz.AbrirCERA();
    PrepararLocal(*raiz.bd);
    VentanaRegistro ventana;
    modCargaDatos::ImportarVotoCERA(&ventana);
    EXPECT_TRUE(raiz.dialogo().mensajes.empty());
    // The table created by PrepararLocal survives because nothing failed.
    EXPECT_TRUE(raiz.bd->ExisteTabla("ELECTORES"));
    EXPECT_EQ(raiz.bd->DameTotalRegistros("ELECTORES"), 0);
    EXPECT_FALSE(ventana.abierta);
}

// Each case makes the import fail at a different point; every case must end with a single error
// message, no ELECTORES table, no open transaction, the window closed and the election data still
// loaded.
TEST(ImportacionCERA, UnFalloNoDejaTablaDeElectores) {
    struct Caso {
        const char* nombre;
        std::vector<CircunscripcionCERA> circunscripciones;
        std::vector<ElectorCERA> electores;
        // Closes the source after it opened successfully, so the import meets a closed base rather
        // than a failed open.
        bool cerrarFuente = false;
        // Drops CIRCUNSCRIPCIONES from the source file before the source is opened.
        bool quitarCircunscripciones = false;
    };
    std::vector<ElectorCERA> conPaisLargo;
    // Forty electors, with index 20 given a country of 26 characters, so the failure comes after
    // rows have already been written; those rows must not survive.
    for (int i = 0; i < 40; ++i) conPaisLargo.push_back({"Francia", "S", "04000001", 1});
    conPaisLargo[20].pais = QString(26, 'x');  // one character too many, midway
    const Caso casos[] = {
        {"un país de 26 caracteres a mitad de la copia", kCircunscripciones, conPaisLargo},
        {"un nombre de circunscripción de 51 caracteres",
         {{"04000001", QString(51, 'x')}},
         {{"Francia", "S", "04000001", 1}}},
        {"una marca de voto solicitado de dos caracteres", kCircunscripciones, {{"Francia", "SI", "04000001", 1}}},
        {"la base de Voto CERA sin tabla de circunscripciones",
         kCircunscripciones,
         {{"Francia", "S", "04000001", 1}},
         false,
         true},
        {"la base de Voto CERA cerrada", kCircunscripciones, {{"Francia", "S", "04000001", 1}}, true},
    };
    // Each case gets a fresh RaizCERA, so no state carries over between cases.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RaizCERA raiz;
        raiz.Fuente(c.circunscripciones, c.electores);
        // The source is opened directly here, and its handle is released at the end of the block,
        // before AbrirCERA.
        if (c.quitarCircunscripciones) {
            auto db = platform::Database::Open(raiz.FicheroFuente(), false, false);
            db->Execute("DROP TABLE CIRCUNSCRIPCIONES");
        }
        // r starts at -1 so the assert proves that AbrirCERA wrote 0 rather than leaving the value
        // untouched.
        int r = -1;
        auto cera = raiz.AbrirCERA(&r);
        ASSERT_EQ(r, 0);
        if (c.cerrarFuente) cera->CerrarBase();
        // Runs after the source setup, so the local table exists when the import starts and has to
        // be removed by the failure.
        PrepararLocal(*raiz.bd);
        VentanaRegistro ventana;

        modCargaDatos::ImportarVotoCERA(&ventana);

        ASSERT_EQ(raiz.dialogo().mensajes.size(), 1u);
        const auto& m = raiz.dialogo().mensajes[0];
        EXPECT_EQ(m.titulo, Msg(44));
        // Each message line is expected to end in "\r"; linea3 must hold more than that
        // terminator.
        EXPECT_EQ(m.linea1, "Error al importar datos del CERA.\r");
        EXPECT_TRUE(m.linea2.startsWith(Msg(43) + " ")) << m.linea2.toStdString();
        EXPECT_TRUE(m.linea3.endsWith("\r"));
        EXPECT_GT(m.linea3.size(), 1);
        EXPECT_EQ(m.botones, 2);
        EXPECT_EQ(m.icono, 0);

        // ELECTORES created by PrepararLocal must be gone, so a failure never leaves a partial or
        // empty table behind.
        EXPECT_FALSE(raiz.bd->ExisteTabla("ELECTORES"));
        EXPECT_FALSE(raiz.bd->TransaccionAbierta());
        EXPECT_FALSE(ventana.abierta);
        // The election database goes on working.
        EXPECT_TRUE(raiz.bd->HayDatosCargados());
    }
}

}  // namespace
