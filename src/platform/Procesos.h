// Running an external program and waiting for it: an argument vector (no shell), a
// working folder, a time limit, and the exit code checked.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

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
// without user input, so that windows repaint but nothing can be clicked or typed.
ResultadoProceso EjecutarProceso(const QString& programa, const QStringList& argumentos, const QString& carpeta,
                                 std::chrono::milliseconds limite);

// A program started without waiting for it (IniciarProceso).
class ProcesoEnCurso {
public:
    // Stops the program when it still runs; alTerminar is then not called.
    virtual ~ProcesoEnCurso() = default;
    virtual bool EnMarcha() const = 0;
};

// Starts programa as EjecutarProceso does, but returns at once: alTerminar runs later, from the
// event loop, with the result EjecutarProceso would give (ended, stopped at the limit, ended
// abnormally). When the program cannot be started, returns nullptr with the reason in *fallo
// and alTerminar never runs.
std::unique_ptr<ProcesoEnCurso> IniciarProceso(const QString& programa, const QStringList& argumentos,
                                               const QString& carpeta, std::chrono::milliseconds limite,
                                               std::function<void(const ResultadoProceso&)> alTerminar,
                                               ResultadoProceso* fallo);

// Expands the arguments holding "*" or "?" into the names of the ordinary files of carpeta
// that match them without regard to case, in name order; an argument that matches
// nothing, or that starts with "-", is kept as it is.
QStringList ExpandirComodines(const QString& carpeta, const QStringList& argumentos);

}  // namespace platform
