// Polling-station result writes: saving and annulling a station, error texts, the
// not-summed marks.
#include "database/Internos.h"
#include "database/TransaccionPropia.h"
#include "database/clsBaseDatos.h"
#include "platform/Sistema.h"

using namespace bd_interno;
using platform::DbError;
using platform::Parametros;

namespace {

const QString kClaveMesa =
    QStringLiteral(" WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ? AND DISMUN = ? AND CODSEC = ? AND CODMES = ?");

void LeerReloj(QString& sFecha, QString& sHora) {
    const QDateTime ahora = platform::Ahora();
    sFecha = ahora.date().toString(QStringLiteral("dd/MM/yyyy"));
    sHora = ahora.time().toString(QStringLiteral("HH:mm"));
}

// A station that is not there is a failure, never a save of nothing.
void ExigirMesa(int filas) {
    if (filas == 0) throw DbError(kSinRegistroActual, QStringLiteral("La mesa no existe en la base de datos."));
}

}  // namespace

bool clsBaseDatos::ModificarMesa(int nTipEle, int nDisEle, int nCodMun, int nDisMun, const QString& sCodSec,
                                 const QString& sCodMes, const std::vector<int>& ValoresComunes,
                                 const std::vector<int>& Candidatos, const std::vector<int>& Votos, int nCodErr,
                                 QString& sFecha, QString& sHora, const QString& sEstado,
                                 std::optional<DbError>* causa) {
    LeerReloj(sFecha, sHora);
    const Parametros clave{nTipEle, Provincia, nCodMun, nDisMun, sCodSec, sCodMes};
    const auto escribir = [&] {
        if (ValoresComunes.size() < 8)
            throw DbError(kSubindiceFueraDeIntervalo, QStringLiteral("Subíndice fuera del intervalo"));
        Parametros p{sEstado, nCodErr, sFecha, sHora};
        // CENELE, CERTIF, CERCOR, VOTTOT, VOTINT, VOTELE, then VOTBLA (7) and VOTNUL (6).
        constexpr size_t kElementos[] = {0, 1, 2, 3, 4, 5, 7, 6};
        for (size_t i : kElementos) p.push_back(ValoresComunes[i]);
        p.insert(p.end(), clave.begin(), clave.end());
        ExigirMesa(db_->Execute(QStringLiteral("UPDATE JMESCO SET ESTADO = ?, CODERR = ?, ACTDIA = ?, ACTHOR = ?,"
                                               " CENELE = ?, CERTIF = ?, CERCOR = ?, VOTTOT = ?, VOTINT = ?,"
                                               " VOTELE = ?, VOTBLA = ?, VOTNUL = ?") +
                                    kClaveMesa,
                                p));
        // A confirmation without change ("R") keeps the votes and the marks.
        if (sEstado == QLatin1String("R")) return;
        // Rows that already hold the value are left alone: rewriting one would still touch an
        // index page (VOTPAR is in JMESPA_CANDIDATURA), and every page touched is written twice
        // and synced at the commit.
        for (size_t i = 0; i < Votos.size(); ++i) {
            if (i >= Candidatos.size())
                throw DbError(kSubindiceFueraDeIntervalo, QStringLiteral("Subíndice fuera del intervalo"));
            Parametros v{Votos[i]};
            v.insert(v.end(), clave.begin(), clave.end());
            v.push_back(Candidatos[i]);
            v.push_back(Votos[i]);
            db_->Execute(QStringLiteral("UPDATE JMESPA SET VOTPAR = ?") + kClaveMesa +
                             QStringLiteral(" AND ORDPRE = ? AND VOTPAR IS NOT ?"),
                         v);
        }
        // The marks too: a row already marked is not rewritten.
        db_->Execute(QStringLiteral("UPDATE JMUNCO SET SWDHON = 'S' WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ?"
                                    " AND SWDHON IS NOT 'S' COLLATE BINARY"),
                     {nTipEle, Provincia, nCodMun});
        db_->Execute(QStringLiteral("UPDATE JTOTCO SET SWDHON = 'S' WHERE TIPELE = ? AND CODPRO = ?"
                                    " AND (DISELE = ? OR DISELE = 0) AND SWDHON IS NOT 'S' COLLATE BINARY"),
                     {nTipEle, Provincia, nDisEle});
    };
    return EnTransaccion(*this, escribir, causa);
}

bool clsBaseDatos::AnularMesa(int nTipEle, int nDisEle, int nCodMun, int nDisMun, const QString& sCodSec,
                              const QString& sCodMes, QString& sFecha, QString& sHora, std::optional<DbError>* causa) {
    LeerReloj(sFecha, sHora);
    const Parametros clave{nTipEle, Provincia, nCodMun, nDisMun, sCodSec, sCodMes};
    const auto escribir = [&] {
        // The census stays; every other current figure and every vote goes to 0.
        Parametros p{sFecha, sHora};
        p.insert(p.end(), clave.begin(), clave.end());
        ExigirMesa(db_->Execute(QStringLiteral("UPDATE JMESCO SET ESTADO = 'B', CODERR = 0, ACTDIA = ?, ACTHOR = ?,"
                                               " CERTIF = 0, CERCOR = 0, VOTTOT = 0, VOTELE = 0, VOTINT = 0,"
                                               " VOTBLA = 0, VOTNUL = 0") +
                                    kClaveMesa,
                                p));
        db_->Execute(QStringLiteral("UPDATE JMESPA SET VOTPAR = 0") + kClaveMesa, clave);
        // The municipality and the constituency of the station, in any comarca.
        db_->Execute(QStringLiteral("UPDATE JMUNCO SET SWDHON = 'S' WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ?"),
                     {nTipEle, Provincia, nCodMun});
        db_->Execute(QStringLiteral("UPDATE JTOTCO SET SWDHON = 'S' WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ?"),
                     {nTipEle, Provincia, nDisEle});
    };
    return EnTransaccion(*this, escribir, causa);
}

void clsBaseDatos::DameTextodeError(int iError, int nIdioma, QString& sTxtLar, QString& sTxtCor) {
    QString largo, corto;
    bool hay = false;
    auto fallo = Intentar([&] {
        EnsureAbierta();
        // The text of the interface language when there is one, else the lowest language's.
        auto rs = db_->OpenRecordset(QStringLiteral("SELECT TEXLAR, TEXCOR FROM JERROR WHERE CODERR = ?"
                                                    " ORDER BY CODIDI <> ?, CODIDI"),
                                     TipoRecordset::ForwardOnly, {iError, nIdioma});
        if (rs->EOF_()) return;
        largo = NoNulo(rs->Field(QStringLiteral("TEXLAR"))).toString().trimmed();
        corto = NoNulo(rs->Field(QStringLiteral("TEXCOR"))).toString().trimmed();
        hay = true;
    });
    if (fallo) {
        sTxtLar = sTxtCor = QStringLiteral("No se pudo recoger el error");
        return;
    }
    if (hay) {
        sTxtLar = largo;
        sTxtCor = corto;
    }
}

bool clsBaseDatos::PonSWDHONaN() {
    return !Intentar([&] {
                EnsureAbierta();
                db_->Execute(QStringLiteral("UPDATE JMUNCO SET SWDHON = 'N'"));
                db_->Execute(QStringLiteral("UPDATE JTOTCO SET SWDHON = 'N'"));
            }).has_value();
}
