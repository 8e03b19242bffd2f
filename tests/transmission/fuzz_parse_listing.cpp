// libFuzzer target: any bytes as the text of a LIST reply, read by ParseListing and by the
// folder listing of cFTP.
#include "transmission/CajaEstandar.h"
#include "transmission/ParseListing.h"
#include "transmission/cDirList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    static const bool sinCajas = [] {
        transmision::FijarCajaEstandar({[](const QString&, const QString&) {}, {}});
        return true;
    }();
    (void)sinCajas;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
    const CFtpFiles ficheros = ParseListing(texto);
    // At most one entry per line.
    if (ficheros.Count() > texto.count(QStringLiteral("\r\n")) + 1) std::abort();
    for (const CFtpFile& f : ficheros) {
        if (f.LastWriteTime != f.LastWriteTime) std::abort();  // never NaN
    }
    cDirList lista;
    const int anadidas = transmision::AnadeListado(lista, texto, QStringLiteral("*"));
    if (anadidas != lista.Count() || anadidas > ficheros.Count()) std::abort();
    for (const cDirItem& e : lista) {
        if (e.FileName.isEmpty() || &lista.Item(e.FileName) != &e) std::abort();
    }
    return 0;
}
