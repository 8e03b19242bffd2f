// Helpers shared by the files of the result-file module; not part of its interface.
#pragma once

#include <QString>

#include "datafiles/Formato.h"
#include "platform/Database.h"

namespace modCargaDatos::interno {

// Error numbers of the file operations, as the original platform numbered them.
constexpr int kDesbordamiento = 6;
constexpr int kTiposNoCoinciden = 13;
constexpr int kArchivoNoEncontrado = 53;
constexpr int kErrorEntradaSalida = 57;
constexpr int kPermisoDenegado = 70;
constexpr int kErrorAccesoRuta = 75;
constexpr int kRutaNoEncontrada = 76;
constexpr int kObjetoNoEstablecido = 91;
constexpr int kUsoNoValidoDeNull = 94;
constexpr int kCaracterNoValido = 5;

// The report of the error in hand (the first line the caller left in sMsgLinea1) for an engine error.
void MostrarErrorActual(const platform::DbError& e);

// The path of a file of the folder App().sRutaFicheros, found whatever the case of its name.
QString RutaFichero(const FicheroResultados& f);

}  // namespace modCargaDatos::interno
