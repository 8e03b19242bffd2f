// The recomputation of every total and seat from the administration screen, on a generated
// province with a municipal election beside the regional one, against the plain SQL aggregate
// over the same polling-station rows. The click closes, compacts and reopens the file twice
// (after the regional election and at the end); those compactions are timed inside the same
// click and left out. Each round takes the click and the aggregate beside it, and the ratio is
// that round's: the median of the rounds is printed beside their range.
//
//   QT_QPA_PLATFORM=offscreen bench_actualizar [polling stations]   (default 10000: 20 candidatures, 3 constituencies)
#include "JuntaGenerada.h"
#include "Medir.h"
#include "administration/frmAdministracion.h"
#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "generador/GeneradorFicheros.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Progreso.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/stat.h>

using medir::Rondas;

namespace {

class DialogoAceptar : public IDialogoMensaje {
public:
    void Mostrar() override { App().nMsgRespuesta = 1; }
};

// Every station, municipality and totals row of both elections, summed by the engine in
// grouped queries and read through.
qint64 AgregadoSql(platform::Database& db, int provincia) {
    qint64 control = 0;
    auto rs = db.OpenRecordset(
        "SELECT TIPELE, CODMUN, ORDPRE, Max(CODPAR), Max(ORDCAN), Sum(VOTPAR) FROM JMESPA "
        "WHERE CODPRO = ? GROUP BY TIPELE, CODMUN, ORDPRE",
        platform::TipoRecordset::ForwardOnly, {provincia});
    for (; !rs->EOF_(); rs->MoveNext()) control += rs->Field(5).toLongLong();
    rs = db.OpenRecordset(
        "SELECT TIPELE, CODMUN, Sum(CENELE), Sum(CERTIF), Sum(VOTTOT), Sum(VOTBLA), Sum(VOTNUL) FROM JMESCO "
        "WHERE CODPRO = ? GROUP BY TIPELE, CODMUN",
        platform::TipoRecordset::ForwardOnly, {provincia});
    for (; !rs->EOF_(); rs->MoveNext()) control += rs->Field(4).toLongLong();
    return control;
}

// The click's progress window, which times its compactions: each runs between a yield and the
// window's closing, with no other call between, and replaces the database file (the compacted
// copy is renamed over it). Only such stretches count, so that nothing else of the click does.
class ProgresoCronometrado : public IProgreso {
public:
    explicit ProgresoCronometrado(const QString& fichero) : fichero_(QFile::encodeName(fichero)) {}

    // Before each click.
    void Empezar() {
        compactacionesMs = 0;
        compactaciones = 0;
        desde_ = -1;
        reloj_.start();
    }

    void Abrir() override { desde_ = -1; }
    void Cerrar() override {
        if (desde_ >= 0 && Inodo() != inodo_) {
            compactacionesMs += static_cast<double>(reloj_.nsecsElapsed() - desde_) / 1e6;
            ++compactaciones;
        }
        desde_ = -1;
    }
    bool Abierta() const override { return true; }
    void Titulo(const QString&) override { desde_ = -1; }
    void Proceso(const QString&) override { desde_ = -1; }
    void Paso(const QString&) override { desde_ = -1; }
    void Elemento(const QString&) override { desde_ = -1; }
    void Barra(int, int) override { desde_ = -1; }
    void Porcentaje(int, const QString&) override { desde_ = -1; }
    void Ceder() override {
        inodo_ = Inodo();
        desde_ = reloj_.nsecsElapsed();
    }

    double compactacionesMs = 0;
    int compactaciones = 0;

private:
    ino_t Inodo() const {
        struct stat st {};
        return ::stat(fichero_.constData(), &st) == 0 ? st.st_ino : 0;
    }

    QByteArray fichero_;
    QElapsedTimer reloj_;
    qint64 desde_ = -1;
    ino_t inodo_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    generador::ProvinciaSintetica p;
    p.mesas = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    p.candidaturas = 20;
    p.circunscripciones = 3;

    QTemporaryDir dir;
    const QString raiz = dir.path() + "/";
    // The municipal election: the same stations and municipalities, quotients everywhere.
    const bool preparada = medir::PrepararRaiz(raiz, p, [&p](clsBaseDatos& bd) {
        platform::Database& db = *bd.Motor();
        db.BeginTrans();
        for (const char* t : {"JCONTR", "JMESCO", "JMESPA", "JMUNCO", "JMUNPA"}) {
            db.Execute(QString("CREATE TEMP TABLE C AS SELECT * FROM %1 WHERE TIPELE = %2").arg(t).arg(p.tipele));
            db.Execute("UPDATE C SET TIPELE = 4");
            db.Execute(QString("INSERT INTO %1 SELECT * FROM C").arg(t));
            db.Execute("DROP TABLE C");
        }
        db.Execute("UPDATE JCONTR SET INDHON = 'S', TIPDAT = 'D', INDVAL = 'N', INDIMP = 'N'");
        db.Execute("UPDATE JMUNCO SET CANELE = 17 WHERE TIPELE = 4");
        db.Execute("UPDATE JNOMMU SET INDMUN = 'S', IND250 = 'N', IND100 = 'N'");
        db.CommitTrans();
    });
    if (!preparada) return 1;
    qputenv("ESCRUTINIO_UNIDAD_J", (raiz + "sin-J").toLocal8Bit());
    modPrincipal::FijarCarpetaAplicacion(raiz);
    modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
    App().dialogoMensaje = std::make_shared<DialogoAceptar>();
    App().terminar = [](int codigo) {
        std::fprintf(stderr, "El programa terminaría (%d)\n", codigo);
        std::exit(1);
    };
    modPrincipal::Main(false);  // no screen registered: the globals only
    EstadoAplicacion& a = App();
    std::printf("Provincia generada: %d mesas x %d candidaturas, %d circunscripciones; elecciones:", p.mesas,
                p.candidaturas, p.circunscripciones);
    for (int t : a.aElecciones) std::printf(" %d", t);
    std::printf("\n");
    if (a.aElecciones.size() != 2) return 1;

    frmAdministracion f;
    auto progreso = std::make_shared<ProgresoCronometrado>(a.sFicheroBaseDatos);
    a.frmProgreso = progreso;
    clsBaseDatos& bd = *a.oBaseDatos;
    constexpr int kRondas = 9;
    std::vector<double> agregados, sinCompactar, relaciones, compactaciones, enteras;
    qint64 control = 0;
    bool ok = true;
    for (int r = 0; r < kRondas; ++r) {
        bd.Ejecutar("UPDATE JTOTCO SET SWDHON = 'S'");
        bd.Ejecutar("UPDATE JMUNCO SET SWDHON = 'S'");
        progreso->Empezar();
        const double entera = medir::Milisegundos([&] { f.cmdActualizar_Click(); });
        if (progreso->compactaciones != 2) {
            std::fprintf(stderr, "La actualización no dejó ver sus dos compactaciones (vistas: %d)\n",
                         progreso->compactaciones);
            return 1;
        }
        const double agregado = medir::Milisegundos([&] { control = AgregadoSql(*bd.Motor(), p.provincia); });
        enteras.push_back(entera);
        compactaciones.push_back(progreso->compactacionesMs);
        sinCompactar.push_back(entera - progreso->compactacionesMs);
        agregados.push_back(agregado);
        relaciones.push_back(sinCompactar.back() / agregado);
        ok = ok && !bd.HayMesasSinSumar(a.nTipEleSel) &&
             bd.Motor()->Scalar("SELECT Sum(CANPAR) FROM JMUNPA WHERE TIPELE = 4").toLongLong() > 0;
    }

    const auto linea = [](const char* titulo, const std::vector<double>& valores) {
        const Rondas t = medir::Resumir(valores);
        std::printf("%s %9.1f ms  (%.1f–%.1f)", titulo, t.mediana, t.minimo, t.maximo);
    };
    std::printf("Mediana de %d rondas (mínimo–máximo):\n", kRondas);
    linea("Agregado SQL de las mesas de ambas elecciones:", agregados);
    std::printf("  control %lld\n", static_cast<long long>(control));
    linea("Actualización sin las compactaciones:          ", sinCompactar);
    const Rondas rel = medir::Resumir(relaciones);
    std::printf("\n  relación en cada ronda: %.2fx (%.2f–%.2fx); objetivo 2x: %s\n", rel.mediana, rel.minimo,
                rel.maximo, rel.mediana <= 2 ? "se cumple" : "NO se cumple");
    linea("Las dos compactaciones y reaperturas:          ", compactaciones);
    std::printf("\n");
    linea("Actualización entera:                          ", enteras);
    std::printf("\n");
    std::printf("Todo sumado y repartido: %s\n", ok ? "sí" : "NO");
    return ok ? 0 : 1;
}
