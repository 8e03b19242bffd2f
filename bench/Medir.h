// Timing shared by the benchmarks.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace medir {

// One run of f, in milliseconds.
template <class F>
double Milisegundos(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The best of `veces` runs of f, in milliseconds, each run after preparar(), which is not timed.
template <class P, class F>
double Mejor(int veces, P&& preparar, F&& f) {
    double mejor = 1e300;
    for (int i = 0; i < veces; ++i) {
        preparar();
        mejor = std::min(mejor, Milisegundos(f));
    }
    return mejor;
}

// The best of `veces` runs of f, in milliseconds.
template <class F>
double Mejor(int veces, F&& f) {
    return Mejor(
        veces, [] {}, std::forward<F>(f));
}

// Values taken once per round: their median, which one disturbed round does not move, and
// their range.
struct Rondas {
    double mediana = 0, minimo = 0, maximo = 0;
};

inline Rondas Resumir(std::vector<double> valores) {
    Rondas r;
    if (valores.empty()) return r;
    std::sort(valores.begin(), valores.end());
    const size_t n = valores.size();
    r.mediana = n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
    r.minimo = valores.front();
    r.maximo = valores.back();
    return r;
}

}  // namespace medir
