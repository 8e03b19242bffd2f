// The file work of the backup: telling whether two paths name one folder, and copying result
// files so that a destination file is only ever replaced whole, and the set as one.
#pragma once

#include <QString>

namespace modCopiaSeguridad {

// True when both paths name the same folder once resolved: links, "." and ".." parts and a
// missing final separator do not count; letter case does.
bool MismaCarpeta(const QString& sCarpeta1, const QString& sCarpeta2);

// Copies a file through a temporary file beside the destination, renamed over it when
// complete; then any other spelling of the destination's name there (another letter case)
// is removed. False, with the system's reason, when the copy could not be put in place: the
// destination is then as it was.
bool CopiarFichero(const QString& sOrigen, const QString& sDestino, QString* error = nullptr);

// Copies the files of aFicherosDat (as it stands) from one folder to another, each ending in
// "/", as one set (platform::ConjuntoNuevo): every copy is written whole beside its place
// before any is put in place. A file missing in the source is skipped. False at the first
// failure, with the path that failed (a file, or the destination folder when the set could not
// be put in place) in *sFallido, the system's text in *error and the errno in *numero; a
// failure before the renames leaves every old file.
bool CopiarConjunto(const QString& sOrigen, const QString& sDestino, QString* sFallido, QString* error = nullptr,
                    int* numero = nullptr);

}  // namespace modCopiaSeguridad
