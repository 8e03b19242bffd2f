/*
 * Opens binary files by descriptor with a non-blocking flock (shared for reading, exclusive for
 * writing) and reads and writes them at explicit offsets. Every failure is thrown as an
 * ErrorFichero whose number and text come from the errno through ErrorDe. FicheroTemporal makes a
 * hidden file in a folder through FicheroBinario's private constructor, and Reemplazar renames it
 * over its destination after a flush. A test function set with FijarFallosFichero can make an
 * open, a temporary or a write fail with a chosen errno before the system is touched.
 */
#include "platform/FicheroBinario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Empty unless a test sets it; then its nonzero return is the errno an operation fails with.
std::function<int(OperacionFichero, const QString&)> gFallo;

int FalloInyectado(OperacionFichero op, const QString& ruta) { return gFallo ? gFallo(op, ruta) : 0; }

// faltaFichero only changes ENOENT: 53 when the file alone is missing, 76 when its path is.
// EWOULDBLOCK, from a lock another user holds, reads as 70.
ErrorFichero ErrorDe(int errnum, bool faltaFichero) {
    switch (errnum) {
        case ENOENT:
            return faltaFichero ? ErrorFichero(53, QStringLiteral("File not found"))
                                : ErrorFichero(76, QStringLiteral("Path not found"));
        case ENOTDIR: return ErrorFichero(76, QStringLiteral("Path not found"));
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EWOULDBLOCK: return ErrorFichero(70, QStringLiteral("Permission denied"));
        case ENOSPC:
        case EFBIG:
        case EDQUOT: return ErrorFichero(61, QStringLiteral("Disk full"));
        case EIO: return ErrorFichero(57, QStringLiteral("Device I/O error"));
        case ENAMETOOLONG: return ErrorFichero(52, QStringLiteral("Bad file name or number"));
        case EMFILE:
        case ENFILE: return ErrorFichero(67, QStringLiteral("Too many files"));
        default: return ErrorFichero(75, QStringLiteral("Path/File access error"));
    }
}

// The open's error: a missing file in an existing folder is "File not found".
[[noreturn]] void FalloAlAbrir(int errnum, const QString& ruta) {
    // "/datos/mesa.dat" missing while "/datos" exists gives 53; under a missing "/nada" it gives
    // 76.
    const bool carpetaExiste = QFileInfo(QFileInfo(ruta).absolutePath()).isDir();
    throw ErrorDe(errnum, carpetaExiste);
}

QByteArray Nativa(const QString& ruta) {
    // An empty path, or one with a NUL that the system would cut short, is refused as 52 before
    // any open or injected failure.
    if (ruta.isEmpty() || ruta.contains(QChar(0))) throw ErrorFichero(52, QStringLiteral("Bad file name or number"));
    return QFile::encodeName(ruta);
}

int AbrirDescriptor(const QString& ruta, FicheroBinario::Modo modo) {
    const QByteArray nativa = Nativa(ruta);
    if (int e = FalloInyectado(OperacionFichero::Abrir, ruta)) FalloAlAbrir(e, ruta);
    const bool escribir = modo == FicheroBinario::Modo::LecturaEscritura;
    // Only a writer creates a missing file, with 0666 narrowed by the process umask; a reader of a
    // missing file fails with ENOENT.
    const int fd = ::open(nativa.constData(), (escribir ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC, 0666);
    if (fd < 0) FalloAlAbrir(errno, ruta);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // st starts zeroed, so when fstat itself fails S_ISDIR is false and fstat's errno is
        // reported.
        const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        FalloAlAbrir(e, ruta);
    }
    // Readers share the file; a writer holds it alone.
    if (::flock(fd, (escribir ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        FalloAlAbrir(e, ruta);
    }
    return fd;
}

// The template ".tmp-XXXXXX" has mkostemp replace the X's with a unique suffix and create the
// file, readable and writable by its owner only.
std::pair<int, QString> CrearEn(const QString& carpeta) {
    if (int e = FalloInyectado(OperacionFichero::CrearTemporal, carpeta)) throw ErrorDe(e, false);
    QByteArray plantilla = Nativa(QDir(carpeta).filePath(QStringLiteral(".tmp-XXXXXX")));
    const int fd = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd < 0) throw ErrorDe(errno, false);
    return {fd, QFile::decodeName(plantilla)};
}

constexpr int64_t kBloqueCopia = int64_t{1} << 20;

}  // namespace

void FijarFallosFichero(std::function<int(OperacionFichero, const QString&)> fallo) { gFallo = std::move(fallo); }

FicheroBinario::FicheroBinario(const QString& ruta, Modo modo) : fd_(AbrirDescriptor(ruta, modo)), ruta_(ruta) {}

FicheroBinario::~FicheroBinario() {
    if (fd_ >= 0) ::close(fd_);
}

void FicheroBinario::Fallo(int errnum) const { throw ErrorDe(errnum, false); }

int64_t FicheroBinario::Longitud() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fallo(errno);
    return st.st_size;
}

QByteArray FicheroBinario::Leer(int64_t pos, int64_t n) const {
    // A negative n asks for nothing and gives an empty array.
    QByteArray r(static_cast<qsizetype>(std::max<int64_t>(n, 0)), Qt::Uninitialized);
    qsizetype hecho = 0;
    while (hecho < r.size()) {
        const ssize_t k = ::pread(fd_, r.data() + hecho, static_cast<size_t>(r.size() - hecho), pos + hecho);
        if (k < 0) {
            if (errno == EINTR) continue;
            Fallo(errno);
        }
        // A read of 0 is the end of the file; the array is cut to what was read.
        if (k == 0) break;
        hecho += k;
    }
    r.truncate(hecho);
    return r;
}

QByteArray FicheroBinario::LeerRelleno(int64_t pos, int64_t n) const {
    QByteArray r = Leer(pos, n);
    // Example: 10 bytes asked at 4 bytes before the end give those 4 followed by 6 zeros.
    if (r.size() < n) r.append(static_cast<qsizetype>(n - r.size()), '\0');
    return r;
}

// Loops on partial writes and retries on EINTR; writing past the end lets the system leave a hole
// that reads as zeros.
void FicheroBinario::Escribir(int64_t pos, const QByteArray& datos) {
    if (int e = FalloInyectado(OperacionFichero::Escribir, ruta_)) Fallo(e);
    qsizetype hecho = 0;
    while (hecho < datos.size()) {
        const ssize_t k =
            ::pwrite(fd_, datos.constData() + hecho, static_cast<size_t>(datos.size() - hecho), pos + hecho);
        if (k < 0) {
            if (errno == EINTR) continue;
            Fallo(errno);
        }
        hecho += k;
    }
}

void FicheroBinario::Truncar(int64_t longitud) {
    if (::ftruncate(fd_, longitud) != 0) Fallo(errno);
}

// Copies in blocks of at most 1 MiB, starting at this file's length at the call; n of 0 or below
// copies nothing.
void FicheroBinario::Anadir(const FicheroBinario& origen, int64_t desde, int64_t n) {
    int64_t destino = Longitud();
    while (n > 0) {
        const QByteArray bloque = origen.Leer(desde, std::min(n, kBloqueCopia));
        if (bloque.isEmpty()) Fallo(EIO);  // the source is shorter than it said
        Escribir(destino, bloque);
        desde += bloque.size();
        destino += bloque.size();
        n -= bloque.size();
    }
}

// The member starts with no descriptor and gets the created one after, so a failing CrearEn throws
// before anything is open.
FicheroTemporal::FicheroTemporal(const QString& carpeta) : fichero_(-1, QString()) {
    auto [fd, ruta] = CrearEn(carpeta);
    fichero_.fd_ = fd;
    fichero_.ruta_ = ruta;
}

FicheroTemporal::~FicheroTemporal() {
    // Only the temporary is deleted; its descriptor is closed by the member's own destructor.
    if (!reemplazado_) ::unlink(QFile::encodeName(fichero_.ruta_).constData());
}

void FicheroTemporal::Reemplazar(const QString& destino) {
    const int fd = fichero_.fd_;
    struct stat st {};
    // With no existing destino the file keeps the owner-only mode mkostemp gave it.
    if (::stat(QFile::encodeName(destino).constData(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
        // An ordinary user cannot give the file another owner; the content goes in all the same.
        [[maybe_unused]] const int propietario = ::fchown(fd, st.st_uid, st.st_gid);
    }
    // Content reaches the disk before the rename, so the destination is never the name of a file
    // only partly written.
    if (::fsync(fd) != 0) fichero_.Fallo(errno);
    if (::rename(QFile::encodeName(fichero_.ruta_).constData(), QFile::encodeName(destino).constData()) != 0)
        fichero_.Fallo(errno);
    // Set before the folder sync, so a rename that took place is not undone by the destructor; a
    // failed rename throws first and leaves the temporary to be deleted.
    reemplazado_ = true;
    // Syncing the folder makes the rename itself durable; a folder that cannot be opened is passed
    // over.
    const int dir = ::open(QFile::encodeName(QFileInfo(destino).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace platform
