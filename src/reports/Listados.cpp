/*
 * Works out the page layout of the station and municipality listings. It decides how many station
 * columns a page holds and in how many bands, which slot the next station takes, where a slot sits
 * on the page, how many rows fit beneath it, and how a band's rows map onto a column's. None of
 * the functions keeps state between calls.
 */
#include "reports/Listados.h"

#include <algorithm>
#include <cmath>

namespace informes {

GeometriaListadoMesas DameGeometriaListadoMesas(int nTipEle, int nTipoMunicipio, int nCandidaturas, bool bEspacio,
                                                bool bOpcionVertical, bool bPorFecha) {
    GeometriaListadoMesas g;
    // More than 32 candidatures forces portrait, whatever the option says.
    g.bVertical = bOpcionVertical || nCandidaturas > 32;
    g.nAnchoMesa = bEspacio ? 1.65f : 1.0f;
    g.nInicioX = 7.1f;
    // The bands as the listing's entry decides them: the dated listing by the count alone.
    const bool bBandasEntrada = (bPorFecha || bOpcionVertical) ? nCandidaturas <= 20 : nCandidaturas <= 10;
    const bool bVertical = g.bVertical;
    if (nTipEle == 4 && (nTipoMunicipio == 1 || nTipoMunicipio == 2)) {
        // Narrow columns in two bands stop at 13 a band in portrait, within the paper.
        g.bDosBandas = bBandasEntrada;
        if (g.bDosBandas)
            g.nMesasPagina = bEspacio ? 16 : bVertical ? 26 : 28;
        else
            g.nMesasPagina = bEspacio ? (bVertical ? 8 : 13) : (bVertical ? 13 : 21);
    } else if (nTipEle == 3) {
        g.bDosBandas = bBandasEntrada;
        g.nMesasPagina = g.bDosBandas ? (bEspacio ? 16 : 26) : (bEspacio ? 8 : 13);
    } else {
        // Example: election 1, 15 candidatures, no option, no spacing gives landscape (15 ≤ 32)
        // and one band (15 > 11), so 21 stations a page.
        g.bDosBandas = bVertical ? nCandidaturas <= 20 : nCandidaturas <= 11;
        if (g.bDosBandas)
            g.nMesasPagina = bEspacio ? (bVertical ? 16 : 26) : (bVertical ? 26 : 42);
        else
            g.nMesasPagina = bEspacio ? (bVertical ? 8 : 13) : (bVertical ? 13 : 21);
    }
    return g;
}

int DameHuecoSiguiente(int nMesaPagina, int nMesasPagina, bool bPrimeraDelMunicipio, bool bPaginaPorMunicipio) {
    int nHueco = nMesaPagina + 1;
    if (!bPrimeraDelMunicipio || bPaginaPorMunicipio) return nHueco;
    // Halves are exact: with an odd number of slots no slot is one.
    const bool bMitades = nMesasPagina % 2 == 0;
    const int nMitad = nMesasPagina / 2;
    if (nMesaPagina > 0 && !(bMitades && nHueco == nMitad + 1)) ++nHueco;
    // The gap can push past the last slot: with 21 slots, after 19 the result is 22.
    if ((bMitades && nHueco == nMitad) || nHueco == nMesasPagina) ++nHueco;
    return nHueco;
}

PosicionColumna DamePosicionColumna(const GeometriaListadoMesas& g, int nHueco) {
    const float nDesplazamiento = g.bVertical ? 11.1f : 7.8f;
    const int nMitad = g.nMesasPagina / 2;
    PosicionColumna p;
    // Example with 26 slots of width 1: slot 14 opens the second band at x 7.1, while slot 13 sits
    // in the first band at x 19.1.
    if (g.bDosBandas && 2 * nHueco > g.nMesasPagina) {
        p.x = g.nInicioX + float(nHueco - 1 - nMitad) * g.nAnchoMesa;
        p.y = kTopeBandaMesas + nDesplazamiento;
        p.nBanda = 1;
        p.bPrimeraDeBanda = nHueco - 1 == nMitad;
        p.yLimite = DameTopeLineaPagina(g.bVertical);
    } else {
        p.x = g.nInicioX + float(nHueco - 1) * g.nAnchoMesa;
        p.y = kTopeBandaMesas;
        p.bPrimeraDeBanda = nHueco == 1;
        // With two bands, the first band stops where the second one begins.
        p.yLimite = g.bDosBandas ? kTopeBandaMesas + nDesplazamiento : DameTopeLineaPagina(g.bVertical);
    }
    return p;
}

GeometriaListadoMunicipios DameGeometriaListadoMunicipios(int nCandidaturas, bool bOpcionVertical) {
    GeometriaListadoMunicipios g;
    g.bVertical = bOpcionVertical || nCandidaturas > 30;
    g.nColumnasBanda = g.bVertical ? 6 : 9;
    g.bDosBandas = g.bVertical ? nCandidaturas <= 21 : nCandidaturas <= 10;
    g.nDesplazamientoBanda = g.bVertical ? 11.8f : 7.8f;
    return g;
}

float DameTopeLineaPagina(bool bVertical) { return bVertical ? 28.0f : 20.1f; }

int DameLineasDisponibles(float yColumna, float yLimite, float nPaso) {
    // A hair of tolerance: 7.7 / 0.35 is 22 lines, whatever the rounding of the floats.
    return int(std::floor(double(yLimite - yColumna) / double(nPaso) + 1e-3));
}

bool CabeEnBanda(const std::vector<ClaveFila>& banda, const std::vector<ClaveFila>& columna) {
    // An empty column always fits, and duplicates in either list make no difference.
    return std::all_of(columna.begin(), columna.end(),
                       [&](const ClaveFila& f) { return std::find(banda.begin(), banda.end(), f) != banda.end(); });
}

std::vector<int> FilasEnBanda(const std::vector<ClaveFila>& banda, const std::vector<ClaveFila>& columna) {
    std::vector<int> filas;
    filas.reserve(banda.size());
    for (const ClaveFila& f : banda) {
        const auto it = std::find(columna.begin(), columna.end(), f);
        // One entry per band row, in band order: the index of that key's first match in the
        // column, or -1 when the column lacks it.
        filas.push_back(it == columna.end() ? -1 : int(it - columna.begin()));
    }
    return filas;
}

}  // namespace informes
