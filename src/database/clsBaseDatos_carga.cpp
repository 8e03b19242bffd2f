// Queries of the load of a whole set of result files.
#include "database/Internos.h"
#include "database/clsBaseDatos.h"

using namespace bd_interno;

bool clsBaseDatos::HayCocientesMunicipio(int nCodMun) {
    return Frontera(QStringLiteral("33-HCM"), true, [&] {
        EnsureAbierta();
        auto rs = db_->OpenRecordset(QStringLiteral("SELECT INDMUN FROM JNOMMU WHERE CODPRO = ? AND CODMUN = ?"),
                                     TipoRecordset::Snapshot, {Provincia, nCodMun});
        return !rs->EOF_() && rs->Text("INDMUN").toUpper() == QLatin1String("S");
    });
}

void clsBaseDatos::CreaActasDesdeTotales() {
    Intentar([&] {
        EnsureAbierta();
        if (!db_->OpenRecordset(QStringLiteral("SELECT 1 FROM JACTA LIMIT 1"), TipoRecordset::Snapshot)->EOF_()) return;
        auto totales = db_->OpenRecordset(QStringLiteral("SELECT TIPELE, DISELE FROM JTOTCO ORDER BY rowid"),
                                          TipoRecordset::Snapshot);
        for (; !totales->EOF_(); totales->MoveNext()) {
            // One row that cannot be added does not stop the others.
            Intentar([&] {
                db_->Execute(QStringLiteral("INSERT INTO JACTA (TIPELE, DISELE, TIPACTA, CODMUN) VALUES (?, ?, 0, 0)"),
                             {totales->Field("TIPELE"), totales->Field("DISELE")});
            });
        }
    });
}
