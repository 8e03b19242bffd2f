// The panel of the database of voters abroad: import of its electors, unlock, initialise and
// the two resets. Every operation opens that database afresh and closes it at its end, except
// the import, which leaves it open until the next operation or the end of the program.
#include "administration/frmAdministracion.h"
#include "database/clsBaseDatos.h"
#include "datafiles/ImportacionCERA.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/pantallas/RelojDeArena.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QPushButton>

#include <exception>

using modFunciones::MostrarMensaje;
using Operacion = clsBaseDatos::MantenimientoCERA;

namespace {

const QString kElectores = QStringLiteral("ELECTORES");

// Message numbers of a reset: the four parts of the first confirmation, the second one, the
// box that reports it done and the second line when the database cannot be opened.
struct TextosReinicio {
    int primera[4];
    int segunda;
    int hecho;
    int sinBase;
};

TextosReinicio Textos(Operacion op) {
    switch (op) {
        case Operacion::Inicializar: return {{586, 575, 576, 577}, 587, 585, 563};
        case Operacion::ReiniciarVotantes: return {{574, 575, 576, 577}, 578, 572, 563};
        default: return {{582, 575, 576, 583}, 584, 579, 581};
    }
}

bool Confirmar(int nTitulo, const QString& sLinea) {
    return MostrarMensaje(Msg(nTitulo), sLinea, QString(), QString(), modFunciones::kAceptarCancelar,
                          modFunciones::kIconoPregunta, 0);
}

void Avisar(int nTitulo, const QString& l1, const QString& l2, int nIcono) {
    MostrarMensaje(Msg(nTitulo), l1, l2, QString(), modFunciones::kSoloAceptar, nIcono, 0);
}

// One polling station back to "not entered": its common figures and the votes of each of its
// candidatures to 0. A station without candidature rows has only its common figures reset.
void ReiniciarMesa(clsBaseDatos& bd, int nTipEle, int nCodMun, int nDisMun, const QString& sCodSec,
                   const QString& sCodMes) {
    std::vector<int> candidatos;
    if (Recordset rs = bd.DameDatosCandidaturasEsc(0, nTipEle, 0, nCodMun, nDisMun, sCodSec, sCodMes, 1, 0, 0))
        for (; !rs->EOF_(); rs->MoveNext()) candidatos.push_back(static_cast<int>(rs->Int(QStringLiteral("ORDPRE"))));
    const std::vector<int> votos(candidatos.size(), 0);
    QString sFecha, sHora;
    bd.ModificarMesa(nTipEle, 0, nCodMun, nDisMun, sCodSec, sCodMes, std::vector<int>(8, 0), candidatos, votos, 0,
                     sFecha, sHora, QStringLiteral(" "));
}

// The local polling stations of the voters abroad: every station of municipality 998, or for
// the ballot count its single station of election 7.
void ReiniciarMesasCERA(clsBaseDatos& bd, Operacion op) {
    if (op == Operacion::ReiniciarConteo) {
        ReiniciarMesa(bd, 7, 990, 1, QStringLiteral("001 "), QStringLiteral("U"));
        return;
    }
    struct Mesa {
        int nDisMun;
        QString sCodSec, sCodMes;
    };
    std::vector<Mesa> mesas;
    if (Recordset rs =
            bd.DameListaDeMesasMunicipio(5, 998, 0, QString(), QString(), QString(), QString(), App().nIdioma))
        for (; !rs->EOF_(); rs->MoveNext())
            mesas.push_back({static_cast<int>(rs->Int(QStringLiteral("DISMUN"))), rs->Text(QStringLiteral("CODSEC")),
                             rs->Text(QStringLiteral("CODMES"))});
    for (const Mesa& m : mesas) ReiniciarMesa(bd, 5, 998, m.nDisMun, m.sCodSec, m.sCodMes);
}

// Closed, compacted in place and reopened; without its database the program cannot go on.
void CompactarBaseTrabajo() {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    if (bd.CompactarYReabrir(a.sFicheroBaseDatos) != 0) modPrincipal::FinalizarAplicacion();
}

void InformarError(const std::exception& e) {
    App().sMsgLinea1 = QStringLiteral("Error en la base de datos de Voto CERA.");
    if (const auto* d = dynamic_cast<const platform::DbError*>(&e))
        modFunciones::MostrarErrorActual(d->numero(), d->descripcion());
    else
        modFunciones::MostrarErrorActual(platform::errores::kErrorInterno, QString::fromLocal8Bit(e.what()));
}

}  // namespace

// A new object replaces (and so closes) the previous one; a failure shows its box.
bool frmAdministracion::AbrirBaseDatosCERA(int nLinea2) {
    EstadoAplicacion& a = App();
    a.oBaseDatosCERA.reset();
    auto cera = std::make_shared<clsBaseDatos>();
    a.oBaseDatosCERA = cera;
    cera->TipoBD = a.oBaseDatos->TipoBD;
    cera->InicializaCERA();
    if (cera->AbrirBaseCERA() == 0) return true;
    Avisar(509, Msg(562), Msg(nLinea2), modFunciones::kIconoError);
    return false;
}

void frmAdministracion::RecolocarPestanasCERA() {
    pctOpciones->Configurar();
    AsentarPestanas();
    EstablecerEstadoOpciones(false);
}

bool frmAdministracion::ImportarDatosCERA() {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    try {
        if (bd.ExisteTabla(kElectores) &&
            !MostrarMensaje(Msg(509), Msg(560), Msg(561), QString(), modFunciones::kAceptarCancelar,
                            modFunciones::kIconoPregunta, 0))
            return false;
        if (!AbrirBaseDatosCERA(563)) return false;
        if (a.oBaseDatosCERA->DameTotalRegistros(kElectores) != 0) {
            if (!bd.CreaTablasCERA()) return false;
            bd.BorraTabla(kElectores);
            modCargaDatos::ImportarVotoCERA();
            CompactarBaseTrabajo();
        } else {
            Avisar(509, Msg(564), QString(), modFunciones::kIconoAviso);
        }
        return a.oBaseDatos->ExisteTabla(kElectores);
    } catch (const std::exception& e) {
        InformarError(e);
        return false;
    }
}

void frmAdministracion::cmdImportarCERA_Click() {
    {
        RelojDeArena espera(this);
        if (ImportarDatosCERA()) {
            App().bHayElectores = true;
            try {
                RecolocarPestanasCERA();
            } catch (const std::exception& e) {
                InformarError(e);
            }
        }
    }
    cmdImportarCERA->setFocus();
}

void frmAdministracion::cmdDesbloquear_Click() {
    EstadoAplicacion& a = App();
    {
        RelojDeArena espera(this);
        if (AbrirBaseDatosCERA(563)) {
            if (MostrarMensaje(Msg(589), Msg(575), Msg(576), Msg(588), modFunciones::kAceptarCancelar,
                               modFunciones::kIconoPregunta, 0)) {
                clsBaseDatos& cera = *a.oBaseDatosCERA;
                const QString sentencia = cera.SentenciasCERA(Operacion::Desbloquear).constFirst();
                if (cera.Ejecutar(sentencia) == 0)
                    Avisar(589, Msg(590), QString(), modFunciones::kIconoExito);
                else
                    Avisar(589, Msg(591), Msg(559), modFunciones::kIconoAviso);
            }
            a.oBaseDatosCERA->CerrarBase();
        }
    }
    cmdDesbloquear->setFocus();
}

void frmAdministracion::cmdInicializar_Click() { ReiniciarCERA(cmdInicializar); }
void frmAdministracion::cmdInicializarVotantes_Click() { ReiniciarCERA(cmdInicializarVotantes); }
void frmAdministracion::cmdInicializarConteoPapeletas_Click() { ReiniciarCERA(cmdInicializarConteoPapeletas); }

void frmAdministracion::ReiniciarCERA(QPushButton* boton) {
    EstadoAplicacion& a = App();
    const Operacion op = boton == cmdInicializar           ? Operacion::Inicializar
                         : boton == cmdInicializarVotantes ? Operacion::ReiniciarVotantes
                                                           : Operacion::ReiniciarConteo;
    const TextosReinicio t = Textos(op);
    bool abierta = false;
    {
        RelojDeArena espera(this);
        abierta = AbrirBaseDatosCERA(t.sinBase);
        QStringList primera;
        for (int n : t.primera) primera << Msg(n);
        if (abierta && Confirmar(571, primera.join(QStringLiteral("\r\n"))) && Confirmar(571, Msg(t.segunda))) {
            try {
                clsBaseDatos& cera = *a.oBaseDatosCERA;
                clsBaseDatos& bd = *a.oBaseDatos;
                // No transaction: every statement is sent, and one failure fails the reset.
                int nFallos = 0;
                for (const QString& sentencia : cera.SentenciasCERA(op))
                    if (cera.Ejecutar(sentencia) != 0) ++nFallos;
                ReiniciarMesasCERA(bd, op);
                if (nFallos != 0) {
                    if (op == Operacion::ReiniciarVotantes)
                        Avisar(571, Msg(573), QStringLiteral("Contacte con la mesa de Ayuda."),
                               modFunciones::kIconoError);
                    else
                        Avisar(571, Msg(580), Msg(559), modFunciones::kIconoError);
                } else {
                    const bool bElectores = op != Operacion::ReiniciarConteo;
                    if (bElectores && bd.ExisteTabla(kElectores)) bd.BorraELECTORES();
                    CompactarBaseTrabajo();
                    if (cera.TipoBD == QLatin1String("ACC")) {
                        cera.CerrarBase();
                        a.oBaseDatos->CompactarBaseDatos(clsBaseDatos::FicheroBaseCERA());
                        cera.AbrirBaseCERA();
                    }
                    if (bElectores) a.bHayElectores = false;
                    RecolocarPestanasCERA();
                    Avisar(571, Msg(t.hecho), QString(), modFunciones::kIconoExito);
                }
            } catch (const std::exception& e) {
                InformarError(e);
            }
        }
        if (abierta) a.oBaseDatosCERA->CerrarBase();
    }
    if (abierta) EstablecerEstadoOpciones(false);
    boton->setFocus();
}
