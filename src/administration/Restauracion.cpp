#include "administration/Restauracion.h"

#include "administration/FicherosResultado.h"
#include "database/clsBaseDatos.h"
#include "platform/Ficheros.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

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

bool MoverFicherosAlBackup(QString* error) {
    const EstadoAplicacion& a = App();
    auto fallar = [&](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    if (!QDir().mkpath(a.sRutaBackup))
        return fallar(QStringLiteral("No se puede crear la carpeta %1.").arg(a.sRutaBackup));
    modFicherosDat::RellenarListaFicheros();
    for (const QString& stem : a.aFicherosDat) {
        const QString nombre = stem + QStringLiteral(".DAT");
        for (const QString& presente : Variantes(a.sRutaDatos, nombre)) {
            const QString origen = a.sRutaDatos + presente, destino = a.sRutaBackup + nombre;
            QFile f(origen);
            if (!f.open(QIODevice::ReadOnly))
                return fallar(QStringLiteral("No se puede leer %1: %2").arg(origen, f.errorString()));
            const QByteArray datos = f.readAll();
            if (f.error() != QFileDevice::NoError || datos.size() != f.size())
                return fallar(QStringLiteral("No se puede leer %1: %2").arg(origen, f.errorString()));
            f.close();
            QString motivo;
            if (!platform::EscribirFicheroAtomico(destino, datos, &motivo))
                return fallar(QStringLiteral("No se puede copiar %1 en %2: %3").arg(origen, destino, motivo));
            BorrarVariantes(a.sRutaBackup, nombre, nombre);
            if (!QFile::remove(origen)) return fallar(QStringLiteral("No se puede borrar %1.").arg(origen));
        }
    }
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
        QTemporaryFile temporal(carpeta + QStringLiteral(".") + nombre + QStringLiteral(".XXXXXX"));
        if (temporal.open()) {
            temporal.close();
            // Written to standard output: the name the compressed file carries plays no part.
            hecho = modFunciones::EjecutarYEsperar(
                QStringLiteral("gzip"),
                {QStringLiteral("-d"), QStringLiteral("-c"), QStringLiteral("--"), comprimidos.front()}, nullptr,
                modFunciones::kLimiteProgramaExterno, temporal.fileName());
            if (hecho) {
                BorrarVariantes(carpeta, nombre, nombre);
                hecho = platform::ReemplazarFichero(temporal.fileName(), carpeta + nombre);
            }
        }
        if (hecho) {
            for (const QString& c : comprimidos) QFile::remove(carpeta + c);
        } else {
            BorrarVariantes(carpeta, nombre);
        }
    }
}

}  // namespace modRestauracion
