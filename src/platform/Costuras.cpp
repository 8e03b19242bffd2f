/*
 * Keeps every registered reset in one list, created on first use and lasting for the whole
 * process, and runs them in the order they were added.
 */
#include "platform/Costuras.h"

#include <vector>

namespace platform {

namespace {
std::vector<std::function<void()>>& Registradas() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void RegistrarCostura(std::function<void()> restablecer) { Registradas().push_back(std::move(restablecer)); }

void RestablecerCosturas() {
    for (const auto& restablecer : Registradas()) restablecer();
}

}  // namespace platform
