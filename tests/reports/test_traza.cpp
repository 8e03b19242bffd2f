// The trace log printout: newest first, 81 rows a page, the date filter bound.
#include "reports/HojasPrueba.h"
#include "shell/servicios/Textos.h"

#include <QColor>

namespace {

// Fixture for the trace report: fills LOG_SISTEMA and reads back the entry numbers printed on each
// page.
class Traza : public HojasPrueba {
protected:
    // n entries; entry i (from 1, the oldest) on the date given and at minute i.
    void Entradas(int n, const QString& fecha = "05/01/2011") {
        // Entry i gets minute i % 60, zero-padded, so entry 2 is "10:02" and entry 82 is "10:22",
        // as the first test reads back.
        for (int i = 1; i <= n; ++i)
            Sql("INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES ('PC', ?, ?, ?)",
                {fecha, QStringLiteral("10:%1").arg(i % 60, 2, 10, QChar(u'0')), QStringLiteral("Entrada %1").arg(i)});
    }
    // Collects the word after each "Entrada" as "number@page", for example "82@1"; the bound check
    // skips an "Entrada" that is the last word.
    QStringList Trazas(const std::vector<PalabraPdf>& palabras) {
        QStringList r;
        for (size_t i = 0; i < palabras.size(); ++i)
            if (palabras[i].texto == "Entrada" && i + 1 < palabras.size())
                r << palabras[i + 1].texto + "@" + QString::number(palabras[i].pagina);
        return r;
    }
};

// 82 entries at 81 rows a page: page 1 holds Entrada 82 down to 2, and page 2 holds Entrada 1
// alone.
TEST_F(Traza, OchentaYDosEntradasSonDosPaginasLaMasNuevaPrimero) {
    Entradas(82);
    // With the first argument 0, the date text is passed but not applied: all 82 entries must
    // appear.
    modInformes::ImprimirTraza(0, "esto no se lee");
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 2);
    const auto palabras = pdf::Palabras(f);
    EXPECT_EQ(pdf::Linea(palabras, 1, 4.4), "05-01-2011 10:22 Entrada 82");
    // Rows are 0.29 cm apart from 4.4 cm, so the 81st row sits at 4.4 + 0.29 × 80 = 27.6 cm.
    EXPECT_EQ(pdf::Linea(palabras, 1, 4.4 + 0.29 * 80), "05-01-2011 10:02 Entrada 2");
    EXPECT_EQ(pdf::Linea(palabras, 2, 4.4), "05-01-2011 10:01 Entrada 1");
    EXPECT_EQ(pdf::Linea(palabras, 2, 28.0), Pagina(2));
    EXPECT_EQ(pdf::Linea(palabras, 1, 3.9), Msg(701) + " " + Msg(702) + " " + Msg(717));
    EXPECT_TRUE(pdf::Linea(palabras, 1, 2.9).contains(Msg(394) + " Sevilla"));
    // Rows alternate across the page break: the 82nd is shaded, the 1st and 81st are not.
    const auto fondo = [&](int pagina, double y) {
        const QImage imagen = pdf::Imagen(f, pagina, 72);
        return imagen.pixelColor(int(15 * pdf::kPuntosPorCentimetro), int((y + 0.15) * pdf::kPuntosPorCentimetro));
    };
    EXPECT_EQ(fondo(2, 4.4), QColor(235, 235, 235));
    EXPECT_EQ(fondo(1, 4.4), QColor(255, 255, 255));
    EXPECT_EQ(fondo(1, 4.69), QColor(235, 235, 235));
    EXPECT_EQ(fondo(1, 4.4 + 0.29 * 80), QColor(255, 255, 255));
}

// 81 entries fill page 1 exactly, yet a second page is still made with only its frame: the page
// footer at 28 cm and no first row.
TEST_F(Traza, OchentaYUnaEntradasDejanUnaSegundaPaginaConSoloElMarco) {
    Entradas(81);
    modInformes::ImprimirTraza(0, "");
    const QString f = Pdf();
    ASSERT_EQ(pdf::Paginas(f), 2);
    const auto palabras = pdf::Palabras(f);
    EXPECT_EQ(Trazas(palabras).size(), 81);
    EXPECT_EQ(pdf::Linea(palabras, 2, 28.0), Pagina(2));
    EXPECT_TRUE(pdf::Linea(palabras, 2, 4.4).isEmpty());
}

// Three dated entries and one with a NULL date. The filter is read day first, so "05/01/2011" and
// "5-1-2011" match the same two entries, and "1/5/2011" matches only the one from 01/05/2011.
// Quoted text is bound as a value and matches nothing. An empty text matches nothing, not even the
// NULL row. Every run is one page.
TEST_F(Traza, ElFiltroDeFechaSeLeeDiaPrimeroYSeLiga) {
    Entradas(2, "05/01/2011");
    Entradas(1, "01/05/2011");
    Sql("INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES ('PC', NULL, '10:00', 'Entrada sin')");
    struct Caso {
        const char* fecha;
        QStringList trazas;
    };
    const Caso casos[] = {
        {"05/01/2011", {"2@1", "1@1"}}, {"5-1-2011", {"2@1", "1@1"}},
        {"1/5/2011", {"1@1"}},          {"06/01/2011", {}},
        {"05/01/2011' OR '1'='1", {}},  {"", {}},
    };
    for (const Caso& c : casos) {
        modInformes::ImprimirTraza(1, c.fecha);
        const QString f = Pdf();
        EXPECT_EQ(pdf::Paginas(f), 1) << c.fecha;
        EXPECT_EQ(Trazas(pdf::Palabras(f)), c.trazas) << c.fecha;
        // Each run's PDF is removed before the next run.
        QFile::remove(f);
    }
    EXPECT_TRUE(mensajes().empty());
}

// With a zone set, the header line at 2.9 cm names the zone after Msg(395), where the first test
// saw Msg(394) and the province.
TEST_F(Traza, UnaZonaNombraSuJunta) {
    bd->Zona = 3;
    bd->NombreZona = "Écija";
    modInformes::ImprimirTraza(0, "");
    EXPECT_TRUE(pdf::Linea(pdf::Palabras(Pdf()), 1, 2.9).contains(Msg(395) + " Écija"));
}

// The title takes the year at the end of NOMELE, ignoring trailing spaces; the case with no year
// expects 2011.
TEST_F(Traza, CadaJuntaTitulaConElAnioDeSuEleccion) {
    struct Caso {
        const char* nomele;
        const char* titulo;
    };
    const Caso casos[] = {
        {"Elecciones al Parlamento de Andalucía 2018", "Elecciones Autonómicas 2018"},
        {"Elecciones al Parlamento de Andalucía 2022  ", "Elecciones Autonómicas 2022"},
        {"Elecciones al Parlamento de Andalucía", "Elecciones Autonómicas 2011"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nomele);
        for (const QString& f : pdf::Ficheros(carpeta)) QFile::remove(f);
        // A board of its own, its election named in its control table.
        const QString base = raiz->entorno.CopiarBaseVacia(QStringLiteral("Junta%1/").arg(&c - casos));
        platform::Database::Open(base, false, false)
            ->ExecuteScript(QStringLiteral("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, NOMELE, TIPDAT)"
                                           " VALUES (5, 1, 41, 0, 'Sevilla', '%1', 'D');")
                                .arg(QString::fromUtf8(c.nomele)));
        // The application's database is swapped for the new board, and at the end of each pass it
        // is set back to bd.
        const auto otra = std::make_shared<clsBaseDatos>();
        App().oBaseDatos = otra;
        ASSERT_EQ(otra->AbrirBase(base, false, false), 0);
        otra->CargarMensajes();
        modInformes::ImprimirTraza(0, "");
        EXPECT_EQ(pdf::Linea(pdf::Palabras(Pdf()), 1, 0.5), QString::fromUtf8(c.titulo));
        QFile::remove(Pdf());
        // The quotient table titles its pages itself.
        modInformes::ImprimirCocientesPartidos(5, 0, 1);
        EXPECT_EQ(pdf::Linea(pdf::Palabras(Pdf()), 1, 0.5), QString::fromUtf8(c.titulo));
        // DameNombreEleccion with all zeros must give the same title as both reports.
        EXPECT_EQ(modFunciones::DameNombreEleccion(0, 0, 0), QString::fromUtf8(c.titulo));
        App().oBaseDatos = bd;
    }
}

}  // namespace
