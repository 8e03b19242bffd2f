// The board-records screen's data: loading and saving the record of the working election and
// constituency, the hour checks, the choosers, the record buttons shown and the two options.
#include "database/clsBaseDatos.h"
#include "platform/Sistema.h"
#include "records/frmActas.h"
#include "records/modObservaciones.h"
#include "shell/pantallas/frmSelecCircunscripcion.h"
#include "shell/pantallas/frmSelecEleccion.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace {

void Negrita(QWidget* w, bool bNegrita) {
    QFont f = w->font();
    f.setBold(bNegrita);
    w->setFont(f);
}

// A stored hour or day as the box shows it; a null field shows the present one.
QString HoraMostrada(const QVariant& v) {
    // A null field shows the current time as hh:mm, so a record with no stored hour loads with the
    // time the screen was filled. A stored value is passed through RellenoActas::FormatoHora.
    return v.isNull() ? platform::Ahora().toString(QStringLiteral("hh:mm")) : RellenoActas::FormatoHora(v.toString());
}

QString DiaMostrado(const QVariant& v) {
    // A null day shows today's two-digit day, so neither day box loads blank from a null field.
    return v.isNull() ? platform::Ahora().toString(QStringLiteral("dd")) : RellenoActas::FormatoDia(v.toString());
}

// The record's data could not be stored: the engine's number and cause under the screen's title.
void MensajeFalloGrabacion(const platform::DbError& fallo) {
    // The message's first line is message 21. The number and text come from the failed store.
    App().sMsgLinea1 = Msg(21);
    modFunciones::MostrarErrorActual(fallo.numero(), fallo.descripcion());
}

}  // namespace

QString frmActas::TextoCaja(const QLineEdit* caja) {
    const QString t = caja->text();
    // Unmasked boxes give back their text untouched.
    if (caja->inputMask().isEmpty()) return t;
    // The masked box gives its separators back even when nothing was typed.
    for (QChar c : t)
        if (c != QLatin1Char(':') && !c.isSpace()) return t;
    // Only separators and spaces were found. An untouched hour box therefore yields "", while a
    // box with even one digit, such as "09:3", is returned as it is.
    return QString();
}

QString frmActas::Texto(CajaActa caja, int nIndice) const {
    const auto de = [nIndice](const std::vector<QLineEdit*>& v) {
        // An index outside the vector yields "" instead of failing. For example, index 6 on the
        // six representative boxes yields "".
        return nIndice >= 0 && nIndice < static_cast<int>(v.size()) ? TextoCaja(v[static_cast<size_t>(nIndice)])
                                                                    : QString();
    };
    switch (caja) {
        case CajaActa::Provincia: return TextoCaja(txtProvincia);
        case CajaActa::HoraIni: return TextoCaja(txtHoraIni);
        case CajaActa::DiaIni: return TextoCaja(txtDiaIni);
        case CajaActa::HoraFin: return TextoCaja(txtHoraFin);
        case CajaActa::DiaFin: return TextoCaja(txtDiaFin);
        case CajaActa::Presidente: return TextoCaja(txtPresidente);
        case CajaActa::Representante: return de(txtRepresentante);
        case CajaActa::Apoderado: return de(txtApoderado);
        case CajaActa::Interventores: return de(txtInterventores);
    }
    // Any CajaActa value outside the switch yields "".
    return QString();
}

// --- Loading and saving ----------------------------------------------------------------------

void frmActas::LimpiarMiembros() {
    // Only the member boxes are cleared. Place, hours and days are overwritten only when a row is
    // found.
    for (const CajaMiembro& m : miembros_) m.caja->clear();
}

void frmActas::CargarDatosActa() {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    // Members are cleared first, so a constituency without stored members does not keep the
    // previous one's names. The place and hour boxes keep their old text when no row exists.
    LimpiarMiembros();
    {
        // Reads the row of the selected election and constituency under municipality 0 and record
        // type 0.
        Recordset rs = bd.DameDatosActa(a.nTipEleSel, a.nDisEleSel, 0, 0);
        if (rs && !rs->EOF_()) {
            const QVariant lugar = rs->Field(QStringLiteral("Provincia"));
            // A null place falls back to the province's name.
            txtProvincia->setText(lugar.isNull() ? bd.NombreProvincia : lugar.toString());
            txtHoraIni->setText(HoraMostrada(rs->Field(QStringLiteral("Hora"))));
            txtHoraFin->setText(HoraMostrada(rs->Field(QStringLiteral("Hora2"))));
            txtDiaIni->setText(DiaMostrado(rs->Field(QStringLiteral("Dia"))));
            txtDiaFin->setText(DiaMostrado(rs->Field(QStringLiteral("Dia2"))));
        }
        // The recordset is closed whenever one was obtained, even when it was empty.
        if (rs) rs->Close();
    }
    // Each member box gets the stored name for its kind and order, in the order of miembros_.
    for (const CajaMiembro& m : miembros_)
        m.caja->setText(bd.DameMiembroDelActa(a.nTipEleSel, 0, a.nDisEleSel, 0, m.nTipMiembro, m.nOrden));
}

// No check is made and true is returned, so ValidarYGrabar's result is the store's alone.
bool frmActas::DatosValidos() { return true; }

// Short-circuit: the store runs only when the check passes.
bool frmActas::ValidarYGrabar() { return DatosValidos() && GrabarDatosPantalla(); }

bool frmActas::GrabarDatosPantalla() {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    const QString vacio;
    std::optional<platform::DbError> fallo;
    // Place, hours and days go through TextoCaja, so blank masked boxes are stored as "". The
    // other positions of the call are passed empty. On failure fallo is filled and dereferenced
    // for the message, and the members are not stored.
    if (!bd.GrabarDatosDelActa(a.nTipEleSel, a.nDisEleSel, 0, 0, TextoCaja(txtProvincia), TextoCaja(txtHoraIni),
                               TextoCaja(txtDiaIni), vacio, vacio, TextoCaja(txtHoraFin), TextoCaja(txtDiaFin), vacio,
                               vacio, vacio, vacio, vacio, vacio, vacio, &fallo)) {
        MensajeFalloGrabacion(*fallo);
        return false;
    }

    std::vector<int> tipos, ordenes;
    std::vector<QString> nombres;
    for (const CajaMiembro& m : miembros_) {
        // Member boxes are read with text() directly, not through TextoCaja.
        const QString nombre = m.caja->text();
        if (nombre.isEmpty()) continue;
        // Only boxes with text are sent, as three vectors kept in step by index. A member cleared
        // on screen is therefore not sent.
        tipos.push_back(m.nTipMiembro);
        ordenes.push_back(m.nOrden);
        nombres.push_back(nombre);
    }
    // With every box empty the stored members stay.
    if (nombres.empty()) return true;
    if (!bd.GrabarMiembrosDelActa(a.nTipEleSel, a.nDisEleSel, 0, 0, tipos, ordenes, nombres, &fallo)) {
        MensajeFalloGrabacion(*fallo);
        return false;
    }
    return true;
}

void frmActas::AlSalirDeCaja(QLineEdit* caja) {
    // Only the two hour boxes are checked with EsFecha, and the day boxes reach the store
    // unchecked. A bad hour shows a warning but does not hold the focus.
    if (caja == txtHoraIni && !modFunciones::EsFecha(TextoCaja(txtHoraIni)))
        modFunciones::MostrarMensaje(QStringLiteral("Datos Acta"), Msg(711), QString(), QString(),
                                     modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0);
    else if (caja == txtHoraFin && !modFunciones::EsFecha(TextoCaja(txtHoraFin)))
        modFunciones::MostrarMensaje(App().sTituloAplicacion, Msg(710), QString(), QString(),
                                     modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0);
    // Whatever the check found, the text is stored as typed.
    ValidarYGrabar();
}

bool frmActas::GrabarAntesDeSalir() {
    // The outcome is kept so that the close following a successful store does not store again. A
    // failed store returns false.
    bGrabadaAlSalir_ = ValidarYGrabar();
    return bGrabadaAlSalir_;
}

void frmActas::closeEvent(QCloseEvent* e) {
    // bCerrando_ stops a re-entered close from storing twice. It also makes the FocusOut handling
    // skip its store while the screen closes.
    if (!bCerrando_) {
        bCerrando_ = true;
        // A close the frame did not store first stays refused while the store fails.
        if (!bGrabadaAlSalir_ && !ValidarYGrabar()) {
            // The flag is reset so that a later close attempt stores again. Ignoring the event
            // keeps the screen open with what was typed.
            bCerrando_ = false;
            e->ignore();
            return;
        }
    }
    PantallaPrincipal::closeEvent(e);
}

// --- Choosers ----------------------------------------------------------------------------------

void frmActas::OlvidarMesa() {
    EstadoAplicacion& a = App();
    // The selected municipality, its district, the section and the table are reset, so nothing
    // chosen under the old election or constituency is carried over.
    a.nCodMunSel = 0;
    a.nDisMunSel = 0;
    a.sCodSecSel.clear();
    a.sCodMesSel.clear();
}

void frmActas::cmdEleccion_Click() {
    const EstadoAplicacion& a = App();
    const int nTipEle = a.nTipEleSel;
    const int nDisEle = a.nDisEleSel;
    {
        // The selector is destroyed at the end of this block, before the selection is compared.
        frmSelecEleccion selector(this);
        selector.Colocar(this);
        selector.exec();
    }
    // Nothing is reloaded when election and constituency are unchanged. What was typed is not
    // stored before the new record loads.
    if (a.nTipEleSel == nTipEle && a.nDisEleSel == nDisEle) return;
    OlvidarMesa();
    BotonesSegunEleccion();
    PonerTextosIdioma();
    CargarDatosActa();
}

void frmActas::cmdCircunscripcion_Click() {
    const EstadoAplicacion& a = App();
    const int nDisEle = a.nDisEleSel;
    {
        frmSelecCircunscripcion selector(false, this);
        selector.Colocar(this);
        selector.exec();
    }
    // Only the constituency is compared. On a change, its caption is refreshed before the record
    // loads.
    if (a.nDisEleSel == nDisEle) return;
    PonerCircunscripcion();
    OlvidarMesa();
    CargarDatosActa();
}

// --- Record buttons and options ------------------------------------------------------------------

void frmActas::BotonesSegunEleccion() {
    const int nTipEle = App().nTipEleSel;
    // Any other election type leaves each button's visibility as it was.
    if (nTipEle != 5 && nTipEle != 6) return;
    for (size_t i = 0; i < cmdActas.size(); ++i)
        if (kBotonesActa[i].bSegunEleccion) cmdActas[i]->setVisible(nTipEle == 5);
}

void frmActas::optIdiomaActa_Click(int i) {
    // i is 0 or 1, so 1 - i names the other option, which loses its bold.
    Negrita(optIdiomaActa[static_cast<size_t>(i)], true);
    Negrita(optIdiomaActa[static_cast<size_t>(1 - i)], false);
}

void frmActas::optOrdenDatos_Click(int i) {
    Negrita(optOrdenDatos[static_cast<size_t>(i)], true);
    Negrita(optOrdenDatos[static_cast<size_t>(1 - i)], false);
    // The float holds 0 or 1. RellenarActa treats exactly 1 as presentation order and anything
    // else as order by votes.
    App().nOrdenPresentacion = static_cast<float>(i);
}

void frmActas::cmdVerObserv_Click() {
    const EstadoAplicacion& a = App();
    // The observations document is built for the selected election, with the application folder
    // passed in.
    modObservaciones::GenerarDocumento(*a.oBaseDatos, a.nTipEleSel, modPrincipal::CarpetaAplicacion());
}
