// What the engine's quick check of the election database costs on a large synthetic province:
// the opening of the database at start with the check of the file before it and without, and
// the backup to a folder (the eleven files written into the backup folder, then copied) with
// the check of the open database before it and without. Prints each pair and its ratio, and
// the checks alone.
//
//   bench_comprobacion [polling stations] [candidatures]   (default 10000 and 20)
#include "JuntaGenerada.h"
#include "Medir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "administration/CopiaSeguridad.h"
#include "administration/FicherosResultado.h"
#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "generador/GeneradorFicheros.h"
#include "shell/servicios/Globales.h"

using medir::Mejor;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const generador::ProvinciaSintetica p = medir::ProvinciaPedida(argc, argv);

    QTemporaryDir dir;
    const QString conjunto = medir::PrepararJunta(dir, p);
    if (conjunto.isEmpty()) return 1;
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    bool ok = modCargaDatos::CargarFicheros();
    const QString base = a.sFicheroBaseDatos;

    // The start: the file checked (a connection of its own), then opened as the program opens it.
    const auto abrir = [&] {
        bd.CerrarBase();
        ok = bd.AbrirBase(base, false, false) == 0 && ok;
    };
    const auto comprobarFichero = [&] { ok = clsBaseDatos::ComprobarFichero(base).isEmpty() && ok; };

    a.sRutaBackup = dir.path() + "/Backup/";
    const QString destino = dir.path() + "/Destino/";
    for (const QString& c : {a.sRutaBackup, destino}) QDir().mkpath(c);
    modFicherosDat::RellenarListaFicheros();
    const auto backup = [&] {
        a.sRutaFicheros = a.sRutaBackup;
        modFicherosDat::GenerarFicheros(nullptr);
        QString fallido;
        ok = modCopiaSeguridad::CopiarConjunto(a.sRutaBackup, destino, &fallido) && ok;
    };
    const auto comprobarBase = [&] { ok = bd.ComprobarBase().isEmpty() && ok; };

    // Each side by turns, so that a change in the machine's load reaches both alike.
    constexpr int kVeces = 5;
    double inicio = 1e300, inicioComprobado = 1e300, copia = 1e300, copiaComprobada = 1e300;
    double soloFichero = 1e300, soloBase = 1e300;
    for (int i = 0; i < kVeces; ++i) {
        inicio = std::min(inicio, Mejor(1, abrir));
        inicioComprobado = std::min(inicioComprobado, Mejor(1, [&] {
                                        comprobarFichero();
                                        abrir();
                                    }));
        copia = std::min(copia, Mejor(1, backup));
        copiaComprobada = std::min(copiaComprobada, Mejor(1, [&] {
                                       comprobarBase();
                                       backup();
                                   }));
        soloFichero = std::min(soloFichero, Mejor(1, comprobarFichero));
        soloBase = std::min(soloBase, Mejor(1, comprobarBase));
    }

    std::printf("Base de datos de %.1f MB\n", QFileInfo(base).size() / 1e6);
    std::printf("Apertura al arrancar, sin comprobación:                %8.1f ms\n", inicio);
    std::printf("Apertura al arrancar, con comprobación del fichero:    %8.1f ms   relación %.2fx\n", inicioComprobado,
                inicioComprobado / inicio);
    std::printf("  de ello, la comprobación del fichero sola:           %8.1f ms\n", soloFichero);
    std::printf("Backup a una carpeta, sin comprobación:                %8.1f ms\n", copia);
    std::printf("Backup a una carpeta, con comprobación de la base:     %8.1f ms   relación %.2fx\n", copiaComprobada,
                copiaComprobada / copia);
    std::printf("  de ello, la comprobación de la base abierta sola:    %8.1f ms\n", soloBase);
    std::printf("Todo correcto: %s\n", ok ? "sí" : "NO");
    bd.CerrarBase();
    return ok ? 0 : 1;
}
