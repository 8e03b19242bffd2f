// Summing a large province and allocating every seat, against the plain SQL aggregate over
// the same polling-station rows. Prints both times and their ratio.
//
//   bench_totales [polling stations]   (default 10000: 20 candidatures, 3 constituencies)
#include "Medir.h"
#include "database/clsBaseDatos.h"
#include "shell/servicios/Globales.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using medir::Mejor;

namespace {

// Election type and province code, shared by every generated row and every query below.
constexpr int kTipEle = 5;
constexpr int kProvincia = 41;
constexpr int kCandidaturas = 20;
constexpr int kCircunscripciones = 3;
constexpr int kMesasPorMunicipio = 25;
// Seats per constituency, 1 to 3 in order, for 45 in all.
constexpr int kEscanos[kCircunscripciones] = {18, 15, 12};

struct Municipio {
    int codigo, disele;
};

// The province: control row, totals rows, municipalities and polling stations with votes.
std::vector<Municipio> Generar(platform::Database& db, int mesas) {
    // A fixed seed gives the same electorates and votes on every run, so timings compare like with
    // like.
    std::mt19937 azar(20181202);
    std::vector<Municipio> municipios;
    // Every insert goes into one transaction, committed only once all rows are written.
    db.BeginTrans();
    db.Execute("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, POREXC, INDHON) VALUES (?, 1, ?, 0, 3, 'S')",
               {kTipEle, kProvincia});
    for (int p = 1; p <= kCandidaturas; ++p)
        db.Execute("INSERT INTO JPARTI (CODPAR, SIGLAS, NOMBRE) VALUES (?, ?, ?)",
                   {p, QString("P%1").arg(p), QString("Partido %1").arg(p)});
    int total = 0;
    // Index 0 is the province-wide row with no seats. Rows 1 to 3 take kEscanos[d - 1], and total
    // sums to 45.
    for (int d = 0; d <= kCircunscripciones; ++d) {
        const int canele = d == 0 ? 0 : kEscanos[d - 1];
        total += canele;
        db.Execute(
            "INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, NOMTOT, SWDHON, CANELE) "
            "VALUES (?, 1, ?, ?, 0, 0, ?, 'S', ?)",
            {kTipEle, kProvincia, d, QString("Circunscripción %1").arg(d), d == 0 ? 0 : canele});
        for (int p = 1; p <= kCandidaturas; ++p)
            db.Execute(
                "INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, ORDCAN, AGRPRO, "
                "AGRCOM, AGREST, VOTPAR, CANPAR, PVOPAR) VALUES (?, 1, ?, ?, 0, 0, ?, ?, 0, ?, ?, 0, 0, 0, 0)",
                {kTipEle, kProvincia, d, p, p, p, p});
    }
    // Candidature weights: a few large ones and a long tail.
    std::vector<double> peso(kCandidaturas);
    // Weights fall as 1/(1 + 0.7p): 1.0 for the first candidature, about 0.588 for the second and
    // about 0.070 for the twentieth.
    for (int p = 0; p < kCandidaturas; ++p) peso[static_cast<size_t>(p)] = 1.0 / (1 + p * 0.7);
    // Rounds up, so 10000 stations give 400 municipalities, while 10001 give 401 and the last one
    // has a single station.
    const int numMunicipios = (mesas + kMesasPorMunicipio - 1) / kMesasPorMunicipio;
    for (int m = 1; m <= numMunicipios; ++m) {
        // Constituencies rotate, so municipality 1 goes to 1, 2 to 2, 3 to 3 and 4 back to 1.
        const Municipio mun{m, 1 + (m - 1) % kCircunscripciones};
        municipios.push_back(mun);
        db.Execute(
            "INSERT INTO JMUNCO (TIPELE, CODCOM, CODPRO, CODMUN, DISELE, COMARC, PARJUD, SWDHON, CANELE) "
            "VALUES (?, 1, ?, ?, ?, 0, 0, 'S', 0)",
            {kTipEle, kProvincia, m, mun.disele});
        for (int p = 1; p <= kCandidaturas; ++p)
            db.Execute(
                "INSERT INTO JMUNPA (TIPELE, CODCOM, CODPRO, CODMUN, ORDPRE, CODPAR, ORDCAN, AGRPRO, AGRCOM, AGREST, "
                "VOTPAR, CANPAR, PVOPAR) VALUES (?, 1, ?, ?, ?, ?, 0, ?, ?, 0, 0, 0, 0)",
                {kTipEle, kProvincia, m, p, p, p, p});
    }
    std::uniform_int_distribution<int> censo(300, 900);
    for (int i = 0; i < mesas; ++i) {
        // Integer division puts stations 0 to 24 in the first municipality, 25 to 49 in the
        // second, and so on.
        const Municipio& mun = municipios[static_cast<size_t>(i / kMesasPorMunicipio)];
        // Each pair of consecutive stations shares a section and differs in letter, so the key
        // stays unique within a municipality. Position 24 gets section 013 alone.
        const QString seccion = QString("%1").arg(i % kMesasPorMunicipio / 2 + 1, 3, 10, QChar('0'));
        const QString letra = i % 2 ? "B" : "A";
        const int electores = censo(azar);
        const int votantes = electores * 6 / 10;
        // Integer arithmetic: 500 electors give 300 voters, 3 null and 3 blank, which leaves 294
        // candidature votes.
        const int nulos = votantes / 100, blancos = votantes / 80;
        db.Execute(
            "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, PARJUD, ESTADO, CODERR, "
            "CENELE, CERTIF, CERCOR, VOTTOT, VOTELE, VOTINT, VOTBLA, VOTNUL) "
            "VALUES (?, ?, ?, 1, ?, ?, ?, 0, 'M', 0, ?, 0, 0, ?, ?, 0, ?, ?)",
            {kTipEle, kProvincia, mun.codigo, seccion, letra, mun.disele, electores, votantes, votantes, blancos,
             nulos});
        int resto = votantes - nulos - blancos;
        std::discrete_distribution<int> voto(peso.begin(), peso.end());
        std::vector<int> votos(kCandidaturas, 0);
        // Each remaining vote is drawn on its own by weight, so the candidature votes add up
        // exactly to the valid votes less the blanks.
        for (; resto > 0; --resto) ++votos[static_cast<size_t>(voto(azar))];
        for (int p = 1; p <= kCandidaturas; ++p)
            db.Execute(
                "INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ORDPRE, CODPAR, AGREST, ORDCAN, "
                "VOTPARPROV, VOTPAR) VALUES (?, ?, ?, 1, ?, ?, ?, ?, 0, 0, 0, ?)",
                {kTipEle, kProvincia, mun.codigo, seccion, letra, p, p, votos[static_cast<size_t>(p - 1)]});
    }
    db.CommitTrans();
    std::printf("Provincia generada: %d mesas, %d municipios, %d candidaturas, %d circunscripciones, %d escaños\n",
                mesas, numMunicipios, kCandidaturas, kCircunscripciones, total);
    return municipios;
}

// Everything the results screen's province update does, each call in its own transaction.
bool SumarYRepartir(clsBaseDatos& bd, const std::vector<Municipio>& municipios) {
    // The call comes before && ok, so every update still runs after one fails, and a single
    // failure makes the result false.
    bool ok = true;
    for (int d = 1; d <= kCircunscripciones; ++d) {
        for (const Municipio& m : municipios)
            if (m.disele == d) ok = bd.ActualizarMunicipio(kTipEle, m.codigo, false, 0) && ok;
        ok = bd.ActualizarCircunscripcion(kTipEle, d, true) && ok;
    }
    ok = bd.ActualizarTotalProvincia(kTipEle, 0, false) && ok;
    ok = bd.ActualizaCargosNivelProvincial(kTipEle, 0) && ok;
    return ok;
}

// The same polling-station rows, summed by the engine in two grouped queries and read through.
qint64 AgregadoSql(platform::Database& db) {
    // Summing the rows read forces the engine to produce them all. The result is the candidature
    // votes plus VOTTOT over all stations.
    qint64 control = 0;
    auto rs = db.OpenRecordset(
        "SELECT CODMUN, ORDPRE, Max(CODPAR), Max(ORDCAN), Sum(VOTPAR) FROM JMESPA "
        "WHERE TIPELE = ? AND CODPRO = ? GROUP BY CODMUN, ORDPRE",
        platform::TipoRecordset::ForwardOnly, {kTipEle, kProvincia});
    for (; !rs->EOF_(); rs->MoveNext()) control += rs->Field(4).toLongLong();
    rs = db.OpenRecordset(
        "SELECT CODMUN, Sum(CENELE), Sum(CERTIF), Sum(VOTTOT), Sum(VOTBLA), Sum(VOTNUL) FROM JMESCO "
        "WHERE TIPELE = ? AND CODPRO = ? GROUP BY CODMUN",
        platform::TipoRecordset::ForwardOnly, {kTipEle, kProvincia});
    for (; !rs->EOF_(); rs->MoveNext()) control += rs->Field(3).toLongLong();
    return control;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // At least one station, even for a zero or non-numeric argument.
    const int mesas = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    const QString ruta = dir.path() + "/ESCRUTINIO.MDB";
    if (!QFile::copy(QStringLiteral(ESCRUTINIO_PLANTILLA), ruta)) {
        std::fprintf(stderr, "No se puede copiar la base vacía %s\n", ESCRUTINIO_PLANTILLA);
        return 1;
    }
    // The copy may keep the template's read-only mode, so owner write is added.
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::WriteOwner);
    App().bSoloConsulta = true;
    App().sFicheroIni = dir.path() + "/Quelmar.Ini";  // none: the region comes from the board
    auto bd = std::make_shared<clsBaseDatos>();
    App().oBaseDatos = bd;
    if (bd->AbrirBase(ruta, false, false) != 0) return 1;
    // The board is generated before the province and community are set on the base object.
    const auto municipios = Generar(*bd->Motor(), mesas);
    bd->Provincia = kProvincia;
    bd->Comunidad = 1;

    constexpr int kVeces = 3;
    qint64 control = 0;
    // Each side is the best of three runs. The two sum-and-allocate timings redo the same work
    // over the same rows, differing only in the enclosing transaction.
    const double agregado = Mejor(kVeces, [&] { control = AgregadoSql(*bd->Motor()); });
    bool ok = true;
    const double suma = Mejor(kVeces, [&] { ok = SumarYRepartir(*bd, municipios) && ok; });
    const double sumaUnaTransaccion = Mejor(kVeces, [&] {
        bd->AbrirTransaccion();
        ok = SumarYRepartir(*bd, municipios) && ok;
        bd->GuardarTransaccion();
    });

    // The allocated seats are printed beside the 45 that were set, but they do not affect the exit
    // status.
    const qint64 escanos = bd->Motor()->Scalar("SELECT Sum(CANPAR) FROM JTOTPA WHERE DISELE = 0").toLongLong();
    std::printf("Agregado SQL de las mesas:                       %9.1f ms (control %lld)\n", agregado,
                static_cast<long long>(control));
    std::printf("Suma y reparto, cada paso en su transacción:     %9.1f ms  (%.2fx)\n", suma, suma / agregado);
    std::printf("Suma y reparto dentro de una transacción:        %9.1f ms  (%.2fx)\n", sumaUnaTransaccion,
                sumaUnaTransaccion / agregado);
    std::printf("Escaños repartidos: %lld; todo correcto: %s\n", static_cast<long long>(escanos), ok ? "sí" : "NO");
    bd->CerrarBase();
    return ok ? 0 : 1;
}
