// Inflates the same zlib streams with the PNG reader's inflater, with zlib and with
// libdeflate, at compression levels 1, 6 and 9, and prints their speeds and the ratios of
// our time to each of theirs. Every inflater takes the whole stream and writes the whole
// output in one call.
//
// The content is a few MB of real, mixed data: the project's own text files, this
// program's machine code and the raw pixels of the PNG test suite.
//   bench_inflater [source folder]
#include "Medir.h"
#include "graphics/clsLoadPNG.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using graficos::Bytes;

namespace {

void Anadir(Bytes& destino, const QByteArray& b, size_t maximo) {
    const size_t n = std::min(static_cast<size_t>(b.size()), maximo);
    destino.insert(destino.end(), b.begin(), b.begin() + static_cast<qsizetype>(n));
}

Bytes Contenido(const QString& fuentes) {
    Bytes texto, codigo, pixeles;
    for (const char* carpeta : {"/src", "/tests", "/tools", "/data", "/bench"}) {
        QDirIterator it(fuentes + carpeta, {"*.cpp", "*.h", "*.txt", "*.sql", "*.tsv", "*.sh", "*.md"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) Anadir(texto, f.readAll(), 1 << 20);
        }
    }
    QFile exe(QCoreApplication::applicationFilePath());
    if (exe.open(QIODevice::ReadOnly)) Anadir(codigo, exe.readAll(), 2u << 20);
    // The suite's broken images (x*) are left out: they read as nothing.
    QDirIterator png(fuentes + "/tests/graphics/data/pngsuite", {"[a-w]*.png"}, QDir::Files);
    while (png.hasNext()) {
        const QImage img = QImage(png.next()).convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < img.height(); ++y)
            pixeles.insert(pixeles.end(), img.constScanLine(y), img.constScanLine(y) + 3 * img.width());
    }
    // Interleaved in blocks so that every stream mixes the three kinds.
    Bytes todo;
    size_t a = 0, b = 0, c = 0;
    const size_t bloque = 64 * 1024;
    while (a < texto.size() || b < codigo.size() || c < pixeles.size()) {
        for (auto [v, i] : {std::pair{&texto, &a}, std::pair{&codigo, &b}, std::pair{&pixeles, &c}}) {
            const size_t n = std::min(bloque, v->size() - *i);
            todo.insert(todo.end(), v->begin() + static_cast<std::ptrdiff_t>(*i),
                        v->begin() + static_cast<std::ptrdiff_t>(*i + n));
            *i += n;
        }
    }
    std::printf("content: %zu bytes of text, %zu of machine code, %zu of pixels\n", texto.size(), codigo.size(),
                pixeles.size());
    return todo;
}

Bytes Comprimir(const Bytes& datos, int nivel) {
    uLongf n = compressBound(static_cast<uLong>(datos.size()));
    Bytes salida(n);
    if (compress2(salida.data(), &n, datos.data(), static_cast<uLong>(datos.size()), nivel) != Z_OK)
        throw std::runtime_error("compress2");
    salida.resize(n);
    return salida;
}

constexpr int kVeces = 25;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString fuentes = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ESCRUTINIO_SOURCE_DIR);
    const Bytes datos = Contenido(fuentes);
    const double mb = static_cast<double>(datos.size()) / 1e6;
    std::printf("%.2f MB inflated per run\n\n", mb);
    std::printf("level  compressed   zlib MB/s   libdeflate MB/s   ours MB/s   ours/zlib   ours/libdeflate\n");
    libdeflate_decompressor* ld = libdeflate_alloc_decompressor();
    if (!ld) throw std::runtime_error("libdeflate_alloc_decompressor");
    double sumaZlib = 0, sumaLibdeflate = 0, sumaNuestro = 0;
    for (int nivel : {1, 6, 9}) {
        const Bytes zlib = Comprimir(datos, nivel);
        const Bytes deflate(zlib.begin() + 2, zlib.end());  // what the reader hands its inflater

        Bytes salida(datos.size()), salidaLibdeflate(datos.size());
        const auto conZlib = [&] {
            z_stream z{};
            inflateInit2(&z, -15);
            z.next_in = const_cast<Bytef*>(deflate.data());
            z.avail_in = static_cast<uInt>(deflate.size());
            z.next_out = salida.data();
            z.avail_out = static_cast<uInt>(salida.size());
            if (inflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib inflate");
            inflateEnd(&z);
        };
        const auto conLibdeflate = [&] {
            size_t n = 0;
            if (libdeflate_deflate_decompress(ld, deflate.data(), deflate.size(), salidaLibdeflate.data(),
                                              salidaLibdeflate.size(), &n) != LIBDEFLATE_SUCCESS ||
                n != datos.size())
                throw std::runtime_error("libdeflate inflate");
        };
        clsLoadPNG png;
        Bytes nuestro;
        int32_t tamano = 0;
        const auto preparar = [&] {
            nuestro = deflate;  // inflated in place
            tamano = static_cast<int32_t>(datos.size());
        };
        const auto conNuestro = [&] { png.Inflate(nuestro, tamano, false); };
        // Each inflates the whole stream into a whole buffer; the three take turns, so that a
        // busy moment of the machine falls on all alike, and the best of kVeces runs counts.
        double tZlib = 1e300, tLibdeflate = 1e300, tNuestro = 1e300;
        for (int i = 0; i < kVeces; ++i) {
            tZlib = std::min(tZlib, medir::Mejor(1, conZlib) / 1000);
            tLibdeflate = std::min(tLibdeflate, medir::Mejor(1, conLibdeflate) / 1000);
            tNuestro = std::min(tNuestro, medir::Mejor(1, preparar, conNuestro) / 1000);
        }
        if (salida != datos) throw std::runtime_error("zlib output differs");
        if (salidaLibdeflate != datos) throw std::runtime_error("libdeflate output differs");
        if (nuestro != datos) throw std::runtime_error("our output differs");

        sumaZlib += tZlib;
        sumaLibdeflate += tLibdeflate;
        sumaNuestro += tNuestro;
        std::printf("%5d  %10zu  %10.1f  %16.1f  %10.1f  %10.2f  %16.2f\n", nivel, zlib.size(), mb / tZlib,
                    mb / tLibdeflate, mb / tNuestro, tNuestro / tZlib, tNuestro / tLibdeflate);
    }
    libdeflate_free_decompressor(ld);
    std::printf("\nall levels: ours/zlib time %.2f (goal: 1.5 or less)\n", sumaNuestro / sumaZlib);
    std::printf("all levels: ours/libdeflate time %.2f (goal: 1.2 or less)\n", sumaNuestro / sumaLibdeflate);
    return 0;
}
