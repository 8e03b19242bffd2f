/*
 * Opens the database under different configurations and checks the result code, the dialog text
 * and the settings it loads. Each test builds its own RaizDatos: EscribirIni writes the
 * configuration text, Preparar runs SQL against the database file, and Abrir, called last, returns
 * the database object and optionally the result code. Messages are collected by the environment's
 * dialog, so a test can count them and read their lines. The later tests read values aggregated
 * from the JCONTR rows inserted with FilaJcontr.
 */
#include "database/Fixtures.h"

#include <gtest/gtest.h>

namespace {

// CRLF lines: the current province is 41, and its PROVINCIAS entry holds "SQL" between braces,
// with text on both sides.
const QByteArray kIniSevilla = "[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41=Driver={SQL}; Otros\r\n";

// Each statement ends in ';', so several can be joined into one Preparar script. TIPDAT, INDVAL,
// INDIMP and INDHON get the same fixed letters in every row; PreguntasYAjustes changes them for
// one row and reads the aggregates.
QString FilaJcontr(int tipele, int codcom, int codpro, int codzon, const char* nompro, const char* nomzon = "") {
    return QString(
               "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, NOMZON, TIPDAT, INDVAL, INDIMP, INDHON) "
               "VALUES (%1, %2, %3, %4, '%5', '%6', 'D', 'S', 'N', 'S');")
        .arg(tipele)
        .arg(codcom)
        .arg(codpro)
        .arg(codzon)
        .arg(nompro, nomzon);
}

// With no configuration written, the result is 10001 and the base stays closed. Every line of the
// dialog text ends in '\r'.
TEST(AbrirBase, ModoCompletoSinFicheroDeConfiguracion) {
    RaizDatos raiz;
    int r = 0;
    auto bd = raiz.Abrir(&r);
    EXPECT_EQ(r, 10001);
    EXPECT_FALSE(bd->Abierta());
    ASSERT_EQ(raiz.entorno.dialogo().mensajes.size(), 1u);
    const auto& m = raiz.entorno.dialogo().mensajes[0];
    EXPECT_EQ(m.titulo, "Apertura de BB.DD.");
    EXPECT_EQ(m.linea1, "Ha ocurrido el error 10001.\r");
    EXPECT_EQ(m.linea2, "Fichero INI no definido.\r");
    EXPECT_EQ(m.icono, 0);
}

TEST(AbrirBase, ProvinciaYTipoDeBaseDesdeLaConfiguracion) {
    struct Caso {
        const char* nombre;
        QByteArray ini;
        int resultado;
        QString tipoBD;
    };
    // Codes taken from the cases: 10002 when the province key is missing, 5 when the braces are
    // missing or unclosed, 13 without the CIRCUNSCRIPCION section. With Actual=0 the province
    // comes from the JCONTR row, so ProvinciaINI still reads 41.
    const Caso casos[] = {
        {"llaves con texto alrededor", kIniSevilla, 0, "SQL"},
        {"sin clave de provincia", "[CIRCUNSCRIPCION]\r\nActual=41\r\n", 10002, ""},
        {"sin llaves", "[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41=SQL\r\n", 5, ""},
        {"llave sin cerrar", "[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41={ACC\r\n", 5, ""},
        {"sin provincia del puesto", "[PROVINCIAS]\r\n41={ACC}\r\n", 13, ""},
        {"provincia 0 usa la de la junta", "[CIRCUNSCRIPCION]\r\nActual=0\r\n[PROVINCIAS]\r\n41={ACC}\r\n", 0, "ACC"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RaizDatos raiz;
        raiz.EscribirIni(c.ini);
        raiz.Preparar(FilaJcontr(5, 1, 41, 0, "Sevilla"));
        // It starts at -1, so an expected 0 also shows that Abrir wrote the code.
        int r = -1;
        auto bd = raiz.Abrir(&r);
        EXPECT_EQ(r, c.resultado);
        EXPECT_EQ(bd->Abierta(), c.resultado == 0);
        if (c.resultado == 0) {
            EXPECT_EQ(bd->TipoBD, c.tipoBD);
            EXPECT_EQ(bd->ProvinciaINI(), 41);
        }
    }
}

TEST(AbrirBase, FaseDeEscrutinio) {
    struct Caso {
        int comunidad;
        const char* fase;  // nullptr: no key
        bool conMarca;
        int esperada;
    };
    // Region 17: phase 1 unless the key says 2 and JTOTPA has MARCA, so "3" and "2" without MARCA
    // both give 1. Region 9: phase 2 unless the key says 1, so a missing or empty key, or 2
    // without MARCA, gives 2.
    const Caso casos[] = {
        {17, nullptr, true, 1}, {17, "2", true, 2}, {17, "2", false, 1}, {17, "3", true, 1},
        {9, nullptr, true, 2},  {9, "1", true, 1},  {9, "", true, 2},    {9, "2", false, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "comunidad " << c.comunidad << " fase " << (c.fase ? c.fase : "-")
                                        << (c.conMarca ? " con MARCA" : " sin MARCA"));
        RaizDatos raiz;
        QByteArray ini = kIniSevilla;
        if (c.fase) ini += QByteArray("[VARIOS]\r\nFASE_ESCRUTINIO=") + c.fase + "\r\n";
        raiz.EscribirIni(ini);
        raiz.Preparar(FilaJcontr(5, c.comunidad, 41, 0, "Sevilla"));
        if (!c.conMarca) raiz.Preparar("ALTER TABLE JTOTPA DROP COLUMN MARCA;");
        auto bd = raiz.Abrir();
        ASSERT_TRUE(bd->Abierta());
        // The application-wide value and the database object must agree.
        EXPECT_EQ(App().nFaseEscrutinio, c.esperada);
        EXPECT_EQ(bd->FaseEscrutinio, c.esperada);
    }
}

TEST(AbrirBase, ModoConsultaNoNecesitaConfiguracionYSoloLeeLaComunidad) {
    {
        // The true argument opens with no configuration at all. The phase stays 0 and the region
        // is read from the JCONTR row.
        RaizDatos raiz(true);
        raiz.Preparar(FilaJcontr(5, 1, 41, 0, "Sevilla"));
        auto bd = raiz.Abrir();
        EXPECT_TRUE(bd->Abierta());
        EXPECT_EQ(App().nFaseEscrutinio, 0);
        EXPECT_EQ(bd->FaseEscrutinio, 0);
        EXPECT_EQ(bd->Comunidad, 1);
    }
    {
        RaizDatos raiz(true);
        raiz.EscribirIni("[COMUNIDAD]\r\nActual=9\r\n");
        raiz.Preparar("DELETE FROM MENSAJES WHERE COD_IDIOMA = 2;");
        auto bd = raiz.Abrir();
        EXPECT_TRUE(bd->Abierta());
        EXPECT_EQ(bd->Comunidad, 9);  // JCONTR is empty
        EXPECT_EQ(bd->Provincia, 0);
        EXPECT_EQ(App().nIdioma, 1);  // Català has no texts in the fixture: back to Castellano
    }
}

// Two JCONTR rows for province 35 in zones 1 and 2. The count comes back as the string "2", and
// Provincia, Zona and NombreZona come from zone 1.
TEST(AbrirBase, DosZonasDeUnaProvinciaYComarcas) {
    RaizDatos raiz;
    raiz.EscribirIni(kIniSevilla);
    raiz.Preparar(FilaJcontr(5, 5, 35, 1, "Las Palmas", "Gran Canaria") +
                  FilaJcontr(5, 5, 35, 2, "Las Palmas", "Lanzarote") +
                  "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT) VALUES "
                  "(5, 35, 0, 0, 'Las Palmas'), (5, 35, 0, 7, 'Sur'), (5, 35, 0, 3, 'Norte'), (5, 35, 0, 99, 'Otra');");
    auto bd = raiz.Abrir();
    ASSERT_TRUE(bd->Abierta());
    EXPECT_EQ(bd->NumeroProvincias(), "2");
    EXPECT_EQ(bd->Provincias(1), 35);
    EXPECT_EQ(bd->Provincia, 35);
    EXPECT_EQ(bd->Zona, 1);
    EXPECT_EQ(bd->NombreZona, "Gran Canaria");
    // Of four JTOTCO rows, the count is "2". "Las Palmas" sorts first by name, yet row 0 is not
    // the one chosen.
    EXPECT_EQ(bd->NumeroComarcas(), "2");
    EXPECT_EQ(bd->Comarca, 3);  // first by name
    EXPECT_EQ(bd->NombreComarca, "Norte");
}

// The file is replaced by 2048 'z' bytes before opening.
TEST(AbrirBase, UnFicheroQueNoEsUnaBaseSeRechazaConSuMensaje) {
    RaizDatos raiz;
    raiz.EscribirIni(kIniSevilla);
    QFile f(raiz.base);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QByteArray(2048, 'z'));
    f.close();
    int r = 0;
    auto bd = raiz.Abrir(&r);
    EXPECT_NE(r, 0);
    EXPECT_FALSE(bd->Abierta());
    ASSERT_EQ(raiz.entorno.dialogo().mensajes.size(), 1u);
}

// Another connection holds an exclusive transaction, so Abrir fails with the opening dialog. Once
// that transaction is rolled back and the connection closed, a new Abrir still finds the one
// JCONTR row, showing the failed attempt left the file intact.
TEST(AbrirBase, UnaBaseBloqueadaPorOtroProcesoSeRechazaSinPerderNada) {
    RaizDatos raiz;
    raiz.EscribirIni(kIniSevilla);
    raiz.Preparar(FilaJcontr(5, 1, 41, 0, "Sevilla"));
    auto otro = platform::Database::Open(raiz.base, false, false);
    otro->ExecuteScript("BEGIN EXCLUSIVE;");
    int r = 0;
    auto bd = raiz.Abrir(&r);
    EXPECT_NE(r, 0);
    EXPECT_FALSE(bd->Abierta());
    ASSERT_EQ(raiz.entorno.dialogo().mensajes.size(), 1u);
    EXPECT_EQ(raiz.entorno.dialogo().mensajes[0].titulo, "Apertura de BB.DD.");
    otro->ExecuteScript("ROLLBACK;");
    otro.reset();
    EXPECT_EQ(raiz.Abrir()->DameTotalRegistros("JCONTR"), 1);
}

TEST(PreguntasYAjustes, ValoresAgregadosDeJcontr) {
    RaizDatos raiz;
    raiz.EscribirIni(kIniSevilla);
    // The TIPELE 4 row gets TIPDAT 'p' and INDVAL 'N'; both rows keep INDIMP 'N'.
    raiz.Preparar(FilaJcontr(5, 1, 41, 0, "Sevilla") + FilaJcontr(4, 1, 41, 0, "Sevilla") +
                  "UPDATE JCONTR SET TIPDAT = 'p' WHERE TIPELE = 4; UPDATE JCONTR SET INDVAL = 'N' WHERE TIPELE = 4;");
    auto bd = raiz.Abrir();
    ASSERT_TRUE(bd->Abierta());
    EXPECT_EQ(bd->TipoDato(), "P");            // the greatest letter, upper-cased
    EXPECT_FALSE(bd->ValidacionAutomatica());  // on only when every row says S
    EXPECT_FALSE(bd->ImpresionAutomatica());
    // The setters write through to the rows, and the getters then read the new aggregate; "s"
    // reads back as "S".
    bd->ValidacionAutomatica(true);
    bd->ImpresionAutomatica(true);
    bd->TipoDato("s");
    EXPECT_TRUE(bd->ValidacionAutomatica());
    EXPECT_TRUE(bd->ImpresionAutomatica());
    EXPECT_EQ(bd->TipoDato(), "S");
    EXPECT_TRUE(bd->HayDatosCargados());
    EXPECT_TRUE(bd->HayCalculoDHont(5));
    EXPECT_FALSE(bd->HayTotalComunidad());

    bd->Ejecutar("INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, SWDHON) VALUES (5, 41, 0, 0, 'N')");
    EXPECT_FALSE(bd->HayTotalProvincial(5));  // one row is not enough
    bd->Ejecutar("INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, SWDHON) VALUES (5, 41, 1, 0, 'S')");
    EXPECT_TRUE(bd->HayTotalProvincial(5));
    EXPECT_TRUE(bd->HayMesasSinSumar(5));
    EXPECT_FALSE(bd->HayMesasSinSumar(4));
}

// Opening succeeds on an empty JCONTR; the first TipoDato call shows the 4-TD dialog and throws
// ProgramaTerminado.
TEST(PreguntasYAjustes, UnJcontrVacioTerminaElProgramaConElCuadroDeError) {
    RaizDatos raiz;
    raiz.EscribirIni(kIniSevilla);
    auto bd = raiz.Abrir();
    ASSERT_TRUE(bd->Abierta());
    EXPECT_THROW(bd->TipoDato(), ProgramaTerminado);
    ASSERT_EQ(raiz.entorno.dialogo().mensajes.size(), 1u);
    const auto& m = raiz.entorno.dialogo().mensajes[0];
    EXPECT_EQ(m.titulo, "Error de Acceso a Datos - 4-TD");
    EXPECT_EQ(m.linea2, " ");
    EXPECT_EQ(m.linea3, "Contacte con Mesa de Ayuda, indicando este mensaje.");
}

}  // namespace
