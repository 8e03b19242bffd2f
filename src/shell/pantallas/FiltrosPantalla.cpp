/*
 * Input helpers for the query and selection screens: list lookups, reading the chosen polling
 * station into the application state, checking a query's filter values, and two event filters for
 * edit boxes. Each event filter is a QObject parented to the box it watches and installed on that
 * box, so it lives and dies with the box. ValidarFiltrosConsulta reads numbers through
 * ValorNumerico and stops at the first rule broken, showing one warning. LeerMesaSeleccionada
 * reads the polling-station fields from a real station row and otherwise clears them.
 */
#include "shell/pantallas/FiltrosPantalla.h"

#include "shell/servicios/Filtros.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <utility>

namespace modFunciones {

namespace {

// The number a text begins with, as the criteria are read: blanks anywhere are skipped, a
// point is the decimal separator, reading stops at the first other character.
double ValorNumerico(const QString& texto) {
    // Examples: " 1 2.5x" reads 12.5, "2d3" reads 2000, "1e" reads 1 (an exponent with no digits
    // is dropped), and "-." and "abc" read 0.
    QString s;
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')) s += c;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto digitos = [&] {
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) ++i;
    };
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    const qsizetype inicioNumero = i;
    digitos();
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        digitos();
    }
    // No digits at all, or only a point, reads 0.
    if (i == inicioNumero || (i == inicioNumero + 1 && s[inicioNumero] == QLatin1Char('.'))) return 0;
    qsizetype fin = i;
    if (i < n && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ++j;
        const qsizetype inicioExponente = j;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) ++j;
        if (j > inicioExponente) fin = j;
    }
    QString numero = s.left(fin);
    numero.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double v = numero.toDouble(&ok);
    return ok ? v : 0;
}

class SeleccionAlEntrar : public QObject {
public:
    explicit SeleccionAlEntrar(QLineEdit* txt) : QObject(txt), txt_(txt) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (obj != txt_) return false;
        switch (e->type()) {
            case QEvent::FocusIn: {
                // The focus coming back with the window is no entry into the box.
                const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
                if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason) break;
                txt_->selectAll();
                // An entry by mouse is remembered because, in QLineEdit, the press that gave the
                // focus also places the caret, which clears the selection made here.
                trasClic_ = razon == Qt::MouseFocusReason;
                break;
            }
            case QEvent::MouseButtonRelease:
                // On the release after that entry the whole text is selected again, unless the
                // user dragged out a selection of their own.
                if (trasClic_ && !txt_->hasSelectedText()) txt_->selectAll();
                trasClic_ = false;
                break;
            case QEvent::KeyPress:
            // Typing or leaving the box cancels the pending reselection.
            case QEvent::FocusOut: trasClic_ = false; break;
            default: break;
        }
        return false;
    }

private:
    QLineEdit* txt_;
    bool trasClic_ = false;
};

class FiltroTeclas : public QObject {
public:
    FiltroTeclas(QObject* padre, std::function<int(int)> filtro) : QObject(padre), filtro_(std::move(filtro)) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        // reenviando_ lets the replacement event sent below pass through this same filter.
        if (e->type() != QEvent::KeyPress || reenviando_) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Keys with no text (arrows, function keys), Tab, Backtab and Ctrl or Meta shortcuts are
        // not filtered.
        if (k->text().isEmpty() || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
        if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;  // shortcuts
        QString filtrado;
        // The filter maps each character, and 0 drops it. A filter that upper-cases turns "a" into
        // "A", so a replacement event is sent with the same key and the text "A".
        for (QChar c : k->text()) {
            const int codigo = filtro_(c.unicode());
            if (codigo != 0) filtrado += QChar(static_cast<char16_t>(codigo));
        }
        if (filtrado == k->text()) return false;
        // When every character is dropped, the key is swallowed.
        if (filtrado.isEmpty()) return true;
        QKeyEvent sustituto(k->type(), k->key(), k->modifiers(), filtrado, k->isAutoRepeat(), k->count());
        reenviando_ = true;
        QCoreApplication::sendEvent(obj, &sustituto);
        reenviando_ = false;
        return true;
    }

private:
    std::function<int(int)> filtro_;
    bool reenviando_ = false;
};

}  // namespace

int BuscarPrefijoEnLista(const QString& sTexto, const QListWidget& lista, int nInicio) {
    // A case-insensitive prefix search from nInicio, with a negative start counted as 0; -1 when
    // nothing matches. An empty text matches the first row searched.
    const QString buscado = sTexto.toUpper();
    for (int i = std::max(nInicio, 0); i < lista.count(); ++i)
        if (lista.item(i)->text().left(buscado.size()).toUpper() == buscado) return i;
    return -1;
}

int BuscarItemData(const QListWidget& lista, int nValor) {
    // Rows with no UserRole data are skipped; the first match wins.
    for (int i = 0; i < lista.count(); ++i) {
        const QVariant dato = lista.item(i)->data(Qt::UserRole);
        if (dato.isValid() && dato.toInt() == nValor) return i;
    }
    return -1;
}

int BuscarTextoEnLista(const QListWidget& lista, const QString& sTexto) {
    // An exact, case-sensitive match. When nothing matches the result is 0, the same as the first
    // row.
    for (int i = 0; i < lista.count(); ++i)
        if (lista.item(i)->text() == sTexto) return i;
    return 0;
}

void LeerMesaSeleccionada(const QListWidget& lstMunicipios, const QListWidget& lstMesas, int nNivel) {
    EstadoAplicacion& a = App();
    a.nCodMunSel = 0;
    // At level 3 no municipality is read, so no polling station is read either.
    if (nNivel != 3) {
        const QListWidgetItem* municipio = lstMunicipios.currentItem();
        a.nCodMunSel = municipio ? municipio->data(Qt::UserRole).toInt() : 0;
    }
    // Row 0 of the polling-station list is the general entry, not a polling station.
    std::optional<ClaveMesa> clave;
    // Only a real station row (above 0) of a chosen municipality is split into its key; otherwise
    // the district, section and letter are cleared.
    if (a.nCodMunSel != 0 && lstMesas.currentRow() > 0) clave = PartirClaveMesa(lstMesas.currentItem()->text());
    if (clave) {
        a.nDisMunSel = clave->nDistrito;
        a.sCodSecSel = clave->sSeccion;
        a.sCodMesSel = clave->sLetra;
    } else {
        a.nDisMunSel = 0;
        a.sCodSecSel.clear();
        a.sCodMesSel.clear();
    }
}

bool ValidarFiltrosConsulta(const ControlesConsulta& frm) {
    // The checks run in order, and the first failure shows its message and returns false.
    auto rechazar = [](const QString& texto) {
        MostrarMensaje(Msg(115), texto, QString(), QString(), kSoloAceptar, kIconoAviso, 0);
        return false;
    };
    // A row breaks the rule when it asks for a condition, either an operator other than the first
    // or the show-value box ticked, with no candidature chosen. A row whose acronym list is absent
    // passes.
    auto filaSinCandidatura = [&](const QComboBox* siglas, int fila) {
        const QComboBox* operador = frm.cmbOperador.value(fila);
        const QCheckBox* verValor = frm.chkVerValor.value(fila);
        const bool conCondicion = (operador && operador->currentIndex() != 0) || (verValor && verValor->isChecked());
        // Position 0 is the blank entry: no candidature, as no selection is.
        return siglas && siglas->currentIndex() <= 0 && conCondicion;
    };
    if (filaSinCandidatura(frm.cmbSiglasP1, 0)) return rechazar(Msg(611));
    if (filaSinCandidatura(frm.cmbSiglasP2, 1)) return rechazar(Msg(612));

    // Each pair holds a field index in txtDatosComunes and the message for it; indices 2 to 4 are
    // not checked.
    const std::pair<int, QString> porcentajes[] = {{0, Msg(295)}, {1, Msg(296)}, {5, Msg(297)}, {6, Msg(298)},
                                                   {7, Msg(299)}, {8, Msg(300)}, {9, Msg(301)}, {10, Msg(302)}};
    for (const auto& [indice, mensaje] : porcentajes) {
        const QLineEdit* txt = frm.txtDatosComunes.value(indice);
        // Read through ValorNumerico, so "150%" is refused and "abc" passes as 0; exactly 100
        // passes. A missing field is skipped.
        if (txt && ValorNumerico(txt->text()) > 100) return rechazar(mensaje);
    }
    return true;
}

void AplicarFiltroTeclas(QWidget* txt, std::function<int(int)> filtro) {
    // The filter is a child of the box, so it is deleted along with it.
    txt->installEventFilter(new FiltroTeclas(txt, std::move(filtro)));
}

void SeleccionarAlEntrar(QLineEdit* txt) { txt->installEventFilter(new SeleccionAlEntrar(txt)); }

}  // namespace modFunciones
