// XML helpers, stored text and A1 references of the workbook layer.
#include "platform/WorkbookInternos.h"

#include <QRegularExpression>

#include <cstring>

namespace platform::libro_interno {

// Every failure in the workbook layer leaves through this one throw of WorkbookError; callers rely
// on it never returning.
void Fallo(const QString& descripcion) { throw WorkbookError(descripcion); }

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
std::string U(const QString& texto) { return texto.toStdString(); }

// Returns a pointer into the node's own name, just past the first colon: "x:row" gives "row", and
// an unprefixed "row" gives itself.
const char* Local(const pugi::xml_node& n) {
    const char* nombre = n.name();
    const char* dos = std::strchr(nombre, ':');
    return dos ? dos + 1 : nombre;
}

// Keeps the colon, hence the length `dos - nombre + 1`: "x:row" gives "x:".
std::string Prefijo(const pugi::xml_node& n) {
    const char* nombre = n.name();
    const char* dos = std::strchr(nombre, ':');
    return dos ? std::string(nombre, static_cast<size_t>(dos - nombre + 1)) : std::string();
}

// Matches on the local name only, so "x:sheetData" and "sheetData" both match "sheetData"; text
// and comment nodes are skipped. Returns a null node when there is no match.
pugi::xml_node Hijo(const pugi::xml_node& padre, const char* local) {
    for (pugi::xml_node c = padre.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(Local(c), local) == 0) return c;
    return {};
}

// All matching element children, in document order; empty when none match.
std::vector<pugi::xml_node> Hijos(const pugi::xml_node& padre, const char* local) {
    std::vector<pugi::xml_node> r;
    for (pugi::xml_node c = padre.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(Local(c), local) == 0) r.push_back(c);
    return r;
}

// A name missing from orden ranks at orden.size(), after every listed name.
static int PosicionEn(const std::vector<const char*>& orden, const char* local) {
    for (size_t i = 0; i < orden.size(); ++i)
        if (std::strcmp(orden[i], local) == 0) return static_cast<int>(i);
    return static_cast<int>(orden.size());
}

// The new element goes before the first element child that ranks later in orden. Example with
// kOrdenHoja: "cols" (index 4) added to a sheet holding sheetViews (2) and sheetData (5) lands
// before sheetData. Children whose names are not in orden rank last, so a listed name is inserted
// ahead of them.
pugi::xml_node HijoEnOrden(pugi::xml_node padre, const char* local, const std::vector<const char*>& orden) {
    if (pugi::xml_node existe = Hijo(padre, local)) return existe;
    const std::string nombre = Prefijo(padre) + local;
    const int mio = PosicionEn(orden, local);
    for (pugi::xml_node c = padre.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && PosicionEn(orden, Local(c)) > mio)
            return padre.insert_child_before(nombre.c_str(), c);
    return padre.append_child(nombre.c_str());
}

// Appends at the end without looking at any order, so it suits repeated children such as rows or
// cells.
pugi::xml_node Anadir(pugi::xml_node padre, const char* local) {
    return padre.append_child((Prefijo(padre) + local).c_str());
}

// A missing attribute reads as an empty string.
QString Atr(const pugi::xml_node& n, const char* nombre) { return Q(n.attribute(nombre).value()); }

// An existing attribute is overwritten in place, keeping its position; otherwise the attribute is
// appended.
void PonerAtr(pugi::xml_node n, const char* nombre, const QString& valor) {
    pugi::xml_attribute a = n.attribute(nombre);
    if (!a) a = n.append_attribute(nombre);
    a.set_value(U(valor).c_str());
}

// Only the root's own declarations are searched. A default declaration (plain xmlns) returns an
// empty prefix, so elements are written unprefixed. Otherwise `preferido` is declared on the root
// and returned with its colon.
std::string PrefijoDe(pugi::xml_document& doc, const char* uri, const char* preferido) {
    pugi::xml_node raiz = doc.document_element();
    for (pugi::xml_attribute a = raiz.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        if (std::strcmp(a.value(), uri) != 0) continue;
        if (std::strncmp(n, "xmlns:", 6) == 0) return std::string(n + 6) + ":";
        if (std::strcmp(n, "xmlns") == 0) return {};
    }
    raiz.append_attribute((std::string("xmlns:") + preferido).c_str()).set_value(uri);
    return std::string(preferido) + ":";
}

// Works on UTF-16 units: tab, LF and everything from 0x20 up except 0xFFFE and 0xFFFF. Surrogate
// halves pass, so a pair is copied unit by unit.
static bool CaracterXmlValido(char16_t c) { return c == 0x9 || c == 0xA || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF); }

// Each escaped unit becomes "_x" plus four uppercase hex digits plus "_": U+0001 gives "_x0001_".
// CR is escaped too, because XML parsers turn a literal CR into LF. A literal "_x0041_" has its
// underscore written "_x005F_", giving "_x005F_x0041_", which decodes back to "_x0041_".
QString CodificarXstring(const QString& texto) {
    // Anchored and matched against the seven units starting at i, so only an escape that begins
    // exactly at this underscore counts.
    static const QRegularExpression escape(QStringLiteral("^_x[0-9A-Fa-f]{4}_"));
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        // A literal "_xHHHH_" keeps its underscore escaped, or it would read back as one character.
        const bool pareceEscape = c == u'_' && escape.match(texto.mid(i, 7)).hasMatch();
        if (!CaracterXmlValido(c) || c == 0xD || pareceEscape)
            r += "_x" + QString::number(c, 16).toUpper().rightJustified(4, u'0') + "_";
        else
            r += QChar(c);
    }
    return r;
}

// Text without "_x" is returned untouched. Matches are taken left to right without overlap:
// "a_x000D_b" gives a CR between a and b.
QString DecodificarXstring(const QString& texto) {
    if (!texto.contains(QLatin1String("_x"))) return texto;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString r;
    qsizetype desde = 0;
    auto it = escape.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the text between the previous escape and this one unchanged.
        r += QStringView(texto).mid(desde, m.capturedStart() - desde);
        // Four hex digits always fit in an unsigned short, so the conversion cannot overflow.
        r += QChar(static_cast<char16_t>(m.captured(1).toUShort(nullptr, 16)));
        desde = m.capturedEnd();
    }
    r += QStringView(texto).mid(desde);
    return r;
}

// The child names of a worksheet root, in the order HijoEnOrden uses to place a newly created
// child.
const std::vector<const char*> kOrdenHoja = {"sheetPr",
                                             "dimension",
                                             "sheetViews",
                                             "sheetFormatPr",
                                             "cols",
                                             "sheetData",
                                             "sheetCalcPr",
                                             "sheetProtection",
                                             "protectedRanges",
                                             "scenarios",
                                             "autoFilter",
                                             "sortState",
                                             "dataConsolidate",
                                             "customSheetViews",
                                             "mergeCells",
                                             "phoneticPr",
                                             "conditionalFormatting",
                                             "dataValidations",
                                             "hyperlinks",
                                             "printOptions",
                                             "pageMargins",
                                             "pageSetup",
                                             "headerFooter",
                                             "rowBreaks",
                                             "colBreaks",
                                             "customProperties",
                                             "cellWatches",
                                             "ignoredErrors",
                                             "smartTags",
                                             "drawing",
                                             "legacyDrawing",
                                             "legacyDrawingHF",
                                             "drawingHF",
                                             "picture",
                                             "oleObjects",
                                             "controls",
                                             "webPublishItems",
                                             "tableParts",
                                             "extLst"};

// The same kind of ordering for the children of the workbook root, used when a missing child such
// as definedNames is created.
const std::vector<const char*> kOrdenLibro = {"fileVersion",    "fileSharing",
                                              "workbookPr",     "workbookProtection",
                                              "bookViews",      "sheets",
                                              "functionGroups", "externalReferences",
                                              "definedNames",   "calcPr",
                                              "oleSize",        "customWorkbookViews",
                                              "pivotCaches",    "smartTagPr",
                                              "smartTagTypes",  "webPublishing",
                                              "fileRecoveryPr", "webPublishObjects",
                                              "extLst"};

// ---- A1 references ----

constexpr int kMaxFila = 1048576;
// The sheet limits, 1048576 rows and 16384 columns ("XFD"). Reading rejects anything beyond them,
// and row shifts clamp at the last row.
constexpr int kMaxColumna = 16384;

// Column numbers have no zero digit, so 1 is subtracted before each step. For 28: (27 % 26) = 1
// gives 'B' and 27 / 26 = 1; then 0 gives 'A', so the result is "AB". Zero or a negative column
// gives an empty string.
QString LetrasColumna(int columna) {
    QString r;
    while (columna > 0) {
        const int resto = (columna - 1) % 26;
        r.prepend(QChar(u'A' + resto));
        columna = (columna - 1) / 26;
    }
    return r;
}

// Reads "$A", "A" (letters) or "$7", "7" (digits) at pos; advances pos.
static bool LeerParte(QStringView t, qsizetype& pos, bool letras, int* valor, bool* fija) {
    // An optional "$" sets *fija, then a run of letters (base 26, case-insensitive) or of digits
    // (base 10) is read.
    qsizetype i = pos;
    *fija = i < t.size() && t[i] == u'$';
    if (*fija) ++i;
    const qsizetype inicio = i;
    long long v = 0;
    while (i < t.size()) {
        const char16_t c = t[i].unicode();
        if (letras && ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) {
            v = v * 26 + (QChar(c).toUpper().unicode() - u'A' + 1);
        } else if (!letras && c >= u'0' && c <= u'9') {
            v = v * 10 + (c - u'0');
        } else {
            break;
        }
        // Stops a long run before the long long can overflow. The row limit is used for both kinds
        // here, and columns get their own, tighter check below.
        if (v > kMaxFila) return false;
        ++i;
    }
    // Nothing after the optional "$" is a failure, and pos is not moved: "$" alone, or letters
    // when digits are wanted.
    if (i == inicio) return false;
    // "XFD" (16384) passes and "XFE" (16385) fails. Row 0 is rejected. Column 0 cannot occur,
    // since each letter adds at least 1.
    if (letras ? v > kMaxColumna : (v < 1 || v > kMaxFila)) return false;
    *valor = static_cast<int>(v);
    // pos moves only on success, so the caller can retry from the same place.
    pos = i;
    return true;
}

// Reads column letters and then row digits, each optional but not both absent. "$B$7" gives column
// 2 and row 7, both fixed. "$3" gives row 3 with column 0. "C" gives column 3 with row 0.
static bool LeerExtremo(QStringView t, qsizetype& pos, Extremo* e, bool* conFila, bool* conColumna) {
    qsizetype i = pos;
    Extremo r;
    *conColumna = LeerParte(t, i, true, &r.columna, &r.columnaFija);
    if (!*conColumna) {
        // Rewinds, so a "$" that was read as the column's is read again as the row's, as in "$3".
        i = pos;
        r.columna = 0;
    }
    qsizetype j = i;
    *conFila = LeerParte(t, j, false, &r.fila, &r.filaFija);
    // The row is read on the copy j, so a failed row read leaves i after the column.
    if (*conFila) i = j;
    if (!*conFila && !*conColumna) return false;
    *e = r;
    pos = i;
    return true;
}

// Accepts a single cell only: "B7" gives row 7 and column 2, while "B:C" and "7:7" are refused.
bool LeerCelda(QStringView texto, int* fila, int* columna) {
    Referencia r;
    if (!LeerReferencia(texto, &r) || r.area || r.a.fila == 0 || r.a.columna == 0) return false;
    *fila = r.a.fila;
    *columna = r.a.columna;
    return true;
}

QString DireccionCelda(int fila, int columna) { return LetrasColumna(columna) + QString::number(fila); }

// Reads one end, or two ends joined by ":", and the whole text must be used. A lone end needs both
// a row and a column, so "A" and "7" are refused, while "A:A" and "7:7" are accepted.
bool LeerReferencia(QStringView texto, Referencia* r) {
    qsizetype pos = 0;
    bool fila1 = false, col1 = false, fila2 = false, col2 = false;
    Referencia x;
    if (!LeerExtremo(texto, pos, &x.a, &fila1, &col1)) return false;
    if (pos < texto.size() && texto[pos] == u':') {
        ++pos;
        if (!LeerExtremo(texto, pos, &x.b, &fila2, &col2)) return false;
        x.area = true;
        // Both ends of the same kind: cells, whole rows or whole columns.
        if (fila1 != fila2 || col1 != col2) return false;
    } else if (!fila1 || !col1) {
        return false;
    }
    // Trailing text fails the read: for "A1B", reading stops after "A1" and the "B" is left over.
    if (pos != texto.size()) return false;
    *r = x;
    return true;
}

// A zero part is left out, so whole rows and whole columns come back as written: "$1:$3", "$A:$P".
static QString TextoExtremo(const Extremo& e) {
    QString s;
    if (e.columna) s += (e.columnaFija ? QStringLiteral("$") : QString()) + LetrasColumna(e.columna);
    if (e.fila) s += (e.filaFija ? QStringLiteral("$") : QString()) + QString::number(e.fila);
    return s;
}

QString TextoReferencia(const Referencia& r) {
    return r.area ? TextoExtremo(r.a) + ":" + TextoExtremo(r.b) : TextoExtremo(r.a);
}

// Returns whether anything moved. Each end at or below `en` moves down by n and is clamped to the
// last row. Example: with 2 rows inserted at row 5, A3:B8 becomes A3:B10, while A5:B8 moves whole
// to A7:B10. Whole rows shift like cells, since their row is not 0.
bool DesplazarFilas(Referencia& r, int en, int n) {
    if (r.a.fila == 0) return false;  // whole columns
    if (!r.area) {
        if (r.a.fila < en) return false;
        r.a.fila = std::min(r.a.fila + n, kMaxFila);
        return true;
    }
    bool cambia = false;
    if (r.a.fila >= en) {
        r.a.fila = std::min(r.a.fila + n, kMaxFila);
        cambia = true;
    }
    if (r.b.fila >= en) {
        r.b.fila = std::min(r.b.fila + n, kMaxFila);
        cambia = true;
    }
    return cambia;
}

// ---- Formulas ----

static bool InicioNombre(QChar c) { return c.isLetter() || c == u'_' || c == u'\\' || c.unicode() >= 0x80; }
// A name starts with a letter, "_", "\" or any non-ASCII unit. Later characters may also be digits
// or ".", so "Hoja1" and "Hoja.1" are single names.
static bool SigueNombre(QChar c) { return InicioNombre(c) || c.isDigit() || c == u'.'; }
// Characters that continue a reference after "!". "$A$1:$B$2" is taken whole, and the reference
// ends at ",", ")", a space or an operator.
static bool EnReferencia(QChar c) { return c.isLetterOrNumber() || c == u'$' || c == u':' || c == u'_' || c == u'.'; }

// One scan from left to right. Plain text is gathered and flushed as a piece whenever a
// sheet-qualified reference starts. Example: "SUM(Hoja1!A1:A3)+'Mi hoja'!B2" gives the text
// "SUM(", then Hoja1 with "A1:A3", then the text ")+", then "Mi hoja" with "B2". A reference
// without a sheet, such as a lone "A1", stays in the text.
std::vector<Pieza> TrocearFormula(const QString& f) {
    std::vector<Pieza> piezas;
    QString texto;
    auto cerrarTexto = [&] {
        if (!texto.isEmpty()) piezas.push_back({texto, {}, {}});
        texto.clear();
    };
    // "#REF!" is taken as a whole reference, since "#" and "!" are not reference characters.
    // Otherwise the reference is the run that follows and may be empty, as in "Hoja1!)".
    auto leerRef = [&](qsizetype& i, const QString& hoja) {
        qsizetype j = i;
        if (f.mid(j, 5).compare(QLatin1String("#REF!"), Qt::CaseInsensitive) == 0) {
            j += 5;
        } else {
            while (j < f.size() && EnReferencia(f[j])) ++j;
        }
        cerrarTexto();
        piezas.push_back({{}, hoja, f.mid(i, j - i)});
        i = j;
    };
    qsizetype i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        // A doubled quote inside a string is an escaped quote. The string is copied whole, so a
        // "!" or an apostrophe inside it never splits it. An unterminated string runs to the end.
        if (c == u'"') {
            qsizetype j = i + 1;
            while (j < f.size()) {
                if (f[j] == u'"') {
                    if (j + 1 < f.size() && f[j + 1] == u'"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            texto += f.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'\'') {
            QString nombre;
            qsizetype j = i + 1;
            while (j < f.size()) {
                if (f[j] == u'\'') {
                    if (j + 1 < f.size() && f[j + 1] == u'\'') {
                        nombre += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                nombre += f[j++];
            }
            if (j + 1 < f.size() && f[j + 1] == u'!') {
                i = j + 2;
                leerRef(i, nombre);
            } else {
                texto += f.mid(i, j + 1 - i);
                i = j + 1;
            }
        } else if (InicioNombre(c)) {
            qsizetype j = i;
            while (j < f.size() && SigueNombre(f[j])) ++j;
            if (j < f.size() && f[j] == u'!') {
                const QString nombre = f.mid(i, j - i);
                i = j + 1;
                leerRef(i, nombre);
            } else {
                texto += f.mid(i, j - i);
                i = j;
            }
        } else {
            // Every other character, such as operators, digits and spaces, is copied one at a
            // time.
            texto += c;
            ++i;
        }
    }
    // Flushes the text left after the last reference.
    cerrarTexto();
    return piezas;
}

// The inverse of TrocearFormula, except that sheet names are quoted again only where HojaEnFormula
// needs it: "'Hoja1'!A1" comes back as "Hoja1!A1". Text and references are copied as read.
QString UnirFormula(const std::vector<Pieza>& piezas) {
    QString r;
    for (const Pieza& p : piezas) r += p.hoja.isEmpty() ? p.texto : HojaEnFormula(p.hoja) + "!" + p.ref;
    return r;
}

// True for a name that would read as a cell in A1 form ("AB12") or in R1C1 form ("R", "C3", "R2C",
// "RC"). Such a name must be quoted as a sheet and refused as a defined name.
static bool PareceReferencia(const QString& nombre) {
    static const QRegularExpression r1c1(QStringLiteral("^[RrCc]$|^[Rr][0-9]*[Cc][0-9]*$|^[RrCc][0-9]+$"));
    int f, c;
    return LeerCelda(nombre, &f, &c) || r1c1.match(nombre).hasMatch();
}

// A name stays bare only if every character is a name character other than "\" and it does not
// look like a reference. Otherwise it is quoted, with inner apostrophes doubled. "Hoja1" stays
// bare; "Mi hoja" becomes "'Mi hoja'", "A1" becomes "'A1'", "O'Brien" becomes "'O''Brien'", and an
// empty name becomes "''".
QString HojaEnFormula(const QString& nombre) {
    bool simple = !nombre.isEmpty() && InicioNombre(nombre[0]) && !PareceReferencia(nombre);
    for (QChar c : nombre)
        if (!SigueNombre(c) || c == u'\\') simple = false;
    if (simple) return nombre;
    QString q = nombre;
    q.replace(QLatin1String("'"), QLatin1String("''"));
    return "'" + q + "'";
}

bool NombreHojaValido(const QString& nombre) {
    if (nombre.isEmpty() || nombre.size() > 31) return false;
    if (nombre.startsWith(u'\'') || nombre.endsWith(u'\'')) return false;
    for (QChar c : nombre)
        if (QStringLiteral(":\\/?*[]").contains(c) || c.unicode() < 0x20) return false;
    return true;
}

// 1 to 255 units. The name starts with a letter, "_" or "\", then uses only letters, digits, "_",
// ".", "\" or "?". It must not read as a cell: "Tabla1" passes, because its letters exceed the
// column limit, while "AB12" and "R2C3" fail.
bool NombreDefinidoValido(const QString& nombre) {
    if (nombre.isEmpty() || nombre.size() > 255) return false;
    const QChar c0 = nombre[0];
    if (!(c0.isLetter() || c0 == u'_' || c0 == u'\\')) return false;
    for (QChar c : nombre)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'\\' || c == u'?')) return false;
    return !PareceReferencia(nombre);
}

}  // namespace platform::libro_interno
