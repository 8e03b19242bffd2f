// Bitmap services: colour tables, bitmap headers and the drawing into a picture box.
#include "graphics/CajaImagen.h"
#include "graphics/MBitmap.h"

#include <gtest/gtest.h>

namespace {

using graficos::CajaImagen;
using MBitmap::RGBQUAD;

// Equal red, green and blue bytes with a zero fourth byte, the form every grey palette entry is
// checked against.
RGBQUAD Gris(uint8_t v) { return RGBQUAD{v, v, v, 0}; }

}  // namespace

TEST(MBitmap, PaletasDe1Bit) {
    // A reference into the module's shared 1-bit header, so each check reads the table exactly as
    // the call just before it left it.
    auto& t = MBitmap::Modulo().bmi1Bit.bmiColors;
    MBitmap::CrearPaletaMonocromo(1);
    EXPECT_EQ(t[0], Gris(0));
    EXPECT_EQ(t[1], Gris(255));
    // Argument 1 put black at index 0 and white at 1; 0 swaps them.
    MBitmap::CrearPaletaMonocromo(0);
    EXPECT_EQ(t[0], Gris(255));
    EXPECT_EQ(t[1], Gris(0));
    // 7 leaves index 1 black, as 0 does, so it does not act like 1.
    MBitmap::CrearPaletaMonocromo(7);
    EXPECT_EQ(t[1], Gris(0));
    // The palette's own entries whatever their number; black and white without one.
    MBitmap::CrearPaleta1Bit({200, 100, 50});
    // Each colour triple appears reversed in its entry: {200, 100, 50} reads {50, 100, 200}; with
    // only one triple, index 1 falls back to black.
    EXPECT_EQ(t[0], (RGBQUAD{50, 100, 200, 0}));
    EXPECT_EQ(t[1], Gris(0));
    // With nine bytes, index 1 takes the second triple, {4, 5, 6}, reversed.
    MBitmap::CrearPaleta1Bit({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(t[1], (RGBQUAD{6, 5, 4, 0}));
    MBitmap::CrearPaleta1Bit({});
    EXPECT_EQ(t[1], Gris(255));
}

TEST(MBitmap, RampasDeGris) {
    auto& m = MBitmap::Modulo();
    // The 8-bit table is first filled with 9s, so the next check shows that the 4-bit ramp also
    // resets that table to black.
    MBitmap::CrearPaleta8Bits(graficos::Bytes(768, 9));
    // Four bits give 16 levels, 255 / 15 = 17 apart, returned as 16 × 3 = 48 bytes.
    const graficos::Bytes rampa = MBitmap::CrearPaletaGrises(4, false);
    ASSERT_EQ(rampa.size(), 48u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m.bmi4Bits.bmiColors[size_t(i)], Gris(static_cast<uint8_t>(17 * i)));
        EXPECT_EQ(rampa[size_t(3 * i)], 17 * i);
    }
    for (const RGBQUAD& c : m.bmi8Bits.bmiColors) EXPECT_EQ(c, Gris(0));
    // Two bits give steps of 255 / 3 = 85 whether or not enTabla is set, and index 4 onwards stays
    // black.
    for (bool enTabla : {false, true}) {
        MBitmap::CrearPaletaGrises(2, enTabla);
        EXPECT_EQ(m.bmi8Bits.bmiColors[1], Gris(85));
        EXPECT_EQ(m.bmi8Bits.bmiColors[2], Gris(170));
        EXPECT_EQ(m.bmi8Bits.bmiColors[3], Gris(255));
        EXPECT_EQ(m.bmi8Bits.bmiColors[4], Gris(0));
    }
    // Sixteen bits still return only 256 entries of three bytes.
    EXPECT_EQ(MBitmap::CrearPaletaGrises(16, true).size(), 768u);
}

TEST(MBitmap, CabecerasYBitmaps) {
    auto& m = MBitmap::Modulo();
    MBitmap::CrearPaletaGrises(8, true);
    // 10 x 7, top row first, rows of 12 bytes.
    graficos::Bytes pixeles(12 * 7);
    // Column 0 of row y holds 10 × y, so row 6 holds 60, which the 8-bit grey ramp set above shows
    // as grey 60.
    for (size_t y = 0; y < 7; ++y) pixeles[12 * y] = static_cast<uint8_t>(10 * y);
    // Top row first is recorded as a negative height.
    MBitmap::CrearDIB8Bits(pixeles, 10, 7, true, 0);
    EXPECT_EQ(m.bmi8Bits.bmiHeader.biHeight, -7);
    EXPECT_EQ(m.bmi8Bits.bmiHeader.biBitCount, 8);
    ASSERT_FALSE(m.hBitmapActual.isNull());
    EXPECT_EQ(m.hBitmapActual.pixel(0, 6), qRgb(60, 60, 60));
    // Bottom row first, 24 bits, 1 pixel wide: rows padded to 4 bytes.
    MBitmap::CrearDIBColor({1, 2, 3, 0, 4, 5, 6, 0}, 1, 2, false, 1);
    EXPECT_EQ(m.bmih24Bits.biHeight, 2);
    EXPECT_EQ(m.hBitmapActual.pixel(0, 0), qRgb(6, 5, 4));
    // A buffer too short for its rows, and an unknown kind, make no bitmap.
    MBitmap::CrearDIB8Bits(graficos::Bytes(12 * 6), 10, 7, true, 0);
    EXPECT_TRUE(m.hBitmapActual.isNull());
    MBitmap::CrearDIBColor(graficos::Bytes(64), 2, 2, true, 2);
    EXPECT_TRUE(m.hBitmapActual.isNull());
}

TEST(MBitmap, ConversionesDeTwips) {
    // 15 twips per pixel: 32 × 15 = 480. The other way, 1130 / 15 = 75.33 still gives 75.
    const MBitmap::ParAnchoAlto t = MBitmap::PixelesATwips(32, 32);
    EXPECT_EQ(t.Ancho, 480);
    EXPECT_EQ(t.Alto, 480);
    const MBitmap::ParAnchoAlto p = MBitmap::TwipsAPixeles(1125, 1130);
    EXPECT_EQ(p.Ancho, 75);
    EXPECT_EQ(p.Alto, 75);
}

namespace {

// A 32 x 32 bitmap in hBitmapActual, grey 50 with a white pixel at its top left corner.
void HacerBitmap() {
    // Four bytes per pixel, all 50; the first three bytes of pixel 0 become 255, making it white,
    // and top row first puts it at the top left.
    graficos::Bytes pixeles(32 * 32 * 4, 50);
    for (int k = 0; k < 3; ++k) pixeles[size_t(k)] = 255;
    MBitmap::CrearDIBColor(pixeles, 32, 32, true, 0);
}

}  // namespace

TEST(MBitmap, DibujoEnLaCaja) {
    struct Caso {
        const char* nombre;
        int borde;
        bool mantener;
        int x, y;
        int anchoFinal, altoFinal;  // twips
        QPoint blanco;              // where the bitmap's corner lands in the drawing
    };
    // The box becomes the 32-pixel image, 480 twips, unless mantener keeps 2085 × 735; a border of
    // 2 adds 2 pixels on each side: 480 + 4 × 15 = 540.
    const std::vector<Caso> casos = {
        {"sin borde: toma el tamano de la imagen", 0, false, 0, 0, 480, 480, {0, 0}},
        {"en una posicion", 0, false, 4, 2, 480, 480, {4, 2}},
        {"conservando el tamano", 0, true, 5, 6, 2085, 735, {5, 6}},
        {"con borde: el interior crece hasta la imagen", 2, false, 0, 0, 540, 540, {0, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Background 0x0000FF shows as qRgb(255, 0, 0), so its low byte is red.
        CajaImagen caja(2085, 735, c.borde, 0x0000FF);
        // The scale mode set here must still be in force after drawing.
        caja.SetScaleMode(CajaImagen::kEscalaPixeles);
        HacerBitmap();
        int32_t ancho = 32, alto = 32;
        MBitmap::PintarBitmapEnPicture(ancho, alto, &caja, -1, c.x, c.y, c.mantener);
        // Drawing uses up the current bitmap and leaves hBitmapActual null.
        EXPECT_TRUE(MBitmap::Modulo().hBitmapActual.isNull());
        EXPECT_EQ(caja.Width(), c.anchoFinal);
        EXPECT_EQ(caja.Height(), c.altoFinal);
        EXPECT_EQ(caja.ScaleMode(), CajaImagen::kEscalaPixeles);
        const QImage& dibujo = caja.Picture();
        EXPECT_EQ(dibujo.pixel(c.blanco), qRgb(255, 255, 255));
        EXPECT_EQ(dibujo.pixel(c.blanco + QPoint(1, 1)), qRgb(50, 50, 50));
        if (c.blanco != QPoint(0, 0)) {
            // Off the origin, the box's top-left pixel is still background.
            EXPECT_EQ(dibujo.pixel(0, 0), qRgb(255, 0, 0));
        }
        if (c.mantener) {
            // With the size kept, the column just right of the bitmap is still background.
            EXPECT_EQ(dibujo.pixel(c.x + 32, c.y), qRgb(255, 0, 0));
        }
    }
}

TEST(MBitmap, SinBitmapLaCajaSeLimpiaYDimensionaSinDibujo) {
    CajaImagen caja(300, 300, 0, 0x00FF00);
    QImage marca(20, 20, QImage::Format_RGB32);
    marca.fill(Qt::black);
    caja.SetPicture(marca);
    MBitmap::Modulo().hBitmapActual = QImage();
    int32_t ancho = 8, alto = 4;
    // With no bitmap the box still takes 8 × 4 pixels, 120 × 60 twips.
    MBitmap::PintarBitmapEnPicture(ancho, alto, &caja, -1, 0, 0, false);
    EXPECT_EQ(caja.Width(), 120);
    EXPECT_EQ(caja.Height(), 60);
    // Cleared to the persistent picture over the background colour, nothing more.
    EXPECT_EQ(caja.Picture().size(), QSize(8, 4));
    // The black comes from the mark set earlier, not from the green background.
    EXPECT_EQ(caja.Picture().pixel(7, 3), qRgb(0, 0, 0));
    // Without a picture box the drawing is the platform's error 91.
    try {
        MBitmap::PintarBitmapEnPicture(ancho, alto, nullptr, -1, 0, 0, false);
        ADD_FAILURE() << "sin error";
    } catch (const graficos::ErrorEjecucion& e) {
        EXPECT_EQ(e.numero(), 91);
    }
}
