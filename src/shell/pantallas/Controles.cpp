/*
 * Builds the screens' common controls from twip places, 0x00BBGGRR colours and named fonts, and
 * gives them the behaviour the screens share. Colours live in the widget palette, or in a style
 * sheet for grey buttons, so reading a colour back reads the palette. A picture button is three
 * labels stacked at one place, and the screen, installed as their event filter, switches between
 * them. ListaConMarca works out its tooltip again on every change of text and every resize, and
 * paints its own cut label. The bell goes through a replaceable function kept in a function-local
 * static, which the platform's seam registry can empty again.
 */
#include "shell/pantallas/Controles.h"

#include "platform/Costuras.h"
#include "platform/DrawingTarget.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "shell/servicios/Colores.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/pantallas/TeclasRepetidas.h"
#include "shell/servicios/Twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVariant>

namespace controles {

// Each of the four values goes through Px on its own, so a width of 315 twips becomes Px(315)
// wherever the box starts.
QRect RectTwips(int izquierda, int arriba, int ancho, int alto) {
    return QRect(Px(izquierda), Px(arriba), Px(ancho), Px(alto));
}

QFont Letra(const QString& nombre, double puntos, bool negrita, bool subrayada) {
    QFont f(nombre);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    f.setUnderline(subrayada);
    return f;
}

// Sets three text roles so that one call colours a label (WindowText), a button (ButtonText) and
// an edit box or list (Text). ColorTextoDe reads back only WindowText.
void ColorTexto(QWidget* w, int bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ColorQt(bgr));
    p.setColor(QPalette::ButtonText, ColorQt(bgr));
    p.setColor(QPalette::Text, ColorQt(bgr));
    w->setPalette(p);
}

int ColorTextoDe(const QWidget* w) { return ColorBGR(w->palette().color(QPalette::WindowText)); }

// Without setAutoFillBackground a child widget leaves the Window role unpainted, so the colour
// would be stored but not shown.
void ColorFondo(QWidget* w, int bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ColorQt(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

int ColorFondoDe(const QWidget* w) { return ColorBGR(w->palette().color(QPalette::Window)); }

QString NombreElemento(const char* nombre, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(nombre)).arg(i); }

// Stored as the dynamic property "Tag". A control that was never tagged reads back as an empty
// string, because an invalid QVariant converts to one.
void FijarTag(QWidget* w, const QString& tag) { w->setProperty("Tag", tag); }
QString Tag(const QWidget* w) { return w->property("Tag").toString(); }

QWidget* Caja(QWidget* padre, const QString& nombre, const QRect& sitio) {
    auto* w = new QWidget(padre);
    w->setObjectName(nombre);
    w->setGeometry(sitio);
    return w;
}

QLabel* Etiqueta(QWidget* padre, const QString& nombre, const QRect& sitio, const QFont& letra, int colorTexto,
                 Qt::Alignment alineacion) {
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    // Plain text format keeps a caption that contains "<" from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(sitio);
    l->setFont(letra);
    l->setAlignment(alineacion);
    ColorTexto(l, colorTexto);
    return l;
}

namespace {

// The grey button takes Enter as it takes Space: down on the press, clicked on the release. A
// held key's repeats never reach it (the application's filter drops them), so it clicks once for
// one press, and a question its click opens does not take the held key either.
class BotonGrisTeclado final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Enter and keypad Enter reach QPushButton as a Space key. The base class's own Space
        // handling then pushes the button down on the press and clicks it on the release. Other
        // keys pass through unchanged.
        if (!EsIntro(e)) return QPushButton::keyPressEvent(e);
        QKeyEvent espacio = ComoEspacio(*e);
        QPushButton::keyPressEvent(&espacio);
        e->accept();  // the key belongs to the button
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        if (!EsIntro(e)) return QPushButton::keyReleaseEvent(e);
        QKeyEvent espacio = ComoEspacio(*e);
        QPushButton::keyReleaseEvent(&espacio);
        e->accept();
    }

private:
    static bool EsIntro(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
    // Keeps the event's type, auto-repeat flag and count, and drops the keypad modifier that
    // keypad Enter carries, so the result looks like a plain Space.
    static QKeyEvent ComoEspacio(const QKeyEvent& e) {
        return QKeyEvent(e.type(), Qt::Key_Space, e.modifiers() & ~Qt::KeypadModifier, QStringLiteral(" "),
                         e.isAutoRepeat(), static_cast<quint16>(e.count()));
    }
};

}  // namespace

// autoDefault is off so that, inside a dialog, the focused button does not become the default
// button. Enter then reaches keyPressEvent above rather than the dialog. The starting colours are
// black on light grey.
QPushButton* BotonGris(QWidget* padre, const QString& nombre, const QString& titulo, const QRect& sitio,
                       const QFont& letra) {
    auto* b = new BotonGrisTeclado(titulo, padre);
    b->setObjectName(nombre);
    b->setGeometry(sitio);
    b->setFont(letra);
    b->setAutoDefault(false);
    teclas::SoloPulsacionesNuevas(b);
    ColoresBotonGris(b, RGB(0, 0, 0), RGB(224, 224, 224));
    return b;
}

// Replaces the whole style sheet on each call, with the colours written as #rrggbb names. A
// disabled button's text is #808080 whatever colorTexto is.
void ColoresBotonGris(QPushButton* b, int colorTexto, int colorBoton) {
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }"
                                    " QPushButton:disabled { color: #808080; }")
                         .arg(ColorQt(colorBoton).name(), ColorQt(colorTexto).name()));
}

ListaConMarca::ListaConMarca(QWidget* padre) : QComboBox(padre) {
    // The tooltip follows every change of the shown entry; resizeEvent covers the other way the
    // text can come to be cut.
    connect(this, &QComboBox::currentTextChanged, this, [this] { PonerAyuda(); });
}

// The width left for the text: the style's edit-field rectangle for this box, less one pixel on
// each side.
int ListaConMarca::AnchoTexto() const {
    QStyleOptionComboBox opcion;
    initStyleOption(&opcion);
    // The label is drawn a pixel inside each side of the edit field.
    return style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, this).width() - 2;
}

namespace {
// The blanks that pad a fixed-width field show nothing and cut nothing.
QString SinBlancosFinales(QString texto) {
    while (texto.endsWith(u' ')) texto.chop(1);
    return texto;
}
}  // namespace

QString ListaConMarca::TextoMostrado() const {
    // Trailing blanks are removed before the text is cut, so "PSOE   " in a narrow box shows
    // "PSOE" instead of being cut because of the blanks.
    return fontMetrics().elidedText(SinBlancosFinales(currentText()), Qt::ElideRight, AnchoTexto());
}

void ListaConMarca::PonerAyuda() {
    // The tooltip is empty when the whole trimmed text fits, so none appears. Otherwise it holds
    // the whole text: "ABCDEFG" shown as "ABC…" gives the tooltip "ABCDEFG".
    const QString entero = SinBlancosFinales(currentText());
    setToolTip(TextoMostrado() == entero ? QString() : entero);
}

void ListaConMarca::paintEvent(QPaintEvent*) {
    // As the list paints itself, with the shown entry cut with its mark.
    QStylePainter p(this);
    p.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opcion;
    initStyleOption(&opcion);
    p.drawComplexControl(QStyle::CC_ComboBox, opcion);
    // The frame and arrow were drawn from the unchanged option; only the label is drawn with
    // currentText replaced by the cut text.
    opcion.currentText = TextoMostrado();
    p.drawControl(QStyle::CE_ComboBoxLabel, opcion);
}

void ListaConMarca::resizeEvent(QResizeEvent* e) {
    QComboBox::resizeEvent(e);
    PonerAyuda();
}

void DibujarRecuadroEnCaja(QWidget* caja, float x1, float x2, float y1, float y2, int colorBorde, int colorRelleno) {
    // Reads the box's persistent image, draws on it and stores it back. The painter is ended
    // before FijarImagen so that the stored image holds the finished drawing.
    QImage imagen = superficie::Imagen(caja);
    QPainter p(&imagen);
    // The picture box measures in twips; its outline is one pixel wide.
    platform::PainterTarget destino(p, kTwipsPorPixel);
    modFuncionesInformes::DibujarRecuadro(x1, x2, y1, y2, colorBorde, colorRelleno, &destino);
    p.end();
    superficie::FijarImagen(caja, imagen);
}

QPixmap ImagenBoton(const QString& recurso, bool activa) {
    QPixmap normal(recurso);
    // A picture that fails to load comes back null in both states.
    if (!activa || normal.isNull()) return normal;
    // Lit: the same picture over a light halo.
    QPixmap lit(normal.size());
    lit.fill(Qt::transparent);
    QPainter p(&lit);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(lit.rect());
    p.drawPixmap(0, 0, normal);
    // SourceAtop paints only where the halo or the picture already cover, so the white at alpha 70
    // lightens the button without filling its transparent corners.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(lit.rect(), QColor(255, 255, 255, 70));
    return lit;
}

QPixmap ImagenSalir(bool activa) { return ImagenBoton(QStringLiteral(":/img/Salir.png"), activa); }
QPixmap ImagenMinimizar(bool activa) { return ImagenBoton(QStringLiteral(":/img/Minimizar.png"), activa); }

void CrearBotonImagen(QWidget* frm, const QString& nombre, const QRect& sitio, const QString& recurso, QLabel*& boton,
                      QLabel*& activo, QLabel*& desactivo) {
    // All three labels share the same place, each showing the picture scaled to the label with its
    // aspect ratio kept. Only the first stays visible.
    auto imagen = [&](const QString& n, bool lit) {
        QLabel* l = Etiqueta(frm, n, sitio, frm->font(), 0);
        l->setPixmap(ImagenBoton(recurso, lit).scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return l;
    };
    boton = imagen(nombre, false);
    activo = imagen(nombre + QLatin1String("Activo"), true);
    desactivo = imagen(nombre + QLatin1String("Desactivo"), false);
    activo->hide();
    desactivo->hide();
    boton->setCursor(Qt::PointingHandCursor);
    // With mouse tracking on, plain moves with no button held also reach the screen's filter, so
    // the screen can see the mouse over the picture.
    boton->setMouseTracking(true);
    boton->installEventFilter(frm);
}

void CrearSalir(QWidget* frm, int izquierda, QLabel*& cmdSalir, QLabel*& cmdSalirActivo, QLabel*& cmdSalirDesactivo) {
    // A square of 315 twips at the top edge of the screen.
    CrearBotonImagen(frm, QStringLiteral("cmdSalir"), RectTwips(izquierda, 0, 315, 315),
                     QStringLiteral(":/img/Salir.png"), cmdSalir, cmdSalirActivo, cmdSalirDesactivo);
}

void VentanaFija(QWidget* w, const QSize& tamano) {
    // With CustomizeWindowHint only the listed hints stay: a title bar, with no minimise, maximise
    // or close button. The size is fixed before centring because Centrar uses the window's width
    // and height.
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    w->setFixedSize(tamano);
    Centrar(w);
}

void Centrar(QWidget* w) {
    // Centres on the primary screen's full geometry: a screen 1920 wide and a window 800 wide give
    // x = 560. With no screen the window stays where it is.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        w->move(r.left() + (r.width() - w->width()) / 2, r.top() + (r.height() - w->height()) / 2);
    }
}

namespace {
// The replaceable bell lives in a function-local static. On first use it hands the platform's seam
// registry a reset that empties it.
std::function<void()>& Pitido() {
    static std::function<void()> p;
    static const bool registrada = (platform::RegistrarCostura([] { p = {}; }), true);
    (void)registrada;
    return p;
}
}  // namespace

void Pitar() {
    // An empty function means the system bell.
    if (Pitido())
        Pitido()();
    else
        QApplication::beep();
}

void FijarPitido(std::function<void()> pitido) { Pitido() = std::move(pitido); }

}  // namespace controles
