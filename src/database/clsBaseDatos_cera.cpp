// The database of voters abroad: its connection, and the local table ELECTORES.
#include "database/Internos.h"
#include "database/clsBaseDatos.h"
#include "platform/Ficheros.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Ini.h"
#include "shell/servicios/Mensajes.h"

#include <QCoreApplication>
#include <QRegularExpression>

using namespace bd_interno;
using platform::DbError;

namespace {

const QString kTablaElectores = QStringLiteral("ELECTORES");

// The local database file of the voters abroad: at the root of drive J: when the data root
// is there, otherwise under the application folder.
QString FicheroVotoCERA() {
    const EstadoAplicacion& a = App();
    // An empty sRutaRaiz falls back to the application folder plus "/". Otherwise sRutaRaiz is
    // used exactly as stored.
    QString raiz = a.sRutaRaiz.isEmpty() ? QCoreApplication::applicationDirPath() + "/" : a.sRutaRaiz;
    // With bUnidadJ the file is looked up directly in raiz. Otherwise it is looked up inside the
    // DatosINE folder found under raiz, each step through BuscarSinMayusculas.
    if (a.bUnidadJ) return platform::BuscarSinMayusculas(raiz, QStringLiteral("VotoCERA.Mdb"));
    return platform::BuscarSinMayusculas(platform::BuscarSinMayusculas(raiz, QStringLiteral("DatosINE")),
                                         QStringLiteral("VotoCERA.Mdb"));
}

}  // namespace

QString clsBaseDatos::FicheroBaseCERA() { return FicheroVotoCERA(); }

// Only builds the statements for op, in the order they must run; nothing is executed here. A value
// of op outside the four cases gives an empty list.
QStringList clsBaseDatos::SentenciasCERA(MantenimientoCERA op) const {
    // The "ACC" kind is a SQLite file here, which knows no "DELETE * FROM": both kinds take
    // the standard form.
    auto borrar = [](std::initializer_list<const char*> tablas) {
        QStringList l;
        for (const char* t : tablas) l << QStringLiteral("DELETE FROM ") + QLatin1String(t);
        return l;
    };
    // Shared by both restart operations: it clears only the counting flag and leaves the other
    // Estados flags as they are.
    const QString kIniciadoEscrutinio = QStringLiteral("UPDATE Estados SET IniciadoEscrutinio = 0");
    switch (op) {
        case MantenimientoCERA::Desbloquear:
            return {QStringLiteral("UPDATE Estados SET AdministradorConectado = 0, ProcesoIniciado = 0")};
        // Clears every Estados flag, then empties voters, electors, constituencies and all four
        // result tables.
        case MantenimientoCERA::Inicializar:
            return QStringList{QStringLiteral(
                       "UPDATE Estados SET AdministradorConectado = 0, MesaAbierta = 0, ProcesoIniciado = 0, "
                       "CargaInicial = 0, ValidarElector = 0, VerNumeroAsignado = 0, IniciadoEscrutinio = 0, "
                       "RegCenso = 0, RegAlta = 0, RegBaja = 0, RegCorreo = 0, RegModReclama = 0, RegBajaReclama = "
                       "0")} +
                   borrar({"VOTANTES", "ELECTORES", "CIRCUNSCRIPCIONES", "JCANDI", "JPARTI", "JMESCO", "JMESPA"});
        case MantenimientoCERA::ReiniciarVotantes:
            // Keeps the ELECTORES rows but clears their vote marks, EQUIPO and Fecha, and empties
            // VOTANTES and the results. ReiniciarConteo below empties only the results.
            return QStringList{kIniciadoEscrutinio} + borrar({"VOTANTES"}) +
                   QStringList{
                       QStringLiteral("UPDATE ELECTORES SET VOTO = 0, Autonomicas = 0,  EQUIPO = '', Fecha = ''")} +
                   borrar({"JCANDI", "JPARTI", "JMESCO", "JMESPA"});
        case MantenimientoCERA::ReiniciarConteo:
            return QStringList{kIniciadoEscrutinio} + borrar({"JCANDI", "JPARTI", "JMESCO", "JMESPA"});
    }
    return {};
}

void clsBaseDatos::InicializaCERA() {
    const EstadoAplicacion& a = App();
    const QString seccion = QStringLiteral("SQL-Server");
    // Server, user and password come from the "SQL-Server" section of the settings file, whatever
    // TipoBD is. Only CadenaConexionCERA's "SQL" branch uses them.
    ceraServidor_ = modFunciones::LeerIni(a.sFicheroIni, seccion, QStringLiteral("Servidor"));
    ceraUsuario_ = modFunciones::LeerIni(a.sFicheroIni, seccion, QStringLiteral("UID"));
    ceraClave_ = modFunciones::LeerIni(a.sFicheroIni, seccion, QStringLiteral("PWD"));
    // Only the kinds "SQL" and "ACC" are accepted. For any other kind an error message is shown,
    // and AbrirBaseCERA then fails until this runs again with a valid TipoBD.
    ceraPreparada_ = TipoBD == QLatin1String("SQL") || TipoBD == QLatin1String("ACC");
    if (!ceraPreparada_)
        modFunciones::MostrarMensaje(
            QStringLiteral("Base de Datos de Voto CERA"),
            QStringLiteral("El tipo de base de datos de Voto CERA \"%1\" no es válido.").arg(TipoBD),
            QStringLiteral("El fichero de configuración debe indicar {SQL} o {ACC} para la provincia."), QString(),
            modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
}

// The connection string alone reaches the driver: no data source is written into the
// system's ODBC configuration. Values from the settings file are braced so that they
// cannot add attributes of their own.
QString clsBaseDatos::CadenaConexionCERA() const {
    // The "SQL" kind connects through FreeTDS to the database VotoCERA, with server, user and
    // password passed through ValorConexion.
    if (TipoBD == QLatin1String("SQL"))
        return QStringLiteral("DRIVER={FreeTDS};SERVER=") + platform::ValorConexion(ceraServidor_) +
               QStringLiteral(";DATABASE=VotoCERA;UID=") + platform::ValorConexion(ceraUsuario_) +
               QStringLiteral(";PWD=") + platform::ValorConexion(ceraClave_) + QStringLiteral(";ClientCharset=UTF-8;");
    if (TipoBD == QLatin1String("ACC")) {
        // The SQLite driver reads the path as it stands, without braces.
        const QString fichero = FicheroVotoCERA();
        // These characters would end the DATABASE attribute or open another one in the connection
        // string, so such a path is refused with kConexionOdbcFallida instead of being passed on.
        if (fichero.contains(QRegularExpression(QStringLiteral("[;{}]"))))
            throw DbError(
                kConexionOdbcFallida,
                QStringLiteral("La ruta de la base de datos de Voto CERA no puede contener ';', '{' ni '}': %1")
                    .arg(fichero));
        // NoCreat=1 is passed so the driver opens the existing file rather than creating one.
        return QStringLiteral("DRIVER={SQLite3};DATABASE=") + fichero + QStringLiteral(";NoCreat=1;");
    }
    throw DbError(
        kConexionOdbcFallida,
        QStringLiteral("No hay conexión definida para la base de datos de Voto CERA de tipo \"%1\".").arg(TipoBD));
}

int clsBaseDatos::AbrirBaseCERA() {
    // Any earlier connection is closed first, so after a failed open no connection remains.
    CerrarCERA();
    auto fallo = Intentar([&] {
        if (!ceraPreparada_)
            throw DbError(
                kConexionOdbcFallida,
                QStringLiteral("La base de datos de Voto CERA de tipo \"%1\" no está preparada.").arg(TipoBD));
        cera_ = platform::OdbcConnection::Open(CadenaConexionCERA());
    });
    // Success clears the last error text. Failure stores its description, and its number is
    // returned, with 0 meaning opened.
    ceraUltimoError_ = fallo ? fallo->descripcion() : QString();
    return fallo ? fallo->numero() : 0;
}

void clsBaseDatos::CerrarCERA() {
    // Can be called with no connection open. Afterwards cera_ is always empty.
    if (cera_) cera_->Close();
    cera_.reset();
}

// The recordset kind argument is ignored. rs is replaced only on success; on failure it keeps its
// earlier content, the error number is returned, and the description goes to ceraUltimoError_. No
// open connection gives kOperacionNoValida.
int clsBaseDatos::Consultar(const QString& pQuery, TipoRecordset, RecordsetCERA& rs, const platform::Parametros& p) {
    RecordsetCERA nuevo;
    auto fallo = Intentar([&] {
        if (!cera_) throw DbError(kOperacionNoValida, QStringLiteral("La base de datos de Voto CERA no está abierta."));
        nuevo = cera_->OpenRecordset(pQuery, p);
    });
    if (fallo) {
        ceraUltimoError_ = fallo->descripcion();
        return fallo->numero();
    }
    rs = std::move(nuevo);
    return 0;
}

int clsBaseDatos::EjecutarCERA(const QString& pQuery, const platform::Parametros& p) {
    // Returns 0 or the error number. ceraUltimoError_ is written only on failure, so after a
    // success it still holds the previous error text.
    auto fallo = Intentar([&] { cera_->Execute(pQuery, p); });
    if (fallo) ceraUltimoError_ = fallo->descripcion();
    return fallo ? fallo->numero() : 0;
}

long clsBaseDatos::DameTotalRegistrosCERA(const QString& sTabla) {
    // The name goes bare into the SQL of whichever engine is behind: only a plain name will do.
    static const QRegularExpression kNombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // For example, "ELECTORES" passes, while "dbo.ELECTORES" or a name with a space gives 0
    // without any query.
    if (!kNombre.match(sTabla).hasMatch()) return 0;
    long n = 0;
    Intentar([&] {
        RecordsetCERA rs;
        // A failed query, or one with no row, leaves n at 0, so 0 does not tell an empty table
        // from an error.
        if (Consultar(QStringLiteral("SELECT Count(*) FROM ") + sTabla, TipoRecordset::ForwardOnly, rs) == 0)
            n = rs->EOF_() ? 0 : static_cast<long>(rs->Field(0).toLongLong());
    });
    return n;
}

// --- The local table ---------------------------------------------------------------------

bool clsBaseDatos::CreaTablasCERA() {
    bool creada = false;
    auto fallo = Intentar([&] {
        EnsureAbierta();
        // An existing table is left as it is and creada stays false, so the event processing below
        // is skipped.
        if (ExisteTabla(kTablaElectores)) return;
        using Tipo = platform::DefinicionCampo::Tipo;
        // Text fields carry their lengths. Yes/No fields take 0 for the length.
        db_->CreateTable(kTablaElectores, {{Tipo::Texto, QStringLiteral("PAIS"), 25},
                                           {Tipo::Texto, QStringLiteral("VOTOSOLICITADO"), 1},
                                           {Tipo::Texto, QStringLiteral("CODCIR"), 8},
                                           {Tipo::Texto, QStringLiteral("NOMCIR"), 50},
                                           {Tipo::SiNo, QStringLiteral("VOTO"), 0},
                                           {Tipo::SiNo, QStringLiteral("CONGRESO"), 0},
                                           {Tipo::SiNo, QStringLiteral("SENADO"), 0},
                                           {Tipo::SiNo, QStringLiteral("AUTONOMICAS"), 0},
                                           {Tipo::SiNo, QStringLiteral("LOCALES"), 0},
                                           {Tipo::SiNo, QStringLiteral("PEUROPEO"), 0}});
        creada = true;
    });
    // Any failure while checking or creating the table calls TerminarPrograma with code 1.
    if (fallo) modFunciones::TerminarPrograma(1);
    if (creada) QCoreApplication::processEvents();
    return true;
}

void clsBaseDatos::BorraELECTORES() {
    EnsureAbierta();
    db_->DeleteTable(kTablaElectores);
}

Recordset clsBaseDatos::DameCircunscripcionesCERA() {
    // Reads the local ELECTORES table, not the CERA connection: one row per distinct constituency
    // code and name.
    return Frontera(*this, QStringLiteral("33-DCCE"), false, [&] {
        EnsureAbierta();
        return db_->OpenRecordset(QStringLiteral("SELECT CODCIR, NOMCIR FROM ELECTORES GROUP BY CODCIR, NOMCIR "
                                                 "ORDER BY CODCIR, NOMCIR"),
                                  TipoRecordset::ForwardOnly);
    });
}

// sOrden is not used; the rows always come ordered by PAIS.
Recordset clsBaseDatos::DameVotantesPorPaises(const QString& nCodCir, const QString& /*sOrden*/) {
    return Frontera(*this, QStringLiteral("34-DVPP"), false, [&] { return VotantesPorPaises(nCodCir); });
}

Recordset clsBaseDatos::VotantesPorPaises(const QString& nCodCir) {
    EnsureAbierta();
    // Electors, electors who asked for the vote and electors whose vote was received,
    // each counted by country and summed into one row per country.
    const QString sql =
        QStringLiteral(
            "SELECT PAIS, Sum(CON) AS CONGRESO, Sum(SEN) AS SENADO, Sum(AUT) AS AUTONOMICAS, Sum(PEU) AS PEUROPEO, "
            "Sum(LOC) AS LOCALES, Sum(CEN) AS CENSO, Sum(VOTSOLI) AS VOTOSOLICITADO, Sum(VOT) AS NUMVOTOS FROM ("
            "SELECT PAIS, 0 AS SEN, 0 AS CON, 0 AS AUT, 0 AS PEU, 0 AS LOC, Count(CODCIR) AS CEN, 0 AS VOTSOLI, 0 AS "
            "VOT "
            "FROM ELECTORES WHERE CODCIR = ?1 GROUP BY PAIS "
            "UNION ALL SELECT PAIS, 0, 0, 0, 0, 0, 0, Count(CODCIR), 0 "
            "FROM ELECTORES WHERE CODCIR = ?1 AND VOTOSOLICITADO <> '' GROUP BY PAIS "
            "UNION ALL SELECT PAIS, 0, 0, 0, 0, 0, 0, 0, Count(VOTO) "
            "FROM ELECTORES WHERE CODCIR = ?1 AND VOTO <> 0 GROUP BY PAIS"
            ") s GROUP BY PAIS COLLATE %1 ORDER BY PAIS COLLATE %1")
            .arg(QLatin1String(platform::kColacion));
    // Grouping and ordering by PAIS use platform::kColacion, so names that the collation holds
    // equal share one row.
    return db_->OpenRecordset(sql, TipoRecordset::Dynaset, {nCodCir});
}
