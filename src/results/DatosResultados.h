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

// The figure a box's text stands for: the number its beginning reads as (blanks skipped, one
// decimal point), rounded to a whole number with halves to even; 0 when it holds none.
int ValorCifra(const QString& texto);

// The state a save stores: "M" when the figures differ from those loaded (the snapshots
// differ), else "R" for a station never entered (state letter blank), else the state it had.
QString EstadoAlGrabar(const QString& sInstantaneaAhora, const QString& sInstantaneaCargada, int nEstadoCargado);

// The start of a trace line of a polling station: "Écija. Mesa: 1-001-A. ". A section that
// reads as a number goes with at least three digits; any other stays as it is.
QString InicioTrazaMesa(const QString& sMunicipio, int nDisMun, const QString& sCodSec, const QString& sCodMes);
// What follows that start for a common figure saved against its provisional value
// ("Electores: Modificación del valor (512 por 510)"), and for a candidature's votes saved
// against those loaded ("PSOE-A. Modificación de votos (120 por 118)").
QString TrazaValor(const QString& sTitulo, int nValor, int nProvisional);
QString TrazaVotos(const QString& sSiglas, int nVotos, int nVotosOriginal);

// Top (twips, 0 or below) of a grid's moving panel that puts the line whose top is nArribaLinea
// at the top of the fixed panel. The last lines never leave a gap under them, and at the end of
// the scroll bar (bAlFinal) the list ends 30 twips above the fixed panel's edge.
int ArribaPanelMovil(int nArribaLinea, int nAltoMovil, int nAltoFijo, bool bAlFinal);

}  // namespace resultados
