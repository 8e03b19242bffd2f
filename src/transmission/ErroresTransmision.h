// Error numbers of the transmission and the error that carries one with its description.
#pragma once

#include <QString>

#include <exception>

namespace errores_transmision {
// Raised by the transmission operations; each becomes the text of its message.
constexpr int kConfiguracion = 10000;  // a setting is missing, empty or unusable
constexpr int kConexion = 10001;
constexpr int kCarpetaBase = 10002;
constexpr int kCarpetaJunta = 10003;
constexpr int kFichero1 = 10004;
constexpr int kFichero2 = 10005;
// Local files and programs, numbered as the platform's run-time errors were.
constexpr int kFicheroNoEncontrado = 53;
constexpr int kAccesoFichero = 75;
constexpr int kRutaNoEncontrada = 76;
}  // namespace errores_transmision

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
