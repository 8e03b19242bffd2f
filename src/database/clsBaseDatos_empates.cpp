// The candidature marks of the scrutiny's second phase and the resolution of a tied last seat.
#include "database/Internos.h"
#include "database/TransaccionPropia.h"
#include "database/clsBaseDatos.h"

using namespace bd_interno;

bool clsBaseDatos::MarcarCandidatura(int nTipEle, int nDisEle, int nCodPar, int nMarca) {
    return !Intentar([&] {
        EnsureAbierta();
        NivelPropio nivel(*this);
        db_->Execute(QStringLiteral("UPDATE JTOTPA SET MARCA = ? WHERE TIPELE = ? AND DISELE = ? AND CODPRO = ? "
                                    "AND CODPAR = ?"),
                     {nMarca, nTipEle, nDisEle, Provincia, nCodPar});
        // Only the rows the updates sum again: others would stay not summed for good.
        db_->Execute(QStringLiteral("UPDATE JTOTCO SET SWDHON = 'S' WHERE TIPELE = ? AND CODPRO = ? AND COMARC = 0 "
                                    "AND DISELE IN (?, 0) AND CODPRO <> 99"),
                     {nTipEle, Provincia, nDisEle});
        nivel.Guardar();
    });
}

bool clsBaseDatos::ResolverEmpate(int nTipEle, int nCodPro, int nDisEle, const std::vector<MarcaCociente>& aMarcas,
                                  const QString& sTraza) {
    return !Intentar([&] {
        EnsureAbierta();
        NivelPropio nivel(*this);
        for (const MarcaCociente& m : aMarcas)
            db_->Execute(QStringLiteral("UPDATE JCOCIEN SET SELECCIONADO = ? WHERE TIPELE = ? AND CODPRO = ? "
                                        "AND CODMUN = 0 AND DISELE = ? AND CODPAR = ? AND IDCOCIENTE = ?"),
                         {m.bSeleccionado ? -1 : 0, nTipEle, nCodPro, nDisEle, m.nCodPar, m.nIdCociente});
        EscribirTraza(sTraza);
        if (!AsignaCargos(nTipEle, nDisEle))
            throw platform::DbError(kErrorInterno, QStringLiteral("No se han podido asignar los escaños."));
        // The province row carries the sums of the constituencies' seats: it follows at once, so
        // that it, its sheet and the trace agree with the constituency.
        const bool bFilaProvincia =
            nDisEle != 0 &&
            db_->Scalar(QStringLiteral("SELECT Count(*) FROM JTOTCO WHERE TIPELE = ? AND CODPRO = ? AND DISELE = 0 "
                                       "AND COMARC = 0"),
                        {nTipEle, Provincia})
                    .toLongLong() > 0;
        if (bFilaProvincia && !ActualizaCargosNivelProvincial(nTipEle, 0))
            throw platform::DbError(kErrorInterno, QStringLiteral("No se han podido asignar los escaños."));
        nivel.Guardar();
    });
}
