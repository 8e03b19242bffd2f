// The desktop's default program for a file (the spreadsheet program for a record); tests put
// a recorder in its place (platform/Costuras.h puts the desktop back).
#pragma once

#include <QString>

#include <functional>

namespace platform {

// Opens the file with the program the desktop gives its kind and returns at once; false when
// the desktop could not start one.
bool AbrirConProgramaPredeterminado(const QString& ruta);
void FijarAbridorEscritorio(std::function<bool(const QString&)> abridor);  // empty: the desktop

}  // namespace platform
