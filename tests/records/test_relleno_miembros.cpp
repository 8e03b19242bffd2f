// Member lists: representatives, agents and observers into their numbered shapes.
#include "ActasPrueba.h"

namespace {

class Miembros : public ActasPrueba {
protected:
    // Every shape of the three lists, each holding its template text.
    LibroActaPrueba Plantilla(const QString& sinForma = {}) {
        LibroActaPrueba libro;
        int fila = 1;
        // Six, seven and twelve shapes, each list numbered from 1.
        const std::pair<const char*, int> listas[] = {{"REPRESENTANTE", 6}, {"APODERADO", 7}, {"INTERVENTOR", 12}};
        for (const auto& [raiz, n] : listas)
            for (int i = 1; i <= n; ++i) {
                const QString nombre = QString::fromLatin1(raiz) + QString::number(i);
                // The shape left out is skipped without taking a row, so the remaining shapes stay
                // on consecutive rows.
                if (nombre != sinForma) libro.Forma(nombre, fila++, "antiguo");
            }
        return libro;
    }
};

TEST_F(Miembros, NombreConTratamientoYMarcaDeLaRegion) {
    struct Caso {
        const char* nombre;
        int comunidad;
        const char* tratamiento;
        const char* caja;
        const char* esperado;
    };
    const Caso casos[] = {
        {"blancos del nombre conservados", 1, "D. ", " Ana ", "D.  Ana "},
        {"caja en blanco: forma vacía", 1, "D. ", "   ", ""},
        {"caja vacía: forma vacía", 1, "D. ", "", ""},
        {"región 14 añade J/A", 14, "D. ", "Ana", "D. Ana J/A"},
        {"región 14 no lo añade a una forma vacía", 14, "D. ", " ", ""},
        {"tratamiento vacío: un blanco delante", 1, " ", "Ana", " Ana"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd().Comunidad = c.comunidad;
        // This prefix goes before the box text unchanged, blanks included.
        relleno->sTratamiento = c.tratamiento;
        for (auto caja : {CajaActa::Representante, CajaActa::Apoderado, CajaActa::Interventores})
            pantalla.Poner(caja, c.caja, 2);
        Libro(Plantilla());
        platform::Worksheet* hoja = &Hoja("Hoja1");
        relleno->RellenarRepresentantes(hoja);
        relleno->RellenarApoderados(hoja);
        relleno->RellenarInterventores(hoja);
        // A box holding only blanks empties the shape, and region 14 adds " J/A" only after a
        // non-empty name.
        for (const char* forma : {"REPRESENTANTE3", "APODERADO3", "INTERVENTOR3"})
            EXPECT_EQ(TextoForma(forma), c.esperado) << forma;
        // Every shape of a list is written, the empty boxes' too.
        EXPECT_EQ(TextoForma("APODERADO7"), "");
    }
}

TEST_F(Miembros, CadaCajaASuFormaYLasQueFaltanSeSaltan) {
    // Index i of each box goes to the shape numbered i + 1.
    for (int i = 0; i < 12; ++i) {
        pantalla.Poner(CajaActa::Representante, QStringLiteral("R%1").arg(i), i);
        pantalla.Poner(CajaActa::Apoderado, QStringLiteral("A%1").arg(i), i);
        pantalla.Poner(CajaActa::Interventores, QStringLiteral("I%1").arg(i), i);
    }
    Libro(Plantilla("REPRESENTANTE3"));
    platform::Worksheet* hoja = &Hoja("Hoja1");
    relleno->RellenarRepresentantes(hoja);
    relleno->RellenarApoderados(hoja);
    relleno->RellenarInterventores(hoja);
    // REPRESENTANTE3 is missing, yet REPRESENTANTE4 still gets R3: a missing shape is skipped
    // without stopping the list.
    const std::pair<const char*, const char*> esperadas[] = {{"REPRESENTANTE1", "D. R0"}, {"REPRESENTANTE4", "D. R3"},
                                                             {"REPRESENTANTE6", "D. R5"}, {"APODERADO7", "D. A6"},
                                                             {"INTERVENTOR1", "D. I0"},   {"INTERVENTOR7", "D. I6"},
                                                             {"INTERVENTOR10", "D. I9"},  {"INTERVENTOR12", "D. I11"}};
    for (const auto& [forma, texto] : esperadas) EXPECT_EQ(TextoForma(forma), texto) << forma;
}

TEST_F(Miembros, RepresentantesYApoderadosVanAHoja1YLosInterventoresALaHojaDada) {
    pantalla.Poner(CajaActa::Representante, "Rosa");
    pantalla.Poner(CajaActa::Apoderado, "Luis");
    pantalla.Poner(CajaActa::Interventores, "Eva");
    Libro(Plantilla());

    // All the shapes are on "Hoja1"; "Hoja2" has none.
    platform::Worksheet* hoja = &Hoja("Hoja2");
    relleno->RellenarInterventores(hoja);
    EXPECT_EQ(hoja, &Hoja("Hoja2"));
    EXPECT_EQ(TextoForma("INTERVENTOR1"), "antiguo");  // its shapes are not on that sheet

    relleno->RellenarRepresentantes(hoja);
    // Representatives switch the pointer to "Hoja1" whatever sheet was given, and so do the agents
    // below.
    EXPECT_EQ(hoja, &Hoja("Hoja1"));
    EXPECT_EQ(TextoForma("REPRESENTANTE1"), "D. Rosa");

    hoja = &Hoja("Hoja3");
    relleno->RellenarApoderados(hoja);
    EXPECT_EQ(hoja, &Hoja("Hoja1"));
    EXPECT_EQ(TextoForma("APODERADO1"), "D. Luis");
}

}  // namespace
