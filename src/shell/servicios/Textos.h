// Codes turned into the texts of screens, reports and records: election titles,
// language names, data kinds, result-file descriptions, months, weekdays, percentages
// and the text of the board header.
#pragma once

#include <QString>

namespace modFunciones {

// Co-official language of a region: 7 Balear (4), 2 Català (9), 3 Valencià (17), 4 Galego (11), otherwise 1.
int DameIdiomaDeComunidad(int comunidad);
// Co-official language of the board's region (the database object's Comunidad).
int DameIdiomaComunidad();

// Title of an election by type, province and language; a zero argument takes the working
// value (nTipEleSel, the board's province, nIdioma). The year that ends the title is the one
// that ends the election's own name on the board (NOMELE), when that name ends in one.
QString DameNombreEleccion(int tipo, int provincia, int idioma);
// The four digits that end an election's name ("2018"), or nothing.
QString DameAnioEleccion(const QString& sNombre);
// Name of a language code ("Castellano" ... "Balear"); empty for an unknown code.
QString DameNombreIdioma(int codigo);
// "-BIL" when asked for and the board's region has bilingual record templates.
QString DameSufijoBilingue(bool bBilingueActa);
// Name of the data kind "S", "P" or "D" in capitals; empty for any other code.
QString DameNombreTipoDato(const QString& sTipo);
// Description of a result file ("JMESCO") for an operation kind: 1 emptying, 2 loading, 3 writing.
QString DameDescripcionFichero(const QString& sFichero, int nClase);
// Month name in the interface language, chosen by sNombre (a Castellano name, any case)
// when it is not empty, otherwise by sNumero ("1" to "12").
QString DameNombreMes(const QString& sNumero, const QString& sNombre);
// Weekday name (1 Monday) in the interface language, chosen as the month is.
QString DameNombreDiaSemana(const QString& sNumero, const QString& sNombre);
// Text of a percentage: mode 1 and 3 without "%", 2 and 4 with it; a zero is empty in
// modes 1 and 2, "0,00" in mode 3 and "0,00%" in mode 4; any other mode writes the bare number.
QString FormatearPorcentaje(float nValor, int nModo);

// Text of the board header (lblNombreJunta): the province or zone board, with the words
// that name the board only in the full mode.
QString DameTextoNombreJunta();

}  // namespace modFunciones
