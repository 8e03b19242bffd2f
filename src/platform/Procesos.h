// Running an external program and waiting for it: an argument vector (no shell), a
// working folder, a time limit, and the exit code checked.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace platform {

struct ResultadoProceso {
    enum class Estado {
        Terminado,      // the program ended; see codigo
        NoIniciado,     // it could not be started (missing program, no permission)
        TiempoAgotado,  // it ran past the time limit and was stopped
        Interrumpido,   // it ended abnormally (killed by a signal)
    };
    Estado estado = Estado::NoIniciado;
    int codigo = -1;
    QString descripcion;  // why it failed, for the messages

    // The program ran to its end and reported success.
    bool Correcto() const { return estado == Estado::Terminado && codigo == 0; }
};

// Runs programa with the arguments in carpeta and waits for it, at most `limite`; a program
// still running then is stopped. While waiting, the event loop (when there is one) runs
// without user input, so that windows repaint but nothing can be clicked or typed. The
// program's standard output goes into the file `salida` (created anew) when one is given,
// and is discarded otherwise.
ResultadoProceso EjecutarProceso(const QString& programa, const QStringList& argumentos, const QString& carpeta,
                                 std::chrono::milliseconds limite, const QString& salida = QString());

// Replaces the running of programs (tests); an empty function restores the real one.
using EjecutorProcesos =
    std::function<ResultadoProceso(const QString& programa, const QStringList& argumentos, const QString& carpeta,
                                   std::chrono::milliseconds limite, const QString& salida)>;
void FijarEjecutorProcesos(EjecutorProcesos ejecutor);

// Expands the arguments holding "*" or "?" into the names of the ordinary files of carpeta
// that match them without regard to case, in name order; an argument that matches
// nothing, or that starts with "-", is kept as it is. Expanded names always follow a "--"
// (one is put before the first when the arguments have none), so options go first.
QStringList ExpandirComodines(const QString& carpeta, const QStringList& argumentos);

}  // namespace platform
