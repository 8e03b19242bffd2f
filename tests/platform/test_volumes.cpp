// The mounted volumes and the drive type of a path.
#include "platform/Volumes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Volumenes, ElVolumenDeUnaRutaEsElMontadoMasAdentro) {
    const QList<platform::Volume> v = {
        {"/", "/dev/vda", "", 3}, {"/media/usb", "/dev/sdb1", "USB", 2}, {"/media/usb/dentro", "/dev/sdc", "", 2}};
    struct Caso {
        const char* ruta;
        const char* raiz;  // nullptr: none
    };
    const Caso casos[] = {{"/home/mesa", "/"},
                          {"/media/usb", "/media/usb"},
                          {"/media/usb/", "/media/usb"},
                          {"/media/usb/Datos", "/media/usb"},
                          {"/media/usbx", "/"},  // a name that only begins like the mount point
                          {"/media/usb/dentro/a", "/media/usb/dentro"}};
    for (const Caso& c : casos) {
        const platform::Volume* r = platform::VolumeOf(v, c.ruta);
        ASSERT_NE(r, nullptr) << c.ruta;
        EXPECT_EQ(r->root, QString::fromUtf8(c.raiz)) << c.ruta;
    }
    EXPECT_EQ(platform::VolumeOf(v.mid(1), "/home"), nullptr);
}

TEST(Volumenes, ElSistemaIncluyeSiempreElVolumenPedido) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<platform::Volume> lista = platform::Volumes().Volumes(dir.path());
    const platform::Volume* v = platform::VolumeOf(lista, dir.path());
    ASSERT_NE(v, nullptr);
    const int tipo = platform::Volumes().DriveType(dir.path());
    EXPECT_GE(tipo, platform::kUnidadExtraible);
    EXPECT_LE(tipo, platform::kUnidadMemoria);
    EXPECT_EQ(platform::Volumes().DriveType(dir.filePath("no-existe")), platform::kUnidadSinRaiz);
}

}  // namespace
