// The drawn style the screens share: the region's banner as background picture,
// picture boxes that look transparent over it, drop shadows under panels and the
// glow around the tabs. Everything is drawn into the persistent image of a screen
// or picture box (the superficie below), which is painted under the widget's own content.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace superficie {

// The drawn image of a widget, at the widget's size: its picture with what was drawn over it.
// Where nothing was drawn it is the widget's background colour (transparent for a child
// widget that does not fill its background).
QImage Imagen(QWidget* w);
void FijarImagen(QWidget* w, const QImage& imagen);
// The background picture; null when the widget has none.
QImage Fondo(QWidget* w);
// Makes the picture the widget's background picture and clears the drawing over it.
void FijarFondo(QWidget* w, const QImage& fondo);
// Clears the drawing: the image becomes the picture again.
void Limpiar(QWidget* w);
// Colour value (0x00BBGGRR) of one pixel of the image; -1 outside it.
int Punto(QWidget* w, int x, int y);

}  // namespace superficie

namespace modFunciones {

// The screen's background picture becomes the picture in the file, when the file exists
// (its name looked up without regard to case). Every failure leaves the screen as it was.
void CargarFondo(QWidget* frm, const QString& sRuta);

// Makes a picture box look transparent: it draws into the box the part of the container's
// picture that lies under it. With no container, the box's screen is used.
void PintarFondoImagen(QWidget* caja, QWidget* contenedor);

// Drop shadow of 8 pixels under and to the right of the control, on the container,
// fading from colour 1 next to the control to colour 2 at the outer edge.
void DibujarMarco(QWidget* contenedor, QWidget* control, int r1, int g1, int b1, int r2, int g2, int b2);

}  // namespace modFunciones

namespace modEfectos {

// A glowing control: its rectangle in pixels of the container, the band width and the colour.
struct RectanguloDegradado {
    int izquierda = 0, arriba = 0, ancho = 0, alto = 0;
    int banda = 0;
    int rojo = 0, verde = 0, azul = 0;
};

// Glow of the given band width and colour (0x00BBGGRR) around the control, on the container.
void PintarDegradado(QWidget* contenedor, QWidget* control, int nAnchoBanda, int nColor);
// Splits a colour value; a negative red part (a negative value) becomes 1 minus its absolute value.
void SepararRGB(int nColor, int& r, int& g, int& b);
// The blending loop of the glow.
void DibujarBandas(QWidget* contenedor, const RectanguloDegradado& rect);

}  // namespace modEfectos
