// The listing of polling stations: frame, placement of the columns, figures beside their
// provisional values, and columns that go on over continuation pages.
#include "reports/ListadosPrueba.h"
#include "shell/servicios/Formato.h"

#include <QDir>

#include <map>

namespace {

using listados_prueba::ComprobarZonas;
using listados_prueba::kCm;

// Lugar's default {0, 0} is what Donde returns when an identification is not found.
class ListadoMesas : public HojasPrueba {
public:
    struct Lugar {
        int pagina = 0, hueco = 0;
        // The defaulted == lets EXPECT_EQ compare places; PrintTo below prints them on failure.
        bool operator==(const Lugar&) const = default;
    };

protected:
    void SetUp() override {
        HojasPrueba::SetUp();
        Partidos(60);
    }

    static QString NombrePueblo(int codmun) { return QStringLiteral("Pueblo %1").arg(codmun); }
    // A municipality of kind 0, or of kind 1 or 2 in a municipal election.
    void Pueblo(int codmun, int tipo = 0) {
        // Kind 1 sets IND250 to 'S' and kind 2 sets IND100 to 'S'; kind 0 leaves both 'N'.
        Sql("INSERT INTO JNOMMU (CODPRO, CODMUN, NOMMUN, INDMUN, IND250, IND100) VALUES (41, ?, ?, 'N', ?, ?)",
            {codmun, NombrePueblo(codmun), tipo == 1 ? "S" : "N", tipo == 2 ? "S" : "N"});
    }
    // The election's candidatures, as the listing counts them.
    void Candidaturas(int n) {
        // Each candidature i gets ORDPRE = CODPAR = i and zero votes.
        for (int i = 1; i <= n; ++i)
            Sql("INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, ORDPRE, CODPAR, ORDCAN, VOTPAR)"
                " VALUES (5, 1, 41, 0, 0, ?, ?, 0, 0)",
                {i, i});
    }
    // A station (section sec, table "A") whose counts equal their provisional values, with
    // nPartidos candidature lines: line i has base + i votes, provisional ones alike.
    void Estacion(int codmun, const QString& sec, int nPartidos, int base, int tipele = 5) {
        // Every count equals its provisional value (census 900, votes 800, and so on), so no
        // figure is marked as changed unless a test updates it.
        Sql("INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, ESTADO, CODERR,"
            " CENELE, CENELEPROV, CERTIF, CERTIFPROV, CERCOR, CERCORPROV, VOTTOT, VOTTOTPROV, VOTINT, VOTINTPROV,"
            " VOTELE, VOTELEPROV, VOTNUL, VOTNULPROV, VOTBLA, VOTBLAPROV)"
            " VALUES (?, 41, ?, 1, ?, 'A', 0, 'M', 0, 900, 900, 11, 11, 12, 12, 800, 800, 13, 13, 14, 14, 15, 15,"
            " 16, 16)",
            {tipele, codmun, sec});
        for (int i = 1; i <= nPartidos; ++i)
            Sql("INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ORDPRE, CODPAR, ORDCAN, VOTPAR,"
                " VOTPARPROV) VALUES (?, 41, ?, 1, ?, 'A', ?, ?, 0, ?, ?)",
                {tipele, codmun, sec, i, i, base + i, base + i});
    }
    // Seccion(12, 3) gives "1203"; n is zero-padded to two digits.
    static QString Seccion(int codmun, int n) { return QStringLiteral("%1%2").arg(codmun).arg(n, 2, 10, QChar(u'0')); }
    static QString Identificacion(const QString& sec) { return "1-" + sec + "-A"; }
    static QString Cifra(int n) { return formato::Formatear(double(n), QStringLiteral("#,##0")); }

    // A recording printer whose narrow texts fit the 1 cm columns.
    ImpresoraRegistro& Grabar() {
        ImpresoraRegistro& r = Registrar();
        r.anchoCaracter = 50;
        return r;
    }
    // The 0 passed to ImprimirListadoMesas is unchanged across every test.
    void Listar(const std::vector<int>& codigos, bool& bPagina, bool bEspacio, bool bVertical, bool bOrden = false) {
        Lista1<int> c;
        Lista1<QString> n;
        for (int m : codigos) {
            c.push_back(m);
            n.push_back(NombrePueblo(m));
        }
        modInformes::ImprimirListadoMesas(c, n, bPagina, 0, bEspacio, bOrden, bVertical);
    }

    // The page and slot of a station's column, from where its identification ends.
    static Lugar Donde(const ImpresoraRegistro& r, const QString& sec, double ancho, int huecos, double yBanda2) {
        const auto* t = r.Buscar(Identificacion(sec));
        if (!t) return {};
        const double x = (t->x + t->texto.size() * r.anchoCaracter) / kCm - ancho + 0.04;
        int h = int(std::lround((x - 7.1) / ancho)) + 1;
        if (t->y / kCm > yBanda2) h += huecos / 2;
        return {t->pagina, h};
    }
    // How many times each figure of a station's candidature lines was printed, by page.
    static std::map<int, int> PorPagina(const ImpresoraRegistro& r, int base, int nPartidos) {
        std::map<int, int> paginas;
        for (int i = 1; i <= nPartidos; ++i)
            for (const auto& t : r.textos)
                if (t.texto == Cifra(base + i)) ++paginas[t.pagina];
        return paginas;
    }
    static void CadaCifraUnaVez(const ImpresoraRegistro& r, int base, int nPartidos) {
        for (int i = 1; i <= nPartidos; ++i) {
            int n = 0;
            for (const auto& t : r.textos) n += t.texto == Cifra(base + i);
            EXPECT_EQ(n, 1) << base + i;
        }
    }
};

void PrintTo(const ListadoMesas::Lugar& l, std::ostream* os) { *os << "page " << l.pagina << " slot " << l.hueco; }

// Empty municipality lists print the frame alone. In landscape the right-hand block shifts 8.5 cm,
// and the title and page number centre on the 29.7 cm width.
TEST_F(ListadoMesas, MarcoVerticalApaisadoYPorFecha) {
    struct Caso {
        const char* nombre;
        bool vertical, fecha;
    };
    for (const Caso c :
         {Caso{"vertical", true, false}, Caso{"apaisado", false, false}, Caso{"por fecha", false, true}}) {
        SCOPED_TRACE(c.nombre);
        ImpresoraRegistro& r = Registrar();
        bool bPagina = false;
        if (c.fecha)
            modInformes::ImprimirListadoMesasPorFecha({}, {}, "22/05/2011", "23/05/2011", "08:00", "21:35", bPagina, 0,
                                                      true, false, c.vertical);
        else
            modInformes::ImprimirListadoMesas({}, {}, bPagina, 0, false, false, c.vertical);
        EXPECT_TRUE(mensajes().empty());
        EXPECT_EQ(r.paginas.back(), 1);
        EXPECT_EQ(r.documentosTerminados, 1);
        ComprobarZonas(r, c.vertical ? 21.0 : 29.7, {0, c.vertical ? 28.0 : 20.1});
        const double dX = c.vertical ? 0 : 8.5, ancho = c.vertical ? 21 : 29.7;
        const auto derecha = [&](const ImpresoraRegistro::Texto* t) {
            return (t->x + t->texto.size() * r.anchoCaracter) / kCm;
        };
        const auto centro = [&](const ImpresoraRegistro::Texto* t) {
            return (t->x + t->texto.size() * r.anchoCaracter / 2) / kCm;
        };
        const auto* tipo = r.Buscar(Msg(265).toUpper());
        ASSERT_TRUE(tipo);
        EXPECT_NEAR(derecha(tipo), dX + 20.0, 0.01);
        const auto* area = r.Buscar(Msg(147) + ":");
        ASSERT_TRUE(area);
        EXPECT_NEAR(area->x / kCm, dX + 9.5, 0.01);
        EXPECT_NEAR(area->y / kCm, 2.9, 0.01);
        const auto* provincia = r.Buscar("41  Sevilla");
        ASSERT_TRUE(provincia);
        EXPECT_NEAR(provincia->x / kCm, dX + 13.2, 0.01);
        EXPECT_TRUE(provincia->negrita);
        const auto* titulo = r.Buscar(Msg(155));
        ASSERT_TRUE(titulo);
        EXPECT_NEAR(centro(titulo), ancho / 2, 0.01);
        EXPECT_NEAR(titulo->y / kCm, 3.5, 0.01);
        const auto* pagina = r.Buscar(Pagina(1));
        ASSERT_TRUE(pagina);
        EXPECT_NEAR(centro(pagina), ancho / 2, 0.01);
        EXPECT_NEAR(pagina->y / kCm, c.vertical ? 28.0 : 20.1, 0.01);
        bool regla = false;
        for (const auto& b : r.cajas)
            regla |= std::abs(b.y1 / kCm - 2.8) < 0.01 && std::abs(b.x1 / kCm - (dX + 9.5)) < 0.01 &&
                     std::abs(b.x2 / kCm - (dX + 20.2)) < 0.01;
        EXPECT_TRUE(regla);
        // The dated frame's three lines do not shift.
        const auto* modificadas = r.Buscar(Msg(153));
        EXPECT_EQ(bool(modificadas), c.fecha);
        if (c.fecha) {
            EXPECT_NEAR(modificadas->x / kCm, 1.4, 0.01);
            EXPECT_TRUE(modificadas->negrita);
            // The dates print as the day, the month name and the year, with the time in brackets.
            // The "hasta" line carries two spaces after its colon.
            const auto* desde = r.Buscar(Msg(462) + ": 22 de Mayo de 2011 (08:00)");
            ASSERT_TRUE(desde);
            EXPECT_NEAR(desde->y / kCm, 2.8, 0.01);
            const auto* hasta = r.Buscar(Msg(463) + ":  23 de Mayo de 2011 (21:35)");
            ASSERT_TRUE(hasta);
            EXPECT_NEAR(hasta->y / kCm, 3.2, 0.01);
        }
    }
}

// With space, a count that differs from its provisional value prints in bold at 7.96 cm. Beside it
// stands the provisional value in italic, 0.5 points smaller, at 8.69 cm and slightly lower. A
// null or empty provisional value counts as equal. A null current value leaves the provisional one
// alone. Without space there is no comparison, and the current value prints plain at 8.06 cm.
TEST_F(ListadoMesas, ConEspacioLaCifraCambiadaJuntoASuProvisional) {
    Candidaturas(3);
    Pueblo(1);
    Estacion(1, "101", 3, 1000);
    struct Figura {
        QString texto;
        double derecha;  // cm
        bool negrita, cursiva;
        double menos;  // points below the row's size
        double dy;     // cm below the row's line
    };
    struct Caso {
        const char* nombre;
        bool espacio;
        QVariant actual, provisional;
        std::vector<Figura> cuenta, candidatura;
    };
    const QVariant nulo;
    const Caso casos[] = {
        {"igual", true, 500, 500, {{"500", 7.96, false, false, 0, 0}}, {{"500", 7.96, false, false, 0, 0}}},
        {"distinta",
         true,
         500,
         480,
         {{"500", 7.96, true, false, 0, 0}, {"480", 8.69, false, true, 0.5, 0.01}},
         {{"500", 7.96, true, false, 0, 0}, {"480", 8.69, false, true, 0.5, 0.02}}},
        {"provisional nula", true, 500, nulo, {{"500", 7.96, false, false, 0, 0}}, {{"500", 7.96, false, false, 0, 0}}},
        {"provisional vacía", true, 500, "", {{"500", 7.96, false, false, 0, 0}}, {{"500", 7.96, false, false, 0, 0}}},
        {"actual nula",
         true,
         nulo,
         480,
         {{"480", 8.69, false, true, 0.5, 0.01}},
         {{"480", 8.69, false, true, 0.5, 0.02}}},
        {"sin espacio no se compara",
         false,
         500,
         480,
         {{"500", 8.06, false, false, 0, 0}},
         {{"500", 8.06, false, false, 0, 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // This updates every JMESCO row (the one station) but only candidature 1's line.
        Sql("UPDATE JMESCO SET CENELE = ?, CENELEPROV = ?", {c.actual, c.provisional});
        Sql("UPDATE JMESPA SET VOTPAR = ?, VOTPARPROV = ? WHERE CODPAR = 1", {c.actual, c.provisional});
        ImpresoraRegistro& r = Grabar();
        bool bPagina = false;
        Listar({1}, bPagina, c.espacio, true, true);
        // The first column stands at 7.1 cm.
        const auto comprobar = [&](double yFila, double puntos, const std::vector<Figura>& esperadas) {
            std::vector<const ImpresoraRegistro::Texto*> hay;
            for (const auto& t : r.textos) {
                const double derecha = (t.x + t.texto.size() * r.anchoCaracter) / kCm;
                if (t.y / kCm > yFila - 0.001 && t.y / kCm < yFila + 0.03 && derecha > 7.05) hay.push_back(&t);
            }
            ASSERT_EQ(hay.size(), esperadas.size());
            for (size_t i = 0; i < hay.size(); ++i) {
                const Figura& e = esperadas[i];
                const auto* t = hay[i];
                EXPECT_EQ(t->texto, e.texto);
                EXPECT_NEAR((t->x + t->texto.size() * r.anchoCaracter) / kCm, e.derecha, 0.01);
                EXPECT_EQ(t->negrita, e.negrita) << e.texto.toStdString();
                EXPECT_EQ(t->cursiva, e.cursiva) << e.texto.toStdString();
                // Point sizes are compared after the application's vertical scale factor.
                EXPECT_NEAR(t->puntos, (puntos - e.menos) * App().nFactorEscalaY, 1e-3);
                EXPECT_NEAR(t->y / kCm, yFila + e.dy, 0.003);
            }
        };
        comprobar(4.6 + 3 * 0.35, 7.5, c.cuenta);
        comprobar(4.6 + 11 * 0.35, 7, c.candidatura);
        ComprobarZonas(r, 21.0, {4.6, 15.7, 28.0});
    }
}

// Case 1: 16 slots (two bands of 8). Slot 4 is left empty between municipalities, and the third
// municipality starts at slot 9, the second band's first slot, with no extra gap. Case 2: 25
// candidatures need the whole page height, so all 13 slots form one band and municipality 2 starts
// at slot 8. Case 3: after 11 columns plus a gap, slot 13 would be the last one, so the next
// municipality moves to page 2.
TEST_F(ListadoMesas, ColumnasEntreMunicipios) {
    struct Caso {
        const char* nombre;
        int candidaturas;
        bool espacio;
        std::vector<int> mesas;                   // stations of each municipality
        std::vector<std::vector<Lugar>> lugares;  // where they go
        int huecos;
        bool dosBandas;
    };
    const Caso casos[] = {
        {"16 huecos: un hueco entre municipios, ninguno antes de la segunda banda",
         3,
         true,
         {3, 4, 2},
         {{{1, 1}, {1, 2}, {1, 3}}, {{1, 5}, {1, 6}, {1, 7}, {1, 8}}, {{1, 9}, {1, 10}}},
         16,
         true},
        {"13 huecos: las mitades no cuentan",
         25,
         false,
         {6, 5},
         {{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}, {{1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}}},
         13,
         false},
        {"13 huecos: nunca empieza en el último",
         25,
         false,
         {11, 2},
         {{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}}, {{2, 1}, {2, 2}}},
         13,
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The tables are emptied per case because the fixture's rows persist across the loop.
        for (const char* t : {"JTOTPA", "JMESCO", "JMESPA", "JNOMMU"}) Sql(QStringLiteral("DELETE FROM %1").arg(t));
        Candidaturas(c.candidaturas);
        std::vector<int> codigos;
        for (size_t m = 0; m < c.mesas.size(); ++m) {
            const int codmun = int(m) + 1;
            codigos.push_back(codmun);
            Pueblo(codmun);
            for (int s = 1; s <= c.mesas[m]; ++s) Estacion(codmun, Seccion(codmun, s), c.candidaturas, 1000 * s);
        }
        ImpresoraRegistro& r = Grabar();
        bool bPagina = false;
        Listar(codigos, bPagina, c.espacio, true);
        EXPECT_TRUE(mensajes().empty());
        EXPECT_FALSE(bPagina);
        // Columns are 1.65 cm wide with space and 1.0 cm without.
        const double ancho = c.espacio ? 1.65 : 1.0;
        for (size_t m = 0; m < c.mesas.size(); ++m) {
            const int codmun = int(m) + 1;
            for (int s = 1; s <= c.mesas[m]; ++s)
                EXPECT_EQ(Donde(r, Seccion(codmun, s), ancho, c.huecos, 15.7), c.lugares[m][size_t(s - 1)])
                    << codmun << "/" << s;
            // The municipality's name heads its first column.
            const auto* nombre = r.Buscar(NombrePueblo(codmun));
            ASSERT_TRUE(nombre);
            const Lugar primero = c.lugares[m][0];
            EXPECT_EQ(nombre->pagina, primero.pagina);
            // For example, in case 1 municipality 3 starts at slot 9 > 8, so its name sits at band
            // slot 1: x = 7.1 + 0.05 = 7.15 cm, y = 15.7 cm.
            const bool bSegunda = c.dosBandas && primero.hueco > c.huecos / 2;
            const int enBanda = bSegunda ? primero.hueco - c.huecos / 2 : primero.hueco;
            EXPECT_NEAR(nombre->x / kCm, 7.1 + (enBanda - 1) * ancho + 0.05, 0.01);
            EXPECT_NEAR(nombre->y / kCm, bSegunda ? 15.7 : 4.6, 0.01);
        }
        ComprobarZonas(r, 21.0, c.dosBandas ? std::vector<double>{4.6, 15.7, 28.0} : std::vector<double>{4.6, 28.0});
    }
}

TEST_F(ListadoMesas, PorVotosCadaCifraJuntoASuCandidatura) {
    // Each station's candidatures by its own votes: the two stations of municipality 1 rank
    // them in opposite orders; in the municipal election municipality 2 stands other lists.
    struct Voto {
        int codpar, votos;
    };
    struct Estaciones {
        int codmun;
        const char* sec;
        std::vector<Voto> votos;
    };
    struct Caso {
        const char* nombre;
        int tipele;
        std::vector<Estaciones> estaciones;
    };
    const Caso casos[] = {
        {"autonómicas", 5, {{1, "101", {{1, 301}, {2, 202}, {3, 103}}}, {1, "102", {{1, 111}, {2, 222}, {3, 333}}}}},
        {"municipales con listas distintas",
         4,
         {{1, "101", {{1, 301}, {2, 202}, {3, 103}}},
          {1, "102", {{1, 111}, {2, 222}, {3, 333}}},
          {2, "201", {{4, 444}, {2, 255}, {5, 155}}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The PDFs are removed too because Pdf expects exactly one file in the folder.
        for (const char* t : {"JTOTPA", "JMESCO", "JMESPA", "JNOMMU"}) Sql(QStringLiteral("DELETE FROM %1").arg(t));
        for (const QString& f : pdf::Ficheros(carpeta)) QFile::remove(f);
        App().nTipEleSel = c.tipele;
        // In the municipal case no JTOTPA rows are written; the lists come from each station's own
        // lines.
        if (c.tipele == 5) Candidaturas(3);
        Pueblo(1);
        Pueblo(2);
        std::map<QString, QString> titulos;
        std::vector<int> codigos;
        for (const Estaciones& e : c.estaciones) {
            if (std::find(codigos.begin(), codigos.end(), e.codmun) == codigos.end()) codigos.push_back(e.codmun);
            Estacion(e.codmun, e.sec, 0, 0, c.tipele);
            for (const Voto& v : e.votos) {
                Sql("INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ORDPRE, CODPAR, ORDCAN, "
                    "VOTPAR,"
                    " VOTPARPROV) VALUES (?, 41, ?, 1, ?, 'A', ?, ?, 0, ?, ?)",
                    {c.tipele, e.codmun, e.sec, v.codpar, v.codpar, v.votos, v.votos});
                const QString siglas = QStringLiteral("P%1").arg(v.codpar, 2, 10, QChar(u'0'));
                // titulos is keyed by figure, so the case data keeps every vote count distinct.
                // Labels read "P01 (1)" in kind 5 and plain "P04" in kind 4.
                titulos[Cifra(v.votos)] = c.tipele == 4 ? siglas : siglas + QStringLiteral(" (%1)").arg(v.codpar);
            }
        }
        bool bPagina = false;
        Listar(codigos, bPagina, false, true);
        EXPECT_TRUE(mensajes().empty());
        const QString f = Pdf();
        const auto palabras = pdf::Palabras(f);
        listados_prueba::CadaCifraJuntoASuTitulo(palabras, 7.05, titulos);
        ComprobarZonas(palabras, 21.0, {4.6, 15.7, 28.0});
        if (c.tipele == 4) {
            QDir().mkpath("artefactos");
            pdf::Imagen(f, 1, 100).save(QStringLiteral("artefactos/listado_mesas_por_votos.png"));
        }
    }
}

// With bPagina true, each municipality gets its own page, so municipality 2, which has no
// stations, still takes page 2. With bPagina false, station 301 follows 101, 102 and one gap in
// slot 4, and municipality 2 adds nothing.
TEST_F(ListadoMesas, UnaPaginaPorMunicipio) {
    Candidaturas(3);
    for (int m : {1, 2, 3}) Pueblo(m);
    Estacion(1, "101", 3, 1000);
    Estacion(1, "102", 3, 2000);
    Estacion(3, "301", 3, 3000);
    {
        ImpresoraRegistro& r = Grabar();
        bool bPagina = true;
        Listar({1, 2, 3}, bPagina, true, true);
        ASSERT_EQ(r.paginas.back(), 3);
        EXPECT_EQ(Donde(r, "101", 1.65, 16, 15.7), (Lugar{1, 1}));
        EXPECT_EQ(Donde(r, "102", 1.65, 16, 15.7), (Lugar{1, 2}));
        EXPECT_EQ(Donde(r, "301", 1.65, 16, 15.7), (Lugar{3, 1}));
        ComprobarZonas(r, 21.0, {4.6, 15.7, 28.0});
        // The municipality without stations: its page holds the frame alone.
        EXPECT_TRUE(r.Buscar(Msg(155), 2));
        EXPECT_TRUE(r.Buscar(Pagina(2), 2));
        for (const auto& t : r.TextosDePagina(2))
            EXPECT_TRUE(t.y / kCm < 4.6 || t.texto == Pagina(2)) << t.texto.toStdString();
    }
    {
        ImpresoraRegistro& r = Grabar();
        bool bPagina = false;
        Listar({1, 2, 3}, bPagina, true, true);
        EXPECT_EQ(r.paginas.back(), 1);
        EXPECT_EQ(Donde(r, "301", 1.65, 16, 15.7), (Lugar{1, 4}));
    }
}

TEST_F(ListadoMesas, UnaColumnaLargaSigueEnUnaPaginaDeContinuacion) {
    Candidaturas(60);
    Pueblo(1);
    Pueblo(2);
    for (int s = 1; s <= 3; ++s) Estacion(1, Seccion(1, s), 60, 1000 * s);
    for (int s = 1; s <= 2; ++s) Estacion(2, Seccion(2, s), 60, 10000 + 1000 * s);
    bool bPagina = false;
    Listar({1, 2}, bPagina, false, true);
    EXPECT_TRUE(bPagina);
    EXPECT_TRUE(mensajes().empty());
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 4);
    QDir().mkpath("artefactos");
    for (int p : {1, 2})
        pdf::Imagen(f, p, 100).save(QStringLiteral("artefactos/listado_mesas_continuacion_%1.png").arg(p));
    const auto palabras = pdf::Palabras(f);
    // By votes: 53 rows reach line 63 on page 1; the last seven go on at line 11 of page 2.
    const PalabraPdf* ultima = pdf::Buscar(palabras, "1.008", 1);
    ASSERT_TRUE(ultima);
    EXPECT_NEAR(ultima->y1, 4.6 + 63 * 0.35, 0.05);
    const PalabraPdf* sigue = pdf::Buscar(palabras, "1.007", 2);
    ASSERT_TRUE(sigue);
    EXPECT_NEAR(sigue->y1, 4.6 + 11 * 0.35, 0.05);
    EXPECT_TRUE(pdf::Linea(palabras, 2, 4.6 + 11 * 0.35).startsWith("P07 (7) 1.007 2.007 3.007"));
    // The continuation repeats the heading, the identification and the counts.
    EXPECT_EQ(pdf::Linea(palabras, 2, 4.6), NombrePueblo(1));
    EXPECT_TRUE(pdf::Buscar(palabras, Identificacion(Seccion(1, 3)), 2));
    // Message 69 is the census line, with 900 for each of the three stations.
    EXPECT_EQ(pdf::Linea(palabras, 2, 4.6 + 3 * 0.35), Msg(69) + " 900 900 900");
    // The next municipality starts a page of its own.
    EXPECT_FALSE(pdf::Buscar(palabras, Identificacion(Seccion(2, 1)), 2));
    EXPECT_TRUE(pdf::Buscar(palabras, Identificacion(Seccion(2, 1)), 3));
    EXPECT_TRUE(pdf::Buscar(palabras, "12.007", 4));
    ComprobarZonas(palabras, 21.0, {4.6, 28.0});

    // The recorded run confirms the split: 53 figures on page 1 and 7 on page 2 per station, each
    // printed once.
    ImpresoraRegistro& r = Grabar();
    bPagina = false;
    Listar({1, 2}, bPagina, false, true);
    for (int s = 1; s <= 3; ++s) {
        CadaCifraUnaVez(r, 1000 * s, 60);
        EXPECT_EQ(PorPagina(r, 1000 * s, 60), (std::map<int, int>{{1, 53}, {2, 7}}));
    }
    for (int s = 1; s <= 2; ++s) EXPECT_EQ(PorPagina(r, 10000 + 1000 * s, 60), (std::map<int, int>{{3, 53}, {4, 7}}));
    ComprobarZonas(r, 21.0, {4.6, 28.0});
}

TEST_F(ListadoMesas, CadaBandaSigueDesdeDondeSePaso) {
    // Municipal election, open lists of 40 candidates, narrow columns in portrait: 13 a band.
    App().nTipEleSel = 4;
    Pueblo(1, 2);
    for (int s = 1; s <= 15; ++s) Estacion(1, Seccion(1, s), 40, 1000 * s, 4);
    ImpresoraRegistro& r = Grabar();
    bool bPagina = false;
    Listar({1}, bPagina, false, true);
    EXPECT_TRUE(mensajes().empty());
    ASSERT_EQ(r.paginas.back(), 2);
    // Stations 1–13 fill band 1 and stop at 20 rows above band 2. Stations 14–15 sit in band 2
    // (Donde adds 13) and fit 24 rows above the page line; the rest go to page 2.
    for (int s = 1; s <= 15; ++s) {
        SCOPED_TRACE(s);
        CadaCifraUnaVez(r, 1000 * s, 40);
        // The first band stops above the second (20 rows), the second above the page line (24).
        EXPECT_EQ(PorPagina(r, 1000 * s, 40),
                  s <= 13 ? (std::map<int, int>{{1, 20}, {2, 20}}) : (std::map<int, int>{{1, 24}, {2, 16}}));
        EXPECT_EQ(Donde(r, Seccion(1, s), 1.0, 26, 15.7), (Lugar{1, s}));
        ASSERT_TRUE(r.Buscar(Identificacion(Seccion(1, s)), 2));
    }
    // Heading and counts again on the continuation page, over both bands.
    int cabeceras = 0, censos = 0;
    for (const auto& t : r.TextosDePagina(2)) {
        cabeceras += t.texto == NombrePueblo(1);
        censos += t.texto == "900";
    }
    EXPECT_EQ(cabeceras, 2);
    EXPECT_EQ(censos, 15);
    ComprobarZonas(r, 21.0, {4.6, 15.7, 28.0});
}

// Municipality 2 is kind 2 with 40 lines, so it cannot share band 1's rows and opens band 2 at
// slots 14–15 (13 + 1, 13 + 2). Its overflow makes page 2 repeat all four columns of page 1.
// Municipality 3 then starts page 3, and bPagina ends true.
TEST_F(ListadoMesas, PaginaCompartidaEnMunicipales) {
    App().nTipEleSel = 4;
    Pueblo(1, 0);
    Pueblo(2, 2);
    Pueblo(3, 0);
    Estacion(1, "101", 3, 1000, 4);
    Estacion(1, "102", 3, 2000, 4);
    Estacion(2, "201", 40, 3000, 4);
    Estacion(2, "202", 40, 4000, 4);
    Estacion(3, "301", 3, 5000, 4);
    ImpresoraRegistro& r = Grabar();
    bool bPagina = false;
    Listar({1, 2, 3}, bPagina, false, true);
    EXPECT_TRUE(bPagina);
    ASSERT_EQ(r.paginas.back(), 3);
    EXPECT_EQ(Donde(r, "101", 1.0, 26, 15.7), (Lugar{1, 1}));
    // The open lists are not the first band's rows: they open the second band.
    EXPECT_EQ(Donde(r, "201", 1.0, 26, 15.7), (Lugar{1, 14}));
    EXPECT_EQ(Donde(r, "202", 1.0, 26, 15.7), (Lugar{1, 15}));
    EXPECT_EQ(Donde(r, "301", 1.0, 26, 15.7), (Lugar{3, 1}));
    for (int base : {1000, 2000}) EXPECT_EQ(PorPagina(r, base, 3), (std::map<int, int>{{1, 3}}));
    for (int base : {3000, 4000}) EXPECT_EQ(PorPagina(r, base, 40), (std::map<int, int>{{1, 24}, {2, 16}}));
    for (int base : {1000, 2000, 3000, 4000, 5000}) CadaCifraUnaVez(r, base, base < 3000 || base == 5000 ? 3 : 40);
    // The continuation page holds the page's columns again, the first municipality's too.
    for (const char* sec : {"101", "102", "201", "202"}) EXPECT_TRUE(r.Buscar(Identificacion(sec), 2)) << sec;
    EXPECT_FALSE(r.Buscar(Identificacion("301"), 2));
    ComprobarZonas(r, 21.0, {4.6, 15.7, 28.0});
}

// The kind-1 municipality uses 16 slots where kind 0 uses 26, a different geometry, so it starts a
// new page rather than sharing one.
TEST_F(ListadoMesas, OtraGeometriaOtraPagina) {
    // Landscape with space: 26 slots for a municipality of kind 0, 16 for an open list.
    App().nTipEleSel = 4;
    Pueblo(1, 0);
    Pueblo(2, 1);
    Estacion(1, "101", 3, 1000, 4);
    Estacion(2, "201", 3, 2000, 4);
    ImpresoraRegistro& r = Grabar();
    bool bPagina = false;
    Listar({1, 2}, bPagina, true, false);
    EXPECT_EQ(r.Orientation(), platform::Printer::Landscape);
    EXPECT_EQ(Donde(r, "101", 1.65, 26, 12.4), (Lugar{1, 1}));
    EXPECT_EQ(Donde(r, "201", 1.65, 16, 12.4), (Lugar{2, 1}));
    EXPECT_FALSE(bPagina);
    ComprobarZonas(r, 29.7, {4.6, 12.4, 20.1});
}

TEST_F(ListadoMesas, ErroresDelListado) {
    Candidaturas(60);
    Pueblo(1);
    Estacion(1, "101", 60, 1000);
    // A printer error stops the listing silently; what was printed comes out.
    impresora->fallarDesdePagina = 2;
    bool bPagina = false;
    Listar({1}, bPagina, false, true);
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(pdf::Paginas(Pdf()), 1);
    // Any other error shows its message.
    ImpresoraRegistro& r = Grabar();
    Lista1<int> c;
    c.push_back(1);
    Lista1<QString> n;
    n.push_back(NombrePueblo(1));
    // With "ayer" and "hoy" as dates, the listing shows one message with title 484 and text 485,
    // and still finishes its document.
    modInformes::ImprimirListadoMesasPorFecha(c, n, "ayer", "hoy", "08:00", "21:35", bPagina, 0, true, false, true);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(484));
    EXPECT_EQ(mensajes()[0].linea1, Msg(485));
    EXPECT_EQ(r.documentosTerminados, 1);
}

}  // namespace
