// Helpers of the chart drawings: lightening or darkening a colour, radians to degrees, and
// a text placed between two x positions.
#pragma once

#include <QString>

#include <cstdint>

namespace platform {
class DrawingTarget;
}  // namespace platform

namespace modFuncionesGrafico {

// The colour (0x00BBGGRR, or a system colour) moved towards white by a positive
// percentage or towards black by a negative one; each channel stays within 0 to 255.
int32_t AclararColor(int32_t Color, int16_t Porcentaje);

// Radianes × 180 / 3.1415926, in single precision.
float RadianesAGrados(float Radianes);

// Prints the text with its top at Y: from X1 (Alineacion 1), centred between X1 and X2 (2),
// ending at X2 (3), or at the current x (any other). Never cut.
void ImprimirTextoAlineado(platform::DrawingTarget& Destino, float Alineacion, int32_t Y, int32_t X1, int32_t X2,
                           const QString& Texto);

}  // namespace modFuncionesGrafico
