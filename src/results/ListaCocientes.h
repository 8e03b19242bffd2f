// The quotients of a constituency (or municipality) as the quotient screen and the tie screen
// read them: in the order of the seats, the selected ones first, with the tie for the last seat.
#pragma once

#include "database/Empate.h"

#include <QString>

#include <vector>

namespace resultados {

struct CocienteLeido {
    int nCodPar = 0;
    QString sSiglas;
    QString sNombre;
    int nIdCociente = 0;
    double nValor = 0;
    qint64 nVotPar = 0;
    bool bSeleccionado = false;
};

// The quotient list of the current province; empty when it cannot be read.
std::vector<CocienteLeido> LeerCocientes(int nTipEle, int nCodMun, int nDisEle);

// The holder of the last seat and the quotients tied with it, by the database's own test.
escanos::Empate EmpateDe(const std::vector<CocienteLeido>& cocientes);

}  // namespace resultados
