/*
 * Checks that MontoEscrito and MontoEscritoCatalan write an amount in words as capitalised text
 * split over two lines, with the first line at most 50 characters and the second at most 80. Each
 * call goes through Escribir, which pre-fills the three output strings with old text so that
 * anything not overwritten shows. ComprobarTabla runs every table case on a new instance and on
 * one instance shared by the whole table, so text carried over between amounts is caught. Further
 * tests cover reuse after a two-line amount, values outside 0 to 9,999,999,999, and 200000 random
 * amounts checked for width.
 */
#include "records/MontoEscrito.h"
#include "records/MontoEscritoCatalan.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

// One amount: each line without its trailing blanks, then how many blanks end it.
// Line 3 must always come back empty.
struct Caso {
    // The amount passed as a double, so fractional cases such as 12.9 test that the decimals are
    // dropped.
    double valor;
    const char* renglon1;
    int blancos1;
    const char* renglon2 = "";
    int blancos2 = 0;
};

// Rebuilds an expected line from a case, e.g. ("Cien", 2) gives "Cien" plus two blanks.
QString Renglon(const char* texto, int blancos) {
    return QString::fromUtf8(texto) + QString(blancos, QLatin1Char(' '));
}

struct Lineas {
    QString r1, r2, r3;
    // Starts at -1, so a call that never sets the result cannot pass the check for 0.
    int16_t resultado = -1;
};

template <class Clase>
Lineas Escribir(Clase& monto, double valor) {
    // Stale text in the arguments must be overwritten.
    Lineas l{QStringLiteral("viejo 1"), QStringLiteral("viejo 2"), QStringLiteral("viejo 3")};
    const double v = valor;
    // All three lines are written through the arguments and the return value is kept for the
    // caller to check.
    l.resultado = monto.MontoEscrito(v, l.r1, l.r2, l.r3);
    return l;
}

// Every case with a fresh instance and with one instance reused for the whole table,
// so that any text left over from the previous amount shows.
template <class Clase>
void ComprobarTabla(const std::vector<Caso>& casos) {
    // Lives for the whole table, so each case runs right after the previous amount on the same
    // object.
    Clase reutilizado;
    for (const Caso& c : casos) {
        // Built again for every case, as the baseline with no earlier state.
        Clase nuevo;
        for (Clase* monto : {&nuevo, &reutilizado}) {
            const Lineas l = Escribir(*monto, c.valor);
            const char* como = monto == &nuevo ? "fresh instance" : "reused instance";
            // Failure output shows the amount with two decimals and which instance failed.
            SCOPED_TRACE(testing::Message() << QString::number(c.valor, 'f', 2).toStdString() << ", " << como);
            EXPECT_EQ(l.r1, Renglon(c.renglon1, c.blancos1));
            EXPECT_EQ(l.r2, Renglon(c.renglon2, c.blancos2));
            // The third line must always come back empty, not left holding the pre-filled old
            // text.
            EXPECT_EQ(l.r3, QString());
            EXPECT_EQ(l.resultado, 0);
        }
    }
}

TEST(MontoEscrito, CastellanoCasosYLimites) {
    ComprobarTabla<MontoEscrito>({
        {0, "Cero", 0},
        {1, "Uno", 1},
        {2, "Dos", 1},
        {10, "Diez", 1},
        {11, "Once", 1},
        {15, "Quince", 1},
        {16, "Dieciseis", 1},
        {19, "Diecinueve", 1},
        {20, "Veinte", 1},
        {21, "Veintiuno", 1},
        {22, "Veintidos", 1},
        {29, "Veintinueve", 1},
        {30, "Treinta", 1},
        {31, "Treinta y uno", 1},
        {99, "Noventa y nueve", 1},
        {100, "Cien", 2},
        {101, "Ciento uno", 1},
        {110, "Ciento diez", 1},
        {115, "Ciento quince", 1},
        {120, "Ciento veinte", 1},
        {200, "Doscientos", 2},
        {500, "Quinientos", 2},
        {555, "Quinientos cincuenta y cinco", 1},
        {700, "Setecientos", 2},
        {777, "Setecientos setenta y siete", 1},
        {900, "Novecientos", 2},
        {1000, "Mil", 1},
        {1001, "Mil uno", 1},
        {1100, "Mil cien", 2},
        {1999, "Mil novecientos noventa y nueve", 1},
        {2000, "Dos mil", 1},
        {2001, "Dos mil uno", 1},
        {11000, "Once mil", 1},
        {16000, "Dieciseis mil", 1},
        {21000, "Veintiun mil", 1},
        {31000, "Treinta y un mil", 1},
        {100000, "Cien mil", 1},
        {101000, "Ciento un mil", 1},
        {200200, "Doscientos mil doscientos", 2},
        {1000000, "Un millón", 1},
        {1000001, "Un millón uno", 1},
        {1001000, "Un millón un mil", 1},
        {2000000, "Dos millones", 1},
        {21000000, "Veintiun millones", 1},
        {100000000, "Cien millones", 1},
        {999999999, "Novecientos noventa y nueve millones novecientos", 1,
         "noventa y nueve mil novecientos noventa y nueve", 1},
        {1000000000, "Un mil millones", 1},
        {1001000000, "Un mil un millones", 1},
        {2000000001, "Dos mil millones uno", 1},
        {12.9, "Doce", 1},
        {1234.99, "Mil doscientos treinta y cuatro", 1},
        // Line 1 would reach 54 with "noventa y ".
        {999999, "Novecientos noventa y nueve mil novecientos", 1, "noventa y nueve", 1},
        // Line 1 exactly 50 characters, blanks included.
        {4070378921, "Cuatro mil setenta millones trescientos setenta y", 1, "ocho mil novecientos veintiuno", 1},
        {3266029980, "Tres mil doscientos sesenta y seis millones veinti", 0, "nueve mil novecientos ochenta", 1},
        {9999999999, "Nueve mil novecientos noventa y nueve millones", 1,
         "novecientos noventa y nueve mil novecientos noventa y nueve", 1},
        // The longest second line: 79 characters.
        {3454454454, "Tres mil cuatrocientos cincuenta y cuatro", 1,
         "millones cuatrocientos cincuenta y cuatro mil cuatrocientos cincuenta y cuatro", 1},
        // Line 1 full at 50: the blank left by the whole hundred goes alone to line 2.
        {455400, "Cuatrocientos cincuenta y cinco mil cuatrocientos", 1, "", 1},
    });
}

TEST(MontoEscrito, CatalanCasosYLimites) {
    ComprobarTabla<MontoEscritoCatalan>({
        {0, "Zero", 0},
        {1, "Un", 1},
        {2, "Dues", 1},
        {10, "Deu", 1},
        {11, "Onze", 1},
        {12, "Dotze", 1},
        {13, "Tretze", 1},
        {14, "Catorze", 1},
        {15, "Quinze", 1},
        {16, "Setze", 1},
        {17, "Disset", 1},
        {18, "Divuit", 1},
        {19, "Dinou", 1},
        {20, "Vint", 1},
        {21, "Vint-i-un", 1},
        {22, "Vint-i-dues", 1},
        {29, "Vint-i-nou", 1},
        {30, "Trenta", 1},
        {31, "Trenta-un", 1},
        {45, "Quaranta-cinc", 1},
        {90, "Noranta", 1},
        {99, "Noranta-nou", 1},
        {100, "Cent", 2},
        {101, "Cent un", 1},
        {110, "Cent deu", 1},
        {115, "Cent quinze", 1},
        {120, "Cent vint", 1},
        {121, "Cent vint-i-un", 1},
        {200, "Dues-cents", 2},
        {500, "Cinc-cents", 2},
        {700, "Set-cents", 2},
        {999, "Nou-cents noranta-nou", 1},
        {1000, "Mil", 1},
        {1001, "Mil un", 1},
        {1100, "Mil cent", 2},
        {2000, "Dues mil", 1},
        {21000, "Vint-i-un mil", 1},
        {100000, "Cent mil", 1},
        {101000, "Cent un mil", 1},
        {200200, "Dues-cents mil dues-cents", 2},
        {1000000, "Un milió", 1},
        {1000001, "Un milió un", 1},
        {1001000, "Un milió un mil", 1},
        {2000000, "Dues milions", 1},
        {21000000, "Vint-i-un milions", 1},
        {100000000, "Cent milions", 1},
        // The break falls inside "noranta-nou", before line 1 is full.
        {999999999, "Nou-cents noranta-nou milions nou-cents noranta-", 0, "nou mil nou-cents noranta-nou", 1},
        {1000000000, "Un mil milions", 1},
        {2000000001, "Dues mil milions un", 1},
        {12.9, "Dotze", 1},
        {1234.99, "Mil dues-cents trenta-quatre", 1},
        {999999, "Nou-cents noranta-nou mil nou-cents noranta-nou", 1},
        // Line 1 exactly 50 characters, ending in the hyphen.
        {9251055966, "Nou mil dues-cents cinquanta-un milions cinquanta-", 0, "cinc mil nou-cents seixanta-sis", 1},
        {9999999999, "Nou mil nou-cents noranta-nou milions nou-cents", 1, "noranta-nou mil nou-cents noranta-nou", 1},
        // The longest second line: 64 characters.
        {454454454, "Quatre-cents cinquanta-quatre milions", 1,
         "quatre-cents cinquanta-quatre mil quatre-cents cinquanta-quatre", 1},
        // Line 1 full at 50: the blank left by the whole hundred goes alone to line 2.
        {1252200, "Un milió dues-cents cinquanta-dues mil dues-cents", 1, "", 1},
    });
}

template <class Clase>
void ComprobarReutilizacion(const QString& esperado) {
    Clase monto;
    Escribir(monto, 999999);
    const Lineas l = Escribir(monto, 1);
    EXPECT_EQ(l.r1, esperado);
    EXPECT_EQ(l.r2, QString());
    EXPECT_EQ(l.r3, QString());
}

// "Uno" in Spanish and "Un" in Catalan, each with its one trailing blank.
TEST(MontoEscrito, UnaInstanciaNoArrastraTextoDeLaCantidadAnterior) {
    ComprobarReutilizacion<MontoEscrito>(QStringLiteral("Uno "));
    ComprobarReutilizacion<MontoEscritoCatalan>(QStringLiteral("Un "));
}

// Outside 0 to 9,999,999,999 nothing is written: an empty cell, never wrong words.
template <class Clase>
void ComprobarFueraDeRango(const QString& uno) {
    // A single instance is used for all bad values, so state left by one bad value would show in
    // the next check.
    Clase monto;
    // Negatives, values above ten digits, NaN and infinity. -0.5 checks that a negative fraction
    // is rejected even though dropping its decimals would give zero.
    for (double v : {-1.0, -0.5, 10000000000.0, 1e15, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(v);
        const Lineas l = Escribir(monto, v);
        // Out of range is not reported as an error: the result is still 0 and only the lines are
        // empty.
        EXPECT_EQ(l.resultado, 0);
        EXPECT_EQ(l.r1, QString());
        EXPECT_EQ(l.r2, QString());
        EXPECT_EQ(l.r3, QString());
        // After each rejected value the same instance must still write 1 correctly.
        EXPECT_EQ(Escribir(monto, 1).r1, uno);
    }
    // A fraction just below ten digits' limit still rounds down into range.
    EXPECT_FALSE(Escribir(monto, 9999999999.5).r1.isEmpty());
}

TEST(MontoEscrito, CantidadesFueraDeRangoDejanLasLineasVacias) {
    ComprobarFueraDeRango<MontoEscrito>(QStringLiteral("Uno "));
    ComprobarFueraDeRango<MontoEscritoCatalan>(QStringLiteral("Un "));
}

// Amounts spread over the whole range: never a third line, never a line over its width.
template <class Clase>
void ComprobarAnchos() {
    Clase monto;
    // A fixed seed makes the 200000 amounts the same on every run, so a failure can be repeated.
    std::mt19937_64 azar(20180202);
    // Inclusive bounds, matching the accepted range from 0 to 9,999,999,999.
    std::uniform_int_distribution<long long> cantidad(0, 9999999999LL);
    for (int i = 0; i < 200000; ++i) {
        const long long v = cantidad(azar);
        const Lineas l = Escribir(monto, static_cast<double>(v));
        if (l.r1.size() > 50 || l.r2.size() > 80 || !l.r3.isEmpty() || l.r1.isEmpty() || !l.r1.at(0).isUpper())
            FAIL() << v << ": [" << l.r1.toStdString() << "][" << l.r2.toStdString() << "][" << l.r3.toStdString()
                   << "]";
    }
}

// Runs both classes, each with its own generator seeded the same way.
TEST(MontoEscrito, NuncaHayTercerRenglon) {
    ComprobarAnchos<MontoEscrito>();
    ComprobarAnchos<MontoEscritoCatalan>();
}

}  // namespace
