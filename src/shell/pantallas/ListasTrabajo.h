// The lists of the working selection, read afresh from the database object: the
// elections of the working province and the constituencies of the working election.
#pragma once

namespace modFunciones {

// aElecciones becomes the elections of the working province, and nTipEleSel the first
// of them; with none, aElecciones is empty and nTipEleSel stays as it was.
void CargarListaElecciones();

// aCircunscripciones becomes the constituencies of nTipEleSel in the working province and
// comarca, and nDisEleSel the first of them, or the second when the first is the province
// total; with none, aCircunscripciones is empty and nDisEleSel stays as it was.
void CargarListaCircunscripciones();

}  // namespace modFunciones
