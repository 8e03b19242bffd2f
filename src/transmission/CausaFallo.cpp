/*
 * Masks the secrets first, then rebuilds the text one character at a time, folding each run of
 * control or white-space characters into one blank.
 */
#include "transmission/CausaFallo.h"

namespace transmision {

QString CausaEnUnaLinea(const QString& texto, const QStringList& secretos) {
    QString t = texto;
    for (const QString& s : secretos)
        if (!s.isEmpty()) t.replace(s, QStringLiteral("***"));
    QString r;
    r.reserve(t.size());
    bool blanco = false;
    for (const QChar c : t) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSpace()) {
            blanco = true;
            continue;
        }
        // A blank is written only before a later visible character, so "\n a  b\t" gives "a b",
        // with no blank at either end.
        if (blanco && !r.isEmpty()) r += QLatin1Char(' ');
        blanco = false;
        r += c;
    }
    return r;
}

}  // namespace transmision
