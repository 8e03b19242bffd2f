#include "graphics/Errores.h"

namespace graficos {

void FueraDeRango() {
    throw ErrorEjecucion(platform::errores::kSubindiceFueraDeIntervalo, QStringLiteral("Subscript out of range"));
}

void ObjetoNoEstablecido() {
    throw ErrorEjecucion(platform::errores::kObjetoNoEstablecido,
                         QStringLiteral("Object variable or With block variable not set"));
}

}  // namespace graficos
