/*
 * Keeps, for any widget, a background picture and a drawn image over it, held by a hidden child
 * object that paints the image under the widget's own content. The drawing functions follow one
 * pattern: take Imagen, paint on the copy, then hand it back with FijarImagen, which repaints.
 * Imagen builds the image again whenever the widget's size has changed, from the drawing if there
 * is one, else from the picture. On that surface the rest of the file loads a screen's banner,
 * copies a container's picture under a box, and blends shadows and glows pixel by pixel.
 */
#include "shell/pantallas/Decoracion.h"

#include "platform/Ficheros.h"
#include "shell/servicios/Colores.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace superficie {

namespace {

// The object name by which De finds a widget's helper among its direct children.
const char* const kNombre = "superficiePersistente";

// Kept as a child of the widget; paints the image before the widget paints itself.
class Persistente : public QObject {
public:
    explicit Persistente(QWidget* w) : QObject(w), w_(w) {
        setObjectName(QLatin1String(kNombre));
        w->installEventFilter(this);
    }
    QImage fondo;
    QImage imagen;

    // Returns false so the widget still paints itself after the image. Widgets with neither a
    // picture nor a drawing are left alone. Imagen may first rebuild the image if the widget was
    // resized.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == w_ && e->type() == QEvent::Paint && (!fondo.isNull() || !imagen.isNull())) {
            const QImage img = Imagen(w_);
            QPainter p(w_);
            p.drawImage(0, 0, img);
        }
        return false;
    }

private:
    QWidget* w_;
};

Persistente* De(QWidget* w) {
    auto* s = static_cast<Persistente*>(w->findChild<QObject*>(QLatin1String(kNombre), Qt::FindDirectChildrenOnly));
    // Creates the helper on first use, so every superficie call works even on a widget that was
    // never prepared.
    return s ? s : new Persistente(w);
}

QColor ColorBase(QWidget* w) {
    // Only windows and widgets that fill their background get an opaque base; other children start
    // transparent so that what lies under them shows through.
    if (w->isWindow() || w->autoFillBackground()) return w->palette().color(w->backgroundRole());
    return Qt::transparent;
}

}  // namespace

QImage Imagen(QWidget* w) {
    Persistente* s = De(w);
    const QSize tamano = w->size();
    // A null image also differs in size, so the first call builds the image too. Example: a 100×50
    // drawing on a widget grown to 120×60 stays at the top-left, unscaled, with a 20-pixel strip
    // on the right and a 10-pixel strip at the bottom in the base colour.
    if (s->imagen.size() != tamano) {
        QImage nueva(tamano, QImage::Format_ARGB32_Premultiplied);
        nueva.fill(ColorBase(w));
        QPainter p(&nueva);
        p.drawImage(0, 0, s->imagen.isNull() ? s->fondo : s->imagen);
        p.end();
        s->imagen = nueva;
    }
    // QImage is implicitly shared, so callers can paint on the returned copy; the change reaches
    // the widget only through FijarImagen.
    return s->imagen;
}

void FijarImagen(QWidget* w, const QImage& imagen) {
    De(w)->imagen = imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    w->update();
}

QImage Fondo(QWidget* w) { return De(w)->fondo; }

void FijarFondo(QWidget* w, const QImage& fondo) {
    Persistente* s = De(w);
    s->fondo = fondo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Emptying the drawing makes the next Imagen rebuild from the new picture.
    s->imagen = QImage();
    w->update();
}

void Limpiar(QWidget* w) {
    De(w)->imagen = QImage();
    w->update();
}

int Punto(QWidget* w, int x, int y) {
    // Reading a pixel may build the image, just as Imagen does.
    const QImage img = Imagen(w);
    if (!img.valid(x, y)) return -1;
    return ColorBGR(img.pixelColor(x, y));
}

}  // namespace superficie

namespace modFunciones {

namespace {

// Place of the control in the container's coordinates.
QPoint PosicionEn(QWidget* control, QWidget* contenedor) {
    // A direct child, or a control outside the container, uses its own pos(); a deeper descendant
    // is mapped through its parents.
    if (control->parentWidget() == contenedor || !contenedor->isAncestorOf(control)) return control->pos();
    return control->mapTo(contenedor, QPoint(0, 0));
}

QColor Mezcla(double r, double g, double b) {
    // Rounds each part to the nearest whole number and clamps it to 0..255.
    auto parte = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    return QColor(parte(r), parte(g), parte(b));
}

}  // namespace

void CargarFondo(QWidget* frm, const QString& sRuta) {
    if (!frm) return;
    const QFileInfo dado(sRuta);
    // The file name is looked up in the path's folder without regard to case. A missing file or an
    // unreadable picture returns before anything changes.
    const QString ruta = platform::BuscarSinMayusculas(dado.absolutePath(), dado.fileName());
    if (!QFileInfo(ruta).isFile()) return;
    QImage imagen;
    if (!imagen.load(ruta)) return;
    superficie::FijarFondo(frm, imagen);
}

void PintarFondoImagen(QWidget* caja, QWidget* contenedor) {
    QImage origen;
    if (contenedor) {
        // What has been drawn on the container becomes part of its picture.
        origen = superficie::Imagen(contenedor);
        superficie::FijarFondo(contenedor, origen);
    } else {
        contenedor = caja->window();
        origen = superficie::Fondo(contenedor);
        // A screen without its banner lends its plain background.
        if (origen.isNull()) origen = superficie::Imagen(contenedor);
    }
    // Any frame is removed so that its border is not drawn over the copied picture.
    if (auto* marco = qobject_cast<QFrame*>(caja)) marco->setFrameShape(QFrame::NoFrame);
    const QPoint pos = PosicionEn(caja, contenedor);
    QImage imagen = superficie::Imagen(caja);
    QPainter p(&imagen);
    // The part of the container's image at the box's position and size is copied to the box's
    // top-left corner.
    p.drawImage(QPoint(0, 0), origen, QRect(pos, caja->size()));
    p.end();
    superficie::FijarImagen(caja, imagen);
}

void DibujarMarco(QWidget* contenedor, QWidget* control, int r1, int g1, int b1, int r2, int g2, int b2) {
    constexpr int p = 1;  // one pixel
    constexpr int e = 8;  // the shadow's width
    const QPoint pos = PosicionEn(control, contenedor);
    const int x1 = pos.x(), y1 = pos.y();
    // x2 and y2 are the first column and the first row past the control.
    const int x2 = x1 + control->width(), y2 = y1 + control->height();
    const double c1[3] = {double(r1), double(g1), double(b1)};
    const double c2[3] = {double(r2), double(g2), double(b2)};

    QImage imagen = superficie::Imagen(contenedor);
    QPainter pintor(&imagen);
    auto pixel = [&](int x, int y, const QColor& c) {
        pintor.setPen(c);
        pintor.drawPoint(x, y);
    };
    // Colour of step i of 8 from c1 to c2, then k eighths of the way from there to c2.
    auto color = [&](int i, int k) {
        // Example with c1 black and c2 white: color(4, 0) is 128 in each part (127.5 rounded), and
        // color(4, 4) is 191.
        double parte[3];
        for (int j = 0; j < 3; ++j) {
            const double fila = c1[j] + (c2[j] - c1[j]) * i / 8.0;
            parte[j] = fila + (c2[j] - fila) * k / 8.0;
        }
        return Mezcla(parte[0], parte[1], parte[2]);
    };

    // Row i below the control, from y2 to y2 + 8, runs in colour step i from x1 + 8 to the right
    // edge. Its left start then fades toward c2 over nine pixels, ending at x1.
    for (int i = 0; i <= e; ++i) {
        const int y = y2 + i * p;
        pintor.setPen(color(i, 0));
        pintor.drawLine(x1 + e, y, x2 - p, y);
        // The rounded corner of the shadow, from straight down to straight right.
        if (i > 0) pintor.drawArc(QRect(x2 - i, y2 - i, 2 * i, 2 * i), 270 * 16, 90 * 16);
        for (int k = 0; k <= 8; ++k) pixel(x1 + e - k * p, y, color(i, k));
    }
    // Column i to the right does the same at x2 + i, from y1 + 8 down to the control's bottom,
    // fading upward to y1.
    for (int i = 0; i <= e; ++i) {
        const int x = x2 + i * p;
        pintor.setPen(color(i, 0));
        pintor.drawLine(x, y1 + e, x, y2 - p);
        for (int k = 0; k <= 8; ++k) pixel(x, y1 + e - k * p, color(i, k));
    }
    pintor.end();
    superficie::FijarImagen(contenedor, imagen);
}

}  // namespace modFunciones

namespace modEfectos {

void SepararRGB(int nColor, int& r, int& g, int& b) {
    // Red is taken with %, so a negative value leaves a negative remainder: for -1, red is -1 and
    // then becomes 0. Green and blue are masked to 0..255.
    r = nColor % 256;
    g = (nColor >> 8) & 0xFF;
    b = (nColor >> 16) & 0xFF;
    if (r < 0) r = 1 - std::abs(r);
}

void PintarDegradado(QWidget* contenedor, QWidget* control, int nAnchoBanda, int nColor) {
    RectanguloDegradado rect;
    // The control's rectangle is taken in the container's coordinates, and the colour is split,
    // before the bands are drawn.
    const QPoint pos = modFunciones::PosicionEn(control, contenedor);
    rect.izquierda = pos.x();
    rect.arriba = pos.y();
    rect.ancho = control->width();
    rect.alto = control->height();
    rect.banda = nAnchoBanda;
    SepararRGB(nColor, rect.rojo, rect.verde, rect.azul);
    DibujarBandas(contenedor, rect);
}

void DibujarBandas(QWidget* contenedor, const RectanguloDegradado& rect) {
    QImage imagen = superficie::Imagen(contenedor);
    // Blends the colour into one pixel with weight peso: new = colour × peso + old × (1 − peso),
    // rounded and clamped. Pixels outside the image are skipped. absoluto uses the size of a
    // negative blend.
    auto mezclar = [&](int x, int y, double peso, bool absoluto) {
        int r0, g0, b0;
        SepararRGB(imagen.valid(x, y) ? ColorBGR(imagen.pixelColor(x, y)) : -1, r0, g0, b0);
        auto parte = [&](int color, int viejo) {
            double v = color * peso + viejo * (1 - peso);
            if (absoluto) v = std::fabs(v);
            return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
        };
        if (imagen.valid(x, y))
            imagen.setPixelColor(x, y, QColor(parte(rect.rojo, r0), parte(rect.verde, g0), parte(rect.azul, b0)));
    };
    const int L = rect.izquierda, T = rect.arriba, W = rect.ancho, H = rect.alto, w = rect.banda;
    // A band width of zero or less draws nothing; this also keeps the weights below from dividing
    // by zero.
    if (w <= 0) return;

    // Side bands: the weight rises from 0 at L − w to 1 at the control's left edge, and falls from
    // 1 at its right edge to 0 at L + W + w. With w = 4, x = L − 2 gets weight 0.5.
    for (int y = T + 1; y <= T + H - 1; ++y) {
        for (int x = L - w; x <= L; ++x) mezclar(x, y, double(x - (L - w)) / w, false);
        for (int x = L + W; x <= L + W + w; ++x) mezclar(x, y, 1 - double(x - (L + W)) / w, false);
    }
    // Corners: quarter discs of radius w centred on the left corners (L, T) and (L, T + H),
    // mirrored to the right corners through 2L + W − x. The weight falls as the distance from the
    // centre grows.
    for (int h = 0; h <= w; ++h) {
        const int desde = L - static_cast<int>(std::lround(std::sqrt(double(w * w - h * h))));
        for (int x = desde; x <= L; ++x) {
            const double d = std::sqrt(double((x - L) * (x - L) + h * h));
            const double peso = 1 - d / w;
            mezclar(x, T - h, peso, true);
            mezclar(x, T + H + h, peso, true);
            mezclar(2 * L + W - x, T - h, peso, true);
            mezclar(2 * L + W - x, T + H + h, peso, true);
        }
    }
    // Top and bottom bands: the weight is 0 at w rows out and 1 at the control's edge.
    for (int h = 0; h <= w; ++h) {
        const double peso = double(h) / w;
        for (int x = L + 1; x <= L + W - 1; ++x) {
            mezclar(x, T - w + h, peso, false);
            mezclar(x, T + H + w - h, peso, false);
        }
    }
    superficie::FijarImagen(contenedor, imagen);
}

}  // namespace modEfectos
