// The record templates: the file name of each record button's template, and the
// workbook form (".xlsx") in which the templates and the filled records are kept.
#pragma once

#include <QString>

namespace PlantillasActa {

// Template file name of record button nCodActa (0 to 14), without folder: the region
// code in two digits, the button's stem with sSufijoBilingue ("-BIL" or empty) and the
// election suffix ("-AUT" for type 5, "-ISL" for type 6 outside region 14) put before
// its extension. Empty for any other button.
QString DameNombrePlantilla(int nCodActa, const QString& sSufijoBilingue, int nTipEle, int nComunidad);

// First row of the list of elected candidates on a record's first sheet, by region; the
// list runs down columns A and I, 14 rows in the template.
int PrimeraFilaElectos(int nComunidad);

// The name with a final ".xls", in any case, turned into ".xlsx"; any other name as it is.
QString DameNombreXlsx(const QString& sNombre);

}  // namespace PlantillasActa
