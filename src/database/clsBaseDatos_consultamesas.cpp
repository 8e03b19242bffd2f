// The consultation by criteria over the polling stations. The statement is made of fixed
// pieces; every value of the criteria is bound.
#include "database/Internos.h"
#include "database/clsBaseDatos.h"

using namespace bd_interno;

namespace {

// The value of each condition, over B (JMESCO), C and D (JMESPA of candidatures 1 and 2).
// Shares of the candidatures and conditions 5 to 8 are rounded to hundredths; 9 and 10 not.
const char* const kExpresiones[consulta::kCondiciones] = {
    "porcentaje_centesimas(C.VOTPAR, B.VOTTOT - B.VOTNUL)",
    "porcentaje_centesimas(D.VOTPAR, B.VOTTOT - B.VOTNUL)",
    "B.CENELE",
    "B.CERTIF",
    "B.CERCOR",
    "porcentaje_centesimas(B.VOTTOT, B.CENELE + B.CERTIF)",
    "porcentaje_centesimas(B.VOTELE, B.CENELE + B.CERTIF)",
    "porcentaje_centesimas(B.VOTINT, B.CENELE + B.CERTIF)",
    "(100 - porcentaje_centesimas(B.VOTTOT, B.CENELE + B.CERTIF))",
    "(CASE WHEN B.VOTTOT = 0 THEN 0 ELSE CAST(B.VOTBLA AS REAL) / B.VOTTOT * 100 END)",
    "(CASE WHEN B.VOTTOT = 0 THEN 0 ELSE CAST(B.VOTNUL AS REAL) / B.VOTTOT * 100 END)",
};

const char* const kClave[] = {"TIPELE", "CODPRO", "CODMUN", "DISMUN", "CODSEC", "CODMES"};

QString Union(const char* a, const char* b) {
    QString s;
    for (const char* campo : kClave) s += QStringLiteral(" AND %1.%3 = %2.%3").arg(a, b, campo);
    return s;
}

}  // namespace

int clsBaseDatos::DameConsultaMesas(const consulta::Criterios& c, consulta::Resultado& r, QString& sError) {
    using namespace consulta;
    r = Resultado{};
    sError.clear();

    const bool bCand1 = c.nCodPar1 > 0 || c.aCondiciones[0].bVerValor;
    const bool bCand2 = c.nCodPar2 > 0 || c.aCondiciones[1].bVerValor;
    for (int k = 0; k < kCondiciones; ++k)
        if (c.aCondiciones[static_cast<size_t>(k)].bVerValor) r.aColumnas.push_back(k);
    // A column or condition on a candidature that is not chosen finds nothing.
    for (int k : {0, 1}) {
        const Condicion& cond = c.aCondiciones[static_cast<size_t>(k)];
        const int nCodPar = k == 0 ? c.nCodPar1 : c.nCodPar2;
        if (nCodPar <= 0 && (cond.bVerValor || cond.nOperador != 0)) return 0;
    }

    platform::Parametros p;
    QString sql = QStringLiteral("SELECT A.NOMMUN, B.CODMUN, B.DISMUN, B.CODSEC, B.CODMES");
    for (int k : r.aColumnas) sql += QStringLiteral(", %1 AS V%2").arg(QLatin1String(kExpresiones[k])).arg(k);
    sql += QStringLiteral(", COUNT(*) OVER () AS TOTAL FROM JNOMMU A, JMESCO B");
    if (Comarca != 0) sql += QStringLiteral(", JMUNCO E");
    if (bCand1) sql += QStringLiteral(", JMESPA C");
    if (bCand2) sql += QStringLiteral(", JMESPA D");
    sql += QStringLiteral(" WHERE A.CODPRO = B.CODPRO AND A.CODMUN = B.CODMUN");
    if (bCand1) {
        sql += Union("B", "C") + QStringLiteral(" AND C.CODPAR = ?");
        p.push_back(c.nCodPar1);
    }
    if (bCand2) {
        sql += Union(bCand1 ? "C" : "B", "D") + QStringLiteral(" AND D.CODPAR = ?");
        p.push_back(c.nCodPar2);
    }
    sql += QStringLiteral(" AND B.CODPRO = ?");
    p.push_back(Provincia);
    if (Comarca != 0) {
        // One municipality row per election: without the election a station would repeat.
        sql += QStringLiteral(
            " AND A.CODMUN = E.CODMUN AND A.CODPRO = E.CODPRO AND E.TIPELE = B.TIPELE"
            " AND E.COMARC = ?");
        p.push_back(Comarca);
    }
    sql += QStringLiteral(" AND B.TIPELE = ? AND B.DISELE = ?");
    p.push_back(c.nTipEle);
    p.push_back(c.nDisEle);
    if (!c.sMunicipio.isEmpty()) {
        sql += QStringLiteral(" AND coincide_patron(trim(A.NOMMUN), ?)");
        p.push_back(c.sMunicipio);
    }
    if (!c.sDistrito.isEmpty()) {
        // Compared as a number; a text that is none matches nothing.
        bool ok = false;
        const int nDistrito = c.sDistrito.trimmed().toInt(&ok);
        sql += QStringLiteral(" AND B.DISMUN = ?");
        p.push_back(ok ? QVariant(nDistrito) : QVariant(c.sDistrito));
    }
    if (!c.sSeccion.isEmpty()) {
        sql += QStringLiteral(" AND coincide_patron(trim(B.CODSEC), ?)");
        p.push_back(c.sSeccion);
    }
    if (!c.sMesa.isEmpty()) {
        sql += QStringLiteral(" AND B.CODMES = ?");
        p.push_back(c.sMesa);
    }
    for (int k = 0; k < kCondiciones; ++k) {
        const Condicion& cond = c.aCondiciones[static_cast<size_t>(k)];
        if (cond.nOperador <= 0 || cond.nOperador >= kNumOperadores) continue;
        sql += QStringLiteral(" AND %1 %2 ?")
                   .arg(QLatin1String(kExpresiones[k]), QLatin1String(kOperadores[cond.nOperador]));
        p.push_back(static_cast<qlonglong>(cond.nValor));
    }
    sql += QStringLiteral(" ORDER BY A.NOMMUN, B.DISMUN, B.CODSEC, B.CODMES LIMIT %1").arg(kMaxFilas);

    Resultado leido;
    leido.aColumnas = r.aColumnas;
    auto fallo = Intentar([&] {
        EnsureAbierta();
        auto rs = db_->OpenRecordset(sql, TipoRecordset::ForwardOnly, p);
        const int nColumnas = static_cast<int>(leido.aColumnas.size());
        for (; !rs->EOF_(); rs->MoveNext()) {
            if (leido.aFilas.empty()) leido.nRegistros = rs->Field(5 + nColumnas).toInt();
            Fila f;
            f.NomMun = rs->Field(0).toString().trimmed();
            f.CodMun = rs->Field(1).toString();
            f.DisMun = rs->Field(2).toString();
            f.CodSec = rs->Field(3).toString();
            f.CodMes = rs->Field(4).toString();
            for (int j = 0; j < nColumnas; ++j) f.aValores.push_back(rs->Field(5 + j).toDouble());
            leido.aFilas.push_back(std::move(f));
        }
    });
    if (fallo) {
        sError = fallo->descripcion();
        return fallo->numero();
    }
    r = std::move(leido);
    return 0;
}
