/*
 * Key filters return the code to accept, possibly changed, or 0 to drop the keystroke.
 * PartirClaveMesa splits a polling-station key, and the three Dame functions each return one part
 * of its result.
 */
#include "shell/servicios/Filtros.h"

#include <QChar>

namespace modFunciones {

int FiltrarTeclaNumerica(int KeyAscii, bool bPunto) {
    if (KeyAscii >= '0' && KeyAscii <= '9') return KeyAscii;
    if (KeyAscii == '.' && bPunto) return KeyAscii;
    if (KeyAscii == kTeclaRetroceso || KeyAscii == kTeclaIntro || KeyAscii == kTeclaEscape) return KeyAscii;
    return 0;
}

int FiltrarTeclaLetra(int KeyAscii, bool bComodin) {
    if (KeyAscii <= 0 || KeyAscii > 0xFFFF) return 0;
    // Lower case becomes upper: "ñ" (0xF1) turns into "Ñ" (0xD1), which is inside the accepted
    // range. Codes outside 1 to 0xFFFF were dropped above, before the cast to char16_t.
    const int mayuscula = QChar(static_cast<char16_t>(KeyAscii)).toUpper().unicode();
    if (mayuscula >= 'A' && mayuscula <= 'Z') return mayuscula;
    // The accented capitals À to Ü; the multiplication sign among them is no letter.
    if (mayuscula >= 0xC0 && mayuscula <= 0xDC && mayuscula != 0xD7) return mayuscula;
    if (KeyAscii == kTeclaRetroceso || KeyAscii == kTeclaIntro || KeyAscii == kTeclaEscape || KeyAscii == ' ')
        return KeyAscii;
    if ((KeyAscii == '*' || KeyAscii == '?') && bComodin) return KeyAscii;
    return 0;
}

std::optional<ClaveMesa> PartirClaveMesa(const QString& sClave) {
    if (sClave.size() > 255) return std::nullopt;
    const qsizetype guion1 = sClave.indexOf(QLatin1Char('-'));
    if (guion1 < 0) return std::nullopt;
    const qsizetype guion2 = sClave.indexOf(QLatin1Char('-'), guion1 + 1);
    if (guion2 < 0) return std::nullopt;
    const QString distrito = sClave.left(guion1).trimmed();
    bool ok = !distrito.isEmpty();
    // Only digits count, so a sign or a letter in the district refuses the key. The district is
    // trimmed; the section and letter are not.
    for (QChar c : distrito) ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const int nDistrito = ok ? distrito.toInt(&ok) : 0;
    if (!ok || nDistrito > 255) return std::nullopt;
    // Everything after the second dash is the letter: "3-0012-B" gives 3, "0012" and "B", while
    // "3-12-B-X" gives the letter "B-X".
    return ClaveMesa{nDistrito, sClave.mid(guion1 + 1, guion2 - guion1 - 1), sClave.mid(guion2 + 1)};
}

int DameDistritoMesa(const QString& sClave) {
    const auto c = PartirClaveMesa(sClave);
    // 0 comes back both for a key such as "0-1-A" and for a text that is not a key.
    return c ? c->nDistrito : 0;
}

QString DameSeccionMesa(const QString& sClave) {
    const auto c = PartirClaveMesa(sClave);
    return c ? c->sSeccion : QString();
}

QString DameLetraMesa(const QString& sClave) {
    const auto c = PartirClaveMesa(sClave);
    return c ? c->sLetra : QString();
}

}  // namespace modFunciones
