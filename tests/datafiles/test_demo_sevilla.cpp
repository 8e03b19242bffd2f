// The demo board: the Provincial Board of Sevilla, 2018 election to the Parliament of
// Andalusia, as converted from the official results into data/demo.
#include "FicherosPrueba.h"

using namespace modCargaDatos;

namespace {

// The published "Total" row of the official file of the province (definitive scrutiny).
constexpr long long kCenso = 1539899, kCertificaciones = 78, kVotantes = 912305, kNulos = 21515, kBlancos = 16037;
// The fifteen votes below add up to this figure: 266,875 + 168,290 + … + 672 = 874,753. Adding
// 16,037 blank votes and 21,515 null votes gives the 912,305 voters.
constexpr long long kVotosCandidaturas = 874753;

// One published row of a candidature. Its acronym is matched against JPARTI.SIGLAS after padding,
// and its votes and seats against the province's JTOTPA row.
struct Candidatura {
    const char* siglas;
    long long votos;
    int escanos;
};
// Fifteen candidatures, five with seats: 6 + 4 + 3 + 3 + 2 = 18. The load test counts JMESPA rows
// as 15 per station from this list's length.
const Candidatura kPublicadas[] = {
    {"PSOE-A", 266875, 6},      {"ADELANTE ANDALUCÍA", 168290, 4},
    {"Cs", 158345, 3},          {"PP", 147078, 3},
    {"VOX", 95512, 2},          {"PACMA", 18508, 0},
    {"AxSÍ", 5680, 0},          {"EQUO-INICIATIVA", 4278, 0},
    {"P.C.O.E.", 2133, 0},      {"RECORTES CERO - M+J - GV", 1928, 0},
    {"UPYD", 1900, 0},          {"NA", 1421, 0},
    {"PCPA", 1203, 0},          {"ALTER", 930, 0},
    {"FE de las JONS", 672, 0},
};

// The fixture's SetUp runs the shared setup and then points the board at Andalusia/Sevilla and at
// data/demo/ as the folder the loads read. CompararConLoPublicado is called after a load or after
// a recount, so one check serves both.
class DemoSevilla : public FicherosPrueba {
public:
    void SetUp() override {
        FicherosPrueba::SetUp();
        // The board as its identification leaves it: Andalusia, Sevilla.
        bd().Comunidad = 1;
        // The code the queries below filter on as CODPRO = 41.
        bd().Provincia = 41;
        App().sRutaFicheros = CarpetaFuentes() + "data/demo/";
    }

    // The totals rows (constituency 1 and the province row 0) against the published figures.
    void CompararConLoPublicado(const char* momento) {
        SCOPED_TRACE(momento);
        // Row 0 is the province and row 1 its single constituency, so both must carry the same
        // published figures.
        for (int disele : {0, 1}) {
            SCOPED_TRACE(disele);
            auto fila = bd().Motor()->OpenRecordset(
                "SELECT * FROM JTOTCO WHERE TIPELE = 5 AND CODPRO = 41 AND COMARC = 0 AND DISELE = ?",
                TipoRecordset::Snapshot, {disele});
            ASSERT_FALSE(fila->EOF_());
            EXPECT_EQ(fila->Int("CENELE"), kCenso);
            EXPECT_EQ(fila->Int("CERTIF"), kCertificaciones);
            EXPECT_EQ(fila->Int("VOTTOT"), kVotantes);
            EXPECT_EQ(fila->Int("VOTNUL"), kNulos);
            EXPECT_EQ(fila->Int("VOTBLA"), kBlancos);
            EXPECT_EQ(fila->Int("VOTCAN"), kVotosCandidaturas);
            // 16,037 + 874,753 = 890,790 valid votes.
            EXPECT_EQ(fila->Int("VOTVAL"), kBlancos + kVotosCandidaturas);
            // 1,539,899 electors + 78 certifications − 912,305 voters = 627,672.
            EXPECT_EQ(fila->Int("ABSTEN"), kCenso + kCertificaciones - kVotantes);
            for (const Candidatura& c : kPublicadas) {
                SCOPED_TRACE(c.siglas);
                // Looked up by acronym rather than code, so the check does not depend on how the
                // loader numbers candidatures.
                auto partido = bd().Motor()->OpenRecordset(
                    "SELECT T.VOTPAR, T.CANPAR FROM JTOTPA T, JPARTI P WHERE T.CODPAR = P.CODPAR AND P.SIGLAS = ? "
                    "AND T.TIPELE = 5 AND T.CODPRO = 41 AND T.COMARC = 0 AND T.DISELE = ?",
                    TipoRecordset::Snapshot, {QString::fromUtf8(c.siglas).leftJustified(60, ' '), disele});
                ASSERT_FALSE(partido->EOF_());
                EXPECT_EQ(partido->Int("VOTPAR"), c.votos);
                // A candidature with no seats must read 0, not be missing, because the ASSERT
                // above needs its row.
                EXPECT_EQ(partido->Int("CANPAR"), c.escanos);
            }
        }
    }
};

TEST_F(DemoSevilla, SeCargaConLasCifrasPublicadas) {
    ASSERT_TRUE(CargarFicheros());
    // An empty message list means the load raised no warning or error dialog.
    ASSERT_TRUE(dialogo().mensajes.empty());
    // JMESPA holds one row per station per candidature: 2,565 × 15.
    EXPECT_EQ(Valor("SELECT count(*) FROM JMESCO").toInt(), 2565);
    EXPECT_EQ(Valor("SELECT count(*) FROM JMESPA").toInt(), 2565 * 15);
    EXPECT_EQ(Valor("SELECT count(*) FROM JNOMMU").toInt(), 106);
    // Fields are fixed width and padded, hence the trim. The accented É checks that the text was
    // decoded into the right character.
    EXPECT_EQ(Valor("SELECT NOMMUN FROM JNOMMU WHERE CODMUN = 39").toString().trimmed(), "Écija");
    EXPECT_EQ(Valor("SELECT POREXC FROM JCONTR").toDouble(), 3.0);
    // The stations alone must add up to the published census and voters, independent of the totals
    // files.
    EXPECT_EQ(Valor("SELECT sum(CENELE) FROM JMESCO").toLongLong(), kCenso);
    EXPECT_EQ(Valor("SELECT sum(VOTTOT) FROM JMESCO").toLongLong(), kVotantes);
    CompararConLoPublicado("tal como se cargan");

    // Written back, the files are the ones loaded.
    const QString salida = Carpeta("salida");
    // Writes all eleven files from the loaded tables. The byte comparison below then proves the
    // load loses nothing that the writers put back.
    GenerarTodos(salida);
    for (const FicheroResultados& f : Ficheros())
        EXPECT_TRUE(Leer(salida + f.Nombre()) == Leer(CarpetaFuentes() + "data/demo/" + f.Nombre())) << f.tabla;
}

// The votes from abroad under the municipality the records read, 990 + the constituency, with
// the official name and figures; the error texts whole within their fields.
TEST_F(DemoSevilla, ElVotoDesdeElExtranjeroEnElMunicipioQueLeenLasActasYLosErroresEnteros) {
    // Municipality codes of 990 and above are kept for the votes from abroad. For constituency 1
    // the code is 990 + 1 = 991.
    ASSERT_TRUE(CargarFicheros());
    struct Error {
        int codigo;
        const char *corto, *largo;
    };
    const Error kErrores[] = {
        {1, "Interventores > 9", "Más de 9 votos de interventores"},
        {2, "Votos > censo", "Votos a candidaturas, nulos y blancos por encima del censo y las certificaciones"},
        {3, "Votos != votantes", "Votos a candidaturas, nulos y blancos distintos del total de votantes"},
    };
    // Exactly three rows, so no error text exists beyond the ones checked.
    EXPECT_EQ(Valor("SELECT count(*) FROM JERROR").toInt(), 3);
    for (const Error& e : kErrores) {
        SCOPED_TRACE(e.codigo);
        // Trimmed only on the right padding. A text cut at its field width would differ from the
        // full string here.
        EXPECT_EQ(Valor("SELECT TEXCOR FROM JERROR WHERE CODIDI = 1 AND CODERR = ?", {e.codigo}).toString().trimmed(),
                  QString::fromUtf8(e.corto));
        EXPECT_EQ(Valor("SELECT TEXLAR FROM JERROR WHERE CODIDI = 1 AND CODERR = ?", {e.codigo}).toString().trimmed(),
                  QString::fromUtf8(e.largo));
    }

    // In each of the five municipality-keyed tables, 991 is the only code used in the 990+ range,
    // and it has rows.
    for (const char* tabla : {"JNOMMU", "JMESCO", "JMESPA", "JMUNCO", "JMUNPA"}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE CODMUN >= 990 AND CODMUN <> 991").arg(tabla)).toInt(),
            0);
        EXPECT_GT(Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE CODMUN = 991").arg(tabla)).toInt(), 0);
    }
    EXPECT_EQ(Valor("SELECT NOMMUN FROM JNOMMU WHERE CODMUN = 991").toString().trimmed(),
              "Residentes Ausentes Sevilla");
    // The official "99-001 -U" station of the votes from abroad.
    bd().Provincia = 41;
    // Municipality 990 + 1 is the abroad station of constituency 1. A null or empty recordset
    // fails the ASSERT below before any field is read.
    Recordset cera = bd().DameDatosComunes(1, 5, 0, 990 + 1, 0, QString(), QString());
    ASSERT_TRUE(cera && !cera->EOF_());
    EXPECT_EQ(cera->Int("CENELE"), 34050);
    EXPECT_EQ(cera->Int("VOTTOT"), 1310);
    EXPECT_EQ(cera->Int("VOTBLA"), 5);
    EXPECT_EQ(cera->Int("VOTNUL"), 9);
    // 199 of that station's 1,310 voters went to PSOE-A.
    EXPECT_EQ(Valor("SELECT VOTPAR FROM JMESPA M, JPARTI P WHERE M.CODPAR = P.CODPAR AND M.CODMUN = 991 "
                    "AND Trim(P.SIGLAS) = 'PSOE-A'")
                  .toInt(),
              199);
}

// Every loaded total is zeroed first, so the figures compared afterwards can only come from the
// program summing the stations.
TEST_F(DemoSevilla, SumadasSusMesasDanLosTotalesYLosEscanosPublicados) {
    ASSERT_TRUE(CargarFicheros());
    // Nothing of the loaded totals may survive into the comparison.
    for (const char* sql : {"UPDATE JMUNCO SET CENELE = 0, CERTIF = 0, VOTTOT = 0, ABSTEN = 0, VOTBLA = 0, VOTNUL = 0, "
                            "VOTCAN = 0, VOTVAL = 0, SWDHON = 'S'",
                            "UPDATE JTOTCO SET CENELE = 0, CERTIF = 0, VOTTOT = 0, ABSTEN = 0, VOTBLA = 0, VOTNUL = 0, "
                            "VOTCAN = 0, VOTVAL = 0, SWDHON = 'S'",
                            "UPDATE JMUNPA SET VOTPAR = 0", "UPDATE JTOTPA SET VOTPAR = 0, CANPAR = 0"})
        ASSERT_EQ(bd().Ejecutar(sql), 0);

    // Rebuilt bottom-up: each municipality from its stations, then constituency 1, then the
    // province row (DISELE 0), then the seats. CANPAR was zeroed, so the published seats must come
    // from ActualizaCargosNivelProvincial.
    auto municipios = bd().Motor()->OpenRecordset("SELECT CODMUN FROM JMUNCO WHERE TIPELE = 5 ORDER BY CODMUN",
                                                  TipoRecordset::Snapshot);
    for (; !municipios->EOF_(); municipios->MoveNext())
        ASSERT_TRUE(bd().ActualizarMunicipio(5, static_cast<int>(municipios->Int("CODMUN")), false, 0));
    ASSERT_TRUE(bd().ActualizarCircunscripcion(5, 1, true));
    ASSERT_TRUE(bd().ActualizarTotalProvincia(5, 0, false));
    ASSERT_TRUE(bd().ActualizaCargosNivelProvincial(5, 0));
    CompararConLoPublicado("sumadas por el programa");
}

}  // namespace
