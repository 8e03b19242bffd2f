// The quotient table on its own: no database.
#include "database/Escanos.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using bd_interno::CalculaTablaCocientes;
using bd_interno::Cociente;
using bd_interno::Entrante;

// Counts marked quotients per candidature. Every candidature in the table gets a key, so unmarked
// ones appear with 0, and an empty table gives an empty map.
std::map<qint64, int> Escanos(const std::vector<Cociente>& tabla) {
    std::map<qint64, int> r;
    for (const Cociente& c : tabla) r[c.codpar] += c.marcado ? 1 : 0;
    return r;
}

TEST(TablaCocientes, EscanosPorCandidatura) {
    struct Caso {
        const char* nombre;
        std::vector<Entrante> entrantes;
        int escanos;
        std::map<qint64, int> esperado;
    };
    // First case, 7 seats: quotients 340000, 280000, 170000, 160000, 140000, 113333 and 93333 win,
    // giving 3, 3, 1 and 0 seats.
    const Caso casos[] = {
        {"reparto corriente", {{1, 340000}, {2, 280000}, {3, 160000}, {4, 60000}}, 7, {{1, 3}, {2, 3}, {3, 1}, {4, 0}}},
        // 6000/2 equals 3000/1: the quotient with more votes goes first.
        {"cocientes iguales: más votos", {{2, 3000}, {1, 6000}}, 2, {{1, 2}, {2, 0}}},
        {"cocientes iguales: más votos, aunque su código sea mayor", {{1, 3000}, {2, 6000}}, 2, {{1, 0}, {2, 2}}},
        {"mismos votos: el código menor", {{7, 1000}, {3, 1000}}, 1, {{3, 1}, {7, 0}}},
        // 210002/21 = 10000.095... is below 100001/10 = 10000.1, though both show 10000,10.
        {"cocientes que dos decimales no distinguen", {{1, 100001}, {2, 210002}}, 30, {{1, 10}, {2, 20}}},
        {"ningún escaño", {{1, 500}, {2, 400}}, 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::vector<Cociente> tabla = CalculaTablaCocientes(c.entrantes, c.escanos);
        // One row per candidature and per divisor from 1 to escanos, whether or not it wins a
        // seat; 0 seats gives no rows.
        EXPECT_EQ(tabla.size(), c.entrantes.size() * static_cast<size_t>(c.escanos));
        EXPECT_EQ(Escanos(tabla), c.esperado);
    }
}

TEST(TablaCocientes, UnaFilaPorDivisorEnElOrdenDado) {
    // Rows come entrant by entrant in the order given, with divisors ascending within each. votos
    // holds the entrant's votes, not the quotient.
    const std::vector<Cociente> tabla = CalculaTablaCocientes({{5, 900}, {2, 400}}, 3);
    struct Fila {
        qint64 codpar, divisor, votos;
        bool marcado;
    };
    // 900, 450 and 400 take the three seats; 300 does not.
    const Fila esperadas[] = {
        {5, 1, 900, true}, {5, 2, 900, true},  {5, 3, 900, false},
        {2, 1, 400, true}, {2, 2, 400, false}, {2, 3, 400, false},
    };
    ASSERT_EQ(tabla.size(), std::size(esperadas));
    for (size_t i = 0; i < tabla.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabla[i].codpar, esperadas[i].codpar);
        EXPECT_EQ(tabla[i].divisor, esperadas[i].divisor);
        EXPECT_EQ(tabla[i].votos, esperadas[i].votos);
        EXPECT_EQ(tabla[i].marcado, esperadas[i].marcado);
    }
    // No entrants means no rows, whatever the seat count.
    EXPECT_TRUE(CalculaTablaCocientes({}, 5).empty());
}

}  // namespace
