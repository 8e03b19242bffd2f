/*
 * Computes both progress figures with integer arithmetic only, and a zero or negative total gives
 * 0.
 */
#include "datafiles/Avance.h"

namespace modCargaDatos {

int ValorBarra(long long hecho, long long total) {
    if (total <= 0) return 0;
    const long long cociente = hecho * 100 / total;
    const long long resto2 = hecho * 100 % total * 2;
    // For 3 of 8: quotient 37, remainder 4, doubled 8 equals the total and 37 is odd, so 38.
    const bool sube = resto2 > total || (resto2 == total && cociente % 2 == 1);
    return static_cast<int>(cociente + (sube ? 1 : 0));
}

QString TextoPorcentaje(long long hecho, long long total) {
    return QString::number(total > 0 ? hecho * 100 / total : 0) + QStringLiteral(" %");
}

}  // namespace modCargaDatos
