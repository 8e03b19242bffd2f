// Small shared services: running an external program, the confirmation file of a
// transmission, a board-record file from its template, the CD interface check, date
// helpers, the polling-station validation message and the report of the error in hand.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace modFunciones {

// Time a program such as gzip may take before it is stopped.
inline constexpr std::chrono::milliseconds kLimiteProgramaExterno{std::chrono::minutes(10)};

// Runs a program in the folder of the current result-file operation (sRutaFicheros) and
// waits for it; arguments with "*" or "?" become the matching file names of that folder,
// without regard to case. True only when the program ran to its end with code 0. A program
// that cannot be started is reported to the user; every failure leaves its reason in *error.
// The program's standard output goes into the file `salida` when one is given.
[[nodiscard]] bool EjecutarYEsperar(const QString& programa, const QStringList& argumentos, QString* error = nullptr,
                                    std::chrono::milliseconds limite = kLimiteProgramaExterno,
                                    const QString& salida = QString());

// Writes the confirmation file "P" + province + zone + ".DAT" (two digits each) into the data
// folder, holding the time stamp yyyymmddhhnnss and CR LF, and returns the stamp. An older
// file of that name is replaced whole. Throws std::runtime_error when it cannot be written.
QString CrearFicheroConfirmacion();

// The place of the record file sActa in the records folder (an existing record's, found without
// regard to case, made writable), once the template sPlantilla of the templates folder is
// found and the folder made: the caller fills the record from the template and puts it there
// whole. After a refusal for a missing template, an empty text. Throws std::runtime_error when
// the folder cannot be made.
QString PrepararPlantillaActa(const QString& sActa, const QString& sPlantilla);

// True when the CD layer finds a recording interface; otherwise reports what is missing and
// answers False (the program goes on).
bool ComprobarGrabadoraCD();
// The CD layer installs its search for recording interfaces: the number found.
void FijarBuscadorInterfacesCD(std::function<int()> buscador);

// Days of a month (1 to 12) of a year, by the Gregorian calendar. Throws std::out_of_range
// for a month outside 1 to 12.
int DiasDelMes(int mes, int anio);
// True when the text is a date or a time of day. A date: day, month and year separated by "/",
// "-" or ".", with a year of two or four digits, or a year first (yyyy-mm-dd). A time: "h:mm"
// or "h:mm:ss", hours 0 to 23, minutes and seconds 0 to 59.
bool EsFecha(const QString& texto);

// Shows the message of a polling-station validation error; nModo 1 refuses the save (Aceptar
// only), any other mode warns and lets the user go on (bIntroCancela: Enter answers Cancelar).
// True when the user answered Aceptar.
bool DameTextoErrorValidacion(int nCodigo, int nModo, int nSubcodigo, bool bIntroCancela = false);

// Reports the error in hand under the first line the caller left in sMsgLinea1.
void MostrarErrorActual(int nNumero, const QString& sDescripcion);

}  // namespace modFunciones
