// Seams to the operating system that tests replace: the clocks, pauses, the computer name
// and the application folder (platform/Costuras.h puts them back).
#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>

namespace platform {

// Current local date and time; tests fix it with FijarReloj.
QDateTime Ahora();
void FijarReloj(std::function<QDateTime()> reloj);  // empty function: the real clock

// Milliseconds of a steady clock (never set back), for timers and time-outs; tests fix it
// with FijarMilisegundos.
qint64 Milisegundos();
void FijarMilisegundos(std::function<qint64()> reloj);  // empty function: the real clock

// Holds the calling thread for the time given, nothing else running meanwhile; tests replace
// the pause (usually moving their own clock forward instead) with FijarPausa.
void Pausa(std::chrono::milliseconds tiempo);
void FijarPausa(std::function<void(std::chrono::milliseconds)> pausa);  // empty function: a real pause

// Computer name as the system gives it; tests fix it with FijarNombreMaquina.
QString NombreMaquina();
void FijarNombreMaquina(std::function<QString()> nombre);  // empty function: the real name

// The application folder (the executable's folder), ending in "/"; tests fix it with
// FijarCarpetaAplicacion.
QString CarpetaAplicacion();
void FijarCarpetaAplicacion(const QString& carpeta);  // empty: the executable's folder

}  // namespace platform
