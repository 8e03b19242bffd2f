// Files of one folder replaced as one set. Every new file is written whole beside its place
// first; then a marker naming the new set, and the one it replaces, goes into the folder
// before the first rename and leaves it after the last. A folder caught in between (a kill, a
// failed rename) keeps the marker, and a mix of the two sets can be told from either set whole
// and from a set put in since. A folder without a marker is whole, as any set from elsewhere is.
#pragma once

#include "platform/Ficheros.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform {

// The marker's name in the folder (hidden, so that it goes nowhere the set's files go).
inline constexpr char kMarcaConjunto[] = ".conjunto-en-curso";

class ConjuntoNuevo {
public:
    explicit ConjuntoNuevo(QString carpeta);
    ConjuntoNuevo(const ConjuntoNuevo&) = delete;
    ConjuntoNuevo& operator=(const ConjuntoNuevo&) = delete;

    // A new file of the set, written and closed, not yet in place; its destination is in the
    // set's folder.
    void Anadir(std::unique_ptr<FicheroNuevo> fichero);
    // The new files do not make a whole set themselves (a half-replaced set moved here): the
    // marker stays after the renames, and the folder is refused until a whole set replaces it.
    void MarcarIncompleto() { nuevoEntero_ = false; }

    // Marker, renames, marker removed. False after a failure, which Errno() and Error()
    // describe: before the first rename every old file is as it was (and the temporary files
    // go); after it the marker stays.
    bool Reemplazar();

    int Errno() const { return errno_; }
    const QString& Error() const { return error_; }

private:
    bool Fallo(int numero, const QString& texto);
    QString carpeta_;
    std::vector<std::unique_ptr<FicheroNuevo>> nuevos_;
    bool nuevoEntero_ = true;
    int errno_ = 0;
    QString error_;
};

// What a folder's marker says of the files the folder holds now.
enum class EstadoConjunto {
    Entero,         // no marker, or no file of the cut copy's new set beside one of its old set
    Mezcla,         // files that only the new set has beside files that only the old set has
    MarcaIlegible,  // a marker that cannot be read
};

// The state of carpeta's set. A file counts as of one side only when it equals that side's
// file and not the other's; a file equal to neither is of a set from elsewhere. A folder is a
// mix when it holds files of one side only beside files of the other; when the marker says a
// side was not whole itself (two cut copies in a row), any file of that side only is enough.
// Files are found without regard to case.
EstadoConjunto ComprobarConjunto(const QString& carpeta);
// ComprobarConjunto is not Entero.
bool ConjuntoIncompleto(const QString& carpeta);

// Removes carpeta's marker once a set read from the folder has been loaded: it has nothing
// more to tell. A folder that cannot be written (a disc) keeps it, and that is no failure.
void QuitarMarcaConjunto(const QString& carpeta);

}  // namespace platform
