// What every report procedure shares: how it takes a printer error, its boundary, and the
// reading of a record set that may not be there.
#pragma once

#include "database/clsBaseDatos.h"
#include "platform/Printer.h"
#include "shell/servicios/Colores.h"

#include <QString>

#include <exception>

class IProgreso;

namespace informes::interno {

// A printer error (482) either abandons only the step in which it arose, and the report
// goes on with the next one (Seguir), or ends the sheet at once (Terminar).
enum class AnteErrorImpresora { Seguir, Terminar };

class Pasos {
public:
    explicit Pasos(AnteErrorImpresora modo) : modo_(modo) {}

    template <class F>
    void operator()(F&& paso) {
        if (modo_ == AnteErrorImpresora::Terminar) {
            paso();
            return;
        }
        try {
            paso();
        } catch (const platform::PrinterError&) {
            errorImpresora_ = true;
        }
    }
    bool HuboErrorImpresora() const { return errorImpresora_; }

private:
    AnteErrorImpresora modo_;
    bool errorImpresora_ = false;
};

enum class Final { Completo, ErrorImpresora, OtroError };

// The message of a report that stops on an error other than the printer's (484, 485).
void AvisarErrorInforme();

// The boundary of a report procedure: runs its body; a printer error that reaches it ends
// the body silently, any other error ends it after the message.
template <class F>
Final Informe(F&& cuerpo) {
    try {
        cuerpo();
        return Final::Completo;
    } catch (const platform::PrinterError&) {
        return Final::ErrorImpresora;
    } catch (const std::exception&) {
        AvisarErrorInforme();
        return Final::OtroError;
    }
}

// Ends the print document so that the pages drawn come out; a printer that refuses it then
// has nothing more to give.
void TerminarDocumento();

// The rows of a read; a read that gave nothing stops the report at its first use.
platform::Recordset& Filas(const Recordset& rs);

// Counts as the reports write them ("1.234"), the code of a municipality ("007"), and the
// page line at the foot ("Página: 2").
QString Cifra(const platform::Recordset& rs, const char* campo);
QString CodigoMunicipio(int nCodMun);
QString LineaPagina(int nPagina);

// The printed width of a text on the printer in its current font, in centimetres.
double AnchoImpreso(const QString& texto);

// Shaded rows and bands, outline and fill alike.
constexpr int kSombra = RGB(235, 235, 235);

// A black rule across the printed page, and Arial of that size on the printer.
void Regla(float x1, float x2, float y);
void Fuente(float tamano, bool negrita = false, bool cursiva = false);

// The progress window at municipality i of nUltimo: its name, no item yet, the bar, and
// a repaint.
void AvanceMunicipio(IProgreso& ventana, const QString& sNombre, int i, int nUltimo);

}  // namespace informes::interno
