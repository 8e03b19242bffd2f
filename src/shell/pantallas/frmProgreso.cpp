/*
 * Builds the two progress windows on a shared base and hands them to the long jobs through
 * IProgreso. The base constructor lays out the header, background, grey panel, coloured band, step
 * label and ballot-box animation from twip positions. Each derived constructor adds its own labels
 * and bars and only then calls Preparar, which colours every progress bar, draws the frame and
 * starts the animation. Ventana wraps one window type: it creates the window on first use, sends
 * each update to the labels that type has, and notices when the window has been deleted.
 */
#include "shell/pantallas/frmProgreso.h"

#include "graphics/XP_ProgressBar.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/servicios/Colores.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Progreso.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

// Twips to pixels.
constexpr int Px(int twips) { return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15); }
// Each value goes through Px, which rounds to the nearest pixel at 15 twips per pixel, halves away
// from zero: Px(105) = 112 / 15 = 7, Px(7) = 0, Px(8) = 1, Px(-8) = -1.
QRect Twips(int x, int y, int ancho, int alto) { return QRect(Px(x), Px(y), Px(ancho), Px(alto)); }

QFont Arial(double puntos, bool negrita) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

// Autofill is turned on as well, because a child widget does not paint its palette's Window colour
// without it.
void Fondo(QWidget* w, int bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ColorQt(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QRect& sitio, int colorTexto, const QFont& letra,
                 Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setGeometry(sitio);
    l->setFont(letra);
    l->setAlignment(alineacion);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ColorQt(colorTexto));
    l->setPalette(p);
    return l;
}

QWidget* Caja(QWidget* padre, const char* nombre, const QRect& sitio) {
    auto* w = new QWidget(padre);
    w->setObjectName(QLatin1String(nombre));
    w->setGeometry(sitio);
    return w;
}

// A filled rectangle with an outline in another colour.
class Forma : public QWidget {
public:
    using QWidget::QWidget;
    // Colours in the same form Fondo takes; both stay 0 until Preparar sets them from the region's
    // colours.
    int relleno = 0, borde = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ColorQt(relleno));
        p.setPen(ColorQt(borde));
        // The outline is one pixel smaller on the right and bottom, since a one-pixel pen drawn
        // along rect() would fall outside the widget there.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QGroupBox* Marco(QWidget* padre, const char* nombre, const QRect& sitio) {
    auto* g = new QGroupBox(padre);
    g->setObjectName(QLatin1String(nombre));
    g->setGeometry(sitio);
    return g;
}

// The bars as designed: segmented, horizontal, without text.
XP_ProgressBar* Barra(QWidget* padre, const char* nombre, const QRect& sitio) {
    auto* b = new XP_ProgressBar(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setGeometry(sitio);
    QFont letra(QStringLiteral("MS Sans Serif"));
    letra.setPointSizeF(8.25);
    // The bar reads font, brush style and colour from a property bag; the colour is later replaced
    // by the region's secondary colour in Preparar.
    b->ReadProperties(graficos::PropertyBag(
        {{QStringLiteral("Font"), letra}, {QStringLiteral("BrushStyle"), 0}, {QStringLiteral("Color"), 0x6A240A}}));
    return b;
}

constexpr int kAzulOscuro = 0x5E2C08;
constexpr int kBlanco = 0xFFFFFF;

}  // namespace

VentanaProgresoBase::VentanaProgresoBase(bool carga) : QWidget(nullptr) {
    // frmProgreso stays out of the task bar; frmCarga has its entry there.
    setWindowFlags((carga ? Qt::Window : Qt::Tool) | Qt::FramelessWindowHint);
    setFixedSize(Px(15330), Px(11490));
    Fondo(this, kBlanco);
    // With no primary screen the window keeps its default position.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());

    CrearCabecera(this, Twips(60, 105, 15255, 450));
    lblTipoDatos->setText(QStringLiteral("Datos Provisionales"));

    pctFondo = Caja(this, "pctFondo", Twips(300, 1710, 14760, 9765));
    Fondo(pctFondo, kBlanco);
    // carga picks both the object name and a panel 30 twips taller for frmCarga.
    pctProgreso = Caja(pctFondo, carga ? "pctCarga" : "pctProgreso", Twips(4140, 2670, 6735, carga ? 3495 : 3465));
    Fondo(pctProgreso, 0xEBEBEB);
    pctCabecera = Caja(pctProgreso, "pctCabecera", Twips(0, 0, carga ? 6735 : 6720, 375));
    lblProgreso = Etiqueta(pctCabecera, "lblProgreso", QRect(QPoint(0, 0), pctCabecera->size()), kBlanco,
                           Arial(9.75, true), Qt::AlignCenter);
    lblProgreso->setText(carga ? QStringLiteral("Proceso de carga de datos desde ficheros")
                               : QStringLiteral("Proceso de suma de mesas"));
    pctBarras = Caja(pctProgreso, "pctBarras", Twips(carga ? 240 : 210, 630, 6225, 2625));
    Fondo(pctBarras, 0xFDFDFD);
    auto* banda = new Forma(pctBarras);
    banda->setObjectName(QStringLiteral("Shape1"));
    banda->setGeometry(Twips(0, 0, 6225, 315));
    Shape1 = banda;
    // In frmCarga the step label sits on the coloured band in white; in frmProgreso it sits below
    // the band in dark blue, the band being taken by lblProcesoElect.
    lblProcesoCurso =
        carga ? Etiqueta(pctBarras, "lblProcesoCurso", Twips(180, 30, 5900, 285), kBlanco, Arial(9, true))
              : Etiqueta(pctBarras, "lblProcesoCurso", Twips(180, 420, 5900, 255), kAzulOscuro, Arial(8.25, true));
    imgAnimacion = new QLabel(pctBarras);
    imgAnimacion->setObjectName(QStringLiteral("imgAnimacion"));
    imgAnimacion->setGeometry(Twips(0, carga ? 390 : 1065, 4200, 780));
    // Frame i is loaded from a resource named with two zero-padded digits, so i = 3 gives
    // Urna03.png and the 17 frames run from Urna00 to Urna16.
    for (int i = 0; i < kFotogramas; ++i)
        imgUrna[static_cast<size_t>(i)] = QPixmap(QStringLiteral(":/img/Urna%1.png").arg(i, 2, 10, QLatin1Char('0')));
    // Left null here; each derived constructor assigns its bar before calling Preparar, which
    // writes to it.
    lblProgr1 = nullptr;

    tmrAnimacion = new QTimer(this);
    tmrAnimacion->setObjectName(QStringLiteral("tmrAnimacion"));
    // This one-second interval is replaced by kIntervaloAnimacion when Preparar starts the timer.
    tmrAnimacion->setInterval(1000);
    connect(tmrAnimacion, &QTimer::timeout, this, &VentanaProgresoBase::tmrAnimacion_Timer);
}

void VentanaProgresoBase::Preparar() {
    EstadoAplicacion& a = App();
    // The shared scale factors and physical offsets are reset before any of the drawing helpers
    // below run.
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;

    // Without its banner the window opens plain.
    modFunciones::CargarFondo(this, a.sRutaImagenes + a.sBannerComunidad);

    // Only bars that already exist are found, which is why the derived constructors build theirs
    // before calling Preparar; in frmCarga both bars get the colour.
    for (XP_ProgressBar* b : findChildren<XP_ProgressBar*>()) b->SetColor(a.nColorSecundario);
    Fondo(pctCabecera, a.nColorPrincipal);
    // Shape1 only ever holds the Forma created in the constructor, which this static_cast depends
    // on.
    auto* banda = static_cast<Forma*>(Shape1);
    banda->relleno = a.nColorPrincipal;
    banda->borde = a.nColorSecundario;

    modFunciones::ConfigurarCabecera(this);
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
    modFunciones::DibujarMarco(pctFondo, pctProgreso, 187, 187, 187, 255, 255, 255);

    lblProcesoCurso->clear();
    lblProgr1->SetValue(0);

    imgAnimacion->show();
    tmrAnimacion->setInterval(kIntervaloAnimacion);
    tmrAnimacion->start();
    // Called once directly so frame 0 appears at once instead of after the first tick.
    tmrAnimacion_Timer();
}

void VentanaProgresoBase::tmrAnimacion_Timer() {
    // siguiente_ starts at 0 and visible_ at -1; after the first call visible_ is 0 and siguiente_
    // is 1, and after frame 16 the modulo wraps siguiente_ back to 0.
    imgAnimacion->setPixmap(imgUrna[static_cast<size_t>(siguiente_)]);
    visible_ = siguiente_;
    siguiente_ = (siguiente_ + 1) % kFotogramas;
}

frmProgreso::frmProgreso() : VentanaProgresoBase(false) {
    setObjectName(QStringLiteral("frmProgreso"));
    lblProcesoElect = Etiqueta(pctBarras, "lblProcesoElect", Twips(180, 60, 5900, 255), kBlanco, Arial(9, true));
    lblNombreMunic = Etiqueta(pctBarras, "lblNombreMunic", Twips(180, 780, 5900, 255), kAzulOscuro, Arial(8.25, true));
    // Raised above lblProcesoElect and lblNombreMunic, which are created after it and would
    // otherwise stack on top of it.
    lblProcesoCurso->raise();
    FrameProgreso = Marco(pctBarras, "FrameProgreso", Twips(120, 1890, 5970, 600));
    lblProgr1 = Barra(FrameProgreso, "lblProgr1", Twips(82, 127, 5805, 345));

    Preparar();
    // Replaces the heading set in the base constructor.
    lblProgreso->setText(Msg(401));
    lblProcesoElect->clear();
    lblNombreMunic->clear();
}

frmCarga::frmCarga() : VentanaProgresoBase(true) {
    setObjectName(QStringLiteral("frmCarga"));
    FrameProgr1 = Marco(pctBarras, "FrameProgr1", Twips(90, 1275, 5490, 600));
    lblProgr1 = Barra(FrameProgr1, "lblProgr1", Twips(75, 127, 5340, 345));
    FrameProgr2 = Marco(pctBarras, "FrameProgr2", Twips(90, 1890, 5490, 600));
    lblProgr2 = Barra(FrameProgr2, "lblProgr2", Twips(75, 127, 5340, 345));
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    lblPorcent1 = Etiqueta(pctBarras, "lblPorcent1", Twips(5640, 1500, 525, 300), 0, Arial(9, true), derecha);
    lblPorcent2 = Etiqueta(pctBarras, "lblPorcent2", Twips(5640, 2115, 525, 300), 0, Arial(9, true), derecha);
    lblPorcent1->setText(QStringLiteral("100 %"));
    lblPorcent2->setText(QStringLiteral("100 %"));
    setWindowTitle(App().sTituloAplicacion);

    Preparar();
    lblProgr2->SetValue(0);
    lblPorcent1->clear();
    lblPorcent2->clear();
}

bool frmCarga::event(QEvent* e) {
    // The title is read again on every activation, so a change to sTituloAplicacion since
    // construction shows up.
    if (e->type() == QEvent::WindowActivate) setWindowTitle(App().sTituloAplicacion);
    return VentanaProgresoBase::event(e);
}

namespace {

// A window created on first use and released when closed, as the jobs expect.
template <class V>
class Ventana : public IProgreso {
public:
    // The window is deleted only while a QCoreApplication exists; with no window open the pointer
    // is null and the delete does nothing.
    ~Ventana() override {
        if (QCoreApplication::instance()) delete v_.data();
    }
    // The QPointer reads null once the window has been deleted, by Cerrar or otherwise, so the
    // next Abrir builds a fresh window.
    void Abrir() override {
        if (!v_) v_ = new V;
        v_->show();
    }
    void Cerrar() override { delete v_.data(); }
    bool Abierta() const override { return !v_.isNull(); }
    // Every update goes through Abierta_, so sending text while no window exists creates and shows
    // a new one.
    void Titulo(const QString& t) override { Abierta_().lblProgreso->setText(t); }
    void Paso(const QString& t) override { Abierta_().lblProcesoCurso->setText(t); }
    void Proceso(const QString& t) override {
        // On frmCarga, which has no such label, this call does nothing; Elemento behaves the same
        // way.
        if constexpr (std::is_same_v<V, frmProgreso>) Abierta_().lblProcesoElect->setText(t);
    }
    void Elemento(const QString& t) override {
        if constexpr (std::is_same_v<V, frmProgreso>) Abierta_().lblNombreMunic->setText(t);
    }
    // Bar 1 exists in both windows, bar 2 only in frmCarga; any other number is ignored.
    void Barra(int barra, int valor) override {
        if (barra == 1) Abierta_().lblProgr1->SetValue(valor);
        if constexpr (std::is_same_v<V, frmCarga>)
            if (barra == 2) Abierta_().lblProgr2->SetValue(valor);
    }
    void Porcentaje(int barra, const QString& t) override {
        // Only frmCarga has percentages, and any barra other than 1 writes to lblPorcent2.
        if constexpr (std::is_same_v<V, frmCarga>)
            (barra == 1 ? Abierta_().lblPorcent1 : Abierta_().lblPorcent2)->setText(t);
    }
    // Lets queued events such as repaints and animation ticks run while a long job holds the
    // thread.
    void Ceder() override { QCoreApplication::processEvents(); }

private:
    V& Abierta_() {
        if (!v_) Abrir();
        return *v_;
    }
    QPointer<V> v_;
};

}  // namespace

namespace modFunciones {

// Only the adapters are made here; no window exists until a job opens one or sends it an update.
void InstalarVentanasProgreso() {
    App().frmProgreso = std::make_shared<Ventana<frmProgreso>>();
    App().frmCarga = std::make_shared<Ventana<frmCarga>>();
}

}  // namespace modFunciones
