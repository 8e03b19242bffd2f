#include "database/Empate.h"

#include "database/Escanos.h"

namespace escanos {

Empate BuscaEmpate(const std::vector<FilaCociente>& filas) {
    Empate e;
    const auto cociente = [&](int i) {
        const FilaCociente& f = filas[static_cast<size_t>(i)];
        return bd_interno::Cociente{f.codpar, f.divisor, f.votos};
    };
    const int n = static_cast<int>(filas.size());
    for (int i = 0; i < n; ++i) {
        const FilaCociente& f = filas[static_cast<size_t>(i)];
        if (f.divisor <= 0 || !f.seleccionado) continue;
        // The last seat: the quotient that comes last in the order of the seats.
        if (e.titular < 0 || bd_interno::CocienteAntes(cociente(e.titular), cociente(i))) e.titular = i;
    }
    if (e.titular < 0) return e;
    const FilaCociente& t = filas[static_cast<size_t>(e.titular)];
    for (int i = 0; i < n; ++i) {
        const FilaCociente& f = filas[static_cast<size_t>(i)];
        if (f.divisor <= 0 || f.seleccionado) continue;
        if (f.votos == t.votos && bd_interno::CocienteIgual(f.votos, f.divisor, t.votos, t.divisor))
            e.empatadas.push_back(i);
    }
    return e;
}

}  // namespace escanos
