// The PNG test suite against Qt's own reader: every valid image draws the pixels Qt reads
// (16-bit samples by their high byte), blended as the reader blends onto the image's
// background; the broken images give their error numbers and none crashes.
#include "PngPrueba.h"

#include "graphics/CajaImagen.h"
#include "graphics/clsLoadPNG.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <map>

namespace {

QString CarpetaSuite() { return CarpetaFuentes() + "/tests/graphics/data/pngsuite"; }

struct Dibujo {
    int error = 0;
    int32_t fondo = 0;
    QImage imagen;
};

Dibujo Dibujar(const QString& ruta) {
    clsLoadPNG png;
    graficos::CajaImagen caja(2085, 735);
    png.PicBox(&caja);
    png.SetToBkgrnd(false, 0, 0);
    png.SetAlpha(true);
    png.SetTrans(true);
    png.OpenPNG(ruta);
    return {png.ErrorNumber(), png.BkgdColor(), caja.Picture()};
}

// Qt's reader makes the wrong pixels transparent in 16-bit RGB images with a tRNS key
// (its grey and 8-bit images are right): there libpng is the oracle.
const QStringList kQtYerra = {"tbbn2c16.png", "tbgn2c16.png"};

QImage Oraculo(const QString& ruta) {
    if (kQtYerra.contains(QFileInfo(ruta).fileName())) return LeerConLibpng(ruta);
    return QImage(ruta).convertToFormat(QImage::Format_RGBA64);
}

// The oracle's pixels at 8 bits, blended onto the background with the reader's rounding.
QImage Esperada(const QString& ruta, int32_t fondo) {
    const QImage q = Oraculo(ruta);
    QImage r(q.size(), QImage::Format_RGB32);
    const int fondoRgb[3] = {fondo & 0xFF, (fondo >> 8) & 0xFF, (fondo >> 16) & 0xFF};
    for (int y = 0; y < q.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgba64*>(q.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(r.scanLine(y));
        for (int x = 0; x < q.width(); ++x) {
            const int c[3] = {s[x].red() >> 8, s[x].green() >> 8, s[x].blue() >> 8};
            const int a = s[x].alpha() >> 8;
            int m[3];
            for (int k = 0; k < 3; ++k)
                m[k] = a == 255 ? c[k] : a == 0 ? fondoRgb[k] : (c[k] * a + (255 - a) * fondoRgb[k] + 255) >> 8;
            d[x] = qRgb(m[0], m[1], m[2]);
        }
    }
    return r;
}

QString PrimeraDiferencia(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QStringLiteral("tamano %1x%2 frente a %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1,%2): %3 frente a %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y) & 0xFFFFFF, 6, 16)
                    .arg(b.pixel(x, y) & 0xFFFFFF, 6, 16);
    return {};
}

}  // namespace

TEST(PngSuite, CadaImagenValidaDaLosPixelesDeQt) {
    const QStringList nombres = QDir(CarpetaSuite()).entryList({"*.png"}, QDir::Files);
    int vistas = 0;
    for (const QString& nombre : nombres) {
        if (nombre.startsWith('x')) continue;
        SCOPED_TRACE(nombre.toStdString());
        const QString ruta = CarpetaSuite() + "/" + nombre;
        ASSERT_TRUE(QImageReader(ruta).canRead());
        const Dibujo d = Dibujar(ruta);
        ASSERT_EQ(d.error, 0);
        EXPECT_EQ(PrimeraDiferencia(d.imagen, Esperada(ruta, d.fondo)).toStdString(), "");
        ++vistas;
    }
    EXPECT_EQ(vistas, 161);
    for (const QString& nombre : kQtYerra) {
        const QString ruta = CarpetaSuite() + "/" + nombre;
        EXPECT_NE(QImage(ruta).convertToFormat(QImage::Format_RGBA64), LeerConLibpng(ruta)) << "Qt's reader now agrees";
    }
}

TEST(PngSuite, LasImagenesRotasDanSuNumeroDeError) {
    const std::map<QString, int> esperado = {
        {"xs1n0g01", 1}, {"xs2n0g01", 1}, {"xs4n0g01", 1}, {"xs7n0g01", 1}, {"xcrn0g04", 1},
        {"xlfn0g04", 1}, {"xdtn0g01", 4}, {"xc1n0g08", 5}, {"xc9n2c08", 5}, {"xd0n2c08", 5},
        {"xd3n2c08", 5}, {"xd9n2c08", 5}, {"xhdn0g08", 0}, {"xcsn0g01", 0},
    };
    const QStringList nombres = QDir(CarpetaSuite()).entryList({"x*.png"}, QDir::Files);
    ASSERT_EQ(nombres.size(), 14);
    for (const QString& nombre : nombres) {
        SCOPED_TRACE(nombre.toStdString());
        const QString base = nombre.chopped(4);
        ASSERT_EQ(esperado.count(base), 1u);
        const Dibujo d = Dibujar(CarpetaSuite() + "/" + nombre);
        EXPECT_EQ(d.error, esperado.at(base));
        // Only the two with a wrong checksum are drawn: the checksums are not read.
        EXPECT_EQ(!d.imagen.isNull() && d.imagen.size() == QSize(32, 32), d.error == 0);
    }
    // Their pictures are those of the suite's images with the same content.
    const Dibujo cabecera = Dibujar(CarpetaSuite() + "/xhdn0g08.png");
    const Dibujo datos = Dibujar(CarpetaSuite() + "/xcsn0g01.png");
    EXPECT_EQ(PrimeraDiferencia(cabecera.imagen, Dibujar(CarpetaSuite() + "/basn0g08.png").imagen).toStdString(), "");
    EXPECT_EQ(PrimeraDiferencia(datos.imagen, Dibujar(CarpetaSuite() + "/basn0g01.png").imagen).toStdString(), "");
}
