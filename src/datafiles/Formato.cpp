/*
 * Declares the fixed-width layout of each of the eleven result files as constexpr field tables and
 * answers lookups over them, and reads a field's numeric text. Each Campo array lists its fields
 * in record order, and their widths add up to the record length that the static_assert pins.
 * kFicheros pairs each table name with its length, fields and two flags. BuscarFichero and
 * IndiceFichero both work on that one static array, so a pointer it returns lives for the whole
 * program. An index is a position in Ficheros().
 */
#include "datafiles/Formato.h"

#include <charconv>
#include <string>

namespace modCargaDatos {

namespace {

using enum TipoCampo;

// A field's offset in its record is the sum of the widths before it. For example, CODPRO in JCONTR
// starts at byte 3, after TIPELE (1) and CODCOM (2).
constexpr Campo kJCONTR[] = {
    {"TIPELE", 1, N},  {"CODCOM", 2, N},  {"CODPRO", 2, N},  {"CODZON", 2, N}, {"TIPJUN", 1, T}, {"NOMPRO", 22, T},
    {"NOMCOM", 20, T}, {"NOMZON", 50, T}, {"NOMELE", 60, T}, {"TIPDAT", 1, T}, {"INDVAL", 1, T}, {"INDIMP", 1, T},
    {"INDHON", 1, T},  {"POREXC", 3, Q},  {"NIDHON", 1, T},  {"INDDPR", 1, T},
};

constexpr Campo kJERROR[] = {{"CODIDI", 2, N}, {"CODERR", 2, N}, {"TEXCOR", 20, T}, {"TEXLAR", 80, T}};

constexpr Campo kJNOMMU[] = {
    {"CODPRO", 2, N}, {"CODMUN", 3, N}, {"NOMMUN", 50, T}, {"INDREF", 1, T}, {"INDCON", 1, T}, {"INDSEN", 1, T},
    {"INDMUN", 1, T}, {"INDAUT", 1, T}, {"INDLES", 1, T},  {"INDEUR", 1, T}, {"IND100", 1, T}, {"IND250", 1, T},
};

constexpr Campo kJPARTI[] = {{"CODPAR", 4, N}, {"SIGLAS", 60, T}, {"NOMBRE", 120, T}};

constexpr Campo kJCANDI[] = {{"TIPELE", 1, N}, {"CODPRO", 2, N}, {"DISELE", 1, N}, {"CODMUN", 3, N},
                             {"CODPAR", 4, N}, {"ORDCAN", 3, N}, {"NOMBRE", 90, T}};

constexpr Campo kJMESCO[] = {
    {"TIPELE", 1, N},     {"CODPRO", 2, N},     {"CODMUN", 3, N},     {"DISMUN", 2, N},     {"CODSEC", 4, T},
    {"CODMES", 1, T},     {"DISELE", 1, N},     {"PARJUD", 3, N},     {"ESTADO", 1, T},     {"CODERR", 2, N},
    {"ACTDIA", 10, D},    {"ACTHOR", 5, H},     {"CENELEPROV", 6, N}, {"CENELE", 6, N},     {"CERTIFPROV", 5, N},
    {"CERTIF", 5, N},     {"CERCORPROV", 5, N}, {"CERCOR", 5, N},     {"VOTTOTPROV", 5, N}, {"VOTTOT", 5, N},
    {"VOTELEPROV", 5, N}, {"VOTELE", 5, N},     {"VOTINTPROV", 2, N}, {"VOTINT", 2, N},     {"VOTBLAPROV", 5, N},
    {"VOTBLA", 5, N},     {"VOTNULPROV", 5, N}, {"VOTNUL", 5, N},     {"NUMCAN", 2, N},
};

constexpr Campo kJMESPA[] = {
    {"TIPELE", 1, N}, {"CODPRO", 2, N}, {"CODMUN", 3, N}, {"DISMUN", 2, N}, {"CODSEC", 4, T},     {"CODMES", 1, T},
    {"ORDPRE", 2, N}, {"CODPAR", 4, N}, {"AGREST", 4, N}, {"ORDCAN", 1, N}, {"VOTPARPROV", 5, N}, {"VOTPAR", 5, N},
};

constexpr Campo kJMUNCO[] = {
    {"TIPELE", 1, N}, {"CODCOM", 2, N}, {"CODPRO", 2, N}, {"CODMUN", 3, N}, {"DISELE", 1, N}, {"COMARC", 2, N},
    {"PARJUD", 3, N}, {"SWDHON", 1, T}, {"CENELE", 7, N}, {"CERTIF", 7, N}, {"VOTTOT", 7, N}, {"ABSTEN", 7, N},
    {"VOTBLA", 7, N}, {"VOTNUL", 7, N}, {"VOTCAN", 7, N}, {"VOTVAL", 7, N}, {"NUMCAN", 2, N}, {"CANELE", 3, N},
    {"PVOTOT", 5, P}, {"PABSTE", 5, P}, {"PVOBLA", 5, P}, {"PVONUL", 5, P},
};

constexpr Campo kJMUNPA[] = {
    {"TIPELE", 1, N}, {"CODCOM", 2, N}, {"CODPRO", 2, N}, {"CODMUN", 3, N}, {"ORDPRE", 2, N},
    {"CODPAR", 4, N}, {"ORDCAN", 1, N}, {"AGRPRO", 4, N}, {"AGRCOM", 4, N}, {"AGREST", 4, N},
    {"VOTPAR", 8, N}, {"CANPAR", 3, N}, {"PVOPAR", 5, P},
};

constexpr Campo kJTOTCO[] = {
    {"TIPELE", 1, N},  {"CODCOM", 2, N}, {"CODPRO", 2, N}, {"DISELE", 1, N}, {"COMARC", 2, N}, {"PARJUD", 3, N},
    {"NOMTOT", 50, T}, {"SWDHON", 1, T}, {"CENELE", 8, N}, {"CERTIF", 8, N}, {"VOTTOT", 8, N}, {"ABSTEN", 8, N},
    {"VOTBLA", 8, N},  {"VOTNUL", 8, N}, {"VOTCAN", 8, N}, {"VOTVAL", 8, N}, {"NUMCAN", 2, N}, {"CANELE", 3, N},
    {"PVOTOT", 5, P},  {"PABSTE", 5, P}, {"PVOBLA", 5, P}, {"PVONUL", 5, P},
};

// MARCA, a column of some databases, does not travel in the file.
constexpr Campo kJTOTPA[] = {
    {"TIPELE", 1, N}, {"CODCOM", 2, N}, {"CODPRO", 2, N}, {"DISELE", 1, N}, {"COMARC", 2, N},
    {"PARJUD", 3, N}, {"ORDPRE", 2, N}, {"CODPAR", 4, N}, {"ORDCAN", 1, N}, {"AGRPRO", 4, N},
    {"AGRCOM", 4, N}, {"AGREST", 4, N}, {"VOTPAR", 8, N}, {"CANPAR", 3, N}, {"PVOPAR", 5, P},
};

// The sum of a table's widths, with no line end. It is constexpr so that the static_assert below
// can call it at compile time.
constexpr int Longitud(std::span<const Campo> campos) {
    int n = 0;
    for (const Campo& c : campos) n += c.ancho;
    return n;
}

// A width changed in any table breaks the build until the matching literal here is changed. The
// lengths written in kFicheros are separate literals and must be kept equal to these by hand.
static_assert(Longitud(kJCONTR) == 169 && Longitud(kJERROR) == 104 && Longitud(kJNOMMU) == 64 &&
              Longitud(kJPARTI) == 184 && Longitud(kJCANDI) == 104 && Longitud(kJMESCO) == 113 &&
              Longitud(kJMESPA) == 34 && Longitud(kJMUNCO) == 96 && Longitud(kJMUNPA) == 43 &&
              Longitud(kJTOTCO) == 151 && Longitud(kJTOTPA) == 46);

// The order fixes the load and write order and every IndiceFichero value; JCONTR must stay at
// index 0. Only JTOTCO and JTOTPA are opcional. reglaTipele is set for JCONTR, JCANDI and the four
// JMES/JMUN files.
constexpr std::array<FicheroResultados, kNumeroFicheros> kFicheros = {{
    {"JCONTR", 169, kJCONTR, false, true},
    {"JERROR", 104, kJERROR, false, false},
    {"JNOMMU", 64, kJNOMMU, false, false},
    {"JPARTI", 184, kJPARTI, false, false},
    {"JCANDI", 104, kJCANDI, false, true},
    {"JMESCO", 113, kJMESCO, false, true},
    {"JMESPA", 34, kJMESPA, false, true},
    {"JMUNCO", 96, kJMUNCO, false, true},
    {"JMUNPA", 43, kJMUNPA, false, true},
    {"JTOTCO", 151, kJTOTCO, true, false},
    {"JTOTPA", 46, kJTOTPA, true, false},
}};

// Tabs and line-end bytes count as blanks too, so a field padded with any of them still reads as
// its digits.
bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool EsDigito(char c) { return c >= '0' && c <= '9'; }

}  // namespace

QStringList FicheroResultados::Columnas() const {
    QStringList r;
    for (const Campo& c : campos) r << QLatin1String(c.nombre);
    return r;
}

const std::array<FicheroResultados, kNumeroFicheros>& Ficheros() { return kFicheros; }

// Linear search over the eleven entries. It accepts either "JMESCO" or "JMESCO.DAT" in any case.
const FicheroResultados* BuscarFichero(const QString& nombre) {
    for (const FicheroResultados& f : kFicheros)
        if (nombre.compare(QLatin1String(f.tabla), Qt::CaseInsensitive) == 0 ||
            nombre.compare(f.Nombre(), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Pointer difference, so f must be an element of kFicheros itself, reached through Ficheros() or
// BuscarFichero. A copy of an entry gives a meaningless index.
int IndiceFichero(const FicheroResultados& f) { return static_cast<int>(&f - kFicheros.data()); }

double LeerNumero(const char* texto, int n) {
    // The common case, digits and blanks only, needs no conversion.
    long long entero = 0;
    int digitos = 0;
    int i = 0;
    for (; i < n; ++i) {
        const char c = texto[i];
        if (EsDigito(c)) {
            // Nineteen digits could overflow long long, whose limit is about 9.22e18. Past 18
            // digits the fast path gives up and the general parse below takes over.
            if (++digitos > 18) break;
            entero = entero * 10 + (c - '0');
        } else if (!EsBlanco(c)) {
            break;
        }
    }
    // Reached only when every byte was a digit or a blank. For example, " 0042" gives 42 and an
    // all-blank field gives 0.
    if (i == n) return static_cast<double>(entero);

    // Anything else: collect the number without its blanks and let strtod read it.
    std::string numero;
    numero.reserve(static_cast<size_t>(n));
    // The state records what may still come. A sign is accepted only before anything else, a point
    // only before the exponent and only once, and the exponent only after a digit or a point.
    enum class Parte { Signo, Entera, Decimal, Exponente } parte = Parte::Signo;
    for (i = 0; i < n; ++i) {
        const char c = texto[i];
        if (EsBlanco(c)) continue;
        if (EsDigito(c)) {
            numero += c;
            if (parte == Parte::Signo) parte = Parte::Entera;
        } else if ((c == '+' || c == '-') && parte == Parte::Signo) {
            numero += c;
            parte = Parte::Entera;
        } else if (c == '.' && (parte == Parte::Signo || parte == Parte::Entera)) {
            numero += c;
            parte = Parte::Decimal;
        } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && parte != Parte::Exponente &&
                   parte != Parte::Signo) {
            // An exponent counts only when digits follow it.
            int j = i + 1;
            while (j < n && EsBlanco(texto[j])) ++j;
            std::string exponente = "e";
            if (j < n && (texto[j] == '+' || texto[j] == '-')) exponente += texto[j++];
            while (j < n && EsBlanco(texto[j])) ++j;
            // A marker with no digits after it ends the number without being kept. For example,
            // "12E" gives 12, while "1.5 E +2" gives "1.5e+2", that is 150.
            if (j >= n || !EsDigito(texto[j])) break;
            numero += exponente;
            parte = Parte::Exponente;
            // The for loop's ++i then resumes at the first digit of the exponent.
            i = j - 1;
        } else {
            // The first character that cannot continue the number stops reading. For example,
            // "12-3" gives 12 and "1.2.3" gives 1.2.
            break;
        }
    }
    // from_chars ignores the locale, which the application sets from the system.
    const char* p = numero.data();
    const char* fin = p + numero.size();
    // from_chars does not accept a leading '+', so the sign is skipped. For example, "+ 7" becomes
    // "+7" and reads as 7.
    if (p < fin && *p == '+') ++p;
    double valor = 0;
    // A sign or point with no digits, such as "-" or ".", or an empty string, fails to parse and
    // gives 0. So does a value out of double's range.
    if (std::from_chars(p, fin, valor).ec != std::errc()) return 0;
    return valor;
}

}  // namespace modCargaDatos
