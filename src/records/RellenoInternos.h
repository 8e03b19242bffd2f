// Helpers shared by the record fillers' files.
#pragma once

#include "platform/Database.h"
#include "platform/Workbook.h"

#include <QString>
#include <QVariant>

#include <exception>

namespace actas_interno {

// Runs one step of a filler; a step that fails is skipped. A program end is not a failure
// of the step and goes through.
template <class F>
bool Paso(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A field of the current row; null when the row has no such field.
inline QVariant Campo(const platform::Recordset& rs, const QString& nombre) {
    return rs.HasField(nombre) ? rs.Field(nombre) : QVariant();
}

// A field read as text; a null reads as the empty text.
inline QString CampoTexto(const platform::Recordset& rs, const QString& nombre) {
    const QVariant v = Campo(rs, nombre);
    return v.isNull() ? QString() : v.toString();
}

// The open workbook, a sheet of it by name, the sheet in hand: each fails when missing.
inline platform::Workbook& Libro(platform::Workbook* libro) {
    if (!libro) throw platform::WorkbookError(QStringLiteral("No hay libro abierto"));
    return *libro;
}

inline platform::Worksheet& Hoja(platform::Workbook* libro, const QString& nombre) {
    return Libro(libro).Worksheets(nombre);
}

inline platform::Worksheet& Hoja(platform::Worksheet* hoja) {
    if (!hoja) throw platform::WorkbookError(QStringLiteral("No hay hoja"));
    return *hoja;
}

}  // namespace actas_interno
