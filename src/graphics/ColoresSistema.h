// System colours. A colour value with its high bit set (&H80000000 + n) names the system
// colour n; its current value comes from the application's palette, which on every
// platform Qt builds from the system's own colours.
#pragma once

#include <cstdint>

namespace graficos {

constexpr int32_t ColorDelSistema(int n) { return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(n)); }

constexpr int32_t kColorTextoVentana = ColorDelSistema(8);
constexpr int32_t kColorResaltado = ColorDelSistema(13);
constexpr int32_t kColorSombraBoton = ColorDelSistema(16);
constexpr int32_t kColorLuzBoton = ColorDelSistema(20);
constexpr int32_t kColorSombraOscura = ColorDelSistema(21);
constexpr int32_t kColorLuz3D = ColorDelSistema(22);

// The current value, &HBBGGRR, of system colour n; black for a number the system does not define.
int32_t ValorColorSistema(int n);

// The colour itself when its high bit is clear; otherwise the current value of the system colour it names.
int32_t TraducirColor(int32_t color);

}  // namespace graficos
