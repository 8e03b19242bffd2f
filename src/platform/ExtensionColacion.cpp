// The database's collation as a loadable extension, for checking the election database
// with the engine's own tool:  .load <application folder>/colacion_escrutinio
#include "platform/Colacion.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace {

int Comparar(void*, int na, const void* a, int nb, const void* b) {
    return platform::CompararUtf8(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

int Registrar(sqlite3* db, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation(db, "ESCRUTINIO", SQLITE_UTF8, nullptr, Comparar);
}

}  // namespace

extern "C" {
// The entry point named after the file, and the generic one.
__attribute__((visibility("default"))) int sqlite3_colacionescrutinio_init(sqlite3* db, char**,
                                                                           const sqlite3_api_routines* api) {
    return Registrar(db, api);
}
__attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char**,
                                                                  const sqlite3_api_routines* api) {
    return Registrar(db, api);
}
}
