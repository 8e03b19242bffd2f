/*
 * Starts and ends the program. Main sets the fixed settings, then runs Arrancar inside one handler
 * that turns any escaping error into a box and the end of the program. Arrancar picks the data
 * root, refuses a small screen, a second running copy, or a missing or damaged database, then
 * opens the database and shows the first screen. FinalizarAplicacion and TerminarPorError close
 * the database, release the instance lock and end the process. The screen-size override, the held
 * lock and the once-only error flag share one static state, which the test seams reset.
 */
#include "shell/pantallas/modPrincipal.h"

#include "database/clsBaseDatos.h"
#include "platform/Costuras.h"
#include "platform/DialUp.h"
#include "platform/Ficheros.h"
#include "platform/Sistema.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/servicios/Textos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace modPrincipal {

namespace {
// The seam of the tests for the screen size, and the instance lock.
struct Costuras {
    // When set, this size replaces the primary screen's size in the resolution check of step 10.
    std::optional<QSize> tamanoPantalla;
    // Holds the lock taken in step 11. Only FinalizarAplicacion releases it, by resetting it.
    std::unique_ptr<platform::BloqueoInstancia> bloqueo;
    // Set by the first TerminarPorError, so a later call skips the rollback and the box.
    bool terminandoPorError = false;
};
// The state is built on first use. The static bool's initialiser registers, once, a reset of the
// state to its defaults with the test seams.
Costuras& Estado() {
    static Costuras c;
    static const bool registrada = (platform::RegistrarCostura([] { c = {}; }), true);
    (void)registrada;
    return c;
}

// Appends a slash only when one is missing: "/srv/j" becomes "/srv/j/", and "/srv/j/" stays as it
// is.
QString ConBarra(QString ruta) {
    if (!ruta.endsWith('/')) ruta += '/';
    return ruta;
}

// With no override and no primary screen the size is 0 x 0, which step 10 then refuses.
QSize TamanoPantalla() {
    if (Estado().tamanoPantalla) return *Estado().tamanoPantalla;
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(0, 0);
}

// The executable's name without its folder or final extension. It names the lock file and appears
// in the duplicate-copy message.
QString NombrePrograma() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

// One start-up failure as Main reports it. Number 0 counts as no failure.
struct FalloArranque {
    int numero;
    QString descripcion;
};
}  // namespace

void FijarCarpetaAplicacion(const QString& carpeta) { platform::FijarCarpetaAplicacion(carpeta); }
void FijarTamanoPantalla(std::optional<QSize> tamano) { Estado().tamanoPantalla = tamano; }

QString CarpetaAplicacion() { return platform::CarpetaAplicacion(); }

QString CarpetaUnidadJ() {
    QString j = qEnvironmentVariable("ESCRUTINIO_UNIDAD_J");
    return ConBarra(j.isEmpty() ? QStringLiteral("/mnt/J") : j);
}

bool ExisteUnidadJ() {
    QDir j(CarpetaUnidadJ());
    if (!j.exists()) return false;
    // Hidden files (a leading ".") and folders do not count.
    return !j.entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
}

// The database is closed before its object is dropped, and the lock is released before
// TerminarPrograma. A missing or closed database is skipped.
void FinalizarAplicacion() {
    EstadoAplicacion& a = App();
    if (a.oBaseDatos && a.oBaseDatos->Abierta()) a.oBaseDatos->CerrarBase();
    a.oBaseDatos.reset();
    Estado().bloqueo.reset();
    modFunciones::TerminarPrograma(1);
}

// The loop undoes open transactions one at a time and stops at the first failed undo, so a
// rollback that keeps failing cannot spin. Every path, first call or repeated, ends through
// FinalizarAplicacion.
void TerminarPorError(int nNumero, const QString& sDescripcion) {
    EstadoAplicacion& a = App();
    if (!Estado().terminandoPorError) {
        Estado().terminandoPorError = true;
        // Nothing half done may wait behind the box.
        if (a.oBaseDatos)
            while (a.oBaseDatos->TransaccionAbierta())
                if (a.oBaseDatos->DeshacerTransaccion() != 0) break;
        clsBaseDatos::MostrarErrorAccesoDatos(nNumero, sDescripcion, QStringLiteral("0-BE"), false);
    }
    FinalizarAplicacion();
}

// Steps 5 to 19 of start-up. Each refusal calls FinalizarAplicacion, which does not return, so no
// later step runs after one. Errors thrown here reach Main's handler.
static void Arrancar(EstadoAplicacion& a) {
    // 5. Drawing on screens is unscaled.
    a.nFactorEscalaX = a.nFactorEscalaY = 1;

    // 6. Data root: drive J: only in the full mode and only when it holds files.
    if (ExisteUnidadJ()) {
        a.sRutaRaiz = CarpetaUnidadJ();
        a.bUnidadJ = true;
    } else {
        a.sRutaRaiz = CarpetaAplicacion();
        a.bUnidadJ = false;
    }
    // Read-only mode overrides the choice above and always works from the application folder.
    if (a.bSoloConsulta) {
        a.sRutaRaiz = CarpetaAplicacion();
        a.bUnidadJ = false;
    }

    // 7, 8, 9.
    a.nIdioma = 1;
    a.nIdiomaRegional = 1;
    // Every path hangs from the root, which ends in "/". With root "/mnt/J/" the database is
    // "/mnt/J/Datos/ESCRUTINIO.MDB".
    a.sRutaDatos = a.sRutaRaiz + "Datos/";
    a.sRutaBackup = a.sRutaRaiz + "Backup/";
    a.sRutaImagenes = a.sRutaRaiz + "Img/";
    a.sRutaPlantillas = a.sRutaRaiz + "Plantillas/";
    a.sRutaActas = a.sRutaRaiz + "Actas/";
    a.sFicheroIni = a.sRutaRaiz + "Quelmar.Ini";
    a.sFicheroBaseDatos = a.sRutaDatos + "ESCRUTINIO.MDB";
    a.nOrdenMunicipios = 2;
    a.nOrdenPresentacion = 0;
    // The default working election, kept until step 18 replaces it with the board's first
    // election.
    a.nTipEleSel = 5;

    // 10. The screens are laid out for 1024 x 768.
    QSize pantalla = TamanoPantalla();
    // Either side falling short refuses: 1280 x 720 fails on its height. Arrancar then returns
    // with no screen shown.
    if (pantalla.width() < 1024 || pantalla.height() < 768) {
        modFunciones::MostrarMensaje(
            a.sTituloAplicacion,
            QStringLiteral("La resolución actual del monitor (%1 x %2 es inferior a la necesaria")
                .arg(pantalla.width())
                .arg(pantalla.height()),
            QStringLiteral("para visualizar correctamente la aplicación (1024 x 768)."), QString(),
            modFunciones::kSoloAceptar, modFunciones::kIconoExito, 0);
        return;
    }

    // 11. One running copy of each executable per data root.
    QString causaBloqueo;
    // The lock file sits in the data root, for example "/mnt/J/.escrutinio.lock" for a program
    // named escrutinio. Copies working on different roots therefore do not block each other.
    Estado().bloqueo = platform::BloqueoInstancia::Tomar(a.sRutaRaiz + "." + NombrePrograma() + ".lock", &causaBloqueo);
    // No lock with a cause means the check itself failed. No lock and no cause means another copy
    // holds the lock.
    if (!Estado().bloqueo && !causaBloqueo.isEmpty()) {
        modFunciones::MostrarMensaje(QStringLiteral("Error en la Aplicación"),
                                     QStringLiteral("No se puede comprobar que la Aplicación no esté ya en ejecución:"),
                                     causaBloqueo, QString(), modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
        FinalizarAplicacion();
    } else if (!Estado().bloqueo) {
        // Entries 44, 49 and 50 are filled in here so that Msg returns them for this box.
        a.aMensajes[44] = QStringLiteral("Error en la Aplicación");
        a.aMensajes[49] = QStringLiteral("No se puede ejecutar más de una vez la Aplicación");
        a.aMensajes[50] = QStringLiteral("Trabaje con la copia que se encuentra en ejecución");
        modFunciones::MostrarMensaje(Msg(44), Msg(49) + " '" + NombrePrograma() + "'\r", Msg(50) + "\r", QString(),
                                     modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
        FinalizarAplicacion();
    }

    // 12, 13. The database file must be there, and writable.
    QFileInfo fichero(a.sFicheroBaseDatos);
    if (!fichero.isFile()) {
        modFunciones::MostrarMensaje(QStringLiteral("Datos de Escrutinio."),
                                     QStringLiteral("No hay definida Base de Datos del Sistema."), QString(), QString(),
                                     modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0);
        FinalizarAplicacion();
    }
    // A read-only file is made writable (the permission bit, whoever runs the program).
    if (!(QFile::permissions(a.sFicheroBaseDatos) & QFileDevice::WriteOwner))
        QFile::setPermissions(a.sFicheroBaseDatos, QFile::permissions(a.sFicheroBaseDatos) | QFileDevice::WriteOwner);

    // Only full runs remove an abandoned compaction and check the file for damage.
    if (!a.bSoloConsulta) {
        // With the lock above held no other copy can be compacting: a compaction's file is one
        // that a killed run left.
        clsBaseDatos::BorrarCompactacionAbandonada(a.sFicheroBaseDatos);
        // A damaged database is not worked on: nothing is written, and the box says the way back.
        // A check that cannot be made (another process holds the file, the disk) is a failed
        // opening, with its cause.
        QString linea;
        try {
            // An empty line means the file passed the check. Otherwise the line is the text that
            // the damage box shows.
            linea = clsBaseDatos::ComprobarFichero(a.sFicheroBaseDatos);
        } catch (const platform::DbError& e) {
            clsBaseDatos::MostrarErrorApertura(e.numero(), e.descripcion());
            FinalizarAplicacion();
        }
        if (!linea.isEmpty()) {
            clsBaseDatos::MostrarBaseDanada(a.sFicheroBaseDatos, linea);
            FinalizarAplicacion();
        }
    }

    // 14, 15, 16, 17.
    if (a.oBaseDatos->AbrirBase(a.sFicheroBaseDatos, false, false) != 0) FinalizarAplicacion();
    a.oBaseDatos->InsertaLog(QStringLiteral("Entrada al Sistema."));
    // Applied here with the default election 5, and again below once the board's first election is
    // known, because region 5 depends on the election.
    AplicarAspectoComunidad();
    a.bHayElectores = a.oBaseDatos->ExisteTabla(QStringLiteral("ELECTORES"));

    clsBaseDatos& bd = *a.oBaseDatos;
    // A province of 0 means no board is configured yet, which leads to step 19.
    if (bd.Provincia != 0) {
        // 18. A configured board: its settings, elections and constituencies, then the first screen.
        a.nIdiomaRegional = modFunciones::DameIdiomaComunidad();
        a.bBilingue = a.nIdiomaRegional != 1;
        a.sTipoDato = bd.TipoDato();
        a.bValidacionAutomatica = bd.ValidacionAutomatica();
        a.bImpresionAutomatica = bd.ImpresionAutomatica();

        a.aElecciones.clear();
        a.aCircunscripciones.clear();
        // Without a list, both arrays stay empty and the working election stays at 5.
        if (auto rs = bd.DameListaDeElecciones()) {
            for (; !rs->EOF_(); rs->MoveNext()) a.aElecciones.push_back(static_cast<int>(rs->Int("TIPELE")));
            rs->Close();
            if (!a.aElecciones.empty()) {
                a.nTipEleSel = a.aElecciones(1);
                AplicarAspectoComunidad();
            }
            // Constituencies are read for the working election: the board's first election, or the
            // default 5.
            if (auto rc = bd.DameListaDeCircunscripciones(a.nTipEleSel)) {
                for (; !rc->EOF_(); rc->MoveNext()) a.aCircunscripciones.push_back(static_cast<int>(rc->Int("DISELE")));
                rc->Close();
                if (!a.aCircunscripciones.empty()) {
                    a.nDisEleSel = a.aCircunscripciones(1);
                    // A first entry of 0 stands for the province. When another entry follows it,
                    // that entry becomes the working constituency instead.
                    if (a.nDisEleSel == 0 && a.aCircunscripciones.size() >= 2) a.nDisEleSel = a.aCircunscripciones(2);
                }
            }
        }

        // A board with one province and no comarcas goes straight to the results screen when it
        // has a working election. Every other board first chooses its province.
        if (bd.NumeroProvincias().toInt() == 1 && bd.NumeroComarcas().toInt() == 0) {
            if (a.nTipEleSel != 0) {
                Pantallas::Mostrar(Pantallas::Pantalla::EscAutonomicas);
            } else {
                // No screen follows: say why the program ends.
                modFunciones::MostrarMensaje(a.sTituloAplicacion, Msg(739), bd.NombreProvincia, Msg(13),
                                             modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0);
            }
        } else {
            Pantallas::Mostrar(Pantallas::Pantalla::SelProvincia);
        }
        return;
    }

    // 19. No configured board.
    if (a.bSoloConsulta) {
        // A read-only run with an empty database ends here. A full run goes on to the
        // identification screen.
        modFunciones::MostrarMensaje(Msg(508), QStringLiteral("La Base de Datos está vacia."), QString(), QString(),
                                     modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0);
        FinalizarAplicacion();
    }
    Pantallas::Mostrar(Pantallas::Pantalla::Identificacion);
}

void Main(bool bSoloConsulta) {
    EstadoAplicacion& a = App();
    // A run killed while dialling left its dial-up password behind.
    platform::BorrarOpcionesAbandonadas();
    // 1 to 3.
    a.bSoloConsulta = bSoloConsulta;
    a.sTituloAplicacion = QStringLiteral("Escrutinio de las Juntas Electorales");
    a.bReabriendoBase = false;
    a.nConsultaSiglasP1 = a.nConsultaSiglasP2 = -1;
    // A fresh database object for each run. Arrancar opens it in step 14.
    a.oBaseDatos = std::make_shared<clsBaseDatos>();

    // 4. Start-up error handler.
    std::optional<FalloArranque> fallo;
    try {
        Arrancar(a);
    } catch (const platform::DbError& e) {
        fallo = FalloArranque{e.numero(), e.descripcion()};
    } catch (const std::exception& e) {
        // Exceptions that are not database errors are reported as error 51.
        fallo = FalloArranque{51, QString::fromUtf8(e.what())};
    }
    // Number 0 counts as success: the program keeps running with whatever screen Arrancar showed.
    if (!fallo || fallo->numero == 0) return;
    // When the message table holds text 51, its texts 51, 44 and 13 are shown. Otherwise built-in
    // text shows the number and the description.
    if (!Msg(51).isEmpty()) {
        modFunciones::MostrarMensaje(Msg(51), Msg(44), Msg(13), QString(), modFunciones::kSoloAceptar,
                                     modFunciones::kIconoError, 0);
    } else {
        modFunciones::MostrarMensaje(QStringLiteral("Entrada al Sistema"), QStringLiteral("Error en la aplicación:\r"),
                                     QString::number(fallo->numero) + "\r", fallo->descripcion + "\r",
                                     modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
    }
    FinalizarAplicacion();
}

}  // namespace modPrincipal
