/*
 * Small widget factories shared by the screens. Each factory creates a child of the given parent,
 * names it, places it and colours it, using the controles helpers. Positions reach the factories
 * as rectangles already converted by RectTwips.
 */
#include "shell/pantallas/Paneles.h"

#include "shell/pantallas/Controles.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"

#include <QLabel>
#include <QLineEdit>

using namespace controles;

namespace paneles {

QLineEdit* CajaTexto(QWidget* padre, const QString& nombre, const QRect& sitio, const QFont& letra,
                     Qt::Alignment alineacion) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    t->setGeometry(sitio);
    t->setFont(letra);
    t->setAlignment(alineacion);
    return t;
}

void BandaTitulo(QWidget* panel) {
    const EstadoAplicacion& a = App();
    // The panel's pixel width goes back to twips and is divided by 567, the twips in a centimetre,
    // as is the band height kAltoBanda. The band takes the secondary and principal colours of the
    // region.
    const float ancho = static_cast<float>(Twips(panel->width())) / 567.0f;
    DibujarRecuadroEnCaja(panel, -15, ancho, -15, static_cast<float>(kAltoBanda) / 567.0f, a.nColorSecundario,
                          a.nColorPrincipal);
}

QLabel* TituloPanel(QWidget* panel, const char* nombre, int ancho) {
    // The title sits 90 by 60 twips into the panel, at 255 twips high, inside the 360-twip band.
    return Etiqueta(panel, QLatin1String(nombre), RectTwips(90, 60, ancho, 255), Arial(9.75, true), kBlanco);
}

QWidget* Panel(QWidget* padre, const char* nombre, const QRect& sitio, int color) {
    QWidget* p = Caja(padre, QLatin1String(nombre), sitio);
    ColorFondo(p, color);
    return p;
}

QWidget* Linea(QWidget* padre, const QString& nombre, const QRect& sitio, int color) {
    QWidget* l = Caja(padre, nombre, sitio);
    // Whatever height the rectangle gave, the line is cut to a single pixel; only its width and
    // position are kept.
    l->resize(l->width(), 1);
    ColorFondo(l, color);
    return l;
}

}  // namespace paneles
