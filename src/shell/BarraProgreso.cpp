/*
 * Draws a progress bar by hand. setValue and setColor store their value and repaint at once;
 * paintEvent then fills the face white, draws a coloured run that grows with the clamped
 * percentage, and outlines it all in grey.
 */
#include "shell/BarraProgreso.h"

#include "shell/Colores.h"

#include <QPainter>

#include <algorithm>

BarraProgreso::BarraProgreso(QWidget* parent) : QWidget(parent) {}

void BarraProgreso::setValue(int valor) {
    valor_ = valor;
    // repaint paints before it returns, so the bar changes even while control does not go back to
    // the event loop.
    repaint();
}

void BarraProgreso::setColor(int bgr) {
    color_ = bgr;
    repaint();
}

void BarraProgreso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect marco = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), Qt::white);
    // The inner width inside the one-pixel frame is scaled by the clamped value: a width of 102
    // and a value of 50 give 100 * 50 / 100 = 50 pixels, and a value of 150 gives the full 100.
    const int lleno = (width() - 2) * std::clamp(valor_, 0, 100) / 100;
    if (lleno > 0) p.fillRect(QRect(1, 1, lleno, height() - 2), ColorQt(color_));
    p.setPen(QColor(160, 160, 160));
    p.drawRect(marco);
}
