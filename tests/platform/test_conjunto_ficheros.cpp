// Files of one folder replaced as one set. A writer killed at each moment of the replacement
// (a child process ending itself just before a rename) leaves the old set, the new one, or a
// folder the check refuses; the next replacement mends it and takes the killed writer's
// temporary files away.
#include "platform/ConjuntoFicheros.h"
#include "support/HijoDePrueba.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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

// Each of JCONTR, JMESCO and JMESPA (JERROR is the same in every set) of the set named in
// turn by `conjuntos`, as a set put in by hand leaves them: "nuevo antiguo ajeno".
void PonerPorFichero(const QString& carpeta, const QString& conjuntos) {
    const QStringList de = conjuntos.split(' ');
    const QStringList nombres = {"JCONTR.DAT", "JMESCO.DAT", "JMESPA.DAT"};
    for (int i = 0; i < nombres.size(); ++i) {
        QFile f(carpeta + nombres[i]);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Contenido(de[i], nombres[i]));
    }
}

const char* Texto(platform::EstadoConjunto e) {
    switch (e) {
        case platform::EstadoConjunto::Entero: return "entero";
        case platform::EstadoConjunto::Mezcla: return "mezcla";
        case platform::EstadoConjunto::MarcaIlegible: return "marca ilegible";
    }
    return "?";
}

// A folder is refused only when it may be a mix of the cut copy: files that only its new set
// has beside files that only its old set has, or, when a side was itself cut, any file of that
// side only. Sets whole, sets from elsewhere and sets put in by hand that share files with
// one side load.
TEST(ConjuntoFicheros, SoloSeRechazaLaCarpetaQuePuedeSerUnaMezcla) {
    using platform::EstadoConjunto;
    // One cut copy of "nuevo" over "antiguo", the marker and JCONTR.DAT renamed.
    const auto unCorte = [](const QString& c) { MatarEnElPaso(c, "nuevo", 2); };
    // Then a second cut copy, of "tercero", with nothing renamed: its old side is the mix.
    const auto dosCortes = [](const QString& c) {
        MatarEnElPaso(c, "nuevo", 2);
        MatarEnElPaso(c, "tercero", 1);
    };
    struct Caso {
        std::string nombre;
        std::function<void(const QString&)> cortar;
        QString ficheros;  // JCONTR JMESCO JMESPA afterwards; empty: as the cut left them
        EstadoConjunto esperado;
    };
    std::vector<Caso> casos = {
        {"el antiguo entero", [](const QString& c) { MatarEnElPaso(c, "nuevo", 1); }, "", EstadoConjunto::Entero},
        {"el nuevo entero, puesto a mano", unCorte, "nuevo nuevo nuevo", EstadoConjunto::Entero},
        {"uno ajeno entero", unCorte, "ajeno ajeno ajeno", EstadoConjunto::Entero},
        {"a: otro posterior con ficheros iguales a los nuevos", unCorte, "nuevo nuevo tercero", EstadoConjunto::Entero},
        {"b: uno ajeno tras dos cortes", dosCortes, "ajeno ajeno ajeno", EstadoConjunto::Entero},
        {"c: el nuevo con JCONTR cambiado", unCorte, "tercero nuevo nuevo", EstadoConjunto::Entero},
        {"un fichero solo del antiguo entre ajenos", unCorte, "ajeno antiguo ajeno", EstadoConjunto::Entero},
        {"un fichero solo del antiguo entre ajenos tras dos cortes", dosCortes, "ajeno antiguo ajeno",
         EstadoConjunto::Mezcla},
        {"el antiguo de dos cortes, tal cual", dosCortes, "", EstadoConjunto::Mezcla},
        {"d: una marca ilegible junto a uno entero",
         [](const QString& c) {
             QFile f(c + platform::kMarcaConjunto);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("basura");
         },
         "ajeno ajeno ajeno", EstadoConjunto::MarcaIlegible},
        {"medio conjunto pasado entero", [](const QString& c) { ASSERT_TRUE(Reemplazar(c, "nuevo", false)); }, "",
         EstadoConjunto::Mezcla},
    };
    // Every mix of the new and the old set after one cut copy: refused but the two whole ones.
    for (int bits = 0; bits < 8; ++bits) {
        QStringList de;
        for (int i = 0; i < 3; ++i) de << ((bits >> i & 1) ? "nuevo" : "antiguo");
        casos.push_back({"mezcla " + de.join(' ').toStdString(), unCorte, de.join(' '),
                         bits == 0 || bits == 7 ? EstadoConjunto::Entero : EstadoConjunto::Mezcla});
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir dir;
        const QString carpeta = dir.path() + "/";
        Poner(carpeta, "antiguo");
        c.cortar(carpeta);
        if (!c.ficheros.isEmpty()) PonerPorFichero(carpeta, c.ficheros);
        EXPECT_STREQ(Texto(platform::ComprobarConjunto(carpeta)), Texto(c.esperado));
        EXPECT_EQ(platform::ConjuntoIncompleto(carpeta), c.esperado != EstadoConjunto::Entero);
    }
}

// A loaded set's stale marker goes; a folder that cannot be written keeps it without a word.
TEST(ConjuntoFicheros, LaMarcaSeQuitaDondeSePuede) {
    QTemporaryDir dir;
    const QString carpeta = dir.path() + "/";
    Poner(carpeta, "antiguo");
    MatarEnElPaso(carpeta, "nuevo", 2);
    PonerPorFichero(carpeta, "ajeno ajeno ajeno");
    ASSERT_TRUE(QFile::exists(carpeta + platform::kMarcaConjunto));
    platform::QuitarMarcaConjunto(carpeta);
    EXPECT_FALSE(QFile::exists(carpeta + platform::kMarcaConjunto));
    EXPECT_EQ(Nombres(carpeta).filter(QRegularExpression("^[^.]")), kNombres);
    platform::QuitarMarcaConjunto(carpeta + "no existe/");
}

}  // namespace
