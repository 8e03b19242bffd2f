// Election and territory lists.
#include "database/Internos.h"
#include "database/clsBaseDatos.h"

using namespace bd_interno;

Recordset clsBaseDatos::DameListaDeElecciones() {
    Recordset rs;
    auto fallo = Intentar([&] {
        EnsureAbierta();
        rs = db_->OpenRecordset(QStringLiteral("SELECT TIPELE FROM JCONTR WHERE CODPRO = ? ORDER BY TIPELE"),
                                TipoRecordset::ForwardOnly, {Provincia});
    });
    if (fallo) MostrarErrorAccesoDatos(fallo->numero(), fallo->descripcion(), QStringLiteral("10-DLE"), true);
    return rs;
}

Recordset clsBaseDatos::DameListaDeCircunscripciones(int nTipEle) {
    Recordset rs;
    auto fallo = Intentar([&] {
        EnsureAbierta();
        rs = db_->OpenRecordset(QStringLiteral("SELECT CODPRO, DISELE, NOMTOT FROM JTOTCO "
                                               "WHERE TIPELE = ? AND CODPRO = ? AND COMARC = ? ORDER BY DISELE"),
                                TipoRecordset::Snapshot, {nTipEle, Provincia, Comarca});
    });
    if (fallo) MostrarErrorAccesoDatos(fallo->numero(), fallo->descripcion(), QStringLiteral("11-DLC"), true);
    return rs;
}
