/*
 * Keeps one application state in a function-local unique_ptr created on first use; ReiniciarApp
 * replaces it, so references taken from App() earlier stop holding.
 */
#include "shell/servicios/Globales.h"

#include <cstdlib>

namespace {
std::unique_ptr<EstadoAplicacion>& Instancia() {
    static std::unique_ptr<EstadoAplicacion> app = std::make_unique<EstadoAplicacion>();
    return app;
}
}  // namespace

EstadoAplicacion& App() { return *Instancia(); }

void ReiniciarApp() { Instancia() = std::make_unique<EstadoAplicacion>(); }

QString Msg(int numero) {
    if (numero < 1 || numero > 1000) return {};
    return App().aMensajes[static_cast<size_t>(numero)];
}
