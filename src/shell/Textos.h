#pragma once

namespace modFunciones {

// Co-official language of a region: 7 Balear (4), 2 Català (9), 3 Valencià (17), 4 Galego (11), otherwise 1.
int DameIdiomaDeComunidad(int comunidad);
// Co-official language of the board's region (the database object's Comunidad).
int DameIdiomaComunidad();

}  // namespace modFunciones
