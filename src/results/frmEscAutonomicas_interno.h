// Places and colours of the results screen shared by its files. Places are in twips. Those
// the consultation screens draw with too come from the shell's panels.
#pragma once

#include "shell/pantallas/Paneles.h"

#include <QApplication>

namespace results::interno {

using paneles::kAltoBanda;
using paneles::kAltoLinea;
using paneles::kAnchoLinea;
using paneles::kAnchoScroll;
using paneles::kArribaSeparador;
using paneles::kAzulTexto;
using paneles::kBlanco;
using paneles::kGranate;
using paneles::kGrisPanel;
using paneles::kIzquierdaLinea;
using paneles::kPaso;
using paneles::kReglaClara;
using paneles::kReglaOscura;
using paneles::kRojo;

using paneles::BandaTitulo;
using paneles::CajaTexto;
using paneles::Linea;
using paneles::Panel;
using paneles::TituloPanel;

// Colours, 0x00BBGGRR.
constexpr int kRosaError = 0xC0C0FF;
constexpr int kGranateError = 0x000080;
constexpr int kLineaImpar = 0xF1F1F1;
constexpr int kLineaPar = 0xE6E6E6;
constexpr int kFondoVotos = 0xF8F8F8;
constexpr int kSeparador = 0xC0C0C0;

// Grid: headings, the fixed panel and the lines.
constexpr int kArribaCabeceras = 370;
constexpr int kArribaFijo = 700;
constexpr int kArribaScroll = 690;
constexpr int kAltoTexto = 195;
constexpr int kFinSeparador = 11450;
constexpr int kLineasVisibles = 16;
constexpr int kAltoFijo = kArribaSeparador + (kLineasVisibles - 1) * kPaso + 15;

constexpr int kIzquierdaQVotos = 9330;
constexpr int kAnchoQVotos = 975;
constexpr int kAnchoTVotos = 980;
constexpr int kAltoTVotos = 315;

// The hourglass pointer while the screen rebuilds itself or saves.
class RelojDeArena {
public:
    RelojDeArena() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RelojDeArena() { QApplication::restoreOverrideCursor(); }
    RelojDeArena(const RelojDeArena&) = delete;
    RelojDeArena& operator=(const RelojDeArena&) = delete;
};

}  // namespace results::interno
