// The small rules on the rows the results screens show (common data and candidature lines)
// that need no widget.
#pragma once

#include "shell/pantallas/Paneles.h"
#include "shell/pantallas/RejillaCandidaturas.h"
#include "shell/servicios/Globales.h"

#include <QString>

#include <vector>

namespace resultados {

// The figures of a polling station as one text: rows 0 to 7 of the common data (row 0 in
// six digits, the others in five) and the votes of every line in five digits. Longer
// values keep all their digits.
QString Instantanea(const std::vector<DatoComun>& datos, const Lista1<Candidatura>& candidaturas);

// Message of a polling station's state letter: 116 modified, 400 confirmed, 106 annulled,
// 248 for a blank or any other letter.
int MensajeEstado(int nLetra);

// The figure a box's text stands for: the number its beginning reads as (blanks skipped, one
// decimal point), rounded to a whole number with halves to even; 0 when it holds none.
int ValorCifra(const QString& texto);

// The state a save stores: "M" when the figures differ from those loaded (the snapshots
// differ), else "R" for a station never entered (state letter blank), else the state it had.
QString EstadoAlGrabar(const QString& sInstantaneaAhora, const QString& sInstantaneaCargada, int nEstadoCargado);

// The start of a trace line of a polling station: "Écija. Mesa: 1-001-A. ". A section that
// reads as a number goes with at least three digits; any other stays as it is.
QString InicioTrazaMesa(const QString& sMunicipio, int nDisMun, const QString& sCodSec, const QString& sCodMes);
// What follows that start for a common figure saved against its provisional value
// ("Electores: Modificación del valor (512 por 510)"), and for a candidature's votes saved
// against those loaded ("PSOE-A. Modificación de votos (120 por 118)").
QString TrazaValor(const QString& sTitulo, int nValor, int nProvisional);
QString TrazaVotos(const QString& sSiglas, int nVotos, int nVotosOriginal);

}  // namespace resultados
