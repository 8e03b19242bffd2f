// Reads and draws PNG files with the program's reader (inflation, reconstruction, blending
// onto the picture box under it and drawing into it, as a picture button does) against Qt's
// decoding of the same files alone, and prints both times and their ratio.
//
// The corpus is the tree's own: the PNG test suite's valid images and the program's images.
// The system's icon themes, when installed, are timed too and printed with their count;
// they differ between machines, so their ratio is only shown.
//   bench_png [veces [icon folder]]   (default 7 and /usr/share/icons; the best run counts)
#include "Medir.h"
#include "graphics/CajaImagen.h"
#include "graphics/clsLoadPNG.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>

namespace {

QStringList Ficheros(const QString& carpeta, const QStringList& filtros) {
    QStringList r;
    QDirIterator it(carpeta, filtros, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) r << it.next();
    r.sort();
    return r;
}

// What a picture button does with its picture: the box under it is both the background
// the transparent pixels blend onto and where the image is drawn.
int64_t Nuestro(const QStringList& ficheros) {
    int64_t pixeles = 0;
    for (const QString& f : ficheros) {
        graficos::CajaImagen caja(2085, 735);
        clsLoadPNG png;
        png.PicBox(&caja);
        png.BackgroundPicture(&caja);
        png.SetToBkgrnd(false, 0, 0);
        png.SetAlpha(true);
        png.SetTrans(true);
        png.OpenPNG(f);
        pixeles += int64_t{caja.Picture().width()} * caja.Picture().height();
    }
    return pixeles;
}

int64_t DeQt(const QStringList& ficheros) {
    int64_t pixeles = 0;
    for (const QString& f : ficheros) {
        const QImage img(f);
        pixeles += int64_t{img.width()} * img.height();
    }
    return pixeles;
}

// Both sides in turn, the best of `veces` runs each; returns our time over Qt's.
double Comparar(const char* nombre, const QStringList& ficheros, int veces, double objetivo) {
    int64_t nuestros = 0, deQt = 0;
    double tNuestro = 1e300, tQt = 1e300;
    // Alternated, so that a busy moment of the machine falls on both alike.
    for (int i = 0; i < veces; ++i) {
        tQt = std::min(tQt, medir::Mejor(1, [&] { deQt = DeQt(ficheros); }));
        tNuestro = std::min(tNuestro, medir::Mejor(1, [&] { nuestros = Nuestro(ficheros); }));
    }
    const double razon = tNuestro / tQt;
    std::printf("%s: %lld files, %lld pixels drawn (%lld decoded by Qt)\n", nombre,
                static_cast<long long>(ficheros.size()), static_cast<long long>(nuestros),
                static_cast<long long>(deQt));
    std::printf("  Qt decode alone        %9.2f ms\n", tQt);
    std::printf("  ours, blended, drawn   %9.2f ms\n", tNuestro);
    if (objetivo > 0)
        std::printf("  ratio                  %9.2f (goal: %.1f or less)\n\n", razon, objetivo);
    else
        std::printf("  ratio                  %9.2f (shown only: the icons differ between machines)\n\n", razon);
    return razon;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString fuentes = QStringLiteral(ESCRUTINIO_SOURCE_DIR);
    // The suite's broken images (x*) are left out: Qt reads none of them.
    QStringList arbol = Ficheros(fuentes + "/tests/graphics/data/pngsuite", {"[a-w]*.png"});
    arbol += Ficheros(fuentes + "/data/img", {"*.png", "*.PNG"});
    Comparar("tree (PNG suite and the program's images)", arbol, veces, 1.0);
    const QString temas = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/usr/share/icons");
    const QStringList iconos = Ficheros(temas, {"*.png"});
    if (!iconos.isEmpty())
        Comparar(qPrintable("system icons (" + temas + ")"), iconos, std::max(1, veces / 3), 0);
    else
        std::printf("system icons: none in %s\n", qPrintable(temas));
    return 0;
}
