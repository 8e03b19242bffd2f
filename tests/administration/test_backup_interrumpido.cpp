// A backup killed at any moment: the database is untouched, and the backup folder and the
// chosen folder each hold the older set whole, the new set whole, or a set the restores
// refuse; the next backup leaves the new set and none of the killed one's temporary files.
// The backup runs in a child process (this same test binary, running only the child test
// below), clicked on the administration screen, and is killed with SIGKILL.
#include "JuntaPrueba.h"
#include "SelectorPrueba.h"

#include "administration/FicherosResultado.h"
#include "administration/frmAdministracion.h"
#include "platform/ConjuntoFicheros.h"
#include "platform/Ficheros.h"
#include "platform/Volumes.h"
#include "support/CdPrueba.h"
#include "support/HijoDePrueba.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

constexpr const char* kVariableHijo = "ESCRUTINIO_PRUEBA_BACKUP_HIJO";
constexpr const char* kInicio = "== el backup empieza ==";

const QStringList kStems = {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO",
                            "JMESPA", "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA"};

// The child: the backup of the board in the root named by the environment to its folder
// "disco/Destino", every question answered Aceptar.
TEST(BackupInterrumpido, Hijo) {
    const QString raiz = qEnvironmentVariable(kVariableHijo);
    if (raiz.isEmpty()) GTEST_SKIP() << "only as the child of BackupInterrumpido.MatadoEnCualquierMomento";
    EntornoPrueba entorno;
    EstadoAplicacion& a = App();
    a.bSoloConsulta = false;
    a.sRutaRaiz = raiz + "disco/";
    a.sRutaDatos = raiz + "Datos/";
    a.sRutaBackup = raiz + "Backup/";
    a.sRutaImagenes = CarpetaAplicacionConstruida() + "Img/";
    a.sFicheroIni = raiz + "Quelmar.Ini";
    a.sFicheroBaseDatos = a.sRutaDatos + "ESCRUTINIO.MDB";
    a.oBaseDatos = std::make_shared<clsBaseDatos>();
    ASSERT_EQ(a.oBaseDatos->AbrirBase(a.sFicheroBaseDatos, false, false), 0);
    auto volumenes = std::make_shared<VolumenesPrueba>();
    volumenes->volumenes = {{raiz + "disco", "/dev/vda", "", 3}};
    platform::SetVolumes(volumenes);
    frmAdministracion pantalla;
    pantalla.show();
    ElegirCarpeta("Destino");
    // The points of its work: each file put in place (the markers among them), and the end.
    platform::FijarAntesDeColocar([](const QString&) { HijoDePrueba::Punto(); });
    // The parent times its cut from here, whatever the start took.
    std::printf("%s\n", kInicio);
    std::fflush(stdout);
    QTest::mouseClick(pantalla.cmdBackupAlDiscoDuro, Qt::LeftButton);
    HijoDePrueba::Punto();
    platform::SetVolumes(nullptr);
}

HijoDePrueba Hijo() { return HijoDePrueba("BackupInterrumpido.Hijo", kVariableHijo); }

TEST(BackupInterrumpido, MatadoEnCualquierMomento) {
    QTemporaryDir trabajo;
    const QString molde = trabajo.path() + "/molde/";
    const QString nuevo = molde + "nuevo/", antiguo = molde + "antiguo/";
    {
        auto sevilla = JuntaPrueba::Sevilla();
        sevilla->Abrir();
        QDir().mkpath(nuevo);
        App().sRutaFicheros = nuevo;
        modFicherosDat::GenerarFicheros(nullptr);
        QDir().mkpath(antiguo);
        // An older set that differs from the new one in every file.
        for (const QString& s : kStems)
            EscribirFichero(antiguo + s + ".DAT", "ANTIGUO\r\n" + LeerFichero(nuevo + s + ".DAT"));
        App().oBaseDatos->CerrarBase();
        QDir().mkpath(molde + "Datos");
        ASSERT_TRUE(QFile::copy(sevilla->base(), molde + "Datos/ESCRUTINIO.MDB"));
        ASSERT_TRUE(QFile::copy(App().sFicheroIni, molde + "Quelmar.Ini"));
    }
    auto copiar = [&](const QString& nombre) {
        const QString raiz = trabajo.path() + "/" + nombre + "/";
        QDir().mkpath(raiz + "Datos");
        for (const char* f : {"Datos/ESCRUTINIO.MDB", "Quelmar.Ini"})
            QFile::copy(molde + QLatin1String(f), raiz + QLatin1String(f));
        for (const QString& carpeta : {raiz + "Backup/", raiz + "disco/Destino/"}) {
            QDir().mkpath(carpeta);
            for (const QString& s : kStems) QFile::copy(antiguo + s + ".DAT", carpeta + s + ".DAT");
        }
        return raiz;
    };
    const QString base = Volcado(molde + "Datos/ESCRUTINIO.MDB");
    // Each folder: 0 the older set whole, 1 the new set whole, 2 a set the restores refuse,
    // -1 anything else.
    auto estados = [&](const QString& raiz) {
        std::vector<int> r;
        for (const QString& carpeta : {raiz + "Backup/", raiz + "disco/Destino/"}) {
            int antiguos = 0, nuevos = 0;
            for (const QString& s : kStems) {
                const QByteArray f = LeerFichero(carpeta + s + ".DAT");
                nuevos += f == LeerFichero(nuevo + s + ".DAT");
                antiguos += f == LeerFichero(antiguo + s + ".DAT");
            }
            r.push_back(nuevos == kStems.size()                 ? 1
                        : antiguos == kStems.size()             ? 0
                        : platform::ConjuntoIncompleto(carpeta) ? 2
                                                                : -1);
        }
        return r;
    };
    // Hidden files but the set's marker: what a killed backup leaves for the next one to remove.
    auto ocultos = [&](const QString& raiz) {
        QStringList r;
        for (const QString& carpeta : {raiz + "Backup/", raiz + "disco/Destino/"})
            for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden))
                if (n.startsWith('.') && n != platform::kMarcaConjunto) r << carpeta + n;
        return r;
    };

    // One whole run: the new set in both folders, and the time a backup takes.
    const QString entera = copiar("entera");
    HijoDePrueba hijo = Hijo();
    hijo.Lanzar(entera);
    ASSERT_TRUE(hijo.Esperar(kInicio));
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_TRUE(hijo.EsperarFin(120000));
    const qint64 duracion = reloj.elapsed();
    ASSERT_EQ(hijo.CodigoSalida(), 0);
    ASSERT_EQ(estados(entera), std::vector<int>(2, 1));
    const int puntos = hijo.Puntos();
    ASSERT_GT(puntos, 4);

    // What any kill may leave in `raiz`: the database sound and untouched, and each folder with
    // the older set, the new set or a set the restores refuse; returns the folders' states.
    auto comprobar = [&](const QString& raiz) {
        {
            auto db = platform::Database::Open(raiz + "Datos/ESCRUTINIO.MDB", false, false);
            EXPECT_EQ(db->Scalar("PRAGMA integrity_check").toString(), "ok");
        }
        EXPECT_EQ(Volcado(raiz + "Datos/ESCRUTINIO.MDB"), base);
        const std::vector<int> e = estados(raiz);
        for (int f : e) EXPECT_NE(f, -1);
        return e;
    };

    // Stopped at points of its work, the same points whatever the load. Each stop leaves what any
    // kill may; the first, just before the first file is put in place, leaves the older set in
    // both folders, and the last, once the backup is done, the new set in both: a kill on each
    // side of the writing.
    for (int parada : HijoDePrueba::Paradas(puntos)) {
        SCOPED_TRACE(QStringLiteral("stopped at point %1 of %2").arg(parada).arg(puntos).toStdString());
        const QString raiz = copiar(QStringLiteral("parada%1").arg(parada));
        HijoDePrueba p = Hijo();
        p.Lanzar(raiz, parada);
        ASSERT_TRUE(p.MatarEnLaParada());
        const std::vector<int> e = comprobar(raiz);
        if (parada == 1) {
            EXPECT_EQ(e, std::vector<int>(2, 0)) << "stopped before the first file is put in place";
        }
        if (parada == puntos) {
            EXPECT_EQ(e, std::vector<int>(2, 1)) << "stopped once the backup is done";
        }
        QDir(raiz).removeRecursively();
    }

    // Killed after a random time: anywhere, between the points too. Each leaves what any kill
    // may, and every fourth root is backed up again whole. Where these kills land depends on the
    // load: it is counted and printed, not asserted.
    std::vector<int> dichos;
    int antiguos = 0, nuevos = 0, rechazados = 0, restos = 0;
    std::mt19937 azar(20261214);
    std::uniform_int_distribution<qint64> momento(0, duracion * 23 / 20);
    // A longer trial by hand: ESCRUTINIO_PRUEBA_CORTES=100.
    const int cortes = qEnvironmentVariableIntValue("ESCRUTINIO_PRUEBA_CORTES") > 0
                           ? qEnvironmentVariableIntValue("ESCRUTINIO_PRUEBA_CORTES")
                           : 20;
    for (int i = 0; i < cortes; ++i) {
        SCOPED_TRACE(i);
        const QString raiz = copiar(QStringLiteral("corte%1").arg(i));
        HijoDePrueba p = Hijo();
        p.Lanzar(raiz);
        ASSERT_TRUE(p.Esperar(kInicio));
        p.MatarTras(static_cast<unsigned long>(momento(azar)));
        dichos.push_back(p.Puntos());
        for (int f : comprobar(raiz)) {
            antiguos += f == 0;
            nuevos += f == 1;
            rechazados += f == 2;
        }
        restos += static_cast<int>(!ocultos(raiz).isEmpty());
        // Every fourth root is backed up again: a whole new set, and nothing of the killed run.
        if (i % 4 == 0) {
            HijoDePrueba otra = Hijo();
            otra.Lanzar(raiz);
            ASSERT_TRUE(otra.Esperar(kInicio));
            ASSERT_TRUE(otra.EsperarFin(120000));
            EXPECT_EQ(estados(raiz), std::vector<int>(2, 1));
            EXPECT_EQ(ocultos(raiz), QStringList());
            EXPECT_FALSE(QFileInfo::exists(raiz + "Backup/" + platform::kMarcaConjunto));
        }
        QDir(raiz).removeRecursively();
    }
    std::printf(
        "backups killed after a random time, %s; folders left with the older set %d, the new set %d, a refused set "
        "%d; roots with temporary files left %d\n",
        DondeCayeron(dichos, puntos).c_str(), antiguos, nuevos, rechazados, restos);
}

}  // namespace
