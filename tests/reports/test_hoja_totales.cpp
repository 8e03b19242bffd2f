// The totals result sheet: chart or none, entries per page, seat heads, printed to PDF.
#include "graphics/GraficosDatos.h"
#include "reports/HojasPrueba.h"
#include "reports/LeyendaPrueba.h"

#include <QDir>

namespace {

using namespace modFuncionesInformes;

// Records what the sheet gives the chart.
struct GraficoRegistro : GraficosDatos {
    // One record per AñadidoDato call, kept in call order, so the test can check which
    // candidatures reach the chart and in what sequence.
    struct Dato {
        QString nombre;
        double valor;
    };
    // The fields are static because the sheet builds the chart through the factory as a fresh
    // unique_ptr the test never holds; whatever the instance saw survives here. Only datos and
    // pintado are reset by the test that reads them, so the other fields keep earlier values until
    // overwritten.
    static inline std::vector<Dato> datos;
    static inline int total = -1, tipo = 0, rectangulo[4] = {};
    static inline bool cajas = false, valores = true, titulo = true, pintado = false;
    // The target handed to InicializaGrafico, compared later with the printer's address to prove
    // the chart draws onto the same page as the sheet.
    static inline platform::DrawingTarget* destino = nullptr;

    // Keeps the four corners as given; the test reads them as centimetres times 567, scaled by the
    // application's X and Y factors. The trailing int is ignored.
    void InicializaGrafico(platform::DrawingTarget* d, int x1, int y1, int x2, int y2, int) override {
        destino = d;
        rectangulo[0] = x1;
        rectangulo[1] = y1;
        rectangulo[2] = x2;
        rectangulo[3] = y2;
    }
    // Every candidature is expected to arrive with colour 1 at the moment of the call; the return
    // value of 0 is what the sheet receives back.
    int AñadidoDato(const QString& nombre, const QString&, double valor, int& color) override {
        EXPECT_EQ(color, 1);
        datos.push_back({nombre, valor});
        return 0;
    }
    void PintaPorciones(bool todo) override {
        EXPECT_TRUE(todo);
        pintado = true;
        total = TotalCandidatos();
        tipo = TipoGrafico();
        cajas = MostrarCajas();
        valores = MostrarValores();
        titulo = MostrarTitulo();
    }
};

// Each test starts with 60 candidatures. TearDown sets an empty factory so a recording chart
// installed by one test is not used by later ones.
class HojaTotales : public HojasPrueba {
protected:
    void SetUp() override {
        HojasPrueba::SetUp();
        Partidos(60);
    }
    void TearDown() override {
        GraficosDatos::FijarFabrica({});
        HojasPrueba::TearDown();
    }
};

// Region sheet (province 99) with 60 entries: 28 a page gives 28 + 28 + 4 over three pages. On
// page 1 the heads sit at 13.0 cm below the chart and the first entry at 13.6, so the 28th falls
// at 13.6 + 27 × 0.5 = 27.1. Later pages start at 5.2, ending at 5.2 + 27 × 0.5 = 18.7.
TEST_F(HojaTotales, LaRegionLlevaElGraficoYVeintiochoEntradasPorPagina) {
    bd->Provincia = 99;
    Total(0, 60, {10, 5}, 5, 99);
    modInformes::ImprimirTotales(5, 0, false);
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 3);  // 28, 28 and 4 entries
    const auto palabras = pdf::Palabras(f);
    EXPECT_EQ(pdf::Linea(palabras, 1, 3.1), Msg(27));
    const PalabraPdf* cabeza = pdf::Buscar(palabras, Msg(71), 1);
    ASSERT_TRUE(cabeza);
    EXPECT_NEAR(cabeza->y1, 13.0, kMedioPunto);
    EXPECT_TRUE(pdf::Linea(palabras, 1, 13.6).startsWith(Nombre(1)));
    EXPECT_TRUE(pdf::Linea(palabras, 1, 27.1).startsWith(Nombre(28)));
    EXPECT_NEAR(pdf::Buscar(palabras, Msg(71), 2)->y1, 4.5, kMedioPunto);
    EXPECT_TRUE(pdf::Linea(palabras, 2, 5.2).startsWith(Nombre(29)));
    EXPECT_TRUE(pdf::Linea(palabras, 2, 18.7).startsWith(Nombre(56)));
    EXPECT_TRUE(pdf::Linea(palabras, 3, 5.2).startsWith(Nombre(57)));
    EXPECT_EQ(pdf::Linea(palabras, 3, 28.0), Pagina(3));
    // The chart's box: a black outline around a white inside, from 6.2 to 16.4 and 7.3 to 12.3.
    const QImage pagina = pdf::Imagen(f, 1, 150);
    // Converts a point in centimetres to a pixel of the 150 dpi image, e.g. 6.2 cm gives int(6.2 /
    // 2.54 × 150) = 366, and returns its lightness (0 black, 255 white).
    const auto punto = [&](double x, double y) {
        return pagina.pixelColor(int(x / 2.54 * 150), int(y / 2.54 * 150)).lightness();
    };
    // All four edges of the box must be dark, while a point just inside (6.5, 7.6) and one just
    // outside (6.0) are pure white.
    EXPECT_LT(punto(6.2, 10), 128);
    EXPECT_LT(punto(16.4, 10), 128);
    EXPECT_LT(punto(10, 7.3), 128);
    EXPECT_LT(punto(10, 12.3), 128);
    EXPECT_EQ(punto(6.5, 7.6), 255);
    EXPECT_EQ(punto(6.0, 10), 255);
    // Inside it the seat half-disc: the first candidature's wedge at the left end.
    EXPECT_EQ(ColorBGR(pagina.pixelColor(int(10 / 2.54 * 150), int(10 / 2.54 * 150))), 0xAF7000);
    // A correct region sheet raises no message box.
    EXPECT_TRUE(mensajes().empty());
}

// The seat vector lists seats by candidature, so P02 with 0 seats must be left out and only three
// entries reach the chart. Their sum, 7 + 4 + 2 = 13, is the total the chart reports. Acronyms go
// through untrimmed, as the padded 'P03   ' shows.
TEST_F(HojaTotales, ElGraficoRecibeLasCandidaturasConEscanosYSuSuma) {
    GraficoRegistro::datos.clear();
    GraficoRegistro::pintado = false;
    GraficosDatos::FijarFabrica([] { return std::make_unique<GraficoRegistro>(); });
    bd->Provincia = 99;
    Total(0, 5, {7, 0, 4, 2}, 5, 99);
    Sql("UPDATE JPARTI SET SIGLAS = 'P03   ' WHERE CODPAR = 3");
    modInformes::ImprimirTotales(5, 0, false);
    ASSERT_TRUE(GraficoRegistro::pintado);
    ASSERT_EQ(GraficoRegistro::datos.size(), 3u);
    EXPECT_EQ(GraficoRegistro::datos[0].nombre, "P01");
    EXPECT_EQ(GraficoRegistro::datos[0].valor, 7);
    EXPECT_EQ(GraficoRegistro::datos[1].nombre, "P03   ");  // as stored
    EXPECT_EQ(GraficoRegistro::datos[1].valor, 4);
    EXPECT_EQ(GraficoRegistro::datos[2].nombre, "P04");
    EXPECT_EQ(GraficoRegistro::total, 13);
    EXPECT_EQ(GraficoRegistro::tipo, 5);
    EXPECT_TRUE(GraficoRegistro::cajas);
    EXPECT_FALSE(GraficoRegistro::valores);
    EXPECT_FALSE(GraficoRegistro::titulo);
    EXPECT_EQ(GraficoRegistro::destino, &Impresora());
    const float fx = App().nFactorEscalaX, fy = App().nFactorEscalaY;
    // The chart's area is inset from the drawn box (6.2 to 16.4 cm across): 0.4 cm on the left and
    // 0.6 cm on the right; e.g. the left edge before scaling is 6.6 × 567 = 3742.2, rounded after
    // the X factor is applied.
    EXPECT_EQ(GraficoRegistro::rectangulo[0], std::lround(6.6 * 567 * fx));
    EXPECT_EQ(GraficoRegistro::rectangulo[1], std::lround(7.9 * 567 * fy));
    EXPECT_EQ(GraficoRegistro::rectangulo[2], std::lround(15.8 * 567 * fx));
    EXPECT_EQ(GraficoRegistro::rectangulo[3], std::lround(13.2 * 567 * fy));
}

// A province with only its own total gets no chart, so the heads rise to 8.5 cm and entries start
// at 9.2. The 37th falls at 9.2 + 36 × 0.5 = 27.2 and the 38th moves to page 2. Each entry shows
// votes, a percentage and its seats; a candidature without seats has no seat figure.
TEST_F(HojaTotales, LaProvinciaDeUnaCircunscripcionNoLlevaGrafico) {
    Total(0, 38, {3, 2});
    modInformes::ImprimirTotales(5, 0, false);
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 2);
    const auto palabras = pdf::Palabras(f);
    EXPECT_NEAR(pdf::Buscar(palabras, Msg(71), 1)->y1, 8.5, kMedioPunto);
    EXPECT_EQ(pdf::Linea(palabras, 1, 3.1), Msg(147) + ": 41 - Sevilla");
    // Page 1 holds the lines 0 to 36, the last at 27.2 cm; the 38th entry goes on page 2.
    EXPECT_EQ(pdf::Linea(palabras, 1, 9.2), Nombre(1) + " 99.999 10,00 3");
    EXPECT_EQ(pdf::Linea(palabras, 1, 9.7), Nombre(2) + " 99.998 10,00 2");
    EXPECT_EQ(pdf::Linea(palabras, 1, 10.2), Nombre(3) + " 99.997 10,00");
    EXPECT_TRUE(pdf::Linea(palabras, 1, 27.2).startsWith(Nombre(37)));
    EXPECT_TRUE(pdf::Linea(palabras, 2, 5.2).startsWith(Nombre(38)));
    // Later pages: no counts, heads at 4.5.
    EXPECT_FALSE(pdf::Buscar(palabras, "200.000", 2));
    EXPECT_TRUE(pdf::Buscar(palabras, "200.000", 1));
    EXPECT_NEAR(pdf::Buscar(palabras, Msg(71), 2)->y1, 4.5, kMedioPunto);
    // Header percentages with their sign; a zero one reads 0,00%.
    EXPECT_EQ(pdf::Linea(palabras, 1, 5.4), Msg(224) + " 100 " + Msg(79) + " 1.500 0,00%");
    // The seat head shares the row of the other heads.
    EXPECT_EQ(pdf::Buscar(palabras, "Dip.", 1)->y1, pdf::Buscar(palabras, Msg(71), 1)->y1);
}

// 37 entries fill page 1 exactly, yet a second page is still started with the frame, the heads and
// its number, but no entry at 5.2 cm.
TEST_F(HojaTotales, UnaUltimaEntradaQueLlenaLaPaginaDejaOtraConSoloElMarco) {
    Total(0, 37);
    modInformes::ImprimirTotales(5, 0, false);
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 2);
    const auto palabras = pdf::Palabras(f);
    EXPECT_EQ(pdf::Linea(palabras, 2, 28.0), Pagina(2));
    EXPECT_TRUE(pdf::Buscar(palabras, Msg(71), 2));
    EXPECT_TRUE(pdf::Linea(palabras, 2, 5.2).isEmpty());
}

// The chart is detected in two ways: a white box with a black border at 6.2 cm, and any recorded
// arcs. Constituency 0 is the total and does not count, so the chart needs two real
// constituencies. With a chart the heads move from 8.5 cm down to 13.0 cm.
TEST_F(HojaTotales, ElGraficoDeLaProvinciaCuentaSoloCircunscripcionesReales) {
    struct Caso {
        const char* nombre;
        std::vector<int> circunscripciones;
        bool grafico;
    };
    const Caso casos[] = {
        {"sólo el total", {0}, false},
        {"el total y su única circunscripción", {0, 1}, false},
        {"el total y dos circunscripciones", {0, 1, 2}, true},
        {"dos circunscripciones sin el total", {1, 2}, true},
    };
    Total(0, 3, {2, 1});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        App().aCircunscripciones.clear();
        for (int d : c.circunscripciones) App().aCircunscripciones.push_back(d);
        // Each case records into the printer Registrar returns, so boxes and arcs from earlier
        // cases are not counted.
        ImpresoraRegistro& r = Registrar();
        modInformes::ImprimirTotales(5, 0, false);
        EXPECT_TRUE(mensajes().empty());
        bool caja = false;
        for (const auto& b : r.cajas)
            caja |= b.borde == 0 && b.relleno == RGB(255, 255, 255) && std::abs(b.x1 / 567 - 6.2) < 0.01;
        EXPECT_EQ(caja, c.grafico);
        EXPECT_EQ(r.arcos.empty(), !c.grafico);
        ASSERT_TRUE(r.Buscar(Msg(71)));
        EXPECT_NEAR(r.Buscar(Msg(71))->y / 567, c.grafico ? 13.0 : 8.5, 0.01);
    }
}

TEST_F(HojaTotales, CadaNombreDeLaLeyendaEnSuCelda) {
    // The region's sheet with the acronyms of the Sevilla board, the longest of them with a
    // seat.
    bd->Provincia = 99;
    Total(0, 6, {6, 5, 4, 3, 2, 1}, 5, 99);
    // The longest acronym, 24 characters, gets 1 seat; the pairs store the seat figure first (7 -
    // i, so 6 down to 1), then the acronym.
    const char* const siglas[] = {"PSOE-A", "ADELANTE ANDALUCÍA", "Cs", "PP", "VOX", "RECORTES CERO - M+J - GV"};
    std::vector<std::pair<QString, QString>> entradas;
    for (int i = 1; i <= 6; ++i) {
        Sql("UPDATE JPARTI SET SIGLAS = ? WHERE CODPAR = ?", {QString::fromUtf8(siglas[i - 1]), i});
        entradas.push_back({QString::number(7 - i), QString::fromUtf8(siglas[i - 1])});
    }
    modInformes::ImprimirTotales(5, 0, false);
    EXPECT_TRUE(mensajes().empty());
    const QString f = Pdf();
    // A crop of the chart area, from 6 cm across and 7 cm down, 11 cm wide and 5.6 cm high, is
    // kept for inspection; at 150 dpi the left edge is int(6 / 2.54 × 150) = 354 px.
    QDir().mkpath("artefactos");
    pdf::Imagen(f, 1, 150)
        .copy(int(6 / 2.54 * 150), int(7 / 2.54 * 150), int(11 / 2.54 * 150), int(5.6 / 2.54 * 150))
        .save("artefactos/leyenda_semicirculo.png");
    leyenda_prueba::ComprobarLeyenda(pdf::Palabras(f), 10.5, 12.3, 6.2, 16.4, entradas);
}

// Printing the whole province with two constituencies brings the chart back and prefixes each
// entry with its constituency number, "(1) ". The first PDF is removed, as the quotient tests also
// clear the folder, so the next Pdf() reads only constituency 1's sheet. That sheet has no chart
// and names the constituency at 13.0 cm across.
TEST_F(HojaTotales, ConDosCircunscripcionesLaProvinciaLlevaGraficoYCadaUnaSuNombre) {
    App().aCircunscripciones.push_back(1);
    App().aCircunscripciones.push_back(2);
    Total(0, 3, {2, 1});
    Total(1, 3, {2, 1});
    modInformes::ImprimirTotales(5, 0, true);
    auto palabras = pdf::Palabras(Pdf());
    EXPECT_NEAR(pdf::Buscar(palabras, Msg(71), 1)->y1, 13.0, kMedioPunto);
    EXPECT_TRUE(pdf::Linea(palabras, 1, 13.6).startsWith("(1) " + Nombre(1)));
    QFile::remove(Pdf());

    modInformes::ImprimirTotales(5, 1, false);
    palabras = pdf::Palabras(Pdf());
    EXPECT_NEAR(pdf::Buscar(palabras, Msg(71), 1)->y1, 8.5, kMedioPunto);
    EXPECT_EQ(pdf::Linea(palabras, 1, 3.6), Msg(144) + ": Circunscripción 1");
    const PalabraPdf* nombre = pdf::Buscar(palabras, "Circunscripción", 1);
    ASSERT_TRUE(nombre);
    EXPECT_NEAR(nombre->x1, 13.0, kMedioPunto);
}

// The seat head depends on the election type. Type 5 gives "Dip." unless printed for a comarca or
// with no seats. Type 4 gives "Conc.", or "Dip." when a second row makes it a provincial total,
// and type 6 gives "Cons.". Type 7 gives "Dip." only in province 99, and type 1 gives none.
TEST_F(HojaTotales, LaCabezaDeEscanosSegunLaEleccion) {
    struct Caso {
        const char* nombre;
        int tipele, provincia, comarca, canele;
        bool dosFilas;
        const char* cabeza;  // "" none
    };
    const Caso casos[] = {
        {"autonómica", 5, 41, 0, 18, false, "Dip."},
        {"autonómica de comarca", 5, 41, 3, 18, false, ""},
        {"sin escaños", 5, 41, 0, 0, false, ""},
        {"municipales con total provincial", 4, 41, 0, 25, true, "Dip."},
        {"municipales", 4, 41, 0, 25, false, "Conc."},
        {"cabildos", 6, 41, 0, 9, false, "Cons."},
        {"tipo 7 en la provincia", 7, 41, 0, 9, false, ""},
        {"tipo 7 en la comunidad", 7, 99, 0, 9, false, "Dip."},
        {"generales", 1, 41, 0, 9, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both tables are emptied each case so rows from a previous election type do not add
        // entries.
        Sql("DELETE FROM JTOTCO");
        Sql("DELETE FROM JTOTPA");
        bd->Provincia = c.provincia;
        bd->Comarca = c.comarca;
        Total(0, 2, {}, c.tipele, c.provincia, c.canele);
        // COMARC is overwritten after Total so the comarca case really has a nonzero comarca in
        // both tables, matching bd->Comarca.
        Sql("UPDATE JTOTCO SET COMARC = ?", {c.comarca});
        Sql("UPDATE JTOTPA SET COMARC = ?", {c.comarca});
        if (c.dosFilas) Total(1, 0, {}, c.tipele, c.provincia, 0);
        ImpresoraRegistro& r = Registrar();
        modInformes::ImprimirTotales(c.tipele, 0, false);
        QStringList cabezas;
        for (const char* t : {"Dip.", "Conc.", "Cons."})
            if (r.Buscar(t)) cabezas << t;
        EXPECT_EQ(cabezas.join(','), c.cabeza);
        EXPECT_TRUE(mensajes().empty());
    }
}

TEST_F(HojaTotales, SenadoEnDosLineasConCabezasEnSuLinea) {
    App().nTipEleSel = 3;
    Total(0, 2, {1}, 3);
    Sql("INSERT INTO JCANDI (TIPELE, CODPRO, DISELE, CODMUN, CODPAR, ORDCAN, NOMBRE) VALUES"
        " (3, 41, 0, 0, 1, 0, 'ANA'), (3, 41, 0, 0, 2, 0, 'BERTA ISABEL DE LOS SANTOS')");
    ImpresoraRegistro& r = Registrar();
    r.anchoCaracter = 567.0 / 2;  // 8.5 cm hold 17 characters
    modInformes::ImprimirTotales(3, 0, false);
    // Heads and labels cut to their cells (4 cm hold 8 characters here, 5 cm hold 10).
    for (const char* cabeza : {"Candidat", "Siglas"}) {
        ASSERT_TRUE(r.Empieza(cabeza)) << cabeza;
        EXPECT_NEAR(r.Empieza(cabeza)->y / 567, 8.5, 0.01) << cabeza;
        EXPECT_TRUE(r.Empieza(cabeza)->negrita) << cabeza;
    }
    EXPECT_TRUE(r.Empieza("Papeletas"));
    // The Senate sheet drops the Msg(77) head.
    EXPECT_FALSE(r.Buscar(Msg(77)));
    ASSERT_TRUE(r.Buscar("ANA"));
    EXPECT_NEAR(r.Buscar("ANA")->y / 567, 9.2, 0.01);
    // The 26-character name exceeds the 17 characters 8.5 cm hold, so it breaks after "DE " (16
    // characters), and "LOS SANTOS" goes one line (0.5 cm) lower.
    EXPECT_NEAR(r.Buscar("BERTA ISABEL DE ")->y / 567, 9.7, 0.01);
    EXPECT_NEAR(r.Buscar("LOS SANTOS")->y / 567, 10.2, 0.01);
    // The seat count is printed in bold.
    EXPECT_TRUE(r.Buscar("1")->negrita);
    // The first entry's band is one line, from 0.05 above; two-line bands start 0.05 below.
    std::vector<std::pair<double, double>> bandas;
    // Only grey (235) boxes are bands; a single one means the second, two-line entry gets none.
    for (const auto& c : r.cajas)
        if (c.relleno == RGB(235, 235, 235)) bandas.push_back({c.y1 / 567, c.y2 / 567});
    ASSERT_EQ(bandas.size(), 1u);
    EXPECT_NEAR(bandas[0].first, 9.15, 0.01);
    EXPECT_NEAR(bandas[0].second, 9.6, 0.01);
}

// With no candidatures one warning (Msg(484)) appears. The chart's white bordered box is still
// drawn, and the document is finished exactly once.
TEST_F(HojaTotales, SinCandidaturasElGraficoQuedaVacioYSeAvisa) {
    bd->Provincia = 99;
    Total(0, 0, {}, 5, 99);
    ImpresoraRegistro& r = Registrar();
    modInformes::ImprimirTotales(5, 0, false);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(484));
    bool caja = false;
    for (const auto& c : r.cajas)
        if (c.borde == 0 && c.relleno == RGB(255, 255, 255)) caja = true;
    EXPECT_TRUE(caja);
    EXPECT_EQ(r.documentosTerminados, 1);
}

}  // namespace
