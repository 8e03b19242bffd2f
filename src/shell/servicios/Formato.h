// Numbers as the screens and reports write them under the Spanish regional settings:
// "." groups thousands, "," separates decimals ("1.234.567", "12,50").
#pragma once

#include <QString>

namespace formato {

// Writes a number with a Format pattern made of "#", "0", "," (thousands grouping) and
// "." (decimal point), such as "#,##0", "##0.00" or "#,##0.00". The value is rounded
// half away from zero to the decimals of the pattern; a value that rounds to zero has no sign.
QString Formatear(double valor, const QString& patron);

// The same for a single-precision value: it is first taken to its 7 significant digits,
// so that 12.345f rounds as 12.345 does.
QString Formatear(float valor, const QString& patron);

// The general format (an empty pattern): the shortest text of the value, with a decimal
// comma; 7 significant digits for single precision, 15 for double. Large and tiny values
// take an exponent ("1,5E+08").
QString General(double valor);
QString General(float valor);

}  // namespace formato
