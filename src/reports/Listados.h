// The layout rules of the two listings, apart from the drawing: the page and columns a
// municipality takes, where the next column goes, and how far down a column may run
// before it meets the other band or the page line. Positions in cm on the A4 page.
#pragma once

#include <QString>

#include <vector>

namespace informes {

// --- Polling-station listing ---------------------------------------------------------

constexpr float kSaltoLineaMesas = 0.35f;
constexpr float kTopeBandaMesas = 4.6f;
// A column stops after the row that takes it past this line.
constexpr int kUltimaLineaMesas = 62;

struct GeometriaListadoMesas {
    bool bVertical = true;
    bool bDosBandas = true;
    int nMesasPagina = 0;  // column slots a page, both bands together
    float nAnchoMesa = 0;
    float nInicioX = 7.1f;  // left edge of the first column of a band
    bool operator==(const GeometriaListadoMesas&) const = default;
};

// The geometry of a municipality of the listing. nCandidaturas is the election's count of
// candidatures (none for election types 1 and 4); bOpcionVertical the portrait option;
// bPorFecha the listing of the stations modified in a time range. More than 32
// candidatures print in portrait whatever the option.
GeometriaListadoMesas DameGeometriaListadoMesas(int nTipEle, int nTipoMunicipio, int nCandidaturas, bool bEspacio,
                                                bool bOpcionVertical, bool bPorFecha);

// The slot of the next column after slot nMesaPagina (0 on an empty page); above
// nMesasPagina the page is full. The first column of a municipality leaves one empty slot
// after the columns already on the page, except where it would open the second half, and
// never starts at the last slot of the first half or of the page; a page per municipality
// places its columns one after another.
int DameHuecoSiguiente(int nMesaPagina, int nMesasPagina, bool bPrimeraDelMunicipio, bool bPaginaPorMunicipio);

struct PosicionColumna {
    float x = 0, y = 0;            // left edge of the column, top of its band
    int nBanda = 0;                // 0 the first band of the page, 1 the second
    bool bPrimeraDeBanda = false;  // carries the row titles
    float yLimite = 0;             // nothing of the column goes below it
};
PosicionColumna DamePosicionColumna(const GeometriaListadoMesas& g, int nHueco);

// --- Municipality listing ------------------------------------------------------------

constexpr float kSaltoLineaMunicipios = 0.36f;
constexpr float kTopeBandaMunicipios = 5.3f;
constexpr float kXPrimeraColumnaMunicipios = 5.0f;
constexpr float kAnchoColumnaMunicipios = 2.5f;
// The municipality's name grows upward over at most 3 lines of 0.3 cm from its column's top.
constexpr float kAlturaNombreMunicipio = 0.6f;
constexpr int kUltimaLineaMunicipios = 59;

struct GeometriaListadoMunicipios {
    bool bVertical = true;
    bool bDosBandas = true;
    int nColumnasBanda = 6;
    float nDesplazamientoBanda = 11.8f;  // from the top of the first band to that of the second
    bool operator==(const GeometriaListadoMunicipios&) const = default;
};
GeometriaListadoMunicipios DameGeometriaListadoMunicipios(int nCandidaturas, bool bOpcionVertical);

// --- Both ----------------------------------------------------------------------------

// A candidature row of a column: the candidature (and candidate) and the title it has.
struct ClaveFila {
    int CODPAR = 0;
    int ORDCAN = 0;
    QString titulo;
    bool operator==(const ClaveFila&) const = default;
};

// Only the first column of a band prints the row titles, so the band's rows are that
// column's, in its order, and every other column of the band prints each figure on the row
// of its own candidature. A column belongs in the band when each of its rows is one of the
// band's (a row of the band it lacks stays blank).
bool CabeEnBanda(const std::vector<ClaveFila>& banda, const std::vector<ClaveFila>& columna);
// For each row of the band, the index of the column's row of that candidature, or -1.
std::vector<int> FilasEnBanda(const std::vector<ClaveFila>& banda, const std::vector<ClaveFila>& columna);

// The top of the page line at the foot.
float DameTopeLineaPagina(bool bVertical);

// How many lines of nPaso cm fit from yColumna down to yLimite: a row on line L (taking k
// lines) fits when L + k does not exceed it.
int DameLineasDisponibles(float yColumna, float yLimite, float nPaso);

}  // namespace informes
