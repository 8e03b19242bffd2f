/*
 * Keeps the periodic timers in a map keyed by increasing identifiers, and runs the due ones
 * whenever DespacharTemporizadores is called, which Ceder does on each turn after the
 * application's events and the sockets.
 */
#include "platform/Eventos.h"

#include "platform/Sistema.h"
#include "platform/Socket.h"

#include <QCoreApplication>

#include <map>
#include <vector>

namespace platform {

namespace {

struct Temporizador {
    int intervalo = 0;
    qint64 siguiente = 0;
    std::function<void()> procedimiento;
};

std::map<int, Temporizador>& Temporizadores() {
    static std::map<int, Temporizador> t;
    return t;
}

int& UltimoId() {
    static int n = 0;
    return n;
}

}  // namespace

int SetTimer(int milisegundos, std::function<void()> procedimiento) {
    // An interval of 0 or below becomes 1 ms, so a timer never stays due at every dispatch.
    if (milisegundos < 1) milisegundos = 1;
    const int id = ++UltimoId();
    Temporizadores()[id] = Temporizador{milisegundos, Milisegundos() + milisegundos, std::move(procedimiento)};
    return id;
}

void KillTimer(int id) { Temporizadores().erase(id); }

void DespacharTemporizadores() {
    const qint64 ahora = Milisegundos();
    // The due identifiers are gathered first, because running a procedure while walking the map
    // could change the map under the loop.
    std::vector<int> vencidos;
    for (const auto& [id, t] : Temporizadores())
        if (ahora >= t.siguiente) vencidos.push_back(id);
    for (int id : vencidos) {
        // A procedure may stop or start timers, this one included.
        auto it = Temporizadores().find(id);
        if (it == Temporizadores().end()) continue;
        // The next tick counts from this dispatch: a timer 350 ms late with a 100 ms interval
        // fires once and is next due 100 ms after now.
        it->second.siguiente = ahora + it->second.intervalo;
        // A copy, so the procedure survives if it kills its own timer while running.
        const auto procedimiento = it->second.procedimiento;
        if (procedimiento) procedimiento();
    }
}

void Ceder() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    interno::AtenderSockets(5);
    DespacharTemporizadores();
}

}  // namespace platform
