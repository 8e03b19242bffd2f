/*
 * Tests the text services: number patterns in Spanish style, election titles by type, province and
 * language, language and data-type names, the bilingual suffix, file descriptions, month and
 * weekday names, percentages and the name of the junta. Most of them read shared state from App()
 * and its database. The fixture therefore gives every test a fresh database and language 1, and
 * each test then sets only the fields it needs.
 */
#include "database/clsBaseDatos.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Textos.h"
#include "support/Soporte.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modFunciones;

namespace {

class Textos : public ::testing::Test {
protected:
    void SetUp() override {
        // A new database each time stops the province, community and names set by one test from
        // leaking into the next.
        App().oBaseDatos = std::make_shared<clsBaseDatos>();
        App().nIdioma = 1;
    }
    clsBaseDatos& bd() { return *App().oBaseDatos; }
    EntornoPrueba entorno;
};

TEST(Formato, PatronesEnEspanol) {
    struct Caso {
        double valor;
        const char* patron;
        const char* esperado;
    };
    // The patterns group thousands with '.' and write decimals with ','. For example, 1234567.891
    // with "#,##0.00" gives "1.234.567,89", and 0.5 with "#,##0" gives "1".
    const Caso casos[] = {
        {1234567, "#,##0", "1.234.567"},
        {1234, "#,##0", "1.234"},  // grouped below 10.000, unlike Qt's Spanish locale
        {999, "#,##0", "999"},
        {0, "#,##0", "0"},
        {-1234567, "#,##0", "-1.234.567"},
        {12.5, "##0.00", "12,50"},
        {0.125, "##0.00", "0,13"},  // half away from zero
        {-0.125, "##0.00", "-0,13"},
        {1.005, "##0.00", "1,01"},  // rounded on its decimal digits, not on the binary product
        {99.995, "##0.00", "100,00"},
        {-0.001, "##0.00", "0,00"},  // a rounded zero carries no sign
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {0.5, "#,##0", "1"},
        {7, "0.0#", "7,0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.valor) + " " + c.patron);
        EXPECT_EQ(formato::Formatear(c.valor, c.patron), QString::fromUtf8(c.esperado));
    }
    // Single precision rounds on its 7 significant digits: 12.345f is 12.3450002... in binary.
    EXPECT_EQ(formato::Formatear(12.345f, "##0.00"), "12,35");
    // As a float, 0.045 still rounds up to two decimals because it is rounded on its significant
    // digits.
    EXPECT_EQ(formato::Formatear(0.045f, "##0.00"), "0,05");
    // The general format writes just the digits the value needs, and large values switch to
    // exponent form with a two-digit exponent.
    EXPECT_EQ(formato::General(12.345f), "12,345");
    EXPECT_EQ(formato::General(150000000.0f), "1,5E+08");
}

// Type 4 gives the local title whatever the province and language. Type 5 picks the title by
// province, falling back to "Autonómicas", and province 41 takes that fallback. Type 6 covers
// Aran, the Balearic councils and the Canary cabildos. Any other combination gives an empty
// string. The language changes the title only where the province has its own language: 2 for 8, 7
// for 7, 3 for 46.
TEST_F(Textos, TitulosDeEleccionPorProvinciaEIdioma) {
    struct Caso {
        int tipo, provincia, idioma;
        const char* titulo;
    };
    const Caso casos[] = {
        {4, 41, 1, "Elecciones Locales 2011"},
        {4, 8, 2, "Elecciones Locales 2011"},
        {5, 8, 2, "Eleccions al Parlament de Catalunya 2010"},
        {5, 43, 1, "Elecciones al Parlamento de Cataluña 2010"},
        {5, 8, 7, "Elecciones al Parlamento de Cataluña 2010"},  // only language 2 selects the Catalan title
        {5, 7, 7, "Eleccions al Parlament de les Illes Balears 2011"},
        {5, 7, 2, "Elecciones al Parlamento de las Islas Baleares 2011"},
        {5, 33, 1, "Elecciones a la Junta General del Principado de Asturias 2011"},
        {5, 39, 1, "Elecciones al Parlamento de Cantabria 2011"},
        {5, 45, 1, "Elecciones a las Cortes de Castilla-La Mancha 2011"},
        {5, 49, 1, "Elecciones a las Cortes de Castilla y León 2011"},
        {5, 28, 1, "Elecciones a la Asamblea de Madrid 2011"},
        {5, 30, 1, "Elecciones a la Asamblea de la Región de Murcia 2011"},
        {5, 46, 3, "Eleccions a les Corts Valencianes 2011"},
        {5, 12, 1, "Elecciones a las Cortes Valencianas 2011"},
        {5, 26, 1, "Elecciones al Parlamento de La Rioja 2011"},
        {5, 41, 1, "Elecciones Autonómicas 2011"},
        {6, 25, 1, "Eleccions al Consell General d'Aran"},
        {6, 25, 2, "Eleccions al Consell General d'Aran"},
        {6, 7, 7, "Eleccions als Consells de les Illes Balears 2011"},
        {6, 7, 1, "Elecciones a los Consejos de Islas Baleares 2011"},
        {6, 35, 1, "Elecciones a los Cabildos Insulares de Canarias 2011"},
        {6, 38, 4, "Elecciones a los Cabildos Insulares de Canarias 2011"},
        {6, 41, 1, ""},
        {3, 41, 1, ""},
        {7, 41, 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << "/" << c.provincia << "/" << c.idioma);
        EXPECT_EQ(DameNombreEleccion(c.tipo, c.provincia, c.idioma), QString::fromUtf8(c.titulo));
    }
}

// With all three arguments at 0, the province comes from the database, the type from nTipEleSel
// and the language from nIdioma.
TEST_F(Textos, TituloConArgumentosCeroTomaLosValoresDeTrabajo) {
    bd().Provincia = 46;
    App().nTipEleSel = 5;
    App().nIdioma = 3;
    EXPECT_EQ(DameNombreEleccion(0, 0, 0), "Eleccions a les Corts Valencianes 2011");
    App().nIdioma = 1;
    EXPECT_EQ(DameNombreEleccion(0, 0, 0), "Elecciones a las Cortes Valencianas 2011");
    App().nTipEleSel = 4;
    EXPECT_EQ(DameNombreEleccion(0, 0, 0), "Elecciones Locales 2011");
}

// Only the stored name of election 5 counts, and only for titles of type 5. After trimming, a name
// ending in a blank and four digits lends that year to the title, replacing 2011. A year elsewhere
// in the name, five trailing digits, or no year at all leave 2011 in place.
TEST_F(Textos, ElTituloLlevaElAnioQueTerminaElNombreDeLaEleccion) {
    struct Caso {
        int tipo, provincia, idioma;
        const char* nomele;  // of the election of type 5
        const char* titulo;
    };
    const Caso casos[] = {
        {5, 41, 1, "Elecciones al Parlamento de Andalucía 2018", "Elecciones Autonómicas 2018"},
        {5, 8, 2, "Eleccions al Parlament de Catalunya 2017   ", "Eleccions al Parlament de Catalunya 2017"},
        {5, 41, 1, "ELECCIONES 2015", "Elecciones Autonómicas 2015"},
        {5, 41, 1, "Elecciones al Parlamento de Andalucía", "Elecciones Autonómicas 2011"},
        {5, 41, 1, "Elecciones de 2018 al Parlamento", "Elecciones Autonómicas 2011"},
        {5, 41, 1, "Elecciones 20181", "Elecciones Autonómicas 2011"},
        {5, 41, 1, "", "Elecciones Autonómicas 2011"},
        {4, 41, 1, "Elecciones al Parlamento de Andalucía 2018", "Elecciones Locales 2011"},  // another election
        {6, 7, 7, "Elecciones al Parlamento de Andalucía 2018", "Eleccions als Consells de les Illes Balears 2011"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nomele);
        // Cleared before each case so that only the one stored name applies.
        bd().NombresEleccion.clear();
        bd().NombresEleccion[5] = QString::fromUtf8(c.nomele);
        EXPECT_EQ(DameNombreEleccion(c.tipo, c.provincia, c.idioma), QString::fromUtf8(c.titulo));
    }
    // A title with no year keeps as it is.
    bd().NombresEleccion[6] = QStringLiteral("Eleccions al Consell General d'Aran 2019");
    EXPECT_EQ(DameNombreEleccion(6, 25, 2), "Eleccions al Consell General d'Aran");
}

TEST_F(Textos, IdiomasSufijoBilingueYTipoDeDatos) {
    const char* nombres[] = {"", "Castellano", "Català", "Valencià", "Galego", "Euskera", "Navarro", "Balear", ""};
    // Codes 1 to 7 have names, and 0 and 8 come back empty.
    for (int codigo = 0; codigo <= 8; ++codigo) EXPECT_EQ(DameNombreIdioma(codigo), QString::fromUtf8(nombres[codigo]));

    // These communities get "-BIL" when it is asked for; the others get nothing even when asked.
    for (int comunidad : {4, 9, 11, 13, 14, 17}) {
        bd().Comunidad = comunidad;
        EXPECT_EQ(DameSufijoBilingue(true), "-BIL") << comunidad;
        EXPECT_EQ(DameSufijoBilingue(false), "") << comunidad;
    }
    for (int comunidad : {1, 5, 12, 0}) {
        bd().Comunidad = comunidad;
        EXPECT_EQ(DameSufijoBilingue(true), "") << comunidad;
    }

    // S, P and D read messages 399, 264 and 265 and upper-case them. Lowercase or empty codes give
    // an empty string.
    App().aMensajes[399] = "Datos de prueba";
    App().aMensajes[264] = "Datos Provisionales";
    App().aMensajes[265] = "Datos Definitivos";
    EXPECT_EQ(DameNombreTipoDato("S"), "DATOS DE PRUEBA");
    EXPECT_EQ(DameNombreTipoDato("P"), "DATOS PROVISIONALES");
    EXPECT_EQ(DameNombreTipoDato("D"), "DATOS DEFINITIVOS");
    EXPECT_EQ(DameNombreTipoDato("p"), "");
    EXPECT_EQ(DameNombreTipoDato(""), "");
}

TEST_F(Textos, DescripcionDeFicheros) {
    // Each message slot holds its own index, so the result shows which two indexes were chosen.
    // For example, JCONTR with 1 uses 402 and 414.
    for (int n : {56, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415, 416, 417, 418, 419, 420})
        App().aMensajes[static_cast<size_t>(n)] = QString("m%1").arg(n);
    EXPECT_EQ(DameDescripcionFichero("JCONTR", 1), "m402 (m414)");
    EXPECT_EQ(DameDescripcionFichero("JNOMMU", 2), "m409 (m56)");
    EXPECT_EQ(DameDescripcionFichero("JCANDI", 3), "m413 (m420)");
    EXPECT_EQ(DameDescripcionFichero("JMESPA", 2), "m407 (m417)");
    EXPECT_EQ(DameDescripcionFichero("JMUNCO", 3), "m412 (m416)");
    EXPECT_EQ(DameDescripcionFichero("JTOTPA", 1), "m402 (m419)");
    // A number outside the file's range, or an unknown file name, gives an empty string.
    EXPECT_EQ(DameDescripcionFichero("JMESCO", 4), "");
    EXPECT_EQ(DameDescripcionFichero("JMESCO", 0), "");
    EXPECT_EQ(DameDescripcionFichero("JCOCIEN", 1), "");
}

// A month or day is found either by its number or by its name, in any case and in Spanish, and
// then given in the language in nIdioma. Months carry "de " or, in the Catalan-type languages,
// "d'" before a vowel. When nothing is found, languages 1, 4 and 6 still give the bare "de " but
// language 2 gives nothing. Days count from 1, so Galician 1 is "Luns".
TEST_F(Textos, MesesYDiasDeLaSemana) {
    struct Caso {
        int idioma;
        const char* numero;
        const char* nombre;
        const char* mes;
        const char* dia;
    };
    const Caso casos[] = {
        {1, "3", "", "de Marzo", "Miércoles"},
        {1, "", "marzo", "de Marzo", ""},
        {1, "", "MIÉRCOLES", "de ", "Miércoles"},
        {2, "3", "", "de Març", "Dimecres"},
        {2, "", "Marzo", "de Març", ""},
        {7, "8", "", "d'Agost", ""},
        {3, "4", "", "d'Abril", "Dijous"},
        {4, "6", "", "de Xuño", "Sábado"},
        {4, "1", "", "de Xaneiro", "Luns"},
        {4, "11", "", "de Novembro", ""},
        {4, "", "Diciembre", "de Decembro", ""},
        {5, "12", "", "de Abendua", ""},
        {6, "1", "", "de ", ""},
        {1, "03", "", "de ", ""},  // a leading zero finds nothing
        {2, "03", "", "", ""},
        {1, "", "sábado", "de ", "Sábado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.idioma << " " << c.numero << " " << c.nombre);
        App().nIdioma = c.idioma;
        EXPECT_EQ(DameNombreMes(QString::fromUtf8(c.numero), QString::fromUtf8(c.nombre)), QString::fromUtf8(c.mes));
        EXPECT_EQ(DameNombreDiaSemana(QString::fromUtf8(c.numero), QString::fromUtf8(c.nombre)),
                  QString::fromUtf8(c.dia));
    }
}

// Modes 1 and 2 leave blank any value that rounds to zero, while modes 3 and 4 always show two
// decimals. Modes 2 and 4 add '%'. Values of 100 or more show as a plain 100, but 99.999 rounds to
// "100,00%". Mode 0 and mode 5 use the general format.
TEST(FormatearPorcentaje, SegunElModo) {
    struct Caso {
        float valor;
        int modo;
        const char* texto;
    };
    const Caso casos[] = {
        {0, 1, ""},
        {0, 2, ""},
        {0, 3, "0,00"},
        {0, 4, "0,00%"},
        {0, 0, "0"},
        {12.345f, 1, "12,35"},
        {12.345f, 2, "12,35%"},
        {12.345f, 3, "12,35"},
        {12.345f, 4, "12,35%"},
        {12.345f, 5, "12,345"},  // no pattern: the general format
        {0.001f, 1, ""},
        {0.001f, 2, ""},
        {0.001f, 3, "0,00"},
        {0.001f, 4, "0,00%"},
        {0.001f, 0, "0,001"},
        {150, 2, "100%"},
        {100, 1, "100"},
        {100, 4, "100%"},
        {150, 7, "100"},
        {5, 2, "5,00%"},
        {99.999f, 4, "100,00%"},
        {-3.5f, 4, "-3,50%"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.valor << " modo " << c.modo);
        EXPECT_EQ(modFunciones::FormatearPorcentaje(c.valor, c.modo), QString::fromUtf8(c.texto));
    }
}

// With a zone above 0 and a name that is not blank, the title is message 395 followed by the zone.
// Otherwise it is the province's junta. In consulta mode only the place name is shown. Community 3
// always gets the Principado junta.
TEST_F(Textos, NombreDeLaJunta) {
    App().aMensajes[395] = "Junta Electoral de Zona de";
    struct Caso {
        bool consulta;
        int comunidad, zona;
        const char* nombreZona;
        const char* esperado;
    };
    const Caso casos[] = {
        {false, 1, 0, "", "Junta Electoral de Sevilla"},
        {true, 1, 0, "", "Sevilla"},
        {false, 1, 3, "Écija", "Junta Electoral de Zona de Écija"},
        {true, 1, 3, "Écija", "Écija"},
        {false, 1, 3, "   ", "Junta Electoral de Sevilla"},  // a blank zone name shows the province
        {true, 1, 3, "", "Sevilla"},
        {false, 3, 0, "", "Junta Electoral del Principado de Asturias"},
        {true, 3, 2, "Gijón", "Junta Electoral del Principado de Asturias"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.consulta << " " << c.comunidad << " " << c.zona);
        // Every field the name depends on is set again in each case, so no earlier case decides
        // the result.
        App().bSoloConsulta = c.consulta;
        bd().Comunidad = c.comunidad;
        bd().NombreProvincia = "Sevilla";
        bd().Zona = c.zona;
        bd().NombreZona = QString::fromUtf8(c.nombreZona);
        EXPECT_EQ(DameTextoNombreJunta(), QString::fromUtf8(c.esperado));
    }
}

}  // namespace
