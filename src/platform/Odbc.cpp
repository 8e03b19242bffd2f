/*
 * Wraps the ODBC API in a connection and its forward-only record sets. Open allocates the
 * environment and connection handles and connects through the driver manager without prompting.
 * Ejecutar binds the parameters, runs the statement and hands its handle to OpenRecordset or
 * Execute. OdbcRecordset::Leer fetches one row at a time and turns each column into a QVariant.
 * Each connection keeps the set of its open record sets, so closing it closes them first. Every
 * error text is built from the driver's diagnostic records, with the connection string's passwords
 * masked.
 */
#include "platform/Odbc.h"

#include "platform/Costuras.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Texts go to the drivers and come back as UTF-8 through the narrow calls: the SQLite
// driver has no wide calls, and FreeTDS is told its client character set.
QByteArray Utf8(const QString& s) { return s.toUtf8(); }

// One test hook shared by the whole process; it starts empty, so the real connection string and
// statements pass through untouched.
EscuchaOdbc& Escucha() {
    static EscuchaOdbc e;
    return e;
}

// Reads up to 20 diagnostic records. The first nonzero native number becomes the error number, and
// kFalloOdbc is used when none has one. Repeated texts are kept once, and each text is tagged with
// its SQLSTATE.
DbError Diagnostico(SQLSMALLINT tipo, SQLHANDLE handle, const QStringList& secretos) {
    int numero = 0;
    QStringList textos;
    for (SQLSMALLINT i = 1; i <= 20; ++i) {
        SQLCHAR estado[6] = {};
        SQLINTEGER nativo = 0;
        SQLCHAR texto[2048] = {};
        SQLSMALLINT largo = 0;
        SQLRETURN r = SQLGetDiagRec(tipo, handle, i, estado, &nativo, texto, sizeof texto, &largo);
        if (!SQL_SUCCEEDED(r)) break;
        if (numero == 0 && nativo != 0) numero = static_cast<int>(nativo);
        QString t = QString::fromUtf8(reinterpret_cast<const char*>(texto)).trimmed() + QStringLiteral(" (") +
                    QString::fromLatin1(reinterpret_cast<const char*>(estado)) + QStringLiteral(")");
        if (!textos.contains(t)) textos << t;
    }
    if (textos.isEmpty()) textos << QStringLiteral("Fallo de la llamada ODBC.");
    return DbError(numero != 0 ? numero : errores::kFalloOdbc,
                   OcultarSecretos(textos.join(QStringLiteral("; ")), secretos));
}

// For numeric column types, the text is tried as a whole number first and then as a double, so
// "12" gives qlonglong 12 and "12.50" gives 12.5. A text that parses as neither, and every other
// type, comes back as the UTF-8 text.
QVariant Convertir(const QByteArray& datos, SQLSMALLINT tipo) {
    bool ok = false;
    switch (tipo) {
        case SQL_BIT:
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
        case SQL_NUMERIC:
        case SQL_DECIMAL:
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE: {
            qlonglong entero = datos.trimmed().toLongLong(&ok);
            if (ok) return entero;
            double real = datos.trimmed().toDouble(&ok);
            if (ok) return real;
            break;
        }
        default: break;
    }
    return QString::fromUtf8(datos);
}

// Raised whenever a connection or record set is used after Close.
DbError Cerrado() { return DbError(errores::kOperacionNoValida, QStringLiteral("La conexión ODBC no está abierta.")); }

}  // namespace

// ---------------------------------------------------------------------------
// Connection strings and secrets

QString ValorConexion(const QString& valor) {
    // Doubles each closing brace and wraps the value in braces, so "a}b" becomes "{a}}b}".
    QString v = valor;
    v.replace('}', QStringLiteral("}}"));
    return '{' + v + '}';
}

// Walks the string as key=value pairs separated by ';'. A braced value ends at a '}' that is not
// doubled, and doubled braces are undone, so "PWD={a}}b};UID=x" yields the value "a}b" and the
// written form "{a}}b}".
QStringList SecretosDeConexion(const QString& cadena) {
    QStringList secretos;
    const qsizetype n = cadena.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype igual = cadena.indexOf('=', i);
        if (igual < 0) break;
        const QString clave = cadena.mid(i, igual - i).trimmed();
        qsizetype j = igual + 1;
        while (j < n && cadena[j] == ' ') ++j;
        QString valor, escrito;
        if (j < n && cadena[j] == '{') {
            qsizetype k = j + 1;
            while (k < n) {
                if (cadena[k] == '}') {
                    if (k + 1 < n && cadena[k + 1] == '}') {
                        valor += '}';
                        k += 2;
                        continue;
                    }
                    break;
                }
                valor += cadena[k++];
            }
            escrito = cadena.mid(j, k - j + 1);
            j = k + 1;
        }
        // After a braced value, this skips anything between the closing brace and the next ';'.
        qsizetype pc = cadena.indexOf(';', j);
        if (escrito.isEmpty()) valor = escrito = cadena.mid(j, (pc < 0 ? n : pc) - j);
        i = pc < 0 ? n : pc + 1;
        if (clave.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
            clave.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0) {
            // The unbraced value, the text as written and its trimmed form are all collected, so
            // the password is masked in whichever form a driver echoes it.
            for (const QString& s : {valor, escrito, valor.trimmed()})
                if (!s.isEmpty() && !secretos.contains(s)) secretos << s;
        }
    }
    // Longest first, so that a secret holding another is hidden whole.
    std::sort(secretos.begin(), secretos.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return secretos;
}

QString OcultarSecretos(QString texto, const QStringList& secretos) {
    for (const QString& s : secretos)
        if (!s.isEmpty()) texto.replace(s, QStringLiteral("****"), Qt::CaseInsensitive);
    return texto;
}

void FijarEscuchaOdbc(EscuchaOdbc escucha) {
    // The static initialiser registers the reset only once, however many times a hook is set.
    static const bool registrada = (RegistrarCostura([] { Escucha() = {}; }), true);
    (void)registrada;
    Escucha() = std::move(escucha);
}

// ---------------------------------------------------------------------------
// Connection

std::unique_ptr<OdbcConnection> OdbcConnection::Open(const QString& cadena, int segundosEspera) {
    std::unique_ptr<OdbcConnection> con(new OdbcConnection);
    con->secretos_ = SecretosDeConexion(cadena);

    SQLHENV env = SQL_NULL_HENV;
    // No handle exists yet to read diagnostics from, so the error is built here.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw DbError(errores::kFalloOdbc, QStringLiteral("No se puede iniciar el gestor ODBC."));
    con->env_ = env;
    // Fallo throws. Because the environment is already stored in con, the unique_ptr's destructor
    // frees it through Close.
    if (!SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
        con->Fallo(SQL_HANDLE_ENV, env);

    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) con->Fallo(SQL_HANDLE_ENV, env);
    // The connection string holds the password: keep it out of any trace of the driver manager.
    SQLSetConnectAttr(dbc, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_OFF), 0);
    // A login timeout of 0 would mean no limit to ODBC, so at least one second is used.
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(std::max(1, segundosEspera))), 0);

    // The hook may replace the connection string, but the secrets have already been taken from the
    // caller's string.
    QByteArray texto = Utf8(Escucha().conexion ? Escucha().conexion(cadena) : cadena);
    SQLRETURN r = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(texto.data()), SQL_NTS, nullptr, 0, nullptr,
                                   SQL_DRIVER_NOPROMPT);
    // Wipes the buffer that held the password once the driver has used it.
    texto.fill('\0');
    if (!SQL_SUCCEEDED(r)) {
        // The diagnostics are read from the connection handle before it is freed. Since dbc_ was
        // never set, the destructor then frees only the environment.
        DbError e = Diagnostico(SQL_HANDLE_DBC, dbc, con->secretos_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        throw e;
    }
    con->dbc_ = dbc;
    return con;
}

OdbcConnection::~OdbcConnection() { Close(); }

void OdbcConnection::Close() {
    // Iterates over a copy, because each record set's Close erases itself from abiertos_.
    const std::set<OdbcRecordset*> abiertos = abiertos_;
    for (OdbcRecordset* rs : abiertos) rs->Close();
    if (dbc_) {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = nullptr;
    }
    if (env_) {
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
        env_ = nullptr;
    }
}

void OdbcConnection::Fallo(short tipoHandle, void* handle) const { throw Diagnostico(tipoHandle, handle, secretos_); }

// Returns a statement handle that has run; the caller owns it and must free it. On any failure the
// handle is freed here before rethrowing.
void* OdbcConnection::Ejecutar(const QString& sql, const Parametros& parametros) {
    if (!dbc_) throw Cerrado();
    if (Escucha().sentencia) Escucha().sentencia(sql);
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) Fallo(SQL_HANDLE_DBC, dbc_);

    // Values bound by address: they live until the statement has run.
    struct Valor {
        QByteArray texto;
        SQLBIGINT entero = 0;
        double real = 0;
        SQLLEN indicador = 0;
    };
    // Sized once before any binding, so the vector never reallocates and each bound address stays
    // valid until SQLExecDirect returns.
    std::vector<Valor> valores(parametros.size());
    try {
        for (size_t i = 0; i < parametros.size(); ++i) {
            const QVariant& v = parametros[i];
            Valor& b = valores[i];
            const auto n = static_cast<SQLUSMALLINT>(i + 1);
            SQLRETURN r;
            if (v.isNull() || !v.isValid()) {
                b.indicador = SQL_NULL_DATA;
                r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &b.indicador);
            } else if (v.typeId() == QMetaType::Bool) {
                // True is bound as -1 and false as 0.
                b.entero = v.toBool() ? -1 : 0;
                r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.entero, 0, nullptr);
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                b.real = v.toDouble();
                r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.real, 0, nullptr);
            } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                       v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Long ||
                       v.typeId() == QMetaType::Short) {
                b.entero = v.toLongLong();
                r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.entero, 0, nullptr);
            } else {
                b.texto = Utf8(v.toString());
                b.indicador = b.texto.size();
                // An empty string still declares a column size of 1, with an indicator of 0 giving
                // its real length.
                r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                     static_cast<SQLULEN>(std::max<qsizetype>(1, b.texto.size())), 0, b.texto.data(),
                                     b.texto.size(), &b.indicador);
            }
            if (!SQL_SUCCEEDED(r)) Fallo(SQL_HANDLE_STMT, stmt);
        }
        QByteArray texto = Utf8(sql);
        SQLRETURN r = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(texto.data()), SQL_NTS);
        // SQL_NO_DATA: a searched update or delete that touched no row.
        if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) Fallo(SQL_HANDLE_STMT, stmt);
    } catch (...) {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw;
    }
    return stmt;
}

std::unique_ptr<OdbcRecordset> OdbcConnection::OpenRecordset(const QString& sql, const Parametros& parametros) {
    // If Ejecutar throws, rs is destroyed with no statement and was never registered. A later
    // failure destroys rs through its Close, which frees the statement and unregisters it.
    std::unique_ptr<OdbcRecordset> rs(new OdbcRecordset(this));
    rs->stmt_ = Ejecutar(sql, parametros);
    abiertos_.insert(rs.get());

    SQLSMALLINT n = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(rs->stmt_, &n))) Fallo(SQL_HANDLE_STMT, rs->stmt_);
    for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(n); ++i) {
        SQLCHAR nombre[256] = {};
        SQLSMALLINT largo = 0, tipo = 0, decimales = 0, nulo = 0;
        SQLULEN tamano = 0;
        if (!SQL_SUCCEEDED(
                SQLDescribeCol(rs->stmt_, i, nombre, sizeof nombre, &largo, &tipo, &tamano, &decimales, &nulo)))
            Fallo(SQL_HANDLE_STMT, rs->stmt_);
        rs->columnas_.push_back({QString::fromUtf8(reinterpret_cast<const char*>(nombre)), tipo});
    }
    // Fetches the first row, so the set starts on it, or at EOF when the query returned no rows.
    rs->Leer();
    return rs;
}

int OdbcConnection::Execute(const QString& sql, const Parametros& parametros) {
    SQLHSTMT stmt = Ejecutar(sql, parametros);
    SQLLEN filas = 0;
    // A failed count or a negative one (unknown) is reported as 0.
    if (!SQL_SUCCEEDED(SQLRowCount(stmt, &filas)) || filas < 0) filas = 0;
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return static_cast<int>(filas);
}

// ---------------------------------------------------------------------------
// Record set

OdbcRecordset::~OdbcRecordset() { Close(); }

// Can be called again safely: the handle and the connection link are cleared, so a second call
// does nothing more.
void OdbcRecordset::Close() {
    if (stmt_) {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
        stmt_ = nullptr;
    }
    if (con_) con_->abiertos_.erase(this);
    con_ = nullptr;
    fila_.clear();
    eof_ = true;
}

// Reads every column as character data, whatever its SQL type. Convertir then chooses the QVariant
// type from the column type recorded by OpenRecordset.
void OdbcRecordset::Leer() {
    fila_.clear();
    SQLRETURN r = SQLFetch(stmt_);
    if (r == SQL_NO_DATA) {
        eof_ = true;
        return;
    }
    if (!SQL_SUCCEEDED(r)) con_->Fallo(SQL_HANDLE_STMT, stmt_);
    eof_ = false;
    fila_.reserve(columnas_.size());
    for (size_t c = 0; c < columnas_.size(); ++c) {
        QByteArray datos;
        bool nulo = false;
        char trozo[1024];
        for (;;) {
            SQLLEN indicador = 0;
            r = SQLGetData(stmt_, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, trozo, sizeof trozo, &indicador);
            if (r == SQL_NO_DATA) break;
            if (!SQL_SUCCEEDED(r)) con_->Fallo(SQL_HANDLE_STMT, stmt_);
            if (indicador == SQL_NULL_DATA) {
                nulo = true;
                break;
            }
            // A long value comes in pieces, each but the last filling the buffer (less its terminator).
            const bool entero = indicador != SQL_NO_TOTAL && indicador < static_cast<SQLLEN>(sizeof trozo);
            datos.append(trozo, entero ? static_cast<qsizetype>(indicador) : static_cast<qsizetype>(sizeof trozo - 1));
            if (r == SQL_SUCCESS || entero) break;
        }
        fila_.push_back(nulo ? QVariant() : Convertir(datos, columnas_[c].tipo));
    }
}

void OdbcRecordset::MoveNext() {
    if (!con_) throw Cerrado();
    if (eof_) throw DbError(errores::kSinRegistroActual, QStringLiteral("No hay registro activo."));
    Leer();
}

// An exact name match wins over a match on the part after the last '.'.
int OdbcRecordset::Indice(const QString& nombre) const {
    for (size_t i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    for (size_t i = 0; i < columnas_.size(); ++i) {
        const QString& c = columnas_[i].nombre;
        if (c.mid(c.lastIndexOf('.') + 1).compare(nombre, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    throw DbError(errores::kCampoInexistente,
                  QStringLiteral("Elemento no encontrado en esta colección: %1").arg(nombre));
}

QVariant OdbcRecordset::Field(const QString& nombre) const { return Field(Indice(nombre)); }

QVariant OdbcRecordset::Field(int i) const {
    if (!con_) throw Cerrado();
    if (eof_) throw DbError(errores::kSinRegistroActual, QStringLiteral("No hay registro activo."));
    // at() throws std::out_of_range for an index outside the row.
    return fila_.at(static_cast<size_t>(i));
}

}  // namespace platform
