// Loading and writing the eleven result files of a large synthetic province, against the
// plain engine work over the same rows: inserting them with one prepared statement per table
// in one transaction, and reading them through. Prints the times and their ratios.
//
//   bench_ficheros [polling stations] [candidatures]   (default 10000 and 20)
#include "JuntaGenerada.h"
#include "Medir.h"
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "generador/GeneradorFicheros.h"
#include "shell/servicios/Globales.h"

using medir::Mejor;

namespace {

using namespace modCargaDatos;

// A table's rows held in memory as the engine gives them back.
struct Valor {
    // Only the field matching tipo is filled. NULL, the default, also stands for any type not
    // copied, such as a blob.
    int tipo = SQLITE_NULL;
    sqlite3_int64 entero = 0;
    double real = 0;
    std::string texto;
};
struct Tabla {
    std::string nombre;
    std::vector<std::string> columnas;
    std::vector<std::vector<Valor>> filas;
};

// Joins the names with commas, e.g. {"A","B"} gives "A,B".
std::string Columnas(const Tabla& t) {
    std::string s;
    for (const auto& c : t.columnas) s += (s.empty() ? "" : ",") + c;
    return s;
}

// SQLITE_DONE and SQLITE_ROW pass as well because step results come through here too. Any other
// code prints the engine's message and exits the process.
void Comprobar(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Rows are read in rowid order so that reinserting them keeps their order.
Tabla Leer(sqlite3* db, const std::string& nombre, const std::vector<std::string>& columnas) {
    Tabla t{nombre, columnas, {}};
    sqlite3_stmt* st = nullptr;
    Comprobar(sqlite3_prepare_v2(db, ("SELECT " + Columnas(t) + " FROM " + nombre + " ORDER BY rowid").c_str(), -1, &st,
                                 nullptr),
              db);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<Valor> fila(columnas.size());
        for (size_t i = 0; i < columnas.size(); ++i) {
            Valor& v = fila[i];
            v.tipo = sqlite3_column_type(st, static_cast<int>(i));
            if (v.tipo == SQLITE_INTEGER) v.entero = sqlite3_column_int64(st, static_cast<int>(i));
            if (v.tipo == SQLITE_FLOAT) v.real = sqlite3_column_double(st, static_cast<int>(i));
            if (v.tipo == SQLITE_TEXT)
                v.texto = reinterpret_cast<const char*>(sqlite3_column_text(st, static_cast<int>(i)));
        }
        t.filas.push_back(std::move(fila));
    }
    sqlite3_finalize(st);
    return t;
}

// The baseline of the load: empty the tables and insert the same rows, one prepared
// statement per table, all in one transaction.
void InsertarEnBloque(sqlite3* db, const std::vector<Tabla>& tablas) {
    // A single transaction around every delete and insert means one commit for the whole load.
    Comprobar(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    for (const Tabla& t : tablas) {
        // Each table is emptied first so the inserts replace the loaded rows rather than add to
        // them.
        Comprobar(sqlite3_exec(db, ("DELETE FROM " + t.nombre).c_str(), nullptr, nullptr, nullptr), db);
        std::string marcas;
        // Builds one marker per column, e.g. "?,?,?" for three.
        for (size_t i = 0; i < t.columnas.size(); ++i) marcas += i ? ",?" : "?";
        sqlite3_stmt* st = nullptr;
        Comprobar(sqlite3_prepare_v2(
                      db, ("INSERT INTO " + t.nombre + " (" + Columnas(t) + ") VALUES (" + marcas + ")").c_str(), -1,
                      &st, nullptr),
                  db);
        for (const auto& fila : t.filas) {
            for (size_t i = 0; i < fila.size(); ++i) {
                const Valor& v = fila[i];
                const int n = static_cast<int>(i) + 1;
                // SQLITE_STATIC means the engine does not copy the text, which needs v.texto to
                // stay alive until the step; it does, since tablas outlives the call.
                if (v.tipo == SQLITE_INTEGER)
                    sqlite3_bind_int64(st, n, v.entero);
                else if (v.tipo == SQLITE_FLOAT)
                    sqlite3_bind_double(st, n, v.real);
                else if (v.tipo == SQLITE_TEXT)
                    sqlite3_bind_text(st, n, v.texto.data(), static_cast<int>(v.texto.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(st, n);
            }
            Comprobar(sqlite3_step(st), db);
            // Reset lets the statement run again. Each row rebinds every column, so no value
            // carries over from the row before.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    Comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

// The baseline of the writing: every row of the same columns read through, each value touched.
long long LeerEnBloque(sqlite3* db, const std::vector<Tabla>& tablas) {
    // Every value feeds control so the reads are used. Integers add their value, reals are
    // truncated, and text adds its byte length.
    long long control = 0;
    for (const Tabla& t : tablas) {
        sqlite3_stmt* st = nullptr;
        Comprobar(sqlite3_prepare_v2(db, ("SELECT " + Columnas(t) + " FROM " + t.nombre + " ORDER BY rowid").c_str(),
                                     -1, &st, nullptr),
                  db);
        const int n = static_cast<int>(t.columnas.size());
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                    case SQLITE_INTEGER: control += sqlite3_column_int64(st, i); break;
                    case SQLITE_FLOAT: control += static_cast<long long>(sqlite3_column_double(st, i)); break;
                    case SQLITE_TEXT: control += sqlite3_column_bytes(st, i); break;
                    default: break;
                }
            }
        }
        sqlite3_finalize(st);
    }
    return control;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const generador::ProvinciaSintetica p = medir::ProvinciaPedida(argc, argv);

    QTemporaryDir dir;
    const QString entrada = dir.path() + "/entrada/", salida = dir.path() + "/salida/";
    QDir().mkpath(entrada);
    QDir().mkpath(salida);
    // The eleven files are written into entrada; the call returns the number of records per table.
    const auto registros = generador::GenerarProvincia(entrada, p);
    long total = 0;
    for (const auto& [tabla, n] : registros) total += n;
    std::printf("Provincia generada: %d mesas x %d candidaturas, %ld registros en los once ficheros\n", p.mesas,
                p.candidaturas, total);

    const QString ruta = dir.path() + "/ESCRUTINIO.MDB";
    if (!QFile::copy(QStringLiteral(ESCRUTINIO_PLANTILLA), ruta)) {
        std::fprintf(stderr, "No se puede copiar la base vacía %s\n", ESCRUTINIO_PLANTILLA);
        return 1;
    }
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::WriteOwner);
    EstadoAplicacion& a = App();
    a.bSoloConsulta = true;
    a.sFicheroIni = dir.path() + "/Quelmar.Ini";
    auto bd = std::make_shared<clsBaseDatos>();
    a.oBaseDatos = bd;
    if (bd->AbrirBase(ruta, false, false) != 0) return 1;
    bd->Comunidad = p.comunidad;
    bd->Provincia = p.provincia;
    // The baselines use the program's own connection, so both sides work on the same database and
    // tables.
    sqlite3* db = bd->Motor()->handle();

    constexpr int kVeces = 3;
    bool ok = true;
    a.sRutaFicheros = entrada;
    // CargarFicheros is called first so it runs on every repetition even after a failure. Ok stays
    // false once any load fails.
    const double carga = Mejor(kVeces, [&] { ok = CargarFicheros() && ok; });

    // After the load, each file's table is read back with the columns of that file's fields. JACTA
    // is added too, so the baseline inserts it as well.
    std::vector<Tabla> tablas;
    for (const FicheroResultados& f : Ficheros()) {
        std::vector<std::string> columnas;
        for (const Campo& c : f.campos) columnas.push_back(c.nombre);
        tablas.push_back(Leer(db, f.tabla, columnas));
    }
    tablas.push_back(Leer(db, "JACTA", {"TIPELE", "DISELE", "CODMUN", "TIPACTA"}));
    const double insercion = Mejor(kVeces, [&] { InsertarEnBloque(db, tablas); });

    a.sRutaFicheros = salida;
    // Generation writes into salida, since sRutaFicheros now points there.
    const double escritura = Mejor(kVeces, [&] {
        for (auto generar : {GenerarJCONTR, GenerarJERROR, GenerarJNOMMU, GenerarJPARTI, GenerarJCANDI, GenerarJMESCO,
                             GenerarJMESPA, GenerarJMUNCO, GenerarJMUNPA, GenerarJTOTCO, GenerarJTOTPA})
            generar();
    });
    long long control = 0;
    // Dropping JACTA leaves the read baseline with only the tables of the eleven files.
    tablas.pop_back();
    const double lectura = Mejor(kVeces, [&] { control = LeerEnBloque(db, tablas); });

    for (const FicheroResultados& f : Ficheros()) {
        QFile x(entrada + f.Nombre()), y(salida + f.Nombre());
        x.open(QIODevice::ReadOnly);
        y.open(QIODevice::ReadOnly);
        // Each generated file must equal, byte for byte, the file that was loaded.
        ok = ok && x.readAll() == y.readAll();
    }

    std::printf("Carga de los once ficheros (comprobar, vaciar, cargar):  %8.1f ms\n", carga);
    std::printf("Las mismas filas con una sentencia preparada por tabla: %8.1f ms   relación %.2fx (objetivo 1.5x)\n",
                insercion, carga / insercion);
    std::printf("Escritura de los once ficheros:                          %8.1f ms\n", escritura);
    std::printf("Lectura de las mismas filas (control %lld):        %8.1f ms   relación %.2fx (objetivo 1.5x)\n",
                control, lectura, escritura / lectura);
    std::printf("Ficheros escritos iguales a los cargados: %s\n", ok ? "sí" : "NO");
    bd->CerrarBase();
    // The exit code is 1 if any load failed or any file differed.
    return ok ? 0 : 1;
}
