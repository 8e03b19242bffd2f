// Saving a polling station from the results screen: its new state, the confirmation, the
// validation of its figures, the trace lines and the store; and undoing the typed figures.
#include "results/frmEscAutonomicas.h"

#include "database/NivelDeTransaccion.h"
#include "database/clsBaseDatos.h"
#include "results/frmEscAutonomicas_interno.h"
#include "shell/pantallas/RelojDeArena.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <exception>
#include <optional>

using namespace modFunciones;

int frmEscAutonomicas::LineasQueCuentan() const {
    return App().nTipEleSel == 1 ? std::min(2, aCandidaturas.size()) : aCandidaturas.size();
}

void frmEscAutonomicas::cmdModificar_Click() {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    if (nNivel != 0 || aDatosComunes.size() < 10) return;

    QString sEstado = resultados::EstadoAlGrabar(DameInstantaneaDatos(), sInstantanea, aDatosComunes[8].nValorOriginal);
    if (sEstado != QLatin1String("R") &&
        !MostrarMensaje(Msg(215), Msg(216), QString(), QString(), kAceptarCancelar, kIconoPregunta, 0))
        return;

    const int nCodMun = MunicipioSeleccionado();
    int nDisMun = 0;
    QString sCodSec, sCodMes;
    MesaSeleccionada(nDisMun, sCodSec, sCodMes);

    int nCodErr = 0;
    if (!ValidarMesa(nCodErr)) return;
    // Votes of the electors recomputed by the validation are a change like a typed one: the
    // votes are stored and the totals marked.
    if (DameInstantaneaDatos() != sInstantanea) sEstado = QStringLiteral("M");

    std::vector<int> valores;
    for (const DatoComun& d : aDatosComunes) valores.push_back(d.nValor);
    std::vector<int> candidaturas, votos;
    for (int j = 1; j <= LineasQueCuentan(); ++j) {
        candidaturas.push_back(aCandidaturas(j).nOrdPre);
        votos.push_back(aCandidaturas(j).nVotos);
    }
    QString sFecha, sHora;
    bool bGrabada;
    std::optional<platform::DbError> causa;
    {
        // The trace lines are written before the store and kept whatever its outcome. Both go
        // to disk in one commit: the store is a level of its own inside it, so that its failure
        // rolls back the store alone.
        NivelDeTransaccion nivel(bd);
        EscribirTrazasMesa(nCodMun, nDisMun, sCodSec, sCodMes);
        RelojDeArena reloj;
        bGrabada = bd.ModificarMesa(nTipEle, a.nDisEleSel, nCodMun, nDisMun, sCodSec, sCodMes, valores, candidaturas,
                                    votos, nCodErr, sFecha, sHora, sEstado, &causa);
        if (nivel.Abierto() && nivel.Guardar() != 0) bGrabada = false;
    }
    if (!bGrabada) {
        // Damage the engine met is not a failure another try mends: its box says the way back.
        if (!bd.MostrarSiDanada(causa))
            MostrarMensaje(Msg(44), Msg(107), QString(), QString(), kSoloAceptar, kIconoError, 0);
        txtDatosComunes[0]->setFocus();
        return;
    }
    {
        RelojDeArena reloj;
        RefrescarNivel(0);
    }
    if (sEstado != QLatin1String("R"))
        MostrarMensaje(Msg(215), Msg(217), QString(), QString(), kSoloAceptar, kIconoExito, 0);
    pctMunicipios->setEnabled(true);
    pctMesas->setEnabled(true);
    if (sEstado != QLatin1String("R") && a.bImpresionAutomatica) ImprimirMesaMostrada();
}

bool frmEscAutonomicas::ValidarMesa(int& nCodErr) {
    const bool bAutomatica = App().bValidacionAutomatica;
    auto valor = [this](size_t i) { return static_cast<long long>(aDatosComunes[i].nValor); };
    long long candidaturas = 0;
    for (int j = 1; j <= LineasQueCuentan(); ++j) candidaturas += aCandidaturas(j).nVotos;
    const long long votos = candidaturas + valor(6) + valor(7);

    if (valor(4) > 9) {
        nCodErr = 1;
        if (bAutomatica) {
            DameTextoErrorValidacion(1, 1, 0);
            return false;
        }
        if (!DameTextoErrorValidacion(1, 0, 0)) return false;
    }
    if (votos > valor(0) + valor(1)) {
        nCodErr = 2;
        DameTextoErrorValidacion(2, 1, 0);
        return false;
    }
    if (votos > 99999) {
        MostrarMensaje(Msg(115), Msg(240), QString(), QString(), kSoloAceptar, kIconoError, 0);
        return false;
    }
    if (votos == valor(5) + valor(4)) return true;

    // Aceptar on these two stores figures other than those typed, or ones that fail the check:
    // Enter, pressed by habit between boxes, answers Cancelar.
    nCodErr = 3;
    if (!DameTextoErrorValidacion(3, 0, 0, true)) return false;
    if (!PreguntarIntroCancela(Msg(115), Msg(113), Msg(114), QString(), kIconoPregunta, 0)) return !bAutomatica;
    // The votes of the electors as the boxes read now.
    const long long electores = candidaturas + resultados::ValorCifra(txtDatosComunes[6]->text()) +
                                resultados::ValorCifra(txtDatosComunes[7]->text()) -
                                resultados::ValorCifra(txtDatosComunes[4]->text());
    if (electores < 0) {
        MostrarMensaje(Msg(115), Msg(238), Msg(239), QString(), kSoloAceptar, kIconoError, 0);
        return false;
    }
    txtDatosComunes[5]->setText(QString::number(electores));
    nCodErr = 0;
    return true;
}

void frmEscAutonomicas::EscribirTrazasMesa(int nCodMun, int nDisMun, const QString& sCodSec, const QString& sCodMes) {
    clsBaseDatos& bd = *App().oBaseDatos;
    QString inicio;  // read at the first line written
    auto escribir = [&](const QString& texto) {
        if (inicio.isEmpty())
            inicio = resultados::InicioTrazaMesa(bd.DameNombreMunicipio(nCodMun).trimmed(), nDisMun, sCodSec, sCodMes);
        bd.InsertaLog(inicio + texto);
    };
    // Common figures against the provisional count, every time they differ from it.
    for (size_t i = 0; i < 8; ++i) {
        const DatoComun& d = aDatosComunes[i];
        const int provisional = aDatosComunesProv[i].nValor;
        if (d.nValor != provisional) escribir(resultados::TrazaValor(d.sTitulo, d.nValor, provisional));
    }
    // Votes against those shown when the station was opened.
    for (int j = 1; j <= LineasQueCuentan(); ++j) {
        const Candidatura& c = aCandidaturas(j);
        if (c.nVotos == c.nVotosOriginal) continue;
        QString siglas;
        try {
            siglas = bd.DameNombreSiglasPartido(c.nCodPar, QStringLiteral("S"));
        } catch (const std::exception&) {
            siglas = c.sSiglas;
        }
        escribir(resultados::TrazaVotos(siglas, c.nVotos, c.nVotosOriginal));
    }
}

void frmEscAutonomicas::ImprimirMesaMostrada() {
    int nDisMun = 0;
    QString sCodSec, sCodMes;
    MesaSeleccionada(nDisMun, sCodSec, sCodMes);
    impresionMesa_->ImprimirMesa(nTipEle, App().nDisEleSel, MunicipioSeleccionado(), nDisMun, sCodSec, sCodMes,
                                 App().nOrdenPresentacion == 1);
    lstMesas->setFocus();
}

void frmEscAutonomicas::cmdDeshacer_Click() {
    if (!MostrarMensaje(Msg(212), Msg(213), QString(), QString(), kAceptarCancelar, kIconoPregunta, 0)) return;
    {
        RelojDeArena reloj;
        RefrescarNivel(0);
    }
    pctMunicipios->setEnabled(true);
    pctMesas->setEnabled(true);
    lstMesas->setFocus();
}
