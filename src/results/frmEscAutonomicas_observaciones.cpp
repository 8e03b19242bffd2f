// The observations of a polling station: a panel over the results screen with the date,
// the time and the free text the board notes for the station shown.
#include "results/frmEscAutonomicas.h"

#include "database/clsBaseDatos.h"
#include "platform/Sistema.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/FiltrosPantalla.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <optional>

using namespace modFunciones;
using Pantallas::Pantalla;

namespace {

// The text of a masked box with its prompt characters, as the checks read it.
QString TextoConMascara(const QLineEdit* t) { return t->displayText(); }

}  // namespace

void frmEscAutonomicas::PrepararObservaciones() {
    // The panel stands over the background panel, which stays disabled while it is open.
    const QPoint sitio = pctBaseObservaciones->mapTo(this, QPoint(0, 0));
    pctBaseObservaciones->setParent(this);
    pctBaseObservaciones->move(sitio);
    pctBaseObservaciones->hide();

    txtFecha->setInputMask(QStringLiteral("99-99-9999;_"));
    txtHora->setInputMask(QStringLiteral("99:99;_"));
    SeleccionarAlEntrar(txtFecha);
    SeleccionarAlEntrar(txtHora);
    connect(cmdObservaciones, &QPushButton::clicked, this, &frmEscAutonomicas::cmdObservaciones_Click);
    connect(cmdGrabarObs, &QPushButton::clicked, this, &frmEscAutonomicas::cmdGrabarObs_Click);
    connect(cmdCerrarObs, &QPushButton::clicked, this, &frmEscAutonomicas::cmdCerrarObs_Click);
}

void frmEscAutonomicas::cmdObservaciones_Click() {
    clsBaseDatos& bd = *App().oBaseDatos;
    const int nCodMun = MunicipioSeleccionado();
    int nDisMun = 0;
    QString sCodSec, sCodMes;
    MesaSeleccionada(nDisMun, sCodSec, sCodMes);
    pctFondo->setEnabled(false);
    BloquearSalidasObservaciones();
    pctBaseObservaciones->show();
    pctBaseObservaciones->raise();

    Recordset rs = bd.DameObservMesa(nTipEle, 0, nCodMun, nDisMun, sCodSec, sCodMes);
    if (!rs) {
        const QDateTime ahora = platform::Ahora();
        txtFecha->setText(ahora.toString(QStringLiteral("dd-MM-yyyy")));
        txtHora->setText(ahora.toString(QStringLiteral("HH:mm")));
        txtObservaciones->clear();
        aObservacionAbierta_ = TextosObservacion();
        txtFecha->setFocus();
        return;
    }
    txtFecha->setText(rs->Text(QStringLiteral("FECHA")));
    txtHora->setText(rs->Text(QStringLiteral("HORA")));
    txtObservaciones->setPlainText(rs->Text(QStringLiteral("OBSERVACION")));
    aObservacionAbierta_ = TextosObservacion();
    txtObservaciones->setFocus();
    txtObservaciones->moveCursor(QTextCursor::End);
}

QStringList frmEscAutonomicas::TextosObservacion() const {
    return {TextoConMascara(txtFecha), TextoConMascara(txtHora), txtObservaciones->toPlainText()};
}

bool frmEscAutonomicas::HayObservacionSinGrabar() const {
    return !pctBaseObservaciones->isHidden() && TextosObservacion() != aObservacionAbierta_;
}

// While the panel is open, the screen is left only through the exit, which asks first: the
// tabs and the choosers close as they do for typed figures.
void frmEscAutonomicas::BloquearSalidasObservaciones() {
    if (!aSalidasObservaciones_.empty()) return;
    std::vector<QWidget*> salidas = {cmdEleccion, cmdCircunscripcion};
    for (Pantalla p : {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::ConAutonomicas, Pantalla::Actas,
                       Pantalla::Administracion, Pantalla::VotoCERA}) {
        salidas.push_back(pctOpciones->Pestana(p));
        salidas.push_back(pctOpciones->Titulo(p));
    }
    for (QWidget* w : salidas) {
        aSalidasObservaciones_.emplace_back(w, !w->testAttribute(Qt::WA_Disabled));
        w->setEnabled(false);
    }
}

void frmEscAutonomicas::cmdGrabarObs_Click() {
    clsBaseDatos& bd = *App().oBaseDatos;
    const int nCodMun = MunicipioSeleccionado();
    int nDisMun = 0;
    QString sCodSec, sCodMes;
    MesaSeleccionada(nDisMun, sCodSec, sCodMes);

    const QString sFecha = TextoConMascara(txtFecha);
    const QString sHora = TextoConMascara(txtHora);
    if (!EsFecha(sFecha)) {
        MostrarMensaje(QStringLiteral("Observaciones"), QStringLiteral("La fecha indicada no es válida."), QString(),
                       QString(), kSoloAceptar, kIconoAviso, 1);
        return;
    }
    if (!EsFecha(sHora)) {
        MostrarMensaje(QStringLiteral("Observaciones"), QStringLiteral("La hora indicada no es válida."), QString(),
                       QString(), kSoloAceptar, kIconoAviso, 1);
        return;
    }
    const QString sMaquina = DameNombreMaquina().left(10);
    QString sObservacion = txtObservaciones->toPlainText();
    if (sObservacion.trimmed().isEmpty()) sObservacion = QLatin1String("");

    // A failed store keeps the panel open with its text, so that nothing typed is lost.
    std::optional<platform::DbError> causa;
    if (!bd.GrabarObservMesa(nTipEle, nCodMun, nDisMun, sCodSec, sCodMes, sMaquina, sFecha, sHora, sObservacion,
                             &causa)) {
        // Damage the engine met is not a failure another try mends: its box says the way back.
        if (!bd.MostrarSiDanada(causa))
            MostrarMensaje(Msg(44), Msg(107), QString(), QString(), kSoloAceptar, kIconoError, 0);
        return;
    }
    CerrarObservaciones();
}

void frmEscAutonomicas::cmdCerrarObs_Click() { CerrarObservaciones(); }

void frmEscAutonomicas::CerrarObservaciones() {
    // Each way out back as it stood: the lock of typed figures may hold some of them.
    for (const auto& [w, bHabilitada] : aSalidasObservaciones_) w->setEnabled(bHabilitada);
    aSalidasObservaciones_.clear();
    pctFondo->setEnabled(true);
    pctBaseObservaciones->hide();
}
