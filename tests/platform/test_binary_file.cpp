// Binary files: the errors of an open, the lock between readers and writers, reads past the
// end, and a temporary file that replaces another only when asked.
#include "platform/BinaryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::BinaryFile;
using platform::FileError;
using Mode = platform::BinaryFile::Mode;

namespace {

// Opens in a scope that ends at once, so the handle and any lock go before returning; gives the
// FileError's number, or 0 if nothing was thrown.
int ErrorAlAbrir(const QString& ruta, Mode modo) {
    try {
        BinaryFile f(ruta, modo);
    } catch (const FileError& e) {
        return e.number();
    }
    return 0;
}

// Writes through QFile, not BinaryFile, so setup does not depend on the class under test.
void Guardar(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

}  // namespace

TEST(BinaryFile, ErroresAlAbrir) {
    QTemporaryDir dir;
    Guardar(dir.filePath("hay"), "abc");
    struct Caso {
        const char* nombre;
        QString ruta;
        Mode modo;
        int numero;
    } casos[] = {
        {"fichero que falta", dir.filePath("falta"), Mode::Read, 53},
        {"carpeta que falta", dir.filePath("no/falta"), Mode::Read, 76},
        {"carpeta que falta, escritura", dir.filePath("no/falta"), Mode::ReadWrite, 76},
        {"una carpeta", dir.path(), Mode::Read, 75},
        {"una carpeta, escritura", dir.path(), Mode::ReadWrite, 75},
        {"ruta vacia", QString(), Mode::Read, 52},
        {"fichero que hay", dir.filePath("hay"), Mode::Read, 0},
        {"fichero que falta, escritura", dir.filePath("nuevo"), Mode::ReadWrite, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ErrorAlAbrir(c.ruta, c.modo), c.numero);
    }
    // Proves the ReadWrite open created the file, not merely succeeded.
    EXPECT_TRUE(QFile::exists(dir.filePath("nuevo")));
}

TEST(BinaryFile, LosLectoresCompartenYElEscritorVaSolo) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("f");
    Guardar(ruta, "abc");
    {
        BinaryFile lector(ruta, Mode::Read);
        EXPECT_EQ(ErrorAlAbrir(ruta, Mode::Read), 0);
        EXPECT_EQ(ErrorAlAbrir(ruta, Mode::ReadWrite), 70);
    }
    // Opened after the reader's block has closed it; with the reader still held, this open would
    // get 70 as checked above.
    BinaryFile escritor(ruta, Mode::ReadWrite);
    EXPECT_EQ(ErrorAlAbrir(ruta, Mode::Read), 70);
    EXPECT_EQ(ErrorAlAbrir(ruta, Mode::ReadWrite), 70);
}

TEST(BinaryFile, LecturasMasAllaDelFinal) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("f");
    Guardar(ruta, "abcdef");
    BinaryFile f(ruta, Mode::Read);
    EXPECT_EQ(f.Length(), 6);
    // Of ten bytes asked at offset 4 of six, only the two left come back; a start past the end
    // gives empty, not an error.
    EXPECT_EQ(f.Read(4, 10), "ef");
    EXPECT_EQ(f.Read(9, 3), "");
    // Two real bytes plus two zero bytes; the explicit size keeps the NULs in the expected array.
    EXPECT_EQ(f.ReadPadded(4, 4), QByteArray("ef\0\0", 4));
}

TEST(BinaryFile, ElTemporalSoloSustituyeAlFinal) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("f");
    Guardar(ruta, "viejo");
    // Distinct permissions, so the last check shows the replaced file keeps them.
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0640), 0);
    {
        // Dropped without Replace: it must leave no file, hidden ones included.
        platform::TemporaryFile t(dir.path());
        t.File().Write(0, "a medias");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
    {
        BinaryFile viejo(ruta, Mode::Read);
        platform::TemporaryFile t(dir.path());
        t.File().Write(0, "nuevo ");
        // Three bytes at offset 1 of "viejo" are "iej", so the result is "nuevo iej".
        t.File().Append(viejo, 1, 3);
        t.Replace(ruta);
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "nuevo iej");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0);
    // The mask drops the file-type bits of st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}
