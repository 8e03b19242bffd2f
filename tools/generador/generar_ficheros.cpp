// Writes the eleven result files of a synthetic province into a folder.
//   generar_ficheros <carpeta> [mesas] [candidaturas]
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

#include "GeneradorFicheros.h"

// Only the folder is required; a non-numeric mesas or candidaturas reads as 0. Usage errors exit
// with 2, generation or write errors with 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: generar_ficheros <carpeta> [mesas] [candidaturas]\n");
        return 2;
    }
    generador::ProvinciaSintetica p;
    if (args.size() > 2) p.mesas = args[2].toInt();
    if (args.size() > 3) p.candidaturas = args[3].toInt();
    try {
        // Creates the folder and any missing parents first, then prints each table with its record
        // count in name order.
        QDir().mkpath(args[1]);
        for (const auto& [tabla, n] : generador::GenerarProvincia(args[1], p))
            std::printf("%s.DAT %d\n", qPrintable(tabla), n);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
