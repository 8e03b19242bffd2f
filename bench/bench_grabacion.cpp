// Saving polling stations from the results screen on a large synthetic province: each save
// is the click of the save button with one census figure changed (confirmation, validation,
// trace line, the store in its transaction, the reload of the station and the success
// dialog, both answered at once). Prints the median and the 99th percentile of the saves,
// and of the store alone (clsBaseDatos::ModificarMesa) over the same stations.
//
//   QT_QPA_PLATFORM=offscreen bench_grabacion [polling stations] [saves]   (default 10000 and 1000)
#include "JuntaGenerada.h"
#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "generador/GeneradorFicheros.h"
#include "platform/Database.h"
#include "results/frmEscAutonomicas.h"
#include "shell/servicios/Filtros.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Globales.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Every message is answered with Aceptar at once.
class DialogoAceptar : public IDialogoMensaje {
public:
    void Mostrar() override { App().nMsgRespuesta = 1; }
};

// Median and 99th percentile (nearest rank) of the times, in milliseconds.
void Imprimir(const char* que, std::vector<double> ms, double objetivo) {
    std::sort(ms.begin(), ms.end());
    const auto rango = [&](double p) {
        const size_t k = static_cast<size_t>(std::max(1.0, std::ceil(p * static_cast<double>(ms.size()))));
        return ms[std::min(k, ms.size()) - 1];
    };
    std::printf("%-44s mediana %7.2f ms   p99 %7.2f ms", que, rango(0.5), rango(0.99));
    if (objetivo > 0) std::printf("   (objetivo p99 %.0f ms: %s)", objetivo, rango(0.99) <= objetivo ? "sí" : "NO");
    std::printf("\n");
}

double Milisegundos(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    generador::ProvinciaSintetica p;
    p.mesas = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    p.candidaturas = 20;
    p.circunscripciones = 3;
    const int grabaciones = std::min(argc > 2 ? std::max(1, atoi(argv[2])) : 1000, p.mesas);

    // The data root: the settings file and Datos/ESCRUTINIO.MDB with the province loaded.
    QTemporaryDir dir;
    const QString raiz = dir.path() + "/";
    // Provisional data without automatic validation or printing: the save asks and stores only.
    if (!medir::PrepararRaiz(raiz, p, [](clsBaseDatos& bd) {
            bd.Motor()->Execute("UPDATE JCONTR SET TIPDAT = 'P', INDVAL = 'N', INDIMP = 'N'");
        }))
        return 1;
    qputenv("ESCRUTINIO_UNIDAD_J", (raiz + "sin-J").toLocal8Bit());
    modPrincipal::FijarCarpetaAplicacion(raiz);
    modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
    App().dialogoMensaje = std::make_shared<DialogoAceptar>();
    modPrincipal::Main(false);  // no screen registered: the globals only
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;

    // The stations to save, spread over the whole province (every constituency).
    struct Mesa {
        int disele, codmun, fila;
    };
    std::vector<Mesa> mesas;
    {
        auto rs = bd.Motor()->OpenRecordset(
            "SELECT DISELE, CODMUN, (SELECT Count(*) FROM JMESCO m WHERE m.TIPELE = t.TIPELE AND m.CODPRO = t.CODPRO"
            " AND m.CODMUN = t.CODMUN AND (m.DISMUN < t.DISMUN OR (m.DISMUN = t.DISMUN AND (m.CODSEC < t.CODSEC OR"
            " (m.CODSEC = t.CODSEC AND m.CODMES <= t.CODMES))))) AS FILA FROM JMESCO t ORDER BY DISELE, CODMUN, FILA",
            platform::TipoRecordset::ForwardOnly);
        std::vector<Mesa> todas;
        for (; !rs->EOF_(); rs->MoveNext())
            todas.push_back({static_cast<int>(rs->Int("DISELE")), static_cast<int>(rs->Int("CODMUN")),
                             static_cast<int>(rs->Int("FILA"))});
        for (int i = 0; i < grabaciones; ++i)
            mesas.push_back(todas[static_cast<size_t>(i) * todas.size() / static_cast<size_t>(grabaciones)]);
    }

    std::vector<double> tiempos, tiemposBase, tiemposTraza, tiemposRecarga;
    int fallos = 0;
    std::unique_ptr<frmEscAutonomicas> f;
    int disele = -1;
    for (const Mesa& m : mesas) {
        if (m.disele != disele) {
            // The screen opens on each constituency as a user's choice of it would.
            disele = m.disele;
            a.nDisEleSel = disele;
            a.nCodMunSel = 0;
            f = std::make_unique<frmEscAutonomicas>();
            f->show();
        }
        for (int i = 0; i < f->lstMunicipios->count(); ++i)
            if (f->lstMunicipios->item(i)->data(Qt::UserRole).toInt() == m.codmun) f->lstMunicipios->setCurrentRow(i);
        f->lstMesas->setCurrentRow(m.fila);
        // The event loop runs between the user's actions: without it the posted events pile up
        // and every widget deleted scans the whole queue.
        QCoreApplication::processEvents();
        if (f->nNivel != 0) {
            ++fallos;
            continue;
        }
        QLineEdit* censo = f->txtDatosComunes[0];
        censo->setText(QString::number(f->aDatosComunes[0].nValor + 1));

        QElapsedTimer t;
        t.start();
        f->cmdModificar->click();
        tiempos.push_back(Milisegundos(t));
        if (f->HayCifrasSinGrabar()) ++fallos;
        QCoreApplication::processEvents();

        // Its parts: one trace line, and the reload of the station.
        t.restart();
        bd.InsertaLog(QStringLiteral("Prueba de rendimiento"));
        tiemposTraza.push_back(Milisegundos(t));
        t.restart();
        f->RefrescarNivel(0);
        tiemposRecarga.push_back(Milisegundos(t));
        QCoreApplication::processEvents();

        // The store alone, on the same station: its figures back as they were.
        std::vector<int> valores;
        for (const DatoComun& d : f->aDatosComunes) valores.push_back(d.nValor);
        valores[0] -= 1;
        std::vector<int> candidaturas, votos;
        for (const Candidatura& c : f->aCandidaturas) {
            candidaturas.push_back(c.nOrdPre);
            votos.push_back(c.nVotos);
        }
        const QString clave = f->lstMesas->currentItem()->text();
        QString sFecha, sHora;
        t.restart();
        const bool ok = bd.ModificarMesa(p.tipele, disele, m.codmun, modFunciones::DameDistritoMesa(clave),
                                         modFunciones::DameSeccionMesa(clave), modFunciones::DameLetraMesa(clave),
                                         valores, candidaturas, votos, 0, sFecha, sHora, QStringLiteral("M"));
        tiemposBase.push_back(Milisegundos(t));
        if (!ok) ++fallos;
    }
    f.reset();

    std::printf("Provincia generada: %d mesas x %d candidaturas, %d circunscripciones; %zu mesas grabadas\n", p.mesas,
                p.candidaturas, p.circunscripciones, tiempos.size());
    // The goal holds on a busy machine: measured while the project's own build runs with one
    // job per core beside it.
    std::printf("Objetivo medido con la compilación del proyecto en marcha, un trabajo por núcleo\n");
    Imprimir("Grabar una mesa desde la pantalla:", tiempos, 20);
    Imprimir("Solo ModificarMesa (su transacción):", tiemposBase, 0);
    Imprimir("Solo una línea de traza (InsertaLog):", tiemposTraza, 0);
    Imprimir("Solo la recarga de la mesa (RefrescarNivel):", tiemposRecarga, 0);
    std::printf("Trazas escritas: %lld; fallos: %d\n",
                static_cast<long long>(
                    bd.Motor()->Scalar("SELECT Count(*) FROM LOG_SISTEMA WHERE TRAZA LIKE '%Mesa:%'").toLongLong()),
                fallos);
    bd.CerrarBase();
    return fallos == 0 ? 0 : 1;
}
