// The backup of a large synthetic province to a folder (the eleven files written from the
// database into the backup folder, then copied into the chosen folder, each through a
// temporary file and a rename) against its core: the same writing of the set plus a plain
// copy of the eleven files. Prints both and their ratio, and the two copies alone.
//
//   bench_backup [polling stations] [candidatures]   (default 10000 and 20)
#include "JuntaGenerada.h"
#include "Medir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

    a.sRutaBackup = dir.path() + "/Backup/";
    const QString destino = dir.path() + "/Destino/", plano = dir.path() + "/Plano/";
    for (const QString& c : {a.sRutaBackup, destino, plano}) QDir().mkpath(c);

    const auto copiaBackup = [&] {
        QString fallido;
        ok = modCopiaSeguridad::CopiarConjunto(a.sRutaBackup, destino, &fallido) && ok;
    };
    // The plain copy overwrites files that exist, as the backup's does.
    const auto copiaPlana = [&] {
        for (const QString& s : a.aFicherosDat) {
            QFile::remove(plano + s + ".DAT");
            ok = QFile::copy(a.sRutaBackup + s + ".DAT", plano + s + ".DAT") && ok;
        }
    };
    const auto escritura = [&] {
        a.sRutaFicheros = a.sRutaBackup;
        modFicherosDat::GenerarFicheros(nullptr);
    };
    modFicherosDat::RellenarListaFicheros();
    // Both sides by turns, so that a change in the machine's load reaches both alike.
    constexpr int kVeces = 5;
    double backup = 1e300, base = 1e300, soloCopia = 1e300, soloPlana = 1e300;
    for (int i = 0; i < kVeces; ++i) {
        backup = std::min(backup, Mejor(1, [&] {
                              escritura();
                              copiaBackup();
                          }));
        base = std::min(base, Mejor(1, [&] {
                            escritura();
                            copiaPlana();
                        }));
        soloCopia = std::min(soloCopia, Mejor(1, copiaBackup));
        soloPlana = std::min(soloPlana, Mejor(1, copiaPlana));
    }
    qint64 bytes = 0;
    for (const QString& s : a.aFicherosDat) {
        QFile f(destino + s + ".DAT"), g(a.sRutaBackup + s + ".DAT");
        ok = f.open(QIODevice::ReadOnly) && g.open(QIODevice::ReadOnly) && f.readAll() == g.readAll() && ok;
        bytes += f.size();
    }

    std::printf("Backup a una carpeta (%.1f MB por conjunto):            %8.1f ms\n", bytes / 1e6, backup);
    std::printf("Escritura del conjunto y copia simple de los once:     %8.1f ms   relación %.2fx (objetivo 1.2x)\n",
                base, backup / base);
    std::printf("  de ello, la copia a la carpeta (sincronizada):        %8.1f ms\n", soloCopia);
    std::printf("  frente a la copia simple de los once:                %8.1f ms\n", soloPlana);
    std::printf("Todo correcto: %s\n", ok ? "sí" : "NO");
    bd.CerrarBase();
    return ok ? 0 : 1;
}
