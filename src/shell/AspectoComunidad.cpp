#include "shell/modPrincipal.h"

namespace modPrincipal {

// The region's look comes with the shell's look services; until then every region keeps the defaults.
void AplicarAspectoComunidad(int) {}

}  // namespace modPrincipal
