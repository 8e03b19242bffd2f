// Places and colours of the results screen shared by its files. Places are in twips. Those
// the consultation screens draw with too come from the shell's panels.
#pragma once

#include "shell/pantallas/Paneles.h"
#include "shell/pantallas/RejillaCandidaturas.h"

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

// The grid's places.
using rejilla::kAltoFijo;
using rejilla::kAltoTexto;
using rejilla::kArribaFijo;
using rejilla::kArribaScroll;
using rejilla::kIzquierdaQVotos;
using rejilla::kLineasVisibles;
using rejilla::kSeparador;

}  // namespace results::interno
