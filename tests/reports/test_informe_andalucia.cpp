// The region's totals sheet of the 2018 Andalusian election with its seat half-disc: the
// provinces' published votes, their seats by the program's own allocation, summed into the
// region's totals row; the first page is kept in build/artefactos/.
#include "reports/HojasPrueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace {

// Each line of the file is ';'-separated. "C" is a candidature: code, then acronym, also used as
// its name. "P" is a province: code, name, seats in c[3], census c[4], certified c[5], voters
// c[7]. It also carries nulls c[8], blanks c[9], valid c[10] and candidature votes c[11], with its
// candidature codes in c[12]. "V" carries that province's votes in the same order.
class InformeAndalucia : public HojasPrueba {
protected:
    // The election from the official results: candidatures, and per province its seats,
    // totals and candidature votes.
    void CargarEleccion() {
        QFile f(CarpetaFuentes() + "tests/database/data/andalucia2018.txt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QTextStream in(&f);
        // Any control rows from the fixture are dropped so only the eight provinces loaded here
        // exist.
        Sql("DELETE FROM JCONTR");
        std::vector<int> provincias, candidaturas;
        while (!in.atEnd()) {
            const QStringList c = in.readLine().split(';');
            if (c[0] == "C") {
                Sql("INSERT INTO JPARTI (CODPAR, SIGLAS, NOMBRE) VALUES (?, ?, ?)", {c[1].toInt(), c[2], c[2]});
            } else if (c[0] == "P") {
                const int prov = c[1].toInt();
                provincias.push_back(prov);
                const int censo = c[4].toInt(), certif = c[5].toInt(), votantes = c[7].toInt();
                Sql("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, POREXC, INDHON)"
                    " VALUES (5, 1, ?, 0, ?, 'D', 3, 'S')",
                    {prov, c[2]});
                // Abstention is derived as census + certified − voters, e.g. 100 + 2 − 70 = 32.
                Sql("INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, NOMTOT, SWDHON, CENELE,"
                    " CERTIF, VOTTOT, ABSTEN, VOTBLA, VOTNUL, VOTCAN, VOTVAL, NUMCAN, CANELE, PVOTOT, PABSTE,"
                    " PVOBLA, PVONUL) VALUES (5, 1, ?, 1, 0, 0, ?, 'N', ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 0)",
                    {prov, c[2], censo, certif, votantes, censo + certif - votantes, c[9].toInt(), c[8].toInt(),
                     c[11].toInt(), c[10].toInt(), c[3].toInt()});
                // The code list is replaced on every "P" line, so a "V" line must follow its own
                // province; its rows use provincias.back().
                candidaturas.clear();
                for (const QString& n : c[12].split(' ', Qt::SkipEmptyParts)) candidaturas.push_back(n.toInt());
            } else if (c[0] == "V") {
                const QStringList votos = c[2].split(' ', Qt::SkipEmptyParts);
                // A vote count that does not match the province's candidature list fails the load.
                ASSERT_EQ(size_t(votos.size()), candidaturas.size());
                for (size_t i = 0; i < candidaturas.size(); ++i)
                    Sql("INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, ORDCAN,"
                        " AGRPRO, AGRCOM, AGREST, VOTPAR, CANPAR, PVOPAR, MARCA)"
                        " VALUES (5, 1, ?, 1, 0, 0, ?, ?, 0, ?, ?, 0, ?, 0, 0, 0)",
                        {provincias.back(), candidaturas[i], candidaturas[i], candidaturas[i], candidaturas[i],
                         votos[qsizetype(i)].toInt()});
            }
        }
        // Exactly eight provinces must be read. Each gets its seats from the program's own
        // allocation on constituency 1, with bd->Provincia set before each call.
        ASSERT_EQ(provincias.size(), 8u);
        for (int prov : provincias) {
            bd->Provincia = prov;
            ASSERT_TRUE(bd->RepestaDHont(5, 1)) << prov;
        }
        // The region's row, as the central system sends it.
        Sql("INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, NOMTOT, SWDHON, CENELE, CERTIF,"
            " VOTTOT, ABSTEN, VOTBLA, VOTNUL, VOTCAN, VOTVAL, NUMCAN, CANELE, PVOTOT, PABSTE, PVOBLA, PVONUL)"
            " SELECT 5, 1, 99, 0, 0, 0, 'Andalucía', 'N', Sum(CENELE), Sum(CERTIF), Sum(VOTTOT), Sum(ABSTEN),"
            " Sum(VOTBLA), Sum(VOTNUL), Sum(VOTCAN), Sum(VOTVAL), 0, Sum(CANELE),"
            " Round(100.0 * Sum(VOTTOT) / (Sum(CENELE) + Sum(CERTIF)), 2),"
            " Round(100.0 * Sum(ABSTEN) / (Sum(CENELE) + Sum(CERTIF)), 2),"
            " Round(100.0 * Sum(VOTBLA) / Sum(VOTVAL), 2), Round(100.0 * Sum(VOTNUL) / Sum(VOTTOT), 2)"
            " FROM JTOTCO WHERE TIPELE = 5 AND CODPRO <> 99");
        // The region's candidature rows sum each party's votes and allocated seats over the
        // provinces. The percentage is taken over the region's valid votes read from the JTOTCO
        // row for 99, so that row has to be inserted first. Its percentages are also rounded to
        // two places, e.g. turnout 100 × VOTTOT / (CENELE + CERTIF).
        Sql("INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, ORDCAN, AGRPRO,"
            " AGRCOM, AGREST, VOTPAR, CANPAR, PVOPAR, MARCA)"
            " SELECT 5, 1, 99, 0, 0, 0, CODPAR, CODPAR, 0, CODPAR, CODPAR, 0, Sum(VOTPAR), Sum(CANPAR),"
            " Round(100.0 * Sum(VOTPAR) / (SELECT VOTVAL FROM JTOTCO WHERE CODPRO = 99), 2), 0"
            " FROM JTOTPA WHERE TIPELE = 5 AND CODPRO <> 99 GROUP BY CODPAR");
        // The sheet is printed for province 99 under the region's name.
        bd->Provincia = 99;
        bd->NombreProvincia = QStringLiteral("Andalucía");
    }
};

TEST_F(InformeAndalucia, TotalesDeLaRegionConElSemicirculoDeEscanos) {
    CargarEleccion();
    modInformes::ImprimirTotales(5, 0, false);
    const QString f = Pdf();
    ASSERT_FALSE(f.isEmpty());
    EXPECT_TRUE(mensajes().empty());
    // The fixture's cajas list must stay empty after printing.
    EXPECT_TRUE(cajas.empty());

    const QString artefactos = QCoreApplication::applicationDirPath() + "/../artefactos/";
    QDir().mkpath(artefactos);
    pdf::Imagen(f, 1, 100).save(artefactos + "informe_totales_andalucia.png");
    // The old copy is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(artefactos + "informe_totales_andalucia.pdf");
    QFile::copy(f, artefactos + "informe_totales_andalucia.pdf");

    // The legend inside the chart's box (6.2 to 16.4 cm across, 7.3 to 12.3 down): each
    // box's seats, then its acronym a little to the right on the same line.
    const auto palabras = pdf::Palabras(f);
    // True for a word lying wholly inside the chart's box on page 1.
    const auto enElGrafico = [](const PalabraPdf& p) {
        return p.pagina == 1 && p.x1 > 6.2 && p.x2 < 16.4 && p.y1 > 7.3 && p.y2 < 12.3;
    };
    const struct {
        const char* escanos;
        const char* siglas;
    } leyenda[] = {{"33", "PSOE-A"}, {"26", "PP"}, {"21", "Cs"}, {"17", "ADELANTE"}, {"12", "VOX"}};
    // Expected seats add up to 33 + 26 + 21 + 17 + 12 = 109. Only the acronym's first word,
    // "ADELANTE", is matched; "ANDALUCÍA" is checked separately.
    std::vector<double> filas;
    double xAnterior = 0;
    for (const auto& l : leyenda) {
        SCOPED_TRACE(l.siglas);
        // The seat figure is found first, then an acronym on the same line (within 0.1 cm) that
        // starts right of it and less than 0.9 cm from its start.
        const auto valor = std::find_if(palabras.begin(), palabras.end(),
                                        [&](const PalabraPdf& p) { return enElGrafico(p) && p.texto == l.escanos; });
        ASSERT_NE(valor, palabras.end());
        const auto siglas = std::find_if(palabras.begin(), palabras.end(), [&](const PalabraPdf& p) {
            return enElGrafico(p) && p.texto == l.siglas && std::abs(p.y1 - valor->y1) < 0.1;
        });
        ASSERT_NE(siglas, palabras.end());
        EXPECT_GT(siglas->x1, valor->x2);
        EXPECT_LT(siglas->x1 - valor->x1, 0.9);
        // A change of more than 0.1 cm in height starts a new row and resets the left bound, so
        // entries must run left to right within each row.
        if (filas.empty() || std::abs(valor->y1 - filas.back()) > 0.1) {
            filas.push_back(valor->y1);
            xAnterior = 0;
        }
        EXPECT_GT(valor->x1, xAnterior);
        xAnterior = valor->x1;
    }
    // Four to a row: PSOE-A, PP, Cs and Adelante Andalucía, then VOX below.
    ASSERT_EQ(filas.size(), 2u);
    // Rows are 315 units of 567 per cm apart, about 0.556 cm.
    EXPECT_NEAR(filas[1] - filas[0], 315 / 567.0, 0.05);
    EXPECT_TRUE(pdf::Buscar(palabras, "ANDALUCÍA", 1));

    // The half-disc: the first candidature at its left end, in the first palette colour.
    const QImage pagina = pdf::Imagen(f, 1, 150);
    // Returns the pixel's colour as a BGR number at the same 150 dpi scale used above.
    const auto punto = [&](double x, double y) {
        return ColorBGR(pagina.pixelColor(int(x / 2.54 * 150), int(y / 2.54 * 150)));
    };
    EXPECT_EQ(punto(9.0, 10.3), 0xAF7000);
    EXPECT_EQ(punto(11.36, 10.4), 0xFFFFFF);  // the hollow centre
}

}  // namespace
