// Helpers shared by the files of the database class; not part of its interface.
#pragma once

#include "platform/Database.h"

#include <QString>

#include <exception>
#include <optional>
#include <type_traits>

class clsBaseDatos;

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

// Runs f: true when it did not fail; its failure, if any, in *causa when asked.
template <class F>
bool Lograr(std::optional<platform::DbError>* causa, F&& f) {
    auto fallo = Intentar(f);
    if (causa) *causa = fallo;
    return !fallo;
}

// Shows a member's failure of bd under the member's code, and ends the program when bTerminar
// is true: damage the engine met in bd's file in the damaged database's box with its way back,
// anything else in the data-access box.
void InformarFallo(const clsBaseDatos& bd, const platform::DbError& fallo, const QString& sCodigo, bool bTerminar);

// The boundary of a member of the database class bd: runs f and returns its value. After a
// failure the box above shows it under the member's code (ending the program when bTerminar),
// and the member returns its default, an empty value of its type.
template <class F>
auto Frontera(const clsBaseDatos& bd, const QString& sCodigo, bool bTerminar, F&& f) -> std::invoke_result_t<F&> {
    using R = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<R>) {
        if (auto fallo = Intentar(f)) InformarFallo(bd, *fallo, sCodigo, bTerminar);
    } else {
        R valor{};
        if (auto fallo = Intentar([&] { valor = f(); })) {
            InformarFallo(bd, *fallo, sCodigo, bTerminar);
            return R{};
        }
        return valor;
    }
}

// A text read as a byte: a number rounded to a whole one from 0 to 255; anything else fails
// with the conversion (13) or overflow (6) error.
int ConvertirAByte(const QString& texto);

// A value that must not be null.
QVariant NoNulo(const QVariant& v);

}  // namespace bd_interno
