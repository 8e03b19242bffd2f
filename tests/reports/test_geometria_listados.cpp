// The layout rules of the listings: geometry, placement of the columns, room in a band.
#include "reports/Listados.h"

#include <gtest/gtest.h>

namespace {

using namespace informes;

// Table-driven check of DameGeometriaListadoMesas. Each case gives the election type, the
// municipality type, the candidature count and three flags, and expects an orientation, a band
// split and a number of column slots per page.
TEST(GeometriaListados, ListadoDeMesas) {
    struct Caso {
        const char* nombre;
        int tipele, tipoMunicipio, candidaturas;
        bool espacio, vertical, fecha;
        bool rVertical, rDosBandas;
        int rHuecos;
    };
    // The cases show the cut-offs. With 32 candidatures a landscape request stays landscape, but
    // 33 turns vertical with one band of 13. Election types 3 and 4 follow their own limits, and
    // with espacio two landscape bands give 16 slots.
    const Caso casos[] = {
        {"apaisado, 11 candidaturas: dos bandas", 5, 0, 11, true, false, false, false, true, 26},
        {"apaisado, 12: una banda", 5, 0, 12, false, false, false, false, false, 21},
        {"vertical, 20 con espacio", 5, 0, 20, true, true, false, true, true, 16},
        {"vertical, 21 sin espacio: una banda", 5, 0, 21, false, true, false, true, false, 13},
        {"32 apaisado sigue apaisado", 5, 0, 32, false, false, false, false, false, 21},
        {"33 fuerza vertical y una banda", 5, 0, 33, false, false, false, true, false, 13},
        {"33 con espacio", 7, 0, 33, true, false, false, true, false, 8},
        {"senado apaisado: bandas de la entrada (hasta 10)", 3, 0, 15, false, false, false, false, false, 13},
        {"senado por fecha: bandas hasta 20 sea cual sea la forma", 3, 0, 15, true, false, true, false, true, 16},
        {"senado vertical", 3, 0, 10, false, true, false, true, true, 26},
        {"municipales de tipo 2, vertical: 13 por banda", 4, 2, 0, false, true, false, true, true, 26},
        {"municipales de tipo 1, apaisado: 14 por banda", 4, 1, 0, false, false, false, false, true, 28},
        {"municipales con espacio", 4, 2, 0, true, false, false, false, true, 16},
        {"municipales de una banda, vertical", 4, 1, 25, false, true, false, true, false, 13},
        {"municipales de una banda, apaisado con espacio", 4, 2, 25, true, false, false, false, false, 13},
        {"municipales de tipo 0: las de los demás tipos", 4, 0, 0, false, false, false, false, true, 42},
        {"tipo 1: ninguna candidatura contada", 1, 0, 0, true, true, false, true, true, 16},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const GeometriaListadoMesas g =
            DameGeometriaListadoMesas(c.tipele, c.tipoMunicipio, c.candidaturas, c.espacio, c.vertical, c.fecha);
        EXPECT_EQ(g.bVertical, c.rVertical);
        EXPECT_EQ(g.bDosBandas, c.rDosBandas);
        // The slot count is the total over both bands, so 26 with two bands means 13 columns in
        // each.
        EXPECT_EQ(g.nMesasPagina, c.rHuecos);
        // Column width depends only on espacio: 1.65 cm with it and 1.0 cm without, whatever the
        // other inputs. The first column always starts at 7.1 cm.
        EXPECT_FLOAT_EQ(g.nAnchoMesa, c.espacio ? 1.65f : 1.0f);
        EXPECT_FLOAT_EQ(g.nInicioX, 7.1f);
    }
}

// Sweep of 7 election types × 3 municipality types × 8 counts × 8 flag combinations, which gives
// 1344 geometries. Every band must end within the paper width: 21 cm upright and 29.7 cm
// landscape.
TEST(GeometriaListados, NingunaBandaPasaDelPapel) {
    for (int tipele : {1, 2, 3, 4, 5, 6, 7})
        for (int tipo : {0, 1, 2})
            for (int n : {0, 10, 11, 20, 21, 32, 33, 60})
                for (int bits = 0; bits < 8; ++bits) {
                    const GeometriaListadoMesas g =
                        DameGeometriaListadoMesas(tipele, tipo, n, bits & 1, bits & 2, bits & 4);
                    const int porBanda = g.bDosBandas ? g.nMesasPagina / 2 : g.nMesasPagina;
                    // Worked case: landscape with two bands of 13 columns at 1.65 cm gives 7.1 +
                    // 13 × 1.65 = 28.55, which is within 29.7. Upright with 13 columns at 1.0 cm
                    // gives 20.1, within 21.
                    EXPECT_LE(g.nInicioX + float(porBanda) * g.nAnchoMesa, g.bVertical ? 21.0f : 29.7f)
                        << tipele << "/" << tipo << "/" << n << "/" << bits;
                    if (g.bDosBandas) {
                        // Two bands split the slots in equal halves, so the total must be even.
                        EXPECT_EQ(g.nMesasPagina % 2, 0);
                    }
                }
}

// DameHuecoSiguiente picks the slot for the next column. Within one municipality it is the next
// slot. A column that opens a new municipality skips one slot as a gap, except at the start of a
// page or when the next slot opens the second half. It is also moved past the last slot of the
// first half and past the last slot of the page. With 16 slots, 6 + 2 = 8 is the last of the first
// half, so the result is 9. A result beyond the slot count, such as 17, falls on the next page.
TEST(GeometriaListados, HuecoDeLaSiguienteColumna) {
    struct Caso {
        const char* nombre;
        int actual, huecos;
        bool primera, paginaPorMunicipio;
        int siguiente;
    };
    // With an odd count such as 13 there are no halves: 6 goes to 8, while 11 + 2 = 13 is the last
    // slot, so the result is 14.
    const Caso casos[] = {
        {"la primera de la página", 0, 16, true, false, 1},
        {"la siguiente del mismo municipio", 3, 16, false, false, 4},
        {"un hueco entre municipios", 3, 16, true, false, 5},
        {"sin hueco al abrir la segunda mitad", 8, 16, true, false, 9},
        {"el hueco lleva a la segunda mitad", 7, 16, true, false, 9},
        {"no empieza en la última de la primera mitad", 6, 16, true, false, 9},
        {"no empieza en la última: página llena", 14, 16, true, false, 17},
        {"tras la última, página llena", 15, 16, true, false, 17},
        {"una banda de 8: sin hueco en la 5", 4, 8, true, false, 5},
        {"una banda de 8: el hueco deja la 4", 3, 8, true, false, 5},
        {"una banda de 8: nunca en la 4", 2, 8, true, false, 5},
        {"13 huecos: las mitades nunca cuentan", 6, 13, true, false, 8},
        {"13 huecos: hueco también en la 7", 5, 13, true, false, 7},
        {"13 huecos: nunca en la 13", 11, 13, true, false, 14},
        {"página por municipio: seguidas", 7, 16, true, true, 8},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DameHuecoSiguiente(c.actual, c.huecos, c.primera, c.paginaPorMunicipio), c.siguiente) << c.nombre;
}

// DamePosicionColumna places a slot: x along the band, y of the band top, whether it opens a band,
// and how far down its rows may go.
TEST(GeometriaListados, PosicionYLimiteDeCadaColumna) {
    // Three layouts: upright with two bands, landscape with two bands of wider columns, and
    // upright with a single band.
    GeometriaListadoMesas vertical{true, true, 26, 1.0f, 7.1f};
    GeometriaListadoMesas apaisada{false, true, 16, 1.65f, 7.1f};
    GeometriaListadoMesas unaBanda{true, false, 13, 1.0f, 7.1f};
    struct Caso {
        const char* nombre;
        GeometriaListadoMesas g;
        int hueco;
        float x, y;
        bool primera;
        float limite;
    };
    // Upright slot 13 is the last of band 1, at 7.1 + 12 × 1.0 = 19.1. Slot 14 restarts x at 7.1
    // in band 2 at 15.7. Landscape slot 10 is the second of band 2, at 7.1 + 1.65.
    const Caso casos[] = {
        {"primera de la banda 1", vertical, 1, 7.1f, 4.6f, true, 15.7f},
        {"última de la banda 1", vertical, 13, 19.1f, 4.6f, false, 15.7f},
        {"primera de la banda 2", vertical, 14, 7.1f, 15.7f, true, 28.0f},
        {"apaisada, banda 2", apaisada, 10, 7.1f + 1.65f, 12.4f, false, 20.1f},
        {"una banda hasta la línea de página", unaBanda, 13, 19.1f, 4.6f, false, 28.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const PosicionColumna p = DamePosicionColumna(c.g, c.hueco);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_EQ(p.bPrimeraDeBanda, c.primera);
        EXPECT_FLOAT_EQ(p.yLimite, c.limite);
    }
    // DameLineasDisponibles rounds down the room divided by the line height: (15.7 − 4.6) / 0.35 =
    // 31.7 gives 31. An exact quotient such as 7.7 / 0.35 must still give 22 despite float error.
    EXPECT_EQ(DameLineasDisponibles(4.6f, 15.7f, 0.35f), 31);
    EXPECT_EQ(DameLineasDisponibles(12.4f, 20.1f, 0.35f), 22);
    EXPECT_EQ(DameLineasDisponibles(4.6f, 28.0f, 0.35f), 66);
    EXPECT_EQ(DameLineasDisponibles(5.3f, 16.5f, 0.36f), 31);
}

// Row keys match only when all three fields are equal, so b2 (another second field) and bOtro
// (another title) are not B.
TEST(GeometriaListados, FilasDeUnaBanda) {
    const ClaveFila a{1, 0, "A"}, b{2, 0, "B"}, c{3, 0, "C"}, b2{2, 2, "B"}, bOtro{2, 0, "B'"};
    struct Caso {
        const char* nombre;
        std::vector<ClaveFila> columna;
        bool cabe;
        std::vector<int> filas;  // of the band A, B, C
    };
    const Caso casos[] = {
        {"las mismas en su orden", {a, b, c}, true, {0, 1, 2}},
        {"las mismas en otro orden", {c, b, a}, true, {2, 1, 0}},
        {"menos filas: las otras en blanco", {c, a}, true, {1, -1, 0}},
        {"sin filas", {}, true, {-1, -1, -1}},
        {"otra candidatura", {a, b, c, ClaveFila{4, 0, "D"}}, false, {0, 1, 2}},
        {"otro candidato de la misma", {a, b2}, false, {0, -1, -1}},
        {"otro título", {a, bOtro, c}, false, {0, -1, 2}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // CabeEnBanda fails as soon as the column has a key the band lacks. FilasEnBanda still
        // maps the band rows it can. For the column {c, a}, band row A is found at index 1, B is
        // absent (−1) and C is at index 0.
        EXPECT_EQ(CabeEnBanda({a, b, c}, k.columna), k.cabe);
        EXPECT_EQ(FilasEnBanda({a, b, c}, k.columna), k.filas);
    }
}

// Municipality listing: 21 candidatures upright give two bands of 6, while 22 drop to one band.
// Landscape with 10 gives two bands of 9. With 31, a landscape request is forced upright.
TEST(GeometriaListados, ListadoDeMunicipios) {
    struct Caso {
        int candidaturas;
        bool vertical;
        bool rVertical, rDosBandas;
        int rPorPagina;
    };
    const Caso casos[] = {
        {21, true, true, true, 12},   {22, true, true, false, 6},  {10, false, false, true, 18},
        {11, false, false, false, 9}, {31, false, true, false, 6}, {30, false, false, false, 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.candidaturas);
        const GeometriaListadoMunicipios g = DameGeometriaListadoMunicipios(c.candidaturas, c.vertical);
        EXPECT_EQ(g.bVertical, c.rVertical);
        EXPECT_EQ(g.bDosBandas, c.rDosBandas);
        // Columns per band times the number of bands gives the total per page checked by each
        // case.
        EXPECT_EQ(g.nColumnasBanda * (g.bDosBandas ? 2 : 1), c.rPorPagina);
        // The second band is shifted by 11.8 cm upright and 7.8 cm landscape.
        EXPECT_FLOAT_EQ(g.nDesplazamientoBanda, g.bVertical ? 11.8f : 7.8f);
    }
}

}  // namespace
