// The picture frame of the message dialog.
#pragma once

class frmMensaje;

namespace modFunciones {

// Loads the four corner pictures from the images folder and paints them, over the white
// background, into the dialog's persistent image. A missing picture leaves its corner white.
void DibujarMarcoMensaje(frmMensaje& frm);

}  // namespace modFunciones
