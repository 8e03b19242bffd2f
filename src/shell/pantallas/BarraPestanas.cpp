/*
 * Builds and paints the tab bar shared by the main screens. The constructor creates one
 * CajaPestana with a centred QLabel for each row of kPestanas, and names them so that
 * ConfigurarMenuPrincipal can find them again. Configurar then lays the row out for the current
 * database and mode, paints backgrounds, gradients and captions, and fills the carrying screen's
 * own tab with the tab colour. The bar filters its tabs' left-button releases and emits
 * pestanaPulsada for another enabled, visible tab; the screen may pass that on to IrAPantalla.
 */
#include "shell/pantallas/BarraPestanas.h"

#include "database/clsBaseDatos.h"
#include "shell/servicios/Colores.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Globales.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <stdexcept>

namespace {

using Pantallas::Pantalla;

// Object names of a tab and its caption, the caption's design text, and the screen the tab leads
// to.
struct DefPestana {
    const char* pestana;
    const char* titulo;
    const char* texto;  // caption at design; the screens write it in the interface language
    Pantalla pantalla;
};

// In the order of the tabs from left to right.
const DefPestana kPestanas[] = {
    {"pctActualizacion", "lblActualizacion", "Actualización", Pantalla::EscAutonomicas},
    {"pctInformes", "lblInformes", "Informes", Pantalla::Informes},
    {"pctConsulta", "lblConsulta", "Consultas", Pantalla::ConAutonomicas},
    {"pctActas", "lblActas", "Actas", Pantalla::Actas},
    {"pctAdministracion", "lblAdministracion", "Administración", Pantalla::Administracion},
    {"pctVotoCERA", "lblVotoCERA", "Voto CERA", Pantalla::VotoCERA},
};
// Indices into kPestanas, which must follow the array's order, since ConfigurarMenuPrincipal
// indexes the arrays it fills from it with them.
enum { kActualizacion, kInformes, kConsulta, kActas, kAdministracion, kVotoCERA };

// Searches all descendants of frm. A missing control throws runtime_error instead of returning
// null, so every later dereference has a widget.
template <class T>
T* Control(QWidget* frm, const char* nombre) {
    T* c = frm->findChild<T*>(QLatin1String(nombre));
    if (!c) throw std::runtime_error(std::string("La pantalla no tiene el control ") + nombre);
    return c;
}

// A locked tab is drawn in grey, half-way to white, so that it does not pass for one that opens.
QRgb Apagado(QRgb c) {
    const int gris = qGray(c);
    const int v = gris + (255 - gris) / 2;
    return qRgba(v, v, v, qAlpha(c));
}

QImage Apagada(const QImage& imagen) {
    // Works on an ARGB32 copy so that each scan line can be read as QRgb pixels whatever the
    // source format; the source image is left as it was.
    QImage i = imagen.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < i.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(i.scanLine(y));
        for (int x = 0; x < i.width(); ++x) fila[x] = Apagado(fila[x]);
    }
    return i;
}

// The caption keeps its colour while the tab opens and turns grey with the tab locked.
void ColorDeTexto(QLabel* etiqueta, int bgr) {
    QPalette p = etiqueta->palette();
    const QColor color = ColorQt(bgr);
    p.setColor(QPalette::Active, QPalette::WindowText, color);
    p.setColor(QPalette::Inactive, QPalette::WindowText, color);
    // A disabled parent disables its children, so a caption on a locked tab switches to this grey
    // with no further call.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgb(Apagado(color.rgb())));
    etiqueta->setPalette(p);
}

// A tab picture: its drawn image is painted under it by the persistent surface; while it is
// locked, the greyed image goes over it.
class CajaPestana : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // An enabled tab paints nothing and leaves the surface's image showing. A locked one paints a
    // greyed copy over it, recomputed on every paint.
    void paintEvent(QPaintEvent*) override {
        if (isEnabled()) return;
        QPainter p(this);
        p.drawImage(0, 0, Apagada(superficie::Imagen(this)));
    }
};

// Linear search of the six definitions. A screen without a tab throws invalid_argument, so Pestana
// and Titulo never search for an empty name.
const DefPestana& Def(Pantalla p) {
    for (const DefPestana& d : kPestanas)
        if (d.pantalla == p) return d;
    throw std::invalid_argument("pantalla sin pestaña");
}

}  // namespace

namespace modFunciones {

// All twelve tab controls and the bar are fetched first, so a missing one throws before anything
// is moved or painted.
void ConfigurarMenuPrincipal(QWidget* frm) {
    const EstadoAplicacion& a = App();
    QWidget* barra = Control<QWidget>(frm, "pctOpciones");
    QWidget* pestanas[6];
    QLabel* titulos[6];
    for (int i = 0; i < 6; ++i) {
        pestanas[i] = Control<QWidget>(frm, kPestanas[i].pestana);
        titulos[i] = Control<QLabel>(frm, kPestanas[i].titulo);
    }

    // Without the voters abroad the row of tabs moves one tab to the right, so that its right end stays.
    const bool hayCERA = a.oBaseDatos->ExisteTabla(QStringLiteral("ELECTORES"));
    // The shift is kAnchoPestana, 103 pixels, and applies only without the ELECTORES table.
    const int desplazamiento = hayCERA ? 0 : BarraPestanas::kAnchoPestana;
    // Disabled as well as hidden, so eventFilter's isEnabled and isVisible checks both reject a
    // click on it.
    for (QWidget* w : {static_cast<QWidget*>(titulos[kVotoCERA]), pestanas[kVotoCERA]}) {
        w->setEnabled(hayCERA);
        w->setVisible(hayCERA);
    }

    auto colocar = [](QWidget* w, int x) { w->move(x, w->y()); };
    auto siguiente = [](QWidget* anterior) { return anterior->x() + anterior->width() + BarraPestanas::kSeparacion; };
    // Each tab goes kSeparacion after the previous one's right edge. With no shift, Actualización
    // sits at 4, Informes at 4 + 103 + 10 = 117 and Consultas at 230.
    colocar(pestanas[kActualizacion], 4 + desplazamiento);
    for (int i = kInformes; i <= kAdministracion; ++i) colocar(pestanas[i], siguiente(pestanas[i - 1]));
    // In consultation mode the board-records and administration tabs are hidden, so CERA follows
    // Consultas directly.
    colocar(pestanas[kVotoCERA], siguiente(pestanas[a.bSoloConsulta ? kConsulta : kAdministracion]));

    // The bar is painted from the screen before any tab is painted from the bar.
    superficie::Limpiar(barra);
    PintarFondoImagen(barra, frm);

    // Only the tabs shown in the current mode get painted: hidden board-records and administration
    // tabs and an absent CERA tab are skipped.
    std::vector<int> pintadas = {kActualizacion, kInformes, kConsulta};
    if (!a.bSoloConsulta) pintadas.insert(pintadas.end(), {kActas, kAdministracion});
    if (hayCERA) pintadas.push_back(kVotoCERA);
    for (int i : pintadas) PintarFondoImagen(pestanas[i], barra);
    // All backgrounds are painted before any gradient, and captions are coloured last.
    for (int i : pintadas) modEfectos::PintarDegradado(barra, pestanas[i], 10, a.nColorPestana);
    for (int i : pintadas) ColorDeTexto(titulos[i], a.nColorPestana);

    // In consultation mode the first tab's caption is replaced by message 253.
    if (a.bSoloConsulta) titulos[kActualizacion]->setText(Msg(253));
}

}  // namespace modFunciones

BarraPestanas::BarraPestanas(Pantallas::Pantalla propia, QWidget* pantalla) : QWidget(pantalla), propia_(propia) {
    setObjectName(QStringLiteral("pctOpciones"));
    // Bar width is a 4-pixel left margin, 6 × 103 for the tabs, 5 × 10 between them and one more
    // 10: 682 pixels. The height is 10 + 24 = 34.
    const int ancho = 4 + 6 * kAnchoPestana + 5 * kSeparacion + kSeparacion;
    resize(ancho, kArribaPestanas + kAltoPestana);
    QFont letra(QStringLiteral("Arial"));
    // Normal weight: a caption turns bold only under the mouse.
    letra.setPointSizeF(8.25);
    // Starting positions only; ConfigurarMenuPrincipal moves the tabs again later.
    int x = 4;
    for (const DefPestana& d : kPestanas) {
        auto* pestana = new CajaPestana(this);
        pestana->setObjectName(QLatin1String(d.pestana));
        pestana->setGeometry(x, kArribaPestanas, kAnchoPestana, kAltoPestana);
        pestana->setCursor(Qt::PointingHandCursor);
        // Both the tab and its caption are filtered, because a click on the caption is delivered
        // to the label and not to the tab.
        pestana->installEventFilter(this);
        auto* titulo = new QLabel(QString::fromUtf8(d.texto), pestana);
        titulo->setObjectName(QLatin1String(d.titulo));
        titulo->setGeometry(0, 0, kAnchoPestana, kAltoPestana);
        titulo->setAlignment(Qt::AlignCenter);
        titulo->setFont(letra);
        titulo->installEventFilter(this);
        x += kAnchoPestana + kSeparacion;
    }
    if (App().bSoloConsulta) {
        Pestana(Pantalla::Actas)->hide();
        Pestana(Pantalla::Administracion)->hide();
    }
}

// Found by object name among the bar's descendants; returns nullptr if no such child exists.
QWidget* BarraPestanas::Pestana(Pantallas::Pantalla p) const {
    return findChild<QWidget*>(QLatin1String(Def(p).pestana));
}

QLabel* BarraPestanas::Titulo(Pantallas::Pantalla p) const { return findChild<QLabel*>(QLatin1String(Def(p).titulo)); }

void BarraPestanas::Configurar() {
    // window() is the screen carrying the bar, and ConfigurarMenuPrincipal finds pctOpciones there
    // by the name the constructor set. The solid fill below comes after that pass, so it replaces
    // whatever image the pass gave the own tab.
    modFunciones::ConfigurarMenuPrincipal(window());
    QWidget* propia = Pestana(propia_);
    QImage relleno(propia->size(), QImage::Format_ARGB32_Premultiplied);
    relleno.fill(ColorQt(App().nColorPestana));
    superficie::FijarImagen(propia, relleno);
    ColorDeTexto(Titulo(propia_), RGB(255, 255, 255));
}

void BarraPestanas::IrAPantalla(QWidget* actual, Pantallas::Pantalla destino) {
    // The current screen closes only when Mostrar returns true. A failed switch leaves it open,
    // and a null actual is allowed.
    if (Pantallas::Mostrar(destino) && actual) actual->close();
}

bool BarraPestanas::eventFilter(QObject* o, QEvent* e) {
    // Every left-button release on a tab or its caption is consumed, even on the own or a locked
    // tab; any other event goes on.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        for (const DefPestana& d : kPestanas) {
            QWidget* pestana = findChild<QWidget*>(QLatin1String(d.pestana));
            // Matches the tab itself or its own caption.
            if (o != pestana && o != pestana->findChild<QLabel*>(QLatin1String(d.titulo))) continue;
            if (d.pantalla != propia_ && pestana->isEnabled() && pestana->isVisible()) emit pestanaPulsada(d.pantalla);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}
