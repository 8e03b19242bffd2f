// The board header every main screen, the progress windows and several dialogs carry.
#pragma once

#include <vector>

class QLabel;
class QRect;
class QWidget;

// The header's controls: the board's name across the top and, at the left under it, the
// data-kind box whose label fills it.
struct CabeceraJunta {
    QLabel* lblNombreJunta = nullptr;
    QWidget* pctTipoDatos = nullptr;
    QLabel* lblTipoDatos = nullptr;

    // Builds both on the screen, the name at `sitioNombre` (pixels); the region's colours and
    // the texts come with ConfigurarCabecera.
    void CrearCabecera(QWidget* frm, const QRect& sitioNombre);
};

namespace modFunciones {

// The board's name alone, at `sitio` (pixels): for a screen without the data-kind box.
QLabel* CrearNombreJunta(QWidget* frm, const QRect& sitio);
// The data-kind box alone, `alto` twips high, with its label: for a screen without the name.
QLabel* CrearTipoDatos(QWidget* frm, QWidget*& pctTipoDatos, int alto = 450);

// Writes the board's name into the screen's label lblNombreJunta and the data kind into
// lblTipoDatos, coloured by region. A screen without one of the labels loses only that step.
void ConfigurarCabecera(QWidget* frm);

// The language switch's two labels at `sitio` (pixels), hidden until MostrarIdiomas; the screen
// filters their clicks. Only the first is captioned: the second takes the region's language.
std::vector<QLabel*> CrearIdiomas(QWidget* frm, const QRect& sitio);
// The language switch: Castellano (i 0) or the co-official language (1), its messages loaded. A
// failed load leaves the language and the messages as they were, so that the table is never in
// two languages. True when the language changed.
bool CambiarIdioma(int i);
// The switch's labels (0 "Castellano", 1 the co-official language): each shown on a bilingual
// board while its language is not the one in use.
void MostrarIdiomas(const std::vector<QLabel*>& lblIdioma);

}  // namespace modFunciones
