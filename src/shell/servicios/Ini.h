#pragma once

#include <QString>

namespace modFunciones {

// Value of a key of the settings file: trimmed, at most 254 characters; "ERROR" when
// the file, section or key is missing; "0" when the value is empty or blanks only.
QString LeerIni(const QString& fichero, const QString& seccion, const QString& clave);

}  // namespace modFunciones
