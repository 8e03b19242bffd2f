// The program's application object: Qt's, with the last error boundary of the event loop.
#pragma once

#include <QApplication>
#include <QPointer>

#include <vector>

class PantallaPrincipal;

// Every event goes through notify, also those of a modal dialog's own loop: an error that no
// handler caught ends there, shown in the data-access box with its text, and the program ends
// cleanly (modPrincipal::TerminarPorError). Handlers keep their own boxes; this is only the
// last resort that keeps the program from aborting with a transaction open. From the start it
// watches the keys, so that a held key's repeats are known as such (TeclasRepetidas.h).
//
// A main screen takes one action of the user at a time. From the click or key that starts a
// handler of the screen until that handler returns, the user's further clicks and keys given to
// the screen are dropped, as a disabled window drops them, and the window manager's close of it
// is refused: a click that a late computer hands over with the answer to the handler's question
// or chooser would otherwise reach the screen inside that question and act under the handler.
// The handler's own windows (questions, choosers, progress) keep their input. While a job of a
// screen runs (PantallaPrincipal::EnTrabajo), started by a click or not, its input is dropped too.
class AplicacionEscrutinio : public QApplication {
public:
    AplicacionEscrutinio(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;

private:
    bool EnAtencion(const PantallaPrincipal* pantalla) const;

    // The screens whose handler runs, one entry per handler, the innermost last.
    std::vector<QPointer<PantallaPrincipal>> atendidas_;
};
