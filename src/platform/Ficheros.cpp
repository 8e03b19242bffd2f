#include "platform/Ficheros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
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

static bool Sincronizar(const QString& ruta) {
    int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool ReemplazarFichero(const QString& temporal, const QString& destino, QString* error) {
    if (!Sincronizar(temporal)) {
        if (error) *error = QStringLiteral("No se puede escribir %1").arg(temporal);
        return false;
    }
    if (::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0) {
        if (error) *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    Sincronizar(QFileInfo(destino).absolutePath());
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

std::unique_ptr<BloqueoInstancia> BloqueoInstancia::Tomar(const QString& ruta) {
    int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder we cannot write in holds no lock: the copy is not refused for that.
    if (fd < 0) return std::unique_ptr<BloqueoInstancia>(new BloqueoInstancia(-1));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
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
