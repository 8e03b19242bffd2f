/*
 * Implements the shared main-screen frame. The Marco factories set what each screen varies.
 * CrearMarco builds the widgets and installs this object as the event filter of the bar, each tab
 * and each title. CargarMarco sizes, captions and raises them once the screen is filled.
 * eventFilter turns mouse moves into bold titles and active pictures, and turns left-button
 * releases into clicks. Every user request (tab, language, exit, minimise, window-manager close)
 * first checks EnTrabajo, which reads the counter that TrabajoEnPantalla guards change.
 */
#include "shell/pantallas/PantallaPrincipal.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>

#include <algorithm>
#include <exception>

using namespace controles;
using Pantallas::Pantalla;

namespace {

// These six tabs are the ones given filters, highlighting and locking.
constexpr Pantalla kPestanas[] = {Pantalla::EscAutonomicas, Pantalla::Informes,       Pantalla::ConAutonomicas,
                                  Pantalla::Actas,          Pantalla::Administracion, Pantalla::VotoCERA};

void EscribirTrazaSalida(const QString& sTraza) {
    // Nothing is written for an empty trace or when no database object exists.
    if (!sTraza.isEmpty() && App().oBaseDatos) App().oBaseDatos->InsertaLog(sTraza);
}

bool EsClicIzquierdo(const QEvent* e) {
    // A click counts on the release of the left button, not on the press.
    return e->type() == QEvent::MouseButtonRelease && static_cast<const QMouseEvent*>(e)->button() == Qt::LeftButton;
}

void Negrita(QLabel* l, bool bNegrita) {
    QFont f = l->font();
    // Repeated mouse moves leave an unchanged font alone.
    if (f.bold() == bNegrita) return;
    f.setBold(bNegrita);
    l->setFont(f);
}

// Where the tab bar lies over the data-kind box, the caption centres in the part of the box that
// shows (inside the window and left of the bar), so that its last letters are not under the bar.
void CentrarTipoDatos(QWidget* frm, const QWidget* barra) {
    auto* caja = frm->findChild<QWidget*>(QStringLiteral("pctTipoDatos"), Qt::FindDirectChildrenOnly);
    auto* etiqueta =
        caja ? caja->findChild<QLabel*>(QStringLiteral("lblTipoDatos"), Qt::FindDirectChildrenOnly) : nullptr;
    if (!etiqueta || !barra->geometry().intersects(caja->geometry())) return;
    // Example: a box at x 1000 and 400 wide in a 1300-pixel window, with the bar at x 1200. The
    // view's right edge is cut to 1299, then to 1199. Translated to the box, the view is 0 to 199,
    // so the label spans 200 pixels.
    QRect vista = caja->geometry() & frm->rect();
    vista.setRight(std::min(vista.right(), barra->x() - 1));
    vista.translate(-caja->pos());
    etiqueta->setGeometry(vista.x(), etiqueta->y(), vista.width(), etiqueta->height());
}

}  // namespace

// --- The table of differences ------------------------------------------------------------

Marco Marco::Resultados() {
    Marco m;
    m.propia = Pantalla::EscAutonomicas;
    // The scrutiny screen refuses the board-records tab with a warning while totals are unsummed,
    // and it logs its exit.
    m.rechazadas = {{Pantalla::Actas, modFunciones::kIconoAviso}};
    m.sTrazaSalida = QStringLiteral("Salida del Sistema (Pantalla de escrutinio).");
    return m;
}

Marco Marco::Consulta() {
    Marco m;
    m.propia = Pantalla::ConAutonomicas;
    m.rechazadas = {{Pantalla::Actas, modFunciones::kIconoAviso}};
    // The consultation screen never bolds the CERA vote tab's label.
    m.sinNegrita = {Pantalla::VotoCERA};
    return m;
}

Marco Marco::VotoCERA() {
    Marco m;
    m.propia = Pantalla::VotoCERA;
    m.rechazadas = {{Pantalla::Actas, modFunciones::kIconoAviso},
                    {Pantalla::ConAutonomicas, modFunciones::kIconoError}};
    // In consultation mode the bar ends exactly at the board-records tab's right edge.
    m.nFinBarraConsulta = 0;
    return m;
}

Marco Marco::TotalComunidad() {
    Marco m;
    // No own tab means no tab bar. The exit returns to the province chooser without a question,
    // the exit picture never lights, moves over the form keep the highlights, and the header is
    // not re-captioned.
    m.salida = Salida::VolverAlSelector;
    m.bResaltarSalir = false;
    m.bQuitarResaltadoAlPasar = false;
    m.bCabecera = false;
    return m;
}

Marco Marco::Informes() {
    Marco m;
    m.propia = Pantalla::Informes;
    // The reports screen refuses board records with a warning and the consultation tab with an
    // error while totals are unsummed.
    m.rechazadas = {{Pantalla::Actas, modFunciones::kIconoAviso},
                    {Pantalla::ConAutonomicas, modFunciones::kIconoError}};
    return m;
}

Marco Marco::Actas() {
    Marco m;
    m.propia = Pantalla::Actas;
    m.rechazadas = {{Pantalla::ConAutonomicas, modFunciones::kIconoError}};
    return m;
}

Marco Marco::Administracion() {
    Marco m;
    m.propia = Pantalla::Administracion;
    m.rechazadas = {{Pantalla::Actas, modFunciones::kIconoAviso}};
    m.sinNegrita = {Pantalla::VotoCERA};
    return m;
}

// --- Design and load -----------------------------------------------------------------------

PantallaPrincipal::PantallaPrincipal(Marco marco, QWidget* parent) : QWidget(parent), marco_(std::move(marco)) {}

void PantallaPrincipal::CrearMarco(QSize tamanoTwips, const SitiosMarco& sitios) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Px turns the twip size into pixels. Without the system frame, the exit and minimise pictures
    // stand in for its buttons.
    setFixedSize(Px(tamanoTwips.width()), Px(tamanoTwips.height()));
    Centrar(this);
    setMouseTracking(true);
    setWindowTitle(App().sTituloAplicacion);

    // The tab bar exists only for a screen with its own tab. Mouse tracking delivers moves without
    // a pressed button, so hovering reaches eventFilter.
    if (marco_.propia) {
        pctOpciones = new BarraPestanas(*marco_.propia, this);
        pctOpciones->move(Px(sitios.barra.x()), Px(sitios.barra.y()));
        pctOpciones->setMouseTracking(true);
        pctOpciones->installEventFilter(this);
        for (Pantalla p : kPestanas) {
            for (QWidget* w : {pctOpciones->Pestana(p), static_cast<QWidget*>(pctOpciones->Titulo(p))}) {
                w->setMouseTracking(true);
                w->installEventFilter(this);
            }
        }
        connect(pctOpciones, &BarraPestanas::pestanaPulsada, this, &PantallaPrincipal::pestana_Click);
    }

    const QRect& r = sitios.idioma;
    // The language switch yields the two labels that CargarMarco and eventFilter use by index 0
    // and 1.
    lblIdioma = modFunciones::CrearIdiomas(this, RectTwips(r.x(), r.y(), r.width(), r.height()));

    // The shown picture and its active and inactive sources come back through the three label
    // references.
    CrearBotonImagen(this, QStringLiteral("cmdSalir"), RectTwips(sitios.salir.x(), sitios.salir.y(), 315, 315),
                     QStringLiteral(":/img/Salir.png"), cmdSalir, cmdSalirActivo, cmdSalirDesactivo);
    // Without a window manager to take it, Alt+F4 reaches the screen: the same exit.
    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(altF4, &QShortcut::activated, this, &PantallaPrincipal::cmdSalir_Click);

    CrearBotonImagen(this, QStringLiteral("cmdMinimizar"),
                     RectTwips(sitios.minimizar.x(), sitios.minimizar.y(), 315, 315),
                     QStringLiteral(":/img/Minimizar.png"), cmdMinimizar, cmdMinimizarActivo, cmdMinimizarDesactivo);
}

void PantallaPrincipal::CargarBanner() {
    const EstadoAplicacion& a = App();
    // The banner file is the images folder joined with the region's banner name.
    modFunciones::CargarFondo(this, a.sRutaImagenes + a.sBannerComunidad);
}

void PantallaPrincipal::CargarMarco() {
    const EstadoAplicacion& a = App();
    if (pctOpciones) {
        if (a.bSoloConsulta) {
            const QWidget* actas = pctOpciones->Pestana(Pantalla::Actas);
            // Example: the board-records tab at x 600 and 120 wide, with nFinBarraConsulta 10,
            // makes the bar 730 pixels wide.
            pctOpciones->resize(actas->x() + actas->width() + marco_.nFinBarraConsulta, pctOpciones->height());
        }
        // Configurar runs after the resize, and the centring uses the bar's final geometry.
        pctOpciones->Configurar();
        pctOpciones->raise();
        CentrarTipoDatos(this, pctOpciones);
    }
    lblIdioma[1]->setText(modFunciones::DameNombreIdioma(a.nIdiomaRegional));
    MostrarIdiomas();
    PonerTextosMarco();
    // These are raised last so that neither the bar nor the screen's controls cover them.
    for (QWidget* w : {static_cast<QWidget*>(lblIdioma[0]), static_cast<QWidget*>(lblIdioma[1]),
                       static_cast<QWidget*>(cmdSalir), static_cast<QWidget*>(cmdMinimizar)})
        w->raise();
    setWindowTitle(a.sTituloAplicacion);
}

void PantallaPrincipal::PonerTextosMarco() {
    const EstadoAplicacion& a = App();
    if (pctOpciones) {
        // The scrutiny tab's caption depends on consultation mode; the CERA vote tab's caption is
        // not set here.
        pctOpciones->Titulo(Pantalla::EscAutonomicas)->setText(Msg(a.bSoloConsulta ? 253 : 229));
        pctOpciones->Titulo(Pantalla::Informes)->setText(Msg(58));
        pctOpciones->Titulo(Pantalla::ConAutonomicas)->setText(Msg(230));
        pctOpciones->Titulo(Pantalla::Actas)->setText(Msg(227));
        pctOpciones->Titulo(Pantalla::Administracion)->setText(Msg(60));
    }
    if (marco_.bCabecera) modFunciones::ConfigurarCabecera(this);
}

void PantallaPrincipal::HabilitarPestanas(const std::vector<Pantalla>& pestanas, bool bHabilitar) {
    // A frame without a tab bar ignores the call.
    if (!pctOpciones) return;
    for (Pantalla p : pestanas) {
        pctOpciones->Pestana(p)->setEnabled(bHabilitar);
        pctOpciones->Titulo(p)->setEnabled(bHabilitar);
    }
}

void PantallaPrincipal::MostrarIdiomas() { modFunciones::MostrarIdiomas(lblIdioma); }

// --- Tabs, language, exit, minimise ----------------------------------------------------------

TrabajoEnPantalla::TrabajoEnPantalla(QWidget* pantalla) : pantalla_(qobject_cast<PantallaPrincipal*>(pantalla)) {
    // QPointer becomes null if the screen is destroyed first, so the destructor then leaves the
    // counter alone.
    if (pantalla_) ++pantalla_->nTrabajos_;
}

TrabajoEnPantalla::~TrabajoEnPantalla() {
    if (pantalla_) --pantalla_->nTrabajos_;
}

void PantallaPrincipal::pestana_Click(Pantalla destino) {
    if (EnTrabajo()) return;
    // A legal record carries the place, hours and members of the board's own province: another
    // province of the database never opens the board records, which have no province.
    const EstadoAplicacion& a = App();
    // The province check applies only outside consultation mode, when a database object exists. It
    // names the board's own province in the message.
    if (destino == Pantalla::Actas && !a.bSoloConsulta && a.oBaseDatos &&
        a.oBaseDatos->Provincia != a.oBaseDatos->ProvinciaDeLaJunta()) {
        modFunciones::MostrarMensaje(Msg(120), Msg(751), a.oBaseDatos->DameNombreProvinciaDeLaJunta(), QString(),
                                     modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0);
        return;
    }
    // Each refusal rule for the target asks whether the working election has unsummed polling
    // stations.
    for (const Marco::Rechazo& r : marco_.rechazadas) {
        if (r.pestana != destino) continue;
        bool bSinSumar = true;
        try {
            bSinSumar = App().oBaseDatos->HayMesasSinSumar(App().nTipEleSel);
        } catch (const std::exception&) {
            // An unreadable state refuses as a not-summed one does.
        }
        if (bSinSumar) {
            modFunciones::MostrarMensaje(Msg(120), Msg(210), QString(), QString(), modFunciones::kSoloAceptar, r.icono,
                                         0);
            return;
        }
    }
    // The screen saves only after every refusal has passed; a failed save keeps the screen open
    // and shows nothing else.
    if (!GrabarAntesDeSalir()) return;
    BarraPestanas::IrAPantalla(this, destino);
}

void PantallaPrincipal::lblIdioma_Click(int i) {
    if (EnTrabajo()) return;
    // The busy flag covers the change. Texts are re-applied only when the change succeeds, but the
    // labels are refreshed either way.
    FijarOcupado(true);
    if (modFunciones::CambiarIdioma(i)) {
        AplicarTextosIdioma();
        PonerTextosMarco();
    }
    MostrarIdiomas();
    FijarOcupado(false);
}

bool PantallaPrincipal::ConfirmarSalida() {
    // A frame that goes back to the chooser shows the chooser and always allows leaving.
    if (marco_.salida == Marco::Salida::VolverAlSelector) {
        Pantallas::Mostrar(Pantalla::SelProvincia);
        return true;
    }
    // Pending figures switch to the longer question. Either way, the dialog's answer decides.
    return HayCambiosPendientes()
               ? modFunciones::MostrarMensaje(Msg(233), Msg(235), Msg(236), Msg(237), modFunciones::kAceptarCancelar,
                                              modFunciones::kIconoPregunta, 0)
               : modFunciones::MostrarMensaje(Msg(233), Msg(234), QString(), QString(), modFunciones::kAceptarCancelar,
                                              modFunciones::kIconoPregunta, 0);
}

void PantallaPrincipal::cmdSalir_Click() {
    if (EnTrabajo()) return;
    // Confirmation comes before the save, so a cancelled exit stores nothing.
    if (!ConfirmarSalida() || !GrabarAntesDeSalir()) return;
    // The trace is copied to a local so the write after close() reads nothing from the screen.
    const QString sTraza = marco_.sTrazaSalida;
    close();
    EscribirTrazaSalida(sTraza);
}

void PantallaPrincipal::cmdMinimizar_Click() {
    if (!EnTrabajo()) showMinimized();
}

// --- Highlighting ------------------------------------------------------------------------------

bool PantallaPrincipal::EnNegrita(Pantalla p) const {
    // The own tab and the frame's sinNegrita tabs never turn bold.
    return p != marco_.propia &&
           std::find(marco_.sinNegrita.begin(), marco_.sinNegrita.end(), p) == marco_.sinNegrita.end();
}

void PantallaPrincipal::QuitarResaltadoMenu() {
    if (pctOpciones)
        for (Pantalla p : kPestanas)
            if (p != marco_.propia) Negrita(pctOpciones->Titulo(p), false);
    cmdSalir->setPixmap(cmdSalirDesactivo->pixmap());
    cmdMinimizar->setPixmap(cmdMinimizarDesactivo->pixmap());
}

bool PantallaPrincipal::eventFilter(QObject* o, QEvent* e) {
    // A tab that locks drops the highlighting the mouse left on it (the pointer may have gone
    // into a dialog and never come back over the bar).
    if (e->type() == QEvent::EnabledChange && pctOpciones) {
        for (Pantalla p : kPestanas)
            if (QLabel* titulo = pctOpciones->Titulo(p); o == titulo && !titulo->isEnabled()) Negrita(titulo, false);
        return QWidget::eventFilter(o, e);
    }
    // Moves are kept from reaching the parents, whose own move would reset the highlighting.
    if (e->type() == QEvent::MouseMove) {
        if (o == cmdSalir) {
            // The move is consumed even when the exit picture may not light.
            if (marco_.bResaltarSalir) cmdSalir->setPixmap(cmdSalirActivo->pixmap());
            return true;
        }
        if (o == cmdMinimizar) {
            cmdMinimizar->setPixmap(cmdMinimizarActivo->pixmap());
            return true;
        }
        // A move over the bar's background, away from any tab, clears all highlighting.
        if (pctOpciones && o == pctOpciones) {
            QuitarResaltadoMenu();
            return true;
        }
        if (pctOpciones) {
            for (Pantalla p : kPestanas) {
                QLabel* titulo = pctOpciones->Titulo(p);
                // The tab and its title highlight alike: every highlight is reset, then only the
                // title is bolded.
                if (o != titulo && o != pctOpciones->Pestana(p)) continue;
                QuitarResaltadoMenu();
                // A locked tab offers nothing under the mouse.
                if (o == titulo && EnNegrita(p) && titulo->isEnabled()) Negrita(titulo, true);
                return true;
            }
        }
    } else if (EsClicIzquierdo(e)) {
        // The pictures are labels, so their clicks are recognised here from the left-button
        // release.
        if (o == cmdSalir) {
            cmdSalir_Click();
            return true;
        }
        if (o == cmdMinimizar) {
            cmdMinimizar_Click();
            return true;
        }
        // A left release on either language label switches to that label's language.
        for (int i = 0; i < 2; ++i) {
            if (o == lblIdioma[static_cast<size_t>(i)]) {
                lblIdioma_Click(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void PantallaPrincipal::mouseMoveEvent(QMouseEvent* e) {
    // Moving over the form's own area resets the highlights unless the frame says otherwise.
    if (marco_.bQuitarResaltadoAlPasar) QuitarResaltadoMenu();
    QWidget::mouseMoveEvent(e);
}

bool PantallaPrincipal::event(QEvent* e) {
    // Each activation sets the caption again from the current application title.
    if (e->type() == QEvent::WindowActivate) setWindowTitle(App().sTituloAplicacion);
    // The window manager's close (Alt+F4, its menu or the task bar) leaves as the exit picture
    // does; the screen's own closes (a tab, the exit) are not spontaneous. During a job it is
    // refused, unasked: Qt hands it even to a disabled window.
    if (e->type() == QEvent::Close && e->spontaneous()) {
        // A refused close is both ignored and consumed, so it goes no further.
        if (EnTrabajo() || !ConfirmarSalida()) {
            e->ignore();
            return true;
        }
        const QString sTraza = marco_.sTrazaSalida;
        // The base handling runs the close; the trace is written only if the close stayed
        // accepted.
        const bool bAtendido = QWidget::event(e);
        if (e->isAccepted()) EscribirTrazaSalida(sTraza);
        return bAtendido;
    }
    return QWidget::event(e);
}
