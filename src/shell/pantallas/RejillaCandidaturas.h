// The candidature grid shared by the results screen and the regional totals screen: the panel
// with its title band, order options and headings, the clipping and moving panels, the scroll
// bar, the hidden templates of a line and the control arrays of the lines drawn; the pieces every
// line is built from; and the scroll rule. Places are in twips.
#pragma once

#include "shell/pantallas/Paneles.h"
#include "shell/servicios/Globales.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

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

namespace rejilla {

// Colour of the dotted separators, 0x00BBGGRR.
constexpr int kSeparador = 0xC0C0C0;

// Headings, the fixed panel and the lines.
constexpr int kArribaCabeceras = 370;
constexpr int kArribaFijo = 700;
constexpr int kArribaScroll = 690;
constexpr int kAltoTexto = 195;
constexpr int kFinSeparador = 11450;
constexpr int kLineasVisibles = 16;
constexpr int kAltoFijo = paneles::kArribaSeparador + (kLineasVisibles - 1) * paneles::kPaso + 15;

constexpr int kIzquierdaQVotos = 9330;
constexpr int kAnchoQVotos = 975;
constexpr int kAnchoTVotos = 980;
constexpr int kAltoTVotos = 315;

// The dotted separator under a line, inside the moving panel, at `arriba` twips.
QWidget* CrearSeparador(QWidget* padre, const QString& nombre, int arriba);

// A label of line j copied from its template: same column, font and alignment, one text line high.
QLabel* EtiquetaDeLinea(QWidget* linea, const QLabel* plantilla, const char* nombre, int j, const QString& texto);

// A text of several lines keeps them; each takes a line place of its own.
QStringList LineasDeTexto(const QString& texto);

// Sizes a line label to its text (one text line per line of the text) and, when it would reach
// past `limite` (pixels in the line), cuts it `margen` pixels before it, each line too wide
// ending in "…", with the whole text as its tooltip. Returns the number of text lines.
int AjustarATexto(QLabel* etiqueta, const QString& texto, int limite, int margen = 0);

// Writes a one-line text into a label of fixed width. A text too wide is cut with "…" before
// `sCola`, which always shows whole (the tie mark), and the whole text becomes the tooltip.
void EscribirCortado(QLabel* etiqueta, const QString& texto, const QString& sCola = QString());

// After the lines are drawn: the moving panel sized to end under its last line (at
// `arribaUltimo` twips), the clipping panel and the grid at their fixed heights, and the scroll
// bar shown over `lineas` text lines when they do not all fit. Returns the moving panel's height
// in twips.
int AjustarPaneles(QWidget* pctGrid, QWidget* pctFijo, QWidget* pctMovil, QScrollBar* VScroll1, int arribaUltimo,
                   int lineas);

// The line shown for a scroll position: lines take places from 1 on (a name of several
// text lines takes several), and the place value + 1 belongs to the last line starting at
// or before it; 0 when there is no line.
int LineaDePlaza(const std::vector<int>& plazas, int nValor);

// Top (twips, 0 or below) of a grid's moving panel that puts the line whose top is nArribaLinea
// at the top of the fixed panel. The last lines never leave a gap under them, and at the end of
// the scroll bar (bAlFinal) the list ends 30 twips above the fixed panel's edge.
int ArribaPanelMovil(int nArribaLinea, int nAltoMovil, int nAltoFijo, bool bAlFinal);

// The scroll bar moved: the moving panel brought to the line that holds the bar's place, given
// each line's first place and top. The line (from 1), or 0 when the place starts none.
int DesplazarMovil(QWidget* pctMovil, const QScrollBar* VScroll1, const std::vector<int>& plazas,
                   const std::vector<int>& arribaLinea, int altoMovil);

// Destroys the elements 1 to n of a control array, keeping the template.
template <class T>
void Destruir(std::vector<T*>& elementos) {
    for (size_t i = 1; i < elementos.size(); ++i) {
        // Lines may be redrawn from a handler of one of their own controls.
        elementos[i]->hide();
        elementos[i]->setObjectName(QString());
        elementos[i]->deleteLater();
    }
    elementos.resize(1);
}

}  // namespace rejilla

// The grid a screen carries: its panel, the control arrays of its lines (element 0 the hidden
// template, 1 to n the lines of the last drawing) and the places of those lines. The screen fills
// the lines; the panel, the line places, the names and the scrolling are the grid's.
class RejillaCandidaturas {
public:
    QWidget* pctGrid = nullptr;
    QLabel* etiVotosCandidatura = nullptr;
    QLabel* lblOrdenDatos = nullptr;
    std::vector<QRadioButton*> optOrdenDatos;  // 0 by votes, 1 in presentation order
    QLabel* QSiglas = nullptr;
    QLabel* QPartido = nullptr;
    QLabel* QElectos = nullptr;
    QLabel* QVotos = nullptr;
    QLabel* QPctje = nullptr;
    QWidget* pctFijo = nullptr;
    QWidget* pctMovil = nullptr;
    QScrollBar* VScroll1 = nullptr;
    std::vector<QWidget*> PLine;
    std::vector<QLabel*> VOrden;
    std::vector<QLabel*> VSiglas;
    std::vector<QLabel*> VPartido;
    std::vector<QLabel*> VElectos;
    std::vector<QLabel*> VVotos;
    std::vector<QLabel*> VVotosProv;
    std::vector<QLabel*> VPctje;
    std::vector<QLineEdit*> TVotos;
    std::vector<QWidget*> lnFila;

    // The lines the grid shows, and the first one in view.
    Lista1<Candidatura> aCandidaturas;
    int nPrimeraLinea = 0;

protected:
    // Builds the panel at `sitio` inside the parent; odd lines take `colorLinea`.
    void CrearRejilla(QWidget* padre, const QRect& sitio, int colorLinea);
    // Destroys the lines of the last drawing, keeping the templates.
    void DestruirLineas();
    // The start of a drawing, once the lines' widgets are there: the scroll bar back at the top
    // and hidden, no line placed yet.
    void EmpezarDibujo();
    // The next line takes the next place: its top in twips.
    int SiguientePlaza();
    // Places taken so far (a name of several text lines takes several).
    int PlazasOcupadas() const { return nLineas_; }
    // Writes a candidature's name into its line's label, sized to its text and cut at `limite`
    // (pixels in the line); a name of several text lines takes as many places, and the line grows
    // to hold it. Returns the number of text lines.
    int PonerNombre(QWidget* linea, QLabel* partido, const QString& sNombre, int limite);
    // The end of a drawing: the panels sized to the lines, the scroll bar shown when they do not
    // fit, the busy flag down.
    void AcabarDibujo();
    // The scroll bar moved (not while drawing): the lines follow it.
    void Desplazar();

    bool bDibujandoRejilla = false;

private:
    int nLineas_ = 0;
    // Line place (from 1) and top (twips) of each line, and the moving panel's height.
    std::vector<int> aPlazas_;
    std::vector<int> aArribaLinea_;
    int nAltoMovil_ = 0;
};
