// Timing shared by the benchmarks.
#pragma once

#include <QElapsedTimer>

#include <algorithm>

namespace medir {

// The best of `veces` runs of f, in milliseconds.
template <class F>
double Mejor(int veces, F&& f) {
    double mejor = 1e300;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        mejor = std::min(mejor, static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return mejor;
}

}  // namespace medir
