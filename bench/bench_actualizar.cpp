// The recomputation of every total and seat from the administration screen, on a generated
// province with a municipal election beside the regional one, against the plain SQL aggregate
// over the same polling-station rows. The compactions (one after the regional election and the
// final one) are timed apart, as the same closes, compactions and reopenings on the same file.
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

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using medir::Mejor;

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
    auto marcar = [&] {
        a.oBaseDatos->Ejecutar("UPDATE JTOTCO SET SWDHON = 'S'");
        a.oBaseDatos->Ejecutar("UPDATE JMUNCO SET SWDHON = 'S'");
    };
    constexpr int kVeces = 3;
    const double recalculo = Mejor(kVeces, marcar, [&] { f.cmdActualizar_Click(); });
    const bool ok = a.oBaseDatos && !a.oBaseDatos->HayMesasSinSumar(a.nTipEleSel) &&
                    a.oBaseDatos->Motor()->Scalar("SELECT Sum(CANPAR) FROM JMUNPA WHERE TIPELE = 4").toLongLong() > 0;
    clsBaseDatos& bd = *a.oBaseDatos;
    const double compactaciones = Mejor(kVeces, [&] {
        for (int i = 0; i < 2; ++i) {
            bd.CerrarBase();
            bd.CompactarBaseDatos(a.sFicheroBaseDatos);
            bd.AbrirBase(a.sFicheroBaseDatos, false, false);
        }
    });
    qint64 control = 0;
    const double agregado = Mejor(kVeces, [&] { control = AgregadoSql(*bd.Motor(), p.provincia); });
    const double sinCompactar = std::max(recalculo - compactaciones, 0.0);

    std::printf("Agregado SQL de las mesas de ambas elecciones:  %9.1f ms (control %lld)\n", agregado,
                static_cast<long long>(control));
    std::printf("Actualización sin las compactaciones:           %9.1f ms  (%.2fx; objetivo 2x)\n", sinCompactar,
                sinCompactar / agregado);
    std::printf("Las dos compactaciones y reaperturas:           %9.1f ms\n", compactaciones);
    std::printf("Actualización entera:                           %9.1f ms\n", recalculo);
    std::printf("Todo sumado y repartido: %s\n", ok ? "sí" : "NO");
    return ok ? 0 : 1;
}
