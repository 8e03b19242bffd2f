// Engine layer over SQLite: the election database, its record sets,
// nested transactions and compaction.
#pragma once

#include "platform/NumerosError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// What a failure says of the database file, for the words the user reads: damaged (the
// engine found it so, or the program's check did), held by another connection or process, no
// room left, or anything else (the disk, memory, the program's own errors).
enum class CausaFallo { Otra, Danada, EnUso, SinSitio };

// Error raised by every failing engine operation: a number (never 0) and a description.
// `delMotor` marks a result code of the engine itself, as the numbers of the engine and the
// program's own (run-time errors) overlap.
class DbError : public std::runtime_error {
public:
    DbError(int numero, const QString& descripcion, bool delMotor = false);
    int numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }
    CausaFallo causa() const;
    bool BaseDanada() const { return causa() == CausaFallo::Danada; }

private:
    int numero_;
    QString descripcion_;
    bool delMotor_;
};

// Keeps in `dano` the first damage of a run of steps: causa, when it is damage and dano holds none.
void AnotarDano(std::optional<DbError>& dano, const std::optional<DbError>& causa);

enum class TipoRecordset { Tabla = 1, Dynaset = 2, Snapshot = 4, ForwardOnly = 8 };

using Parametros = std::vector<QVariant>;

class Database;
class Anexion;
class Lectura;

// A record set positioned on its first row (EOF at once when empty).
// Forward-only and table record sets read rows as they go; snapshots and
// dynasets hold their rows and can move to the first and last row.
// Table and dynaset record sets add rows; dynasets also edit them.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    TipoRecordset tipo() const { return tipo_; }
    bool EOF_() const { return eof_; }
    bool BOF() const { return bof_; }
    void MoveNext();
    void MoveFirst();
    void MoveLast();
    // Rows held (snapshot, dynaset), rows of the table (table), rows read so far (forward-only).
    int RecordCount();

    int FieldCount() const { return static_cast<int>(columnas_.size()); }
    QString FieldName(int i) const { return columnas_.at(static_cast<size_t>(i)); }
    bool HasField(const QString& nombre) const;
    // A missing value reads as a null (invalid) QVariant.
    QVariant Field(const QString& nombre) const;
    QVariant Field(int i) const;
    // Convenience readers: null reads as 0 or empty.
    qlonglong Int(const QString& nombre) const { return Field(nombre).toLongLong(); }
    double Real(const QString& nombre) const { return Field(nombre).toDouble(); }
    QString Text(const QString& nombre) const { return Field(nombre).toString(); }

    void AddNew();
    void Edit();
    void SetField(const QString& nombre, const QVariant& valor);
    void Update();
    void CancelUpdate();
    void Close();

    // Bulk paths of a table record set, for the result files: many rows appended with the
    // same columns through one prepared insert, or all rows read in stored order with their
    // values read in place. Both work on the record set's table and outlive no transaction.
    std::unique_ptr<Anexion> Anexar(const QStringList& columnas);
    std::unique_ptr<Lectura> LeerColumnas(const QStringList& columnas);

private:
    friend class Database;
    Recordset(Database* db, TipoRecordset tipo);
    int Indice(const QString& nombre) const;
    void LeerFilaSentencia();
    // Gives stmt_ back to the connection's cache, or finalizes it once the connection is closed.
    void SoltarSentencia();
    void PasoSentencia();
    void FijarPosicion(size_t i);
    void Materializar();

    Database* db_;
    std::shared_ptr<const bool> vigente_;  // false once db_ is closed: stmt_ is then finalized
    TipoRecordset tipo_;
    sqlite3_stmt* stmt_ = nullptr;              // streaming kinds
    QString sqlSentencia_;                      // the text stmt_ was prepared from
    std::vector<QString> columnas_;             // visible columns
    std::map<QString, int> indices_;            // upper-cased name -> column
    std::vector<std::vector<QVariant>> filas_;  // held kinds
    std::vector<qlonglong> rowids_;             // dynaset/table rows, when updatable
    std::vector<QVariant> actual_;
    qlonglong rowidActual_ = -1;
    size_t pos_ = 0;
    int leidas_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    bool conRowid_ = false;  // the first column of stmt_ is the hidden rowid
    QString tablaBase_;      // table rows are added to or edited in
    enum class Edicion { Ninguna, Nueva, Edita } edicion_ = Edicion::Ninguna;
    std::map<QString, QVariant> cambios_;  // column (as named by the table) -> value
};

// Appends rows through one prepared insert; the values are bound by column position.
// Every column is bound for every row before Insertar. Also any one statement run many
// times (Database::Preparada), its values bound by parameter position.
class Anexion {
public:
    ~Anexion();
    Anexion(const Anexion&) = delete;
    Anexion& operator=(const Anexion&) = delete;

    void Entero(int i, qlonglong v);
    void Real(int i, double v);
    // UTF-8 bytes, read at Insertar: they must stay where they are until then.
    void Texto(int i, const char* utf8, qsizetype n);
    void Nulo(int i);
    void Insertar();

private:
    friend class Recordset;
    friend class Database;
    Anexion(Database* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Database* db_;
    sqlite3_stmt* stmt_;
    std::shared_ptr<const bool> vigente_;  // false once db_ is closed
    QString sql_;                          // set when stmt_ goes back to the connection's cache
};

// Reads rows one at a time (a table's in stored order, or a query's); values by column
// position, valid until the next Siguiente.
class Lectura {
public:
    enum class Tipo { Nulo, Entero, Real, Texto, Binario };
    ~Lectura();
    Lectura(const Lectura&) = delete;
    Lectura& operator=(const Lectura&) = delete;

    // Moves to the next row (the first on the first call); false when there is none.
    bool Siguiente();
    Tipo TipoDe(int i) const;
    qlonglong Entero(int i) const;
    double Real(int i) const;
    // The value as UTF-8 text (numbers converted); empty for a null.
    std::string_view Texto(int i) const;
    // A value whole in one read: its kind and its number or bytes (a text's or a blob's,
    // valid until the next Siguiente).
    struct Celda {
        Tipo tipo = Tipo::Nulo;
        qlonglong entero = 0;
        double real = 0;
        std::string_view bytes;
    };
    Celda Valor(int i) const;

private:
    friend class Recordset;
    friend class Database;
    Lectura(Database* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Database* db_;
    sqlite3_stmt* stmt_;
    std::shared_ptr<const bool> vigente_;  // false once db_ is closed
    QString sql_;                          // set when stmt_ goes back to the connection's cache
};

struct DefinicionCampo {
    enum class Tipo { Texto, SiNo } tipo = Tipo::Texto;
    QString nombre;
    int tamano = 255;
};

class Database {
public:
    // Opens an existing database file; a missing or unreadable file is an error.
    static std::unique_ptr<Database> Open(const QString& ruta, bool exclusivo, bool soloLectura);
    // Creates a new, empty database file (the build's template maker and tests use it).
    static std::unique_ptr<Database> Create(const QString& ruta);
    // Writes a compacted copy of a closed database file into destino, which must not exist.
    // The caller holds the file's AccesoExclusivo.
    static void Compact(const QString& origen, const QString& destino);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& ruta() const { return ruta_; }
    void Close();
    bool abierta() const { return db_ != nullptr; }

    // sql is a SELECT, or a bare table name for the table kind.
    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, TipoRecordset tipo, const Parametros& parametros = {});
    // Runs one statement; returns the number of rows it changed.
    int Execute(const QString& sql, const Parametros& parametros = {});
    // One statement to run many times with values bound by position, kept prepared by the
    // connection. It must not outlive a transaction it writes in.
    std::unique_ptr<Anexion> Preparada(const QString& sql);
    // Runs several statements separated by semicolons, without parameters.
    void ExecuteScript(const QString& sql);
    // A SELECT's rows read in place, without converting their values; the statement is kept
    // prepared by the connection.
    std::unique_ptr<Lectura> Leer(const QString& sql, const Parametros& parametros = {});
    // Single value of the first column of the first row; null when no row.
    QVariant Scalar(const QString& sql, const Parametros& parametros = {});

    // Transactions nest: the outermost level is a transaction, inner levels are savepoints.
    // A full disk, an I/O error, lack of memory or an interrupt inside a transaction ends all
    // of it (the engine may do so by itself; this layer makes sure): from then on every statement
    // fails with that cause until the caller has rolled back every level it opened, so nothing
    // runs outside the transaction the caller believes open. Rolling back a level counts as done
    // then; committing one fails with the cause. A commit that fails ends its level.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int NivelTransaccion() const { return nivel_; }
    // True while the open transaction has been ended by a failure and is waiting to be rolled back.
    bool TransaccionPerdida() const;

    // The first finding of the engine's check of the database: "ok" when it passes. The quick
    // check reads every page and row; the whole one also compares every index with its table.
    // A file too damaged to be checked gives the engine's own text. A failure that is not damage
    // (the file held by another process, a page the disk cannot read, memory) raises its DbError.
    QString Comprobar(bool completa);
    // The same check of a database file, opened for it; an empty text when the file cannot be
    // opened for another reason than damage (that is the program's opening to report).
    static QString ComprobarFichero(const QString& ruta, bool completa);

    QStringList TableNames();
    bool HasColumn(const QString& tabla, const QString& columna);
    void CreateTable(const QString& nombre, const std::vector<DefinicionCampo>& campos);
    void DeleteTable(const QString& nombre);

    sqlite3* handle() const { return db_; }

private:
    friend class Recordset;
    friend class Anexion;
    friend class Lectura;
    Database(sqlite3* db, QString ruta);
    static std::unique_ptr<Database> AbrirConFlags(const QString& ruta, int flags, bool exclusivo, bool soloLectura,
                                                   bool compartido = true);
    void Configurar(bool exclusivo, bool soloLectura);
    sqlite3_stmt* Preparar(const QString& sql, bool cache);
    void Liberar(sqlite3_stmt* stmt, bool cache);
    // A record set's statement: taken out of the cache (or prepared), and given back when
    // the record set is done with it. Tomar with bProbar gives null instead of failing.
    sqlite3_stmt* Tomar(const QString& sql, bool bProbar = false);
    void Devolver(const QString& sql, sqlite3_stmt* stmt);
    void VaciarCache();
    [[noreturn]] void Fallo(int rc);
    // The error of a failed statement, after ending the transaction when the failure ended it
    // (or must end it).
    DbError Registrar(int rc, const QString& descripcion);
    // Throws the cause of a lost transaction: called before every statement runs or steps.
    void Comprobar();
    // Ends a level that the engine has undone already: a lost transaction is over with the outermost.
    void TerminarNivelDeshecho();
    void Vincular(sqlite3_stmt* stmt, const Parametros& parametros);
    sqlite3_stmt* InsercionPara(const QString& tabla, const QStringList& columnas);

    sqlite3* db_;
    QString ruta_;
    int bloqueo_ = -1;  // the shared advisory lock every connection holds on its file
    int nivel_ = 0;
    std::optional<DbError> perdida_;  // why the open transaction was ended
    std::map<QString, sqlite3_stmt*> cache_;
    std::shared_ptr<bool> vigente_ = std::make_shared<bool>(true);
};

// Held while a database file is compacted or replaced: every connection holds a shared lock
// on its file, so this is refused (DbError) while any connection of any process has it open,
// and a connection cannot open the file while this is held.
class AccesoExclusivo {
public:
    explicit AccesoExclusivo(const QString& ruta);
    ~AccesoExclusivo();
    AccesoExclusivo(const AccesoExclusivo&) = delete;
    AccesoExclusivo& operator=(const AccesoExclusivo&) = delete;

private:
    int fd_;
};

// The engine's own text for one of its result numbers ("database or disk is full" for 13).
QString DescripcionMotor(int numero);

// Quotes an identifier for SQL ("JMESCO" -> "\"JMESCO\"").
QString CitarIdentificador(const QString& nombre);

// Name of the collation every text column uses: case ignored, accents kept, accented
// letters beside their base, ñ after n.
inline constexpr const char* kColacion = "ESCRUTINIO";

// The size a database's journal keeps between commits at most: far more than a save needs,
// so that an ordinary commit writes inside it and never grows it.
inline constexpr qint64 kLimiteDiario = 1024 * 1024;

// The pattern match of the SQL function coincide_patron: "*" any run of characters, "?" one
// character, anything else itself; letters match without regard to case, accents count.
bool CoincidePatron(const QString& texto, const QString& patron);
// parte / total * 100 in hundredths, rounded half away from zero (the SQL function
// porcentaje_centesimas gives it divided by 100). total must not be 0.
long long CentesimasPorcentaje(long long parte, long long total);

// Collation compare on two UTF-8 texts, exposed for tests.
int CompararTextos(const QString& a, const QString& b);

}  // namespace platform
