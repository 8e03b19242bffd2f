// The kill trials: this same test program started again as a child that runs one of its
// tests (the one that does the work, skipped unless the environment names its data root),
// and killed with SIGKILL at a moment of its run: after a random time, or stopped at one of
// the points of its work, which the child says as it reaches them. A kill at a point lands
// there whatever the machine's load; a kill after a time lands anywhere, instants between
// the points included.
#pragma once

#include "shell/servicios/Progreso.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class HijoDePrueba {
public:
    // `prueba` is the child's test ("Suite.Hijo"), `variable` the environment variable that
    // names its data root.
    HijoDePrueba(const char* prueba, const char* variable) : prueba_(prueba), variable_(variable) {}
    ~HijoDePrueba();
    HijoDePrueba(const HijoDePrueba&) = delete;
    HijoDePrueba& operator=(const HijoDePrueba&) = delete;

    // One more variable of the child's environment, from its next start on.
    void PonerVariable(const char* variable, const QString& valor) { otras_.emplace_back(variable, valor); }
    // Starts the child on `raiz`; with `parada` (from 1) it stops at that point of its work
    // and waits there to be killed. Its errors go to ours.
    void Lanzar(const QString& raiz, int parada = 0);
    // Waits for the child to print `texto` (since it started); false when it ended or said
    // nothing for a minute.
    bool Esperar(const char* texto);
    // Kills the child `ms` milliseconds from now unless it has ended, and waits for its end.
    // Puntos() then counts every point it said before it died.
    void MatarTras(unsigned long ms);
    // Waits for the child to stop at its point and kills it there; false when it ended first.
    bool MatarEnLaParada();
    // Waits for the child to end by itself; false when it is still running after `ms`.
    bool EsperarFin(int ms);
    // The points the child has said so far.
    int Puntos() const;

    QProcess& proceso() { return proceso_; }
    int CodigoSalida() const { return proceso_.exitCode(); }

    // Where to stop a child whose work has `puntos` points: the first, a quarter, half and three
    // quarters of the way, and the last.
    static std::vector<int> Paradas(int puntos);

    // In the child: the next point of its work. It says so and, when the parent asked to stop
    // it there, waits to be killed.
    static void Punto();

private:
    const char* prueba_;
    const char* variable_;
    std::vector<std::pair<const char*, QString>> otras_;
    int parada_ = 0;
    QProcess proceso_;
    QByteArray salida_;
};

// Where kills after a random time landed, by the points each child had said when it died
// (`dichos`) out of the `puntos` of a whole run: "20 kills: 3 before the first of 17 points,
// 10 among them, 7 after the last". For the record only: where such a kill lands depends on
// the machine's load, so no test asserts it.
std::string DondeCayeron(const std::vector<int>& dichos, int puntos);

// A progress window for the child: each step it is told is a point of the child's work.
class VentanaDePuntos : public IProgreso {
public:
    void Abrir() override { abierta_ = true; }
    void Cerrar() override { abierta_ = false; }
    bool Abierta() const override { return abierta_; }
    void Titulo(const QString&) override {}
    void Proceso(const QString&) override {}
    void Paso(const QString&) override { HijoDePrueba::Punto(); }
    void Elemento(const QString&) override {}
    void Barra(int, int) override {}
    void Porcentaje(int, const QString&) override {}
    void Ceder() override {}

private:
    bool abierta_ = false;
};

// Runs `trabajo` in a forked child that ends itself just before its paso-th placing of a
// written file under its own name (0 is the first), as a kill there would; true when the
// child got there.
bool TerminarEnElPaso(const std::function<void()>& trabajo, int paso);
