// What the engine's check of the election database costs on a large synthetic province: the
// opening of the database at start (the check of the file, then the opening) and the backup to
// a folder (the check of the open database, then the eleven files written into the backup
// folder and copied), each with the whole check, with the quick check and with none; warm, and
// with the database file's pages first dropped from the system's cache. Prints each time, its
// ratio to the same work without a check, the checks alone, the machine's load, and whether the
// opening with the whole check keeps its goal.
//
//   bench_comprobacion [polling stations] [candidatures]   (default 10000 and 20)
#include "JuntaGenerada.h"
#include "Medir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "administration/CopiaSeguridad.h"
#include "administration/FicherosResultado.h"
#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "generador/GeneradorFicheros.h"
#include "platform/Database.h"
#include "shell/servicios/Globales.h"

using medir::Mejor;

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

    // [operation][cold][mode]; each side by turns, so that a change in the machine's load reaches
    // all of them alike.
    constexpr int kVeces = 5;
    double tiempos[2][2][kModos];
    double soloFichero[2][kModos], soloBase[2][kModos];
    for (auto& o : tiempos)
        for (auto& f : o) std::fill(std::begin(f), std::end(f), 1e300);
    for (auto* t : {soloFichero, soloBase})
        for (int f = 0; f < 2; ++f) std::fill(std::begin(t[f]), std::end(t[f]), 1e300);
    const QString cargaAntes = Carga();
    for (int i = 0; i < kVeces; ++i) {
        for (int frio = 0; frio < 2; ++frio) {
            const auto preparar = [&] {
                if (frio) SoltarDeLaCache(base);
            };
            for (int m = 0; m < kModos; ++m) {
                const Modo modo = static_cast<Modo>(m);
                tiempos[0][frio][m] = std::min(tiempos[0][frio][m], Mejor(1, preparar, [&] { inicio(modo); }));
                tiempos[1][frio][m] = std::min(tiempos[1][frio][m], Mejor(1, preparar, [&] { backup(modo); }));
                soloFichero[frio][m] =
                    std::min(soloFichero[frio][m], Mejor(1, preparar, [&] { comprobarFichero(modo); }));
                soloBase[frio][m] = std::min(soloBase[frio][m], Mejor(1, preparar, [&] { comprobarBase(modo); }));
            }
        }
    }

    std::printf("Base de datos de %.1f MB; carga de la máquina (1, 5, 15 min): %s al empezar, %s al terminar\n",
                QFileInfo(base).size() / 1e6, qPrintable(cargaAntes), qPrintable(Carga()));
    const char* const kOperaciones[2] = {"Apertura al arrancar", "Backup a una carpeta"};
    const char* const kCaches[2] = {"en caliente", "en frío"};
    for (int o = 0; o < 2; ++o) {
        for (int frio = 0; frio < 2; ++frio) {
            std::printf("%s, %s:\n", kOperaciones[o], kCaches[frio]);
            for (int m = 0; m < kModos; ++m) {
                const double t = tiempos[o][frio][m];
                const double sola = (o == 0 ? soloFichero : soloBase)[frio][m];
                std::printf("  %s %8.1f ms", QString::fromUtf8(kNombresModos[m]).leftJustified(20).toUtf8().constData(),
                            t);
                if (m != kSinComprobar)
                    std::printf("   relación %.2fx   (la comprobación sola: %.1f ms)", t / tiempos[o][frio][0], sola);
                std::printf("\n");
            }
        }
    }
    const double apertura = tiempos[0][0][kEntera];
    std::printf(
        "Objetivo: la apertura con la comprobación entera en %.0f ms en caliente en un puesto sin carga: "
        "%.1f ms, %s\n",
        kObjetivoAperturaMs, apertura, apertura <= kObjetivoAperturaMs ? "se cumple" : "NO se cumple");
    std::printf("Todo correcto: %s\n", ok ? "sí" : "NO");
    bd.CerrarBase();
    return ok ? 0 : 1;
}
