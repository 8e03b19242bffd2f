// The board header every main screen, the progress windows and several dialogs carry.
#pragma once

class QWidget;

namespace modFunciones {

// Writes the board's name into the screen's label lblNombreJunta and the data kind into
// lblTipoDatos, coloured by region. A screen without one of the labels loses only that step.
void ConfigurarCabecera(QWidget* frm);

}  // namespace modFunciones
