// Helpers shared by the files of the database class; not part of its interface.
#pragma once

#include "platform/Database.h"

#include <QString>

#include <exception>
#include <optional>

namespace bd_interno {

using namespace platform::errores;

// Runs f and hands back its failure, if any, as an engine error (number and description).
template <class F>
std::optional<platform::DbError> Intentar(F&& f) {
    try {
        f();
        return std::nullopt;
    } catch (const platform::DbError& e) {
        return e;
    } catch (const std::exception& e) {
        return platform::DbError(kErrorInterno, QString::fromUtf8(e.what()));
    }
}

// A whole number from 0 to 255, as the byte conversion of the original reads a text;
// anything else fails with the conversion (13) or overflow (6) error.
int ConvertirAByte(const QString& texto);

// A value that must not be null.
QVariant NoNulo(const QVariant& v);

}  // namespace bd_interno
