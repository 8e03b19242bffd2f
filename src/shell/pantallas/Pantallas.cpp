/*
 * Keeps one process-wide map from each screen to its factory. Mostrar looks the factory up, builds
 * the widget and shows it set to delete itself when closed.
 */
#include "shell/pantallas/Pantallas.h"

#include "platform/Costuras.h"

#include <QWidget>

#include <map>

namespace Pantallas {

namespace {
std::map<Pantalla, Fabrica>& Registro() {
    static std::map<Pantalla, Fabrica> r;
    // The lambda that empties the map is handed to RegistrarCostura once, on the first use of the
    // registry.
    static const bool registrada = (platform::RegistrarCostura([] { r.clear(); }), true);
    (void)registrada;
    return r;
}
}  // namespace

void Registrar(Pantalla p, Fabrica f) { Registro()[p] = std::move(f); }

bool Registrada(Pantalla p) { return Registro().count(p) > 0; }

QWidget* Mostrar(Pantalla p) {
    auto it = Registro().find(p);
    // An unregistered screen gives nullptr, and a factory that returns nullptr leaves nothing
    // shown.
    if (it == Registro().end()) return nullptr;
    QWidget* w = it->second();
    if (w) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    return w;
}

void Limpiar() { Registro().clear(); }

}  // namespace Pantallas
