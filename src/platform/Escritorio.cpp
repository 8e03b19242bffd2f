/*
 * Opens a file with the desktop's default program, or with the opener a test has set in its place;
 * the seam reset registered here empties that opener, giving the desktop back.
 */
#include "platform/Escritorio.h"

#include "platform/Costuras.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
std::function<bool(const QString&)>& Abridor() {
    static std::function<bool(const QString&)> a;
    // The reset is registered once, on the first call, through the static's initialisation.
    static const bool registrada = (RegistrarCostura([] { a = {}; }), true);
    (void)registrada;
    return a;
}
}  // namespace

bool AbrirConProgramaPredeterminado(const QString& ruta) {
    if (Abridor()) return Abridor()(ruta);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

void FijarAbridorEscritorio(std::function<bool(const QString&)> abridor) { Abridor() = std::move(abridor); }

}  // namespace platform
