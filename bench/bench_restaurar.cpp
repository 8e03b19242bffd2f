// The restore of a large synthetic province from a folder (emptying, check, load, quotients
// and board-record rows in one transaction, compaction, reopening and the working selection)
// against its core: the plain load of the same files plus a compaction. Prints both and
// their ratio.
//
//   bench_restaurar [polling stations] [candidatures]   (default 10000 and 20)
#include "Medir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "administration/FicherosResultado.h"
#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "generador/GeneradorFicheros.h"
#include "shell/servicios/Globales.h"

using medir::Mejor;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    generador::ProvinciaSintetica p;
    p.mesas = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    p.candidaturas = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    p.circunscripciones = 3;

    QTemporaryDir dir;
    const QString conjunto = dir.path() + "/conjunto/";
    QDir().mkpath(conjunto);
    generador::GenerarProvincia(conjunto, p);
    std::printf("Provincia generada: %d mesas x %d candidaturas\n", p.mesas, p.candidaturas);

    EstadoAplicacion& a = App();
    a.sFicheroBaseDatos = dir.path() + "/ESCRUTINIO.MDB";
    if (!QFile::copy(QStringLiteral(ESCRUTINIO_PLANTILLA), a.sFicheroBaseDatos)) {
        std::fprintf(stderr, "No se puede copiar la base vacía %s\n", ESCRUTINIO_PLANTILLA);
        return 1;
    }
    QFile::setPermissions(a.sFicheroBaseDatos, QFile::permissions(a.sFicheroBaseDatos) | QFileDevice::WriteOwner);
    a.sFicheroIni = dir.path() + "/Quelmar.Ini";
    QFile ini(a.sFicheroIni);
    if (!ini.open(QIODevice::WriteOnly)) return 1;
    ini.write(
        QStringLiteral("[COMUNIDAD]\r\nActual=%1\r\n[CIRCUNSCRIPCION]\r\nActual=%2\r\n[PROVINCIAS]\r\n%2={ACC}\r\n")
            .arg(p.comunidad)
            .arg(p.provincia)
            .toLatin1());
    ini.close();
    a.terminar = [](int codigo) {
        std::fprintf(stderr, "El programa terminaría (%d)\n", codigo);
        std::exit(1);
    };
    a.oBaseDatos = std::make_shared<clsBaseDatos>();
    clsBaseDatos& bd = *a.oBaseDatos;
    if (bd.AbrirBase(a.sFicheroBaseDatos, false, false) != 0) return 1;
    bd.Provincia = p.provincia;
    a.sRutaFicheros = conjunto;

    constexpr int kVeces = 3;
    bool ok = true;
    const double restauracion = Mejor(kVeces, [&] {
        ok = !modFicherosDat::FaltanFicheros(conjunto) && ok;
        modFicherosDat::CargarDatosDesdeFicheros(nullptr);
    });
    const qint64 cocientes = bd.Motor()->Scalar(QStringLiteral("SELECT COUNT(*) FROM JCOCIEN")).toLongLong();
    ok = ok && cocientes > 0 && a.nTipEleSel == p.tipele;

    const double base = Mejor(kVeces, [&] {
        ok = modCargaDatos::CargarFicheros() && ok;
        bd.CerrarBase();
        bd.CompactarBaseDatos(a.sFicheroBaseDatos);
        ok = bd.AbrirBase(a.sFicheroBaseDatos, false, false) == 0 && ok;
    });

    std::printf("Restauración desde una carpeta (%lld cocientes):        %8.1f ms\n", static_cast<long long>(cocientes),
                restauracion);
    std::printf("Carga de los once ficheros y compactación:             %8.1f ms   relación %.2fx (objetivo 1.5x)\n",
                base, restauracion / base);
    std::printf("Todo correcto: %s\n", ok ? "sí" : "NO");
    bd.CerrarBase();
    return ok ? 0 : 1;
}
