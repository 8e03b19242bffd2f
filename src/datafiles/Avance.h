// The figures the load-progress window shows for item hecho of total: the bar rounded to
// the nearest whole percentage (a half to the even neighbour), the label its whole part.
#pragma once

#include <QString>

namespace modCargaDatos {

int ValorBarra(long long hecho, long long total);
QString TextoPorcentaje(long long hecho, long long total);

}  // namespace modCargaDatos
