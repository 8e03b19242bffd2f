/*
 * Matches names against "*" and "?" patterns and checks that a remote name can serve as a plain
 * local file name. Coincide walks the pattern one character at a time, ignoring case, and at a run
 * of stars tries every remaining tail of the name recursively.
 */
#include "transmission/NombresFtp.h"

namespace transmision {

namespace {

bool Coincide(const QString& n, qsizetype i, const QString& p, qsizetype j) {
    while (j < p.size()) {
        const QChar c = p[j];
        if (c == '*') {
            while (j < p.size() && p[j] == '*') ++j;
            // A trailing star matches whatever is left of the name, including nothing.
            if (j == p.size()) return true;
            // k runs up to n.size() so that a star can also match an empty rest: "A*B" against
            // "AB" succeeds at k=1.
            for (qsizetype k = i; k <= n.size(); ++k)
                if (Coincide(n, k, p, j)) return true;
            return false;
        }
        if (i >= n.size()) return false;
        if (c != '?' && QString::compare(QString(c), QString(n[i]), Qt::CaseInsensitive) != 0) return false;
        ++i;
        ++j;
    }
    return i == n.size();
}

}  // namespace

bool CoincideComodin(const QString& nombre, const QString& patron) {
    if (Coincide(nombre, 0, patron, 0)) return true;
    // Second try without the ".*": "J*.*" against "JMESCO" fails the first match, then matches
    // "J*".
    return patron.endsWith(QLatin1String(".*")) && !nombre.contains('.') && Coincide(nombre, 0, patron.chopped(2), 0);
}

bool NombreFicheroSeguro(const QString& nombre) {
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..")) return false;
    for (QChar c : nombre)
        if (c == '/' || c == '\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

}  // namespace transmision
