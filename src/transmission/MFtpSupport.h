// The seconds counter shared by every time-out of the socket FTP client.
#pragma once

#include <cstdint>

namespace MFtpSupport {

// nContadorSegundos: seconds counted since the last start, stop or reset of any CTimeout.
int16_t& ContadorSegundos();

// The timer procedure: one more second. The count stops at its 16-bit limit.
void ContarSegundos();

}  // namespace MFtpSupport
