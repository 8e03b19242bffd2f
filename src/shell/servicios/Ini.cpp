/*
 * Reads one settings key through the platform profile reader, mapping a failed read to "ERROR" and
 * blank text to "0".
 */
#include "shell/servicios/Ini.h"

#include "platform/IniFile.h"

namespace modFunciones {

QString LeerIni(const QString& fichero, const QString& seccion, const QString& clave) {
    auto valor = platform::LeerValorPerfil(fichero, seccion, clave, 254);
    if (!valor) return QStringLiteral("ERROR");
    QString v = valor->trimmed();
    return v.isEmpty() ? QStringLiteral("0") : v;
}

}  // namespace modFunciones
