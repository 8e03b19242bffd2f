// Places and colours of the results screen shared by its files. Places are in twips.
#pragma once

#include <QApplication>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace results::interno {

// Colours, 0x00BBGGRR.
constexpr int kBlanco = 0xFFFFFF;
constexpr int kAzulTexto = 0x5E2C08;
constexpr int kGranate = 0x030366;
constexpr int kGrisPanel = 0xEBEBEB;
constexpr int kRojo = 0x0000BD;
constexpr int kRosaError = 0xC0C0FF;
constexpr int kGranateError = 0x000080;
constexpr int kLineaImpar = 0xF1F1F1;
constexpr int kLineaPar = 0xE6E6E6;
constexpr int kFondoVotos = 0xF8F8F8;
constexpr int kSeparador = 0xC0C0C0;
constexpr int kReglaOscura = 0x808080;
constexpr int kReglaClara = 0xE0E0E0;

// Height of the title band of a panel.
constexpr int kAltoBanda = 360;

// Grid: headings, the fixed panel and the lines.
constexpr int kArribaCabeceras = 370;
constexpr int kArribaFijo = 700;
constexpr int kArribaScroll = 690;
constexpr int kAnchoScroll = 255;
constexpr int kIzquierdaLinea = 30;
constexpr int kAnchoLinea = 11415;
constexpr int kAltoLinea = 200;
constexpr int kPaso = 300;
constexpr int kAltoTexto = 195;
constexpr int kArribaSeparador = 210;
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

// A text box of the screen.
QLineEdit* CajaTexto(QWidget* padre, const QString& nombre, const QRect& sitio, const QFont& letra,
                     Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);
// Draws the panel's title band in the region's colours.
void BandaTitulo(QWidget* panel);
// The white title of a panel, on its band.
QLabel* TituloPanel(QWidget* panel, const char* nombre, int ancho);
// A box filled with a colour.
QWidget* Panel(QWidget* padre, const char* nombre, const QRect& sitio, int color);
// A solid line one pixel high.
QWidget* Linea(QWidget* padre, const QString& nombre, const QRect& sitio, int color);

}  // namespace results::interno
