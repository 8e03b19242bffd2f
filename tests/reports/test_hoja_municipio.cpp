// The municipality result sheet, alone and in one document for several municipalities.
#include "reports/HojasPrueba.h"

namespace {

using namespace modFuncionesInformes;

// Four municipality names are set. The batch below prints only codes 1 to 3, and code 4 is left
// for the test of a missing row.
class HojaMunicipio : public HojasPrueba {
protected:
    void SetUp() override {
        HojasPrueba::SetUp();
        Partidos(50);
        const char* const nombres[] = {"Aznalcázar", "Bormujos", "Cantillana", "Dos Hermanas"};
        for (int m = 1; m <= 4; ++m) NombreMunicipio(m, QString::fromUtf8(nombres[m - 1]));
    }
    void Lote() {
        Lista1<int> codigos;
        Lista1<QString> textos;
        for (int m : {1, 2, 3}) {
            codigos.push_back(m);
            textos.push_back(QStringLiteral("00%1 Municipio").arg(m));
        }
        // All three sheets go into one document, one step of the progress bar each.
        ImprimirResultadosMunicipios(false, codigos, textos);
    }
};

TEST_F(HojaMunicipio, UnLoteNumeraSusPaginasDeCorrido) {
    Municipio(1, 3);
    Municipio(2, 46);  // 45 rows on its first page, one on its second
    Municipio(3, 3);
    Lote();
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 4);
    const auto palabras = pdf::Palabras(f);
    const char* const municipios[] = {"Aznalcázar", "Bormujos", "Bormujos", "Cantillana"};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(pdf::Linea(palabras, p, 28.0), Pagina(p));
        EXPECT_TRUE(pdf::Linea(palabras, p, 3.6).endsWith(QString::fromUtf8(municipios[p - 1]))) << p;
    }
    EXPECT_TRUE(pdf::Linea(palabras, 2, 9.2 + 0.41 * 44).startsWith(Nombre(45)));
    EXPECT_TRUE(pdf::Linea(palabras, 3, 9.2).startsWith(Nombre(46)));
    EXPECT_EQ(ventana->titulo, Msg(288));
    EXPECT_EQ(ventana->barras, std::vector<int>({33, 67, 100}));
    EXPECT_TRUE(mensajes().empty());

    // A single sheet afterwards starts again at page 1.
    QFile::remove(f);
    EXPECT_TRUE(modInformes::ImprimirMunicipio(5, 0, 3, true, true, false));
    EXPECT_EQ(pdf::Linea(pdf::Palabras(Pdf()), 1, 28.0), Pagina(1));
}

// One refused output from page 2 still lets the second sheet finish, but the batch then stops.
// Cantillana is never printed and the bar ends at 67.
TEST_F(HojaMunicipio, UnErrorDeImpresoraCompletaLaHojaYParaElLote) {
    Municipio(1, 3);
    Municipio(2, 3);
    Municipio(3, 3);
    impresora->fallarDesdePagina = 2;
    impresora->veces = 1;
    Lote();
    EXPECT_TRUE(mensajes().empty());
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 2);
    const auto palabras = pdf::Palabras(f);
    // The second sheet went on after the refused step; the third was not printed.
    EXPECT_TRUE(pdf::Linea(palabras, 2, 3.6).endsWith("Bormujos"));
    EXPECT_TRUE(pdf::Linea(palabras, 2, 9.2).startsWith(Nombre(1)));
    EXPECT_FALSE(pdf::Buscar(palabras, "Cantillana"));
    EXPECT_EQ(ventana->barras, std::vector<int>({33, 67}));
}

// 45 rows fill page 1, the last at 27.24 cm. Page 2 carries only the frame, the header with its
// 2.000 figure and the page number, with no row at 9.2 cm.
TEST_F(HojaMunicipio, CuarentaYCincoFilasDejanUnaPaginaConMarcoYCabecera) {
    Municipio(1, 45);
    EXPECT_TRUE(modInformes::ImprimirMunicipio(5, 0, 1, true, true, false));
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 2);
    const auto palabras = pdf::Palabras(f);
    EXPECT_TRUE(pdf::Linea(palabras, 1, 27.24).startsWith(Nombre(45)));
    EXPECT_EQ(pdf::Linea(palabras, 2, 28.0), Pagina(2));
    EXPECT_TRUE(pdf::Buscar(palabras, "2.000", 2));
    EXPECT_TRUE(pdf::Linea(palabras, 2, 9.2).isEmpty());
}

// With the third argument of Municipio set, a seats column ("Conc.") is added. The votes then end
// at 16.5 cm, the percentages at 17.9 cm and the seats at 19.5 cm.
TEST_F(HojaMunicipio, ConConcejalesLaColumnaDeEscanos) {
    Municipio(1, 3, 13);
    EXPECT_TRUE(modInformes::ImprimirMunicipio(5, 0, 1, true, true, false));
    const auto palabras = pdf::Palabras(Pdf());
    EXPECT_EQ(pdf::Linea(palabras, 1, 8.5), Msg(71) + " " + Msg(74) + " % Conc.");
    EXPECT_EQ(pdf::Linea(palabras, 1, 9.2), Nombre(1) + " 999 0,00 2");
    EXPECT_EQ(pdf::Linea(palabras, 1, 9.61), Nombre(2) + " 998 12,50 1");
    EXPECT_EQ(pdf::Linea(palabras, 1, 10.02), Nombre(3) + " 997 12,50");
    EXPECT_NEAR(pdf::Buscar(palabras, "999", 1)->x2, 16.5, kMedioPunto);
    EXPECT_NEAR(pdf::Buscar(palabras, "0,00", 1)->x2, 17.9, kMedioPunto);
    EXPECT_NEAR(pdf::Buscar(palabras, "Conc.", 1)->x2, 19.5, kMedioPunto);
    // The header: figures and percentages with their sign.
    EXPECT_EQ(pdf::Linea(palabras, 1, 5.9), Msg(69) + " 2.000 " + Msg(80) + " 20 1,33%");
    EXPECT_EQ(pdf::Linea(palabras, 1, 6.9), Msg(77) + " 1.500 75,00% " + Msg(132) + " 1.480");
}

// Without seats, votes and percentages move 1 cm to the right (17.5 and 19.5 cm). With the last
// argument true, each row starts with its "(1) " number.
TEST_F(HojaMunicipio, SinConcejalesLasCifrasSeCorrenUnCentimetro) {
    Municipio(1, 2);
    EXPECT_TRUE(modInformes::ImprimirMunicipio(5, 0, 1, true, true, true));
    const auto palabras = pdf::Palabras(Pdf());
    EXPECT_EQ(pdf::Linea(palabras, 1, 9.2), "(1) " + Nombre(1) + " 999 0,00");
    EXPECT_NEAR(pdf::Buscar(palabras, "999", 1)->x2, 17.5, kMedioPunto);
    EXPECT_NEAR(pdf::Buscar(palabras, "0,00", 1)->x2, 19.5, kMedioPunto);
    EXPECT_FALSE(pdf::Buscar(palabras, "Conc."));
}

TEST_F(HojaMunicipio, CandidatosPorNombreEnElSenadoYEnLasListasAbiertas) {
    struct Caso {
        const char* nombre;
        int tipele;
        const char* ind250;
        bool candidatos;
        const char* valida;
    };
    // IND250 "S" turns a municipal election into an open list that prints candidate names, like
    // the Senate. Only the Senate uses its own "Papeletas Válidas" label.
    const Caso casos[] = {
        {"senado", 3, "N", true, "Papeletas Válidas"},
        {"municipales, lista abierta", 4, "S", true, nullptr},
        {"municipales", 4, "N", false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The tables are emptied for each case so the rows of the previous election type do not
        // mix in.
        Sql("DELETE FROM JMUNCO");
        Sql("DELETE FROM JMUNPA");
        Sql("DELETE FROM JCANDI");
        Sql("UPDATE JNOMMU SET IND250 = ? WHERE CODMUN = 1", {c.ind250});
        Municipio(1, 2, 0, c.tipele);
        Sql("INSERT INTO JCANDI (TIPELE, CODPRO, DISELE, CODMUN, CODPAR, ORDCAN, NOMBRE) VALUES"
            " (?, 41, 0, 1, 1, 0, 'ANA'), (?, 41, 0, 1, 2, 0, 'BEA')",
            {c.tipele, c.tipele});
        ImpresoraRegistro& r = Registrar();
        EXPECT_TRUE(modInformes::ImprimirMunicipio(c.tipele, 0, 1, true, true, false));
        EXPECT_EQ(bool(r.Buscar("ANA")), c.candidatos);
        EXPECT_EQ(bool(r.Buscar("Candidato")), c.candidatos);
        EXPECT_EQ(bool(r.Buscar(Msg(71))), !c.candidatos);
        if (c.candidatos) {
            EXPECT_NEAR(r.Buscar("ANA")->x / 567, 2.4, 0.01);
            ASSERT_TRUE(r.Buscar("P01"));
            EXPECT_NEAR(r.Buscar("P01")->x / 567, 11.15, 0.01);
            EXPECT_NEAR(r.Buscar("Siglas")->x / 567, 11.1, 0.01);
        } else {
            EXPECT_TRUE(r.Buscar(Nombre(1)));
        }
        // The labels: the Senate's own, the others those of the messages.
        EXPECT_EQ(bool(r.Buscar("Papeletas Válidas")), c.valida != nullptr);
        EXPECT_EQ(bool(r.Buscar(Msg(132))), c.valida == nullptr);
        EXPECT_TRUE(mensajes().empty());
    }
}

// Municipality 4 has a name but no row. The sheet still prints its name and the column heading,
// raises one message and finishes the document.
TEST_F(HojaMunicipio, SinFilaDelMunicipioAvisaYTerminaElDocumento) {
    EXPECT_TRUE(modInformes::ImprimirMunicipio(5, 0, 4, true, true, false));
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(484));
    const auto palabras = pdf::Palabras(Pdf());
    EXPECT_TRUE(pdf::Linea(palabras, 1, 3.6).endsWith("Dos Hermanas"));
    EXPECT_FALSE(pdf::Buscar(palabras, Msg(71)) == nullptr);
}

// A failed printer set-up makes ImprimirMunicipio return false after one dialog box, with no file
// written.
TEST_F(HojaMunicipio, SinImpresoraLaPrimeraHojaDevuelveFalso) {
    Municipio(1, 2);
    impresora->fallarAlPreparar = true;
    EXPECT_FALSE(modInformes::ImprimirMunicipio(5, 0, 1, true, true, false));
    EXPECT_EQ(cajas.size(), 1u);
    EXPECT_TRUE(pdf::Ficheros(carpeta).isEmpty());
}

}  // namespace
