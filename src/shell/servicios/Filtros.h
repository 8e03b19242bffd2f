// Key filters of the text boxes and the polling-station key ("3-0012-B": district,
// section and letter joined by dashes).
#pragma once

#include <QString>

#include <optional>

namespace modFunciones {

// Character codes a text box hands to its key filter; 0 cancels the keystroke.
constexpr int kTeclaRetroceso = 8;
constexpr int kTeclaIntro = 13;
constexpr int kTeclaEscape = 27;

// Digits pass, "." too when bPunto; backspace, Enter and Escape pass; anything else gives 0.
int FiltrarTeclaNumerica(int KeyAscii, bool bPunto);
// Letters come out as capitals (accented ones and Ñ included); backspace, Enter, Escape and the
// blank pass; "*" and "?" only when bComodin; anything else gives 0.
int FiltrarTeclaLetra(int KeyAscii, bool bComodin);

struct ClaveMesa {
    int nDistrito = 0;
    QString sSeccion;
    QString sLetra;
};
// The three parts of a polling-station key; nothing when the text is not one (fewer than
// two dashes, a district that is not a number from 0 to 255, more than 255 characters).
std::optional<ClaveMesa> PartirClaveMesa(const QString& sClave);

// The parts of a key one by one; 0 or the empty text when the text is not a key.
int DameDistritoMesa(const QString& sClave);
QString DameSeccionMesa(const QString& sClave);
QString DameLetraMesa(const QString& sClave);

}  // namespace modFunciones
