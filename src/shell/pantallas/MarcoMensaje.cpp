/*
 * Composes the message dialog's background. Four corner pictures are drawn onto a white canvas the
 * size of the dialog. The canvas is handed to the dialog as its persistent image, and the pictures
 * are also kept in the dialog's members.
 */
#include "shell/pantallas/MarcoMensaje.h"

#include "platform/Ficheros.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Globales.h"
#include "shell/pantallas/frmMensaje.h"

#include <QPainter>

namespace modFunciones {

namespace {
QPixmap CargarImagen(const QString& nombre) {
    const QString carpeta = App().sRutaImagenes;
    // With no images folder configured, an empty pixmap comes back, so that corner stays white.
    if (carpeta.isEmpty()) return {};
    return QPixmap(platform::BuscarSinMayusculas(carpeta, nombre));
}
}  // namespace

void DibujarMarcoMensaje(frmMensaje& frm) {
    frm.imgTopLeft = CargarImagen(QStringLiteral("MsgTopLeft.jpg"));
    frm.imgTopRight = CargarImagen(QStringLiteral("MsgTopRight.jpg"));
    frm.imgBottomLeft = CargarImagen(QStringLiteral("MsgBottomLeft.jpg"));
    frm.imgBottomRight = CargarImagen(QStringLiteral("MsgBottomRight.jpg"));

    // The canvas takes the dialog's size at the moment of the call, so the dialog must already
    // have its final size.
    const int ancho = frm.width(), alto = frm.height();
    QPixmap lienzo(ancho, alto);
    lienzo.fill(ColorQt(0xFFFFFF));
    {
        QPainter p(&lienzo);
        // The top-left picture is also the window's background picture, drawn at the origin.
        if (!frm.imgTopLeft.isNull()) p.drawPixmap(0, 0, frm.imgTopLeft);
        // Right and bottom corners are anchored by their own size. For example, a 400-pixel dialog
        // and a 120-pixel picture put it at x 280.
        if (!frm.imgTopRight.isNull()) p.drawPixmap(ancho - frm.imgTopRight.width(), 0, frm.imgTopRight);
        if (!frm.imgBottomLeft.isNull()) p.drawPixmap(0, alto - frm.imgBottomLeft.height(), frm.imgBottomLeft);
        if (!frm.imgBottomRight.isNull())
            p.drawPixmap(ancho - frm.imgBottomRight.width(), alto - frm.imgBottomRight.height(), frm.imgBottomRight);
    }
    frm.FijarImagenPersistente(lienzo);
}

}  // namespace modFunciones
