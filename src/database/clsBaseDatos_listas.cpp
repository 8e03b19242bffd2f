// Election and territory lists.
#include "database/Internos.h"
#include "database/clsBaseDatos.h"
#include "platform/Sistema.h"
#include "shell/servicios/Globales.h"

#include <QStringList>

using namespace bd_interno;
using platform::DbError;
using platform::Parametros;

namespace {

// The codes of a comma-separated list, each bound as a number: the list never becomes SQL.
std::vector<int> CodigosDeLista(const QString& sLista) {
    std::vector<int> codigos;
    const QStringList partes = sLista.split(',');
    for (const QString& parte : partes) {
        bool ok = false;
        int codigo = parte.trimmed().toInt(&ok);
        if (!ok)
            throw DbError(kTiposNoCoinciden, QStringLiteral("La lista de municipios no es válida: \"%1\"").arg(sLista));
        codigos.push_back(codigo);
    }
    return codigos;
}

// A station's moment, its day as "YYYYMMDD" followed by its "HH:MM", inside the window of
// two bounds given as a day "DD/MM/YYYY" and a time; both ends included.
const QString kEnVentana = QStringLiteral(
    " AND fecha_orden(T1.ACTDIA) || T1.ACTHOR >= fecha_orden(?) || ?"
    " AND fecha_orden(T1.ACTDIA) || T1.ACTHOR <= fecha_orden(?) || ?");

}  // namespace

// Election types that have a control row in the current province, in ascending order.
Recordset clsBaseDatos::DameListaDeElecciones() {
    return Frontera(*this, QStringLiteral("10-DLE"), true, [&] {
        EnsureAbierta();
        return db_->OpenRecordset(QStringLiteral("SELECT TIPELE FROM JCONTR WHERE CODPRO = ? ORDER BY TIPELE"),
                                  TipoRecordset::ForwardOnly, {Provincia});
    });
}

// Constituencies of the current province at the current Comarca, one row for each DISELE.
Recordset clsBaseDatos::DameListaDeCircunscripciones(int nTipEle) {
    return Frontera(*this, QStringLiteral("11-DLC"), true, [&] {
        EnsureAbierta();
        return db_->OpenRecordset(QStringLiteral("SELECT CODPRO, DISELE, NOMTOT FROM JTOTCO "
                                                 "WHERE TIPELE = ? AND CODPRO = ? AND COMARC = ? ORDER BY DISELE"),
                                  TipoRecordset::Snapshot, {nTipEle, Provincia, Comarca});
    });
}

// Judicial districts of every province for that election type. There is no province filter.
Recordset clsBaseDatos::DameListaDePJudiciales(int nTipEle) {
    return Frontera(*this, QStringLiteral("12-DLPJ"), true, [&] {
        EnsureAbierta();
        return db_->OpenRecordset(
            QStringLiteral("SELECT CODPRO, PARJUD, NOMTOT FROM JTOTCO WHERE TIPELE = ? ORDER BY PARJUD"),
            TipoRecordset::Snapshot, {nTipEle});
    });
}

// An empty list applies no IN filter, and Comarca 0 applies no comarca filter. ORDEN 'A' places
// the municipalities at home before those abroad ('Z') in either ordering. Any nOrdena other than
// 1 or 2 leaves the rows unordered. UNION drops duplicate rows.
Recordset clsBaseDatos::DameListadeMunicipios(int nTipEle, int nDisEle, int nOrdena, const QString& sListaMunicipios) {
    return Frontera(*this, QStringLiteral("13-DLM"), true, [&] {
        EnsureAbierta();
        std::vector<int> codigos;
        if (!sListaMunicipios.isEmpty()) codigos = CodigosDeLista(sListaMunicipios);

        Parametros p;
        // One selection for the ordinary municipalities (limited to the comarca) and one for
        // the votes from abroad, from 990 up, of the whole province.
        auto seleccion = [&](bool extranjero) {
            QString sql = QStringLiteral(
                              "SELECT T1.CODPRO AS CODPRO, T1.CODMUN AS CODMUN, T2.NOMMUN AS NOMMUN, '%1' AS ORDEN"
                              " FROM JMUNCO T1, JNOMMU T2"
                              " WHERE T1.CODMUN = T2.CODMUN AND T1.CODPRO = T2.CODPRO"
                              " AND T1.TIPELE = ? AND T1.CODPRO = ?")
                              .arg(extranjero ? 'Z' : 'A');
            // Values are pushed as their marks are written, so p follows the text of each
            // selection mark by mark.
            p.push_back(nTipEle);
            p.push_back(Provincia);
            if (!extranjero && Comarca != 0) {
                sql += QStringLiteral(" AND T1.COMARC = ?");
                p.push_back(Comarca);
            }
            if (!codigos.empty()) {
                QStringList marcas;
                for (int codigo : codigos) {
                    marcas << QStringLiteral("?");
                    p.push_back(codigo);
                }
                sql += QStringLiteral(" AND T1.CODMUN IN (") + marcas.join(',') + ')';
            }
            // The unary plus keeps the range off the indexes: carried over the join, it made the
            // engine scan a range of municipalities for every municipality instead of seeking one.
            sql += extranjero ? QStringLiteral(" AND +T1.CODMUN >= 990") : QStringLiteral(" AND +T1.CODMUN < 990");
            if (nDisEle != 0) {
                sql += QStringLiteral(" AND T1.DISELE = ?");
                p.push_back(nDisEle);
            }
            return sql;
        };
        // Built in turn, so that the values are bound in the order of their marks.
        QString sql = seleccion(false);
        sql += QStringLiteral(" UNION ") + seleccion(true);
        if (nOrdena == 1)
            sql += QStringLiteral(" ORDER BY ORDEN, CODMUN");
        else if (nOrdena == 2)
            sql += QStringLiteral(" ORDER BY ORDEN, NOMMUN COLLATE ESCRUTINIO");
        // All values are bound as parameters, including the list codes.
        return db_->OpenRecordset(sql, TipoRecordset::Dynaset, p);
    });
}

// Tipo 1 keeps the stations with an error that has a text in nIdioma. Tipo 2 keeps those in 'M' or
// 'B'. Tipo 3 keeps the rest. Any other value keeps all of them.
Recordset clsBaseDatos::DameListaDeMesasMunicipio(int nTipEle, int nCodMun, int Tipo, const QString& sFechaInicio,
                                                  const QString& sFechaFin, const QString& sHoraInicio,
                                                  const QString& sHoraFin, int nIdioma) {
    return Frontera(*this, QStringLiteral("14-DLMM"), true, [&] {
        EnsureAbierta();
        QString sql =
            QStringLiteral("SELECT T1.DISMUN, T1.CODSEC, T1.CODMES, T1.ESTADO, T1.CODERR, T1.ACTDIA, T1.ACTHOR");
        QString desde = QStringLiteral(" FROM JMESCO T1");
        QString donde = QStringLiteral(" WHERE T1.TIPELE = ? AND T1.CODPRO = ? AND T1.CODMUN = ?");
        Parametros p{nTipEle, Provincia, nCodMun};
        switch (Tipo) {
            case 1:
                // Only the errors that have a text in the interface language.
                sql += QStringLiteral(", T2.TEXCOR");
                desde += QStringLiteral(", JERROR T2");
                donde += QStringLiteral(" AND T2.CODIDI = ? AND T1.CODERR = T2.CODERR AND T1.CODERR <> 0");
                p.push_back(nIdioma);
                break;
            case 2:
                donde += QStringLiteral(" AND T1.ESTADO IN ('M','B')");
                // Only the start day decides whether the window applies. The other three bounds
                // are then bound exactly as given.
                if (!sFechaInicio.isEmpty()) {
                    donde += kEnVentana;
                    p.insert(p.end(), {sFechaInicio, sHoraInicio, sFechaFin, sHoraFin});
                }
                break;
            case 3: donde += QStringLiteral(" AND T1.ESTADO NOT IN ('M','B')"); break;
            default: break;
        }
        return db_->OpenRecordset(sql + desde + donde + QStringLiteral(" ORDER BY T1.DISMUN, T1.CODSEC, T1.CODMES"),
                                  TipoRecordset::Dynaset, p);
    });
}

// A zero election type or province applies no filter on that column.
Recordset clsBaseDatos::DameListaTotales(int nTipEle) {
    return Frontera(*this, QStringLiteral("26-DLT"), true, [&] {
        EnsureAbierta();
        QString sql = QStringLiteral("SELECT TIPELE, DISELE, NOMTOT FROM JTOTCO WHERE COMARC = 0");
        Parametros p;
        if (nTipEle != 0) {
            sql += QStringLiteral(" AND TIPELE = ?");
            p.push_back(nTipEle);
        }
        if (Provincia != 0) {
            sql += QStringLiteral(" AND CODPRO = ?");
            p.push_back(Provincia);
        }
        return db_->OpenRecordset(sql + QStringLiteral(" ORDER BY TIPELE, DISELE"), TipoRecordset::Snapshot, p);
    });
}

// --- Single values ------------------------------------------------------------------
// The members that read "the first row" read in the key order of their table.

int clsBaseDatos::DameTipoMunicipio(int nCodMun) {
    // A municipality with no row is type 0. The flags are tried in order, so an "S" in INDMUN
    // gives 0 even when IND250 or IND100 is also set. A flag counts only when its value is exactly
    // "S" in either case.
    return Frontera(*this, QStringLiteral("15-DTM"), false, [&] {
        EnsureAbierta();
        auto rs = db_->OpenRecordset(QStringLiteral("SELECT * FROM JNOMMU WHERE CODPRO = ? AND CODMUN = ?"),
                                     TipoRecordset::Dynaset, {Provincia, nCodMun});
        if (rs->EOF_()) return 0;
        auto marcado = [&](const char* campo) {
            return rs->Text(QLatin1String(campo)).toUpper() == QLatin1String("S");
        };
        if (marcado("INDMUN")) return 0;
        if (marcado("IND250")) return 1;
        if (marcado("IND100")) return 2;
        return 0;
    });
}

// The name is returned as stored, without trimming.
QString clsBaseDatos::DameNombreMunicipio(int nCodMun) {
    return Frontera(*this, QStringLiteral("19-DNM"), false, [&] {
        EnsureAbierta();
        return db_
            ->Scalar(QStringLiteral("SELECT NOMMUN FROM JNOMMU WHERE CODPRO = ? AND CODMUN = ?"), {Provincia, nCodMun})
            .toString();
    });
}

// Takes the first of the province's totals rows by election type, constituency and comarca.
QString clsBaseDatos::DameNombreProvincia(int nCodPro) {
    return Frontera(*this, QStringLiteral("19-DNM"), false, [&] {
        EnsureAbierta();
        return db_
            ->Scalar(QStringLiteral("SELECT NOMTOT FROM JTOTCO WHERE CODPRO = ? "
                                    "ORDER BY TIPELE, DISELE, COMARC LIMIT 1"),
                     {nCodPro})
            .toString()
            .trimmed();
    });
}

// The control table's name comes first. An empty name falls back to the name of the province's
// totals row.
QString clsBaseDatos::DameNombreProvinciaDeLaJunta() {
    const int provincia = ProvinciaDeLaJunta();
    const QString nombre = Frontera(*this, QStringLiteral("19-DNPI"), false, [&] {
        EnsureAbierta();
        return db_->Scalar(QStringLiteral("SELECT Max(NOMPRO) FROM JCONTR WHERE CODPRO = ?"), {provincia})
            .toString()
            .trimmed();
    });
    return nombre.isEmpty() ? DameNombreProvincia(provincia) : nombre;
}

// The lowest comarca row holds the constituency's name.
QString clsBaseDatos::DameNombreCircunscripcion(int nTipEle, int nDisEle) {
    return Frontera(*this, QStringLiteral("20-DNC"), false, [&] {
        EnsureAbierta();
        return db_
            ->Scalar(QStringLiteral("SELECT NOMTOT FROM JTOTCO WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ? "
                                    "ORDER BY COMARC LIMIT 1"),
                     {nTipEle, Provincia, nDisEle})
            .toString()
            .trimmed();
    });
}

// Intentar keeps any failure inside, so the caller gets an empty name. Provincia 0 takes the
// maximum over every province.
QString clsBaseDatos::DameNombreProcesoElectoral(int nTipEle) {
    QString nombre;
    Intentar([&] {
        EnsureAbierta();
        QString sql = QStringLiteral("SELECT Max(NOMELE) AS NOMBRE FROM JCONTR WHERE TIPELE = ?");
        Parametros p{nTipEle};
        if (Provincia != 0) {
            sql += QStringLiteral(" AND CODPRO = ?");
            p.push_back(Provincia);
        }
        nombre = db_->Scalar(sql + QStringLiteral(" GROUP BY TIPELE"), p).toString().trimmed();
    });
    return nombre;
}

// Seats of the constituency, read from its lowest COMARC row.
int clsBaseDatos::DameCandidatosaElegir(int nTipEle, int nDisEle) {
    return Frontera(*this, QStringLiteral("31-DCE"), false, [&] {
        EnsureAbierta();
        return db_
            ->Scalar(QStringLiteral("SELECT CANELE FROM JTOTCO WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ? "
                                    "ORDER BY COMARC LIMIT 1"),
                     {nTipEle, Provincia, nDisEle})
            .toInt();
    });
}

int clsBaseDatos::DameCandidatosaElegirMuni(int nTipEle, int nCodMun) {
    return Frontera(*this, QStringLiteral("29-DCEM"), false, [&] {
        EnsureAbierta();
        return db_
            ->Scalar(QStringLiteral("SELECT CANELE FROM JMUNCO WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ? LIMIT 1"),
                     {nTipEle, Provincia, nCodMun})
            .toInt();
    });
}

// The province of the comarca's first row in TIPELE, CODPRO, DISELE order.
int clsBaseDatos::DameProvinciaDeComarca(int nComarc) {
    return Frontera(*this, QStringLiteral("31-DPDC"), false, [&] {
        EnsureAbierta();
        return db_
            ->Scalar(
                QStringLiteral("SELECT CODPRO FROM JTOTCO WHERE COMARC = ? ORDER BY TIPELE, CODPRO, DISELE LIMIT 1"),
                {nComarc})
            .toInt();
    });
}

// Counts every station of the municipality, in any state.
int clsBaseDatos::DameNumerodeMesasdelMunicipio(int nTipEle, int nCodMun) {
    return Frontera(*this, QStringLiteral("28-DNMM"), false, [&] {
        EnsureAbierta();
        return db_
            ->Scalar(QStringLiteral("SELECT Count(*) FROM JMESCO WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ?"),
                     {nTipEle, Provincia, nCodMun})
            .toInt();
    });
}

int clsBaseDatos::DameCircunscripcionDelMunicipio(int nTipEle, int nCodMun) {
    return Frontera(*this, QStringLiteral("27-DCM"), false, [&] {
        EnsureAbierta();
        // LIMIT 1 reads the municipality's first row.
        auto rs = db_->OpenRecordset(
            QStringLiteral("SELECT DISELE FROM JMUNCO WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ? LIMIT 1"),
            TipoRecordset::ForwardOnly, {nTipEle, Provincia, nCodMun});
        // A municipality without its row is reported: there is no current row to read.
        return static_cast<int>(rs->Int(QStringLiteral("DISELE")));
    });
}

bool clsBaseDatos::HayCircunscripcSenado(int nTipEle) {
    Recordset rs;
    // A failed query answers false.
    if (Consultar(QStringLiteral("SELECT DISELE FROM JTOTCO WHERE TIPELE = ? AND CODPRO = ? ORDER BY DISELE, COMARC"),
                  TipoRecordset::ForwardOnly, rs, {nTipEle, Provincia}) != 0)
        return false;
    bool hay = false;
    // The answer is true only when the first row in DISELE order has a nonzero DISELE.
    Intentar([&] { hay = !rs->EOF_() && rs->Int(QStringLiteral("DISELE")) != 0; });
    return hay;
}

// --- Date-time windows -------------------------------------------------------------------

int clsBaseDatos::FiltrarMunMesasModPorFechaHora(int nTipEle, const QString& sFechaInicio, const QString& sFechaFin,
                                                 const QString& sHoraInicio, const QString& sHoraFin,
                                                 const Lista1<int>& Municipios, const Lista1<QString>& Nombres,
                                                 Lista1<int>& MunicipiosFiltrados, Lista1<QString>& NombresFiltrados) {
    MunicipiosFiltrados.clear();
    MunicipiosFiltrados.resize(1);
    NombresFiltrados.clear();
    NombresFiltrados.resize(1);
    return Frontera(*this, QStringLiteral("16-FMMMFH"), false, [&] {
        int cuenta = 0;
        EnsureAbierta();
        for (int j = 1; j <= Municipios.size(); ++j) {
            // One existence query per municipality; LIMIT 1 stops at its first matching station.
            auto rs = db_->OpenRecordset(
                QStringLiteral("SELECT T1.ACTDIA FROM JMESCO T1 WHERE T1.TIPELE = ? AND T1.CODPRO = ? AND T1.CODMUN = ?"
                               " AND T1.ESTADO IN ('M','B')") +
                    kEnVentana + QStringLiteral(" LIMIT 1"),
                TipoRecordset::ForwardOnly,
                {nTipEle, Provincia, Municipios(j), sFechaInicio, sHoraInicio, sFechaFin, sHoraFin});
            if (rs->EOF_()) continue;
            // Only a matching municipality beyond the end of Nombres is refused, so a shorter name
            // list passes while the remaining municipalities do not match.
            if (j > Nombres.size())
                throw DbError(kSubindiceFueraDeIntervalo, QStringLiteral("Subíndice fuera del intervalo"));
            ++cuenta;
            if (cuenta > 1) {
                MunicipiosFiltrados.resize(cuenta);
                NombresFiltrados.resize(cuenta);
            }
            MunicipiosFiltrados(cuenta) = Municipios(j);
            NombresFiltrados(cuenta) = Nombres(j);
        }
        return cuenta;
    });
}

// Returns the earliest day with a station in 'M' or 'B' and that day's earliest time. When no
// station qualifies, it returns the current time in the same "dd/MM/yyyy" and "HH:mm" forms.
void clsBaseDatos::DameFechaHoraMenosMesaModificada(int nTipEle, QString& sFechaInicio, QString& sHoraInicio) {
    Frontera(*this, QStringLiteral("17-DFHMMM"), false, [&] {
        QString fecha, hora;
        EnsureAbierta();
        QString sql = QStringLiteral("SELECT ACTDIA, Min(ACTHOR) AS CACTHOR FROM JMESCO WHERE TIPELE = ?");
        Parametros p{nTipEle};
        if (Provincia != 0) {
            sql += QStringLiteral(" AND CODPRO = ?");
            p.push_back(Provincia);
        }
        // Days are kept as "DD/MM/YYYY": the earliest is found by the day's date, not its text.
        sql += QStringLiteral(" AND ESTADO IN ('M','B') GROUP BY ACTDIA ORDER BY fecha_orden(ACTDIA)");
        auto rs = db_->OpenRecordset(sql, TipoRecordset::ForwardOnly, p);
        if (rs->EOF_()) {
            const QDateTime ahora = platform::Ahora();
            fecha = ahora.date().toString(QStringLiteral("dd/MM/yyyy"));
            hora = ahora.time().toString(QStringLiteral("HH:mm"));
        } else {
            fecha = rs->Text(QStringLiteral("ACTDIA"));
            hora = rs->Text(QStringLiteral("CACTHOR"));
        }
        // The outputs change only here, so a failure before this point leaves the caller's values
        // as they were.
        sFechaInicio = fecha;
        sHoraInicio = hora;
    });
}
