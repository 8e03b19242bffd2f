// Loads a folder of result files into the election database of a data root, through the
// program's own loader, as a restore does: the demo board is prepared with it. A table of
// electors abroad by country, when given, fills ELECTORES (one row per elector) and a database
// of voters abroad with the same electors.
//   preparar_demo <raíz de datos> <carpeta de ficheros> [electores.tsv]
// The data root holds Quelmar.Ini and Datos/ESCRUTINIO.MDB; the board's region and province
// are those of the settings file, as after the board's identification.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <vector>

#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "shell/servicios/Globales.h"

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
    if (bd->Provincia == 0) bd->Provincia = bd->ProvinciaINI();
    if (bd->Provincia == 0) {
        std::fprintf(stderr, "%s no dice la provincia de la junta.\n", qPrintable(a.sFicheroIni));
        return 1;
    }
    if (!modCargaDatos::CargarFicheros()) {
        bd->CerrarBase();
        return 1;
    }
    // As after a restore: the quotients of every constituency from the loaded totals, whose
    // seats stay those of the files.
    Recordset totales;
    bool ok = bd->Consultar("SELECT TIPELE, DISELE FROM JTOTCO WHERE COMARC = 0 AND DISELE <> 0 AND CANELE > 0",
                            TipoRecordset::Snapshot, totales) == 0;
    for (; ok && !totales->EOF_(); totales->MoveNext())
        ok = bd->CalculaCocientes(static_cast<int>(totales->Int("TIPELE")), static_cast<int>(totales->Int("DISELE")));
    totales.reset();
    if (!ok) {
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
    std::printf("Cargados los ficheros de %s en %s\n", qPrintable(a.sRutaFicheros), qPrintable(a.sFicheroBaseDatos));
    return 0;
}
