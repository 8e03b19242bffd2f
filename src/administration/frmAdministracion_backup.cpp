// The backup of the result files: a fresh set into the backup folder, then copied to a
// folder chosen by the user or recorded on a CD.
#include "administration/CopiaSeguridad.h"
#include "administration/FicherosResultado.h"
#include "administration/frmAdministracion.h"
#include "database/clsBaseDatos.h"
#include "export/GrabacionCD.h"
#include "export/frmSelectFolderCopy.h"
#include "platform/BinaryFile.h"
#include "platform/Cd.h"
#include "platform/Volumes.h"
#include "shell/pantallas/RelojDeArena.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QDir>
#include <QPushButton>

#include <exception>

using modFunciones::MostrarMensaje;

namespace {

// The CD layer's calls of the backup: none of their failures is the backup's to report.
void CerrarCD() {
    try {
        platform::Cd().ReleaseInterfaces();
    } catch (const std::exception&) {}
}

void AbrirUnidad(const QString& direccion) {
    try {
        platform::Cd().OpenDrive(direccion);
    } catch (const std::exception&) {}
}

bool NegadoSinSumar() {
    if (!App().oBaseDatos->HayMesasSinSumar(App().nTipEleSel)) return false;
    MostrarMensaje(Msg(120), Msg(210), QString(), QString(), modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
    return true;
}

bool ConfirmarBackup() {
    return MostrarMensaje(Msg(28), Msg(29), Msg(30), QString(), modFunciones::kAceptarCancelar,
                          modFunciones::kIconoPregunta, 0);
}

void SinGrabadora() {
    MostrarMensaje(Msg(28), Msg(310), QString(), QString(), modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
}

// A fresh set into the backup folder, the folder of every file operation that follows.
void GenerarEnBackup(frmAdministracion* pantalla) {
    EstadoAplicacion& a = App();
    QDir().mkpath(a.sRutaBackup);
    a.sRutaFicheros = a.sRutaBackup;
    modFicherosDat::GenerarFicheros(pantalla);
}

// The set of the backup folder on the recorder, asked for again after each failed recording
// until one succeeds or the user cancels.
void GrabarEnCD(frmAdministracion& pantalla, const QString& sGrabadora) {
    EstadoAplicacion& a = App();
    AbrirUnidad(sGrabadora);
    for (;;) {
        pantalla.sUnidadCD = sGrabadora;
        a.sUnidadGrabadora = sGrabadora;
        if (!MostrarMensaje(Msg(28), Msg(309) + QStringLiteral(" ") + pantalla.sUnidadCD, QString(), QString(),
                            modFunciones::kAceptarCancelar, modFunciones::kIconoPregunta, 0))
            break;
        if (modGrabacionCD::GrabarCDDatos(&pantalla)) break;
    }
    CerrarCD();
}

// The recorders found, without the closing empty entry.
QStringList Grabadoras(const QStringList& aGrabadoras) { return aGrabadoras.mid(0, aGrabadoras.size() - 1); }

}  // namespace

void frmAdministracion::cmdBackupAlDiscoDuro_Click() {
    const TrabajoEnPantalla trabajo(this);
    EstadoAplicacion& a = App();
    // A damaged database is not written out.
    if (a.oBaseDatos->BaseSanaParaSalida() && !NegadoSinSumar() && ConfirmarBackup()) {
        {
            frmSelectFolderCopy selector(this);
            selector.exec();
        }
        if (!a.sRutaExportacion.isEmpty()) {
            if (!a.sRutaExportacion.endsWith('/')) a.sRutaExportacion += '/';
            setEnabled(false);
            GenerarEnBackup(this);
            if (a.nTipoUnidadExportacion == platform::kUnidadOptica) {
                // A recorder's entry gives its address as the destination.
                const QString direccion = a.sRutaExportacion.chopped(1);
                if (!modFunciones::ComprobarGrabadoraCD()) {
                    CerrarCD();
                } else {
                    aGrabadoras = modFL::DameUnidadesGrabadoras(0);
                    // A drive that is not among the recorders cannot record: refused as none.
                    if (!Grabadoras(aGrabadoras).contains(direccion))
                        SinGrabadora();
                    else
                        GrabarEnCD(*this, direccion);
                }
            } else if (!modCopiaSeguridad::MismaCarpeta(a.sRutaExportacion, a.sRutaFicheros)) {
                QString fallido, causa;
                int numero = 0;
                bool copiado = false;
                {
                    RelojDeArena espera(this);
                    modFicherosDat::RellenarListaFicheros();
                    copiado = modCopiaSeguridad::CopiarConjunto(a.sRutaFicheros, a.sRutaExportacion, &fallido, &causa,
                                                                &numero);
                }
                if (!copiado)
                    MostrarMensaje(Msg(28), Msg(740), QStringLiteral("(") + a.sRutaExportacion + QStringLiteral(")."),
                                   Msg(184) + QStringLiteral(": ") +
                                       QString::number(platform::FileErrorOf(numero).number()) + QStringLiteral(". ") +
                                       causa,
                                   modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
            }
        }
    }
    setEnabled(true);
    // The chooser and the recording (which hides the screen) leave another window active.
    activateWindow();
    cmdBackupAlDiscoDuro->setFocus();
}

void frmAdministracion::BackupEnCD() {
    const TrabajoEnPantalla trabajo(this);
    if (!App().oBaseDatos->BaseSanaParaSalida() || NegadoSinSumar() || !ConfirmarBackup()) return;
    setEnabled(false);
    if (!modFunciones::ComprobarGrabadoraCD()) {
        CerrarCD();
    } else {
        aGrabadoras = modFL::DameUnidadesGrabadoras(0);
        if (Grabadoras(aGrabadoras).isEmpty()) {
            SinGrabadora();
        } else {
            GenerarEnBackup(this);
            setEnabled(false);
            GrabarEnCD(*this, aGrabadoras.first());
        }
    }
    setEnabled(true);
}
