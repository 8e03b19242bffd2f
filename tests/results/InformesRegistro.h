// A printing double for the results screen and its quotient screens: every report asked for,
// as one line, with whether the screen that asked was disabled meanwhile.
#pragma once

#include "reports/ImpresionInformes.h"

#include <QString>
#include <QWidget>

#include <vector>

// Printing double: each request becomes one line of text in llamadas, together with whether
// pantalla was enabled at that moment. Nothing is printed.
class InformesRegistro : public IImpresionInformes {
public:
    struct Llamada {
        QString texto;
        bool pantallaHabilitada;
    };
    // Requests in the order they arrived.
    std::vector<Llamada> llamadas;
    // The screen whose enabled state is noted; while it is null, every call is noted as enabled.
    QWidget* pantalla = nullptr;

    // The texts alone, to compare against an expected vector in one assertion.
    std::vector<QString> Textos() const {
        std::vector<QString> r;
        for (const Llamada& l : llamadas) r.push_back(l.texto);
        return r;
    }

    void ImprimirMesa(int nTipEle, int nDisEle, int nCodMun, int nDisMun, const QString& sCodSec,
                      const QString& sCodMes, bool bOrden) override {
        // The four ints fill %1 to %4 and the three strings fill %5 to %7; for example (5, 0, 1,
        // 1, "001 ", "A", true) gives "Mesa 5 0 1 1 [001 ] [A] true". The brackets keep trailing
        // spaces visible.
        Anotar(QStringLiteral("Mesa %1 %2 %3 %4 [%5] [%6] %7")
                   .arg(nTipEle)
                   .arg(nDisEle)
                   .arg(nCodMun)
                   .arg(nDisMun)
                   .arg(sCodSec, sCodMes, B(bOrden)));
    }
    // Notes the call and always reports success.
    bool ImprimirMunicipio(int nTipEle, int nDisEle, int nCodMun, bool bPrimero, bool bUltimo, bool bOrden) override {
        Anotar(QStringLiteral("Municipio %1 %2 %3 %4 %5 %6")
                   .arg(nTipEle)
                   .arg(nDisEle)
                   .arg(nCodMun)
                   .arg(B(bPrimero), B(bUltimo), B(bOrden)));
        return true;
    }
    void ImprimirTotales(int nTipEle, int nDisEle, bool bOrden) override {
        Anotar(QStringLiteral("Totales %1 %2 %3").arg(nTipEle).arg(nDisEle).arg(B(bOrden)));
    }
    // Arguments are noted as given (type, municipality, constituency), so the quotient screen's
    // print shows as "Cocientes 5 0 1".
    void ImprimirCocientes(int nTipEle, int nCodMun, int nDisEle) override {
        Anotar(QStringLiteral("Cocientes %1 %2 %3").arg(nTipEle).arg(nCodMun).arg(nDisEle));
    }
    void ImprimirCocientesPartidos(int nTipEle, int nCodMun, int nDisEle) override {
        Anotar(QStringLiteral("CocientesPartidos %1 %2 %3").arg(nTipEle).arg(nCodMun).arg(nDisEle));
    }

    // The reports screen's own reports are not asked for here.
    void ImprimirInformeControl(int, int, int, const Lista1<int>&, const Lista1<QString>&) override { Anotar("?"); }
    // These reports belong to another screen; each is noted as "?" so an unexpected call shows up
    // as a mismatched line.
    void ImprimirResultadosPorMesas(bool, const Lista1<int>&, const Lista1<QString>&, const QString&, const QString&,
                                    const QString&, const QString&, bool) override {
        Anotar("?");
    }
    void ImprimirListadoMesas(const Lista1<int>&, const Lista1<QString>&, bool&, int, bool, bool, bool) override {
        Anotar("?");
    }
    void ImprimirListadoMesasPorFecha(const Lista1<int>&, const Lista1<QString>&, const QString&, const QString&,
                                      const QString&, const QString&, bool&, int, bool, bool, bool) override {
        Anotar("?");
    }
    void ImprimirResultadosMunicipios(bool, const Lista1<int>&, const Lista1<QString>&) override { Anotar("?"); }
    void ImprimirListadoMunicipios(const Lista1<int>&, const Lista1<QString>&, int, bool, bool) override {
        Anotar("?");
    }

private:
    // Spells a bool as "true" or "false" for the noted text.
    static QString B(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
    // The enabled state is read at the moment of the call.
    void Anotar(const QString& texto) { llamadas.push_back({texto, pantalla ? pantalla->isEnabled() : true}); }
};
