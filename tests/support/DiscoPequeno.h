// A small file system of a test's own, the disk a board fills: a tmpfs mounted on a fresh
// folder (as root, as CI runs), unmounted at the end. Where the system refuses the mount the
// test says so and skips that case.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class DiscoPequeno {
public:
    // On a fresh folder of its own, or on the folder given (made when missing; what it held is
    // out of sight while mounted).
    explicit DiscoPequeno(int kib, const QString& carpeta = QString())
        : ruta_(carpeta.isEmpty() ? punto_.path() : QDir::cleanPath(carpeta)) {
        QDir().mkpath(ruta_);
        const QByteArray opciones = "size=" + QByteArray::number(kib) + "k";
        if (::mount("tmpfs", QFile::encodeName(ruta_).constData(), "tmpfs", 0, opciones.constData()) != 0)
            motivo_ =
                QStringLiteral("mounting a tmpfs was refused: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        else
            montado_ = true;
    }
    ~DiscoPequeno() {
        if (montado_) ::umount2(QFile::encodeName(ruta_).constData(), MNT_DETACH);
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool Montado() const { return montado_; }
    const QString& Motivo() const { return motivo_; }
    // The mounted folder, ending in "/".
    QString Carpeta() const { return ruta_ + QLatin1Char('/'); }

    // Fills the disk with a ballast file, then frees `libres` bytes of it: what is left for the
    // program (rounded by the file system's pages).
    void Llenar(qint64 libres) {
        const QByteArray ruta = QFile::encodeName(Carpeta() + QStringLiteral(".lastre"));
        const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return;
        const QByteArray bloque(4096, 'x');
        off_t total = 0;
        for (;;) {
            const ssize_t n = ::write(fd, bloque.constData(), static_cast<size_t>(bloque.size()));
            if (n <= 0) break;
            total += n;
        }
        [[maybe_unused]] const int r = ::ftruncate(fd, total > libres ? total - libres : 0);
        ::close(fd);
    }
    // Frees the whole disk again.
    void Vaciar() { QFile::remove(Carpeta() + QStringLiteral(".lastre")); }

private:
    QTemporaryDir punto_;
    QString ruta_;
    bool montado_ = false;
    QString motivo_;
};
