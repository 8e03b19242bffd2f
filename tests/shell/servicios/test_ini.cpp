#include "shell/servicios/Ini.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using modFunciones::LeerIni;

TEST(LeerIni, ReglasDelPerfil) {
    QTemporaryDir dir;
    const QString ruta = dir.path() + "/Quelmar.Ini";
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray largo(300, 'x');
    largo[253] = ' ';  // the cut falls right after a blank, which the trim then drops
    f.write(
        "[Comunidad]\r\nActual = 17 \r\nVacia=\r\nBlancos=    \r\n"
        "[VARIOS]\r\nLargo=" +
        largo +
        "\r\nNombre=Espa\xF1"
        "a\r\n");
    f.close();

    struct Caso {
        const char* seccion;
        const char* clave;
        QString esperado;
    };
    const Caso casos[] = {
        {"COMUNIDAD", "actual", "17"},       // section and key ignore case; value trimmed
        {"Comunidad", "NoExiste", "ERROR"},  // missing key
        {"NoExiste", "Actual", "ERROR"},     // missing section
        {"COMUNIDAD", "Vacia", "0"},         // empty value
        {"COMUNIDAD", "Blancos", "0"},       // blanks only
        {"VARIOS", "Largo", QString(253, 'x')},
        {"VARIOS", "Nombre", QString::fromUtf8("España")},  // Windows-1252 ñ
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.seccion) + "/" + c.clave);
        EXPECT_EQ(LeerIni(ruta, c.seccion, c.clave), c.esperado);
    }
    EXPECT_EQ(LeerIni(dir.path() + "/NoExiste.Ini", "COMUNIDAD", "Actual"), "ERROR");
}
