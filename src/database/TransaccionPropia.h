// The own transaction of a writing member: all of its statements or none.
#pragma once

#include "database/Internos.h"
#include "database/NivelDeTransaccion.h"

class clsBaseDatos;

namespace bd_interno {

// The own level of a member: a transaction, or a savepoint inside the caller's. Rolled back
// unless Guardar() committed it. Opening or committing a level that fails raises a DbError.
// It goes through the class's transaction members, so the deferred tie warning sees it.
class NivelPropio {
public:
    explicit NivelPropio(clsBaseDatos& bd);
    NivelPropio(const NivelPropio&) = delete;
    NivelPropio& operator=(const NivelPropio&) = delete;
    void Guardar();

private:
    NivelDeTransaccion nivel_;
};

// Runs f inside a level of its own: true after the commit; after any failure, its level
// is rolled back and false, with the failure in *causa when asked.
template <class F>
bool EnTransaccion(clsBaseDatos& bd, F&& f, std::optional<platform::DbError>* causa = nullptr) {
    return Lograr(causa, [&] {
        NivelPropio nivel(bd);
        f();
        nivel.Guardar();
    });
}

}  // namespace bd_interno
