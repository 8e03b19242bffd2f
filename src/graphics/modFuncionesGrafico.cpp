/*
 * Implements the three helpers declared in the header as free functions with no shared state; the
 * text helper draws through the DrawingTarget it is given.
 */
#include "graphics/modFuncionesGrafico.h"

#include "graphics/ColoresSistema.h"
#include "platform/DrawingTarget.h"

#include <algorithm>
#include <cmath>

namespace modFuncionesGrafico {

int32_t AclararColor(int32_t Color, int16_t Porcentaje) {
    // A value with anything above its low three bytes counts as a system colour, and its low byte
    // picks it through ValorColorSistema.
    if (Color / 16777216 != 0) Color = graficos::ValorColorSistema(Color & 0xFF);
    int32_t canal[3] = {Color & 0xFF, (Color / 256) & 0xFF, (Color / 65536) & 0xFF};
    float f = float(Porcentaje) / 100.0f;
    // A negative percentage becomes the fraction to keep: -50 gives f = 0.5, so a channel of 200
    // becomes 100.
    if (f < 0) f = 1.0f - std::abs(f);
    for (int32_t& c : canal) {
        float v;
        if (Porcentaje >= 0) {
            // A positive percentage moves the channel that share of its way to 255: at 50 %, 100
            // becomes 177.5, floored to 177.
            const float distancia = float(255 - c) * f;
            v = distancia + float(c);
        } else {
            v = float(c) * f;
        }
        // Beyond ±100 % a channel would leave its byte.
        c = std::clamp(int32_t(std::floor(v)), 0, 255);
    }
    return canal[0] | (canal[1] << 8) | (canal[2] << 16);
}

float RadianesAGrados(float Radianes) {
    // The product is not rounded to single precision on its own: only the result is.
    return float(double(Radianes) * 180 / 3.1415926);
}

void ImprimirTextoAlineado(platform::DrawingTarget& Destino, float Alineacion, int32_t Y, int32_t X1, int32_t X2,
                           const QString& Texto) {
    if (Alineacion == 1)
        Destino.SetCurrentX(X1);
    else if (Alineacion == 2)
        Destino.SetCurrentX(X1 + (double(X2 - X1) - Destino.TextWidth(Texto)) / 2);
    else if (Alineacion == 3)
        Destino.SetCurrentX(X1 + double(X2 - X1) - Destino.TextWidth(Texto));
    Destino.SetCurrentY(Y);
    Destino.PrintLine(Texto);
}

}  // namespace modFuncionesGrafico
