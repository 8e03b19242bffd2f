// The platform's standard message box: a text, an OK button and a title. The graphics
// classes report through it rather than through the application's message dialog,
// which itself draws its icon with them.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace graficos {

// bCritico shows the critical icon.
void MsgBox(const QString& texto, const QString& titulo, bool bCritico = false);

// Replaces the box (tests, tools without screens); an empty function restores the real one.
void FijarMsgBox(std::function<void(const QString& texto, const QString& titulo)> caja);

// Shows a standard box modally, its buttons captioned in the program's language (Aceptar
// from the message table, Cancelar, Sí and No), and answers the button pressed.
QMessageBox::StandardButton MostrarCajaEstandar(QMessageBox::Icon icono, const QString& titulo, const QString& texto,
                                                QMessageBox::StandardButtons botones);

}  // namespace graficos
