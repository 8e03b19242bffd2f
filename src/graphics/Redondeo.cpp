/*
 * Converts doubles to int32, int16 and float and divides them, calling Desbordamiento or
 * DivisionPorCero instead of giving an out-of-range, infinite or NaN result.
 */
#include "graphics/Redondeo.h"

#include "graphics/Errores.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace graficos::interno {

namespace {

template <class T>
T Entero(double valor) {
    // nearbyint follows the default rounding: to the nearest, ties to even.
    const double r = std::nearbyint(valor);
    // A NaN fails both comparisons, so it reaches Desbordamiento too; 2.5 rounds to 2 and 3.5 to
    // 4.
    if (!(r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max()))) Desbordamiento();
    return static_cast<T>(r);
}

}  // namespace

int32_t CLng(double valor) { return Entero<int32_t>(valor); }

int16_t CInt(double valor) { return Entero<int16_t>(valor); }

float CSng(double valor) {
    if (!(std::abs(valor) <= double(FLT_MAX))) Desbordamiento();
    return static_cast<float>(valor);
}

double Dividir(double a, double b) {
    if (b == 0) {
        if (a == 0 || std::isnan(a)) Desbordamiento();
        DivisionPorCero();
    }
    const double r = a / b;
    if (!std::isfinite(r)) Desbordamiento();
    return r;
}

}  // namespace graficos::interno
