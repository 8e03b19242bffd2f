// Recording on CD: the list of recorders, the CD members a recording screen carries (image,
// writer, identifiers, switches, file test and the handlers of the write's events), and the
// three recordings: the exported workbook (the reports screen's), the eleven result files and
// the consultation copy (the administration's). A recording hides the calling screen while it writes, shows
// frmDataCDPrg and reports its result in the message dialog.
#pragma once

#include "platform/Cd.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
class frmDataCDPrg;

namespace modFL {

// Addresses of the recorders of a kind (0 those that can record, 1 those with bit 16 of
// capability word B, 2 all; any other kind none) in the layer's order, then one empty
// entry: the last index is the number found.
QStringList DameUnidadesGrabadoras(int nTipo);

}  // namespace modFL

class MiembrosCD : public platform::CdEvents {
public:
    // A new image and writer.
    MiembrosCD();
    ~MiembrosCD() override;

    std::unique_ptr<platform::CdImage> cISO;
    std::unique_ptr<platform::CdWriter> cISOCD;
    // Where the event handlers write; none: they write nowhere.
    frmDataCDPrg* ventana = nullptr;

    QString VolumeID() const { return cISO->volumeId; }
    void SetVolumeID(const QString& v) { cISO->volumeId = v; }
    QString SystemID() const { return cISO->systemId; }
    void SetSystemID(const QString& v) { cISO->systemId = v; }
    QString AppID() const { return cISO->applicationId; }
    void SetAppID(const QString& v) { cISO->applicationId = v; }
    QString PublisherID() const { return cISO->publisherId; }
    void SetPublisherID(const QString& v) { cISO->publisherId = v; }
    void SetTestMode(bool v) { cISOCD->SetTestMode(v); }
    void SetEjectDisk(bool v) { cISOCD->SetEject(v); }
    void SetOnTheFly(bool v) { cISOCD->SetOnTheFly(v); }
    // The writer's switch has the opposite sense: a finalized disc is not left open.
    void SetFinalize(bool v) { cISOCD->SetLeaveOpen(!v); }
    // True for an existing path that is neither a folder nor a volume's name.
    static bool FileExists(const QString& ruta);

    void CheckForFiles() override;
    void ClosingSession() override;
    void FilesMissing(const QStringList& nombres) override;
    void Finished() override;
    void StartWriting() override;
    void ISOStart() override;
    void ISOProgress(long long maximo, long long valor) override;
    void WriteProgress(int porcentaje) override;

private:
    void Estado(const QString& texto);
    void Barra(long long maximo, long long valor);
};

namespace modGrabacionCD {

// The speed factor of a recorder: the last entry of its speed list divided by 176,
// truncated; 0 (the drive's fastest) for an empty list.
int DameFactorVelocidad(const QList<int>& velocidades);

// First line and icon of the result message of a write.
struct MensajeResultado {
    QString linea;
    int icono;
};
MensajeResultado DameMensajeResultado(int nResultado);

// Fills aFicherosDat with the eleven result files, JCONTR to JTOTPA.
void RellenarListaFicheros();

// Records sRutaDatos + sFicheroExportacion on sUnidadGrabadora. A missing file is reported and
// nothing is written. True only when the write succeeded.
bool GrabarCDExportacion(QWidget* pantalla);
// Records the eleven files sRutaFicheros + name + ".DAT" on sUnidadGrabadora, and only when all
// are there: each missing one is reported, and then nothing is written. True only when the
// write succeeded.
bool GrabarCDDatos(QWidget* pantalla);
// Records the consultation copy's files, in order, on sUnidadGrabadora under the volume label
// "CONESCRUTINIO". A missing file is reported and nothing is written. True only when the
// write succeeded.
bool GrabarCDConsulta(QWidget* pantalla, const QStringList& ficheros);

// Makes the shell's CD check ask the CD layer.
void InstalarGrabacionCD();

// The platform's standard warning box (text, title); tests replace it, an empty function
// restores it.
void FijarCajaAviso(std::function<void(const QString& texto, const QString& titulo)> caja);

}  // namespace modGrabacionCD
