// The replies of an FTP server as the socket client reads them (RFC 959), the texts of its
// error numbers and the data-connection arguments of PORT and PASV.
#pragma once

#include "platform/NumerosError.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>

// An error raised to the caller of the socket FTP client: a run-time number (7 out of
// memory, 13 type mismatch, ...) or, from a command or connection step, 0x800403E8 plus
// that number; where it happened ("CFtpConnection.ProcessCWDCommand") and its description.
class ErrorFtp : public std::exception {
public:
    ErrorFtp(uint32_t numero, QString origen, QString descripcion)
        : numero_(numero), origen_(std::move(origen)), descripcion_(std::move(descripcion)) {}
    uint32_t numero() const { return numero_; }
    const QString& origen() const { return origen_; }
    const QString& descripcion() const { return descripcion_; }
    const char* what() const noexcept override { return "ErrorFtp"; }

private:
    uint32_t numero_;
    QString origen_;
    QString descripcion_;
};

namespace transmision {

constexpr uint32_t kBaseErrorFtp = 0x800403E8;

// Length of the first whole reply at the start of the buffer, up to and with the CR LF
// of its last line; 0 while it has not all arrived. A reply whose first line is "ddd-"
// ends with the line that starts with the same code and a blank; any other first line
// is a reply by itself.
qsizetype LongitudRespuesta(const QByteArray& buffer);

// Reply code of a text: 0 when it has fewer than three characters, else its first three
// characters as a number; ErrorFtp 13 when they are not three digits.
int GetResponseCode(const QByteArray& texto);

// Class error number of a refused reply, and the description stored with it (empty when
// the number keeps the description it had); -1 for codes that set nothing.
int ErrorDeRespuesta(int codigo);
QString DescripcionDeRespuesta(int codigo);

// Class error number of a raised socket or run-time error; -1 when it is not one the class
// handles (it is then raised again to the caller).
int ErrorDeSocket(int numero);

// "10,1,2,3,4,76": the argument of PORT for a dotted address and a port.
QString TextoPORT(const QString& direccion, int puerto);

// Address and port in the parenthesis of a 227 reply, "(10,0,0,7,19,137)" giving
// 10.0.0.7 and 5001. ErrorFtp 5 without the parenthesis or its six numbers, 13 when one
// is not a number.
struct DireccionPasiva {
    QString direccion;
    int puerto = 0;
};
DireccionPasiva LeePASV(const QByteArray& respuesta);

}  // namespace transmision
