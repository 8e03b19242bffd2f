/*
 * Builds an RTF document as bytes. Documento writes the header, a one-font table and the size,
 * then hands each UTF-16 unit of the font name and of the text to Caracter, which appends it
 * escaped. Bold is switched on or off only where the negrita flag changes from one character to
 * the next.
 */
#include "records/EscritorRtf.h"

#include "platform/Texto1252.h"

namespace rtf {

namespace {

void Caracter(QByteArray& salida, char16_t c) {
    switch (c) {
        case u'\n': salida += "\\par\r\n"; return;
        case u'\t': salida += "\\tab "; return;
        case u'\\': salida += "\\\\"; return;
        case u'{': salida += "\\{"; return;
        case u'}': salida += "\\}"; return;
        default: break;
    }
    if (c >= 0x20 && c < 0x7F) {
        salida += static_cast<char>(c);
        return;
    }
    const int byte = platform::ByteWindows1252(c);
    if (byte >= 0) {
        // Byte 0xE9, for example, becomes \'e9: lowercase hex, padded to two digits.
        salida += QByteArray("\\'") + QByteArray::number(byte, 16).rightJustified(2, '0');
        return;
    }
    // One \u per UTF-16 unit (a pair for characters beyond the first plane); "?" for readers without \u.
    salida += "\\u" + QByteArray::number(static_cast<int16_t>(c)) + "?";
}

}  // namespace

QByteArray Documento(const QString& texto, const std::vector<bool>& negrita, int tamanoPuntos, const QString& fuente) {
    QByteArray salida = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 ";
    for (const QChar c : fuente) Caracter(salida, c.unicode());
    // RTF sizes are in half-points, so 10 points writes \fs20.
    salida += ";}}\r\n\\pard\\plain\\f0\\fs" + QByteArray::number(tamanoPuntos * 2) + " ";
    bool enNegrita = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const bool b = static_cast<size_t>(i) < negrita.size() && negrita[static_cast<size_t>(i)];
        if (b != enNegrita) {
            salida += b ? "\\b " : "\\b0 ";
            enNegrita = b;
        }
        Caracter(salida, texto.at(i).unicode());
    }
    if (enNegrita) salida += "\\b0 ";
    salida += "}";
    return salida;
}

}  // namespace rtf
