// A transaction level of a caller's own, for the work that must go to disk whole or not at all.
#pragma once

#include <QString>

class clsBaseDatos;

// Opens a level on construction: a transaction, or a savepoint inside the caller's. Rolled back
// to its level when it goes out of scope unless Guardar() committed it. Nothing here is shown or
// raised: the caller decides what a failure means and what the user reads.
class NivelDeTransaccion {
public:
    explicit NivelDeTransaccion(clsBaseDatos& bd);
    ~NivelDeTransaccion();
    NivelDeTransaccion(const NivelDeTransaccion&) = delete;
    NivelDeTransaccion& operator=(const NivelDeTransaccion&) = delete;

    // The number of the failed opening, or 0 with the level open.
    int Error() const { return error_; }
    bool Abierto() const { return abierto_; }
    // Commits the level: 0, or the number of the failure, whose level is then rolled back.
    int Guardar();
    // The engine's description of the failed opening or commit.
    const QString& Causa() const { return causa_; }

private:
    clsBaseDatos& bd_;
    int nivel_ = 0;
    int error_ = 0;
    bool abierto_ = false;
    QString causa_;
};
