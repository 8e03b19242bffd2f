#include "platform/Ficheros.h"

#include "platform/Costuras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool EscribirFicheroAtomico(const QString& ruta, const QByteArray& datos, QString* error) {
    QSaveFile f(ruta);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

namespace {

QString TextoErrno(int numero) { return QString::fromLocal8Bit(strerror(numero)); }

// 0, or the errno of the failure.
int Sincronizar(const QString& ruta) {
    int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int r = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return r;
}

std::function<int(const QString&)>& FalloEscritura() {
    static std::function<int(const QString&)> fallo;
    static const bool registrada = (RegistrarCostura([] { fallo = {}; }), true);
    (void)registrada;
    return fallo;
}

// rename, then the folder synced: 0 or the errno of the failure.
int Renombrar(const QString& temporal, const QString& destino) {
    if (::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0) return errno;
    return Sincronizar(QFileInfo(destino).absolutePath());
}

}  // namespace

void FijarFalloEscritura(std::function<int(const QString& destino)> fallo) { FalloEscritura() = std::move(fallo); }

bool ReemplazarFichero(const QString& temporal, const QString& destino, QString* error) {
    if (const int r = Sincronizar(temporal); r != 0) {
        if (error) *error = QStringLiteral("%1: %2").arg(TextoErrno(r), temporal);
        return false;
    }
    if (const int r = Renombrar(temporal, destino); r != 0) {
        if (error) *error = QStringLiteral("%1: %2").arg(TextoErrno(r), destino);
        return false;
    }
    return true;
}

FicheroNuevo::FicheroNuevo(QString destino) : destino_(std::move(destino)) {}

FicheroNuevo::~FicheroNuevo() {
    if (fd_ >= 0) ::close(fd_);
    if (!colocado_ && !temporal_.isEmpty()) ::unlink(QFile::encodeName(temporal_).constData());
}

bool FicheroNuevo::Fallo(int numero) {
    errno_ = numero;
    return false;
}

QString FicheroNuevo::Error() const {
    return errno_ == 0 ? QString() : QStringLiteral("%1: %2").arg(TextoErrno(errno_), destino_);
}

bool FicheroNuevo::Abrir() {
    const QFileInfo info(destino_);
    QByteArray plantilla = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    fd_ = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd_ < 0) return Fallo(errno);
    temporal_ = QFile::decodeName(plantilla);
    ::fchmod(fd_, 0644);
    return true;
}

bool FicheroNuevo::Escribir(const QByteArray& datos) {
    if (fd_ < 0) return Fallo(EBADF);
    if (FalloEscritura())
        if (const int r = FalloEscritura()(destino_); r != 0) return Fallo(r);
    const char* p = datos.constData();
    qsizetype resto = datos.size();
    while (resto > 0) {
        const ssize_t n = ::write(fd_, p, static_cast<size_t>(resto));
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fallo(errno);
        }
        p += n;
        resto -= n;
    }
    return true;
}

bool FicheroNuevo::FijarPermisos(int modo) {
    if (fd_ < 0) return Fallo(EBADF);
    if (::fchmod(fd_, static_cast<mode_t>(modo)) != 0) return Fallo(errno);
    return true;
}

bool FicheroNuevo::Cerrar() {
    if (fd_ < 0) return Fallo(EBADF);
    const int r = ::fsync(fd_) == 0 ? 0 : errno;
    const int c = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    if (r != 0) return Fallo(r);
    if (c != 0) return Fallo(c);
    return true;
}

bool FicheroNuevo::Reemplazar() {
    if (fd_ >= 0 && !Cerrar()) return false;
    if (temporal_.isEmpty()) return Fallo(EBADF);
    if (const int r = Renombrar(temporal_, destino_); r != 0) {
        // A rename that happened stays: only the folder's sync failed.
        colocado_ = !QFileInfo::exists(temporal_);
        return Fallo(r);
    }
    colocado_ = true;
    return true;
}

bool CopiarFichero(const QString& origen, const QString& destino, int* numero, QString* error) {
    auto fallo = [&](int n, const QString& texto) {
        if (numero) *numero = n;
        if (error) *error = texto;
        return false;
    };
    const int fd = ::open(QFile::encodeName(origen).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int n = errno;
        return fallo(n, QStringLiteral("%1: %2").arg(TextoErrno(n), origen));
    }
    struct Cierre {
        int fd;
        ~Cierre() { ::close(fd); }
    } cierre{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int n = errno;
        return fallo(n, QStringLiteral("%1: %2").arg(TextoErrno(n), origen));
    }
    if (S_ISDIR(info.st_mode)) return fallo(EISDIR, QStringLiteral("%1: %2").arg(TextoErrno(EISDIR), origen));

    FicheroNuevo nuevo(destino);
    if (!nuevo.Abrir() || !nuevo.FijarPermisos(static_cast<int>(info.st_mode & 0777)))
        return fallo(nuevo.Errno(), nuevo.Error());
    QByteArray bloque(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t leidos = ::read(fd, bloque.data(), static_cast<size_t>(bloque.size()));
        if (leidos < 0) {
            if (errno == EINTR) continue;
            const int n = errno;
            return fallo(n, QStringLiteral("%1: %2").arg(TextoErrno(n), origen));
        }
        if (leidos == 0) break;
        if (!nuevo.Escribir(QByteArray::fromRawData(bloque.constData(), leidos)))
            return fallo(nuevo.Errno(), nuevo.Error());
    }
    if (!nuevo.Cerrar() || !nuevo.Reemplazar()) return fallo(nuevo.Errno(), nuevo.Error());
    return true;
}

QString BuscarSinMayusculas(const QString& carpeta, const QString& nombre) {
    QDir dir(carpeta);
    if (QFileInfo::exists(dir.filePath(nombre))) return dir.filePath(nombre);
    const QStringList entradas = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entradas)
        if (e.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return dir.filePath(nombre);
}

std::unique_ptr<BloqueoInstancia> BloqueoInstancia::Tomar(const QString& ruta, QString* causa) {
    if (causa) causa->clear();
    // A lock that cannot be had refuses the copy: without it a second copy could run.
    int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (causa) *causa = QString::fromLocal8Bit(strerror(errno)) + QStringLiteral(": ") + ruta;
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (causa && error != EWOULDBLOCK)
            *causa = QString::fromLocal8Bit(strerror(error)) + QStringLiteral(": ") + ruta;
        return nullptr;
    }
    return std::unique_ptr<BloqueoInstancia>(new BloqueoInstancia(fd));
}

BloqueoInstancia::~BloqueoInstancia() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace platform
