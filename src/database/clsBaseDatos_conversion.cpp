// Each constituency of the board turned into one municipality of the same number.
#include "database/Internos.h"
#include "database/TransaccionPropia.h"
#include "database/clsBaseDatos.h"

using namespace bd_interno;

bool clsBaseDatos::ConvierteCircunscripcionesEnMunicipios() {
    // All deletes and inserts run inside one EnTransaccion call, so the municipality tables are
    // rebuilt together.
    return EnTransaccion(*this, [&] {
        EnsureAbierta();
        // The three municipality tables are emptied first, so afterwards they hold only rows
        // derived from constituencies.
        for (const char* tabla : {"JMUNCO", "JMUNPA", "JNOMMU"})
            db_->Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        // One statement over the stations as they stand: a municipality whose code is also a
        // constituency number is not moved twice.
        db_->Execute(QStringLiteral(
            "UPDATE JMESPA SET CODMUN = (SELECT M.DISELE FROM JMESCO M WHERE M.TIPELE = JMESPA.TIPELE "
            "AND M.CODPRO = JMESPA.CODPRO AND M.CODMUN = JMESPA.CODMUN AND M.DISMUN = JMESPA.DISMUN "
            "AND M.CODSEC = JMESPA.CODSEC AND M.CODMES = JMESPA.CODMES AND M.DISELE <> 0) "
            "WHERE EXISTS (SELECT 1 FROM JMESCO M WHERE M.TIPELE = JMESPA.TIPELE AND M.CODPRO = JMESPA.CODPRO "
            "AND M.CODMUN = JMESPA.CODMUN AND M.DISMUN = JMESPA.DISMUN AND M.CODSEC = JMESPA.CODSEC "
            "AND M.CODMES = JMESPA.CODMES AND M.DISELE <> 0)"));
        // The single "N" value is bound for SWDHON in JMUNCO and for every IND column in JNOMMU.
        const QString no = QStringLiteral("N");
        // Each totals row with a nonzero DISELE becomes a municipality row whose CODMUN equals
        // DISELE. COMARC, PARJUD and CANELE are set to 0, and ORDER BY rowid keeps the rows in
        // their source order.
        db_->Execute(QStringLiteral(
                         "INSERT INTO JMUNCO (TIPELE, CODCOM, CODPRO, CODMUN, DISELE, COMARC, PARJUD, SWDHON, CENELE, "
                         "CERTIF, VOTTOT, ABSTEN, VOTBLA, VOTNUL, VOTCAN, VOTVAL, NUMCAN, CANELE, PVOTOT, PABSTE, "
                         "PVOBLA, PVONUL) "
                         "SELECT TIPELE, CODCOM, CODPRO, DISELE, DISELE, 0, 0, ?, CENELE, CERTIF, VOTTOT, ABSTEN, "
                         "VOTBLA, VOTNUL, VOTCAN, VOTVAL, NUMCAN, 0, PVOTOT, PABSTE, PVOBLA, PVONUL "
                         "FROM JTOTCO WHERE DISELE <> 0 ORDER BY rowid"),
                     {no});
        // The per-candidature totals are copied the same way, keyed by DISELE as the municipality
        // code.
        db_->Execute(QStringLiteral(
            "INSERT INTO JMUNPA (TIPELE, CODCOM, CODPRO, CODMUN, ORDPRE, CODPAR, ORDCAN, AGRPRO, AGRCOM, "
            "AGREST, VOTPAR, CANPAR, PVOPAR) "
            "SELECT TIPELE, CODCOM, CODPRO, DISELE, ORDPRE, CODPAR, ORDCAN, AGRPRO, AGRCOM, AGREST, "
            "VOTPAR, CANPAR, PVOPAR FROM JTOTPA WHERE DISELE <> 0 ORDER BY rowid"));
        // The municipality name is taken from the constituency's NOMTOT.
        db_->Execute(QStringLiteral("INSERT INTO JNOMMU (CODPRO, CODMUN, NOMMUN, INDREF, INDCON, INDSEN, INDMUN, "
                                    "INDAUT, INDLES, INDEUR, IND100, IND250) "
                                    "SELECT CODPRO, DISELE, NOMTOT, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                                    "FROM JTOTCO WHERE DISELE <> 0 ORDER BY rowid"),
                     {no, no, no, no, no, no, no, no, no});
    });
}
