/*
 * Checks the key filters and the splitting of Mesa keys against tables of expected results. Each
 * key in the first table goes through both filters, with the flag off and on. Each key in the
 * second table is checked for validity and for the district, section and letter the getters
 * return.
 */
#include "shell/servicios/Filtros.h"

#include <gtest/gtest.h>

namespace {

using namespace modFunciones;

// All the keys in the table are a single UTF-16 unit, so the first unit is the whole key code.
int Codigo(const char16_t* c) { return c[0]; }

// From the table, the numeric filter passes digits and, with its flag, also '.'. The letter filter
// upper-cases letters, including accented ones and ñ, and with its flag also passes '*' and '?'.
// Backspace, return and escape pass through all four filters unchanged, while tab is refused.
TEST(FiltrarTecla, TablaDeTeclas) {
    struct Caso {
        const char16_t* tecla;
        int numerica, numericaConPunto, letra, letraConComodin;
    };
    // 0 refuses the key; another code is the character the text box receives.
    const Caso casos[] = {
        {u"7", '7', '7', 0, 0},   {u"0", '0', '0', 0, 0},   {u"1", '1', '1', 0, 0},    {u".", 0, '.', 0, 0},
        {u",", 0, 0, 0, 0},       {u"a", 0, 0, 'A', 'A'},   {u"z", 0, 0, 'Z', 'Z'},    {u"Q", 0, 0, 'Q', 'Q'},
        {u"ñ", 0, 0, u'Ñ', u'Ñ'}, {u"Ñ", 0, 0, u'Ñ', u'Ñ'}, {u"á", 0, 0, u'Á', u'Á'},  {u"ü", 0, 0, u'Ü', u'Ü'},
        {u"ç", 0, 0, u'Ç', u'Ç'}, {u"à", 0, 0, u'À', u'À'}, {u"×", 0, 0, 0, 0},        {u"ß", 0, 0, 0, 0},
        {u"ÿ", 0, 0, 0, 0},       {u"ý", 0, 0, 0, 0},       {u"€", 0, 0, 0, 0},        {u"*", 0, 0, 0, '*'},
        {u"?", 0, 0, 0, '?'},     {u"%", 0, 0, 0, 0},       {u"-", 0, 0, 0, 0},        {u" ", 0, 0, ' ', ' '},
        {u"\b", 8, 8, 8, 8},      {u"\r", 13, 13, 13, 13},  {u"\x1b", 27, 27, 27, 27}, {u"\t", 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "tecla " << Codigo(c.tecla));
        EXPECT_EQ(FiltrarTeclaNumerica(Codigo(c.tecla), false), c.numerica);
        EXPECT_EQ(FiltrarTeclaNumerica(Codigo(c.tecla), true), c.numericaConPunto);
        EXPECT_EQ(FiltrarTeclaLetra(Codigo(c.tecla), false), c.letra);
        EXPECT_EQ(FiltrarTeclaLetra(Codigo(c.tecla), true), c.letraConComodin);
    }
    // A code of 0 stays refused even with the flag set.
    EXPECT_EQ(FiltrarTeclaLetra(0, true), 0);
    EXPECT_EQ(FiltrarTeclaNumerica(0, true), 0);
}

// A valid key has a district from 0 to 255 before the first '-', so "01" reads as 1. Everything
// after the second '-' is the letter, so "2-001-A-B" gives "A-B". The section and the letter may
// be empty, but the district may not. An invalid key yields 0 and empty strings from every getter.
TEST(ClaveMesa, PartesDeLaClave) {
    struct Caso {
        QString clave;
        bool valida;
        int distrito;
        QString seccion, letra;
    };
    const Caso casos[] = {
        {"3-0012-B", true, 3, "0012", "B"},
        {"01-001-U", true, 1, "001", "U"},
        {"255-1-A", true, 255, "1", "A"},
        {"1-001-", true, 1, "001", ""},
        {"1--A", true, 1, "", "A"},
        {"2-001-A-B", true, 2, "001", "A-B"},
        {"3-0012", false, 0, "", ""},
        {"30012B", false, 0, "", ""},
        {"", false, 0, "", ""},
        {"-0012-B", false, 0, "", ""},
        {"X-0012-B", false, 0, "", ""},
        {"256-0012-B", false, 0, "", ""},
        {"-1-0012-B", false, 0, "", ""},
        {"3-" + QString(300, '0') + "-B", false, 0, "", ""},
    };
    for (const Caso& c : casos) {
        // The trace is cut to 20 characters because one key holds a 300-digit section.
        SCOPED_TRACE(c.clave.left(20).toStdString());
        EXPECT_EQ(PartirClaveMesa(c.clave).has_value(), c.valida);
        EXPECT_EQ(DameDistritoMesa(c.clave), c.distrito);
        EXPECT_EQ(DameSeccionMesa(c.clave), c.seccion);
        EXPECT_EQ(DameLetraMesa(c.clave), c.letra);
    }
}

}  // namespace
