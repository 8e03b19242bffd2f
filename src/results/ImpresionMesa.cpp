/*
 * Puts the report service behind the ImpresionMesa interface so that a save can print a polling
 * station's sheet; the one implementation forwards every key unchanged.
 */
#include "results/ImpresionMesa.h"

#include "reports/ImpresionInformes.h"

namespace {

class ImpresionInforme : public ImpresionMesa {
public:
    void ImprimirMesa(int nTipEle, int nDisEle, int nCodMun, int nDisMun, const QString& sCodSec,
                      const QString& sCodMes, bool bOrdenPresentacion) override {
        impresion::Informes().ImprimirMesa(nTipEle, nDisEle, nCodMun, nDisMun, sCodSec, sCodMes, bOrdenPresentacion);
    }
};

}  // namespace

std::unique_ptr<ImpresionMesa> ImpresionMesaEnImpresora() { return std::make_unique<ImpresionInforme>(); }
