/*
 * Tests the export of the system log table to TRAZA_ESCRUTINIO.TXT in the application folder.
 * SetUp points that folder at the test environment's folder and TearDown clears it. EscribirViejo
 * plants an earlier export, so each test can see whether the file was replaced or left alone.
 */
#include "database/Fixtures.h"
#include "shell/pantallas/Traza.h"
#include "shell/pantallas/modPrincipal.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class Traza : public ::testing::Test {
protected:
    void SetUp() override { modPrincipal::FijarCarpetaAplicacion(raiz.entorno.carpeta()); }
    void TearDown() override { modPrincipal::FijarCarpetaAplicacion({}); }
    QString Exportada() const { return raiz.entorno.carpeta() + "TRAZA_ESCRUTINIO.TXT"; }
    QByteArray Leer() const {
        QFile f(Exportada());
        // "<no existe>" tells a missing file apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    void EscribirViejo() const {
        QFile f(Exportada());
        f.open(QIODevice::WriteOnly);
        f.write("exportación anterior\r\n");
    }
    const std::vector<MensajeMostrado>& mensajes() { return raiz.entorno.dialogo().mensajes; }
    RaizDatos raiz{true};
};

TEST_F(Traza, TresFilasEnOrdenDeEscrituraYEnWindows1252) {
    // The counter decides the order, not the date.
    raiz.Preparar(
        "INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES ('PC1', '04/06/2011', '09:05', 'Entrada al "
        "Sistema.');"
        "INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES ('PC1', '03/06/2011', '09:06', 'Modificación de "
        "votos');"
        "INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES ('PC2', '03/06/2011', '10:00', '');");
    raiz.Abrir();
    EscribirViejo();
    EXPECT_TRUE(modFunciones::ExportarTraza());
    EXPECT_TRUE(mensajes().empty());
    // Rows keep the order they were written in; dates change from slashes to hyphens; fields are
    // joined by two spaces; each line ends in CRLF. "ó" becomes the single Windows-1252 byte F3,
    // and an empty trace still leaves the trailing separator.
    EXPECT_EQ(Leer(), QByteArray("PC1  04-06-2011  09:05  Entrada al Sistema.\r\n"
                                 "PC1  03-06-2011  09:06  Modificaci\xF3n de votos\r\n"
                                 "PC2  03-06-2011  10:00  \r\n"));
}

TEST_F(Traza, SinFilasNoSeEscribeNada) {
    raiz.Abrir();
    EXPECT_TRUE(modFunciones::ExportarTraza());
    EXPECT_FALSE(QFile::exists(Exportada()));
    EscribirViejo();
    EXPECT_TRUE(modFunciones::ExportarTraza());
    // The earlier file is still there, byte for byte, in the UTF-8 it was written in.
    EXPECT_EQ(Leer(), QByteArray("exportaci\xC3\xB3n anterior\r\n"));
}

TEST_F(Traza, TextoSinWindows1252SeRechazaSinTocarLaAnterior) {
    raiz.Preparar(
        "INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES ('PC1', '03/06/2011', '09:05', 'Bien');"
        "INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES ('PC1', '03/06/2011', '09:06', 'Ω');");
    raiz.Abrir();
    App().sTituloAplicacion = "Escrutinio";
    EscribirViejo();
    // "Ω" has no Windows-1252 byte, so the whole export is refused and the message names the TRAZA
    // column and row 2.
    EXPECT_FALSE(modFunciones::ExportarTraza());
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "Escrutinio");
    EXPECT_EQ(mensajes()[0].linea1, "<RellenaGrid>. Se ha producido el error: 5");
    EXPECT_TRUE(mensajes()[0].linea2.contains("TRAZA")) << mensajes()[0].linea2.toStdString();
    EXPECT_TRUE(mensajes()[0].linea2.contains("fila 2")) << mensajes()[0].linea2.toStdString();
    EXPECT_EQ(mensajes()[0].linea3, "Contacte con el Administrador del Sistema.");
    EXPECT_EQ(Leer(), QByteArray("exportaci\xC3\xB3n anterior\r\n"));
}

TEST_F(Traza, ConsultaFallidaSeAnuncia) {
    // Dropping the table makes the export's query fail.
    raiz.Preparar("DROP TABLE LOG_SISTEMA;");
    raiz.Abrir();
    EXPECT_FALSE(modFunciones::ExportarTraza());
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_TRUE(mensajes()[0].linea1.startsWith("<RellenaGrid>. Se ha producido el error: "));
    EXPECT_EQ(mensajes()[0].linea2, "Exportar la Traza del Sistema.");
}

}  // namespace
