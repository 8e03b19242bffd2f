// The panels that the results screen and the consultation screens share: their colours, the
// places of their grid lines, the title bands and the rows of common data. Places are in twips.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// One row of common data: census, certifications, votes ... of the level shown.
struct DatoComun {
    QString sTitulo;  // the caption, the message text followed by ":"
    bool bBloqueado = false;
    int nAlineacion = 1;  // 1 right, 2 centre
    QString sCampo;
    int nValor = 0;  // for ESTADO and SWDHON the character code of the letter
    int nValorOriginal = 0;
    bool bPorcentaje = false;
    QString sCampoPorcentaje;
    float nPorcentaje = 0;
};

namespace paneles {

// Colours, 0x00BBGGRR.
constexpr int kBlanco = 0xFFFFFF;
constexpr int kAzulTexto = 0x5E2C08;
constexpr int kGranate = 0x030366;
constexpr int kGrisPanel = 0xEBEBEB;
constexpr int kRojo = 0x0000BD;
constexpr int kReglaOscura = 0x808080;
constexpr int kReglaClara = 0xE0E0E0;

// Height of the title band of a panel.
constexpr int kAltoBanda = 360;

// Grid: the lines and the scroll bar.
constexpr int kAnchoScroll = 255;
constexpr int kIzquierdaLinea = 30;
constexpr int kAnchoLinea = 11415;
constexpr int kAltoLinea = 200;
constexpr int kPaso = 300;
constexpr int kArribaSeparador = 210;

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

}  // namespace paneles
