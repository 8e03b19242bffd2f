// Windows-1252 text: one byte per character, as the result files, the settings
// file and every text file the system exchanges are written.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

QString DesdeWindows1252(const QByteArray& bytes);
QString DesdeWindows1252(const char* datos, qsizetype n);

// Encodes a text; when a character has no Windows-1252 byte, returns nothing and
// sets posicionError (if given) to its index.
std::optional<QByteArray> AWindows1252(const QString& texto, qsizetype* posicionError = nullptr);

// Byte of one character, or -1 when it has none.
int ByteWindows1252(char16_t c);

}  // namespace platform
