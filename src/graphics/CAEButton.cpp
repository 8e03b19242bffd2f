/*
 * A custom-drawn button widget that paints everything into an off-screen picture, pctBackground_,
 * and has paintEvent only copy that picture to the screen. Redibujar runs PintarImagen and then
 * PintarTexto, always in that order, so the caption lands on top of the background and the state's
 * PNG. SetEstadoBoton, SetCaption, SetFont and every normal/rollover change go through Redibujar,
 * while a resize repaints only the background. Moving the pointer in or out switches between
 * normal and rollover unless the button is disabled, and a left press followed by a left release
 * inside the button emits Click.
 */
#include "graphics/CAEButton.h"

#include "graphics/CajaMensaje.h"
#include "graphics/ColoresSistema.h"
#include "graphics/Errores.h"
#include "graphics/clsLoadPNG.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Globales.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <new>

namespace {

// Sizes in twips are divided by this to get pixels; the division is integer, so any remainder is
// lost.
constexpr int kTwips = graficos::CajaImagen::kTwipsPorPixel;
constexpr int32_t kBlanco = 0xFFFFFF;

int Cercano(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace

CAEButton::CAEButton(QWidget* parent)
    : QWidget(parent),
      pctBackground_(2085, 735, 0, kBlanco),
      posicionSuperficie_(90 / kTwips, 60 / kTwips),
      fuenteSuperficie_(font()),
      foreColor_(graficos::kColorTextoVentana) {
    // paintEvent fills the whole rectangle, so Qt need not clear it first. Mouse tracking delivers
    // moves with no button held, which the hover needs.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(2670 / kTwips, 945 / kTwips);
}

void CAEButton::SetEstadoBoton(int32_t estado) {
    estado_ = estado;
    // Other states keep the current foreColor_.
    if (estado == kNormal || estado == kRollover || estado == kDeshabilitado) foreColor_ = kBlanco;
    Redibujar();
}

void CAEButton::SetCaption(const QString& texto) {
    caption_ = texto;
    Redibujar();
}

void CAEButton::SetFont(const QFont& fuente) {
    font_ = fuente;
    fuenteSuperficie_ = fuente;
    Redibujar();
}

// The parent form, or the widget of the form that holds the button.
void CAEButton::BuscarContenedor() {
    if (QWidget* padre = parentWidget()) contenedor_ = padre;
}

void CAEButton::PintarFondo() {
    // Looks for the container only when there is none yet, whereas resizeEvent looks it up every
    // time.
    if (!contenedor_) BuscarContenedor();
    // Clearing takes away what an earlier picture left as well.
    pctBackground_.SetPicture(QImage());
    posicionSuperficie_ = QPoint(0, 0);
    pctBackground_.SetWidth(width() * kTwips);
    pctBackground_.SetHeight(height() * kTwips);
    pctBackground_.SetBackColor(contenedor_ ? ColorBGR(contenedor_->palette().color(contenedor_->backgroundRole()))
                                            : kBlanco);
    pctBackground_.Cls();
    // Records the painted size so that resizeEvent can skip a resize to the same size.
    tamanoPintado_ = size();
    update();

    // Only a container that offers a picture adds one; any other container leaves the flat colour.
    const auto* conImagen = dynamic_cast<const graficos::IContenedorConImagen*>(contenedor_.data());
    if (!conImagen) return;
    const QImage picture = conImagen->Picture();
    if (picture.isNull() || pctBackground_.Image().isNull()) return;
    // The part of the picture under the button, where the picture reaches.
    const QRect debajo = QRect(pos(), size()).intersected(picture.rect());
    if (debajo.isEmpty()) return;
    QPainter p(&pctBackground_.Image());
    // Example: a button at (10,5) copies the picture's pixels from (10,5) onward to the surface's
    // (0,0).
    p.drawImage(debajo.topLeft() - pos(), picture, debajo);
}

void CAEButton::PintarImagen() {
    try {
        PintarFondo();
        clsLoadPNG png;
        png.PicBox(&pctBackground_);
        png.SetToBkgrnd(false, 0, 0);
        png.BackgroundPicture(&pctBackground_);
        png.SetAlpha(true);
        png.SetTrans(true);
        QString ruta;
        // Any other state leaves ruta empty, so only the background is drawn.
        switch (estado_) {
            case kNormal: ruta = imagenEnabled_; break;
            case kRollover: ruta = imagenRollover_; break;
            case kDeshabilitado: ruta = imagenDisabled_; break;
            default: break;
        }
        // A file that is not a PNG is the reader's own business: nothing is drawn.
        if (!ruta.isEmpty()) png.OpenPNG(ruta);
    } catch (const graficos::ErrorEjecucion& e) {
        // Errors are shown in a box and not passed on, and update still runs after them.
        graficos::MsgBox(QStringLiteral("Error %1 - %2").arg(e.numero()).arg(e.descripcion()), App().sTituloAplicacion);
    } catch (const std::bad_alloc&) {
        graficos::MsgBox(QStringLiteral("Error %1 - Out of memory").arg(platform::errores::kSinMemoria),
                         App().sTituloAplicacion);
    }
    update();
}

void CAEButton::PintarTexto() {
    QImage& superficie = pctBackground_.Image();
    if (caption_.isEmpty() || superficie.isNull()) return;
    const QFontMetrics fm(fuenteSuperficie_, &superficie);
    // W, H, w and h are all in twips, as are the 840, 660 and 180 offsets below.
    const int W = pctBackground_.AnchoInterior() * kTwips, H = pctBackground_.AltoInterior() * kTwips;
    const int w = fm.horizontalAdvance(caption_) * kTwips, h = fm.height() * kTwips;
    double x = 0;
    // 0 centres the caption; 1 and 2 centre it in a narrower space moved right; any other value
    // leaves x at 0, the left edge. Example for 0: W 3000, w 1200 gives x 900.
    switch (posicionIcono_) {
        case 0: x = (W - w) / 2.0; break;
        case 1: x = (W - 840 - w) / 2.0 + 660; break;
        case 2: x = (W - 660 - w) / 2.0 + 180; break;
        default: break;
    }
    const int X = Cercano(x), Y = Cercano((H - h) / 2.0);
    QPainter p(&superficie);
    p.setFont(fuenteSuperficie_);
    p.setPen(ColorQt(graficos::TraducirColor(foreColor_)));
    // Converted back to pixels; the baseline sits at Y plus the ascent.
    p.drawText(QPoint(Cercano(X / double{kTwips}), Cercano(Y / double{kTwips}) + fm.ascent()), caption_);
    update();
}

void CAEButton::Redibujar() {
    PintarImagen();
    PintarTexto();
}

bool CAEButton::RatonDentro(const QPoint& global) const {
    return QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global);
}

void CAEButton::Rollover(bool dentro) {
    // Only a change between normal and rollover redraws, so repeated moves inside the button, or
    // moves over a pressed or disabled one, repaint nothing.
    if (dentro && estado_ == kNormal) {
        estado_ = kRollover;
    } else if (!dentro && estado_ == kRollover) {
        estado_ = kNormal;
    } else {
        return;
    }
    foreColor_ = kBlanco;
    Redibujar();
}

void CAEButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ColorQt(kBlanco));
    // The surface is drawn at posicionSuperficie_, which PintarFondo resets to the origin.
    if (!pctBackground_.Image().isNull()) p.drawImage(posicionSuperficie_, pctBackground_.Image());
}

// A resize paints the background only; Qt's delayed resize of a widget shown for the
// first time changes nothing and keeps what was drawn.
void CAEButton::resizeEvent(QResizeEvent*) {
    if (size() == tamanoPintado_) return;
    BuscarContenedor();
    PintarFondo();
}

void CAEButton::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (estado_ == kDeshabilitado) return;
    Rollover(RatonDentro(e->globalPosition().toPoint()));
}

// Qt reports the pointer leaving, which the button would otherwise see by holding the mouse.
void CAEButton::leaveEvent(QEvent*) {
    if (estado_ == kDeshabilitado) return;
    Rollover(false);
}

void CAEButton::mousePressEvent(QMouseEvent* e) {
    e->accept();
    // Only a left press arms the click.
    pulsado_ = e->button() == Qt::LeftButton;
}

void CAEButton::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    // A click needs both a left press and a left release, with the release inside the button; any
    // release disarms it.
    const bool click = pulsado_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pulsado_ = false;
    if (click && estado_ != kDeshabilitado) emit Click();
}
