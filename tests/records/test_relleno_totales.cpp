// Totals: which names each layout writes, as numbers into cells or as grouped text into shapes.
#include "ActasPrueba.h"

#include <QLocale>

namespace {

// The eight names a layout may write, in the order Plantilla and Escrito use.
const char* const kNombres[] = {"CER_ALTA", "ELECTORES", "TOT_ELECTORES", "VOTANTES",
                                "VOT_BLA",  "VOT_NUL",   "VOT_CAN",       "VOT_VAL"};

class Totales : public ActasPrueba {
protected:
    void SetUp() override {
        ActasPrueba::SetUp();
        // VOTBLA is 0, so an empty total shows as "0". TOT_ELECTORES is derived as 1234567 + 33 =
        // 1234600.
        Sql("UPDATE JTOTCO SET CENELE = 1234567, CERTIF = 33, VOTTOT = 1000000, VOTBLA = 0, VOTNUL = 12, "
            "VOTCAN = 900000, VOTVAL = 950000");
    }
    // The common totals row for type 5; with 7 as the third argument, the last test finds none.
    Recordset Fila() { return bd().DameDatosComunes(2, 5, 1, 0, 0, QString(), QString()); }

    // Each name as a cell and as a shape, except those left out.
    LibroActaPrueba Plantilla(const QString& sinNombre = {}) {
        LibroActaPrueba libro;
        int fila = 1;
        for (const char* n : kNombres) {
            if (QString::fromLatin1(n) == sinNombre) continue;
            // A cell and a shape share one row per name, both holding "plantilla", so a written
            // value can be told apart either way.
            libro.Celda(n, fila, "plantilla").Forma(n, fila, "plantilla");
            ++fila;
        }
        return libro;
    }
    // "NAME=value" of every name written; a number in a cell shows as "#1234567".
    QString Escrito() {
        QStringList r;
        for (const char* n : kNombres) {
            // A shape counts as written once its text is no longer "plantilla".
            if (Hoja("Hoja1").ShapeNames().contains(n) && TextoForma(n) != "plantilla")
                r << QStringLiteral("%1=%2").arg(n, TextoForma(n));
            // A name left out of the template makes Range throw WorkbookError, and that name is
            // skipped.
            try {
                const QVariant v = Hoja("Hoja1").Range(n).Value();
                // Cells holding doubles are written numbers, shown as "#n". Any other changed cell
                // shows its text, empty included.
                if (v.typeId() == QMetaType::Double)
                    r << QStringLiteral("%1=#%2").arg(n).arg(v.toLongLong());
                else if (v.toString() != "plantilla")
                    r << QStringLiteral("%1=%2").arg(n, v.toString());
            } catch (const platform::WorkbookError&) {}
        }
        // Names come in kNombres order, with the shape entry before the cell entry.
        return r.join(u' ');
    }
};

TEST_F(Totales, DisposicionPorRegionYPorProclamacion) {
    // The grouped texts are the Spanish ones whatever the workstation's language.
    const QLocale previo;
    // An English default locale would group digits with commas; the expected texts use dots.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Restores the previous locale when the test leaves, including an early return from
    // ASSERT_TRUE.
    struct Restaurar {
        QLocale l;
        ~Restaurar() { QLocale::setDefault(l); }
    } restaurar{previo};
    struct Caso {
        const char* nombre;
        int comunidad;
        const char* libro;
        const char* esperado;
    };
    // Region 1 writes numbers into cells and no VOT_CAN or VOT_VAL. Region 9 writes grouped text
    // and no total. Proclamations put the total 1.234.600 in ELECTORES, leave out CER_ALTA and add
    // VOT_CAN and VOT_VAL. A file named with PROCLAMACION in capitals still gets the scrutiny
    // layout.
    const Caso casos[] = {
        {"región 1: números en celdas", 1, "01-4-ActaEscrutinioJunta-AUT.xlsx",
         "CER_ALTA=#33 ELECTORES=#1234567 TOT_ELECTORES=#1234600 VOTANTES=#1000000 VOT_BLA=#0 VOT_NUL=#12"},
        {"región 9: textos, sin total de electores", 9, "09-4-ActaEscrutinioJunta-BIL-AUT.xlsx",
         "CER_ALTA=33 ELECTORES=1.234.567 VOTANTES=1.000.000 VOT_BLA=0 VOT_NUL=12"},
        {"región 14: textos con total de electores", 14, "14-4-ActaEscrutinioJunta-BIL-AUT.xlsx",
         "CER_ALTA=33 ELECTORES=1.234.567 TOT_ELECTORES=1.234.600 VOTANTES=1.000.000 VOT_BLA=0 VOT_NUL=12"},
        {"proclamación en la región 9", 9, "09-7-ActaProclamacionJunta-BIL-AUT.xlsx",
         "ELECTORES=1.234.600 VOTANTES=1.000.000 VOT_BLA=0 VOT_NUL=12 VOT_CAN=900.000 VOT_VAL=950.000"},
        {"proclamación en la región 14", 14, "14-7-ActaProclamacionJunta-BIL-AUT.xlsx",
         "ELECTORES=1.234.600 VOTANTES=1.000.000 VOT_BLA=0 VOT_NUL=12 VOT_CAN=900.000 VOT_VAL=950.000"},
        {"proclamación en la región 1", 1, "01-7-ActaProclamacionJunta-AUT.xlsx",
         "ELECTORES=1.234.600 VOTANTES=1.000.000 VOT_BLA=0 VOT_NUL=12 VOT_CAN=900.000 VOT_VAL=950.000"},
        {"la palabra con otras mayúsculas no cuenta", 1, "01-PROCLAMACION.xlsx",
         "CER_ALTA=#33 ELECTORES=#1234567 TOT_ELECTORES=#1234600 VOTANTES=#1000000 VOT_BLA=#0 VOT_NUL=#12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd().Comunidad = c.comunidad;
        Libro(Plantilla(), c.libro);
        platform::Worksheet* hoja = &Hoja("Hoja1");
        Recordset fila = Fila();
        ASSERT_TRUE(fila);
        relleno->RellenarTotales(hoja, fila);
        EXPECT_EQ(Escrito(), c.esperado);
        EXPECT_FALSE(fila);  // released once written
    }
}

TEST_F(Totales, SeDetienenEnElPrimerNombreQueFalla) {
    struct Caso {
        const char* nombre;
        int comunidad;
        const char* sinNombre;
        const char* nula;
        const char* esperado;
    };
    // The filler stops at a missing name. A null total also stops it when the target is a shape,
    // but when the target is a cell it empties that cell and goes on.
    const Caso casos[] = {
        {"plantilla de cifras sin total de electores", 1, "TOT_ELECTORES", nullptr, "CER_ALTA=#33 ELECTORES=#1234567"},
        {"cifra nula en una forma", 9, nullptr, "VOTBLA", "CER_ALTA=33 ELECTORES=1.234.567 VOTANTES=1.000.000"},
        {"cifra nula en una celda: se vacía", 1, nullptr, "VOTBLA",
         "CER_ALTA=#33 ELECTORES=#1234567 TOT_ELECTORES=#1234600 VOTANTES=#1000000 VOT_BLA= VOT_NUL=#12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd().Comunidad = c.comunidad;
        // Sets one column of the totals row to NULL for this case.
        if (c.nula) Sql(QStringLiteral("UPDATE JTOTCO SET %1 = NULL").arg(c.nula));
        Libro(Plantilla(c.sinNombre ? QString::fromLatin1(c.sinNombre) : QString()));
        platform::Worksheet* hoja = &Hoja("Hoja1");
        Recordset fila = Fila();
        relleno->RellenarTotales(hoja, fila);
        EXPECT_EQ(Escrito(), c.esperado);
        // SetUp runs once for all cases, so the null is undone before the next case.
        Sql("UPDATE JTOTCO SET VOTBLA = 0");
    }
}

TEST_F(Totales, SinFilaNoSeEscribeNada) {
    Libro(Plantilla());
    platform::Worksheet* hoja = &Hoja("Hoja1");
    // Type 5 with 7 as the third argument has no row in the test data.
    Recordset fila = bd().DameDatosComunes(2, 5, 7, 0, 0, QString(), QString());
    ASSERT_FALSE(fila);
    relleno->RellenarTotales(hoja, fila);
    EXPECT_EQ(Escrito(), "");
}

}  // namespace
