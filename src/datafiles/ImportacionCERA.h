// Import of the electors resident abroad from their own database into the local
// table ELECTORES of the election database.
#pragma once

class IProgreso;

namespace modCargaDatos {

// Copies every elector of App().oBaseDatosCERA, with the name of its constituency, into
// ELECTORES of App().oBaseDatos, which the caller has created and emptied. All rows go in
// one transaction. A failure is reported with a message and leaves no ELECTORES at all:
// the caller reads the table's presence as the result. Progress goes to the load window
// frmCarga (modFunciones::VentanaCarga()) unless another window is given.
void ImportarVotoCERA(IProgreso* ventana = nullptr);

}  // namespace modCargaDatos
