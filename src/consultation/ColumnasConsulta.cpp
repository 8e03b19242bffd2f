/*
 * Turns each column condition into a grid heading. Conditions 0 and 1 take the two acronyms with
 * punctuation and blanks stripped, and conditions 2 to 10 take a fixed name from a table.
 */
#include "consultation/ColumnasConsulta.h"

#include <algorithm>

namespace consulta {

QString NombreColumnaCandidatura(const QString& sSiglas) {
    // Each character of this string is dropped wherever it appears. For example, " P.S.-O. "
    // becomes "PSO".
    static const QString kQuitar = QStringLiteral(".-,;:'`+ ");
    QString s;
    for (QChar c : sSiglas.trimmed())
        if (!kQuitar.contains(c)) s += c;
    return s;
}

std::vector<QString> NombresColumnas(const std::vector<int>& aColumnas, const QString& sSiglas1,
                                     const QString& sSiglas2) {
    static const char* const kFijos[] = {"",      "",      "Electo", "CerAlt", "CerCor", "PVTot",
                                         "PVEle", "PVInt", "PAbs",   "PVBlan", "PVNul"};
    const QString sNombre1 = NombreColumnaCandidatura(sSiglas1);
    const bool bHayCand1 = std::find(aColumnas.begin(), aColumnas.end(), 0) != aColumnas.end();
    std::vector<QString> nombres;
    for (int k : aColumnas) {
        if (k == 0) {
            nombres.push_back(sNombre1);
        } else if (k == 1) {
            const QString sNombre2 = NombreColumnaCandidatura(sSiglas2);
            // Example: acronyms "P.P." and "PP" both clean to "PP", so when column 0 is also
            // listed, the second heading is "P2PP" and the two headings stay distinct.
            nombres.push_back(bHayCand1 && sNombre2 == sNombre1 ? QStringLiteral("P2") + sNombre2 : sNombre2);
        } else if (k > 1 && k < static_cast<int>(std::size(kFijos))) {
            nombres.push_back(QLatin1String(kFijos[k]));
        } else {
            nombres.push_back(QString());
        }
    }
    return nombres;
}

}  // namespace consulta
