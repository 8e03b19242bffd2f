/*
 * Reads one value from a profile file by decoding the whole file from Windows-1252 and scanning it
 * line by line, tracking whether the current section matches; the first matching key in it gives
 * the value.
 */
#include "platform/IniFile.h"

#include "platform/Texto1252.h"

#include <QFile>

namespace platform {

std::optional<QString> LeerValorPerfil(const QString& fichero, const QString& seccion, const QString& clave,
                                       int maxCaracteres) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString texto = DesdeWindows1252(f.readAll());
    bool enSeccion = false;
    // Splitting on LF alone also serves CR LF files, because trimming each line drops the CR.
    for (QStringView linea : QStringView(texto).split(u'\n')) {
        linea = linea.trimmed();
        // Only lines that begin with ';' are comments, so a ';' inside a value stays part of it.
        if (linea.isEmpty() || linea.startsWith(u';')) continue;
        if (linea.startsWith(u'[')) {
            qsizetype cierre = linea.indexOf(u']');
            // A header with no closing bracket takes the rest of the line as its name.
            QStringView nombre = cierre < 0 ? linea.mid(1) : linea.mid(1, cierre - 1);
            enSeccion = nombre.trimmed().compare(seccion.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!enSeccion) continue;
        qsizetype igual = linea.indexOf(u'=');
        if (igual < 0) continue;
        if (linea.left(igual).trimmed().compare(clave.trimmed(), Qt::CaseInsensitive) != 0) continue;
        QString valor = linea.mid(igual + 1).trimmed().toString();
        // Matching quotes around a value are dropped, as the profile functions do.
        if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') && valor.back() == valor.front())
            valor = valor.mid(1, valor.size() - 2);
        return valor.left(maxCaracteres);
    }
    return std::nullopt;
}

}  // namespace platform
