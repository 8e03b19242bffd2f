// Totals summing: polling stations into their municipality, municipalities into their
// constituency, constituencies into the province row; and the totals of a region above 17.
#include "database/Escanos.h"
#include "database/Internos.h"
#include "database/clsBaseDatos.h"

using namespace bd_interno;
using platform::DbError;

namespace {

// The eight common counts of one totals row, all starting at 0 so that an empty read writes zeros.
struct Comunes {
    int cenele = 0, certif = 0, vottot = 0, absten = 0, votbla = 0, votnul = 0, votcan = 0, votval = 0;
};

// Eight sums, in the order CENELE, CERTIF, VOTTOT, ABSTEN, VOTBLA, VOTNUL, VOTCAN, VOTVAL; none: all 0.
Comunes LeerSumas(platform::Database& db, const QString& sql, const platform::Parametros& p) {
    auto rs = db.OpenRecordset(sql, TipoRecordset::ForwardOnly, p);
    Comunes c;
    if (rs->EOF_()) return c;
    // Column i of the query lands in the i-th pointer, so the pointer order must follow the SELECT
    // order of kSumasDeTotales.
    int* campos[] = {&c.cenele, &c.certif, &c.vottot, &c.absten, &c.votbla, &c.votnul, &c.votcan, &c.votval};
    for (int i = 0; i < 8; ++i) *campos[i] = Entero32(rs->Field(i).toLongLong());
    return c;
}

// Rewrites a totals row (the WHERE of `donde` with `clave`) as summed, with its percentages.
void EscribirComunes(platform::Database& db, const QString& tabla, const QString& donde,
                     const platform::Parametros& clave, const Comunes& c) {
    // The census is electors plus certified electors, summed in 64 bits before Entero32; for 900
    // and 100 it is 1000, the base of turnout and abstention, while blank and null votes are
    // shares of votes cast.
    const qint64 censo = Entero32(qint64(c.cenele) + c.certif);
    platform::Parametros p{c.cenele,
                           c.certif,
                           c.vottot,
                           c.absten,
                           c.votbla,
                           c.votnul,
                           c.votcan,
                           c.votval,
                           Porcentaje(c.vottot, censo),
                           Porcentaje(c.absten, censo),
                           Porcentaje(c.votbla, c.vottot),
                           Porcentaje(c.votnul, c.vottot)};
    // The key values go after the twelve SET values because the WHERE placeholders come last in
    // the statement.
    p.insert(p.end(), clave.begin(), clave.end());
    db.Execute(
        QStringLiteral("UPDATE %1 SET SWDHON = 'N', CENELE = ?, CERTIF = ?, VOTTOT = ?, ABSTEN = ?, VOTBLA = ?, "
                       "VOTNUL = ?, VOTCAN = ?, VOTVAL = ?, PVOTOT = ?, PABSTE = ?, PVOBLA = ?, PVONUL = ? WHERE %2")
            .arg(tabla, donde),
        p);
}

// One candidature line with its vote sum; codpar takes whatever the first query column holds,
// AGRPRO for the province row.
struct Candidatura {
    qint64 codpar, ordcan;
    int votos;
};

std::vector<Candidatura> LeerCandidaturas(platform::Database& db, const QString& sql, const platform::Parametros& p) {
    std::vector<Candidatura> r;
    // Rows come back in the query's ORDER BY, and each must have the three columns code, order and
    // votes.
    for (auto rs = db.OpenRecordset(sql, TipoRecordset::ForwardOnly, p); !rs->EOF_(); rs->MoveNext())
        r.push_back({rs->Field(0).toLongLong(), rs->Field(1).toLongLong(), Entero32(rs->Field(2).toLongLong())});
    return r;
}

// Callers append the table and its WHERE, whose three placeholders take the election, province and
// constituency.
const QString kSumasDeTotales = QStringLiteral(
    "SELECT Sum(CENELE), Sum(CERTIF), Sum(VOTTOT), Sum(ABSTEN), Sum(VOTBLA), Sum(VOTNUL), Sum(VOTCAN), Sum(VOTVAL) "
    "FROM ");

// Thrown inside the Lograr bodies below when an allocation step returns false.
DbError FalloEscanos() { return DbError(kErrorInterno, QStringLiteral("No se han podido asignar los escaños.")); }

}  // namespace

bool clsBaseDatos::ActualizarMunicipio(int nTipEle, int nCodMun, bool bHayCalculoDHont, int yTipoMun,
                                       std::optional<DbError>* causa) {
    return Lograr(causa, [&] {
        EnsureAbierta();
        // Guardar at the end is reached only if every step succeeded; a throw leaves this level
        // unsaved.
        NivelPropio nivel(*this);
        // Bound as TIPELE, CODPRO, CODMUN, the order of the WHERE of both reads and of the JMUNCO
        // write.
        const platform::Parametros clave{nTipEle, Provincia, nCodMun};
        // One group per candidature line.
        const auto grupos = LeerCandidaturas(*db_,
                                             QStringLiteral("SELECT Max(CODPAR), Max(ORDCAN), Sum(VOTPAR) FROM JMESPA "
                                                            "WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ? "
                                                            "GROUP BY ORDPRE ORDER BY ORDPRE"),
                                             clave);
        // Type 3, or type 4 with yTipoMun 1, takes candidate votes from the station totals instead
        // of the candidature sums.
        const bool listaAbierta = nTipEle == 3 || (nTipEle == 4 && yTipoMun == 1);
        Comunes c;
        // Closed lists: candidate votes are the sum of the candidature groups, added in 64 bits at
        // each step.
        if (!listaAbierta)
            for (const Candidatura& g : grupos) c.votcan = Entero32(qint64(c.votcan) + g.votos);

        auto rs =
            db_->OpenRecordset(QStringLiteral("SELECT Count(*), Sum(CENELE), Sum(CERTIF), Sum(VOTTOT), Sum(VOTBLA), "
                                              "Sum(VOTNUL) FROM JMESCO WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ?"),
                               TipoRecordset::ForwardOnly, clave);
        // With no polling-station row the station counts stay 0 and only the candidature sum, if
        // any, is kept.
        if (rs->Field(0).toLongLong() > 0) {
            c.cenele = Entero32(rs->Field(1).toLongLong());
            c.certif = Entero32(rs->Field(2).toLongLong());
            c.vottot = Entero32(rs->Field(3).toLongLong());
            c.votbla = Entero32(rs->Field(4).toLongLong());
            c.votnul = Entero32(rs->Field(5).toLongLong());
            // Abstention is census minus votes cast: 900 + 100 - 700 gives 300.
            c.absten = Entero32(qint64(c.cenele) + c.certif - c.vottot);
            if (listaAbierta) {
                // Open list: 700 cast, 20 null and 30 blank give 650 candidate votes and 680
                // valid.
                c.votcan = Entero32(qint64(c.vottot) - c.votnul - c.votbla);
                c.votval = Entero32(qint64(c.vottot) - c.votnul);
            } else {
                // Closed list: valid votes are blank plus candidate votes, for example 30 + 650 =
                // 680.
                c.votval = Entero32(qint64(c.votbla) + c.votcan);
            }
        }
        // The read is closed before the updates below run on the same database.
        rs.reset();

        // Each group's share is taken of the valid votes just computed, and rows are matched by
        // party and order.
        for (const Candidatura& g : grupos)
            db_->Execute(QStringLiteral("UPDATE JMUNPA SET VOTPAR = ?, PVOPAR = ? WHERE TIPELE = ? AND CODPRO = ? "
                                        "AND CODMUN = ? AND CODPAR = ? AND ORDCAN = ?"),
                         {g.votos, Porcentaje(g.votos, c.votval), nTipEle, Provincia, nCodMun, g.codpar, g.ordcan});
        EscribirComunes(*db_, QStringLiteral("JMUNCO"), QStringLiteral("TIPELE = ? AND CODPRO = ? AND CODMUN = ?"),
                        clave, c);

        // Seats are assigned here only for type 4: a nonzero yTipoMun uses the majority rule,
        // while zero computes quotients and then assigns, skipping the assignment when the
        // quotients fail.
        if (bHayCalculoDHont && nTipEle == 4) {
            const bool hecho = yTipoMun != 0 ? AsignaCargosMayoritarioMuni(4, nCodMun)
                                             : CalculaCocientesMuni(4, nCodMun) && AsignaCargosMuni(4, nCodMun);
            if (!hecho) throw FalloEscanos();
        }
        nivel.Guardar();
    });
}

// Sums the municipality rows of constituency nDisEle; the candidature query joins JMUNPA to JMUNCO
// so that it can filter on the municipality row's DISELE.
bool clsBaseDatos::ActualizarCircunscripcion(int nTipEle, int nDisEle, bool bHayCalculoDHont,
                                             std::optional<DbError>* causa) {
    return SumarFilaTotales(nTipEle, nDisEle, bHayCalculoDHont,
                            kSumasDeTotales + QStringLiteral("JMUNCO WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ?"),
                            QStringLiteral("SELECT P.CODPAR, P.ORDCAN, Sum(P.VOTPAR) FROM JMUNPA P JOIN JMUNCO M "
                                           "ON M.TIPELE = P.TIPELE AND M.CODPRO = P.CODPRO AND M.CODMUN = P.CODMUN "
                                           "WHERE P.TIPELE = ? AND P.CODPRO = ? AND M.DISELE = ? "
                                           "GROUP BY P.CODPAR, P.ORDCAN ORDER BY P.CODPAR, P.ORDCAN"),
                            causa);
}

// nDisEle is the province row's own DISELE: the sums exclude it so the row is not added into
// itself, the write targets it, and AGRPRO is matched there as CODPAR.
bool clsBaseDatos::ActualizarTotalProvincia(int nTipEle, int nDisEle, bool bHayCalculoDHont,
                                            std::optional<DbError>* causa) {
    // The constituency rows only (a comarca row is part of its constituency already), each
    // constituency candidature counted once, gathered under its AGRPRO.
    return SumarFilaTotales(
        nTipEle, nDisEle, bHayCalculoDHont,
        kSumasDeTotales + QStringLiteral("JTOTCO WHERE TIPELE = ? AND CODPRO = ? AND COMARC = 0 AND DISELE <> ?"),
        QStringLiteral("SELECT AGRPRO, ORDCAN, Sum(VOTPAR) FROM JTOTPA "
                       "WHERE TIPELE = ? AND CODPRO = ? AND COMARC = 0 AND DISELE <> ? "
                       "GROUP BY AGRPRO, ORDCAN ORDER BY AGRPRO, ORDCAN"),
        causa);
}

// Rewrites the totals row (COMARC 0) of a constituency or province from the common sums and
// the candidature sums of the two queries (bound to election, province and constituency),
// then allocates its seats, all in the member's own transaction level; its failure in *causa
// when asked.
bool clsBaseDatos::SumarFilaTotales(int nTipEle, int nDisEle, bool bHayCalculoDHont, const QString& sqlComunes,
                                    const QString& sqlCandidaturas, std::optional<DbError>* causa) {
    return Lograr(causa, [&] {
        EnsureAbierta();
        NivelPropio nivel(*this);
        // Both queries and the update bind these three in the order election, province,
        // constituency.
        const platform::Parametros clave{nTipEle, Provincia, nDisEle};
        const Comunes c = LeerSumas(*db_, sqlComunes, clave);
        EscribirComunes(*db_, QStringLiteral("JTOTCO"),
                        QStringLiteral("TIPELE = ? AND CODPRO = ? AND COMARC = 0 AND DISELE = ?"), clave, c);
        // Each candidature's share uses the valid votes of this same row, written just above.
        for (const Candidatura& g : LeerCandidaturas(*db_, sqlCandidaturas, clave))
            db_->Execute(QStringLiteral("UPDATE JTOTPA SET VOTPAR = ?, PVOPAR = ? WHERE TIPELE = ? AND CODPRO = ? "
                                        "AND COMARC = 0 AND DISELE = ? AND CODPAR = ? AND ORDCAN = ?"),
                         {g.votos, Porcentaje(g.votos, c.votval), nTipEle, Provincia, nDisEle, g.codpar, g.ordcan});

        // Seats are allocated only after every vote of the row is rewritten; a false result throws
        // and the level is not saved.
        if (bHayCalculoDHont && !AsignarEscanosFila(nTipEle, nDisEle)) throw FalloEscanos();
        nivel.Guardar();
    });
}

// Types 2, 5 and 6 compute quotients and then assign, stopping if the quotients fail; type 3 uses
// the majority rule; any other type has no seats here and counts as success.
bool clsBaseDatos::AsignarEscanosFila(int nTipEle, int nDisEle) {
    switch (nTipEle) {
        case 2:
        case 5:
        case 6: return CalculaCocientes(nTipEle, nDisEle) && AsignaCargos(nTipEle, nDisEle);
        case 3: return AsignaCargosMayoritario(nTipEle, nDisEle);
        default: return true;
    }
}

// Copies each JMUNCO row into JTOTCO with the province name as NOMTOT, and each JMUNPA row into
// JTOTPA with DISELE, COMARC and PARJUD set to 0; with no Lograr here, a DbError reaches the
// caller, and the loader reports it.
void clsBaseDatos::CreaTotalesDesdeMunicipios() {
    EnsureAbierta();
    NivelPropio nivel(*this);
    db_->Execute(
        QStringLiteral("INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, NOMTOT, SWDHON, CENELE, "
                       "CERTIF, VOTTOT, ABSTEN, VOTBLA, VOTNUL, VOTCAN, VOTVAL, NUMCAN, CANELE, PVOTOT, PABSTE, "
                       "PVOBLA, PVONUL) "
                       "SELECT TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ?, SWDHON, CENELE, CERTIF, VOTTOT, "
                       "ABSTEN, VOTBLA, VOTNUL, VOTCAN, VOTVAL, NUMCAN, CANELE, PVOTOT, PABSTE, PVOBLA, PVONUL "
                       "FROM JMUNCO ORDER BY rowid"),
        {NombreProvincia});
    db_->Execute(
        QStringLiteral("INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, ORDCAN, "
                       "AGRPRO, AGRCOM, AGREST, VOTPAR, CANPAR, PVOPAR) "
                       "SELECT TIPELE, CODCOM, CODPRO, 0, 0, 0, ORDPRE, CODPAR, ORDCAN, AGRPRO, AGRCOM, AGREST, "
                       "VOTPAR, CANPAR, PVOPAR FROM JMUNPA ORDER BY rowid"));
    nivel.Guardar();
}
