// Timing shared by the benchmarks.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace medir {

// The best of `veces` runs of f, in milliseconds, each run after preparar(), which is not timed.
template <class P, class F>
double Mejor(int veces, P&& preparar, F&& f) {
    double mejor = 1e300;
    for (int i = 0; i < veces; ++i) {
        preparar();
        QElapsedTimer t;
        t.start();
        f();
        mejor = std::min(mejor, static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return mejor;
}

// The best of `veces` runs of f, in milliseconds.
template <class F>
double Mejor(int veces, F&& f) {
    return Mejor(
        veces, [] {}, std::forward<F>(f));
}

}  // namespace medir
