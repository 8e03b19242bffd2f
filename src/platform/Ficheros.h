// File helpers: replacing a file only when its new content is complete, finding a
// name in a folder without regard to case, and the one-copy-per-executable lock.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// Writes datos to a temporary file in the same folder, flushes it and renames it over
// ruta. Returns false (and leaves any previous file intact) on failure, with the reason.
bool EscribirFicheroAtomico(const QString& ruta, const QByteArray& datos, QString* error = nullptr);

// Renames a finished temporary file over its destination, flushing it first and the folder
// after; false when any of the three fails.
bool ReemplazarFichero(const QString& temporal, const QString& destino, QString* error = nullptr);

// A file's new content, written into a temporary file beside it and put in its place only
// when asked: until then, and after any failure, the old file stays as it was. Failures keep
// the system's errno and text (a full disk reads as such).
class FicheroNuevo {
public:
    explicit FicheroNuevo(QString destino);
    ~FicheroNuevo();  // removes the temporary file unless it was put in place
    FicheroNuevo(const FicheroNuevo&) = delete;
    FicheroNuevo& operator=(const FicheroNuevo&) = delete;

    // Each false after a failure, which Errno() and Error() describe.
    bool Abrir();
    bool Escribir(const QByteArray& datos);
    // Permission bits of the new file (0644 unless set).
    bool FijarPermisos(int modo);
    bool Cerrar();      // written through to the disk
    bool Reemplazar();  // renamed over the destination, then the folder synced

    const QString& Destino() const { return destino_; }
    int Errno() const { return errno_; }
    QString Error() const;

private:
    bool Fallo(int numero);
    QString destino_, temporal_;
    int fd_ = -1;
    int errno_ = 0;
    bool colocado_ = false;
};

// Copies origen over destino through a FicheroNuevo, keeping origen's permission bits: until
// the copy is complete the previous destino stays as it was. False after a failure, with
// its errno in *numero and the system's text, naming the file, in *error.
bool CopiarFichero(const QString& origen, const QString& destino, int* numero = nullptr, QString* error = nullptr);

// Makes the writes of FicheroNuevo fail (tests): the function gets the destination and
// returns the errno to fail with, or 0; an empty function restores real writing.
void FijarFalloEscritura(std::function<int(const QString& destino)> fallo);

// Path of the entry of carpeta whose name equals nombre ignoring case; the plain join when none does.
QString BuscarSinMayusculas(const QString& carpeta, const QString& nombre);

// Holds an exclusive lock on a file for as long as it lives; the system releases it
// when the process ends, crash or not.
class BloqueoInstancia {
public:
    // Nothing when the lock cannot be had: causa is left empty when another process holds
    // it, and gets the system's reason when the file cannot be opened or locked at all.
    static std::unique_ptr<BloqueoInstancia> Tomar(const QString& ruta, QString* causa = nullptr);
    ~BloqueoInstancia();

private:
    explicit BloqueoInstancia(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
