// Quotient and party lists for the quotient screens, the tie resolution and the reports.
#include "database/Internos.h"
#include "database/clsBaseDatos.h"

#include <algorithm>

using namespace bd_interno;

namespace {

// Quotients of a set in the order of the seats: the selected ones first, whatever true is stored
// as, then by how many quotients of the same set are greater, on exact cross products (the
// two-decimal VALOR cannot tell close quotients apart).
const QString kOrdenDeEscanos = QStringLiteral(
    "COALESCE(C.SELECCIONADO, 0) = 0, "
    "(SELECT Count(*) FROM JCOCIEN X WHERE X.TIPELE = C.TIPELE AND X.CODPRO = C.CODPRO AND X.CODMUN = C.CODMUN "
    "AND X.DISELE = C.DISELE AND X.VOTPAR * C.IDCOCIENTE > C.VOTPAR * X.IDCOCIENTE), "
    "C.VOTPAR DESC");

}  // namespace

// Lists the quotients of one count for the current Provincia with the party's SIGLAS and NOMBRE,
// in seat order, with CODPAR and IDCOCIENTE breaking the remaining ties. With lOnlySel only
// selected quotients are listed. A failure returns the default-constructed Recordset.
Recordset clsBaseDatos::DameListaCocientes(int nTipEle, int nCodMun, int nDisEle, bool lOnlySel) {
    Recordset rs;
    Intentar([&] {
        EnsureAbierta();
        rs = db_->OpenRecordset(
            QStringLiteral("SELECT C.CODPAR, P.SIGLAS, P.NOMBRE, C.IDCOCIENTE, C.VALOR, C.SELECCIONADO, "
                           "C.VOTPAR FROM JCOCIEN C JOIN JPARTI P ON P.CODPAR = C.CODPAR "
                           "WHERE C.TIPELE = ? AND C.CODPRO = ? AND C.CODMUN = ? AND C.DISELE = ?") +
                (lOnlySel ? QStringLiteral(" AND C.SELECCIONADO <> 0") : QString()) + QStringLiteral(" ORDER BY ") +
                kOrdenDeEscanos + QStringLiteral(", C.CODPAR, C.IDCOCIENTE"),
            TipoRecordset::ForwardOnly, {nTipEle, Provincia, nCodMun, nDisEle});
    });
    return rs;
}

// Gives the VALOR of one party's quotients in seat order, at most NumCocientes of them. A negative
// count is bound as 0, so LIMIT 0 returns no rows; for example, -3 gives an empty list.
Recordset clsBaseDatos::DameListaCocientesPartido(int nTipEle, int nCodMun, int nDisEle, int CodPar, int NumCocientes) {
    Recordset rs;
    Intentar([&] {
        EnsureAbierta();
        rs = db_->OpenRecordset(QStringLiteral("SELECT C.VALOR FROM JCOCIEN C WHERE C.TIPELE = ? AND C.CODPRO = ? "
                                               "AND C.CODMUN = ? AND C.DISELE = ? AND C.CODPAR = ? ORDER BY ") +
                                    kOrdenDeEscanos + QStringLiteral(", C.IDCOCIENTE LIMIT ?"),
                                TipoRecordset::ForwardOnly,
                                {nTipEle, Provincia, nCodMun, nDisEle, CodPar, std::max(NumCocientes, 0)});
    });
    return rs;
}

Recordset clsBaseDatos::DameListaPartidosenDHont(int nTipEle, int nDisEle, int VotMin) {
    Recordset rs;
    Intentar([&] {
        EnsureAbierta();
        // For Provincia 30 and nTipEle 5, the list is the parties that have quotients at province
        // level (CODMUN 0). VotMin is not applied, and GROUP BY folds a party's many quotients
        // into one row.
        if (Provincia == 30 && nTipEle == 5) {
            // Entry was decided on the province row: the candidatures with quotients here.
            rs = db_->OpenRecordset(
                QStringLiteral("SELECT T.CODPAR, P.SIGLAS, T.CANPAR FROM JCOCIEN C "
                               "JOIN JTOTPA T ON T.TIPELE = C.TIPELE AND T.CODPRO = C.CODPRO AND T.DISELE = C.DISELE "
                               "AND T.CODPAR = C.CODPAR AND T.COMARC = 0 "
                               "JOIN JPARTI P ON P.CODPAR = T.CODPAR "
                               "WHERE C.TIPELE = ? AND C.CODPRO = ? AND C.CODMUN = 0 AND C.DISELE = ? "
                               "GROUP BY T.CODPAR, T.VOTPAR, T.CANPAR, P.SIGLAS "
                               "ORDER BY T.CANPAR DESC, T.VOTPAR DESC, T.CODPAR"),
                TipoRecordset::Dynaset, {nTipEle, Provincia, nDisEle});
            return;
        }
        // For Comunidad 17 in phase 2 of the count, and only when JTOTPA has the MARCA column, the
        // list is limited to marked rows.
        const bool soloMarcadas = Comunidad == 17 && FaseEscrutinio == 2 && ExisteCampoMarcaEnTOTPA();
        // Lists the parties of the province total row (COMARC 0) with at least VotMin votes,
        // ordered by seats, then votes, then code.
        rs = db_->OpenRecordset(
            QStringLiteral("SELECT T.CODPAR, P.SIGLAS, T.CANPAR FROM JTOTPA T "
                           "JOIN JPARTI P ON P.CODPAR = T.CODPAR WHERE T.TIPELE = ? AND T.CODPRO = ? "
                           "AND T.COMARC = 0 AND T.DISELE = ? AND T.VOTPAR >= ?") +
                (soloMarcadas ? QStringLiteral(" AND T.MARCA = 1") : QString()) +
                QStringLiteral(" ORDER BY T.CANPAR DESC, T.VOTPAR DESC, T.CODPAR"),
            TipoRecordset::Dynaset, {nTipEle, Provincia, nDisEle, VotMin});
    });
    return rs;
}

// Gives the same list for one municipality from JMUNPA, without the MARCA filter or the province
// special case.
Recordset clsBaseDatos::DameListaPartidosenDHontMuni(int nTipEle, int nCodMun, int VotMin) {
    Recordset rs;
    Intentar([&] {
        EnsureAbierta();
        rs = db_->OpenRecordset(
            QStringLiteral("SELECT M.CODPAR, P.SIGLAS, M.CANPAR FROM JMUNPA M "
                           "JOIN JPARTI P ON P.CODPAR = M.CODPAR WHERE M.TIPELE = ? AND M.CODPRO = ? "
                           "AND M.CODMUN = ? AND M.VOTPAR >= ? "
                           "ORDER BY M.CANPAR DESC, M.VOTPAR DESC, M.CODPAR"),
            TipoRecordset::Dynaset, {nTipEle, Provincia, nCodMun, VotMin});
    });
    return rs;
}
