// The consultation by criteria over the polling stations of one election and constituency:
// what the consultation screen asks and what the database class answers.
#pragma once

#include <QString>

#include <array>
#include <vector>

namespace consulta {

// Conditions 0 and 1 are the shares of candidatures 1 and 2; 2 to 4 the census figures
// (CENELE, CERTIF, CERCOR); 5 to 10 turnout, electors' and observers' votes, abstention,
// blank and null shares.
constexpr int kCondiciones = 11;
// Rows handed back at most; the count covers every match.
constexpr int kMaxFilas = 200;

// Operators by their position in the operator lists; position 0 is no condition.
constexpr const char* kOperadores[] = {" ", "=", "<>", ">", ">=", "<", "<="};
constexpr int kNumOperadores = 7;

// Conditions 2, 3 and 4 give whole numbers; the others percentages.
constexpr bool EsColumnaCenso(int k) { return k >= 2 && k <= 4; }

struct Condicion {
    int nOperador = 0;  // position in kOperadores
    long nValor = 0;
    bool bVerValor = false;  // the value becomes a column of the result
};

struct Criterios {
    int nTipEle = 0;
    int nDisEle = 0;
    QString sMunicipio;  // name pattern, "*" and "?" wildcards; empty: any
    QString sDistrito;   // empty: any
    QString sSeccion;    // section pattern; empty: any
    QString sMesa;       // letter; empty: any
    // Candidature codes; 0 when the candidature is not chosen.
    int nCodPar1 = 0;
    int nCodPar2 = 0;
    std::array<Condicion, kCondiciones> aCondiciones{};
};

struct Fila {
    QString NomMun;  // trimmed
    QString CodMun, DisMun, CodSec, CodMes;
    std::vector<double> aValores;  // one per value column
};

struct Resultado {
    int nRegistros = 0;          // every match
    std::vector<Fila> aFilas;    // the first kMaxFilas, in order of name and key
    std::vector<int> aColumnas;  // the condition of each value column, in order
};

}  // namespace consulta
