// The eleven result files as one set: their fixed list, writing them all, testing that a
// folder holds them all, one file's writer or reader by its stem, and the load of a whole set
// into the election database that both restores run.
#pragma once

#include <QString>

class frmAdministracion;

namespace modFicherosDat {

// Fills aFicherosDat anew: "JCONTR" ... "JTOTPA", the order of every operation on the set.
void RellenarListaFicheros();

// The writer of a stem (upper case, as in aFicherosDat) into sRutaFicheros; any other text
// does nothing.
void GenerarFichero(const QString& sFichero);
// Writes the eleven files into sRutaFicheros with the two bars of the load-progress window;
// the screen, when given, waits disabled meanwhile.
void GenerarFicheros(frmAdministracion* pantalla);
// True when any of the eleven files is not in the folder (a path ending in "/"), names
// compared without regard to case; a folder that cannot be read counts as incomplete.
bool FaltanFicheros(const QString& sCarpeta);
// The reader of a stem from sRutaFicheros; bError becomes true when it fails (it has reported
// why). Any other text does nothing and leaves bError as it was.
void CargarFichero(const QString& sFichero, bool& bError);

// Replaces the database's content by the set in sRutaFicheros. The set is checked first, file
// and reader by reader: one that fails is refused with its message and false, the database
// untouched. A set that would take provinces or the region's rows away from the database, or
// bring them, asks first (unless bPreguntar is false: the caller has asked); Cancelar gives
// false, the database untouched. Then emptying, load, the totals of a region above 17, the
// quotients (only the new board's, every province of it) and the board-record rows commit
// together; for the same board (province and zone) the place, hours, days and members typed
// for the records stay.
// The database is compacted and reopened and the working selection rebuilt: true. A failure
// after the check (a reader meeting a changed file, the engine, a quotient step, the commit)
// rolls everything back, closes the database and ends the program, as does a failed reopening.
bool CargarDatosDesdeFicheros(frmAdministracion* pantalla, bool bPreguntar = true);
// True when some election of the database allocates its seats by quotients.
bool HayCalculoDHontEnElecciones();
// The quotients of every such election of the working province from the loaded totals; the
// seats stay those loaded. A failing step reaches the caller as a platform::DbError.
void RecalcularCocientes();

}  // namespace modFicherosDat
