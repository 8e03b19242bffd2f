/*
 * Gives each fixed template label in Castellano, Catalan, Valenciano, Gallego and Euskera, and
 * builds the bilingual form that pairs Castellano with a second language. One static table maps
 * every Rotulo to its five translations. Texto reads one column of that table, IdiomaDeComunidad
 * picks the second language from a region code, and Bilingue joins the Castellano text with that
 * language's text. The table is built once on first use and is never modified afterwards, so these
 * calls may come in any order.
 */
#include "TextosPlantilla.h"

#include <map>

namespace plantillas {

namespace {

// One row of the table: the same label's UTF-8 text in each language, in the order the Idioma
// enumerators are declared.
struct Traducciones {
    const char* castellano;
    const char* catalan;
    const char* valenciano;
    const char* gallego;
    const char* euskera;
};

// A function-local static, so the map is built on the first call (initialisation is thread-safe in
// C++11) and the returned reference stays valid for the rest of the program.
const std::map<Rotulo, Traducciones>& Tabla() {
    // Texts marked #NAME# (for example #NOMBREJUNTA# or #PRESIDENTE#) are kept as literal markers
    // inside the translations; this code never replaces them. Several rows repeat the Castellano
    // text in other languages, and Bilingue then shows that text only once.
    static const std::map<Rotulo, Traducciones> tabla = {
        {Rotulo::Junta,
         {"Junta Electoral de", "Junta Electoral de", "Junta Electoral de", "Xunta Electoral de",
          "Hauteskunde Batzordea"}},
        {Rotulo::JuntaProvincial,
         {"Junta Electoral Provincial de", "Junta Electoral Provincial de", "Junta Electoral Provincial de",
          "Xunta Electoral Provincial de", "Lurralde Hauteskunde Batzordea"}},
        {Rotulo::Circunscripcion,
         {"Circunscripción", "Circumscripció", "Circumscripció", "Circunscrición", "Barrutia"}},
        {Rotulo::Electores,
         {"Electores censados", "Electors censats", "Electors censats", "Electores censados", "Erroldako hautesleak"}},
        {Rotulo::CerAlta,
         {"Electores con certificación de alta", "Electors amb certificació d'alta", "Electors amb certificació d'alta",
          "Electores con certificación de alta", "Alta-ziurtagiridun hautesleak"}},
        {Rotulo::TotElectores,
         {"Total de electores", "Total d'electors", "Total d'electors", "Total de electores", "Hautesleak guztira"}},
        {Rotulo::Votantes, {"Votantes", "Votants", "Votants", "Votantes", "Boto-emaileak"}},
        {Rotulo::VotBla, {"Votos en blanco", "Vots en blanc", "Vots en blanc", "Votos en branco", "Boto zuriak"}},
        {Rotulo::VotNul, {"Votos nulos", "Vots nuls", "Vots nuls", "Votos nulos", "Baliogabeko botoak"}},
        {Rotulo::VotCan,
         {"Votos a candidaturas", "Vots a candidatures", "Vots a candidatures", "Votos a candidaturas",
          "Hautagaitzen botoak"}},
        {Rotulo::VotVal, {"Votos válidos", "Vots vàlids", "Vots vàlids", "Votos válidos", "Baliozko botoak"}},
        {Rotulo::Numero, {"Nº", "Núm.", "Núm.", "Nº", "Zk."}},
        {Rotulo::Candidatura, {"Candidatura", "Candidatura", "Candidatura", "Candidatura", "Hautagaitza"}},
        {Rotulo::EnLetra, {"Votos en letra", "Vots en lletra", "Vots en lletra", "Votos en letra", "Botoak letraz"}},
        {Rotulo::EnNumero, {"Votos", "Vots", "Vots", "Votos", "Botoak"}},
        {Rotulo::Escanos, {"Escaños", "Escons", "Escons", "Escanos", "Eserlekuak"}},
        {Rotulo::Electos,
         {"CANDIDATOS PROCLAMADOS ELECTOS", "CANDIDATS PROCLAMATS ELECTES", "CANDIDATS PROCLAMATS ELECTES",
          "CANDIDATOS PROCLAMADOS ELECTOS", "HAUTETSI ALDARRIKATUTAKO HAUTAGAIAK"}},
        {Rotulo::Presidente, {"El Presidente", "El President", "El President", "O Presidente", "Lehendakaria"}},
        {Rotulo::Vocal, {"Vocal", "Vocal", "Vocal", "Vogal", "Batzordekidea"}},
        {Rotulo::Secretario, {"El Secretario", "El Secretari", "El Secretari", "O Secretario", "Idazkaria"}},
        {Rotulo::Delegado,
         {"El Delegado de la Oficina del Censo Electoral", "El Delegat de l'Oficina del Cens Electoral",
          "El Delegat de l'Oficina del Cens Electoral", "O Delegado da Oficina do Censo Electoral",
          "Hauteskunde Erroldaren Bulegoko ordezkaria"}},
        {Rotulo::Representantes,
         {"Representantes de las candidaturas", "Representants de les candidatures",
          "Representants de les candidatures", "Representantes das candidaturas", "Hautagaitzen ordezkariak"}},
        {Rotulo::Apoderados,
         {"Apoderados de las candidaturas", "Apoderats de les candidatures", "Apoderats de les candidatures",
          "Apoderados das candidaturas", "Hautagaitzen ahaldunak"}},
        {Rotulo::Interventores,
         {"Interventores", "Interventors", "Interventors", "Interventores", "Kontu-hartzaileak"}},
        {Rotulo::DatosActa,
         {"DATOS DEL ACTA", "DADES DE L'ACTA", "DADES DE L'ACTA", "DATOS DA ACTA", "AKTAREN DATUAK"}},
        {Rotulo::Tratamiento, {"Tratamiento", "Tractament", "Tractament", "Tratamento", "Tratamendua"}},
        {Rotulo::DiaConstitucion,
         {"Día de constitución de la Mesa", "Dia de constitució de la Mesa", "Dia de constitució de la Mesa",
          "Día de constitución da Mesa", "Mahaia eratzeko eguna"}},
        {Rotulo::Credencial, {"CREDENCIAL", "CREDENCIAL", "CREDENCIAL", "CREDENCIAL", "EGIAZTAGIRIA"}},
        {Rotulo::JuntaMayusculas,
         {"JUNTA ELECTORAL DE #NOMBREJUNTA#", "JUNTA ELECTORAL DE #NOMBREJUNTA#", "JUNTA ELECTORAL DE #NOMBREJUNTA#",
          "XUNTA ELECTORAL DE #NOMBREJUNTA#", "HAUTESKUNDE BATZORDEA: #NOMBREJUNTA#"}},
        {Rotulo::FirmaPresidente,
         {"EL PRESIDENTE DE LA JUNTA ELECTORAL\nFdo.: #PRESIDENTE#",
          "EL PRESIDENT DE LA JUNTA ELECTORAL\nSig.: #PRESIDENTE#",
          "EL PRESIDENT DE LA JUNTA ELECTORAL\nSig.: #PRESIDENTE#",
          "O PRESIDENTE DA XUNTA ELECTORAL\nAsdo.: #PRESIDENTE#",
          "HAUTESKUNDE BATZORDEKO LEHENDAKARIA\nSin.: #PRESIDENTE#"}},
        {Rotulo::TextoCredencial,
         {"D./Dª #PRESIDENTE#, Presidente de la Junta Electoral de #NOMBREJUNTA#,\n\nCERTIFICA: Que, según el acta de "
          "proclamación extendida por esta Junta el día #DIAFIN#, concluido el escrutinio general de la "
          "circunscripción "
          "de #CIRCUNSCRIPCION# (#PROVINCIA#), ha sido proclamado electo D./Dª #DIPUTADO#, por la candidatura "
          "#CANDIDATURA#.\n\nY para que conste y sirva de credencial, expide la presente.",
          "En/Na #PRESIDENTE#, President de la Junta Electoral de #NOMBREJUNTA#,\n\nCERTIFICA: Que, segons l'acta de "
          "proclamació estesa per aquesta Junta el dia #DIAFIN#, acabat l'escrutini general de la circumscripció "
          "(#CIRCUNSCRIPCION#, #PROVINCIA#), ha estat proclamat electe En/Na #DIPUTADO#, per la candidatura "
          "#CANDIDATURA#.\n\nI perquè consti i serveixi de credencial, expedeix aquesta.",
          "En/Na #PRESIDENTE#, President de la Junta Electoral de #NOMBREJUNTA#,\n\nCERTIFICA: Que, segons l'acta de "
          "proclamació estesa per esta Junta el dia #DIAFIN#, acabat l'escrutini general de la circumscripció "
          "(#CIRCUNSCRIPCION#, #PROVINCIA#), ha sigut proclamat electe En/Na #DIPUTADO#, per la candidatura "
          "#CANDIDATURA#.\n\nI perquè conste i servisca de credencial, expedix la present.",
          "D./Dª #PRESIDENTE#, Presidente da Xunta Electoral de #NOMBREJUNTA#,\n\nCERTIFICA: Que, segundo a acta de "
          "proclamación estendida por esta Xunta o día #DIAFIN#, concluído o escrutinio xeral da circunscrición "
          "(#CIRCUNSCRIPCION#, #PROVINCIA#), foi proclamado electo D./Dª #DIPUTADO#, pola candidatura "
          "#CANDIDATURA#.\n\nE para que conste e sirva de credencial, expide a presente.",
          "#PRESIDENTE# jaunak/andreak, #NOMBREJUNTA# Hauteskunde Batzordeko lehendakariak,\n\nZIURTATZEN DU: Batzorde "
          "honek #DIAFIN# egunean egindako aldarrikapen-aktaren arabera, #CIRCUNSCRIPCION# (#PROVINCIA#) barrutiko "
          "zenbaketa orokorra amaituta, #DIPUTADO# hautetsi aldarrikatu dela, #CANDIDATURA# hautagaitzaren "
          "izenean.\n\nEta hala jasota gera dadin eta egiaztagiri gisa balio dezan, hau ematen du."}},
    };
    // Every Rotulo enumerator has an entry here; adding an enumerator without adding a row makes
    // Texto throw std::out_of_range for it.
    return tabla;
}

}  // namespace

// Only the region codes listed in the cases return a co-official language; every other value,
// including 0 and negatives, returns Castellano. Two codes map to Catalan and two to Euskera.
Idioma IdiomaDeComunidad(int comunidad) {
    switch (comunidad) {
        // Codes 4 and 9 fall through to the same result.
        case 4:
        case 9: return Idioma::Catalan;
        case 17: return Idioma::Valenciano;
        case 11: return Idioma::Gallego;
        // Codes 13 and 14 fall through to the same result.
        case 13:
        case 14: return Idioma::Euskera;
        default: return Idioma::Castellano;
    }
}

// Looks up the row for r with at(), which throws if r has no row, and decodes the chosen column as
// UTF-8. The literals contain accented characters, so the source file must be stored in UTF-8 for
// the decoded text to be correct.
QString Texto(Rotulo r, Idioma idioma) {
    const Traducciones& t = Tabla().at(r);
    switch (idioma) {
        // Each case reads its own column. Valenciano has a column separate from Catalan even where
        // the two texts are identical.
        case Idioma::Catalan: return QString::fromUtf8(t.catalan);
        case Idioma::Valenciano: return QString::fromUtf8(t.valenciano);
        case Idioma::Gallego: return QString::fromUtf8(t.gallego);
        case Idioma::Euskera: return QString::fromUtf8(t.euskera);
        // Idioma::Castellano, and any value outside the enumerators, reads the Castellano column.
        default: return QString::fromUtf8(t.castellano);
    }
}

// Always starts with the Castellano text. When otro is Castellano, or the translation is
// identical, the text appears only once. For example, Rotulo::Candidatura in Gallego gives
// "Candidatura", while Rotulo::VotBla in Gallego gives "Votos en blanco / Votos en branco" with
// the default separator.
QString Bilingue(Rotulo r, Idioma otro, const QString& separador) {
    const QString castellano = Texto(r, Idioma::Castellano);
    if (otro == Idioma::Castellano) return castellano;
    const QString segundo = Texto(r, otro);
    // The comparison is exact and case-sensitive, so translations that differ only in accents or
    // letter case are still joined.
    return segundo == castellano ? castellano : castellano + separador + segundo;
}

}  // namespace plantillas
