// Import of the electors resident abroad from their own database into the local
// table ELECTORES of the election database.
#pragma once

#include <QString>

namespace modCargaDatos {

// The load-progress window as the import writes it. The screen that runs the import
// hands in the shell's window; without one the import runs unseen.
class IVentanaImportacionCERA {
public:
    virtual ~IVentanaImportacionCERA() = default;
    // Opens and shows the window with both bars at 0 and empty labels.
    virtual void Abrir() = 0;
    // The header text of the window.
    virtual void Cabecera(const QString& texto) = 0;
    // Both bars at valor (0 to 100) and both percentage labels at texto.
    virtual void Avance(int valor, const QString& texto) = 0;
    virtual void Cerrar() = 0;
};

// Copies every elector of App().oBaseDatosCERA, with the name of its constituency, into
// ELECTORES of App().oBaseDatos, which the caller has created and emptied. All rows go in
// one transaction. A failure is reported with a message and leaves no ELECTORES at all:
// the caller reads the table's presence as the result.
void ImportarVotoCERA(IVentanaImportacionCERA* ventana = nullptr);

}  // namespace modCargaDatos
