// Headings of the value columns of the consultation grid.
#pragma once

#include <QString>

#include <vector>

namespace consulta {

// An acronym as a column name: trimmed, then without any ".", "-", ",", ";", ":", "'", "`",
// "+" or blank.
QString NombreColumnaCandidatura(const QString& sSiglas);

// The name of each value column (aColumnas: the condition of each, in order): the two
// candidatures' acronyms as above, "Electo", "CerAlt", "CerCor", "PVTot", "PVEle", "PVInt",
// "PAbs", "PVBlan", "PVNul". Candidature 2 takes "P2" in front when candidature 1's column
// is there too under the same name.
std::vector<QString> NombresColumnas(const std::vector<int>& aColumnas, const QString& sSiglas1,
                                     const QString& sSiglas2);

}  // namespace consulta
