#include "platform/DrawingTarget.h"

#include <QPaintDevice>
#include <QPainter>

namespace platform {

namespace {
QColor Color(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
}  // namespace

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

void DrawingTarget::FontChanged() {
    qtFuente_.reset();
    metricas_.reset();
    pintorConFuente_ = nullptr;
}

const QFont& DrawingTarget::QtFont() {
    QPaintDevice* d = Device();
    if (d != dispositivoMetricas_) FontChanged();
    if (!qtFuente_) {
        dispositivoMetricas_ = d;
        QFont f(fuente_.nombre);
        // A point is twenty twips: the size in this device's pixels, handed to Qt in points
        // of the device's own resolution.
        const double pixeles = fuente_.puntos * 20.0 / TwipsPerPixel();
        const int ppp = d ? d->logicalDpiY() : 72;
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
    return Metrics().horizontalAdvance(texto) * TwipsPerPixel();
}

void DrawingTarget::Print(const QString& texto) {
    QPainter* p = Painter();
    const double ancho = TextWidth(texto);
    if (p && !texto.isEmpty()) {
        const double tpp = TwipsPerPixel();
        if (p != pintorConFuente_) {
            p->setFont(QtFont());
            p->setPen(QPen(Qt::black));
            pintorConFuente_ = p;
        }
        // The line's top is at CurrentY: the baseline is one ascent below.
        p->drawText(QPointF(CurrentX() / tpp, CurrentY() / tpp + Metrics().ascent()), texto);
    }
    SetCurrentX(CurrentX() + ancho);
}

void DrawingTarget::DrawBox(double x1, double y1, double x2, double y2, int colorBorde) {
    QPainter* p = Painter();
    if (!p) return;
    const double tpp = TwipsPerPixel();
    p->save();
    QPen pluma(Color(colorBorde));
    pluma.setWidthF(grosor_ <= 1 ? 0 : grosor_);  // one pixel is Qt's cosmetic pen
    pluma.setJoinStyle(Qt::MiterJoin);
    p->setPen(pluma);
    if (y1 == y2) {
        p->drawLine(QPointF(x1 / tpp, y1 / tpp), QPointF(x2 / tpp, y2 / tpp));
    } else {
        p->setBrush(rellenoSolido_ ? QBrush(Color(relleno_)) : QBrush(Qt::NoBrush));
        p->drawRect(QRectF(QPointF(x1 / tpp, y1 / tpp), QPointF(x2 / tpp, y2 / tpp)).normalized());
    }
    p->restore();
}

PainterTarget::PainterTarget(QPainter& pintor, double twipsPorPixel) : pintor_(pintor), twipsPorPixel_(twipsPorPixel) {}

QPaintDevice* PainterTarget::Device() { return pintor_.device(); }

}  // namespace platform
