// Profile (INI) reading: section and key found without regard to case, the value trimmed
// and cut to what the caller's buffer holds.
#pragma once

#include <QString>

#include <optional>

namespace platform {

// Value of a key, or nothing when the file, section or key is missing or unreadable.
// At most maxCaracteres characters are returned. The file is read as Windows-1252.
std::optional<QString> LeerValorPerfil(const QString& fichero, const QString& seccion, const QString& clave,
                                       int maxCaracteres = 254);

}  // namespace platform
