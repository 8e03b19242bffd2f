/*
 * Turns decoded PNG pixel rows into opaque 32-bit QImages through DIB headers and colour tables
 * kept in one module-wide Variables object, then draws that image into a picture box. A caller
 * first fills the right colour table (CrearPaleta* or CrearPaletaGrises). It then calls a
 * CrearDIB* function or FijarDIB24Bits, which writes the header and replaces hBitmapActual. Last
 * comes PintarBitmapEnPicture, which sizes the box, copies or scales the bitmap in and empties
 * hBitmapActual. Tables not refilled keep the previous image's entries.
 */
#include "graphics/MBitmap.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace MBitmap {

namespace {

constexpr int kTwips = graficos::CajaImagen::kTwipsPorPixel;

// PNG palettes hold red, green, blue triplets, while RGBQUAD stores blue first. A 6-byte palette
// fills entries 0 and 1; entry 2 would need byte 8, so it and every later entry are zeroed to
// black.
template <size_t N>
void PaletaDesdePng(std::array<RGBQUAD, N>& tabla, const Bytes& paleta) {
    for (size_t i = 0; i < N; ++i) {
        if (3 * i + 2 < paleta.size())
            tabla[i] = RGBQUAD{paleta[3 * i + 2], paleta[3 * i + 1], paleta[3 * i], 0};
        else
            tabla[i] = RGBQUAD{};
    }
}

// The header is reset first, so no value of an earlier image survives. A negative height marks
// rows stored top row first, as DIB headers do.
void LlenarCabecera(BITMAPINFOHEADER& h, int32_t ancho, int32_t alto, bool arribaPrimero, int bits, uint32_t entradas) {
    h = BITMAPINFOHEADER{};
    h.biWidth = ancho;
    h.biHeight = arribaPrimero ? -alto : alto;
    h.biBitCount = static_cast<uint16_t>(bits);
    h.biClrUsed = entradas;
}

// Rows are padded to whole 32-bit words: 24 bits by 5 pixels is 120 bits, rounded up to 128, so 16
// bytes.
int64_t BytesFila(int64_t bits, int64_t ancho) { return (bits * ancho + 31) / 32 * 4; }

// Stands for CreateDIBitmap: a screen-compatible bitmap (opaque 32 bits) from the DIB rows.
QImage HacerBitmap(const Bytes& pixeles, const BITMAPINFOHEADER& h, const RGBQUAD* tabla) {
    const int64_t ancho = h.biWidth, alto = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
    const int bits = h.biBitCount;
    // A zero or negative size, or a buffer shorter than its padded rows, yields a null image and
    // so no bitmap.
    if (ancho <= 0 || alto <= 0) return {};
    const int64_t fila = BytesFila(bits, ancho);
    if (static_cast<int64_t>(pixeles.size()) < fila * alto) return {};
    QImage img(static_cast<int>(ancho), static_cast<int>(alto), QImage::Format_RGB32);
    if (img.isNull()) return {};
    for (int64_t y = 0; y < alto; ++y) {
        // Bottom-up buffers store the image's last line first, so row y is read from the other
        // end.
        const uint8_t* s = pixeles.data() + (h.biHeight < 0 ? y : alto - 1 - y) * fila;
        auto* d = reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(y)));
        for (int64_t x = 0; x < ancho; ++x) {
            switch (bits) {
                case 1:
                case 4:
                case 8: {
                    const int64_t bit = x * bits;
                    // Packed indices sit leftmost-first in the high bits: at 4 bits, x = 3 is bit
                    // 12, the low nibble of byte 1.
                    const unsigned indice = (s[bit >> 3] >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
                    const RGBQUAD& c = tabla[indice];
                    d[x] = qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
                    break;
                }
                case 24: d[x] = qRgb(s[3 * x + 2], s[3 * x + 1], s[3 * x]); break;
                // 32-bit rows give blue, green, red and a fourth byte that is ignored, so the
                // image stays opaque.
                default: d[x] = qRgb(s[4 * x + 2], s[4 * x + 1], s[4 * x]); break;
            }
        }
    }
    return img;
}

}  // namespace

// Built on the first call and kept for the run, so tables and headers carry over from one image to
// the next.
Variables& Modulo() {
    static Variables v;
    return v;
}

void CrearPaletaMonocromo(int orden) {
    auto& t = Modulo().bmi1Bit.bmiColors;
    const RGBQUAD negro{0, 0, 0, 0}, blanco{255, 255, 255, 0};
    if (orden == 1) {
        t = {negro, blanco};
    } else if (orden == 0) {
        t = {blanco, negro};
    } else {
        t = {negro, negro};
    }
}

// The palette's own entries, also when it holds only one (the second is then black);
// black and white only without a palette.
void CrearPaleta1Bit(const Bytes& paleta) {
    // Fewer than 3 bytes hold no whole entry, so black then white is used.
    if (paleta.size() < 3)
        CrearPaletaMonocromo(1);
    else
        PaletaDesdePng(Modulo().bmi1Bit.bmiColors, paleta);
}

void CrearPaleta4Bits(const Bytes& paleta) { PaletaDesdePng(Modulo().bmi4Bits.bmiColors, paleta); }

void CrearPaleta8Bits(const Bytes& paleta) { PaletaDesdePng(Modulo().bmi8Bits.bmiColors, paleta); }

Bytes CrearPaletaGrises(int bits, bool enTabla8Bits) {
    Variables& m = Modulo();
    // The 8-bit table is cleared on every call, even when the ramp goes to the 4-bit table or to
    // none.
    m.bmi8Bits.bmiColors.fill(RGBQUAD{});
    // Depths above 8 give 256 levels, as 16 does; a depth of 0 or less gives a single black level.
    const int niveles = bits == 16 ? 256 : 1 << std::clamp(bits, 0, 8);
    // Levels are spread evenly up to 255: 2 bits give steps of 85 (0, 85, 170, 255), and 4 bits
    // steps of 17.
    const int paso = niveles > 1 ? static_cast<int>(std::lround(255.0 / (niveles - 1))) : 0;
    Bytes rampa(static_cast<size_t>(3 * niveles));
    for (int i = 0; i < niveles; ++i) {
        const auto nivel = static_cast<uint8_t>(i * paso);
        rampa[3 * i] = rampa[3 * i + 1] = rampa[3 * i + 2] = nivel;
        const RGBQUAD c{nivel, nivel, nivel, 0};
        // Depths 2 and 8 always fill the 8-bit table. Depth 1 fills it only when asked, and
        // otherwise no table changes. Depth 4 fills the 8-bit or the 4-bit table by the flag,
        // while 16 and any other depth only return the ramp.
        switch (bits) {
            case 1:
                if (enTabla8Bits) m.bmi8Bits.bmiColors[i] = c;
                break;
            case 2:
            case 8: m.bmi8Bits.bmiColors[i] = c; break;
            case 4:
                if (enTabla8Bits)
                    m.bmi8Bits.bmiColors[i] = c;
                else
                    m.bmi4Bits.bmiColors[i] = c;
                break;
            default: break;
        }
    }
    return rampa;
}

void CrearDIB1Bit(const Bytes& pixeles, int32_t ancho, int32_t alto, bool arribaPrimero, int32_t entradas) {
    Variables& m = Modulo();
    LlenarCabecera(m.bmi1Bit.bmiHeader, ancho, alto, arribaPrimero, 1, static_cast<uint32_t>(entradas));
    m.hBitmapActual = HacerBitmap(pixeles, m.bmi1Bit.bmiHeader, m.bmi1Bit.bmiColors.data());
}

void CrearDIB4Bits(const Bytes& pixeles, int32_t ancho, int32_t alto, bool arribaPrimero, int32_t entradas) {
    Variables& m = Modulo();
    LlenarCabecera(m.bmi4Bits.bmiHeader, ancho, alto, arribaPrimero, 4, static_cast<uint32_t>(entradas));
    m.hBitmapActual = HacerBitmap(pixeles, m.bmi4Bits.bmiHeader, m.bmi4Bits.bmiColors.data());
}

void CrearDIB8Bits(const Bytes& pixeles, int32_t ancho, int32_t alto, bool arribaPrimero, int32_t entradas) {
    Variables& m = Modulo();
    LlenarCabecera(m.bmi8Bits.bmiHeader, ancho, alto, arribaPrimero, 8, static_cast<uint32_t>(entradas));
    m.hBitmapActual = HacerBitmap(pixeles, m.bmi8Bits.bmiHeader, m.bmi8Bits.bmiColors.data());
}

// Any kind other than 0 or 1 leaves the headers and hBitmapActual as they were.
void CrearDIBColor(const Bytes& pixeles, int32_t ancho, int32_t alto, bool arribaPrimero, int tipo) {
    Variables& m = Modulo();
    if (tipo == 1) {
        LlenarCabecera(m.bmih24Bits, ancho, alto, arribaPrimero, 24, 0);
        m.hBitmapActual = HacerBitmap(pixeles, m.bmih24Bits, nullptr);
    } else if (tipo == 0) {
        LlenarCabecera(m.bmih32Bits, ancho, alto, arribaPrimero, 32, 0);
        m.hBitmapActual = HacerBitmap(pixeles, m.bmih32Bits, nullptr);
    }
}

// The image is stored as given; ancho and alto only fill the header.
void FijarDIB24Bits(QImage bitmap, int32_t ancho, int32_t alto, bool arribaPrimero) {
    Variables& m = Modulo();
    LlenarCabecera(m.bmih24Bits, ancho, alto, arribaPrimero, 24, 0);
    m.hBitmapActual = std::move(bitmap);
}

namespace {

// Sizes the box for a bitmap as the drawing does, and gives the area the bitmap is drawn
// into, in pixels. The box is left in pixels where the area was read in pixels.
QSize Dimensionar(graficos::CajaImagen& p, int32_t ancho, int32_t alto, int tamanoDeImagen, bool mantenerTamano) {
    using graficos::CajaImagen;
    // Sizes are worked in twips until the box is switched to pixels further down.
    p.SetScaleMode(CajaImagen::kEscalaTwips);
    if (tamanoDeImagen == -1) {
        const ParAnchoAlto t = PixelesATwips(ancho, alto);
        if (!mantenerTamano) p.SetTamano(t.Ancho, t.Alto);
    }
    if (mantenerTamano) return {ancho, alto};
    // A height that differs from the inside height means a border. The area is then the outer size
    // in pixels, and the box grows by the border so its inside reaches that size: width 3000 with
    // inside 2940 becomes 3060.
    if (p.ScaleHeight() != p.Height()) {
        // A bordered box: the inside grows by the border to the size just given.
        const ParAnchoAlto a = TwipsAPixeles(p.Width(), p.Height());
        p.SetTamano(p.Width() + (p.Width() - p.ScaleWidth()), p.Height() + (p.Height() - p.ScaleHeight()));
        return {a.Ancho, a.Alto};
    }
    // Without a border the area is the box's inside, read in pixels.
    p.SetScaleMode(CajaImagen::kEscalaPixeles);
    return {p.ScaleWidth(), p.ScaleHeight()};
}

// The size a drawing whole would leave the box at, when the bitmap then covers all of its
// inside at the bitmap's own size; none otherwise.
std::optional<graficos::CajaImagen> CajaCubierta(const graficos::CajaImagen& caja, int32_t ancho, int32_t alto,
                                                 int tamanoDeImagen, int32_t x, int32_t y, bool mantenerTamano) {
    // Only a drawing at the origin can cover the whole inside.
    if (x != 0 || y != 0) return std::nullopt;
    // caja is const, so the sizing runs on a separate box and leaves the caller's untouched.
    graficos::CajaImagen medida = caja.SoloMedidas();
    const QSize area = Dimensionar(medida, ancho, alto, tamanoDeImagen, mantenerTamano);
    // The drawn area must equal the bitmap's size, and the sized box's inside must equal that
    // area.
    if (area != QSize(ancho, alto) || QSize(medida.AnchoInterior(), medida.AltoInterior()) != area) return std::nullopt;
    return medida;
}

}  // namespace

bool DibujoCubreLaCaja(const graficos::CajaImagen& caja, int32_t ancho, int32_t alto, int tamanoDeImagen, int32_t x,
                       int32_t y, bool mantenerTamano) {
    return CajaCubierta(caja, ancho, alto, tamanoDeImagen, x, y, mantenerTamano).has_value();
}

void PintarBitmapEnPicture(int32_t& ancho, int32_t& alto, graficos::CajaImagen* caja, int tamanoDeImagen, int32_t x,
                           int32_t y, bool mantenerTamano) {
    using graficos::CajaImagen;
    if (!caja) graficos::ObjetoNoEstablecido();
    CajaImagen& p = *caja;
    Variables& m = Modulo();
    // An opaque bitmap that covers the whole inside is the drawing itself: nothing to clear,
    // resize or copy first.
    if (m.hBitmapActual.format() == QImage::Format_RGB32 && m.hBitmapActual.size() == QSize(ancho, alto)) {
        if (const auto cubierta = CajaCubierta(p, ancho, alto, tamanoDeImagen, x, y, mantenerTamano)) {
            p.FijarDibujo(cubierta->Width(), cubierta->Height(), m.hBitmapActual);
            m.hBitmapActual = QImage();
            p.SetPicture(p.Image());
            return;
        }
    }
    // The scale mode is saved before Dimensionar changes it and put back after drawing.
    p.Cls();
    const int escalaAnterior = p.ScaleMode();
    const QSize area = Dimensionar(p, ancho, alto, tamanoDeImagen, mantenerTamano);
    if (!m.hBitmapActual.isNull()) {
        // With no image in the box, the bitmap is still discarded.
        if (!p.Image().isNull()) {
            // The whole bitmap at its own size is a copy; only another area needs scaling.
            if (area == QSize(ancho, alto) && m.hBitmapActual.size() == QSize(ancho, alto)) {
                // A whole bitmap at its own size is copied plainly at (x, y); any other area gets
                // the whole bitmap scaled into it.
                graficos::DibujarImagen(p.Image(), QPoint(x, y), m.hBitmapActual);
            } else {
                QPainter pintor(&p.Image());
                pintor.drawImage(QRect(QPoint(x, y), area), m.hBitmapActual, QRect(0, 0, ancho, alto));
            }
        }
        // hBitmapActual is emptied on every path, so a second call without a new CrearDIB draws
        // nothing.
        m.hBitmapActual = QImage();
    }
    p.SetScaleMode(escalaAnterior);
    p.SetPicture(p.Image());
}

ParAnchoAlto PixelesATwips(int32_t ancho, int32_t alto) { return {ancho * kTwips, alto * kTwips}; }

// Twips are divided by kTwips to the nearest whole pixel: a value worth 2.5 pixels gives 2, and
// 3.5 gives 4.
ParAnchoAlto TwipsAPixeles(int32_t ancho, int32_t alto) {
    // Nearest whole pixel, halves to the even neighbour.
    return {static_cast<int32_t>(std::nearbyint(ancho / static_cast<double>(kTwips))),
            static_cast<int32_t>(std::nearbyint(alto / static_cast<double>(kTwips)))};
}

}  // namespace MBitmap
