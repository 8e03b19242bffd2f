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

    // What any kill may leave in `raiz`: under the record's name, and nothing else visible, the
    // previous record (`conAnterior`), none (without one) or the new one whole, never a template;
    // returns what is there.
    enum Queda { kAnterior, kNinguna, kNueva };
    auto comprobar = [&](const QString& raiz, bool conAnterior) {
        const QString acta = raiz + "Actas/" + nombre;
        EXPECT_EQ(Visibles(raiz + "Actas"), QFile::exists(acta) ? QStringList{nombre} : QStringList{});
        const QByteArray queda = Leer(acta);
        for (const QByteArray& m : moldes) EXPECT_TRUE(queda != m) << "the template under the record's name";
        if (!QFile::exists(acta)) {
            EXPECT_FALSE(conAnterior) << "the previous record is gone";
            return kNinguna;
        }
        if (queda == "acta anterior") {
            EXPECT_TRUE(conAnterior);
            return kAnterior;
        }
        EXPECT_TRUE(queda == nueva) << "a record of " << queda.size() << " bytes, neither the old nor the new";
        return kNueva;
    };

    // Stopped at points of its work, the same points whatever the load, every other root with a
    // record made before. Each stop leaves what any kill may; the first, before the record is put
    // in place, leaves what was there before, and the last, once the record is made, the new one:
    // a kill on each side of the record's placing.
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
        const Queda queda = comprobar(raiz, conAnterior);
        if (parada == 1) {
            EXPECT_EQ(queda, conAnterior ? kAnterior : kNinguna) << "stopped before the record is put in place";
        }
        if (parada == puntos) {
            EXPECT_EQ(queda, kNueva) << "stopped once the record is made";
        }
        QDir(raiz).removeRecursively();
    }

    // Killed after a random time: anywhere, between the points too. Each leaves what any kill
    // may, and every third root makes its record again whole. Where these kills land depends on
    // the load: it is counted and printed, not asserted.
    std::vector<int> dichos;
    int anteriores = 0, nuevas = 0, ningunas = 0, restos = 0;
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
        dichos.push_back(p.Puntos());
        const Queda queda = comprobar(raiz, conAnterior);
        anteriores += queda == kAnterior;
        ningunas += queda == kNinguna;
        nuevas += queda == kNueva;
        restos += static_cast<int>(!Ocultos(raiz + "Actas").isEmpty());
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
    std::printf(
        "records killed after a random time, %s; folders left with the previous record %d, none %d, the new one %d; "
        "folders with hidden files left %d\n",
        DondeCayeron(dichos, puntos).c_str(), anteriores, ningunas, nuevas, restos);
}

}  // namespace
