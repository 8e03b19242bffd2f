// Binary files: the errors of an open, the lock between readers and writers, reads past the
// end, and a temporary file that replaces another only when asked.
#include "platform/FicheroBinario.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::ErrorFichero;
using platform::FicheroBinario;
using Modo = platform::FicheroBinario::Modo;

namespace {

// Opens and closes the file, returning the ErrorFichero number on failure or 0 on success.
int ErrorAlAbrir(const QString& ruta, Modo modo) {
    try {
        // f is destroyed at the end of the try block, so any lock it took is released before the
        // function returns.
        FicheroBinario f(ruta, modo);
    } catch (const ErrorFichero& e) {
        return e.numero();
    }
    return 0;
}

void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

}  // namespace

TEST(FicheroBinario, ErroresAlAbrir) {
    QTemporaryDir dir;
    Escribir(dir.filePath("hay"), "abc");
    struct Caso {
        const char* nombre;
        QString ruta;
        Modo modo;
        int numero;
    } casos[] = {
        {"fichero que falta", dir.filePath("falta"), Modo::Lectura, 53},
        {"carpeta que falta", dir.filePath("no/falta"), Modo::Lectura, 76},
        {"carpeta que falta, escritura", dir.filePath("no/falta"), Modo::LecturaEscritura, 76},
        {"una carpeta", dir.path(), Modo::Lectura, 75},
        {"una carpeta, escritura", dir.path(), Modo::LecturaEscritura, 75},
        {"ruta vacia", QString(), Modo::Lectura, 52},
        {"fichero que hay", dir.filePath("hay"), Modo::Lectura, 0},
        {"fichero que falta, escritura", dir.filePath("nuevo"), Modo::LecturaEscritura, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ErrorAlAbrir(c.ruta, c.modo), c.numero);
    }
    // A read-write open of a missing file creates it.
    EXPECT_TRUE(QFile::exists(dir.filePath("nuevo")));
}

TEST(FicheroBinario, LosLectoresCompartenYElEscritorVaSolo) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("f");
    Escribir(ruta, "abc");
    {
        FicheroBinario lector(ruta, Modo::Lectura);
        EXPECT_EQ(ErrorAlAbrir(ruta, Modo::Lectura), 0);
        // While a reader holds the file, another reader is let in but a writer gets 70.
        EXPECT_EQ(ErrorAlAbrir(ruta, Modo::LecturaEscritura), 70);
    }
    // The reader's scope has ended, so the writer can open; while it holds the file, both kinds of
    // open get 70.
    FicheroBinario escritor(ruta, Modo::LecturaEscritura);
    EXPECT_EQ(ErrorAlAbrir(ruta, Modo::Lectura), 70);
    EXPECT_EQ(ErrorAlAbrir(ruta, Modo::LecturaEscritura), 70);
}

TEST(FicheroBinario, LecturasMasAllaDelFinal) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("f");
    Escribir(ruta, "abcdef");
    FicheroBinario f(ruta, Modo::Lectura);
    EXPECT_EQ(f.Longitud(), 6);
    // Reads stop at the end: 10 bytes from offset 4 of "abcdef" give "ef", and an offset past the
    // end gives nothing.
    EXPECT_EQ(f.Leer(4, 10), "ef");
    EXPECT_EQ(f.Leer(9, 3), "");
    // LeerRelleno pads the missing bytes with zeros up to the requested length.
    EXPECT_EQ(f.LeerRelleno(4, 4), QByteArray("ef\0\0", 4));
}

TEST(FicheroBinario, ElTemporalSoloSustituyeAlFinal) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("f");
    Escribir(ruta, "viejo");
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0640), 0);
    {
        // A temporary file dropped without Reemplazar leaves nothing behind.
        platform::FicheroTemporal t(dir.path());
        t.Fichero().Escribir(0, "a medias");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
    {
        FicheroBinario viejo(ruta, Modo::Lectura);
        platform::FicheroTemporal t(dir.path());
        t.Fichero().Escribir(0, "nuevo ");
        // Copies 3 bytes of "viejo" from offset 1, "iej", after "nuevo ".
        t.Fichero().Anadir(viejo, 1, 3);
        // The old file is replaced while it is still open for reading.
        t.Reemplazar(ruta);
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "nuevo iej");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0);
    // The replacement keeps the 0640 mode of the file it replaced.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}
