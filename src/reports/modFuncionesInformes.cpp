/*
 * Keeps the painter of the print document in progress as a replaceable static and draws boxes and
 * rules on a painter, mapping centimetre positions through the layout state. The static is set by
 * FijarImpresora and cleared by a reset hook registered with platform::RegistrarCostura.
 */
#include "reports/modFuncionesInformes.h"

#include "platform/Costuras.h"

#include "shell/servicios/Colores.h"
#include "shell/servicios/Globales.h"

#include <QPainter>

namespace modFuncionesInformes {

namespace {
QPainter*& Sustituta() {
    static QPainter* impresora = nullptr;
    // Registered once, when the first call initialises this static.
    static const bool registrada = (platform::RegistrarCostura([] { impresora = nullptr; }), true);
    (void)registrada;
    return impresora;
}
}  // namespace

QPainter* Impresora() { return Sustituta(); }
void FijarImpresora(QPainter* impresora) { Sustituta() = impresora; }

double XDispositivo(float x) {
    const EstadoAplicacion& a = App();
    return double(a.nMargenX + x) * kTwipsPorCentimetro * a.nFactorEscalaX - a.nOffsetFisicoX;
}

double YDispositivo(float y) {
    const EstadoAplicacion& a = App();
    return double(a.nMargenY + y) * kTwipsPorCentimetro * a.nFactorEscalaY - a.nOffsetFisicoY;
}

void DibujarRecuadro(float X1, float X2, float Y1, float Y2, int nColorBorde, int nColorRelleno, QPainter* destino) {
    if (!destino) destino = Impresora();
    if (!destino) return;
    // Normalised, so the corners may be given in any order.
    const QRectF caja =
        QRectF(QPointF(XDispositivo(X1), YDispositivo(Y1)), QPointF(XDispositivo(X2), YDispositivo(Y2))).normalized();
    // Saved and restored so that the pen and brush set here do not stay on the caller's painter.
    destino->save();
    QPen borde = destino->pen();
    borde.setColor(ColorQt(nColorBorde));
    borde.setStyle(Qt::SolidLine);
    destino->setPen(borde);
    destino->setBrush(ColorQt(nColorRelleno));
    // A box of zero height is a rule, drawn as one line.
    if (caja.height() == 0)
        destino->drawLine(caja.topLeft(), caja.topRight());
    else
        destino->drawRect(caja);
    destino->restore();
}

}  // namespace modFuncionesInformes
