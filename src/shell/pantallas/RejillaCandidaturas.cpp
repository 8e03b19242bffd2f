/*
 * Builds and lays out the candidature grid. It has a title band with order options and headings, a
 * fixed panel that clips a taller moving panel of lines, and a scroll bar beside them.
 * CrearRejilla makes the panels and the hidden element-0 templates of every control array. A
 * drawing then calls EmpezarDibujo, SiguientePlaza and PonerNombre for each line, and
 * AcabarDibujo, which sizes the panels and shows the bar when there are more lines than fit.
 * Desplazar turns the bar's value into a line through the recorded places and moves the moving
 * panel so that line comes to the top.
 */
#include "shell/pantallas/RejillaCandidaturas.h"

#include "shell/pantallas/Controles.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace controles;
using namespace paneles;

namespace rejilla {

namespace {

class Separador : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPen lapiz(ColorQt(kSeparador));
        lapiz.setStyle(Qt::DotLine);
        p.setPen(lapiz);
        // The widget is one pixel high, so this single dotted stroke along its top edge is the
        // whole separator.
        p.drawLine(0, 0, width(), 0);
    }
};

}  // namespace

QWidget* CrearSeparador(QWidget* padre, const QString& nombre, int arriba) {
    auto* s = new Separador(padre);
    s->setObjectName(nombre);
    // Left edge and width are twips converted with Px, running from the lines' left edge to the
    // separator's end; the height stays one pixel.
    s->setGeometry(Px(kIzquierdaLinea), Px(arriba), Px(kFinSeparador - kIzquierdaLinea), 1);
    return s;
}

QLabel* EtiquetaDeLinea(QWidget* linea, const QLabel* plantilla, const char* nombre, int j, const QString& texto) {
    // The label is exactly one text line of the template's font high, whatever the template's own
    // height.
    const int alto = QFontMetrics(plantilla->font()).height();
    QLabel* l = Etiqueta(linea, NombreElemento(nombre, j), QRect(plantilla->x(), 0, plantilla->width(), alto),
                         plantilla->font(), kAzulTexto, plantilla->alignment());
    l->setText(texto);
    return l;
}

QStringList LineasDeTexto(const QString& texto) {
    QString t = texto;
    // CRLF is replaced before lone CR, so "a\r\nb" gives one break; the other order would turn it
    // into "a\n\nb" and add an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

int AjustarATexto(QLabel* etiqueta, const QString& texto, int limite, int margen) {
    const QFontMetrics fm(etiqueta->font());
    const QStringList lineas = LineasDeTexto(texto);
    int ancho = 0;
    // The width is the widest line plus 2 pixels; the height below is one font line per text line.
    for (const QString& l : lineas) ancho = std::max(ancho, fm.horizontalAdvance(l) + 2);
    etiqueta->setText(lineas.join(QLatin1Char('\n')));
    etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    etiqueta->resize(ancho, fm.height() * static_cast<int>(lineas.size()));
    if (etiqueta->x() + etiqueta->width() > limite) {
        // A cut line ends in "…": a name never reads as whole when it is not.
        const int cabe = std::max(limite - margen - etiqueta->x(), 0);
        QStringList cortadas;
        for (const QString& l : lineas) cortadas << fm.elidedText(l, Qt::ElideRight, cabe);
        etiqueta->setText(cortadas.join(QLatin1Char('\n')));
        // Only the width shrinks; the height keeps every text line.
        etiqueta->resize(cabe, etiqueta->height());
        etiqueta->setToolTip(texto);
    }
    // The count is the same whether or not the text was cut, so the places a name takes do not
    // depend on elision.
    return static_cast<int>(lineas.size());
}

void EscribirCortado(QLabel* etiqueta, const QString& texto, const QString& sCola) {
    const QFontMetrics fm(etiqueta->font());
    const QString entero = texto + sCola;
    if (fm.horizontalAdvance(entero) <= etiqueta->width()) {
        etiqueta->setText(entero);
        // A text that fits clears the tooltip, so one left by an earlier cut text does not linger.
        etiqueta->setToolTip(QString());
        return;
    }
    // Room for the text once the tail is reserved: with a 100-pixel label and a 12-pixel tail, the
    // text is elided to 88 pixels.
    const int resto = std::max(etiqueta->width() - fm.horizontalAdvance(sCola), 0);
    etiqueta->setText(fm.elidedText(texto, Qt::ElideRight, resto) + sCola);
    etiqueta->setToolTip(entero);
}

int AjustarPaneles(QWidget* pctGrid, QWidget* pctFijo, QWidget* pctMovil, QScrollBar* VScroll1, int arribaUltimo,
                   int lineas) {
    // In twips: the moving panel ends 15 twips below the last separator's top, so that separator
    // stays inside it.
    const int altoMovil = arribaUltimo + 15;
    pctMovil->setGeometry(pctMovil->x(), 0, pctMovil->width(), Px(altoMovil));
    pctFijo->resize(pctFijo->width(), Px(kAltoFijo));
    // The grid's height is fixed and does not depend on the number of lines.
    pctGrid->resize(pctGrid->width(), Px(kArribaFijo + kAltoFijo + 100));
    // When every line fits, the bar is left as it is; EmpezarDibujo has already hidden it.
    if (lineas > kLineasVisibles) {
        // The bar is stretched so it ends at the bottom edge of the clipping panel.
        VScroll1->setGeometry(VScroll1->x(), VScroll1->y(), VScroll1->width(),
                              pctFijo->height() + pctFijo->y() - VScroll1->y());
        // One step per line beyond the visible ones: 20 lines give a range of 0 to 4, with a page
        // of 16.
        VScroll1->setRange(0, lineas - kLineasVisibles);
        VScroll1->setSingleStep(1);
        VScroll1->setPageStep(kLineasVisibles);
        VScroll1->show();
    }
    return altoMovil;
}

int LineaDePlaza(const std::vector<int>& plazas, int nValor) {
    int linea = 0;
    for (size_t j = 0; j < plazas.size(); ++j)
        if (plazas[j] <= nValor + 1) linea = static_cast<int>(j) + 1;
    return linea;
}

// Example with a moving panel of 3000 and a fixed panel of 2000: a line at 600 gives -600, but a
// line at 1500 would leave only 1500 showing, so the panel is pinned at -(3000-2000)-30 = -1030.
int ArribaPanelMovil(int nArribaLinea, int nAltoMovil, int nAltoFijo, bool bAlFinal) {
    const int arriba = -nArribaLinea;
    if (nAltoMovil + arriba < nAltoFijo || bAlFinal) return -(nAltoMovil - nAltoFijo) - 30;
    return arriba;
}

int DesplazarMovil(QWidget* pctMovil, const QScrollBar* VScroll1, const std::vector<int>& plazas,
                   const std::vector<int>& arribaLinea, int altoMovil) {
    const int j = LineaDePlaza(plazas, VScroll1->value());
    // When no line holds the place, the panel is not moved and the caller keeps its first line.
    if (j == 0) return 0;
    // The index j-1 holds because SiguientePlaza appends to both lists together, so they always
    // have the same length.
    const int arriba = ArribaPanelMovil(arribaLinea[static_cast<size_t>(j - 1)], altoMovil, kAltoFijo,
                                        VScroll1->value() == VScroll1->maximum());
    // Px is applied to the positive distance, and the result is negated for the upward move.
    pctMovil->move(pctMovil->x(), -Px(-arriba));
    return j;
}

}  // namespace rejilla

using namespace rejilla;

void RejillaCandidaturas::CrearRejilla(QWidget* padre, const QRect& sitio, int colorLinea) {
    // The site is given in twips and converted to pixels here.
    pctGrid = Panel(padre, "pctGrid", RectTwips(sitio.x(), sitio.y(), sitio.width(), sitio.height()), kBlanco);
    etiVotosCandidatura = TituloPanel(pctGrid, "etiVotosCandidatura", 4200);
    lblOrdenDatos = Etiqueta(pctGrid, "lblOrdenDatos", RectTwips(5500, 60, 1500, 255), Arial(9), kBlanco,
                             Qt::AlignRight | Qt::AlignVCenter);
    optOrdenDatos.clear();
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(pctGrid);
        o->setObjectName(NombreElemento("optOrdenDatos", i));
        // Option 0 sits on the left and option 1 on the right of the title band.
        o->setGeometry(i == 0 ? RectTwips(7080, 45, 2000, 285) : RectTwips(9120, 45, 2550, 285));
        o->setFont(Arial(9));
        ColorTexto(o, kBlanco);
        // White caption on the band; the mark inside the round box stays dark.
        QPalette p = o->palette();
        p.setColor(QPalette::Text, ColorQt(kAzulTexto));
        o->setPalette(p);
        optOrdenDatos.push_back(o);
    }

    auto cabecera = [this](const char* nombre, int izquierda, int ancho, Qt::Alignment alineacion) {
        return Etiqueta(pctGrid, QLatin1String(nombre), RectTwips(izquierda, kArribaCabeceras, ancho, 240),
                        Arial(9, true), kAzulTexto, alineacion);
    };
    QSiglas = cabecera("QSiglas", 30, 1800, Qt::AlignLeft | Qt::AlignVCenter);
    QPartido = cabecera("QPartido", 2325, 3000, Qt::AlignLeft | Qt::AlignVCenter);
    QElectos = cabecera("QElectos", 8325, 700, Qt::AlignRight | Qt::AlignVCenter);
    QVotos = cabecera("QVotos", kIzquierdaQVotos, kAnchoQVotos, Qt::AlignCenter);
    QPctje = cabecera("QPctje", 10755, 900, Qt::AlignLeft | Qt::AlignVCenter);
    // The two 15-twip rules, dark above light, form a ridge under the headings.
    Linea(pctGrid, NombreElemento("lnCabecera", 0), RectTwips(30, 610, 11700, 15), kReglaOscura);
    Linea(pctGrid, NombreElemento("lnCabecera", 1), RectTwips(30, 625, 11700, 15), kReglaClara);

    pctFijo = Panel(pctGrid, "pctFijo", RectTwips(0, kArribaFijo, kFinSeparador + 15, kAltoFijo), kBlanco);
    // The moving panel is a child of the fixed one, so a negative y scrolls it while the fixed
    // panel clips what lies outside.
    pctMovil = Panel(pctFijo, "pctMovil", RectTwips(0, 0, kFinSeparador + 15, kAltoFijo), kBlanco);
    VScroll1 = new QScrollBar(Qt::Vertical, pctGrid);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(RectTwips(kFinSeparador + 45, kArribaScroll, kAnchoScroll, kAltoFijo));
    // The bar stays hidden until AjustarPaneles finds more lines than the visible count.
    VScroll1->hide();

    // The templates fix the columns of every line.
    QWidget* linea = Panel(pctMovil, "PLine(0)", RectTwips(kIzquierdaLinea, 0, kAnchoLinea, kAltoLinea), colorLinea);
    linea->hide();
    auto plantilla = [linea](const char* nombre, int izquierda, int ancho, Qt::Alignment alineacion) {
        QLabel* l = Etiqueta(linea, NombreElemento(nombre, 0), RectTwips(izquierda, 0, ancho, kAltoTexto), Arial(9),
                             kAzulTexto, alineacion);
        l->hide();
        return l;
    };
    VOrden = {plantilla("VOrden", 0, 300, Qt::AlignLeft | Qt::AlignVCenter)};
    VSiglas = {plantilla("VSiglas", 400, 1700, Qt::AlignLeft | Qt::AlignVCenter)};
    VPartido = {plantilla("VPartido", 2265, 300, Qt::AlignLeft | Qt::AlignVCenter)};
    VElectos = {plantilla("VElectos", 8925, 300, Qt::AlignRight | Qt::AlignVCenter)};
    VVotos = {plantilla("VVotos", 9330, 980, Qt::AlignRight | Qt::AlignVCenter)};
    VVotosProv = {plantilla("VVotosProv", 10260, 975, Qt::AlignRight | Qt::AlignVCenter)};
    VPctje = {plantilla("VPctje", 10470, 300, Qt::AlignRight | Qt::AlignVCenter)};
    // The vote box template sits on the moving panel itself, not inside a line, and takes at most
    // 5 characters.
    QLineEdit* caja = CajaTexto(pctMovil, NombreElemento("TVotos", 0), RectTwips(0, 0, kAnchoTVotos, kAltoTVotos),
                                Arial(9), Qt::AlignRight | Qt::AlignVCenter);
    caja->setFrame(false);
    caja->setMaxLength(5);
    caja->hide();
    QWidget* fila = CrearSeparador(pctMovil, NombreElemento("lnFila", 0), kArribaSeparador);
    fila->hide();
    // Each array starts with its template as element 0, which is the element Destruir keeps.
    PLine = {linea};
    TVotos = {caja};
    lnFila = {fila};
}

void RejillaCandidaturas::DestruirLineas() {
    Destruir(VOrden);
    Destruir(VSiglas);
    Destruir(VPartido);
    Destruir(VElectos);
    Destruir(VVotos);
    Destruir(VVotosProv);
    Destruir(VPctje);
    Destruir(TVotos);
    Destruir(lnFila);
    Destruir(PLine);
}

void RejillaCandidaturas::EmpezarDibujo() {
    // Must run after the line widgets exist and before the first SiguientePlaza, since it empties
    // the place lists that SiguientePlaza appends to.
    VScroll1->setValue(0);
    VScroll1->hide();
    nPrimeraLinea = 0;
    nLineas_ = 0;
    aPlazas_.clear();
    aArribaLinea_.clear();
}

int RejillaCandidaturas::SiguientePlaza() {
    ++nLineas_;
    // The top comes from the places taken so far, so a line that follows a two-line name starts
    // two kPaso steps below that name's line, not one.
    const int arriba = kPaso * (nLineas_ - 1);
    aPlazas_.push_back(nLineas_);
    aArribaLinea_.push_back(arriba);
    return arriba;
}

int RejillaCandidaturas::PonerNombre(QWidget* linea, QLabel* partido, const QString& sNombre, int limite) {
    const int lineasNombre = AjustarATexto(partido, sNombre, limite);
    // Each extra text line of the name takes one more place: a three-line name adds 2, and the
    // next line starts three steps below this one.
    nLineas_ = static_cast<int>(std::nearbyint(static_cast<double>(lineasNombre) - 1 + nLineas_));
    // The line only grows, to the taller of its own height and the label's.
    linea->resize(linea->width(), std::max(linea->height(), partido->height()));
    return lineasNombre;
}

void RejillaCandidaturas::AcabarDibujo() {
    // Uses the "arriba" property of the last drawn separator. With only the template in the array,
    // the template's top kArribaSeparador is used.
    const int arribaUltimo = lnFila.size() > 1 ? lnFila.back()->property("arriba").toInt() : kArribaSeparador;
    nAltoMovil_ = AjustarPaneles(pctGrid, pctFijo, pctMovil, VScroll1, arribaUltimo, nLineas_);
    // Right after EmpezarDibujo the bar is at 0, so the first line in view is 1.
    nPrimeraLinea = VScroll1->value() + 1;
    bDibujandoRejilla = false;
}

void RejillaCandidaturas::Desplazar() {
    // Ignored while the busy flag is up, so a scroll event during a drawing does not act on
    // incomplete place lists.
    if (bDibujandoRejilla) return;
    // The first line in view changes only when the bar's place starts a line.
    if (const int j = DesplazarMovil(pctMovil, VScroll1, aPlazas_, aArribaLinea_, nAltoMovil_)) nPrimeraLinea = j;
}
