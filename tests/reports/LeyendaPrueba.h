// The legend of the seat half-disc on a printed totals sheet, read from the words of its PDF:
// each box holds its seat figure, the name stands whole to its right, before the next box.
#pragma once

#include "support/ImpresoraPrueba.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace leyenda_prueba {

// A box is 250 twips wide; its figure is centred on the 200 twips at its left.
constexpr double kCajaCm = 250 / 567.0;
constexpr double kMitadFiguraCm = 100 / 567.0;

inline bool Solapan(const PalabraPdf& a, const PalabraPdf& b) {
    const double tolerancia = 0.01;
    return a.x1 < b.x2 - tolerancia && b.x1 < a.x2 - tolerancia && a.y1 < b.y2 - tolerancia && b.y1 < a.y2 - tolerancia;
}

// The legend of page 1 between yArriba and yAbajo, inside the chart's box (xIzquierda to
// xDerecha): the entries (seats, name) in the legend's order, four to a row.
inline void ComprobarLeyenda(const std::vector<PalabraPdf>& palabras, double yArriba, double yAbajo, double xIzquierda,
                             double xDerecha, const std::vector<std::pair<QString, QString>>& entradas) {
    std::vector<const PalabraPdf*> leyenda;
    for (const PalabraPdf& p : palabras)
        if (p.pagina == 1 && p.y1 >= yArriba && p.y1 <= yAbajo && p.x1 >= xIzquierda && p.x2 <= xDerecha)
            leyenda.push_back(&p);
    for (size_t i = 0; i < leyenda.size(); ++i)
        for (size_t j = i + 1; j < leyenda.size(); ++j)
            EXPECT_FALSE(Solapan(*leyenda[i], *leyenda[j]))
                << leyenda[i]->texto.toStdString() << " over " << leyenda[j]->texto.toStdString();

    // The seat figures, by row and then from left to right.
    std::vector<const PalabraPdf*> cifras;
    for (const PalabraPdf* p : leyenda)
        if (!p->texto.isEmpty() && std::all_of(p->texto.begin(), p->texto.end(), [](QChar c) { return c.isDigit(); }))
            cifras.push_back(p);
    std::sort(cifras.begin(), cifras.end(), [](const PalabraPdf* a, const PalabraPdf* b) {
        if (std::abs(a->y1 - b->y1) > 0.2) return a->y1 < b->y1;
        return a->x1 < b->x1;
    });
    ASSERT_EQ(cifras.size(), entradas.size());
    std::vector<double> cajas;  // left edge of each entry's box
    for (size_t k = 0; k < cifras.size(); ++k) {
        EXPECT_EQ(cifras[k]->texto, entradas[k].first) << k;
        cajas.push_back((cifras[k]->x1 + cifras[k]->x2) / 2 - kMitadFiguraCm);
    }
    ASSERT_GE(cajas.size(), 2u);
    const double paso = cajas[1] - cajas[0];
    const auto misma = [&](size_t a, size_t b) { return std::abs(cifras[a]->y1 - cifras[b]->y1) < 0.2; };

    std::vector<std::vector<const PalabraPdf*>> nombres(entradas.size());
    for (const PalabraPdf* p : leyenda) {
        if (std::find(cifras.begin(), cifras.end(), p) != cifras.end()) continue;
        // Its entry: the last box at its left in the row whose band holds it.
        int k = -1;
        for (size_t e = 0; e < cifras.size(); ++e)
            if (p->y1 > cifras[e]->y1 - 0.25 && p->y1 < cifras[e]->y1 + 0.45 && cajas[e] <= p->x1) k = int(e);
        ASSERT_GE(k, 0) << p->texto.toStdString();
        const size_t e = size_t(k);
        EXPECT_GE(p->x1, cajas[e] + kCajaCm) << p->texto.toStdString();
        const double limite = e + 1 < cajas.size() && misma(e, e + 1) ? cajas[e + 1] : cajas[e] + paso;
        EXPECT_LE(p->x2, limite) << p->texto.toStdString() << " runs into the next cell";
        nombres[e].push_back(p);
    }
    for (size_t e = 0; e < entradas.size(); ++e) {
        std::sort(nombres[e].begin(), nombres[e].end(), [](const PalabraPdf* a, const PalabraPdf* b) {
            if (std::abs(a->y1 - b->y1) > 0.05) return a->y1 < b->y1;
            return a->x1 < b->x1;
        });
        QStringList textos;
        for (const PalabraPdf* p : nombres[e]) textos << p->texto;
        EXPECT_EQ(textos.join(u' '), entradas[e].second.simplified()) << e;
    }
}

}  // namespace leyenda_prueba
