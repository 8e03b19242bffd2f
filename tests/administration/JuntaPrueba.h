// What the tests of the result-file set and of the restores share: a data root in a scratch
// folder (settings file, Datos/ESCRUTINIO.MDB, Backup/), sets of result files written by the
// synthetic-province generator or taken from the Sevilla demo and altered record by record,
// a recording load-progress window and dumps of the board's tables.
#pragma once

#include "database/clsBaseDatos.h"
#include "generador/GeneradorFicheros.h"
#include "shell/servicios/Progreso.h"
#include "support/Soporte.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(" | ").toStdString() << ']'; }

// Records every call made to the load-progress window, one line each: "Titulo: ...",
// "Paso: ...", "Barra2: 9", "Porcentaje2: 9 %", "Abrir", "Cerrar" (Ceder is only counted).
struct VentanaRegistro : IProgreso {
    void Abrir() override { Anotar("Abrir"), abierta = true; }
    void Cerrar() override { Anotar("Cerrar"), abierta = false; }
    bool Abierta() const override { return abierta; }
    void Titulo(const QString& t) override { Anotar("Titulo: " + t); }
    void Proceso(const QString& t) override { Anotar("Proceso: " + t); }
    void Paso(const QString& t) override {
        Anotar("Paso: " + t);
        if (alPaso) alPaso();
    }
    void Elemento(const QString& t) override { Anotar("Elemento: " + t); }
    void Barra(int b, int v) override { Anotar(QStringLiteral("Barra%1: %2").arg(b).arg(v)); }
    void Porcentaje(int b, const QString& t) override { Anotar(QStringLiteral("Porcentaje%1: %2").arg(b).arg(t)); }
    void Ceder() override { ++cesiones; }
    // The lines that start with one of the prefixes, in order.
    QStringList Lineas(const QStringList& prefijos) const;

    void Anotar(const QString& l) { lineas << l; }
    QStringList lineas;
    bool abierta = false;
    int cesiones = 0;
    std::function<void()> alPaso;
};

// A message dialog that records, answers from its queue and may act while it is shown.
class DialogoConAccion : public DialogoRegistro {
public:
    void Mostrar() override {
        DialogoRegistro::Mostrar();
        if (alMostrar) alMostrar(mensajes.back());
    }
    std::function<void(const MensajeMostrado&)> alMostrar;
};

// A board's data root in the scratch folder of an EntornoPrueba.
class JuntaPrueba {
public:
    // The shipped empty database, the settings file naming region and province, the folders in
    // App(); the database is not opened.
    JuntaPrueba(int comunidad, int provincia);
    // The Sevilla demo board (its database and settings file) instead.
    static std::unique_ptr<JuntaPrueba> Sevilla();

    // Opens the database as the program's working object. Without a board in it, the object
    // takes the settings file's province, as the board's identification leaves it.
    clsBaseDatos& Abrir();
    clsBaseDatos& bd() { return *App().oBaseDatos; }

    QString Ruta(const QString& nombre) const { return entorno.carpeta() + nombre; }
    QString base() const { return App().sFicheroBaseDatos; }
    DialogoRegistro& dialogo() { return *dialogo_; }
    DialogoConAccion& dialogoConAccion() { return *dialogo_; }
    const std::vector<MensajeMostrado>& mensajes() const { return dialogo_->mensajes; }

    // A set of the generator in a new folder (ending in "/") under the scratch folder.
    QString Generar(const QString& carpeta, generador::ProvinciaSintetica p);
    // The Sevilla demo files copied into a new folder.
    QString CopiarDemo(const QString& carpeta);

    EntornoPrueba entorno;
    std::shared_ptr<VentanaRegistro> carga = std::make_shared<VentanaRegistro>();

private:
    JuntaPrueba(bool sevilla, int comunidad, int provincia);
    std::shared_ptr<DialogoConAccion> dialogo_ = std::make_shared<DialogoConAccion>();
};

// --- Result files -------------------------------------------------------------------------
QByteArray LeerFichero(const QString& ruta);
void EscribirFichero(const QString& ruta, const QByteArray& datos);
// The file `origen` compressed by the gzip program into `destino`, its header naming `cabecera`
// as the file it holds; false when gzip fails.
bool Comprimir(const QString& origen, const QString& destino, const QString& cabecera);
// The records of a result file written with CR LF line ends (and the doubled end after the last).
QList<QByteArray> Registros(const QString& carpeta, const char* tabla);
void EscribirRegistros(const QString& carpeta, const char* tabla, const QList<QByteArray>& registros);
// The text of a field of a record.
QByteArray Campo(const QByteArray& registro, const char* tabla, const char* campo);
// The record with texto (padded or cut to the field's width) in place of a field.
QByteArray ConCampo(QByteArray registro, const char* tabla, const char* campo, const QByteArray& texto);
// Puts texto into a field of the records that `cual` picks (all when none is given).
void Parchear(const QString& carpeta, const char* tabla, const char* campo, const QByteArray& texto,
              const std::function<bool(const QByteArray&)>& cual = {});
// Keeps only the records that `cual` picks.
void Filtrar(const QString& carpeta, const char* tabla, const std::function<bool(const QByteArray&)>& cual);

// --- Database content ---------------------------------------------------------------------
// The rows of a table of a database file, each as its values joined by "|", in the order of
// all its columns.
QStringList Filas(const QString& base, const QString& tabla);
// The eleven exchange tables, JACTA, JMIEMBROSACTA and JCOCIEN of a database file, table by table.
QString Volcado(const QString& base);
// One value of a query on a database file.
QVariant Valor(const QString& base, const QString& sql, const platform::Parametros& p = {});

// --- Screenshots -----------------------------------------------------------------------------
// A message as the program's own dialog draws it (its icons from the built application folder),
// saved under build/artefactos/ for the eye.
void GuardarMensaje(const MensajeMostrado& m, const QString& fichero);
