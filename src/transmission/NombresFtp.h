// Remote file names as the FTP clients judge them: against a search pattern, and as a
// file of a local folder.
#pragma once

#include <QString>

namespace transmision {

// A name matches a pattern of "*" and "?" without regard to case; as the platform's searches
// did, a pattern ending in ".*" also takes names without any dot.
bool CoincideComodin(const QString& nombre, const QString& patron);

// A remote name that can be a file of a local folder: no "/", "\" or control character,
// and neither "." nor "..".
bool NombreFicheroSeguro(const QString& nombre);

}  // namespace transmision
