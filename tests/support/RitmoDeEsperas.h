// When something that must keep turning during a wait (an FTP session's wait hook, the event
// loop) ran, in milliseconds from the wait's start, and the longest stretch without it.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

struct RitmoDeEsperas {
    QElapsedTimer reloj;
    std::vector<qint64> marcas;
    qint64 fin = -1;

    void Empezar() {
        marcas.clear();
        fin = -1;
        reloj.start();
    }
    void Anotar() { marcas.push_back(reloj.elapsed()); }
    void Terminar() { fin = reloj.elapsed(); }
    // From the start to the first run, between two runs, or from the last run to the end.
    qint64 HuecoMayor() const {
        qint64 mayor = 0, antes = 0;
        for (const qint64 m : marcas) {
            mayor = std::max(mayor, m - antes);
            antes = m;
        }
        return std::max(mayor, fin - antes);
    }
};
