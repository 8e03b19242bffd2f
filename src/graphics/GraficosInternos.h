// What the chart drawings share: the angles they use for a full and a half turn, the texts
// of a value, and the target settings a drawing keeps and gives back.
#pragma once

#include <QString>

#include <cstdint>

namespace platform {
class DrawingTarget;
struct Arc;
}  // namespace platform

namespace graficos::interno {

// A full turn and a half turn as the charts take them, in single precision.
constexpr float kVuelta = 6.2831852f;
constexpr float kMediaVuelta = 3.1415926f;

// A value as plain text: up to seven significant digits, decimal comma ("2,5").
QString ValorEnTexto(float valor);
// The same text read back up to its decimal comma and written again: "2" for 2.5.
QString ValorLeyenda(float valor);

// The colour of a text written over a box of that colour (0x00BBGGRR): black over a light
// colour, white over a dark one, by the colour's brightness.
int32_t TintaSobre(int32_t color);

// Draws the arc; an angle beyond a full turn is error 5, as the target's own call gives it.
void Arco(platform::DrawingTarget& d, const platform::Arc& arco);

// The fill, font, line width and text colour of a target at one moment.
struct Ajustes {
    int relleno = 0, estilo = 0;
    bool negrita = false, cursiva = false;
    double puntos = 0;
    QString nombre;
    int grosor = 1;
    int tinta = 0;

    void Guardar(platform::DrawingTarget& d);
    // Fill and font always; the line width and the text colour when asked.
    void Restaurar(platform::DrawingTarget& d, bool conGrosor, bool conTinta) const;
};

}  // namespace graficos::interno
