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
    for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) encontrados << n;
    return encontrados;
}

// Removes the entries named nombre in any case but the one spelt `salvo`.
void BorrarVariantes(const QString& carpeta, const QString& nombre, const QString& salvo = QString()) {
    for (const QString& n : Variantes(carpeta, nombre))
        if (n != salvo) QFile::remove(carpeta + n);
}

}  // namespace

bool ConfirmarRecuperacion() {
    const bool hayJunta = App().oBaseDatos && App().oBaseDatos->Provincia != 0;
    return modFunciones::MostrarMensaje(Msg(1), hayJunta ? Msg(5) : QString(), hayJunta ? Msg(209) : QString(), Msg(7),
                                        modFunciones::kAceptarCancelar, modFunciones::kIconoPregunta, 0);
}

bool MoverFicherosAlBackup(QString* error, int* numero) {
    const EstadoAplicacion& a = App();
    auto fallar = [&](int n, const QString& motivo) {
        if (error) *error = motivo;
        if (numero) *numero = n;
        return false;
    };
    if (!QDir().mkpath(a.sRutaBackup)) {
        // The folder's own creation, again, for the system's cause.
        const int n = ::mkdir(QFile::encodeName(a.sRutaBackup).constData(), 0755) == 0 ? 0 : errno;
        if (n != 0)
            return fallar(n, QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(std::strerror(n)), a.sRutaBackup));
    }
    modFicherosDat::RellenarListaFicheros();
    // The files go into the backup folder as one set; only then do they leave the data folder.
    platform::ConjuntoNuevo conjunto(a.sRutaBackup);
    QStringList movidos, nombres;
    for (const QString& stem : a.aFicherosDat) {
        const QString nombre = stem + QStringLiteral(".DAT");
        const QStringList presentes = Variantes(a.sRutaDatos, nombre);
        if (presentes.isEmpty()) continue;
        // The spelling a loader would read.
        const QString origen = platform::BuscarSinMayusculas(a.sRutaDatos, nombre);
        QFile f(origen);
        if (!f.open(QIODevice::ReadOnly)) return fallar(EACCES, QStringLiteral("%1: %2").arg(f.errorString(), origen));
        auto nuevo = std::make_unique<platform::FicheroNuevo>(a.sRutaBackup + nombre);
        if (!nuevo->Abrir()) return fallar(nuevo->Errno(), nuevo->Error());
        while (!f.atEnd()) {
            const QByteArray bloque = f.read(1 << 20);
            if (f.error() != QFileDevice::NoError)
                return fallar(EIO, QStringLiteral("%1: %2").arg(f.errorString(), origen));
            if (!nuevo->Escribir(bloque)) return fallar(nuevo->Errno(), nuevo->Error());
        }
        if (!nuevo->Cerrar()) return fallar(nuevo->Errno(), nuevo->Error());
        conjunto.Anadir(std::move(nuevo));
        for (const QString& p : presentes) movidos << a.sRutaDatos + p;
        nombres << nombre;
    }
    // A set left half-written in the data folder stays refused where it goes.
    if (platform::ConjuntoIncompleto(a.sRutaDatos)) conjunto.MarcarIncompleto();
    if (!conjunto.Reemplazar()) return fallar(conjunto.Errno(), conjunto.Error());
    for (const QString& n : nombres) BorrarVariantes(a.sRutaBackup, n, n);
    for (const QString& m : movidos)
        if (::unlink(QFile::encodeName(m).constData()) != 0 && errno != ENOENT)
            return fallar(errno, QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(std::strerror(errno)), m));
    QFile::remove(a.sRutaDatos + QLatin1String(platform::kMarcaConjunto));
    return true;
}

void DescomprimirFicherosRecibidos() {
    const QString carpeta = App().sRutaFicheros;
    modFicherosDat::RellenarListaFicheros();
    for (const QString& stem : App().aFicherosDat) {
        const QStringList comprimidos = Variantes(carpeta, stem + QStringLiteral(".dat.gz"));
        if (comprimidos.isEmpty()) continue;
        const QString nombre = stem + QStringLiteral(".DAT");
        bool hecho = false;
        const QString temporal = platform::CrearTemporal(carpeta + nombre);
        if (!temporal.isEmpty()) {
            // Written to standard output: the name the compressed file carries plays no part.
            hecho = modFunciones::EjecutarYEsperar(
                QStringLiteral("gzip"),
                {QStringLiteral("-d"), QStringLiteral("-c"), QStringLiteral("--"), comprimidos.front()}, nullptr,
                modFunciones::kLimiteProgramaExterno, temporal);
            if (hecho) {
                BorrarVariantes(carpeta, nombre, nombre);
                hecho = platform::ReemplazarFichero(temporal, carpeta + nombre);
            }
            if (!hecho) QFile::remove(temporal);
        }
        if (hecho) {
            for (const QString& c : comprimidos) QFile::remove(carpeta + c);
        } else {
            BorrarVariantes(carpeta, nombre);
        }
    }
}

}  // namespace modRestauracion
