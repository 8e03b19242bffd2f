// The five chart types drawn: recorded call by call, and on a picture box read back pixel by
// pixel (twips / 15) at points well inside each area.
#include "graphics/CajaImagen.h"
#include "graphics/Errores.h"
#include "graphics/GraficoPrueba.h"
#include "graphics/GraficosInternos.h"
#include "graphics/modFuncionesGrafico.h"
#include "shell/servicios/Colores.h"
#include "support/ImpresoraPrueba.h"

#include <QMap>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using Tipo = DestinoRegistro::Tipo;

double Grados(double radianes) { return std::abs(radianes) * 180 / std::numbers::pi; }

// A recording target whose texts have the heights given (the others the usual one).
struct DestinoAlturas : DestinoRegistro {
    QMap<QString, double> alturas;
    double TextHeight(const QString& t) override { return alturas.value(t, altoTexto); }
};

// A picture box of the given size in twips, drawn on by a chart, read back in twips.
struct Caja {
    Caja(int ancho, int alto) : caja(ancho, alto), destino(caja) {}
    int Punto(int x, int y) {
        destino.Terminar();
        return ColorBGR(caja.Image().pixelColor(x / 15, y / 15));
    }
    graficos::CajaImagen caja;
    graficos::DestinoCaja destino;
};

// The filled boxes of the legend in one colour.
std::vector<DestinoRegistro::Trazo> Cajas(const DestinoRegistro& d, int color) {
    std::vector<DestinoRegistro::Trazo> r;
    for (const auto& t : d.De(Tipo::CajaLlena))
        if (t.color == color) r.push_back(t);
    return r;
}

// --- Seat half-disc ---------------------------------------------------------------------

// A half-disc of the seats given on (0, 0)-(3000, 1500) with its legend.
void DibujarSemicirculo(GraficoPrueba& g, platform::DrawingTarget& d, std::initializer_list<double> escanos,
                        int orientacion = 1) {
    g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
    g.SetTipoGrafico(5);
    g.SetMostrarCajas(true);
    g.SetOrientacion(orientacion);
    g.Valores(escanos);
    int total = 0;
    for (double e : escanos) total += int(e);
    g.SetTotalCandidatos(total);
    g.PintaPorciones(true);
}

class Semicirculo : public Graficos {
protected:
    void Dibujar(platform::DrawingTarget& d, std::initializer_list<double> escanos, int orientacion = 1) {
        DibujarSemicirculo(g, d, escanos, orientacion);
    }
    GraficoPrueba g;
};

TEST_F(Semicirculo, SombraCunasYCentroHueco) {
    DestinoRegistro d;
    d.SetDrawWidth(3);
    Dibujar(d, {10, 5, 2});
    EXPECT_EQ(g.AnchoDibujo(), 3000);
    EXPECT_EQ(g.AltoDibujo(), 1500);
    const auto arcos = d.De(Tipo::Arco);
    ASSERT_EQ(arcos.size(), 63u);
    // The shadow, from white 90 twips off to grey 110 next to the disc.
    EXPECT_EQ(arcos[0].arco.cx, 1590);
    EXPECT_EQ(arcos[0].arco.cy, 840);
    EXPECT_EQ(arcos[0].color, 0xFFFFFF);
    EXPECT_EQ(arcos[29].arco.cx, 1503);
    EXPECT_EQ(arcos[29].color, RGB(110, 110, 110));
    // The wedges from three o'clock, counter-clockwise, the last added first.
    const struct {
        int color;
        double hasta;
    } cunas[] = {{0xE19BE1, 21.2}, {0xEBD3BF, 74.1}, {0xAF7000, 180}};
    double desde = 360;
    for (int i = 0; i < 3; ++i) {
        const auto& c = arcos[size_t(30 + i)];
        EXPECT_EQ(c.arco.cx, 1500);
        EXPECT_EQ(c.arco.cy, 750);
        EXPECT_DOUBLE_EQ(c.arco.radius, 1000);
        EXPECT_EQ(c.color, cunas[i].color);
        EXPECT_EQ(c.relleno, cunas[i].color);
        EXPECT_TRUE(c.solido);
        EXPECT_LT(*c.arco.start, 0);
        EXPECT_LT(*c.arco.end, 0);
        EXPECT_NEAR(Grados(*c.arco.start), desde, 0.01);
        EXPECT_NEAR(Grados(*c.arco.end), cunas[i].hasta, 0.05);
        EXPECT_EQ(c.grosor, 1);
        desde = Grados(*c.arco.end);
        if (desde > 359) desde = 0;
    }
    EXPECT_NEAR(Grados(*arcos[30].arco.start), 360, 0.01);
    // The hollow centre: a third of the radius, grey 110 first, white last.
    EXPECT_NEAR(arcos[33].arco.radius, 1000.0 / 3, 1e-9);
    EXPECT_EQ(arcos[33].arco.cx, 1503);
    EXPECT_EQ(arcos[33].color, RGB(110, 110, 110));
    EXPECT_EQ(arcos[62].arco.cx, 1590);
    EXPECT_EQ(arcos[62].color, 0xFFFFFF);
    // No value labels: no line at all.
    EXPECT_TRUE(d.De(Tipo::Linea).empty());
    // The target as the drawing leaves it: the line width it set first stays.
    EXPECT_EQ(d.DrawWidth(), 1);
    EXPECT_EQ(d.FontName(), "Arial");
    EXPECT_EQ(d.FontSize(), 14);
    EXPECT_EQ(d.ForeColor(), 0);
}

TEST_F(Semicirculo, LeyendaEnFilasDeCuatroEnElOrdenAñadido) {
    DestinoRegistro d;
    Dibujar(d, {10, 5, 2});
    const int colores[] = {0xAF7000, 0xEBD3BF, 0xE19BE1};
    const double xs[] = {250, 1075, 1900};
    const char* const valores[] = {"10", "5", "2"};
    for (int i = 0; i < 3; ++i) {
        const auto cajas = Cajas(d, colores[i]);
        ASSERT_EQ(cajas.size(), 1u) << i;
        EXPECT_EQ(cajas[0].x1, xs[i]);
        EXPECT_EQ(cajas[0].y1, 900);
        EXPECT_EQ(cajas[0].x2, xs[i] + 250);
        EXPECT_EQ(cajas[0].y2, 1150);
        const auto* valor = d.Texto(valores[i]);
        ASSERT_TRUE(valor);
        // White on the dark blue, black on the light ones, centred on the box's upper 200 x 200.
        EXPECT_EQ(valor->color, i == 0 ? 0xFFFFFF : 0);
        EXPECT_EQ(valor->x1, xs[i] + (200 - 100.0 * std::strlen(valores[i])) / 2);
        EXPECT_EQ(valor->y1, 900);
        const auto* nombre = d.Texto(QStringLiteral("S%1").arg(i + 1));
        ASSERT_TRUE(nombre);
        EXPECT_EQ(nombre->x1, xs[i] + 325);
        EXPECT_EQ(nombre->y1, 925);
        EXPECT_EQ(nombre->color, 0);
        EXPECT_EQ(nombre->puntos, 6);
    }
    // A box's shadow: 17 grey boxes, 60 to 12 twips off, before the box.
    EXPECT_EQ(Cajas(d, 0xFFFFFF).front().x1, 250 + 60);
    EXPECT_EQ(Cajas(d, RGB(95, 95, 95)).front().x1, 250 + 12);

    DestinoRegistro cinco;
    GraficoPrueba otro;
    DibujarSemicirculo(otro, cinco, {5, 4, 3, 2, 1});
    EXPECT_EQ(Cajas(cinco, 0xD8BF66).at(0).x1, 2725);
    EXPECT_EQ(Cajas(cinco, 0x93A93D).at(0).x1, 250);
    EXPECT_EQ(Cajas(cinco, 0x93A93D).at(0).y1, 1215);
}

// A legend name that does not fit its cell (440 twips: four characters here) even on two lines
// ends in "…" within it.
TEST_F(Semicirculo, UnNombreQueNoCabeEnLaLeyendaAcabaEnPuntos) {
    DestinoRegistro d;
    g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
    g.SetTipoGrafico(5);
    g.SetMostrarCajas(true);
    for (const auto& [nombre, escanos] : {std::pair{"ABCDEFGH", 10}, {"AB CDEFGH", 5}, {"S3", 2}}) {
        int32_t color = 1;
        ASSERT_EQ(g.AñadidoDato(QString::fromUtf8(nombre), QString(), escanos, color), 0);
    }
    g.SetTotalCandidatos(17);
    g.PintaPorciones(true);
    for (const char* impreso : {"ABC…", "AB", "CDE…", "S3"})
        EXPECT_TRUE(d.Texto(QString::fromUtf8(impreso))) << impreso;
    for (const auto& t : d.De(Tipo::Texto)) EXPECT_LE(d.TextWidth(t.texto), 440) << t.texto.toStdString();
}

TEST(Leyenda, TintaDeLaCifraPorElBrilloDeSuCaja) {
    struct Caso {
        int color, tinta;
    };
    // The palette, the greys of a monochrome printer, and the edges of the rule.
    const Caso casos[] = {
        {0xAF7000, 0xFFFFFF}, {0xEBD3BF, 0},        {0xE19BE1, 0},        {0xD8BF66, 0}, {0x93A93D, 0},
        {0x91D691, 0},        {0x80E4D0, 0},        {0x50DBE0, 0},        {0x7AB9EA, 0}, {0x5B75C1, 0},
        {0xE092C5, 0},        {0x7CDDC9, 0},        {0x404040, 0xFFFFFF}, {0xF5F5F5, 0}, {0x909090, 0},
        {0x878787, 0},        {0x717171, 0xFFFFFF}, {0x000000, 0xFFFFFF}, {0xFFFFFF, 0}, {0x0000FF, 0xFFFFFF},
        {0x00FF00, 0},        {0xFF0000, 0xFFFFFF},
    };
    for (const Caso& c : casos) EXPECT_EQ(graficos::interno::TintaSobre(c.color), c.tinta) << std::hex << c.color;
}

TEST_F(Semicirculo, OtraOrientacionSubeElCentro) {
    DestinoRegistro d;
    Dibujar(d, {10, 5, 2}, 2);
    EXPECT_EQ(d.De(Tipo::Arco)[30].arco.cy, 562);  // 562.5 to even
    EXPECT_EQ(Cajas(d, 0xAF7000).at(0).y1, 712);
}

TEST_F(Semicirculo, EnUnaCajaDeImagen) {
    Caja c(3000, 1500);
    Dibujar(c.destino, {10, 5, 2});
    EXPECT_EQ(c.Punto(2189, 628), 0xE19BE1);
    EXPECT_EQ(c.Punto(1995, 255), 0xEBD3BF);
    EXPECT_EQ(c.Punto(1005, 255), 0xAF7000);
    EXPECT_EQ(c.Punto(1590, 650), 0xFFFFFF);  // the hollow centre
    EXPECT_EQ(c.Punto(450, 1120), 0xAF7000);
    EXPECT_EQ(c.Punto(1275, 1120), 0xEBD3BF);
    EXPECT_EQ(c.Punto(2100, 1120), 0xE19BE1);
    // The shadow, below right of the disc's right end.
    const int sombra = c.Punto(2540, 770);
    EXPECT_EQ(sombra & 0xFF, (sombra >> 8) & 0xFF);
    EXPECT_LT(sombra & 0xFF, 255);
}

TEST_F(Semicirculo, UnaSolaPorcionLlenaElSemicirculoConSuEtiquetaArriba) {
    DestinoRegistro d;
    g.SetMostrarValores(true);
    Dibujar(d, {7});
    const auto cuna = d.De(Tipo::Arco)[30];
    EXPECT_NEAR(Grados(*cuna.arco.start), 360, 0.01);
    EXPECT_NEAR(Grados(*cuna.arco.end), 180, 0.01);
    // A straight leader from 150 to 300 twips above the top, no tick.
    const auto lineas = d.De(Tipo::Linea);
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0].x1, 1500);
    EXPECT_EQ(lineas[0].y1, 750 - 1150);
    EXPECT_EQ(lineas[0].x2, 1500);
    EXPECT_EQ(lineas[0].y2, 750 - 1300);
    const auto* etiqueta = d.Texto("7");
    ASSERT_TRUE(etiqueta);
    EXPECT_EQ(etiqueta->x1, 1450);
    EXPECT_EQ(etiqueta->y1, 750 - 1300 - 200);
}

TEST_F(Semicirculo, LaEtiquetaQueTocaALaAnteriorAlargaSuMarca) {
    // Reversed, the 2 and the 3 are two small wedges on the right; the second label, less
    // tall, would stand on the first one's text.
    DestinoAlturas d;
    d.alturas = {{"2", 800}, {"3", 100}};
    g.SetMostrarValores(true);
    Dibujar(d, {40, 3, 2});
    std::vector<double> marcas;  // lengths of the ticks drawn from x 2800
    for (const auto& l : d.De(Tipo::Linea))
        if (l.x1 == 2800 && l.y1 == l.y2) marcas.push_back(l.x2 - l.x1);
    EXPECT_EQ(marcas, (std::vector<double>{300, 300, 300, 300, 300, 300, 350, 450}));
    const auto* primera = d.Texto("2");
    const auto* segunda = d.Texto("3");
    ASSERT_TRUE(primera && segunda);
    EXPECT_EQ(primera->x1, 3150);
    EXPECT_EQ(segunda->x1, 3300);
}

TEST_F(Semicirculo, ElPasoDeLasEtiquetasNoPasaDe16Bits) {
    // At a page scale of 1000 across the first push of a label is 50,000 twips.
    App().nFactorEscalaX = 1000;
    DestinoAlturas d;
    d.alturas = {{"2", 800}, {"3", 100}};
    g.SetMostrarValores(true);
    g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
    g.SetTipoGrafico(5);
    g.Valores({40, 3, 2});
    g.SetTotalCandidatos(45);
    EXPECT_EQ(ErrorDe([&] { g.PintaPorciones(true); }), 6);
}

TEST_F(Semicirculo, ElTituloEnNueveNegritaSeaCualSeaLaEscala) {
    App().nFactorEscalaX = App().nFactorEscalaY = 2;
    DestinoRegistro d;
    d.anchoCaracter = 20;  // narrow enough to fit over the hollow centre uncut
    g.SetMostrarTitulo(true);
    Dibujar(d, {10, 5, 2});
    const auto* titulo = d.Texto("Asignación de Diputados");
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->puntos, 9);
    EXPECT_TRUE(titulo->negrita);
    EXPECT_NEAR(titulo->y1, 750, 0.01);  // through centimetres
    EXPECT_EQ(App().nFactorEscalaX, 2);
    EXPECT_EQ(App().nFactorEscalaY, 2);
    // The legend follows the page scale.
    EXPECT_EQ(d.Texto("S1")->puntos, 12);
    EXPECT_EQ(Cajas(d, 0xAF7000).at(0).y2 - Cajas(d, 0xAF7000).at(0).y1, 500);
}

TEST_F(Semicirculo, ElMarcoSegunValoresYLeyenda) {
    const struct {
        bool valores, cajas;
        double x1, y1, x2, y2;
    } casos[] = {
        {true, true, -500, -550, 3500, 1250},
        {true, false, -500, -550, 3500, 1000},
        {false, true, -500, -350, 3500, 1250},
        {false, false, 0, -350, 3000, 1000},
    };
    for (const auto& c : casos) {
        DestinoRegistro d;
        GraficoPrueba h;
        h.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
        h.SetTipoGrafico(5);
        h.SetEncuadraGrafico(true);
        h.SetMostrarValores(c.valores);
        h.SetMostrarCajas(c.cajas);
        h.Valores({10, 5, 2});
        h.SetTotalCandidatos(17);
        h.PintaPorciones(true);
        const auto marcos = d.De(Tipo::Caja);
        ASSERT_EQ(marcos.size(), 1u);
        EXPECT_FALSE(marcos[0].solido);
        EXPECT_EQ(marcos[0].color, 0);
        EXPECT_EQ(marcos[0].x1, c.x1);
        EXPECT_EQ(marcos[0].y1, c.y1);
        EXPECT_EQ(marcos[0].x2, c.x2);
        EXPECT_EQ(marcos[0].y2, c.y2);
    }
}

TEST_F(Semicirculo, UnaPorcionSinParteNoTieneCunaPeroSiCaja) {
    DestinoRegistro d;
    g.InicializaGrafico(&d, 0, 0, 3000, 1500, 0);
    g.SetMostrarCajas(true);
    g.Valores({10, 0, 7});
    const float partes[] = {25, 0, 25};
    for (int i = 0; i < 3; ++i) g.Porciones.Item(i + 1).SetPorcentaje(partes[i]);
    g.PintaHemiciclo();
    const auto arcos = d.De(Tipo::Arco);
    ASSERT_EQ(arcos.size(), 62u);
    EXPECT_EQ(arcos[30].color, 0xAF7000);
    EXPECT_NEAR(Grados(*arcos[30].arco.end), 90, 0.01);
    EXPECT_EQ(arcos[31].color, 0xE19BE1);
    EXPECT_NEAR(Grados(*arcos[31].arco.start), 90, 0.01);
    EXPECT_NEAR(Grados(*arcos[31].arco.end), 180, 0.01);
    EXPECT_EQ(Cajas(d, 0xEBD3BF).size(), 1u);
}

// --- Pies -----------------------------------------------------------------------------------

TEST_F(Graficos, TartaEnUnaCajaDeImagen) {
    Caja plana(3000, 3000);
    GraficoPrueba g;
    g.InicializaGrafico(&plana.destino, 0, 0, 3000, 3000, 0);
    g.SetTipoGrafico(1);
    g.Valores({25, 75});
    g.PintaPorciones(true);
    EXPECT_EQ(plana.Punto(2000, 1000), 0xAF7000);
    EXPECT_EQ(plana.Punto(1000, 2000), 0xEBD3BF);

    // Type 2: flattened to 0.68, with a band 181 twips deep under its lower half.
    Caja sombra(3000, 3000);
    GraficoPrueba h;
    h.InicializaGrafico(&sombra.destino, 0, 0, 3000, 3000, 0);
    h.Valores({25, 75});
    h.PintaPorciones(true);
    EXPECT_EQ(sombra.Punto(1500, 2180 - 90), 0xEBD3BF);
    EXPECT_EQ(sombra.Punto(1500, 2180 + 90), 0x8D7E72);
    EXPECT_EQ(sombra.Punto(1500, 2180 + 250), 0xFFFFFF);
    EXPECT_EQ(sombra.Punto(2000, 1300), 0xAF7000);
}

TEST_F(Graficos, TartaDeUnaPorcion) {
    // Type 1: a whole circle; its legend box level with the top of the circle.
    DestinoRegistro d;
    GraficoPrueba g;
    g.InicializaGrafico(&d, 0, 0, 3000, 3000, 0);
    g.SetTipoGrafico(1);
    g.SetMostrarCajas(true);
    g.Valores({3});
    g.PintaPorciones(true);
    const auto arcos = d.De(Tipo::Arco);
    ASSERT_EQ(arcos.size(), 1u);
    EXPECT_FALSE(arcos[0].arco.start || arcos[0].arco.end);
    const auto caja = Cajas(d, 0xAF7000).at(0);
    EXPECT_NEAR(caja.y1, 500, 0.01);
    EXPECT_NEAR(caja.x1, 2500 + 0.3 * 567, 0.01);
    EXPECT_TRUE(d.Texto("S1 - 3"));

    // Type 2: the wedge from a full turn to a full turn, its shadow under the lower half.
    DestinoRegistro e;
    GraficoPrueba h;
    h.InicializaGrafico(&e, 0, 0, 3000, 3000, 0);
    h.Valores({3});
    h.PintaPorciones(true);
    const auto arcos2 = e.De(Tipo::Arco);
    ASSERT_EQ(arcos2.size(), 1u + 181u);
    EXPECT_EQ(*arcos2[0].arco.start, *arcos2[0].arco.end);
    EXPECT_NEAR(Grados(*arcos2[1].arco.start), 180, 0.01);
    EXPECT_NEAR(Grados(*arcos2[1].arco.end), 360, 0.01);
    EXPECT_GT(*arcos2[1].arco.start, 0);
    EXPECT_EQ(arcos2[1].arco.cy, 1501);
    EXPECT_EQ(arcos2.back().arco.cy, 1500 + 181);
    EXPECT_FLOAT_EQ(float(arcos2[1].arco.aspect), 0.68f);
}

TEST_F(Graficos, TartaConEtiquetasATodosLosLados) {
    DestinoRegistro d;
    GraficoPrueba g;
    g.InicializaGrafico(&d, 0, 0, 3000, 3000, 0);
    g.SetTipoGrafico(1);
    g.SetMostrarValores(true);
    // Mid angles 45 and 315 (right), 180 (left).
    g.Valores({25, 50, 25});
    g.PintaPorciones(true);
    const auto* primera = d.Texto("S1 - 25");
    const auto* izquierda = d.Texto("S2 - 50");
    const auto* ultima = d.Texto("S3 - 25");
    ASSERT_TRUE(primera && izquierda && ultima);
    EXPECT_EQ(primera->x1, 2750);
    EXPECT_EQ(izquierda->x1, -450);
    EXPECT_EQ(ultima->x1, 2750);
    EXPECT_LT(primera->y1, 1500);
    EXPECT_GT(ultima->y1, 1500);
}

// The legend beside a pie: a name too long for its cell gives way to its percentage, which
// shows whole after the cut name and its mark.
TEST_F(Graficos, LaLeyendaDeLaTartaCortaElNombreYDejaLaCifra) {
    DestinoRegistro d;
    d.anchoCaracter = 40;  // the cell holds a short name and its figure
    GraficoPrueba g;
    g.InicializaGrafico(&d, 0, 0, 3000, 3000, 0);
    g.SetTipoGrafico(1);
    g.SetMostrarCajas(true);
    for (const auto& [nombre, valor] : {std::pair{"UNA CANDIDATURA DE NOMBRE LARGO", 75}, {"S2", 25}}) {
        int32_t color = 1;
        ASSERT_EQ(g.AñadidoDato(QString::fromUtf8(nombre), QString(), valor, color), 0);
    }
    g.PintaPorciones(true);
    ASSERT_TRUE(d.Texto("S2 - 25"));
    const DestinoRegistro::Trazo* cortado = nullptr;
    for (const auto& t : d.De(Tipo::Texto))
        if (t.texto.startsWith("UNA")) cortado = d.Texto(t.texto);
    ASSERT_TRUE(cortado);
    EXPECT_TRUE(cortado->texto.endsWith(QString::fromUtf8("… - 75"))) << cortado->texto.toStdString();
}

// --- Bars ------------------------------------------------------------------------------

class Barras : public Graficos {
protected:
    void Dibujar(platform::DrawingTarget& d, std::initializer_list<double> valores, int tipo = 3) {
        g.InicializaGrafico(&d, 0, 0, 10000, 6000, 0);
        g.SetTipoGrafico(tipo);
        g.Valores(valores);
        g.PintaPorciones(true);
    }
    GraficoPrueba g;
};

TEST_F(Barras, MargenesBandasBarraYLeyenda) {
    DestinoRegistro d;
    Dibujar(d, {50});
    EXPECT_EQ(g.AnchoDibujo(), 5500);
    EXPECT_EQ(g.AltoDibujo(), 3900);
    // Four bands of 975 lines each and their outlines.
    const auto lineas = d.De(Tipo::Linea);
    ASSERT_EQ(lineas.size(), 4u * 975 + 16);
    EXPECT_EQ(lineas[0].x1, 500);
    EXPECT_EQ(lineas[0].y1, 5399);
    EXPECT_EQ(lineas[0].x2, 6000);
    EXPECT_EQ(lineas[0].color, RGB(236, 236, 236));
    EXPECT_EQ(lineas[975].y1, 5400);
    EXPECT_EQ(lineas[975].color, 0);
    EXPECT_EQ(lineas[978].y2, 5400);  // back to the start
    EXPECT_EQ(lineas.back().y1, 1500);
    // The bar: 80 % of the plot, centred, 20 twips above its bottom.
    const auto barras = d.De(Tipo::Caja);
    ASSERT_EQ(barras.size(), 1u);
    EXPECT_EQ(barras[0].x1, 1050);
    EXPECT_EQ(barras[0].y1, 5380);
    EXPECT_EQ(barras[0].x2, 5450);
    EXPECT_EQ(barras[0].y2, 3430);
    EXPECT_EQ(barras[0].color, 0xAF7000);
    EXPECT_EQ(barras[0].relleno, 0xAF7000);
    EXPECT_TRUE(barras[0].solido);
    const auto* etiqueta = d.Texto("50,00");
    ASSERT_TRUE(etiqueta);
    EXPECT_EQ(etiqueta->x1, 1050 + (4400 - 500) / 2);
    EXPECT_EQ(etiqueta->y1, 3430 - 200);
    EXPECT_EQ(etiqueta->color, 0);
    // The legend box level with the plot's top.
    const auto leyenda = d.De(Tipo::CajaLlena);
    ASSERT_EQ(leyenda.size(), 1u);
    EXPECT_EQ(leyenda[0].x1, 6100);
    EXPECT_EQ(leyenda[0].y1, 1500);
    EXPECT_EQ(leyenda[0].x2, 6340);
}

TEST_F(Barras, EnUnaCajaDeImagen) {
    Caja c(10000, 6000);
    Dibujar(c.destino, {50});
    EXPECT_EQ(c.Punto(3250, 4400), 0xAF7000);
    EXPECT_EQ(c.Punto(775, 5000), RGB(236, 236, 236));
    EXPECT_EQ(c.Punto(3250, 3000), RGB(236, 236, 236));
    EXPECT_EQ(c.Punto(6200, 1600), 0xAF7000);
    EXPECT_EQ(c.Punto(3250, 1000), 0xFFFFFF);
}

TEST_F(Barras, LaEtiquetaDeCadaValor) {
    const struct {
        double valor;
        const char* texto;
    } casos[] = {{0, "0,00"}, {150, "100"}, {12.345, "12,35"}, {-5, "-5,00"}};
    for (const auto& c : casos) {
        DestinoRegistro d;
        GraficoPrueba h;
        h.InicializaGrafico(&d, 0, 0, 10000, 6000, 0);
        h.SetTipoGrafico(3);
        // Beside another, so that the chart's total is not 0.
        h.Valores({10, c.valor});
        h.PintaPorciones(true);
        EXPECT_TRUE(d.Texto(c.texto)) << c.texto;
    }
}

TEST_F(Barras, LosNombresDeLaLeyenda) {
    // Box from 1500 to 1740; one line ends at its bottom, two meet at its middle.
    const struct {
        const char* nombre;
        std::vector<std::pair<const char*, double>> lineas;
    } casos[] = {
        {"Dos Palabras", {{"Dos", 1420}, {"Palabras", 1620}}},
        {"Uno-Dos Tres", {{"Uno-Dos Tres", 1540}}},
        {"Uno", {{"Uno", 1540}}},
        {"Tres Dos Uno", {{"Tres", 1420}, {"Dos Uno", 1620}}},
    };
    for (const auto& c : casos) {
        DestinoRegistro d;
        GraficoPrueba h;
        h.InicializaGrafico(&d, 0, 0, 10000, 6000, 0);
        h.SetTipoGrafico(3);
        int32_t color = 1;
        h.AñadidoDato(c.nombre, QString(), 10, color);
        h.PintaPorciones(true);
        std::vector<std::pair<QString, double>> vistas;
        for (const auto& t : d.De(Tipo::Texto))
            if (t.x1 == 6388) vistas.emplace_back(t.texto, t.y1);
        ASSERT_EQ(vistas.size(), c.lineas.size()) << c.nombre;
        for (size_t i = 0; i < vistas.size(); ++i) {
            EXPECT_EQ(vistas[i].first, c.lineas[i].first);
            EXPECT_EQ(vistas[i].second, c.lineas[i].second);
        }
    }
}

TEST_F(Barras, ElGrosorDeLineaEnLaImpresoraYEnUnaCaja) {
    ImpresoraRegistro impresora;
    impresora.SetDrawWidth(3);
    Dibujar(impresora, {});
    EXPECT_EQ(impresora.DrawWidth(), 1);  // also with nothing to draw
    EXPECT_TRUE(impresora.lineas.empty());

    DestinoRegistro d;
    d.SetDrawWidth(3);
    GraficoPrueba h;
    h.InicializaGrafico(&d, 0, 0, 10000, 6000, 0);
    h.SetTipoGrafico(3);
    h.Valores({10});
    h.PintaPorciones(true);
    EXPECT_EQ(d.DrawWidth(), 3);
    EXPECT_EQ(d.De(Tipo::Linea).front().grosor, 3);
}

TEST_F(Graficos, PintaCuadrilateroLineaALinea) {
    DestinoRegistro d;
    GraficoPrueba g;
    g.InicializaGrafico(&d, 0, 0, 100, 100, 0);
    const int32_t figura[4][2] = {{0, 100}, {50, 100}, {60, 90}, {10, 90}};
    g.PintaCuadrilatero(figura, 1, 2);
    const auto lineas = d.De(Tipo::Linea);
    ASSERT_EQ(lineas.size(), 14u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(lineas[size_t(k)].x1, k);
        EXPECT_EQ(lineas[size_t(k)].y1, 100 - k);
        EXPECT_EQ(lineas[size_t(k)].x2, 50 + k);
        EXPECT_EQ(lineas[size_t(k)].y2, 100 - k);
        EXPECT_EQ(lineas[size_t(k)].color, 2);
    }
    const double contorno[4][4] = {{0, 100, 50, 100}, {50, 100, 60, 90}, {60, 90, 10, 90}, {10, 90, 0, 100}};
    for (int k = 0; k < 4; ++k) {
        const auto& l = lineas[size_t(10 + k)];
        EXPECT_EQ(l.color, 1);
        EXPECT_EQ((std::vector<double>{l.x1, l.y1, l.x2, l.y2}),
                  (std::vector<double>{contorno[k][0], contorno[k][1], contorno[k][2], contorno[k][3]}));
    }

    DestinoRegistro e;
    g.InicializaGrafico(&e, 0, 0, 100, 100, 0);
    const int32_t punto[4][2] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    g.PintaCuadrilatero(punto, 1, 2);
    EXPECT_EQ(e.De(Tipo::Linea).size(), 4u);
}

TEST_F(Barras, TresDimensiones) {
    DestinoRegistro d;
    g.InicializaGrafico(&d, 0, 0, 10000, 6000, 0);
    g.SetTipoGrafico(4);
    g.Valores({1000, 500, 1234});
    const int colores[] = {0xFF0000, 0x0000FF, 0x7D7D7D};
    for (int i = 0; i < 3; ++i) g.Porciones.Item(i + 1).SetElColor(colores[i]);
    g.PintaPorciones(true);
    EXPECT_DOUBLE_EQ(g.Total(), 1234);
    // White on blue, black on red and on the middle grey; bold; standing on the top face.
    const struct {
        const char* texto;
        int color;
    } etiquetas[] = {{"1.000", 0xFFFFFF}, {"500", 0}, {"1.234", 0}};
    for (const auto& e : etiquetas) {
        const auto* t = d.Texto(e.texto);
        ASSERT_TRUE(t) << e.texto;
        EXPECT_EQ(t->color, e.color) << e.texto;
        EXPECT_TRUE(t->negrita);
    }
    // The largest fills the plot: its top at 5400 - 3900.
    EXPECT_EQ(d.Texto("1.234")->y1, 1500 - 200);
    EXPECT_FLOAT_EQ(g.Porciones.Item(3).Porcentaje(), 100);
    EXPECT_EQ(d.DrawWidth(), 1);
}

TEST_F(Barras, TresDimensionesEnUnaCajaDeImagen) {
    Caja c(10000, 6000);
    Dibujar(c.destino, {100, 50}, 4);
    // The first bar's front face, its top face 10 % darker, the floor, the back wall.
    EXPECT_EQ(c.Punto(1500, 3000), 0xAF7000);
    EXPECT_EQ(c.Punto(1500, 1420), modFuncionesGrafico::AclararColor(0xAF7000, -10));
    EXPECT_EQ(c.Punto(3380, 5300), RGB(233, 204, 143));
    EXPECT_EQ(c.Punto(4500, 2000), RGB(255, 231, 181));
}

TEST_F(Barras, LeyendaTresDEnDosLineasPorElAmpersand) {
    DestinoRegistro d;
    g.InicializaGrafico(&d, 0, 0, 10000, 6000, 0);
    g.SetTipoGrafico(4);
    int32_t color = 1;
    g.AñadidoDato("Uno&Dos Tres", QString(), 10, color);
    g.AñadidoDato("Cuatro Cinco", QString(), 10, color);
    g.PintaPorciones(true);
    EXPECT_TRUE(d.Texto("Uno"));
    EXPECT_TRUE(d.Texto("Dos Tres"));
    EXPECT_TRUE(d.Texto("Cuatro Cinco"));
    EXPECT_EQ(d.Texto("Dos Tres")->y1 - d.Texto("Uno")->y1, 200);
}

TEST_F(Barras, SinPorcionesNadaNiSiquieraElGrosor) {
    DestinoRegistro d;
    d.SetDrawWidth(4);
    Dibujar(d, {}, 4);
    EXPECT_TRUE(d.trazos.empty());
    EXPECT_EQ(d.DrawWidth(), 4);
}

}  // namespace
