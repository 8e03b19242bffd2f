// The restore of a large synthetic province from a folder (emptying, check, load, quotients
// and board-record rows in one transaction, compaction, reopening and the working selection)
// against its core: the plain load of the same files plus a compaction. Prints both and
// their ratio.
//
//   bench_restaurar [polling stations] [candidatures]   (default 10000 and 20)
#include "JuntaGenerada.h"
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
    const generador::ProvinciaSintetica p = medir::ProvinciaPedida(argc, argv);

    QTemporaryDir dir;
    const QString conjunto = medir::PrepararJunta(dir, p);
    if (conjunto.isEmpty()) return 1;
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;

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
