// The program's application object: Qt's, with the last error boundary of the event loop.
#pragma once

#include <QApplication>

// Every event goes through notify, also those of a modal dialog's own loop: an error that no
// handler caught ends there, shown in the data-access box with its text, and the program ends
// cleanly (modPrincipal::TerminarPorError). Handlers keep their own boxes; this is only the
// last resort that keeps the program from aborting with a transaction open. From the start it
// watches the keys, so that a held key's repeats are known as such (TeclasRepetidas.h).
// While a job of a main screen runs (PantallaPrincipal::EnTrabajo), the user's clicks and keys
// given to that screen are dropped, as a disabled window drops them, whether it is drawn
// disabled or not: a click that came with the answer to the job's question would otherwise
// reach the screen inside that question and act under the job.
class AplicacionEscrutinio : public QApplication {
public:
    AplicacionEscrutinio(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};
