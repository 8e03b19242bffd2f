/*
 * Draws a progress bar in one of ten styles, chosen by scrolling_ (0 to 9), into an off-screen
 * RGB32 image that paintEvent copies onto the widget. Each setter stores its value, raises
 * cambios_ and calls DrawProgressBar, which rebuilds the image only when percentage, client size
 * or cambios_ changed. Dibujar resets client_, paints the background, dispatches on the style and
 * writes the text last. Styles 0 to 2 run CalcBarRect, DrawXPBar and DrawXPFrame in that order,
 * because the first shifts client_.Left by 3 and the last shifts it back. The value is kept only
 * as a percentage.
 */
#include "graphics/XP_ProgressBar.h"

#include "graphics/ColoresSistema.h"
#include "graphics/Errores.h"
#include "shell/servicios/Colores.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The platform's three-dimensional borders.
constexpr int kBdrRaisedOuter = 1, kBdrSunkenOuter = 2, kBdrRaisedInner = 4, kBdrSunkenInner = 8;
// Etched combines a sunken outer ring with a raised inner one, and bump the reverse. DrawEdge
// reads bits 1 and 2 for the outer ring and bits 4 and 8 for the inner one.
constexpr int kEdgeEtched = kBdrSunkenOuter | kBdrRaisedInner;
constexpr int kEdgeBump = kBdrRaisedOuter | kBdrSunkenInner;

// The platform's 8 x 8 hatch patterns, one byte per row, the leftmost pixel in the high bit.
constexpr uint8_t kTramas[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // downward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // upward diagonal
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// Nearest whole number, halves to the even neighbour.
int Cercano(double x) {
    // Out-of-range values saturate at the int limits rather than being cast: 2.5 gives 2 and 3.5
    // gives 4.
    const double r = std::nearbyint(x);
    if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// Only the low 24 bits reach ColorQt. Colour ints are 0x00BBGGRR, red in the lowest byte, as the
// three helpers below read them.
QRgb Rgb(int32_t color) { return ColorQt(color & 0xFFFFFF).rgb(); }

int Rojo(int32_t c) { return c & 0xFF; }
int Verde(int32_t c) { return (c >> 8) & 0xFF; }
int Azul(int32_t c) { return (c >> 16) & 0xFF; }

// Points outside the image are dropped, so drawing code may pass coordinates beyond the surface's
// edges.
void Punto(QImage& dc, int x, int y, QRgb c) {
    if (dc.valid(x, y)) reinterpret_cast<QRgb*>(dc.scanLine(y))[x] = c;
}

// Pixels [l, r) x [t, b), clipped to the image.
void Rellenar(QImage& dc, int l, int t, int r, int b, QRgb c) {
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, dc.width());
    b = std::min(b, dc.height());
    for (int y = t; y < b; ++y) {
        auto* fila = reinterpret_cast<QRgb*>(dc.scanLine(y));
        // When r lies left of l, the span is empty rather than reversed.
        std::fill(fila + l, fila + std::max(l, r), c);
    }
}

}  // namespace

XP_ProgressBar::XP_ProgressBar(QWidget* parent) : QWidget(parent) {
    font_ = QApplication::font();
    // paintEvent covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    // The surface takes the widget's current size, so a widget built with no size has none until a
    // resize or paint. hWnd_ pointing at the widget makes TamanoCliente read the widget's own
    // size.
    EscribirHdc();
    hWnd_ = this;
    max_ = 100;
    min_ = 0;
    percent_ = 0;
    orientation_ = 0;
    scrolling_ = 0;
    color_ = TranslateColor(graficos::kColorResaltado);
    brushStyle_ = 0;
    showText_ = false;
    DrawProgressBar();
}

XP_ProgressBar::~XP_ProgressBar() { pDestroySurface(); }

// --- Properties ----------------------------------------------------------------------------

void XP_ProgressBar::SetColor(int32_t color) {
    // Raising cambios_ changes the drawing key, so the next DrawProgressBar rebuilds the image
    // even when percentage and size are unchanged; the other setters work the same way.
    color_ = TranslateColor(color);
    ++cambios_;
    DrawProgressBar();
}

QPaintDevice* XP_ProgressBar::hdc() {
    if (!surface_.isNull()) return &surface_;
    return this;
}

void XP_ProgressBar::SetImage(const QImage& imagen) {
    image_ = imagen;
    ++cambios_;
    DrawProgressBar();
}

void XP_ProgressBar::SetOrientation(int32_t valor) {
    orientation_ = valor;
    ++cambios_;
    DrawProgressBar();
}

void XP_ProgressBar::SetScrolling(int32_t valor) {
    scrolling_ = valor;
    ++cambios_;
    DrawProgressBar();
}

void XP_ProgressBar::SetShowText(bool valor) {
    showText_ = valor;
    ++cambios_;
    DrawProgressBar();
}

// With Min 0 the percentage is Value x 100 / Max; otherwise Min to Max maps linearly onto 0 to 100.
void XP_ProgressBar::SetValue(int32_t valor) {
    // Worked: Min 10, Max 20, Value 15 gives 500 / 10 = 50 %, and Min 0, Max 200, Value 50 gives
    // 25 %. The product is checked against the int32 range before dividing, and Max equal to Min
    // is a division by zero.
    const int64_t producto = (int64_t{valor} - min_) * 100;
    if (producto > std::numeric_limits<int32_t>::max() || producto < std::numeric_limits<int32_t>::min())
        throw graficos::ErrorEjecucion(platform::errores::kDesbordamiento, QStringLiteral("Overflow"));
    const int64_t rango = int64_t{max_} - min_;
    if (rango == 0)
        throw graficos::ErrorEjecucion(platform::errores::kDivisionPorCero, QStringLiteral("Division by zero"));
    // Ties go to the even neighbour: Value 51 of 0..200 is 25.5, stored as 26. SetValue leaves
    // cambios_ alone, so a new value with the same percentage at the same size redraws nothing.
    const double porcentaje = std::nearbyint(static_cast<double>(producto) / static_cast<double>(rango));
    if (porcentaje > std::numeric_limits<int32_t>::max() || porcentaje < std::numeric_limits<int32_t>::min())
        throw graficos::ErrorEjecucion(platform::errores::kDesbordamiento, QStringLiteral("Overflow"));
    percent_ = static_cast<int32_t>(porcentaje);
    DrawProgressBar();
}

// The inverse of SetValue through the stored percentage, so precision is lost: 51 of 0..200,
// stored as 26 %, reads back as 52.
int32_t XP_ProgressBar::Value() const { return Cercano(min_ + percent_ / 100.0 * (static_cast<double>(max_) - min_)); }

// The stored "Value" is the percentage itself, restored as it was whatever Min and Max are.
void XP_ProgressBar::ReadProperties(const graficos::PropertyBag& bolsa) {
    // A Font entry that cannot become a QFont leaves the current font in place. Max is applied
    // before Min, and Value is read raw into percent_ after both, so a saved percentage is not
    // rescaled by the new range.
    const QVariant fuente = bolsa.ReadProperty(QStringLiteral("Font"));
    if (fuente.canConvert<QFont>()) font_ = fuente.value<QFont>();
    brushStyle_ = bolsa.ReadProperty(QStringLiteral("BrushStyle"), 4).toInt();
    ++cambios_;
    SetColor(bolsa.ReadProperty(QStringLiteral("Color"), graficos::kColorResaltado).toInt());
    image_ = bolsa.ReadProperty(QStringLiteral("Image"), QImage()).value<QImage>();
    ++cambios_;
    SetMax(bolsa.ReadProperty(QStringLiteral("Max"), 100).toInt());
    SetMin(bolsa.ReadProperty(QStringLiteral("Min"), 0).toInt());
    SetOrientation(bolsa.ReadProperty(QStringLiteral("Orientation"), 0).toInt());
    SetScrolling(bolsa.ReadProperty(QStringLiteral("Scrolling"), 0).toInt());
    SetShowText(bolsa.ReadProperty(QStringLiteral("ShowText"), false).toBool());
    percent_ = bolsa.ReadProperty(QStringLiteral("Value"), 0).toInt();
    DrawProgressBar();
}

void XP_ProgressBar::WriteProperties(graficos::PropertyBag& bolsa) const {
    // Font is written with no default, so it is always stored; every other entry equal to its
    // default is removed from the bag.
    bolsa.WriteProperty(QStringLiteral("Font"), font_);
    bolsa.WriteProperty(QStringLiteral("BrushStyle"), brushStyle_, 4);
    bolsa.WriteProperty(QStringLiteral("Color"), color_, graficos::kColorResaltado);
    bolsa.WriteProperty(QStringLiteral("Image"), image_, QImage());
    bolsa.WriteProperty(QStringLiteral("Max"), max_, 100);
    bolsa.WriteProperty(QStringLiteral("Min"), min_, 0);
    bolsa.WriteProperty(QStringLiteral("Orientation"), orientation_, 0);
    bolsa.WriteProperty(QStringLiteral("Scrolling"), scrolling_, 0);
    bolsa.WriteProperty(QStringLiteral("ShowText"), showText_, false);
    bolsa.WriteProperty(QStringLiteral("Value"), percent_, 0);
}

// --- Colours -------------------------------------------------------------------------------

int32_t XP_ProgressBar::TranslateColor(int32_t color) { return graficos::TraducirColor(color); }

int32_t XP_ProgressBar::LightenColor(int32_t color, int cantidad) {
    // Each channel moves toward 255 by cantidad out of 255, with integer division. With cantidad
    // 150, a channel of 0 becomes 150, 100 becomes 150 + 105 * 100 / 255 = 191, and 255 stays 255.
    const auto canal = [cantidad](int c) { return std::min(255, cantidad + ((255 - cantidad) * c) / 255); };
    return RGB(canal(Rojo(color)), canal(Verde(color)), canal(Azul(color)));
}

int32_t XP_ProgressBar::BlendColors(int32_t color1, int32_t color2, int cantidad) {
    color1 = TranslateColor(color1);
    color2 = TranslateColor(color2);
    // cantidad is color1's weight out of 255: blending a channel of 255 with black at 200 gives
    // 200.
    const auto canal = [cantidad](int c1, int c2) {
        return std::clamp(Cercano(c1 * cantidad / 255.0 + c2 * (255 - cantidad) / 255.0), 0, 255);
    };
    return RGB(canal(Rojo(color1), Rojo(color2)), canal(Verde(color1), Verde(color2)),
               canal(Azul(color1), Azul(color2)));
}

void XP_ProgressBar::FillRectColor(const Rect& r, int32_t color, QImage& dc) {
    Rellenar(dc, r.Left, r.Top, r.Right, r.Bottom, Rgb(TranslateColor(color)));
}

void XP_ProgressBar::FrameRectColor(const Rect& r, int32_t color, QImage& dc) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    // Unlike FillRectColor, the colour is used without TranslateColor. The right and bottom strips
    // lie just inside the rectangle's exclusive edges.
    const QRgb c = Rgb(color);
    Rellenar(dc, r.Left, r.Top, r.Right, r.Top + 1, c);
    Rellenar(dc, r.Left, r.Bottom - 1, r.Right, r.Bottom, c);
    Rellenar(dc, r.Left, r.Top, r.Left + 1, r.Bottom, c);
    Rellenar(dc, r.Right - 1, r.Top, r.Right, r.Bottom, c);
}

// Rings of the border: top and left in the first colour, bottom and right (with the
// bottom-left and top-right corners) in the second.
void XP_ProgressBar::DrawEdge(const Rect& r, int bordes, QImage& dc) {
    // The top row stops one pixel short of the right edge and the left column one short of the
    // bottom, so the bottom-left and top-right corners take the second colour.
    const auto anillo = [&dc](const Rect& q, int32_t arribaIzquierda, int32_t abajoDerecha) {
        if (q.Right <= q.Left || q.Bottom <= q.Top) return;
        const QRgb a = Rgb(graficos::TraducirColor(arribaIzquierda)), b = Rgb(graficos::TraducirColor(abajoDerecha));
        Rellenar(dc, q.Left, q.Top, q.Right - 1, q.Top + 1, a);
        Rellenar(dc, q.Left, q.Top, q.Left + 1, q.Bottom - 1, a);
        Rellenar(dc, q.Left, q.Bottom - 1, q.Right, q.Bottom, b);
        Rellenar(dc, q.Right - 1, q.Top, q.Right, q.Bottom, b);
    };
    // Raised wins over sunken when both outer bits are set; the same rule picks the inner ring,
    // one pixel inside.
    if (bordes & kBdrRaisedOuter)
        anillo(r, graficos::kColorLuz3D, graficos::kColorSombraOscura);
    else if (bordes & kBdrSunkenOuter)
        anillo(r, graficos::kColorSombraBoton, graficos::kColorLuzBoton);
    const Rect dentro{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    if (bordes & kBdrRaisedInner)
        anillo(dentro, graficos::kColorLuzBoton, graficos::kColorSombraBoton);
    else if (bordes & kBdrSunkenInner)
        anillo(dentro, graficos::kColorSombraOscura, graficos::kColorLuz3D);
}

// --- Drawing primitives --------------------------------------------------------------------

void XP_ProgressBar::DrawLine(int x1, int y1, int x2, int y2, QImage& hdc, int32_t color) {
    const QRgb c = Rgb(TranslateColor(color));
    // Straight lines cover the start point and stop before the end, as the general case does:
    // (5,1) to (2,1) fills x = 3 to 5, and equal points draw nothing.
    if (y1 == y2) {
        if (x2 > x1) Rellenar(hdc, x1, y1, x2, y1 + 1, c);
        if (x2 < x1) Rellenar(hdc, x2 + 1, y1, x1 + 1, y1 + 1, c);
        return;
    }
    if (x1 == x2) {
        if (y2 > y1) Rellenar(hdc, x1, y1, x1 + 1, y2, c);
        if (y2 < y1) Rellenar(hdc, x1, y2 + 1, x1 + 1, y1 + 1, c);
        return;
    }
    // Bresenham's line; the loop ends on reaching (x2, y2) before plotting it.
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx - dy;
    for (int x = x1, y = y1; x != x2 || y != y2;) {
        Punto(hdc, x, y, c);
        const int e2 = 2 * error;
        if (e2 > -dy) {
            error -= dy;
            x += sx;
        }
        if (e2 < dx) {
            error += dx;
            y += sy;
        }
    }
}

void XP_ProgressBar::DrawGradient(int32_t& color1, int32_t& color2, int X, int Y, int W, int H, QImage& hdc,
                                  bool vertical) {
    // Both colours are handed back translated through the references, which is why callers set
    // their variables again before the next gradient.
    color1 = TranslateColor(color1);
    color2 = TranslateColor(color2);
    const int r1 = Rojo(color1), g1 = Verde(color1), b1 = Azul(color1);
    // Along the gradient, W (vertical) or H counts steps and n + 1 lines are drawn; across it, the
    // other parameter is an end coordinate, not a size. DrawGradient(a, b, 4, 3, r, 6, ..., false)
    // fills rows 3 to 9, each from x = 4 up to r.
    const int n = vertical ? W : H;
    // Steps in single precision; with n = 0 there are none and the one line has color1.
    float pasoR = 0, pasoG = 0, pasoB = 0;
    if (n != 0) {
        // The step is rounded to float once and then multiplied, so a red rise from 0 to 255 over
        // 6 lines uses 42.5 per line.
        pasoR = static_cast<float>(static_cast<double>(Rojo(color2) - r1) / n);
        pasoG = static_cast<float>(static_cast<double>(Verde(color2) - g1) / n);
        pasoB = static_cast<float>(static_cast<double>(Azul(color2) - b1) / n);
    }
    const auto canal = [](int c, float paso, int i) { return std::clamp(Cercano(c + double{paso} * i), 0, 255); };
    for (int i = 0; i <= n; ++i) {
        const int32_t c = RGB(canal(r1, pasoR, i), canal(g1, pasoG, i), canal(b1, pasoB, i));
        if (vertical)
            DrawLine(X + i, Y, X + i, H, hdc, c);
        else
            DrawLine(X, Y + i, W, Y + i, hdc, c);
    }
}

void XP_ProgressBar::pDraw(QPainter& hdc, int xOrigen, int yOrigen, int ancho, int alto, int xDestino,
                           int yDestino) const {
    if (surface_.isNull()) return;
    // A width or height of zero or less means the whole surface.
    if (ancho <= 0) ancho = surface_.width();
    if (alto <= 0) alto = surface_.height();
    hdc.drawImage(QPoint(xDestino, yDestino), surface_, QRect(xOrigen, yOrigen, ancho, alto));
}

// --- The redraw ----------------------------------------------------------------------------

void XP_ProgressBar::DrawProgressBar() {
    // Percentages over 100 are cut to 100 here for every style; negative ones are not.
    if (percent_ > 100) percent_ = 100;
    // The jobs write Value after every record; the same picture is not built again.
    const Dibujado ahora{percent_, TamanoCliente(), cambios_};
    // The image is rebuilt only when a surface exists and the key of percentage, client size and
    // cambios_ differs from the last drawing. update is called either way.
    if (!surface_.isNull() && !(dibujado_ && *dibujado_ == ahora)) {
        Dibujar(surface_);
        dibujado_ = ahora;
    }
    update();
}

void XP_ProgressBar::paintEvent(QPaintEvent*) {
    if (percent_ > 100) percent_ = 100;
    // A size Qt has not reported yet (a widget never shown) still gets its surface.
    if (surface_.isNull() || width() > surface_.width() || height() > surface_.height()) EscribirHdc();
    QPainter p(this);
    if (!surface_.isNull()) {
        // Painting always redraws and records the key, so a following DrawProgressBar with the
        // same state skips the rebuild.
        Dibujar(surface_);
        dibujado_ = Dibujado{percent_, TamanoCliente(), cambios_};
        pDraw(p, 0, 0, width(), height(), 0, 0);
    } else if (width() > 0 && height() > 0) {
        QImage directo(size(), QImage::Format_RGB32);
        Dibujar(directo);
        p.drawImage(0, 0, directo);
    }
}

// pEnsureSurface only grows the surface, so a shrunk widget keeps the larger image and pDraw
// copies its top-left part.
void XP_ProgressBar::resizeEvent(QResizeEvent*) { EscribirHdc(); }

QSize XP_ProgressBar::TamanoCliente() const { return hWnd_ ? hWnd_->size() : size(); }

void XP_ProgressBar::Dibujar(QImage& dc) {
    const QSize cliente = TamanoCliente();
    // client_ is set again on each drawing because the bar styles move its Left edge while they
    // draw.
    client_ = Rect{0, 0, cliente.width(), cliente.height()};
    // Style 6 draws on black and all others on white. Style values outside 3 to 9 take the path of
    // 0 to 2, and only style 0 gets block gaps.
    FillRectColor(client_, scrolling_ == 6 ? 0x000000 : 0xFFFFFF, dc);
    switch (scrolling_) {
        case 3: DrawFlatBar(dc); break;
        case 4: DrawEtchedBar(dc); break;
        case 5: DrawShadedBar(dc); break;
        case 6: DrawDarkBar(dc); break;
        case 7: DrawHatchedBar(dc); break;
        case 8: DrawPictureBar(dc); break;
        case 9: DrawGlassBar(dc); break;
        default:
            CalcBarRect();
            DrawXPBar(dc);
            if (scrolling_ == 0) DrawBlockGaps(dc);
            DrawXPFrame(dc);
            break;
    }
    DrawPercentText(dc);
}

// --- Styles 0, 1 and 2 ---------------------------------------------------------------------

void XP_ProgressBar::CalcBarRect() {
    // Style 0 snaps the bar to 8-pixel periods (6-pixel blocks, 2-pixel gaps); other styles use a
    // 2-pixel period.
    blockWidth_ = scrolling_ == 0 ? 6 : 0;
    gapWidth_ = 2;
    const int periodo = blockWidth_ + gapWidth_;
    // The frame moves the left edge back.
    client_.Left += 3;
    barRect_ = client_;
    // 98: the bar is full a little before 100 %.
    fraction_ = percent_ / 98.0;
    // Percentages over 98 give a fraction above 1 (100 % gives about 1.0204), so the bar edge may
    // pass the client edge; DrawXPBar pulls it back.
    if (fraction_ < 0) fraction_ = 0;
    if (orientation_ == 0) {
        // Worked: a client of 0..200 with Left moved to 3 at 50 % gives fraction 0.5102 and e =
        // round(0.5102 * 197 + 3) = 104. Then (104 - 3) % 8 = 5 cuts e back to 99, a block
        // boundary.
        int e = Cercano(fraction_ * (client_.Right - client_.Left) + client_.Left);
        e -= (e - client_.Left) % periodo;
        barRect_.Right = std::max(e, client_.Left);
    } else {
        fraction_ = 1 - fraction_;
        int t = Cercano(fraction_ * (client_.Bottom - client_.Top) + client_.Top);
        // t lies at or above Bottom, so the remainder is zero or negative, and subtracting it
        // moves t down to a period boundary counted from the bottom. Top 0, Bottom 100, 50 % gives
        // t = 49, (49 - 100) % 8 = -3, so t = 52.
        t -= (t - client_.Bottom) % periodo;
        barRect_.Top = std::min(t, client_.Bottom);
    }
}

void XP_ProgressBar::DrawXPBar(QImage& dc) {
    const int R = client_.Right, B = client_.Bottom;
    int32_t claro = LightenColor(color_, 150);
    int32_t color = color_;
    if (orientation_ == 0) {
        // Even 0 % shows one block.
        if (barRect_.Right <= 14) barRect_.Right = 12;
        // The bar is at least 12 pixels wide, so even 0 % shows one block. An edge within 4 pixels
        // of the client's right edge is pulled back by 4.
        const int r = barRect_.Right + 4 > R ? barRect_.Right - 4 : barRect_.Right;
        if (scrolling_ == 2) {
            for (int i = 0; i < 3; ++i) {
                int32_t a = LightenColor(color_, 220 - 40 * i), b = LightenColor(color_, 200 - 40 * i);
                // Style 2 draws three fading stripes 12 pixels apart, sitting 45 pixels left of
                // their place at 0 % and reaching it at 100 %.
                const int x = Cercano(barRect_.Right + (gapWidth_ + 10) * i - (100 - percent_) / 100.0 * 45);
                DrawGradient(a, b, x, 3, 9, B - 2, dc, true);
            }
            return;
        }
        // Six gradient rows run from light to the colour at the top, then flat colour, then six
        // rows back to light at the bottom. The first gradient returns translated colours, so both
        // are set again before the second.
        DrawGradient(claro, color, 4, 3, r, 6, dc, false);
        FillRectColor(Rect{4, 8, r, B - 8}, color_, dc);
        color = color_;
        claro = LightenColor(color_, 150);
        DrawGradient(color, claro, 4, B - 10, r, 6, dc, false);
    } else {
        if (scrolling_ == 2) {
            for (int i = 0; i < 3; ++i) {
                int32_t a = LightenColor(color_, 220 - 40 * i), b = LightenColor(color_, 200 - 40 * i);
                // With 2 as the end coordinate, each horizontal line runs leftward from R - 2 to x
                // = 3.
                DrawGradient(a, b, R - 2, barRect_.Top + 12 * i, 2, 9, dc, false);
            }
            return;
        }
        DrawGradient(claro, color, 4, barRect_.Top, 4, B, dc, true);
        FillRectColor(Rect{9, barRect_.Top, R - 8, B}, color_, dc);
        color = color_;
        claro = LightenColor(color_, 150);
        DrawGradient(color, claro, R - 8, barRect_.Top, 4, B, dc, true);
    }
}

void XP_ProgressBar::DrawBlockGaps(QImage& dc) {
    if (orientation_ == 0) {
        // A white 2-pixel gap follows every 6-pixel block: with Left at 3, the gaps fill x = 10
        // and 11, then 18 and 19, and so on up to the bar end.
        for (int x = barRect_.Left + blockWidth_; x <= barRect_.Right; x += blockWidth_ + gapWidth_)
            FillRectColor(Rect{x + 1, client_.Top, x + 3, client_.Bottom}, 0xFFFFFF, dc);
    } else {
        // Vertical gaps are counted up from the bottom, filling the 2 rows just above each period
        // boundary.
        for (int y = barRect_.Bottom; y >= barRect_.Top + blockWidth_; y -= blockWidth_ + gapWidth_)
            FillRectColor(Rect{client_.Left, y - 2, client_.Right, y}, 0xFFFFFF, dc);
    }
}

void XP_ProgressBar::DrawXPFrame(QImage& dc) {
    // Undoes the 3-pixel shift of CalcBarRect or DrawGlassBar, so DrawXPFrame must follow exactly
    // one of them.
    client_.Left -= 3;
    const int R = client_.Right, B = client_.Bottom;
    DrawLine(2, 1, R - 2, 1, dc, 0xBEBEBE);
    DrawLine(2, B - 2, R - 2, B - 2, dc, 0xEFEFEF);
    DrawLine(1, 2, 1, B - 2, dc, 0xBEBEBE);
    DrawLine(2, 2, 2, B - 2, dc, 0xEFEFEF);
    DrawLine(2, 2, R - 2, 2, dc, 0xEFEFEF);
    DrawLine(R - 2, 2, R - 2, B - 2, dc, 0xEFEFEF);
    // The outer 1-pixel frame comes first, then single pixels that round off the four corners.
    FrameRectColor(client_, 0x686868, dc);

    struct Pixel {
        int x, y;
        int32_t color;
    };
    const Pixel esquinas[] = {
        // top left
        {0, 0, 0xFFFFFF},
        {0, 1, 0xA6ABAC},
        {0, 2, 0x7D7E7F},
        {1, 0, 0xA7ABAC},
        {1, 1, 0x777777},
        {2, 0, 0x7D7E7F},
        {2, 2, 0xBEBEBE},
        // bottom left
        {0, B - 1, 0xFFFFFF},
        {1, B - 1, 0xA6ABAC},
        {2, B - 1, 0x7D7E7F},
        {0, B - 3, 0x7D7E7F},
        {0, B - 2, 0xA7ABAC},
        {1, B - 2, 0x777777},
        // top right
        {R - 1, 0, 0xFFFFFF},
        {R - 1, 1, 0xBEBEBE},
        {R - 1, 2, 0x7D7E7F},
        {R - 2, 2, 0xBEBEBE},
        {R - 2, 1, 0x686868},
        // bottom right
        {R - 1, B - 1, 0xFFFFFF},
        {R - 1, B - 2, 0xBEBEBE},
        {R - 1, B - 3, 0x7D7E7F},
        {R - 2, B - 2, 0x777777},
        {R - 2, B - 1, 0xBEBEBE},
        {R - 3, B - 1, 0x7D7E7F},
    };
    for (const Pixel& p : esquinas) Punto(dc, p.x, p.y, Rgb(p.color));
}

// --- Styles 3 to 9 -------------------------------------------------------------------------

void XP_ProgressBar::DrawFlatBar(QImage& dc) {
    const int L = client_.Left, R = client_.Right, B = client_.Bottom;
    FrameRectColor(client_, LightenColor(color_, 100), dc);
    // The fill starts inside the frame at x = 1 and covers the percentage of the width: 50 % of
    // 200 stops before x = 100.
    FillRectColor(Rect{1, 1, Cercano(percent_ / 100.0 * (R - L) + L), B - 1}, LightenColor(color_, 180), dc);
}

void XP_ProgressBar::DrawEtchedBar(QImage& dc) {
    const int L = client_.Left, R = client_.Right, B = client_.Bottom;
    DrawEdge(client_, kEdgeEtched, dc);
    // g is a step count for the vertical gradient, so columns run from 2 to 2 + g; at 100 % of 200
    // that is 2 + 196 = 198.
    const int g = Cercano(percent_ / 100.0 * (R - L - 4) + L);
    int32_t a = LightenColor(color_, 140), b = LightenColor(color_, 200);
    DrawGradient(a, b, 2, 2, g, B - 3, dc, true);
}

void XP_ProgressBar::DrawShadedBar(QImage& dc) {
    const int L = client_.Left, R = client_.Right, B = client_.Bottom;
    FrameRectColor(client_, LightenColor(color_, 10), dc);
    // Dividing by 101 keeps a full bar short of the frame: 100 % of 200 ends at 198.
    const int e = Cercano(percent_ / 101.0 * (R - L) + L);
    int32_t color = color_, claro = LightenColor(color_, 100);
    // A background gradient covers the whole track, then a bright one runs to the bar end e, and a
    // line marks e.
    DrawGradient(color, claro, 2, 2, R - 2, B - 5, dc, false);
    int32_t brillo = LightenColor(color_, 250);
    color = color_;
    DrawGradient(brillo, color, 3, 3, e, B - 6, dc, false);
    DrawLine(e, 2, e, B - 2, dc, LightenColor(color_, 25));
}

void XP_ProgressBar::DrawDarkBar(QImage& dc) {
    const int L = client_.Left, R = client_.Right, B = client_.Bottom;
    FrameRectColor(client_, BlendColors(color_, 0x000000, 200), dc);
    const int g = Cercano(percent_ / 100.0 * (R - L - 5) + L);
    // On this style's black background, the bar fades from black to a darkened colour.
    int32_t negro = 0x000000, fin = LightenColor(BlendColors(color_, 0x000000, 100), 10);
    DrawGradient(negro, fin, 2, 2, g, B - 2, dc, true);
}

void XP_ProgressBar::DrawHatchedBar(QImage& dc) {
    const int L = client_.Left, R = client_.Right, B = client_.Bottom;
    DrawEdge(client_, kEdgeBump, dc);
    // A style the platform does not know makes no brush, and nothing is filled.
    if (brushStyle_ < 0 || brushStyle_ > 5) return;
    // Pattern bits are read at x & 7 and y & 7, so the hatch is tied to the surface's origin. Set
    // bits take the bar colour and clear bits its lightened tint; a brush style outside 0 to 5
    // fills nothing.
    const QRgb linea = Rgb(TranslateColor(color_)), fondo = Rgb(LightenColor(color_, 140));
    const int derecha = std::min(Cercano(percent_ / 101.0 * (R - L) + L), dc.width());
    const int abajo = std::min(B - 2, dc.height());
    for (int y = 2; y < abajo; ++y)
        for (int x = 2; x < derecha; ++x)
            Punto(dc, x, y, (kTramas[brushStyle_][y & 7] & (0x80 >> (x & 7))) ? linea : fondo);
}

void XP_ProgressBar::DrawPictureBar(QImage& dc) {
    const int L = client_.Left, R = client_.Right, B = client_.Bottom;
    DrawEdge(client_, kBdrSunkenOuter, dc);
    if (image_.isNull()) return;
    const int w = Cercano(percent_ / 101.0 * (R - L) + L);
    if (w <= 0 || B - 4 <= 0) return;
    // QRect takes w as a width here, and the image tiles from the surface's origin.
    QPainter p(&dc);
    // The pattern starts at the surface's origin, as a brush does.
    p.fillRect(QRect(2, 2, w, B - 4), QBrush(image_));
}

void XP_ProgressBar::DrawGlassBar(QImage& dc) {
    const int L = client_.Left, R = client_.Right, B = client_.Bottom;
    // Silver glass is drawn in two halves across the full track, then the bar's tinted halves up
    // to e.
    const int e = Cercano(percent_ / 100.0 * (R - L - 4) + L);
    const int h = Cercano((B - 3) / 2.0);
    int32_t c1 = 0xFFFFFF, c2 = 0xC0C0C0;
    DrawGradient(c1, c2, 2, 2, R - 3, h, dc, false);
    c1 = 0xC0C0C0;
    DrawGradient(c1, c2, 2, h, R - 3, h, dc, false);
    c1 = LightenColor(color_, 150);
    c2 = BlendColors(color_, 0x000000, 180);
    DrawGradient(c1, c2, 2, 2, e, h, dc, false);
    c1 = BlendColors(color_, 0x000000, 190);
    c2 = color_;
    DrawGradient(c1, c2, 2, h, e, h, dc, false);
    // This 3-pixel shift balances DrawXPFrame's, which returns client_.Left to 0.
    client_.Left += 3;
    DrawXPFrame(dc);
}

// --- The text ------------------------------------------------------------------------------

namespace {
// The text on one line from the text rectangle's top-left corner, clipped to [left, derecha).
void Escribir(QImage& dc, const QFont& fuente, const QString& texto, int izquierda, int arriba, int derecha, int abajo,
              QRgb color) {
    if (derecha <= izquierda || abajo <= arriba) return;
    QPainter p(&dc);
    p.setFont(fuente);
    p.setPen(QColor(color));
    p.setClipRect(QRect(izquierda, arriba, derecha - izquierda, abajo - arriba));
    // The text rectangle is made very wide so the text is never wrapped or elided by it; the clip
    // does the cutting.
    p.drawText(QRect(izquierda, arriba, 1 << 20, abajo - arriba), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               texto);
}
}  // namespace

void XP_ProgressBar::DrawPercentText(QImage& dc) {
    // Style 2 shows a fixed searching text in place of the percentage.
    const QString texto =
        scrolling_ == 2 ? QStringLiteral("Searching..") : QString::number(percent_) + QStringLiteral(" %");
    if (!showText_) return;
    CenterTextRect(dc, texto);
    // For styles 6 and 9 the bar's end x splits the text. The plain text is skipped once the bar
    // passes its right edge, and DrawInverseText writes the part left of x over the bar. With a
    // client 200 wide at 60 %, x = 120, so text from 90 to 110 is all inverse.
    const bool inversa = scrolling_ == 6 || scrolling_ == 9;
    const double x = percent_ / 100.0 * client_.Right;
    if (!(inversa && x > textRect_.Right))
        Escribir(dc, font_, texto, textRect_.Left, textRect_.Top, textRect_.Right, textRect_.Bottom,
                 Rgb(TranslateColor(scrolling_ == 6 ? 0xC0C0C0 : 0x000000)));
    if (inversa) DrawInverseText(dc, texto, x);
}

void XP_ProgressBar::CenterTextRect(QImage& dc, const QString& texto) {
    const QFontMetrics fm(font_, &dc);
    const int w = fm.horizontalAdvance(texto), h = fm.height();
    // Centred with the font's metrics on the surface: text 20 wide in a client 200 wide starts at
    // x = 90.
    textRect_.Left = Cercano(client_.Right / 2.0 - w / 2.0);
    textRect_.Top = Cercano(client_.Bottom / 2.0 - h / 2.0);
    textRect_.Right = textRect_.Left + w;
    textRect_.Bottom = textRect_.Top + h;
}

// The part of the text over the bar, in the inverse colour.
void XP_ProgressBar::DrawInverseText(QImage& dc, const QString& texto, double x) {
    // Nothing is written until the bar reaches the text. The rectangle is then recentred before
    // its right edge is cut to the bar end.
    if (x < textRect_.Left) return;
    CenterTextRect(dc, texto);
    textRect_.Right = Cercano(x);
    Escribir(dc, font_, texto, textRect_.Left, textRect_.Top, textRect_.Right, textRect_.Bottom,
             Rgb(scrolling_ == 6 ? LightenColor(color_, 80) : 0xFFFFFF));
}

// --- The surface ---------------------------------------------------------------------------

void XP_ProgressBar::EscribirHdc() { pEnsureSurface(width(), height()); }

void XP_ProgressBar::pEnsureSurface(int ancho, int alto) {
    // A surface is made on the first positive size and replaced only when a side must grow; it
    // never shrinks.
    if (surface_.isNull()) {
        if (ancho > 0 && alto > 0) pCreateSurface(ancho, alto);
    } else if (ancho > surface_.width() || alto > surface_.height()) {
        pCreateSurface(ancho, alto);
    }
}

void XP_ProgressBar::pCreateSurface(int ancho, int alto) {
    pDestroySurface();
    // A new surface raises cambios_ so that its first drawing is not skipped as unchanged. Each
    // new surface starts white.
    ++cambios_;
    if (ancho <= 0 || alto <= 0) return;
    surface_ = QImage(ancho, alto, QImage::Format_RGB32);
    if (!surface_.isNull()) surface_.fill(Qt::white);
}

void XP_ProgressBar::pDestroySurface() { surface_ = QImage(); }
