// A load killed at any moment: the database file stays sound and holds either the previous
// board or the new one, never a mixture. The load runs in a child process (this same test
// binary, running only the child test below) that is killed with SIGKILL.
#include "JuntaPrueba.h"

#include "administration/FicherosResultado.h"
#include "support/HijoDePrueba.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

constexpr const char* kVariableHijo = "ESCRUTINIO_PRUEBA_CARGA_HIJO";

// A copy of the demo board: the database file, its settings and the set to load.
struct Copia {
    QString base, ini, conjunto;
};

// The child: loads the set into the database named by the environment, then ends.
TEST(CargaInterrumpida, Hijo) {
    const QString raiz = qEnvironmentVariable(kVariableHijo);
    if (raiz.isEmpty()) GTEST_SKIP() << "only as the child of CargaInterrumpida.MatadaEnCualquierMomento";
    EntornoPrueba entorno;
    EstadoAplicacion& a = App();
    a.sFicheroBaseDatos = raiz + "Datos/ESCRUTINIO.MDB";
    a.sFicheroIni = raiz + "Quelmar.Ini";
    a.sRutaFicheros = raiz + "conjunto/";
    a.oBaseDatos = std::make_shared<clsBaseDatos>();
    ASSERT_EQ(a.oBaseDatos->AbrirBase(a.sFicheroBaseDatos, false, false), 0);
    // The points of its work: each step the load window is told, and the end.
    a.frmCarga = std::make_shared<VentanaDePuntos>();
    modFicherosDat::CargarDatosDesdeFicheros(nullptr);
    HijoDePrueba::Punto();
}

HijoDePrueba Hijo() { return HijoDePrueba("CargaInterrumpida.Hijo", kVariableHijo); }

// The dump of a database that a killed program may have left: opening it for writing first
// rolls an unfinished transaction back, as the program's next start would.
QString Estado(const QString& base, QString* integridad) {
    {
        auto db = platform::Database::Open(base, false, false);
        *integridad = db->Scalar("PRAGMA integrity_check").toString();
    }
    return Volcado(base);
}

TEST(CargaInterrumpida, MatadaEnCualquierMomento) {
    // The previous board (the demo) and a set of the same board with other figures.
    QTemporaryDir trabajo;
    const QString molde = trabajo.path() + "/molde/";
    {
        auto sevilla = JuntaPrueba::Sevilla();
        sevilla->Abrir();
        QDir().mkpath(molde + "Datos");
        QDir().mkpath(molde + "conjunto");
        App().sRutaFicheros = molde + "conjunto/";
        modFicherosDat::GenerarFicheros(nullptr);
        Parchear(molde + "conjunto/", "JMESPA", "VOTPAR", "00007");
        App().oBaseDatos->CerrarBase();
        ASSERT_TRUE(QFile::copy(sevilla->base(), molde + "Datos/ESCRUTINIO.MDB"));
        ASSERT_TRUE(QFile::copy(App().sFicheroIni, molde + "Quelmar.Ini"));
    }
    auto copiar = [&](const QString& nombre) {
        const QString raiz = trabajo.path() + "/" + nombre + "/";
        QDir().mkpath(raiz + "Datos");
        QDir().mkpath(raiz + "conjunto");
        for (const char* f : {"Datos/ESCRUTINIO.MDB", "Quelmar.Ini"})
            QFile::copy(molde + QLatin1String(f), raiz + QLatin1String(f));
        for (const QString& f : QDir(molde + "conjunto").entryList(QDir::Files))
            QFile::copy(molde + "conjunto/" + f, raiz + "conjunto/" + f);
        return raiz;
    };
    const QString anterior = Volcado(molde + "Datos/ESCRUTINIO.MDB");

    // One whole run gives the new board and the time a load takes.
    const QString entera = copiar("entera");
    HijoDePrueba hijo = Hijo();
    QElapsedTimer reloj;
    reloj.start();
    hijo.Lanzar(entera);
    ASSERT_TRUE(hijo.EsperarFin(120000));
    const qint64 duracion = reloj.elapsed();
    ASSERT_EQ(hijo.CodigoSalida(), 0);
    QString integridad;
    const QString nuevo = Estado(entera + "Datos/ESCRUTINIO.MDB", &integridad);
    ASSERT_EQ(integridad, "ok");
    ASSERT_NE(nuevo, anterior);
    const int puntos = hijo.Puntos();
    ASSERT_GT(puntos, 4);

    // What any kill may leave in `raiz`: a sound file that holds the previous board or the new
    // one whole; returns its dump.
    auto comprobar = [&](const QString& raiz) {
        const QString estado = Estado(raiz + "Datos/ESCRUTINIO.MDB", &integridad);
        EXPECT_EQ(integridad, "ok");
        EXPECT_TRUE(estado == anterior || estado == nuevo);
        return estado;
    };

    // Stopped at points of its work, the same points whatever the load. Each stop leaves what any
    // kill may; the first, at the load's first step, leaves the previous board, and the last, once
    // the load is done, the new one: a kill on each side of the commit.
    for (int parada : HijoDePrueba::Paradas(puntos)) {
        SCOPED_TRACE(QStringLiteral("stopped at point %1 of %2").arg(parada).arg(puntos).toStdString());
        const QString raiz = copiar(QStringLiteral("parada%1").arg(parada));
        HijoDePrueba p = Hijo();
        p.Lanzar(raiz, parada);
        ASSERT_TRUE(p.MatarEnLaParada());
        const QString estado = comprobar(raiz);
        if (parada == 1) {
            EXPECT_TRUE(estado == anterior) << "stopped at the load's first step";
        }
        if (parada == puntos) {
            EXPECT_TRUE(estado == nuevo) << "stopped once the load is done";
        }
        QDir(raiz).removeRecursively();
    }

    // Killed after a random time: anywhere, between the points too. Each leaves what any kill
    // may. Where these kills land depends on the load: it is counted and printed, not asserted.
    std::vector<int> dichos;
    int anteriores = 0, nuevos = 0;
    std::mt19937 azar(20261214);
    std::uniform_int_distribution<qint64> momento(0, duracion * 23 / 20);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const QString raiz = copiar(QStringLiteral("corte%1").arg(i));
        HijoDePrueba p = Hijo();
        p.Lanzar(raiz);
        ASSERT_TRUE(p.proceso().waitForStarted());
        // Some moments fall after the end: the load then ran whole.
        p.MatarTras(static_cast<unsigned long>(momento(azar)));
        dichos.push_back(p.Puntos());
        const QString estado = comprobar(raiz);
        anteriores += estado == anterior;
        nuevos += estado == nuevo;
        QDir(raiz).removeRecursively();
    }
    std::printf("loads killed after a random time, %s; databases left with the previous board %d, the new one %d\n",
                DondeCayeron(dichos, puntos).c_str(), anteriores, nuevos);
}

}  // namespace
