// Transactions, generic SQL and table utilities.
#include <optional>

#include "database/Internos.h"
#include "database/TransaccionPropia.h"
#include "database/clsBaseDatos.h"
#include "platform/Ficheros.h"
#include "platform/Sistema.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QFile>

using namespace bd_interno;
using platform::DbError;

namespace {

// The number of a member's failure, the failure kept for the caller.
int Numero(const std::optional<DbError>& fallo, std::optional<DbError>& ultimo) {
    // No failure gives 0 and leaves ultimo untouched, so ultimoFallo_ still holds the last real
    // failure for later callers.
    if (!fallo) return 0;
    ultimo = fallo;
    return fallo->numero();
}

}  // namespace

int clsBaseDatos::AbrirTransaccion() {
    auto fallo = Intentar([&] {
        EnsureAbierta();
        db_->BeginTrans();
    });
    return Numero(fallo, ultimoFallo_);
}

int clsBaseDatos::GuardarTransaccion() {
    auto fallo = Intentar([&] {
        EnsureAbierta();
        db_->CommitTrans();
    });
    // TrasCerrarNivel runs whether the commit worked or not, and is told which.
    TrasCerrarNivel(!fallo);
    return Numero(fallo, ultimoFallo_);
}

int clsBaseDatos::DeshacerTransaccion() {
    auto fallo = Intentar([&] {
        EnsureAbierta();
        db_->Rollback();
    });
    // A rollback always reports the level as not kept, even when the rollback itself succeeds.
    TrasCerrarNivel(false);
    return Numero(fallo, ultimoFallo_);
}

// The new recordset goes to a local first, so on failure the caller's rs keeps what it held.
int clsBaseDatos::Consultar(const QString& pQuery, TipoRecordset pTipo, Recordset& rs, const platform::Parametros& p) {
    Recordset nuevo;
    auto fallo = Intentar([&] {
        EnsureAbierta();
        nuevo = db_->OpenRecordset(pQuery, pTipo, p);
    });
    if (fallo) return Numero(fallo, ultimoFallo_);
    rs = std::move(nuevo);
    return 0;
}

int clsBaseDatos::Ejecutar(const QString& pQuery, const platform::Parametros& p) {
    // In CERA mode every statement goes to EjecutarCERA, and db_ is not used.
    if (cera_) return EjecutarCERA(pQuery, p);
    auto fallo = Intentar([&] {
        EnsureAbierta();
        db_->Execute(pQuery, p);
    });
    return Numero(fallo, ultimoFallo_);
}

void clsBaseDatos::CargaTabla(const QString& sTabla, Recordset& rs) {
    // The code "32-CT-" plus the table name identifies this call to Frontera, which handles any
    // failure.
    Frontera(*this, QStringLiteral("32-CT-") + sTabla, false, [&] {
        EnsureAbierta();
        rs = db_->OpenRecordset(sTabla, TipoRecordset::Tabla);
    });
}

void clsBaseDatos::BorraTabla(const QString& sTabla) {
    auto fallo = Intentar([&] {
        EnsureAbierta();
        // A missing table is not an error: there is simply nothing to delete. The name is quoted
        // as an identifier.
        if (ExisteTabla(sTabla)) db_->Execute(QStringLiteral("DELETE FROM ") + platform::CitarIdentificador(sTabla));
    });
    // Outside a transaction a failure is dropped. Inside one it is thrown, so the caller's
    // transaction can fail as a whole.
    if (fallo && TransaccionAbierta()) throw *fallo;
}

long clsBaseDatos::DameTotalRegistros(const QString& sTabla) {
    if (cera_) return DameTotalRegistrosCERA(sTabla);
    long n = 0;
    // Any failure leaves n at 0, so 0 means either an empty table or a count that could not be
    // made.
    Intentar([&] {
        Recordset rs;
        if (Consultar(QStringLiteral("SELECT Count(*) FROM ") + platform::CitarIdentificador(sTabla),
                      TipoRecordset::Dynaset, rs) == 0)
            n = rs->EOF_() ? 0 : rs->Field(0).toLongLong();
    });
    return n;
}

bool clsBaseDatos::ExisteTabla(const QString& NombreTabla) {
    EnsureAbierta();
    const QStringList tablas = db_->TableNames();
    // Names are compared in upper case, so "mensajes" finds MENSAJES.
    for (const QString& t : tablas)
        if (t.toUpper() == NombreTabla.toUpper()) return true;
    return false;
}

QString clsBaseDatos::FicheroCompactacion(const QString& sFichDatos) {
    // Drops the last four characters, an extension such as ".MDB". For example, "ESCRUTINIO.MDB"
    // becomes "ESCRUTINIO.tmp.mdb".
    return sFichDatos.left(sFichDatos.size() - 4) + QStringLiteral(".tmp.mdb");
}

void clsBaseDatos::BorrarCompactacionAbandonada(const QString& sFichDatos) {
    const QString temporal = FicheroCompactacion(sFichDatos);
    // Both the temporary file and its "-journal" companion are removed.
    QFile::remove(temporal);
    QFile::remove(temporal + QStringLiteral("-journal"));
}

QString clsBaseDatos::ComprobarFichero(const QString& sFichDatos) {
    const QString linea = platform::Database::ComprobarFichero(sFichDatos, true);
    // The check's "ok" becomes an empty string; any other line is returned as the damage found.
    return linea == QLatin1String("ok") ? QString() : linea;
}

QString clsBaseDatos::ComprobarBase() {
    EnsureAbierta();
    const QString linea = db_->Comprobar(true);
    return linea == QLatin1String("ok") ? QString() : linea;
}

void clsBaseDatos::MostrarBaseDanada(const QString& sFichero, const QString& sLinea, const QString& sCodigo) {
    // The empty base shipped in the application folder is named in the message as the replacement
    // file.
    const QString vacia = platform::CarpetaAplicacion() + QStringLiteral("BaseVacia/ESCRUTINIO.MDB");
    modFunciones::MostrarMensaje(
        QStringLiteral("Error de Acceso a Datos - ") + sCodigo,
        QStringLiteral("La base de datos está dañada (%1).\rCon el programa cerrado, ponga en su lugar la base vacía "
                       "que acompaña al programa (%2) o una copia entera, arranque el programa y recupere la última "
                       "copia de seguridad (Administración, Recuperación de Datos).")
            .arg(sFichero, vacia),
        QStringLiteral(
            "La copia de seguridad no trae el censo del voto CERA, que se vuelve a importar (Administración, "
            "Importar Datos CERA), ni los datos de las actas de la Junta y las observaciones de las mesas, "
            "que se vuelven a teclear."),
        QString::number(kBaseDanada) + QStringLiteral(": ") + sLinea +
            QStringLiteral("\rContacte con Mesa de Ayuda, indicando este mensaje."),
        modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
}

bool clsBaseDatos::MostrarSiDanada(const std::optional<DbError>& causa, const QString& sCodigo) const {
    // Returns true only when the cause is damage, and only then is the message shown.
    if (!causa || !causa->BaseDanada()) return false;
    // With no open engine, the configured file of the application is named instead.
    MostrarBaseDanada(db_ ? db_->ruta() : App().sFicheroBaseDatos, causa->descripcion(), sCodigo);
    return true;
}

bool clsBaseDatos::BaseSanaParaSalida() {
    // In read-only mode nothing is written, so no check is needed before leaving.
    if (App().bSoloConsulta) return true;
    QString linea;
    try {
        linea = ComprobarBase();
    } catch (const DbError& e) {
        // Not damage (another process holds the file, the disk, memory): the file is not to be
        // replaced, and nothing goes out until the check can be made.
        MostrarErrorAccesoDatos(e.numero(), e.descripcion(), QStringLiteral("0-CB"), false);
        return false;
    }
    if (linea.isEmpty()) return true;
    // Damage is shown with the check's line, and leaving is refused.
    MostrarBaseDanada(db_->ruta(), linea);
    return false;
}

bool clsBaseDatos::CompactarBaseDatos(const QString& sFichDatos, std::optional<DbError>* causa) {
    const QString temporal = FicheroCompactacion(sFichDatos);
    // Nobody else may have the file open: another copy would go on writing to the old one.
    std::optional<platform::AccesoExclusivo> exclusivo;
    auto fallo = Intentar([&] {
        exclusivo.emplace(sFichDatos);
        // With the file held alone, no other copy can be compacting it: a temporary file there
        // is one an interrupted compaction left.
        QFile::remove(temporal);
        QFile::remove(temporal + QStringLiteral("-journal"));
        platform::Database::Compact(sFichDatos, temporal);
    });
    QString error;
    // The replacement runs only after a successful compaction. A replacement failure becomes a
    // kErrorEntradaSalida with the platform's text.
    if (!fallo && !platform::ReemplazarFichero(temporal, sFichDatos, &error))
        fallo = DbError(kErrorEntradaSalida, error);
    // On any failure the temporary files are removed, so the next run finds no leftovers.
    if (fallo) {
        QFile::remove(temporal);
        QFile::remove(temporal + QStringLiteral("-journal"));
        if (causa) *causa = fallo;
        return false;
    }
    return true;
}

// When the level cannot be opened, the error and its description are kept and abierto_ stays
// false, so the destructor does nothing.
NivelDeTransaccion::NivelDeTransaccion(clsBaseDatos& bd) : bd_(bd) {
    error_ = bd_.AbrirTransaccion();
    if (error_ != 0) {
        causa_ = bd_.DescripcionUltimoError();
        return;
    }
    // The engine's level right after opening, used by Guardar to tell whether a failed commit left
    // this level open.
    nivel_ = bd_.Motor()->NivelTransaccion();
    abierto_ = true;
}

NivelDeTransaccion::~NivelDeTransaccion() {
    // A level that was never saved is rolled back when it goes out of scope.
    if (abierto_) bd_.DeshacerTransaccion();
}

int NivelDeTransaccion::Guardar() {
    // abierto_ is cleared before the commit, so the destructor never undoes a level that Guardar
    // already settled.
    abierto_ = false;
    const int n = bd_.GuardarTransaccion();
    if (n != 0) {
        causa_ = bd_.DescripcionUltimoError();
        // A commit that failed may leave its level open: undo it.
        if (bd_.Motor() && bd_.Motor()->NivelTransaccion() >= nivel_) bd_.DeshacerTransaccion();
    }
    return n;
}

namespace bd_interno {

// Turns the error code of the level into a thrown DbError. Since the level never opened, nothing
// is rolled back.
NivelPropio::NivelPropio(clsBaseDatos& bd) : nivel_(bd) {
    if (nivel_.Error() != 0) throw DbError(nivel_.Error(), QStringLiteral("No se pudo abrir la transacción."));
}

void NivelPropio::Guardar() {
    // A failed commit throws after nivel_.Guardar has already undone the level it left open.
    if (int n = nivel_.Guardar(); n != 0) throw DbError(n, QStringLiteral("No se pudo guardar la transacción."));
}

}  // namespace bd_interno
