// The tie for the last seat of one quotient set, decided in one place: the tie check of the
// database class, the quotient screen, the tie screen and the results screen's notice all see
// the same tied quotients.
#pragma once

#include <QtGlobal>

#include <vector>

namespace escanos {

// One quotient of the set: a candidature's votes over a divisor, selected when it holds a seat.
struct FilaCociente {
    qint64 codpar = 0;
    qint64 divisor = 0;
    qint64 votos = 0;
    bool seleccionado = false;
};

// titular: index of the quotient that holds the last seat (the smallest selected one in the
// order of the seats), -1 when none is selected. empatadas: indexes, in the order given, of the
// quotients not selected that equal it in value and in votes. Rows with no divisor do not count.
struct Empate {
    int titular = -1;
    std::vector<int> empatadas;
    bool HayEmpate() const { return !empatadas.empty(); }
};

Empate BuscaEmpate(const std::vector<FilaCociente>& filas);

}  // namespace escanos
