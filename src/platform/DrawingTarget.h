// What the page-layout services and the chart draw on: a surface measured in twips with a
// current font, a current position, a text colour, a fill and a line width. The print
// document and the picture boxes of the screens are drawing targets; tests record what
// reaches one.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <optional>
#include <unordered_map>

class QPainter;
class QPaintDevice;

namespace platform {

// A circle, an ellipse or a part of one. Angles are radians counted counter-clockwise
// from three o'clock; a negative angle is taken by its absolute value and also draws the
// radius to that end, so two negative angles make a wedge. With no angles, the whole
// figure. An aspect below 1 flattens it (the radius is the horizontal half-axis), above 1
// narrows it (the radius is the vertical half-axis).
struct Arc {
    double cx = 0, cy = 0, radius = 0;
    int color = 0;
    std::optional<double> start, end;
    double aspect = 1;
};

class DrawingTarget {
public:
    virtual ~DrawingTarget() = default;

    // Current font. The size is kept as set, in points.
    void SetFontName(const QString& nombre);
    void SetFontSize(double puntos);
    void SetFontItalic(bool cursiva);
    void SetFontBold(bool negrita);
    const QString& FontName() const { return fuente_.nombre; }
    double FontSize() const { return fuente_.puntos; }
    bool FontItalic() const { return fuente_.cursiva; }
    bool FontBold() const { return fuente_.negrita; }

    // Width and height of a text in the current font, in twips.
    virtual double TextWidth(const QString& texto);
    virtual double TextHeight(const QString& texto);

    // Current position in twips; a text printed there has the top of its line at CurrentY.
    double CurrentX() const { return x_; }
    double CurrentY() const { return y_; }
    void SetCurrentX(double x) { x_ = x; }
    void SetCurrentY(double y) { y_ = y; }

    // Colour of the texts, and of the lines and boxes given no colour (0x00BBGGRR).
    void SetForeColor(int bgr) { tinta_ = bgr; }
    int ForeColor() const { return tinta_; }

    // Prints the text at the current position in ForeColor; CurrentX moves to where the
    // text ends.
    void Print(const QString& texto);
    // The same, then the current position goes to the start of the next line (x 0, y one
    // text height lower).
    void PrintLine(const QString& texto);

    // Fill of boxes and closed figures: colour as 0x00BBGGRR and its style, 0 solid or
    // 1 transparent (no fill).
    void SetFillColor(int bgr) { relleno_ = bgr; }
    int FillColor() const { return relleno_; }
    void SetFillStyle(int estilo) { estiloRelleno_ = estilo; }
    int FillStyle() const { return estiloRelleno_; }
    void SetFillSolid(bool solido) { estiloRelleno_ = solido ? 0 : 1; }
    bool FillSolid() const { return estiloRelleno_ == 0; }

    // Width of outlines and lines, in device pixels.
    void SetDrawWidth(int pixeles) { grosor_ = pixeles < 1 ? 1 : pixeles; }
    int DrawWidth() const { return grosor_; }

    // A box between two corners (twips) outlined in a colour and filled as the fill says;
    // with both corners on one line it is a rule. The current position goes to (x2, y2).
    void DrawBox(double x1, double y1, double x2, double y2, int colorBorde);
    // A box filled and outlined in one colour, whatever the fill says.
    void FillBox(double x1, double y1, double x2, double y2, int color);
    // A line in a colour; the current position goes to its end.
    void DrawLine(double x1, double y1, double x2, double y2, int color);
    // A line from the current position.
    void LineTo(double x2, double y2, int color) { DrawLine(CurrentX(), CurrentY(), x2, y2, color); }
    // The figure of an arc; a closed one (a whole circle, a wedge) is filled as the fill
    // says. The current position goes to the centre. An angle beyond a full turn is refused
    // with std::invalid_argument.
    void DrawCircle(const Arc& arco);

    // A length in twips as device pixels, across and down.
    virtual double TwipsToPixelsX(double twips) { return twips / TwipsPerPixel(); }
    virtual double TwipsToPixelsY(double twips) { return twips / TwipsPerPixel(); }

    virtual bool IsPrinter() const { return false; }

protected:
    struct Fuente {
        QString nombre = QStringLiteral("Arial");
        double puntos = 10;
        bool cursiva = false;
        bool negrita = false;
    };
    const Fuente& fuente() const { return fuente_; }

    // What reaches the surface; the current position, colours and fill are the target's
    // as they stand. A test target records these instead.
    virtual void PaintText(double x, double y, const QString& texto);
    virtual void PaintBox(double x1, double y1, double x2, double y2, int colorBorde);
    virtual void PaintFilledBox(double x1, double y1, double x2, double y2, int color);
    virtual void PaintLine(double x1, double y1, double x2, double y2, int color);
    virtual void PaintCircle(const Arc& arco);

    // The painter to draw with, in device pixels (opening whatever must be opened first),
    // and the device it measures texts on.
    virtual QPainter* Painter() = 0;
    virtual QPaintDevice* Device() = 0;
    // Twips per device pixel.
    virtual double TwipsPerPixel() const = 0;

    // The current font as the device renders it, and its metrics.
    const QFont& QtFont();
    const QFontMetricsF& Metrics();
    // A new painter holds none of the target's settings yet.
    void PainterChanged() { pintorConFuente_ = nullptr; }

private:
    void FontChanged();
    // The painter with a pen of that colour at the line width and the given brush.
    QPainter* Pluma(int color, std::optional<int> relleno);

    Fuente fuente_;
    double x_ = 0, y_ = 0;
    int tinta_ = 0;
    int relleno_ = 0;
    int estiloRelleno_ = 1;
    int grosor_ = 1;
    std::optional<QFont> qtFuente_;
    std::optional<QFontMetricsF> metricas_;
    // Widths already measured, per font: a report measures the same labels and figures on
    // every page, and shaping a text costs far more than looking it up.
    std::unordered_map<QString, QHash<QString, double>> anchos_;
    QHash<QString, double>* anchosFuente_ = nullptr;  // the current font's
    QPaintDevice* dispositivoMetricas_ = nullptr;
    QPainter* pintorConFuente_ = nullptr;  // the painter that holds the current font
};

// A target over a painter that someone else opened on a device in pixels (a picture box's
// image), at a given number of twips to the pixel.
class PainterTarget : public DrawingTarget {
public:
    PainterTarget(QPainter& pintor, double twipsPorPixel);

protected:
    QPainter* Painter() override { return &pintor_; }
    QPaintDevice* Device() override;
    double TwipsPerPixel() const override { return twipsPorPixel_; }

private:
    QPainter& pintor_;
    double twipsPorPixel_;
};

}  // namespace platform
