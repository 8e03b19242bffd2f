// The sheet of the polling station shown, as the polling-station print button prints it.
// A save runs it under automatic printing; tests put a double that records the call.
#pragma once

#include <QString>

#include <memory>

class ImpresionMesa {
public:
    virtual ~ImpresionMesa() = default;
    virtual void ImprimirMesa(int nTipEle, int nDisEle, int nCodMun, int nDisMun, const QString& sCodSec,
                              const QString& sCodMes, bool bOrdenPresentacion) = 0;
};

// On the system printer, through the polling-station report.
std::unique_ptr<ImpresionMesa> ImpresionMesaEnImpresora();
