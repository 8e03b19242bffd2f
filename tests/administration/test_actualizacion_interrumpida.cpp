// A recomputation killed at any moment: the database file stays sound and each election's
// totals are either all as before or all recomputed, never summed over stale seats. The run
// goes on in a child process (this same test binary, running only the child test below) that
// is killed with SIGKILL.
#include "JuntaPrueba.h"

#include "administration/frmAdministracion.h"
#include "support/HijoDePrueba.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

constexpr const char* kVariableHijo = "ESCRUTINIO_PRUEBA_ACTUALIZACION_HIJO";
const QStringList kTablasTotales = {"JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA", "JCOCIEN"};

// The child: the recomputation from the screen on the database named by the environment.
TEST(ActualizacionInterrumpida, Hijo) {
    const QString raiz = qEnvironmentVariable(kVariableHijo);
    if (raiz.isEmpty()) GTEST_SKIP() << "only as the child of ActualizacionInterrumpida.MatadaEnCualquierMomento";
    EntornoPrueba entorno;
    EstadoAplicacion& a = App();
    a.bSoloConsulta = false;
    a.sRutaRaiz = raiz;
    a.sRutaDatos = raiz + "Datos/";
    a.sRutaImagenes = CarpetaAplicacionConstruida() + "Img/";
    a.sFicheroBaseDatos = raiz + "Datos/ESCRUTINIO.MDB";
    a.sFicheroIni = raiz + "Quelmar.Ini";
    a.oBaseDatos = std::make_shared<clsBaseDatos>();
    ASSERT_EQ(a.oBaseDatos->AbrirBase(a.sFicheroBaseDatos, false, false), 0);
    for (auto rs = a.oBaseDatos->DameListaDeElecciones(); !rs->EOF_(); rs->MoveNext())
        a.aElecciones.push_back(int(rs->Int("TIPELE")));
    a.nTipEleSel = a.aElecciones(1);
    // The points of its work: each step the progress window is told, and the end.
    a.frmProgreso = std::make_shared<VentanaDePuntos>();
    frmAdministracion f;
    f.cmdActualizar_Click();
    ASSERT_EQ(entorno.dialogo().mensajes.back().linea1, Msg(42));
    HijoDePrueba::Punto();
}

HijoDePrueba Hijo() { return HijoDePrueba("ActualizacionInterrumpida.Hijo", kVariableHijo); }

void EjecutarEn(const QString& base, const QStringList& sentencias) {
    auto db = platform::Database::Open(base, false, false);
    db->BeginTrans();
    for (const QString& s : sentencias) db->Execute(s);
    db->CommitTrans();
}

// The totals of one election, rows sorted (a compaction may renumber them). Opening the file
// for writing first rolls an unfinished transaction back, as the program's next start would.
QString Totales(const QString& base, int tipele, QString* integridad = nullptr) {
    auto db = platform::Database::Open(base, false, false);
    if (integridad) *integridad = db->Scalar("PRAGMA integrity_check").toString();
    QStringList filas;
    for (const QString& tabla : kTablasTotales)
        for (auto rs = db->OpenRecordset("SELECT * FROM " + tabla + " WHERE TIPELE = ?",
                                         platform::TipoRecordset::ForwardOnly, {tipele});
             !rs->EOF_(); rs->MoveNext()) {
            QStringList valores{tabla};
            for (int i = 0; i < rs->FieldCount(); ++i) valores << rs->Field(i).toString();
            filas << valores.join('|');
        }
    filas.sort();
    return filas.join('\n');
}

TEST(ActualizacionInterrumpida, MatadaEnCualquierMomento) {
    // The demo board with a municipal election beside the regional one (its stations and
    // municipalities copied, quotients in every municipality), every total stale.
    QTemporaryDir trabajo;
    const QString molde = trabajo.path() + "/molde/";
    {
        auto sevilla = JuntaPrueba::Sevilla();
        QDir().mkpath(molde + "Datos");
        QStringList sql;
        for (const char* t : {"JCONTR", "JMESCO", "JMESPA", "JMUNCO", "JMUNPA"})
            sql << QString("CREATE TEMP TABLE C AS SELECT * FROM %1 WHERE TIPELE = 5").arg(t)
                << "UPDATE C SET TIPELE = 4" << QString("INSERT INTO %1 SELECT * FROM C").arg(t) << "DROP TABLE C";
        sql << "UPDATE JCONTR SET INDHON = 'S'"
            << "UPDATE JMUNCO SET CANELE = 7 WHERE TIPELE = 4"
            << "UPDATE JNOMMU SET INDMUN = 'S', IND250 = 'N', IND100 = 'N'"
            << "UPDATE JMUNCO SET SWDHON = 'S', VOTTOT = 0, VOTVAL = 0, VOTCAN = 0"
            << "UPDATE JMUNPA SET VOTPAR = 0, CANPAR = 0"
            << "UPDATE JTOTCO SET SWDHON = 'S', VOTTOT = 0, VOTVAL = 0, VOTCAN = 0"
            << "UPDATE JTOTPA SET VOTPAR = 0, CANPAR = 0"
            << "DELETE FROM JCOCIEN";
        EjecutarEn(sevilla->base(), sql);
        ASSERT_TRUE(QFile::copy(sevilla->base(), molde + "Datos/ESCRUTINIO.MDB"));
        ASSERT_TRUE(QFile::copy(App().sFicheroIni, molde + "Quelmar.Ini"));
    }
    auto copiar = [&](const QString& nombre) {
        const QString raiz = trabajo.path() + "/" + nombre + "/";
        QDir().mkpath(raiz + "Datos");
        for (const char* f : {"Datos/ESCRUTINIO.MDB", "Quelmar.Ini"})
            QFile::copy(molde + QLatin1String(f), raiz + QLatin1String(f));
        return raiz;
    };
    const int elecciones[] = {4, 5};
    std::map<int, QString> antes, despues;
    for (int t : elecciones) antes[t] = Totales(molde + "Datos/ESCRUTINIO.MDB", t);

    // One whole run gives the recomputed totals and the time a run takes.
    const QString entera = copiar("entera");
    HijoDePrueba hijo = Hijo();
    QElapsedTimer reloj;
    reloj.start();
    hijo.Lanzar(entera);
    ASSERT_TRUE(hijo.EsperarFin(180000));
    const qint64 duracion = reloj.elapsed();
    ASSERT_EQ(hijo.CodigoSalida(), 0);
    for (int t : elecciones) {
        QString integridad;
        despues[t] = Totales(entera + "Datos/ESCRUTINIO.MDB", t, &integridad);
        ASSERT_EQ(integridad, "ok");
        ASSERT_NE(despues[t], antes[t]) << t;
    }
    const int puntos = hijo.Puntos();
    ASSERT_GT(puntos, 4);

    // What any kill may leave in `raiz`: a sound file where each election's totals are all as
    // before or all recomputed; returns, by election, true when they are as before.
    auto comprobar = [&](const QString& raiz) {
        std::map<int, bool> iguales;
        for (int t : elecciones) {
            QString integridad;
            const QString estado = Totales(raiz + "Datos/ESCRUTINIO.MDB", t, &integridad);
            EXPECT_EQ(integridad, "ok");
            EXPECT_TRUE(estado == antes[t] || estado == despues[t]) << "elección " << t;
            iguales[t] = estado == antes[t];
        }
        return iguales;
    };

    // Stopped at points of its work, the same points whatever the load. Each stop leaves what any
    // kill may; the first, at the run's first step, leaves every election as before, and the
    // last, once the run is done, every one recomputed: a kill on each side of each election's
    // commit.
    for (int parada : HijoDePrueba::Paradas(puntos)) {
        SCOPED_TRACE(QStringLiteral("stopped at point %1 of %2").arg(parada).arg(puntos).toStdString());
        const QString raiz = copiar(QStringLiteral("parada%1").arg(parada));
        HijoDePrueba p = Hijo();
        p.Lanzar(raiz, parada);
        ASSERT_TRUE(p.MatarEnLaParada());
        const std::map<int, bool> iguales = comprobar(raiz);
        for (int t : elecciones) {
            if (parada == 1) {
                EXPECT_TRUE(iguales.at(t)) << "stopped at the run's first step, elección " << t;
            }
            if (parada == puntos) {
                EXPECT_FALSE(iguales.at(t)) << "stopped once the run is done, elección " << t;
            }
        }
        QDir(raiz).removeRecursively();
    }

    // Killed after a random time: anywhere, between the points too. Each leaves what any kill
    // may. Where these kills land depends on the load: it is counted and printed, not asserted.
    std::vector<int> dichos;
    std::map<int, int> anteriores, nuevos;
    std::mt19937 azar(20261214);
    std::uniform_int_distribution<qint64> momento(0, duracion * 23 / 20);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const QString raiz = copiar(QStringLiteral("corte%1").arg(i));
        HijoDePrueba p = Hijo();
        p.Lanzar(raiz);
        ASSERT_TRUE(p.proceso().waitForStarted());
        // Some moments fall after the end: the run then went through whole.
        p.MatarTras(static_cast<unsigned long>(momento(azar)));
        dichos.push_back(p.Puntos());
        for (const auto& [t, igual] : comprobar(raiz)) {
            anteriores[t] += igual;
            nuevos[t] += !igual;
        }
        QDir(raiz).removeRecursively();
    }
    std::printf("recomputations killed after a random time, %s", DondeCayeron(dichos, puntos).c_str());
    for (int t : elecciones) std::printf("; election %d left as before %d, recomputed %d", t, anteriores[t], nuevos[t]);
    std::printf("\n");
}

}  // namespace
