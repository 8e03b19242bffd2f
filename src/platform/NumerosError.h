// The error numbers the program reports, in one table: the run-time errors, the database
// engine's and the program's own. A failure carries one of these (or an SQLite result code)
// to the message the user sees.
#pragma once

namespace platform::errores {

// Run-time errors.
constexpr int kArgumentoNoValido = 5;  // also a character with no byte in the file's code page
constexpr int kDesbordamiento = 6;
constexpr int kSinMemoria = 7;
constexpr int kSubindiceFueraDeIntervalo = 9;
constexpr int kDivisionPorCero = 11;
constexpr int kTiposNoCoinciden = 13;
constexpr int kErrorInterno = 51;
constexpr int kNombreArchivoIncorrecto = 52;
constexpr int kArchivoNoEncontrado = 53;
constexpr int kErrorEntradaSalida = 57;
constexpr int kDiscoLleno = 61;
constexpr int kDemasiadosArchivos = 67;
constexpr int kPermisoDenegado = 70;
constexpr int kErrorAccesoRuta = 75;
constexpr int kRutaNoEncontrada = 76;
constexpr int kObjetoNoEstablecido = 91;
constexpr int kUsoNoValidoDeNull = 94;
constexpr int kValorPropiedadNoValido = 380;
constexpr int kImagenNoValida = 481;

// The socket layer: an operation made in the wrong state.
constexpr int kSocketEstadoIncorrecto = 40006;
constexpr int kSocketOperacionNoValida = 40020;

// The database engine layer and ODBC.
constexpr int kSinEdicion = 3020;
constexpr int kSinRegistroActual = 3021;
constexpr int kSinTransaccion = 3034;
constexpr int kBaseEnUso = 3045;   // the file is open elsewhere, or being compacted or replaced
constexpr int kBaseDanada = 3049;  // the file fails the engine's check
constexpr int kFalloOdbc = 3146;   // an ODBC failure that brings no number of its own
constexpr int kConexionOdbcFallida = 3151;
constexpr int kOperacionNoValida = 3251;
constexpr int kCampoInexistente = 3265;

// The database class's own.
constexpr int kFicheroIniNoDefinido = 10001;
constexpr int kSinParametrosCERA = 10002;

// The result transmission's own: each becomes the text of its message.
constexpr int kFtpConfiguracion = 10000;  // a setting of the transfer is missing, empty or unusable
constexpr int kFtpConexion = 10001;
constexpr int kFtpCarpetaBase = 10002;
constexpr int kFtpCarpetaJunta = 10003;
constexpr int kFtpFichero1 = 10004;
constexpr int kFtpFichero2 = 10005;

}  // namespace platform::errores
