// The update of an election's every total in the working province, for the results screen
// and the administration's recomputation alike, and the reopening after it.
#include "database/clsBaseDatos.h"

#include "database/Internos.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Textos.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace bd_interno;
using platform::DbError;

namespace {

struct FilaTotales {
    int nDisEle;
    QString sNombre;
};

struct MunicipioLista {
    int nCodMun;
    QString sNombre;
};

// The bar while the k-th (from 1) of n is summed.
int Avance(size_t k, size_t n) { return static_cast<int>(std::lround(double(k) * 100.0 / double(n))); }

// Keeps a failure of a run of steps for the caller who asks: the first one, unless damage comes
// later, which the caller must hear of before anything else.
void Anotar(std::optional<DbError>* causa, const std::optional<DbError>& fallo) {
    if (causa && fallo && (!*causa || (fallo->BaseDanada() && !(*causa)->BaseDanada()))) *causa = fallo;
}

// The failure of the election's own transaction, under the run's title with the engine's cause;
// damage goes instead to the caller who asks for the cause, to be shown with its way back.
void InformarTransaccion(const DbError& fallo, std::optional<DbError>* causa) {
    Anotar(causa, fallo);
    if (causa && fallo.BaseDanada()) return;
    App().sMsgLinea1 = Msg(53);
    modFunciones::MostrarErrorActual(fallo.numero(), fallo.descripcion());
}

// Runs the summing of one election inside one outer transaction. The members' own levels are
// savepoints in it: a failing member still undoes only its own work and the run goes on, and a
// program stopped half way leaves the election's totals all as they were, never summed over
// stale seats. A failure of the engine (a full disk) ends the whole transaction: sumar stops
// at once (TransaccionPerdida()) and the commit fails with the cause, so that the election
// stays as it was. False when sumar is, or when the transaction cannot be opened or committed.
template <class F>
bool EnTransaccionDeEleccion(clsBaseDatos& bd, std::optional<DbError>* causa, F&& sumar) {
    if (bd.AbrirTransaccion() != 0) {
        InformarTransaccion(*bd.UltimoFallo(), causa);
        return false;
    }
    const int nivel = bd.Motor()->NivelTransaccion();
    const bool ok = sumar();
    if (bd.GuardarTransaccion() != 0) {
        const DbError fallo = *bd.UltimoFallo();
        if (bd.Motor() && bd.Motor()->NivelTransaccion() >= nivel) bd.DeshacerTransaccion();
        InformarTransaccion(fallo, causa);
        return false;
    }
    return ok;
}

}  // namespace

bool clsBaseDatos::ActualizarProvincia(int nTipEle, bool bHayCalculoDHont, IProgreso& progreso,
                                       std::optional<DbError>* causa) {
    if (causa) causa->reset();
    std::vector<FilaTotales> filas;
    if (Recordset rs = DameListaTotales(nTipEle))
        for (; !rs->EOF_(); rs->MoveNext())
            filas.push_back({static_cast<int>(rs->Int(QStringLiteral("DISELE"))), rs->Text(QStringLiteral("NOMTOT"))});
    // The province row, when there is one, comes first and is summed last.
    const bool bVarias = filas.size() > 1 && filas.front().nDisEle == 0;
    // In province 30 the constituency seats wait for the provincial totals.
    const bool bEsperaProvincia = bVarias && Provincia == 30;
    progreso.Proceso(DameNombreProcesoElectoral(nTipEle));

    return EnTransaccionDeEleccion(*this, causa, [&] {
        bool ok = true;
        std::optional<DbError> fallo;  // of the step just run, when it tells
        // After each step: false once the transaction is lost, and nothing more is tried.
        auto sigue = [&](bool paso) {
            ok = paso && ok;
            if (!paso) Anotar(causa, fallo);
            fallo.reset();
            return !TransaccionPerdida();
        };
        for (size_t i = bVarias ? 1 : 0; i < filas.size(); ++i) {
            const FilaTotales& fila = filas[i];
            progreso.Paso(Msg(306) + " - " + fila.sNombre.trimmed());
            std::vector<MunicipioLista> municipios;
            if (Recordset rs = DameListadeMunicipios(nTipEle, fila.nDisEle, 1, QString()))
                for (; !rs->EOF_(); rs->MoveNext())
                    municipios.push_back(
                        {static_cast<int>(rs->Int(QStringLiteral("CODMUN"))), rs->Text(QStringLiteral("NOMMUN"))});
            for (size_t k = 0; k < municipios.size(); ++k) {
                progreso.Barra(1, Avance(k + 1, municipios.size()));
                progreso.Elemento(municipios[k].sNombre.trimmed());
                progreso.Ceder();
                if (!sigue(ActualizarMunicipio(nTipEle, municipios[k].nCodMun, false, 0, &fallo))) return false;
            }
            progreso.Elemento(QString());
            progreso.Paso(Msg(421) + " - " + fila.sNombre.trimmed());
            progreso.Ceder();
            if (!sigue(ActualizarCircunscripcion(nTipEle, fila.nDisEle, bHayCalculoDHont && !bEsperaProvincia, &fallo)))
                return false;
        }
        if (bVarias) {
            const int nFilaProvincia = filas.front().nDisEle;
            progreso.Elemento(QString());
            progreso.Paso(Msg(422));
            progreso.Ceder();
            if (!sigue(ActualizarTotalProvincia(nTipEle, nFilaProvincia, false, &fallo))) return false;
            if (bEsperaProvincia && bHayCalculoDHont)
                for (size_t i = 1; i < filas.size(); ++i)
                    if (!sigue(RepestaDHont(nTipEle, filas[i].nDisEle))) return false;
            if (bHayCalculoDHont && !sigue(ActualizaCargosNivelProvincial(nTipEle, nFilaProvincia))) return false;
        }
        return ok;
    });
}

bool clsBaseDatos::ActualizarMunicipiosDeEleccion(int nTipEle, bool bHayCalculoDHont, IProgreso& progreso,
                                                  std::optional<DbError>* causa) {
    if (causa) causa->reset();
    progreso.Proceso(DameNombreProcesoElectoral(nTipEle));
    progreso.Paso(Msg(306));
    std::vector<MunicipioLista> municipios;
    if (Recordset rs = DameListadeMunicipios(nTipEle, 0, 1, QString()))
        for (; !rs->EOF_(); rs->MoveNext())
            municipios.push_back(
                {static_cast<int>(rs->Int(QStringLiteral("CODMUN"))), rs->Text(QStringLiteral("NOMMUN"))});
    return EnTransaccionDeEleccion(*this, causa, [&] {
        bool ok = true;
        for (size_t k = 0; k < municipios.size(); ++k) {
            const int nTipoMun = DameTipoMunicipio(municipios[k].nCodMun);
            progreso.Barra(1, Avance(k + 1, municipios.size()));
            progreso.Elemento(municipios[k].sNombre.trimmed());
            progreso.Ceder();
            std::optional<DbError> fallo;
            if (!ActualizarMunicipio(nTipEle, municipios[k].nCodMun, bHayCalculoDHont, nTipoMun, &fallo)) {
                ok = false;
                Anotar(causa, fallo);
            }
            if (TransaccionPerdida()) return false;
        }
        return ok;
    });
}

int clsBaseDatos::CompactarYReabrir(const QString& sFichero, bool* bCompactada, std::optional<DbError>* causa) {
    const Seleccion seleccion = DameSeleccion();
    CerrarBase();
    const bool bHecha = CompactarBaseDatos(sFichero, causa);
    if (bCompactada) *bCompactada = bHecha;
    return ReabrirBase(sFichero, seleccion);
}

int clsBaseDatos::ReabrirBase(const QString& sFichero, const Seleccion& seleccion) {
    // The opening takes the file's first province and comarca: the chosen ones stay while the
    // file still holds them, or every later step would run over another province's rows.
    if (int n = AbrirBase(sFichero, false, false); n != 0) return n;
    const auto provincia = std::find(provincias_.begin(), provincias_.end(), seleccion.nProvincia);
    if (provincia == provincias_.end()) return 0;
    Provincia = seleccion.nProvincia;
    NombreProvincia = nombresProvincias_[static_cast<size_t>(provincia - provincias_.begin())];
    if (seleccion.nComarca == 0) {
        Comarca = 0;
        NombreComarca.clear();
    } else if (const auto comarca = std::find(comarcas_.begin(), comarcas_.end(), seleccion.nComarca);
               HayComarcas && comarca != comarcas_.end()) {
        Comarca = seleccion.nComarca;
        NombreComarca = nombresComarcas_[static_cast<size_t>(comarca - comarcas_.begin())];
    }
    return 0;
}
