// The two restores of the administration screen.
#include "administration/FicherosResultado.h"
#include "administration/Restauracion.h"
#include "administration/frmAdministracion.h"
#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "export/frmSelectFolderCopy.h"
#include "platform/BinaryFile.h"
#include "platform/ConjuntoFicheros.h"
#include "platform/NumerosError.h"
#include "platform/Volumes.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "transmission/AvisosTransmision.h"
#include "transmission/FPVTransmissionStatus.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

using modFunciones::MostrarMensaje;

namespace {

// The refusal of a folder whose set a cut copy may have left mixed: which case, and what
// makes the folder whole again.
int NumeroMensajeConjunto(platform::EstadoConjunto estado) {
    return estado == platform::EstadoConjunto::MarcaIlegible ? 745 : 742;
}

}  // namespace

void frmAdministracion::cmdRecuperar_Click() {
    const TrabajoEnPantalla trabajo(this);
    EstadoAplicacion& a = App();
    if (modRestauracion::ConfirmarRecuperacion()) {
        frmSelectFolderCopy selector(this);
        selector.SetCDsManejanCarpetas(true);
        selector.exec();
        // The drive the message names when its disc lacks the folder.
        const QString unidad = selector.Unidades().value(selector.drvDrive->currentIndex()).direccion;
        if (!a.sRutaExportacion.isEmpty()) {
            if (!a.sRutaExportacion.endsWith('/')) a.sRutaExportacion += '/';
            a.sRutaFicheros = a.sRutaExportacion;
            for (;;) {
                if (a.nTipoUnidadExportacion == platform::kUnidadOptica && !QDir(a.sRutaFicheros).exists()) {
                    MostrarMensaje(Msg(1), Msg(309) + " " + unidad, QString(), QString(), modFunciones::kSoloAceptar,
                                   modFunciones::kIconoError, 0);
                    break;
                }
                // A set a copy left halfway is refused like a missing file: the user may put
                // a whole one in and try again.
                const bool faltan = modFicherosDat::FaltanFicheros(a.sRutaFicheros);
                const auto estado =
                    faltan ? platform::EstadoConjunto::Entero : platform::ComprobarConjunto(a.sRutaFicheros);
                if (!faltan && estado == platform::EstadoConjunto::Entero) {
                    // A set the check refuses has said why; the board stays as it was.
                    if (!modFicherosDat::CargarDatosDesdeFicheros(this)) break;
                    // A marker a cut copy left there has nothing more to tell.
                    platform::QuitarMarcaConjunto(a.sRutaFicheros);
                    if (a.oBaseDatos->Provincia != 0) {
                        modFunciones::ConfigurarCabecera(this);
                    } else {
                        lblNombreJunta->clear();
                        lblTipoDatos->clear();
                    }
                    bDatosCargados = true;
                    EstablecerEstadoOpciones(false);
                    break;
                }
                if (!MostrarMensaje(Msg(1), Msg(faltan ? 479 : NumeroMensajeConjunto(estado)), QString(), Msg(480),
                                    modFunciones::kAceptarCancelar, modFunciones::kIconoPregunta, 0))
                    break;
            }
        }
    }
    cmdRecuperar->setFocus();
}

void frmAdministracion::cmdRecuperarDesdeHost_Click() {
    const TrabajoEnPantalla trabajo(this);
    EstadoAplicacion& a = App();
    // The fetch goes into a folder of its own: the data and backup folders stay as they are
    // until a whole set has come and passed its check.
    a.sRutaFicheros = modRestauracion::CarpetaRecepcion();
    a.nSentidoTransmision = 2;
    if (modRestauracion::ConfirmarRecuperacion()) {
        EstablecerEstadoOpciones(true);
        for (QWidget* w : {static_cast<QWidget*>(lblRecuperarDesdeHost), static_cast<QWidget*>(cmdRecuperarDesdeHost),
                           static_cast<QWidget*>(cmdRecuperar), static_cast<QWidget*>(lblRecuperar)})
            w->setEnabled(false);
        if (RecuperarDesdeHost()) {
            modFunciones::ConfigurarCabecera(this);
            a.sRutaFicheros = a.sRutaBackup;
            modFicherosDat::GenerarFicheros(this);
            MostrarMensaje(Msg(1), Msg(8), QString(), QString(), modFunciones::kSoloAceptar, modFunciones::kIconoExito,
                           0);
            raise();
            activateWindow();
            bDatosCargados = true;
        }
        // After a failure the screen is as before the click; whatever came stays out.
        modRestauracion::VaciarRecepcion();
        setEnabled(true);
        EstablecerEstadoOpciones(false);
    }
    if (cmdRecuperarDesdeHost->isEnabled()) cmdRecuperarDesdeHost->setFocus();
}

bool frmAdministracion::RecuperarDesdeHost() {
    EstadoAplicacion& a = App();
    // A step on the folders that failed: its message, the system's cause and nothing loaded.
    auto fallo = [](int nMensaje, int numero, const QString& motivo) {
        MostrarMensaje(Msg(1), Msg(nMensaje),
                       Msg(184) + QStringLiteral(": ") + QString::number(platform::FileErrorOf(numero).number()) +
                           QStringLiteral(". ") + motivo,
                       Msg(3), modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
        return false;
    };
    QString motivo;
    int numero = 0;
    if (!modRestauracion::PrepararRecepcion(&motivo, &numero)) return fallo(743, numero, motivo);

    // A direct fetch that fails says why, then is repeated over the dial-up connection, whose
    // window shows its own.
    bool traidos = FPVTransmissionStatus::Instancia().TraeDatosViaFTP(false);
    if (!traidos) {
        FPVTransmissionStatus::Instancia().MostrarUltimoFallo();
        traidos = FPVTransmissionStatus::Instancia().Conectar();
    }
    lblIntentarConexion->hide();
    if (!traidos) return false;

    lblIntentarConexion->setText(Msg(565));
    lblIntentarConexion->show();
    transmision::DejarCorrerBucle();
    modRestauracion::DescomprimirFicherosRecibidos();
    lblIntentarConexion->hide();
    const bool faltan = modFicherosDat::FaltanFicheros(a.sRutaFicheros);
    const auto estado = faltan ? platform::EstadoConjunto::Entero : platform::ComprobarConjunto(a.sRutaFicheros);
    if (faltan || estado != platform::EstadoConjunto::Entero) {
        MostrarMensaje(Msg(1), Msg(faltan ? 2 : NumeroMensajeConjunto(estado)), Msg(3), Msg(4),
                       modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
        return false;
    }
    // A set that its check or a reader refuses has said why; one that would take provinces
    // away or bring them asks before the folders change.
    if (!modCargaDatos::ComprobarConjunto() || !modRestauracion::ConfirmarLoQueCambia()) return false;

    if (!modRestauracion::GuardarDatosEnBackup(&motivo, &numero)) return fallo(741, numero, motivo);
    if (!modRestauracion::PasarRecibidosADatos(&motivo, &numero)) return fallo(744, numero, motivo);
    a.sRutaFicheros = a.sRutaDatos;
    return modFicherosDat::CargarDatosDesdeFicheros(this, false);
}
