// The board-records screen's input and captions: the keys that move between the entry boxes,
// the highlight of the active box, the leaving of the hour and day boxes and the captions in
// the interface language.
#include "database/clsBaseDatos.h"
#include "records/frmActas.h"
#include "shell/pantallas/Controles.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

void FondoCaja(QLineEdit* caja, int bgr) {
    // Only the Base role, the box's background, changes. The 0x00BBGGRR value is converted by
    // ColorQt.
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, ColorQt(bgr));
    caja->setPalette(p);
}

QString ConDosPuntos(int n) { return Msg(n) + QLatin1Char(':'); }

// A key that would take a full box past its characters: the box refuses it, and the bell says so.
bool PasaDelLimite(const QLineEdit* caja, const QKeyEvent* k) {
    // Masked boxes are left to their mask.
    if (!caja->inputMask().isEmpty()) return false;
    qsizetype nuevos = 0;
    if (k->matches(QKeySequence::Paste)) {
        // On a paste, the whole clipboard text counts as new characters.
        nuevos = QGuiApplication::clipboard()->text().size();
    } else {
        const QString t = k->text();
        // Non-printable keys and Ctrl or Alt combinations count as nothing typed.
        if (t.isEmpty() || !t.at(0).isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        nuevos = t.size();
    }
    // Selected text would be replaced, so it is subtracted. With maxLength 10, a full box with 3
    // selected characters and one key gives 10 - 3 + 1 = 8, so no bell; with nothing selected it
    // gives 11 > 10, so the bell rings.
    return nuevos > 0 && caja->text().size() - caja->selectedText().size() + nuevos > caja->maxLength();
}

}  // namespace

int frmActas::PosicionTab(const QWidget* w) const {
    // Linear search over posiciones_. A result of -1 makes the filter hand the event on untouched.
    for (const auto& [caja, posicion] : posiciones_)
        if (caja == w) return posicion;
    return -1;
}

// --- Keys and focus ------------------------------------------------------------------------------

bool frmActas::eventFilter(QObject* o, QEvent* e) {
    auto* caja = qobject_cast<QLineEdit*>(o);
    const int nPosicion = caja ? PosicionTab(caja) : -1;
    // Objects that are not entry boxes listed in posiciones_ go straight to the base filter.
    if (nPosicion < 0) return PantallaPrincipal::eventFilter(o, e);

    switch (e->type()) {
        case QEvent::KeyPress: {
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            // Return, Enter and Down move forward and Up moves backward. These keys are consumed,
            // so the box never receives them.
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
                MoverFoco(nPosicion, 1);
                return true;
            }
            if (tecla == Qt::Key_Up) {
                MoverFoco(nPosicion, 2);
                return true;
            }
            // The key still reaches the box, which enforces maxLength itself; only the bell is
            // added here.
            if (PasaDelLimite(caja, static_cast<QKeyEvent*>(e))) controles::Pitar();
            break;
        }
        case QEvent::FocusIn: ResaltarControlActivo(caja); break;
        case QEvent::FocusOut: {
            // Only a move to another control of this screen leaves the box: not another window
            // coming to the front, nor the screen closing.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
            if (bCerrando_ || motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) break;
            // Only the hour and day boxes store on leaving. The other boxes are stored when the
            // screen closes.
            if (caja == txtHoraIni || caja == txtHoraFin || caja == txtDiaIni || caja == txtDiaFin) AlSalirDeCaja(caja);
            break;
        }
        default: break;
    }
    return PantallaPrincipal::eventFilter(o, e);
}

void frmActas::MoverFoco(int nPosicion, int nDireccion) {
    // Direction 1 steps to position + 1; any other direction steps to position - 1.
    const int nDestino = nDireccion == 1 ? nPosicion + 1 : nPosicion - 1;
    QLineEdit* destino = txtProvincia;
    for (const auto& [caja, posicion] : posiciones_) {
        // A disabled box at the target is not skipped over. When no enabled box holds the target
        // position (past either end, a gap such as the one around kPosicionDelegado, or a disabled
        // box), focus falls back to txtProvincia.
        if (posicion == nDestino && caja->isEnabled()) {
            destino = caja;
            break;
        }
    }
    destino->setFocus(Qt::OtherFocusReason);
    // Highlighting is called here as well as from FocusIn, so the text is selected again even when
    // the box already had focus.
    ResaltarControlActivo(destino);
}

void frmActas::ResaltarControlActivo(QLineEdit* activo) {
    if (!activo) return;
    // Only the previously highlighted box is repainted inactive, so a single box carries the
    // active colour. selectAll makes the next key replace the content.
    if (oControlResaltado && oControlResaltado != activo) FondoCaja(oControlResaltado, kColorCajaInactiva);
    oControlResaltado = activo;
    FondoCaja(activo, kColorCajaActiva);
    activo->selectAll();
}

void frmActas::ColorearCampos() {
    // Every entry box is painted inactive. oControlResaltado is left as it was.
    for (const auto& [caja, posicion] : posiciones_) FondoCaja(caja, kColorCajaInactiva);
}

// --- Captions ------------------------------------------------------------------------------------

void frmActas::PonerTextosIdioma() {
    const EstadoAplicacion& a = App();
    PonerTextosMarco();
    // The second language label shows the name of the regional language.
    lblIdioma[1]->setText(modFunciones::DameNombreIdioma(a.nIdiomaRegional));

    cmdVerObserv->setText(Msg(712));
    lblOrdenDatos->setText(ConDosPuntos(486));
    optOrdenDatos[0]->setText(Msg(487));
    optOrdenDatos[1]->setText(Msg(488));
    etiProvincia->setText(ConDosPuntos(147));
    etiCircunscripcion->setText(ConDosPuntos(144));
    lblTitActas->setText(Msg(21));
    lblTitPresidente->setText(Msg(22).toUpper());
    lblTitDelegado->setText(Msg(501));
    lblTitSecretario->setText(Msg(23).toUpper());
    lblTitRepresentantes->setText(Msg(24).toUpper());
    lblTitApoderados->setText(Msg(25).toUpper());
    lblTitInterventores->setText(Msg(26).toUpper());
    lblTitVocales->setText(Msg(75).toUpper());
    lblTitLugar->setText(ConDosPuntos(90));
    lblTitHoraIni->setText(ConDosPuntos(91));
    lblTitDiaIni->setText(ConDosPuntos(92));
    lblTitHoraFin->setText(ConDosPuntos(93));
    lblTitDiaFin->setText(ConDosPuntos(94));
    optIdiomaActa[0]->setText(Msg(482));
    optIdiomaActa[1]->setText(Msg(483));
    lblTitActa2->setText(Msg(500));
    // Buttons whose message is 0 keep the caption set at design time.
    for (size_t i = 0; i < cmdActas.size(); ++i)
        if (kBotonesActa[i].nMensaje != 0) cmdActas[i]->setText(Msg(kBotonesActa[i].nMensaje));

    // Constituency and election captions come last, and the election line is then laid out again
    // for them.
    PonerCircunscripcion();
    lblEleccion->setText(modFunciones::DameNombreEleccion(a.nTipEleSel, 0, a.nIdioma));
    ColocarLineaEleccion();
}
