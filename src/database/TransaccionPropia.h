// The own transaction of a writing member: all of its statements or none.
#pragma once

#include "database/Internos.h"
#include "platform/Database.h"

namespace bd_interno {

// Runs f inside a transaction of its own (a savepoint when the caller has one open):
// true after the commit; after any failure, its level is rolled back and false.
template <class F>
bool EnTransaccion(platform::Database* db, F&& f) {
    if (!db || !db->abierta()) return false;
    const int nivel = db->NivelTransaccion();
    auto fallo = Intentar([&] {
        db->BeginTrans();
        f();
        db->CommitTrans();
    });
    if (!fallo) return true;
    // A failed commit may already have closed the level.
    while (db->NivelTransaccion() > nivel) {
        if (Intentar([&] { db->Rollback(); })) break;
    }
    return false;
}

}  // namespace bd_interno
