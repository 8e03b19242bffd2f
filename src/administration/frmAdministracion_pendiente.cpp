// PENDIENTE: stand-in for the import of the votes from abroad until its maintenance is merged.
#include "administration/frmAdministracion.h"

bool frmAdministracion::ImportarDatosCERA() { return false; }
