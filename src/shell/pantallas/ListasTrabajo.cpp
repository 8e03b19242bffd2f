/*
 * Refills the two working lists in App() from the database object's recordsets. Each function
 * walks its recordset to EOF_ and closes it, then picks the default selection. Elections must be
 * loaded first, because the constituencies are asked for by nTipEleSel.
 */
#include "shell/pantallas/ListasTrabajo.h"

#include "database/clsBaseDatos.h"
#include "shell/servicios/Globales.h"

namespace modFunciones {

void CargarListaElecciones() {
    EstadoAplicacion& a = App();
    a.aElecciones.clear();
    if (auto rs = a.oBaseDatos->DameListaDeElecciones()) {
        for (; !rs->EOF_(); rs->MoveNext()) a.aElecciones.push_back(static_cast<int>(rs->Int("TIPELE")));
        rs->Close();
    }
    // A null recordset or an empty one leaves the list empty and nTipEleSel untouched.
    if (!a.aElecciones.empty()) a.nTipEleSel = a.aElecciones(1);
}

void CargarListaCircunscripciones() {
    EstadoAplicacion& a = App();
    a.aCircunscripciones.clear();
    if (auto rs = a.oBaseDatos->DameListaDeCircunscripciones(a.nTipEleSel)) {
        for (; !rs->EOF_(); rs->MoveNext()) a.aCircunscripciones.push_back(static_cast<int>(rs->Int("DISELE")));
        rs->Close();
    }
    if (a.aCircunscripciones.empty()) return;
    a.nDisEleSel = a.aCircunscripciones(1);
    // A first entry of 0 (the province total) is skipped in favour of the second, when a second
    // exists.
    if (a.nDisEleSel == 0 && a.aCircunscripciones.size() >= 2) a.nDisEleSel = a.aCircunscripciones(2);
}

}  // namespace modFunciones
