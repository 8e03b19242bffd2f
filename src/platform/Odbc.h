// ODBC layer over unixODBC: a connection opened by connection string alone (no data
// source is ever written into the system's configuration), forward-only rows read by
// field name, statements, and errors whose texts never carry the connection's password.
#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace platform {

class OdbcConnection;

// The rows of one query, read forward only; positioned on the first row (EOF at once when empty).
class OdbcRecordset {
public:
    ~OdbcRecordset();
    OdbcRecordset(const OdbcRecordset&) = delete;
    OdbcRecordset& operator=(const OdbcRecordset&) = delete;

    bool EOF_() const { return eof_; }
    void MoveNext();

    int FieldCount() const { return static_cast<int>(columnas_.size()); }
    QString FieldName(int i) const { return columnas_.at(static_cast<size_t>(i)).nombre; }
    // By name, ignoring case; "TABLA.CAMPO" as a driver may name it also answers to "CAMPO".
    // Whole numbers read as qlonglong, other numbers as double, the rest as text; null is a null QVariant.
    QVariant Field(const QString& nombre) const;
    QVariant Field(int i) const;
    qlonglong Int(const QString& nombre) const { return Field(nombre).toLongLong(); }
    QString Text(const QString& nombre) const { return Field(nombre).toString(); }

    void Close();

private:
    friend class OdbcConnection;
    struct Columna {
        QString nombre;
        short tipo = 0;
    };
    explicit OdbcRecordset(OdbcConnection* con) : con_(con) {}
    void Leer();
    int Indice(const QString& nombre) const;

    OdbcConnection* con_;
    void* stmt_ = nullptr;
    std::vector<Columna> columnas_;
    std::vector<QVariant> fila_;
    bool eof_ = true;
};

class OdbcConnection {
public:
    // Connects with the connection string, never prompting; gives up after segundosEspera
    // when the server does not answer. Raises DbError on failure.
    static std::unique_ptr<OdbcConnection> Open(const QString& cadena, int segundosEspera = 15);

    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    bool abierta() const { return dbc_ != nullptr; }
    std::unique_ptr<OdbcRecordset> OpenRecordset(const QString& sql, const Parametros& parametros = {});
    // Runs one statement; returns the number of rows it changed (0 when the driver does not say).
    int Execute(const QString& sql, const Parametros& parametros = {});
    // Closes the record sets still open on the connection, then the connection.
    void Close();

private:
    friend class OdbcRecordset;
    OdbcConnection() = default;
    void* Ejecutar(const QString& sql, const Parametros& parametros);
    [[noreturn]] void Fallo(short tipoHandle, void* handle) const;

    void* env_ = nullptr;
    void* dbc_ = nullptr;
    QStringList secretos_;
    std::set<OdbcRecordset*> abiertos_;
};

// For tests: a recording stand-in in front of the driver. `conexion` is given each connection
// string and returns the one to use; `sentencia` sees each statement first and may refuse it
// by raising DbError. None between tests.
struct EscuchaOdbc {
    std::function<QString(const QString& cadena)> conexion;
    std::function<void(const QString& sql)> sentencia;
};
void FijarEscuchaOdbc(EscuchaOdbc escucha);

// A value for a connection string, braced so that ";", "=" and "}" in it stay data.
QString ValorConexion(const QString& valor);

// The passwords of a connection string (PWD and PASSWORD, as written and unbraced).
QStringList SecretosDeConexion(const QString& cadena);

// The text with every secret replaced by asterisks.
QString OcultarSecretos(QString texto, const QStringList& secretos);

}  // namespace platform
