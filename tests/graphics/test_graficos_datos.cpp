// The chart class: palette and colour separation, shares, the order of the half-disc, the
// overlap of labels and the errors that reach the caller.
#include "graphics/Errores.h"
#include "graphics/GraficoPrueba.h"
#include "support/ImpresoraPrueba.h"

#include <limits>

namespace {

// Expected colours of the first twelve slices on a colour target, in order; entries 6 and 11 hold
// the same value, which the separation checks below rely on.
constexpr int32_t kPaleta[12] = {0xAF7000, 0xEBD3BF, 0xE19BE1, 0xD8BF66, 0x93A93D, 0x91D691,
                                 0x80E4D0, 0x50DBE0, 0x7AB9EA, 0x5B75C1, 0xE092C5, 0x80E4D0};
constexpr int32_t kGrises[12] = {0x404040, 0xF5F5F5, 0x3F3F3F, 0xE5E5E5, 0x656565, 0x909090,
                                 0xBEBEBE, 0x4D4D4D, 0xE0E0E0, 0x878787, 0xC8C8C8, 0x717171};

TEST_F(Graficos, UnGraficoNuevo) {
    GraficosDatos g;
    EXPECT_EQ(g.Orientacion(), 1);
    EXPECT_EQ(g.Titulo(), "Asignación de Diputados");
    EXPECT_EQ(g.ColorTexto(), 0);
    EXPECT_EQ(g.TipoGrafico(), 2);
    EXPECT_FALSE(g.MostrarValores());
    EXPECT_FALSE(g.MostrarTitulo());
    EXPECT_FALSE(g.MostrarCajas());
    EXPECT_FALSE(g.EncuadraGrafico());
    EXPECT_EQ(g.TotalCandidatos(), 0);
    EXPECT_EQ(g.TotalPorciones(), 0);
    EXPECT_EQ(g.Total(), 0);
}

TEST_F(Graficos, LaPaletaDeLasDocePrimerasYLosGrisesDeUnaImpresoraSinColor) {
    DestinoRegistro caja;
    ImpresoraRegistro color, grises;
    grises.enColor = false;
    // The plain target and the colour printer both expect the palette; only the printer with
    // enColor false expects the greys.
    const struct {
        platform::DrawingTarget* destino;
        const int32_t* colores;
    } casos[] = {{&caja, kPaleta}, {&color, kPaleta}, {&grises, kGrises}};
    for (const auto& c : casos) {
        GraficosDatos g;
        g.InicializaGrafico(c.destino, 0, 0, 3000, 1500, 0);
        // Thirteen slices, one past the table: each AñadidoDato returns 0, the stored slice (Item
        // counts from 1) takes whatever oColor ends as, and on the last pass that is the caller's
        // own 0x123456.
        for (int i = 0; i < 13; ++i) {
            int32_t oColor = 0x123456;
            EXPECT_EQ(g.AñadidoDato("X", "X", 1, oColor), 0);
            // The caller learns the colour; from the 13th on it keeps its own.
            EXPECT_EQ(oColor, i < 12 ? c.colores[i] : 0x123456) << i;
            EXPECT_EQ(g.Porciones.Item(i + 1).Color(), oColor);
        }
    }
}

TEST_F(Graficos, SetentaPorcionesComoMucho) {
    DestinoRegistro d;
    GraficosDatos g;
    g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
    for (int i = 0; i < 70; ++i) {
        int32_t c = 1;
        ASSERT_EQ(g.AñadidoDato("X", "X", 2, c), 0);
    }
    int32_t c = 1;
    // The seventy-first value is refused with 1 and not stored, so the count stays 70 and the
    // total 70 × 2 = 140.
    EXPECT_EQ(g.AñadidoDato("X", "X", 2, c), 1);
    EXPECT_EQ(g.TotalPorciones(), 70);
    EXPECT_EQ(g.Total(), 140);
}

TEST_F(Graficos, ElTotalSumaLosValoresOTomaElMayorEnLasBarras3D) {
    GraficoPrueba g;
    g.Valores({2.5, 7, 3});
    EXPECT_EQ(g.Total(), 12.5);
    GraficoPrueba tresD;
    // Type 4 takes the largest value, 7, where the default type adds 2.5 + 7 + 3 = 12.5.
    tresD.SetTipoGrafico(4);
    tresD.Valores({2.5, 7, 3});
    EXPECT_EQ(tresD.Total(), 7);
    // A value keeps single precision in the slice, double in the total.
    GraficoPrueba fino;
    fino.Valores({0.1});
    EXPECT_EQ(fino.Porciones.Item(1).PorcenEti(), 0.1f);
    // 0.1f widened is 0.100000001…, so a total equal to the double 0.1 cannot have been summed
    // from the slice's float.
    EXPECT_EQ(fino.Total(), 0.1);
}

TEST_F(Graficos, LaSeparacionOscureceElColorRepetidoMasTardio) {
    DestinoRegistro d;
    {
        GraficoPrueba g;
        g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
        g.Valores({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        // Drawing is off, yet the colours are still separated; Colores reads them back counting
        // from 0.
        g.PintaPorciones(false);
        const auto c = g.Colores();
        // Slices 7 and 12 share 0x80E4D0; the earlier keeps it and the later is cut 3 %, each
        // channel times 0.97 and truncated: 0xD0 = 208 → 201.76 → 0xC9.
        EXPECT_EQ(c[11], 0x7CDDC9);
        EXPECT_EQ(c[6], 0x80E4D0);
        EXPECT_EQ(c[0], 0xAF7000);
    }
    {
        GraficoPrueba g;
        g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
        // Fifteen slices: those past the palette end with colours 1, 0 and 0, and slice 12 is
        // darkened three steps instead of one.
        g.Valores({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        g.PintaPorciones(false);
        const auto c = g.Colores();
        EXPECT_EQ(c[14], 0);
        EXPECT_EQ(c[13], 0);
        EXPECT_EQ(c[12], 1);
        // The 9 % is one cut, not three compounded: 208 × 0.91 = 189.28 → 0xBD, where 3 % taken
        // three times would give 188.
        EXPECT_EQ(c[11], 0x74CFBD);  // the third darkening: 9 %
        EXPECT_EQ(c[6], 0x80E4D0);
        // Nothing drawn, and the shares are still the values.
        EXPECT_TRUE(d.trazos.empty());
        EXPECT_EQ(g.Porcentajes()[0], 1);
    }
}

TEST_F(Graficos, LasPartesDeUnSemicirculo) {
    // Type 5 splits 50 rather than 100, so each partes row adds up to 50 and lists the values last
    // first; for 10, 5, 2 of 17 the first part is 2 / 17 × 50 = 5.88.
    const struct {
        const char* nombre;
        std::initializer_list<double> valores;
        int total;
        std::vector<float> partes;  // after the reversal
    } casos[] = {
        {"10, 5, 2", {10, 5, 2}, 17, {5.88f, 14.71f, 29.41f}},
        {"98, 1, 1", {98, 1, 1}, 100, {0.98f, 0.98f, 48.04f}},
        {"sin asignar negativo", {4, 3}, 5, {0.7f, 21.13f, 28.17f}},
        {"una", {7}, 7, {50}},
    };
    // In 98, 1, 1 each 1 gets 0.98, not 0.5, so the parts are not always plain proportions; with 5
    // seats, fewer than 4 + 3, a third part still appears.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        DestinoRegistro d;
        GraficoPrueba g;
        g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
        g.SetTipoGrafico(5);
        g.Valores(c.valores);
        g.SetTotalCandidatos(c.total);
        g.PintaPorciones(true);
        const auto p = g.Porcentajes();
        ASSERT_EQ(p.size(), c.partes.size());
        for (size_t i = 0; i < p.size(); ++i) EXPECT_FLOAT_EQ(p[i], c.partes[i]) << i;
    }
}

TEST_F(Graficos, LosEscanosSinAsignarSonUnaPorcionMas) {
    DestinoRegistro d;
    GraficoPrueba g;
    g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
    g.SetTipoGrafico(5);
    g.Valores({4, 3});
    g.SetTotalCandidatos(10);
    g.PintaPorciones(true);
    // 4 + 3 of 10 seats leaves 3 unallocated, added as a third slice before the order is reversed.
    ASSERT_EQ(g.Porciones.Count(), 3);
    // Reversed: the added slice first, in the palette colour of its place.
    const ClsPorcion& s = g.Porciones.Item(1);
    EXPECT_EQ(s.NOMBRE(), "Sin Asignar");
    // Its value is 10 − (4 + 3) = 3.
    EXPECT_EQ(s.PorcenEti(), 3);
    EXPECT_EQ(s.Color(), 0xE19BE1);
    EXPECT_EQ(g.Porciones.Item(3).NOMBRE(), "S1");

    // When the seats add up, none is added.
    GraficoPrueba justo;
    justo.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
    justo.SetTipoGrafico(5);
    justo.Valores({4, 3});
    justo.SetTotalCandidatos(7);
    justo.PintaPorciones(true);
    EXPECT_EQ(justo.Porciones.Count(), 2);
}

TEST_F(Graficos, LasPartesDeUnCirculoCompleto) {
    DestinoRegistro d;
    GraficoPrueba g;
    g.InicializaGrafico(&d, 0, 0, 3000, 3000, 0);
    g.SetTipoGrafico(1);
    g.Valores({25, 75});
    g.PintaPorciones(true);
    // A full circle splits 100 and keeps the order: 25 and 75 of a total of 100 stay 25 and 75,
    // and a single value below gets all 100.
    EXPECT_EQ(g.Porcentajes(), (std::vector<float>{25, 75}));
    EXPECT_DOUBLE_EQ(g.Total(), 100);

    GraficoPrueba una;
    una.InicializaGrafico(&d, 0, 0, 3000, 3000, 0);
    una.SetTipoGrafico(2);
    una.Valores({3});
    una.PintaPorciones(true);
    EXPECT_EQ(una.Porcentajes(), std::vector<float>{100});
}

TEST_F(Graficos, SinTiposQueDibujar) {
    // Types 0 and 6 draw nothing even with drawing asked for, yet colours and shares are set as in
    // the undrawn case above.
    for (int tipo : {0, 6}) {
        DestinoRegistro d;
        GraficoPrueba g;
        g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
        g.SetTipoGrafico(tipo);
        g.Valores({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        g.PintaPorciones(true);
        EXPECT_TRUE(d.trazos.empty());
        EXPECT_EQ(g.Colores()[11], 0x7CDDC9);  // separated all the same
        EXPECT_EQ(g.Porcentajes()[0], 1);
    }
}

TEST_F(Graficos, InvertirOrdenMueveLosDatosYDejaLasPorciones) {
    GraficoPrueba g;
    g.Valores({1, 2, 3});
    const ClsPorcion* primera = &g.Porciones.Item(1);
    // InvertirOrden swaps the slices' contents, not the objects: item 1 is the same object and now
    // holds S3's name, value 3 and colour kPaleta[2], so a pointer kept into Porciones sees other
    // data after the call.
    g.InvertirOrden();
    EXPECT_EQ(&g.Porciones.Item(1), primera);
    EXPECT_EQ(g.Porciones.Item(1).NOMBRE(), "S3");
    EXPECT_EQ(g.Porciones.Item(1).PorcenEti(), 3);
    EXPECT_EQ(g.Porciones.Item(1).Color(), 0xE19BE1);
    EXPECT_EQ(g.Porciones.Item(3).NOMBRE(), "S1");
}

TEST_F(Graficos, HaySolapamientoEnLosPixelesDelDestino) {
    DestinoRegistro d;  // 15 twips to the pixel
    GraficoPrueba g;
    g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
    using R = GraficosDatos::RECT;
    const struct {
        R a, b;
        bool solapan;
    } casos[] = {
        {{0, 0, 100, 100}, {200, 0, 300, 100}, false},
        {{0, 0, 100, 100}, {50, 50, 150, 150}, true},
        {{0, 1500, 1000, 2500}, {0, 1000, 1000, 1490}, true},  // the second reaches 1515
        {{0, 1500, 1000, 2500}, {0, 1000, 1000, 1470}, false},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, false},
        {{100, 100, 0, 0}, {150, 150, 50, 50}, true},   // corners in any order
        {{0, 0, 100, 100}, {100, 0, 200, 100}, false},  // touching edges
        {{0, 0, 100, 100}, {0, 50, 100, 50}, true},     // a tick: a band 25 deep
    };
    for (const auto& c : casos)
        EXPECT_EQ(g.HaySolapamiento(c.a, c.b), c.solapan)
            << c.a.Left << "," << c.a.Top << "," << c.a.Right << "," << c.a.Bottom << " / " << c.b.Left << ","
            << c.b.Top << "," << c.b.Right << "," << c.b.Bottom;
}

TEST_F(Graficos, LosErroresLleganAQuienDibuja) {
    DestinoRegistro d;
    // A pie whose values are all 0 divides 0 by 0.
    {
        GraficoPrueba g;
        g.InicializaGrafico(&d, 0, 0, 3000, 3000, 0);
        g.SetTipoGrafico(1);
        g.Valores({0, 0});
        // ErrorDe gives the number that PintaPorciones raised, or 0 if none; here it is 6, with
        // nothing drawn before it.
        EXPECT_EQ(ErrorDe([&] { g.PintaPorciones(true); }), 6);
        EXPECT_TRUE(d.trazos.empty());
    }
    // A half-disc whose total is 0 draws nothing and raises nothing.
    {
        GraficoPrueba g;
        g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
        g.SetTipoGrafico(5);
        g.Valores({0, 0});
        g.SetTotalCandidatos(5);
        EXPECT_EQ(ErrorDe([&] { g.PintaPorciones(true); }), 0);
        EXPECT_TRUE(d.trazos.empty());
        // With values summing to 0, the 5 seats add no unallocated slice either, so the count
        // stays 2.
        EXPECT_EQ(g.Porciones.Count(), 2);
    }
    // Seats that leave the total at 0 once the unallocated ones are added.
    {
        GraficoPrueba g;
        g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
        g.SetTipoGrafico(5);
        g.Valores({4, 3});
        // No SetTotalCandidatos, so the seats are 0: 4 + 3 plus an unallocated 0 − 7 totals 0, and
        // the division raises 11.
        EXPECT_EQ(ErrorDe([&] { g.PintaPorciones(true); }), 11);
    }
    // A rectangle wider than 32 bits.
    for (int tipo : {1, 3, 4, 5}) {
        GraficoPrueba g;
        // Width 2,000,000,000 − (−2,000,000,000) = 4,000,000,000, above the 32-bit limit of
        // 2,147,483,647, raises 6 for types 1, 3, 4 and 5.
        g.InicializaGrafico(&d, -2000000000, 0, 2000000000, 3000, 0);
        g.SetTipoGrafico(tipo);
        g.Valores({1, 2});
        g.SetTotalCandidatos(3);
        EXPECT_EQ(ErrorDe([&] { g.PintaPorciones(true); }), 6) << tipo;
    }
    // Margins formed in 32 bits: 100,000,000 twips times 40 does not fit.
    {
        GraficoPrueba g;
        g.InicializaGrafico(&d, 0, 0, 100000000, 3000, 0);
        g.SetTipoGrafico(3);
        g.Valores({1});
        EXPECT_EQ(ErrorDe([&] { g.PintaPorciones(true); }), 6);
    }
    // No target.
    {
        GraficoPrueba g;
        g.SetTipoGrafico(5);
        g.Valores({1, 2});
        g.SetTotalCandidatos(3);
        // No InicializaGrafico, so there is no target and drawing raises 91.
        EXPECT_EQ(ErrorDe([&] { g.PintaPorciones(true); }), 91);
    }
    // Seats beyond 16 bits.
    GraficosDatos g;
    // 40000 is above the signed 16-bit limit of 32767: the setter raises 6 and the earlier 0
    // stays.
    EXPECT_EQ(ErrorDe([&] { g.SetTotalCandidatos(40000); }), 6);
    EXPECT_EQ(g.TotalCandidatos(), 0);
}

TEST_F(Graficos, BorrarDatosDejaElGraficoVacio) {
    DestinoRegistro d;
    GraficoPrueba g;
    g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
    g.SetTipoGrafico(1);
    g.Valores({1, 2});
    g.BorrarDatos();
    EXPECT_EQ(g.Porciones.Count(), 0);
    EXPECT_EQ(g.Total(), 0);
    EXPECT_TRUE(d.trazos.empty());
}

}  // namespace
