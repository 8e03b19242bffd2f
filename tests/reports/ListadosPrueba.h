// What the tests of the listings share: where a page's drawings may stand, read on the
// recording printer.
#pragma once

#include "reports/HojasPrueba.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace listados_prueba {

constexpr double kCm = 567;

// The bottom of a recorded text: the glyphs of Arial reach 1.12 times the size below its top.
inline double FondoTexto(const ImpresoraRegistro::Texto& t) { return (t.y + 1.12 * t.puntos * 20) / kCm; }

// Every text and box of the last document from cortes.front() down (the page line aside)
// lies within the paper's width and, by its top, in one of the strips between two cuts,
// ending above the next cut: the bands, then the page line at cortes.back().
inline void ComprobarZonas(const ImpresoraRegistro& r, double anchoPapel, const std::vector<double>& cortes) {
    const auto zona = [&](double arriba, double abajo, double derecha, const QString& que, int pagina) {
        if (arriba < cortes.front() - 1e-6) return;
        EXPECT_LE(derecha, anchoPapel + 0.01) << que.toStdString() << " on page " << pagina;
        const auto it = std::upper_bound(cortes.begin(), cortes.end(), arriba + 1e-6);
        ASSERT_NE(it, cortes.end()) << que.toStdString() << " below the page line on page " << pagina << " at "
                                    << arriba;
        EXPECT_LE(abajo, *it + 0.01) << que.toStdString() << " runs past " << *it << " on page " << pagina;
    };
    const QString pie = Msg(205) + ": ";
    for (const auto& t : r.textos) {
        if (t.documento != r.documentos || t.texto.startsWith(pie)) continue;
        zona(t.y / kCm, FondoTexto(t), (t.x + t.texto.size() * r.anchoCaracter) / kCm, t.texto, t.pagina);
    }
    for (const auto& c : r.cajas) {
        if (c.documento != r.documentos) continue;
        zona(std::min(c.y1, c.y2) / kCm, std::max(c.y1, c.y2) / kCm, std::max(c.x1, c.x2) / kCm,
             QStringLiteral("box at %1 cm").arg(std::min(c.y1, c.y2) / kCm), c.pagina);
    }
}

// The same on the words of a PDF, as pdftotext boxes them; the words whose top is the page
// line's (the last cut) are the page line.
inline void ComprobarZonas(const std::vector<PalabraPdf>& palabras, double anchoPapel,
                           const std::vector<double>& cortes) {
    for (const PalabraPdf& p : palabras) {
        if (p.y1 < cortes.front() - 0.01 || std::abs(p.y1 - cortes.back()) < 0.05) continue;
        EXPECT_LE(p.x2, anchoPapel) << p.texto.toStdString() << " on page " << p.pagina;
        const auto it = std::upper_bound(cortes.begin(), cortes.end(), p.y1 + 0.01);
        ASSERT_NE(it, cortes.end()) << p.texto.toStdString() << " below the page line on page " << p.pagina;
        EXPECT_LE(p.y2, *it + 0.01) << p.texto.toStdString() << " runs past " << *it << " on page " << p.pagina;
    }
}

// Each figure of the map stands once in the PDF, on a line whose row title (the words left
// of xTitulos, on its page) is the figure's own candidature.
inline void CadaCifraJuntoASuTitulo(const std::vector<PalabraPdf>& palabras, double xTitulos,
                                    const std::map<QString, QString>& titulos) {
    for (const auto& [cifra, titulo] : titulos) {
        std::vector<const PalabraPdf*> hay;
        for (const PalabraPdf& p : palabras)
            if (p.texto == cifra) hay.push_back(&p);
        ASSERT_EQ(hay.size(), 1u) << cifra.toStdString();
        std::vector<const PalabraPdf*> fila;
        for (const PalabraPdf& p : palabras)
            if (p.pagina == hay[0]->pagina && std::abs(p.y1 - hay[0]->y1) < 0.06 && p.x2 <= xTitulos)
                fila.push_back(&p);
        std::sort(fila.begin(), fila.end(), [](const PalabraPdf* a, const PalabraPdf* b) { return a->x1 < b->x1; });
        QStringList textos;
        for (const PalabraPdf* p : fila) textos << p->texto;
        EXPECT_EQ(textos.join(u' '), titulo) << cifra.toStdString() << " on page " << hay[0]->pagina;
    }
}

}  // namespace listados_prueba
