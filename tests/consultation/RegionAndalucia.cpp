/*
 * Builds SQL for the region totals of election 5 from a semicolon-separated file. C lines map a
 * candidature's own code to its acronym. P lines add one province's census, certifications,
 * voters, nulls, blanks, valid votes and candidatures, and set the code order of the V lines that
 * follow. V lines add each candidature's votes in that order. The vote map is keyed by own code,
 * so the line rows come out in ascending code order with ORDPRE 1, 2, 3 and so on.
 */
#include "consultation/RegionAndalucia.h"

#include "support/Soporte.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <map>
#include <stdexcept>

namespace {

// A share in hundredths of a percent, half away from zero, as stored.
QString Porcentaje(long long parte, long long base) {
    // Example: 1 of 3 gives 3333.33, which rounds to 3333 and becomes 33.33 with two fixed
    // decimals.
    return QString::number(std::round(parte * 10000.0 / base) / 100, 'f', 2);
}

}  // namespace

QString RegionAndalucia2018(const std::map<QString, int>& codigos) {
    QFile f(CarpetaFuentes() + "tests/database/data/andalucia2018.txt");
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("faltan los datos de Andalucía 2018");
    std::map<int, QString> siglas;
    std::map<int, long long> votos;
    // Sums over all provinces of the file.
    long long censo = 0, certif = 0, votantes = 0, nulos = 0, blancos = 0, validos = 0, candidaturas = 0;
    QStringList orden;  // codes of the last province line, in the column order of its votes line
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(';');
        if (c[0] == "C") {
            siglas[c[1].toInt()] = c[2];
        } else if (c[0] == "P") {
            censo += c[4].toLongLong();
            certif += c[5].toLongLong();
            votantes += c[7].toLongLong();
            nulos += c[8].toLongLong();
            blancos += c[9].toLongLong();
            validos += c[10].toLongLong();
            candidaturas += c[11].toLongLong();
            // Replaced by each P line, so the votes of a V line are matched to the codes of the
            // last P line read before it.
            orden = c[12].split(' ', Qt::SkipEmptyParts);
        } else if (c[0] == "V") {
            const QStringList v = c[2].split(' ', Qt::SkipEmptyParts);
            for (int i = 0; i < v.size(); ++i) votos[orden[i].toInt()] += v[i].toLongLong();
        }
    }
    // The published seats of the region.
    const std::map<QString, int> escanos = {
        {"PSOE-A", 33}, {"PP", 26}, {"Cs", 21}, {QString::fromUtf8("ADELANTE ANDALUCÍA"), 17}, {"VOX", 12}};

    // Census plus certifications, the base of participation and abstention. Abstention is base
    // minus voters.
    const long long base = censo + certif;
    // %9 is the number of candidatures that received votes. Blank and null shares are taken over
    // voters, not over the base.
    QString sql = QStringLiteral(
                      "INSERT INTO JTOTCO VALUES (5, 1, 99, 0, 0, 0, 'Andalucía', 'N', %1, %2, %3, %4, %5, %6, %7, "
                      "%8, %9, 109, %10, %11, %12, %13);")
                      .arg(censo)
                      .arg(certif)
                      .arg(votantes)
                      .arg(base - votantes)
                      .arg(blancos)
                      .arg(nulos)
                      .arg(candidaturas)
                      .arg(validos)
                      .arg(votos.size())
                      .arg(Porcentaje(votantes, base), Porcentaje(base - votantes, base), Porcentaje(blancos, votantes),
                           Porcentaje(nulos, votantes));
    int ordpre = 0;
    for (const auto& [propio, n] : votos) {
        // at throws if a code received votes but no C line named it.
        const QString s = siglas.at(propio);
        const bool conocida = codigos.count(s) > 0;
        // A known acronym keeps its code in codigos. With an empty map the own code is used.
        // Otherwise the code becomes 100 + own, so own 3 gives 103.
        const int codigo = conocida ? codigos.at(s) : codigos.empty() ? propio : 100 + propio;
        // A candidature new to the database gets a JPARTI row, with the acronym filling both name
        // columns.
        if (!conocida) sql += QStringLiteral("INSERT INTO JPARTI VALUES (%1, '%2', '%2');").arg(codigo).arg(s);
        sql += QStringLiteral(
                   "INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, ORDCAN, "
                   "AGRPRO, AGRCOM, AGREST, VOTPAR, CANPAR, PVOPAR) VALUES (5, 1, 99, 0, 0, 0, %1, %2, 0, %2, %2, 0, "
                   "%3, %4, %5);")
                   .arg(++ordpre)
                   .arg(codigo)
                   .arg(n)
                   .arg(escanos.count(s) ? escanos.at(s) : 0)
                   .arg(Porcentaje(n, validos));
    }
    return sql;
}
