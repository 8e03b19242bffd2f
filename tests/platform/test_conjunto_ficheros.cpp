// Files of one folder replaced as one set. A writer killed at each moment of the replacement
// (a child process ending itself just before a rename) leaves the old set, the new one, or a
// folder the check refuses; the next replacement mends it and takes the killed writer's
// temporary files away.
#include "platform/ConjuntoFicheros.h"
#include "support/HijoDePrueba.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// JERROR.DAT is the same in every set, as it often is from one backup to the next.
const QStringList kNombres = {"JCONTR.DAT", "JERROR.DAT", "JMESCO.DAT", "JMESPA.DAT"};

QByteArray Contenido(const QString& conjunto, const QString& nombre) {
    if (nombre == "JERROR.DAT") return "errores\r\n";
    return (conjunto + " " + nombre + "\r\n").toUtf8().repeated(200);
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void Poner(const QString& carpeta, const QString& conjunto) {
    for (const QString& n : kNombres) {
        QFile f(carpeta + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Contenido(conjunto, n));
    }
}

bool Reemplazar(const QString& carpeta, const QString& conjunto, bool entero = true) {
    platform::ConjuntoNuevo c(carpeta);
    for (const QString& n : kNombres) {
        auto f = std::make_unique<platform::FicheroNuevo>(carpeta + n);
        if (!f->Abrir() || !f->Escribir(Contenido(conjunto, n)) || !f->Cerrar()) return false;
        c.Anadir(std::move(f));
    }
    if (!entero) c.MarcarIncompleto();
    return c.Reemplazar();
}

// The set every file of the folder is of, or "mezcla".
QString Conjunto(const QString& carpeta) {
    for (const QString conjunto : {"antiguo", "nuevo", "tercero", "ajeno"}) {
        bool todos = true;
        for (const QString& n : kNombres) todos &= Leer(carpeta + n) == Contenido(conjunto, n);
        if (todos) return conjunto;
    }
    return "mezcla";
}

QStringList Nombres(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The replacement by `conjunto` in a child process that ends itself at its paso-th rename
// (0 is the marker's), as a kill there would.
void MatarEnElPaso(const QString& carpeta, const QString& conjunto, int paso) {
    ASSERT_TRUE(TerminarEnElPaso([&] { Reemplazar(carpeta, conjunto); }, paso)) << "the child did not reach its step";
}

TEST(ConjuntoFicheros, MatadoEnCadaPasoDejaElAntiguoElNuevoOUnoRechazado) {
    struct Caso {
        int paso;
        const char* queda;
        bool rechazado;
    };
    const Caso casos[] = {
        {0, "antiguo", false},  // before the marker
        {1, "antiguo", false},  // the marker in, no file yet
        {2, "mezcla", true},   {3, "mezcla", true}, {4, "mezcla", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.paso);
        QTemporaryDir dir;
        const QString carpeta = dir.path() + "/";
        Poner(carpeta, "antiguo");
        MatarEnElPaso(carpeta, "nuevo", c.paso);
        EXPECT_EQ(Conjunto(carpeta), c.queda);
        EXPECT_EQ(platform::ConjuntoIncompleto(carpeta), c.rechazado);

        // The next replacement: whole, no marker, none of the killed writer's files.
        ASSERT_TRUE(Reemplazar(carpeta, "tercero"));
        EXPECT_EQ(Conjunto(carpeta), "tercero");
        EXPECT_FALSE(platform::ConjuntoIncompleto(carpeta));
        EXPECT_EQ(Nombres(carpeta), kNombres);
    }
    // Unkilled: the new set, and nothing else.
    QTemporaryDir dir;
    const QString carpeta = dir.path() + "/";
    Poner(carpeta, "antiguo");
    ASSERT_TRUE(Reemplazar(carpeta, "nuevo"));
    EXPECT_EQ(Conjunto(carpeta), "nuevo");
    EXPECT_EQ(Nombres(carpeta), kNombres);
}

TEST(ConjuntoFicheros, LoQueLaComprobacionAceptaYRechaza) {
    struct Caso {
        const char* nombre;
        std::function<void(const QString& carpeta)> preparar;
        bool rechazado;
    };
    const Caso casos[] = {
        // Sets from elsewhere carry no marker: a folder without one is what it holds.
        {"no marker, files of two sets",
         [](const QString& c) {
             QFile f(c + "JCONTR.DAT");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(Contenido("nuevo", "JCONTR.DAT"));
         },
         false},
        {"a whole set put in by hand after a kill",
         [](const QString& c) {
             MatarEnElPaso(c, "nuevo", 3);
             Poner(c, "ajeno");
         },
         false},
        {"a second kill before any rename",
         [](const QString& c) {
             MatarEnElPaso(c, "nuevo", 3);
             MatarEnElPaso(c, "tercero", 1);
         },
         true},
        {"a half set moved in whole", [](const QString& c) { ASSERT_TRUE(Reemplazar(c, "nuevo", false)); }, true},
        {"a marker that cannot be read",
         [](const QString& c) {
             QFile f(c + platform::kMarcaConjunto);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("basura");
         },
         true},
        {"a file of the new set under another case",
         [](const QString& c) {
             MatarEnElPaso(c, "nuevo", 2);
             ASSERT_TRUE(QFile::rename(c + "JCONTR.DAT", c + "jcontr.dat"));
         },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir dir;
        const QString carpeta = dir.path() + "/";
        Poner(carpeta, "antiguo");
        c.preparar(carpeta);
        EXPECT_EQ(platform::ConjuntoIncompleto(carpeta), c.rechazado);
    }
}

}  // namespace
