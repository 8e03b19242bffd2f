// The quotient list and the party quotient table, on seats allocated in the test.
#include "reports/ListadosPrueba.h"

#include <QFile>

#include <functional>
#include <map>

namespace {

using namespace modFuncionesInformes;
using listados_prueba::kCm;

// Every test has 50 candidatures, a name for municipality 7 and a 3 % barrier on every control
// row.
class InformeCocientes : public HojasPrueba {
protected:
    void SetUp() override {
        HojasPrueba::SetUp();
        Partidos(50);
        NombreMunicipio(7, "Bormujos");
        Sql("UPDATE JCONTR SET POREXC = 3");
    }
    // A constituency with its seats allocated on these votes, one candidature each from code 1.
    void Reparto(int disele, int canele, const std::vector<int>& votos) {
        int suma = 0;
        for (int v : votos) suma += v;
        Sql("INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, NOMTOT, VOTVAL, CANELE)"
            " VALUES (5, 1, 41, ?, 0, ?, ?, ?)",
            {disele, QStringLiteral("Circunscripción %1").arg(disele), suma, canele});
        for (size_t i = 0; i < votos.size(); ++i) {
            const int c = int(i) + 1;
            Sql("INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, ORDPRE, CODPAR, ORDCAN, AGRPRO, AGRCOM,"
                " VOTPAR, CANPAR) VALUES (5, 1, 41, ?, 0, ?, ?, 0, ?, ?, ?, 0)",
                {disele, c, c, c, c, votos[i]});
        }
        ASSERT_TRUE(bd->RepestaDHont(5, disele));
    }
    // A recording printer whose texts fit the table's 1.6 cm columns.
    ImpresoraRegistro& Grabar() {
        ImpresoraRegistro& r = Registrar();
        r.anchoCaracter = 50;
        return r;
    }
    // Clears totals, candidature rows, quotients and municipal totals so each case allocates from
    // scratch.
    void Borrar() {
        for (const char* t : {"JTOTCO", "JTOTPA", "JCOCIEN", "JMUNCO"}) Sql(QStringLiteral("DELETE FROM %1").arg(t));
    }
    // Column head for divisor d, e.g. d = 3 gives Msg(74) followed by "  / 3".
    static QString Cabeza(int d) { return Msg(74) + "  / " + QString::number(d); }
};

// Lines are 0.49 cm apart from 6.5 cm, so the 43rd sits at 6.5 + 0.49 × 42 = 27.08 and a 44th seat
// needs page 2. With one candidature of 10000 votes the quotients are 10000 / 43 = 232,56 and
// 10000 / 44 = 227,27. Old PDFs are removed so Pdf() reads this case's file.
TEST_F(InformeCocientes, CuarentaYTresEscanosPorPagina) {
    struct Caso {
        int escanos, paginas;
    };
    for (const Caso c : {Caso{43, 1}, Caso{44, 2}}) {
        SCOPED_TRACE(c.escanos);
        Borrar();
        for (const QString& f : pdf::Ficheros(carpeta)) QFile::remove(f);
        Reparto(1, c.escanos, {10000});
        modInformes::ImprimirCocientes(5, 0, 1);
        const QString f = Pdf();
        ASSERT_EQ(pdf::Paginas(f), c.paginas);
        const auto palabras = pdf::Palabras(f);
        EXPECT_EQ(pdf::Linea(palabras, 1, 6.5), "1 P01 " + Nombre(1) + " 1 10.000,00");
        EXPECT_EQ(pdf::Linea(palabras, 1, 6.5 + 0.49 * 42), "43 P01 " + Nombre(1) + " 43 232,56");
        if (c.paginas == 2) {
            EXPECT_EQ(pdf::Linea(palabras, 2, 6.5), "44 P01 " + Nombre(1) + " 44 227,27");
            EXPECT_TRUE(pdf::Linea(palabras, 2, 6.5 + 0.49).isEmpty());
            EXPECT_TRUE(pdf::Linea(palabras, 2, 27.93).endsWith(Msg(205) + ": 002"));
            EXPECT_EQ(pdf::Linea(palabras, 2, 5.7), "Orden Siglas Partido Divisor Cociente");
        }
        EXPECT_TRUE(pdf::Linea(palabras, 1, 27.93).endsWith(Msg(205) + ": 001"));
        EXPECT_TRUE(mensajes().empty());
        listados_prueba::ComprobarZonas(palabras, 21.0, {6.3, 27.48, 27.93});
    }
}

// The header depends on what is listed. A constituency gets its label and name, and a province
// total (disele 0) gets neither. Municipality 7 of type 4 is headed by its code and name. The
// minimum is the barrier share of valid votes rounded up: 3 % of 10000 = 300, 3 % of 148000 =
// 4440, 5 % of 1001 = 50.05, shown as 51.
TEST_F(InformeCocientes, CabeceraDeLaLista) {
    Sql("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, POREXC) VALUES (4, 1, 41, 5)");
    Sql("INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, NOMTOT, VOTVAL) VALUES"
        " (5, 1, 41, 1, 0, 'Sevilla Norte', 10000), (5, 1, 41, 0, 0, 'Sevilla', 148000)");
    Sql("INSERT INTO JMUNCO (TIPELE, CODCOM, CODPRO, CODMUN, DISELE, VOTVAL) VALUES (4, 1, 41, 7, 0, 1001)");
    struct Caso {
        const char* nombre;
        int tipele, codmun, disele;
        QString etiqueta, area, validos, minimo;
    };
    const Caso casos[] = {
        {"circunscripción", 5, 0, 1, Msg(144), "Sevilla Norte", "10.000", "300"},
        {"provincia", 5, 0, 0, QString(), QString(), "148.000", "4.440"},
        {"municipio", 4, 7, 0, Msg(65), "007 Bormujos", "1.001", "51"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ImpresoraRegistro& r = Registrar();
        modInformes::ImprimirCocientes(c.tipele, c.codmun, c.disele);
        EXPECT_TRUE(mensajes().empty());
        // Finds the recorded text printed at exactly (x, y) centimetres, within 0.01.
        const auto en = [&](double x, double y) -> const ImpresoraRegistro::Texto* {
            for (const auto& t : r.textos)
                if (std::abs(t.x / kCm - x) < 0.01 && std::abs(t.y / kCm - y) < 0.01) return &t;
            return nullptr;
        };
        const auto* etiqueta = en(2.3, 4.2);
        EXPECT_EQ(etiqueta ? etiqueta->texto : QString(), c.etiqueta);
        // Something is printed at 5.3 cm exactly when there is a label.
        EXPECT_EQ(bool(en(5.3, 4.2)), !c.etiqueta.isEmpty());
        const auto* area = en(5.6, 4.2);
        EXPECT_EQ(area ? area->texto : QString(), c.area);
        ASSERT_TRUE(en(5.6, 4.7));
        EXPECT_EQ(en(5.6, 4.7)->texto, c.tipele == 4 ? "5,00" : "3,00");
        EXPECT_TRUE(en(5.6, 4.7)->negrita);
        const auto* validos = r.Buscar(c.validos);
        ASSERT_TRUE(validos);
        // Valid votes are right-aligned so their end falls at 18.85 cm.
        EXPECT_NEAR((validos->x + c.validos.size() * r.anchoCaracter) / kCm, 18.85, 0.01);
        EXPECT_NEAR(validos->y / kCm, 4.2, 0.01);
        const auto* minimo = r.Buscar(c.minimo);
        ASSERT_TRUE(minimo);
        EXPECT_NEAR(minimo->y / kCm, 4.7, 0.01);
        const auto* titulo = r.Buscar(Msg(134));
        ASSERT_TRUE(titulo);
        // The title is 11 points times the vertical scale factor.
        EXPECT_NEAR(titulo->puntos, 11 * App().nFactorEscalaY, 1e-4);
        EXPECT_TRUE(titulo->negrita);
    }
}

// In both the list and the table, the words left of xFin on the barrier line must read "% Msg(131)
// : 3,00" when sorted by their left edge. Each must end before the next starts, allowing 0.01 cm.
TEST_F(InformeCocientes, LaLineaDeLaBarreraSeLeeEntera) {
    Reparto(1, 3, {6000, 4000});
    struct Caso {
        const char* nombre;
        std::function<void()> imprimir;
        double y, xFin;  // the line, and where its left half ends
    };
    const Caso casos[] = {
        {"lista", [] { modInformes::ImprimirCocientes(5, 0, 1); }, 4.7, 12.0},
        {"tabla", [] { modInformes::ImprimirCocientesPartidos(5, 0, 1); }, 3.6, 20.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const QString& f : pdf::Ficheros(carpeta)) QFile::remove(f);
        c.imprimir();
        EXPECT_TRUE(mensajes().empty());
        std::vector<PalabraPdf> linea;
        for (const PalabraPdf& p : pdf::Palabras(Pdf()))
            if (p.pagina == 1 && std::abs(p.y1 - c.y) < 0.1 && p.x2 < c.xFin) linea.push_back(p);
        std::sort(linea.begin(), linea.end(), [](const PalabraPdf& a, const PalabraPdf& b) { return a.x1 < b.x1; });
        QStringList textos;
        for (const PalabraPdf& p : linea) textos << p.texto;
        EXPECT_EQ(textos.join(u' '), "% " + Msg(131) + " : 3,00");
        for (size_t i = 1; i < linea.size(); ++i)
            EXPECT_LE(linea[i - 1].x2, linea[i].x1 + 0.01)
                << linea[i - 1].texto.toStdString() << " over " << linea[i].texto.toStdString();
    }
}

// In community 17 during phase 1 no barrier applies, and the minimum text is cut to fit its 2 cm
// cell between 16.85 and 18.85 cm.
TEST_F(InformeCocientes, SinBarreraElMinimoSeCortaASuCelda) {
    bd->Comunidad = 17;
    App().nFaseEscrutinio = 1;
    Reparto(1, 3, {6000, 4000});
    modInformes::ImprimirCocientes(5, 0, 1);
    EXPECT_TRUE(mensajes().empty());
    const auto palabras = pdf::Palabras(Pdf());
    EXPECT_TRUE(pdf::Linea(palabras, 1, 4.7).endsWith("3,00 " + Msg(133) + " : 99.999.99"));
    const PalabraPdf* minimo = pdf::Buscar(palabras, "99.999.99", 1);
    ASSERT_TRUE(minimo);
    EXPECT_LE(minimo->x2, 18.85 + kMedioPunto);
    EXPECT_GE(minimo->x1, 16.85 - kMedioPunto);
}

// A name holding a CR LF is printed on two lines, and its seat and quotient go on the second, so
// every later row moves down one 0.49 cm step. The third row is candidature 1's second quotient,
// 6000 / 2 = 3000.
TEST_F(InformeCocientes, UnNombreDeDosLineasBajaSusCifras) {
    Sql("UPDATE JPARTI SET NOMBRE = 'Candidatura' || char(13, 10) || 'Larga' WHERE CODPAR = 1");
    Reparto(1, 3, {6000, 4000});
    modInformes::ImprimirCocientes(5, 0, 1);
    const auto palabras = pdf::Palabras(Pdf());
    const double paso = 0.49;
    EXPECT_EQ(pdf::Linea(palabras, 1, 6.5), "1 P01 Candidatura");
    EXPECT_EQ(pdf::Linea(palabras, 1, 6.5 + paso), "Larga 1 6.000,00");
    EXPECT_EQ(pdf::Linea(palabras, 1, 6.5 + 2 * paso), "2 P02 " + Nombre(2) + " 1 4.000,00");
    EXPECT_EQ(pdf::Linea(palabras, 1, 6.5 + 3 * paso), "3 P01 Candidatura");
    EXPECT_EQ(pdf::Linea(palabras, 1, 6.5 + 4 * paso), "Larga 2 3.000,00");

    // Rows of two lines: 21 a page, none starting on the last line.
    Borrar();
    // After clearing, candidature 1 keeps its two-line name, so each of the 22 rows takes two
    // lines. Only 21 fit (42 of the 43 lines) because a row may not start on the last line, and
    // the 22nd opens page 2 at 6.5 cm.
    ImpresoraRegistro& r = Registrar();
    Reparto(1, 22, {10000});
    modInformes::ImprimirCocientes(5, 0, 1);
    ASSERT_EQ(r.paginas.back(), 2);
    ASSERT_TRUE(r.Buscar("22"));
    EXPECT_EQ(r.Buscar("22")->pagina, 2);
    EXPECT_NEAR(r.Buscar("22")->y / kCm, 6.5, 0.01);
    listados_prueba::ComprobarZonas(r, 21.0, {6.3, 27.48, 29.7});
}

// Constituency 3 has no totals row: one warning appears, and the frame with its title is still
// printed.
TEST_F(InformeCocientes, SinFilaDeTotalesAvisaTrasElMarco) {
    modInformes::ImprimirCocientes(5, 0, 3);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(484));
    EXPECT_EQ(mensajes()[0].linea1, Msg(485));
    const auto palabras = pdf::Palabras(Pdf());
    EXPECT_EQ(pdf::Linea(palabras, 1, 3.5), Msg(134));
}

// The first two outputs succeed and the next one fails once, so the frame's column heads at 5.7 cm
// are missing while the rows still print. Row 3 is 6000 / 2 = 3000.
TEST_F(InformeCocientes, UnErrorDeImpresoraSeSaltaYLaListaSigue) {
    Reparto(1, 3, {6000, 4000});
    impresora->fallarDesdePagina = 1;
    impresora->saltar = 2;  // the set-up's two outputs
    impresora->veces = 1;   // then the frame's first one: the rest of the frame is lost
    modInformes::ImprimirCocientes(5, 0, 1);
    EXPECT_TRUE(mensajes().empty());
    const auto palabras = pdf::Palabras(Pdf());
    EXPECT_TRUE(pdf::Linea(palabras, 1, 5.7).isEmpty());
    EXPECT_EQ(pdf::Linea(palabras, 1, 6.5 + 0.49 * 2), "3 P01 " + Nombre(1) + " 2 3.000,00");
}

TEST_F(InformeCocientes, TablaApaisadaConUnaColumnaPorDivisor) {
    struct Caso {
        const char* nombre;
        std::vector<int> votos;
        int columnas;
    };
    // The columns run to one past the largest seat count while that stays within the seats. Seats
    // 4, 3, 2, 1 give 4 + 1 = 5 columns; all 10 seats to one candidature gives 10, not 11.
    const Caso casos[] = {
        {"4 de 10 escaños: hasta el quinto divisor", {4000, 3000, 2000, 1000}, 5},
        {"los 10 escaños: hasta el décimo", {10000, 10}, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Borrar();
        ImpresoraRegistro& r = Grabar();
        Reparto(1, 10, c.votos);
        modInformes::ImprimirCocientesPartidos(5, 0, 1);
        EXPECT_TRUE(mensajes().empty());
        for (int d = 1; d <= 15; ++d) {
            const auto* cabeza = r.Buscar(Cabeza(d));
            EXPECT_EQ(bool(cabeza), d <= c.columnas) << d;
            if (cabeza) {
                EXPECT_NEAR(cabeza->y / kCm, 4.5, 0.01);
            }
        }
        EXPECT_EQ(r.paginas.back(), 1);
        EXPECT_EQ(r.Orientation(), platform::Printer::Portrait);
    }
}

// 30 seats split 19 and 11 give 20 divisor columns on an A4 landscape page (842 × 595 points).
// Page 1 holds divisors 1 to 15, and page 2 holds 16 to 20 in its first five columns with the
// candidature rows repeated. Column k is centred at 5.0 + 1.6 (k − 1) + 0.8, e.g. divisor 17 (k =
// 2) at 7.4 cm.
TEST_F(InformeCocientes, VeinteDivisoresSiguenEnLaSegundaPagina) {
    Reparto(1, 30, {19000, 11000});
    modInformes::ImprimirCocientesPartidos(5, 0, 1);
    const QString f = Pdf();
    const QSizeF tamano = pdf::TamanoPagina(f);
    EXPECT_NEAR(tamano.width(), 842, 1);
    EXPECT_NEAR(tamano.height(), 595, 1);
    ASSERT_EQ(pdf::Paginas(f), 2);
    const auto palabras = pdf::Palabras(f);
    EXPECT_EQ(pdf::Linea(palabras, 2, 0.8), Msg(205) + ": 002");
    EXPECT_EQ(pdf::Linea(palabras, 2, 5.4).left(4), "P01 ");

    ImpresoraRegistro& r = Grabar();
    modInformes::ImprimirCocientesPartidos(5, 0, 1);
    for (int d = 1; d <= 20; ++d) {
        const auto* cabeza = r.Buscar(Cabeza(d));
        ASSERT_TRUE(cabeza) << d;
        const int k = d <= 15 ? d : d - 15;
        EXPECT_EQ(cabeza->pagina, d <= 15 ? 1 : 2) << d;
        const double centro = 5.0 + 1.6 * (k - 1) + 0.8;
        EXPECT_NEAR((cabeza->x + cabeza->texto.size() * r.anchoCaracter / 2) / kCm, centro, 0.01) << d;
    }
    for (int p = 1; p <= 2; ++p) {
        ASSERT_TRUE(r.Buscar("P01", p));
        EXPECT_NEAR(r.Buscar("P01", p)->x / kCm, 1.2, 0.01);
        EXPECT_NEAR(r.Buscar("P02", p)->y / kCm, 5.9, 0.01);
    }
    // The 20th quotient of the first candidature ends its row on page 2, in the fifth column.
    const auto* veinte = r.Buscar("950,00", 2);
    // 19000 / 20 = 950,00, right-aligned 1.5 cm into column 5: 5.0 + 6.4 + 1.5 = 12.9 cm. It is
    // not a winning quotient, hence not bold.
    ASSERT_TRUE(veinte);
    EXPECT_NEAR((veinte->x + veinte->texto.size() * r.anchoCaracter) / kCm, 5.0 + 1.6 * 4 + 1.5, 0.01);
    EXPECT_FALSE(veinte->negrita);
}

TEST_F(InformeCocientes, NegritaLosGanadoresYRedondaElSiguiente) {
    // 10 seats: 4, 3, 2, 1 and none.
    const std::vector<int> votos{4000, 3000, 2000, 1000, 500};
    // Any nonzero SELECCIONADO counts as chosen, whether stored as −1 or 1.
    for (const char* verdadero : {"-1", "1"}) {
        SCOPED_TRACE(verdadero);
        Borrar();
        Reparto(1, 10, votos);
        Sql(QStringLiteral("UPDATE JCOCIEN SET SELECCIONADO = %1 WHERE SELECCIONADO <> 0").arg(verdadero));
        ImpresoraRegistro& r = Grabar();
        modInformes::ImprimirCocientesPartidos(5, 0, 1);
        EXPECT_TRUE(mensajes().empty());
        // The cells of a row, by divisor: its text and whether it is bold.
        const auto fila = [&](int n) {
            // Row n lies at 4.9 + 0.5 n cm. Cells are keyed by divisor from their right end:
            // (right − 6.5) / 1.6 + 1, e.g. a right end of 8.1 cm is divisor 2.
            std::map<int, std::pair<QString, bool>> celdas;
            for (const auto& t : r.textos) {
                if (std::abs(t.y / kCm - (4.9 + 0.5 * n)) > 0.01 || t.x / kCm < 5) continue;
                const double derecha = (t.x + t.texto.size() * r.anchoCaracter) / kCm;
                celdas[int(std::lround((derecha - 6.5) / 1.6)) + 1] = {t.texto, t.negrita};
            }
            return celdas;
        };
        using Celdas = std::map<int, std::pair<QString, bool>>;
        // The 2000-vote candidature won two seats, so 2000 and 1000 are bold and the next
        // quotient, 2000 / 3 = 666,67, is plain. The 500-vote one has no seat and shows only its
        // first quotient, and the 4-seat leader shows five cells.
        EXPECT_EQ(fila(3), (Celdas{{1, {"2.000,00", true}}, {2, {"1.000,00", true}}, {3, {"666,67", false}}}));
        EXPECT_EQ(fila(5), (Celdas{{1, {"500,00", false}}}));
        EXPECT_EQ(fila(1).size(), 5u);
    }
}

TEST_F(InformeCocientes, MasDeTreintaCandidaturasSiguenEnOtraPagina) {
    // With no barrier all 31 candidatures (9900 down to 6900 votes) enter the table.
    Sql("UPDATE JCONTR SET POREXC = 0");
    std::vector<int> votos;
    for (int i = 1; i <= 31; ++i) votos.push_back(10000 - 100 * i);
    ImpresoraRegistro& r = Grabar();
    Reparto(1, 5, votos);
    modInformes::ImprimirCocientesPartidos(5, 0, 1);
    EXPECT_TRUE(mensajes().empty());
    ASSERT_EQ(r.paginas.back(), 2);
    std::map<int, int> filas;
    for (const auto& t : r.textos)
        if (t.x / kCm < 1.3 && t.y / kCm > 5) {
            ++filas[t.pagina];
            EXPECT_LE(t.y / kCm, 19.9 + 0.01) << t.texto.toStdString();
        }
    EXPECT_EQ(filas, (std::map<int, int>{{1, 30}, {2, 1}}));
    ASSERT_TRUE(r.Buscar("P31"));
    EXPECT_EQ(r.Buscar("P31")->pagina, 2);
    EXPECT_NEAR(r.Buscar("P31")->y / kCm, 5.4, 0.01);
    // The same divisor columns on both pages.
    EXPECT_TRUE(r.Buscar(Cabeza(2), 2));
    // Page 1 holds 30 rows, none below 19.9 cm, and the 31st starts page 2 at 5.4 cm.
    listados_prueba::ComprobarZonas(r, 29.7, {4.2, 21.0});
}

// A totals row with no candidatures still prints the frame titled Msg(137) and raises the Msg(484)
// warning.
TEST_F(InformeCocientes, SinCandidaturasElMarcoYElAviso) {
    Sql("INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, VOTVAL, CANELE) VALUES (5, 1, 41, 1, 0, 100, 3)");
    modInformes::ImprimirCocientesPartidos(5, 0, 1);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(484));
    const auto palabras = pdf::Palabras(Pdf());
    EXPECT_TRUE(pdf::Linea(palabras, 1, 3.1).startsWith(Msg(137)));
}

}  // namespace
