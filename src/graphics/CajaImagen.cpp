/*
 * Sizes a picture box in whole pixels from twips and keeps a persistent RGB32 drawing exactly as
 * large as the inside, keeping its content whenever the size changes. DestinoCaja lets drawing
 * code paint into that image through one QPainter, created on first use and ended by Terminar or
 * the destructor; the image holds all the drawing only after that end. SoloMedidas gives a copy
 * that follows sizes without any image, and FijarDibujo installs a finished drawing directly.
 * ColorARgb and RgbAColor carry colours between &HBBGGRR and Qt, and DibujarImagen copies opaque
 * 32-bit images row by row.
 */
#include "graphics/CajaImagen.h"

#include "shell/servicios/Colores.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace graficos {

// Only the low 24 bits count, so a value with its high bit set is read as its low bits, not as a
// system colour.
QRgb ColorARgb(uint32_t color) { return ColorQt(static_cast<int>(color & 0xFFFFFF)).rgb(); }

uint32_t RgbAColor(QRgb rgb) { return static_cast<uint32_t>(ColorBGR(QColor(rgb))); }

void DibujarImagen(QImage& destino, const QPoint& esquina, const QImage& imagen) {
    // Any other pair of formats goes through QPainter, which converts between them.
    if (destino.format() != QImage::Format_RGB32 || imagen.format() != QImage::Format_RGB32) {
        QPainter p(&destino);
        p.drawImage(esquina, imagen);
        return;
    }
    // Clipping example: a 10-pixel-wide image at x = -3 on a 100-wide destination gives zona x 0,
    // width 7 and dx 3, so each row is copied from 3 pixels into the source.
    const QRect zona = QRect(esquina, imagen.size()).intersected(destino.rect());
    if (zona.isEmpty()) return;
    const int dx = zona.x() - esquina.x(), dy = zona.y() - esquina.y();
    for (int y = 0; y < zona.height(); ++y)
        std::memcpy(destino.scanLine(zona.y() + y) + 4 * zona.x(), imagen.constScanLine(dy + y) + 4 * dx,
                    4 * static_cast<size_t>(zona.width()));
}

CajaImagen::CajaImagen(int anchoTwips, int altoTwips, int bordePixeles, uint32_t backColor)
    : anchoPx_(APixeles(anchoTwips)),
      altoPx_(APixeles(altoTwips)),
      borde_(std::max(0, bordePixeles)),
      backColor_(backColor) {
    AjustarImagen();
}

// Rounds to the nearest pixel, half up: 22 twips gives (22 + 7) / 15 = 1 pixel, 7 twips gives 0,
// and zero or negative gives 0.
int CajaImagen::APixeles(int twips) { return twips <= 0 ? 0 : (twips + kTwipsPorPixel / 2) / kTwipsPorPixel; }

// Each setter resizes the drawing at once, which is why SetTamano exists for changing both sizes.
void CajaImagen::SetWidth(int twips) {
    anchoPx_ = APixeles(twips);
    AjustarImagen();
}

void CajaImagen::SetHeight(int twips) {
    altoPx_ = APixeles(twips);
    AjustarImagen();
}

void CajaImagen::SetTamano(int anchoTwips, int altoTwips) {
    anchoPx_ = APixeles(anchoTwips);
    altoPx_ = APixeles(altoTwips);
    AjustarImagen();
}

// The border is taken from both sides and the result clamped, so a box smaller than twice its
// border has an empty inside.
int CajaImagen::AnchoInterior() const { return std::max(0, anchoPx_ - 2 * borde_); }
int CajaImagen::AltoInterior() const { return std::max(0, altoPx_ - 2 * borde_); }

// Any mode other than pixels counts as twips: an inside of 100 pixels gives 1500.
int CajaImagen::ScaleWidth() const {
    return scaleMode_ == kEscalaPixeles ? AnchoInterior() : AnchoInterior() * kTwipsPorPixel;
}

int CajaImagen::ScaleHeight() const {
    return scaleMode_ == kEscalaPixeles ? AltoInterior() : AltoInterior() * kTwipsPorPixel;
}

// The persistent drawing follows the inside's size, keeping what it holds; new parts
// show the background colour.
void CajaImagen::AjustarImagen() {
    // Measuring copies never hold an image, so sizing them costs nothing.
    if (soloMedidas_) return;
    const int w = AnchoInterior(), h = AltoInterior();
    // The drawing is rebuilt only when the size differs, or when it is null, which a zero-sized
    // inside always leaves.
    if (imagen_.width() == w && imagen_.height() == h && !imagen_.isNull()) return;
    QImage nueva(w, h, QImage::Format_RGB32);
    const QRgb fondo = ColorARgb(backColor_);
    if (nueva.isNull() || imagen_.isNull() || imagen_.format() != QImage::Format_RGB32) {
        nueva.fill(fondo);
        if (!imagen_.isNull() && !nueva.isNull()) DibujarImagen(nueva, QPoint(0, 0), imagen_);
    } else {
        // The part the old drawing covers is copied; only the rest takes the background.
        const int ancho = std::min(w, imagen_.width()), alto = std::min(h, imagen_.height());
        // Example: old 4×3, new 6×5: rows 0 to 2 copy 4 pixels and fill 2, rows 3 and 4 are all
        // background.
        for (int y = 0; y < h; ++y) {
            auto* fila = reinterpret_cast<QRgb*>(nueva.scanLine(y));
            int desde = 0;
            if (y < alto) {
                std::memcpy(fila, imagen_.constScanLine(y), 4 * static_cast<size_t>(ancho));
                desde = ancho;
            }
            std::fill(fila + desde, fila + w, fondo);
        }
    }
    imagen_ = nueva;
}

// Sizes, scale mode and colours are kept; both images are dropped.
CajaImagen CajaImagen::SoloMedidas() const {
    CajaImagen medida(*this);
    medida.soloMedidas_ = true;
    medida.imagen_ = QImage();
    medida.picture_ = QImage();
    return medida;
}

// AjustarImagen is not called: the drawing is taken as it comes, whatever its size.
void CajaImagen::FijarDibujo(int anchoTwips, int altoTwips, const QImage& dibujo) {
    anchoPx_ = APixeles(anchoTwips);
    altoPx_ = APixeles(altoTwips);
    imagen_ = dibujo;
}

void CajaImagen::Cls() {
    imagen_.fill(ColorARgb(backColor_));
    // The persistent picture is drawn unscaled at the top-left corner, and only when both images
    // exist.
    if (!picture_.isNull() && !imagen_.isNull()) DibujarImagen(imagen_, QPoint(0, 0), picture_);
}

DestinoCaja::DestinoCaja(CajaImagen& caja) : caja_(caja) {}

DestinoCaja::~DestinoCaja() { Terminar(); }

void DestinoCaja::Terminar() {
    // Ending the painter puts its pending drawing into the image; a later Painter call creates a
    // fresh one.
    if (pintor_) pintor_->end();
    pintor_.reset();
    PainterChanged();
}

QPainter* DestinoCaja::Painter() {
    // Null while the box has no image, such as when its inside is zero-sized; PainterChanged
    // follows each creation, as it follows Terminar.
    if (!pintor_) {
        if (caja_.Image().isNull()) return nullptr;
        pintor_ = std::make_unique<QPainter>(&caja_.Image());
        PainterChanged();
    }
    return pintor_.get();
}

}  // namespace graficos
