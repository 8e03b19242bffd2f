#include "platform/Volumes.h"

#include "platform/Costuras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace platform {

namespace {

QString LeerLinea(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(f.readLine()).trimmed();
}

// The file behind a loop device, or the device's own canonical path.
QString Dispositivo(const QString& device) {
    if (!device.startsWith(QLatin1String("/dev/"))) return {};
    const QString nombre = QFileInfo(device).fileName();
    if (nombre.startsWith(QLatin1String("loop"))) {
        const QString respaldo = LeerLinea(QStringLiteral("/sys/block/%1/loop/backing_file").arg(nombre));
        if (!respaldo.isEmpty()) return respaldo;
    }
    const QString canonico = QFileInfo(device).canonicalFilePath();
    return canonico.isEmpty() ? device : canonico;
}

// A disk the system marks removable, or one on a USB bus; a partition asks its disk.
bool Extraible(const QString& device) {
    const QString sys =
        QFileInfo(QStringLiteral("/sys/class/block/") + QFileInfo(device).fileName()).canonicalFilePath();
    if (sys.isEmpty()) return false;
    if (sys.contains(QLatin1String("/usb"))) return true;
    for (const QString& carpeta : {sys, QFileInfo(sys).path()})
        if (LeerLinea(carpeta + QStringLiteral("/removable")) == QLatin1String("1")) return true;
    return false;
}

bool DeRed(const QString& tipo) {
    static const char* const tipos[] = {"nfs",   "nfs4",       "cifs",           "smb3",      "smbfs",
                                        "9p",    "afs",        "ceph",           "glusterfs", "davfs",
                                        "sshfs", "fuse.sshfs", "fuse.glusterfs", "fuse.davfs"};
    for (const char* t : tipos)
        if (tipo == QLatin1String(t)) return true;
    return false;
}

int Tipo(const QStorageInfo& s) {
    const QString fs = QString::fromLatin1(s.fileSystemType()).toLower();
    const QString device = QString::fromLocal8Bit(s.device());
    if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf") ||
        QFileInfo(device).fileName().startsWith(QLatin1String("sr")))
        return kUnidadOptica;
    if (DeRed(fs)) return kUnidadRed;
    if (fs == QLatin1String("tmpfs") || fs == QLatin1String("ramfs")) return kUnidadMemoria;
    if (device.startsWith(QLatin1String("/dev/")) && Extraible(device)) return kUnidadExtraible;
    return kUnidadFija;
}

class VolumenesSistema : public VolumeSystem {
public:
    QList<Volume> Volumes(const QString& incluir) override {
        const QString raizIncluida = incluir.isEmpty() ? QString() : QStorageInfo(incluir).rootPath();
        QList<Volume> lista;
        for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
            if (!s.isValid()) continue;
            Volume v;
            v.root = s.rootPath();
            const QString device = QString::fromLocal8Bit(s.device());
            v.device = Dispositivo(device);
            v.label = s.name();
            v.type = Tipo(s);
            const QString fs = QString::fromLatin1(s.fileSystemType()).toLower();
            // Disks, shares and discs; not the system's own images (snaps) nor memory.
            const bool disco = device.startsWith(QLatin1String("/dev/")) && fs != QLatin1String("squashfs");
            if (v.root == raizIncluida || disco || v.type == kUnidadRed || v.type == kUnidadOptica) lista << v;
        }
        return lista;
    }

    int DriveType(const QString& ruta) override {
        if (ruta.isEmpty() || !QFileInfo::exists(ruta)) return kUnidadSinRaiz;
        const QStorageInfo s(ruta);
        return s.isValid() ? Tipo(s) : kUnidadDesconocida;
    }
};

std::shared_ptr<VolumeSystem>& Instalado() {
    static std::shared_ptr<VolumeSystem> sistema;
    static const bool registrada = (RegistrarCostura([] { sistema.reset(); }), true);
    (void)registrada;
    return sistema;
}

}  // namespace

VolumeSystem& Volumes() {
    if (!Instalado()) Instalado() = std::make_shared<VolumenesSistema>();
    return *Instalado();
}

void SetVolumes(std::shared_ptr<VolumeSystem> sistema) { Instalado() = std::move(sistema); }

const Volume* VolumeOf(const QList<Volume>& volumenes, const QString& ruta) {
    const QString limpia = QDir::cleanPath(ruta);
    const Volume* mejor = nullptr;
    for (const Volume& v : volumenes) {
        const QString raiz = QDir::cleanPath(v.root);
        const bool dentro = limpia == raiz || raiz == QLatin1String("/") || limpia.startsWith(raiz + "/");
        if (dentro && (!mejor || raiz.size() > QDir::cleanPath(mejor->root).size())) mejor = &v;
    }
    return mejor;
}

}  // namespace platform
