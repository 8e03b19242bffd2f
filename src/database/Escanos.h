// Whole-number arithmetic of the totals and the seats, and the own transaction level of
// a summing or seat member. Not part of the database class's interface.
#pragma once

#include "database/TransaccionPropia.h"
#include "platform/Database.h"

#include <QtGlobal>

#include <vector>

class clsBaseDatos;

namespace bd_interno {

// A sum or difference that must fit in 32 bits; otherwise the overflow error (6).
int Entero32(qint64 valor);

// part / base in hundredths of a percent, half away from zero, as a stored percentage; 0 when the base is 0.
double Porcentaje(qint64 parte, qint64 base);

// votes / divisor rounded to two decimals, a half up (107 / 40 is 2.68): the stored VALOR.
double ValorCociente(qint64 votos, qint64 divisor);

// Is votes1 / divisor1 greater than votes2 / divisor2? Exact, on cross products.
inline bool CocienteMayor(qint64 votos1, qint64 divisor1, qint64 votos2, qint64 divisor2) {
    return votos1 * divisor2 > votos2 * divisor1;
}
inline bool CocienteIgual(qint64 votos1, qint64 divisor1, qint64 votos2, qint64 divisor2) {
    return votos1 * divisor2 == votos2 * divisor1;
}

// A candidature that enters the allocation, with its votes.
struct Entrante {
    qint64 codpar;
    qint64 votos;
};

// One quotient: the votes of a candidature over a divisor; marcado when it takes a seat.
struct Cociente {
    qint64 codpar;
    qint64 divisor;
    qint64 votos;
    bool marcado = false;
};

// The order in which quotients take seats: the greater quotient, then more votes, then the
// lower candidature code, then the lower divisor.
bool CocienteAntes(const Cociente& a, const Cociente& b);

// The quotient table of n seats: divisors 1 to n of every entering candidature, in the order
// given (candidature by candidature), with the first n in the order of the seats marked.
std::vector<Cociente> CalculaTablaCocientes(const std::vector<Entrante>& entrantes, int n);

// The percentage of the valid votes rounded up to a whole vote, with the percentage taken as the
// shortest decimal text of its single-precision value (a stored 0.07 is exactly 7 hundredths).
int VotosMinimos(double porcentaje, qint64 votosValidos);

}  // namespace bd_interno
