// The file work of the restores: their confirmation, the reception folder a server restore
// fetches into, the data folder's set kept in the backup folder, and decompressing the files
// fetched from the server.
#pragma once

#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace modRestauracion {

// Asks before the database is replaced: with a board, messages 5 and 209 and then 7; without
// one, 7 alone. True for Aceptar.
bool ConfirmarRecuperacion();

// What a load of the set takes away from the database: the names of the provinces the
// database holds and the set does not, in code order, then the region's rows (message 27) when
// the database has them and the set has none.
QStringList LoQueQuitaLaCarga(const std::vector<clsBaseDatos::ProvinciaCargada>& base, bool bTotalComunidadBase,
                              const modCargaDatos::ContenidoConjunto& conjunto);
// What it brings: the names the set gives the provinces it holds and the database does not, in
// code order, then the region's rows when the set has them and the database has none.
QStringList LoQueAnadeLaCarga(const std::vector<clsBaseDatos::ProvinciaCargada>& base, bool bTotalComunidadBase,
                              const modCargaDatos::ContenidoConjunto& conjunto);
// On a set in sRutaFicheros that has passed its check: when its load would take something
// away from the database or bring what it lacks, asks once (message 750 and what goes, message
// 753 and what comes, then 7; Aceptar and Cancelar). A database without a board counts as
// holding the province its identification chose. True for Aceptar, and when nothing would
// change.
bool ConfirmarLoQueCambia();

// The folder beside the data folder that a server restore fetches into ("Recibidos/").
QString CarpetaRecepcion();

// Makes the reception folder ready for a fetch: created when missing, emptied of what an
// earlier fetch left. False after a failure, with the system's text in *error and its errno in
// *numero.
bool PrepararRecepcion(QString* error, int* numero = nullptr);
// Removes the reception folder's files (after a fetch that came to nothing).
void VaciarRecepcion();

// Creates sRutaBackup when missing, whatever the data folder holds, then copies the eleven
// result files of sRutaDatos (names in any case) into it as one set (platform::ConjuntoNuevo),
// only when the data folder holds a whole set: with a file missing (a cut send) or a set left
// half-replaced nothing goes and the backup folder keeps its own. The data folder is left as it
// was. False after a failure, with the system's text in *error and its errno in *numero; the
// backup folder is then as it was.
bool GuardarDatosEnBackup(QString* error, int* numero = nullptr);

// Puts what the reception folder holds into the data folder: its eleven result files as one
// set over the data folder's (other spellings of their names go), then every other file, each
// over its namesake; the reception folder is left empty. False after a failure, with the
// system's text in *error and its errno in *numero: before the set's first rename the data
// folder is as it was.
bool PasarRecibidosADatos(QString* error, int* numero = nullptr);

// In sRutaFicheros: each file named, without regard to case, as a result file's stem and
// ".dat.gz" is decompressed by gzip into that stem's ".DAT" (the name in the compressed file
// is not used) and then removed. A file that cannot be decompressed leaves no ".DAT" of its
// stem. Other files are left alone.
void DescomprimirFicherosRecibidos();

}  // namespace modRestauracion
