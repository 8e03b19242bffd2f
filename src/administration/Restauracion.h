// The file work of the restores: their confirmation, moving the result files of the data
// folder into the backup folder, and decompressing the files fetched from the server.
#pragma once

#include <QString>

namespace modRestauracion {

// Asks before the database is replaced: with a board, messages 5 and 209 and then 7; without
// one, 7 alone. True for Aceptar.
bool ConfirmarRecuperacion();

// Moves the eleven result files of sRutaDatos (names in any case) into sRutaBackup, which is
// created when missing, as one set (platform::ConjuntoNuevo); only once the set is in place do
// they leave the data folder. A set the data folder held half-replaced stays refused there.
// False at the first failure, with the system's text in *error and its errno in *numero;
// before the renames every file stays where it was.
bool MoverFicherosAlBackup(QString* error, int* numero = nullptr);

// In sRutaFicheros: each file named, without regard to case, as a result file's stem and
// ".dat.gz" is decompressed by gzip into that stem's ".DAT" (the name in the compressed file
// is not used) and then removed. A file that cannot be decompressed leaves no ".DAT" of its
// stem. Other files are left alone.
void DescomprimirFicherosRecibidos();

}  // namespace modRestauracion
