// The chart's slices and its colour, angle and text helpers.
#include "graphics/ClsPorciones.h"
#include "graphics/ColoresSistema.h"
#include "graphics/Errores.h"
#include "graphics/modFuncionesGrafico.h"
#include "support/DestinoRegistro.h"

#include <gtest/gtest.h>

namespace {

using modFuncionesGrafico::AclararColor;

// Positions count from 1. Delete returns false on an empty collection, for 0, for one past the end
// and for a string; a real deletion moves each later slice down one place.
TEST(ClsPorciones, NumeraDesdeUnoYCierraElHuecoAlBorrar) {
    ClsPorciones p;
    EXPECT_EQ(p.Count(), 0);
    EXPECT_FALSE(p.Delete(1));
    for (const char* n : {"A", "B", "C"}) p.Add(n, 1, 2, 3);
    EXPECT_EQ(p.Count(), 3);
    EXPECT_EQ(p.Item(2).NOMBRE(), "B");
    EXPECT_FALSE(p.Delete(0));
    EXPECT_FALSE(p.Delete(4));
    EXPECT_FALSE(p.Delete(QStringLiteral("B")));  // a key: the slices have none
    EXPECT_EQ(p.Count(), 3);
    EXPECT_TRUE(p.Delete(1));
    EXPECT_EQ(p.Item(1).NOMBRE(), "B");
    EXPECT_EQ(p.Item(2).NOMBRE(), "C");
    QStringList orden;
    // Iteration yields pointers in position order.
    for (const auto& s : p) orden << s->NOMBRE();
    EXPECT_EQ(orden, QStringList({"B", "C"}));
}

TEST(ClsPorciones, UnaPosicionFueraDeLaColeccionEsElError5) {
    ClsPorciones p;
    for (const char* n : {"A", "B", "C"}) p.Add(n, 0, 0, 0);
    // Item throws 5 for positions past either end and for any string.
    for (const QVariant& i : {QVariant(4), QVariant(0), QVariant(-1), QVariant(QStringLiteral("A"))}) {
        try {
            p.Item(i);
            ADD_FAILURE() << i.toString().toStdString();
        } catch (const graficos::ErrorEjecucion& e) {
            EXPECT_EQ(e.numero(), 5);
        }
    }
}

TEST(ClsPorciones, UnaPorcionNuevaYLaQueAñadeAdd) {
    // A slice made without Add has an empty name, zero percentages, colour 0 and no shadow.
    const ClsPorcion vacia;
    EXPECT_TRUE(vacia.NOMBRE().isEmpty());
    EXPECT_EQ(vacia.PorcenEti(), 0);
    EXPECT_EQ(vacia.Porcentaje(), 0);
    EXPECT_EQ(vacia.ElColor(), QVariant(0));
    EXPECT_FALSE(vacia.TieneSombra());

    ClsPorciones p;
    // Add takes the name, percentage, label percentage and colour in that order, and returns a
    // shared pointer to the same object that Item then gives back.
    const auto s = p.Add("PSOE-A", 12.5f, 33, 0xAF7000);
    EXPECT_EQ(&p.Item(1), s.get());
    EXPECT_EQ(s->NOMBRE(), "PSOE-A");
    EXPECT_EQ(s->Porcentaje(), 12.5f);
    EXPECT_EQ(s->PorcenEti(), 33.0f);
    EXPECT_EQ(s->ElColor().toInt(), 0xAF7000);
}

// Numbers round half to even (2.5 to 2, 3.5 to 4, -1.5 to -2). true gives -1 and an empty variant
// 0. A string is parsed, and "&HFFFFFFFF" wraps to -1.
TEST(ClsPorcion, ElColorTomaCualquierNumeroYRechazaLoDemas) {
    ClsPorcion p;
    const struct {
        QVariant valor;
        int32_t color;
    } bien[] = {
        {QVariant(2.5), 2},
        {QVariant(3.5), 4},
        {QVariant(-1.5), -2},
        {QVariant(true), -1},
        {QVariant(QString("12")), 12},
        {QVariant(QString("&HFFFFFFFF")), -1},
        {QVariant(), 0},
        {QVariant(qint64(0x7FFFFFFF)), 0x7FFFFFFF},
    };
    for (const auto& c : bien) {
        p.SetElColor(c.valor);
        EXPECT_EQ(p.ElColor().toInt(), c.color) << c.valor.toString().toStdString();
    }
    const struct {
        QVariant valor;
        int numero;
    } mal[] = {
        {QVariant(QString("rojo")), 13},
        {QVariant(qint64(0x80000000LL)), 6},
        {QVariant(1e12), 6},
        {QVariant(QStringList{"1"}), 13},
    };
    // A non-number gives 13 and a number beyond 32 bits gives 6; either way the colour set before,
    // 7, survives the failed write.
    for (const auto& c : mal) {
        p.SetElColor(7);
        try {
            p.SetElColor(c.valor);
            ADD_FAILURE() << c.valor.toString().toStdString();
        } catch (const graficos::ErrorEjecucion& e) {
            EXPECT_EQ(e.numero(), c.numero);
        }
        EXPECT_EQ(p.ElColor().toInt(), 7);
    }
}

// Each channel moves the given percentage of its way to 255, or to 0 when negative, dropping the
// fraction. For the top byte of 0xAF7000: at 40, 175 + 80 × 0.4 = 207 (0xCF); at -40, 175 × 0.6 =
// 105 (0x69). For 1 at -3, 0.97 drops to 0.
TEST(AclararColor, CadaCanalSeAcercaAlBlancoOAlNegro) {
    const struct {
        int32_t color;
        int16_t porcentaje;
        int32_t esperado;
    } casos[] = {
        {0x80E4D0, -3, 0x7CDDC9},
        {0x80E4D0, -6, 0x78D6C3},
        {0xFFFFFF, -3, 0xF7F7F7},
        {0xAF7000, 40, 0xCFA966},
        {0xAF7000, -40, 0x694300},
        {1, -3, 0},
        {0x80E4D0, -9, 0x74CFBD},
        {0xEBD3BF, -40, 0x8D7E72},
        {0x123456, 0, 0x123456},
        {0x123456, 100, 0xFFFFFF},
        {0x123456, -100, 0},
        // Beyond ±100 the channels stay within their byte.
        {0x123456, 150, 0xFFFFFF},
        {0x123456, -150, 0},
        {0x80E4D0, -300, 0},
        {0x000001, 32767, 0xFFFFFF},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AclararColor(c.color, c.porcentaje), c.esperado)
            << std::hex << c.color << " " << std::dec << c.porcentaje;
}

// A system colour is replaced by its RGB value first, so the result has nothing in its top byte.
TEST(AclararColor, UnColorDelSistemaSeTraduceAntes) {
    const int32_t boton = graficos::ValorColorSistema(15);
    EXPECT_EQ(AclararColor(graficos::ColorDelSistema(15), 0), boton);
    EXPECT_EQ(AclararColor(graficos::ColorDelSistema(15), 0) >> 24, 0);
    EXPECT_EQ(AclararColor(graficos::ColorDelSistema(15), 100), 0xFFFFFF);
}

// These equalities hold exactly only because the function's pi is 3.1415926.
TEST(RadianesAGrados, ConPiComo3_1415926) {
    EXPECT_EQ(modFuncionesGrafico::RadianesAGrados(3.1415926f), 180.0f);
    EXPECT_EQ(modFuncionesGrafico::RadianesAGrados(-6.2831852f), -360.0f);
    EXPECT_EQ(modFuncionesGrafico::RadianesAGrados(0), 0.0f);
}

// "12345" is 500 wide here. Left (1) starts at 1000, centre (2) at (1000 + 3000 - 500) / 2 = 1750
// and right (3) at 3000 - 500 = 2500. Any other alignment, fractions included, keeps CurrentX at
// 77.
TEST(ImprimirTextoAlineado, EntreDosX) {
    const struct {
        float alineacion;
        double x;
    } casos[] = {{1, 1000}, {2, 1750}, {3, 2500}, {0, 77}, {4, 77}, {2.5f, 77}};
    for (const auto& c : casos) {
        DestinoRegistro d;
        d.SetCurrentX(77);
        modFuncionesGrafico::ImprimirTextoAlineado(d, c.alineacion, 300, 1000, 3000, QStringLiteral("12345"));
        ASSERT_EQ(d.trazos.size(), 1u);
        EXPECT_EQ(d.trazos[0].x1, c.x) << c.alineacion;
        EXPECT_EQ(d.trazos[0].y1, 300);
        // The next text goes one line lower.
        EXPECT_EQ(d.CurrentY(), 300 + d.altoTexto);
    }
    // Never cut: a text wider than the room starts left of it.
    DestinoRegistro d;
    // Centred in 200 units, the 500-wide text starts (200 - 500) / 2 = 150 before 1000, at 850.
    modFuncionesGrafico::ImprimirTextoAlineado(d, 2, 0, 1000, 1200, QStringLiteral("12345"));
    EXPECT_EQ(d.trazos[0].texto, "12345");
    EXPECT_EQ(d.trazos[0].x1, 850);
}

}  // namespace
