// What the page-layout services and the chart draw on: a surface measured in twips with a
// current font, a current position, a fill colour and a line width. The print document and
// the picture boxes of the screens are drawing targets; tests record what reaches one.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <optional>

class QPainter;
class QPaintDevice;

namespace platform {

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

    // Width of a text in the current font, in twips.
    virtual double TextWidth(const QString& texto);

    // Current position in twips; a text printed there has the top of its line at CurrentY.
    double CurrentX() const { return x_; }
    double CurrentY() const { return y_; }
    void SetCurrentX(double x) { x_ = x; }
    void SetCurrentY(double y) { y_ = y; }

    // Prints the text at the current position; CurrentX moves to where the text ends.
    virtual void Print(const QString& texto);

    // Fill of the boxes: colour as 0x00BBGGRR and whether boxes are filled at all.
    void SetFillColor(int bgr) { relleno_ = bgr; }
    int FillColor() const { return relleno_; }
    void SetFillSolid(bool solido) { rellenoSolido_ = solido; }
    bool FillSolid() const { return rellenoSolido_; }

    // Width of outlines and lines, in device pixels.
    void SetDrawWidth(int pixeles) { grosor_ = pixeles < 1 ? 1 : pixeles; }
    int DrawWidth() const { return grosor_; }

    // A box between two corners (twips) outlined in a colour and filled as the fill says;
    // with both corners on one line it is a rule.
    virtual void DrawBox(double x1, double y1, double x2, double y2, int colorBorde);

    virtual bool IsPrinter() const { return false; }

protected:
    struct Fuente {
        QString nombre = QStringLiteral("Arial");
        double puntos = 10;
        bool cursiva = false;
        bool negrita = false;
    };
    const Fuente& fuente() const { return fuente_; }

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

    Fuente fuente_;
    double x_ = 0, y_ = 0;
    int relleno_ = 0;
    bool rellenoSolido_ = false;
    int grosor_ = 1;
    std::optional<QFont> qtFuente_;
    std::optional<QFontMetricsF> metricas_;
    QPaintDevice* dispositivoMetricas_ = nullptr;
    QPainter* pintorConFuente_ = nullptr;  // the painter that holds the current font and pen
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
