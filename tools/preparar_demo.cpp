// Loads a folder of result files into the election database of a data root, through the
// program's own loader, as a restore does: the demo board is prepared with it. A table of
// electors abroad by country, when given, fills ELECTORES (one row per elector).
//   preparar_demo <raíz de datos> <carpeta de ficheros> [electores.tsv]
// The data root holds Quelmar.Ini and Datos/ESCRUTINIO.MDB; the board's region and province
// are those of the settings file, as after the board's identification.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "shell/servicios/Globales.h"

namespace {

QString Carpeta(const QString& ruta) { return QDir(ruta).absolutePath() + "/"; }

// Lines "code<TAB>name<TAB>country<TAB>electors<TAB>requested<TAB>voted"; "#" starts a comment.
bool CargarElectores(clsBaseDatos& bd, const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    if (!bd.CreaTablasCERA()) return false;
    platform::Database& db = *bd.Motor();
    db.BeginTrans();
    while (!f.atEnd()) {
        const QString linea = QString::fromUtf8(f.readLine()).trimmed();
        if (linea.isEmpty() || linea.startsWith(u'#')) continue;
        const QStringList c = linea.split(u'\t');
        if (c.size() != 6) {
            db.Rollback();
            return false;
        }
        const int censo = c[3].toInt(), solicitados = c[4].toInt(), votos = c[5].toInt();
        for (int i = 0; i < censo; ++i)
            db.Execute(
                "INSERT INTO ELECTORES (CODCIR, NOMCIR, PAIS, VOTOSOLICITADO, VOTO, AUTONOMICAS) "
                "VALUES (?, ?, ?, ?, ?, -1)",
                {c[0], c[1], c[2], i < solicitados ? QStringLiteral("S") : QStringLiteral(""), i < votos ? -1 : 0});
    }
    db.CommitTrans();
    return true;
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
            electores = CargarElectores(*bd, args[3]);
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
