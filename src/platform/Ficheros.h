// File helpers: replacing a file only when its new content is complete, finding a
// name in a folder without regard to case, and the one-copy-per-executable lock.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform {

// Writes datos to a temporary file in the same folder, flushes it and renames it over
// ruta. Returns false (and leaves any previous file intact) on failure, with the reason.
bool EscribirFicheroAtomico(const QString& ruta, const QByteArray& datos, QString* error = nullptr);

// Renames a finished temporary file over its destination, flushing both first.
bool ReemplazarFichero(const QString& temporal, const QString& destino, QString* error = nullptr);

// Path of the entry of carpeta whose name equals nombre ignoring case; the plain join when none does.
QString BuscarSinMayusculas(const QString& carpeta, const QString& nombre);

// Holds an exclusive lock on a file for as long as it lives; the system releases it
// when the process ends, crash or not.
class BloqueoInstancia {
public:
    // Nothing when another process holds the lock.
    static std::unique_ptr<BloqueoInstancia> Tomar(const QString& ruta);
    ~BloqueoInstancia();

private:
    explicit BloqueoInstancia(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
