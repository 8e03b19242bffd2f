/*
 * One shared seconds counter, kept in a function-local static; each timer call adds one and the
 * count stops at 32767 instead of wrapping.
 */
#include "transmission/MFtpSupport.h"

#include <limits>

namespace MFtpSupport {

int16_t& ContadorSegundos() {
    static int16_t nContadorSegundos = 0;
    return nContadorSegundos;
}

void ContarSegundos() {
    int16_t& n = ContadorSegundos();
    if (n < std::numeric_limits<int16_t>::max()) ++n;
}

}  // namespace MFtpSupport
