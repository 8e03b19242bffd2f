/*
 * Puts the reports behind one replaceable interface. The base class's five result-sheet and
 * quotient methods forward to modInformes, and a private InformesReales class provides the six
 * pure virtual reports from modInformes and modFuncionesInformes. A function-local shared pointer
 * holds any replacement, and its reset is registered once with platform::RegistrarCostura.
 * Informes reads that pointer on every call, so a replacement set with FijarInformes applies from
 * the next call on.
 */
#include "reports/ImpresionInformes.h"

#include "platform/Costuras.h"
#include "reports/modInformes.h"

// These are default bodies, so a replacement that overrides only the six pure reports still prints
// these sheets for real.
void IImpresionInformes::ImprimirMesa(int nTipEle, int nDisEle, int nCodMun, int nDisMun, const QString& sCodSec,
                                      const QString& sCodMes, bool bOrdenPresentacion) {
    modInformes::ImprimirMesa(nTipEle, nDisEle, nCodMun, nDisMun, sCodSec, sCodMes, bOrdenPresentacion);
}

bool IImpresionInformes::ImprimirMunicipio(int nTipEle, int nDisEle, int nCodMun, bool bPrimero, bool bUltimo,
                                           bool bOrdenPresentacion) {
    return modInformes::ImprimirMunicipio(nTipEle, nDisEle, nCodMun, bPrimero, bUltimo, bOrdenPresentacion);
}

void IImpresionInformes::ImprimirTotales(int nTipEle, int nDisEle, bool bOrdenPresentacion) {
    modInformes::ImprimirTotales(nTipEle, nDisEle, bOrdenPresentacion);
}

void IImpresionInformes::ImprimirCocientes(int nTipEle, int nCodMun, int nDisEle) {
    modInformes::ImprimirCocientes(nTipEle, nCodMun, nDisEle);
}

void IImpresionInformes::ImprimirCocientesPartidos(int nTipEle, int nCodMun, int nDisEle) {
    modInformes::ImprimirCocientesPartidos(nTipEle, nCodMun, nDisEle);
}

namespace {

// It only forwards and holds no state, so the single static instance in Informes serves every
// caller.
class InformesReales : public IImpresionInformes {
public:
    void ImprimirInformeControl(int nTipo, int nTipEle, int nDisEle, const Lista1<int>& aMunicipios,
                                const Lista1<QString>& aNombres) override {
        modInformes::ImprimirInformeControl(nTipo, nTipEle, nDisEle, aMunicipios, aNombres);
    }
    void ImprimirResultadosPorMesas(bool bFiltroFecha, const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres,
                                    const QString& sFechaInicio, const QString& sFechaFin, const QString& sHoraInicio,
                                    const QString& sHoraFin, bool bOrdenPresentacion) override {
        modFuncionesInformes::ImprimirResultadosPorMesas(bFiltroFecha, aMunicipios, aNombres, sFechaInicio, sFechaFin,
                                                         sHoraInicio, sHoraFin, bOrdenPresentacion);
    }
    void ImprimirListadoMesas(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres,
                              bool& bPaginaPorMunicipio, int nDisEle, bool bEspacio, bool bOrdenPresentacion,
                              bool bVertical) override {
        // bPaginaPorMunicipio is passed by reference straight through, so whatever the report
        // leaves in it reaches the caller.
        modInformes::ImprimirListadoMesas(aMunicipios, aNombres, bPaginaPorMunicipio, nDisEle, bEspacio,
                                          bOrdenPresentacion, bVertical);
    }
    void ImprimirListadoMesasPorFecha(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres,
                                      const QString& sFechaInicio, const QString& sFechaFin, const QString& sHoraInicio,
                                      const QString& sHoraFin, bool& bPaginaPorMunicipio, int nDisEle, bool bEspacio,
                                      bool bOrdenPresentacion, bool bVertical) override {
        modInformes::ImprimirListadoMesasPorFecha(aMunicipios, aNombres, sFechaInicio, sFechaFin, sHoraInicio, sHoraFin,
                                                  bPaginaPorMunicipio, nDisEle, bEspacio, bOrdenPresentacion,
                                                  bVertical);
    }
    void ImprimirResultadosMunicipios(bool bOrdenPresentacion, const Lista1<int>& aMunicipios,
                                      const Lista1<QString>& aNombres) override {
        modFuncionesInformes::ImprimirResultadosMunicipios(bOrdenPresentacion, aMunicipios, aNombres);
    }
    void ImprimirListadoMunicipios(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres, int nDisEle,
                                   bool bOrdenPresentacion, bool bVertical) override {
        modInformes::ImprimirListadoMunicipios(aMunicipios, aNombres, nDisEle, bOrdenPresentacion, bVertical);
    }
};

std::shared_ptr<IImpresionInformes>& Instalados() {
    static std::shared_ptr<IImpresionInformes> informes;
    // The static bool is initialised only once, so the reset callback is registered only once,
    // however often Instalados is called.
    static const bool registrada = (platform::RegistrarCostura([] { informes.reset(); }), true);
    (void)registrada;
    return informes;
}

}  // namespace

namespace impresion {

IImpresionInformes& Informes() {
    static InformesReales reales;
    const auto& instalados = Instalados();
    // The result is a reference, so a caller that keeps it across a later FijarInformes goes on
    // using the earlier object; an installed one lives only while Instalados still owns it.
    return instalados ? *instalados : reales;
}

// Moving in the new pointer releases the previous owner's hold; a null pointer makes Informes
// return the real reports again.
void FijarInformes(std::shared_ptr<IImpresionInformes> informes) { Instalados() = std::move(informes); }

}  // namespace impresion
