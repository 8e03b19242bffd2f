/*
 * Records each drawing call as a Trazo appended to trazos, stamped through Nuevo with the target's
 * current fill, line width and font, and answers queries over that record by kind or by exact
 * text.
 */
#include "support/DestinoRegistro.h"

// Takes a snapshot of the drawing state at the moment of the call, so a later change of fill,
// width or font does not alter strokes already recorded.
DestinoRegistro::Trazo DestinoRegistro::Nuevo(Tipo tipo, int color) const {
    Trazo t{tipo};
    t.color = color;
    t.relleno = FillColor();
    t.solido = FillSolid();
    t.grosor = DrawWidth();
    t.fuente = FontName();
    t.puntos = FontSize();
    t.negrita = FontBold();
    return t;
}

void DestinoRegistro::PaintText(double x, double y, const QString& texto) {
    // An empty text leaves no trace, so neither Texto nor De(Tipo::Texto) ever returns a blank
    // entry.
    if (texto.isEmpty()) return;
    Trazo t = Nuevo(Tipo::Texto, ForeColor());
    t.x1 = x;
    t.y1 = y;
    t.texto = texto;
    trazos.push_back(t);
}

void DestinoRegistro::PaintBox(double x1, double y1, double x2, double y2, int colorBorde) {
    // The stroke's colour is the outline colour passed in, not ForeColor. The fill and solid flag
    // come from the current state.
    Trazo t = Nuevo(Tipo::Caja, colorBorde);
    t.x1 = x1, t.y1 = y1, t.x2 = x2, t.y2 = y2;
    trazos.push_back(t);
}

void DestinoRegistro::PaintFilledBox(double x1, double y1, double x2, double y2, int color) {
    Trazo t = Nuevo(Tipo::CajaLlena, color);
    t.x1 = x1, t.y1 = y1, t.x2 = x2, t.y2 = y2;
    trazos.push_back(t);
}

void DestinoRegistro::PaintLine(double x1, double y1, double x2, double y2, int color) {
    Trazo t = Nuevo(Tipo::Linea, color);
    t.x1 = x1, t.y1 = y1, t.x2 = x2, t.y2 = y2;
    trazos.push_back(t);
}

void DestinoRegistro::PaintCircle(const platform::Arc& arco) {
    // An arc carries its own colour. Nuevo stores that colour as the stroke's colour, and the
    // whole Arc is kept beside it.
    Trazo t = Nuevo(Tipo::Arco, arco.color);
    t.arco = arco;
    trazos.push_back(t);
}

std::vector<DestinoRegistro::Trazo> DestinoRegistro::De(Tipo tipo) const {
    std::vector<Trazo> r;
    for (const Trazo& t : trazos)
        if (t.tipo == tipo) r.push_back(t);
    return r;
}

const DestinoRegistro::Trazo* DestinoRegistro::Texto(const QString& texto) const {
    // The pointer returned points into trazos, so it stays valid only until a later paint call
    // grows the vector.
    for (const Trazo& t : trazos)
        if (t.tipo == Tipo::Texto && t.texto == texto) return &t;
    return nullptr;
}
