// Numbers of the charts as their types hold them: whole twips rounded to the nearest, ties
// to even, and single precision; a value beyond its type raises error 6 and a division by
// zero error 11 (zero by zero 6), never a wrapped or undefined result.
#pragma once

#include <cstdint>

namespace graficos::interno {

int32_t CLng(double valor);
int16_t CInt(double valor);
float CSng(double valor);
// a / b in double precision.
double Dividir(double a, double b);

}  // namespace graficos::interno
