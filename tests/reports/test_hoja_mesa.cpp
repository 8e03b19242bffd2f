// The polling-station result sheet, alone and in batches, printed to PDF and read back.
#include "reports/HojasPrueba.h"

#include <QColor>

namespace {

using namespace modFuncionesInformes;

// Every sheet test starts with 48 candidatures and municipality 1 named, so header lines can be
// matched by name.
class HojaMesa : public HojasPrueba {
protected:
    void SetUp() override {
        // The base set-up is called before the data below is added.
        HojasPrueba::SetUp();
        Partidos(48);
        NombreMunicipio(1, "Alcalá del Río");
    }
};

// Row i sits at 9.2 + 0.4 × (i − 1) cm with 1000 − i votes, so row 46 lands at 27.2 cm showing
// 954. It is the last row that fits above the page number at 28.0 cm.
TEST_F(HojaMesa, CuarentaYSeisFilasLlenanUnaPagina) {
    Mesa(1, "001", "A", 46);
    modInformes::ImprimirMesa(5, 0, 1, 1, "001", "A", false);
    const QString f = Pdf();
    EXPECT_EQ(pdf::Paginas(f), 1);
    const auto palabras = pdf::Palabras(f);
    for (int i : {1, 2, 46}) {
        const double y = 9.2 + 0.4 * (i - 1);
        EXPECT_EQ(pdf::Linea(palabras, 1, y), Nombre(i) + " " + QString::number(1000 - i)) << i;
    }
    const PalabraPdf* ultima = pdf::Buscar(palabras, "46", 1);
    ASSERT_TRUE(ultima);
    EXPECT_NEAR(ultima->y1, 27.2, kMedioPunto);
    // The votes end at 18.35 cm.
    const PalabraPdf* votos = pdf::Buscar(palabras, "954", 1);
    ASSERT_TRUE(votos);
    EXPECT_NEAR(votos->x2, 18.35, kMedioPunto);
    EXPECT_EQ(pdf::Linea(palabras, 1, 28.0), Pagina(1));
    EXPECT_TRUE(mensajes().empty());
}

// A 47th row moves to the top row of page 2 (9.2 cm, 953 votes). Page 2 repeats the frame, the
// header and the line at 0.5 cm of page 1.
TEST_F(HojaMesa, LaFila47AbrePaginaConMarcoCabeceraYBanda) {
    Mesa(1, "001", "A", 47);
    modInformes::ImprimirMesa(5, 0, 1, 1, "001", "A", false);
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 2);
    const auto palabras = pdf::Palabras(f);
    EXPECT_EQ(pdf::Linea(palabras, 2, 9.2), Nombre(47) + " 953");
    EXPECT_EQ(pdf::Linea(palabras, 2, 28.0), Pagina(2));
    // Frame and header again: the heads, the municipality and the counts.
    EXPECT_EQ(pdf::Linea(palabras, 2, 3.6), Msg(65) + ": 001 Alcalá del Río");
    EXPECT_TRUE(pdf::Buscar(palabras, "1.234", 2));
    EXPECT_EQ(pdf::Linea(palabras, 2, 0.5), pdf::Linea(palabras, 1, 0.5));
    // The shading starts again with a band on the first row of the new page.
    const QImage pagina = pdf::Imagen(f, 2, 72);
    const auto punto = [&](double xCm, double yCm) {
        return pagina.pixelColor(int(xCm * pdf::kPuntosPorCentimetro), int(yCm * pdf::kPuntosPorCentimetro));
    };
    EXPECT_EQ(punto(12, 9.35), QColor(235, 235, 235));
    EXPECT_EQ(punto(12, 9.75), QColor(255, 255, 255));
}

TEST_F(HojaMesa, MarcoYCabeceraEnSusSitiosYFuentes) {
    Mesa(1, "001", "A", 2);
    ImpresoraRegistro& r = Registrar();
    modInformes::ImprimirMesa(5, 0, 1, 1, "001", "A", true);
    struct Esperado {
        QString texto;
        double x, y;  // cm; x of the text's start
        double puntos;
        bool negrita;
    };
    // The character width is turned into centimetres. The right-aligned lines start at 20 cm minus
    // their length times that width, so they end at 20 cm.
    const double ancho = r.anchoCaracter / 567;
    const QString tipo = Msg(265).toUpper();
    const QString fecha = "Miércoles, 5 de Enero de 2011 (10:07)";
    const Esperado esperados[] = {
        {tipo, 20.0 - tipo.size() * ancho, 2.0, 8, false},
        {fecha, 20.0 - fecha.size() * ancho, 2.4, 8, false},
        {Msg(147) + ":", 9.5, 3.1, 12, false},
        {"Sevilla", 12.7, 3.1, 12, true},
        {Msg(65) + ":", 9.5, 3.6, 10, false},
        {"001", 11.5, 3.6, 10, true},
        {Msg(286), 1.9, 5.3, 10, true},
        {Msg(69), 1.9, 5.9, 10, false},
        {Msg(221), 11.3, 5.9, 10, false},
        {Msg(71), 6.4, 8.5, 10, true},
        {"(1) Candidatura 01", 2.9, 9.2, 8.5, false},
        {"(2) Candidatura 02", 2.9, 9.6, 8.5, false},
    };
    for (const Esperado& e : esperados) {
        const auto* t = r.Buscar(e.texto);
        ASSERT_TRUE(t) << e.texto.toStdString();
        // Dividing by 567 turns the recorded positions into the centimetres of the table.
        EXPECT_NEAR(t->x / 567, e.x, 0.01) << e.texto.toStdString();
        EXPECT_NEAR(t->y / 567, e.y, 0.01) << e.texto.toStdString();
        // Point sizes are compared after scaling by App().nFactorEscalaY.
        EXPECT_NEAR(t->puntos, e.puntos * App().nFactorEscalaY, 1e-4) << e.texto.toStdString();
        EXPECT_EQ(t->negrita, e.negrita) << e.texto.toStdString();
        EXPECT_EQ(t->fuente, "Arial");
    }
    EXPECT_EQ(r.documentosTerminados, 1);
}

// A name that needs more than the two lines of its row: the second ends in "…" within its cell.
TEST_F(HojaMesa, UnNombreDeMasDeDosLineasAcabaEnPuntos) {
    Mesa(1, "001", "A", 2);
    Sql("UPDATE JPARTI SET NOMBRE = 'AGRUPACION DE ELECTORES POR LA COMARCA DEL ALJARAFE Y LA VEGA DEL GUADALQUIVIR'"
        " WHERE CODPAR = 1");
    ImpresoraRegistro& r = Registrar();
    r.anchoCaracter = 567.0 / 2;  // 14 cm hold 28 characters
    modInformes::ImprimirMesa(5, 0, 1, 1, "001", "A", false);
    // The first line keeps its trailing space because it breaks after a whole word.
    const auto* primera = r.Buscar("AGRUPACION DE ELECTORES POR ");
    ASSERT_TRUE(primera);
    EXPECT_NEAR(primera->y / 567, 9.2, 0.01);
    const auto* segunda = r.Empieza("LA COMARCA DEL ALJARAFE");
    ASSERT_TRUE(segunda);
    // The rest does not fit on the second line, so it is cut and ends in "…". Nothing from "VEGA"
    // on is drawn.
    EXPECT_EQ(segunda->texto, QString::fromUtf8("LA COMARCA DEL ALJARAFE Y…"));
    EXPECT_NEAR(segunda->y / 567, 9.6, 0.01);
    EXPECT_FALSE(r.Empieza("VEGA"));
    // The next candidature after the two lines.
    ASSERT_TRUE(r.Buscar(Nombre(2)));
    // The next row starts one line (0.4 cm) lower than usual because the long name used two lines.
    EXPECT_NEAR(r.Buscar(Nombre(2))->y / 567, 10.0, 0.01);
}

TEST_F(HojaMesa, SenadoConCandidatosSiglasYDosLineas) {
    // Senate printing (type 3) needs the province in JCONTR and candidate names in JCANDI.
    App().nTipEleSel = 3;
    Sql("INSERT INTO JCONTR (TIPELE, CODPRO, NOMPRO) VALUES (3, 41, 'Sevilla')");
    Mesa(1, "001", "A", 2, 3);
    Sql("INSERT INTO JCANDI (TIPELE, CODPRO, DISELE, CODMUN, CODPAR, ORDCAN, NOMBRE) VALUES"
        " (3, 41, 0, 0, 1, 0, 'ANA'), (3, 41, 0, 0, 2, 0, 'BERTA ISABEL DE LOS SANTOS')");
    ImpresoraRegistro& r = Registrar();
    r.anchoCaracter = 567.0 / 2;  // 9 cm hold 18 characters
    modInformes::ImprimirMesa(3, 0, 1, 1, "001", "A", false);
    // The labels at 11.8 cm, cut to their 5 cm (10 characters here).
    for (const char* etiqueta : {"Papeletas de Electores:", "Papeletas de Interventores"}) {
        // With a character width of half a centimetre, a 5 cm cell holds 10 characters, so each
        // label is matched by its first 10.
        const auto* t = r.Empieza(QString::fromUtf8(etiqueta).left(10));
        ASSERT_TRUE(t) << etiqueta;
        EXPECT_NEAR(t->x / 567, 11.8, 0.01);
    }
    const auto* ana = r.Buscar("ANA");
    ASSERT_TRUE(ana);
    EXPECT_NEAR(ana->y / 567, 9.2, 0.01);
    const auto* siglas = r.Buscar("P01");
    ASSERT_TRUE(siglas);
    EXPECT_NEAR(siglas->x / 567, 11.95, 0.01);
    // The long name takes two lines and the band under it is two lines high.
    const auto* segunda = r.Buscar("BERTA ISABEL DE ");
    ASSERT_TRUE(segunda);
    EXPECT_NEAR(segunda->y / 567, 9.6, 0.01);
    ASSERT_TRUE(r.Buscar("LOS SANTOS"));
    EXPECT_NEAR(r.Buscar("LOS SANTOS")->y / 567, 10.0, 0.01);
    std::vector<double> bandas;
    for (const auto& c : r.cajas)
        if (c.relleno == RGB(235, 235, 235)) bandas.push_back(c.y1 / 567);
    EXPECT_EQ(bandas.size(), 1u);  // the second candidature is not shaded
}

// Station 009/Z has no rows. One message comes out with icon 2, and the document is still closed
// as a one-page PDF carrying its page number.
TEST_F(HojaMesa, UnaMesaSinFilasAvisaYTerminaElDocumento) {
    modInformes::ImprimirMesa(5, 0, 1, 1, "009", "Z", false);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(484));
    EXPECT_EQ(mensajes()[0].linea1, Msg(485));
    EXPECT_EQ(mensajes()[0].icono, 2);
    // The frame and the names were drawn before the error, and they come out.
    const QString f = Pdf();
    EXPECT_EQ(pdf::Paginas(f), 1);
    EXPECT_EQ(pdf::Linea(pdf::Palabras(f), 1, 28.0), Pagina(1));
}

// When preparing the printer fails, only the dialog box with messages 397 and 467 appears. No
// message is logged and no PDF is written.
TEST_F(HojaMesa, SinImpresoraNoSaleNada) {
    Mesa(1, "001", "A", 2);
    impresora->fallarAlPreparar = true;
    modInformes::ImprimirMesa(5, 0, 1, 1, "001", "A", false);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0], std::make_pair(Msg(397), Msg(467)));
    EXPECT_TRUE(mensajes().empty());
    EXPECT_TRUE(pdf::Ficheros(carpeta).isEmpty());
}

// The printer passes the first 2 outputs and then refuses the next 2. This shows up as the missing
// page-number line (28.0 cm) and the missing municipality line (3.6 cm), while every row is still
// printed.
TEST_F(HojaMesa, UnErrorDeImpresoraSeSaltaYLaHojaSigue) {
    Mesa(1, "001", "A", 3);
    impresora->fallarDesdePagina = 1;
    impresora->saltar = 2;  // the set-up's two outputs
    impresora->veces = 2;   // then the frame's first output, and the header's
    modInformes::ImprimirMesa(5, 0, 1, 1, "001", "A", false);
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(impresora->fallos, 2);
    const auto palabras = pdf::Palabras(Pdf());
    // Each refused step lost the rest of itself; the rows that followed are all there.
    EXPECT_TRUE(pdf::Linea(palabras, 1, 28.0).isEmpty());
    EXPECT_TRUE(pdf::Linea(palabras, 1, 3.6).isEmpty());
    EXPECT_EQ(pdf::Linea(palabras, 1, 9.2), Nombre(1) + " 999");
    EXPECT_EQ(pdf::Linea(palabras, 1, 10.0), Nombre(3) + " 997");
}

// With Comunidad 4 and an image folder, a 47-row sheet has two pages. Each page gets the logo at
// 0.3 cm × 0.3 cm, sized 4.2 × 2.1 cm, scaled by the application factors.
TEST_F(HojaMesa, EnBalearesElLogoEnCadaPagina) {
    bd->Comunidad = 4;
    App().sRutaImagenes = CarpetaAplicacionConstruida() + "Img/";
    Mesa(1, "001", "A", 47);
    ImpresoraRegistro& r = Registrar();
    modInformes::ImprimirMesa(5, 0, 1, 1, "001", "A", false);
    EXPECT_TRUE(mensajes().empty());
    ASSERT_EQ(r.imagenes.size(), 2u);
    for (int p = 0; p < 2; ++p) {
        const auto& i = r.imagenes[size_t(p)];
        EXPECT_EQ(i.pagina, p + 1);
        const double fx = App().nFactorEscalaX, fy = App().nFactorEscalaY;
        EXPECT_NEAR(i.x, 0.3 * 567 * fx, 0.01);
        EXPECT_NEAR(i.y, 0.3 * 567 * fy, 0.01);
        EXPECT_NEAR(i.ancho, 4.2 * 567 * fx, 0.01);
        EXPECT_NEAR(i.alto, 2.1 * 567 * fy, 0.01);
    }
}

// With Comunidad 4 but no image folder set, a message is raised and the one-page PDF is still
// produced.
TEST_F(HojaMesa, EnBalearesSinLogoAvisaYElPdfSeAbre) {
    bd->Comunidad = 4;
    Mesa(1, "001", "A", 2);
    modInformes::ImprimirMesa(5, 0, 1, 1, "001", "A", false);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(484));
    EXPECT_EQ(mensajes()[0].linea1, Msg(485));
    EXPECT_EQ(pdf::Paginas(Pdf()), 1);
}

// Municipalities 1 and 2 each get stations A and B, with B created with "M". Municipalities 3 and
// 4 are listed in JMUNCO but have no stations. All four codes and names are passed to the batch.
class LoteMesas : public HojaMesa {
protected:
    void SetUp() override {
        HojaMesa::SetUp();
        NombreMunicipio(2, "Bormujos");
        for (int m : {1, 2}) {
            Mesa(m, "001", "A", 3);
            Mesa(m, "001", "B", 3, 5, "M");
            Sql("INSERT INTO JMUNCO (TIPELE, CODPRO, CODMUN, DISELE) VALUES (5, 41, ?, 0)", {m});
        }
        for (int m : {3, 4}) Sql("INSERT INTO JMUNCO (TIPELE, CODPRO, CODMUN, DISELE) VALUES (5, 41, ?, 0)", {m});
        municipios.clear();
        nombres.clear();
        for (int m : {1, 2, 3, 4}) {
            municipios.push_back(m);
            nombres.push_back(QStringLiteral("Municipio %1").arg(m));
        }
    }
    void Imprimir(bool filtro = false) {
        // The filter flag, the two lists, empty strings for the four text parameters and false.
        ImprimirResultadosPorMesas(filtro, municipios, nombres, "", "", "", "", false);
    }
    Lista1<int> municipios;
    Lista1<QString> nombres;
};

// Each station takes one page and each municipality numbers its pages from 1. The progress bar
// moves 25 per municipality, including the two with nothing to print.
TEST_F(LoteMesas, CadaMunicipioNumeraSusPaginasYLaBarraAvanza) {
    Imprimir();
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 4);  // no blank page after the last station
    const auto palabras = pdf::Palabras(f);
    const int numeros[] = {1, 2, 1, 2};
    const char* const mesas[] = {"A", "B", "A", "B"};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(pdf::Linea(palabras, p, 28.0), Pagina(numeros[p - 1])) << p;
        EXPECT_TRUE(pdf::Linea(palabras, p, 4.1).endsWith(QLatin1String(mesas[p - 1]))) << p;
    }
    EXPECT_TRUE(pdf::Linea(palabras, 3, 3.6).endsWith("Bormujos"));
    EXPECT_EQ(ventana->titulo, "Resultados por Mesas");
    EXPECT_EQ(ventana->barras, std::vector<int>({25, 50, 75, 100}));
    EXPECT_EQ(ventana->pasos, QStringList({"Municipio 1", "Municipio 2", "Municipio 3", "Municipio 4"}));
    EXPECT_EQ(ventana->elementos, QStringList({"", "", "", ""}));
    EXPECT_TRUE(mensajes().empty());
}

// With the filter, only station B of each municipality, the one created with "M", is printed. That
// gives two pages, each numbered 1.
TEST_F(LoteMesas, ElFiltroSoloImprimeLasModificadas) {
    Imprimir(true);
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 2);
    const auto palabras = pdf::Palabras(f);
    EXPECT_EQ(pdf::Linea(palabras, 1, 28.0), Pagina(1));
    EXPECT_EQ(pdf::Linea(palabras, 2, 28.0), Pagina(1));
    EXPECT_TRUE(pdf::Linea(palabras, 2, 4.1).endsWith("B"));
}

// A printer failure from page 3 ends the batch with no message or dialog. Two pages remain and the
// bar stops at 50.
TEST_F(LoteMesas, UnErrorDeImpresoraParaElLoteSinAviso) {
    impresora->fallarDesdePagina = 3;
    Imprimir();
    EXPECT_TRUE(mensajes().empty());
    EXPECT_TRUE(cajas.empty());
    const QString f = Pdf();
    EXPECT_EQ(pdf::Paginas(f), 2);
    // The batch stopped at the second municipality.
    EXPECT_EQ(ventana->barras, std::vector<int>({25, 50}));
}

// Without a printer the batch shows one dialog box, never moves the bar and writes no file.
TEST_F(LoteMesas, SinImpresoraElLoteNoEmpieza) {
    impresora->fallarAlPreparar = true;
    Imprimir();
    EXPECT_EQ(cajas.size(), 1u);
    EXPECT_TRUE(ventana->barras.empty());
    EXPECT_TRUE(pdf::Ficheros(carpeta).isEmpty());
}

}  // namespace
