// Entry of a polling station's figures on the results screen: the keys of the figure boxes,
// the focus ring through them, their colours, the running total and the edit lock that
// holds from the first typed figure to the next refresh.
#include "results/frmEscAutonomicas.h"

#include "results/frmEscAutonomicas_interno.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/FiltrosPantalla.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Filtros.h"
#include "shell/servicios/Formato.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>

#include <algorithm>

using namespace controles;
using namespace results::interno;
using Pantallas::Pantalla;

namespace {

constexpr int kFoco = 0xC56A31;
constexpr int kEditado = 0x8080FF;
constexpr int kNegro = 0x000000;
constexpr int kLineaVisitada = 0xF4F4F4;

// Sets the Base role of the palette, the background behind the text, so the colour stays on the
// box. The comparisons against kFoco and kEditado elsewhere read it back through FondoDe, so the
// background itself records whether a box was typed or only focused.
void Fondo(QLineEdit* t, int bgr) {
    QPalette p = t->palette();
    p.setColor(QPalette::Base, ColorQt(bgr));
    t->setPalette(p);
}

int FondoDe(const QLineEdit* t) { return ColorBGR(t->palette().color(QPalette::Base)); }

// Focus that comes or goes with another window (a dialog) is no move between boxes.
bool DeOtraVentana(const QEvent* e) {
    // The cast holds because EventoCajaCifras calls this only for FocusIn and FocusOut events.
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

void Enfocar(QWidget* w) {
    // A null or hidden target is skipped and the focus stays where it is. OtherFocusReason lets
    // the FocusIn that follows pass DeOtraVentana and reach the focus handlers.
    if (w && !w->isHidden()) w->setFocus(Qt::OtherFocusReason);
}

// Position of o in controles, found by comparing pointers, or -1 when o is not there. In TVotos,
// index 0 is the template box that CrearLinea copies, so real lines start at 1.
template <class T>
int Indice(const std::vector<T*>& controles, const QObject* o) {
    const auto it = std::find(controles.begin(), controles.end(), o);
    return it == controles.end() ? -1 : static_cast<int>(it - controles.begin());
}

}  // namespace

// Event filter owned by the screen through its QObject parent. It hands every event of the figure
// boxes to EventoCajaCifras, whose true return swallows the event.
class frmEscAutonomicas::FiltroCifras : public QObject {
public:
    explicit FiltroCifras(frmEscAutonomicas* f) : QObject(f), f_(f) {}
    // The screen is going: its boxes, deleted after its own members, pass it nothing more.
    void Soltar() { f_ = nullptr; }

protected:
    // After Soltar, f_ is null and every event goes on unfiltered.
    bool eventFilter(QObject* o, QEvent* e) override { return f_ && f_->EventoCajaCifras(o, e); }

private:
    frmEscAutonomicas* f_;
};

frmEscAutonomicas::~frmEscAutonomicas() {
    if (filtroCifras_) filtroCifras_->Soltar();
}

// The filter is created first because PrepararCajaCifras installs it on each box it prepares.
void frmEscAutonomicas::PrepararEntrada() {
    filtroCifras_ = new FiltroCifras(this);
    for (size_t i = 0; i < txtDatosComunes.size(); ++i) {
        PrepararCajaCifras(txtDatosComunes[i]);
        // Each box's index is captured by value, so the handler knows its row in aDatosComunes.
        connect(txtDatosComunes[i], &QLineEdit::textChanged, this,
                [this, i] { txtDatosComunes_Change(static_cast<int>(i)); });
    }
    // The percentage boxes get the filter but no validator or key filter; EventoCajaCifras only
    // selects their text.
    for (QLineEdit* t : txtDatosComunesPct) t->installEventFilter(filtroCifras_);
    connect(cmdModificar, &QPushButton::clicked, this, &frmEscAutonomicas::cmdModificar_Click);
    connect(cmdDeshacer, &QPushButton::clicked, this, &frmEscAutonomicas::cmdDeshacer_Click);
    PrepararObservaciones();
}

void frmEscAutonomicas::PrepararCajaCifras(QLineEdit* t) {
    // Digits only, typed (the key filter) or pasted (the validator refuses the whole paste).
    modFunciones::AplicarFiltroTeclas(t, [](int k) { return modFunciones::FiltrarTeclaNumerica(k, false); });
    // The empty string matches too, so a box can be cleared while typing.
    t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), t));
    modFunciones::SeleccionarAlEntrar(t);
    // Installed last, it sees Enter and the arrows before the key filter.
    t->installEventFilter(filtroCifras_);
}

void frmEscAutonomicas::PrepararCajaVotos(QLineEdit* t, int j) {
    PrepararCajaCifras(t);
    // The change handler is bound to the box's line index j, the same index as in
    // aCandidaturas(j).
    connect(t, &QLineEdit::textChanged, this, [this, j] { TVotos_Change(j); });
}

bool frmEscAutonomicas::EventoCajaCifras(QObject* o, QEvent* e) {
    const QEvent::Type tipo = e->type();
    if (tipo != QEvent::FocusIn && tipo != QEvent::FocusOut && tipo != QEvent::KeyPress) return false;
    const int i = Indice(txtDatosComunes, o);
    const int j = i < 0 ? Indice(TVotos, o) : -1;
    // j < 1 also turns away TVotos[0], the template box, which never takes part in entry.
    if (i < 0 && j < 1) {
        // The percentage boxes only select their text.
        if (tipo == QEvent::FocusIn && Indice(txtDatosComunesPct, o) >= 0) static_cast<QLineEdit*>(o)->selectAll();
        return false;
    }
    switch (tipo) {
        case QEvent::FocusIn:
            // Focus that goes to or returns from a dialog is ignored. Otherwise LostFocus would
            // rewrite the box's text and colours each time a message box opens.
            if (DeOtraVentana(e)) return false;
            i >= 0 ? txtDatosComunes_GotFocus(i) : TVotos_GotFocus(j);
            return false;
        case QEvent::FocusOut:
            if (DeOtraVentana(e)) return false;
            i >= 0 ? txtDatosComunes_LostFocus(i) : TVotos_LostFocus(j);
            return false;
        case QEvent::KeyPress: {
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            // Enter is consumed, so neither the key filter nor the box sees it. The arrows move
            // the focus but still pass on.
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                i >= 0 ? txtDatosComunes_Intro(i) : TVotos_Intro(j);
                return true;
            }
            if (tecla == Qt::Key_Up || tecla == Qt::Key_Down)
                i >= 0 ? txtDatosComunes_Flecha(i, tecla) : TVotos_Flecha(j, tecla);
            return false;
        }
        default: return false;
    }
}

// An out-of-range index counts as not editable, so the loops below can probe past either end
// safely.
bool frmEscAutonomicas::FilaEditable(int i) const {
    return i >= 0 && i < static_cast<int>(aDatosComunes.size()) && !aDatosComunes[static_cast<size_t>(i)].bBloqueado;
}

// --- Common-data boxes -------------------------------------------------------------------------

void frmEscAutonomicas::txtDatosComunes_Intro(int i) {
    // Only at a polling station: the first item of the list is the municipality total.
    if (lstMesas->currentRow() < 1) return;
    // Moves to the next editable row below i. When none is left, focus goes to the first vote
    // line; nothing happens if TVotos holds only the template. For example, with rows 8 and 9
    // blocked, Enter in row 7 jumps to TVotos[1].
    for (int k = i + 1; k < static_cast<int>(aDatosComunes.size()); ++k)
        if (FilaEditable(k)) return Enfocar(txtDatosComunes[static_cast<size_t>(k)]);
    if (TVotos.size() > 1) Enfocar(TVotos[1]);
}

void frmEscAutonomicas::txtDatosComunes_Flecha(int i, int tecla) {
    // On a blocked row the arrows do nothing. Up from the first editable row wraps to the last
    // vote line, and Down from the last wraps to the first.
    if (!FilaEditable(i)) return;
    if (tecla == Qt::Key_Down) {
        for (int k = i + 1; k < static_cast<int>(aDatosComunes.size()); ++k)
            if (FilaEditable(k)) return Enfocar(txtDatosComunes[static_cast<size_t>(k)]);
        if (TVotos.size() > 1) Enfocar(TVotos[1]);
    } else {
        for (int k = i - 1; k >= 0; --k)
            if (FilaEditable(k)) return Enfocar(txtDatosComunes[static_cast<size_t>(k)]);
        if (TVotos.size() > 1) Enfocar(TVotos.back());
    }
}

void frmEscAutonomicas::txtDatosComunes_GotFocus(int i) {
    QLineEdit* t = txtDatosComunes[static_cast<size_t>(i)];
    // A typed box keeps its kEditado background and only takes blue text; any other editable box
    // takes the focus colours. Blocked rows get no colour change but still have their text
    // selected.
    if (FilaEditable(i)) {
        if (FondoDe(t) != kEditado) {
            Fondo(t, kFoco);
            ColorTexto(t, kBlanco);
        } else {
            ColorTexto(t, kAzulTexto);
        }
    }
    t->selectAll();
}

void frmEscAutonomicas::txtDatosComunes_LostFocus(int i) {
    // The text is rewritten from nValor, the figure stored by txtDatosComunes_Change. Only the
    // focus background is cleared; a typed box stays kEditado.
    if (bRefrescando || !FilaEditable(i)) return;
    QLineEdit* t = txtDatosComunes[static_cast<size_t>(i)];
    t->setText(QString::number(aDatosComunes[static_cast<size_t>(i)].nValor));
    if (FondoDe(t) == kFoco) {
        Fondo(t, kBlanco);
        ColorTexto(t, kAzulTexto);
    }
}

void frmEscAutonomicas::txtDatosComunes_Change(int i) {
    // Nothing is stored while a refresh fills the boxes or when nNivel is not 0.
    if (bRefrescando || nNivel != 0 || i >= static_cast<int>(aDatosComunes.size())) return;
    DatoComun& d = aDatosComunes[static_cast<size_t>(i)];
    // The state and error rows show texts, never typed figures.
    if (d.sCampo == QLatin1String("ESTADO") || d.sCampo == QLatin1String("CODERR")) return;
    QLineEdit* t = txtDatosComunes[static_cast<size_t>(i)];
    d.nValor = resultados::ValorCifra(t->text());
    Fondo(t, kEditado);
    ColorTexto(t, kAzulTexto);
    BloquearEdicion();
    // The total votes are always electors plus interventors.
    if (d.sCampo == QLatin1String("VOTELE") || d.sCampo == QLatin1String("VOTINT"))
        txtDatosComunes[3]->setText(QString::number(aDatosComunes[5].nValor + aDatosComunes[4].nValor));
}

// --- Vote boxes of the grid --------------------------------------------------------------------

void frmEscAutonomicas::TVotos_Intro(int j) {
    // Enter steps to the next vote line; from the last line it goes back to the first common box.
    if (j + 1 < static_cast<int>(TVotos.size()))
        Enfocar(TVotos[static_cast<size_t>(j + 1)]);
    else
        Enfocar(txtDatosComunes[0]);
}

void frmEscAutonomicas::TVotos_Flecha(int j, int tecla) {
    if (tecla == Qt::Key_Up)
        Enfocar(j > 1 ? TVotos[static_cast<size_t>(j - 1)] : txtDatosComunes[7]);
    else
        TVotos_Intro(j);
}

void frmEscAutonomicas::TVotos_GotFocus(int j) {
    // Skipped while the grid is drawn or refreshed, since the drawing sets text, palettes and
    // focus itself.
    if (bRefrescando || bDibujandoRejilla) return;
    const size_t k = static_cast<size_t>(j);
    QLineEdit* t = TVotos[k];
    // The whole line takes the focus colour with white text. A typed box keeps its kEditado
    // background and shows black text instead.
    ColorFondo(PLine[k], kFoco);
    for (QWidget* w : {static_cast<QWidget*>(t), static_cast<QWidget*>(VSiglas[k]), static_cast<QWidget*>(VPartido[k])})
        ColorTexto(w, kBlanco);
    if (FondoDe(t) == kEditado)
        ColorTexto(t, kNegro);
    else
        Fondo(t, kFoco);
    t->selectAll();
    // The focused line is brought among the sixteen shown.
    if (j < nPrimeraLinea) VScroll1->setValue(j - 1);
    // The Tag holds the place number set when the line was drawn; it can run ahead of j when names
    // take several places. For example, with sixteen places shown and nPrimeraLinea 1, place 20
    // sets the bar to 4.
    const int plaza = Tag(t).toInt();
    if (plaza > nPrimeraLinea + kLineasVisibles - 1) VScroll1->setValue(plaza - kLineasVisibles);
}

void frmEscAutonomicas::TVotos_LostFocus(int j) {
    // aCandidaturas is indexed from 1, so j may equal its size.
    if (bRefrescando || bDibujandoRejilla || j > aCandidaturas.size()) return;
    const size_t k = static_cast<size_t>(j);
    QLineEdit* t = TVotos[k];
    // The text is rewritten from the stored votes. Only a focus background is swapped for the
    // visited colour; a typed box stays kEditado.
    t->setText(QString::number(aCandidaturas(j).nVotos));
    // A visited line keeps its own background until the next drawing.
    ColorFondo(PLine[k], kLineaVisitada);
    ColorTexto(VPartido[k], kAzulTexto);
    ColorTexto(VSiglas[k], kAzulTexto);
    if (FondoDe(t) == kFoco) {
        Fondo(t, kLineaVisitada);
        ColorTexto(t, kAzulTexto);
    }
}

void frmEscAutonomicas::TVotos_Change(int j) {
    // The formatted label follows the box even during a refresh. Only typed changes are stored,
    // marked and lock the screen.
    if (bDibujandoRejilla || j >= static_cast<int>(VVotos.size()) || j > aCandidaturas.size()) return;
    const size_t k = static_cast<size_t>(j);
    const int valor = resultados::ValorCifra(TVotos[k]->text());
    VVotos[k]->setText(formato::Formatear(static_cast<double>(valor), QStringLiteral("##,##0")));
    if (bRefrescando) return;
    aCandidaturas(j).nVotos = valor;
    Fondo(TVotos[k], kEditado);
    ColorTexto(TVotos[k], kNegro);
    BloquearEdicion();
}

// --- The edit lock -----------------------------------------------------------------------------

void frmEscAutonomicas::BloquearEdicion() {
    // Called on every typed change, so each step must be harmless when repeated. The tab of this
    // screen is disabled along with the others.
    bModificado = true;
    for (Pantalla p : {Pantalla::EscAutonomicas, Pantalla::Actas, Pantalla::Informes, Pantalla::ConAutonomicas,
                       Pantalla::Administracion}) {
        pctOpciones->Pestana(p)->setEnabled(false);
        pctOpciones->Titulo(p)->setEnabled(false);
    }
    // Every way off the station is closed until save or undo: the votes-abroad tab, the
    // province button and both candidature orders drop the typed figures without a question.
    QWidget* votoCERA = pctOpciones->Pestana(Pantalla::VotoCERA);
    // The VotoCERA tab's state is saved only at the first lock. A later call would otherwise save
    // the disabled state it set itself, and QuitarBloqueoEdicion would restore that.
    if (!bBloqueoEdicion_) bVotoCERAHabilitado_ = votoCERA->isEnabled();
    bBloqueoEdicion_ = true;
    votoCERA->setEnabled(false);
    pctOpciones->Titulo(Pantalla::VotoCERA)->setEnabled(false);
    cmdSelProv->setEnabled(false);
    for (QRadioButton* o : optOrdenDatos) o->setEnabled(false);

    // Save and undo become available while the station pickers and the navigation buttons go dark.
    cmdModificar->setEnabled(true);
    cmdDeshacer->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(cmdAnterior), static_cast<QWidget*>(cmdSiguiente),
                       static_cast<QWidget*>(cmdImprimirMes), static_cast<QWidget*>(cmdEleccion),
                       static_cast<QWidget*>(cmdCircunscripcion), pctMunicipios, pctMesas})
        w->setEnabled(false);
}

void frmEscAutonomicas::QuitarBloqueoEdicion() {
    // Does nothing when no lock is held. Here it restores the VotoCERA tab to its saved state and
    // enables the province button and both pickers.
    if (!bBloqueoEdicion_) return;
    bBloqueoEdicion_ = false;
    pctOpciones->Pestana(Pantalla::VotoCERA)->setEnabled(bVotoCERAHabilitado_);
    pctOpciones->Titulo(Pantalla::VotoCERA)->setEnabled(bVotoCERAHabilitado_);
    cmdSelProv->setEnabled(true);
    pctMunicipios->setEnabled(true);
    pctMesas->setEnabled(true);
}
