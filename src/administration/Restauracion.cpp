/*
 * Supports restoring and receiving result sets. Sets of eleven files are copied between folders so
 * that a set replaces another only whole. The user is asked to confirm which provinces or region
 * totals a load would remove or add. The receiving folder "Recibidos" beside the data folder is
 * prepared, emptied and moved into the data folder. Received .dat.gz files are decompressed in
 * place. Every copy names its files stem + ".DAT" in upper case and then deletes other letter-case
 * spellings, so a folder ends with one spelling per file. Failures reach callers as a text and an
 * errno through optional pointers.
 */
#include "administration/Restauracion.h"

#include "administration/FicherosResultado.h"
#include "database/clsBaseDatos.h"
#include "platform/ConjuntoFicheros.h"
#include "platform/Ficheros.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace modRestauracion {

namespace {

// The entries of a folder whose names equal nombre without regard to case.
QStringList Variantes(const QString& carpeta, const QString& nombre) {
    QStringList encontrados;
    // Hidden and system entries count too, and the names come sorted, so the first of several
    // spellings is always the same one.
    for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) encontrados << n;
    return encontrados;
}

// Removes the entries named nombre in any case but the one spelt `salvo`.
void BorrarVariantes(const QString& carpeta, const QString& nombre, const QString& salvo = QString()) {
    // With salvo empty (the default), every spelling is removed.
    for (const QString& n : Variantes(carpeta, nombre))
        if (n != salvo) QFile::remove(carpeta + n);
}

// The failure of a step: the system's text and errno for the caller.
bool Fallar(QString* error, int* numero, int n, const QString& motivo) {
    // Always false, so a step can end with return Fallar(...).
    if (error) *error = motivo;
    if (numero) *numero = n;
    return false;
}

QString TextoErrno(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

// The eleven result files of origen (names in any case) written into destino as one set,
// which replaces the set there; other spellings of their names in destino go afterwards.
// origen is left as it was. Before the set's first rename destino is as it was.
bool CopiarConjunto(const QString& origen, const QString& destino, QString* error, int* numero) {
    platform::ConjuntoNuevo conjunto(destino);
    QStringList nombres;
    for (const QString& stem : App().aFicherosDat) {
        const QString nombre = stem + QStringLiteral(".DAT");
        if (Variantes(origen, nombre).isEmpty()) continue;
        // The spelling a loader would read.
        const QString desde = platform::BuscarSinMayusculas(origen, nombre);
        QFile f(desde);
        // Any open failure here reports EACCES.
        if (!f.open(QIODevice::ReadOnly))
            return Fallar(error, numero, EACCES, QStringLiteral("%1: %2").arg(f.errorString(), desde));
        // The destination name is always the upper-case stem + ".DAT", whatever spelling the
        // source has.
        auto nuevo = std::make_unique<platform::FicheroNuevo>(destino + nombre);
        if (!nuevo->Abrir()) return Fallar(error, numero, nuevo->Errno(), nuevo->Error());
        while (!f.atEnd()) {
            const QByteArray bloque = f.read(1 << 20);
            if (f.error() != QFileDevice::NoError)
                return Fallar(error, numero, EIO, QStringLiteral("%1: %2").arg(f.errorString(), desde));
            if (!nuevo->Escribir(bloque)) return Fallar(error, numero, nuevo->Errno(), nuevo->Error());
        }
        if (!nuevo->Cerrar()) return Fallar(error, numero, nuevo->Errno(), nuevo->Error());
        conjunto.Anadir(std::move(nuevo));
        nombres << nombre;
    }
    // Nothing has been renamed before this point, so an earlier return leaves destino as it was.
    if (!conjunto.Reemplazar()) return Fallar(error, numero, conjunto.Errno(), conjunto.Error());
    // Keeps exactly the canonical spelling: in a backup that held "jerror.dat", JERROR.DAT stays
    // and "jerror.dat" goes.
    for (const QString& n : nombres) BorrarVariantes(destino, n, n);
    return true;
}

}  // namespace

bool ConfirmarRecuperacion() {
    // The two extra lines appear only when a database is open with a province loaded.
    const bool hayJunta = App().oBaseDatos && App().oBaseDatos->Provincia != 0;
    return modFunciones::MostrarMensaje(Msg(1), hayJunta ? Msg(5) : QString(), hayJunta ? Msg(209) : QString(), Msg(7),
                                        modFunciones::kAceptarCancelar, modFunciones::kIconoPregunta, 0);
}

// Provinces of the base whose code the set lacks, by name, plus Msg(27) when the base has a region
// total and the set has none. With base {8, 17} and set {8}, province 17's name is listed.
QStringList LoQueQuitaLaCarga(const std::vector<clsBaseDatos::ProvinciaCargada>& base, bool bTotalComunidadBase,
                              const modCargaDatos::ContenidoConjunto& conjunto) {
    QStringList quitado;
    for (const clsBaseDatos::ProvinciaCargada& p : base)
        if (std::find(conjunto.provincias.begin(), conjunto.provincias.end(), p.nCodPro) == conjunto.provincias.end())
            quitado << p.sNombre;
    if (bTotalComunidadBase && !conjunto.bTotalComunidad) quitado << Msg(27);
    return quitado;
}

QStringList LoQueAnadeLaCarga(const std::vector<clsBaseDatos::ProvinciaCargada>& base, bool bTotalComunidadBase,
                              const modCargaDatos::ContenidoConjunto& conjunto) {
    QStringList anadido;
    for (size_t i = 0; i < conjunto.provincias.size(); ++i) {
        const int codigo = conjunto.provincias[i];
        if (std::none_of(base.begin(), base.end(), [codigo](const auto& p) { return p.nCodPro == codigo; }))
            anadido << (i < conjunto.nombres.size() ? conjunto.nombres[i] : QString::number(codigo));
    }
    if (!bTotalComunidadBase && conjunto.bTotalComunidad) anadido << Msg(27);
    return anadido;
}

bool ConfirmarLoQueCambia() {
    clsBaseDatos* bd = App().oBaseDatos.get();
    // No open database means nothing can be lost, so no question is asked.
    if (!bd) return true;
    std::vector<clsBaseDatos::ProvinciaCargada> provincias;
    bool bTotalComunidad = false;
    try {
        provincias = bd->DameProvinciasCargadas();
        bTotalComunidad = bd->HayTotalComunidad();
    } catch (const platform::DbError& e) {
        // A failed read is shown with code "37-DPC", and the load is refused.
        clsBaseDatos::MostrarErrorAccesoDatos(e.numero(), e.descripcion(), QStringLiteral("37-DPC"), false);
        return false;
    }
    // When the database reports no provinces but has a working one, that province is what the load
    // would replace.
    if (provincias.empty() && bd->Provincia != 0) provincias.push_back({bd->Provincia, bd->NombreProvincia});
    const modCargaDatos::ContenidoConjunto conjunto = modCargaDatos::DameContenidoConjunto();
    const QString quitado = LoQueQuitaLaCarga(provincias, bTotalComunidad, conjunto).join(QStringLiteral(", "));
    const QString anadido = LoQueAnadeLaCarga(provincias, bTotalComunidad, conjunto).join(QStringLiteral(", "));
    // Nothing removed and nothing added: the load goes ahead without asking.
    if (quitado.isEmpty() && anadido.isEmpty()) return true;
    // Each part with its list below it, or, alone, its list on the line after it.
    QString linea1 = Msg(750), linea2 = quitado;
    // Only additions: the first line is their heading and the second their list.
    if (quitado.isEmpty()) {
        linea1 = Msg(753);
        linea2 = anadido;
    } else if (!anadido.isEmpty()) {
        // Both: each line carries its heading, a '\r', and then its list.
        linea1 = Msg(750) + QLatin1Char('\r') + quitado;
        linea2 = Msg(753) + QLatin1Char('\r') + anadido;
    }
    return modFunciones::MostrarMensaje(Msg(1), linea1, linea2, Msg(7), modFunciones::kAceptarCancelar,
                                        modFunciones::kIconoPregunta, 0);
}

QString CarpetaRecepcion() {
    // The sibling of the data folder: sRutaDatos "/x/datos/" cleans to "/x/datos", whose path() is
    // "/x", giving "/x/Recibidos/".
    return QFileInfo(QDir::cleanPath(App().sRutaDatos)).path() + QStringLiteral("/Recibidos/");
}

bool PrepararRecepcion(QString* error, int* numero) {
    const QString carpeta = CarpetaRecepcion();
    int n = 0;
    if (!QDir().mkpath(carpeta)) {
        // The folder's own creation, again, for the system's cause.
        n = ::mkdir(QFile::encodeName(carpeta).constData(), 0755) == 0 ? 0 : errno;
        // n is never 0 on return: when the second mkdir reports no error, ENOTDIR is given.
        if (n == 0) n = ENOTDIR;
        return Fallar(error, numero, n, QStringLiteral("%1: %2").arg(TextoErrno(n), carpeta));
    }
    for (const QString& nombre : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString ruta = carpeta + nombre;
        // unlink sets errno with the cause; a file already gone (ENOENT) is not a failure.
        if (::unlink(QFile::encodeName(ruta).constData()) != 0 && errno != ENOENT)
            return Fallar(error, numero, errno, QStringLiteral("%1: %2").arg(TextoErrno(errno), ruta));
    }
    return true;
}

void VaciarRecepcion() {
    const QString carpeta = CarpetaRecepcion();
    // Failures are ignored, and subfolders are not touched.
    for (const QString& nombre : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(carpeta + nombre);
}

bool GuardarDatosEnBackup(QString* error, int* numero) {
    const EstadoAplicacion& a = App();
    // The folder first, whatever the data folder holds: the fresh set after the load goes there.
    if (!QDir().mkpath(a.sRutaBackup)) {
        // If the second mkdir succeeds, ENOTDIR is reported; otherwise its errno is.
        const int n = ::mkdir(QFile::encodeName(a.sRutaBackup).constData(), 0755) == 0 ? ENOTDIR : errno;
        return Fallar(error, numero, n, QStringLiteral("%1: %2").arg(TextoErrno(n), a.sRutaBackup));
    }
    modFicherosDat::RellenarListaFicheros();
    // Only a whole set goes: a partial one beside an older backup would make a set of neither.
    for (const QString& stem : a.aFicherosDat)
        if (Variantes(a.sRutaDatos, stem + QStringLiteral(".DAT")).isEmpty()) return true;
    // The same applies when platform::ConjuntoIncompleto reports the data folder.
    if (platform::ConjuntoIncompleto(a.sRutaDatos)) return true;
    return CopiarConjunto(a.sRutaDatos, a.sRutaBackup, error, numero);
}

bool PasarRecibidosADatos(QString* error, int* numero) {
    const EstadoAplicacion& a = App();
    const QString recepcion = CarpetaRecepcion();
    // The set goes first; if it fails, the reception folder is left untouched.
    if (!CopiarConjunto(recepcion, a.sRutaDatos, error, numero)) return false;
    QStringList delConjunto;
    for (const QString& stem : a.aFicherosDat) delConjunto << stem + QStringLiteral(".DAT");
    for (const QString& nombre : QDir(recepcion).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString ruta = recepcion + nombre;
        // The comparison ignores case, so "jcontr.dat" is taken as part of the set, which has
        // already been copied.
        if (!delConjunto.contains(nombre, Qt::CaseInsensitive)) {
            int n = 0;
            QString texto;
            // Any other file is copied on its own; a failure stops here, and the files not yet
            // handled stay in the reception folder.
            if (!platform::CopiarFichero(ruta, a.sRutaDatos + nombre, &n, &texto))
                return Fallar(error, numero, n, texto);
        }
        // Reached for set files and for extra files that copied, so a full pass empties the
        // reception folder's files.
        QFile::remove(ruta);
    }
    return true;
}

void DescomprimirFicherosRecibidos() {
    const QString carpeta = App().sRutaFicheros;
    modFicherosDat::RellenarListaFicheros();
    for (const QString& stem : App().aFicherosDat) {
        // Any spelling of stem + ".dat.gz"; the first one by name is decompressed.
        const QStringList comprimidos = Variantes(carpeta, stem + QStringLiteral(".dat.gz"));
        if (comprimidos.isEmpty()) continue;
        const QString nombre = stem + QStringLiteral(".DAT");
        bool hecho = false;
        // The temporary file sits beside the target; an empty name skips decompressing and falls
        // through to the cleanup below.
        const QString temporal = platform::CrearTemporal(carpeta + nombre);
        if (!temporal.isEmpty()) {
            // Written to standard output: the name the compressed file carries plays no part.
            hecho = modFunciones::EjecutarYEsperar(
                QStringLiteral("gzip"),
                {QStringLiteral("-d"), QStringLiteral("-c"), QStringLiteral("--"), comprimidos.front()}, nullptr,
                modFunciones::kLimiteProgramaExterno, temporal);
            if (hecho) {
                // Other spellings go before the rename, so only the canonical spelling remains.
                BorrarVariantes(carpeta, nombre, nombre);
                hecho = platform::ReemplazarFichero(temporal, carpeta + nombre);
            }
            // A failed decompression or rename never leaves the temporary file behind.
            if (!hecho) QFile::remove(temporal);
        }
        if (hecho) {
            // Every compressed spelling goes only once the .DAT is in place.
            for (const QString& c : comprimidos) QFile::remove(carpeta + c);
        } else {
            // On failure every spelling of the .DAT is removed, including the canonical one, while
            // the .gz files stay.
            BorrarVariantes(carpeta, nombre);
        }
    }
}

}  // namespace modRestauracion
