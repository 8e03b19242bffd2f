// Helpers shared by the files of the result-file module; not part of its interface.
#pragma once

#include <QString>

#include "datafiles/Formato.h"
#include "platform/Database.h"

namespace modCargaDatos::interno {

using namespace platform::errores;

// The report of the error in hand (the first line the caller left in sMsgLinea1) for an engine error.
void MostrarErrorActual(const platform::DbError& e);

// The path of a file of the folder App().sRutaFicheros, found whatever the case of its name.
QString RutaFichero(const FicheroResultados& f);

}  // namespace modCargaDatos::interno
