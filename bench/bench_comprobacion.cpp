// What the engine's check of the election database costs on a large synthetic province: the
// opening of the database at start (the check of the file, then the opening) and the backup to
// a folder (the check of the open database, then the eleven files written into the backup
// folder and copied), each with the whole check, with the quick check and with none; warm, and
// with the database file's pages first dropped from the system's cache. Each round runs every
// operation in every mode in turn, and what a check adds to the same work without it, and the
// ratio, are that round's. Prints the median of the rounds beside their range for each time,
// what the check adds, the backup's ratios and the checks alone, the machine's load, and
// whether the opening with the whole check keeps its goal.
//
//   bench_comprobacion [polling stations] [candidatures]   (default 10000 and 20)
#include "JuntaGenerada.h"
#include "Medir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "administration/CopiaSeguridad.h"
#include "administration/FicherosResultado.h"
#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "generador/GeneradorFicheros.h"
#include "platform/Database.h"
#include "shell/servicios/Globales.h"

using medir::Rondas;

namespace {

// The goal: the start of a 10,000-station board stays under one second.
constexpr double kObjetivoAperturaMs = 600;

enum Modo { kSinComprobar, kRapida, kEntera, kModos };
const char* const kNombresModos[kModos] = {"sin comprobación", "comprobación rápida", "comprobación entera"};

// The file's pages out of the system's cache, so that the next read comes from the disk.
void SoltarDeLaCache(const QString& fichero) {
    const int fd = ::open(QFile::encodeName(fichero).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

QString Carga() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QStringLiteral("?");
}

}  // namespace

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

    // The check as each place makes it: of the file, on a connection of its own, at start; of the
    // open database before a backup.
    const auto comprobarFichero = [&](Modo m) {
        if (m != kSinComprobar) ok = platform::Database::ComprobarFichero(base, m == kEntera) == "ok" && ok;
    };
    const auto comprobarBase = [&](Modo m) {
        if (m != kSinComprobar) ok = bd.Motor()->Comprobar(m == kEntera) == "ok" && ok;
    };
    const auto inicio = [&](Modo m) {
        comprobarFichero(m);
        bd.CerrarBase();
        ok = bd.AbrirBase(base, false, false) == 0 && ok;
    };

    a.sRutaBackup = dir.path() + "/Backup/";
    const QString destino = dir.path() + "/Destino/";
    for (const QString& c : {a.sRutaBackup, destino}) QDir().mkpath(c);
    modFicherosDat::RellenarListaFicheros();
    const auto backup = [&](Modo m) {
        comprobarBase(m);
        a.sRutaFicheros = a.sRutaBackup;
        modFicherosDat::GenerarFicheros(nullptr);
        QString fallido;
        ok = modCopiaSeguridad::CopiarConjunto(a.sRutaBackup, destino, &fallido) && ok;
    };

    // Before a backup or a check of the open database, the database reopened (not timed), as the
    // opening leaves it: each mode starts from the same connection whatever ran before it.
    const auto reabrir = [&] {
        bd.CerrarBase();
        ok = bd.AbrirBase(base, false, false) == 0 && ok;
    };
    enum Medida { kApertura, kBackup, kSoloFichero, kSoloBase, kMedidas };
    const auto medida = [&](int o, Modo m) {
        switch (o) {
            case kApertura: inicio(m); break;
            case kBackup: backup(m); break;
            case kSoloFichero: comprobarFichero(m); break;
            default: comprobarBase(m); break;
        }
    };

    // In each round every measure runs its modes one after another, the first mode moving on by
    // one from round to round: a ratio is taken between runs side by side, under the same load,
    // and no mode always runs first.
    constexpr int kRondas = 9;
    std::vector<double> tiempos[kMedidas][2][kModos];  // [measure][cold][mode], one value per round
    // [operation][cold][mode]: what the check adds to the same work without it, and the ratio.
    std::vector<double> anadidos[2][2][kModos], relaciones[2][2][kModos];
    const QString cargaAntes = Carga();
    for (int r = 0; r < kRondas; ++r) {
        for (int frio = 0; frio < 2; ++frio) {
            for (int o = 0; o < kMedidas; ++o) {
                double t[kModos] = {};
                for (int k = 0; k < kModos; ++k) {
                    const Modo m = static_cast<Modo>((r + k) % kModos);
                    if (o >= kSoloFichero && m == kSinComprobar) continue;
                    if (o == kBackup || o == kSoloBase) reabrir();
                    if (frio) SoltarDeLaCache(base);
                    t[m] = medir::Milisegundos([&] { medida(o, m); });
                    tiempos[o][frio][m].push_back(t[m]);
                }
                if (o < kSoloFichero)
                    for (int m = kRapida; m < kModos; ++m) {
                        anadidos[o][frio][m].push_back(t[m] - t[kSinComprobar]);
                        relaciones[o][frio][m].push_back(t[m] / t[kSinComprobar]);
                    }
            }
        }
    }

    std::printf("Base de datos de %.1f MB; carga de la máquina (1, 5, 15 min): %s al empezar, %s al terminar\n",
                QFileInfo(base).size() / 1e6, qPrintable(cargaAntes), qPrintable(Carga()));
    std::printf("Mediana de %d rondas (mínimo–máximo):\n", kRondas);
    const char* const kOperaciones[2] = {"Apertura al arrancar", "Backup a una carpeta"};
    const char* const kCaches[2] = {"en caliente", "en frío"};
    for (int o = 0; o < 2; ++o) {
        for (int frio = 0; frio < 2; ++frio) {
            std::printf("%s, %s:\n", kOperaciones[o], kCaches[frio]);
            for (int m = 0; m < kModos; ++m) {
                const Rondas t = medir::Resumir(tiempos[o][frio][m]);
                std::printf("  %s %7.1f ms (%.1f–%.1f)",
                            QString::fromUtf8(kNombresModos[m]).leftJustified(20).toUtf8().constData(), t.mediana,
                            t.minimo, t.maximo);
                if (m != kSinComprobar) {
                    const Rondas mas = medir::Resumir(anadidos[o][frio][m]);
                    std::printf("   añade %.1f ms (%.1f–%.1f)", mas.mediana, mas.minimo, mas.maximo);
                    // The opening without a check takes about a millisecond: a ratio to it says nothing.
                    if (o == kBackup) {
                        const Rondas rel = medir::Resumir(relaciones[o][frio][m]);
                        std::printf("   relación %.2fx (%.2f–%.2fx)", rel.mediana, rel.minimo, rel.maximo);
                    }
                    const Rondas sola = medir::Resumir(tiempos[o == 0 ? kSoloFichero : kSoloBase][frio][m]);
                    std::printf("   la comprobación sola: %.1f ms (%.1f–%.1f)", sola.mediana, sola.minimo, sola.maximo);
                }
                std::printf("\n");
            }
        }
    }
    const double apertura = medir::Resumir(tiempos[kApertura][0][kEntera]).mediana;
    std::printf(
        "Objetivo: la apertura con la comprobación entera en %.0f ms en caliente en un puesto sin carga: "
        "%.1f ms, %s\n",
        kObjetivoAperturaMs, apertura, apertura <= kObjetivoAperturaMs ? "se cumple" : "NO se cumple");
    std::printf("Todo correcto: %s\n", ok ? "sí" : "NO");
    bd.CerrarBase();
    return ok ? 0 : 1;
}
