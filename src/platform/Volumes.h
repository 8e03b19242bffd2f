// The mounted volumes and the type of drive that holds a path. Tests install a double.
#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace platform {

// Drive types.
enum TipoUnidad {
    kUnidadDesconocida = 0,
    kUnidadSinRaiz = 1,  // the path does not exist
    kUnidadExtraible = 2,
    kUnidadFija = 3,
    kUnidadRed = 4,
    kUnidadOptica = 5,
    kUnidadMemoria = 6,
};

struct Volume {
    QString root;    // the mount point
    QString device;  // the device file (for a loop device, the file behind it); empty for a network share
    QString label;   // the volume's name; may be empty
    int type = kUnidadFija;
};

class VolumeSystem {
public:
    virtual ~VolumeSystem() = default;
    // The volumes that hold files a user can choose: device-backed, network and optical
    // ones, and always the one holding `incluir` when given.
    virtual QList<Volume> Volumes(const QString& incluir = QString()) = 0;
    // Type of the drive holding the path (that of the volume mounted deepest above it).
    virtual int DriveType(const QString& ruta) = 0;
};

VolumeSystem& Volumes();
// Installs a layer; nullptr goes back to the system's.
void SetVolumes(std::shared_ptr<VolumeSystem> sistema);

// The volume among `volumenes` mounted deepest above the path; nullptr for none.
const Volume* VolumeOf(const QList<Volume>& volumenes, const QString& ruta);

}  // namespace platform
