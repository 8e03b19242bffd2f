// Worksheets: cells and their runs, names, row copies, page breaks, protection, selection.
#include "platform/Texto1252.h"
#include "platform/WorkbookInternos.h"

#include <QCryptographicHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace platform {

using namespace libro_interno;

namespace {

// Child order of a cell element. HijoEnOrden uses it to put a new child into its schema place, so
// a "v" lands after any "f" and before any "is".
const std::vector<const char*> kOrdenCelda = {"f", "v", "is", "extLst"};
// Schema order of run properties. RprDeFuente also walks it as the list of font children to copy,
// so a font child missing from here never reaches a run.
const std::vector<const char*> kOrdenRpr = {"b",         "i",  "strike", "condense", "extend", "outline", "shadow", "u",
                                            "vertAlign", "sz", "color",  "rFont",    "family", "charset", "scheme"};

// The row number from the "r" attribute, or 0 when the attribute is absent.
int FilaDe(const pugi::xml_node& fila) { return fila.attribute("r").as_int(); }

// Reads the leading letters of the cell's "r" address as a base-26 number with no zero digit and
// stops at the first non-letter. For example, "AB12" gives 1 for A, then 1*26+2 = 28. An absent
// address gives 0.
int ColumnaDe(const pugi::xml_node& c) {
    int columna = 0;
    for (const char* p = c.attribute("r").value(); *p; ++p) {
        const char l = *p;
        if (l >= 'A' && l <= 'Z')
            columna = columna * 26 + (l - 'A' + 1);
        else if (l >= 'a' && l <= 'z')
            columna = columna * 26 + (l - 'a' + 1);
        else
            break;
    }
    return columna;
}

// Rewrites the row number and every cell address in the row, keeping each cell's column, so cells
// never keep the old row in their address.
void Renumerar(pugi::xml_node fila, int numero) {
    fila.attribute("r").set_value(numero);
    for (pugi::xml_node c : Hijos(fila, "c")) PonerAtr(c, "r", DireccionCelda(numero, ColumnaDe(c)));
}

// Scans rows on the assumption that they are sorted by "r". A created row goes before the first
// higher row, which keeps the order. Copying that sibling's name keeps its namespace prefix. When
// creation is not asked for, a missing row gives a null node.
pugi::xml_node BuscarFila(pugi::xml_node datos, int fila, bool crear) {
    for (pugi::xml_node f : Hijos(datos, "row")) {
        const int r = FilaDe(f);
        if (r == fila) return f;
        if (r > fila) {
            if (!crear) return {};
            pugi::xml_node nueva = datos.insert_child_before(f.name(), f);
            nueva.append_attribute("r") = fila;
            return nueva;
        }
    }
    if (!crear) return {};
    // No row has a higher number, so the new row goes at the end.
    pugi::xml_node nueva = Anadir(datos, "row");
    nueva.append_attribute("r") = fila;
    return nueva;
}

// Format of a new cell: its row's, else its column's.
int EstiloNuevo(pugi::xml_node raiz, pugi::xml_node fila, int columna) {
    // A row marked customFormat wins. Otherwise the first "col" range holding the column gives the
    // style. A result of 0 means the default style, and callers then write no "s" attribute.
    if (fila.attribute("customFormat").as_bool()) return fila.attribute("s").as_int();
    for (pugi::xml_node col : Hijos(Hijo(raiz, "cols"), "col"))
        if (col.attribute("min").as_int() <= columna && columna <= col.attribute("max").as_int())
            return col.attribute("style").as_int();
    return 0;
}

// Rejects addresses outside 1..1048576 rows and 1..16384 columns through Fallo. It then looks up
// the cell within its row, the same sorted way BuscarFila does. With crear false, a missing row or
// cell gives a null node and nothing is added.
pugi::xml_node BuscarCelda(WorkbookData& d, const Worksheet& h, int fila, int columna, bool crear) {
    if (fila < 1 || fila > 1048576 || columna < 1 || columna > 16384)
        Fallo(QStringLiteral("Celda fuera de la hoja: fila %1, columna %2").arg(fila).arg(columna));
    // DatosHoja fills in any missing "r" attributes before the search, so FilaDe and ColumnaDe see
    // real addresses rather than 0.
    pugi::xml_node datos = d.DatosHoja(h);
    pugi::xml_node f = BuscarFila(datos, fila, crear);
    if (!f) return {};
    for (pugi::xml_node c : Hijos(f, "c")) {
        const int col = ColumnaDe(c);
        if (col == columna) return c;
        if (col > columna) {
            if (!crear) return {};
            // Taking the name of the following cell keeps the namespace prefix the sheet already
            // uses.
            pugi::xml_node nueva = f.insert_child_before(c.name(), c);
            PonerAtr(nueva, "r", DireccionCelda(fila, columna));
            if (int s = EstiloNuevo(d.RaizHoja(h), f, columna)) nueva.append_attribute("s") = s;
            return nueva;
        }
    }
    if (!crear) return {};
    pugi::xml_node nueva = Anadir(f, "c");
    PonerAtr(nueva, "r", DireccionCelda(fila, columna));
    if (int s = EstiloNuevo(d.RaizHoja(h), f, columna)) nueva.append_attribute("s") = s;
    return nueva;
}

// Removes every formula, value and inline-string child and the type. Only the address and style
// remain, so a setter can write a value of another kind without leftovers.
void LimpiarValor(pugi::xml_node c) {
    for (const char* n : {"f", "v", "is"})
        while (pugi::xml_node x = Hijo(c, n)) c.remove_child(x);
    c.remove_attribute("t");
}

// A run of a cell's text; rPr lives in a scratch document of the caller.
struct Tramo {
    // The text of the run, already decoded from its escaped form.
    QString texto;
    // Null for a run that has no properties of its own, such as plain or shared text with no runs.
    pugi::xml_node rPr;
};

// The runs of a cell holding text; false for any other value.
bool LeerTramos(WorkbookData& d, pugi::xml_node c, pugi::xml_document& borrador, std::vector<Tramo>* tramos) {
    const QString t = Atr(c, "t");
    std::vector<std::pair<QString, pugi::xml_node>> leidos;
    if (t == QLatin1String("s")) {
        d.Compartida(Q(Hijo(c, "v").text().get()).toInt(), &leidos);
    } else if (t == QLatin1String("inlineStr")) {
        pugi::xml_node is = Hijo(c, "is");
        if (pugi::xml_node x = Hijo(is, "t")) leidos.push_back({DecodificarXstring(Q(x.text().get())), {}});
        for (pugi::xml_node r : Hijos(is, "r"))
            leidos.push_back({DecodificarXstring(Q(Hijo(r, "t").text().get())), Hijo(r, "rPr")});
    } else if (t == QLatin1String("str")) {
        leidos.push_back({DecodificarXstring(Q(Hijo(c, "v").text().get())), {}});
    } else {
        return false;
    }
    for (auto& [texto, rPr] : leidos)
        if (!texto.isEmpty()) tramos->push_back({texto, rPr ? borrador.append_copy(rPr) : pugi::xml_node()});
    return true;
}

// Marks the text to be preserved when it starts or ends with whitespace or holds a newline or tab.
// For example, " a" is kept with its leading space instead of being open to collapse by XML
// readers.
void PonerTexto(pugi::xml_node t, const QString& texto) {
    t.text().set(U(CodificarXstring(texto)).c_str());
    const bool conservar = !texto.isEmpty() && (texto.front().isSpace() || texto.back().isSpace() ||
                                                texto.contains(u'\n') || texto.contains(u'\t'));
    if (conservar) t.append_attribute("xml:space") = "preserve";
}

// Always writes an inline string and never adds a shared string. An empty list leaves the cell
// with no value and only its style. One run without properties becomes a plain "t"; anything else
// becomes one "r" per run.
void EscribirTramos(pugi::xml_node c, const std::vector<Tramo>& tramos) {
    LimpiarValor(c);
    if (tramos.empty()) return;
    c.append_attribute("t") = "inlineStr";
    pugi::xml_node is = HijoEnOrden(c, "is", kOrdenCelda);
    if (tramos.size() == 1 && !tramos[0].rPr) {
        PonerTexto(Anadir(is, "t"), tramos[0].texto);
        return;
    }
    for (const Tramo& tr : tramos) {
        pugi::xml_node r = Anadir(is, "r");
        if (tr.rPr) {
            // The properties may come from shared strings or from RprDeFuente with another prefix
            // or none. So the rPr and each of its children are renamed to the run's prefix.
            pugi::xml_node rPr = r.append_copy(tr.rPr);
            rPr.set_name((Prefijo(r) + "rPr").c_str());
            for (pugi::xml_node x = rPr.first_child(); x; x = x.next_sibling())
                x.set_name((Prefijo(r) + Local(x)).c_str());
        }
        PonerTexto(Anadir(r, "t"), tr.texto);
    }
}

// Run properties carrying the font of the cell's format.
pugi::xml_node RprDeFuente(WorkbookData& d, int xf, pugi::xml_document& borrador) {
    pugi::xml_node rPr = borrador.append_child("rPr");
    const pugi::xml_node fuente = d.Fuente(xf);
    for (const char* nombre : kOrdenRpr) {
        const char* enFuente = std::strcmp(nombre, "rFont") == 0 ? "name" : nombre;
        for (pugi::xml_node x : Hijos(fuente, enFuente)) {
            pugi::xml_node copia = rPr.append_child(nombre);
            for (pugi::xml_attribute a = x.first_attribute(); a; a = a.next_attribute())
                copia.append_attribute(a.name()) = a.value();
        }
    }
    return rPr;
}

void PonerEstiloRpr(pugi::xml_node rPr, TextStyle estilo, bool activo) {
    // Italic maps to "i" and any other style to "b". Every existing element of that name is
    // removed first, so switching off means the element is absent, and switching on leaves exactly
    // one in schema order.
    const char* nombre = estilo == TextStyle::Italic ? "i" : "b";
    while (pugi::xml_node x = Hijo(rPr, nombre)) rPr.remove_child(x);
    if (activo) HijoEnOrden(rPr, nombre, kOrdenRpr);
}

QString Agrupar(QString digitos) {
    // Inserts a dot every three digits counted from the right, and stops before index 0 so no
    // leading dot appears. For example, "1234567" gets a dot at 4 and then at 1, giving
    // "1.234.567".
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3) digitos.insert(i, u'.');
    return digitos;
}

QString General(double v) {
    // Whole values below 1e15 print without decimals. Others use ten significant digits with a
    // decimal comma, so 2.5 gives "2,5".
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 10).replace(u'.', u',');
}

// A number as its format shows it, with the Spanish separators: the digit patterns of the
// first section ("0", "#,##0", "0.00", "0%") are honoured; anything else reads as General.
QString MostrarNumero(double v, const QString& formato) {
    // Only the first section counts, so negative and zero sections of the format are never
    // applied.
    QString f = formato.section(u';', 0, 0);
    // A format with no 0 or # placeholder, such as "General" or "@", falls back to General.
    if (!f.contains(u'0') && !f.contains(u'#')) return General(v);
    const bool porcentaje = f.contains(u'%');
    if (porcentaje) v *= 100;
    const qsizetype punto = f.indexOf(u'.');
    int decimales = 0;
    if (punto >= 0)
        for (qsizetype i = punto + 1; i < f.size() && (f[i] == u'0' || f[i] == u'#'); ++i) ++decimales;
    // A comma in the integer part switches grouping on, as in "#,##0".
    const bool grupos = f.left(punto < 0 ? f.size() : punto).contains(u',');
    // The absolute value is formatted, and the sign is added only after rounding.
    const QString fijo = QString::number(std::fabs(v), 'f', decimales);
    QString entera = fijo.section(u'.', 0, 0);
    const QString fraccion = fijo.section(u'.', 1, 1);
    if (grupos) entera = Agrupar(entera);
    // The minus sign appears only if a non-zero digit survives rounding. So -0.001 under "0.00"
    // shows "0,00". A worked case: 1234.5 under "#,##0.00" gives fijo "1234.50", then entera
    // "1.234", then "1.234,50".
    const bool negativo =
        v < 0 && std::any_of(fijo.begin(), fijo.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    QString r = (negativo ? QStringLiteral("-") : QString()) + entera + (decimales ? "," + fraccion : QString());
    // Here v was already multiplied by 100, so 0.25 under "0%" shows "25%".
    return porcentaje ? r + "%" : r;
}

// The legacy 16-bit hash of a sheet password, as four hexadecimal digits.
QString HashClave(const QString& clave) {
    // The password is encoded as Windows-1252, falling back to Latin-1 when that conversion yields
    // nothing.
    QByteArray bytes = AWindows1252(clave).value_or(clave.toLatin1());
    quint32 hash = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        // Each byte is shifted left by its position plus one. The next line folds bits 15 to 29
        // back into the low 15 bits, and any bit above that is dropped.
        quint32 letra = static_cast<quint32>(static_cast<unsigned char>(bytes[i])) << (i + 1);
        letra = (letra & 0x7fff) | ((letra & (0x7fffu << 15)) >> 15);
        hash ^= letra;
    }
    // The byte count and then a fixed constant are XORed in, and only the low 16 bits are printed.
    // A single "A" (0x41) gives 0x82, then 0x83, then "CEC8".
    hash ^= static_cast<quint32>(bytes.size());
    hash ^= 0xCE4B;
    return QStringLiteral("%1").arg(hash & 0xffff, 4, 16, QLatin1Char('0')).toUpper();
}

// The salted, iterated hash of newer workbooks.
bool ClaveIterada(const pugi::xml_node& p, const QString& clave) {
    const QString algoritmo = Atr(p, "algorithmName");
    QCryptographicHash::Algorithm a;
    if (algoritmo == QLatin1String("SHA-512"))
        a = QCryptographicHash::Sha512;
    else if (algoritmo == QLatin1String("SHA-384"))
        a = QCryptographicHash::Sha384;
    else if (algoritmo == QLatin1String("SHA-256"))
        a = QCryptographicHash::Sha256;
    else if (algoritmo == QLatin1String("SHA-1"))
        a = QCryptographicHash::Sha1;
    else
        return false;
    QByteArray h = QByteArray::fromBase64(p.attribute("saltValue").value());
    for (QChar c : clave) {
        // Low byte, then high byte: each UTF-16 code unit in little-endian order.
        h.append(static_cast<char>(c.unicode() & 0xff));
        h.append(static_cast<char>(c.unicode() >> 8));
    }
    h = QCryptographicHash::hash(h, a);
    // A missing spinCount reads as 0, leaving only the first hash.
    const quint32 vueltas = p.attribute("spinCount").as_uint();
    for (quint32 i = 0; i < vueltas; ++i) {
        // The round counter is appended as four little-endian bytes, so round 1 adds 01 00 00 00.
        const char contador[4] = {static_cast<char>(i & 0xff), static_cast<char>((i >> 8) & 0xff),
                                  static_cast<char>((i >> 16) & 0xff), static_cast<char>(i >> 24)};
        h = QCryptographicHash::hash(h + QByteArray(contador, 4), a);
    }
    return h.toBase64() == QByteArray(p.attribute("hashValue").value());
}

// Returns the first sheetView and creates sheetViews and a view bound to workbook view 0 when
// absent. Select and SelectCell can therefore always write to it.
pugi::xml_node VistaHoja(pugi::xml_node raiz) {
    pugi::xml_node vistas = HijoEnOrden(raiz, "sheetViews", kOrdenHoja);
    pugi::xml_node vista = Hijo(vistas, "sheetView");
    if (!vista) {
        vista = Anadir(vistas, "sheetView");
        vista.append_attribute("workbookViewId") = 0;
    }
    return vista;
}

// The row's height in EMU. The row's own "ht" is used if set; otherwise the sheet's
// defaultRowHeight; otherwise 15 points. A null row takes the default, and the result is the
// points times kEmuPorPunto, rounded.
long long AltoFila(pugi::xml_node raiz, pugi::xml_node fila) {
    double puntos = fila && fila.attribute("ht")
                        ? fila.attribute("ht").as_double()
                        : Hijo(raiz, "sheetFormatPr").attribute("defaultRowHeight").as_double(15);
    return std::llround(puntos * kEmuPorPunto);
}

}  // namespace

// ---- The cell table ----

pugi::xml_node WorkbookData::DatosHoja(const Worksheet& h) {
    // Creates sheetData in schema order if missing. The first call for each part, recorded in
    // normalizadas, fills in absent "r" attributes. A row without one takes the previous row plus
    // one, and a cell without one takes the previous column plus one in the same row. A row after
    // row 3 therefore becomes 4. Later calls skip this pass.
    const QString parte = ParteHoja(h);
    pugi::xml_node datos = HijoEnOrden(Raiz(parte), "sheetData", kOrdenHoja);
    if (normalizadas.insert(parte).second) {
        int fila = 0;
        for (pugi::xml_node f : Hijos(datos, "row")) {
            fila = f.attribute("r") ? FilaDe(f) : fila + 1;
            if (!f.attribute("r")) f.append_attribute("r") = fila;
            int columna = 0;
            for (pugi::xml_node c : Hijos(f, "c")) {
                columna = c.attribute("r") ? ColumnaDe(c) : columna + 1;
                if (!c.attribute("r")) PonerAtr(c, "r", DireccionCelda(fila, columna));
            }
        }
    }
    return datos;
}

// Builds the bounding box of every cell in sheetData; rows without cells don't count. A zero bound
// means none seen yet.
void libro_interno::RecalcularDimension(pugi::xml_node raiz) {
    int f1 = 0, f2 = 0, c1 = 0, c2 = 0;
    for (pugi::xml_node f : Hijos(Hijo(raiz, "sheetData"), "row"))
        for (pugi::xml_node c : Hijos(f, "c")) {
            const int fila = FilaDe(f), col = ColumnaDe(c);
            if (!f1 || fila < f1) f1 = fila;
            if (fila > f2) f2 = fila;
            if (!c1 || col < c1) c1 = col;
            if (col > c2) c2 = col;
        }
    pugi::xml_node dim = HijoEnOrden(raiz, "dimension", kOrdenHoja);
    // No cells gives "A1", one cell gives its own address such as "B2", and anything larger gives
    // a range such as "A1:D7".
    const QString ref = !f1                      ? QStringLiteral("A1")
                        : (f1 == f2 && c1 == c2) ? DireccionCelda(f1, c1)
                                                 : DireccionCelda(f1, c1) + ":" + DireccionCelda(f2, c2);
    PonerAtr(dim, "ref", ref);
}

// ---- Cell ----

QVariant Cell::Value() const {
    // Reads without creating anything, and returns an empty QVariant when the cell is absent.
    WorkbookData& d = *hoja_->libro_;
    const pugi::xml_node c = BuscarCelda(d, *hoja_, fila_, columna_, false);
    if (!c) return {};
    const QString t = Atr(c, "t");
    const pugi::xml_node v = Hijo(c, "v");
    // Text cells return the runs joined together, so rich formatting is dropped from the value.
    if (t == QLatin1String("s") || t == QLatin1String("inlineStr") || t == QLatin1String("str")) {
        pugi::xml_document borrador;
        std::vector<Tramo> tramos;
        LeerTramos(d, c, borrador, &tramos);
        QString texto;
        for (const Tramo& tr : tramos) texto += tr.texto;
        return texto;
    }
    if (!v) return {};
    // Booleans come from "b". Error and date cells return their stored text unchanged. Every other
    // type, including untyped cells, is read as a double.
    if (t == QLatin1String("b")) return v.text().as_int() != 0;
    if (t == QLatin1String("e") || t == QLatin1String("d")) return Q(v.text().get());
    return v.text().as_double();
}

QString Cell::Text() const {
    const QVariant v = Value();
    // Booleans show as VERDADERO or FALSO, numbers through the cell's number format, and
    // everything else as its string.
    switch (v.typeId()) {
        case QMetaType::UnknownType: return {};
        case QMetaType::Bool: return v.toBool() ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
        case QMetaType::Double: {
            WorkbookData& d = *hoja_->libro_;
            // The cell is looked up again to reach its style index. A Double only comes from a
            // cell that exists, so the node is not null here.
            const pugi::xml_node c = BuscarCelda(d, *hoja_, fila_, columna_, false);
            return MostrarNumero(v.toDouble(), d.FormatoNumero(c.attribute("s").as_int()));
        }
        default: return v.toString();
    }
}

void Cell::SetValue(const QString& texto) {
    pugi::xml_node c = BuscarCelda(*hoja_->libro_, *hoja_, fila_, columna_, true);
    // An empty string clears the value but keeps the cell and its style. Any other text becomes
    // one plain inline run.
    EscribirTramos(c, texto.isEmpty() ? std::vector<Tramo>{} : std::vector<Tramo>{{texto, {}}});
}

void Cell::SetValue(double numero) {
    // NaN and infinities are rejected because they have no XML number form.
    if (!std::isfinite(numero)) Fallo(QStringLiteral("Número no válido para la celda"));
    pugi::xml_node c = BuscarCelda(*hoja_->libro_, *hoja_, fila_, columna_, true);
    LimpiarValor(c);
    char buffer[32];
    // to_chars gives the shortest form that reads back to the same double, so 0.1 is stored as
    // "0.1". The cell keeps no "t" because LimpiarValor removed it, which marks it as a number.
    const auto fin = std::to_chars(buffer, buffer + sizeof buffer, numero).ptr;
    HijoEnOrden(c, "v", kOrdenCelda).text().set(std::string(buffer, fin).c_str());
}

void Cell::SetCharactersStyle(int start, int length, TextStyle estilo) {
    // start is 1-based, and a length running past the text is clamped rather than refused.
    if (start < 1 || length < 0) Fallo(QStringLiteral("Caracteres fuera del texto: %1, %2").arg(start).arg(length));
    WorkbookData& d = *hoja_->libro_;
    pugi::xml_node c = BuscarCelda(d, *hoja_, fila_, columna_, false);
    pugi::xml_document borrador;
    std::vector<Tramo> tramos;
    // The cell must already exist and hold text; numbers and empty cells fail.
    if (!c || !LeerTramos(d, c, borrador, &tramos))
        Fallo(QStringLiteral("La celda %1 no tiene texto").arg(DireccionCelda(fila_, columna_)));
    // Pieces of a run with no properties get this font copy, so unstyled pieces keep the cell's
    // font explicitly once the text becomes rich.
    const pugi::xml_node fuente = RprDeFuente(d, c.attribute("s").as_int(), borrador);
    const int desde = start - 1, hasta = start - 1 + length;
    std::vector<Tramo> nuevos;
    int pos = 0;
    for (const Tramo& tr : tramos) {
        const int n = static_cast<int>(tr.texto.size());
        // Maps the requested range onto the run's own offsets. A run wholly before the range gets
        // a = b = n, and one after it gets a = b = 0. For "Hola mundo" with start 6 and length 5,
        // a = 5 and b = 10, giving "Hola " and a styled "mundo".
        const int a = std::clamp(desde - pos, 0, n), b = std::clamp(hasta - pos, 0, n);
        const int cortes[4] = {0, a, b, n};
        for (int k = 0; k < 3; ++k) {
            // Zero-length pieces are skipped, so each run gives one to three pieces.
            if (cortes[k + 1] <= cortes[k]) continue;
            // Each piece gets its own copy, so styling the middle piece leaves its neighbours'
            // properties unchanged.
            pugi::xml_node rPr = borrador.append_copy(tr.rPr ? tr.rPr : fuente);
            if (k == 1) PonerEstiloRpr(rPr, estilo, true);
            nuevos.push_back({tr.texto.mid(cortes[k], cortes[k + 1] - cortes[k]), rPr});
        }
        pos += n;
    }
    EscribirTramos(c, nuevos);
}

void Cell::SetFontBold(bool negrita) {
    WorkbookData& d = *hoja_->libro_;
    // The cell is created if absent, and its style is replaced by the bold or non-bold variant
    // that XfConNegrita returns.
    pugi::xml_node c = BuscarCelda(d, *hoja_, fila_, columna_, true);
    const int xf = c.attribute("s").as_int();
    const int nuevo = d.XfConNegrita(xf, negrita);
    if (nuevo != xf) PonerAtr(c, "s", QString::number(nuevo));
    pugi::xml_document borrador;
    std::vector<Tramo> tramos;
    // Only text cells go further, because their runs can carry their own bold.
    if (!LeerTramos(d, c, borrador, &tramos)) return;
    bool conTramos = false;
    for (Tramo& tr : tramos)
        if (tr.rPr) {
            PonerEstiloRpr(tr.rPr, TextStyle::Bold, negrita);
            conTramos = true;
        }
    // Run properties override the cell font, so runs that have them get "b" set or cleared. The
    // cell is rewritten only if some run had properties; plain text already follows the style.
    if (conTramos) EscribirTramos(c, tramos);
}

// ---- Worksheet: cells and names ----

Cell Worksheet::Cells(int fila, int columna) {
    libro_->NodoHoja(*this);
    if (fila < 1 || fila > 1048576 || columna < 1 || columna > 16384)
        Fallo(QStringLiteral("Celda fuera de la hoja: fila %1, columna %2").arg(fila).arg(columna));
    // Only a handle is returned; no XML is created until a setter runs.
    return Cell(this, fila, columna);
}

Cell Worksheet::Range(const QString& nombre) {
    WorkbookData& d = *libro_;
    // The sheet's position scopes the first name lookup, and -1 then searches workbook-wide names.
    const int pos = d.Posicion(*this);
    Referencia dir;
    const bool esDireccion = LeerReferencia(nombre, &dir) && dir.a.fila && dir.a.columna;
    // A name that reads as a cell address is kept with a leading underscore.
    const QString buscado = esDireccion ? "_" + nombre : nombre;
    pugi::xml_node def = d.BuscarNombre(buscado, pos);
    if (!def) def = d.BuscarNombre(buscado, -1);
    if (!def) {
        // With no name stored as "_B3", the text "B3" is read as an address and gives row 3,
        // column 2.
        if (esDireccion) return Cell(this, dir.a.fila, dir.a.columna);
        Fallo(QStringLiteral("La hoja %1 no tiene el nombre %2").arg(Name(), nombre));
    }
    QString formula = Q(def.text().get()).trimmed();
    if (formula.startsWith(u'=')) formula.remove(0, 1);
    const std::vector<Pieza> piezas = TrocearFormula(formula);
    Referencia ref;
    // The definition must be a single reference with a sheet and a non-zero row and column.
    if (piezas.size() != 1 || piezas[0].hoja.isEmpty() || !LeerReferencia(piezas[0].ref, &ref) || !ref.a.fila ||
        !ref.a.columna)
        Fallo(QStringLiteral("El nombre %1 no designa celdas").arg(nombre));
    if (piezas[0].hoja.compare(Name(), Qt::CaseInsensitive) != 0)
        Fallo(QStringLiteral("El nombre %1 es de la hoja %2").arg(nombre, piezas[0].hoja));
    // An area gives its top-left corner, so Hoja1!$C$5:$B$9 gives row 5, column 2.
    return Cell(this, std::min(ref.a.fila, ref.area ? ref.b.fila : ref.a.fila),
                std::min(ref.a.columna, ref.area ? ref.b.columna : ref.a.columna));
}

// ---- Rows ----

void Worksheet::CopyRows(int first, int last, int destino) {
    // Inserts copies of rows first..last above row destino. That row and all below move down by n.
    // Merged cells, row breaks, this sheet's defined names and drawing anchors follow. With
    // first=2, last=3 and destino=5, rows 5 and below move to 7 and below, and the copies become
    // rows 5 and 6.
    WorkbookData& d = *libro_;
    if (first < 1 || last < first || destino < 1)
        Fallo(QStringLiteral("Filas no válidas: %1 a %2 en %3").arg(first).arg(last).arg(destino));
    const int n = last - first + 1;
    pugi::xml_node datos = d.DatosHoja(*this);
    pugi::xml_node raiz = d.RaizHoja(*this);
    const QString nombre = Name();
    // The check uses the last existing row plus n, whether or not that row is below destino.
    if (!Hijos(datos, "row").empty() && FilaDe(Hijos(datos, "row").back()) + n > 1048576)
        Fallo(QStringLiteral("La hoja %1 no tiene sitio para %2 filas más").arg(nombre).arg(n));

    // What is copied, taken before anything moves.
    pugi::xml_document copias;
    long long altoCopiado = 0;
    for (int r = first; r <= last; ++r) {
        const pugi::xml_node f = BuscarFila(datos, r, false);
        // Heights add up even for rows absent from sheetData, at the default height. The drawing
        // shift then equals the full height inserted.
        altoCopiado += AltoFila(raiz, f);
        if (!f) continue;
        pugi::xml_node copia = copias.append_copy(f);
        // Cells whose formula belongs to a shared group lose that formula in the copy and keep
        // only their cached value.
        for (pugi::xml_node c : Hijos(copia, "c"))
            if (pugi::xml_node fx = Hijo(c, "f"); fx && Atr(fx, "t") == QLatin1String("shared")) c.remove_child(fx);
    }
    pugi::xml_node celdasUnidas = Hijo(raiz, "mergeCells");
    std::vector<Referencia> unidasCopiadas;
    for (pugi::xml_node m : Hijos(celdasUnidas, "mergeCell")) {
        Referencia ref;
        // Only merges lying wholly within the source rows are read before the shift, and these are
        // the ones duplicated.
        if (LeerReferencia(Atr(m, "ref"), &ref) && ref.a.fila >= first && ref.b.fila <= last)
            unidasCopiadas.push_back(ref);
    }

    // Everything from destino down moves.
    for (pugi::xml_node f : Hijos(datos, "row"))
        if (FilaDe(f) >= destino) Renumerar(f, FilaDe(f) + n);
    for (pugi::xml_node copia = copias.first_child(); copia; copia = copia.next_sibling()) {
        // A copy keeps its offset from first: source row 3 with first=2 and destino=5 lands at row
        // 6.
        const int nueva = destino + FilaDe(copia) - first;
        pugi::xml_node antes;
        for (pugi::xml_node f : Hijos(datos, "row"))
            if (FilaDe(f) > nueva) {
                antes = f;
                break;
            }
        // Inserting before the first higher row keeps rows sorted, as BuscarFila and BuscarCelda
        // require.
        pugi::xml_node puesta = antes ? datos.insert_copy_before(copia, antes) : datos.append_copy(copia);
        puesta.set_name((Prefijo(datos) + "row").c_str());
        for (pugi::xml_node c = puesta.first_child(); c; c = c.next_sibling())
            c.set_name((Prefijo(datos) + Local(c)).c_str());
        // Renumbering also rewrites every copied cell address to the new row.
        Renumerar(puesta, nueva);
    }

    for (pugi::xml_node m : Hijos(celdasUnidas, "mergeCell")) {
        Referencia ref;
        // Existing merges shift first, and the duplicates are added afterwards. The duplicates are
        // therefore never shifted twice.
        if (LeerReferencia(Atr(m, "ref"), &ref) && DesplazarFilas(ref, destino, n))
            PonerAtr(m, "ref", TextoReferencia(ref));
    }
    for (Referencia ref : unidasCopiadas) {
        ref.a.fila += destino - first;
        ref.b.fila += destino - first;
        PonerAtr(Anadir(celdasUnidas, "mergeCell"), "ref", TextoReferencia(ref));
    }
    // count is refreshed from the actual children only when mergeCells exists.
    if (celdasUnidas) celdasUnidas.attribute("count").set_value(Hijos(celdasUnidas, "mergeCell").size());

    for (pugi::xml_node b : Hijos(Hijo(raiz, "rowBreaks"), "brk"))
        if (b.attribute("id").as_int() + 1 >= destino) b.attribute("id").set_value(b.attribute("id").as_int() + n);

    for (pugi::xml_node def : d.NombresDefinidos()) {
        // Only pieces naming this sheet, compared case-insensitively, are shifted. A name is
        // rewritten only when a piece changed.
        std::vector<Pieza> piezas = TrocearFormula(Q(def.text().get()));
        bool cambiado = false;
        for (Pieza& p : piezas) {
            Referencia ref;
            if (p.hoja.compare(nombre, Qt::CaseInsensitive) == 0 && LeerReferencia(p.ref, &ref) &&
                DesplazarFilas(ref, destino, n)) {
                p.ref = TextoReferencia(ref);
                cambiado = true;
            }
        }
        if (cambiado) def.text().set(U(UnirFormula(piezas)).c_str());
    }

    // Shapes anchored from destino down move with their rows; those across it grow.
    const QString dibujo = d.ParteDibujo(*this, false);
    if (dibujo.isEmpty()) return;
    for (pugi::xml_node ancla = d.Raiz(dibujo).first_child(); ancla; ancla = ancla.next_sibling()) {
        // Only two-cell and one-cell anchors are adjusted.
        if (std::strcmp(Local(ancla), "twoCellAnchor") != 0 && std::strcmp(Local(ancla), "oneCellAnchor") != 0)
            continue;
        pugi::xml_node desde = Hijo(Hijo(ancla, "from"), "row");
        pugi::xml_node hastaNodo = Hijo(ancla, "to");
        pugi::xml_node hasta = Hijo(hastaNodo, "row");
        // Anchor rows are zero-based, hence the + 1 before comparing with destino.
        const bool mueveDesde = desde && desde.text().as_int() + 1 >= destino;
        const int filaHasta = hasta.text().as_int() + 1;
        const bool mueveHasta =
            hasta && (filaHasta > destino || (filaHasta == destino && Hijo(hastaNodo, "rowOff").text().as_llong() > 0));
        if (mueveDesde) desde.text().set(desde.text().as_int() + n);
        if (mueveHasta) hasta.text().set(hasta.text().as_int() + n);
        // The stored position follows, for programs that read it rather than the anchor.
        for (pugi::xml_node obj = ancla.first_child(); obj; obj = obj.next_sibling()) {
            pugi::xml_node props = Hijo(obj, "spPr");
            if (!props) props = Hijo(obj, "grpSpPr");
            pugi::xml_node xfrm = Hijo(props, "xfrm");
            if (!xfrm) continue;
            // A shape that moved whole shifts its y offset by the copied height. One that only
            // grew has its height extended by the same amount.
            if (mueveDesde) {
                pugi::xml_attribute y = Hijo(xfrm, "off").attribute("y");
                y.set_value(y.as_llong() + altoCopiado);
            } else if (mueveHasta) {
                pugi::xml_attribute cy = Hijo(xfrm, "ext").attribute("cy");
                cy.set_value(cy.as_llong() + altoCopiado);
            }
        }
    }
}

void Worksheet::AddPageBreak(int fila) {
    // A break is placed above a row, so row 1 cannot take one.
    if (fila < 2 || fila > 1048576) Fallo(QStringLiteral("No cabe un salto de página sobre la fila %1").arg(fila));
    pugi::xml_node raiz = libro_->RaizHoja(*this);
    pugi::xml_node saltos = HijoEnOrden(raiz, "rowBreaks", kOrdenHoja);
    pugi::xml_node antes;
    for (pugi::xml_node b : Hijos(saltos, "brk")) {
        const int id = b.attribute("id").as_int();
        // A break already above this row leaves everything unchanged.
        if (id == fila - 1) return;
        // The first break with a higher id marks where the new one goes, keeping ids ascending.
        if (id > fila - 1 && !antes) antes = b;
    }
    pugi::xml_node b = antes ? saltos.insert_child_before(antes.name(), antes) : Anadir(saltos, "brk");
    if (antes) b.set_name((Prefijo(saltos) + "brk").c_str());
    // The stored id is the row above the break, so a break above row 10 stores 9.
    b.append_attribute("id") = fila - 1;
    b.append_attribute("max") = 16383;
    b.append_attribute("man") = 1;
    int manuales = 0;
    for (pugi::xml_node x : Hijos(saltos, "brk")) manuales += x.attribute("man").as_bool() ? 1 : 0;
    // Both counts are recomputed from all breaks, including automatic ones already present.
    PonerAtr(saltos, "count", QString::number(Hijos(saltos, "brk").size()));
    PonerAtr(saltos, "manualBreakCount", QString::number(manuales));
}

std::vector<int> Worksheet::PageBreaks() const {
    std::vector<int> filas;
    for (pugi::xml_node b : Hijos(Hijo(libro_->RaizHoja(*this), "rowBreaks"), "brk"))
        filas.push_back(b.attribute("id").as_int() + 1);
    return filas;
}

// ---- Protection ----

void Worksheet::Protect(const QString& password, const SheetProtection& o) {
    pugi::xml_node raiz = libro_->RaizHoja(*this);
    // Any earlier protection is removed whole, so iterated-hash attributes from before never mix
    // with the new legacy hash.
    if (pugi::xml_node vieja = Hijo(raiz, "sheetProtection")) raiz.remove_child(vieja);
    pugi::xml_node p = HijoEnOrden(raiz, "sheetProtection", kOrdenHoja);
    // An empty password writes no hash, and Unprotect then accepts any password.
    if (!password.isEmpty()) PonerAtr(p, "password", HashClave(password));
    if (o.contents) p.append_attribute("sheet") = 1;
    if (o.drawingObjects) p.append_attribute("objects") = 1;
    if (o.scenarios) p.append_attribute("scenarios") = 1;
    // In this element 1 forbids an action, so 0 here lets cells be formatted while the sheet is
    // protected.
    if (o.allowFormattingCells) p.append_attribute("formatCells") = 0;
}

void Worksheet::Unprotect(const QString& password) {
    pugi::xml_node raiz = libro_->RaizHoja(*this);
    pugi::xml_node p = Hijo(raiz, "sheetProtection");
    if (!p) return;
    // Protection without a stored hash is removed with any password.
    bool valida = true;
    if (p.attribute("hashValue"))
        valida = ClaveIterada(p, password);
    else if (p.attribute("password"))
        valida = Atr(p, "password").compare(HashClave(password), Qt::CaseInsensitive) == 0;
    // A wrong password fails and leaves the protection in place.
    if (!valida) Fallo(QStringLiteral("La contraseña de la hoja %1 no es válida").arg(Name()));
    raiz.remove_child(p);
}

bool Worksheet::ProtectContents() const {
    const pugi::xml_node p = Hijo(libro_->RaizHoja(*this), "sheetProtection");
    // True only when the element exists and its "sheet" attribute is set.
    return p && p.attribute("sheet").as_bool();
}

// ---- Selection ----

void Worksheet::Select() {
    WorkbookData& d = *libro_;
    const int pos = d.Posicion(*this);
    pugi::xml_node vistas = HijoEnOrden(d.RaizLibro(), "bookViews", kOrdenLibro);
    pugi::xml_node vista = Hijo(vistas, "workbookView");
    if (!vista) vista = Anadir(vistas, "workbookView");
    // activeTab is the sheet's position. If firstSheet lies beyond it, firstSheet is pulled back
    // to it, which brings the tab within the visible tab range.
    PonerAtr(vista, "activeTab", QString::number(pos));
    if (pugi::xml_attribute primera = vista.attribute("firstSheet"); primera && primera.as_int() > pos)
        primera.set_value(pos);
    // Every sheet's view loses tabSelected, and a view is created for any sheet lacking one. Only
    // this sheet then gets the attribute, so exactly one tab ends up selected.
    for (auto& h : d.hojas) {
        pugi::xml_node v = VistaHoja(d.RaizHoja(*h));
        v.remove_attribute("tabSelected");
        if (h.get() == this) v.append_attribute("tabSelected") = 1;
    }
}

void Worksheet::SelectCell(int fila, int columna) {
    // Going through Cells applies its range check to the address.
    const Cell celda = Cells(fila, columna);
    pugi::xml_node vista = VistaHoja(libro_->RaizHoja(*this));
    while (pugi::xml_node s = Hijo(vista, "selection")) vista.remove_child(s);
    const pugi::xml_node panel = Hijo(vista, "pane");
    const std::string nombre = Prefijo(vista) + "selection";
    // A selection must follow the pane in schema order; with no pane it becomes the view's first
    // child.
    pugi::xml_node s = panel ? vista.insert_child_after(nombre.c_str(), panel) : vista.prepend_child(nombre.c_str());
    // The pane attribute copies activePane, so on a split or frozen view the selection belongs to
    // the active pane.
    if (panel && panel.attribute("activePane")) s.append_attribute("pane") = panel.attribute("activePane").value();
    const QString dir = DireccionCelda(celda.Row(), celda.Column());
    PonerAtr(s, "activeCell", dir);
    // Both the active cell and the selected area are the one address, such as "C4".
    PonerAtr(s, "sqref", dir);
}

}  // namespace platform
