// Bitmap services of the PNG decoder: the headers and colour tables of device-independent
// bitmaps (DIBs) of 1 to 32 bits, the bitmap made from pixel rows, and its drawing into a
// picture box.
#pragma once

#include "graphics/CajaImagen.h"
#include "graphics/Errores.h"

#include <QImage>

#include <array>
#include <cstdint>

namespace MBitmap {

using graficos::Bytes;

struct BITMAPINFOHEADER {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

struct RGBQUAD {
    uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
    bool operator==(const RGBQUAD&) const = default;
};

template <size_t N>
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    std::array<RGBQUAD, N> bmiColors{};
};

struct ParAnchoAlto {
    int32_t Ancho = 0;
    int32_t Alto = 0;
};

// The module's variables: they live for the whole run and keep the last image's values.
struct Variables {
    BITMAPINFO<2> bmi1Bit;
    BITMAPINFO<16> bmi4Bits;
    BITMAPINFO<256> bmi8Bits;
    BITMAPINFOHEADER bmih24Bits;
    BITMAPINFOHEADER bmih32Bits;
    QImage hBitmapActual;  // the bitmap made last; null when none
};
Variables& Modulo();

// Order 1: entry 0 black, entry 1 white; order 0 the reverse; any other value both black.
void CrearPaletaMonocromo(int orden);
// Palettes are PNG palettes: red, green, blue per entry. Entries the palette does not
// reach are black.
void CrearPaleta1Bit(const Bytes& paleta);
void CrearPaleta4Bits(const Bytes& paleta);
void CrearPaleta8Bits(const Bytes& paleta);
// A grey ramp of that bit depth (256 levels for 16) written into the colour tables;
// returns it as a PNG palette.
Bytes CrearPaletaGrises(int bits, bool enTabla8Bits);

// Make hBitmapActual from a pixel buffer of DIB rows; entradas is the used-colour count
// (0: all). A buffer too short for its rows makes no bitmap.
void CrearDIB1Bit(const Bytes& pixeles, int32_t ancho, int32_t alto, bool arribaPrimero, int32_t entradas);
void CrearDIB4Bits(const Bytes& pixeles, int32_t ancho, int32_t alto, bool arribaPrimero, int32_t entradas);
void CrearDIB8Bits(const Bytes& pixeles, int32_t ancho, int32_t alto, bool arribaPrimero, int32_t entradas);
// Kind 0: 32 bits, 1: 24 bits; any other kind makes none.
void CrearDIBColor(const Bytes& pixeles, int32_t ancho, int32_t alto, bool arribaPrimero, int tipo);
// A 24-bit bitmap already made as hBitmapActual holds it, with the header CrearDIBColor fills.
void FijarDIB24Bits(QImage bitmap, int32_t ancho, int32_t alto, bool arribaPrimero);

// Whether a bitmap of that size drawn into the box would cover all of its inside, once the
// drawing has sized the box.
bool DibujoCubreLaCaja(const graficos::CajaImagen& caja, int32_t ancho, int32_t alto, int tamanoDeImagen, int32_t x,
                       int32_t y, bool mantenerTamano);
// Draws hBitmapActual into the picture box and deletes it. tamanoDeImagen acts only when -1.
void PintarBitmapEnPicture(int32_t& ancho, int32_t& alto, graficos::CajaImagen* caja, int tamanoDeImagen, int32_t x,
                           int32_t y, bool mantenerTamano);

ParAnchoAlto PixelesATwips(int32_t ancho, int32_t alto);
ParAnchoAlto TwipsAPixeles(int32_t ancho, int32_t alto);

}  // namespace MBitmap
