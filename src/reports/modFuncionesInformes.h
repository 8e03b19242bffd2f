// Page-layout services of the printed reports: positions in centimetres on an A4 page,
// mapped to the target through the layout state (nFactorEscala*, nOffsetFisico*,
// nMargen*). A target is a painter whose unit is the twip: the print document or a
// picture box of a screen.
#pragma once

class QPainter;

namespace modFuncionesInformes {

constexpr int kTwipsPorCentimetro = 567;

// The layout state's mapping of a position in centimetres to twips of the target.
double XDispositivo(float x);
double YDispositivo(float y);

// A box from (X1, Y1) to (X2, Y2), outlined in one colour and filled with another
// (0x00BBGGRR values). The outline takes the width of the target's pen. Without a target
// the box goes to the print document; with none open it is not drawn.
void DibujarRecuadro(float X1, float X2, float Y1, float Y2, int nColorBorde, int nColorRelleno,
                     QPainter* destino = nullptr);

// The painter of the print document in progress (in twips of the page), or none.
QPainter* Impresora();
void FijarImpresora(QPainter* impresora);

}  // namespace modFuncionesInformes
