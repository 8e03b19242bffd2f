/*
 * Holds the installed dial-up layer in one static shared pointer: DialUp builds the ppp layer
 * whenever it is empty, and a callback given to RegistrarCostura empties it.
 */
#include "platform/DialUp.h"

#include "platform/Costuras.h"

namespace platform {

namespace {
std::shared_ptr<DialUpService>& Instalado() {
    static std::shared_ptr<DialUpService> servicio;
    static const bool registrada = (RegistrarCostura([] { servicio.reset(); }), true);
    (void)registrada;
    return servicio;
}
}  // namespace

DialUpService& DialUp() {
    if (!Instalado()) Instalado() = NewPppDialUp();
    return *Instalado();
}

void SetDialUp(std::shared_ptr<DialUpService> servicio) { Instalado() = std::move(servicio); }

}  // namespace platform
