// The load of a whole set of result files into the election database.
#include "administration/FicherosResultado.h"

#include "administration/Restauracion.h"
#include "administration/frmAdministracion.h"
#include "database/NivelDeTransaccion.h"
#include "database/clsBaseDatos.h"
#include "platform/NumerosError.h"
#include "datafiles/CargaDatos.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/pantallas/RelojDeArena.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Textos.h"

#include <exception>
#include <optional>

namespace modFicherosDat {

namespace {

// A failure already shown to the user: the load is taken back and the program ends.
struct CargaAbandonada {};

// Back to the level the load started from, the database closed, and the end of the program.
[[noreturn]] void Abandonar(clsBaseDatos& bd, int nivel) {
    while (bd.Motor() && bd.Motor()->NivelTransaccion() > nivel)
        if (bd.DeshacerTransaccion() != 0) break;
    bd.CerrarBase();
    modPrincipal::FinalizarAplicacion();
}

// One step of the load inside a level of its own; its failure carries the engine's cause.
template <class F>
void Paso(clsBaseDatos& bd, F&& f) {
    NivelDeTransaccion nivel(bd);
    if (int r = nivel.Error(); r != 0) throw platform::DbError(r, nivel.Causa());
    f();
    if (int r = nivel.Guardar(); r != 0) throw platform::DbError(r, nivel.Causa());
}

// The quotients of every province the loaded board holds, each as the working province: the
// chosen one with its comarca, the others without one. The working selection is put back.
void RecalcularCocientesDeCadaProvincia(clsBaseDatos& bd) {
    const clsBaseDatos::Seleccion seleccion = bd.DameSeleccion();
    struct Reponer {
        clsBaseDatos& bd;
        clsBaseDatos::Seleccion seleccion;
        ~Reponer() {
            bd.Provincia = seleccion.nProvincia;
            bd.Comarca = seleccion.nComarca;
        }
    } reponer{bd, seleccion};
    std::vector<int> provincias;
    for (const clsBaseDatos::ProvinciaCargada& p : bd.DameProvinciasCargadas()) provincias.push_back(p.nCodPro);
    if (provincias.empty()) provincias.push_back(seleccion.nProvincia);
    for (int provincia : provincias) {
        if (bd.TransaccionPerdida()) return;
        bd.Provincia = provincia;
        bd.Comarca = provincia == seleccion.nProvincia ? seleccion.nComarca : 0;
        if (HayCalculoDHontEnElecciones()) RecalcularCocientes();
    }
}

// Emptying, files, totals, quotients and board-record rows, all in the caller's level, on a
// set that has passed its check.
void CargarEnTransaccion(clsBaseDatos& bd, IProgreso& carga) {
    const std::vector<QString> lista = App().aFicherosDat;
    // What the staff typed into the board records goes back if the set is of the same board.
    const clsBaseDatos::ActasTecleadas tecleadas = bd.LeeActasTecleadas();
    Paso(bd, [&] {
        for (const QString& stem : lista) {
            carga.Paso(modFunciones::DameDescripcionFichero(stem, 1));
            carga.Ceder();
            bd.BorraTabla(stem);
        }
        bd.BorraTabla(QStringLiteral("JACTA"));
        // Quotients of the previous board must not stay beside the new seats.
        bd.BorraTabla(QStringLiteral("JCOCIEN"));
    });

    Paso(bd, [&] {
        for (const QString& stem : lista) {
            carga.Paso(modFunciones::DameDescripcionFichero(stem, 2));
            carga.Ceder();
            bool bError = false;
            CargarFichero(stem, bError);
            if (bError) throw CargaAbandonada{};
        }
    });

    if (bd.Comunidad > 17) Paso(bd, [&] { bd.CreaTotalesDesdeMunicipios(); });
    Paso(bd, [&] { RecalcularCocientesDeCadaProvincia(bd); });
    Paso(bd, [&] {
        bd.CreaActasDesdeTotales();
        bd.ReponeActasTecleadas(tecleadas);
    });
}

// The elections, the constituencies of the first, and the selection they give; all empty
// (and no election selected) for a database without board or elections.
void ReconstruirSeleccion(clsBaseDatos& bd) {
    EstadoAplicacion& a = App();
    a.nTipEleSel = 0;
    a.nDisEleSel = 0;
    a.aElecciones.clear();
    a.aCircunscripciones.clear();
    if (bd.Provincia == 0) return;
    if (auto rs = bd.DameListaDeElecciones()) {
        for (; !rs->EOF_(); rs->MoveNext()) a.aElecciones.push_back(static_cast<int>(rs->Int("TIPELE")));
    }
    if (a.aElecciones.empty()) return;
    if (auto rs = bd.DameListaDeCircunscripciones(a.aElecciones(1))) {
        for (; !rs->EOF_(); rs->MoveNext()) a.aCircunscripciones.push_back(static_cast<int>(rs->Int("DISELE")));
    }
    a.nTipEleSel = a.aElecciones(1);
    if (a.aCircunscripciones.empty()) return;
    a.nDisEleSel = a.aCircunscripciones(1);
    if (a.aCircunscripciones.size() > 1 && a.nDisEleSel == 0) a.nDisEleSel = a.aCircunscripciones(2);
}

}  // namespace

bool HayCalculoDHontEnElecciones() {
    clsBaseDatos& bd = *App().oBaseDatos;
    auto rs = bd.DameListaDeElecciones();
    for (; rs && !rs->EOF_(); rs->MoveNext())
        if (bd.HayCalculoDHont(static_cast<int>(rs->Int("TIPELE")))) return true;
    return false;
}

void RecalcularCocientes() {
    clsBaseDatos& bd = *App().oBaseDatos;
    IProgreso& carga = modFunciones::VentanaCarga();
    carga.Porcentaje(1, QString());
    carga.Porcentaje(2, QString());
    carga.Paso(Msg(458));
    std::vector<int> elecciones;
    if (auto rs = bd.DameListaDeElecciones()) {
        for (; !rs->EOF_(); rs->MoveNext()) elecciones.push_back(static_cast<int>(rs->Int("TIPELE")));
    }
    // A failure of the engine ends the caller's transaction: nothing more is tried, and the
    // caller's commit then fails with its cause.
    for (int tipele : elecciones) {
        if (bd.TransaccionPerdida()) return;
        if (!bd.HayCalculoDHont(tipele)) continue;
        if (tipele == 4) {
            std::vector<int> municipios;
            if (auto rs = bd.DameListadeMunicipios(tipele, 0, 1, QString())) {
                for (; !rs->EOF_(); rs->MoveNext()) municipios.push_back(static_cast<int>(rs->Int("CODMUN")));
            }
            for (int codmun : municipios)
                if (bd.HayCocientesMunicipio(codmun)) bd.RehaceCocientesMuni(tipele, codmun);
        } else {
            std::vector<int> circunscripciones;
            if (auto rs = bd.DameListaDeCircunscripciones(tipele)) {
                for (; !rs->EOF_(); rs->MoveNext()) circunscripciones.push_back(static_cast<int>(rs->Int("DISELE")));
            }
            // The province row goes only when it is the election's one row.
            size_t desde = circunscripciones.size() > 1 && circunscripciones.front() == 0 ? 1 : 0;
            for (size_t i = desde; i < circunscripciones.size(); ++i) bd.RehaceCocientes(tipele, circunscripciones[i]);
        }
        carga.Ceder();
    }
}

bool CargarDatosDesdeFicheros(frmAdministracion* pantalla, bool bPreguntar) {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    RellenarListaFicheros();
    {
        RelojDeArena espera(pantalla);
        IProgreso& carga = modFunciones::VentanaCarga();
        carga.Abrir();
        carga.Ceder();
        carga.Titulo(Msg(321));
        // A damaged or foreign set is refused before the database is touched.
        if (!modCargaDatos::ComprobarConjunto() || (bPreguntar && !modRestauracion::ConfirmarLoQueCambia())) {
            carga.Cerrar();
            return false;
        }

        // Everything up to the commit is one transaction: a failure, or the program stopped
        // on the way, leaves the previous content.
        const int nivel = bd.Motor() ? bd.Motor()->NivelTransaccion() : 0;
        std::optional<platform::DbError> fallo;
        try {
            NivelDeTransaccion transaccion(bd);
            if (int r = transaccion.Error(); r != 0) throw platform::DbError(r, transaccion.Causa());
            CargarEnTransaccion(bd, carga);
            if (int r = transaccion.Guardar(); r != 0) throw platform::DbError(r, transaccion.Causa());
        } catch (const CargaAbandonada&) {
            carga.Cerrar();
            Abandonar(bd, nivel);
        } catch (const platform::DbError& e) {
            fallo = e;
        } catch (const std::exception& e) {
            fallo = platform::DbError(platform::errores::kErrorInterno, QString::fromLocal8Bit(e.what()));
        }
        if (fallo) {
            a.sMsgLinea1 = Msg(321);
            modFunciones::MostrarErrorActual(fallo->numero(), fallo->descripcion());
            carga.Cerrar();
            Abandonar(bd, nivel);
        }

        carga.Paso(Msg(308));
        carga.Ceder();
        if (bd.CompactarYReabrir(a.sFicheroBaseDatos) != 0) {
            carga.Cerrar();
            modPrincipal::FinalizarAplicacion();
        }

        ReconstruirSeleccion(bd);
        modPrincipal::AplicarAspectoComunidad();
        if (pantalla) pantalla->PintarPaneles();
        a.sTipoDato = bd.TipoDato();
        a.bValidacionAutomatica = bd.ValidacionAutomatica();
        a.bImpresionAutomatica = bd.ImpresionAutomatica();
        carga.Cerrar();
    }
    return true;
}

}  // namespace modFicherosDat
