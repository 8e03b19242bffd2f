// Tags a 100 MB untagged MP3 file, which needs room in front of its audio and so a rewrite
// of the whole file, and prints the time beside a plain copy of the same file, and their
// ratio. The rewrite is flushed to disk before it replaces the file; the copy is timed both
// flushed and left to the system's cache.
//   bench_id3 [folder for the files, by default the system's temporary folder]
#include "GeneradorMp3.h"
#include "Medir.h"
#include "graphics/clsID3v2.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kTramas = 100 * 1000 * 1000 / generador_mp3::kBytesTrama;

// Reads and writes in blocks of 1 MB.
void CopiaPlana(const QString& origen, const QString& destino, bool aDisco) {
    QFile de(origen), a(destino);
    if (!de.open(QIODevice::ReadOnly) || !a.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    QByteArray bloque(1 << 20, Qt::Uninitialized);
    for (qint64 n; (n = de.read(bloque.data(), bloque.size())) > 0;)
        if (a.write(bloque.constData(), n) != n) std::abort();
    a.flush();
    if (aDisco && ::fsync(a.handle()) != 0) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) + "/bench_id3-XXXXXX" : QString());
    if (!dir.isValid()) return 1;
    const QString original = dir.filePath("original.mp3");
    const QString copia = dir.filePath("copia.mp3");
    const QString etiquetado = dir.filePath("etiquetado.mp3");
    generador_mp3::Guardar(original, generador_mp3::TramasSilencio(kTramas));

    double copiar = 1e300, copiarCache = 1e300, etiquetar = 1e300;
    for (int i = 0; i < 5; ++i) {
        copiar = std::min(copiar, medir::Mejor(1, [&] { CopiaPlana(original, copia, true); }));
        copiarCache = std::min(copiarCache, medir::Mejor(1, [&] { CopiaPlana(original, copia, false); }));
        CopiaPlana(original, etiquetado, true);
        etiquetar = std::min(etiquetar, medir::Mejor(1, [&] {
                                 clsID3v2 v2;
                                 v2.SetMP3File(etiquetado);
                                 v2.SetTitle(QStringLiteral("Title"));
                                 v2.SetArtist(QStringLiteral("Artist"));
                                 v2.SetAlbum(QStringLiteral("Album"));
                                 v2.Update();
                             }));
    }
    if (QFile(etiquetado).size() != QFile(original).size() + 2058) return 1;
    std::printf("100 MB untagged MP3 file\n");
    std::printf("  tagging (room inserted):     %8.1f ms\n", etiquetar);
    std::printf("  plain copy, flushed:         %8.1f ms   ratio %.2f\n", copiar, etiquetar / copiar);
    std::printf("  plain copy, left in cache:   %8.1f ms   ratio %.2f\n", copiarCache, etiquetar / copiarCache);
    return 0;
}
