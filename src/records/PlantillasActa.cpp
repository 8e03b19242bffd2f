/*
 * Maps record buttons and regions to template details: a fixed stem table indexed by button, a
 * first-row table by region, and the .xls to .xlsx rename.
 */
#include "records/PlantillasActa.h"

#include <array>

namespace PlantillasActa {

namespace {

// Stems by button index, with the letter case of their extensions.
constexpr std::array<const char*, 15> kRaices = {
    "-1-ActaConstitucionJunta.Xls",       "5ActaEscrutinioJuntaCongreso.xls", "6ActaEscrutinioJuntaSenado.xls",
    "-4-ActaEscrutinioJunta.xls",         "-2-ActaConstitucionRAE.Xls",       "3ActaEscrutinioRAECongreso.xls",
    "4ActaEscrutinioRAESenado.xls",       "-3-ActaEscrutinioRAE.xls",         "-9-ActaSesionJunta.xls",
    "7ActaProclamacionJuntaCongreso.xls", "8ActaProclamacionJuntaSenado.xls", "-7-ActaProclamacionJunta.xls",
    "5ActaEscrutinioJunta.xls",           "3ActaEscrutinioRAE.xls",           "7ActaProclamacionJunta.xls"};

}  // namespace

// Button 1 with "-BIL", type 5 and region 4 gives "045ActaEscrutinioJuntaCongreso-BIL-AUT.xls".
// The last four characters of each stem are its extension, and their case is kept.
QString DameNombrePlantilla(int nCodActa, const QString& sSufijoBilingue, int nTipEle, int nComunidad) {
    if (nCodActa < 0 || nCodActa >= static_cast<int>(kRaices.size())) return {};
    QString sSufijoEleccion;
    // Type 6 in region 14 takes no election suffix, nor does any type other than 5 and 6.
    if (nTipEle == 5)
        sSufijoEleccion = QStringLiteral("-AUT");
    else if (nTipEle == 6 && nComunidad != 14)
        sSufijoEleccion = QStringLiteral("-ISL");
    const QString sRaiz = QString::fromLatin1(kRaices[static_cast<size_t>(nCodActa)]);
    const QString sNombre = sRaiz.left(sRaiz.size() - 4) + sSufijoBilingue + sSufijoEleccion + sRaiz.right(4);
    return QStringLiteral("%1").arg(nComunidad, 2, 10, QLatin1Char('0')) + sNombre;
}

// Regions not listed, region 1 among them, take row 65.
int PrimeraFilaElectos(int nComunidad) {
    switch (nComunidad) {
        case 2:
        case 6:
        case 7:
        case 9:
        case 12:
        case 14:
        case 18:
        case 19: return 64;
        case 3:
        case 5:
        case 8:
        case 15: return 63;
        case 4: return 75;
        case 17: return 59;
        default: return 65;
    }
}

// The new extension is always lowercase: "Acta.XLS" becomes "Acta.xlsx". A name already ending in
// .xlsx does not end in ".xls", so it is returned unchanged.
QString DameNombreXlsx(const QString& sNombre) {
    if (sNombre.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return sNombre.left(sNombre.size() - 4) + ".xlsx";
    return sNombre;
}

}  // namespace PlantillasActa
