// Image reconstruction: filters, bit depths, transparency, blending onto a background and
// the faults mended in it.
#include "PngPrueba.h"

#include "graphics/CajaImagen.h"
#include "graphics/clsLoadPNG.h"
#include "shell/servicios/Globales.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using graficos::CajaImagen;

struct Opciones {
    bool trans = true, alfa = true;
    int32_t colorPropio = 0;
    CajaImagen* fondo = nullptr;
    bool mantener = false;
    int32_t x = 0, y = 0;
};

struct Dibujo {
    int error = 0;
    int errorEjecucion = 0;
    QImage imagen;
};

class Reconstruccion : public ::testing::Test {
protected:
    Dibujo Dibujar(const Bytes& png, const Opciones& o = {}) {
        CajaImagen caja(2085, 735);
        return Dibujar(png, caja, o);
    }
    Dibujo Dibujar(const Bytes& png, CajaImagen& caja, const Opciones& o = {}) {
        clsLoadPNG lector;
        lector.PicBox(&caja);
        lector.SetToBkgrnd(o.mantener, o.x, o.y);
        lector.BackgroundPicture(o.fondo);
        lector.SetTrans(o.trans);
        lector.SetAlpha(o.alfa);
        if (o.colorPropio) lector.SetOwnBkgndColor(true, o.colorPropio);
        Dibujo d;
        try {
            lector.OpenPNG(Guardar(dir_.path(), "imagen.png", png));
        } catch (const graficos::ErrorEjecucion& e) {
            d.errorEjecucion = e.numero();
        }
        d.error = lector.ErrorNumber();
        d.imagen = caja.Picture();
        return d;
    }

private:
    QTemporaryDir dir_;
};

QRgb Gris(int v) { return qRgb(v, v, v); }

std::vector<QRgb> Fila(const QImage& img, int y) {
    std::vector<QRgb> r;
    for (int x = 0; x < img.width(); ++x) r.push_back(img.pixel(x, y));
    return r;
}

}  // namespace

TEST(Paeth, PrediccionSegunLasTresDistancias) {
    struct Caso {
        uint8_t a, b, c, esperado;
    };
    for (const Caso& k : {Caso{7, 7, 7, 7}, Caso{10, 20, 20, 10}, Caso{20, 10, 20, 10}, Caso{10, 20, 15, 15}}) {
        SCOPED_TRACE(testing::Message() << int(k.a) << "," << int(k.b) << "," << int(k.c));
        EXPECT_EQ(clsLoadPNG::PaethPredictor(k.a, k.b, k.c), k.esperado);
    }
}

TEST_F(Reconstruccion, FiltrosYTiposDesconocidos) {
    // Grey 8 bits, 2 pixels a row; each row with its filter byte.
    struct Caso {
        const char* nombre;
        Bytes filas;
        std::vector<std::vector<int>> esperado;
    };
    const std::vector<Caso> casos = {
        {"tipo 5 deja la fila y la siguiente se desfiltra sobre ella", {5, 10, 20, 2, 1, 1}, {{10, 20}, {11, 21}}},
        {"Sub", {1, 10, 5, 0, 0, 0}, {{10, 15}, {0, 0}}},
        {"Average con izquierda 3 y arriba 4 suma 3", {0, 0, 4, 3, 3, 0}, {{0, 4}, {3, 3}}},
        {"Paeth", {0, 20, 20, 4, 10, 5}, {{20, 20}, {30, 35}}},
        {"sumas modulo 256", {0, 200, 100, 2, 100, 200}, {{200, 100}, {44, 44}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Dibujo d = Dibujar(Png(Ihdr(2, 2, 8, 0), c.filas));
        ASSERT_EQ(d.error, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) EXPECT_EQ(d.imagen.pixel(x, y), Gris(c.esperado[size_t(y)][size_t(x)]));
    }
}

TEST_F(Reconstruccion, ProfundidadesYPaletas) {
    // 16-bit samples show their high byte; 2-bit greys take the 4-level ramp, interlaced or not.
    Dibujo d = Dibujar(Png(Ihdr(1, 1, 16, 0), {0, 0x12, 0xAB}));
    EXPECT_EQ(d.imagen.pixel(0, 0), Gris(0x12));
    for (int entrelazado : {0, 1}) {
        d = Dibujar(
            Png(Ihdr(4, 1, 2, 0, entrelazado), entrelazado ? Bytes{0, 0x00, 0, 0x80, 0, 0x70} : Bytes{0, 0x1B}));
        EXPECT_EQ(Fila(d.imagen, 0), (std::vector<QRgb>{Gris(0), Gris(85), Gris(170), Gris(255)})) << entrelazado;
    }
    // 4-bit palette, two pixels a byte.
    d = Dibujar(Png(Ihdr(3, 1, 4, 3), {0, 0x12, 0x00}, Chunk("PLTE", {1, 2, 3, 4, 5, 6, 7, 8, 9})));
    EXPECT_EQ(Fila(d.imagen, 0), (std::vector<QRgb>{qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(1, 2, 3)}));
}

// A 1-bit palette image shows the colours of its own palette also when it holds a single
// entry, or more than two; black and white only without a palette.
TEST_F(Reconstruccion, PaletaDe1BitConSusPropiasEntradas) {
    const Bytes filas = {0, 0x40};  // pixels 0 and 1
    Dibujo d = Dibujar(Png(Ihdr(2, 1, 1, 3), filas, Chunk("PLTE", {200, 0, 0})));
    EXPECT_EQ(Fila(d.imagen, 0), (std::vector<QRgb>{qRgb(200, 0, 0), qRgb(0, 0, 0)}));
    d = Dibujar(Png(Ihdr(2, 1, 1, 3), filas, Chunk("PLTE", {200, 0, 0, 0, 90, 0, 0, 0, 70})));
    EXPECT_EQ(Fila(d.imagen, 0), (std::vector<QRgb>{qRgb(200, 0, 0), qRgb(0, 90, 0)}));
    d = Dibujar(Png(Ihdr(2, 1, 1, 3), filas));
    EXPECT_EQ(Fila(d.imagen, 0), (std::vector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
}

TEST_F(Reconstruccion, TransparenciaDeTrnsYDelCanalAlfa) {
    const Bytes paleta = Chunk("PLTE", {10, 10, 10, 20, 20, 20, 30, 30, 30});
    const Bytes fondo = Chunk("bKGD", {1});
    const Bytes filasPaleta = {0, 0, 1, 2};
    // tRNS shorter than the palette: the indices past its end are opaque.
    Opciones o;
    o.colorPropio = 0x0000FF;
    Dibujo d = Dibujar(Png(Ihdr(3, 1, 8, 3), filasPaleta, Concatenar({paleta, Chunk("tRNS", {0})})), o);
    EXPECT_EQ(Fila(d.imagen, 0), (std::vector<QRgb>{qRgb(255, 0, 0), Gris(20), Gris(30)}));
    // Without an own colour the bKGD colour is the background; without either, black.
    d = Dibujar(Png(Ihdr(3, 1, 8, 3), filasPaleta, Concatenar({paleta, fondo, Chunk("tRNS", {0})})));
    EXPECT_EQ(d.imagen.pixel(0, 0), Gris(20));
    d = Dibujar(Png(Ihdr(3, 1, 8, 3), filasPaleta, Concatenar({paleta, Chunk("tRNS", {0})})));
    EXPECT_EQ(d.imagen.pixel(0, 0), Gris(0));
    // SetTrans off: the key has no effect.
    o = {};
    o.trans = false;
    d = Dibujar(Png(Ihdr(3, 1, 8, 3), filasPaleta, Concatenar({paleta, fondo, Chunk("tRNS", {0})})), o);
    EXPECT_EQ(d.imagen.pixel(0, 0), Gris(10));
    // SetAlpha off: an RGBA image shows its colours, its alpha ignored.
    o = {};
    o.alfa = false;
    d = Dibujar(Png(Ihdr(1, 1, 8, 6), {0, 90, 80, 70, 0}), o);
    EXPECT_EQ(d.imagen.pixel(0, 0), qRgb(90, 80, 70));
    // A palette index past the palette, once blended, is a checked error.
    d = Dibujar(Png(Ihdr(1, 1, 8, 3), {0, 7}, Concatenar({paleta, Chunk("tRNS", {0})})));
    EXPECT_EQ(d.errorEjecucion, 9);
    EXPECT_TRUE(d.imagen.isNull());
}

TEST_F(Reconstruccion, MezclaSobreElFondo) {
    struct Caso {
        int pixel, alfa, fondo, esperado;
    };
    for (const Caso& c : {Caso{255, 128, 0, 128}, Caso{0, 1, 255, 254}, Caso{200, 100, 50, 109}, Caso{200, 0, 50, 50},
                          Caso{200, 255, 50, 200}}) {
        SCOPED_TRACE(testing::Message() << c.pixel << " alfa " << c.alfa << " sobre " << c.fondo);
        Opciones o;
        o.colorPropio = c.fondo * 0x010101;
        const auto p = static_cast<uint8_t>(c.pixel), a = static_cast<uint8_t>(c.alfa);
        EXPECT_EQ(Dibujar(Png(Ihdr(1, 1, 8, 6), {0, p, p, p, a}), o).imagen.pixel(0, 0), Gris(c.esperado));
        EXPECT_EQ(Dibujar(Png(Ihdr(1, 1, 8, 4), {0, p, a}), o).imagen.pixel(0, 0), Gris(c.esperado));
    }
}

// The background picture is copied from under the image and widened when narrower.
TEST_F(Reconstruccion, FondoTomadoDeUnaImagen) {
    CajaImagen fondo(150, 600, 0, 0x0000FF);  // 10 x 40 pixels, red
    QPainter(&fondo.Image()).fillRect(0, 0, 10, 40, QColor(0, 0, 200));
    Bytes filas;
    for (int y = 0; y < 32; ++y) {
        filas.push_back(0);
        for (int x = 0; x < 32; ++x) filas.insert(filas.end(), {255, 255, 255, 0});
    }
    Opciones o;
    o.fondo = &fondo;
    o.x = 2;
    CajaImagen caja(2085, 735);
    const Dibujo d = Dibujar(Png(Ihdr(32, 32, 8, 6), filas), caja, o);
    EXPECT_EQ(fondo.Width(), (32 * 15 + 100 + 7) / 15 * 15);
    EXPECT_EQ(fondo.Image().width(), 39);
    EXPECT_EQ(caja.Width(), 480);
    EXPECT_EQ(caja.Height(), 480);
    // Drawn at x = 2 in a box of the image's size, from the background at x = 2: its blue
    // part, then the red that widening added.
    EXPECT_EQ(d.imagen.pixel(2, 5), qRgb(0, 0, 200));
    EXPECT_EQ(d.imagen.pixel(9, 5), qRgb(0, 0, 200));
    EXPECT_EQ(d.imagen.pixel(10, 5), qRgb(255, 0, 0));
    EXPECT_EQ(d.imagen.pixel(31, 31), qRgb(255, 0, 0));
}

// A picture button's box is both the background and where the image goes. Too small for the
// image, it reads as if widened in its background colour; the image then covers it whole, or
// lands at an offset on the cleared box, or keeps the widened box's size.
TEST_F(Reconstruccion, LaCajaEsSuPropioFondo) {
    const QRgb azul = qRgb(0, 0, 200), rojo = qRgb(255, 0, 0);
    Bytes filas;
    for (int y = 0; y < 32; ++y) {
        filas.push_back(0);
        for (int x = 0; x < 32; ++x) filas.insert(filas.end(), {255, 255, 255, uint8_t(x == 0 && y == 0 ? 128 : 0)});
    }
    const Bytes png = Png(Ihdr(32, 32, 8, 6), filas);
    struct Caso {
        const char* nombre;
        bool mantener;
        int x;
        QSize caja;  // pixels
        std::vector<std::pair<QPoint, QRgb>> pixeles;
    };
    // White at half alpha over the blue: 128, 128, 227.
    const QRgb mitad = qRgb(128, 128, 227);
    const std::vector<Caso> casos = {
        {"la imagen cubre la caja",
         false,
         0,
         {32, 32},
         {{{0, 0}, mitad}, {{9, 19}, azul}, {{10, 5}, rojo}, {{5, 20}, rojo}, {{31, 31}, rojo}}},
        {"desplazada sobre la caja limpia",
         false,
         2,
         {32, 32},
         {{{0, 0}, rojo}, {{1, 5}, rojo}, {{2, 0}, mitad}, {{9, 19}, azul}, {{10, 5}, rojo}, {{9, 20}, rojo}}},
        {"la caja ensanchada conserva su tamano",
         true,
         0,
         {39, 39},
         {{{0, 0}, mitad}, {{9, 19}, azul}, {{10, 5}, rojo}, {{31, 31}, rojo}, {{38, 38}, rojo}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CajaImagen caja(150, 300, 0, 0x0000FF);  // 10 x 20 pixels, red with blue drawn on it
        QPainter(&caja.Image()).fillRect(0, 0, 10, 20, QColor(0, 0, 200));
        Opciones o;
        o.fondo = &caja;
        o.mantener = c.mantener;
        o.x = c.x;
        const Dibujo d = Dibujar(png, caja, o);
        ASSERT_EQ(d.imagen.size(), c.caja);
        EXPECT_EQ(QSize(caja.Width(), caja.Height()), c.caja * 15);
        EXPECT_EQ(caja.Image(), d.imagen);
        for (const auto& [punto, color] : c.pixeles)
            EXPECT_EQ(d.imagen.pixel(punto), color) << punto.x() << "," << punto.y();
    }
}

// With SetToBkgrnd's first argument the box keeps its size and the image goes at (X, Y).
TEST_F(Reconstruccion, DibujoEnUnaPosicionConservandoElTamano) {
    CajaImagen caja(300, 150, 0, 0xFFFFFF);
    Opciones o;
    o.mantener = true;
    o.x = 3;
    o.y = 4;
    const Dibujo d = Dibujar(Png(Ihdr(2, 2, 8, 0), {0, 10, 20, 0, 30, 40}), caja, o);
    EXPECT_EQ(caja.Width(), 300);
    EXPECT_EQ(caja.Height(), 150);
    EXPECT_EQ(d.imagen.pixel(3, 4), Gris(10));
    EXPECT_EQ(d.imagen.pixel(4, 5), Gris(40));
    EXPECT_EQ(d.imagen.pixel(2, 4), Gris(255));
}

// The Adam7 passes of a 1-bit image 8 pixels wide need more than the height times the row
// length plus the height (and the inflater's 100 spare bytes): from 133 rows up.
TEST_F(Reconstruccion, ImagenEntrelazadaDe1BitYOchoPixelesDeAncho) {
    for (int alto : {132, 133, 200}) {
        SCOPED_TRACE(alto);
        // Rows of the passes, each with filter 0 and one data byte: every pixel set where
        // (x + y) is even.
        Bytes filas;
        const int pasadas[7][4] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                                   {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};
        for (const auto& p : pasadas) {
            for (int y = p[2]; y < alto; y += p[3]) {
                uint8_t b = 0;
                int k = 0;
                for (int x = p[0]; x < 8; x += p[1], ++k)
                    if ((x + y) % 2 == 0) b |= static_cast<uint8_t>(0x80 >> k);
                filas.insert(filas.end(), {0, b});
            }
        }
        const size_t estimacion = size_t(alto) * 2 + size_t(alto) + 101;
        EXPECT_EQ(filas.size() > estimacion, alto >= 133);
        const Dibujo d = Dibujar(Png(Ihdr(8, static_cast<uint32_t>(alto), 1, 0, 1), filas));
        ASSERT_EQ(d.errorEjecucion, 0);
        ASSERT_EQ(d.imagen.size(), QSize(8, alto));
        int mal = 0;
        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < 8; ++x) mal += d.imagen.pixel(x, y) != Gris((x + y) % 2 == 0 ? 255 : 0);
        EXPECT_EQ(mal, 0);
    }
}

// A code description the inflater refuses stops the decoding: the compressed bytes are
// not drawn as pixels.
TEST_F(Reconstruccion, UnaTablaRechazadaNoDibujaNada) {
    App().sTituloAplicacion = QStringLiteral("Escrutinio");
    std::vector<uint32_t> lc, dc;
    std::vector<int> sobre(257, 0);
    sobre[0] = sobre[1] = sobre[256] = 1;
    EscritorBits w;
    CabeceraDinamica(w, true, sobre, {1, 1}, lc, dc);
    const Bytes zlib = Concatenar({{0x78, 0x9C}, w.Terminar(), Bytes(40, 0x55)});
    CajasMostradas().clear();
    const Dibujo d = Dibujar(Concatenar({FirmaPng(), Ihdr(4, 4, 8, 0), Chunk("IDAT", zlib), Chunk("IEND", {})}));
    EXPECT_EQ(d.error, 0);
    EXPECT_EQ(d.errorEjecucion, 0);
    EXPECT_TRUE(d.imagen.isNull());
    EXPECT_EQ(CajasMostradas(), std::vector<QString>{QStringLiteral("Escrutinio|Error in tree creation (Static)")});
    ReiniciarApp();
}

TEST_F(Reconstruccion, DatosDeImagenCortosSonErrorComprobado) {
    const Bytes completo = Comprimir({0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9});
    const std::vector<std::pair<const char*, Bytes>> casos = {
        {"flujo cortado", Bytes(completo.begin(), completo.begin() + 6)},
        {"faltan filas", Comprimir({0, 1, 2, 3, 0, 4, 5, 6})},
        {"entrelazada sin la ultima pasada", Comprimir({0, 1, 0, 2})},
    };
    for (const auto& [nombre, idat] : casos) {
        SCOPED_TRACE(nombre);
        const int entrelazado = std::string(nombre).starts_with("entrelazada") ? 1 : 0;
        const Dibujo d =
            Dibujar(Concatenar({FirmaPng(), Ihdr(3, 3, 8, 0, entrelazado), Chunk("IDAT", idat), Chunk("IEND", {})}));
        EXPECT_EQ(d.errorEjecucion, 9);
        EXPECT_TRUE(d.imagen.isNull());
    }
}

// A 16-bit key is compared with the whole samples, before they keep only their high byte.
TEST_F(Reconstruccion, LasClavesDe16BitsSeComparanEnteras) {
    Opciones o;
    o.colorPropio = 0x0000FF;
    Dibujo d = Dibujar(Png(Ihdr(3, 1, 16, 0), {0, 0x12, 0x34, 0x12, 0xAB, 0x00, 0x34}, Chunk("tRNS", {0x12, 0x34})), o);
    EXPECT_EQ(Fila(d.imagen, 0), (std::vector<QRgb>{qRgb(255, 0, 0), Gris(0x12), Gris(0)}));
    const Bytes rgb = {0, 0x12, 0x34, 0, 0, 0, 0, 0x12, 0xFF, 0, 0, 0, 0};
    d = Dibujar(Png(Ihdr(2, 1, 16, 2), rgb, Chunk("tRNS", Concatenar({Big16(0x1234), Big16(0), Big16(0)}))), o);
    EXPECT_EQ(Fila(d.imagen, 0), (std::vector<QRgb>{qRgb(255, 0, 0), qRgb(0x12, 0, 0)}));
    // An 8-bit image's key with a high byte set matches no pixel.
    d = Dibujar(Png(Ihdr(2, 1, 8, 0), {0, 0x34, 0x35}, Chunk("tRNS", {0x01, 0x34})), o);
    EXPECT_EQ(Fila(d.imagen, 0), (std::vector<QRgb>{Gris(0x34), Gris(0x35)}));
}
