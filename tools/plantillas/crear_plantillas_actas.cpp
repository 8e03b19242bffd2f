// Builds the record templates into a folder: one per region, election type and record
// button of the heading catalogue, named as the board-records screen asks for them.
// Usage: crear_plantillas_actas <JACTAEPI.tsv> <folder> <stamp file>
#include "DisenoActa.h"
#include "records/PlantillasActa.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace {

// The same set of codes for which IdiomaDeComunidad returns a co-official language, so a template
// marked bilingual always has a second language.
bool Bilingue(int comunidad) { return std::set<int>{4, 9, 11, 13, 14, 17}.count(comunidad) != 0; }

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count exits with code 2; read, folder and write failures exit with code 1.
    if (argc != 4) {
        std::fprintf(stderr, "uso: %s JACTAEPI.tsv carpeta marca\n", argv[0]);
        return 2;
    }
    QFile catalogo(QString::fromLocal8Bit(argv[1]));
    if (!catalogo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "No se puede leer %s\n", argv[1]);
        return 1;
    }
    std::map<std::tuple<int, int, int>, plantillas::DatosPlantilla> plantillas;
    // Empty lines are dropped. The read in Text mode turns \r\n line endings into \n before the
    // split.
    const QStringList lineas = QString::fromUtf8(catalogo.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Starts at 1 so the first line, the header row, is never read as data.
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QStringList c = lineas[i].split(u'\t');
        // Rows with fewer than seven tab-separated columns are skipped.
        if (c.size() < 7) continue;
        const int comunidad = c[0].toInt(), tipo = c[1].toInt(), boton = c[2].toInt();
        // operator[] creates the entry the first time a key appears, so every region, type and
        // button combination in the catalogue gets a template, even if none of its rows supply a
        // heading.
        plantillas::DatosPlantilla& p = plantillas[{comunidad, tipo, boton}];
        p.comunidad = comunidad;
        p.tipo = tipo;
        p.boton = boton;
        p.bilingue = Bilingue(comunidad);
        // A heading is kept only when column 3 is 1 and column 4 trims to "0". emplace keeps the
        // first text for a repeated target name. The name is trimmed but the heading text is kept
        // as read.
        if (c[3].toInt() == 1 && c[4].trimmed() == QLatin1String("0")) p.epigrafes.emplace(c[5].trimmed(), c[6]);
    }
    const QString carpeta = QString::fromLocal8Bit(argv[2]);
    QDir dir(carpeta);
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "No se puede crear %s\n", argv[2]);
        return 1;
    }
    // Old .xlsx files are deleted first, so templates for combinations no longer in the catalogue
    // do not stay in the folder.
    for (const QString& viejo : dir.entryList({QStringLiteral("*.xlsx")}, QDir::Files)) dir.remove(viejo);
    try {
        // The map is ordered by its (region, type, button) key, so templates are written in that
        // order.
        for (const auto& [clave, p] : plantillas) {
            const QString nombre = PlantillasActa::DameNombreXlsx(PlantillasActa::DameNombrePlantilla(
                p.boton, p.bilingue ? QStringLiteral("-BIL") : QString(), p.tipo, p.comunidad));
            plantillas::CrearPlantilla(p, dir.filePath(nombre));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The stamp file is written only after every template succeeded, and it records how many
    // templates were written.
    QFile marca(QString::fromLocal8Bit(argv[3]));
    if (!marca.open(QIODevice::WriteOnly)) return 1;
    marca.write(QByteArray::number(static_cast<qulonglong>(plantillas.size())) + " plantillas\n");
    return 0;
}
