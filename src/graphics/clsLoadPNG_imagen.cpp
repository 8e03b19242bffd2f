// Image reconstruction: inflating the image data, undoing the scanline filters and the
// Adam7 interlacing, converting every colour type and bit depth into bitmap rows,
// blending transparency onto a background and drawing the result.
#include "graphics/clsLoadPNG.h"

#include "graphics/MBitmap.h"

#include <cstdlib>
#include <cstring>

using graficos::Bytes;

namespace {

// Adam7: first column, column step, first row, row step of each pass.
struct Pasada {
    int64_t x0, dx, y0, dy;
};
constexpr Pasada kAdam7[7] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                              {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};

int64_t Cuantos(int64_t total, int64_t primero, int64_t paso) {
    return total > primero ? (total - primero + paso - 1) / paso : 0;
}

uint16_t BigEndian16(const Bytes& d, size_t i) {
    if (i + 1 >= d.size()) graficos::FueraDeRango();
    return static_cast<uint16_t>(d[i] << 8 | d[i + 1]);
}

}  // namespace

int32_t clsLoadPNG::BitsPerPixel() const {
    const int32_t profundidad = DibBitCount != 0 ? DibBitCount : Bitdepht_;
    int32_t canales = 0;
    switch (ColorType_) {
        case 0:
        case 3: canales = 1; break;
        case 2: canales = 3; break;
        case 4: canales = 2; break;
        case 6: canales = 4; break;
        default: break;
    }
    return profundidad * canales;
}

int32_t clsLoadPNG::BytesPerPixel() const { return std::max(1, BitsPerPixel() / 8); }

int64_t clsLoadPNG::ScanlineLength() const { return (int64_t{BitsPerPixel()} * Width_ + 7) / 8 + 1; }

namespace {

// The predictor without branches: the three distances choose among a, b and c.
inline uint8_t Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int bc = pb <= pc ? b : c;
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : bc);
}

}  // namespace

uint8_t clsLoadPNG::PaethPredictor(uint8_t a, uint8_t b, uint8_t c) { return Paeth(a, b, c); }

// Size of the filtered image data: every row with its filter byte, for Adam7 the rows of
// each pass that has pixels.
int64_t clsLoadPNG::TamanoEsperado() const {
    const int64_t bpp = BitsPerPixel();
    if (Interlacing_ == 0) return int64_t{Height_} * ScanlineLength();
    int64_t total = 0;
    for (const Pasada& p : kAdam7) {
        const int64_t bytesFila = (Cuantos(Width_, p.x0, p.dx) * bpp + 7) / 8;
        if (bytesFila > 0) total += Cuantos(Height_, p.y0, p.dy) * (bytesFila + 1);
    }
    return total;
}

// The row read from origen is written unfiltered to destino, which is origen itself or lies
// before it: every byte is read before anything is written over it.
void clsLoadPNG::UnfilterRow(uint8_t* destino, const uint8_t* origen, int tipo, const uint8_t* anterior,
                             size_t longitud, int bpp) const {
    const size_t b = std::min(static_cast<size_t>(bpp), longitud);
    uint8_t* d = destino;
    const uint8_t* s = origen;
    switch (tipo) {
        case 1:
            for (size_t i = 0; i < b; ++i) d[i] = s[i];
            for (size_t i = b; i < longitud; ++i) d[i] = static_cast<uint8_t>(s[i] + d[i - b]);
            break;
        case 2:
            for (size_t i = 0; i < longitud; ++i) d[i] = static_cast<uint8_t>(s[i] + anterior[i]);
            break;
        case 3:
            for (size_t i = 0; i < b; ++i) d[i] = static_cast<uint8_t>(s[i] + (anterior[i] >> 1));
            for (size_t i = b; i < longitud; ++i) d[i] = static_cast<uint8_t>(s[i] + ((d[i - b] + anterior[i]) >> 1));
            break;
        case 4:
            // With no pixel to the left, the predictor is the byte above.
            for (size_t i = 0; i < b; ++i) d[i] = static_cast<uint8_t>(s[i] + anterior[i]);
            for (size_t i = b; i < longitud; ++i)
                d[i] = static_cast<uint8_t>(s[i] + Paeth(d[i - b], anterior[i], anterior[i - b]));
            break;
        default:
            // None, and any type above 4: the row stays as it is.
            if (d != s) std::memmove(d, s, longitud);
            break;
    }
}

// The rows lose their filter byte where they lie: row r moves r + 1 bytes back as it is
// unfiltered.
Bytes clsLoadPNG::Unfilter(Bytes buffer) {
    const auto l = static_cast<size_t>(ScanlineLength());
    const auto alto = static_cast<size_t>(Height_);
    if (buffer.size() < alto * l) graficos::FueraDeRango();
    const Bytes ceros(l - 1, 0);
    const uint8_t* anterior = ceros.data();
    uint8_t* base = buffer.data();
    for (size_t r = 0; r < alto; ++r) {
        uint8_t* fila = base + r * (l - 1);
        UnfilterRow(fila, base + r * l + 1, base[r * l], anterior, l - 1, BytesPerPixel());
        anterior = fila;
    }
    buffer.resize(alto * (l - 1));
    return buffer;
}

Bytes clsLoadPNG::Deinterlace(const Bytes& buffer) {
    const int64_t bpp = BitsPerPixel();
    const int64_t p = bpp < 8 ? 1 : bpp / 8;
    // The passes must all be there before the image is allocated.
    if (static_cast<int64_t>(buffer.size()) < TamanoEsperado()) graficos::FueraDeRango();
    Bytes resultado(static_cast<size_t>(int64_t{Width_} * Height_ * p), 0);
    size_t pos = 0;
    for (const Pasada& pasada : kAdam7) {
        const int64_t pixeles = Cuantos(Width_, pasada.x0, pasada.dx);
        const auto bytesFila = static_cast<size_t>((pixeles * bpp + 7) / 8);
        if (bytesFila == 0) continue;
        Bytes anterior(bytesFila, 0), fila(bytesFila);
        const int64_t filas = Cuantos(Height_, pasada.y0, pasada.dy);
        for (int64_t k = 0; k < filas; ++k) {
            UnfilterRow(fila.data(), buffer.data() + pos + 1, buffer[pos], anterior.data(), bytesFila, BytesPerPixel());
            const int64_t y = pasada.y0 + k * pasada.dy;
            uint8_t* destino = resultado.data() + y * Width_ * p;
            for (int64_t j = 0; j < pixeles; ++j) {
                const int64_t x = pasada.x0 + j * pasada.dx;
                if (bpp < 8) {
                    // One byte per pixel holding the sample, taken from the high bits first.
                    const int64_t bit = j * bpp;
                    destino[x] = static_cast<uint8_t>((fila[static_cast<size_t>(bit >> 3)] >> (8 - bpp - (bit & 7))) &
                                                      ((1 << bpp) - 1));
                } else {
                    std::memcpy(destino + x * p, fila.data() + j * p, static_cast<size_t>(p));
                }
            }
            std::swap(anterior, fila);
            pos += bytesFila + 1;
        }
    }
    return resultado;
}

// Rows of the working depth laid out again as bitmap rows of that many bits.
Bytes clsLoadPNG::AlignRows(int bits, const Bytes& buffer) {
    const auto origen = static_cast<size_t>(ScanlineLength() - 1);
    const auto destino = static_cast<size_t>(DIBRowBytes(Width_, bits));
    const auto alto = static_cast<size_t>(Height_);
    if (buffer.size() < alto * origen) graficos::FueraDeRango();
    if (bits == 32 || origen == destino) return buffer;
    Bytes resultado(alto * destino, 0);
    const size_t n = std::min(origen, destino);
    for (size_t r = 0; r < alto; ++r) std::memcpy(resultado.data() + r * destino, buffer.data() + r * origen, n);
    return resultado;
}

Bytes clsLoadPNG::Expand2Bit(const Bytes& buffer) {
    const auto origen = static_cast<size_t>(ScanlineLength() - 1);
    const auto destino = static_cast<size_t>(DIBRowBytes(Width_, 8));
    const auto alto = static_cast<size_t>(Height_), ancho = static_cast<size_t>(Width_);
    if (buffer.size() < alto * origen) graficos::FueraDeRango();
    Bytes resultado(alto * destino, 0);
    for (size_t r = 0; r < alto; ++r)
        for (size_t x = 0; x < ancho; ++x)
            resultado[r * destino + x] = (buffer[r * origen + x / 4] >> (6 - 2 * (x % 4))) & 3;
    return resultado;
}

// Pixels of a 16-bit grey or RGB image that equal the transparency key, compared on the
// whole 16-bit samples before they lose their low byte: 1 transparent, 0 opaque.
Bytes clsLoadPNG::MascaraClave(const Bytes& buffer) const {
    const size_t pixeles = static_cast<size_t>(Width_) * static_cast<size_t>(Height_);
    const size_t muestras = ColorType_ == 2 ? 3 : 1;
    if (buffer.size() < pixeles * 2 * muestras) graficos::FueraDeRango();
    uint16_t clave[3];
    for (size_t c = 0; c < muestras; ++c) clave[c] = BigEndian16(TrnsData, 2 * c);
    Bytes mascara(pixeles, 0);
    for (size_t i = 0; i < pixeles; ++i) {
        bool igual = true;
        for (size_t c = 0; c < muestras && igual; ++c) {
            const size_t k = 2 * (i * muestras + c);
            igual = (buffer[k] << 8 | buffer[k + 1]) == clave[c];
        }
        mascara[i] = igual;
    }
    return mascara;
}

void clsLoadPNG::Reduce16To8(Bytes& buffer) {
    const size_t n = buffer.size() / 2;
    for (size_t i = 0; i < n; ++i) buffer[i] = buffer[2 * i];
    buffer.resize(n);
}

void clsLoadPNG::SwapRGB(Bytes& buffer) {
    for (size_t i = 0; i + 2 < buffer.size(); i += 3) std::swap(buffer[i], buffer[i + 2]);
}

void clsLoadPNG::SwapRGBA(Bytes& buffer) {
    for (size_t i = 0; i + 3 < buffer.size(); i += 4) std::swap(buffer[i], buffer[i + 2]);
}

Bytes clsLoadPNG::GreyAlphaToBGRA(const Bytes& buffer) {
    Bytes resultado(buffer.size() / 2 * 4);
    for (size_t i = 0; i + 1 < buffer.size(); i += 2) {
        uint8_t* d = resultado.data() + 2 * i;
        d[0] = d[1] = d[2] = buffer[i];
        d[3] = buffer[i + 1];
    }
    return resultado;
}

void clsLoadPNG::FlipRows(Bytes& buffer, int64_t rowLength) {
    if (rowLength <= 0) return;
    const auto l = static_cast<size_t>(rowLength);
    const size_t filas = buffer.size() / l;
    for (size_t a = 0, b = filas ? filas - 1 : 0; a < b; ++a, --b)
        std::swap_ranges(buffer.begin() + a * l, buffer.begin() + (a + 1) * l, buffer.begin() + b * l);
}

// Bitmap rows of indices (1, 4 or 8 bits) to BGRA rows, top row first. A grey image takes
// its ramp as palette and its key as the one transparent level.
Bytes clsLoadPNG::PaletteToBGRA(int bits, const Bytes& buffer, const Bytes& mascara) {
    Bytes alfa;
    if (ColorType_ == 0) {
        Palette = MBitmap::CrearPaletaGrises(Bitdepht_, false);
        alfa.assign(Palette.size() / 3, 255);
        const uint16_t clave = BigEndian16(TrnsData, 0);
        if (Bitdepht_ != 16 && clave < alfa.size()) alfa[clave] = 0;
        TrnsData = alfa;
    } else {
        alfa = TrnsData;
    }
    PaletteCount = static_cast<int32_t>(Palette.size() / 3);
    const auto fila = static_cast<size_t>(DIBRowBytes(Width_, bits));
    const auto ancho = static_cast<size_t>(Width_), alto = static_cast<size_t>(Height_);
    if (buffer.size() < fila * alto) graficos::FueraDeRango();
    Bytes resultado(ancho * alto * 4);
    uint8_t* d = resultado.data();
    for (size_t y = 0; y < alto; ++y) {
        const uint8_t* s = buffer.data() + y * fila;
        for (size_t x = 0; x < ancho; ++x, d += 4) {
            size_t i;
            if (bits == 8)
                i = s[x];
            else if (bits == 4)
                i = x % 2 == 0 ? s[x / 2] >> 4 : s[x / 2] & 0x0F;
            else
                i = (s[x / 8] >> (7 - x % 8)) & 1;
            if (3 * i + 2 >= Palette.size()) graficos::FueraDeRango();
            d[0] = Palette[3 * i + 2];
            d[1] = Palette[3 * i + 1];
            d[2] = Palette[3 * i];
            if (!mascara.empty())
                d[3] = mascara[y * ancho + x] ? 0 : 255;
            else
                d[3] = i < alfa.size() ? alfa[i] : 255;
        }
    }
    return resultado;
}

// 24-bit rows of an RGB image to BGRA rows, top row first: the pixels equal to the key
// are transparent. The key's samples compare whole.
Bytes clsLoadPNG::ColorKeyToBGRA(const Bytes& buffer, const Bytes& mascara) const {
    const uint16_t r = BigEndian16(TrnsData, 0), g = BigEndian16(TrnsData, 2), b = BigEndian16(TrnsData, 4);
    const auto fila = static_cast<size_t>(DIBRowBytes(Width_, 24));
    const auto ancho = static_cast<size_t>(Width_), alto = static_cast<size_t>(Height_);
    if (buffer.size() < fila * alto) graficos::FueraDeRango();
    Bytes resultado(ancho * alto * 4);
    uint8_t* d = resultado.data();
    for (size_t y = 0; y < alto; ++y) {
        const uint8_t* s = buffer.data() + y * fila;
        for (size_t x = 0; x < ancho; ++x, d += 4, s += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            const bool clave = mascara.empty() ? s[2] == r && s[1] == g && s[0] == b : mascara[y * ancho + x] != 0;
            d[3] = clave ? 0 : 255;
        }
    }
    return resultado;
}

// BGRA rows, bottom row first, over the background: the pixels under the image in the
// background picture, or a solid colour without one. 24-bit rows come out, bottom first.
Bytes clsLoadPNG::BlendOnBackground(graficos::CajaImagen* fondo, const Bytes& buffer, int32_t x, int32_t y) {
    const auto ancho = static_cast<size_t>(Width_), alto = static_cast<size_t>(Height_);
    const auto fila = static_cast<size_t>(DIBRowBytes(Width_, 24));
    Bytes resultado(fila * alto, 0);
    if (!fondo) {
        FillWithColor(resultado, OwnBkgndColor != 0 ? OwnBkgndColor : BkgdColor_, static_cast<int32_t>(fila));
    } else {
        AgrandarFondo(*fondo);
        const QImage& img = fondo->Image();
        for (size_t i = 0; i < alto; ++i) {
            const int64_t sy = int64_t{y} + static_cast<int64_t>(alto - 1 - i);
            if (sy < 0 || sy >= img.height()) continue;
            const auto* linea = reinterpret_cast<const QRgb*>(img.constScanLine(static_cast<int>(sy)));
            for (size_t j = 0; j < ancho; ++j) {
                const int64_t sx = int64_t{x} + static_cast<int64_t>(j);
                if (sx < 0 || sx >= img.width()) continue;
                uint8_t* d = resultado.data() + i * fila + 3 * j;
                d[0] = static_cast<uint8_t>(qBlue(linea[sx]));
                d[1] = static_cast<uint8_t>(qGreen(linea[sx]));
                d[2] = static_cast<uint8_t>(qRed(linea[sx]));
            }
        }
    }
    const size_t pixeles = std::min(ancho * alto, buffer.size() / 4);
    for (size_t k = 0; k < pixeles; ++k) {
        const uint8_t* s = buffer.data() + 4 * k;
        uint8_t* d = resultado.data() + (k / ancho) * fila + 3 * (k % ancho);
        const int a = s[3];
        if (a == 255) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        } else if (a != 0) {
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * a + (255 - a) * d[c] + 255) >> 8);
        }
    }
    return resultado;
}

// A background picture smaller than the image grows to hold it, with some room.
void clsLoadPNG::AgrandarFondo(graficos::CajaImagen& fondo) const {
    constexpr int tpp = graficos::CajaImagen::kTwipsPorPixel;
    const int ancho = fondo.Width() < Width_ * tpp ? Width_ * tpp + 100 : fondo.Width();
    const int alto = fondo.Height() < Height_ * tpp ? Height_ * tpp + 100 : fondo.Height();
    if (ancho != fondo.Width() || alto != fondo.Height()) fondo.SetTamano(ancho, alto);
}

// Grey-alpha or RGBA rows, top row first, of 8 or 16 bits a sample (a 16-bit sample by its
// high byte), blended onto the background straight into the bitmap: the pixels
// BlendOnBackground and the 24-bit bitmap of its rows give, in one pass and one buffer.
// With sinAgrandar, a background picture too small for the image is read as if it had grown
// (the new part in its background colour) but left as it is: the caller's drawing replaces
// it whole.
QImage clsLoadPNG::MezclarAlfa(Bytes filas, graficos::CajaImagen* fondo, int32_t x, int32_t y, bool sinAgrandar) {
    const size_t canales = ColorType_ == 6 ? 4 : 2;
    const size_t paso = Bitdepht_ == 16 ? 2 : 1;
    const auto ancho = static_cast<size_t>(Width_), alto = static_cast<size_t>(Height_);
    const size_t fila = ancho * canales * paso;
    if (filas.size() < fila * alto) graficos::FueraDeRango();
    QRgb solido = 0;
    const QImage* caja = nullptr;
    int64_t extensionAncho = 0, extensionAlto = 0;  // what the background covers; black beyond
    if (fondo) {
        if (sinAgrandar) {
            graficos::CajaImagen medida = fondo->SoloMedidas();
            AgrandarFondo(medida);
            extensionAncho = medida.AnchoInterior();
            extensionAlto = medida.AltoInterior();
            solido = graficos::ColorARgb(fondo->BackColor());
        } else {
            AgrandarFondo(*fondo);
            extensionAncho = fondo->AnchoInterior();
            extensionAlto = fondo->AltoInterior();
        }
        caja = &fondo->Image();
    } else {
        const int32_t c = OwnBkgndColor != 0 ? OwnBkgndColor : BkgdColor_;
        solido = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    // RGBA rows have room for the bitmap's pixels where they lie, each pixel's bytes read before
    // its own are written: the bitmap takes over their buffer.
    const uint8_t* origen = filas.data();
    QImage bitmap;
    if (canales == 4) {
        auto* propias = new Bytes(std::move(filas));
        bitmap = QImage(
            propias->data(), Width_, Height_, 4 * Width_, QImage::Format_RGB32,
            [](void* b) { delete static_cast<Bytes*>(b); }, propias);
        if (bitmap.isNull()) delete propias;
    } else {
        bitmap = QImage(Width_, Height_, QImage::Format_RGB32);
    }
    if (bitmap.isNull()) {
        if (fondo && sinAgrandar) AgrandarFondo(*fondo);
        return bitmap;
    }
    const auto mezcla = [](int v, int a, int f) { return (v * a + (255 - a) * f + 255) >> 8; };
    for (size_t f = 0; f < alto; ++f) {
        const uint8_t* s = origen + f * fila;
        auto* d = reinterpret_cast<QRgb*>(bitmap.scanLine(static_cast<int>(f)));
        // The background's row under this one: its picture, the background colour where the
        // picture does not reach, black outside.
        const int64_t sy = int64_t{y} + static_cast<int64_t>(f);
        const bool filaCubierta = !caja || (sy >= 0 && sy < extensionAlto);
        const QRgb* debajo = caja && filaCubierta && sy < caja->height()
                                 ? reinterpret_cast<const QRgb*>(caja->constScanLine(static_cast<int>(sy)))
                                 : nullptr;
        for (size_t c = 0; c < ancho; ++c, s += canales * paso) {
            const int r = s[0];
            const int g = canales == 4 ? s[paso] : r;
            const int b = canales == 4 ? s[2 * paso] : r;
            const int a = s[(canales - 1) * paso];
            if (a == 255) {
                d[c] = qRgb(r, g, b);
                continue;
            }
            QRgb bajo = solido;
            if (caja) {
                const int64_t sx = int64_t{x} + static_cast<int64_t>(c);
                if (!filaCubierta || sx < 0 || sx >= extensionAncho)
                    bajo = qRgb(0, 0, 0);
                else if (debajo && sx < caja->width())
                    bajo = debajo[sx];
            }
            d[c] = a == 0 ? bajo | 0xFF000000u
                          : qRgb(mezcla(r, a, qRed(bajo)), mezcla(g, a, qGreen(bajo)), mezcla(b, a, qBlue(bajo)));
        }
    }
    return bitmap;
}

void clsLoadPNG::DecodeImage() {
    HaveAlpha_ = false;
    // Step 1: inflate, given the exact size of the filtered data.
    // Past the two zlib header bytes, taken over from the gathered data without a copy.
    Bytes buffer;
    if (IdatLength > 2) {
        buffer = std::move(IdatData);
        buffer.erase(buffer.begin(), buffer.begin() + 2);
        buffer.resize(static_cast<size_t>(IdatLength) - 2);
    }
    if (Compression_ == 0) {
        auto esperado = static_cast<int32_t>(TamanoEsperado());
        // A refused code description leaves compressed bytes, which are no pixels.
        if (Inflate(buffer, esperado, false) == kTablaRechazada) return;
    }

    // Steps 2 and 3: unfilter, or rebuild the seven passes.
    Bytes filas = Interlacing_ == 0 ? Unfilter(std::move(buffer)) : Deinterlace(buffer);
    buffer = Bytes();

    int32_t ancho = Width_, alto = Height_;
    if ((ColorType_ == 4 || ColorType_ == 6) && SetAlpha_) {
        // The alpha channel blended onto the background: from the rows into the bitmap.
        HaveAlpha_ = true;
        // A background that is also the picture box need not grow when the image will cover
        // the whole box.
        const bool sinAgrandar = BackgroundPicture_ && BackgroundPicture_ == PicBox_ &&
                                 MBitmap::DibujoCubreLaCaja(*PicBox_, Width_, Height_, -1, PosX, PosY, SetToBGFlag);
        MBitmap::FijarDIB24Bits(MezclarAlfa(std::move(filas), BackgroundPicture_, PosX, PosY, sinAgrandar), Width_,
                                Height_, false);
        DibBitCount = 24;
        MBitmap::PintarBitmapEnPicture(ancho, alto, PicBox_, -1, PosX, PosY, SetToBGFlag);
        return;
    }

    // Step 4: conversion by colour type.
    const int d = Bitdepht_;
    const bool adam7 = Interlacing_ == 1;
    const bool transparencia = HaveTransparence_ && SetTrans_;
    Bytes mascara;
    int bits = 0;
    switch (ColorType_) {
        case 0:
            if (d == 16) {
                if (transparencia) mascara = MascaraClave(filas);
                Reduce16To8(filas);
                DibBitCount = 8;
                filas = AlignRows(8, filas);
                bits = 8;
                MBitmap::CrearPaletaGrises(8, true);  // the high bytes take the 8-bit ramp
            } else if (adam7) {
                DibBitCount = 8;
                filas = AlignRows(8, filas);
                bits = 8;
                MBitmap::CrearPaletaGrises(d, true);
            } else if (d == 2) {
                filas = Expand2Bit(filas);
                DibBitCount = 8;
                bits = 8;
                MBitmap::CrearPaletaGrises(2, true);
            } else {
                filas = AlignRows(d, filas);
                bits = d;
                if (d == 4) MBitmap::CrearPaletaGrises(4, false);
                if (d == 8) MBitmap::CrearPaletaGrises(8, true);
            }
            break;
        case 3:
            if (adam7) {
                DibBitCount = 8;
                filas = AlignRows(8, filas);
                bits = 8;
            } else if (d == 2) {
                filas = Expand2Bit(filas);
                DibBitCount = 8;
                bits = 8;
            } else {
                filas = AlignRows(d, filas);
                bits = d;
            }
            break;
        case 2:
            if (d == 16) {
                if (transparencia) mascara = MascaraClave(filas);
                Reduce16To8(filas);
            }
            SwapRGB(filas);
            DibBitCount = 8;
            filas = AlignRows(24, filas);
            DibBitCount = 24;
            bits = 24;
            break;
        case 4:
            HaveAlpha_ = true;
            if (d == 16) Reduce16To8(filas);
            filas = GreyAlphaToBGRA(filas);
            DibBitCount = 32;
            FlipRows(filas, DIBRowBytes(Width_, 32));
            bits = 32;
            break;
        case 6:
            HaveAlpha_ = true;
            if (d == 16) Reduce16To8(filas);
            DibBitCount = 32;
            SwapRGBA(filas);
            FlipRows(filas, DIBRowBytes(Width_, 32));
            bits = 32;
            break;
        default: return;
    }

    // Transparency: blended onto the background into a 24-bit bitmap, bottom row first.
    bool mezclada = false;
    if (transparencia && (ColorType_ == 0 || ColorType_ == 3 || ColorType_ == 2)) {
        filas = ColorType_ == 2 ? ColorKeyToBGRA(filas, mascara) : PaletteToBGRA(bits, filas, mascara);
        FlipRows(filas, int64_t{Width_} * 4);
        DibBitCount = 32;
        filas = BlendOnBackground(BackgroundPicture_, filas, PosX, PosY);
        mezclada = true;
    } else if ((ColorType_ == 4 || ColorType_ == 6) && SetAlpha_) {
        filas = BlendOnBackground(BackgroundPicture_, filas, PosX, PosY);
        mezclada = true;
    }
    if (mezclada) {
        DibBitCount = 24;
        bits = 24;
    }

    // Step 8: the bitmap and its drawing.
    switch (bits) {
        case 1:
            if (ColorType_ == 3)
                MBitmap::CrearPaleta1Bit(Palette);
            else
                MBitmap::CrearPaletaMonocromo(1);
            MBitmap::CrearDIB1Bit(filas, Width_, Height_, true, PaletteCount);
            break;
        case 4:
            if (ColorType_ == 3) MBitmap::CrearPaleta4Bits(Palette);
            MBitmap::CrearDIB4Bits(filas, Width_, Height_, true, PaletteCount);
            break;
        case 8:
            if (ColorType_ != 0 && ColorType_ != 4) MBitmap::CrearPaleta8Bits(Palette);
            MBitmap::CrearDIB8Bits(filas, Width_, Height_, true, PaletteCount);
            break;
        case 24: MBitmap::CrearDIBColor(filas, Width_, Height_, !mezclada, 1); break;
        case 32: MBitmap::CrearDIBColor(filas, Width_, Height_, false, 0); break;
        default: return;
    }
    MBitmap::PintarBitmapEnPicture(ancho, alto, PicBox_, -1, PosX, PosY, SetToBGFlag);
}
