/*
 * Forwards an engine error's number and description to the shell's report, and finds a result file
 * in sRutaFicheros regardless of the case of its name.
 */
#include "datafiles/Internos.h"

#include "platform/Ficheros.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"

namespace modCargaDatos::interno {

void MostrarErrorActual(const platform::DbError& e) { modFunciones::MostrarErrorActual(e.numero(), e.descripcion()); }

QString RutaFichero(const FicheroResultados& f) {
    return platform::BuscarSinMayusculas(App().sRutaFicheros, f.Nombre());
}

}  // namespace modCargaDatos::interno
