// Queries of the load of a whole set of result files.
#include "database/Internos.h"
#include "database/clsBaseDatos.h"

#include <QSet>

using namespace bd_interno;

bool clsBaseDatos::HayCocientesMunicipio(int nCodMun) {
    return Frontera(*this, QStringLiteral("33-HCM"), true, [&] {
        EnsureAbierta();
        // Reads INDMUN for the current Provincia and the given municipality code; a missing row or
        // a value other than "s" or "S" gives false.
        auto rs = db_->OpenRecordset(QStringLiteral("SELECT INDMUN FROM JNOMMU WHERE CODPRO = ? AND CODMUN = ?"),
                                     TipoRecordset::Snapshot, {Provincia, nCodMun});
        return !rs->EOF_() && rs->Text("INDMUN").toUpper() == QLatin1String("S");
    });
}

void clsBaseDatos::CreaActasDesdeTotales() {
    Intentar([&] {
        EnsureAbierta();
        // JACTA is filled only when it is empty, so a second call adds nothing and rows already
        // there are left as they are.
        if (!db_->OpenRecordset(QStringLiteral("SELECT 1 FROM JACTA LIMIT 1"), TipoRecordset::Snapshot)->EOF_()) return;
        // One JACTA row is added for each JTOTCO row, in stored order, with TIPACTA and CODMUN
        // both 0.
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

namespace {

// The columns of a record that the board-records screen fills in.
const QStringList kColumnasTecleadas = {"Provincia", "Hora", "Dia", "Mes", "Año", "Hora2", "Dia2", "Mes2", "Año2"};

// The board of JCONTR as the opening reads it: its first group's province and zone (0 without one).
bool JuntaDeJCONTR(platform::Database& db, int& nProvincia, int& nZona) {
    // There is no ORDER BY, so with several groups in JCONTR the one taken is whichever the engine
    // returns first.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT CODCOM, CODPRO, CODZON FROM JCONTR "
                                              "GROUP BY CODCOM, CODPRO, CODZON LIMIT 1"),
                               TipoRecordset::ForwardOnly);
    // When JCONTR is empty, nProvincia and nZona are not written, so the caller's initial values
    // stand.
    if (rs->EOF_()) return false;
    nProvincia = static_cast<int>(rs->Int("CODPRO"));
    nZona = static_cast<int>(rs->Int("CODZON"));
    return true;
}

}  // namespace

clsBaseDatos::ActasTecleadas clsBaseDatos::LeeActasTecleadas() {
    EnsureAbierta();
    ActasTecleadas t;
    // The board is read before the records so that ReponeActasTecleadas can tell whether the
    // reload kept the same province and zone.
    t.bHayJunta = JuntaDeJCONTR(*db_, t.nProvincia, t.nZona);
    QStringList columnas;
    // The nine screen columns are quoted as identifiers, since names such as "Año" are not plain
    // ASCII.
    for (const QString& c : kColumnasTecleadas) columnas << platform::CitarIdentificador(c);
    auto rs = db_->OpenRecordset(
        QStringLiteral("SELECT TIPELE, DISELE, CODMUN, TIPACTA, %1 FROM JACTA ORDER BY rowid").arg(columnas.join(", ")),
        TipoRecordset::ForwardOnly);
    // Each TIPELE|DISELE|CODMUN|TIPACTA key is kept once, from its lowest rowid. This is the same
    // row that ReponeActasTecleadas updates.
    QSet<QString> vistas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        // The screen reads and writes the first row of a key.
        const QString clave = QStringLiteral("%1|%2|%3|%4")
                                  .arg(rs->Text("TIPELE"), rs->Text("DISELE"), rs->Text("CODMUN"), rs->Text("TIPACTA"));
        if (vistas.contains(clave)) continue;
        vistas.insert(clave);
        platform::Parametros fila;
        bool tecleada = false;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            fila.push_back(rs->Field(i));
            // Columns 0 to 3 are the key. A row is kept when any of the nine screen columns from
            // index 4 on is non-null. For example, a row with only Hora set is kept, and a row
            // with all nine null is dropped.
            tecleada |= i >= 4 && !rs->Field(i).isNull();
        }
        if (tecleada) t.filas.push_back(std::move(fila));
    }
    return t;
}

void clsBaseDatos::ReponeActasTecleadas(const ActasTecleadas& antes) {
    EnsureAbierta();
    int nProvincia = 0, nZona = 0;
    const bool hayJunta = JuntaDeJCONTR(*db_, nProvincia, nZona);
    // If either read found no board, or the province or zone differs, the saved records do not
    // belong to this data. JMIEMBROSACTA is emptied and JACTA is left untouched.
    if (!antes.bHayJunta || !hayJunta || antes.nProvincia != nProvincia || antes.nZona != nZona) {
        db_->Execute(QStringLiteral("DELETE FROM JMIEMBROSACTA"));
        return;
    }
    QStringList asignaciones;
    for (const QString& c : kColumnasTecleadas)
        asignaciones << platform::CitarIdentificador(c) + QStringLiteral(" = ?");
    // IS rather than = lets a null key column match a null. The subquery picks the lowest rowid of
    // the key, the same row LeeActasTecleadas kept.
    const QString sql = QStringLiteral(
                            "UPDATE JACTA SET %1 WHERE rowid = (SELECT rowid FROM JACTA WHERE TIPELE IS ? "
                            "AND DISELE IS ? AND CODMUN IS ? AND TIPACTA IS ? ORDER BY rowid LIMIT 1)")
                            .arg(asignaciones.join(QStringLiteral(", ")));
    for (const platform::Parametros& fila : antes.filas) {
        // A saved row is the four key values followed by the nine screen values. The statement
        // binds the nine SET values first and the key after, so the row is rotated:
        // [T,D,C,A,v1..v9] becomes [v1..v9,T,D,C,A].
        platform::Parametros p(fila.begin() + 4, fila.end());
        p.insert(p.end(), fila.begin(), fila.begin() + 4);
        db_->Execute(sql, p);
    }
}

std::vector<clsBaseDatos::ProvinciaCargada> clsBaseDatos::DameProvinciasCargadas() {
    EnsureAbierta();
    std::vector<ProvinciaCargada> provincias;
    // There is one entry per province code in JCONTR, in ascending order. Max picks a single name
    // when the rows of a code differ, and the name is trimmed.
    auto rs = db_->OpenRecordset(
        QStringLiteral("SELECT CODPRO, Max(NOMPRO) AS CNOMPRO FROM JCONTR GROUP BY CODPRO ORDER BY CODPRO"),
        TipoRecordset::ForwardOnly);
    for (; !rs->EOF_(); rs->MoveNext())
        provincias.push_back({static_cast<int>(rs->Int("CODPRO")), rs->Text("CNOMPRO").trimmed()});
    return provincias;
}
