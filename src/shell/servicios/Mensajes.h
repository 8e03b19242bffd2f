#pragma once

#include <QString>

namespace modFunciones {

// Button sets and icons of the message dialog.
constexpr int kAceptarCancelar = 1;
constexpr int kSoloAceptar = 2;
constexpr int kIconoError = 0;
constexpr int kIconoPregunta = 1;
constexpr int kIconoAviso = 2;
constexpr int kIconoExito = 3;
constexpr int kModoReloj = 3;

// Shows the message dialog; true when the user closed it through Aceptar.
bool MostrarMensaje(const QString& titulo, const QString& linea1, const QString& linea2, const QString& linea3,
                    int botones, int icono, int modo = 0);
// The same question with Aceptar and Cancelar, where Enter answers Cancelar: for questions whose
// Aceptar must be chosen on purpose, by its button.
bool PreguntarIntroCancela(const QString& titulo, const QString& linea1, const QString& linea2, const QString& linea3,
                           int icono, int modo = 0);

// Date-time line of the clock mode: "Lunes, 13 de junio de 2011 a las 09:05:07".
QString TextoFechaHoraReloj();

// Computer name, as the system gives it.
QString DameNombreMaquina();

// Ends the program at once with the code given (nothing is closed first).
[[noreturn]] void TerminarPrograma(int codigo = 1);

}  // namespace modFunciones
