// The reports screen's choices: the report kind and its options, the municipality list with
// its ticks, search and order, and the election and constituency choosers.
#include "export/frmInfAutonomicas.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/FiltrosPantalla.h"
#include "shell/pantallas/frmSelecCircunscripcion.h"
#include "shell/pantallas/frmSelecEleccion.h"
#include "shell/servicios/Colores.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

using namespace controles;

namespace {

// ColorRotulo takes this value as the sign to restore the default palette, not as a colour to set.
constexpr int kTextoVentana = -1;  // the system's window-text colour
constexpr int kGrisApagado = 0x878787;
// MostrarOrientacion divides these by 15: 3800 places the orientation panel at 253 for the table
// listing, and 7300 places it at 486 for the municipality listing.
constexpr int kArribaListadoMesas = 3800;
constexpr int kArribaListadoMunicipios = 7300;

// Returns early when the weight already matches, so an unchanged font is never set again.
void Negrita(QWidget* w, bool negrita) {
    QFont f = w->font();
    if (f.bold() == negrita) return;
    f.setBold(negrita);
    w->setFont(f);
}

void ColorRotulo(QLabel* l, int color) {
    if (color == kTextoVentana)
        l->setPalette(QPalette());
    else
        ColorTexto(l, color);
}

}  // namespace

// --- Kinds and options -------------------------------------------------------------------

void frmInfAutonomicas::optTipo_Click(int i) {
    // The kind buttons are kept exclusive here; the chosen one is made bold and every other one
    // plain.
    for (size_t j = 0; j < optTipo.size(); ++j) {
        optTipo[j]->setChecked(static_cast<int>(j) == i);
        Negrita(optTipo[j], static_cast<int>(j) == i);
    }
    // The orientation panel is hidden first and shown again only for the two listings: kind 4
    // without one page, and kind 5 with municipality option 1.
    pctFondoFormaInforme->hide();
    if (i == 4) {
        // Kind 4 always starts on municipality option 0.
        optInfMunicipios[0]->setChecked(true);
        if (!chkUnoPagina->isChecked()) MostrarOrientacion(kArribaListadoMesas);
        MarcarOrdenDatos(1, chkUnoPagina->isChecked());
    } else if (i == 5) {
        if (optInfMunicipios[1]->isChecked()) MostrarOrientacion(kArribaListadoMunicipios);
        MarcarOrdenDatos(0, true);
    } else {
        MarcarOrdenDatos(0, true);
    }
    HabilitarOpciones();
    // A recount follows every kind change because export is enabled only for kind 4.
    ContarSeleccionados();
}

void frmInfAutonomicas::chkUnoPagina_Click() {
    if (chkUnoPagina->isChecked()) {
        MarcarOrdenDatos(0, true);
        // Spacing belongs to the table listing, which one page replaces, so it is cleared here.
        chkEspacios->setChecked(false);
        pctFondoFormaInforme->hide();
    } else {
        MarcarOrdenDatos(1, false);
        MostrarOrientacion(kArribaListadoMesas);
    }
    HabilitarOpciones();
}

void frmInfAutonomicas::chkInfFecha_Click() {
    // Whichever way the date filter turns, spacing starts unticked; while the filter is on,
    // HabilitarOpciones keeps it disabled.
    chkEspacios->setChecked(false);
    HabilitarOpciones();
}

void frmInfAutonomicas::optInfMunicipios_Click(int i) {
    optInfMunicipios[static_cast<size_t>(i)]->setChecked(true);
    pctFondoFormaInforme->hide();
    if (i == 1) {
        MostrarOrientacion(kArribaListadoMunicipios);
        MarcarOrdenDatos(1, false);
    } else {
        MarcarOrdenDatos(0, true);
    }
}

void frmInfAutonomicas::optOrdenDatos_Click(int i) { MarcarOrdenDatos(i, optOrdenDatos[0]->isEnabled()); }

// One rule for every option that depends on others: the listing's options (spacing, a page
// per municipality) only for the kind-4 listing, spacing never with the date filter (that
// listing is always spaced); the date range only while its filter is on.
void frmInfAutonomicas::HabilitarOpciones() {
    const int nTipo = TipoSeleccionado();
    // Kind 4 without one page enables spacing and a page per municipality; ticking the date filter
    // then disables spacing only.
    const bool bListadoMesas = nTipo == 4 && !chkUnoPagina->isChecked();
    chkInfMesas->setEnabled(bListadoMesas);
    chkEspacios->setEnabled(bListadoMesas && !chkInfFecha->isChecked());
    chkUnoPagina->setEnabled(nTipo == 4);
    chkInfFecha->setEnabled(nTipo == 4);
    for (QRadioButton* o : optInfMunicipios) o->setEnabled(nTipo == 5);
    // bFechas also needs the filter to be enabled, so a filter left ticked from kind 4 does not
    // open the range under another kind.
    const bool bFechas = chkInfFecha->isChecked() && chkInfFecha->isEnabled();
    for (QLabel* l : {lblDesde, lblHasta}) ColorRotulo(l, bFechas ? kTextoVentana : kGrisApagado);
    // Only indexes 1 and 2 of the picker arrays are the ends of the range, the same ones
    // cmdImprimir_Click reads.
    for (int i = 1; i <= 2; ++i) {
        DTPickerFecha[static_cast<size_t>(i)]->setEnabled(bFechas);
        DTPickerHora[static_cast<size_t>(i)]->setEnabled(bFechas);
    }
}

void frmInfAutonomicas::MostrarOrientacion(int nArriba) {
    // Only the vertical position changes, to nArriba/15; raise keeps the panel above its siblings.
    pctFondoFormaInforme->move(pctFondoFormaInforme->x(), nArriba / 15);
    pctFondoFormaInforme->show();
    pctFondoFormaInforme->raise();
}

// --- The municipality list ---------------------------------------------------------------

void frmInfAutonomicas::CargarMunicipios(int nTipEle, int nDisEle) {
    const EstadoAplicacion& a = App();
    // bRellenando stops lstMunicipios_ItemCheck from recounting for each item as it is added and
    // unchecked; a null recordset leaves the list empty.
    bRellenando = true;
    lstMunicipios->clear();
    Recordset rs = a.oBaseDatos->DameListadeMunicipios(nTipEle, nDisEle, a.nOrdenMunicipios, QString());
    if (rs) {
        for (; !rs->EOF_(); rs->MoveNext()) {
            // Each item shows the trimmed name and keeps the municipality code under Qt::UserRole,
            // which ContarSeleccionados reads back.
            auto* item = new QListWidgetItem(rs->Text(QStringLiteral("NOMMUN")).trimmed(), lstMunicipios);
            item->setData(Qt::UserRole, static_cast<int>(rs->Int(QStringLiteral("CODMUN"))));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    bRellenando = false;
}

void frmInfAutonomicas::ContarSeleccionados() {
    Lista1<int> codigos;
    Lista1<QString> nombres;
    for (int i = 0; i < lstMunicipios->count(); ++i) {
        const QListWidgetItem* item = lstMunicipios->item(i);
        if (item->checkState() != Qt::Checked) continue;
        codigos.push_back(item->data(Qt::UserRole).toInt());
        nombres.push_back(item->text());
    }
    // With nothing ticked the last selection stays: printing is off then.
    if (!codigos.empty()) {
        aMunicipios = codigos;
        aNombres = nombres;
    }
    // With 3 of 120 ticked, lblIni shows 3, lblFin shows 120 and print is enabled; export also
    // needs kind 4.
    lblIni->setText(QString::number(codigos.size()));
    lblFin->setText(QString::number(lstMunicipios->count()));
    cmdImprimir->setEnabled(codigos.size() > 0);
    cmdExportar->setEnabled(optTipo[4]->isChecked() && cmdImprimir->isEnabled());
}

void frmInfAutonomicas::lstMunicipios_ItemCheck(QListWidgetItem*) {
    if (!bRellenando) ContarSeleccionados();
}

void frmInfAutonomicas::cmdSelTodos_Click() {
    for (int i = 0; i < lstMunicipios->count(); ++i) lstMunicipios->item(i)->setCheckState(Qt::Checked);
}

void frmInfAutonomicas::cmdInvertir_Click() {
    for (int i = 0; i < lstMunicipios->count(); ++i) {
        QListWidgetItem* item = lstMunicipios->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void frmInfAutonomicas::optOrdenNombre_Click() { OrdenMunicipios_Click(2); }
void frmInfAutonomicas::optOrdenCodigo_Click() { OrdenMunicipios_Click(1); }

// The list is filled again in the new order for the constituency whose name the screen shows;
// the ticks go with the old list.
void frmInfAutonomicas::OrdenMunicipios_Click(int nOrden) {
    EstadoAplicacion& a = App();
    // The order is stored before the refill because CargarMunicipios asks the database in the
    // a.nOrdenMunicipios order.
    MarcarOrdenMunicipios(nOrden);
    a.nOrdenMunicipios = nOrden;
    CargarMunicipios(nTipEleInf, a.nDisEleSel);
    ContarSeleccionados();
}

void frmInfAutonomicas::txtMunicipio_Change() {
    const QString texto = txtMunicipio->text();
    // Nothing happens while bCargando is set or the box is empty; otherwise the list moves to the
    // row BuscarPrefijoEnLista returns when searching from row 0, and a miss leaves the current
    // row as it is.
    if (bCargando || texto.isEmpty()) return;
    const int k = modFunciones::BuscarPrefijoEnLista(texto, *lstMunicipios, 0);
    if (k < 0) return;
    lstMunicipios->setCurrentRow(k);
    lstMunicipios->scrollToItem(lstMunicipios->item(k));
}

bool frmInfAutonomicas::eventFilter(QObject* o, QEvent* e) {
    if (o == txtMunicipio && TeclaEnBusqueda(e)) return true;
    return PantallaPrincipal::eventFilter(o, e);
}

// The search box selects its text when it gets the focus; the arrows move the list's current
// item and never reach the box.
bool frmInfAutonomicas::TeclaEnBusqueda(QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, txtMunicipio, &QLineEdit::selectAll);
        return false;
    }
    if (e->type() != QEvent::KeyPress || bCargando) return false;
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    const int actual = lstMunicipios->currentRow();
    // Up at row 0 and Down at the last row stay put but are still consumed; Down with no current
    // row selects row 0 when the list has rows.
    if (tecla == Qt::Key_Up) {
        if (actual > 0) lstMunicipios->setCurrentRow(actual - 1);
        return true;
    }
    if (tecla == Qt::Key_Down) {
        if (actual < 0 && lstMunicipios->count() > 0)
            lstMunicipios->setCurrentRow(0);
        else if (actual >= 0 && actual < lstMunicipios->count() - 1)
            lstMunicipios->setCurrentRow(actual + 1);
        return true;
    }
    return false;
}

// --- Choosers ------------------------------------------------------------------------------

void frmInfAutonomicas::cmdEleccion_Click() {
    EstadoAplicacion& a = App();
    {
        // The selector is scoped so it is destroyed before the list is refilled.
        frmSelecEleccion selector(this);
        selector.Colocar(this);
        selector.exec();
    }
    // Either button refills: the list starts again, ticks and all.
    if (a.nTipEleSel == 0) return;
    nTipEleInf = a.nTipEleSel;
    CargarMunicipios(nTipEleInf, a.nDisEleSel);
    ContarSeleccionados();
    PonerTextosIdioma();
    QuitarMesaGuardada();
    MarcarOrdenDatos(0, optOrdenDatos[0]->isEnabled());
}

void frmInfAutonomicas::cmdCircunscripcion_Click() {
    EstadoAplicacion& a = App();
    const int anterior = a.nDisEleSel;
    {
        frmSelecCircunscripcion selector(false, this);
        selector.Colocar(this);
        selector.exec();
    }
    // An unchanged constituency keeps the list and its ticks.
    if (a.nDisEleSel == anterior) return;
    CargarMunicipios(nTipEleInf, a.nDisEleSel);
    ContarSeleccionados();
    PonerTextosIdioma();
    QuitarMesaGuardada();
}

void frmInfAutonomicas::QuitarMesaGuardada() {
    EstadoAplicacion& a = App();
    // nCodMunSel, nDisMunSel, sCodSecSel and sCodMesSel go back to 0 and empty after each change
    // of election or constituency.
    a.nCodMunSel = 0;
    a.nDisMunSel = 0;
    a.sCodSecSel.clear();
    a.sCodMesSel.clear();
}
