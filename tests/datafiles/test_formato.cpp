// The reading of number fields and the figures of the progress window.
#include <gtest/gtest.h>

#include <string>

#include "datafiles/Avance.h"
#include "datafiles/Formato.h"

using namespace modCargaDatos;

namespace {

// LeerNumero skips spaces anywhere ("1 2 3" → 123) and stops at the first other character ("12a34"
// → 12). It takes one sign, one point ("1.2.3" → 1.2) and an exponent in E or d ("2d1" → 20).
// Blank, empty and letters give 0.
TEST(Formato, ValorNumericoDeUnCampo) {
    struct Caso {
        std::string texto;
        double valor;
    };
    const Caso casos[] = {
        {"007", 7},    {" 7 ", 7}, {"7  ", 7},  {"   ", 0},    {"", 0},      {"05025", 5025}, {"1 2 3", 123},
        {"12a34", 12}, {"-3", -3}, {"+5", 5},   {"--5", 0},    {"1.5", 1.5}, {" . 5", 0.5},   {"1.2.3", 1.2},
        {"1E2", 100},  {"1e", 1},  {"2d1", 20}, {"1E-1", 0.1}, {"abc", 0},   {"00000000", 0}, {"99999999", 99999999},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("\"" + c.texto + "\"");
        // Reads by pointer and length, so the empty case passes a length of 0 rather than relying
        // on a terminator.
        EXPECT_DOUBLE_EQ(LeerNumero(c.texto.data(), static_cast<int>(c.texto.size())), c.valor);
    }
}

// Each file's field widths must add up to its record length, for example 34 for JMESPA. The file
// order is also fixed, because BuscarFichero returns addresses into Ficheros().
TEST(Formato, LongitudDeCadaRegistroYOrdenDeLosFicheros) {
    QStringList orden;
    for (const FicheroResultados& f : Ficheros()) {
        int suma = 0;
        for (const Campo& c : f.campos) suma += c.ancho;
        EXPECT_EQ(suma, f.longitud) << f.tabla;
        orden << QString("%1:%2").arg(f.Nombre()).arg(f.longitud);
    }
    EXPECT_EQ(orden.join(' '),
              "JCONTR.DAT:169 JERROR.DAT:104 JNOMMU.DAT:64 JPARTI.DAT:184 JCANDI.DAT:104 "
              "JMESCO.DAT:113 JMESPA.DAT:34 JMUNCO.DAT:96 JMUNPA.DAT:43 JTOTCO.DAT:151 JTOTPA.DAT:46");
    // The lookup ignores case and takes the name with or without ".DAT". Index 5 is JMESCO and
    // index 10 is JTOTPA in the order above.
    EXPECT_EQ(BuscarFichero("jmesco.dat"), &Ficheros()[5]);
    EXPECT_EQ(BuscarFichero("JTOTPA"), &Ficheros()[10]);
    EXPECT_EQ(BuscarFichero("JACTA"), nullptr);
}

// The bar rounds and the label truncates. For 2/3 = 66.67 % the bar shows 67 and the label "66 %";
// for 23/40 = 57.5 % they show 58 and "57 %". 199,999/200,000 shows a full bar but "99 %", and 0/0
// gives 0 with no division.
TEST(Formato, BarraRedondeadaYEtiquetaTruncada) {
    struct Caso {
        long long hecho, total;
        int barra;
        const char* texto;
    };
    const Caso casos[] = {
        {1, 3, 33, "33 %"}, {2, 3, 67, "66 %"}, {3, 3, 100, "100 %"}, {23, 40, 58, "57 %"},          {1, 8, 12, "12 %"},
        {3, 8, 38, "37 %"}, {5, 8, 62, "62 %"}, {0, 0, 0, "0 %"},     {199999, 200000, 100, "99 %"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1/%2").arg(c.hecho).arg(c.total).toStdString());
        EXPECT_EQ(ValorBarra(c.hecho, c.total), c.barra);
        EXPECT_EQ(TextoPorcentaje(c.hecho, c.total), c.texto);
    }
}

}  // namespace
