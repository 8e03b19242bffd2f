/*
 * Turns codes into the texts of screens and reports, reading the board through
 * App().oBaseDatos.Junta() and the interface language from App().nIdioma. Without a board object,
 * community and province read as 0. Election titles come from a fixed table whose final year is
 * then taken from the board's own election name. Month and weekday names are found by Castellano
 * name or by number and written from per-language columns.
 */
#include "shell/servicios/Textos.h"

#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace modFunciones {

namespace {

bool En(int valor, std::initializer_list<int> conjunto) {
    return std::find(conjunto.begin(), conjunto.end(), valor) != conjunto.end();
}

// The working province (the one chosen last), not necessarily the board's own.
int ProvinciaEnCurso() {
    const DatosJunta* junta = App().oBaseDatos.Junta();
    return junta ? junta->Provincia : 0;
}
int ComunidadDeLaJunta() {
    const DatosJunta* junta = App().oBaseDatos.Junta();
    return junta ? junta->Comunidad : 0;
}

const char* const kMesesCastellano[] = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                                        "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
const char* const kDiasCastellano[] = {"LUNES", "MARTES", "MIÉRCOLES", "JUEVES", "VIERNES", "SÁBADO", "DOMINGO"};

// 1-based position of the key among "1".."n" or the Castellano names; 0 when none.
int Posicion(const QString& sNumero, const QString& sNombre, const char* const* nombres, int n) {
    // A non-empty name decides alone and is compared in upper case, so "marzo" finds "MARZO" at 3.
    // The number must be written exactly, so "03" gives 0.
    if (!sNombre.isEmpty()) {
        const QString clave = sNombre.toUpper();
        for (int i = 0; i < n; ++i)
            if (clave == QString::fromUtf8(nombres[i])) return i + 1;
        return 0;
    }
    for (int i = 1; i <= n; ++i)
        if (sNumero == QString::number(i)) return i;
    return 0;
}

}  // namespace

int DameIdiomaDeComunidad(int comunidad) {
    switch (comunidad) {
        case 4: return 7;
        case 9: return 2;
        case 17: return 3;
        case 11: return 4;
        default: return 1;
    }
}

// The community comes from the board object, so the result is 1 when no board is loaded.
int DameIdiomaComunidad() { return DameIdiomaDeComunidad(ComunidadDeLaJunta()); }

namespace {

QString TituloDeLaTabla(int tipo, int provincia, int idioma) {
    // Types 4, 5 and 6 have titles. Type 5 picks a regional title by province and falls back to a
    // general one; type 6 knows only the listed provinces; any other case gives empty text. A
    // co-official title is used only when idioma equals that region's own code, otherwise the
    // Castellano one.
    if (tipo == 4) return QStringLiteral("Elecciones Locales 2011");
    if (tipo == 5) {
        if (En(provincia, {8, 17, 25, 43}))
            return idioma == 2 ? QStringLiteral("Eleccions al Parlament de Catalunya 2010")
                               : QStringLiteral("Elecciones al Parlamento de Cataluña 2010");
        if (provincia == 7)
            return idioma == 7 ? QStringLiteral("Eleccions al Parlament de les Illes Balears 2011")
                               : QStringLiteral("Elecciones al Parlamento de las Islas Baleares 2011");
        if (provincia == 33) return QStringLiteral("Elecciones a la Junta General del Principado de Asturias 2011");
        if (provincia == 39) return QStringLiteral("Elecciones al Parlamento de Cantabria 2011");
        if (En(provincia, {2, 13, 16, 19, 45}))
            return QStringLiteral("Elecciones a las Cortes de Castilla-La Mancha 2011");
        if (En(provincia, {5, 9, 24, 34, 37, 40, 42, 47, 49}))
            return QStringLiteral("Elecciones a las Cortes de Castilla y León 2011");
        if (provincia == 28) return QStringLiteral("Elecciones a la Asamblea de Madrid 2011");
        if (provincia == 30) return QStringLiteral("Elecciones a la Asamblea de la Región de Murcia 2011");
        if (En(provincia, {3, 12, 46}))
            return idioma == 3 ? QStringLiteral("Eleccions a les Corts Valencianes 2011")
                               : QStringLiteral("Elecciones a las Cortes Valencianas 2011");
        if (provincia == 26) return QStringLiteral("Elecciones al Parlamento de La Rioja 2011");
        return QStringLiteral("Elecciones Autonómicas 2011");
    }
    if (tipo == 6) {
        if (provincia == 25) return QStringLiteral("Eleccions al Consell General d'Aran");
        if (provincia == 7)
            return idioma == 7 ? QStringLiteral("Eleccions als Consells de les Illes Balears 2011")
                               : QStringLiteral("Elecciones a los Consejos de Islas Baleares 2011");
        if (En(provincia, {35, 38})) return QStringLiteral("Elecciones a los Cabildos Insulares de Canarias 2011");
    }
    return {};
}

// Four digits at the end of a text, not part of a longer number.
const QRegularExpression& AnioFinal() {
    // The lookbehind rejects a digit before the four: "Elecciones 2019" gives "2019", while "Lote
    // 12019" gives nothing.
    static const QRegularExpression anio(QStringLiteral("(?<!\\d)\\d{4}$"));
    return anio;
}

}  // namespace

// The name is trimmed first, so trailing blanks do not hide the year.
QString DameAnioEleccion(const QString& sNombre) { return AnioFinal().match(sNombre.trimmed()).captured(); }

QString DameNombreEleccion(int tipo, int provincia, int idioma) {
    // Zero arguments are replaced one by one, so a caller may fix the type and leave province and
    // language to the working selection.
    if (tipo == 0) tipo = App().nTipEleSel;
    if (provincia == 0) provincia = ProvinciaEnCurso();
    if (idioma == 0) idioma = App().nIdioma;
    QString titulo = TituloDeLaTabla(tipo, provincia, idioma);
    const DatosJunta* junta = App().oBaseDatos.Junta();
    if (!junta) return titulo;
    const auto nombre = junta->NombresEleccion.find(tipo);
    if (nombre == junta->NombresEleccion.end()) return titulo;
    const QString anio = DameAnioEleccion(nombre->second);
    const QRegularExpressionMatch delTitulo = AnioFinal().match(titulo);
    // Only the last four digits of the table title are swapped: "Elecciones Locales 2011", with a
    // board name ending "2015", becomes "Elecciones Locales 2015". A title without a final year,
    // or a name without one, is left as it is.
    if (!anio.isEmpty() && delTitulo.hasMatch()) titulo.replace(delTitulo.capturedStart(), 4, anio);
    return titulo;
}

QString DameNombreIdioma(int codigo) {
    switch (codigo) {
        case 1: return QStringLiteral("Castellano");
        case 2: return QStringLiteral("Català");
        case 3: return QStringLiteral("Valencià");
        case 4: return QStringLiteral("Galego");
        case 5: return QStringLiteral("Euskera");
        case 6: return QStringLiteral("Navarro");
        case 7: return QStringLiteral("Balear");
        default: return {};
    }
}

QString DameSufijoBilingue(bool bBilingueActa) {
    // Both conditions are needed: a region outside the list gets no suffix even when a bilingual
    // record is asked for.
    if (bBilingueActa && En(ComunidadDeLaJunta(), {4, 9, 11, 13, 14, 17})) return QStringLiteral("-BIL");
    return {};
}

QString DameNombreTipoDato(const QString& sTipo) {
    // The text is the message in the current language, raised to capitals.
    if (sTipo == QLatin1String("S")) return Msg(399).toUpper();
    if (sTipo == QLatin1String("P")) return Msg(264).toUpper();
    if (sTipo == QLatin1String("D")) return Msg(265).toUpper();
    return {};
}

QString DameDescripcionFichero(const QString& sFichero, int nClase) {
    struct Fila {
        const char* fichero;
        int primero[3];
        int segundo;
    };
    // Each row holds the file, the first message for classes 1, 2 and 3, and a second message
    // placed in brackets.
    static const Fila filas[] = {
        {"JCONTR", {402, 406, 410}, 414}, {"JERROR", {402, 406, 410}, 415}, {"JNOMMU", {405, 409, 413}, 56},
        {"JPARTI", {405, 409, 413}, 420}, {"JCANDI", {405, 409, 413}, 420}, {"JMESCO", {403, 407, 411}, 416},
        {"JMESPA", {403, 407, 411}, 417}, {"JMUNCO", {404, 408, 412}, 416}, {"JMUNPA", {404, 408, 412}, 417},
        {"JTOTCO", {402, 406, 410}, 418}, {"JTOTPA", {402, 406, 410}, 419},
    };
    if (nClase < 1 || nClase > 3) return {};
    for (const Fila& f : filas)
        if (sFichero == QLatin1String(f.fichero)) return Msg(f.primero[nClase - 1]) + " (" + Msg(f.segundo) + ")";
    return {};
}

QString DameNombreMes(const QString& sNumero, const QString& sNombre) {
    static const char* const castellano[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                             "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    static const char* const catalan[] = {"de Gener",    "de Febrer", "de Març",     "d'Abril",
                                          "de Maig",     "de Juny",   "de Juliol",   "d'Agost",
                                          "de Setembre", "d'Octubre", "de Novembre", "de Desembre"};
    static const char* const gallego[] = {"Xaneiro", "Febreiro", "Marzo",    "Abril",   "Maio",     "Xuño",
                                          "Xullo",   "Agosto",   "Setembro", "Outubro", "Novembro", "Decembro"};
    static const char* const euskera[] = {"Urtarrila", "Otsaila", "Martxoa", "Apirila", "Maiatza", "Ekaina",
                                          "Uztaila",   "Abuztua", "Iraila",  "Urria",   "Azaroa",  "Abendua"};
    const int mes = Posicion(sNumero, sNombre, kMesesCastellano, 12);
    const int idioma = App().nIdioma;
    // The Catalan column carries its own preposition ("de Març", "d'Abril"), so nothing is
    // prefixed; a failed lookup gives empty text.
    if (En(idioma, {2, 3, 7})) return mes ? QString::fromUtf8(catalan[mes - 1]) : QString();
    const char* const* columna = idioma == 1 ? castellano : idioma == 4 ? gallego : idioma == 5 ? euskera : nullptr;
    // Other languages get "de " before the name, even when the month or the language's column is
    // not found, which leaves "de " alone.
    return QStringLiteral("de ") + (mes && columna ? QString::fromUtf8(columna[mes - 1]) : QString());
}

QString DameNombreDiaSemana(const QString& sNumero, const QString& sNombre) {
    static const char* const castellano[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
    static const char* const catalan[] = {"Dilluns",   "Dimarts",  "Dimecres", "Dijous",
                                          "Divendres", "Dissabte", "Diumenge"};
    static const char* const gallego[] = {"Luns", "Martes", "Mércores", "Xoves", "Venres", "Sábado", "Domingo"};
    const int dia = Posicion(sNumero, sNombre, kDiasCastellano, 7);
    const int idioma = App().nIdioma;
    // Codes 2, 3 and 7 share the Catalan names; a language without a column, such as 5, gives
    // empty text.
    const char* const* columna = idioma == 1             ? castellano
                                 : En(idioma, {2, 3, 7}) ? catalan
                                 : idioma == 4           ? gallego
                                                         : nullptr;
    return dia && columna ? QString::fromUtf8(columna[dia - 1]) : QString();
}

QString FormatearPorcentaje(float nValor, int nModo) {
    const bool conPatron = nModo >= 1 && nModo <= 4;
    QString texto;
    bool esCero = false;
    // Exact zero is caught before formatting; 100 or more is written as "100", with no decimals,
    // in every mode.
    if (nValor == 0) {
        texto = QStringLiteral("0");
        esCero = true;
    } else if (nValor >= 100) {
        texto = QStringLiteral("100");
    } else if (conPatron) {
        texto = formato::Formatear(nValor, QStringLiteral("##0.00"));
        // A tiny value such as 0.001 also rounds to "0,00" and is then treated as zero; 12.345
        // gives "12,35".
        esCero = texto == QLatin1String("0,00");  // the pattern writes a zero without its sign
    } else {
        // Modes outside 1 to 4 use the general format, so 0.5 is "0,5".
        texto = formato::General(nValor);
    }
    switch (nModo) {
        case 1: return esCero ? QString() : texto;
        case 3: return esCero ? QStringLiteral("0,00") : texto;
        case 2: return esCero ? QString() : texto + "%";
        case 4: return esCero ? QStringLiteral("0,00%") : texto + "%";
        default: return texto;
    }
}

QString DameTextoNombreJunta() {
    const EstadoAplicacion& a = App();
    const DatosJunta* bd = a.oBaseDatos.Junta();
    if (!bd) return {};
    // Community 3 always gets this fixed text, whatever the mode or zone.
    if (bd->Comunidad == 3) return QStringLiteral("Junta Electoral del Principado de Asturias");
    // In the consultation-only mode both prefixes are empty, so only the bare province or zone
    // name is shown.
    const QString prefijoProvincia = a.bSoloConsulta ? QString() : QStringLiteral("Junta Electoral de ");
    const QString sufijoZona = a.bSoloConsulta ? QString() : Msg(395) + " ";
    const QString provincia = prefijoProvincia + bd->NombreProvincia;
    // The zone replaces the province only when its number is not 0 and its name is not blank.
    if (bd->Zona == 0 || bd->NombreZona.trimmed().isEmpty()) return provincia;
    return sufijoZona + bd->NombreZona;
}

}  // namespace modFunciones
