// Progress bar in one of ten drawing styles (Scrolling) with an optional percentage text.
// Every redraw is built on an off-screen surface of the control's size and copied onto the
// control in one go, so that frequent updates do not flicker. Positions are in pixels and
// colours are &HBBGGRR values; a value with the high bit set names a system colour.
#pragma once

#include "graphics/PropertyBag.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <optional>

class QPainter;

class XP_ProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit XP_ProgressBar(QWidget* parent = nullptr);
    ~XP_ProgressBar() override;

    // The whole redraw; it caps the percentage at 100.
    void DrawProgressBar();
    // A one-pixel line of the colour towards (x2, y2), that end point left out.
    void DrawLine(int x1, int y1, int x2, int y2, QImage& hdc, int32_t color);
    // Lines from color1 to color2: with vertical, columns X to X + W from row Y down to row H
    // (W a count, H the bottom); otherwise rows Y to Y + H from column X to column W. The
    // colours come back translated.
    void DrawGradient(int32_t& color1, int32_t& color2, int X, int Y, int W, int H, QImage& hdc, bool vertical);
    // Copies the surface onto the painter; a width or height of 0 or less takes the surface's.
    void pDraw(QPainter& hdc, int xOrigen, int yOrigen, int ancho, int alto, int xDestino, int yDestino) const;

    // Hatch style of style 7 (0 horizontal, 1 vertical, 2 and 3 diagonal, 4 cross, 5 diagonal cross).
    void SetBrushStyle(int32_t estilo) {
        brushStyle_ = estilo;
        ++cambios_;
    }
    int32_t Color() const { return color_; }
    void SetColor(int32_t color);
    const QFont& Font() const { return font_; }
    void SetFont(const QFont& font) {
        font_ = font;
        ++cambios_;
    }
    // The window whose client area is measured at every redraw (the control itself by default).
    QWidget* hWnd() const { return hWnd_; }
    void SetHWnd(QWidget* ventana) {
        hWnd_ = ventana;
        ++cambios_;
    }
    // What the redraw draws on: the surface, or the control itself when no surface could be made.
    QPaintDevice* hdc();
    const QImage& Image() const { return image_; }
    void SetImage(const QImage& imagen);
    int32_t Min() const { return min_; }
    void SetMin(int32_t valor) { min_ = valor; }
    int32_t Max() const { return max_; }
    void SetMax(int32_t valor) { max_ = valor; }
    int32_t Orientation() const { return orientation_; }
    void SetOrientation(int32_t valor);
    int32_t Scrolling() const { return scrolling_; }
    void SetScrolling(int32_t valor);
    bool ShowText() const { return showText_; }
    void SetShowText(bool valor);
    // Value runs from Min to Max and is held as a whole percentage. Writing throws
    // graficos::ErrorEjecucion 6 (overflow) or 11 (Max equal to Min) and keeps the bar.
    int32_t Value() const;
    void SetValue(int32_t valor);

    // The form's stored properties of the control.
    void ReadProperties(const graficos::PropertyBag& bolsa);
    void WriteProperties(graficos::PropertyBag& bolsa) const;

    static int32_t TranslateColor(int32_t color);
    static int32_t LightenColor(int32_t color, int cantidad);
    static int32_t BlendColors(int32_t color1, int32_t color2, int cantidad);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Rect {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
    };

    QSize TamanoCliente() const;
    void Dibujar(QImage& dc);
    void CalcBarRect();
    void DrawXPBar(QImage& dc);
    void DrawBlockGaps(QImage& dc);
    void DrawXPFrame(QImage& dc);
    void DrawFlatBar(QImage& dc);
    void DrawEtchedBar(QImage& dc);
    void DrawShadedBar(QImage& dc);
    void DrawDarkBar(QImage& dc);
    void DrawHatchedBar(QImage& dc);
    void DrawPictureBar(QImage& dc);
    void DrawGlassBar(QImage& dc);
    void DrawPercentText(QImage& dc);
    void CenterTextRect(QImage& dc, const QString& texto);
    void DrawInverseText(QImage& dc, const QString& texto, double x);
    void FillRectColor(const Rect& r, int32_t color, QImage& dc);
    void FrameRectColor(const Rect& r, int32_t color, QImage& dc);
    void DrawEdge(const Rect& r, int bordes, QImage& dc);

    // The surface grows with the control and never shrinks.
    void pEnsureSurface(int ancho, int alto);
    void pCreateSurface(int ancho, int alto);
    void pDestroySurface();
    void EscribirHdc();

    QFont font_;
    int32_t brushStyle_ = 0;
    int32_t color_ = 0;
    QImage image_;
    int32_t max_ = 100, min_ = 0;
    int32_t orientation_ = 0, scrolling_ = 0;
    bool showText_ = false;
    int32_t percent_ = 0;
    QPointer<QWidget> hWnd_;

    Rect client_, barRect_, textRect_;
    int blockWidth_ = 0, gapWidth_ = 0;
    double fraction_ = 0;

    QImage surface_;

    // What the surface shows: the percentage, the size and the count of other changes.
    struct Dibujado {
        int32_t porcentaje;
        QSize tamano;
        uint64_t cambios;
        bool operator==(const Dibujado&) const = default;
    };
    uint64_t cambios_ = 0;
    std::optional<Dibujado> dibujado_;
};
