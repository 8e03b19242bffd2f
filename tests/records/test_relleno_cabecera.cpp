// Record header: the meeting's values in the headings' placeholders, the format codes of the
// heading rows, the Balearic title.
#include "ActasPrueba.h"

using platform::TextStyle;

namespace {

// The six placeholders joined by "|", so a case's expected value reads as the six filled values in
// this order.
const QString kTodos = QStringLiteral("#NOMBREJUNTA#|#DIAINI#|#HORAINI#|#DIAFIN#|#HORAFIN#|#CIRCUNSCRIPCION#");
// An invalid QVariant, used where a stored field is NULL.
const QVariant kNulo;

class Cabecera : public ActasPrueba {};

// A numeric day is trimmed and padded to two digits, and any other text is returned as given.
// Hours pad both parts and drop seconds ("9:5" gives "09:05"), while minutes of 60 or text with no
// colon stay unchanged.
TEST(FormatosCabecera, DiaYHoraDeDosCifrasYLoDemasComoEsta) {
    const std::pair<const char*, const char*> dias[] = {
        {"7", "07"}, {" 7 ", "07"}, {"07", "07"}, {"31", "31"}, {"123", "123"},
        {"0", "00"}, {"", ""},      {"xx", "xx"}, {"__", "__"}, {"7a", "7a"},
    };
    for (const auto& [texto, esperado] : dias) EXPECT_EQ(RellenoActas::FormatoDia(texto), esperado) << texto;
    const std::pair<const char*, const char*> horas[] = {
        {"9:05", "09:05"},  {"09:05", "09:05"}, {"9:5", "09:05"}, {"21:30:59", "21:30"}, {" 0:00 ", "00:00"},
        {"24:00", "24:00"}, {"9:60", "9:60"},   {"9", "9"},       {"__:__", "__:__"},    {"", ""},
    };
    for (const auto& [texto, esperado] : horas) EXPECT_EQ(RellenoActas::FormatoHora(texto), esperado) << texto;
}

TEST_F(Cabecera, ValoresDeLaReunionSegunLaFilaDelActaYLasCajas) {
    struct Caso {
        const char* nombre;
        bool fila;
        QVariant provincia, hora, dia, hora2, dia2;
        const char* lugarCaja;
        const char* esperado;
    };
    const Caso casos[] = {
        // Without the row only the constituency is written, whatever the boxes hold.
        {"sin fila", false, kNulo, kNulo, kNulo, kNulo, kNulo, "Écija", "|||||Sevilla"},
        {"el lugar tecleado gana, sin recortar", true, "Carmona", "9:05", "3", "21:30", "4", " Écija ",
         " Écija |03|09:05|04|21:30|Sevilla"},
        {"lugar en blanco: el guardado", true, "Carmona", "9:05", "3", "21:30", "4", "   ",
         "Carmona|03|09:05|04|21:30|Sevilla"},
        {"lugar en blanco y nulo: la provincia", true, kNulo, "9:05", "3", "21:30", "4", "  ",
         "Sevilla|03|09:05|04|21:30|Sevilla"},
        {"lugar guardado vacío", true, "", "9:05", "3", "21:30", "4", "", "|03|09:05|04|21:30|Sevilla"},
        // A stored hour or day beats the box; a null one takes the box, formatted.
        {"nulos: las cajas", true, "Carmona", kNulo, kNulo, kNulo, kNulo, "", "Carmona|07|10:15|08|22:05|Sevilla"},
        {"textos que no son día ni hora", true, "Carmona", "25:00", "xx", "tarde", "", "",
         "Carmona|xx|25:00||tarde|Sevilla"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both tables are cleared on every case, so a previous case's meeting row or headings
        // cannot leak in.
        Sql("DELETE FROM JACTA");
        Sql("DELETE FROM JACTAEPI");
        if (c.fila) FilaActa(c.provincia, c.hora, c.dia, c.hora2, c.dia2);
        // A single heading with code "0" for button 3 writes every placeholder into CELDA.
        Epigrafe(3, "0", "CELDA", kTodos);
        pantalla.Poner(CajaActa::Provincia, c.lugarCaja);
        pantalla.Poner(CajaActa::HoraIni, "10:15");
        pantalla.Poner(CajaActa::DiaIni, "7");
        // "22:5" shows that a box value is formatted before use, since the null-fields case
        // expects "22:05".
        pantalla.Poner(CajaActa::HoraFin, "22:5");
        pantalla.Poner(CajaActa::DiaFin, "8");
        Libro(LibroActaPrueba().Celda("CELDA", 5));
        relleno->RellenarCabeceraActa(3);
        EXPECT_EQ(Valor("Hoja1", "CELDA"), c.esperado);
    }
}

// Cases chain heading rows of one button. Code 0 writes, 1 appends " / " and 2 a new line, with
// the added part in italics. 3 writes nothing, and 5 fills the cell's own placeholders. Codes 10,
// 11, 12 and 15 do the same for shapes.
TEST_F(Cabecera, CodigosDeFormatoSobreCeldasYFormas) {
    struct Fila {
        const char* codigo;
        QVariant rango;
        QVariant texto;
    };
    struct Caso {
        const char* nombre;
        std::vector<Fila> filas;
        bool forma;
        const char* destino;
        const char* esperado;  // italics between "<" and ">"
    };
    const Caso casos[] = {
        {"0 y luego 1", {{"0", "CELDA", "A"}, {"1", "CELDA", "B"}}, false, "CELDA", "A /< B>"},
        {"0 y luego 2", {{"0", "CELDA", "A"}, {"2", "CELDA", "B"}}, false, "CELDA", "A<\nB>"},
        {"1 en una celda vacía", {{"1", "VACIA", "B"}}, false, "VACIA", " /< B>"},
        {"2 sobre una celda con cursiva",
         {{"0", "CELDA", "A"}, {"1", "CELDA", "B"}, {"2", "CELDA", "C"}},
         false,
         "CELDA",
         "A / B<\nC>"},
        {"3 no escribe", {{"3", "CELDA", "X"}}, false, "CELDA", "plantilla #DIAINI#"},
        {"5 rellena la celda con su texto", {{"5", "CELDA", "otro"}}, false, "CELDA", "plantilla 03"},
        {"10 sustituye la forma", {{"10", "FORMA", "nuevo #HORAINI#"}}, true, "FORMA", "nuevo 09:05"},
        {"11 añade a la forma", {{"11", "FORMA", "B"}}, true, "FORMA", "forma #CIRCUNSCRIPCION# /< B>"},
        {"12 añade una línea a la forma", {{"12", "FORMA", "B"}}, true, "FORMA", "forma #CIRCUNSCRIPCION#\n<B>"},
        {"15 rellena la forma con su texto", {{"15", "FORMA", "otro"}}, true, "FORMA", "forma Sevilla"},
        {"un nombre que falta se salta",
         {{"0", "NOHAY", "X"}, {"5", "NOHAY", "X"}, {"1", "CELDA", "B"}},
         false,
         "CELDA",
         "plantilla #DIAINI# /< B>"},
        {"una forma que falta se salta",
         {{"15", "NOHAY", "X"}, {"11", "NOHAY", "X"}, {"10", "FORMA", "B"}},
         true,
         "FORMA",
         "B"},
        // A null field is the empty text, not the row before's.
        {"destino nulo", {{"0", "CELDA", "A"}, {"1", kNulo, "B"}}, false, "CELDA", "A"},
        {"texto nulo", {{"0", "VACIA", "X"}, {"1", "CELDA", kNulo}}, false, "CELDA", "plantilla #DIAINI# /< >"},
    };
    // One meeting row serves every case; only the headings and the workbook are rebuilt each time.
    FilaActa("Carmona", "9:05", "3", "21:30", "4");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM JACTAEPI");
        for (const Fila& f : c.filas) Epigrafe(0, f.codigo, f.rango, f.texto);
        Libro(LibroActaPrueba()
                  .Celda("CELDA", 5, "plantilla #DIAINI#")
                  .Celda("VACIA", 6)
                  .Forma("FORMA", 10, "forma #CIRCUNSCRIPCION#"));
        relleno->RellenarCabeceraActa(0);
        // The resulting text with italic runs wrapped in "<" and ">", read from a shape or from
        // the cell's row.
        const QString marcado =
            c.forma ? FormaMarcada("Hoja1", c.destino, TextStyle::Italic)
                    : CeldaMarcada("Hoja1", c.destino == QLatin1String("CELDA") ? 5 : 6, 2, TextStyle::Italic);
        EXPECT_EQ(marcado, QString::fromUtf8(c.esperado));
    }
}

// Rows for another button, region, election type or language value are ignored. The inserted
// columns show these keys in order: region, election type, button, language, then code, target and
// text.
TEST_F(Cabecera, SoloLasFilasDeLaRegionEleccionBotonYCastellano) {
    Epigrafe(3, "0", "CELDA", "sí");
    Epigrafe(4, "0", "CELDA", "otro botón");
    Sql("INSERT INTO JACTAEPI VALUES (1, 5, 3, 2, '0', 'CELDA', 'otra lengua')");
    Sql("INSERT INTO JACTAEPI VALUES (9, 5, 3, 1, '0', 'CELDA', 'otra región')");
    Sql("INSERT INTO JACTAEPI VALUES (1, 6, 3, 1, '0', 'CELDA', 'otra elección')");
    Libro(LibroActaPrueba().Celda("CELDA", 5, "plantilla"));
    relleno->RellenarCabeceraActa(3);
    EXPECT_EQ(Valor("Hoja1", "CELDA"), "sí");
}

// In region 4 the Balearic title is written into TITULAR3_BIL after the headings, so it replaces a
// heading's value and appears even when the button has no rows. Other regions keep the heading's
// text.
TEST_F(Cabecera, RegionCuatroTitulaEnBalearTrasLosEpigrafes) {
    struct Caso {
        const char* nombre;
        int comunidad;
        bool filas;
        const char* esperado;
    };
    const Caso casos[] = {
        {"región 4 con una fila para ese título", 4, true, "JUNTA ELECTORAL DE LES ILLES BALEARS"},
        {"región 4 en un botón sin filas", 4, false, "JUNTA ELECTORAL DE LES ILLES BALEARS"},
        {"otra región", 1, true, "OTRO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd().Comunidad = c.comunidad;
        Sql("DELETE FROM JACTAEPI");
        if (c.filas) Epigrafe(8, "0", "TITULAR3_BIL", "OTRO");
        Libro(LibroActaPrueba().Celda("TITULAR3_BIL", 3, "plantilla"));
        relleno->RellenarCabeceraActa(8);
        EXPECT_EQ(Valor("Hoja1", "TITULAR3_BIL"), c.esperado);
    }
    // A template without that cell is left as it is.
    Libro(LibroActaPrueba().Celda("TITULAR3", 3, "plantilla"));
    relleno->RellenarCabeceraActa(8);
    EXPECT_EQ(Valor("Hoja1", "TITULAR3"), "plantilla");
}

}  // namespace
