// The dial-up step of the sending, apart so that tests can stand in for the dial-up window.
#pragma once

#include <functional>

namespace modEnvio {

// The dial-up window, shown modally: it dials, repeats the sending with its messages on,
// hangs up and reports on its own. True when the sending went through.
bool ReintentarPorModem();

// Replaces the dial-up window (tests); an empty function puts it back.
void FijarReintentoPorModem(std::function<bool()> reintento);

}  // namespace modEnvio
