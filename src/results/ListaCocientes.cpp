/*
 * Reads a quotient list from the database into plain records and turns those records into the rows
 * that the tie search works on.
 */
#include "results/ListaCocientes.h"

#include "database/clsBaseDatos.h"
#include "shell/servicios/Globales.h"

#include <exception>

namespace resultados {

std::vector<CocienteLeido> LeerCocientes(int nTipEle, int nCodMun, int nDisEle) {
    std::vector<CocienteLeido> r;
    try {
        Recordset rs = App().oBaseDatos->DameListaCocientes(nTipEle, nCodMun, nDisEle, false);
        // A null recordset gives an empty list, the same as a list with no rows.
        if (!rs) return r;
        for (; !rs->EOF_(); rs->MoveNext()) {
            CocienteLeido c;
            c.nCodPar = static_cast<int>(rs->Int(QStringLiteral("CODPAR")));
            c.sSiglas = rs->Text(QStringLiteral("SIGLAS")).trimmed();
            c.sNombre = rs->Text(QStringLiteral("NOMBRE")).trimmed();
            c.nIdCociente = static_cast<int>(rs->Int(QStringLiteral("IDCOCIENTE")));
            c.nValor = rs->Real(QStringLiteral("VALOR"));
            c.nVotPar = rs->Int(QStringLiteral("VOTPAR"));
            // Only a stored -1 counts as selected; any other value, 1 included, reads as not
            // selected.
            c.bSeleccionado = rs->Int(QStringLiteral("SELECCIONADO")) == -1;
            r.push_back(c);
        }
    } catch (const std::exception&) {
        // A list that cannot be read shows as an empty one.
        r.clear();
    }
    return r;
}

escanos::Empate EmpateDe(const std::vector<CocienteLeido>& cocientes) {
    std::vector<escanos::FilaCociente> filas;
    filas.reserve(cocientes.size());
    // Only the party code, quotient id, party votes and selection pass to the tie search; the
    // names and the quotient value are not used in deciding a tie.
    for (const CocienteLeido& c : cocientes) filas.push_back({c.nCodPar, c.nIdCociente, c.nVotPar, c.bSeleccionado});
    return escanos::BuscaEmpate(filas);
}

}  // namespace resultados
