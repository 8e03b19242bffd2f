// Binary files read and written at an offset, held against writes by other users of this
// layer while open, and new files built beside the one they replace. Failures carry the
// number and description of the platform's run-time file errors (53 "File not found",
// 76 "Path not found", 70 "Permission denied", 61 "Disk full", ...).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>

namespace platform {

class ErrorFichero : public std::exception {
public:
    ErrorFichero(int numero, QString descripcion) : numero_(numero), descripcion_(std::move(descripcion)) {}
    int numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }
    const char* what() const noexcept override { return "platform::ErrorFichero"; }

private:
    int numero_;
    QString descripcion_;
};

// Test seam: asked before every open, temporary file and write with the path concerned; a
// nonzero errno value makes that operation fail with it. An empty function: no failures.
enum class OperacionFichero { Abrir, CrearTemporal, Escribir };
void FijarFallosFichero(std::function<int(OperacionFichero, const QString& ruta)> fallo);

class FicheroBinario {
public:
    // Lectura shares the file with other readers; LecturaEscritura creates a missing file
    // and keeps every other user of this layer out while open.
    enum class Modo { Lectura, LecturaEscritura };
    FicheroBinario(const QString& ruta, Modo modo);
    ~FicheroBinario();
    FicheroBinario(const FicheroBinario&) = delete;
    FicheroBinario& operator=(const FicheroBinario&) = delete;

    const QString& Ruta() const { return ruta_; }
    int64_t Longitud() const;
    // Up to n bytes from pos; fewer at the end of the file.
    QByteArray Leer(int64_t pos, int64_t n) const;
    // n bytes from pos, those past the end of the file read as zero.
    QByteArray LeerRelleno(int64_t pos, int64_t n) const;
    // Writes all of datos at pos, or throws.
    void Escribir(int64_t pos, const QByteArray& datos);
    void Truncar(int64_t longitud);
    // Appends n bytes of origen, from desde on, at the end of this file.
    void Anadir(const FicheroBinario& origen, int64_t desde, int64_t n);

private:
    friend class FicheroTemporal;
    FicheroBinario(int fd, QString ruta) : fd_(fd), ruta_(std::move(ruta)) {}
    [[noreturn]] void Fallo(int errnum) const;
    int fd_ = -1;
    QString ruta_;
};

// A new empty file in a folder, open for reading and writing. Reemplazar puts it in the
// place of another file once complete; dropped before that, it is deleted.
class FicheroTemporal {
public:
    explicit FicheroTemporal(const QString& carpeta);
    ~FicheroTemporal();
    FicheroBinario& Fichero() { return fichero_; }
    // Flushes the file to disk, gives it the permissions of destino and renames it over destino.
    void Reemplazar(const QString& destino);

private:
    FicheroBinario fichero_;
    bool reemplazado_ = false;
};

}  // namespace platform
