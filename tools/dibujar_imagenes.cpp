// Draws the pictures the program ships, into the folder given (data/img of the sources):
//   raiz/      the images folder of a data root: region banners, message-dialog corners, the
//              report logo of region 4;
//   iconos/    the four message-dialog icons (the application folder's IMG/);
//   programa/  pictures built into the program: the ballot-box animation, the exit and
//              minimise pictures and the arrows of the drop-down buttons.
// Run: QT_QPA_PLATFORM=offscreen build/tools/dibujar_imagenes data/img
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

QString gSalida;

bool Guardar(const QImage& img, const QString& carpeta, const QString& nombre, const char* formato, int calidad = -1) {
    QDir().mkpath(gSalida + "/" + carpeta);
    const QString ruta = gSalida + "/" + carpeta + "/" + nombre;
    if (!img.save(ruta, formato, calidad)) {
        std::fprintf(stderr, "no se puede escribir %s\n", qPrintable(ruta));
        return false;
    }
    return true;
}

QColor Mezcla(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// A ballot box seen slightly from above, with its slot; x, y its top-left corner.
void DibujarUrna(QPainter& p, double x, double y, double ancho, double alto, const QColor& color) {
    const double tapa = alto * 0.22;
    QPainterPath frente;
    frente.addRoundedRect(QRectF(x, y + tapa, ancho, alto - tapa), 3, 3);
    QLinearGradient g(x, y, x + ancho, y);
    g.setColorAt(0, color.lighter(135));
    g.setColorAt(1, color);
    p.setPen(QPen(color.darker(150), 1.2));
    p.setBrush(g);
    p.drawPath(frente);
    QPolygonF arriba;
    arriba << QPointF(x, y + tapa) << QPointF(x + ancho * 0.12, y) << QPointF(x + ancho * 1.0, y)
           << QPointF(x + ancho, y + tapa);
    p.setBrush(color.lighter(160));
    p.drawPolygon(arriba);
    p.setPen(Qt::NoPen);
    p.setBrush(color.darker(220));
    p.drawRoundedRect(QRectF(x + ancho * 0.3, y + tapa * 0.35, ancho * 0.5, tapa * 0.32), 1.5, 1.5);
    // Label on the front.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(QRectF(x + ancho * 0.22, y + tapa + (alto - tapa) * 0.3, ancho * 0.56, (alto - tapa) * 0.3), 2,
                      2);
}

void DibujarSobre(QPainter& p, const QRectF& r, double giro) {
    p.save();
    p.translate(r.center());
    p.rotate(giro);
    const QRectF s(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(252, 250, 240));
    p.drawRect(s);
    p.drawLine(s.topLeft(), QPointF(0, s.height() * 0.1));
    p.drawLine(s.topRight(), QPointF(0, s.height() * 0.1));
    p.restore();
}

// --- Region banners -----------------------------------------------------------------------

struct Banner {
    const char* nombre;
    QColor color;  // the region's main colour
    bool oscuro;   // the board's name is written in white over it
};

void DibujarBanner(const Banner& b) {
    const int ancho = 1024, alto = 768, franja = 90;
    QImage img(ancho, alto, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Body: a quiet light background.
    QLinearGradient cuerpo(0, franja, 0, alto);
    cuerpo.setColorAt(0, QColor(246, 247, 249));
    cuerpo.setColorAt(1, QColor(228, 231, 236));
    p.fillRect(0, franja, ancho, alto - franja, cuerpo);

    // Header band: dark in the region's colour, or light with a coloured edge.
    QLinearGradient cabecera(0, 0, ancho, 0);
    if (b.oscuro) {
        cabecera.setColorAt(0, b.color.darker(135));
        cabecera.setColorAt(0.5, b.color);
        cabecera.setColorAt(1, b.color.darker(120));
    } else {
        cabecera.setColorAt(0, Mezcla(b.color, Qt::white, 0.80));
        cabecera.setColorAt(0.5, Qt::white);
        cabecera.setColorAt(1, Mezcla(b.color, Qt::white, 0.75));
    }
    p.fillRect(0, 0, ancho, franja, cabecera);

    // Sweeping lines across the band.
    for (int i = 0; i < 6; ++i) {
        QPainterPath onda;
        const double base = 20 + i * 11;
        onda.moveTo(0, base + 30);
        onda.cubicTo(300, base - 25, 650, base + 55, ancho, base);
        QColor c = b.oscuro ? QColor(255, 255, 255, 28 - i * 3)
                            : QColor(b.color.red(), b.color.green(), b.color.blue(), 40 - i * 5);
        p.setPen(QPen(c, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(onda);
    }

    // Edge under the band.
    p.fillRect(0, franja - 4, ancho, 4, b.oscuro ? b.color.darker(160) : b.color);
    p.fillRect(0, franja, ancho, 2, QColor(0, 0, 0, 30));

    // The ballot box at both ends of the band.
    const QColor urna = b.oscuro ? Mezcla(b.color, Qt::white, 0.55) : b.color;
    DibujarUrna(p, 22, 16, 58, 58, urna);
    DibujarSobre(p, QRectF(38, 4, 26, 17), -8);
    DibujarUrna(p, ancho - 80, 16, 58, 58, urna);
    DibujarSobre(p, QRectF(ancho - 64, 4, 26, 17), 8);
    p.end();
    Guardar(img, "raiz", QString::fromLatin1(b.nombre), "JPG", 92);
}

// --- Message-dialog corners ----------------------------------------------------------------

const QColor kBandaMensaje(58, 72, 92);
const QColor kFueraEsquina(150, 150, 150);
constexpr int kRadio = 12;
constexpr int kAltoBanda = 62;

QImage BandaMensaje(int ancho) {
    QImage img(ancho, kAltoBanda + 6, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, kAltoBanda);
    g.setColorAt(0, kBandaMensaje.lighter(125));
    g.setColorAt(1, kBandaMensaje);
    p.fillRect(0, 0, ancho, kAltoBanda, g);
    p.fillRect(0, kAltoBanda, ancho, 3, QColor(201, 209, 220));
    return img;
}

// Rounds one corner of the picture: outside the arc it takes the outer colour.
void Redondear(QImage& img, bool derecha, bool abajo) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double x = derecha ? img.width() - 2 * kRadio : 0;
    const double y = abajo ? img.height() - 2 * kRadio : 0;
    QPainterPath esquina;
    const QRectF caja(derecha ? img.width() - kRadio : 0, abajo ? img.height() - kRadio : 0, kRadio, kRadio);
    esquina.addRect(caja);
    QPainterPath circulo;
    circulo.addEllipse(QRectF(x, y, 2 * kRadio, 2 * kRadio));
    p.fillPath(esquina.subtracted(circulo), kFueraEsquina);
    p.setPen(QPen(kFueraEsquina.darker(115), 1));
    p.drawArc(QRectF(x + 0.5, y + 0.5, 2 * kRadio - 1, 2 * kRadio - 1),
              (derecha ? (abajo ? 270 : 0) : (abajo ? 180 : 90)) * 16, 90 * 16);
}

void DibujarEsquinasMensaje() {
    QImage arribaIzquierda = BandaMensaje(820);
    Redondear(arribaIzquierda, false, false);
    Guardar(arribaIzquierda, "raiz", "MsgTopLeft.jpg", "JPG", 95);
    QImage arribaDerecha = BandaMensaje(2 * kRadio);
    Redondear(arribaDerecha, true, false);
    Guardar(arribaDerecha, "raiz", "MsgTopRight.jpg", "JPG", 95);
    for (bool derecha : {false, true}) {
        QImage abajo(2 * kRadio, 2 * kRadio, QImage::Format_RGB32);
        abajo.fill(Qt::white);
        Redondear(abajo, derecha, true);
        Guardar(abajo, "raiz", derecha ? "MsgBottomRight.jpg" : "MsgBottomLeft.jpg", "JPG", 95);
    }
}

// --- Message-dialog icons ------------------------------------------------------------------

QImage LienzoIcono() {
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

void Circulo(QPainter& p, const QColor& c) {
    QRadialGradient g(QPointF(26, 22), 36);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c);
    p.setPen(QPen(c.darker(140), 2));
    p.setBrush(g);
    p.drawEllipse(QRectF(4, 4, 56, 56));
}

void Signo(QPainter& p, const QString& texto, const QColor& color, int puntos, int bajar = 0) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(puntos);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRectF(0, bajar, 64, 64), Qt::AlignCenter, texto);
}

void DibujarIconos() {
    {
        QImage img = LienzoIcono();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Circulo(p, QColor(200, 40, 40));
        p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22, 22), QPointF(42, 42));
        p.drawLine(QPointF(42, 22), QPointF(22, 42));
        p.end();
        Guardar(img, "iconos", "icoNotifyError.png", "PNG");
    }
    {
        QImage img = LienzoIcono();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Circulo(p, QColor(40, 110, 200));
        Signo(p, QStringLiteral("?"), Qt::white, 38);
        p.end();
        Guardar(img, "iconos", "icoNotifyQuestion.png", "PNG");
    }
    {
        QImage img = LienzoIcono();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath triangulo;
        triangulo.moveTo(32, 5);
        triangulo.lineTo(60, 56);
        triangulo.lineTo(4, 56);
        triangulo.closeSubpath();
        QLinearGradient g(0, 5, 0, 56);
        g.setColorAt(0, QColor(255, 214, 80));
        g.setColorAt(1, QColor(240, 170, 20));
        p.setPen(QPen(QColor(190, 130, 10), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(triangulo);
        Signo(p, QStringLiteral("!"), QColor(60, 45, 10), 32, 6);
        p.end();
        Guardar(img, "iconos", "icoNotifyWarning.png", "PNG");
    }
    {
        QImage img = LienzoIcono();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Circulo(p, QColor(40, 160, 70));
        p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPolygonF marca;
        marca << QPointF(19, 33) << QPointF(28, 42) << QPointF(45, 23);
        p.drawPolyline(marca);
        p.end();
        Guardar(img, "iconos", "icoNotifySuccess.png", "PNG");
    }
}

// --- Ballot-box animation and exit picture -------------------------------------------------

void DibujarAnimacion() {
    constexpr int kFotogramas = 17, ancho = 280, alto = 52;
    const QColor urna(70, 120, 170);
    for (int k = 0; k < kFotogramas; ++k) {
        QImage img(ancho, alto, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The envelope flies in from the right edge over 12 frames, then drops into the slot.
        const double xRanura = 38;
        double x, y, giro;
        if (k < 12) {
            const double t = k / 11.0;
            x = ancho - 20 - (ancho - 20 - xRanura) * t;
            y = 6 + 10 * std::sin(t * M_PI);
            y = 16 - y * 0.6;
            giro = 12 * (1 - t);
        } else {
            x = xRanura;
            y = 8 + (k - 11) * 6;
            giro = 0;
        }
        const double sombra = (k < 12) ? 0.35 : 0.0;
        if (sombra > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 30));
            p.drawEllipse(QPointF(x, alto - 4), 12, 2.5);
        }
        // Drawn behind the box once it goes in.
        if (k >= 12) DibujarSobre(p, QRectF(x - 13, y - 8, 26, 17), giro);
        DibujarUrna(p, 8, 12, 62, 38, urna);
        if (k < 12) DibujarSobre(p, QRectF(x - 13, y - 8, 26, 17), giro);
        // Motion lines behind the flying envelope.
        if (k > 0 && k < 12) {
            p.setPen(QPen(QColor(150, 160, 175, 120), 1.5, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(x + 18 + i * 2, y - 4 + i * 4), QPointF(x + 30 + i * 6, y - 4 + i * 4));
        }
        p.end();
        Guardar(img, "programa", QStringLiteral("Urna%1.png").arg(k, 2, 10, QLatin1Char('0')), "PNG");
    }
}

// The round grey face of the exit and minimise pictures.
void DibujarBotonRedondo(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(13, 11), 20);
    g.setColorAt(0, QColor(120, 130, 145));
    g.setColorAt(1, QColor(70, 78, 92));
    p.setPen(QPen(QColor(50, 55, 65), 1.2));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
}

void DibujarSalir() {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    DibujarBotonRedondo(p);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 9.5, 14, 14), 120 * 16, 300 * 16);
    p.drawLine(QPointF(16, 6.5), QPointF(16, 15));
    p.end();
    Guardar(img, "programa", "Salir.png", "PNG");
}

void DibujarMinimizar() {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    DibujarBotonRedondo(p);
    p.drawLine(QPointF(9.5, 20.5), QPointF(22.5, 20.5));
    p.end();
    Guardar(img, "programa", "Minimizar.png", "PNG");
}

// The arrow of a drop-down button: a dark triangle pointing down, or up.
void DibujarFlecha(bool bArriba) {
    QImage img(12, 12, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    QPolygonF t;
    if (bArriba)
        t << QPointF(1.5, 8.5) << QPointF(10.5, 8.5) << QPointF(6, 3.5);
    else
        t << QPointF(1.5, 3.5) << QPointF(10.5, 3.5) << QPointF(6, 8.5);
    p.drawPolygon(t);
    p.end();
    Guardar(img, "programa", bArriba ? "FlechaArriba.png" : "FlechaAbajo.png", "PNG");
}

}  // namespace

// The report logo of region 4, printed at the top left of every page (4.2 x 2.1 cm): a
// ballot box in the region's colour beside the board's name.
void DibujarLogo04() {
    const QColor color(33, 53, 119);
    QImage img(496, 248, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    DibujarUrna(p, 18, 40, 150, 170, color);
    p.setPen(QPen(color, 3));
    p.drawLine(QPointF(190, 124), QPointF(478, 124));
    p.setPen(color);
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPixelSize(40);
    letra.setBold(true);
    p.setFont(letra);
    p.drawText(QRectF(190, 50, 300, 70), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Illes Balears"));
    letra.setPixelSize(30);
    letra.setBold(false);
    p.setFont(letra);
    p.drawText(QRectF(190, 132, 300, 90), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Junta Electoral"));
    p.end();
    Guardar(img, "raiz", "Logo_04.jpg", "JPG", 92);
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: dibujar_imagenes <carpeta de salida>\n");
        return 2;
    }
    gSalida = QString::fromLocal8Bit(argv[1]);

    const Banner banners[] = {
        {"Banner_5_02.JPG", QColor(71, 71, 73), false},    {"Banner_5_03.JPG", QColor(20, 88, 161), true},
        {"Banner_5_04.JPG", QColor(33, 53, 119), false},   {"Banner_5_05.JPG", QColor(1, 129, 202), false},
        {"Banner_6_05.JPG", QColor(91, 44, 134), false},   {"Banner_5_06.JPG", QColor(153, 153, 153), false},
        {"Banner_5_07.JPG", QColor(103, 124, 177), false}, {"Banner_5_08.JPG", QColor(128, 36, 85), false},
        {"Banner_5_09.JPG", QColor(224, 24, 1), false},    {"Banner_5_10.JPG", QColor(222, 160, 99), true},
        {"Banner_5_12.JPG", QColor(118, 136, 172), false}, {"Banner_6_14.JPG", QColor(40, 40, 40), true},
        {"Banner_5_15.JPG", QColor(253, 171, 1), true},    {"Banner_5_17.JPG", QColor(118, 136, 172), false},
    };
    for (const Banner& b : banners) DibujarBanner(b);
    DibujarEsquinasMensaje();
    DibujarIconos();
    DibujarAnimacion();
    DibujarSalir();
    DibujarMinimizar();
    DibujarFlecha(false);
    DibujarFlecha(true);
    DibujarLogo04();
    return 0;
}
