/*
 * Keeps one installed CD layer and creates the libburn one on the first call to Cd(); SetCd
 * replaces it, and a callback registered with RegistrarCostura resets it. The file also checks
 * files added to an image and reads drive addresses from the user setting.
 */
#include "platform/Cd.h"

#include "platform/Costuras.h"
#include "platform/UserSettings.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

std::shared_ptr<CdSystem>& Instalado() {
    static std::shared_ptr<CdSystem> sistema;
    static const bool registrada = (RegistrarCostura([] { sistema.reset(); }), true);
    (void)registrada;
    return sistema;
}

}  // namespace

bool CdImage::AddFile(const QString& ruta, const QString& carpeta) {
    if (carpeta != QLatin1String("/") && carpeta != QLatin1String("\\")) return false;
    const QFileInfo info(ruta);
    if (!info.isAbsolute() || !info.isFile() || !info.isReadable()) return false;
    const QString nombre = info.fileName();
    // Names are compared case-sensitively, so a second path with the same file name is refused.
    for (const File& f : ficheros_)
        if (f.nombre == nombre) return false;
    ficheros_.push_back({info.absoluteFilePath(), nombre});
    return true;
}

CdSystem& Cd() {
    if (!Instalado()) Instalado() = NewLibburnCd();
    return *Instalado();
}

void SetCd(std::shared_ptr<CdSystem> sistema) { Instalado() = std::move(sistema); }

QStringList ConfiguredPseudoDrives() {
    QStringList lista;
    const QString valor =
        ReadUserSetting(QStringLiteral("Velmoran4"), QStringLiteral("DataCD"), QStringLiteral("stdio"));
    // Example: " stdio:/tmp/a.iso;;stdio:x" gives only "stdio:/tmp/a.iso", since "x" is not
    // absolute; the default "stdio" gives an empty list.
    for (QString d : valor.split(';', Qt::SkipEmptyParts)) {
        d = d.trimmed();
        if (!d.startsWith(QLatin1String("stdio:"))) continue;
        if (!QDir::isAbsolutePath(d.mid(6))) continue;
        if (!lista.contains(d)) lista << d;
    }
    return lista;
}

QString CdDevicePath(const QString& direccion) {
    const QString ruta = direccion.startsWith(QLatin1String("stdio:")) ? direccion.mid(6) : direccion;
    const QString canonica = QFileInfo(ruta).canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so the cleaned path is used instead.
    return canonica.isEmpty() ? QDir::cleanPath(ruta) : canonica;
}

}  // namespace platform
