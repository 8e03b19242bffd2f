/*
 * Finds the tie for the last seat of a quotient set and carries a hand-made choice among tied
 * quotients onto a rebuilt set. BuscaEmpate finds the last selected quotient in the order of the
 * seats and the unselected quotients equal to it. GrupoEmpatado widens that to the whole tied
 * group, sorted by candidature and divisor. EleccionAMano tells whether the stored marks depart
 * from that order. ConservaEleccionEmpate uses both of these to copy the stored marks onto the new
 * set or drop them.
 */
#include "database/Empate.h"

#include "database/Escanos.h"

#include <algorithm>
#include <tuple>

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
    // With no selected quotient there is no last seat, so the result has no tie.
    if (e.titular < 0) return e;
    const FilaCociente& t = filas[static_cast<size_t>(e.titular)];
    for (int i = 0; i < n; ++i) {
        const FilaCociente& f = filas[static_cast<size_t>(i)];
        if (f.divisor <= 0 || f.seleccionado) continue;
        // Both the votes and the quotient must match: 600/2 and 900/3 are both 300, but they do
        // not tie. A tie such as 900/3 against another candidature's 900/3 has equal divisors as
        // well, unless the votes are 0.
        if (f.votos == t.votos && bd_interno::CocienteIgual(f.votos, f.divisor, t.votos, t.divisor))
            e.empatadas.push_back(i);
    }
    return e;
}

namespace {

// The quotients equal to the last seat's in value and votes, selected or not, by candidature
// and divisor; empty when the set holds no tie for it.
std::vector<int> GrupoEmpatado(const std::vector<FilaCociente>& filas) {
    const Empate e = BuscaEmpate(filas);
    if (!e.HayEmpate()) return {};
    const FilaCociente& t = filas[static_cast<size_t>(e.titular)];
    std::vector<int> grupo;
    for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
        const FilaCociente& f = filas[static_cast<size_t>(i)];
        // Unlike BuscaEmpate, selected rows join the group here, and so does the titular itself.
        if (f.divisor > 0 && f.votos == t.votos && bd_interno::CocienteIgual(f.votos, f.divisor, t.votos, t.divisor))
            grupo.push_back(i);
    }
    // Among quotients equal in value and votes, this is the order of the seats, so an automatic
    // choice marks a leading run of the group.
    std::sort(grupo.begin(), grupo.end(), [&](int a, int b) {
        const FilaCociente& x = filas[static_cast<size_t>(a)];
        const FilaCociente& y = filas[static_cast<size_t>(b)];
        return std::tie(x.codpar, x.divisor) < std::tie(y.codpar, y.divisor);
    });
    return grupo;
}

// Quotients alike in value and votes take their seats by candidature code, then divisor.
bool EleccionAMano(const std::vector<FilaCociente>& filas, const std::vector<int>& grupo) {
    // Starts true so that a selected first entry is not counted. Marks S,N give false; N,S give
    // true, because a later quotient holds a seat that an earlier one lost.
    bool anteriorSeleccionado = true;
    for (int i : grupo) {
        const bool seleccionado = filas[static_cast<size_t>(i)].seleccionado;
        if (seleccionado && !anteriorSeleccionado) return true;
        anteriorSeleccionado = seleccionado;
    }
    return false;
}

}  // namespace

EleccionEmpate ConservaEleccionEmpate(const std::vector<FilaCociente>& anteriores, std::vector<FilaCociente>& nuevas) {
    const std::vector<int> antes = GrupoEmpatado(anteriores);
    if (antes.empty() || !EleccionAMano(anteriores, antes)) return EleccionEmpate::Ninguna;
    // An empty group here means the new set has no tie, so the size check below gives Anulada.
    const std::vector<int> ahora = GrupoEmpatado(nuevas);
    const auto mismos = [&] {
        if (ahora.size() != antes.size()) return false;
        int seleccionadosAntes = 0, seleccionadosAhora = 0;
        // Both groups come sorted the same way, so position k pairs the same quotient in each set
        // when they match.
        for (size_t k = 0; k < antes.size(); ++k) {
            const FilaCociente& a = anteriores[static_cast<size_t>(antes[k])];
            const FilaCociente& n = nuevas[static_cast<size_t>(ahora[k])];
            if (a.codpar != n.codpar || a.divisor != n.divisor || a.votos != n.votos) return false;
            seleccionadosAntes += a.seleccionado ? 1 : 0;
            seleccionadosAhora += n.seleccionado ? 1 : 0;
        }
        // The same number of seats must fall in the group; otherwise the stored marks would give a
        // different seat count.
        return seleccionadosAntes == seleccionadosAhora;
    };
    if (!mismos()) return EleccionEmpate::Anulada;
    // Copies by position; rows of nuevas outside the group keep the marks from the order of the
    // seats.
    for (size_t k = 0; k < antes.size(); ++k)
        nuevas[static_cast<size_t>(ahora[k])].seleccionado = anteriores[static_cast<size_t>(antes[k])].seleccionado;
    return EleccionEmpate::Conservada;
}

}  // namespace escanos
