// Result data queries: common figures and candidature votes per level, candidature lists.
#include "database/Internos.h"
#include "database/clsBaseDatos.h"

using namespace bd_interno;
using platform::DbError;
using platform::Parametros;

namespace {

// Tables of a level: 0 polling station, 1 municipality, 2 and 3 totals.
QString TablaComunes(int nivel) {
    // Levels 2 and 3 share JTOTCO, so the table alone does not tell them apart; callers separate
    // them through the DISELE and COMARC conditions. Any other level throws DbError with
    // kArgumentoNoValido before any SQL is built.
    switch (nivel) {
        case 0: return QStringLiteral("JMESCO");
        case 1: return QStringLiteral("JMUNCO");
        case 2:
        case 3: return QStringLiteral("JTOTCO");
        default: throw DbError(kArgumentoNoValido, QStringLiteral("Nivel no válido: %1").arg(nivel));
    }
}

// Keeps the same level-to-table mapping as TablaComunes but for the per-candidature vote tables,
// so a common-figures query and a votes query at one level read matching rows.
QString TablaVotos(int nivel) {
    switch (nivel) {
        case 0: return QStringLiteral("JMESPA");
        case 1: return QStringLiteral("JMUNPA");
        case 2:
        case 3: return QStringLiteral("JTOTPA");
        default: throw DbError(kArgumentoNoValido, QStringLiteral("Nivel no válido: %1").arg(nivel));
    }
}

// The station key conditions that apply when given (a code not 0, a text not empty).
void CondicionesDeClave(const QString& prefijo, int CODMUN, int DISMUN, const QString& CODSEC, const QString& CODMES,
                        QString& sql, Parametros& p) {
    // A zero code or an empty text means the key is not filtered, so each omitted key widens the
    // match. Each appended "?" is paired with a push_back in the same order, so sql and p must
    // grow together. Example: CODMUN 5, DISMUN 0, CODSEC "A", CODMES "" appends " AND CODMUN = ?
    // AND CODSEC = ?" and pushes 5 then "A".
    if (CODMUN != 0) {
        sql += QStringLiteral(" AND %1CODMUN = ?").arg(prefijo);
        p.push_back(CODMUN);
    }
    if (DISMUN != 0) {
        sql += QStringLiteral(" AND %1DISMUN = ?").arg(prefijo);
        p.push_back(DISMUN);
    }
    if (!CODSEC.isEmpty()) {
        sql += QStringLiteral(" AND %1CODSEC = ?").arg(prefijo);
        p.push_back(CODSEC);
    }
    if (!CODMES.isEmpty()) {
        sql += QStringLiteral(" AND %1CODMES = ?").arg(prefijo);
        p.push_back(CODMES);
    }
}

// The votes of every candidature of a level, with the candidature's acronym and name and,
// where candidates are voted by name, the candidate's name; without the order.
void ConsultaCandidaturas(int nivel, int TIPELE, int DISELE, int CODMUN, int DISMUN, const QString& CODSEC,
                          const QString& CODMES, int yTipoMun, int provincia, bool conComarca, int comarca,
                          QString& sql, Parametros& p) {
    // The table is resolved first, so an invalid level throws before sql or p are touched.
    const QString tabla = TablaVotos(nivel);
    sql = QStringLiteral("SELECT t1.*, t2.SIGLAS AS SIGLAS, t2.NOMBRE AS NOMBRE");
    // The candidate-name subquery is added for TIPELE 3, and for TIPELE 4 only when yTipoMun is
    // not 0. Its "?" sits in the select list, ahead of every placeholder in FROM and WHERE, so
    // DISELE must be pushed here first or every later binding would shift.
    if (TIPELE == 3 || (TIPELE == 4 && yTipoMun != 0)) {
        sql += QStringLiteral(
            ", (SELECT NOMBRE FROM JCANDI t3 WHERE t3.TIPELE = t1.TIPELE AND t3.CODPRO = t1.CODPRO"
            " AND t3.CODPAR = t1.CODPAR AND t3.ORDCAN = t1.ORDCAN AND t3.DISELE = ?) AS CANDIDATO");
        p.push_back(DISELE);
    }
    // This is an inner join on CODPAR, so a vote row with no JPARTI entry is not returned. The
    // next two pushes bind TIPELE and provincia in that order.
    sql += QStringLiteral(" FROM %1 t1, JPARTI t2 WHERE t1.CODPAR = t2.CODPAR AND t1.TIPELE = ? AND t1.CODPRO = ?")
               .arg(tabla);
    p.push_back(TIPELE);
    p.push_back(provincia);
    // Only the totals levels filter by DISELE and, when asked, by COMARC; at levels 0 and 1 the
    // station and municipality keys narrow the rows instead.
    if (nivel >= 2) {
        sql += QStringLiteral(" AND t1.DISELE = ?");
        p.push_back(DISELE);
        if (conComarca) {
            sql += QStringLiteral(" AND t1.COMARC = ?");
            p.push_back(comarca);
        }
    }
    // Key conditions come last, and the callers then append their ORDER BY after them.
    CondicionesDeClave(QStringLiteral("t1."), CODMUN, DISMUN, CODSEC, CODMES, sql, p);
}

// Seats first, then votes, with party code and candidate order as tie-breakers so that equal
// results always come out in the same order.
const QString kPorEscanosYVotos =
    QStringLiteral(" ORDER BY t1.CANPAR DESC, t1.VOTPAR DESC, t1.CODPAR ASC, t1.ORDCAN ASC");

}  // namespace

Recordset clsBaseDatos::DameDatosComunes(int Nivel, int TIPELE, int DISELE, int CODMUN, int DISMUN,
                                         const QString& CODSEC, const QString& CODMES) {
    return Frontera(*this, QStringLiteral("18-DDC"), true, [&] {
        Recordset rs;
        EnsureAbierta();
        // Provincia is the object's current province and is always bound as the second parameter.
        QString sql = QStringLiteral("SELECT * FROM %1 WHERE TIPELE = ? AND CODPRO = ?").arg(TablaComunes(Nivel));
        Parametros p{TIPELE, Provincia};
        // At level 2 or 3 the DISELE condition is added before the optional COMARC condition,
        // matching the order of the pushes.
        if (Nivel >= 2) {
            sql += QStringLiteral(" AND DISELE = ?");
            p.push_back(DISELE);
            // The region's totals (province 99) have no comarca.
            if (Provincia != 99) {
                sql += QStringLiteral(" AND COMARC = ?");
                p.push_back(Comarca);
            }
        }
        // No prefix is needed because this query reads a single table.
        CondicionesDeClave(QString(), CODMUN, DISMUN, CODSEC, CODMES, sql, p);
        rs = db_->OpenRecordset(sql, TipoRecordset::ForwardOnly, p);
        // A query that finds no rows gives back a reset Recordset rather than an empty one, so
        // callers must check for null.
        if (rs->EOF_()) rs.reset();
        return rs;
    });
}

Recordset clsBaseDatos::DameDatosCandidaturas(int nNivel, int TIPELE, int DISELE, int CODMUN, int DISMUN,
                                              const QString& CODSEC, const QString& CODMES, int OrdenPresentacion,
                                              int yTipoMun, int OrderPartidos) {
    return Frontera(*this, QStringLiteral("24-DDC"), true, [&] {
        Recordset rs;
        EnsureAbierta();
        QString sql;
        Parametros p;
        // conComarca is always true here, so at levels 2 and 3 the COMARC condition is added even
        // when Provincia is 99, unlike in DameDatosComunes.
        ConsultaCandidaturas(nNivel, TIPELE, DISELE, CODMUN, DISMUN, CODSEC, CODMES, yTipoMun, Provincia, true, Comarca,
                             sql, p);
        // Level 0 is always ordered by ORDPRE, whatever the flags say. At other levels
        // OrdenPresentacion wins over OrderPartidos. Example: nNivel 1, OrdenPresentacion 0,
        // OrderPartidos 1 gives ORDER BY t1.CODPAR ASC.
        if (nNivel == 0)
            sql += QStringLiteral(" ORDER BY t1.ORDPRE");
        else if (OrdenPresentacion != 0)
            sql += QStringLiteral(" ORDER BY t1.ORDPRE ASC");
        else if (OrderPartidos != 0)
            sql += QStringLiteral(" ORDER BY t1.CODPAR ASC");
        else
            sql += kPorEscanosYVotos;
        rs = db_->OpenRecordset(sql, TipoRecordset::Dynaset, p);
        if (rs->EOF_()) rs.reset();
        return rs;
    });
}

Recordset clsBaseDatos::DameDatosCandidaturasEsc(int Nivel, int TIPELE, int DISELE, int CODMUN, int DISMUN,
                                                 const QString& CODSEC, const QString& CODMES, int OrdenPresentacion,
                                                 int yTipoMun, int /*OrderPartidos*/) {
    return Frontera(*this, QStringLiteral("25-DDCE"), true, [&] {
        Recordset rs;
        EnsureAbierta();
        QString sql;
        Parametros p;
        // The COMARC condition is applied only outside province 99, the same rule DameDatosComunes
        // follows; the last parameter is ignored.
        ConsultaCandidaturas(Nivel, TIPELE, DISELE, CODMUN, DISMUN, CODSEC, CODMES, yTipoMun, Provincia,
                             Provincia != 99, Comarca, sql, p);
        // OrdenPresentacion is checked first here, even at level 0. Without it, level 0 is ordered
        // by votes alone, without CANPAR, while other levels use the seats-and-votes order.
        if (OrdenPresentacion != 0)
            sql += QStringLiteral(" ORDER BY t1.ORDPRE ASC");
        else if (Nivel != 0)
            sql += kPorEscanosYVotos;
        else
            sql += QStringLiteral(" ORDER BY t1.VOTPAR DESC, t1.CODPAR ASC, t1.ORDCAN ASC");
        rs = db_->OpenRecordset(sql, TipoRecordset::Dynaset, p);
        if (rs->EOF_()) rs.reset();
        return rs;
    });
}

Recordset clsBaseDatos::DameCandidatosElectosPartido(int nTipEle, int nDisEle, int nCodMun, int nCodPar, int nNumCand) {
    Recordset rs;
    // The numbered placeholders ?1 to ?6 are each reused in the outer query and the subquery, so
    // six values are enough. Example: nNumCand 2 with ORDCAN 1, 2, 2, 3 gives counts 0, 1, 1, 3,
    // so the rows 1, 2, 2 are kept. Unlike the other lists, an empty result is returned as opened,
    // not reset.
    Intentar([&] {
        EnsureAbierta();
        // The first nNumCand by candidate order, and any candidate tied with the last of them.
        rs = db_->OpenRecordset(
            QStringLiteral("SELECT * FROM JCANDI WHERE TIPELE = ?1 AND CODPRO = ?2 AND DISELE = ?3 AND CODMUN = ?4"
                           " AND CODPAR = ?5 AND (SELECT Count(*) FROM JCANDI c WHERE c.TIPELE = ?1 AND c.CODPRO = ?2"
                           " AND c.DISELE = ?3 AND c.CODMUN = ?4 AND c.CODPAR = ?5 AND c.ORDCAN < JCANDI.ORDCAN) < ?6"
                           " ORDER BY ORDCAN ASC"),
            TipoRecordset::ForwardOnly, {nTipEle, Provincia, nDisEle, nCodMun, nCodPar, nNumCand});
    });
    return rs;
}

Recordset clsBaseDatos::DameListaPartidos(int nTipEle) {
    Recordset rs;
    Intentar([&] {
        EnsureAbierta();
        // Grouping by CODPAR gives one row per party that has totals for the election type; Max
        // picks a single acronym per party. The sort needs the ESCRUTINIO collation to be
        // available on the connection, otherwise the query fails.
        rs = db_->OpenRecordset(QStringLiteral("SELECT JPARTI.CODPAR, Max(JPARTI.SIGLAS) AS MAXSIGLAS"
                                               " FROM JTOTPA, JPARTI WHERE JTOTPA.CODPAR = JPARTI.CODPAR"
                                               " AND JTOTPA.TIPELE = ? GROUP BY JPARTI.CODPAR"
                                               " ORDER BY MAXSIGLAS COLLATE ESCRUTINIO, JPARTI.CODPAR"),
                                TipoRecordset::ForwardOnly, {nTipEle});
        if (rs->EOF_()) rs.reset();
    });
    return rs;
}

Recordset clsBaseDatos::DameListaPartidosMuni(int nTipEle) {
    Recordset rs;
    Intentar([&] {
        EnsureAbierta();
        QString sql = QStringLiteral(
            "SELECT JPARTI.CODPAR, Max(JPARTI.SIGLAS) AS MAXSIGLAS"
            " FROM JMUNPA, JPARTI WHERE JMUNPA.CODPAR = JPARTI.CODPAR AND JMUNPA.TIPELE = ?");
        Parametros p{nTipEle};
        // A Provincia of 0 lists parties from every province.
        if (Provincia != 0) {
            sql += QStringLiteral(" AND JMUNPA.CODPRO = ?");
            p.push_back(Provincia);
        }
        sql += QStringLiteral(" GROUP BY JPARTI.CODPAR ORDER BY MAXSIGLAS COLLATE ESCRUTINIO, JPARTI.CODPAR");
        rs = db_->OpenRecordset(sql, TipoRecordset::ForwardOnly, p);
        if (rs->EOF_()) rs.reset();
    });
    return rs;
}

QString clsBaseDatos::DameNombreSiglasPartido(int nCodPar, const QString& sReturn) {
    // This method is not wrapped in Intentar, so any database error reaches the caller. No row
    // gives an empty string.
    EnsureAbierta();
    auto rs = db_->OpenRecordset(QStringLiteral("SELECT * FROM JPARTI WHERE CODPAR = ?"), TipoRecordset::ForwardOnly,
                                 {nCodPar});
    if (rs->EOF_()) return QString();
    // Only "N" selects the name; any other sReturn gives the acronym. Both are trimmed.
    return (sReturn == QLatin1String("N") ? rs->Text(QStringLiteral("NOMBRE")) : rs->Text(QStringLiteral("SIGLAS")))
        .trimmed();
}

Recordset clsBaseDatos::DameListaCandSenado(int /*TIPELE*/) {
    Recordset rs;
    Intentar([&] {
        EnsureAbierta();
        // The argument is ignored and TIPELE 3 is fixed. Candidate names are exposed under the
        // alias MAXSIGLAS, the same column name the party lists use.
        rs = db_->OpenRecordset(QStringLiteral("SELECT TIPELE, CODPAR, ORDCAN, NOMBRE AS MAXSIGLAS FROM JCANDI"
                                               " WHERE TIPELE = 3 ORDER BY NOMBRE"),
                                TipoRecordset::ForwardOnly);
        if (rs->EOF_()) rs.reset();
    });
    return rs;
}

int clsBaseDatos::DameNumeroCandidatosEleccion(int nTipEle, int nDisEle) {
    QString tabla;
    // Type 3 counts candidates in JCANDI, and types 2, 5, 6 and 7 count candidature rows in
    // JTOTPA. Any other type returns 0 without touching the database.
    switch (nTipEle) {
        case 3: tabla = QStringLiteral("JCANDI"); break;
        case 2:
        case 5:
        case 6:
        case 7: tabla = QStringLiteral("JTOTPA"); break;
        default: return 0;
    }
    int n = 0;
    Intentar([&] {
        EnsureAbierta();
        QString sql = QStringLiteral("SELECT Count(*) AS CUENTA FROM %1 WHERE TIPELE = ?").arg(tabla);
        Parametros p{nTipEle};
        // The province filter is skipped for Provincia 0, but DISELE is always filtered.
        if (Provincia != 0) {
            sql += QStringLiteral(" AND CODPRO = ?");
            p.push_back(Provincia);
        }
        sql += QStringLiteral(" AND DISELE = ?");
        p.push_back(nDisEle);
        auto rs = db_->OpenRecordset(sql, TipoRecordset::Snapshot, p);
        // Count(*) always yields exactly one row, so no empty-result check is needed.
        n = static_cast<int>(rs->Int(QStringLiteral("CUENTA")));
    });
    return n;
}
