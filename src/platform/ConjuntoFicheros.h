// Files of one folder replaced as one set. Every new file is written whole beside its place
// first; then a marker naming the new set, and the one it replaces, goes into the folder
// before the first rename and leaves it after the last. A folder caught in between (a kill, a
// failed rename) keeps the marker, and its files can be told to be of neither set whole.
// A folder without a marker is whole, as any set from elsewhere is.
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

// True when carpeta's marker shows that its set was left half-replaced: its files are neither
// all of the new set nor all of the old one. A marker that cannot be read counts as such too.
// Files are found without regard to case.
bool ConjuntoIncompleto(const QString& carpeta);

}  // namespace platform
