// The templates' own wording: Castellano, and the co-official language of a bilingual region.
#pragma once

#include <QString>

namespace plantillas {

enum class Idioma { Castellano, Catalan, Valenciano, Gallego, Euskera };

enum class Rotulo {
    Junta,
    JuntaProvincial,
    Circunscripcion,
    Electores,
    CerAlta,
    TotElectores,
    Votantes,
    VotBla,
    VotNul,
    VotCan,
    VotVal,
    Numero,
    Candidatura,
    EnLetra,
    EnNumero,
    Escanos,
    Electos,
    Presidente,
    Vocal,
    Secretario,
    Delegado,
    Representantes,
    Apoderados,
    Interventores,
    DatosActa,
    Tratamiento,
    DiaConstitucion,
    Credencial,
    JuntaMayusculas,
    FirmaPresidente,
    TextoCredencial,
};

// The co-official language of a region that has one (4, 9, 11, 13, 14, 17); Castellano otherwise.
Idioma IdiomaDeComunidad(int comunidad);

QString Texto(Rotulo r, Idioma idioma);

// "Castellano / other" in a bilingual template, Castellano alone otherwise.
QString Bilingue(Rotulo r, Idioma otro, const QString& separador = QStringLiteral(" / "));

}  // namespace plantillas
