// The fullest consultation over the polling stations (both candidatures, eleven value
// columns, three conditions and a name pattern) against a plain query of the same keys in
// the same order. Prints both times and their ratio.
//
//   bench_consulta [polling stations]   (default 10000: 20 candidatures, one constituency)
//
// The stations are stored in order of key, as the loads store them.
#include "Medir.h"
#include "database/clsBaseDatos.h"
#include "shell/servicios/Globales.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using medir::Mejor;

namespace {

// Builds an election database from the empty template, fills it with a seeded synthetic province,
// and times the polling-station consultation against a plain key query. Generar writes control,
// candidature, municipality, station and per-candidature rows in one transaction. Llana reads the
// first 200 keyed rows in the consultation's order. main opens the database through App(),
// generates the province, then takes the best of five runs for the plain query, the fullest
// consultation and one with no criteria, printing each consultation's ratio to the plain query.
constexpr int kTipEle = 5;
constexpr int kProvincia = 41;
constexpr int kCandidaturas = 20;
constexpr int kMesasPorMunicipio = 25;

const char* const kNombres[] = {"Alcalá", "Mairena", "Écija", "Osuna", "Utrera", "Lebrija", "Carmona", "Estepa"};

void Generar(platform::Database& db, int mesas) {
    // A fixed seed, so that every run with the same count generates the same province.
    std::mt19937 azar(20181202);
    // One transaction around every insert, so that the thousands of rows are committed once.
    db.BeginTrans();
    db.Execute("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON) VALUES (?, 1, ?, 0)", {kTipEle, kProvincia});
    for (int p = 1; p <= kCandidaturas; ++p)
        db.Execute("INSERT INTO JPARTI (CODPAR, SIGLAS, NOMBRE) VALUES (?, ?, ?)",
                   {p, QString("P%1").arg(p), QString("Partido %1").arg(p)});
    // Rounded up: 10,000 stations at 25 per municipality give 400 municipalities, 10,001 give 401,
    // the last with a single station.
    const int numMunicipios = (mesas + kMesasPorMunicipio - 1) / kMesasPorMunicipio;
    for (int m = 1; m <= numMunicipios; ++m)
        db.Execute("INSERT INTO JNOMMU (CODPRO, CODMUN, NOMMUN) VALUES (?, ?, ?)",
                   {kProvincia, m, QString("%1 %2").arg(QString::fromUtf8(kNombres[m % 8])).arg(m)});
    std::uniform_int_distribution<int> censo(300, 900);
    std::uniform_int_distribution<int> participacion(40, 80);
    std::vector<double> peso(kCandidaturas);
    // Weights 1/(1 + 0.7p): candidature 1 weighs 1, candidature 2 about 0.59, candidature 20 about
    // 0.07; discrete_distribution normalises them.
    for (int p = 0; p < kCandidaturas; ++p) peso[static_cast<size_t>(p)] = 1.0 / (1 + p * 0.7);
    std::discrete_distribution<int> voto(peso.begin(), peso.end());
    for (int i = 0; i < mesas; ++i) {
        const int municipio = 1 + i / kMesasPorMunicipio;
        // The index within the municipality, halved, plus one, in three zero-padded digits and a
        // trailing space, with letters A and B alternating: station 27 is index 2, section "002 ",
        // letter A.
        const QString seccion = QString("%1 ").arg(i % kMesasPorMunicipio / 2 + 1, 3, 10, QChar('0'));
        const QString letra = i % kMesasPorMunicipio % 2 ? "B" : "A";
        const int electores = censo(azar);
        // Integer arithmetic: 500 electors at 60 % give 300 voters, 3 null (300/100) and 3 blank
        // (300/80), leaving 294 votes to share out.
        const int votantes = electores * participacion(azar) / 100;
        const int nulos = votantes / 100, blancos = votantes / 80;
        db.Execute(
            "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, CENELE, CERTIF, CERCOR, "
            "VOTTOT, VOTELE, VOTINT, VOTBLA, VOTNUL) VALUES (?, ?, ?, 1, ?, ?, 1, ?, 1, 0, ?, ?, 1, ?, ?)",
            {kTipEle, kProvincia, municipio, seccion, letra, electores, votantes, votantes - 1, blancos, nulos});
        std::vector<int> votos(kCandidaturas, 0);
        // Each remaining vote is drawn on its own, so generation time grows with the number of
        // votes, not only with the stations.
        for (int resto = votantes - nulos - blancos; resto > 0; --resto) ++votos[static_cast<size_t>(voto(azar))];
        // Every candidature gets a row in every station, even with no votes.
        for (int p = 1; p <= kCandidaturas; ++p)
            db.Execute(
                "INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ORDPRE, CODPAR, AGREST, ORDCAN, "
                "VOTPARPROV, VOTPAR) VALUES (?, ?, ?, 1, ?, ?, ?, ?, 0, 0, 0, ?)",
                {kTipEle, kProvincia, municipio, seccion, letra, p, p, votos[static_cast<size_t>(p - 1)]});
    }
    db.CommitTrans();
    std::printf("Provincia generada: %d mesas, %d municipios, %d candidaturas\n", mesas, numMunicipios, kCandidaturas);
}

// The same keys in the same order, read as the consultation reads them: the first 200 rows.
int Llana(platform::Database& db) {
    // Forward-only and limited to 200 rows, the page the consultation reads.
    auto rs = db.OpenRecordset(
        "SELECT A.NOMMUN, B.CODMUN, B.DISMUN, B.CODSEC, B.CODMES FROM JNOMMU A, JMESCO B "
        "WHERE A.CODPRO = B.CODPRO AND A.CODMUN = B.CODMUN AND B.CODPRO = ? AND B.TIPELE = ? AND B.DISELE = ? "
        "ORDER BY A.NOMMUN, B.DISMUN, B.CODSEC, B.CODMES LIMIT 200",
        platform::TipoRecordset::ForwardOnly, {kProvincia, kTipEle, 1});
    int n = 0;
    for (; !rs->EOF_(); rs->MoveNext()) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int mesas = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    const QString ruta = dir.path() + "/ESCRUTINIO.MDB";
    if (!QFile::copy(QStringLiteral(ESCRUTINIO_PLANTILLA), ruta)) {
        std::fprintf(stderr, "No se puede copiar la base vacía %s\n", ESCRUTINIO_PLANTILLA);
        return 1;
    }
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::WriteOwner);
    App().bSoloConsulta = true;
    App().sFicheroIni = dir.path() + "/Quelmar.Ini";
    auto bd = std::make_shared<clsBaseDatos>();
    App().oBaseDatos = bd;
    if (bd->AbrirBase(ruta, false, false) != 0) return 1;
    Generar(*bd->Motor(), mesas);
    bd->Provincia = kProvincia;

    consulta::Criterios c;
    c.nTipEle = kTipEle;
    c.nDisEle = 1;
    c.sMunicipio = "*a*";
    c.nCodPar1 = 1;
    c.nCodPar2 = 2;
    for (auto& cond : c.aCondiciones) cond.bVerValor = true;
    c.aCondiciones[0] = {4, 10, true};   // candidature 1 >= 10 %
    c.aCondiciones[2] = {3, 400, true};  // census > 400
    c.aCondiciones[5] = {5, 70, true};   // turnout < 70 %

    constexpr int kVeces = 5;
    int filasLlana = 0;
    // Each Mejor keeps the fastest of kVeces runs, so a single disturbed run does not move the
    // result.
    const double llana = Mejor(kVeces, [&] { filasLlana = Llana(*bd->Motor()); });
    consulta::Resultado r;
    QString sError;
    int nError = 0;
    const double completa = Mejor(kVeces, [&] { nError = bd->DameConsultaMesas(c, r, sError); });
    // Only the election and constituency are set, so this run measures the consultation's fixed
    // cost and its count of all stations.
    consulta::Criterios vacia;
    vacia.nTipEle = kTipEle;
    vacia.nDisEle = 1;
    consulta::Resultado rVacia;
    // This run's error code is not kept; only the full consultation's nError decides the exit
    // status.
    const double sinCriterios = Mejor(kVeces, [&] { bd->DameConsultaMesas(vacia, rVacia, sError); });

    std::printf("Consulta llana de las claves (200 filas):          %8.1f ms (%d filas)\n", llana, filasLlana);
    std::printf("Consulta sin criterios, con la cuenta:             %8.1f ms  (%.2fx; %d mesas)\n", sinCriterios,
                sinCriterios / llana, rVacia.nRegistros);
    std::printf(
        "Consulta completa (2 candidaturas, 11 columnas, 3 condiciones, patrón): %8.1f ms  (%.2fx; %d de %d "
        "mesas)\n",
        completa, completa / llana, static_cast<int>(r.aFilas.size()), r.nRegistros);
    if (nError != 0) std::printf("Error %d: %s\n", nError, qPrintable(sError));
    bd->CerrarBase();
    return nError == 0 ? 0 : 1;
}
