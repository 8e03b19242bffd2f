// The four control reports over the polling stations of a list of municipalities.
#include "reports/ListadosPrueba.h"

#include <map>

namespace {

using listados_prueba::kCm;

// Each case writes one municipality's stations into JMESCO (province 41, election kind 5, district
// 1, constituency 0) and prints one of the four report kinds. Filas then reads the rows back from
// the recording printer.
class InformeControl : public HojasPrueba {
protected:
    // The two JERROR rows share error code 5, one per language code. Case 1 expects "5 - Censo",
    // so the short text of language 1 is taken with its surrounding spaces dropped.
    void SetUp() override {
        HojasPrueba::SetUp();
        NombreMunicipio(1, QString::fromUtf8("Aznalcázar"));
        NombreMunicipio(5, "Camas");
        Sql("INSERT INTO JERROR (CODIDI, CODERR, TEXCOR, TEXLAR) VALUES (1, 5, ' Censo ', 'Censo excedido'),"
            " (2, 5, 'Cens', 'Cens excedit')");
    }
    // The defaults give a blank state, no error, and a date and time that only kind 2 shows.
    void Estacion(int codmun, const QString& sec, const QString& mes, const QString& estado = " ", int coderr = 0,
                  const QString& dia = "05/01/2011", const QString& hora = "10:00") {
        Sql("INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, ESTADO, CODERR, ACTDIA,"
            " ACTHOR) VALUES (5, 41, ?, 1, ?, ?, 0, ?, ?, ?, ?)",
            {codmun, sec, mes, estado, coderr, dia, hora});
    }
    // The names come from the database, so SetUp's NombreMunicipio calls decide what the report
    // prints. The arguments 5 and 0 after nTipo are passed unchanged.
    void Imprimir(int nTipo, std::initializer_list<int> codigos) {
        Lista1<int> c;
        Lista1<QString> n;
        for (int m : codigos) {
            c.push_back(m);
            n.push_back(bd->DameNombreMunicipio(m));
        }
        modInformes::ImprimirInformeControl(nTipo, 5, 0, c, n);
    }
    // The rows of the last document: the texts right of the municipality's cell, joined.
    static std::vector<QString> Filas(const ImpresoraRegistro& r) {
        // The key is (page, rounded y), so texts on one line gather together and the map yields
        // rows in reading order. Only the last document's texts count. The band 5.7–27.9 cm keeps
        // the page header and footer out, and x > 9.9 cm drops the municipality's own cell.
        std::map<std::pair<int, long>, std::vector<const ImpresoraRegistro::Texto*>> filas;
        for (const auto& t : r.textos)
            if (t.documento == r.documentos && t.y / kCm > 5.7 && t.y / kCm < 27.9 && t.x / kCm > 9.9)
                filas[{t.pagina, std::lround(t.y)}].push_back(&t);
        std::vector<QString> r2;
        for (auto& [clave, textos] : filas) {
            // The texts are sorted by x so each row joins left to right, whatever the order they
            // were drawn in.
            std::sort(textos.begin(), textos.end(), [](auto* a, auto* b) { return a->x < b->x; });
            QStringList l;
            for (auto* t : textos) l << t->texto;
            r2.push_back(l.join(' '));
        }
        return r2;
    }
};

// Kind 0 lists every station. Kind 1 lists the one with an error code (002 B, code 5). Kind 2
// lists those with a non-blank state, each with its date as dd-mm-yy and its time. Kind 3 lists
// the two with a blank state.
TEST_F(InformeControl, CadaClaseListaSusMesas) {
    Estacion(1, "001", "A");
    Estacion(1, "001", "B", "M", 0, "22/05/2011", "21:35");
    Estacion(1, "002", "A", "B", 0, "23/05/2011", "09:05");
    Estacion(1, "002", "B", " ", 5);
    struct Caso {
        int nTipo;
        std::vector<QString> filas;
        QString cabeza;
    };
    const Caso casos[] = {
        {0, {"1 001 A", "1 001 B", "1 002 A", "1 002 B"}, QString()},
        {1, {"1 002 B 5 - Censo"}, Msg(223)},
        {2, {"1 001 B M - 22-05-11 21:35", "1 002 A B - 23-05-11 09:05"}, Msg(81)},
        {3, {"1 001 A", "1 002 B"}, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nTipo);
        // The steps are cleared because each Imprimir appends one step per municipality, and the
        // check below expects exactly one.
        ventana->pasos.clear();
        ImpresoraRegistro& r = Registrar();
        Imprimir(c.nTipo, {1});
        EXPECT_TRUE(mensajes().empty());
        EXPECT_EQ(Filas(r), c.filas);
        // Each kind's title is message 151 + nTipo, at 3.6 cm.
        ASSERT_TRUE(r.Buscar(Msg(151 + c.nTipo)));
        EXPECT_NEAR(r.Buscar(Msg(151 + c.nTipo))->y / kCm, 3.6, 0.01);
        // The stations' columns stand 3.5 cm further left with a last column.
        const double x = c.cabeza.isEmpty() ? 13.5 : 10;
        const auto* distrito = r.Buscar(Msg(66));
        ASSERT_TRUE(distrito);
        // The label's centre is x plus half its width. It is expected 1 cm right of the column
        // start: 14.5 cm without a last column, 11 cm with one.
        EXPECT_NEAR((distrito->x + distrito->texto.size() * r.anchoCaracter / 2) / kCm, x + 1, 0.01);
        EXPECT_EQ(bool(r.Buscar(c.cabeza)), !c.cabeza.isEmpty());
        EXPECT_EQ(ventana->pasos, QStringList{QString::fromUtf8("Aznalcázar")});
    }
}

// The 45 stations are numbered 001–045 in section order. Rows step 0.5 cm from 5.8 cm, so the 44th
// lands at 5.8 + 43 × 0.5 = 27.3 cm and the 45th opens page 2.
TEST_F(InformeControl, CuarentaYCuatroFilasPorPagina) {
    for (int i = 1; i <= 45; ++i) Estacion(1, QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')), "A");
    Imprimir(0, {1});
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 2);
    const auto palabras = pdf::Palabras(f);
    const QString municipio = QString::fromUtf8("001 Aznalcázar");
    EXPECT_EQ(pdf::Linea(palabras, 1, 5.8), municipio + " 1 001 A");
    EXPECT_EQ(pdf::Linea(palabras, 1, 6.3), "1 002 A");
    EXPECT_EQ(pdf::Linea(palabras, 1, 27.3), "1 044 A");
    EXPECT_EQ(pdf::Linea(palabras, 2, 5.8), municipio + " 1 045 A");
    EXPECT_EQ(pdf::Linea(palabras, 2, 28.0), Pagina(2));
    // The column header line at 5.1 cm repeats identically on page 2.
    EXPECT_EQ(pdf::Linea(palabras, 2, 5.1), pdf::Linea(palabras, 1, 5.1));
    listados_prueba::ComprobarZonas(palabras, 21.0, {5.6, 28.0});

    // The same report is printed again through the recording printer so its boxes can be
    // inspected.
    ImpresoraRegistro& r = Registrar();
    Imprimir(0, {1});
    listados_prueba::ComprobarZonas(r, 21.0, {5.6, 28.0});
    // The band opens the second page too.
    int bandas = 0;
    for (const auto& c : r.cajas)
        if (c.pagina == 2 && c.relleno == RGB(235, 235, 235)) {
            ++bandas;
            EXPECT_NEAR(c.y1 / kCm, 5.8, 0.01);
        }
    EXPECT_EQ(bandas, 1);
}

// Municipality 1's band is at 5.8 cm and is followed by its three rows at 5.8, 6.3 and 6.8 cm.
// Camas's band therefore opens at 5.8 + 3 × 0.5 = 7.3 cm, so one band per municipality gives
// exactly two. The progress bar reports 50 and then 100, one step for each of the two
// municipalities.
TEST_F(InformeControl, UnaBandaAbreCadaMunicipio) {
    for (const char* s : {"001", "002", "003"}) {
        Estacion(1, s, "A");
        Estacion(5, s, "A");
    }
    ImpresoraRegistro& r = Registrar();
    Imprimir(0, {1, 5});
    std::vector<double> bandas;
    for (const auto& c : r.cajas)
        if (c.relleno == RGB(235, 235, 235)) {
            bandas.push_back(c.y1 / kCm);
            EXPECT_NEAR((c.y2 - c.y1) / kCm, 0.4, 0.01);
        }
    ASSERT_EQ(bandas.size(), 2u);
    EXPECT_NEAR(bandas[0], 5.8, 0.01);
    EXPECT_NEAR(bandas[1], 7.3, 0.01);
    ASSERT_TRUE(r.Buscar("005 Camas"));
    EXPECT_NEAR(r.Buscar("005 Camas")->y / kCm, 7.3, 0.01);
    EXPECT_EQ(r.paginas.back(), 1);
    EXPECT_EQ(ventana->barras, std::vector<int>({50, 100}));
}

// No station carries an error, so kind 1 prints one page with its title and frame, but no row and
// no municipality band.
TEST_F(InformeControl, SinNingunaFilaUnaPaginaConSuMarco) {
    Estacion(1, "001", "A");
    Estacion(5, "001", "A");
    Imprimir(1, {1, 5});
    const QString f = Pdf();
    EXPECT_EQ(pdf::Paginas(f), 1);
    const auto palabras = pdf::Palabras(f);
    EXPECT_EQ(pdf::Linea(palabras, 1, 3.6), Msg(152));
    EXPECT_TRUE(pdf::Linea(palabras, 1, 5.8).isEmpty());
    EXPECT_FALSE(pdf::Buscar(palabras, "Camas"));
    EXPECT_TRUE(mensajes().empty());
}

// With one constituency the label is message 147; with two it is message 144. Either way it stands
// at (9.5, 3.0) cm.
TEST_F(InformeControl, EtiquetaDeProvinciaODeCircunscripcion) {
    Estacion(1, "001", "A");
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        App().aCircunscripciones.clear();
        for (int d = 1; d <= n; ++d) App().aCircunscripciones.push_back(d);
        ImpresoraRegistro& r = Registrar();
        Imprimir(0, {1});
        const QString etiqueta = Msg(n == 1 ? 147 : 144) + ":";
        ASSERT_TRUE(r.Buscar(etiqueta));
        EXPECT_NEAR(r.Buscar(etiqueta)->x / kCm, 9.5, 0.01);
        EXPECT_NEAR(r.Buscar(etiqueta)->y / kCm, 3.0, 0.01);
    }
}

// The 45 stations of municipality 1 need a second page, which fails. Printing stops with no
// message, page 1 is kept, and the progress bar never reaches Camas's 100.
TEST_F(InformeControl, UnErrorDeImpresoraTerminaSinAviso) {
    for (int i = 1; i <= 45; ++i) Estacion(1, QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')), "A");
    Estacion(5, "001", "A");
    impresora->fallarDesdePagina = 2;
    Imprimir(0, {1, 5});
    EXPECT_TRUE(mensajes().empty());
    const QString f = Pdf();
    EXPECT_EQ(pdf::Paginas(f), 1);
    EXPECT_EQ(ventana->barras, std::vector<int>({50}));
}

}  // namespace
