// A file copied over another: whole, with its permission bits, or not at all.
#include "platform/Ficheros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// Larger than the copy's block, with no repeating pattern at the block size.
QByteArray Contenido() {
    QByteArray d(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < d.size(); ++i) d[i] = static_cast<char>((i * 31 + i / 4099) % 253);
    return d;
}

TEST(CopiarFichero, CopiaEnteroYConservaLosPermisos) {
    QTemporaryDir dir;
    const QString origen = dir.filePath("instalar.sh"), destino = dir.filePath("destino.sh");
    Escribir(origen, Contenido());
    QFile::setPermissions(origen, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    Escribir(destino, "anterior");

    ASSERT_TRUE(platform::CopiarFichero(origen, destino));
    EXPECT_EQ(Leer(destino), Contenido());
    EXPECT_EQ(QFile::permissions(destino), QFile::permissions(origen));
    // Nothing but the two files: the temporary one was renamed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(CopiarFichero, UnFalloDejaElDestinoAnteriorYDiceElError) {
    struct Caso {
        const char* nombre;
        bool origenExiste;
        int falloEscritura;
        int numero;
        const char* nombrado;  // the file the error names
    };
    const Caso casos[] = {
        {"origen que no existe", false, 0, ENOENT, "origen"},
        {"disco lleno", true, ENOSPC, ENOSPC, "destino"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir dir;
        const QString origen = dir.filePath("origen"), destino = dir.filePath("destino");
        if (c.origenExiste) Escribir(origen, Contenido());
        Escribir(destino, "anterior");
        platform::FijarFalloEscritura([&](const QString&) { return c.falloEscritura; });
        int numero = 0;
        QString error;
        EXPECT_FALSE(platform::CopiarFichero(origen, destino, &numero, &error));
        platform::FijarFalloEscritura({});
        EXPECT_EQ(numero, c.numero);
        EXPECT_TRUE(error.endsWith(dir.filePath(c.nombrado))) << error.toStdString();
        EXPECT_EQ(Leer(destino), "anterior");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), c.origenExiste ? 2 : 1);
    }
}

}  // namespace
