// A small RTF writer: one font, one size, plain paragraphs with bold runs. The text is
// Unicode; the document is plain ASCII, with a character of Windows-1252 as \'hh of its
// byte and any other as \uN? (N its UTF-16 unit as a signed 16-bit number).
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace rtf {

// The whole document for texto: "\n" ends a paragraph, "\t" is a tab stop. negrita marks
// the bold characters (missing entries are regular). Size in points, font by name.
QByteArray Documento(const QString& texto, const std::vector<bool>& negrita, int tamanoPuntos,
                     const QString& fuente = QStringLiteral("Arial"));

}  // namespace rtf
