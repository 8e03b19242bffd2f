// The entry routine and the end of the program.
#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace modPrincipal {

// Runs once before the message loop: mode, folders, refusals, the database, the first screen.
void Main(bool bSoloConsulta);

// Closes the database and ends the program at once.
[[noreturn]] void FinalizarAplicacion();

// The end after an error that no handler caught: its open transaction rolled back, the error
// shown in the data-access box with its number and text, then FinalizarAplicacion. An error
// met while that box is up ends the program without another.
[[noreturn]] void TerminarPorError(int nNumero, const QString& sDescripcion);

// True when the folder standing for drive J: holds at least one ordinary, visible file.
bool ExisteUnidadJ();

// Applies the region's colours, banner and title (for region 5 also by the working election).
void AplicarAspectoComunidad();

// The application folder (the executable's folder), ending in "/".
QString CarpetaAplicacion();
// The folder standing for drive J: (ESCRUTINIO_UNIDAD_J, /mnt/J by default).
QString CarpetaUnidadJ();

// Seams for tests: the application folder and the screen size.
void FijarCarpetaAplicacion(const QString& carpeta);
void FijarTamanoPantalla(std::optional<QSize> tamano);

}  // namespace modPrincipal
