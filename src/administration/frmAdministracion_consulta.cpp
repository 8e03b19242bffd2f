// The consultation copy: a compacted copy of the election database put beside the consultation
// program's installer in the data root's Instalador/, then copied to a folder or recorded on CD.
#include "administration/frmAdministracion.h"
#include "database/clsBaseDatos.h"
#include "export/GrabacionCD.h"
#include "export/frmSelectFolderCopy.h"
#include "platform/Database.h"
#include "platform/Ficheros.h"
#include "platform/NumerosError.h"
#include "platform/Volumes.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>

#include <unistd.h>

using modFunciones::kAceptarCancelar;
using modFunciones::kIconoAviso;
using modFunciones::kIconoError;
using modFunciones::kIconoExito;
using modFunciones::kIconoPregunta;
using modFunciones::kSoloAceptar;
using modFunciones::MostrarMensaje;

namespace {

const QString kCopia = QStringLiteral("ESCRUTINIO.MDB");
const QString kElectores = QStringLiteral("ELECTORES");

// A copy is only made with every station summed, and once the user confirms it.
bool ConfirmarCopia(clsBaseDatos& bd) {
    if (bd.HayMesasSinSumar(App().nTipEleSel)) {
        MostrarMensaje(Msg(120), Msg(210), QString(), QString(), kSoloAceptar, kIconoAviso, 0);
        return false;
    }
    return MostrarMensaje(Msg(125), Msg(314), Msg(315), Msg(316), kAceptarCancelar, kIconoPregunta, 0);
}

// A file that could not be copied, as the error box reports it.
struct FalloCopia {
    int numero;
    QString descripcion;
    platform::CausaFallo causa() const {
        return numero == platform::errores::kDiscoLleno   ? platform::CausaFallo::SinSitio
               : numero == platform::errores::kBaseDanada ? platform::CausaFallo::Danada
                                                          : platform::CausaFallo::Otra;
    }
};

int NumeroDeErrno(int e) {
    namespace err = platform::errores;
    switch (e) {
        case ENOENT: return err::kArchivoNoEncontrado;
        case ENOSPC:
        case EDQUOT: return err::kDiscoLleno;
        case EACCES:
        case EPERM:
        case EROFS: return err::kPermisoDenegado;
        case ENOTDIR:
        case EISDIR: return err::kErrorAccesoRuta;
        default: return err::kErrorEntradaSalida;
    }
}

void Copiar(const QString& origen, const QString& destino) {
    int numero = 0;
    QString texto;
    if (!platform::CopiarFichero(origen, destino, &numero, &texto)) throw FalloCopia{NumeroDeErrno(numero), texto};
}

// An earlier copy killed while it was being changed left its journal beside it, and the engine
// would roll that journal into the next file of the name: both go before a new copy takes it.
void QuitarCopiaAnterior(const QString& copia) {
    for (const QString& f : {copia + QStringLiteral("-journal"), copia}) {
        if (::unlink(QFile::encodeName(f).constData()) != 0 && errno != ENOENT) {
            const int e = errno;
            throw FalloCopia{NumeroDeErrno(e),
                             QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(std::strerror(e)), f)};
        }
    }
}

// What is handed out passes the engine's whole check; a copy that fails it goes.
void ComprobarCopia(const QString& copia) {
    const QString linea = clsBaseDatos::ComprobarFichero(copia);
    if (linea.isEmpty()) return;
    QFile::remove(copia + QStringLiteral("-journal"));
    QFile::remove(copia);
    throw FalloCopia{platform::errores::kBaseDanada,
                     QStringLiteral("La copia no pasa la comprobación de la base de datos (%1): %2").arg(copia, linea)};
}

void Ceder() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

QString CarpetaInstalador() { return App().sRutaRaiz + QStringLiteral("Instalador/"); }

QString ConBarra(const QString& ruta) { return ruta.endsWith('/') ? ruta : ruta + '/'; }

// Which file the database object has open while the copy is made, so that a failure can put
// the working database back.
enum class BaseAbierta { Trabajo, Ninguna, Copia };

// The working database as the copy found it: every reopening keeps the chosen province and comarca.
struct BaseTrabajo {
    BaseAbierta abierta = BaseAbierta::Trabajo;
    clsBaseDatos::Seleccion seleccion;
};

// Without its working database the program cannot go on: the opening has shown why.
void ReabrirBaseTrabajo(clsBaseDatos& bd, BaseTrabajo& base) {
    if (bd.ReabrirBase(App().sFicheroBaseDatos, base.seleccion) != 0) modPrincipal::FinalizarAplicacion();
    base.abierta = BaseAbierta::Trabajo;
}

// A compaction that fails fails the copy with its cause.
void Compactar(clsBaseDatos& bd, const QString& fichero) {
    std::optional<platform::DbError> causa;
    if (!bd.CompactarBaseDatos(fichero, &causa)) throw *causa;
}

// Closes the working database, compacts it, copies it into the installer folder and reopens it.
// The window, when given, gets 75 % after the compaction and 100 % after the copy.
void PrepararCopia(clsBaseDatos& bd, BaseTrabajo& base, IProgreso* carga) {
    const EstadoAplicacion& a = App();
    Ceder();
    bd.CerrarBase();
    base.abierta = BaseAbierta::Ninguna;
    Compactar(bd, a.sFicheroBaseDatos);
    if (carga) modFunciones::FijarAvance(*carga, 1, 75, 100);
    Ceder();
    QDir().mkpath(CarpetaInstalador());
    {
        // No other copy of the program may write to the file while it is copied.
        platform::AccesoExclusivo exclusivo(a.sFicheroBaseDatos);
        QuitarCopiaAnterior(CarpetaInstalador() + kCopia);
        Copiar(a.sFicheroBaseDatos, CarpetaInstalador() + kCopia);
    }
    if (carga) modFunciones::FijarAvance(*carga, 1, 100, 100);
    Ceder();
    ReabrirBaseTrabajo(bd, base);
}

// The copy in the installer folder made what is handed out: definitive data unless test data,
// and without the votes from abroad when bSinVotoCERA, compacted again so that no page of it
// keeps an elector. The working database keeps both until the copy is complete. A failure
// removes the copy, which could still hold them.
void TerminarCopia(clsBaseDatos& bd, BaseTrabajo& base, bool bSinVotoCERA) {
    const QString copia = CarpetaInstalador() + kCopia;
    const bool definitiva = App().sTipoDato != QLatin1String("S");
    if (!definitiva && !bSinVotoCERA) return;
    bd.CerrarBase();
    base.abierta = BaseAbierta::Ninguna;
    try {
        if (bd.AbrirBase(copia, false, false) != 0) throw platform::DbError(platform::errores::kErrorAccesoRuta, copia);
        base.abierta = BaseAbierta::Copia;
        if (definitiva) {
            if (int r = bd.Ejecutar(QStringLiteral("UPDATE JCONTR SET TIPDAT = 'D'")); r != 0)
                throw platform::DbError(r, QStringLiteral("No se puede marcar la copia como definitiva."));
        }
        if (bSinVotoCERA && bd.ExisteTabla(kElectores)) bd.BorraELECTORES();
        bd.CerrarBase();
        base.abierta = BaseAbierta::Ninguna;
        // The journal the engine keeps beside the copy holds pages as they were before these
        // changes, electors among them: it goes once the copy is closed.
        QFile::remove(copia + QStringLiteral("-journal"));
        if (bSinVotoCERA) Compactar(bd, copia);
    } catch (...) {
        if (bd.Abierta()) bd.CerrarBase();
        base.abierta = BaseAbierta::Ninguna;
        QFile::remove(copia);
        QFile::remove(copia + QStringLiteral("-journal"));
        throw;
    }
    ReabrirBaseTrabajo(bd, base);
    Ceder();
}

// Puts the working database back after a failure: the copy closed, the working one open.
void RecuperarBaseTrabajo(clsBaseDatos& bd, BaseTrabajo& base) {
    if (base.abierta == BaseAbierta::Trabajo && bd.Abierta()) return;
    if (bd.Abierta()) bd.CerrarBase();
    ReabrirBaseTrabajo(bd, base);
}

// A failure: its number, its description and what it says of the files.
struct Fallo {
    int numero;
    QString descripcion;
    platform::CausaFallo causa;
};

// Runs the body; any failure in it reaches `fallo`.
void Intentar(const std::function<void()>& cuerpo, const std::function<void(const Fallo&)>& fallo) {
    try {
        cuerpo();
    } catch (const platform::DbError& e) {
        fallo({e.numero(), e.descripcion(), e.causa()});
    } catch (const FalloCopia& e) {
        fallo({e.numero, e.descripcion, e.causa()});
    } catch (const std::exception& e) {
        fallo({platform::errores::kErrorInterno, QString::fromLocal8Bit(e.what()), platform::CausaFallo::Otra});
    }
}

// What to do after a failure in the data root, by its cause.
QString ConsejoEnRaiz(platform::CausaFallo causa) {
    switch (causa) {
        case platform::CausaFallo::EnUso: return Msg(756);
        case platform::CausaFallo::SinSitio: return Msg(757);
        case platform::CausaFallo::Danada: return Msg(758);
        case platform::CausaFallo::Otra: break;
    }
    return Msg(569);
}

// A failure while the copy is prepared in the data root names the data root; one while it is
// copied out names the destination.
void MostrarFallo(const Fallo& f, bool bEnRaiz) {
    const EstadoAplicacion& a = App();
    MostrarMensaje(Msg(125), Msg(bEnRaiz ? 746 : 568),
                   "(" + (bEnRaiz ? a.sRutaRaiz : a.sRutaExportacion) + "). " +
                       (bEnRaiz ? ConsejoEnRaiz(f.causa) : Msg(569)) + "\r",
                   Msg(184) + ": " + QString::number(f.numero) + ". " + f.descripcion, kSoloAceptar, kIconoError, 0);
}

}  // namespace

void frmAdministracion::cmdGenerarConsulta_Click() {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    BaseTrabajo base{BaseAbierta::Trabajo, bd.DameSeleccion()};
    // Files this run put at a folder destination, removed again after a failure.
    QStringList escritos;
    bool enRaiz = true;

    setEnabled(false);
    Intentar(
        [&] {
            if (!bd.BaseSanaParaSalida() || !ConfirmarCopia(bd)) return;
            {
                frmSelectFolderCopy selector(this);
                selector.exec();
            }
            if (a.sRutaExportacion.isEmpty()) return;
            setCursor(Qt::WaitCursor);

            if (chkIncluirCERA->isChecked() && !a.bHayElectores && !ImportarVotoCERA()) return;
            const bool optica = a.nTipoUnidadExportacion == platform::kUnidadOptica;
            // A failure from here on names the folder as the copy writes it.
            if (!optica) a.sRutaExportacion = ConBarra(a.sRutaExportacion);
            PrepararCopia(bd, base, nullptr);
            TerminarCopia(bd, base, !chkIncluirCERA->isChecked() && a.bHayElectores);
            ComprobarCopia(CarpetaInstalador() + kCopia);
            enRaiz = false;

            if (optica) {
                if (PedirDiscoConsulta(125)) FijarDatosDefinitivos(bd);
                return;
            }
            const QString carpeta = CarpetaInstalador();
            for (const QString& nombre : {kCopia, QString::fromLatin1(kInstaladorConsulta)}) {
                Copiar(carpeta + nombre, a.sRutaExportacion + nombre);
                escritos << a.sRutaExportacion + nombre;
            }
            FijarDatosDefinitivos(bd);
            MostrarMensaje(Msg(125), Msg(570), QString(), QString(), kSoloAceptar, kIconoExito, 0);
        },
        [&](const Fallo& f) {
            RecuperarBaseTrabajo(bd, base);
            if (!isVisible()) show();
            MostrarFallo(f, enRaiz);
            for (const QString& f : escritos) QFile::remove(f);
            a.sRutaExportacion.clear();
        });
    setEnabled(true);
    unsetCursor();
    cmdGenerarConsulta->setFocus();
}

void frmAdministracion::cmdGenerarConsultaCERA_Click() {
    const TrabajoEnPantalla trabajo(this);
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    BaseTrabajo base{BaseAbierta::Trabajo, bd.DameSeleccion()};
    IProgreso& carga = modFunciones::VentanaCarga();

    Intentar(
        [&] {
            if (!bd.BaseSanaParaSalida() || !ConfirmarCopia(bd)) return;
            setEnabled(false);
            setCursor(Qt::WaitCursor);
            carga.Abrir();
            if (!a.bHayElectores && !ImportarVotoCERA()) return;
            modFunciones::FijarAvance(carga, 1, 25, 100);
            carga.Ceder();
            PrepararCopia(bd, base, &carga);
            TerminarCopia(bd, base, false);
            ComprobarCopia(CarpetaInstalador() + kCopia);
            carga.Cerrar();
            if (PedirDiscoConsulta(28)) FijarDatosDefinitivos(bd);
        },
        [&](const Fallo& f) {
            RecuperarBaseTrabajo(bd, base);
            carga.Cerrar();
            if (!isVisible()) show();
            MostrarFallo(f, true);
            a.sRutaExportacion.clear();
        });
    carga.Cerrar();
    setEnabled(true);
    unsetCursor();
    cmdGenerarConsultaCERA->setFocus();
}

bool frmAdministracion::ImportarVotoCERA() {
    EstadoAplicacion& a = App();
    if (ImportarDatosCERA()) {
        lblImportarCERA->setEnabled(false);
        cmdImportarCERA->setEnabled(false);
        a.bHayElectores = true;
        return true;
    }
    if (MostrarMensaje(Msg(125), Msg(566), Msg(567), QString(), kAceptarCancelar, kIconoAviso, 0)) return true;
    modFunciones::VentanaCarga().Cerrar();
    return false;
}

void frmAdministracion::FijarDatosDefinitivos(clsBaseDatos& bd) {
    EstadoAplicacion& a = App();
    // Test data stay test data; anything else is definitive from now on, as in the copy handed out.
    if (a.sTipoDato != QLatin1String("S")) {
        a.sTipoDato = QStringLiteral("D");
        bd.TipoDato(a.sTipoDato);
    }
    modFunciones::ConfigurarCabecera(this);
}

bool frmAdministracion::PedirDiscoConsulta(int nTituloSinGrabadora) {
    EstadoAplicacion& a = App();
    if (!modFunciones::ComprobarGrabadoraCD()) return false;
    aGrabadoras = modFL::DameUnidadesGrabadoras(0);
    if (aGrabadoras.size() - 1 < 1) {
        MostrarMensaje(Msg(nTituloSinGrabadora), Msg(310), QString(), QString(), kSoloAceptar, kIconoError, 0);
        return false;
    }
    // The first recorder records, whichever drive the chooser returned.
    const QString unidad = aGrabadoras.front();
    for (;;) {
        sUnidadCD = unidad;
        a.sUnidadGrabadora = unidad;
        if (!MostrarMensaje(Msg(125), Msg(309) + " " + sUnidadCD, QString(), QString(), kAceptarCancelar,
                            kIconoPregunta, 0))
            return false;
        if (GrabarCDConsulta()) return true;
    }
}

bool frmAdministracion::GrabarCDConsulta() {
    const QString carpeta = CarpetaInstalador();
    return modGrabacionCD::GrabarCDConsulta(this,
                                            {carpeta + QString::fromLatin1(kInstaladorConsulta), carpeta + kCopia});
}
