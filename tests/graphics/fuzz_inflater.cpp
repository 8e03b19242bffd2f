// libFuzzer target: the inflater on any bytes. The first two bytes give the expected
// size and the Deflate64 mode; the rest is the DEFLATE data. See FUZZ.md.
#include "graphics/CajaMensaje.h"
#include "graphics/clsLoadPNG.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    graficos::FijarMsgBox([](const QString&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    if (n < 2) return 0;
    const bool deflate64 = datos[0] & 0x80;
    int32_t size = ((datos[0] & 0x7F) << 8 | datos[1]) * 16;
    graficos::Bytes entrada(datos + 2, datos + n);
    clsLoadPNG png;
    try {
        png.Inflate(entrada, size, deflate64);
        // A second stream on the same object: the fixed tables are reused.
        graficos::Bytes otra(datos + 2, datos + n);
        size = 100;
        png.Inflate(otra, size, false);
    } catch (const graficos::ErrorEjecucion&) {}
    return 0;
}
