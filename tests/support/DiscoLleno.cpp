/*
 * Wraps the process's default SQLite file layer in a shim that forwards every call to the real
 * layer, with three exceptions. Writes may be refused with SQLITE_FULL against a shared budget of
 * free bytes, and successful truncations and deletions give bytes back to that budget. Reads of
 * the main database file past a set offset fail with SQLITE_IOERR_READ. The constructor builds the
 * shim once and makes it the default, and the destructor restores the real layer. All state lives
 * in file-scope globals shared by every file, so Limitar, Liberar and NoLeerDesde also affect
 * files already open.
 */
#include "support/DiscoLleno.h"

#include <sqlite3.h>

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

// One process-wide state: the engine's file layer is process-wide too.
sqlite3_vfs* real = nullptr;
// Has static storage because every file opened through the shim keeps pointing at it. It is filled
// in only on the first construction.
sqlite3_vfs shim;
bool limitado = false;
// Bytes that all files together may still grow by. It is only consulted while limitado is true.
qint64 libres = 0;
int rechazos = 0;
// A value of -1 turns the read failure off. Otherwise it is the offset from which reads of the
// main database fail.
qint64 ilegibleDesde = -1;

// The shim's file: the real layer's file follows it in the same allocation.
struct Fichero {
    // Must come first, so the engine's sqlite3_file pointer can be cast straight to Fichero.
    sqlite3_file base;
    // Points just past this struct, into the extra bytes that the shim's szOsFile asks the engine
    // to allocate.
    sqlite3_file* real;
    bool principal;  // the database file itself
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<Fichero*>(f)->real; }
const sqlite3_io_methods& M(sqlite3_file* f) { return *Real(f)->pMethods; }

qint64 Tamano(sqlite3_file* f) {
    sqlite3_int64 n = 0;
    // A failed size query counts as size 0. A write then counts its whole end offset as growth.
    return M(f).xFileSize(Real(f), &n) == SQLITE_OK ? n : 0;
}

int Cerrar(sqlite3_file* f) { return M(f).xClose(Real(f)); }
int Leer(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    // A read fails when any of its bytes reaches the limit. With the limit at 4096, a 1024-byte
    // read at offset 3072 ends at 4096 and fails, while the same read at 2048 passes.
    if (ilegibleDesde >= 0 && reinterpret_cast<Fichero*>(f)->principal && o + n > ilegibleDesde)
        return SQLITE_IOERR_READ;
    return M(f).xRead(Real(f), p, n, o);
}

int Escribir(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (limitado) {
        // Only bytes past the current end count as growth, so overwriting inside the file costs
        // nothing. Writing 512 bytes at offset 1000 into a 1200-byte file grows it by 312.
        const qint64 crece = std::max<qint64>(0, o + n - Tamano(f));
        // A refused write leaves the budget unchanged and never reaches the real file.
        if (crece > libres) {
            ++rechazos;
            return SQLITE_FULL;
        }
        libres -= crece;
    }
    return M(f).xWrite(Real(f), p, n, o);
}

int Truncar(sqlite3_file* f, sqlite3_int64 n) {
    const qint64 antes = Tamano(f);
    const int rc = M(f).xTruncate(Real(f), n);
    // Bytes are returned only when the cut succeeded and actually shrank the file. Extending a
    // file through truncate costs nothing.
    if (limitado && rc == SQLITE_OK) libres += std::max<qint64>(0, antes - n);
    return rc;
}

int Sincronizar(sqlite3_file* f, int flags) { return M(f).xSync(Real(f), flags); }
int TamanoFichero(sqlite3_file* f, sqlite3_int64* n) { return M(f).xFileSize(Real(f), n); }
int Bloquear(sqlite3_file* f, int l) { return M(f).xLock(Real(f), l); }
int Desbloquear(sqlite3_file* f, int l) { return M(f).xUnlock(Real(f), l); }
int Reservado(sqlite3_file* f, int* r) { return M(f).xCheckReservedLock(Real(f), r); }
int Control(sqlite3_file* f, int op, void* a) { return M(f).xFileControl(Real(f), op, a); }
int Sector(sqlite3_file* f) { return M(f).xSectorSize(Real(f)); }
int Capacidades(sqlite3_file* f) { return M(f).xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int i, int n, int b, void volatile** p) { return M(f).xShmMap(Real(f), i, n, b, p); }
int ShmLock(sqlite3_file* f, int o, int n, int fl) { return M(f).xShmLock(Real(f), o, n, fl); }
void ShmBarrier(sqlite3_file* f) { M(f).xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int d) { return M(f).xShmUnmap(Real(f), d); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return M(f).xFetch(Real(f), o, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return M(f).xUnfetch(Real(f), o, p); }

// Version 1 for files whose real methods are version 1; 3 otherwise (the shared-memory and
// mapping calls forwarded).
const sqlite3_io_methods kMetodos1 = {1,        Cerrar,      Leer,      Escribir, Truncar, Sincronizar, TamanoFichero,
                                      Bloquear, Desbloquear, Reservado, Control,  Sector,  Capacidades, nullptr,
                                      nullptr,  nullptr,     nullptr,   nullptr,  nullptr};
const sqlite3_io_methods kMetodos3 = {3,        Cerrar,      Leer,      Escribir, Truncar, Sincronizar, TamanoFichero,
                                      Bloquear, Desbloquear, Reservado, Control,  Sector,  Capacidades, ShmMap,
                                      ShmLock,  ShmBarrier,  ShmUnmap,  Fetch,    Unfetch};

int Abrir(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida) {
    auto* p = reinterpret_cast<Fichero*>(f);
    // The real layer's file sits right after the Fichero, in the single block the engine allocated
    // for this file.
    p->real = reinterpret_cast<sqlite3_file*>(p + 1);
    p->principal = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    // Zeroed so that pMethods reads as null if the real xOpen fails before setting it. The line
    // below relies on that.
    std::memset(p->real, 0, static_cast<size_t>(real->szOsFile));
    const int rc = real->xOpen(real, nombre, p->real, flags, salida);
    // The engine closes a file whose methods are set, even when opening it failed.
    p->base.pMethods = !p->real->pMethods ? nullptr : p->real->pMethods->iVersion >= 3 ? &kMetodos3 : &kMetodos1;
    return rc;
}

int Borrar(sqlite3_vfs*, const char* nombre, int sincronizar) {
    struct stat st {};
    // The size is taken before deleting, since afterwards the file is gone. A file that stat
    // cannot find counts as 0 bytes returned.
    const qint64 tam = ::stat(nombre, &st) == 0 ? st.st_size : 0;
    const int rc = real->xDelete(real, nombre, sincronizar);
    if (limitado && rc == SQLITE_OK) libres += tam;
    return rc;
}

int Acceso(sqlite3_vfs*, const char* n, int f, int* r) { return real->xAccess(real, n, f, r); }
int RutaCompleta(sqlite3_vfs*, const char* n, int t, char* s) { return real->xFullPathname(real, n, t, s); }
void* DlOpen(sqlite3_vfs*, const char* n) { return real->xDlOpen(real, n); }
void DlError(sqlite3_vfs*, int n, char* s) { real->xDlError(real, n, s); }
void (*DlSym(sqlite3_vfs*, void* h, const char* s))(void) { return real->xDlSym(real, h, s); }
void DlClose(sqlite3_vfs*, void* h) { real->xDlClose(real, h); }
int Azar(sqlite3_vfs*, int n, char* s) { return real->xRandomness(real, n, s); }
int Dormir(sqlite3_vfs*, int us) { return real->xSleep(real, us); }
int Hora(sqlite3_vfs*, double* t) { return real->xCurrentTime(real, t); }
// The real layer may lack xGetLastError, and 0 is answered then.
int UltimoError(sqlite3_vfs*, int n, char* s) { return real->xGetLastError ? real->xGetLastError(real, n, s) : 0; }
int Hora64(sqlite3_vfs*, sqlite3_int64* t) { return real->xCurrentTimeInt64(real, t); }

}  // namespace

DiscoLleno::DiscoLleno() {
    // Only the first construction captures the real default layer and fills in the shim. Later
    // ones reuse both.
    if (!real) {
        real = sqlite3_vfs_find(nullptr);
        shim = sqlite3_vfs{};
        // Version 2 is needed for xCurrentTimeInt64, the last entry set.
        shim.iVersion = 2;
        // Each file block holds a Fichero followed by the real layer's file, which Abrir relies
        // on.
        shim.szOsFile = static_cast<int>(sizeof(Fichero)) + real->szOsFile;
        shim.mxPathname = real->mxPathname;
        shim.zName = "disco_lleno";
        shim.xOpen = Abrir;
        shim.xDelete = Borrar;
        shim.xAccess = Acceso;
        shim.xFullPathname = RutaCompleta;
        shim.xDlOpen = DlOpen;
        shim.xDlError = DlError;
        shim.xDlSym = DlSym;
        shim.xDlClose = DlClose;
        shim.xRandomness = Azar;
        shim.xSleep = Dormir;
        shim.xCurrentTime = Hora;
        shim.xGetLastError = UltimoError;
        shim.xCurrentTimeInt64 = Hora64;
    }
    // Passing 1 makes the shim the default for connections opened from now on.
    sqlite3_vfs_register(&shim, 1);
    // Every new DiscoLleno starts unlimited and with all reads allowed, whatever an earlier one
    // left behind.
    Liberar();
    ilegibleDesde = -1;
}

DiscoLleno::~DiscoLleno() {
    Liberar();
    ilegibleDesde = -1;
    // Files opened meanwhile keep the shim's methods, which go on passing everything through.
    sqlite3_vfs_register(real, 1);
}

void DiscoLleno::Limitar(qint64 n) {
    limitado = true;
    libres = n;
    // Clearing the count here makes Rechazos report only the refusals under this limit.
    rechazos = 0;
}

// Leaves libres and rechazos as they were; only the check stops.
void DiscoLleno::Liberar() { limitado = false; }

int DiscoLleno::Rechazos() const { return rechazos; }

void DiscoLleno::NoLeerDesde(qint64 desde) { ilegibleDesde = desde; }

// Removes the journal file beside the database. Nothing happens when there is none.
void DiarioSinCrecer(const QString& base) { QFile::remove(base + QStringLiteral("-journal")); }

bool DiarioPorDeshacer(const QString& base) {
    QFile diario(base + QStringLiteral("-journal"));
    if (!diario.open(QIODevice::ReadOnly)) return false;
    // A journal shorter than the header simply yields fewer bytes.
    const QByteArray cabecera = diario.read(28);
    // True as soon as any header byte is nonzero. An empty or missing journal gives an empty read,
    // where 0 equals 0, and so false.
    return cabecera.count('\0') != cabecera.size();
}
