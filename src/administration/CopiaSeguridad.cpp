#include "administration/CopiaSeguridad.h"

#include "platform/Ficheros.h"
#include "shell/servicios/Globales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace modCopiaSeguridad {

namespace {

QString Resuelta(const QString& carpeta) {
    const QFileInfo info(carpeta);
    const QString canonica = info.canonicalFilePath();
    return canonica.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonica;
}

}  // namespace

bool MismaCarpeta(const QString& sCarpeta1, const QString& sCarpeta2) {
    if (sCarpeta1.isEmpty() || sCarpeta2.isEmpty()) return false;
    return Resuelta(sCarpeta1) == Resuelta(sCarpeta2);
}

bool CopiarFichero(const QString& sOrigen, const QString& sDestino, QString* error) {
    auto fallar = [&](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    QFile origen(sOrigen);
    if (!origen.open(QIODevice::ReadOnly)) return fallar(QStringLiteral("%1: %2").arg(origen.errorString(), sOrigen));
    platform::FicheroNuevo nuevo(sDestino);
    if (!nuevo.Abrir()) return fallar(nuevo.Error());
    constexpr qint64 kBloque = 1 << 20;
    while (!origen.atEnd()) {
        const QByteArray bloque = origen.read(kBloque);
        if (origen.error() != QFileDevice::NoError)
            return fallar(QStringLiteral("%1: %2").arg(origen.errorString(), sOrigen));
        if (!nuevo.Escribir(bloque)) return fallar(nuevo.Error());
    }
    if (!nuevo.Cerrar() || !nuevo.Reemplazar()) return fallar(nuevo.Error());
    // A restore reads the names in any case: an older spelling must not stand beside the copy.
    const QFileInfo destino(sDestino);
    QDir carpeta = destino.absoluteDir();
    for (const QString& n : carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (n != destino.fileName() && n.compare(destino.fileName(), Qt::CaseInsensitive) == 0) carpeta.remove(n);
    return true;
}

bool CopiarConjunto(const QString& sOrigen, const QString& sDestino, bool bSaltarAusentes, QString* sFallido,
                    QString* error) {
    for (const QString& stem : App().aFicherosDat) {
        const QString nombre = stem + QStringLiteral(".DAT");
        const QFileInfo origen(sOrigen + nombre);
        if (bSaltarAusentes && !(origen.exists() && !origen.isDir())) continue;
        if (!CopiarFichero(sOrigen + nombre, sDestino + nombre, error)) {
            if (sFallido) *sFallido = sDestino + nombre;
            return false;
        }
    }
    return true;
}

}  // namespace modCopiaSeguridad
