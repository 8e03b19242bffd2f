// Run-time errors of the graphics classes. They carry a number of the program's table
// (platform/NumerosError.h) and a description, because the picture button reports them as
// "Error <number> - <description>"; the tag classes add their source.
#pragma once

#include "platform/NumerosError.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <vector>

namespace graficos {

using Bytes = std::vector<uint8_t>;

class ErrorEjecucion : public std::exception {
public:
    ErrorEjecucion(int numero, QString descripcion, QString origen = {})
        : numero_(numero), descripcion_(std::move(descripcion)), origen_(std::move(origen)) {}
    int numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }
    const QString& origen() const { return origen_; }
    const char* what() const noexcept override { return "graficos::ErrorEjecucion"; }

private:
    int numero_;
    QString descripcion_;
    QString origen_;
};

// Error 9: an index past the end of an array or buffer.
[[noreturn]] void FueraDeRango();
// Error 91: an object reference that is not set.
[[noreturn]] void ObjetoNoEstablecido();
// Error 5, with a source.
[[noreturn]] void LlamadaNoValida(const QString& origen);
// Error 6: a number beyond the range of its type.
[[noreturn]] void Desbordamiento();
// Error 11: a number divided by zero (zero by zero is error 6).
[[noreturn]] void DivisionPorCero();
// Error 13: a value that is not of the type asked for.
[[noreturn]] void TiposNoCoinciden();

// Source of the errors a class raises: the executable's name without extension, a dot, the class.
QString OrigenDeClase(const char* clase);

}  // namespace graficos
