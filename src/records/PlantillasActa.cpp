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

QString DameNombrePlantilla(int nCodActa, const QString& sSufijoBilingue, int nTipEle, int nComunidad) {
    if (nCodActa < 0 || nCodActa >= static_cast<int>(kRaices.size())) return {};
    QString sSufijoEleccion;
    if (nTipEle == 5)
        sSufijoEleccion = QStringLiteral("-AUT");
    else if (nTipEle == 6 && nComunidad != 14)
        sSufijoEleccion = QStringLiteral("-ISL");
    const QString sRaiz = QString::fromLatin1(kRaices[static_cast<size_t>(nCodActa)]);
    const QString sNombre = sRaiz.left(sRaiz.size() - 4) + sSufijoBilingue + sSufijoEleccion + sRaiz.right(4);
    return QStringLiteral("%1").arg(nComunidad, 2, 10, QLatin1Char('0')) + sNombre;
}

QString DameNombreXlsx(const QString& sNombre) {
    if (sNombre.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return sNombre.left(sNombre.size() - 4) + ".xlsx";
    return sNombre;
}

}  // namespace PlantillasActa
