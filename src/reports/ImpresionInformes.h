// The reports the reports screen prints, behind one interface so that tests can see which
// report a choice starts and with what. The default sends each call to its report.
#pragma once

#include "shell/servicios/Globales.h"

#include <QString>

#include <memory>

class IImpresionInformes {
public:
    virtual ~IImpresionInformes() = default;

    virtual void ImprimirInformeControl(int nTipo, int nTipEle, int nDisEle, const Lista1<int>& aMunicipios,
                                        const Lista1<QString>& aNombres) = 0;
    virtual void ImprimirResultadosPorMesas(bool bFiltroFecha, const Lista1<int>& aMunicipios,
                                            const Lista1<QString>& aNombres, const QString& sFechaInicio,
                                            const QString& sFechaFin, const QString& sHoraInicio,
                                            const QString& sHoraFin, bool bOrdenPresentacion) = 0;
    virtual void ImprimirListadoMesas(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres,
                                      bool& bPaginaPorMunicipio, int nDisEle, bool bEspacio, bool bOrdenPresentacion,
                                      bool bVertical) = 0;
    virtual void ImprimirListadoMesasPorFecha(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres,
                                              const QString& sFechaInicio, const QString& sFechaFin,
                                              const QString& sHoraInicio, const QString& sHoraFin,
                                              bool& bPaginaPorMunicipio, int nDisEle, bool bEspacio,
                                              bool bOrdenPresentacion, bool bVertical) = 0;
    virtual void ImprimirResultadosMunicipios(bool bOrdenPresentacion, const Lista1<int>& aMunicipios,
                                              const Lista1<QString>& aNombres) = 0;
    virtual void ImprimirListadoMunicipios(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres, int nDisEle,
                                           bool bOrdenPresentacion, bool bVertical) = 0;

    // The sheets and quotient reports of the results screen and its quotient screens; by
    // default the reports themselves.
    virtual void ImprimirMesa(int nTipEle, int nDisEle, int nCodMun, int nDisMun, const QString& sCodSec,
                              const QString& sCodMes, bool bOrdenPresentacion);
    virtual bool ImprimirMunicipio(int nTipEle, int nDisEle, int nCodMun, bool bPrimero, bool bUltimo,
                                   bool bOrdenPresentacion);
    virtual void ImprimirTotales(int nTipEle, int nDisEle, bool bOrdenPresentacion);
    virtual void ImprimirCocientes(int nTipEle, int nCodMun, int nDisEle);
    virtual void ImprimirCocientesPartidos(int nTipEle, int nCodMun, int nDisEle);
};

namespace impresion {

// The installed reports, or the real ones.
IImpresionInformes& Informes();
// Installs a replacement; null puts the real reports back.
void FijarInformes(std::shared_ptr<IImpresionInformes> informes);

}  // namespace impresion
