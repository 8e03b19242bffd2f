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

// What became of the stored choice among tied quotients when a quotient set is built again.
enum class EleccionEmpate {
    Ninguna,     // the stored set held no choice made by hand
    Conservada,  // the same quotients tie again: the choice is copied onto the new set
    Anulada,     // the votes or the seats changed: the new set keeps the order of the seats
};

// anteriores: the set as stored; nuevas: the same set built afresh, its winners marked in the
// order of the seats. A choice made by hand is a stored tie for the last seat whose selected
// quotients are not those the order of the seats picks among them (lower candidature code,
// then lower divisor). While nuevas ties the same quotients (candidature, divisor and votes)
// for as many seats, their stored marks are copied onto nuevas.
EleccionEmpate ConservaEleccionEmpate(const std::vector<FilaCociente>& anteriores, std::vector<FilaCociente>& nuevas);

}  // namespace escanos
