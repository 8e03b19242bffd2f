/*
 * Copies result files so that a destination is only ever replaced whole. Each copy is first
 * written into a platform::FicheroNuevo beside its place and renamed over it only once complete.
 * CopiarFichero does this for one file; CopiarConjunto gathers the copies in a
 * platform::ConjuntoNuevo so they are put in place together. CopiaNueva is the shared write step
 * and reports failures through the caller's error and errno pointers. After a successful rename,
 * any name differing only in letter case is removed. MismaCarpeta compares two folders by their
 * resolved paths.
 */
#include "administration/CopiaSeguridad.h"

#include "platform/ConjuntoFicheros.h"
#include "platform/Ficheros.h"
#include "shell/servicios/Globales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>

namespace modCopiaSeguridad {

namespace {

// canonicalFilePath is empty for a path that does not exist, so such a folder falls back to its
// cleaned absolute path: "/a/b/../c/" and "/a/c" still match although neither exists.
QString Resuelta(const QString& carpeta) {
    const QFileInfo info(carpeta);
    const QString canonica = info.canonicalFilePath();
    return canonica.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonica;
}

}  // namespace

bool MismaCarpeta(const QString& sCarpeta1, const QString& sCarpeta2) {
    // Two empty paths give false too, so an unset folder never matches anything.
    if (sCarpeta1.isEmpty() || sCarpeta2.isEmpty()) return false;
    return Resuelta(sCarpeta1) == Resuelta(sCarpeta2);
}

namespace {

// A whole copy of sOrigen written beside sDestino, not yet in its place; nothing after a failure.
std::unique_ptr<platform::FicheroNuevo> CopiaNueva(const QString& sOrigen, const QString& sDestino, QString* error,
                                                   int* numero) {
    // Sets whichever out-parameters the caller passed and yields nullptr, so every failure below
    // is a single return.
    auto fallar = [&](int n, const QString& motivo) {
        if (error) *error = motivo;
        if (numero) *numero = n;
        return nullptr;
    };
    QFile origen(sOrigen);
    if (!origen.open(QIODevice::ReadOnly))
        return fallar(origen.exists() ? EACCES : ENOENT, QStringLiteral("%1: %2").arg(origen.errorString(), sOrigen));
    auto nuevo = std::make_unique<platform::FicheroNuevo>(sDestino);
    if (!nuevo->Abrir()) return fallar(nuevo->Errno(), nuevo->Error());
    // 1 << 20 = 1048576 bytes per read, so a large file is never held whole in memory.
    constexpr qint64 kBloque = 1 << 20;
    while (!origen.atEnd()) {
        const QByteArray bloque = origen.read(kBloque);
        // A failed read is reported as EIO, whatever the device's own error is, with the source
        // path in the text.
        if (origen.error() != QFileDevice::NoError)
            return fallar(EIO, QStringLiteral("%1: %2").arg(origen.errorString(), sOrigen));
        if (!nuevo->Escribir(bloque)) return fallar(nuevo->Errno(), nuevo->Error());
    }
    if (!nuevo->Cerrar()) return fallar(nuevo->Errno(), nuevo->Error());
    // Closed but not renamed: the caller decides when it replaces the destination.
    return nuevo;
}

// A restore reads the names in any case: an older spelling must not stand beside the copy.
void QuitarOtrasGrafias(const QString& sDestino) {
    const QFileInfo destino(sDestino);
    QDir carpeta = destino.absoluteDir();
    // Only the entry whose spelling differs and whose name matches while ignoring case goes. For
    // destination JCONTR.DAT, "jcontr.dat" is removed and JCONTR.DAT itself stays.
    for (const QString& n : carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (n != destino.fileName() && n.compare(destino.fileName(), Qt::CaseInsensitive) == 0) carpeta.remove(n);
}

}  // namespace

bool CopiarFichero(const QString& sOrigen, const QString& sDestino, QString* error) {
    // This call reports no errno, so only the text reaches the caller.
    auto nuevo = CopiaNueva(sOrigen, sDestino, error, nullptr);
    if (!nuevo) return false;
    if (!nuevo->Reemplazar()) {
        if (error) *error = nuevo->Error();
        return false;
    }
    // Runs only after the rename succeeded, so a failed copy never loses the older spelling.
    QuitarOtrasGrafias(sDestino);
    return true;
}

bool CopiarConjunto(const QString& sOrigen, const QString& sDestino, QString* sFallido, QString* error, int* numero) {
    platform::ConjuntoNuevo conjunto(sDestino);
    QStringList copiados;
    // The stem list is used as it stands and is not refilled here.
    for (const QString& stem : App().aFicherosDat) {
        const QString nombre = stem + QStringLiteral(".DAT");
        const QFileInfo origen(sOrigen + nombre);
        // A missing source file, or a folder with that name, is skipped rather than treated as a
        // failure.
        if (!origen.exists() || origen.isDir()) continue;
        auto nuevo = CopiaNueva(sOrigen + nombre, sDestino + nombre, error, numero);
        if (!nuevo) {
            // The reported path is the destination file, not the source, even when reading the
            // source failed.
            if (sFallido) *sFallido = sDestino + nombre;
            return false;
        }
        conjunto.Anadir(std::move(nuevo));
        copiados << sDestino + nombre;
    }
    if (!conjunto.Reemplazar()) {
        if (error) *error = conjunto.Error();
        if (numero) *numero = conjunto.Errno();
        if (sFallido) *sFallido = sDestino;
        return false;
    }
    // Other spellings are removed only after the whole set is in place, and only for files that
    // were copied.
    for (const QString& c : copiados) QuitarOtrasGrafias(c);
    return true;
}

}  // namespace modCopiaSeguridad
