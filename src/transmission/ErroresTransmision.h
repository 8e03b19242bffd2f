// The error of the transmission operations, which carries a number and its description.
#pragma once

#include "platform/NumerosError.h"

#include <QString>

#include <exception>

// The transmission's error numbers are in the program's table (platform/NumerosError.h).
namespace errores_transmision = platform::errores;

class ErrorTransmision : public std::exception {
public:
    ErrorTransmision(int numero, QString descripcion) : numero_(numero), descripcion_(std::move(descripcion)) {}
    int numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }
    const char* what() const noexcept override { return "ErrorTransmision"; }

private:
    int numero_;
    QString descripcion_;
};
