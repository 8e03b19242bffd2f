// The rows of the votes-from-abroad screen, one per country of a constituency, and their
// printed list: A4 portrait, two columns of 57 rows a page, drawn through the page layout.
#pragma once

#include <QString>

#include <vector>

namespace votocera {

struct DatosPais {
    QString Pais;
    int Votos = 0;
    int Censo = 0;
    float PorcentajeVotos = 0;
    int VotoSolicitado = 0;
    float PorcentajeVotoSolicitado = 0;
};

// nParte / nTotal x 100, or 0 when nTotal is 0.
double Porcentaje(int nParte, int nTotal);

// The list of the rows given; sCircunscripcion, when not empty, is named in every page top
// (the board has several constituencies). No row: nothing is printed. A failure of the
// printer or of the page top after the set-up shows messages 484 and 485 and ends the
// document with the pages drawn.
void ImprimirListado(const std::vector<DatosPais>& aPaises, const QString& sCircunscripcion);
// The top of a page.
void ImprimirEncabezado(const QString& sCircunscripcion);
// The headings of the left or the right column; leaves the font of the rows set.
void ImprimirCabecerasColumna(bool bIzquierda);

}  // namespace votocera
