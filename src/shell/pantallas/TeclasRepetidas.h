// The repeats of a held key. X11 sends each repeat as a release and a press with one server
// time, and Qt marks them as a repeat only when it reads both together: a repeat may reach a
// widget as a plain press. An application-wide filter remembers the last release it saw and tells
// such a press apart, so that a box answers only a key pressed while it is open and a button
// clicks once for one press.
#pragma once

class QKeyEvent;
class QWidget;

namespace teclas {

// Installs the application-wide filter, once: the program's application object does it at start,
// the grey button and the message dialog when they are built.
void Vigilar();

// A press is a repeat of a held key when Qt marks it so, or when it carries the key and the time of
// the last release (a time of 0, as events made by the program or by tests carry, makes no pair).
bool EsRepeticion(const QKeyEvent& e);

// A release that never reaches a widget (dropped before delivery) is still the release the next
// repeat pairs with.
void AnotarSoltada(const QKeyEvent& e);

// `w` and every widget inside it take only keys pressed anew: a repeat of Enter, Esc or Space sent
// to them does nothing. The platform's standard box (QMessageBox) takes its keys the same way.
void SoloPulsacionesNuevas(QWidget* w);

}  // namespace teclas
