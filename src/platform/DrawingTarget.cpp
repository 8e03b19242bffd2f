/*
 * Draws text, boxes, lines and arcs given in twips onto a Qt paint device, dividing every
 * coordinate by TwipsPerPixel to reach device pixels. The font settings are kept as plain values.
 * The QFont, its metrics and a table of text widths are built from them only when first needed,
 * and they are dropped when a setting or the device changes. The public drawing calls paint
 * through the Paint methods and then move the current position. PainterTarget supplies the device
 * of a given QPainter.
 */
#include "platform/DrawingTarget.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace platform {

namespace {

// The colour integer holds red in its low byte, green in the next and blue in the third, so
// 0x0000FF is pure red.
QColor Color(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// One full turn in radians: the bound for arc angles and the default end of an arc.
constexpr double kVuelta = 2 * std::numbers::pi;

double Grados(double radianes) { return radianes * 180 / std::numbers::pi; }

}  // namespace

// Each setter drops the cached font only when the value really changes, so repeating a setting
// keeps the measurements already made.
void DrawingTarget::SetFontName(const QString& nombre) {
    if (fuente_.nombre == nombre) return;
    fuente_.nombre = nombre;
    FontChanged();
}

void DrawingTarget::SetFontSize(double puntos) {
    if (fuente_.puntos == puntos) return;
    fuente_.puntos = puntos;
    FontChanged();
}

void DrawingTarget::SetFontItalic(bool cursiva) {
    if (fuente_.cursiva == cursiva) return;
    fuente_.cursiva = cursiva;
    FontChanged();
}

void DrawingTarget::SetFontBold(bool negrita) {
    if (fuente_.negrita == negrita) return;
    fuente_.negrita = negrita;
    FontChanged();
}

// Only the current font's pointer into anchos_ is dropped, not anchos_ itself: its keys name the
// font, so widths measured for an earlier font stay usable.
void DrawingTarget::FontChanged() {
    qtFuente_.reset();
    metricas_.reset();
    pintorConFuente_ = nullptr;
    anchosFuente_ = nullptr;
}

const QFont& DrawingTarget::QtFont() {
    QPaintDevice* d = Device();
    // A change of device, including to or from none, also empties every kept width.
    if (d != dispositivoMetricas_) {
        // Another device measures otherwise.
        FontChanged();
        anchos_.clear();
    }
    if (!qtFuente_) {
        // The device is recorded only when a font is built, and the metrics are made for that
        // device.
        dispositivoMetricas_ = d;
        QFont f(fuente_.nombre);
        // A point is twenty twips: the size in this device's pixels, handed to Qt in points
        // of the device's own resolution.
        const double pixeles = fuente_.puntos * 20.0 / TwipsPerPixel();
        // Without a device 72 dpi is assumed, so Qt's points equal pixels.
        const int ppp = d ? d->logicalDpiY() : 72;
        // With 10 points at 15 twips per pixel, 10 × 20 / 15 gives 13.33 pixels, which at 96 dpi
        // is handed to Qt as 10 points.
        f.setPointSizeF(pixeles * 72.0 / ppp);
        f.setItalic(fuente_.cursiva);
        f.setBold(fuente_.negrita);
        qtFuente_ = f;
    }
    return *qtFuente_;
}

const QFontMetricsF& DrawingTarget::Metrics() {
    const QFont& f = QtFont();
    if (!metricas_) metricas_.emplace(f, dispositivoMetricas_);
    return *metricas_;
}

double DrawingTarget::TextWidth(const QString& texto) {
    if (texto.isEmpty()) return 0;
    const QFontMetricsF& metricas = Metrics();
    if (!anchosFuente_) {
        // The device's resolution too: a device made where an earlier one was may measure
        // otherwise.
        const QString clave = QStringLiteral("%1|%2|%3%4|%5")
                                  .arg(fuente_.nombre)
                                  .arg(fuente_.puntos, 0, 'g', 17)
                                  .arg(int(fuente_.cursiva))
                                  .arg(int(fuente_.negrita))
                                  .arg(dispositivoMetricas_ ? dispositivoMetricas_->logicalDpiY() : 0);
        anchosFuente_ = &anchos_[clave];
    }
    if (const auto visto = anchosFuente_->constFind(texto); visto != anchosFuente_->cend()) return *visto;
    // A bound on what is kept: the figures of a long report are many.
    if (anchosFuente_->size() >= 4096) anchosFuente_->clear();
    // Qt measures in device pixels: multiplying by TwipsPerPixel returns twips.
    const double ancho = metricas.horizontalAdvance(texto) * TwipsPerPixel();
    anchosFuente_->insert(texto, ancho);
    return ancho;
}

// One line of the current font, whatever the text.
double DrawingTarget::TextHeight(const QString&) { return Metrics().height() * TwipsPerPixel(); }

// The width is taken before painting so the current X advances by exactly what was drawn.
void DrawingTarget::Print(const QString& texto) {
    const double ancho = TextWidth(texto);
    PaintText(CurrentX(), CurrentY(), texto);
    SetCurrentX(CurrentX() + ancho);
}

// A line ends with X back at 0 and Y one line height lower.
void DrawingTarget::PrintLine(const QString& texto) {
    const double alto = TextHeight(texto);
    PaintText(CurrentX(), CurrentY(), texto);
    SetCurrentX(0);
    SetCurrentY(CurrentY() + alto);
}

// Like FillBox and DrawLine, this leaves the current position at the second corner.
void DrawingTarget::DrawBox(double x1, double y1, double x2, double y2, int colorBorde) {
    PaintBox(x1, y1, x2, y2, colorBorde);
    SetCurrentX(x2);
    SetCurrentY(y2);
}

void DrawingTarget::FillBox(double x1, double y1, double x2, double y2, int color) {
    PaintFilledBox(x1, y1, x2, y2, color);
    SetCurrentX(x2);
    SetCurrentY(y2);
}

void DrawingTarget::DrawLine(double x1, double y1, double x2, double y2, int color) {
    PaintLine(x1, y1, x2, y2, color);
    SetCurrentX(x2);
    SetCurrentY(y2);
}

void DrawingTarget::DrawCircle(const Arc& arco) {
    for (const std::optional<double>& a : {arco.start, arco.end})
        if (a && !(std::abs(*a) <= kVuelta)) throw std::invalid_argument("arc angle beyond a full turn");
    PaintCircle(arco);
    SetCurrentX(arco.cx);
    SetCurrentY(arco.cy);
}

// Returns null when there is no painter; otherwise the pen and brush are set on it for the next
// shape.
QPainter* DrawingTarget::Pluma(int color, std::optional<int> relleno) {
    QPainter* p = Painter();
    if (!p) return nullptr;
    QPen pluma(Color(color));
    pluma.setWidthF(grosor_ <= 1 ? 0 : grosor_);  // one pixel is Qt's cosmetic pen
    pluma.setJoinStyle(Qt::MiterJoin);
    p->setPen(pluma);
    p->setBrush(relleno ? QBrush(Color(*relleno)) : QBrush(Qt::NoBrush));
    return p;
}

void DrawingTarget::PaintText(double x, double y, const QString& texto) {
    QPainter* p = Painter();
    if (!p || texto.isEmpty()) return;
    const double tpp = TwipsPerPixel();
    // The font is set once per painter; FontChanged forgets that painter so the next text sets it
    // again.
    if (p != pintorConFuente_) {
        p->setFont(QtFont());
        pintorConFuente_ = p;
    }
    p->setPen(QPen(Color(tinta_)));
    // The line's top is at y: the baseline is one ascent below.
    p->drawText(QPointF(x / tpp, y / tpp + Metrics().ascent()), texto);
}

void DrawingTarget::PaintBox(double x1, double y1, double x2, double y2, int colorBorde) {
    QPainter* p = Pluma(colorBorde, FillSolid() ? std::optional<int>(relleno_) : std::nullopt);
    if (!p) return;
    const double tpp = TwipsPerPixel();
    // A box with no height is drawn as a line.
    if (y1 == y2)
        p->drawLine(QPointF(x1 / tpp, y1 / tpp), QPointF(x2 / tpp, y2 / tpp));
    else
        p->drawRect(QRectF(QPointF(x1 / tpp, y1 / tpp), QPointF(x2 / tpp, y2 / tpp)).normalized());
}

void DrawingTarget::PaintFilledBox(double x1, double y1, double x2, double y2, int color) {
    QPainter* p = Pluma(color, color);
    if (!p) return;
    const double tpp = TwipsPerPixel();
    p->drawRect(QRectF(QPointF(x1 / tpp, y1 / tpp), QPointF(x2 / tpp, y2 / tpp)).normalized());
}

void DrawingTarget::PaintLine(double x1, double y1, double x2, double y2, int color) {
    QPainter* p = Pluma(color, std::nullopt);
    if (!p) return;
    const double tpp = TwipsPerPixel();
    p->drawLine(QPointF(x1 / tpp, y1 / tpp), QPointF(x2 / tpp, y2 / tpp));
}

void DrawingTarget::PaintCircle(const Arc& a) {
    // Only a whole ellipse, or a slice with both ends negative, is closed and may be filled.
    const bool cerrada = (!a.start && !a.end) || (a.start && a.end && *a.start < 0 && *a.end < 0);
    QPainter* p = Pluma(a.color, cerrada && FillSolid() ? std::optional<int>(relleno_) : std::nullopt);
    if (!p) return;
    const double tpp = TwipsPerPixel();
    // An aspect above 1 narrows the width, otherwise the height shrinks: a radius of 100 with
    // aspect 2 gives 50 across and 100 down.
    const double rx = (a.aspect > 1 ? a.radius / a.aspect : a.radius) / tpp;
    const double ry = (a.aspect > 1 ? a.radius : a.radius * a.aspect) / tpp;
    const QPointF centro(a.cx / tpp, a.cy / tpp);
    const QRectF caja(centro.x() - rx, centro.y() - ry, 2 * rx, 2 * ry);
    if (!a.start && !a.end) {
        p->drawEllipse(caja);
        return;
    }
    // A negative angle only asks for a radius to the centre; the arc uses its absolute value.
    const double desde = std::abs(a.start.value_or(0));
    const double hasta = std::abs(a.end.value_or(kVuelta));
    // Counter-clockwise from the start to the end; equal ends are a whole turn.
    double barrido = hasta - desde;
    // A start of 5 and an end of 1 give −4 + 2π, about 2.28 radians, wrapping past zero.
    if (barrido <= 0) barrido += kVuelta;
    const auto punto = [&](double angulo) {
        // The sine is subtracted because device y grows downward while the angle turns
        // counter-clockwise.
        return QPointF(centro.x() + rx * std::cos(angulo), centro.y() - ry * std::sin(angulo));
    };
    QPainterPath figura;
    if (a.start && *a.start < 0) {
        figura.moveTo(centro);
        figura.lineTo(punto(desde));
    } else {
        figura.moveTo(punto(desde));
    }
    // QPainterPath takes degrees, counter-clockwise.
    figura.arcTo(caja, Grados(desde), Grados(barrido));
    if (a.end && *a.end < 0) {
        // With both ends negative the path goes back to its start at the centre; with only the end
        // negative it draws the closing radius.
        if (cerrada)
            figura.closeSubpath();
        else
            figura.lineTo(centro);
    }
    p->drawPath(figura);
}

PainterTarget::PainterTarget(QPainter& pintor, double twipsPorPixel) : pintor_(pintor), twipsPorPixel_(twipsPorPixel) {}

// The target's device is the painter's, which QtFont compares to the one it measured on.
QPaintDevice* PainterTarget::Device() { return pintor_.device(); }

}  // namespace platform
