// Choosing what the results screen shows: the lists and their key fields, the orders,
// the steps, the election and constituency choosers and the province button.
#include "results/frmEscAutonomicas.h"

#include "database/clsBaseDatos.h"
#include "results/frmEscAutonomicas_interno.h"
#include "shell/pantallas/RelojDeArena.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/pantallas/FiltrosPantalla.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/frmSelecCircunscripcion.h"
#include "shell/pantallas/frmSelecEleccion.h"
#include "shell/servicios/Filtros.h"
#include "shell/servicios/Globales.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// Copies the widget's font and changes only its weight, so size and family stay as they were.
void Negrita(QWidget* w, bool negrita) {
    QFont f = w->font();
    f.setBold(negrita);
    w->setFont(f);
}

// Selects a row as a click on it would; a row already selected is left alone.
void Seleccionar(QListWidget* lista, int fila) {
    // Rows outside the list do nothing, so a failed search's -1 can be passed straight in.
    if (fila >= 0 && fila < lista->count()) lista->setCurrentRow(fila);
}

}  // namespace

// --- Filling the lists -----------------------------------------------------------------------

void frmEscAutonomicas::CargarMunicipios(int nTipEleLista, int nDisEle) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    // The total row's caption depends on whether Comarca is zero. The same choice is made again
    // when the captions change language.
    const int mensajeTotal = bd.Comarca == 0 ? 456 : 64;
    lstMunicipios->clear();
    // Each item carries its municipality code as data, and the total row carries 0. This lets a
    // row be found again by code after the list is reordered.
    auto anadir = [this](const QString& texto, int dato) {
        auto* item = new QListWidgetItem(texto, lstMunicipios);
        item->setData(Qt::UserRole, dato);
    };
    // With several constituencies and constituency 0 chosen, the list holds only the total row and
    // no query runs.
    if (VariasCircunscripciones() && nDisEle == 0) {
        anadir(Msg(mensajeTotal), 0);
        return;
    }
    Recordset rs = bd.DameListadeMunicipios(nTipEleLista, nDisEle, a.nOrdenMunicipios, QString());
    // A failed query leaves the list empty, with no total row.
    if (!rs) return;
    // The total row is added just before the first municipality, so an empty recordset leaves the
    // list empty. For list type 4 no total row is added, and row 0 is a municipality.
    for (bool primera = true; !rs->EOF_(); rs->MoveNext(), primera = false) {
        if (primera && nTipEleLista != 4)
            anadir(Msg(VariasCircunscripciones() && bHayTotalProvincial ? 455 : mensajeTotal), 0);
        anadir(rs->Text(QStringLiteral("NOMMUN")).trimmed(), static_cast<int>(rs->Int(QStringLiteral("CODMUN"))));
    }
}

// Reads the stations of municipality nCodMun for the current election. Row 0 becomes a total row
// with data 0, but only when at least one station exists.
void frmEscAutonomicas::CargarMesas(int nCodMun) {
    Recordset rs = App().oBaseDatos->DameListaDeMesasMunicipio(nTipEle, nCodMun, 0, QString(), QString(), QString(),
                                                               QString(), App().nIdioma);
    lstMesas->clear();
    if (!rs) return;
    for (bool primera = true; !rs->EOF_(); rs->MoveNext(), primera = false) {
        if (primera) {
            auto* total = new QListWidgetItem(Msg(457), lstMesas);
            total->setData(Qt::UserRole, 0);
        }
        // The district as a number, the section and the letter as stored ("1-002 -A").
        auto* item =
            new QListWidgetItem(QStringLiteral("%1-%2-%3")
                                    .arg(rs->Int(QStringLiteral("DISMUN")))
                                    .arg(rs->Text(QStringLiteral("CODSEC")), rs->Text(QStringLiteral("CODMES"))),
                                lstMesas);
        // The data is the row the item lands in, so it matches the row while the list keeps this
        // order. For example, the first station comes after the total row, the count is 2, and its
        // data is 1.
        item->setData(Qt::UserRole, lstMesas->count() - 1);
    }
}

// --- List clicks -----------------------------------------------------------------------------

void frmEscAutonomicas::lstMunicipios_Click() {
    const int i = lstMunicipios->currentRow();
    // The guard stops re-entry while a refresh or another municipality change is under way. It
    // also ignores a list with no current row.
    if (bRefrescando || bCambiandoMunicipio || i < 0) return;
    const EstadoAplicacion& a = App();
    // While this flag is set, txtMunicipio_Change returns early, so the setText below starts no
    // search.
    bCambiandoMunicipio = true;
    // Each change of municipality starts again with data order 0.
    MarcarOrdenDatos(0);

    // Row 0 is the total row except in a municipal election, where every row is a municipality and
    // shows its stations.
    if (EleccionMunicipal() || i > 0) {
        // While the change comes from typing, txtMunicipio_Change writes the completed text
        // itself, so the user's text is not overwritten here.
        if (!bBuscandoMunicipio) txtMunicipio->setText(lstMunicipios->item(i)->text());
        CargarMesas(lstMunicipios->item(i)->data(Qt::UserRole).toInt());
        txtDistrito->clear();
        RedibujarMarcos(true);
        pctMesas->show();
        // While bCargando is set, no station is selected, and the station list is left without a
        // current row.
        if (!bCargando) Seleccionar(lstMesas, 0);
    } else {
        txtMunicipio->clear();
        pctMesas->hide();
        RedibujarMarcos(false);
        RelojDeArena reloj;
        // For the total row, level 3 is used for all of several constituencies and level 2 for a
        // single constituency.
        RefrescarNivel(VariasCircunscripciones() && a.nDisEleSel == 0 ? 3 : 2);
    }
    // Remembered so that txtMunicipio_Change can skip selecting a row that is already current.
    nIndiceMunicipio = i;
    bCambiandoMunicipio = false;
}

void frmEscAutonomicas::lstMesas_Click() {
    const int i = lstMesas->currentRow();
    // The same re-entry guard as for municipalities, with its own flag.
    if (bRefrescando || bCambiandoMesa || i < 0) return;
    EstadoAplicacion& a = App();
    bCambiandoMesa = true;
    int nivel;
    if (i > 0) {
        // The key fields are filled from the station's text only for clicks. A search has already
        // typed them.
        if (!bBuscandoMesa) {
            const QString clave = lstMesas->item(i)->text();
            txtDistrito->setText(QString::number(modFunciones::DameDistritoMesa(clave)));
            txtSeccion->setText(modFunciones::DameSeccionMesa(clave));
            txtMesa->setText(modFunciones::DameLetraMesa(clave));
        }
        // A station shows level 0 with data order 1, and the total row shows level 1 with order 0.
        // The order is stored before RefrescarNivel is called.
        a.nOrdenPresentacion = 1;
        nivel = 0;
    } else {
        // A search that found no station keeps what was typed, so that it can be mended.
        if (!bBuscandoMesa) {
            txtDistrito->clear();
            txtSeccion->clear();
            txtMesa->clear();
        }
        a.nOrdenPresentacion = 0;
        nivel = 1;
    }
    {
        RelojDeArena reloj;
        RefrescarNivel(nivel);
    }
    // During a search, IrAMesaBuscada sets nIndiceMesa itself.
    if (!bBuscandoMesa) nIndiceMesa = i;
    // The radio buttons are made to match the order chosen above, after the refresh.
    MarcarOrdenDatos(a.nOrdenPresentacion == 1 ? 1 : 0);
    bCambiandoMesa = false;
}

void frmEscAutonomicas::RedibujarMarcos(bool bConMesas) {
    // Clears the background before the frames are drawn again. Otherwise, frames of panels that
    // are now hidden would remain.
    superficie::Limpiar(pctFondo);
    std::vector<QWidget*> paneles = {pctComunes, pctMunicipios};
    if (bConMesas) paneles.insert(paneles.end(), {pctMesas, pctGrid});
    for (QWidget* p : paneles) modFunciones::DibujarMarco(pctFondo, p, 135, 135, 135, 255, 255, 255);
}

// --- Key fields ------------------------------------------------------------------------------

void frmEscAutonomicas::txtMunicipio_Change() {
    if (bRefrescando || bCambiandoMunicipio || bBuscandoMunicipio) return;
    // The flag stops both lstMunicipios_Click and this handler from reacting to the setText below.
    bBuscandoMunicipio = true;
    const QString texto = txtMunicipio->text();
    if (texto.isEmpty()) {
        // Empty text goes back to row 0.
        Seleccionar(lstMunicipios, 0);
    } else {
        // In a municipal election the first item is a municipality too.
        const int k = modFunciones::BuscarPrefijoEnLista(texto, *lstMunicipios, EleccionMunicipal() ? 0 : 1);
        if (k >= 0) {
            // The row is selected only when it differs, so retyping within the same municipality
            // does not refresh again.
            if (k != nIndiceMunicipio) {
                Seleccionar(lstMunicipios, k);
                nIndiceMunicipio = k;
            }
            if (!bBorrandoMunicipio) {
                const QString completo = lstMunicipios->item(k)->text();
                txtMunicipio->setText(completo);
                // The text is completed and the added part is selected, so the next key typed
                // replaces it. For example, "Alb" typed against "Albacete" gives a selection from
                // 3 of length 5.
                txtMunicipio->setSelection(static_cast<int>(texto.size()),
                                           static_cast<int>(completo.size() - texto.size()));
            }
        }
    }
    // The change caused by a delete key clears only bTeclaBorrarMunicipio. The change after it
    // clears bBorrandoMunicipio, so completion stays off for both changes.
    if (bTeclaBorrarMunicipio)
        bTeclaBorrarMunicipio = false;
    else
        bBorrandoMunicipio = false;
    bBuscandoMunicipio = false;
}

void frmEscAutonomicas::txtDistrito_Change() {
    if (bRefrescando || bCambiandoMesa || bBuscandoMesa) return;
    // The station fields share one flag, so clearing section and letter below starts none of their
    // handlers.
    bBuscandoMesa = true;
    txtSeccion->clear();
    txtMesa->clear();
    const QString distrito = txtDistrito->text();
    if (distrito.isEmpty())
        IrAMesaBuscada(0);
    else
        IrAMesaBuscada(modFunciones::BuscarPrefijoEnLista(distrito, *lstMesas, 1));
    if (bTeclaBorrarMesa)
        bTeclaBorrarMesa = false;
    else
        bBorrandoMesa = false;
    bBuscandoMesa = false;
}

void frmEscAutonomicas::txtSeccion_Change() {
    if (bRefrescando || bCambiandoMesa || bBuscandoMesa) return;
    bBuscandoMesa = true;
    txtMesa->clear();
    const QString seccion = txtSeccion->text();
    bool bPorNumero = false;
    // No letter pointer is passed, so the key is only "district-section".
    const int k = BuscarMesaPorClave(txtDistrito->text(), seccion, nullptr, bPorNumero);
    IrAMesaBuscada(k);
    // A section found by its number stays as typed: completing it would put the zeros before the next digit.
    if (k >= 0 && !bPorNumero && !bBorrandoMesa) {
        const QString completa = modFunciones::DameSeccionMesa(lstMesas->item(k)->text());
        txtSeccion->setText(completa);
        txtSeccion->setSelection(static_cast<int>(seccion.size()), static_cast<int>(completa.size() - seccion.size()));
    }
    if (bTeclaBorrarMesa)
        bTeclaBorrarMesa = false;
    else
        bBorrandoMesa = false;
    bBuscandoMesa = false;
}

void frmEscAutonomicas::txtMesa_Change() {
    if (bRefrescando || bCambiandoMesa || bBuscandoMesa) return;
    bBuscandoMesa = true;
    const QString letra = txtMesa->text();
    bool bPorNumero = false;
    // The letter is matched but never completed.
    IrAMesaBuscada(BuscarMesaPorClave(txtDistrito->text(), txtSeccion->text(), &letra, bPorNumero));
    if (bTeclaBorrarMesa)
        bTeclaBorrarMesa = false;
    else
        bBorrandoMesa = false;
    bBuscandoMesa = false;
}

int frmEscAutonomicas::BuscarMesaPorClave(const QString& sDistrito, const QString& sSeccion, const QString* sLetra,
                                          bool& bPorNumero) const {
    bPorNumero = false;
    // The key has the same shape as the station text built in CargarMesas, so a prefix match suits
    // partly typed keys.
    QString clave = sDistrito + QLatin1Char('-') + sSeccion;
    if (sLetra) clave += QLatin1Char('-') + *sLetra;
    const int k = modFunciones::BuscarPrefijoEnLista(clave, *lstMesas, 1);
    if (k >= 0) return k;
    // "19" for section "019 ": the number of the section, whatever its leading zeros.
    static const QRegularExpression kCifras(QStringLiteral("^[0-9]+$"));
    bool bDistrito = false;
    const int nDistrito = sDistrito.toInt(&bDistrito);
    // An empty or non-numeric district, or a section that is not all digits, ends the search with
    // -1.
    if (!bDistrito || !kCifras.match(sSeccion).hasMatch()) return -1;
    const int nSeccion = sSeccion.toInt();
    // The fallback compares numbers row by row from 1. For example, district "1" and section "2"
    // miss the prefix "1-002…" but match here, because 002 trimmed is 2.
    for (int i = 1; i < lstMesas->count(); ++i) {
        const QString texto = lstMesas->item(i)->text();
        if (modFunciones::DameDistritoMesa(texto) != nDistrito) continue;
        const QString seccion = modFunciones::DameSeccionMesa(texto).trimmed();
        if (!kCifras.match(seccion).hasMatch() || seccion.toInt() != nSeccion) continue;
        // The letter, when given, only has to start the station's letter, with case ignored.
        if (sLetra && !modFunciones::DameLetraMesa(texto).startsWith(*sLetra, Qt::CaseInsensitive)) continue;
        bPorNumero = true;
        return i;
    }
    return -1;
}

void frmEscAutonomicas::IrAMesaBuscada(int k) {
    // Keys that name no station show the municipality's total: no station stays current with
    // its figure boxes open while the key fields name another.
    if (k < 0 || k >= lstMesas->count()) k = lstMesas->count() > 0 ? 0 : -1;
    if (k < 0 || k == nIndiceMesa) return;
    Seleccionar(lstMesas, k);
    // Set here because lstMesas_Click leaves nIndiceMesa alone while bBuscandoMesa is set.
    nIndiceMesa = k;
}

bool frmEscAutonomicas::eventFilter(QObject* o, QEvent* e) {
    // Only the four key fields get the key handling. All other objects and events go to the base
    // filter.
    if (o == txtMunicipio || o == txtDistrito || o == txtSeccion || o == txtMesa) {
        if (TeclaEnCampoClave(o, e)) return true;
    }
    return PantallaPrincipal::eventFilter(o, e);
}

bool frmEscAutonomicas::TeclaEnCampoClave(QObject* o, QEvent* e) {
    // The cast holds because eventFilter passes only the four line edits.
    auto* txt = static_cast<QLineEdit*>(o);
    if (e->type() != QEvent::KeyPress) return false;
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    const bool municipio = txt == txtMunicipio;
    // Keys in the municipality field are passed on while code changes it. The station fields check
    // only bRefrescando.
    if (bRefrescando || (municipio && (bCambiandoMunicipio || bBuscandoMunicipio))) return false;
    QListWidget* lista = municipio ? lstMunicipios : lstMesas;
    switch (tecla) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // Neither the deletion nor the next change completes the text.
            (municipio ? bBorrandoMunicipio : bBorrandoMesa) = true;
            (municipio ? bTeclaBorrarMunicipio : bTeclaBorrarMesa) = true;
            // Returning false lets the line edit still delete the character.
            return false;
        case Qt::Key_Up:
            if (lista->currentRow() > 0) lista->setCurrentRow(lista->currentRow() - 1);
            // Up and Down are consumed, so the cursor in the field does not move. At either end of
            // the list nothing changes.
            return true;
        case Qt::Key_Down:
            // With no current row (-1), Down selects row 0.
            if (lista->currentRow() < lista->count() - 1) lista->setCurrentRow(lista->currentRow() + 1);
            return true;
        default: return false;
    }
}

// --- Orders ----------------------------------------------------------------------------------

void frmEscAutonomicas::MarcarOrdenMunicipios(int nOrden) {
    // Order 2 checks optOrdenNombre; any other value checks optOrdenCodigo.
    optOrdenNombre->setChecked(nOrden == 2);
    optOrdenCodigo->setChecked(nOrden != 2);
    Negrita(optOrdenNombre, nOrden == 2);
    Negrita(optOrdenCodigo, nOrden != 2);
}

void frmEscAutonomicas::optOrdenNombre_Click() { OrdenMunicipios_Click(2); }
void frmEscAutonomicas::optOrdenCodigo_Click() { OrdenMunicipios_Click(1); }

void frmEscAutonomicas::OrdenMunicipios_Click(int nOrden) {
    EstadoAplicacion& a = App();
    // With a provincial total, the order is only stored and marked.
    if (bHayTotalProvincial) {
        // The list takes the order at its next filling.
        MarcarOrdenMunicipios(nOrden);
        a.nOrdenMunicipios = nOrden;
        return;
    }
    const auto dato = [](const QListWidget* l) {
        const QListWidgetItem* item = l->currentItem();
        return item ? item->data(Qt::UserRole).toInt() : -1;
    };
    // Both are data values: the municipality code and the station's row from loading. -1 means
    // nothing is selected.
    const int municipio = dato(lstMunicipios);
    const int mesa = dato(lstMesas);
    MarcarOrdenMunicipios(nOrden);
    a.nOrdenMunicipios = nOrden;
    // The list is reloaded with constituency 0, whatever a.nDisEleSel holds.
    CargarMunicipios(nTipEle, 0);
    if (municipio >= 0)
        Seleccionar(lstMunicipios, modFunciones::BuscarItemData(*lstMunicipios, municipio));
    else
        Seleccionar(lstMunicipios, 0);
    // Stations are reselected only for a real municipality, because the total row's code is 0.
    if (municipio > 0) Seleccionar(lstMesas, mesa >= 0 ? modFunciones::BuscarItemData(*lstMesas, mesa) : 0);
    if (lstMunicipios->isVisible()) lstMunicipios->setFocus();
}

void frmEscAutonomicas::MarcarOrdenDatos(int i) {
    // i must be 0 or 1, and 1 - i names the other button. The order is stored as a float.
    App().nOrdenPresentacion = static_cast<float>(i);
    optOrdenDatos[static_cast<size_t>(i)]->setChecked(true);
    Negrita(optOrdenDatos[static_cast<size_t>(i)], true);
    Negrita(optOrdenDatos[static_cast<size_t>(1 - i)], false);
}

void frmEscAutonomicas::optOrdenDatos_Click(int i) {
    MarcarOrdenDatos(i);
    // The radio buttons are still marked during a list change, but the list handler does the
    // refresh.
    if (bCambiandoMesa || bCambiandoMunicipio) return;
    RelojDeArena reloj;
    RefrescarNivel(nNivel);
}

// --- Steps -----------------------------------------------------------------------------------

void frmEscAutonomicas::cmdAnterior_Click() {
    const int mesa = lstMesas->currentRow();
    if (mesa > 0) {
        // Station row 1 does not step back onto the total row.
        if (mesa < 2) return;
        lstMesas->setCurrentRow(mesa - 1);
        lstMesas->setFocus();
        return;
    }
    // In a municipal election the first item is a municipality, which the step reaches.
    const int municipio = lstMunicipios->currentRow();
    // The step never lands on the total row. Outside a municipal election, the lowest start is row
    // 2, which leads to row 1.
    if (municipio < (EleccionMunicipal() ? 1 : 2)) return;
    lstMunicipios->setCurrentRow(municipio - 1);
    lstMunicipios->setFocus();
}

void frmEscAutonomicas::cmdSiguiente_Click() {
    const int mesa = lstMesas->currentRow();
    // Rows 0 and -1 fall through, so the step then moves the municipality list.
    if (mesa > 0) {
        if (mesa + 1 < lstMesas->count()) lstMesas->setCurrentRow(mesa + 1);
        lstMesas->setFocus();
        return;
    }
    const int municipio = lstMunicipios->currentRow();
    if (municipio + 1 < lstMunicipios->count()) lstMunicipios->setCurrentRow(municipio + 1);
    lstMunicipios->setFocus();
}

// --- Choosers --------------------------------------------------------------------------------

void frmEscAutonomicas::cmdEleccion_Click() {
    EstadoAplicacion& a = App();
    {
        frmSelecEleccion selector(this);
        selector.Colocar(this);
        selector.exec();
    }
    // An election type of 0 means nothing was chosen, and the screen stays as it is.
    if (a.nTipEleSel == 0) return;
    nTipEle = a.nTipEleSel;
    // The flags follow the election now shown.
    clsBaseDatos& bd = *a.oBaseDatos;
    // The D'Hondt flag also needs Comarca to be zero.
    bHayCalculoDHont = bd.HayCalculoDHont(nTipEle) && bd.Comarca == 0;
    bHayTotalProvincial = bd.HayTotalProvincial(nTipEle);
    CargarMunicipios(nTipEle, a.nDisEleSel);
    // The stored station keys are cleared, because the new list starts at row 0.
    a.nCodMunSel = 0;
    a.nDisMunSel = 0;
    a.sCodSecSel.clear();
    a.sCodMesSel.clear();
    Seleccionar(lstMunicipios, 0);
    PanelesSegunCircunscripcion();
}

void frmEscAutonomicas::cmdCircunscripcion_Click() {
    EstadoAplicacion& a = App();
    const int anterior = a.nDisEleSel;
    {
        frmSelecCircunscripcion selector(true, this);
        selector.Colocar(this);
        selector.exec();
    }
    // Choosing the same constituency again changes nothing. Unlike an election change, the flags
    // are not recomputed.
    if (a.nDisEleSel == anterior) return;
    CargarMunicipios(nTipEle, a.nDisEleSel);
    a.nCodMunSel = 0;
    a.nDisMunSel = 0;
    a.sCodSecSel.clear();
    a.sCodMesSel.clear();
    Seleccionar(lstMunicipios, 0);
    PanelesSegunCircunscripcion();
}

// All constituencies at once show neither the tab bar nor the municipalities.
void frmEscAutonomicas::PanelesSegunCircunscripcion() {
    const EstadoAplicacion& a = App();
    // Every panel is shown first, and then only the ones the case needs are hidden.
    pctOrdenMunicipios->show();
    pctOpciones->show();
    pctMunicipios->show();
    modFunciones::DibujarMarco(pctFondo, pctMunicipios, 135, 135, 135, 255, 255, 255);
    if (VariasCircunscripciones() && a.nDisEleSel == 0) {
        pctOpciones->hide();
        pctMunicipios->hide();
        modFunciones::DibujarMarco(pctFondo, pctMunicipios, 255, 255, 255, 255, 255, 255);
    }
    // The order panel is hidden for constituency 0 even when only one constituency exists.
    if (a.nDisEleSel == 0) pctOrdenMunicipios->hide();
}

void frmEscAutonomicas::cmdSelProv_Click() {
    // The screen goes: never under a job of its own.
    if (EnTrabajo()) return;
    Pantallas::Mostrar(Pantallas::Pantalla::SelProvincia);
    // The next screen is shown before this one closes.
    close();
}
