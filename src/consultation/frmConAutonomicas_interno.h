// Pieces of the consultation screen shared by its files. Places are in twips.
#pragma once

#include <QString>

namespace consultation::interno {

// The leading whole number of a value box; 0 for an empty text or one without digits.
long ValorEntero(const QString& texto);

// The grid: headings, the clipping window, the lines and the value columns.
constexpr int kArribaFijo = 360;
constexpr int kAnchoDatosMesa = 6675;
constexpr int kIzquierdaFila = 120;
constexpr int kAnchoFila = 6555;
constexpr int kAltoFila = 240;
constexpr int kPaso = 300;
constexpr int kAnchoMunicipio = 4260;
constexpr int kAltoTexto = 225;
constexpr int kYSeparador = 255;
constexpr int kAnchoColumna = 1000;
constexpr int kColumnasVisibles = 7;
constexpr int kLineasVisibles = 15;
constexpr int kIzquierdaQAdicional = 6585;
constexpr int kAnchoFijo = kColumnasVisibles * kAnchoColumna + kAnchoDatosMesa + 45;  // 13720
constexpr int kAltoFijo = kYSeparador + (kLineasVisibles - 1) * kPaso + 15;           // 4470
constexpr int kAnchoScroll = 210;
constexpr int kIzquierdaVScroll = 13635;
constexpr int kArribaHScroll = 5700;
constexpr int kAnchoGrid = 14115;
constexpr int kAltoGrid = kAltoFijo + kArribaFijo + kAnchoScroll + 15;  // 5055

// Colours, 0x00BBGGRR.
constexpr int kFondoGrid = 0xF1F1F1;
constexpr int kFondoFilas = 0xEBEBEB;
constexpr int kFondoResaltado = 0xC56A31;
constexpr int kLineaFila = 0x9D9C9E;

}  // namespace consultation::interno
