// Board records (JACTA, JACTAEPI, JMIEMBROSACTA) and polling-station observations.
#include "database/Internos.h"
#include "database/TransaccionPropia.h"
#include "database/clsBaseDatos.h"

#include <QStringList>

#include <utility>

using namespace bd_interno;
using platform::DbError;
using platform::Parametros;

namespace {

// The key of one board record: four placeholders bound in the order TIPELE, DISELE, CODMUN,
// TIPACTA, which every query here that appends it keeps.
const QString kClaveActa = QStringLiteral("TIPELE = ? AND DISELE = ? AND CODMUN = ? AND TIPACTA = ?");

}  // namespace

Recordset clsBaseDatos::DameDatosActa(int nTipEle, int nDisEle, int nCodMun, int nTipActa) {
    return Frontera(*this, QStringLiteral("21-DDA"), true, [&] {
        EnsureAbierta();
        return db_->OpenRecordset(QStringLiteral("SELECT * FROM JACTA WHERE ") + kClaveActa, TipoRecordset::ForwardOnly,
                                  {nTipEle, nDisEle, nCodMun, nTipActa});
    });
}

Recordset clsBaseDatos::DameMiembrosActa(int nTipEle, int nDisEle, int nCodMun, int nTipActa) {
    return Frontera(*this, QStringLiteral("22-DMA"), true, [&] {
        EnsureAbierta();
        return db_->OpenRecordset(QStringLiteral("SELECT * FROM JMIEMBROSACTA WHERE ") + kClaveActa,
                                  TipoRecordset::ForwardOnly, {nTipEle, nDisEle, nCodMun, nTipActa});
    });
}

Recordset clsBaseDatos::DameEpigrafes(int nCodCom, int nTipEle, int nCodActa, int nCodIdiom) {
    return Frontera(*this, QStringLiteral("21-DDA"), true, [&] {
        EnsureAbierta();
        // The WHERE fixes CODCOM, TIPELE, CODACTA and COD_IDIOM, so the ORDER BY in effect sorts
        // the headings by COD_FOR alone.
        return db_->OpenRecordset(
            QStringLiteral("SELECT * FROM JACTAEPI WHERE CODCOM = ? AND TIPELE = ? AND CODACTA = ?"
                           " AND COD_IDIOM = ? ORDER BY CODCOM, TIPELE, CODACTA, COD_IDIOM, COD_FOR"),
            TipoRecordset::ForwardOnly, {nCodCom, nTipEle, nCodActa, nCodIdiom});
    });
}

QString clsBaseDatos::DameMiembroDelActa(int nTipEle, int nTipAct, int nDisEle, int nCodMun, int nTipMie, int nOrden) {
    return Frontera(*this, QStringLiteral("23-DMDA"), false, [&] {
        QString nombre;
        EnsureAbierta();
        // The member itself; else the same role and order in another record of the election;
        // else in a record of any election.
        const std::pair<QString, Parametros> intentos[] = {
            {QStringLiteral("SELECT * FROM JMIEMBROSACTA WHERE TIPELE = ? AND TIPACTA = ? AND DISELE = ?"
                            " AND CODMUN = ? AND TIPMIEMBRO = ? AND ORDEN = ?"),
             {nTipEle, nTipAct, nDisEle, nCodMun, nTipMie, nOrden}},
            {QStringLiteral("SELECT * FROM JMIEMBROSACTA WHERE TIPELE = ? AND TIPMIEMBRO = ? AND ORDEN = ?"
                            " ORDER BY TIPACTA ASC, DISELE ASC, CODMUN ASC"),
             {nTipEle, nTipMie, nOrden}},
            {QStringLiteral("SELECT * FROM JMIEMBROSACTA WHERE TIPMIEMBRO = ? AND ORDEN = ?"
                            " ORDER BY TIPELE ASC, TIPACTA ASC, DISELE ASC, CODMUN ASC"),
             {nTipMie, nOrden}},
        };
        // The attempts run from the narrowest to the widest and the first that finds a row wins;
        // only its first row is read, so the ORDER BY of the wider attempts picks which other
        // record lends the name: lowest TIPACTA, then DISELE, then CODMUN (and TIPELE first in the
        // third).
        for (const auto& [sql, p] : intentos) {
            auto rs = db_->OpenRecordset(sql, TipoRecordset::ForwardOnly, p);
            if (!rs->EOF_()) {
                nombre = rs->Text(QStringLiteral("NOMBRE"));
                return nombre;
            }
        }
        // No attempt found a row: the name stays empty.
        return nombre;
    });
}

Recordset clsBaseDatos::DameObservMesa(int nTipEle, int /*nDisEle*/, int nCodMun, int nDisMun, const QString& sCodSec,
                                       const QString& sCodMes) {
    return Frontera(*this, QStringLiteral("18-DOM"), true, [&] {
        Recordset rs;
        EnsureAbierta();
        // The province is not a parameter: the query binds Provincia, the province currently
        // chosen on this object.
        rs =
            db_->OpenRecordset(QStringLiteral("SELECT * FROM OBSERV_MESA WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ?"
                                              " AND DISMUN = ? AND CODSEC = ? AND CODMES = ?"),
                               TipoRecordset::ForwardOnly, {nTipEle, Provincia, nCodMun, nDisMun, sCodSec, sCodMes});
        // An empty result becomes nullptr, so callers test the pointer and not EOF_.
        if (rs->EOF_()) rs.reset();
        return rs;
    });
}

Recordset clsBaseDatos::DameObservMesaTot(int nTipEle) {
    return Frontera(*this, QStringLiteral("18-DOMT"), true, [&] {
        Recordset rs;
        EnsureAbierta();
        // By the date and then the hour the texts stand for: "9/05/2011" and "09-05-2011" are
        // the same day, "9:30" comes before "10:00".
        rs = db_->OpenRecordset(
            QStringLiteral("SELECT * FROM OBSERV_MESA WHERE TIPELE = ? AND CODPRO = ? ORDER BY TIPELE,"
                           " fecha_orden(replace(replace(trim(FECHA), '-', '/'), '.', '/')),"
                           " CAST(trim(HORA) AS INTEGER),"
                           " CAST(substr(trim(HORA), instr(trim(HORA), ':') + 1) AS INTEGER)"),
            TipoRecordset::ForwardOnly, {nTipEle, Provincia});
        // As in DameObservMesa, no observation of this election in the chosen province gives
        // nullptr.
        if (rs->EOF_()) rs.reset();
        return rs;
    });
}

bool clsBaseDatos::GrabarObservMesa(int nTipEle, int nCodMun, int nDisMun, const QString& sCodSec,
                                    const QString& sCodMes, const QString& sMaquina, const QString& sFecha,
                                    const QString& sHora, const QString& sObservacion, std::optional<DbError>* causa) {
    const auto escribir = [&] {
        // The six key values are bound once and reused by both statements, so the update and the
        // insert always address the same station.
        const Parametros clave{nTipEle, Provincia, nCodMun, nDisMun, sCodSec, sCodMes};
        Parametros p{sFecha, sHora, sObservacion};
        // The three new texts come first, then the key, matching the SET placeholders followed by
        // the WHERE placeholders.
        p.insert(p.end(), clave.begin(), clave.end());
        // The insert runs only when the update changed no row, so an existing row's MAQUINA is
        // never rewritten.
        if (db_->Execute(QStringLiteral("UPDATE OBSERV_MESA SET FECHA = ?, HORA = ?, OBSERVACION = ? WHERE TIPELE = ?"
                                        " AND CODPRO = ? AND CODMUN = ? AND DISMUN = ? AND CODSEC = ? AND CODMES = ?"),
                         p) > 0)
            return;
        Parametros fila = clave;
        // The insert's values follow its column list: the six key values, then the computer, date,
        // hour and text.
        fila.insert(fila.end(), {sMaquina, sFecha, sHora, sObservacion});
        db_->Execute(QStringLiteral("INSERT INTO OBSERV_MESA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, MAQUINA,"
                                    " FECHA, HORA, OBSERVACION) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     fila);
    };
    // Both statements run inside EnTransaccion, which receives causa for the failure.
    return EnTransaccion(*this, escribir, causa);
}

bool clsBaseDatos::GrabarMiembrosDelActa(int TIPELE, int DISELE, int CODMUN, int tipacta,
                                         const std::vector<int>& TipMiembros, const std::vector<int>& Orden,
                                         const std::vector<QString>& NOMBRE, std::optional<DbError>* causa) {
    const auto escribir = [&] {
        // The record's members are deleted before the new ones go in; with an empty TipMiembros
        // the record is simply left with no members.
        db_->Execute(QStringLiteral("DELETE FROM JMIEMBROSACTA WHERE ") + kClaveActa,
                     {TIPELE, DISELE, CODMUN, tipacta});
        // TipMiembros sets the count, and Orden and NOMBRE must be at least as long. For example,
        // three roles with two names throws at i = 2 after two inserts, and because the whole
        // write runs in one transaction the deletion and those inserts are undone with it.
        for (size_t i = 0; i < TipMiembros.size(); ++i) {
            if (i >= Orden.size() || i >= NOMBRE.size())
                throw DbError(kSubindiceFueraDeIntervalo, QStringLiteral("Subíndice fuera del intervalo"));
            db_->Execute(QStringLiteral("INSERT INTO JMIEMBROSACTA (TIPELE, DISELE, CODMUN, TIPACTA, TIPMIEMBRO, ORDEN,"
                                        " NOMBRE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {TIPELE, DISELE, CODMUN, tipacta, TipMiembros[i], Orden[i], NOMBRE[i]});
        }
    };
    return EnTransaccion(*this, escribir, causa);
}

bool clsBaseDatos::GrabarDatosDelActa(int TIPELE, int DISELE, int CODMUN, int tipacta, const QString& Provincia,
                                      const QString& Hora, const QString& Dia, const QString& Mes, const QString& Anio,
                                      const QString& Hora2, const QString& Dia2, const QString& Mes2,
                                      const QString& Anio2, const QString& Reclamaciones, const QString& Recursos,
                                      const QString& Incidencias, const QString& IncidenciasSesion,
                                      const QString& Resultados, std::optional<DbError>* causa) {
    // The province text and the hour are always written; an empty text leaves any other column.
    QStringList columnas{QStringLiteral("Provincia"), QStringLiteral("Hora")};
    // Each column pushed onto columnas has its value pushed onto valores at the same position, so
    // the placeholders built below line up with the bound values.
    Parametros valores{Provincia, Hora};
    // Two column names carry a non-ASCII letter, so the names are read as UTF-8 and then quoted by
    // CitarIdentificador before they reach the SQL.
    const std::pair<const char*, const QString*> opcionales[] = {
        {"Dia", &Dia},
        {"Mes", &Mes},
        {"Año", &Anio},
        {"Hora2", &Hora2},
        {"Dia2", &Dia2},
        {"Mes2", &Mes2},
        {"Año2", &Anio2},
        {"Reclamaciones", &Reclamaciones},
        {"Recursos", &Recursos},
        {"Incidencias", &Incidencias},
        {"IncidenciasSesion", &IncidenciasSesion},
        {"Resultados", &Resultados},
    };
    // For example, with only Dia and Resultados filled in, the columns are Provincia, Hora, Dia
    // and Resultados, with four values in that order.
    for (const auto& [columna, valor] : opcionales) {
        if (valor->isEmpty()) continue;
        columnas << QString::fromUtf8(columna);
        valores.push_back(*valor);
    }
    const Parametros clave{TIPELE, DISELE, CODMUN, tipacta};

    const auto escribir = [&] {
        // Only the key's first row (lowest rowid) is written to; any other rows with the same key
        // keep their values.
        const QVariant primera = db_->Scalar(
            QStringLiteral("SELECT rowid FROM JACTA WHERE ") + kClaveActa + QStringLiteral(" ORDER BY rowid LIMIT 1"),
            clave);
        if (primera.isNull()) {
            // A record without its row gets one, so that what the board typed is kept.
            QStringList nombres, marcas;
            for (const QString& c : columnas) {
                nombres << platform::CitarIdentificador(c);
                marcas << QStringLiteral("?");
            }
            Parametros p = clave;
            p.insert(p.end(), valores.begin(), valores.end());
            db_->Execute(
                QStringLiteral("INSERT INTO JACTA (TIPELE, DISELE, CODMUN, TIPACTA, %1) VALUES (?, ?, ?, ?, %2)")
                    .arg(nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                p);
            return;
        }
        QStringList asignaciones;
        for (const QString& c : columnas) asignaciones << platform::CitarIdentificador(c) + QStringLiteral(" = ?");
        // The values come first and the rowid last, matching the SET placeholders followed by the
        // WHERE placeholder.
        Parametros p = valores;
        p.push_back(primera);
        db_->Execute(QStringLiteral("UPDATE JACTA SET %1 WHERE rowid = ?").arg(asignaciones.join(QStringLiteral(", "))),
                     p);
    };
    // The lookup and the single write share one transaction, so no other write to the record can
    // come between choosing the row and changing it.
    return EnTransaccion(*this, escribir, causa);
}
