/*
 * Plays back a script of dial attempts behind the dial-up interface. Each Dial records its call
 * and parameters and takes the attempt at the script cursor. That attempt either refuses with a
 * code, throws, or gets a new handle (41, then 42, …) and has its notifications scheduled one
 * after another on the Qt event loop. cadenas_ keeps each notification chain alive, and the shared
 * vivo_ flag stops pending timers from touching the object once it is destroyed.
 */
#include "support/MarcadoPrueba.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <stdexcept>

MarcadoPrueba::Intento MarcadoPrueba::Conecta() {
    return {0, false, {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 0}, {5, 0, 0}, {6, 0, 0}, {10, 0, 0}, {8192, 0, 1}}};
}

MarcadoPrueba::Intento MarcadoPrueba::Falla(int error) { return {0, false, {{0, 0, 0}, {2, 0, 1}, {2, error, 1}}}; }

int MarcadoPrueba::Marcaciones() const {
    int n = 0;
    for (const QString& l : llamadas) n += l.startsWith(QLatin1String("Dial("));
    return n;
}

int MarcadoPrueba::Dial(const platform::DialParams& params, platform::DialNotifier notifier, int* handle) {
    llamadas << QStringLiteral("Dial(%1,%2,%3)").arg(params.entryName, params.phoneNumber, params.userName);
    parametros.push_back(params);
    *handle = 0;
    if (guion.empty()) throw std::logic_error("MarcadoPrueba sin guion");
    // Past the end of the script the last attempt repeats: with two attempts, the third and every
    // later dial use index 1.
    const Intento intento = guion[std::min(siguiente_, guion.size() - 1)];
    ++siguiente_;
    if (intento.lanzar) throw std::runtime_error("fallo del doble de marcado");
    if (intento.rechazo != 0) return intento.rechazo;
    *handle = ++conexion_;
    // Each notification after the one before it, as a dial's come.
    auto resto = std::make_shared<std::vector<Aviso>>(intento.avisos);
    auto siguiente = std::make_shared<std::function<void(size_t)>>();
    *siguiente = [this, vivo = vivo_, resto, notifier,
                  w = std::weak_ptr<std::function<void(size_t)>>(siguiente)](size_t i) {
        if (i >= resto->size()) return;
        const Aviso a = (*resto)[i];
        QTimer::singleShot(a.demora, QCoreApplication::instance(), [this, vivo, a, i, notifier, w] {
            if (!*vivo) return;
            if (a.estado == platform::dial_state::kConnected && a.error == 0 && alConectar) alConectar();
            notifier(a.estado, a.error);
            if (auto f = w.lock()) (*f)(i + 1);
        });
    };
    cadenas_.push_back(siguiente);
    (*siguiente)(0);
    return 0;
}

int MarcadoPrueba::HangUp(int handle) {
    llamadas << QStringLiteral("HangUp(%1)").arg(handle);
    return 0;
}

QString MarcadoPrueba::ErrorText(int code) { return QStringLiteral("Texto del error %1").arg(code); }
