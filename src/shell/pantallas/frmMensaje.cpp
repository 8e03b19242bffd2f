/*
 * Shows the application's message box from values held in App(): title, three lines, icon code,
 * button mode and clock mode. The constructor builds the widgets at designed twips positions.
 * Disponer then sizes the text to the widest line within a cap, stacks the lines, puts the buttons
 * below them and centres the window on the primary screen. PonerTitulos sets the button captions
 * at each show. nMsgRespuesta is read on entry, where 1 shows Cancelar, and overwritten on exit
 * with 1 from Aceptar or 2 from Cancelar. A press near the top drags the frameless window.
 */
#include "shell/pantallas/frmMensaje.h"

#include "platform/Ficheros.h"
#include "shell/servicios/Colores.h"
#include "shell/pantallas/MarcoMensaje.h"
#include "shell/pantallas/TeclasRepetidas.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Twips.h"
#include "shell/pantallas/modPrincipal.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Design of the window, in twips.
constexpr int kAnchoDiseno = 8520, kAltoDiseno = 4665;
constexpr int kIzqTexto = 1920, kTopTexto = 1305, kAnchoTextoDiseno = 5865, kAltoTextoDiseno = 285;
constexpr int kIzqImagen = 420, kTopImagen = 1305, kAnchoImagen = 1110, kAltoImagen = 1635;
constexpr int kAnchoBoton = 2505, kAltoBoton = 510;
constexpr int kMargenDerecho = 600;
// The text may grow until the window reaches 12000 twips; longer lines wrap at this width.
constexpr int kAnchoMaximoTexto = 12000 - kIzqTexto - kMargenDerecho;  // 9480
constexpr int kSeparacionLineas = 90, kSeparacionBotones = 240, kMargenInferior = 450, kSeparacionBoton = 285;

// Band of the window where a press may start a drag (twips).
constexpr int kBandaIzquierda = 120, kBandaDerecha = 135, kBandaArriba = 120, kBandaAbajo = 1020;

QFont Fuente(double puntos, bool negrita) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(PixelesDeFuente(puntos));
    f.setBold(negrita);
    return f;
}

// Lines are measured in the labels' own font, so that a measured line never wraps.
QFont FuenteMedida() { return Fuente(12, true); }

// A carriage return, alone or before a line feed, breaks the line; one that ends the text
// starts no line after it (the callers end many lines with one).
QString ConSaltos(QString t) {
    while (t.endsWith(QLatin1Char('\r'))) t.chop(1);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Width of the widest line of a text, in twips.
int AnchoMedido(const QString& texto) {
    // The advance is rounded up before converting to twips, so a fractional width is never cut
    // short.
    const QFontMetricsF fm(FuenteMedida());
    qreal ancho = 0;
    for (const QString& parte : texto.split(QLatin1Char('\n'))) ancho = std::max(ancho, fm.horizontalAdvance(parte));
    return Twips(static_cast<int>(std::ceil(ancho)));
}

void PonerColorTexto(QLabel* l, int nColor) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ColorQt(nColor));
    l->setPalette(p);
}

QPushButton* BotonGris(QWidget* padre, const QString& nombre, const QString& titulo) {
    auto* b = new QPushButton(titulo, padre);
    b->setObjectName(nombre);
    b->setFont(Fuente(12, true));
    // Buttons never take the default role, so Enter reaches keyPressEvent, where bIntroCancela_
    // decides its effect.
    b->setAutoDefault(false);  // Enter belongs to the window, whatever has the focus
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                         .arg(ColorQt(0xC0C0C0).name(), ColorQt(0x000000).name()));
    return b;
}

void Colocar(QWidget* w, int izq, int top, int ancho, int alto) {
    w->setGeometry(Px(izq), Px(top), Px(ancho), Px(alto));
}

// The icon files of the application folder, whatever the data root, by icon code.
QString RutaIcono(int nIcono) {
    // Codes 0 to 3 pick the files in the order of this table, and Disponer passes only codes in
    // that range. Both the IMG folder and the file are looked up with BuscarSinMayusculas.
    static const char* const kIconos[] = {"icoNotifyError.png", "icoNotifyQuestion.png", "icoNotifyWarning.png",
                                          "icoNotifySuccess.png"};
    const QString img = platform::BuscarSinMayusculas(modPrincipal::CarpetaAplicacion(), QStringLiteral("IMG"));
    return platform::BuscarSinMayusculas(img, QLatin1String(kIconos[nIcono]));
}

}  // namespace

frmMensaje::frmMensaje(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmMensaje"));
    // paintEvent fills every pixel, with white or with the stored picture, so Qt need not clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(Px(kAnchoDiseno), Px(kAltoDiseno));
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, ColorQt(0xFFFFFF));
    setPalette(fondo);
    // A key already down when the dialog opens (the one that opened it, held) answers nothing.
    teclas::SoloPulsacionesNuevas(this);

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setTextFormat(Qt::PlainText);
    lblTitulo->setFont(Fuente(21.75, false));
    PonerColorTexto(lblTitulo, 0xFFFFFF);
    // The title has no fixed size; Disponer fits it to its text with adjustSize.
    lblTitulo->move(Px(420), Px(285));

    Imagen = new CAEButton(this);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Colocar(Imagen, kIzqImagen, kTopImagen, kAnchoImagen, kAltoImagen);

    // All three labels start on the same designed rectangle, and Disponer moves and resizes them.
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblTexto%1").arg(i + 1));
        l->setTextFormat(Qt::PlainText);  // a text with "<" is shown as typed
        l->setFont(Fuente(12, true));
        PonerColorTexto(l, 0x646464);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Colocar(l, kIzqTexto, kTopTexto, kAnchoTextoDiseno, kAltoTextoDiseno);
        lblTexto_[static_cast<size_t>(i)] = l;
    }

    // These positions are only provisional: Disponer places both buttons again below the text.
    btnAceptar = BotonGris(this, QStringLiteral("btnAceptar"), QStringLiteral("Aceptar"));
    Colocar(btnAceptar, 5895, 3840, kAnchoBoton, kAltoBoton);
    btnCancelar = BotonGris(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    Colocar(btnCancelar, 3120, 3870, kAnchoBoton, kAltoBoton);
    connect(btnAceptar, &QPushButton::clicked, this, &frmMensaje::Aceptar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmMensaje::Cancelar);

    tmrReloj = new QTimer(this);
    connect(tmrReloj, &QTimer::timeout, this, &frmMensaje::tmrReloj_Timer);

    Disponer();
}

// Width example: the widest line measures 4000 twips and the title 3000. nSitioTitulo is 3000 -
// 1920 + 300 = 1380, which is below 4000, so the text stays 4000 wide. The window is then 4000 +
// 1920 + 600 = 6520 twips wide.
void frmMensaje::Disponer() {
    EstadoAplicacion& a = App();
    a.nFactorEscalaX = 1;
    a.nFactorEscalaY = 1;

    lblTitulo->setText(a.sMsgTitulo.toUpper());
    lblTitulo->adjustSize();
    const QString lineas[3] = {a.sMsgLinea1, a.sMsgLinea2, a.sMsgLinea3};

    int nAnchoTexto = 0;
    for (int i = 0; i < 3; ++i) {
        const QString texto = ConSaltos(lineas[i]);
        lblTexto_[static_cast<size_t>(i)]->setText(texto);
        const int medido = AnchoMedido(texto);
        // nAnchoTexto only ever grows, and each candidate is capped at kAnchoMaximoTexto.
        if (medido > nAnchoTexto) nAnchoTexto = std::min(medido, kAnchoMaximoTexto);
    }
    const int nSitioTitulo = Twips(lblTitulo->width()) - kIzqTexto + 300;
    if (nSitioTitulo > nAnchoTexto) nAnchoTexto = std::min(nSitioTitulo, kAnchoMaximoTexto);

    // An empty line lies over the line before it, so that it takes no room even when
    // that line wraps; an empty first line keeps the designed height of one line.
    int nFondo = kTopImagen + kAltoImagen;
    int nTopAnterior = kTopTexto, nAltoAnterior = 0;
    for (int i = 0; i < 3; ++i) {
        QLabel* l = lblTexto_[static_cast<size_t>(i)];
        const bool vacia = l->text().isEmpty();
        int nTop = kTopTexto, nAlto = kAltoTextoDiseno;
        if (i > 0) nTop = vacia ? nTopAnterior : nTopAnterior + nAltoAnterior + kSeparacionLineas;
        if (!vacia)
            nAlto = Twips(l->heightForWidth(Px(nAnchoTexto)));
        else if (i > 0)
            nAlto = nAltoAnterior;
        Colocar(l, kIzqTexto, nTop, nAnchoTexto, nAlto);
        // The bottom starts at the icon's foot, 2940, so short text never lifts the buttons onto
        // the icon.
        if (!vacia) nFondo = std::max(nFondo, nTop + nAlto);
        nTopAnterior = nTop;
        nAltoAnterior = nAlto;
    }

    const int nTopBotones = nFondo + kSeparacionBotones;
    const int nAncho = nAnchoTexto + kIzqTexto + kMargenDerecho;
    // The buttons sit 240 twips below the lowest text line. The window ends 510 + 450 twips below
    // their top.
    const int nAlto = nTopBotones + kAltoBoton + kMargenInferior;
    setFixedSize(Px(nAncho), Px(nAlto));
    // Aceptar sits 285 twips from the right edge, and Cancelar 285 twips to its left.
    const int nIzqAceptar = nAncho - kSeparacionBoton - kAnchoBoton;
    Colocar(btnAceptar, nIzqAceptar, nTopBotones, kAnchoBoton, kAltoBoton);
    Colocar(btnCancelar, nIzqAceptar - kSeparacionBoton - kAnchoBoton, nTopBotones, kAnchoBoton, kAltoBoton);
    btnCancelar->setVisible(a.nMsgRespuesta == 1);
    // Enter cancels only when the caller asked for it and the Cancelar button is shown.
    bIntroCancela_ = a.bMsgIntroCancela && a.nMsgRespuesta == 1;

    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }

    // A wait cursor of the caller is dropped for good.
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();

    modFunciones::DibujarMarcoMensaje(*this);

    // A code above 3 shows no picture; a negative one leaves the icon as designed.
    if (a.nMsgIcono >= 0) {
        if (a.nMsgIcono <= 3) Imagen->SetImagenDisabled(RutaIcono(a.nMsgIcono));
        Imagen->SetEstadoBoton(CAEButton::kDeshabilitado);
    }

    btnAceptar->setEnabled(true);
    tmrReloj->setInterval(1000);
    // The clock rewrites the third line each second, and only in clock mode. Aceptar and Cancelar
    // stop it.
    if (a.nMsgModo == modFunciones::kModoReloj) tmrReloj->start();
}

// Modes 0 and 3 fall back to the fixed Spanish words when a text is empty. Mode 1 falls back only
// for Cancelar, and mode 2 uses both texts as loaded. Any other mode uses only the fixed words.
void frmMensaje::PonerTitulos() {
    const QString sAceptar = QStringLiteral("Aceptar"), sCancelar = QStringLiteral("Cancelar");
    const QString m159 = Msg(159), m160 = Msg(160);
    switch (App().nMsgModo) {
        case 0:
        case 3:
            btnAceptar->setText(m159.isEmpty() ? sAceptar : m159);
            btnCancelar->setText(m160.isEmpty() ? sCancelar : m160);
            break;
        case 1:
            btnAceptar->setText(m159);
            btnCancelar->setText(m160.isEmpty() ? sCancelar : m160);
            break;
        case 2:
            btnAceptar->setText(m159);
            btnCancelar->setText(m160);
            break;
        default:
            btnAceptar->setText(sAceptar);
            btnCancelar->setText(sCancelar);
            break;
    }
}

void frmMensaje::FijarImagenPersistente(const QPixmap& imagen) {
    imagen_ = imagen;
    update();
}

// Only the third label's height follows the new text; the window keeps its size.
void frmMensaje::tmrReloj_Timer() {
    QLabel* l = lblTexto(2);
    l->setText(modFunciones::TextoFechaHoraReloj());
    l->resize(l->width(), l->heightForWidth(l->width()));
}

void frmMensaje::showEvent(QShowEvent* e) {
    // Captions are set at every show, so they follow the messages loaded at that moment.
    PonerTitulos();
    QDialog::showEvent(e);
}

void frmMensaje::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (imagen_.isNull())
        p.fillRect(rect(), ColorQt(0xFFFFFF));
    else
        p.drawPixmap(0, 0, imagen_);
}

void frmMensaje::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (bIntroCancela_)
                Cancelar();
            else
                Aceptar();
            return;
        case Qt::Key_Escape: Cancelar(); return;
        default: QDialog::keyPressEvent(e);
    }
}

// The press point is stored in twips for the drag band test in mouseMoveEvent.
void frmMensaje::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    pulsacion_ = QPoint(Twips(p.x()), Twips(p.y()));
    arrastrando_ = false;
}

void frmMensaje::mouseMoveEvent(QMouseEvent* e) {
    if (arrastrando_) {
        move(e->globalPosition().toPoint() - desplazamiento_);
        return;
    }
    if (e->buttons() != Qt::LeftButton) return;
    const int x = pulsacion_.x(), y = pulsacion_.y();
    // Only a press inside the band starts a drag: x between 120 and the width less 135, and y
    // between 120 and 1020 twips. For example, a press at y 1100 on the text does not move the
    // window.
    if (!(x > kBandaIzquierda && x < Twips(width()) - kBandaDerecha && y > kBandaArriba && y < kBandaAbajo)) return;
    // When the system takes the move, the window manager moves the window and no offset is kept.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    // No window manager to hand the drag to: the window follows the mouse itself.
    arrastrando_ = true;
    // The offset keeps the point that was grabbed under the pointer while the window follows.
    desplazamiento_ = e->globalPosition().toPoint() - pos();
}

void frmMensaje::mouseReleaseEvent(QMouseEvent*) { arrastrando_ = false; }

// The timer stops before the dialog ends, so the clock never writes to a closed box.
void frmMensaje::Aceptar() {
    App().nMsgRespuesta = 1;
    tmrReloj->stop();
    done(QDialog::Accepted);
}

void frmMensaje::Cancelar() {
    App().nMsgRespuesta = 2;
    tmrReloj->stop();
    done(QDialog::Rejected);
}

// Esc and a close request both go through Cancelar, so the stored answer is 2 in both cases.
void frmMensaje::reject() { Cancelar(); }

// The dialog has no parent and lives on the stack; exec blocks until Aceptar or Cancelar ends it.
void DialogoMensaje::Mostrar() {
    frmMensaje f;
    f.exec();
}
