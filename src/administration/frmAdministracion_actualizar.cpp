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

#include <optional>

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
// A compaction that fails shows nothing; its damage goes to *dano.
void CompactarYReabrir(clsBaseDatos& bd, std::optional<platform::DbError>* dano) {
    EstadoAplicacion& a = App();
    std::optional<platform::DbError> causa;
    if (bd.CompactarYReabrir(a.sFicheroBaseDatos, nullptr, &causa) != 0) {
        modFunciones::VentanaProgreso().Cerrar();
        a.bReabriendoBase = false;
        modPrincipal::FinalizarAplicacion();
    }
    if (dano) platform::AnotarDano(*dano, causa);
}

}  // namespace

void frmAdministracion::cmdActualizar_Click() {
    const TrabajoEnPantalla trabajo(this);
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
    std::optional<platform::DbError> dano;
    {
        RelojDeArena espera(this);
        a.bReabriendoBase = true;
        IProgreso& progreso = modFunciones::VentanaProgreso();
        progreso.Abrir();
        progreso.Ceder();

        for (int nTipEle : a.aElecciones) {
            const bool ok = nTipEle == 4 ? ActualizarEleccionMunicipal(4, &dano) : ActualizarEleccion(nTipEle, &dano);
            bCorrecto = ok && bCorrecto;
        }

        progreso.Elemento(QString());
        progreso.Paso(Msg(308));
        progreso.Ceder();
        CompactarYReabrir(bd, &dano);
        a.bReabriendoBase = false;
        progreso.Cerrar();
    }
    EstablecerEstadoOpciones(false);

    // Damage is not a failure another run mends: the box says the way back.
    bd.MostrarSiDanada(dano);

    if (bCorrecto) {
        MostrarMensaje(Msg(53), Msg(42), QString(), QString(), modFunciones::kSoloAceptar, modFunciones::kIconoExito,
                       0);
        raise();
        activateWindow();
    }
    cmdRecuperarDesdeHost->setFocus();
}

bool frmAdministracion::ActualizarEleccion(int nTipEle, std::optional<platform::DbError>* dano) {
    clsBaseDatos& bd = *App().oBaseDatos;
    IProgreso& progreso = modFunciones::VentanaProgreso();
    // Asked for its cause, the summing leaves its damage to this caller's box.
    std::optional<platform::DbError> causa;
    const bool bCorrecto =
        bd.ActualizarProvincia(nTipEle, HayCalculoDHont(bd, nTipEle), progreso, dano ? &causa : nullptr);
    if (dano) platform::AnotarDano(*dano, causa);
    progreso.Ceder();
    CompactarYReabrir(bd, dano);
    progreso.Cerrar();
    return bCorrecto;
}

bool frmAdministracion::ActualizarEleccionMunicipal(int nTipEle, std::optional<platform::DbError>* dano) {
    clsBaseDatos& bd = *App().oBaseDatos;
    std::optional<platform::DbError> causa;
    const bool bCorrecto = bd.ActualizarMunicipiosDeEleccion(nTipEle, HayCalculoDHont(bd, nTipEle),
                                                             modFunciones::VentanaProgreso(), dano ? &causa : nullptr);
    if (dano) platform::AnotarDano(*dano, causa);
    return bCorrecto;
}

bool frmAdministracion::ConvertirCircunscripcionesEnMunicipios() {
    return App().oBaseDatos->ConvierteCircunscripcionesEnMunicipios();
}
