// Run-time errors of the graphics classes. They carry a number of the program's table
// (platform/NumerosError.h) and a description, because the picture button reports them as
// "Error <number> - <description>".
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
    ErrorEjecucion(int numero, QString descripcion) : numero_(numero), descripcion_(std::move(descripcion)) {}
    int numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }
    const char* what() const noexcept override { return "graficos::ErrorEjecucion"; }

private:
    int numero_;
    QString descripcion_;
};

// Error 9: an index past the end of an array or buffer.
[[noreturn]] void FueraDeRango();
// Error 91: an object reference that is not set.
[[noreturn]] void ObjetoNoEstablecido();

}  // namespace graficos
