// Seams to the operating system that tests replace: the clocks and the computer name
// (platform/Costuras.h puts them back).
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace platform {

// Current local date and time; tests fix it with FijarReloj.
QDateTime Ahora();
void FijarReloj(std::function<QDateTime()> reloj);  // empty function: the real clock

// Milliseconds of a steady clock (never set back), for timers and time-outs; tests fix it
// with FijarMilisegundos.
qint64 Milisegundos();
void FijarMilisegundos(std::function<qint64()> reloj);  // empty function: the real clock

// Computer name as the system gives it; tests fix it with FijarNombreMaquina.
QString NombreMaquina();
void FijarNombreMaquina(std::function<QString()> nombre);  // empty function: the real name

}  // namespace platform
