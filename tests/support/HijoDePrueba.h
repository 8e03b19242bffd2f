// The kill trials: this same test program started again as a child that runs one of its
// tests (the one that does the work, skipped unless the environment names its data root),
// and killed with SIGKILL at a moment of its run.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <functional>

class HijoDePrueba {
public:
    // `prueba` is the child's test ("Suite.Hijo"), `variable` the environment variable that
    // names its data root.
    HijoDePrueba(const char* prueba, const char* variable) : prueba_(prueba), variable_(variable) {}
    ~HijoDePrueba();
    HijoDePrueba(const HijoDePrueba&) = delete;
    HijoDePrueba& operator=(const HijoDePrueba&) = delete;

    // Starts the child on `raiz`. Its errors go to ours; what it prints is read by Esperar, or
    // thrown away when `leerSalida` is false.
    void Lanzar(const QString& raiz, bool leerSalida = true);
    // Waits for the child to print `texto` (since it started); false when it ended or said
    // nothing for a minute.
    bool Esperar(const char* texto);
    // Kills the child `ms` milliseconds from now unless it has ended, and waits for its end.
    void MatarTras(unsigned long ms);
    // Waits for the child to end by itself; false when it is still running after `ms`.
    bool EsperarFin(int ms) { return proceso_.waitForFinished(ms); }

    QProcess& proceso() { return proceso_; }
    int CodigoSalida() const { return proceso_.exitCode(); }

private:
    const char* prueba_;
    const char* variable_;
    QProcess proceso_;
    QByteArray salida_;
};

// Runs `trabajo` in a forked child that ends itself just before its paso-th placing of a
// written file under its own name (0 is the first), as a kill there would; true when the
// child got there.
bool TerminarEnElPaso(const std::function<void()>& trabajo, int paso);
