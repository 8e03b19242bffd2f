// The trace viewer filled with 250,000 trace lines, against reading the same rows through the
// engine layer. Prints both times and their ratio.
//   QT_QPA_PLATFORM=offscreen bench_traza [lines]
#include "Medir.h"
#include "administration/RejillaTraza.h"
#include "administration/frmVerTraza.h"
#include "database/clsBaseDatos.h"
#include "shell/servicios/Globales.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using medir::Mejor;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Defaults to 250,000 lines; the argument has no lower bound.
    const int lineas = argc > 1 ? std::atoi(argv[1]) : 250000;
    QTemporaryDir dir;
    const QString ruta = dir.path() + "/ESCRUTINIO.MDB";
    if (!QFile::copy(QStringLiteral(ESCRUTINIO_PLANTILLA), ruta)) return 1;
    {
        // One recursive query inside a single transaction writes the lines. The day is 1 + i % 28,
        // the hour i % 24 and the minute i % 60. This connection closes at the end of the block,
        // before clsBaseDatos opens the file.
        auto db = platform::Database::Open(ruta, false, false);
        db->ExecuteScript(QStringLiteral("BEGIN;"
                                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
                          QString::number(lineas) +
                          QStringLiteral(") "
                                         "INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) "
                                         "SELECT 'PUESTO01', printf('%02d/03/2019', 1 + i % 28), "
                                         "printf('%02d:%02d', i % 24, i % 60), "
                                         "'Modificada la mesa ' || i || ' del municipio 41091: votos a la "
                                         "candidatura 7 de 120 a 121.' FROM n;"
                                         "COMMIT;"));
    }
    App().bSoloConsulta = true;
    App().sFicheroIni = dir.path() + "/Quelmar.Ini";
    auto bd = std::make_shared<clsBaseDatos>();
    App().oBaseDatos = bd;
    if (bd->AbrirBase(ruta, false, false) != 0) return 1;

    // The viewer is shown and pending events are handled before timing, and the printed line count
    // is the grid's rows less one, taken then.
    frmVerTraza visor;
    visor.show();
    QApplication::processEvents();
    const int filas = visor.fGridMesas->Filas() - 1;

    // Processing events inside the timed part counts the work the fill leaves queued for the event
    // loop.
    const double tVisor = Mejor(3, [&] {
        visor.RellenaGrid();
        QApplication::processEvents();
    });
    const double tLectura = Mejor(3, [&] {
        auto rs = bd->Motor()->OpenRecordset(
            QStringLiteral("SELECT * FROM LOG_SISTEMA ORDER BY CONTADOR DESC, fecha_orden(FECHA) DESC, HORA DESC"),
            platform::TipoRecordset::ForwardOnly);
        qsizetype n = 0;
        // The lengths of fields 2 to 4 are added up, so every row's text is actually fetched and
        // converted.
        for (; !rs->EOF_(); rs->MoveNext())
            n += rs->Field(2).toString().size() + rs->Field(3).toString().size() + rs->Field(4).toString().size();
        if (n == 0) std::printf("no rows\n");
    });
    std::printf("%d lines: viewer fill %.1f ms, engine read %.1f ms, ratio %.2f\n", filas, tVisor, tLectura,
                tVisor / tLectura);
    return 0;
}
