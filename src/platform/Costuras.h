// The seams tests replace (the clock, the computer name, the message boxes, the program's
// folders ...) and the process-wide state a run leaves behind. Each registers, the first time
// it is replaced or used, how it goes back to the real service and its start; a test
// environment puts every one back between tests.
#pragma once

#include <functional>

namespace platform {

void RegistrarCostura(std::function<void()> restablecer);
// Runs every registered reset, in the order of registration.
void RestablecerCosturas();

}  // namespace platform
