// libFuzzer target: any file read by both tag classes, their tags written back into it and
// read again. See FUZZ.md.
#include "graphics/clsID3v1.h"
#include "graphics/clsID3v2.h"
#include "graphics/Errores.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {
QString Ruta() { return QDir::tempPath() + QStringLiteral("/fuzz_id3_%1.mp3").arg(getpid()); }

template <class F>
void SinError(F&& f) {
    try {
        f();
    } catch (const graficos::ErrorEjecucion&) {}
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    const QString ruta = Ruta();
    {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    }
    clsID3v1 v1;
    SinError([&] { v1.SetMP3File(ruta); });
    SinError([&] { v1.Update(); });
    clsID3v2 v2;
    SinError([&] { v2.SetMP3File(ruta); });
    SinError([&] {
        v2.FrameCount();
        v2.SetTitle(v2.Title() + QStringLiteral("x"));
        v2.Update();
        v2.SetMP3File(ruta);
    });
    return 0;
}
