/*
 * A frameless, fixed-size wait window that shows recording progress, built in code from twip
 * coordinates. It has the shared header, a background panel with a white outline, and a progress
 * box with a coloured caption band, a status list and a progress bar. MiembrosCD writes to it
 * during a write through AnadirEstado and XP_ProgressBar1. The constructor also resets the
 * application's scale factors and physical offsets before laying out any control.
 */
#include "export/frmDataCDPrg.h"

#include "graphics/XP_ProgressBar.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTreeWidget>

using namespace controles;

namespace {

// Shared by the caption band and the arrow of every status row.
constexpr int kBanda = 0x1C28B6;

// Icon 1 of the status rows: a small arrow in the band's colour.
QIcon IconoEstado() {
    // A transparent 16×16 pixmap with a filled antialiased triangle. A new icon is built for each
    // row.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(ColorQt(kBanda));
    const QPointF punta[] = {{4, 3}, {12, 8}, {4, 13}};
    pintor.drawPolygon(punta, 3);
    return QIcon(p);
}

// The white outline drawn on the background panel.
class Fondo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Qt::white);
        // Shrinking by one pixel on the right and bottom keeps the one-pixel outline inside the
        // rectangle.
        p.drawRect(RectTwips(0, 0, 14655, 9495).adjusted(0, 0, -1, -1));
    }
};

}  // namespace

frmDataCDPrg::frmDataCDPrg() : QWidget(nullptr) {
    setObjectName(QStringLiteral("frmDataCDPrg"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(Px(15360), Px(11520));
    ColorFondo(this, 0xFFFFFF);
    setCursor(Qt::WaitCursor);
    Centrar(this);

    EstadoAplicacion& a = App();
    // Set before the header and panels are built below.
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;

    CrearCabecera(this, RectTwips(60, 105, 15240, 345));
    ColorFondo(pctTipoDatos, 0xA36D26);
    // The box's width: the longest kind ("DATOS DEFINITIVOS") is wider than its design box here.
    lblTipoDatos->setGeometry(RectTwips(0, 120, 2460, 240));
    lblTipoDatos->setFont(Arial(9.75, true));

    pctFondo = new Fondo(this);
    pctFondo->setObjectName(QStringLiteral("pctFondo"));
    pctFondo->setGeometry(RectTwips(300, 1710, 14760, 9765));
    // The panel takes the palette's window colour, converted to the BGR form ColorFondo expects.
    ColorFondo(pctFondo, ColorBGR(palette().color(QPalette::Window)));

    pctProgreso = Caja(pctFondo, QStringLiteral("pctProgreso"), RectTwips(4140, 2670, 6705, 3855));
    ColorFondo(pctProgreso, 0xEBEBEB);
    Shape1 = Caja(pctProgreso, QStringLiteral("Shape1"), RectTwips(0, 0, 6690, 375));
    ColorFondo(Shape1, kBanda);
    lblHdr = Etiqueta(pctProgreso, QStringLiteral("lblHdr"), RectTwips(2115, 45, 2445, 240), Arial(9.75, true),
                      0xFFFFFF, Qt::AlignCenter);
    lblHdr->setText(QStringLiteral("Progreso de la grabación"));
    // The caption is wider than its design box in this font: it keeps its centre.
    lblHdr->setGeometry(0, lblHdr->y(), Shape1->width(), lblHdr->height());

    frmStatus = new QGroupBox(QStringLiteral("Estado"), pctProgreso);
    frmStatus->setObjectName(QStringLiteral("frmStatus"));
    frmStatus->setGeometry(RectTwips(135, 750, 6315, 2040));
    frmStatus->setFont(Arial(8.25));
    lstStatus = new QTreeWidget(frmStatus);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setGeometry(RectTwips(75, 225, 6165, 1740));
    // Column 0 holds the 24-pixel icon and column 1 stretches for the text.
    lstStatus->setColumnCount(2);
    lstStatus->setHeaderHidden(true);
    lstStatus->setRootIsDecorated(false);
    lstStatus->setColumnWidth(0, 24);
    lstStatus->header()->setStretchLastSection(true);
    lstStatus->setFont(Arial(8.25));
    // Neither focus nor selection, so the rows only display status.
    lstStatus->setFocusPolicy(Qt::NoFocus);
    lstStatus->setSelectionMode(QAbstractItemView::NoSelection);

    lblPrg = Etiqueta(pctProgreso, QStringLiteral("lblPrg"), RectTwips(225, 3000, 705, 210), Arial(8.25), 0);
    lblPrg->setText(QStringLiteral("Progreso:"));
    // The label is sized to its text rather than to its design box.
    lblPrg->adjustSize();
    XP_ProgressBar1 = new XP_ProgressBar(pctProgreso);
    XP_ProgressBar1->setObjectName(QStringLiteral("XP_ProgressBar1"));
    XP_ProgressBar1->setGeometry(RectTwips(210, 3285, 6240, 345));
    // The bar's brush style and colour are set through its property bag.
    XP_ProgressBar1->ReadProperties(
        graficos::PropertyBag({{QStringLiteral("BrushStyle"), 0}, {QStringLiteral("Color"), 0x6A240A}}));

    // The data-kind box lies over the background panel.
    pctTipoDatos->raise();

    // The background image is the community banner under the images folder.
    modFunciones::CargarFondo(this, a.sRutaImagenes + a.sBannerComunidad);
    modFunciones::ConfigurarCabecera(this);
    modFunciones::PintarFondoImagen(pctTipoDatos, this);
    setWindowTitle(a.sTituloAplicacion);
}

void frmDataCDPrg::AnadirEstado(const QString& texto) {
    auto* fila = new QTreeWidgetItem(lstStatus);
    fila->setIcon(0, IconoEstado());
    fila->setText(1, texto);
    // Keeps the newest status row in view.
    lstStatus->scrollToItem(fila);
}

bool frmDataCDPrg::event(QEvent* e) {
    // The title is reread from App() on each activation, so a changed application title shows at
    // the next activation.
    if (e->type() == QEvent::WindowActivate) setWindowTitle(App().sTituloAplicacion);
    return QWidget::event(e);
}
