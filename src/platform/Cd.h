// Recording files on CD: the recorders by device address, their speeds, a disc image
// (identifiers and files at its root) and a writer whose write returns a result code
// and raises events while it runs. The program's layer works over libburn and libisofs;
// tests install a double. Besides the drives the system finds, the per-user setting
// "Velmoran4" / "DataCD" / "stdio" adds file-backed pseudo-drives ("stdio:/path/disc.iso",
// several separated by ";").
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {

// Result codes of a write; only kCdCorrecto is success.
enum CdResultado {
    kCdFalloInicio = 0,     // the write could not start
    kCdFalloUnidad = 1,     // the drive cannot be reached or opened
    kCdNoPreparada = 2,     // the drive is not ready
    kCdNoGrabable = 3,      // the disc cannot be written (closed, read-only)
    kCdSinDisco = 4,        // no disc in the drive
    kCdFalloImagen = 5,     // the image of the files could not be built
    kCdSinEspacio = 6,      // the files do not fit on the disc
    kCdFalloCierre = 7,     // closing the session failed
    kCdFalloEscritura = 8,  // writing failed
    kCdInterrumpida = 9,    // the write was stopped
    kCdCorrecto = 10,
};

// A failure of the layer itself (what no result code covers).
class CdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Events of a write, raised on the calling thread while Write runs.
class CdEvents {
public:
    virtual ~CdEvents() = default;
    virtual void CheckForFiles() {}
    virtual void FilesMissing(const QStringList& nombres) { (void)nombres; }
    virtual void ISOStart() {}
    // Building a staged image: sectors of 2048 bytes.
    virtual void ISOProgress(long long maximo, long long valor) { (void)maximo, (void)valor; }
    virtual void StartWriting() {}
    virtual void WriteProgress(int porcentaje) { (void)porcentaje; }
    virtual void ClosingSession() {}
    virtual void Finished() {}
};

// Capability word A: bit 1 set when the drive can record. Word B: bit 1 CD-R, 2 CD-RW,
// 4 DVD-R, 8 DVD-RAM, 16 test writes.
struct CdDrive {
    bool abierta = false;
    int capacidadesA = 0;
    int capacidadesB = 0;
};

// A disc image: four identifiers and the files it holds, all at its root.
class CdImage {
public:
    struct File {
        QString ruta;    // full path on disk
        QString nombre;  // name at the root of the disc
    };

    QString volumeId, systemId, publisherId, applicationId;

    // Adds the file under its own name; only the root folder ("/" or "\") exists. False for
    // a path that is not a readable file, another folder or a name already in the image.
    bool AddFile(const QString& ruta, const QString& carpeta);
    const std::vector<File>& Files() const { return ficheros_; }

private:
    std::vector<File> ficheros_;
};

class CdWriter {
public:
    virtual ~CdWriter() = default;
    // Folder for a staged image (when not on the fly).
    virtual QString TempFolder() const = 0;
    virtual void SetTempFolder(const QString& carpeta) = 0;
    virtual void SetEject(bool expulsar) = 0;
    // Leaves the disc open for later sessions, where the medium has sessions.
    virtual void SetLeaveOpen(bool abierta) = 0;
    // Goes through the write without writing.
    virtual void SetTestMode(bool prueba) = 0;
    // Streams the image while writing it; otherwise it is built in the temporary folder first.
    virtual void SetOnTheFly(bool alVuelo) = 0;
    virtual void SetImage(const CdImage& imagen) = 0;
    // Writes the image to the drive and returns a CdResultado when done; meanwhile the
    // event loop runs (without user input) and the events arrive. Throws CdError.
    virtual int Write(const QString& direccion, CdEvents* eventos) = 0;
};

class CdSystem {
public:
    virtual ~CdSystem() = default;
    // Number of drive interfaces found (0 when the layer cannot work).
    virtual int InitInterfaces() = 0;
    virtual void ReleaseInterfaces() = 0;
    // Addresses of the drives: those the system finds, then the configured pseudo-drives.
    virtual QStringList Drives() = 0;
    virtual CdDrive OpenDrive(const QString& direccion) = 0;
    // Write speeds in kB/s (CD 1x is 176), ascending; empty when the drive reports none.
    virtual QList<int> Speeds(const QString& direccion) = 0;
    // The speed of the next write: factor x 176 kB/s, 0 the drive's fastest; the read speed
    // -1 leaves the drive's own.
    virtual void SetSpeed(const QString& direccion, int lectura, int factor) = 0;
    virtual std::unique_ptr<CdWriter> NewWriter() = 0;
};

// The installed layer; the libburn one unless a test installed another.
CdSystem& Cd();
// Installs a layer; nullptr goes back to the libburn one.
void SetCd(std::shared_ptr<CdSystem> sistema);
// The libburn layer; buscarUnidades false leaves out the drives of the system (only the
// configured pseudo-drives are listed).
std::shared_ptr<CdSystem> NewLibburnCd(bool buscarUnidades = true);

// Addresses of the configured pseudo-drives ("stdio:" followed by an absolute path).
QStringList ConfiguredPseudoDrives();
// The device file behind a drive address: "/dev/sr0" for itself, the file of a "stdio:" address.
QString CdDevicePath(const QString& direccion);

}  // namespace platform
