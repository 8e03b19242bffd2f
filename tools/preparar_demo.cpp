// Loads a folder of result files into the election database of a data root, through the
// program's own loader, as a restore does: the demo boards are prepared with it. A table of
// electors abroad by country, when given, fills ELECTORES (one row per elector) and a database
// of voters abroad with the same electors.
//   preparar_demo <raíz de datos> <carpeta de ficheros> [electores.tsv]
// The data root holds Quelmar.Ini and Datos/ESCRUTINIO.MDB; the board's region and province
// are those of the settings file, as after the board's identification. A folder without
// JCONTR.DAT is a board over the whole region: one folder per province, named by its code
// ("04" ... "41"), each loaded as that province's group, and then the region's totals
// (province 99) summed from the provinces' rows.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

namespace {

QString Carpeta(const QString& ruta) { return QDir(ruta).absolutePath() + "/"; }

struct FilaElectores {
    QString codcir, nomcir, pais;
    int censo, solicitados, votos;
};

// Lines "code<TAB>name<TAB>country<TAB>electors<TAB>requested<TAB>voted"; "#" starts a comment.
bool LeerElectores(const QString& fichero, std::vector<FilaElectores>& filas) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    while (!f.atEnd()) {
        const QString linea = QString::fromUtf8(f.readLine()).trimmed();
        if (linea.isEmpty() || linea.startsWith(u'#')) continue;
        const QStringList c = linea.split(u'\t');
        if (c.size() != 6) return false;
        filas.push_back({c[0], c[1], c[2], c[3].toInt(), c[4].toInt(), c[5].toInt()});
    }
    return true;
}

bool CargarElectores(clsBaseDatos& bd, const std::vector<FilaElectores>& filas) {
    if (!bd.CreaTablasCERA()) return false;
    platform::Database& db = *bd.Motor();
    db.BeginTrans();
    for (const FilaElectores& c : filas)
        for (int i = 0; i < c.censo; ++i)
            db.Execute(
                "INSERT INTO ELECTORES (CODCIR, NOMCIR, PAIS, VOTOSOLICITADO, VOTO, AUTONOMICAS) "
                "VALUES (?, ?, ?, ?, ?, -1)",
                {c.codcir, c.nomcir, c.pais, i < c.solicitados ? QStringLiteral("S") : QStringLiteral(""),
                 i < c.votos ? -1 : 0});
    db.CommitTrans();
    return true;
}

// The same electors in a database of voters abroad as the "ACC" kind reaches it (DatosINE/
// VotoCERA.Mdb under the data root), so that the administration's panel has one to work on.
void EscribirFuenteCERA(const QString& ruta, const std::vector<FilaElectores>& filas) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile::remove(ruta);
    auto db = platform::Database::Create(ruta);
    db->ExecuteScript(
        "CREATE TABLE Estados (AdministradorConectado BIT, MesaAbierta BIT, ProcesoIniciado BIT, CargaInicial BIT,"
        " ValidarElector BIT, VerNumeroAsignado BIT, IniciadoEscrutinio BIT, RegCenso INT, RegAlta INT, RegBaja INT,"
        " RegCorreo INT, RegModReclama INT, RegBajaReclama INT);"
        "INSERT INTO Estados VALUES (0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);"
        "CREATE TABLE CIRCUNSCRIPCIONES (CODCIR VARCHAR(8), NOMCIR VARCHAR(80));"
        "CREATE TABLE ELECTORES (PAIS VARCHAR(60), VOTOSOLICITADO VARCHAR(4), CODCIR VARCHAR(8), VOTO BIT,"
        " CONGRESO BIT, SENADO BIT, AUTONOMICAS BIT, LOCALES BIT, PEUROPEO BIT, EQUIPO VARCHAR(20), Fecha VARCHAR(10));"
        "CREATE TABLE VOTANTES (PAIS VARCHAR(60), CODCIR VARCHAR(8));"
        "CREATE TABLE JCANDI (CODPAR INT, ORDCAN INT, NOMBRE VARCHAR(80));"
        "CREATE TABLE JPARTI (CODPAR INT, SIGLAS VARCHAR(50));"
        "CREATE TABLE JMESCO (CODMES VARCHAR(1), VOTTOT INT);"
        "CREATE TABLE JMESPA (CODMES VARCHAR(1), CODPAR INT, VOTPAR INT);");
    db->BeginTrans();
    QStringList circunscripciones;
    for (const FilaElectores& c : filas) {
        if (!circunscripciones.contains(c.codcir)) {
            circunscripciones << c.codcir;
            db->Execute("INSERT INTO CIRCUNSCRIPCIONES VALUES (?, ?)", {c.codcir, c.nomcir});
        }
        for (int i = 0; i < c.censo; ++i) {
            db->Execute(
                "INSERT INTO ELECTORES (PAIS, VOTOSOLICITADO, CODCIR, VOTO, CONGRESO, SENADO, AUTONOMICAS,"
                " LOCALES, PEUROPEO, EQUIPO, Fecha) VALUES (?, ?, ?, ?, 0, 0, 1, 0, 0, '', '')",
                {c.pais, i < c.solicitados ? QStringLiteral("S") : QStringLiteral(""), c.codcir, i < c.votos ? 1 : 0});
            if (i < c.votos) db->Execute("INSERT INTO VOTANTES VALUES (?, ?)", {c.pais, c.codcir});
        }
    }
    db->CommitTrans();
    db->Close();
}

// A share in hundredths of a percent, half away from zero, as the summing stores it.
double Porcentaje(qint64 parte, qint64 base) {
    if (base == 0) return 0;
    const qint64 a = parte < 0 ? -parte : parte, b = base < 0 ? -base : base;
    const qint64 centesimas = (2 * a * 10000 + b) / (2 * b);
    return static_cast<double>((parte < 0) != (base < 0) ? -centesimas : centesimas) / 100.0;
}

// The region's rows (province 99, constituency 0, no comarca) of every election: the sums of the
// provinces' own rows, each candidature under its code at region level (AGRCOM), with the
// percentages of its figures and the region's name.
void SumarRegion(platform::Database& db) {
    auto totales = db.OpenRecordset(
        "SELECT T.TIPELE, T.CODCOM, Sum(T.CENELE) AS CENELE, Sum(T.CERTIF) AS CERTIF, Sum(T.VOTTOT) AS VOTTOT, "
        "Sum(T.ABSTEN) AS ABSTEN, Sum(T.VOTBLA) AS VOTBLA, Sum(T.VOTNUL) AS VOTNUL, Sum(T.VOTCAN) AS VOTCAN, "
        "Sum(T.VOTVAL) AS VOTVAL, Sum(T.CANELE) AS CANELE, (SELECT Max(Trim(C.NOMCOM)) FROM JCONTR C "
        "WHERE C.TIPELE = T.TIPELE AND C.CODCOM = T.CODCOM) AS NOMCOM, (SELECT Count(DISTINCT P.AGRCOM) FROM JTOTPA P "
        "WHERE P.TIPELE = T.TIPELE AND P.CODCOM = T.CODCOM AND P.CODPRO <> 99 AND P.DISELE = 0 AND P.COMARC = 0) "
        "AS NUMCAN FROM JTOTCO T WHERE T.CODPRO <> 99 AND T.DISELE = 0 AND T.COMARC = 0 GROUP BY T.TIPELE, T.CODCOM",
        TipoRecordset::Snapshot);
    for (; !totales->EOF_(); totales->MoveNext()) {
        const auto n = [&](const char* campo) { return totales->Int(campo); };
        const qint64 base = n("CENELE") + n("CERTIF");
        db.Execute(
            "INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, NOMTOT, SWDHON, CENELE, CERTIF, "
            "VOTTOT, ABSTEN, VOTBLA, VOTNUL, VOTCAN, VOTVAL, NUMCAN, CANELE, PVOTOT, PABSTE, PVOBLA, PVONUL) "
            "VALUES (?, ?, 99, 0, 0, 0, ?, 'N', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {n("TIPELE"), n("CODCOM"), totales->Text("NOMCOM"), n("CENELE"), n("CERTIF"), n("VOTTOT"), n("ABSTEN"),
             n("VOTBLA"), n("VOTNUL"), n("VOTCAN"), n("VOTVAL"), n("NUMCAN"), n("CANELE"),
             Porcentaje(n("VOTTOT"), base), Porcentaje(n("ABSTEN"), base), Porcentaje(n("VOTBLA"), n("VOTTOT")),
             Porcentaje(n("VOTNUL"), n("VOTTOT"))});
        auto lineas = db.OpenRecordset(
            "SELECT AGRCOM, Sum(VOTPAR) AS VOTPAR, Sum(CANPAR) AS CANPAR FROM JTOTPA WHERE TIPELE = ? AND CODCOM = ? "
            "AND CODPRO <> 99 AND DISELE = 0 AND COMARC = 0 GROUP BY AGRCOM ORDER BY AGRCOM",
            TipoRecordset::Snapshot, {n("TIPELE"), n("CODCOM")});
        for (; !lineas->EOF_(); lineas->MoveNext()) {
            const qint64 codigo = lineas->Int("AGRCOM");
            db.Execute(
                "INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, ORDCAN, AGRPRO, "
                "AGRCOM, AGREST, VOTPAR, CANPAR, PVOPAR) VALUES (?, ?, 99, 0, 0, 0, ?, ?, 0, ?, ?, 0, ?, ?, ?)",
                {n("TIPELE"), n("CODCOM"), codigo, codigo, codigo, codigo, lineas->Int("VOTPAR"), lineas->Int("CANPAR"),
                 Porcentaje(lineas->Int("VOTPAR"), n("VOTVAL"))});
        }
    }
}

using Cargador = void (*)(int&);
// The loaders in the order of a restore; the error texts and the candidatures are the region's,
// the same file in every province's folder, and are loaded once.
const std::pair<const char*, Cargador> kCargadores[] = {
    {"JCONTR", modCargaDatos::CargarJCONTR}, {"JERROR", modCargaDatos::CargarJERROR},
    {"JNOMMU", modCargaDatos::CargarJNOMMU}, {"JPARTI", modCargaDatos::CargarJPARTI},
    {"JCANDI", modCargaDatos::CargarJCANDI}, {"JMESCO", modCargaDatos::CargarJMESCO},
    {"JMESPA", modCargaDatos::CargarJMESPA}, {"JMUNCO", modCargaDatos::CargarJMUNCO},
    {"JMUNPA", modCargaDatos::CargarJMUNPA}, {"JTOTCO", modCargaDatos::CargarJTOTCO},
    {"JTOTPA", modCargaDatos::CargarJTOTPA}};

// Each province's folder loaded as its group of the board, the loader checking that its files
// are that province's, then the region's rows; one transaction, all or nothing.
bool CargarRegion(clsBaseDatos& bd, const QString& carpeta) {
    std::vector<std::pair<int, QString>> grupos;
    for (const QString& nombre : QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        bool numero = false;
        const int provincia = nombre.toInt(&numero);
        if (numero && provincia > 0 && provincia < 99) grupos.emplace_back(provincia, carpeta + nombre + "/");
    }
    if (grupos.empty()) {
        std::fprintf(stderr, "%s no tiene ficheros de resultados ni carpetas de provincia.\n", qPrintable(carpeta));
        return false;
    }
    if (bd.AbrirTransaccion() != 0) return false;
    const auto deshacer = [&] {
        bd.DeshacerTransaccion();
        return false;
    };
    try {
        for (const char* tabla : {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO", "JMESPA", "JMUNCO",
                                  "JMUNPA", "JTOTCO", "JTOTPA", "JACTA", "JMIEMBROSACTA"})
            bd.Motor()->Execute(QStringLiteral("DELETE FROM ") + tabla);
        bool primero = true;
        for (const auto& [provincia, ruta] : grupos) {
            App().sRutaFicheros = ruta;
            bd.Provincia = provincia;
            if (!modCargaDatos::ComprobarFicherosDat()) {
                const QString& fallo = modCargaDatos::Estado().sFallo;
                std::fprintf(stderr, "%s\n%s\n", qPrintable(Msg(558) + " " + ruta),
                             qPrintable(fallo.isEmpty() ? Msg(559) : fallo));
                return deshacer();
            }
            for (const auto& [tabla, cargar] : kCargadores) {
                if (!primero && (qstrcmp(tabla, "JERROR") == 0 || qstrcmp(tabla, "JPARTI") == 0)) continue;
                int nError = 0;
                cargar(nError);
                if (nError != 0) return deshacer();
            }
            primero = false;
        }
        SumarRegion(*bd.Motor());
    } catch (const platform::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.descripcion()));
        return deshacer();
    }
    return bd.GuardarTransaccion() == 0;
}

// As after a restore: the quotients of every constituency of every province from the loaded
// totals, whose seats stay those of the files.
bool CalcularCocientes(clsBaseDatos& bd) {
    std::vector<std::array<int, 3>> filas;
    Recordset totales;
    if (bd.Consultar("SELECT CODPRO, TIPELE, DISELE FROM JTOTCO WHERE COMARC = 0 AND DISELE <> 0 AND CANELE > 0 "
                     "AND CODPRO <> 99",
                     TipoRecordset::Snapshot, totales) != 0)
        return false;
    for (; !totales->EOF_(); totales->MoveNext())
        filas.push_back({static_cast<int>(totales->Int("CODPRO")), static_cast<int>(totales->Int("TIPELE")),
                         static_cast<int>(totales->Int("DISELE"))});
    totales.reset();
    const int provincia = bd.Provincia;
    bool ok = true;
    for (const auto& [codpro, tipele, disele] : filas) {
        bd.Provincia = codpro;
        ok = ok && bd.CalculaCocientes(tipele, disele);
    }
    bd.Provincia = provincia;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr, "uso: preparar_demo <raíz de datos> <carpeta de ficheros> [electores.tsv]\n");
        return 2;
    }
    EstadoAplicacion& a = App();
    a.bSoloConsulta = false;
    a.nIdioma = 1;
    a.sRutaRaiz = Carpeta(args[1]);
    a.sRutaDatos = a.sRutaRaiz + "Datos/";
    a.sFicheroIni = a.sRutaRaiz + "Quelmar.Ini";
    a.sFicheroBaseDatos = a.sRutaDatos + "ESCRUTINIO.MDB";
    a.sRutaFicheros = Carpeta(args[2]);

    auto bd = std::make_shared<clsBaseDatos>();
    a.oBaseDatos = bd;
    if (bd->AbrirBase(a.sFicheroBaseDatos, false, false) != 0) return 1;
    const bool region = !QFileInfo::exists(a.sRutaFicheros + "JCONTR.DAT");
    if (bd->Provincia == 0) bd->Provincia = bd->ProvinciaINI();
    if (bd->Provincia == 0 && !region) {
        std::fprintf(stderr, "%s no dice la provincia de la junta.\n", qPrintable(a.sFicheroIni));
        return 1;
    }
    if (!(region ? CargarRegion(*bd, a.sRutaFicheros) : modCargaDatos::CargarFicheros())) {
        bd->CerrarBase();
        return 1;
    }
    if (!CalcularCocientes(*bd)) {
        bd->CerrarBase();
        std::fprintf(stderr, "No se han podido calcular los cocientes.\n");
        return 1;
    }
    bool electores = true;
    if (args.size() == 4) {
        try {
            std::vector<FilaElectores> filas;
            electores = LeerElectores(args[3], filas) && CargarElectores(*bd, filas);
            if (electores) EscribirFuenteCERA(a.sRutaRaiz + "DatosINE/VotoCERA.Mdb", filas);
        } catch (const std::exception&) {
            electores = false;
        }
    }
    bd->CerrarBase();
    if (!electores) {
        std::fprintf(stderr, "No se han podido cargar los electores de %s.\n", qPrintable(args[3]));
        return 1;
    }
    std::printf("Cargados los ficheros de %s en %s\n", qPrintable(Carpeta(args[2])), qPrintable(a.sFicheroBaseDatos));
    return 0;
}
