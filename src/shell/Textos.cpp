/*
 * Maps a region code to its co-official language number, and reads the region from the database
 * object held in the application state.
 */
#include "shell/Textos.h"

#include "database/clsBaseDatos.h"
#include "shell/Globales.h"

namespace modFunciones {

int DameIdiomaDeComunidad(int comunidad) {
    switch (comunidad) {
    case 4: return 7;
    case 9: return 2;
    case 17: return 3;
    case 11: return 4;
    default: return 1;
    }
}

// With no database object the region is 0, which falls to the default language 1.
int DameIdiomaComunidad() { return DameIdiomaDeComunidad(App().oBaseDatos ? App().oBaseDatos->Comunidad : 0); }

}  // namespace modFunciones
