// The recomputation of every total and seat of the database, and the conversion of the
// constituencies into municipalities.
#include "administration/Internos.h"
#include "administration/frmAdministracion.h"
#include "database/clsBaseDatos.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Textos.h"

#include <QPushButton>

#include <cmath>
#include <vector>

using modFunciones::MostrarMensaje;

namespace {

struct FilaTotales {
    int disele;
    QString nomtot;
};

struct MunicipioLista {
    int codmun;
    QString nommun;
};

std::vector<FilaTotales> LeerTotales(clsBaseDatos& bd, int nTipEle) {
    std::vector<FilaTotales> r;
    if (auto rs = bd.DameListaTotales(nTipEle))
        for (; !rs->EOF_(); rs->MoveNext()) r.push_back({int(rs->Int("DISELE")), rs->Text("NOMTOT")});
    return r;
}

std::vector<MunicipioLista> LeerMunicipios(clsBaseDatos& bd, int nTipEle, int nDisEle) {
    std::vector<MunicipioLista> r;
    if (auto rs = bd.DameListadeMunicipios(nTipEle, nDisEle, 1, QString()))
        for (; !rs->EOF_(); rs->MoveNext()) r.push_back({int(rs->Int("CODMUN")), rs->Text("NOMMUN")});
    return r;
}

// The bar while the k-th (from 0) of n municipalities is summed.
int Avance(size_t k, size_t n) { return int(std::nearbyint(double(k + 1) * 100.0 / double(n))); }

bool HayCalculoDHont(clsBaseDatos& bd, int nTipEle) {
    try {
        return bd.HayCalculoDHont(nTipEle);
    } catch (const platform::DbError& e) {
        clsBaseDatos::MostrarErrorAccesoDatos(e.numero(), e.descripcion(), QStringLiteral("36-HCD"), true);
        return false;
    }
}

// The failure of the election's own transaction, shown under the run's title with the
// engine's cause.
void InformarTransaccion(int nNumero, const QString& sCausa) {
    App().sMsgLinea1 = Msg(53);
    modFunciones::MostrarErrorActual(nNumero, sCausa);
}

// Runs the summing of one election inside one outer transaction. The members' own levels are
// savepoints in it: a failing member still undoes only its own work and the run goes on, and a
// program stopped half way leaves the election's totals all as they were, never summed over
// stale seats. A failure of the engine (a full disk) ends the whole transaction: sumar stops
// at once (bd.TransaccionPerdida()) and the commit fails with the cause, so that the election
// stays as it was. False when sumar is, or when the transaction cannot be opened or committed.
template <class F>
bool EnTransaccionDeEleccion(clsBaseDatos& bd, F&& sumar) {
    if (int n = bd.AbrirTransaccion(); n != 0) {
        InformarTransaccion(n, bd.DescripcionUltimoError());
        return false;
    }
    const int nivel = bd.Motor()->NivelTransaccion();
    const bool ok = sumar();
    if (int n = bd.GuardarTransaccion(); n != 0) {
        const QString causa = bd.DescripcionUltimoError();
        if (bd.Motor() && bd.Motor()->NivelTransaccion() >= nivel) bd.DeshacerTransaccion();
        InformarTransaccion(n, causa);
        return false;
    }
    return ok;
}

// Close, compaction and reopening, keeping the language (bReabriendoBase is set). A reopening
// that fails has shown why and ends the program: nothing may go on against a closed database.
void CompactarYReabrir(clsBaseDatos& bd) {
    EstadoAplicacion& a = App();
    bd.CerrarBase();
    bd.CompactarBaseDatos(a.sFicheroBaseDatos);
    if (bd.AbrirBase(a.sFicheroBaseDatos, false, false) != 0) {
        modFunciones::VentanaProgreso().Cerrar();
        a.bReabriendoBase = false;
        modPrincipal::FinalizarAplicacion();
    }
}

}  // namespace

void frmAdministracion::cmdActualizar_Click() {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    bool bSinSumar = true;
    try {
        bSinSumar = bd.HayMesasSinSumar();
    } catch (const platform::DbError&) {
        // An unreadable mark: the run may still be wanted.
    }
    const bool bSeguir = bSinSumar ? MostrarMensaje(Msg(53), Msg(89), QString(), QString(),
                                                    modFunciones::kAceptarCancelar, modFunciones::kIconoPregunta, 0)
                                   : MostrarMensaje(Msg(53), Msg(86), Msg(87), Msg(88), modFunciones::kAceptarCancelar,
                                                    modFunciones::kIconoPregunta, 0);
    if (!bSeguir) return;

    bool bCorrecto = true;
    {
        administracion::interno::EsperaPantalla espera(this);
        a.bReabriendoBase = true;
        IProgreso& progreso = modFunciones::VentanaProgreso();
        progreso.Abrir();
        progreso.Ceder();

        for (int nTipEle : a.aElecciones) {
            const bool ok = nTipEle == 4 ? ActualizarEleccionMunicipal(4) : ActualizarEleccion(nTipEle);
            bCorrecto = ok && bCorrecto;
        }

        progreso.Elemento(QString());
        progreso.Paso(Msg(308));
        progreso.Ceder();
        CompactarYReabrir(bd);
        a.bReabriendoBase = false;
        progreso.Cerrar();
    }
    EstablecerEstadoOpciones(false);

    if (bCorrecto) {
        MostrarMensaje(Msg(53), Msg(42), QString(), QString(), modFunciones::kSoloAceptar, modFunciones::kIconoExito,
                       0);
        raise();
        activateWindow();
    }
    cmdRecuperarDesdeHost->setFocus();
}

bool frmAdministracion::ActualizarEleccion(int nTipEle) {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    IProgreso& progreso = modFunciones::VentanaProgreso();

    const std::vector<FilaTotales> filas = LeerTotales(bd, nTipEle);
    const bool bVarias = filas.size() > 1 && filas.front().disele == 0;
    const bool bDH = HayCalculoDHont(bd, nTipEle);
    progreso.Proceso(bd.DameNombreProcesoElectoral(nTipEle));
    // In province 30 the constituency seats wait for the provincial totals.
    const bool bEsperaProvincia = bVarias && bd.Provincia == 30;

    const bool bCorrecto = EnTransaccionDeEleccion(bd, [&] {
        bool ok = true;
        // After each step: false once the transaction is lost, and nothing more is tried.
        auto sigue = [&](bool paso) {
            ok = paso && ok;
            return !bd.TransaccionPerdida();
        };
        for (size_t i = bVarias ? 1 : 0; i < filas.size(); ++i) {
            const FilaTotales& fila = filas[i];
            progreso.Paso(Msg(306) + " - " + fila.nomtot.trimmed());
            const std::vector<MunicipioLista> municipios = LeerMunicipios(bd, nTipEle, fila.disele);
            for (size_t k = 0; k < municipios.size(); ++k) {
                progreso.Barra(1, Avance(k, municipios.size()));
                progreso.Elemento(municipios[k].nommun.trimmed());
                progreso.Ceder();
                if (!sigue(bd.ActualizarMunicipio(nTipEle, municipios[k].codmun, false, 0))) return false;
            }
            progreso.Elemento(QString());
            progreso.Paso(Msg(421) + " - " + fila.nomtot.trimmed());
            progreso.Ceder();
            if (!sigue(bd.ActualizarCircunscripcion(nTipEle, fila.disele, bDH && !bEsperaProvincia))) return false;
        }
        if (bVarias) {
            const int nProvincia = filas.front().disele;
            progreso.Elemento(QString());
            progreso.Paso(Msg(422));
            progreso.Ceder();
            if (!sigue(bd.ActualizarTotalProvincia(nTipEle, nProvincia, false))) return false;
            if (bEsperaProvincia && bDH)
                for (size_t i = 1; i < filas.size(); ++i)
                    if (!sigue(bd.RepestaDHont(nTipEle, filas[i].disele))) return false;
            if (bDH && !sigue(bd.ActualizaCargosNivelProvincial(nTipEle, nProvincia))) return false;
        }
        return ok;
    });

    progreso.Ceder();
    CompactarYReabrir(bd);
    progreso.Cerrar();
    return bCorrecto;
}

bool frmAdministracion::ActualizarEleccionMunicipal(int nTipEle) {
    clsBaseDatos& bd = *App().oBaseDatos;
    IProgreso& progreso = modFunciones::VentanaProgreso();
    const bool bDH = HayCalculoDHont(bd, nTipEle);
    progreso.Proceso(bd.DameNombreProcesoElectoral(nTipEle));
    progreso.Paso(Msg(306));
    const std::vector<MunicipioLista> municipios = LeerMunicipios(bd, nTipEle, 0);
    return EnTransaccionDeEleccion(bd, [&] {
        bool ok = true;
        for (size_t k = 0; k < municipios.size(); ++k) {
            const int nTipoMun = bd.DameTipoMunicipio(municipios[k].codmun);
            progreso.Barra(1, Avance(k, municipios.size()));
            progreso.Elemento(municipios[k].nommun.trimmed());
            progreso.Ceder();
            ok = bd.ActualizarMunicipio(nTipEle, municipios[k].codmun, bDH, nTipoMun) && ok;
            if (bd.TransaccionPerdida()) return false;
        }
        return ok;
    });
}

bool frmAdministracion::ConvertirCircunscripcionesEnMunicipios() {
    return App().oBaseDatos->ConvierteCircunscripcionesEnMunicipios();
}
