// The candidature grid panel shared by the results screen and the regional totals screen: the
// panel with its title band, order options and headings, the clipping and moving panels, the
// scroll bar and the hidden templates of a line; the pieces every line is built from; and the
// scroll rule. Places are in twips.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace rejilla {

struct PanelRejilla {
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
    // Templates (element 0 of each control array), hidden.
    QWidget* PLine = nullptr;
    QLabel* VOrden = nullptr;
    QLabel* VSiglas = nullptr;
    QLabel* VPartido = nullptr;
    QLabel* VElectos = nullptr;
    QLabel* VVotos = nullptr;
    QLabel* VVotosProv = nullptr;
    QLabel* VPctje = nullptr;
    QLineEdit* TVotos = nullptr;
    QWidget* lnFila = nullptr;
};

// Builds the grid panel at `sitio` (twips) inside the parent; odd lines take `colorLinea`.
PanelRejilla CrearPanelRejilla(QWidget* padre, const QRect& sitio, int colorLinea);

// The dotted separator under a line, inside the moving panel, at `arriba` twips.
QWidget* CrearSeparador(QWidget* padre, const QString& nombre, int arriba);

// A label of line j copied from its template: same column, font and alignment, one text line high.
QLabel* EtiquetaDeLinea(QWidget* linea, const QLabel* plantilla, const char* nombre, int j, const QString& texto);

// A text of several lines keeps them; each takes a line place of its own.
QStringList LineasDeTexto(const QString& texto);

// Sizes a line label to its text (one text line per line of the text) and, when it would reach
// past `limite` (pixels in the line), cuts it `margen` pixels before it with the whole text as
// its tooltip. Returns the number of text lines.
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
