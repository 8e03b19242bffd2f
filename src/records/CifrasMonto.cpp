#include "records/CifrasMonto.h"

#include <cmath>
#include <cstdint>

namespace letras {

bool FormasDeLaCantidad(double valor, QString& sDiezCifras, QString& sCifras) {
    sDiezCifras.clear();
    sCifras.clear();
    const double entero = std::floor(valor);
    // Written this way round so that NaN fails too.
    if (!(entero >= 0.0 && entero <= 9999999999.0)) return false;
    const auto n = static_cast<int64_t>(entero);
    sDiezCifras = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
    if (n != 0) sCifras = QString::number(n);
    return true;
}

}  // namespace letras
