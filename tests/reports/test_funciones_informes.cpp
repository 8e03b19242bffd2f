// The page-layout services: boxes on a picture box, texts and wraps on a recording printer,
// the printer's set-up, and one document printed to PDF and read back.
#include "database/Fixtures.h"
#include "graphics/CajaMensaje.h"
#include "platform/Sistema.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "reports/modInformes.h"
#include "shell/servicios/Colores.h"
#include "support/ImpresoraPrueba.h"
#include "support/Soporte.h"

#include <QImage>
#include <QPainter>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace modFuncionesInformes;

// Colours as RGB integers; Punto returns pixels in the same form through ColorBGR, so they compare
// directly.
constexpr int kBorde = RGB(200, 0, 0);
constexpr int kRelleno = RGB(0, 0, 200);
constexpr int kFondo = RGB(255, 255, 255);
// Twips in one centimetre, 567 as the first test below shows.
constexpr double kCm = kTwipsPorCentimetro;

// A 400 x 300 pixel picture box at 15 twips to the pixel.
class Recuadro : public ::testing::Test {
protected:
    // Both scale factors are set to 1 so a centimetre maps to 567 twips with no scaling; the image
    // starts all background.
    Recuadro() : imagen(400, 300, QImage::Format_RGB32) {
        imagen.fill(ColorQt(kFondo));
        App().nFactorEscalaX = App().nFactorEscalaY = 1;
    }
    platform::DrawingTarget* Caja() {
        // Each call makes a new painter and target over the same image at 15 twips to the pixel:
        // 567 / 15 = 37.8 pixels to the centimetre.
        pintor = std::make_unique<QPainter>(&imagen);
        destino = std::make_unique<platform::PainterTarget>(*pintor, 15);
        return destino.get();
    }
    int Punto(int x, int y) {
        // The painter is ended before a pixel is read, so what was drawn is in the image; a later
        // Caja call starts a new painter.
        if (pintor && pintor->isActive()) pintor->end();
        return ColorBGR(imagen.pixelColor(x, y));
    }

    EntornoPrueba entorno;
    QImage imagen;
    std::unique_ptr<QPainter> pintor;
    std::unique_ptr<platform::PainterTarget> destino;
};

TEST_F(Recuadro, UnCentimetroSon567TwipsEnPantalla) {
    // From 0 to 1 cm: 567 twips, 37.8 pixels; the outline on its first and last pixel.
    DibujarRecuadro(0, 1, 0, 1, kBorde, kRelleno, Caja());
    // Row 20 crosses the box: outline at pixels 0 and 37, fill from 1 to 36, background from 38.
    EXPECT_EQ(Punto(0, 20), kBorde);
    EXPECT_EQ(Punto(1, 20), kRelleno);
    EXPECT_EQ(Punto(36, 20), kRelleno);
    EXPECT_EQ(Punto(37, 20), kBorde);
    EXPECT_EQ(Punto(38, 20), kFondo);
    // Column 20 ends the same way, with the bottom outline on row 37.
    EXPECT_EQ(Punto(20, 37), kBorde);
    EXPECT_EQ(Punto(20, 38), kFondo);
}

TEST_F(Recuadro, LasEsquinasPasanPorMargenEscalaYDesplazamiento) {
    EstadoAplicacion& a = App();
    a.nMargenX = 0.5f;
    a.nMargenY = 0.25f;
    a.nFactorEscalaX = 2;
    a.nFactorEscalaY = 0.5f;
    a.nOffsetFisicoX = 567;
    a.nOffsetFisicoY = 0;
    // A device x is (cm + margin) × 567 × scale − physical offset: (1 + 0.5) × 567 × 2 − 567 =
    // 1134 twips; y has no offset here: (2 + 0.25) × 567 × 0.5.
    EXPECT_DOUBLE_EQ(XDispositivo(1), 1.5 * 567 * 2 - 567);
    EXPECT_DOUBLE_EQ(YDispositivo(2), 2.25 * 567 * 0.5);
    // x from 1134 to 3402 twips (75.6 to 226.8 px), y from 354.4 to 921.4 twips (23.6 to 61.4 px).
    DibujarRecuadro(1, 3, 1, 3, kBorde, kRelleno, Caja());
    // Probes inside the box and just outside each edge: 70 < 75.6, 230 > 226.8, 20 < 23.6, 65 >
    // 61.4.
    EXPECT_EQ(Punto(150, 40), kRelleno);
    EXPECT_EQ(Punto(70, 40), kFondo);
    EXPECT_EQ(Punto(230, 40), kFondo);
    EXPECT_EQ(Punto(150, 20), kFondo);
    EXPECT_EQ(Punto(150, 65), kFondo);
}

TEST_F(Recuadro, UnaAlturaNulaEsUnaRegla) {
    // Top and bottom both at 2 cm make a line in the outline colour at 2 × 567 / 15 = 75.6 pixels,
    // so row 75 holds it while rows 74 and 77 are background; x from 37.8 to 113.4 pixels covers
    // column 75.
    DibujarRecuadro(1, 3, 2, 2, kBorde, kRelleno, Caja());
    EXPECT_EQ(Punto(75, 75), kBorde);
    EXPECT_EQ(Punto(75, 74), kFondo);
    EXPECT_EQ(Punto(75, 77), kFondo);
}

// A target keeps the widths it has measured: after any change of font, and back, a text
// measures what a fresh target in that font measures. (Italics measure as upright here.)
TEST_F(Recuadro, ElAnchoDeUnTextoSigueALaFuente) {
    const QString texto = QStringLiteral("WWW mmm 0123 Escrutinio");
    struct Caso {
        const char* nombre;
        std::function<void(platform::DrawingTarget&)> cambio;
    };
    // Each case changes one property only: weight, size or face.
    const Caso casos[] = {
        {"negrita", [](platform::DrawingTarget& d) { d.SetFontBold(true); }},
        {"tamano", [](platform::DrawingTarget& d) { d.SetFontSize(14); }},
        {"nombre", [](platform::DrawingTarget& d) { d.SetFontName(QStringLiteral("DejaVu Serif")); }},
    };
    platform::DrawingTarget* d = Caja();
    const double base = d->TextWidth(texto);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.cambio(*d);
        const double cambiado = d->TextWidth(texto);
        // A fresh target given the same change is the reference, so a width kept from the earlier
        // font would show as a difference.
        QImage otra(400, 300, QImage::Format_RGB32);
        QPainter p(&otra);
        platform::PainterTarget nuevo(p, 15);
        c.cambio(nuevo);
        EXPECT_DOUBLE_EQ(cambiado, nuevo.TextWidth(texto));
        // Guards that the change really alters the width; otherwise the comparison above proves
        // nothing.
        EXPECT_NE(cambiado, base);
        // Back to the first font, as each case starts from it.
        d->SetFontBold(false);
        d->SetFontSize(10);
        d->SetFontName(QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(d->TextWidth(texto), base);
    }
}

// A recording printer, installed as the system printer, whose characters are 100 twips wide.
class Maquetacion : public ::testing::Test {
protected:
    // The recording printer measures each character as 100 twips, so a text of n characters is n ×
    // 100 twips wide.
    Maquetacion() {
        App().nFactorEscalaX = App().nFactorEscalaY = 1;
        impresora->anchoCaracter = 100;
    }
    // A width in cm that holds exactly n characters.
    static float Caracteres(int n) { return float((n * 100 + 0.5) / kCm); }
    std::vector<QString> Textos() const {
        std::vector<QString> r;
        for (const auto& t : impresora->textos) r.push_back(t.texto);
        return r;
    }

    EntornoPrueba entorno;
    ImpresoraInstalada<ImpresoraRegistro> impresora;
};

TEST_F(Maquetacion, SinDestinoElRecuadroVaALaImpresora) {
    impresora->SetFillSolid(true);
    impresora->SetDrawWidth(4);
    // Without a drawing target the box goes to the installed printer in twips, carrying the fill
    // mode and pen width set on it beforehand.
    DibujarRecuadro(2.9f, 18.5f, 9.15f, 9.55f, RGB(235, 235, 235), RGB(235, 235, 235));
    ASSERT_EQ(impresora->cajas.size(), 1u);
    const auto& c = impresora->cajas[0];
    EXPECT_NEAR(c.x1, 2.9 * kCm, 0.01);
    EXPECT_NEAR(c.x2, 18.5 * kCm, 0.01);
    EXPECT_NEAR(c.y1, 9.15 * kCm, 0.01);
    EXPECT_NEAR(c.y2, 9.55 * kCm, 0.01);
    EXPECT_EQ(c.borde, RGB(235, 235, 235));
    EXPECT_EQ(c.relleno, RGB(235, 235, 235));
    EXPECT_TRUE(c.solido);
    EXPECT_EQ(c.grosor, 4);
}

TEST_F(Maquetacion, UnTextoSeCortaPorElFinalYSeAlineaEnSuCelda) {
    struct Caso {
        const char* nombre;
        int alineacion;
        const char* texto;
        const char* impreso;
        double x;  // twips, cell from 1 cm, 8 characters wide
    };
    const Caso casos[] = {
        {"cabe justo", kIzquierda, "ABCDEFGH", "ABCDEFGH", kCm},
        {"uno de más", kIzquierda, "ABCDEFGHI", "ABCDEFGH", kCm},
        {"centrado", kCentro, "ABCD", "ABCD", kCm + 200},
        {"a la derecha", kDerecha, "ABC", "ABC", kCm + 500},
        {"a la derecha y cortado", kDerecha, "ABCDEFGHIJ", "ABCDEFGH", kCm},
    };
    for (const Caso& c : casos) {
        impresora->textos.clear();
        // The cell starts at 1 cm and is 800.5 twips wide: centring ABCD puts it at 567 + (800.5 −
        // 400) / 2 ≈ 767, right-aligned ABC at 567 + 800.5 − 300 = 1067.5; a cut text keeps its
        // start and fills the cell, so it begins at the cell's left.
        ImprimirTexto(*impresora, c.alineacion, 2, 1, Caracteres(8), QString::fromUtf8(c.texto));
        ASSERT_EQ(impresora->textos.size(), 1u) << c.nombre;
        EXPECT_EQ(impresora->textos[0].texto, c.impreso) << c.nombre;
        EXPECT_NEAR(impresora->textos[0].x, c.x, 1) << c.nombre;  // the cell is half a twip wider
        EXPECT_NEAR(impresora->textos[0].y, 2 * kCm, 0.01) << c.nombre;
    }
}

TEST_F(Maquetacion, ElTextoPasaPorEscalaDesplazamientoYMargen) {
    EstadoAplicacion& a = App();
    a.nFactorEscalaX = 2;
    a.nFactorEscalaY = 0.5f;
    a.nOffsetFisicoX = 100;
    a.nOffsetFisicoY = 50;
    a.nMargenX = 0.5f;
    a.nMargenY = 1;
    // The cell is scaled too: 4 cm at factor 2 hold 45 characters of 100 twips.
    ImprimirTexto(*impresora, kDerecha, 3, 2, 4, QString(50, u'x'));
    ASSERT_EQ(impresora->textos.size(), 1u);
    const auto& t = impresora->textos[0];
    EXPECT_EQ(t.texto.size(), 45);
    // Left edge (2 + 0.5) × 567 × 2 − 100, plus the scaled width 4 × 567 × 2 = 4536, minus the 45
    // characters' 4500 twips.
    EXPECT_NEAR(t.x, 2 * kCm * 2 + 4 * kCm * 2 - 4500 - 100 + 0.5 * kCm * 2, 0.01);
    // The top is (3 + 1) × 567 × 0.5 − 50 twips.
    EXPECT_NEAR(t.y, 3 * kCm * 0.5 - 50 + 1 * kCm * 0.5, 0.01);
}

TEST_F(Maquetacion, PartirEnLineasAOchoCaracteres) {
    struct Caso {
        const char* texto;
        bool guion;
        QStringList lineas;
    };
    // A line breaks after a blank, slash or backslash, which stays on the first line; with none it
    // cuts at eight characters; a hyphen breaks only when guion is true; of two blanks one ends
    // the line and the other starts the next; an empty text gives one empty line.
    const Caso casos[] = {
        {"AAAA BBBB CC", false, {"AAAA ", "BBBB CC"}},
        {"AAAA/BBBB", false, {"AAAA/", "BBBB"}},
        {"AAAA\\BBBB", false, {"AAAA\\", "BBBB"}},
        {"ABCDEFGHIJKL", false, {"ABCDEFGH", "IJKL"}},
        {"AAAA-BBBB", false, {"AAAA-BBB", "B"}},
        {"AAAA-BBBB", true, {"AAAA-", "BBBB"}},
        {"ABCDEFGH", false, {"ABCDEFGH"}},
        {"AAAAAAA  BB", false, {"AAAAAAA ", " BB"}},
        {"", false, {""}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PartirEnLineas(*impresora, QString::fromUtf8(c.texto), Caracteres(8), c.guion), c.lineas) << c.texto;
}

TEST_F(Maquetacion, UnCaracterMasAnchoQueSuCeldaVaSoloEnSuLinea) {
    // A character of 1000 twips never fits a 1 cm cell, yet each line still takes one character.
    impresora->anchoCaracter = 1000;
    EXPECT_EQ(PartirEnLineas(*impresora, "ABC", 1, false), QStringList({"A", "B", "C"}));
}

TEST_F(Maquetacion, VariasLineasHastaElMaximoSinMarca) {
    // Top at 5 cm, left at 1 cm, a step of 0.4 cm and at most 2 lines; the third and later lines
    // are dropped with no mark.
    ImprimirTextoVariasLineas(*impresora, 5, 1, Caracteres(8), 0.4f, "AAAA BBBB CCCC DDDD EEEE", 2);
    EXPECT_EQ(Textos(), std::vector<QString>({"AAAA ", "BBBB "}));
    EXPECT_NEAR(impresora->textos[1].y - impresora->textos[0].y, 0.4 * kCm, 0.01);

    impresora->textos.clear();
    // A maximum of 0 prints every line; right-aligned, "BBBB CC" is 700 twips and ends at 567 +
    // 800.5, so it starts near 667.
    ImprimirTextoVariasLineasAlineado(*impresora, kDerecha, 5, 1, Caracteres(8), 0.5f, "AAAA BBBB CC", 0);
    ASSERT_EQ(Textos(), std::vector<QString>({"AAAA ", "BBBB CC"}));
    EXPECT_NEAR(impresora->textos[1].x, kCm + 100, 1);  // 7 characters end at the cell's end
    EXPECT_NEAR(impresora->textos[1].y, 5.5 * kCm, 0.01);
}

TEST_F(Maquetacion, ElMismoAnchoEnCadaFila) {
    // A caller that passes one width variable to every row gets that width on every row.
    const float ancho = Caracteres(8);
    for (int fila = 0; fila < 3; ++fila)
        ImprimirTextoVariasLineas(*impresora, 5 + fila, 1, ancho, 0.4f, "AAAA BBBB CC", 0);
    EXPECT_EQ(Textos(), std::vector<QString>({"AAAA ", "BBBB CC", "AAAA ", "BBBB CC", "AAAA ", "BBBB CC"}));
}

TEST_F(Maquetacion, LaCeldaMarcaConPuntosElTextoQueSobra) {
    const QString cinco = "AAAA BBBB CCCC DDDD EEEE";  // five lines of 8
    struct Caso {
        const char* nombre;
        QString texto;
        int maximo;
        bool arriba;
        std::vector<QString> impresos;
        std::vector<double> y;  // cm
    };
    // At 8 points the step is 0.28 cm. When text remains, " ..." is added to the last printed
    // line; printed upward, lines go from 10 cm up in reverse, the marked one first. A maximum of
    // 0 means 3 lines. When the last line already fills the cell the dots are left off, as in the
    // last two cases.
    const Caso casos[] = {
        {"abajo, máximo 2", cinco, 2, false, {"AAAA ", "BBBB ..."}, {10, 10.28}},
        {"arriba, máximo 3", cinco, 3, true, {"CCCC ...", "BBBB ", "AAAA "}, {10, 9.72, 9.44}},
        {"tres líneas justas", "AAAA BBBB CCCC", 3, false, {"AAAA ", "BBBB ", "CCCC"}, {10, 10.28, 10.56}},
        {"máximo 0 son 3", cinco, 0, false, {"AAAA ", "BBBB ", "CCCC ..."}, {10, 10.28, 10.56}},
        {"los puntos quitan lo que no cabe", "ABCDEFGHIJKL", 1, false, {"ABCDEFGH"}, {10}},
        {"la última línea pierde su final", "AAAA BBBBBBBB CC", 2, false, {"AAAA ", "BBBBBBBB"}, {10, 10.28}},
    };
    // Arial 8 fixes the line step that the expected positions use.
    EstablecerFuente(*impresora, "Arial", 8, false, false);
    for (const Caso& c : casos) {
        impresora->textos.clear();
        ImprimirTextoEnCelda(*impresora, 10, 1, Caracteres(8), c.texto, kIzquierda, c.arriba, 0, c.maximo);
        EXPECT_EQ(Textos(), c.impresos) << c.nombre;
        for (size_t i = 0; i < c.y.size() && i < impresora->textos.size(); ++i)
            EXPECT_NEAR(impresora->textos[i].y, c.y[i] * kCm, 0.1) << c.nombre << " línea " << i;
    }
}

// A candidature's acronym or name wider than its cell ends in "…" within the cell; a tail after
// it (a figure) stays whole.
TEST_F(Maquetacion, UnNombreCortadoAcabaEnPuntosDentroDeSuCelda) {
    const struct {
        const char* nombre;
        const char* texto;
        int caracteres;
        const char* cola;
        const char* impreso;
    } casos[] = {
        {"cabe justo", "ABCDEFGH", 8, "", "ABCDEFGH"},
        {"uno de más", "ABCDEFGHI", 8, "", "ABCDEFG…"},
        {"sin blanco antes de la marca", "ADELANTE ANDALUCÍA", 10, "", "ADELANTE…"},
        {"la cola entera", "PARTIDO LARGO", 12, " - 12,5", "PART… - 12,5"},
        {"nombre y cola caben", "PARTIDO", 14, " - 12,5", "PARTIDO - 12,5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString texto = QString::fromUtf8(c.texto), cola = QString::fromUtf8(c.cola);
        // The mark … counts as one 100-twip character here: 9 letters in 8 characters become 7 and
        // the mark, a blank before the cut is dropped, and the tail keeps its 7 characters so the
        // name gets 4 and the mark.
        const QString cortado = CortarNombre(*impresora, texto, Caracteres(c.caracteres), cola);
        EXPECT_EQ(cortado, QString::fromUtf8(c.impreso));
        // The cut text must fit within the cell's n × 100 twips.
        EXPECT_LE(impresora->TextWidth(cortado), c.caracteres * 100);
        impresora->textos.clear();
        ImprimirNombre(*impresora, kDerecha, 2, 1, Caracteres(c.caracteres), texto + cola);
        // Name and tail go to ImprimirNombre as one string; only the cases without a tail check
        // the printed text and its position.
        if (cola.isEmpty()) {
            ASSERT_EQ(Textos(), std::vector<QString>{QString::fromUtf8(c.impreso)});
            // Right-aligned, the mark ends at the cell's end.
            EXPECT_NEAR(impresora->textos[0].x + impresora->TextWidth(Textos()[0]), kCm + c.caracteres * 100, 1);
        }
    }
}

TEST_F(Maquetacion, UnNombreEnVariasLineasMarcaLaUltimaSiSigue) {
    // When text remains after the maximum, a blank ending the last line gives way to "…", and a
    // full line loses its last letter to it; with no maximum every line is printed unmarked.
    const struct {
        const char* nombre;
        const char* texto;
        int maximo;
        std::vector<QString> impresos;
    } casos[] = {
        {"sigue tras la segunda", "AAAA BBBB CCCC DDDD", 2, {"AAAA ", "BBBB…"}},
        {"la marca no cabe tras la línea", "AAAA BBBBBBBB CC", 2, {"AAAA ", "BBBBBBB…"}},
        {"cabe en dos", "AAAA BBBB", 2, {"AAAA ", "BBBB"}},
        {"sin máximo, todas", "AAAA BBBB CCCC", 0, {"AAAA ", "BBBB ", "CCCC"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        impresora->textos.clear();
        ImprimirNombreVariasLineas(*impresora, kIzquierda, 5, 1, Caracteres(8), 0.4f, QString::fromUtf8(c.texto),
                                   c.maximo);
        EXPECT_EQ(Textos(), c.impresos);
        // Lines fall 0.4 cm apart from 5 cm.
        for (size_t i = 0; i < impresora->textos.size(); ++i)
            EXPECT_NEAR(impresora->textos[i].y, (5 + 0.4 * double(i)) * kCm, 0.01) << i;
    }
}

TEST_F(Maquetacion, ElPasoDeLaCeldaSigueALaFuenteYaEscalada) {
    const struct {
        float puntos, factor;
        double paso;
    } casos[] = {{13.9f, 1, 0.28}, {14, 1, 0.51}, {8, 2, 0.51}, {20, 0.5f, 0.28}};
    for (const auto& c : casos) {
        App().nFactorEscalaY = c.factor;
        impresora->textos.clear();
        EstablecerFuente(*impresora, "Arial", c.puntos, false, false);
        ImprimirTextoEnCelda(*impresora, 10, 1, Caracteres(8), "AAAA BBBB", kIzquierda, false, 0, 0);
        ASSERT_EQ(impresora->textos.size(), 2u);
        EXPECT_NEAR(impresora->textos[1].y - impresora->textos[0].y, c.paso * kCm * c.factor, 0.01)
            << c.puntos << " x " << c.factor;
    }
}

TEST_F(Maquetacion, UnaAlineacionDesconocidaNoImprimeEnLaCeldaPeroAvanza) {
    // 7 is none of kIzquierda, kCentro or kDerecha, and nothing reaches the printer.
    ImprimirTextoEnCelda(*impresora, 10, 1, Caracteres(8), "AAAA BBBB", 7, false, 0.5f, 0);
    EXPECT_TRUE(impresora->textos.empty());
}

TEST_F(Maquetacion, LaFuenteSeEscalaConElFactorVertical) {
    App().nFactorEscalaY = 1.5f;
    // Asked for 10 points at a vertical factor of 1.5, the printer gets 15; bold and italic pass
    // through unchanged.
    EstablecerFuente(*impresora, "Arial", 10, true, true);
    ImprimirTexto(*impresora, kIzquierda, 1, 1, 5, "X");
    ASSERT_EQ(impresora->textos.size(), 1u);
    const auto& t = impresora->textos[0];
    EXPECT_EQ(t.fuente, "Arial");
    EXPECT_DOUBLE_EQ(t.puntos, 15);
    EXPECT_TRUE(t.cursiva);
    EXPECT_TRUE(t.negrita);
}

TEST_F(Maquetacion, FechasEnLetra) {
    const auto reloj = [](int a, int m, int d, int h, int n) {
        platform::FijarReloj([=] { return QDateTime(QDate(a, m, d), QTime(h, n)); });
    };
    // Language 1; with an empty argument the date comes from the clock.
    App().nIdioma = 1;
    reloj(2011, 3, 9, 12, 0);
    EXPECT_EQ(DameFechaEnLetra(""), "9 de Marzo de 2011");
    // The clock's September is spelled Setiembre, while a September date given as text below comes
    // out as Septiembre.
    reloj(2011, 9, 1, 12, 0);
    EXPECT_EQ(DameFechaEnLetra(""), "1 de Setiembre de 2011");
    EXPECT_EQ(DameFechaEnLetra("25/12/2010"), "25 de Diciembre de 2010");

    reloj(2011, 1, 5, 10, 7);
    // Only the clock's date carries the weekday; a date given as text has none, and a missing time
    // prints as 00:00.
    EXPECT_EQ(DameFechaHoraEnLetra(""), "Miércoles, 5 de Enero de 2011 (10:07)");
    EXPECT_EQ(DameFechaHoraEnLetra("05/01/2011 10:07"), "5 de Enero de 2011 (10:07)");
    EXPECT_EQ(DameFechaHoraEnLetra("5/1/2011"), "5 de Enero de 2011 (00:00)");
    EXPECT_EQ(DameFechaHoraEnLetra("30/09/2011 23:59"), "30 de Septiembre de 2011 (23:59)");
    App().nIdioma = 2;
    // Language 2 changes the wording of DameFechaHoraEnLetra but not of DameFechaEnLetra.
    EXPECT_EQ(DameFechaHoraEnLetra(""), "Dimecres, 5 de Gener de 2011 (10:07)");
    EXPECT_EQ(DameFechaEnLetra(""), "5 de Enero de 2011");  // always in Castellano
    // Text that is not a date throws ErrorInforme.
    EXPECT_THROW(DameFechaEnLetra("ayer"), ErrorInforme);
}

TEST(LeerFechaHora, DiaPrimero) {
    // Day first; slash, hyphen and dot all separate; a two-digit year 11 reads 2011 while 30 reads
    // 1930; a year-first date is read too, and seconds are kept.
    const struct {
        const char* texto;
        QDateTime esperada;
    } casos[] = {
        {"05/01/2011", QDateTime(QDate(2011, 1, 5), QTime(0, 0))},
        {"5-1-11 9:30", QDateTime(QDate(2011, 1, 5), QTime(9, 30))},
        {"31.12.1999 23:59:58", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))},
        {"1/2/30", QDateTime(QDate(1930, 2, 1), QTime(0, 0))},
        {"2011-01-05", QDateTime(QDate(2011, 1, 5), QTime(0, 0))},
    };
    for (const auto& c : casos) {
        const auto leida = LeerFechaHora(c.texto);
        ASSERT_TRUE(leida) << c.texto;
        EXPECT_EQ(*leida, c.esperada) << c.texto;
    }
    // Rejected: empty text, 31 February, a date followed by other text, a word, and hour 25.
    for (const char* malo : {"", "31/02/2011", "05/01/2011' OR '1'='1", "mañana", "5/1/2011 25:00"})
        EXPECT_FALSE(LeerFechaHora(malo)) << malo;
}

// The set-up on the recording printer, with the message texts of the shipped database.
class Preparacion : public Maquetacion {
protected:
    // Opens the shipped database and loads its messages in language 1, so Msg returns real texts;
    // the box hook stores (title, text) and is removed in TearDown since it captures this.
    void SetUp() override {
        raiz = std::make_unique<RaizDatos>(true);
        raiz->Abrir();
        App().nIdioma = 1;
        App().oBaseDatos->CargarMensajes();
        graficos::FijarMsgBox([this](const QString& texto, const QString& titulo) {
            cajas.push_back({titulo, texto});
        });
        impresora->anchoCaracter = 100;
    }
    void TearDown() override { graficos::FijarMsgBox({}); }

    std::unique_ptr<RaizDatos> raiz;
    std::vector<std::pair<QString, QString>> cajas;
};

TEST_F(Preparacion, FactoresYDesplazamientosDeLaImpresora) {
    struct Caso {
        const char* nombre;
        int orientacion, ancho, alto, offset;
        double twipsPorPixel;
        float fx, fy;
        int offsetTwips;
    };
    // The reference sheet is 11904 × 16836 twips and each factor is the page size over it, so A4
    // at 11906 × 16838 gives 11906/11904; the physical offset is converted from pixels: 25 × 2.4 =
    // 60 twips.
    const Caso casos[] = {
        {"hoja de referencia", 1, 11904, 16836, 0, 1, 1, 1, 0},
        {"apaisada de referencia", 2, 11904, 16836, 0, 1, 1, 1, 0},
        {"A4 real", 1, 11906, 16838, 0, 1, 11906.f / 11904, 16838.f / 16836, 0},
        {"con margen físico", 1, 11904, 16836, 25, 2.4, 1, 1, 60},
    };
    for (const Caso& c : casos) {
        impresora->anchoPagina = c.ancho;
        impresora->altoPagina = c.alto;
        impresora->offsetX = impresora->offsetY = c.offset;
        impresora->twipsPorPixel = c.twipsPorPixel;
        // Margins are set to 3 before each call so the checks below show that the set-up clears
        // them.
        App().nMargenX = App().nMargenY = 3;
        ASSERT_TRUE(InicializarImpresora(c.orientacion)) << c.nombre;
        EXPECT_FLOAT_EQ(App().nFactorEscalaX, c.fx) << c.nombre;
        EXPECT_FLOAT_EQ(App().nFactorEscalaY, c.fy) << c.nombre;
        EXPECT_EQ(App().nOffsetFisicoX, c.offsetTwips) << c.nombre;
        EXPECT_EQ(App().nOffsetFisicoY, c.offsetTwips) << c.nombre;
        EXPECT_EQ(App().nMargenX, 0) << c.nombre;
        EXPECT_EQ(App().nMargenY, 0) << c.nombre;
        EXPECT_EQ(impresora->Orientation(), c.orientacion) << c.nombre;
    }
    // Each set-up began a document with its page; boxes are filled and 4 pixels wide.
    EXPECT_EQ(impresora->documentos, 4);
    EXPECT_EQ(impresora->paginas.back(), 1);
    EXPECT_TRUE(impresora->InDocument());
    EXPECT_TRUE(impresora->FillSolid());
    EXPECT_EQ(impresora->DrawWidth(), 4);
    EXPECT_TRUE(impresora->FontTransparent());
    EXPECT_TRUE(cajas.empty());
}

TEST_F(Preparacion, SinImpresoraAvisaYDevuelveFalso) {
    impresora->sinImpresora = true;
    EXPECT_FALSE(InicializarImpresora(1));
    ASSERT_EQ(cajas.size(), 1u);
    // Title Msg(397), text Msg(467); no document is begun.
    EXPECT_EQ(cajas[0].first, Msg(397));
    EXPECT_EQ(cajas[0].second, Msg(467));
    // Makes sure the comparison above is not between two empty texts.
    EXPECT_FALSE(Msg(467).isEmpty());
    EXPECT_EQ(impresora->documentos, 0);
}

TEST_F(Preparacion, LaCarpetaDePdfSaleDelFicheroDeConfiguracion) {
    // The folder is read from CarpetaPDF under [IMPRESION] on each set-up; an ini without that key
    // leaves the folder empty.
    raiz->EscribirIni("[IMPRESION]\r\nCarpetaPDF=/tmp/informes\r\n");
    ASSERT_TRUE(InicializarImpresora(1));
    EXPECT_EQ(impresora->carpetaPdf, "/tmp/informes");
    raiz->EscribirIni("[VARIOS]\r\nFASE_ESCRUTINIO=2\r\n");
    ASSERT_TRUE(InicializarImpresora(1));
    EXPECT_EQ(impresora->carpetaPdf, "");
}

// The real printer without any folder: on a machine without printers the set-up fails.
TEST_F(Preparacion, LaImpresoraDelSistemaSinImpresoras) {
    platform::SetSystemPrinter(std::make_unique<platform::QtPrinter>());
    // Probes for a default printer: FollowDefault throwing PrinterError is taken as none.
    const bool hay = [] {
        try {
            platform::QtPrinter p;
            p.FollowDefault(QString());
            return true;
        } catch (const platform::PrinterError&) {
            return false;
        }
    }();
    // With a printer present the failure path cannot be reached, so the test is skipped.
    if (hay) GTEST_SKIP() << "this machine has a printer";
    EXPECT_FALSE(InicializarImpresora(1));
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].second, Msg(467));
}

// A document printed to PDF and read back: positions within half a point.
class EnPdf : public Preparacion {
protected:
    void SetUp() override {
        Preparacion::SetUp();
        // Each EnPdf test prints through a PDF printer writing into this folder of the test
        // environment.
        carpeta = raiz->entorno.carpeta() + "pdf";
        platform::SetSystemPrinter(std::make_unique<ImpresoraPdfPrueba>(carpeta));
    }
    void TearDown() override {
        // The PDF printer is removed before the base TearDown drops the message-box hook.
        platform::SetSystemPrinter(nullptr);
        Preparacion::TearDown();
    }
    QString carpeta;
};

// Half a point, in centimetres: the tolerance for positions read back from the PDF.
constexpr double kMedioPunto = 0.5 / pdf::kPuntosPorCentimetro;

TEST_F(EnPdf, UnDocumentoVacioEsUnaPaginaEnBlanco) {
    // A set-up followed at once by EndDoc still gives one file of one page with no words.
    ASSERT_TRUE(InicializarImpresora(1));
    Impresora().EndDoc();
    const QStringList ficheros = pdf::Ficheros(carpeta);
    ASSERT_EQ(ficheros.size(), 1);
    EXPECT_EQ(pdf::Paginas(ficheros[0]), 1);
    EXPECT_TRUE(pdf::Palabras(ficheros[0]).empty());
}

TEST_F(EnPdf, LosTextosCaenDondeDicenSusCentimetros) {
    ASSERT_TRUE(InicializarImpresora(1));
    platform::Printer& imp = Impresora();
    EstablecerFuente(imp, "Arial", 8, false, false);
    // Right-aligned from 1.4 cm over 18.6 cm, the word ends at 20 cm; each text's top lands at its
    // y.
    ImprimirTexto(imp, kDerecha, 2.0f, 1.4f, 18.6f, "Derecha");
    ImprimirTexto(imp, kIzquierda, 9.2f, 2.9f, 14, "Izquierda");
    EstablecerFuente(imp, "Arial", 14, false, false);
    // Centred across 0 to 21 cm, its middle is at 10.5 cm.
    ImprimirTexto(imp, kCentro, 0.5f, 0, 21, "Centro");
    imp.NewPage();
    ImprimirTexto(imp, kIzquierda, 27.2f, 2.9f, 14, "Segunda");
    imp.NewPage();  // left empty: it does not come out
    imp.EndDoc();

    const QString f = pdf::Ficheros(carpeta).value(0);
    // Two pages: the last, empty page is not written.
    EXPECT_EQ(pdf::Paginas(f), 2);
    const auto palabras = pdf::Palabras(f);
    const PalabraPdf* derecha = pdf::Buscar(palabras, "Derecha", 1);
    ASSERT_TRUE(derecha);
    EXPECT_NEAR(derecha->x2, 20.0, kMedioPunto);
    EXPECT_NEAR(derecha->y1, 2.0, kMedioPunto);
    const PalabraPdf* izquierda = pdf::Buscar(palabras, "Izquierda", 1);
    ASSERT_TRUE(izquierda);
    EXPECT_NEAR(izquierda->x1, 2.9, kMedioPunto);
    EXPECT_NEAR(izquierda->y1, 9.2, kMedioPunto);
    const PalabraPdf* centro = pdf::Buscar(palabras, "Centro", 1);
    ASSERT_TRUE(centro);
    EXPECT_NEAR((centro->x1 + centro->x2) / 2, 10.5, kMedioPunto);
    EXPECT_NEAR(centro->y1, 0.5, kMedioPunto);
    const PalabraPdf* segunda = pdf::Buscar(palabras, "Segunda", 2);
    ASSERT_TRUE(segunda);
    EXPECT_NEAR(segunda->y1, 27.2, kMedioPunto);
}

}  // namespace
