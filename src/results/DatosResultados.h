// The rows the results screens show: one row of common data and one candidature line,
// with the small rules on them that need no widget.
#pragma once

#include "shell/servicios/Globales.h"

#include <QString>

#include <vector>

// One row of common data: census, certifications, votes ... of the level shown.
struct DatoComun {
    QString sTitulo;  // the caption, the message text followed by ":"
    bool bBloqueado = false;
    int nAlineacion = 1;  // 1 right, 2 centre
    QString sCampo;
    int nValor = 0;  // for ESTADO and SWDHON the character code of the letter
    int nValorOriginal = 0;
    bool bPorcentaje = false;
    QString sCampoPorcentaje;
    float nPorcentaje = 0;
};

// One candidature line of a grid.
struct Candidatura {
    int nOrdPre = 0;
    int nCodPar = 0;
    QString sSiglas;
    QString sNombre;
    int nCanPar = 0;
    int nVotos = 0;
    int nVotosOriginal = 0;
    int nVotosProv = 0;
    float nPorcentaje = 0;
    int nMarca = 0;
};

namespace resultados {

// The figures of a polling station as one text: rows 0 to 7 of the common data (row 0 in
// six digits, the others in five) and the votes of every line in five digits. Longer
// values keep all their digits.
QString Instantanea(const std::vector<DatoComun>& datos, const Lista1<Candidatura>& candidaturas);

// Message of a polling station's state letter: 116 modified, 400 confirmed, 106 annulled,
// 248 for a blank or any other letter.
int MensajeEstado(int nLetra);

// The line shown for a scroll position: lines take places from 1 on (a name of several
// text lines takes several), and the place value + 1 belongs to the last line starting at
// or before it; 0 when there is no line.
int LineaDePlaza(const std::vector<int>& plazas, int nValor);

// Top (twips, 0 or below) of a grid's moving panel that puts the line whose top is nArribaLinea
// at the top of the fixed panel. The last lines never leave a gap under them, and at the end of
// the scroll bar (bAlFinal) the list ends 30 twips above the fixed panel's edge.
int ArribaPanelMovil(int nArribaLinea, int nAltoMovil, int nAltoFijo, bool bAlFinal);

}  // namespace resultados
