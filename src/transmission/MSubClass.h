// The hook that brings the dial-up notifications to the status box: while a window is
// hooked, each notification posted to it goes to TratarEstadoRas, which writes one line per
// connection state and per error, raises the connected and error flags and hangs up after
// an error.
#pragma once

#include <QEvent>
#include <QString>

class QWidget;

// A notification of the dial, posted to the transmission window with the registered type.
class EventoRasDial : public QEvent {
public:
    EventoRasDial(int tipo, int estado, int error)
        : QEvent(static_cast<QEvent::Type>(tipo)), estado(estado), error(error) {}
    const int estado;
    const int error;
};

namespace MSubClass {

// Hooks the window (unhooking the previous one first); registers the notifications' event
// type the first time.
void EngancharVentana(QWidget* ventana);
void DesengancharVentana();
// One notification: the state's text once (not when it repeats the last one written), the
// connected flag, and for an error its text, the error flag and the hang-up.
void TratarEstadoRas(int nConexion, int nMensaje, int nEstado, int nError);

// The status texts of a connection state (empty for the states that have none) and of an
// error code.
QString TextoEstadoRas(int nEstado);
QString TextoErrorRas(int nError);

}  // namespace MSubClass
