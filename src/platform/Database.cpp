/*
 * Wraps one SQLite connection for the rest of the program. Database opens and configures it: the
 * text collation, three SQL functions, the journal and an optional advisory file lock. It also
 * keeps prepared statements in a cache keyed by their SQL text and nests transactions through
 * savepoints. After a failure that ends a transaction, perdida_ keeps that error so that every
 * later call throws it until the levels are ended. Recordset, Lectura and Anexion borrow
 * statements from the cache and hand them back. Each copies the flag vigente_ points to, which
 * Close clears, so that statements outliving the connection are finalized rather than returned.
 */
#include "platform/Database.h"

#include "platform/Colacion.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

// A zero number becomes 1, the engine's generic error code, so that no DbError ever carries the
// engine's success value.
DbError::DbError(int numero, const QString& descripcion, bool delMotor)
    : std::runtime_error(descripcion.toStdString()),
      numero_(numero == 0 ? 1 : numero),
      descripcion_(descripcion),
      delMotor_(delMotor) {}

// The program's own codes are checked first, whatever their origin. Engine codes are reduced to
// their primary code by the low byte, because Configurar turns on extended codes. For example, 517
// & 0xff gives 5, SQLITE_BUSY, which maps to EnUso.
CausaFallo DbError::causa() const {
    if (numero_ == errores::kBaseDanada) return CausaFallo::Danada;
    if (numero_ == errores::kBaseEnUso) return CausaFallo::EnUso;
    // A number that is not the engine's could equal an engine code by chance, so it is never read
    // as one.
    if (!delMotor_) return CausaFallo::Otra;
    switch (numero_ & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return CausaFallo::Danada;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return CausaFallo::EnUso;
        case SQLITE_FULL: return CausaFallo::SinSitio;
        default: return CausaFallo::Otra;
    }
}

// Keeps only the first damage seen: a later cause never overwrites it, and a cause that is not
// damage is ignored.
void AnotarDano(std::optional<DbError>& dano, const std::optional<DbError>& causa) {
    if (!dano && causa && causa->BaseDanada()) dano = causa;
}

QString DescripcionMotor(int numero) { return QString::fromUtf8(sqlite3_errstr(numero)); }

// Doubles every embedded quote so that any name stays one identifier. For example, a"b becomes
// "a""b".
QString CitarIdentificador(const QString& nombre) {
    QString s = nombre;
    s.replace('"', "\"\"");
    return '"' + s + '"';
}

// ---------------------------------------------------------------------------
// Collation

namespace {

// The adapter registered in Configurar. The engine passes byte lengths for texts that are not
// NUL-terminated, and no user data is used.
int ColacionSqlite(void*, int na, const void* a, int nb, const void* b) {
    return CompararUtf8(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

// fecha_orden('DD/MM/YYYY') -> 'YYYYMMDD', so that dates kept as text order chronologically.
void FuncionFechaOrden(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A null date stays null, so it sorts as null does.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))).trimmed();
    // The pattern is anchored only at the start, so anything after the year is dropped. For
    // example, "5/3/2021 10:00" captures 2021, 3 and 5, and gives "20210305". Text that does not
    // match is returned trimmed but otherwise unchanged.
    static const QRegularExpression re(R"(^(\d{1,2})/(\d{1,2})/(\d{4}))");
    auto m = re.match(s);
    QByteArray r = m.hasMatch() ? QStringLiteral("%1%2%3")
                                      .arg(m.captured(3))
                                      .arg(m.captured(2).toInt(), 2, 10, QChar('0'))
                                      .arg(m.captured(1).toInt(), 2, 10, QChar('0'))
                                      .toUtf8()
                                : s.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, because r is freed when the function
    // returns.
    sqlite3_result_text(ctx, r.constData(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

// coincide_patron(texto, patron): "*" any run of characters, "?" exactly one; every other
// character stands for itself, letters without regard to case. Null in, null out.
void FuncionCoincidePatron(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A null in either argument gives null, not a non-match.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    const QString patron = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
    // The engine receives an integer 1 or 0, so the result can be used directly as a condition.
    sqlite3_result_int(ctx, CoincidePatron(texto, patron) ? 1 : 0);
}

// porcentaje_centesimas(parte, total): parte / total * 100 rounded half away from zero to
// hundredths on integers, as a real; 0 when total is 0, null when either is null.
void FuncionPorcentajeCentesimas(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const sqlite3_int64 parte = sqlite3_value_int64(argv[0]);
    const sqlite3_int64 total = sqlite3_value_int64(argv[1]);
    // A zero total gives the integer 0, not a real, and it never reaches the division by zero in
    // CentesimasPorcentaje.
    if (total == 0) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    // For example, parte 1 and total 3 give 3333 hundredths, which becomes 33.33.
    sqlite3_result_double(ctx, static_cast<double>(CentesimasPorcentaje(parte, total)) / 100.0);
}

// Whether a statement may change the schema, which kept statements read their columns from.
bool CambiaEsquema(const QString& sql) {
    // Only the first word after leading white space is looked at, in any case. For example, "
    // create index ..." counts, and "INSERT ..." does not.
    QStringView s(sql);
    while (!s.isEmpty() && s.front().isSpace()) s = s.sliced(1);
    for (const char* orden : {"CREATE", "DROP", "ALTER"})
        if (s.startsWith(QLatin1String(orden), Qt::CaseInsensitive)) return true;
    return false;
}

bool EsNombreTabla(const QString& s) {
    // A single bare identifier, with optional spaces around it. For example, " Clientes " is a
    // table name, while "Clientes c" and any SELECT are treated as SQL.
    static const QRegularExpression re(R"(^\s*[A-Za-z_][A-Za-z0-9_]*\s*$)");
    return re.match(s).hasMatch();
}

}  // namespace

bool CoincidePatron(const QString& texto, const QString& patron) {
    // Both sides are lower-cased by Qt, so case is ignored for every letter Qt knows, not only
    // ASCII.
    const QString t = texto.toLower();
    const QString p = patron.toLower();
    // Greedy match with one back-tracking point: the last "*" seen.
    qsizetype i = 0, j = 0, estrella = -1, desde = 0;
    while (i < t.size()) {
        // A star first matches nothing; the point is recorded so that the star can later take more
        // characters.
        if (j < p.size() && p[j] == QLatin1Char('*')) {
            estrella = j++;
            desde = i;
        } else if (j < p.size() && (p[j] == QLatin1Char('?') || p[j] == t[i])) {
            ++i;
            ++j;
        } else if (estrella >= 0) {
            j = estrella + 1;
            i = ++desde;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == QLatin1Char('*')) ++j;
    return j == p.size();
}

// total must not be 0, because the division would be by zero; the SQL function checks this first.
// Magnitudes are taken as unsigned, so negating the smallest long long does not overflow.
long long CentesimasPorcentaje(long long parte, long long total) {
    const bool negativo = (parte < 0) != (total < 0);
    const unsigned long long p = parte < 0 ? 0ULL - static_cast<unsigned long long>(parte) : parte;
    const unsigned long long d = total < 0 ? 0ULL - static_cast<unsigned long long>(total) : total;
    // (2p·10000 + d) / 2d is p·10000/d + 1/2 rounded down, which rounds halves up on the
    // magnitude. With the sign put back, halves go away from zero. For example, parte -1 and total
    // 20000 give (20000 + 20000) / 40000 = 1, so the result is -1.
    const long long c = static_cast<long long>((2 * p * 10000 + d) / (2 * d));
    return negativo ? -c : c;
}

// Gives the same order as the collation on text columns, by comparing the UTF-8 bytes. Sorting in
// C++ therefore agrees with ORDER BY.
int CompararTextos(const QString& a, const QString& b) {
    QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return CompararUtf8(reinterpret_cast<const unsigned char*>(ua.constData()), static_cast<int>(ua.size()),
                        reinterpret_cast<const unsigned char*>(ub.constData()), static_cast<int>(ub.size()));
}

// ---------------------------------------------------------------------------
// Database

Database::Database(sqlite3* db, QString ruta) : db_(db), ruta_(std::move(ruta)) {}

// Close returns at once when db_ is already null, so an explicit Close before destruction is
// harmless.
Database::~Database() { Close(); }

namespace {

// The cause of a transaction found rolled back with no failure seen here.
DbError TransaccionDeshecha() {
    // Used when nivel_ says a transaction is open but the engine is back in autocommit, with no
    // error recorded here.
    return DbError(SQLITE_ABORT, QStringLiteral("La transacción se ha deshecho por un error anterior."));
}

}  // namespace

// The connection's own message is more specific than the generic text for the code; the generic
// text is used only without a connection. Registrar may mark the transaction lost before the
// throw.
[[noreturn]] void Database::Fallo(int rc) {
    QString desc = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw Registrar(rc, desc);
}

// Outside a transaction, or when one is already lost, the error is only returned, so the first
// loss stays the recorded one.
DbError Database::Registrar(int rc, const QString& descripcion) {
    DbError error(rc, descripcion, true);
    if (!db_ || nivel_ == 0 || perdida_) return error;
    // After these the engine may have rolled back everything or only the statement: the
    // transaction is ended whole either way, as the engine's own advice goes.
    const int primario = rc & 0xff;
    const bool grave = primario == SQLITE_FULL || primario == SQLITE_IOERR || primario == SQLITE_NOMEM ||
                       primario == SQLITE_INTERRUPT || primario == SQLITE_CORRUPT;
    if (grave && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // A lesser error also marks the transaction lost when the engine has already left the
    // transaction on its own, since nothing of it remains to continue.
    if (grave || sqlite3_get_autocommit(db_)) perdida_ = error;
    return error;
}

bool Database::TransaccionPerdida() const {
    // Besides a recorded loss, a transaction counts as lost when a level is open here while the
    // engine is in autocommit, because the engine ended it itself.
    return perdida_.has_value() || (db_ && nivel_ > 0 && sqlite3_get_autocommit(db_));
}

void Database::Comprobar() {
    // Turns a detected loss into a recorded one, so that every later call throws the same error
    // until Rollback or CommitTrans ends the levels.
    if (!perdida_ && TransaccionPerdida()) perdida_ = TransaccionDeshecha();
    if (perdida_) throw *perdida_;
}

namespace {

// An advisory lock on a database file, apart from the engine's own locks: shared by every
// connection, exclusive for a compaction or replacement. -1 when the file cannot be opened;
// DbError when the lock is held the other way.
int BloquearFichero(const QString& ruta, bool exclusivo) {
    // O_RDONLY is enough for flock, so a read-only file can still be locked.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened gives -1 and no lock. The caller carries on without one, and
    // the destructors skip a negative descriptor.
    if (fd < 0) return -1;
    // LOCK_NB fails at once instead of waiting. flock locks belong to each open descriptor, so a
    // shared lock held by this same process still blocks an exclusive one.
    if (::flock(fd, (exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // Being blocked is explained by the kind of lock asked for. An exclusive request finds a
        // connection open elsewhere, and a shared request finds a compaction or a replacement
        // under way. Any other errno is given by its own text.
        throw DbError(
            errores::kBaseEnUso,
            (error == EWOULDBLOCK ? (exclusivo ? QStringLiteral("La base de datos está abierta en otro proceso")
                                               : QStringLiteral("La base de datos se está compactando o reemplazando"))
                                  : QString::fromLocal8Bit(strerror(error))) +
                QStringLiteral(" (%1)").arg(ruta));
    }
    return fd;
}

}  // namespace

// The exclusive lock lasts as long as the object and is released when the destructor closes the
// descriptor.
AccesoExclusivo::AccesoExclusivo(const QString& ruta) : fd_(BloquearFichero(ruta, true)) {}

AccesoExclusivo::~AccesoExclusivo() {
    if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<Database> Database::AbrirConFlags(const QString& ruta, int flags, bool exclusivo, bool soloLectura,
                                                  bool compartido) {
    // No memory statistics are read: the engine need not count (and lock) every allocation.
    // Only possible before its first use; later calls are refused and change nothing.
    static const int sinEstadisticas = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)sinEstadisticas;
    // The engine may hand back a handle even when the open fails. close_v2 releases it and accepts
    // null.
    sqlite3* db = nullptr;
    // A connection is only ever used by the thread that opened it: no locking of its own.
    int rc = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        QString desc = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DbError(rc, desc + QStringLiteral(" (%1)").arg(ruta), true);
    }
    // Held in a unique_ptr before locking and configuring, so a throw from either closes the
    // connection in the destructor.
    std::unique_ptr<Database> d(new Database(db, ruta));
    if (compartido) d->bloqueo_ = BloquearFichero(ruta, false);
    d->Configurar(exclusivo, soloLectura);
    return d;
}

std::unique_ptr<Database> Database::Open(const QString& ruta, bool exclusivo, bool soloLectura) {
    int flags = soloLectura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    return AbrirConFlags(ruta, flags, exclusivo, soloLectura);
}

std::unique_ptr<Database> Database::Create(const QString& ruta) {
    // An existing file is refused, so Create never opens an existing database as if it were new.
    if (QFileInfo::exists(ruta)) throw DbError(SQLITE_CANTOPEN, QStringLiteral("El fichero ya existe: %1").arg(ruta));
    return AbrirConFlags(ruta, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false, false);
}

void Database::Configurar(bool exclusivo, bool soloLectura) {
    // Extended codes are on, which is why causa and Registrar mask with 0xff.
    sqlite3_extended_result_codes(db_, 1);
    // A double-quoted name is always an identifier: a misspelt column is an error, not a text.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Waits up to 2000 ms for a lock held by another connection before failing with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);
    // Registered under kColacion, the name CreateTable gives every text column. A connection
    // without it could not use those columns.
    int rc = sqlite3_create_collation(db_, kColacion, SQLITE_UTF8, nullptr, ColacionSqlite);
    if (rc != SQLITE_OK) Fallo(rc);
    // SQLITE_DETERMINISTIC lets the engine use these functions in index expressions and CHECK
    // constraints.
    rc = sqlite3_create_function(db_, "fecha_orden", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, FuncionFechaOrden,
                                 nullptr, nullptr);
    if (rc != SQLITE_OK) Fallo(rc);
    rc = sqlite3_create_function(db_, "coincide_patron", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                 FuncionCoincidePatron, nullptr, nullptr);
    if (rc != SQLITE_OK) Fallo(rc);
    rc = sqlite3_create_function(db_, "porcentaje_centesimas", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                 FuncionPorcentajeCentesimas, nullptr, nullptr);
    if (rc != SQLITE_OK) Fallo(rc);
    if (!soloLectura) {
        // The rollback journal stays between commits, its header zeroed and synced: creating
        // and deleting it at every commit cost a save most of its time on a busy disk, and the
        // synced header also keeps a commit through a power loss, which an unsynced deletion
        // does not. A zeroed journal is never rolled back, so the database file alone stays
        // whole after every commit. The limit gives back what a large transaction grew it by.
        ExecuteScript(
            QStringLiteral("PRAGMA journal_mode=PERSIST; PRAGMA journal_size_limit=%1; PRAGMA synchronous=FULL;")
                .arg(kLimiteDiario));
    }
    // In exclusive mode the engine keeps its file lock from the first access until the connection
    // closes.
    if (exclusivo) ExecuteScript(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE;"));
    // Reading the catalogue proves the file is a database we can use.
    Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

void Database::Close() {
    if (!db_) return;
    *vigente_ = false;
    // Cached statements are finalized before sqlite3_close_v2. Statements still held elsewhere
    // keep the engine's handle alive until they are finalized.
    VaciarCache();
    // An open transaction is rolled back, not committed, and the counters are reset, so a reopened
    // object starts clean.
    if (nivel_ > 0 && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    nivel_ = 0;
    perdida_.reset();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (bloqueo_ >= 0) ::close(bloqueo_);
    bloqueo_ = -1;
}

sqlite3_stmt* Database::Preparar(const QString& sql, bool cache) {
    if (!db_) throw DbError(errores::kOperacionNoValida, QStringLiteral("La base de datos no está abierta."));
    // A lost transaction throws before any new statement can run inside it.
    Comprobar();
    if (cache) {
        auto it = cache_.find(sql);
        if (it != cache_.end()) {
            // A cached statement is reset and unbound for reuse. The cache still owns it, so the
            // caller ends with Liberar(stmt, true), never a finalize.
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
    }
    QByteArray u = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* resto = nullptr;
    int rc = sqlite3_prepare_v3(db_, u.constData(), static_cast<int>(u.size()), cache ? SQLITE_PREPARE_PERSISTENT : 0,
                                &stmt, &resto);
    if (rc != SQLITE_OK) Fallo(rc);
    // Empty or comment-only SQL prepares to a null statement.
    if (!stmt) throw DbError(SQLITE_MISUSE, QStringLiteral("Sentencia SQL vacía."));
    // Only white space and semicolons may follow the statement. Anything else, a trailing comment
    // included, is refused here.
    for (; resto && *resto; ++resto) {
        if (!std::strchr(" \t\r\n;", *resto)) {
            sqlite3_finalize(stmt);
            throw DbError(SQLITE_MISUSE, QStringLiteral("Se esperaba una sola sentencia SQL."));
        }
    }
    if (cache) {
        // Beyond 128 entries the whole cache is emptied, not just its oldest entries.
        if (cache_.size() > 128) VaciarCache();
        cache_[sql] = stmt;
    }
    return stmt;
}

void Database::VaciarCache() {
    // Statements lent out by Tomar are not in the map, so they survive this.
    for (auto& [s, st] : cache_) sqlite3_finalize(st);
    cache_.clear();
}

sqlite3_stmt* Database::Tomar(const QString& sql, bool bProbar) {
    if (!db_) throw DbError(errores::kOperacionNoValida, QStringLiteral("La base de datos no está abierta."));
    Comprobar();
    // The statement is taken out of the cache, so two users of the same SQL never share one. Leer
    // or OpenRecordset called twice with the same text get two different statements.
    if (auto it = cache_.find(sql); it != cache_.end()) {
        sqlite3_stmt* stmt = it->second;
        cache_.erase(it);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return stmt;
    }
    // With bProbar, a prepare that fails returns null instead of throwing. OpenRecordset uses this
    // to try the rowid forms of a query.
    if (!bProbar) return Preparar(sql, false);
    QByteArray u = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, u.constData(), static_cast<int>(u.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

void Database::Devolver(const QString& sql, sqlite3_stmt* stmt) {
    // Null is ignored. After Close, db_ is null and the statement is finalized instead of cached.
    if (!stmt) return;
    // A statement of that text may have been cached meanwhile: keep one.
    if (!db_ || cache_.count(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (cache_.size() > 128) VaciarCache();
    cache_.emplace(sql, stmt);
}

// A cached statement is reset so that it does not stay active and keep its read lock. An uncached
// one is finalized.
void Database::Liberar(sqlite3_stmt* stmt, bool cache) {
    if (cache) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    } else {
        sqlite3_finalize(stmt);
    }
}

void Database::Vincular(sqlite3_stmt* stmt, const Parametros& parametros) {
    int n = sqlite3_bind_parameter_count(stmt);
    // The count must match exactly: a missing parameter is not bound as null but is an error.
    if (n != static_cast<int>(parametros.size()))
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("La sentencia espera %1 parámetros y recibe %2.").arg(n).arg(parametros.size()));
    for (int i = 0; i < n; ++i) {
        const QVariant& v = parametros[static_cast<size_t>(i)];
        int rc;
        // Both a null QVariant and an invalid one become SQL NULL.
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (v.typeId()) {
                // True is stored as -1, so a yes/no column reads back -1 for yes and 0 for no.
                case QMetaType::Bool: rc = sqlite3_bind_int(stmt, i + 1, v.toBool() ? -1 : 0); break;
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                case QMetaType::UChar:
                case QMetaType::SChar:
                case QMetaType::Char:
                case QMetaType::Long:
                case QMetaType::ULong: rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong()); break;
                case QMetaType::Double:
                case QMetaType::Float: rc = sqlite3_bind_double(stmt, i + 1, v.toDouble()); break;
                case QMetaType::QByteArray: {
                    QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob(stmt, i + 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                // Any other type is bound as the UTF-8 of its QVariant::toString() text. A type
                // with no text conversion binds empty text, not NULL.
                default: {
                    QByteArray u = v.toString().toUtf8();
                    rc = sqlite3_bind_text(stmt, i + 1, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
                }
            }
        }
        if (rc != SQLITE_OK) Fallo(rc);
    }
}

int Database::Execute(const QString& sql, const Parametros& parametros) {
    sqlite3_stmt* stmt = Preparar(sql, true);
    try {
        Vincular(stmt, parametros);
        int rc;
        // Rows are stepped through and discarded, so a statement that returns rows still runs to
        // the end.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE) Fallo(rc);
    } catch (...) {
        // The statement is only reset before the rethrow, because it stays in the cache for the
        // next call.
        Liberar(stmt, true);
        throw;
    }
    Liberar(stmt, true);
    // sqlite3_changes counts the rows of the last INSERT, UPDATE or DELETE. After other statements
    // it still holds the previous count.
    const int cambiadas = sqlite3_changes(db_);
    if (CambiaEsquema(sql)) VaciarCache();
    return cambiadas;
}

std::unique_ptr<Lectura> Database::Leer(const QString& sql, const Parametros& parametros) {
    sqlite3_stmt* stmt = Tomar(sql);
    try {
        Vincular(stmt, parametros);
    } catch (...) {
        // Binding failed, so no Lectura owns the statement; it goes back to the cache under its
        // own text.
        Devolver(sql, stmt);
        throw;
    }
    std::unique_ptr<Lectura> l(new Lectura(this, stmt));
    l->vigente_ = vigente_;
    l->sql_ = sql;
    return l;
}

void Database::ExecuteScript(const QString& sql) {
    if (!db_) throw DbError(errores::kOperacionNoValida, QStringLiteral("La base de datos no está abierta."));
    Comprobar();
    char* err = nullptr;
    // sqlite3_exec runs every statement of the script in turn, with no parameters.
    int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    // A script may change the schema (or undo a change of it).
    VaciarCache();
    if (rc != SQLITE_OK) {
        QString desc = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        // Registrar may end and mark a lost transaction before the error is thrown.
        throw Registrar(rc, desc);
    }
}

std::unique_ptr<Anexion> Database::Preparada(const QString& sql) {
    // The Anexion owns the statement taken from the cache. Its destructor hands it back under
    // sql_.
    std::unique_ptr<Anexion> a(new Anexion(this, Tomar(sql)));
    a->vigente_ = vigente_;
    a->sql_ = sql;
    return a;
}

QVariant Database::Scalar(const QString& sql, const Parametros& parametros) {
    auto rs = OpenRecordset(sql, TipoRecordset::ForwardOnly, parametros);
    // An empty result and a NULL in the first column both give an invalid QVariant;
    // LeerFilaSentencia leaves null values unset.
    return rs->EOF_() ? QVariant() : rs->Field(0);
}

QString Database::Comprobar(bool completa) {
    QString linea;
    try {
        // The engine breaks its line after the name of the database: one line for the staff.
        linea = Scalar(completa ? QStringLiteral("PRAGMA integrity_check(1)") : QStringLiteral("PRAGMA quick_check(1)"))
                    .toString()
                    .simplified();
    } catch (const DbError& e) {
        // Damage found while reading the check is itself the finding, so it is returned as text
        // rather than thrown.
        if (e.BaseDanada()) return e.descripcion();
        throw;
    }
    // A page the engine could not read is written as a finding, with the cause: one that is
    // not damage (the disk, memory) says nothing of the file, and is that failure.
    static const QRegularExpression ilegible(QStringLiteral(R"(unable to get the page\. error code=(\d+))"));
    // The captured code is the engine's own. For example, an SQLITE_IOERR there is not damage, so
    // it is thrown.
    if (const auto m = ilegible.match(linea); m.hasMatch()) {
        const DbError fallo(m.captured(1).toInt(), DescripcionMotor(m.captured(1).toInt()), true);
        if (!fallo.BaseDanada()) throw fallo;
    }
    return linea;
}

QString Database::ComprobarFichero(const QString& ruta, bool completa) {
    std::unique_ptr<Database> db;
    try {
        db = Open(ruta, false, false);
    } catch (const DbError& e) {
        // A file too damaged to open returns its description as the finding. Any other failure to
        // open returns an empty string, which is neither a finding nor "ok".
        return e.BaseDanada() ? e.descripcion() : QString();
    }
    return db->Comprobar(completa);
}

void Database::BeginTrans() {
    // The outer level is BEGIN, and each inner level n is savepoint "nivel<n>". Commit and
    // rollback rebuild the same name from nivel_.
    if (nivel_ == 0) {
        Execute(QStringLiteral("BEGIN"));
    } else {
        Execute(QStringLiteral("SAVEPOINT nivel%1").arg(nivel_ + 1));
    }
    // nivel_ grows only after the statement succeeds, so a failed BEGIN leaves no level counted.
    ++nivel_;
}

void Database::CommitTrans() {
    if (nivel_ == 0) throw DbError(errores::kSinTransaccion, QStringLiteral("No hay ninguna transacción abierta."));
    try {
        // A lost transaction throws here too, so that the catch ends one level.
        Comprobar();
        if (nivel_ == 1)
            Execute(QStringLiteral("COMMIT"));
        else
            Execute(QStringLiteral("RELEASE nivel%1").arg(nivel_));
    } catch (...) {
        // A level whose commit fails is undone and ended: nothing of it stays half-stored.
        // Within a lost transaction the outer levels stay failed until they are rolled back.
        if (perdida_ || nivel_ == 1) {
            if (nivel_ == 1 && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            TerminarNivelDeshecho();
        } else {
            // An inner level of a live transaction is undone to its savepoint and released, so the
            // outer levels go on. For example, at nivel_ 3 this runs "ROLLBACK TO nivel3; RELEASE
            // nivel3" and leaves nivel_ at 2.
            const QByteArray deshacer = QStringLiteral("ROLLBACK TO nivel%1; RELEASE nivel%1").arg(nivel_).toUtf8();
            sqlite3_exec(db_, deshacer.constData(), nullptr, nullptr, nullptr);
            VaciarCache();
            --nivel_;
        }
        throw;
    }
    --nivel_;
}

void Database::Rollback() {
    if (nivel_ == 0) throw DbError(errores::kSinTransaccion, QStringLiteral("No hay ninguna transacción abierta."));
    // Each call on a lost transaction ends one level. The error stays recorded until the outermost
    // level ends, so that commits of outer levels still fail.
    if (TransaccionPerdida()) {
        // Already undone by the failure: this level is done.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!perdida_) perdida_ = TransaccionDeshecha();
        TerminarNivelDeshecho();
        return;
    }
    int nivel = nivel_;
    // The level is counted as ended before the script runs, so it stays ended even if the rollback
    // throws.
    --nivel_;
    if (nivel == 1) {
        ExecuteScript(QStringLiteral("ROLLBACK"));
    } else {
        ExecuteScript(QStringLiteral("ROLLBACK TO nivel%1; RELEASE nivel%1").arg(nivel));
    }
}

void Database::TerminarNivelDeshecho() {
    // Inner levels only count down; the loss is cleared when the last level goes.
    if (--nivel_ > 0) return;
    perdida_.reset();
    // The rollback may have undone a change of the schema that kept statements were read from.
    VaciarCache();
}

QStringList Database::TableNames() {
    QStringList r;
    // The catalogue's name column compares in binary order, so upper-case names sort before
    // lower-case ones.
    auto rs = OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
                            TipoRecordset::ForwardOnly);
    for (; !rs->EOF_(); rs->MoveNext()) r << rs->Field(0).toString();
    return r;
}

bool Database::HasColumn(const QString& tabla, const QString& columna) {
    auto rs =
        OpenRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?1)"), TipoRecordset::ForwardOnly, {tabla});
    for (; !rs->EOF_(); rs->MoveNext())
        if (rs->Field(0).toString().compare(columna, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void Database::CreateTable(const QString& nombre, const std::vector<DefinicionCampo>& campos) {
    QStringList defs;
    for (const auto& c : campos) {
        QString id = CitarIdentificador(c.nombre);
        if (c.tipo == DefinicionCampo::Tipo::SiNo) {
            defs << id + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
        } else {
            // length() counts characters, not bytes. For example, tamano 50 allows 50 accented
            // letters. A NULL makes length() null, so the CHECK passes and nulls are allowed.
            defs << QStringLiteral("%1 TEXT COLLATE %2 CHECK (length(%1) <= %3)").arg(id, kColacion).arg(c.tamano);
        }
    }
    Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(CitarIdentificador(nombre), defs.join(QStringLiteral(", "))));
}

void Database::DeleteTable(const QString& nombre) {
    // Kept statements are finalized before the DROP, so none refers to the table as it goes.
    VaciarCache();
    Execute(QStringLiteral("DROP TABLE %1").arg(CitarIdentificador(nombre)));
}

void Database::Compact(const QString& origen, const QString& destino) {
    if (QFileInfo::exists(destino))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("El fichero de destino ya existe: %1").arg(destino));
    // Opened read-only and without the shared file lock. VACUUM INTO then writes a compacted copy
    // to destino and leaves origen unchanged.
    auto db = AbrirConFlags(origen, SQLITE_OPEN_READONLY, false, true, false);
    db->Execute(QStringLiteral("VACUUM INTO ?1"), {destino});
    db->Close();
}

sqlite3_stmt* Database::InsercionPara(const QString& tabla, const QStringList& columnas) {
    QStringList ids, marcas;
    for (int i = 0; i < columnas.size(); ++i) {
        ids << CitarIdentificador(columnas[i]);
        marcas << QStringLiteral("?%1").arg(i + 1);
    }
    // Parameters are numbered ?1 to ?n in column order. For example, "T" with a and b gives INSERT
    // INTO "T" ("a","b") VALUES (?1,?2). No columns gives DEFAULT VALUES.
    QString sql = columnas.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(CitarIdentificador(tabla))
                                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(CitarIdentificador(tabla), ids.join(','), marcas.join(','));
    // Cached, so Update gives the statement back with Liberar(stmt, true).
    return Preparar(sql, true);
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sqlEntrada, TipoRecordset tipo,
                                                   const Parametros& parametros) {
    std::unique_ptr<Recordset> rs(new Recordset(this, tipo));
    QString sql = sqlEntrada;
    // A bare name opens the whole table through SELECT *, and that name becomes the base table for
    // edits.
    bool esTabla = EsNombreTabla(sqlEntrada);
    if (tipo == TipoRecordset::Tabla && !esTabla)
        throw DbError(errores::kOperacionNoValida,
                      QStringLiteral("Un recordset de tabla necesita un nombre de tabla."));
    if (esTabla) {
        rs->tablaBase_ = sqlEntrada.trimmed();
        sql = QStringLiteral("SELECT * FROM %1").arg(CitarIdentificador(rs->tablaBase_));
    }

    bool actualizable = tipo == TipoRecordset::Tabla || tipo == TipoRecordset::Dynaset;
    sqlite3_stmt* stmt = Tomar(sql);
    if (actualizable && !esTabla) {
        // A dynaset on one table's columns can be edited: find that table.
        int n = sqlite3_column_count(stmt);
        QString tabla;
        // A query is editable only when every column comes from the same table.
        // sqlite3_column_table_name gives null for an expression, which rules it out, and zero
        // columns are never editable.
        bool unica = n > 0;
        for (int i = 0; i < n && unica; ++i) {
            const char* t = sqlite3_column_table_name(stmt, i);
            if (!t || (!tabla.isEmpty() && tabla.compare(QString::fromUtf8(t), Qt::CaseInsensitive) != 0))
                unica = false;
            else
                tabla = QString::fromUtf8(t);
        }
        rs->tablaBase_ = unica ? tabla : QString();
    }
    if (actualizable && !rs->tablaBase_.isEmpty()) {
        // DISTINCT is excluded because a distinct row need not stand for a single stored row with
        // one rowid.
        static const QRegularExpression reSelect(R"(^\s*select\s+(?!distinct\b))",
                                                 QRegularExpression::CaseInsensitiveOption);
        auto m = reSelect.match(sql);
        if (m.hasMatch()) {
            QString resto = sql.mid(m.capturedEnd());
            // The table-qualified rowid is tried first, then the bare one. For example, in "SELECT
            // a FROM T x" the alias hides "T", so "T".rowid fails to prepare and plain rowid is
            // used.
            for (const QString& rowid : {CitarIdentificador(rs->tablaBase_) + ".rowid", QStringLiteral("rowid")}) {
                const QString conRowid =
                    QStringLiteral("SELECT ") + rowid + QStringLiteral(" AS \"__rowid__\", ") + resto;
                if (sqlite3_stmt* conId = Tomar(conRowid, true)) {
                    // The plain statement goes back to the cache under its own text. From here on,
                    // the recordset uses the rowid form.
                    Devolver(sql, stmt);
                    stmt = conId;
                    sql = conRowid;
                    rs->conRowid_ = true;
                    break;
                }
            }
        }
        // Without a rowid, the recordset allows neither edits nor AddNew.
        if (!rs->conRowid_) rs->tablaBase_.clear();
    }
    rs->stmt_ = stmt;
    rs->sqlSentencia_ = sql;
    try {
        Vincular(stmt, parametros);
    } catch (...) {
        // The statement goes back before the throw, and stmt_ is cleared so that the recordset's
        // destructor does not hand it back again.
        Devolver(sql, stmt);
        rs->stmt_ = nullptr;
        throw;
    }
    int n = sqlite3_column_count(stmt);
    // The hidden rowid column is skipped, so Field(0) is the query's first column. Names are keyed
    // in upper case for lookups without regard to case. With duplicate names, emplace keeps the
    // first.
    for (int i = rs->conRowid_ ? 1 : 0; i < n; ++i) {
        QString nombre = QString::fromUtf8(sqlite3_column_name(stmt, i));
        rs->indices_.emplace(nombre.toUpper(), static_cast<int>(rs->columnas_.size()));
        rs->columnas_.push_back(nombre);
    }

    // Snapshot and Dynaset read every row now and give the statement back at once, so later
    // changes to the table do not show in them.
    if (tipo == TipoRecordset::Snapshot || tipo == TipoRecordset::Dynaset) {
        rs->PasoSentencia();
        while (!rs->eof_) {
            rs->filas_.push_back(rs->actual_);
            if (rs->conRowid_) rs->rowids_.push_back(rs->rowidActual_);
            rs->PasoSentencia();
        }
        Devolver(sql, rs->stmt_);
        rs->stmt_ = nullptr;
        rs->FijarPosicion(0);
    } else {
        // Table and forward-only recordsets keep the statement and load only the first row.
        rs->PasoSentencia();
    }
    // BOF holds at the start only when there is no row at all.
    rs->bof_ = rs->eof_;
    return rs;
}

// ---------------------------------------------------------------------------
// Recordset

Recordset::Recordset(Database* db, TipoRecordset tipo) : db_(db), vigente_(db->vigente_), tipo_(tipo) {}

Recordset::~Recordset() { Close(); }

void Recordset::Close() {
    SoltarSentencia();
    filas_.clear();
    rowids_.clear();
    actual_.clear();
    eof_ = true;
}

void Recordset::SoltarSentencia() {
    // A statement is handed back while the connection lives; once it has closed, the statement is
    // finalized here.
    if (!stmt_) return;
    if (*vigente_)
        db_->Devolver(sqlSentencia_, stmt_);
    else
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

void Recordset::LeerFilaSentencia() {
    int n = sqlite3_column_count(stmt_);
    int desde = conRowid_ ? 1 : 0;
    // The row excludes the hidden rowid. Columns that are NULL stay as invalid QVariants.
    actual_.assign(static_cast<size_t>(n - desde), QVariant());
    if (conRowid_) rowidActual_ = sqlite3_column_int64(stmt_, 0);
    for (int i = desde; i < n; ++i) {
        QVariant& v = actual_[static_cast<size_t>(i - desde)];
        switch (sqlite3_column_type(stmt_, i)) {
            case SQLITE_INTEGER: v = static_cast<qlonglong>(sqlite3_column_int64(stmt_, i)); break;
            case SQLITE_FLOAT: v = sqlite3_column_double(stmt_, i); break;
            case SQLITE_TEXT:
                // The byte length is passed, so text with embedded NUL bytes is kept whole.
                v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                                      sqlite3_column_bytes(stmt_, i));
                break;
            case SQLITE_BLOB:
                v = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)), sqlite3_column_bytes(stmt_, i));
                break;
            default: break;
        }
    }
}

void Recordset::PasoSentencia() {
    // A lost transaction ends the reading: the current row goes, and Comprobar throws its error.
    if (*vigente_ && db_->TransaccionPerdida()) {
        eof_ = true;
        actual_.clear();
        db_->Comprobar();
    }
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        LeerFilaSentencia();
        eof_ = false;
        ++leidas_;
    } else if (rc == SQLITE_DONE) {
        eof_ = true;
        actual_.clear();
    } else {
        // EOF is set before the throw, so a caller that catches the error sees no current row.
        eof_ = true;
        actual_.clear();
        db_->Fallo(rc);
    }
}

void Recordset::FijarPosicion(size_t i) {
    pos_ = i;
    // Any position at or past the end means EOF with no current row.
    eof_ = pos_ >= filas_.size();
    if (eof_) {
        actual_.clear();
    } else {
        actual_ = filas_[pos_];
        if (conRowid_) rowidActual_ = rowids_[pos_];
    }
}

void Recordset::MoveNext() {
    if (eof_) throw DbError(errores::kSinRegistroActual, QStringLiteral("No hay registro activo."));
    // Moving abandons a pending AddNew or Edit without writing it.
    edicion_ = Edicion::Ninguna;
    if (stmt_)
        PasoSentencia();
    else
        FijarPosicion(pos_ + 1);
}

void Recordset::Materializar() {
    // A table record set moved to its first or last row keeps its rows from then on.
    sqlite3_reset(stmt_);
    leidas_ = 0;
    filas_.clear();
    rowids_.clear();
    for (PasoSentencia(); !eof_; PasoSentencia()) {
        filas_.push_back(actual_);
        if (conRowid_) rowids_.push_back(rowidActual_);
    }
    SoltarSentencia();
}

void Recordset::MoveFirst() {
    edicion_ = Edicion::Ninguna;
    // edicion_ is cleared even when the move is refused.
    if (tipo_ == TipoRecordset::ForwardOnly)
        throw DbError(errores::kOperacionNoValida,
                      QStringLiteral("Operación no válida en un recordset de solo avance."));
    if (stmt_) Materializar();
    FijarPosicion(0);
}

void Recordset::MoveLast() {
    edicion_ = Edicion::Ninguna;
    if (tipo_ == TipoRecordset::ForwardOnly)
        throw DbError(errores::kOperacionNoValida,
                      QStringLiteral("Operación no válida en un recordset de solo avance."));
    if (stmt_) Materializar();
    // With no rows, position 0 is already past the end, so the recordset is at EOF.
    FijarPosicion(filas_.empty() ? 0 : filas_.size() - 1);
}

int Recordset::RecordCount() {
    switch (tipo_) {
        case TipoRecordset::Snapshot:
        case TipoRecordset::Dynaset: return static_cast<int>(filas_.size());
        case TipoRecordset::Tabla:
            // Counts the table as it is now, rows added since opening included, whatever has been
            // read.
            return db_->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(CitarIdentificador(tablaBase_))).toInt();
        // A forward-only recordset knows only the rows it has read so far.
        case TipoRecordset::ForwardOnly: return leidas_;
    }
    return 0;
}

int Recordset::Indice(const QString& nombre) const {
    auto it = indices_.find(nombre.toUpper());
    if (it == indices_.end())
        throw DbError(errores::kCampoInexistente,
                      QStringLiteral("Elemento no encontrado en esta colección: %1").arg(nombre));
    return it->second;
}

bool Recordset::HasField(const QString& nombre) const { return indices_.count(nombre.toUpper()) > 0; }

QVariant Recordset::Field(const QString& nombre) const { return Field(Indice(nombre)); }

QVariant Recordset::Field(int i) const {
    // The index counts the query's columns, without the hidden rowid.
    if (eof_ || actual_.empty()) throw DbError(errores::kSinRegistroActual, QStringLiteral("No hay registro activo."));
    if (i < 0 || i >= static_cast<int>(actual_.size()))
        throw DbError(errores::kCampoInexistente,
                      QStringLiteral("Elemento no encontrado en esta colección: %1").arg(i));
    return actual_[static_cast<size_t>(i)];
}

void Recordset::AddNew() {
    // Adding needs only a base table, while Edit also needs the rowid of the current row.
    if (tablaBase_.isEmpty())
        throw DbError(errores::kOperacionNoValida, QStringLiteral("No se pueden añadir filas a este recordset."));
    edicion_ = Edicion::Nueva;
    cambios_.clear();
}

void Recordset::Edit() {
    if (tablaBase_.isEmpty() || !conRowid_)
        throw DbError(errores::kOperacionNoValida, QStringLiteral("No se pueden editar filas de este recordset."));
    if (eof_) throw DbError(errores::kSinRegistroActual, QStringLiteral("No hay registro activo."));
    edicion_ = Edicion::Edita;
    cambios_.clear();
}

void Recordset::SetField(const QString& nombre, const QVariant& valor) {
    if (edicion_ == Edicion::Ninguna)
        throw DbError(errores::kSinEdicion, QStringLiteral("Actualizar sin AddNew ni Edit."));
    int i = Indice(nombre);
    // Keyed by the column's stored name, so differently spelt names of one column overwrite each
    // other.
    cambios_[columnas_[static_cast<size_t>(i)]] = valor;
}

void Recordset::CancelUpdate() {
    edicion_ = Edicion::Ninguna;
    cambios_.clear();
}

void Recordset::Update() {
    if (edicion_ == Edicion::Ninguna)
        throw DbError(errores::kSinEdicion, QStringLiteral("Actualizar sin AddNew ni Edit."));
    QStringList columnas;
    Parametros valores;
    for (const auto& [c, v] : cambios_) {
        columnas << c;
        valores.push_back(v);
    }
    Edicion edicion = edicion_;
    // Editing ends before the write, so even a failed Update leaves no edit open.
    edicion_ = Edicion::Ninguna;
    // A new row is inserted in the table only. The current row and any rows already read stay as
    // they were.
    if (edicion == Edicion::Nueva) {
        sqlite3_stmt* stmt = db_->InsercionPara(tablaBase_, columnas);
        try {
            db_->Vincular(stmt, valores);
            int rc = sqlite3_step(stmt);
            if (rc != SQLITE_DONE) db_->Fallo(rc);
        } catch (...) {
            db_->Liberar(stmt, true);
            throw;
        }
        db_->Liberar(stmt, true);
    } else {
        // An Edit with nothing set writes nothing.
        if (columnas.isEmpty()) return;
        QStringList asignaciones;
        for (int i = 0; i < columnas.size(); ++i)
            asignaciones << QStringLiteral("%1 = ?%2").arg(CitarIdentificador(columnas[i])).arg(i + 1);
        // The rowid is the last parameter. For example, one change to Nombre gives UPDATE "T" SET
        // "Nombre" = ?1 WHERE rowid = ?2.
        valores.push_back(rowidActual_);
        db_->Execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                         .arg(CitarIdentificador(tablaBase_), asignaciones.join(QStringLiteral(", ")))
                         .arg(columnas.size() + 1),
                     valores);
        for (const auto& [c, v] : cambios_) {
            size_t i = static_cast<size_t>(Indice(c));
            actual_[i] = v;
            // Stored rows are changed too, so that moving away and back shows the new values.
            if (!stmt_ && pos_ < filas_.size()) filas_[pos_][i] = v;
        }
    }
    cambios_.clear();
}

// ---------------------------------------------------------------------------
// Bulk paths

namespace {

QString SelectColumnas(const QString& tabla, const QStringList& columnas) {
    QStringList ids;
    for (const QString& c : columnas) ids << CitarIdentificador(c);
    // Rowid order is the stored order; SQLite scans the table for it without sorting.
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(ids.join(','), CitarIdentificador(tabla));
}

}  // namespace

// The statement is prepared outside the cache, and the Anexion's empty sql_ makes its destructor
// finalize it. For example, columns a and b give INSERT INTO "T" ("a","b") VALUES (?1,?2).
std::unique_ptr<Anexion> Recordset::Anexar(const QStringList& columnas) {
    if (tablaBase_.isEmpty() || tipo_ != TipoRecordset::Tabla)
        throw DbError(errores::kOperacionNoValida, QStringLiteral("No se pueden añadir filas a este recordset."));
    QStringList ids, marcas;
    for (int i = 0; i < columnas.size(); ++i) {
        ids << CitarIdentificador(columnas[i]);
        marcas << QStringLiteral("?%1").arg(i + 1);
    }
    sqlite3_stmt* stmt = db_->Preparar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(CitarIdentificador(tablaBase_), ids.join(','), marcas.join(',')),
                                       false);
    std::unique_ptr<Anexion> a(new Anexion(db_, stmt));
    a->vigente_ = vigente_;
    return a;
}

std::unique_ptr<Lectura> Recordset::LeerColumnas(const QStringList& columnas) {
    if (tablaBase_.isEmpty() || tipo_ != TipoRecordset::Tabla)
        throw DbError(errores::kOperacionNoValida, QStringLiteral("Operación no válida en este recordset."));
    sqlite3_stmt* stmt = db_->Preparar(SelectColumnas(tablaBase_, columnas), false);
    // SQLite reads a quoted name that is no column as a text: that is a missing field here.
    for (int i = 0; i < columnas.size(); ++i) {
        if (!sqlite3_column_table_name(stmt, i)) {
            sqlite3_finalize(stmt);
            throw DbError(errores::kCampoInexistente,
                          QStringLiteral("Elemento no encontrado en esta colección: %1").arg(columnas[i]));
        }
    }
    // The Lectura gets an uncached statement with no text, which its destructor finalizes. Rows
    // come in rowid order.
    std::unique_ptr<Lectura> l(new Lectura(db_, stmt));
    l->vigente_ = vigente_;
    return l;
}

Anexion::~Anexion() {
    // A statement of its own (no text) is never kept.
    if (*vigente_ && !sql_.isEmpty())
        db_->Devolver(sql_, stmt_);
    else
        sqlite3_finalize(stmt_);
}

// i counts from 0, while the engine's parameters count from 1.
void Anexion::Entero(int i, qlonglong v) {
    if (int rc = sqlite3_bind_int64(stmt_, i + 1, v); rc != SQLITE_OK) db_->Fallo(rc);
}

void Anexion::Real(int i, double v) {
    if (int rc = sqlite3_bind_double(stmt_, i + 1, v); rc != SQLITE_OK) db_->Fallo(rc);
}

// SQLITE_STATIC means the engine does not copy the bytes, so they must stay valid until Insertar
// has run. A reset keeps bindings, so a parameter not bound again keeps the previous row's value.
void Anexion::Texto(int i, const char* utf8, qsizetype n) {
    if (int rc = sqlite3_bind_text(stmt_, i + 1, utf8, static_cast<int>(n), SQLITE_STATIC); rc != SQLITE_OK)
        db_->Fallo(rc);
}

void Anexion::Nulo(int i) {
    if (int rc = sqlite3_bind_null(stmt_, i + 1); rc != SQLITE_OK) db_->Fallo(rc);
}

void Anexion::Insertar() {
    if (*vigente_) db_->Comprobar();
    int rc = sqlite3_step(stmt_);
    // The reset comes before the error check, so the statement is ready for the next row even
    // after a failed insert.
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE) db_->Fallo(rc);
}

Lectura::~Lectura() {
    // A statement of its own (no text) is never kept.
    if (*vigente_ && !sql_.isEmpty())
        db_->Devolver(sql_, stmt_);
    else
        sqlite3_finalize(stmt_);
}

bool Lectura::Siguiente() {
    // Only a live connection is asked about a lost transaction.
    if (*vigente_) db_->Comprobar();
    int rc = sqlite3_step(stmt_);
    // True means a row is current for the readers below; false means the rows have run out.
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) db_->Fallo(rc);
    return false;
}

// The type is that of the current row's value, which can differ from one row to the next.
Lectura::Tipo Lectura::TipoDe(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER: return Tipo::Entero;
        case SQLITE_FLOAT: return Tipo::Real;
        case SQLITE_TEXT: return Tipo::Texto;
        case SQLITE_BLOB: return Tipo::Binario;
        default: return Tipo::Nulo;
    }
}

// The engine converts any other type, so a NULL reads as 0.
qlonglong Lectura::Entero(int i) const { return sqlite3_column_int64(stmt_, i); }

double Lectura::Real(int i) const { return sqlite3_column_double(stmt_, i); }

Lectura::Celda Lectura::Valor(int i) const {
    // One call into the statement; the value is read before the next step (connections are
    // used by one thread, opened without the engine's mutex).
    sqlite3_value* v = sqlite3_column_value(stmt_, i);
    Celda c;
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            c.tipo = Tipo::Entero;
            c.entero = sqlite3_value_int64(v);
            // An integer also fills real, so a caller wanting any number can read c.real for both
            // numeric types.
            c.real = static_cast<double>(c.entero);
            break;
        case SQLITE_FLOAT:
            c.tipo = Tipo::Real;
            c.real = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT: {
            c.tipo = Tipo::Texto;
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            // The views point into the engine's memory and stay valid only until the next step.
            c.bytes = std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v)));
            break;
        }
        case SQLITE_BLOB: {
            c.tipo = Tipo::Binario;
            const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
            // A zero-length blob can come back as a null pointer, which gives an empty view.
            c.bytes = p ? std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
            break;
        }
        default: break;
    }
    return c;
}

std::string_view Lectura::Texto(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    // A NULL column gives an empty view. Any other view stays valid only until the next step.
    if (!p) return {};
    return std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, i)));
}

}  // namespace platform
