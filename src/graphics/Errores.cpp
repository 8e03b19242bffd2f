#include "graphics/Errores.h"

namespace graficos {

void FueraDeRango() { throw ErrorEjecucion(9, QStringLiteral("Subscript out of range")); }

void ObjetoNoEstablecido() {
    throw ErrorEjecucion(91, QStringLiteral("Object variable or With block variable not set"));
}

}  // namespace graficos
