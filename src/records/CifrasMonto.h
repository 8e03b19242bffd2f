// Digit forms shared by the classes that write amounts in words.
#pragma once

#include <QString>

namespace letras {

// Whole part of valor, rounded down, as exactly ten digits and without leading zeros
// ("" for 0). False, leaving both empty, when it is not within 0 to 9,999,999,999.
bool FormasDeLaCantidad(double valor, QString& sDiezCifras, QString& sCifras);

}  // namespace letras
