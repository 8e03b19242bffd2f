// A small workbook written part by part, as a spreadsheet program would save it, and
// readers of a saved workbook's parts, independent of the layer under test.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

namespace libro_prueba {

using Partes = std::map<std::string, std::string>;

// Three sheets "Hoja1" to "Hoja3": names of both scopes, shared and inline texts, a number
// with a grouped format, merged cells, a page break, and a drawing whose shapes include a
// group (see the .cpp for the exact content).
Partes Fixture();

void EscribirZip(const QString& ruta, const Partes& partes);
Partes LeerZip(const QString& ruta);
QByteArray LeerFichero(const QString& ruta);

}  // namespace libro_prueba
