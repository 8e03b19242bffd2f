// Progress bar: value mapping, colours, the ten drawing styles, the text, the surface and
// the stored properties.
#include "graphics/ColoresSistema.h"
#include "graphics/Errores.h"
#include "graphics/XP_ProgressBar.h"
#include "shell/servicios/Colores.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int32_t kColor = 0x6A240A;  // red 10, green 36, blue 106
constexpr int32_t kBlanco = 0xFFFFFF, kNegro = 0x000000;

int Cercano(double x) { return static_cast<int>(std::nearbyint(x)); }
int R(int32_t c) { return c & 0xFF; }
int G(int32_t c) { return (c >> 8) & 0xFF; }
int B(int32_t c) { return (c >> 16) & 0xFF; }

// The colour rules as the bar states them, written out again for the expected pixels.
int32_t Aclarar(int32_t c, int a) {
    // Integer division throughout. So LightenColor(kColor, 150) works out as red 150 + 105 × 10 /
    // 255 = 154, green 150 + 105 × 36 / 255 = 164 and blue 150 + 105 × 106 / 255 = 193.
    const auto canal = [a](int v) { return std::min(255, a + (255 - a) * v / 255); };
    return RGB(canal(R(c)), canal(G(c)), canal(B(c)));
}
int32_t Mezclar(int32_t c1, int32_t c2, int a) {
    // a / 255 of the first colour plus the rest of the second, rounded. kColor with black at 200
    // gives red 10 × 200 / 255 = 7.8, which rounds to 8.
    const auto canal = [a](int v1, int v2) { return Cercano(v1 * a / 255.0 + v2 * (255 - a) / 255.0); };
    return RGB(canal(R(c1), R(c2)), canal(G(c1), G(c2)), canal(B(c1), B(c2)));
}
int32_t Sistema(int n) { return graficos::ValorColorSistema(n); }

int32_t Pixel(const QImage& img, int x, int y) { return ColorBGR(img.pixelColor(x, y)); }

// The stored Value is the percentage, not the value written: Max 8 with Value 3 stores 38.
int32_t Porcentaje(const XP_ProgressBar& barra) {
    graficos::PropertyBag bolsa;
    barra.WriteProperties(bolsa);
    return bolsa.ReadProperty("Value", 0).toInt();
}

// Renders the widget as it stands, so two views can be compared pixel by pixel.
QImage Vista(XP_ProgressBar& barra) { return barra.grab().toImage(); }

// --- Value mapping -------------------------------------------------------------------------

TEST(BarraValor, DeValorAPorcentajeYDeVuelta) {
    // porcentaje is (valor - min) × 100 / (max - min), rounded half to even and capped at 100 but
    // not at 0. lectura maps it back through the Max and Min in force when read.
    struct Caso {
        const char* nombre;
        int32_t max, min, valor;
        int32_t porcentaje, lectura;
        std::optional<int32_t> maxAlLeer = {};
    };
    const Caso casos[] = {
        {"cero", 100, 0, 0, 0, 0},
        {"porcentaje directo", 100, 0, 42, 42, 42},
        {"por encima de 100 se recorta al dibujar", 100, 0, 150, 100, 100},
        {"negativo, sin recortar", 100, 0, -5, -5, -5},
        {"Max 50: mitad", 50, 0, 25, 50, 25},
        {"Max 8: 12,5 redondea al par", 8, 0, 1, 12, 1},
        {"Max 8: 37,5 redondea al par", 8, 0, 3, 38, 3},
        {"Max 200: 0,5 redondea al par", 200, 0, 1, 0, 0},
        {"Max 200: 1,5 redondea al par", 200, 0, 3, 2, 4},
        {"Max 3: la lectura no devuelve lo escrito", 3, 0, 1, 33, 1},
        {"Max 1000", 1000, 0, 505, 50, 500},
        {"lectura con otro Max, 0,5 al par", 100, 0, 25, 25, 0, 2},
        {"lectura con otro Max, 1,5 al par", 100, 0, 75, 75, 2, 2},
        {"Min 10 a Max 20: centro", 20, 10, 15, 50, 15},
        {"Min 10 a Max 20: el mínimo", 20, 10, 10, 0, 10},
        {"Min 10 a Max 20: el máximo", 20, 10, 20, 100, 20},
        {"Min 10 a Max 20: por encima", 20, 10, 25, 100, 20},
        {"Min 10 a Max 20: por debajo", 20, 10, 8, -20, 8},
        {"Min 1 a Max 3", 3, 1, 2, 50, 2},
        {"Min -50 a Max 50", 50, -50, 0, 50, 0},
    };
    // Max 200, value 3: 1.5 rounds to 2 and reads back as 2 × 200 / 100 = 4. Max 3, value 1: 33
    // reads back as 0.99, so 1.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        XP_ProgressBar barra;
        barra.resize(200, 20);
        barra.SetMax(c.max);
        barra.SetMin(c.min);
        barra.SetValue(c.valor);
        EXPECT_EQ(Porcentaje(barra), c.porcentaje);
        // Only the percentage is kept, so a later Max rescales the read value: 25 % of Max 2 is
        // 0.5, read as 0.
        if (c.maxAlLeer) barra.SetMax(*c.maxAlLeer);
        EXPECT_EQ(barra.Value(), c.lectura);
    }
}

TEST(BarraValor, ErroresDeEscrituraDejanLaBarraComoEstaba) {
    struct Caso {
        const char* nombre;
        int32_t max, min, valor;
        int error;
    };
    // Max equal to Min gives 11. 30 000 000 × 100 = 3 × 10^9 is past 2^31 - 1, which gives 6.
    const Caso casos[] = {
        {"Max 0", 0, 0, 10, 11},
        {"Min igual a Max", 7, 7, 7, 11},
        {"el producto por 100 no cabe en 32 bits", 100, 0, 30000000, 6},
        {"negativo que no cabe", 100, 0, -30000000, 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        XP_ProgressBar barra;
        barra.resize(200, 23);
        barra.SetValue(40);
        const QImage antes = Vista(barra);
        barra.SetMax(c.max);
        barra.SetMin(c.min);
        try {
            barra.SetValue(c.valor);
            ADD_FAILURE() << "sin error";
        } catch (const graficos::ErrorEjecucion& e) {
            EXPECT_EQ(e.numero(), c.error);
        }
        // A failed write changes neither the stored percentage nor the picture.
        EXPECT_EQ(Porcentaje(barra), 40);
        EXPECT_EQ(Vista(barra), antes);
    }
}

TEST(BarraValor, EscribirMaxNoCambiaLoDibujado) {
    XP_ProgressBar barra;
    barra.resize(200, 23);
    barra.SetValue(25);
    const QImage cuarto = Vista(barra);
    // Writing Max does not redraw. Only the next SetValue draws, and 25 of 50 then matches 50 % on
    // a fresh bar.
    barra.SetMax(50);
    EXPECT_EQ(Vista(barra), cuarto);
    barra.SetValue(25);  // half of 50
    XP_ProgressBar mitad;
    mitad.resize(200, 23);
    mitad.SetValue(50);
    EXPECT_EQ(Vista(barra), Vista(mitad));
}

// --- Colours -------------------------------------------------------------------------------

TEST(BarraColor, LosColoresDelSistemaSeGuardanTraducidos) {
    XP_ProgressBar barra;
    const QPalette original = QApplication::palette();
    // A fresh bar takes the current selection colour.
    EXPECT_EQ(barra.Color(), ColorBGR(original.color(QPalette::Highlight)));
    barra.SetColor(kColor);
    EXPECT_EQ(barra.Color(), kColor);

    QPalette otra = original;
    otra.setColor(QPalette::Highlight, QColor(1, 2, 3));
    otra.setColor(QPalette::Light, QColor(4, 5, 6));
    QApplication::setPalette(otra);
    // System colours are turned into RGB when written, from the application palette of that
    // moment; 20 reads the Light role.
    barra.SetColor(graficos::kColorResaltado);
    EXPECT_EQ(barra.Color(), RGB(1, 2, 3));
    barra.SetColor(graficos::ColorDelSistema(20));
    EXPECT_EQ(barra.Color(), RGB(4, 5, 6));
    // A number the system does not define is black.
    barra.SetColor(graficos::ColorDelSistema(77));
    EXPECT_EQ(barra.Color(), kNegro);
    // Restores the palette so that later checks and tests see the original.
    QApplication::setPalette(original);

    // The bar is drawn in the colour as translated.
    barra.resize(200, 23);
    barra.SetColor(graficos::kColorResaltado);
    barra.SetValue(50);
    // Column 4, row 11 lies inside the filled part at 50 %.
    EXPECT_EQ(Pixel(Vista(barra), 4, 11), ColorBGR(original.color(QPalette::Highlight)));
}

TEST(BarraColor, AclararYMezclar) {
    struct Caso {
        int32_t obtenido, esperado;
    };
    // Each expected value follows the rules that Aclarar and Mezclar restate above.
    const Caso casos[] = {
        {XP_ProgressBar::LightenColor(kColor, 0), kColor},
        {XP_ProgressBar::LightenColor(kColor, 255), kBlanco},
        {XP_ProgressBar::LightenColor(kColor, 150), RGB(154, 164, 193)},
        {XP_ProgressBar::LightenColor(kColor, 10), RGB(19, 44, 111)},
        {XP_ProgressBar::BlendColors(kColor, kNegro, 255), kColor},
        {XP_ProgressBar::BlendColors(kColor, kNegro, 200), RGB(8, 28, 83)},
        {XP_ProgressBar::BlendColors(kColor, kBlanco, 100), RGB(159, 169, 197)},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.obtenido, c.esperado);
}

// --- The ten styles ------------------------------------------------------------------------

struct Muestra {
    // One expected pixel: column, row and packed colour.
    int x, y;
    int32_t color;
};

// Expected pixels of each style at width W, height H and percentage P, worked out from the
// drawing rules with the bar colour kColor.
class Esperado {
public:
    Esperado(int estilo, int W, int H, int P) : estilo_(estilo), W_(W), H_(H), P_(P) {}

    // Styles 0 and 1 share one rule and differ only in the period FinXP cuts to; style numbers
    // outside 0 to 9 yield no samples.
    std::vector<Muestra> Muestras(const QImage& patron) {
        switch (estilo_) {
            case 0:
            case 1: Segmentada(); break;
            case 2: Buscando(); break;
            case 3: Plana(); break;
            case 4: Grabada(); break;
            case 5: Sombreada(); break;
            case 6: Oscura(); break;
            case 7: Rayada(); break;
            case 8: Imagen(patron); break;
            case 9: Cristal(); break;
        }
        return m_;
    }

private:
    // Points outside the image are dropped, so the rules may name edge columns that a narrow or
    // short bar lacks.
    void Poner(int x, int y, int32_t color) {
        if (x >= 0 && x < W_ && y >= 0 && y < H_) m_.push_back({x, y, color});
    }
    // Pixels of the frame of styles 0, 1, 2 and 9 away from the bar.
    void MarcoXP() {
        const int y = H_ / 2;
        Poner(0, 0, kBlanco);
        Poner(1, 1, 0x777777);
        Poner(0, y, 0x686868);
        Poner(W_ - 1, y, 0x686868);
        Poner(1, y, 0xBEBEBE);
        Poner(W_ - 2, y, 0xEFEFEF);
        Poner(W_ / 2, 1, 0xBEBEBE);
        Poner(W_ / 2, H_ - 1, 0x686868);
        Poner(W_ - 1, 1, 0xBEBEBE);
    }
    // The bar ends at nearest(P / 98 × (W - 3) + 3). The end is cut back to whole periods counted
    // from column 3, kept at 3 or more, and any end up to 14 becomes 12. At W = 387, P = 50 and
    // period 8: 198.9 rounds to 199, and 196 % 8 = 4 cuts it to 195.
    int FinXP(int periodo) const {
        int e = Cercano(P_ / 98.0 * (W_ - 3) + 3);
        e -= (e - 3) % periodo;
        e = std::max(e, 3);
        return e <= 14 ? 12 : e;
    }
    // Styles 0 and 1: blocks of 6 and gaps of 2, or one continuous bar, in the middle row.
    void Segmentada() {
        MarcoXP();
        const int fin = FinXP(estilo_ == 0 ? 8 : 2);
        // An end within 4 of the right edge is pulled back by 4.
        const int r = fin + 4 > W_ ? fin - 4 : fin;
        const auto color = [&](int x) {
            if (x < 4 || x >= r) return kBlanco;
            // Blocks start at column 4; from column 10 on, each eighth pair of columns is a gap:
            // 10 and 11, 18 and 19, and so on.
            if (estilo_ == 0 && x >= 10 && (x - 10) % 8 < 2) return kBlanco;
            return kColor;
        };
        const int y = H_ / 2;
        // Columns around the first block, a third of the way along, and around the end.
        for (int x : {3, 4, 9, 10, 11, 12, W_ / 3, r - 3, r - 2, r - 1, r, r + 1})
            if (x >= 3 && x <= W_ - 3) Poner(x, y, color(x));
    }
    // Style 2: three blocks of ten columns, lighter to darker.
    void Buscando() {
        MarcoXP();
        const int fin = FinXP(2);
        const int y = H_ / 2;
        bool primero = true;
        for (int i = 0; i < 3; ++i) {
            // Block i starts 12 columns after the one before, and all are moved left by (100 - P)
            // % of 45. At P = 50 the first starts at nearest(fin - 22.5), a half that goes to the
            // even neighbour.
            const int x = Cercano(fin + 12 * i - (100 - P_) / 100.0 * 45);
            // Column 0 of each block is lightened by 220 - 40i and column 9 by 200 - 40i. The
            // column just after each block stays white, and so does the one just before the first
            // block.
            for (auto [dx, c] : {std::pair{0, Aclarar(kColor, 220 - 40 * i)},
                                 {9, Aclarar(kColor, 200 - 40 * i)},
                                 {-1, kBlanco},
                                 {10, kBlanco}})
                if (x + dx >= 3 && x + dx <= W_ - 3 && (dx >= 0 || primero)) Poner(x + dx, y, c);
            primero = false;
        }
        Poner(3, y, kBlanco);
    }
    void Plana() {
        // The flat style ends at nearest(P % of W), with its lighter border in the outer columns
        // and the top row.
        const int e = Cercano(P_ / 100.0 * W_);
        const int y = H_ / 2;
        const auto color = [&](int x) {
            if (x >= 1 && x < e) return Aclarar(kColor, 180);
            if (x == 0 || x == W_ - 1) return Aclarar(kColor, 100);
            return kBlanco;
        };
        for (int x : {0, 1, e - 1, e, W_ - 1}) Poner(x, y, color(x));
        Poner(W_ / 2, 0, Aclarar(kColor, 100));
    }
    void Grabada() {
        // g is the filled width inside the 2-pixel sunken frame, which is drawn in system colours
        // 16 and 20.
        const int g = Cercano(P_ / 100.0 * (W_ - 4));
        const int y = H_ / 2;
        Poner(0, y, Sistema(16));
        Poner(1, y, Sistema(20));
        Poner(W_ - 1, y, Sistema(20));
        Poner(W_ / 2, H_ - 1, Sistema(20));
        Poner(W_ / 2, 0, Sistema(16));
        Poner(2, y, Aclarar(kColor, 140));
        if (g > 0) Poner(2 + g, y, Aclarar(kColor, 200));
        if (3 + g <= W_ - 3) Poner(3 + g, y, kBlanco);
        if (2 + g < W_ - 2) Poner(W_ - 2, y, Sistema(16));
    }
    void Sombreada() {
        // Dividing by 101 makes 100 % stop short of the right edge: at W = 200 the end is column
        // 198.
        const int e = Cercano(P_ / 101.0 * W_);
        Poner(e, 2, Aclarar(kColor, 25));
        if (e + 1 >= 2 && e + 1 <= W_ - 3) Poner(e + 1, 2, kColor);  // first row of the empty track
        Poner(W_ / 2, 2, W_ / 2 == e ? Aclarar(kColor, 25) : kColor);
        if (e - 1 >= 3) Poner(e - 1, 3, Aclarar(kColor, 250));  // first row of the bar
        Poner(W_ - 1, H_ / 2, Aclarar(kColor, 10));
        Poner(W_ / 2, 0, Aclarar(kColor, 10));
    }
    void Oscura() {
        // The dark style fills at most W - 5 columns, between the black columns 2 and 3 + g.
        const int g = Cercano(P_ / 100.0 * (W_ - 5));
        const int y = H_ / 2;
        Poner(0, y, Mezclar(kColor, kNegro, 200));
        Poner(W_ - 1, y, Mezclar(kColor, kNegro, 200));
        Poner(2, y, kNegro);
        if (g > 0) Poner(2 + g, y, Aclarar(Mezclar(kColor, kNegro, 100), 10));
        Poner(3 + g, y, kNegro);
    }
    // Hatch style 0: a line every eighth row, on row 3, 11, 19 ...
    void Rayada() {
        // Also divides by 101. Only rows 3 and 4 of the hatched bar are sampled, and row 3 is a
        // line of hatch style 0.
        const int e = Cercano(P_ / 101.0 * W_);
        const int y = H_ / 2;
        Poner(0, y, Sistema(22));
        Poner(1, y, Sistema(21));
        Poner(W_ - 1, y, Sistema(21));
        Poner(W_ - 2, y, Sistema(22));
        for (int x : {2, e - 1}) {
            if (x < 2 || x >= e) continue;
            Poner(x, 3, kColor);
            Poner(x, 4, Aclarar(kColor, 140));
        }
        // The column where the bar ends, 2 or more, is white unless the frame takes it.
        if (e <= W_ - 3) Poner(std::max(e, 2), 4, kBlanco);
    }
    void Imagen(const QImage& patron) {
        // The tiling starts at column 0 of the bar, not at its inner edge: column 2 shows pattern
        // column 2 and column 3 shows pattern column 0.
        const int w = Cercano(P_ / 101.0 * W_);
        const int y = H_ / 2;
        const auto color = [&](int x) { return Pixel(patron, x % patron.width(), y % patron.height()); };
        Poner(0, y, Sistema(16));
        if (2 + w <= W_ - 1) Poner(W_ - 1, y, Sistema(20));  // a wide pattern covers the right edge
        Poner(W_ / 2, 0, Sistema(16));
        Poner(1, y, kBlanco);
        for (int x : {2, 3, 1 + w})
            if (x >= 2 && x < 2 + w) Poner(x, y, color(x));
        if (2 + w <= W_ - 2) Poner(2 + w, y, kBlanco);
    }
    void Cristal() {
        MarcoXP();
        const int e = Cercano(P_ / 100.0 * (W_ - 4));
        // H = 23 gives 2 × 10 = 20; for H = 40, 18.5 goes to 18, so 36.
        const int y = 2 * Cercano((H_ - 3) / 2.0);  // last row of the lower half
        for (int x : {3, e - 1, e, W_ / 2}) {
            if (x < 3 || x > W_ - 4) continue;
            Poner(x, y, x < e ? kColor : 0xC0C0C0);
        }
        Poner(W_ - 3, y, kBlanco);
    }

    int estilo_, W_, H_, P_;
    std::vector<Muestra> m_;
};

// A 3 x 5 picture for style 8, so that the tiling shows where the pattern starts.
QImage Patron() {
    // Every pixel of the 3 × 5 pattern has its own colour, so a shifted tiling shows at once.
    QImage img(3, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) img.setPixelColor(x, y, QColor(40 * x + 20, 50 * y, 200 - 30 * x));
    return img;
}

// 10 styles × 3 sizes × 3 values = 90 views, each checked against its samples and laid into the
// mosaic.
TEST(BarraEstilos, CadaEstiloATresTamanosYTresValores) {
    const QSize tamanos[] = {{387, 23}, {356, 23}, {200, 40}};
    const int valores[] = {0, 50, 100};
    const QImage patron = Patron();
    constexpr int kMargen = 6;

    // Three columns of cells, one per value, and 30 rows, one per style and size. Each cell is
    // sized for the largest bar, 387 × 40, plus the margin.
    QImage mosaico(3 * (387 + kMargen) + kMargen, 10 * 3 * (40 + kMargen) + kMargen, QImage::Format_RGB32);
    mosaico.fill(QColor(120, 120, 120));
    QPainter pintor(&mosaico);
    int fila = 0;
    for (int estilo = 0; estilo < 10; ++estilo) {
        for (const QSize& t : tamanos) {
            XP_ProgressBar barra;
            barra.resize(t);
            barra.SetColor(kColor);
            barra.SetScrolling(estilo);
            if (estilo == 8) barra.SetImage(patron);
            for (size_t i = 0; i < std::size(valores); ++i) {
                const int P = valores[i];
                SCOPED_TRACE(testing::Message()
                             << "estilo " << estilo << ", " << t.width() << " x " << t.height() << ", " << P << " %");
                barra.SetValue(P);
                const QImage vista = Vista(barra);
                ASSERT_EQ(vista.size(), t);
                const auto muestras = Esperado(estilo, t.width(), t.height(), P).Muestras(patron);
                // At least four samples, so no style can pass with nothing checked.
                EXPECT_GE(muestras.size(), 4u);
                for (const Muestra& m : muestras)
                    EXPECT_EQ(Pixel(vista, m.x, m.y), m.color) << "en (" << m.x << ", " << m.y << ")";
                pintor.drawImage(kMargen + static_cast<int>(i) * (387 + kMargen), kMargen + fila * (40 + kMargen),
                                 vista);
            }
            ++fila;
        }
    }
    pintor.end();
    // Kept beside the test for a person to look at.
    ASSERT_TRUE(QDir().mkpath("artefactos"));
    EXPECT_TRUE(mosaico.save("artefactos/barras.png"));
}

// Styles 10, -1 and 99 draw exactly as the continuous style 1 does.
TEST(BarraEstilos, UnValorFueraDeLosDiezSeDibujaComoElContinuo) {
    XP_ProgressBar continua, otra;
    for (XP_ProgressBar* b : {&continua, &otra}) {
        b->resize(300, 23);
        b->SetValue(37);
    }
    continua.SetScrolling(1);
    for (int estilo : {10, -1, 99}) {
        otra.SetScrolling(estilo);
        EXPECT_EQ(Vista(otra), Vista(continua)) << estilo;
    }
}

TEST(BarraEstilos, CeroPorCientoMuestraUnBloqueYUnNegativoIgual) {
    XP_ProgressBar barra;
    barra.resize(300, 23);
    barra.SetColor(kColor);
    barra.SetValue(0);
    const QImage cero = Vista(barra);
    // One block of six pixels (columns 4 to 9), a gap, and nothing after.
    EXPECT_EQ(Pixel(cero, 4, 11), kColor);
    EXPECT_EQ(Pixel(cero, 9, 11), kColor);
    EXPECT_EQ(Pixel(cero, 10, 11), kBlanco);
    EXPECT_EQ(Pixel(cero, 12, 11), kBlanco);
    // A negative value is stored as written but drawn as 0 %.
    barra.SetValue(-30);
    EXPECT_EQ(Porcentaje(barra), -30);
    EXPECT_EQ(Vista(barra), cero);
    // 49 %: half the track, cut back to the last whole block and gap.
    barra.SetValue(49);
    const QImage mitad = Vista(barra);
    const int fin = 152 - (152 - 3) % 8;  // nearest(0.5 x 297 + 3): 151.5 goes to the even 152
    EXPECT_EQ(Pixel(mitad, fin - 2, 11), kColor);
    EXPECT_EQ(Pixel(mitad, fin - 1, 11), kBlanco);  // the gap that ends the last block
    EXPECT_EQ(Pixel(mitad, fin + 1, 11), kBlanco);
}

TEST(BarraEstilos, EnVertical) {
    struct Caso {
        int estilo;
        std::vector<Muestra> muestras;
    };
    // In the vertical continuous bar the lighter colour lies in columns 4 and 19, with kColor
    // between them.
    const int32_t claro = Aclarar(kColor, 150);
    // 23 x 200 at 50 %: the top at nearest(0.4898 x 200) = 98, moved down to the period.
    const Caso casos[] = {
        {1,
         {{12, 98, kColor},
          {12, 150, kColor},
          {12, 97, kBlanco},
          {4, 150, claro},
          {8, 150, kColor},
          {15, 150, kColor},
          {19, 150, claro},
          {1, 150, 0xBEBEBE}}},
        {0,
         {{12, 104, kColor},
          {12, 103, kBlanco},
          {12, 109, kColor},
          {12, 110, kBlanco},
          {12, 111, kBlanco},
          {12, 112, kColor},
          {12, 190, kBlanco},
          {12, 189, kColor}}},
        {2,
         {{10, 98, Aclarar(kColor, 220)},
          {10, 107, Aclarar(kColor, 200)},
          {10, 110, Aclarar(kColor, 180)},
          {10, 122, Aclarar(kColor, 140)},
          {10, 97, kBlanco},
          {10, 108, kBlanco},
          {3, 98, Aclarar(kColor, 220)}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estilo);
        XP_ProgressBar barra;
        barra.resize(23, 200);
        barra.SetColor(kColor);
        // Orientation 1 is vertical, with the bar filled from the bottom up to its top row.
        barra.SetOrientation(1);
        barra.SetScrolling(c.estilo);
        barra.SetValue(50);
        const QImage vista = Vista(barra);
        for (const Muestra& m : c.muestras)
            EXPECT_EQ(Pixel(vista, m.x, m.y), m.color) << "en (" << m.x << ", " << m.y << ")";
    }
}

TEST(BarraEstilos, LasSeisTramasDelEstiloRayado) {
    struct Caso {
        int estilo;
        std::function<bool(int, int)> linea;
    };
    // Each rule says where the hatch lines fall: 0 on rows, 1 on columns, 2 and 3 on diagonals, 4
    // on both rows and columns, 5 on both diagonals. The offsets 3, 4 and 7 fix which one of every
    // eight.
    const Caso casos[] = {
        {0, [](int, int y) { return y % 8 == 3; }},
        {1, [](int x, int) { return x % 8 == 4; }},
        {2, [](int x, int y) { return (x - y) % 8 == 0; }},
        {3, [](int x, int y) { return (x + y) % 8 == 7; }},
        {4, [](int x, int y) { return y % 8 == 3 || x % 8 == 4; }},
        {5, [](int x, int y) { return (x - y) % 8 == 0 || (x + y) % 8 == 7; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estilo);
        XP_ProgressBar barra;
        barra.resize(120, 30);
        barra.SetColor(kColor);
        barra.SetBrushStyle(c.estilo);
        barra.SetScrolling(7);
        barra.SetValue(100);
        const QImage vista = Vista(barra);
        // Rows 2 to 27 and columns 2 to 99 lie inside both the frame and the filled part.
        for (int y = 2; y < 28; ++y)
            for (int x = 2; x < 100; ++x)
                ASSERT_EQ(Pixel(vista, x, y), c.linea(x, y) ? kColor : Aclarar(kColor, 140))
                    << "en (" << x << ", " << y << ")";
    }
    // A style the platform does not know fills nothing.
    XP_ProgressBar barra;
    barra.resize(120, 30);
    barra.SetBrushStyle(9);
    barra.SetScrolling(7);
    barra.SetValue(100);
    EXPECT_EQ(Pixel(Vista(barra), 50, 11), kBlanco);
}

// Style 8 without an image keeps the system-colour edges and leaves the track white.
TEST(BarraEstilos, ImagenSinImagenSoloElBorde) {
    XP_ProgressBar barra;
    barra.resize(200, 23);
    barra.SetScrolling(8);
    barra.SetValue(100);
    const QImage vista = Vista(barra);
    EXPECT_EQ(Pixel(vista, 0, 11), Sistema(16));
    EXPECT_EQ(Pixel(vista, 199, 11), Sistema(20));
    for (int x = 1; x < 199; ++x) ASSERT_EQ(Pixel(vista, x, 11), kBlanco) << x;
}

// --- The text ------------------------------------------------------------------------------

QFont Letra() {
    // A fixed face at 12 pixels, so the widths measured here are those of the font the bar is
    // given.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    return f;
}

// Columns that hold a pixel near the colour, between rows 1 and the bottom - 1.
std::vector<int> ColumnasCon(const QImage& img, const std::function<bool(QColor)>& es) {
    std::vector<int> columnas;
    // Three pixels are skipped on every side so the frame never counts. Each column is recorded
    // once, at its first match, in left-to-right order.
    for (int x = 3; x < img.width() - 3; ++x)
        for (int y = 3; y < img.height() - 3; ++y)
            if (es(img.pixelColor(x, y))) {
                columnas.push_back(x);
                break;
            }
    return columnas;
}

bool Oscuro(QColor c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; }
// Black text over the grey track: a dark grey, unlike the bluish bar.
bool GrisOscuro(QColor c) {
    // Under 110 in every channel and less than 20 between the highest and lowest.
    const int mayor = std::max({c.red(), c.green(), c.blue()}), menor = std::min({c.red(), c.green(), c.blue()});
    return mayor < 110 && mayor - menor < 20;
}

TEST(BarraTexto, ElPorcentajeCentradoSoloConShowText) {
    XP_ProgressBar barra;
    barra.resize(300, 23);
    barra.SetColor(0xE0E0E0);  // a light bar, so that black text stands out over it
    barra.SetScrolling(1);
    barra.SetFont(Letra());
    barra.SetValue(42);
    const QImage sinTexto = Vista(barra);
    // With ShowText off, nothing dark is drawn.
    EXPECT_TRUE(ColumnasCon(sinTexto, Oscuro).empty());

    struct Caso {
        int estilo;
        QString texto;
    };
    // Style 2 shows its own text in place of the percentage.
    for (const Caso& c : {Caso{1, "42 %"}, Caso{2, "Searching.."}}) {
        SCOPED_TRACE(c.estilo);
        barra.SetScrolling(c.estilo);
        barra.SetShowText(true);
        const auto columnas = ColumnasCon(Vista(barra), Oscuro);
        ASSERT_FALSE(columnas.empty());
        const int ancho = QFontMetrics(Letra()).horizontalAdvance(c.texto);
        // Centred in 300 columns, the left edge is nearest(150 - width / 2). The checks allow 2
        // pixels of lead and 4 of trailing bearing.
        const int izquierda = Cercano(150 - ancho / 2.0);
        EXPECT_GE(columnas.front(), izquierda);
        EXPECT_LE(columnas.front(), izquierda + 2);
        EXPECT_LE(columnas.back(), izquierda + ancho);
        EXPECT_GE(columnas.back(), izquierda + ancho - 4);
        barra.SetShowText(false);
    }
}

TEST(BarraTexto, EstilosInversos) {
    const auto cerca = [](int32_t esperado) {
        return [esperado](QColor c) {
            // Within 2 in every channel, to absorb antialiasing.
            return std::abs(c.red() - R(esperado)) < 3 && std::abs(c.green() - G(esperado)) < 3 &&
                   std::abs(c.blue() - B(esperado)) < 3;
        };
    };
    XP_ProgressBar barra;
    barra.resize(300, 23);
    barra.SetColor(kColor);
    barra.SetFont(Letra());
    barra.SetShowText(true);

    // Glass at 50 %: the bar ends at the middle of the text; the text is white over the bar
    // and black after it.
    barra.SetScrolling(9);
    barra.SetValue(50);
    QImage vista = Vista(barra);
    const auto blancas = ColumnasCon(vista, cerca(kBlanco));
    const auto negras = ColumnasCon(vista, GrisOscuro);
    ASSERT_FALSE(negras.empty());
    // Glass at 50 % ends at nearest(0.5 × 296) = 148, so the black text starts after it and the
    // white text ends before 150.
    EXPECT_GT(negras.front(), 148);
    const auto blancasSobreLaBarra = std::count_if(blancas.begin(), blancas.end(), [](int x) { return x > 130; });
    EXPECT_GT(blancasSobreLaBarra, 3);
    EXPECT_LT(blancas.back(), 150);

    // Dark at 100 %: only the inverse colour; at 0 % only the grey.
    barra.SetScrolling(6);
    barra.SetValue(100);
    vista = Vista(barra);
    // The dark style's inverse text is Aclarar(kColor, 80) over the bar and 0xC0C0C0 over the
    // empty track.
    EXPECT_FALSE(ColumnasCon(vista, cerca(Aclarar(kColor, 80))).empty());
    EXPECT_TRUE(ColumnasCon(vista, cerca(0xC0C0C0)).empty());
    barra.SetValue(0);
    vista = Vista(barra);
    EXPECT_FALSE(ColumnasCon(vista, cerca(0xC0C0C0)).empty());
    EXPECT_TRUE(ColumnasCon(vista, cerca(Aclarar(kColor, 80))).empty());
}

// --- Surface and stored properties ---------------------------------------------------------

TEST(BarraSuperficie, CreceConLaBarraYNoMengua) {
    QWidget ventana;
    ventana.resize(400, 100);
    XP_ProgressBar barra(&ventana);  // made at the default size of a child, 100 x 30
    ventana.show();
    barra.resize(200, 23);
    // The size of the drawing surface behind the bar.
    const auto tamano = [&] { return QSize(barra.hdc()->width(), barra.hdc()->height()); };
    EXPECT_EQ(tamano(), QSize(200, 23));
    barra.resize(300, 30);
    EXPECT_EQ(tamano(), QSize(300, 30));
    barra.resize(100, 10);
    // After shrinking, the surface stays at 300 × 30.
    EXPECT_EQ(tamano(), QSize(300, 30));
    // Only the bar's own size is copied: its frame closes at its new right edge.
    barra.SetValue(50);
    const QImage vista = Vista(barra);
    ASSERT_EQ(vista.size(), QSize(100, 10));
    // Column 99 is the bar's new right edge and is drawn as frame.
    EXPECT_EQ(Pixel(vista, 99, 5), 0x686868);
    EXPECT_EQ(Pixel(vista, 99, 0), kBlanco);
}

TEST(BarraPropiedades, SeGuardaSoloLoQueDifiereYSeRecuperaIgual) {
    XP_ProgressBar nueva;
    graficos::PropertyBag bolsa;
    nueva.WriteProperties(bolsa);
    // The translated selection colour and BrushStyle 0 differ from the store's defaults.
    EXPECT_EQ(bolsa.Valores().keys(), (QStringList{"BrushStyle", "Color", "Font"}));

    XP_ProgressBar barra;
    barra.resize(250, 23);
    barra.SetColor(kColor);
    barra.SetBrushStyle(2);
    barra.SetScrolling(7);
    barra.SetShowText(true);
    barra.SetFont(Letra());
    barra.SetMax(8);
    barra.SetValue(3);
    graficos::PropertyBag guardada;
    barra.WriteProperties(guardada);
    // Max 8, value 3: 37.5 rounds to the even 38. Reading 38 back with Max 8 gives 3.04, so 3.
    EXPECT_EQ(guardada.ReadProperty("Value").toInt(), 38);

    XP_ProgressBar copia;
    copia.resize(250, 23);
    copia.ReadProperties(guardada);
    EXPECT_EQ(copia.Color(), kColor);
    EXPECT_EQ(copia.Max(), 8);
    EXPECT_EQ(copia.Value(), 3);
    EXPECT_EQ(copia.Font(), Letra());
    // Reading restores everything that is drawn, so the two views match pixel for pixel.
    EXPECT_EQ(Vista(copia), Vista(barra));

    // An empty store gives the defaults, with hatch style 4.
    XP_ProgressBar vacia;
    vacia.ReadProperties(graficos::PropertyBag());
    graficos::PropertyBag otra;
    vacia.WriteProperties(otra);
    // Reading the empty store sets BrushStyle to the store's own default, so writing leaves it
    // out, unlike a fresh bar's 0.
    EXPECT_FALSE(otra.Valores().contains("BrushStyle"));
    // With no stored colour, the bar keeps the current selection colour.
    EXPECT_EQ(vacia.Color(), ColorBGR(QApplication::palette().color(QPalette::Highlight)));
}

}  // namespace
