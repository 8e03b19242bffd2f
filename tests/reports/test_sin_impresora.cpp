// A printer that cannot be set up: the reports that print many pages give nothing at all,
// not even into the folder of the last document.
#include "reports/HojasPrueba.h"

#include <QFile>

#include <functional>

namespace {

// Fixture on the printing test sheets with one municipality, Camas (code 1), so every multi-page
// report below has exactly one code and one name to print.
class SinImpresora : public HojasPrueba {
protected:
    // SetUp builds the board before any report runs; the ASSERT on RepestaDHont stops the test in
    // SetUp if the D'Hondt count fails, so the quotient reports never run on uncounted data.
    void SetUp() override {
        HojasPrueba::SetUp();
        Partidos(3);
        NombreMunicipio(1, "Camas");
        Mesa(1, "001", "A", 3, 5, "M");
        Municipio(1, 3);
        Sql("UPDATE JCONTR SET POREXC = 3");
        Total(1, 3, {}, 5, kProvincia, 5);
        ASSERT_TRUE(bd->RepestaDHont(5, 1));
        codigos.push_back(1);
        nombres.push_back("Camas");
    }
    // codigos and nombres are parallel lists handed to the multi-page reports: entry k of one is
    // paired with entry k of the other.
    Lista1<int> codigos;
    Lista1<QString> nombres;
};

TEST_F(SinImpresora, NingunInformeSaleTrasUnaPreparacionFallida) {
    // bPagina is passed by reference to both station listings and is shared by every case.
    bool bPagina = false;
    struct Caso {
        const char* nombre;
        std::function<void()> imprimir;
    };
    const Caso casos[] = {
        {"control", [&] { modInformes::ImprimirInformeControl(0, 5, 1, codigos, nombres); }},
        {"listado de mesas",
         [&] { modInformes::ImprimirListadoMesas(codigos, nombres, bPagina, 1, true, false, true); }},
        {"listado de mesas por fecha",
         [&] {
             modInformes::ImprimirListadoMesasPorFecha(codigos, nombres, "01/01/2011", "31/12/2011", "00:00", "23:59",
                                                       bPagina, 1, true, false, true);
         }},
        {"listado de municipios", [&] { modInformes::ImprimirListadoMunicipios(codigos, nombres, 1, false, true); }},
        {"cocientes", [] { modInformes::ImprimirCocientes(5, 0, 1); }},
        {"tabla de cocientes", [] { modInformes::ImprimirCocientesPartidos(5, 0, 1); }},
    };
    // Each report runs twice: first with preparation succeeding, to prove it makes one PDF in
    // carpeta; then with preparation failing, when no file may appear, exactly one box (Msg(397),
    // Msg(467)) must show and mensajes() must stay empty.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Printed once, the printer knows a folder for its documents.
        impresora->fallarAlPreparar = false;
        c.imprimir();
        ASSERT_EQ(pdf::Ficheros(carpeta).size(), 1);
        // The first run's PDF and boxes are cleared so the second run's counts start from zero.
        QFile::remove(Pdf());
        cajas.clear();

        impresora->fallarAlPreparar = true;
        c.imprimir();
        EXPECT_TRUE(pdf::Ficheros(carpeta).isEmpty());
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_EQ(cajas[0], std::make_pair(Msg(397), Msg(467)));
        EXPECT_TRUE(mensajes().empty());
    }
}

}  // namespace
