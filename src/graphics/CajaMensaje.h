// The platform's standard message box: a text, an OK button and a title. The graphics
// classes report through it rather than through the application's message dialog,
// which itself draws its icon with them.
#pragma once

#include <QString>

#include <functional>

namespace graficos {

// bCritico shows the critical icon.
void MsgBox(const QString& texto, const QString& titulo, bool bCritico = false);

// Replaces the box (tests, tools without screens); an empty function restores the real one.
void FijarMsgBox(std::function<void(const QString& texto, const QString& titulo)> caja);

}  // namespace graficos
