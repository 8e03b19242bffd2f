// The listing of municipalities: columns a page, the summary and candidature lines, and
// columns that go on in the next slot.
#include "reports/ListadosPrueba.h"
#include "shell/servicios/Formato.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>

namespace {

using listados_prueba::ComprobarZonas;
using listados_prueba::kCm;

// The fixture fills the test database with an election: candidatures in JTOTPA, municipality
// totals in JMUNCO and candidature lines in JMUNPA. It then runs the municipality listing and
// checks the texts and boxes the recording printer captured, by page, position and content.
class ListadoMunicipios : public HojasPrueba {
protected:
    // The largest candidature count used below is 60, the same number passed here.
    void SetUp() override {
        HojasPrueba::SetUp();
        Partidos(60);
    }
    // The election's candidatures, as the listing counts them.
    void Candidaturas(int n) {
        // Candidature i gets ORDPRE and CODPAR both equal to i, so its order and party code
        // coincide. Every row is election type 5, province 41.
        for (int i = 1; i <= n; ++i)
            Sql("INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, ORDPRE, CODPAR, ORDCAN, VOTPAR)"
                " VALUES (5, 1, 41, 0, 0, ?, ?, 0, 0)",
                {i, i});
    }
    // A municipality's totals and n candidature lines: line i has base + i votes.
    void Pueblo(int codmun, int n, int base) {
        // Every municipality gets the same totals. So the census 2000 prints as "2.000", VOTTOT
        // 1500 as "1.500", PVOTOT 75 as "75,00" and PVOBLA 1.01 as "1,01".
        Sql("INSERT INTO JMUNCO (TIPELE, CODCOM, CODPRO, CODMUN, DISELE, COMARC, CENELE, CERTIF, VOTTOT, ABSTEN,"
            " VOTBLA, VOTNUL, VOTCAN, VOTVAL, CANELE, PVOTOT, PABSTE, PVOBLA, PVONUL)"
            " VALUES (5, 1, 41, ?, 0, 0, 2000, 10, 1500, 500, 15, 20, 1465, 1480, 0, 75, 25, 1.01, 1.33)",
            {codmun});
        for (int i = 1; i <= n; ++i)
            Sql("INSERT INTO JMUNPA (TIPELE, CODCOM, CODPRO, CODMUN, ORDPRE, CODPAR, ORDCAN, VOTPAR, CANPAR, PVOPAR)"
                " VALUES (5, 1, 41, ?, ?, ?, 0, ?, 0, 1.5)",
                {codmun, i, i, base + i});
    }
    // The code is zero-padded to two digits: 7 gives "M07".
    static QString NombrePueblo(int codmun) { return QStringLiteral("M%1").arg(codmun, 2, 10, QChar(u'0')); }
    // The code is padded to three digits, then a space and the name: 7 gives "007 M07". Cabezas
    // matches exactly this shape.
    static QString Cabeza(int codmun) {
        return QStringLiteral("%1 ").arg(codmun, 3, 10, QChar(u'0')) + NombrePueblo(codmun);
    }
    // Uses the same thousands grouping the listing prints, so 3002 gives "3.002", ready to compare
    // with recorded texts.
    static QString Cifra(int n) { return formato::Formatear(double(n), QStringLiteral("#,##0")); }
    // Codes run from 1 to nMunicipios with their names. The 0 and the two flags are passed to the
    // listing unchanged.
    void Listar(int nMunicipios, bool bVertical, bool bOrden = false) {
        Lista1<int> c;
        Lista1<QString> n;
        for (int m = 1; m <= nMunicipios; ++m) {
            c.push_back(m);
            n.push_back(NombrePueblo(m));
        }
        modInformes::ImprimirListadoMunicipios(c, n, 0, bOrden, bVertical);
    }
    // The municipalities' heads by page.
    static std::map<int, int> Cabezas(const ImpresoraRegistro& r) {
        // The pattern is anchored at both ends, so only a whole text shaped like a head counts,
        // never a label or a figure. It is static, so it is compiled once.
        static const QRegularExpression cabeza(QStringLiteral(R"(^\d{3} M\d\d$)"));
        std::map<int, int> paginas;
        for (const auto& t : r.textos)
            if (cabeza.match(t.texto).hasMatch()) ++paginas[t.pagina];
        return paginas;
    }
};

// The candidature count decides how many municipality columns fit per band and how many bands a
// page holds. For example, 21 in portrait gives two bands of 6 (12 a page), while 22 drops to one
// band. With 31, a landscape request comes out in portrait.
TEST_F(ListadoMunicipios, MunicipiosPorPagina) {
    struct Caso {
        int candidaturas;
        bool vertical;
        bool rVertical;
        int porPagina, bandas;
        std::vector<double> cortes;
    };
    const Caso casos[] = {
        {21, true, true, 12, 2, {4.6, 16.5, 28.0}},   {22, true, true, 6, 1, {4.6, 28.0}},
        {10, false, false, 18, 2, {4.6, 12.5, 20.1}}, {11, false, false, 9, 1, {4.6, 20.1}},
        {31, false, true, 6, 1, {4.6, 28.0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.candidaturas);
        // Emptying the three tables makes each case start from its own rows only.
        for (const char* t : {"JTOTPA", "JMUNCO", "JMUNPA"}) Sql(QStringLiteral("DELETE FROM %1").arg(t));
        Candidaturas(c.candidaturas);
        // Nineteen municipalities leave the last page partial. With 12 a page that makes (19 + 11)
        // / 12 = 2 pages; with 6 a page, 4 pages.
        for (int m = 1; m <= 19; ++m) Pueblo(m, c.candidaturas, 1000 * m);
        ImpresoraRegistro& r = Registrar();
        Listar(19, c.vertical);
        EXPECT_TRUE(mensajes().empty());
        EXPECT_EQ(r.Orientation(), c.rVertical ? platform::Printer::Portrait : platform::Printer::Landscape);
        const std::map<int, int> cabezas = Cabezas(r);
        EXPECT_EQ(cabezas.at(1), c.porPagina);
        EXPECT_EQ(int(cabezas.size()), (19 + c.porPagina - 1) / c.porPagina);
        // Labels in the first column of each band only.
        int etiquetas = 0;
        for (const auto& t : r.TextosDePagina(1))
            if (t.texto == Msg(69)) {
                ++etiquetas;
                // The label's right edge is its x plus the character count times the character
                // width, so every band's label must end at 4.9 cm.
                EXPECT_NEAR((t.x + t.texto.size() * r.anchoCaracter) / kCm, 4.9, 0.01);
            }
        EXPECT_EQ(etiquetas, c.bandas);
        // The frame shifts 8.5 cm in landscape; the page line stands at its foot.
        const double xo = c.rVertical ? 0 : 8.5;
        ASSERT_TRUE(r.Buscar(Msg(371)));
        EXPECT_NEAR(r.Buscar(Msg(371))->x / kCm, 9.5 + xo, 0.01);
        ASSERT_TRUE(r.Buscar(Pagina(1)));
        // The page line sits on the last cut of the frame: 28.0 cm in portrait, 20.1 cm in
        // landscape.
        EXPECT_NEAR(r.Buscar(Pagina(1))->y / kCm, c.rVertical ? 28.0 : 20.1, 0.01);
        ComprobarZonas(r, c.rVertical ? 21.0 : 29.7, c.cortes);
    }
}

TEST_F(ListadoMunicipios, ResumenYLineasDeUnaColumna) {
    Candidaturas(3);
    Pueblo(1, 3, 996);
    Sql("UPDATE JMUNPA SET VOTPAR = 0 WHERE CODPAR = 3");
    Sql("UPDATE JMUNPA SET PVOPAR = 12.5 WHERE CODPAR = 2");
    ImpresoraRegistro& r = Registrar();
    Listar(1, true, true);
    const auto linea = [&](int L) {
        QStringList textos;
        for (const auto& t : r.textos)
            if (std::abs(t.y / kCm - (5.3 + 0.36 * L)) < 0.005) textos << t.texto;
        return textos;
    };
    EXPECT_EQ(linea(1), (QStringList{Msg(69), "2.000"}));
    EXPECT_EQ(linea(3), (QStringList{Msg(77), "1.500", "75,00"}));
    EXPECT_EQ(linea(6), (QStringList{Msg(79), "15", "1,01"}));
    EXPECT_EQ(linea(9), (QStringList{"P01 (1)", "997", "1,50"}));
    EXPECT_EQ(linea(10), (QStringList{"P02 (2)", "998", "12,50"}));
    // A candidature with zero votes prints "0" and no percentage.
    EXPECT_EQ(linea(11), (QStringList{"P03 (3)", "0"}));
    const auto* votos = r.Buscar("997");
    ASSERT_TRUE(votos);
    // Figures are right-aligned: "997" is three characters wide and must end at 6.25 cm.
    EXPECT_NEAR((votos->x + 3 * r.anchoCaracter) / kCm, 6.25, 0.01);
    // Summary lines 2, 4, 6 and 8 shaded, and every second candidature line from the second.
    std::vector<int> sombreadas;
    for (const auto& c : r.cajas)
        if (c.relleno == RGB(235, 235, 235)) sombreadas.push_back(int(std::lround((c.y1 / kCm - 5.3) / 0.36)));
    // Row 9 is the first candidature line, so 10 is the second one, and it is shaded.
    EXPECT_EQ(sombreadas, (std::vector<int>{2, 4, 6, 8, 10}));
    ASSERT_TRUE(r.Buscar(Cabeza(1)));
    EXPECT_NEAR(r.Buscar(Cabeza(1))->x / kCm, 5.05, 0.01);
    // The progress bar reached 100 once, and the window's last element is the head of municipality
    // 1.
    EXPECT_EQ(ventana->barras, std::vector<int>({100}));
    EXPECT_EQ(ventana->elementos.last(), Cabeza(1));
    ComprobarZonas(r, 21.0, {4.6, 16.5, 28.0});
}

// Titles map each formatted vote to its expected label: "P01 (1)" in type 5, and just the siglas
// in type 4. All vote counts differ, so no key overwrites another.
TEST_F(ListadoMunicipios, PorVotosCadaCifraJuntoASuCandidatura) {
    // Each municipality's candidatures by its own votes: municipalities 1 and 2 rank them in
    // opposite orders; in the municipal election municipality 3 stands other lists.
    struct Voto {
        int codpar, votos;
    };
    struct Caso {
        const char* nombre;
        int tipele;
        std::vector<std::vector<Voto>> municipios;
    };
    const Caso casos[] = {
        {"autonómicas", 5, {{{1, 301}, {2, 202}, {3, 103}}, {{1, 111}, {2, 222}, {3, 333}}}},
        {"municipales con listas distintas",
         4,
         {{{1, 301}, {2, 202}, {3, 103}}, {{1, 111}, {2, 222}, {3, 333}}, {{4, 444}, {2, 255}, {5, 155}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"JTOTPA", "JMUNCO", "JMUNPA"}) Sql(QStringLiteral("DELETE FROM %1").arg(t));
        // Removing the earlier PDFs keeps a previous case's file out of this case's check.
        for (const QString& f : pdf::Ficheros(carpeta)) QFile::remove(f);
        App().nTipEleSel = c.tipele;
        // Only type 5 gets JTOTPA rows; the municipal case lists each municipality's own JMUNPA
        // rows.
        if (c.tipele == 5) Candidaturas(3);
        std::map<QString, QString> titulos;
        for (size_t m = 0; m < c.municipios.size(); ++m) {
            const int codmun = int(m) + 1;
            // With n = 0, Pueblo writes only the totals row; its TIPELE is then changed to the
            // case's election type.
            Pueblo(codmun, 0, 0);
            Sql("UPDATE JMUNCO SET TIPELE = ? WHERE CODMUN = ?", {c.tipele, codmun});
            for (const Voto& v : c.municipios[m]) {
                Sql("INSERT INTO JMUNPA (TIPELE, CODCOM, CODPRO, CODMUN, ORDPRE, CODPAR, ORDCAN, VOTPAR, CANPAR,"
                    " PVOPAR) VALUES (?, 1, 41, ?, ?, ?, 0, ?, 0, 1.5)",
                    {c.tipele, codmun, v.codpar, v.codpar, v.votos});
                const QString siglas = QStringLiteral("P%1").arg(v.codpar, 2, 10, QChar(u'0'));
                titulos[Cifra(v.votos)] = c.tipele == 4 ? siglas : siglas + QStringLiteral(" (%1)").arg(v.codpar);
            }
        }
        Listar(int(c.municipios.size()), true);
        EXPECT_TRUE(mensajes().empty());
        const QString f = Pdf();
        const auto palabras = pdf::Palabras(f);
        listados_prueba::CadaCifraJuntoASuTitulo(palabras, 4.95, titulos);
        ComprobarZonas(palabras, 21.0, {4.6, 16.5, 28.0});
        if (c.tipele == 4) {
            // In the municipal case, page 1 is saved as an image at resolution 100.
            QDir().mkpath("artefactos");
            pdf::Imagen(f, 1, 100).save(QStringLiteral("artefactos/listado_municipios_por_votos.png"));
        }
    }
}

TEST_F(ListadoMunicipios, LasColumnasLargasSiguenEnUnaPaginaDeContinuacion) {
    struct Caso {
        const char* nombre;
        int candidaturas;
        bool anchas;
        // Candidature lines of municipalities 1 and 7 by page.
        std::map<int, int> primera, septima;
        std::vector<double> cortes;
    };
    const Caso casos[] = {
        {"60 candidaturas: hasta pasar la línea 59", 60, false, {{1, 52}, {2, 8}}, {{3, 52}, {4, 8}}, {4.6, 28.0}},
        {"etiquetas de dos líneas en dos bandas", 15, true, {{1, 11}, {2, 4}}, {{1, 10}, {2, 5}}, {4.6, 16.5, 28.0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"JTOTPA", "JMUNCO", "JMUNPA"}) Sql(QStringLiteral("DELETE FROM %1").arg(t));
        // substr('0' || CODPAR, -2) keeps the last two characters: 7 gives "07", 12 gives "12".
        Sql(c.anchas ? "UPDATE JPARTI SET SIGLAS = 'CANDIDATURA MUY LARGA NUMERO ' || CODPAR"
                     : "UPDATE JPARTI SET SIGLAS = 'P' || substr('0' || CODPAR, -2)");
        Candidaturas(c.candidaturas);
        for (int m = 1; m <= 7; ++m) Pueblo(m, c.candidaturas, 1000 * m);
        ImpresoraRegistro& r = Registrar();
        Listar(7, true, true);
        EXPECT_TRUE(mensajes().empty());
        // Each line once, beside its own label (a wide one's second line).
        for (int m = 1; m <= 7; ++m)
            for (int i = 1; i <= c.candidaturas; ++i) {
                // Each figure must be recorded exactly once, so a line is neither lost nor
                // repeated across the break.
                std::vector<const ImpresoraRegistro::Texto*> cifras;
                for (const auto& t : r.textos)
                    if (t.texto == Cifra(1000 * m + i)) cifras.push_back(&t);
                ASSERT_EQ(cifras.size(), 1u) << m << "/" << i;
                QStringList etiqueta;
                // The label is every text on the same page and row (within 1 unit) whose right
                // edge lies left of 4.95 cm. For a wide label, only its second line shares the
                // figure's row.
                for (const auto& t : r.textos)
                    if (t.pagina == cifras[0]->pagina && std::abs(t.y - cifras[0]->y) < 1 &&
                        (t.x + t.texto.size() * r.anchoCaracter) / kCm < 4.95)
                        etiqueta << t.texto;
                EXPECT_EQ(etiqueta.join(u' '), c.anchas ? QStringLiteral("NUMERO %1 (%1)").arg(i)
                                                        : QStringLiteral("P%1 (%2)").arg(i, 2, 10, QChar(u'0')).arg(i))
                    << m << "/" << i;
            }
        // This counts how many of a municipality's candidature figures fall on each page.
        const auto porPagina = [&](int m) {
            std::map<int, int> paginas;
            for (int i = 1; i <= c.candidaturas; ++i)
                for (const auto& t : r.textos)
                    if (t.texto == Cifra(1000 * m + i)) ++paginas[t.pagina];
            return paginas;
        };
        EXPECT_EQ(porPagina(1), c.primera);
        EXPECT_EQ(porPagina(7), c.septima);
        // The continuation repeats the head and the summary, in the same place.
        std::vector<const ImpresoraRegistro::Texto*> cabezas;
        for (const auto& t : r.textos)
            if (t.texto == Cabeza(1)) cabezas.push_back(&t);
        // The head appears twice: once in the first column and once at the same place on its
        // continuation.
        ASSERT_EQ(cabezas.size(), 2u);
        EXPECT_EQ(cabezas[0]->x, cabezas[1]->x);
        EXPECT_EQ(cabezas[0]->y, cabezas[1]->y);
        ComprobarZonas(r, 21.0, c.cortes);
    }
}

// The printer fails from page 2 on, and the listing stops without a message. The PDF keeps one
// page, holding municipalities up to M12 but not M13.
TEST_F(ListadoMunicipios, UnErrorDeImpresoraTerminaSinAviso) {
    Candidaturas(3);
    for (int m = 1; m <= 13; ++m) Pueblo(m, 3, 1000 * m);
    impresora->fallarDesdePagina = 2;
    Listar(13, true);
    EXPECT_TRUE(mensajes().empty());
    const QString f = Pdf();
    EXPECT_EQ(pdf::Paginas(f), 1);
    const auto palabras = pdf::Palabras(f);
    EXPECT_TRUE(pdf::Buscar(palabras, "M12", 1));
    EXPECT_FALSE(pdf::Buscar(palabras, "M13"));
    // Msg(371) must still stand on its own line at 3.5 on the single page.
    EXPECT_EQ(pdf::Linea(palabras, 1, 3.5), Msg(371));
    ComprobarZonas(palabras, 21.0, {4.6, 16.5, 28.0});
}

}  // namespace
