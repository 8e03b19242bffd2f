// The recomputation of every total and seat of the database, and the conversion of the
// constituencies into municipalities.
#include "administration/frmAdministracion.h"
#include "database/clsBaseDatos.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/pantallas/RelojDeArena.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Textos.h"

#include <QPushButton>

using modFunciones::MostrarMensaje;

namespace {

bool HayCalculoDHont(clsBaseDatos& bd, int nTipEle) {
    try {
        return bd.HayCalculoDHont(nTipEle);
    } catch (const platform::DbError& e) {
        clsBaseDatos::MostrarErrorAccesoDatos(e.numero(), e.descripcion(), QStringLiteral("36-HCD"), true);
        return false;
    }
}

// Close, compaction and reopening, keeping the language (bReabriendoBase is set). A reopening
// that fails has shown why and ends the program: nothing may go on against a closed database.
void CompactarYReabrir(clsBaseDatos& bd) {
    EstadoAplicacion& a = App();
    if (bd.CompactarYReabrir(a.sFicheroBaseDatos) != 0) {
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
        bSinSumar = bd.HayMesasSinSumar(a.nTipEleSel);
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
        RelojDeArena espera(this);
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
    clsBaseDatos& bd = *App().oBaseDatos;
    IProgreso& progreso = modFunciones::VentanaProgreso();
    const bool bCorrecto = bd.ActualizarProvincia(nTipEle, HayCalculoDHont(bd, nTipEle), progreso);
    progreso.Ceder();
    CompactarYReabrir(bd);
    progreso.Cerrar();
    return bCorrecto;
}

bool frmAdministracion::ActualizarEleccionMunicipal(int nTipEle) {
    clsBaseDatos& bd = *App().oBaseDatos;
    return bd.ActualizarMunicipiosDeEleccion(nTipEle, HayCalculoDHont(bd, nTipEle), modFunciones::VentanaProgreso());
}

bool frmAdministracion::ConvertirCircunscripcionesEnMunicipios() {
    return App().oBaseDatos->ConvierteCircunscripcionesEnMunicipios();
}
