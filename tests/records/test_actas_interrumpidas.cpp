// A record being made, killed at any moment: under the record's name the records folder holds
// the previous record (or none when there was none) or the new one whole, never the template
// or a cut workbook; the next generation leaves none of the killed one's hidden files. The
// record of the regional scrutiny is made on the Sevilla demo with the shipped templates, in a
// child process (this same test binary, running only the child test below) that is killed with
// SIGKILL.
#include "records/frmActas.h"
#include "platform/Escritorio.h"
#include "platform/Ficheros.h"
#include "platform/Sistema.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/HijoDePrueba.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

constexpr const char* kVariableHijo = "ESCRUTINIO_PRUEBA_ACTA_HIJO";
constexpr const char* kInicio = "== el acta empieza ==";
constexpr const char* kFin = "== el acta esta hecha ==";
constexpr int kBoton = 3;  // the regional scrutiny: header, members, totals and candidatures

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The child: the record of the button on the data root the environment names, Aceptar to
// every question (the rebuild of an existing record among them).
TEST(ActaInterrumpida, Hijo) {
    const QString raiz = qEnvironmentVariable(kVariableHijo);
    if (raiz.isEmpty()) GTEST_SKIP() << "only as the child of ActaInterrumpida.MatadaEnCualquierMomento";
    EntornoPrueba entorno;
    modPrincipal::FijarCarpetaAplicacion(raiz);
    modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
    platform::FijarReloj([] { return QDateTime(QDate(2018, 12, 7), QTime(9, 5, 0)); });
    platform::FijarAbridorEscritorio([](const QString&) { return true; });
    Pantallas::Limpiar();
    modPrincipal::Main(false);
    Pantallas::Registrar(Pantallas::Pantalla::Actas, [] { return new frmActas; });
    auto* f = qobject_cast<frmActas*>(Pantallas::Mostrar(Pantallas::Pantalla::Actas));
    ASSERT_NE(f, nullptr);
    // The points of its work: each file put in place, each step of the progress window, and
    // the end.
    platform::FijarAntesDeColocar([](const QString&) { HijoDePrueba::Punto(); });
    App().frmProgreso = std::make_shared<VentanaDePuntos>();
    // The parent times its cut from here, whatever the start took.
    std::printf("%s\n", kInicio);
    std::fflush(stdout);
    QTest::mouseClick(f->cmdActas[kBoton], Qt::LeftButton);
    std::printf("%s\n", kFin);
    std::fflush(stdout);
    HijoDePrueba::Punto();
    QApplication::closeAllWindows();
    Pantallas::Limpiar();
}

HijoDePrueba Hijo() { return HijoDePrueba("ActaInterrumpida.Hijo", kVariableHijo); }

QStringList Visibles(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files, QDir::Name); }
QStringList Ocultos(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name).filter(QRegularExpression("^\\."));
}

TEST(ActaInterrumpida, MatadaEnCualquierMomento) {
    QTemporaryDir trabajo;
    EntornoPrueba molde;
    molde.CopiarDemoSevilla();
    const QString plantillas = CarpetaAplicacionConstruida() + "Plantillas/";
    auto copiar = [&](const QString& nombre, const QString& anterior = {}, const QByteArray& datos = {}) {
        const QString raiz = trabajo.path() + "/" + nombre + "/";
        QDir().mkpath(raiz + "Datos");
        QDir().mkpath(raiz + "Plantillas");
        for (const char* f : {"Datos/ESCRUTINIO.MDB", "Quelmar.Ini"})
            QFile::copy(molde.carpeta() + QLatin1String(f), raiz + QLatin1String(f));
        for (const QString& p : QDir(plantillas).entryList({"01-*-AUT.xlsx"}, QDir::Files))
            QFile::copy(plantillas + p, raiz + "Plantillas/" + p);
        if (!anterior.isEmpty()) {
            QDir().mkpath(raiz + "Actas");
            QFile f(raiz + "Actas/" + anterior);
            f.open(QIODevice::WriteOnly);
            f.write(datos);
        }
        return raiz;
    };

    // One whole run: the record it makes, and the time the making takes.
    const QString entera = copiar("entera");
    HijoDePrueba hijo = Hijo();
    hijo.Lanzar(entera);
    ASSERT_TRUE(hijo.Esperar(kInicio));
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_TRUE(hijo.Esperar(kFin));
    const qint64 duracion = reloj.elapsed();
    ASSERT_TRUE(hijo.EsperarFin(120000));
    ASSERT_EQ(hijo.CodigoSalida(), 0);
    ASSERT_EQ(Visibles(entera + "Actas").size(), 1);
    const QString nombre = Visibles(entera + "Actas").first();
    const QByteArray nueva = Leer(entera + "Actas/" + nombre);
    ASSERT_TRUE(Ocultos(entera + "Actas").isEmpty());
    std::vector<QByteArray> moldes;
    for (const QString& p : QDir(plantillas).entryList({"01-*-AUT.xlsx"}, QDir::Files))
        moldes.push_back(Leer(plantillas + p));

    const int puntos = hijo.Puntos();
    ASSERT_GT(puntos, 1);

    int anteriores = 0, nuevas = 0, ningunas = 0, restos = 0;
    // What a killed run left in `raiz`, counted; true when the new record is there.
    auto comprobar = [&](const QString& raiz, bool conAnterior) {
        const QString acta = raiz + "Actas/" + nombre;
        EXPECT_EQ(Visibles(raiz + "Actas"), QFile::exists(acta) ? QStringList{nombre} : QStringList{});
        const QByteArray queda = Leer(acta);
        for (const QByteArray& m : moldes) EXPECT_TRUE(queda != m) << "the template under the record's name";
        restos += static_cast<int>(!Ocultos(raiz + "Actas").isEmpty());
        if (!QFile::exists(acta)) {
            EXPECT_FALSE(conAnterior) << "the previous record is gone";
            ++ningunas;
        } else if (queda == "acta anterior") {
            EXPECT_TRUE(conAnterior);
            ++anteriores;
        } else {
            EXPECT_TRUE(queda == nueva) << "a record of " << queda.size() << " bytes, neither the old nor the new";
            ++nuevas;
            return true;
        }
        return false;
    };

    // Stopped at points of the work, wherever the load puts the moments: at the first (the record
    // of before, or none), among them, and once the record is made (the new one).
    const std::vector<int> paradas = HijoDePrueba::Paradas(puntos);
    for (size_t i = 0; i < paradas.size(); ++i) {
        const int parada = paradas[i];
        SCOPED_TRACE(QStringLiteral("stopped at point %1 of %2").arg(parada).arg(puntos).toStdString());
        const bool conAnterior = i % 2 == 0;
        const QString nombreRaiz = QStringLiteral("parada%1").arg(parada);
        const QString raiz = conAnterior ? copiar(nombreRaiz, nombre, "acta anterior") : copiar(nombreRaiz);
        HijoDePrueba p = Hijo();
        p.Lanzar(raiz, parada);
        ASSERT_TRUE(p.MatarEnLaParada());
        const bool hecha = comprobar(raiz, conAnterior);
        if (parada == 1) {
            EXPECT_FALSE(hecha);
        }
        if (parada == puntos) {
            EXPECT_TRUE(hecha);
        }
        QDir(raiz).removeRecursively();
    }

    // Killed after a random time: anywhere, between the points too.
    std::mt19937 azar(20261215);
    std::uniform_int_distribution<qint64> momento(0, duracion * 23 / 20);
    // A longer trial by hand: ESCRUTINIO_PRUEBA_CORTES=100.
    const int cortes = qEnvironmentVariableIntValue("ESCRUTINIO_PRUEBA_CORTES") > 0
                           ? qEnvironmentVariableIntValue("ESCRUTINIO_PRUEBA_CORTES")
                           : 12;
    for (int i = 0; i < cortes; ++i) {
        SCOPED_TRACE(i);
        // Every other root holds a record made before.
        const bool conAnterior = i % 2 == 0;
        const QString raiz = conAnterior ? copiar(QStringLiteral("corte%1").arg(i), nombre, "acta anterior")
                                         : copiar(QStringLiteral("corte%1").arg(i));
        HijoDePrueba p = Hijo();
        p.Lanzar(raiz);
        ASSERT_TRUE(p.Esperar(kInicio));
        p.MatarTras(static_cast<unsigned long>(momento(azar)));
        comprobar(raiz, conAnterior);
        const QString acta = raiz + "Actas/" + nombre;
        // Every third root makes its record again: whole, and nothing hidden left.
        if (i % 3 == 0) {
            HijoDePrueba otra = Hijo();
            otra.Lanzar(raiz);
            ASSERT_TRUE(otra.Esperar(kInicio));
            ASSERT_TRUE(otra.EsperarFin(120000));
            EXPECT_TRUE(Leer(acta) == nueva);
            EXPECT_EQ(Ocultos(raiz + "Actas"), QStringList());
        }
        QDir(raiz).removeRecursively();
    }
    // The kills reached both sides of the record's making.
    EXPECT_GT(anteriores + ningunas, 0);
    EXPECT_GT(nuevas, 0);
    std::printf("killed records: %d previous kept, %d none, %d new; %d folders with hidden files left\n", anteriores,
                ningunas, nuevas, restos);
}

}  // namespace
