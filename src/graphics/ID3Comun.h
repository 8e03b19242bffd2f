// What both MP3 tag classes share: the genre table, texts as Windows-1252 bytes and the
// errors of their file operations.
#pragma once

#include "graphics/Errores.h"
#include "platform/BinaryFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace graficos {

// The name of a genre number; an empty text for 123 and for 148 to 255 (255: no genre).
QString DameNombreGenero(uint8_t genero);

// The bytes of a text, one a character; a character without a Windows-1252 byte raises
// error 5 with the source, naming the field.
QByteArray CodificaTextoID3(const QString& texto, const QString& campo, const QString& origen);

// A file operation's failure as the class's error.
[[noreturn]] void ElevaErrorFichero(const platform::FileError& e, const QString& origen);

}  // namespace graficos
