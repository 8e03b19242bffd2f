// libFuzzer target: the PNG reader on any file, drawn as the picture button draws,
// blended over its own surface. See FUZZ.md.
#include "graphics/CajaImagen.h"
#include "graphics/CajaMensaje.h"
#include "graphics/clsLoadPNG.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {
QString Ruta() { return QDir::tempPath() + QStringLiteral("/fuzz_lector_png_%1.png").arg(getpid()); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    graficos::FijarMsgBox([](const QString&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    const QString ruta = Ruta();
    {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(datos), static_cast<qint64>(n));
    }
    graficos::CajaImagen superficie(1110, 1635);
    clsLoadPNG png;
    png.PicBox(&superficie);
    png.SetToBkgrnd(false, 0, 0);
    png.BackgroundPicture(&superficie);
    png.SetAlpha(true);
    png.SetTrans(true);
    try {
        png.OpenPNG(ruta);
    } catch (const graficos::ErrorEjecucion&) {}
    return 0;
}
