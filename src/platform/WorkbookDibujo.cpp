// Text shapes of a sheet's drawing: found by name (groups included), their text and runs,
// and new text boxes and groups for the templates.
#include "platform/WorkbookInternos.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace platform {

using namespace libro_interno;

namespace {

// Namespaces are compared by URI rather than by prefix, because each part may bind its own
// prefixes. The last two are the relationship type and the content type used when a sheet gets a
// new drawing part.
constexpr const char* kDibujoNs = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char* kDrawingMlNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kRelacionesNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kRelDibujo = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
constexpr const char* kTipoDibujo = "application/vnd.openxmlformats-officedocument.drawing+xml";

// The name of a drawing object: a shape, a group, a picture, a connector or a frame.
pugi::xml_node PropiedadesNoVisuales(const pugi::xml_node& obj) {
    // Every drawing object keeps its non-visual block (nvSpPr, nvGrpSpPr, nvPicPr and so on) as a
    // child whose local name starts with "nv". The cNvPr inside the first such child holds the
    // name and the id. A null node comes back when there is none.
    for (pugi::xml_node c = obj.first_child(); c; c = c.next_sibling())
        if (std::strncmp(Local(c), "nv", 2) == 0) return Hijo(c, "cNvPr");
    return {};
}

QString NombreObjeto(const pugi::xml_node& obj) { return Atr(PropiedadesNoVisuales(obj), "name"); }

// Only these five kinds count as objects, so anchor parts such as from, to and clientData are
// skipped.
bool EsObjeto(const pugi::xml_node& n) {
    const char* l = Local(n);
    return !std::strcmp(l, "sp") || !std::strcmp(l, "grpSp") || !std::strcmp(l, "pic") || !std::strcmp(l, "cxnSp") ||
           !std::strcmp(l, "graphicFrame");
}

// Visits objects depth-first in document order, and a group is passed to f before its members, at
// any depth. Example: an anchor with group G holding shapes A and B gives G, A, B.
void Recorrer(const pugi::xml_node& padre, const std::function<void(pugi::xml_node)>& f) {
    for (pugi::xml_node c = padre.first_child(); c; c = c.next_sibling()) {
        if (!EsObjeto(c)) continue;
        f(c);
        if (!std::strcmp(Local(c), "grpSp")) Recorrer(c, f);
    }
}

// The objects of the drawing's anchors, top level only.
std::vector<pugi::xml_node> ObjetosSuperiores(const pugi::xml_node& raiz) {
    // Unlike Recorrer, this does not enter groups, so only objects that sit directly in an anchor
    // are returned.
    std::vector<pugi::xml_node> r;
    for (pugi::xml_node ancla = raiz.first_child(); ancla; ancla = ancla.next_sibling())
        for (pugi::xml_node c = ancla.first_child(); c; c = c.next_sibling())
            if (EsObjeto(c)) r.push_back(c);
    return r;
}

// Escapes &, <, > and double quotes, which is enough for text placed inside the double-quoted
// attributes of the fragments built below.
QString Escapar(const QString& t) { return t.toHtmlEscaped(); }

QString SinControles(const QString& t) {
    // Drops characters below U+0020 except tab, because XML 1.0 text cannot carry them. Line feeds
    // and vertical tabs are turned into paragraphs and breaks before this is called.
    QString r;
    for (QChar c : t)
        if (c.unicode() >= 0x20 || c == u'\t') r += c;
    return r;
}

// Column widths and row heights of a sheet, in EMU.
class Geometria {
public:
    // Row heights are read once, in points, and only for rows with an explicit ht. Every other row
    // uses defaultRowHeight, or 15 when the sheet format gives none.
    explicit Geometria(pugi::xml_node raiz) : raiz_(raiz) {
        for (pugi::xml_node f : Hijos(Hijo(raiz, "sheetData"), "row"))
            if (f.attribute("ht")) altos_[f.attribute("r").as_int()] = f.attribute("ht").as_double();
        altoDefecto_ = Hijo(raiz, "sheetFormatPr").attribute("defaultRowHeight").as_double(15);
    }
    // Gives the left edge of column columnas + 1 as the sum of the widths of columns 1..columnas,
    // so X(0) is 0.
    long long X(int columnas) const {
        long long x = 0;
        for (int c = 1; c <= columnas; ++c) x += AnchoColumna(c);
        return x;
    }
    long long Y(int filas) const {
        double puntos = 0;
        // Heights are summed in points and converted once at the end, so rounding happens a single
        // time. Example: row 1 with ht 20 and row 2 unset with default 15 gives Y(2) as 35 points
        // in EMU.
        for (int f = 1; f <= filas; ++f) {
            auto it = altos_.find(f);
            puntos += it == altos_.end() ? altoDefecto_ : it->second;
        }
        return std::llround(puntos * kEmuPorPunto);
    }

private:
    // Turns a character width w into pixels as trunc((256*w + 18)/256*7), then into EMU. Width
    // 8.43 gives (2158.08 + 18)/256*7 = 59.5, truncated to 59 pixels. The first col entry whose
    // range holds c decides. A hidden column is 0 wide, and a column with no entry counts as 64
    // pixels.
    long long AnchoColumna(int c) const {
        for (pugi::xml_node col : Hijos(Hijo(raiz_, "cols"), "col"))
            if (col.attribute("min").as_int() <= c && c <= col.attribute("max").as_int()) {
                if (col.attribute("hidden").as_bool()) return 0;
                const double ancho = col.attribute("width").as_double();
                return static_cast<long long>(std::trunc((256 * ancho + 18) / 256 * 7)) * kEmuPorPixel;
            }
        return 64 * kEmuPorPixel;
    }
    pugi::xml_node raiz_;
    std::map<int, double> altos_;
    double altoDefecto_;
};

// A text run, a line break or a field of a paragraph, with its span in the whole text.
struct Trozo {
    // nodo is the r, fld or br element, and [inicio, fin) is its 0-based, end-exclusive span in
    // the text built by Trozos.
    pugi::xml_node nodo;
    int inicio, fin;
};

// Builds the text as Shape::Text shows it: paragraphs joined by '\n', each br as '\v', and runs
// and fields by their t text. Other children, such as pPr, add nothing and get no span. Example:
// paragraphs "Ab" and "C" give spans [0,2) and [3,4), and the '\n' at 2 belongs to no piece.
std::vector<Trozo> Trozos(const pugi::xml_node& cuerpo, QString* texto) {
    std::vector<Trozo> r;
    QString t;
    bool primero = true;
    for (pugi::xml_node p : Hijos(cuerpo, "p")) {
        if (!primero) t += u'\n';
        primero = false;
        for (pugi::xml_node c = p.first_child(); c; c = c.next_sibling()) {
            const char* l = Local(c);
            // Taken before the append, so the span starts where this piece's text begins.
            const int inicio = static_cast<int>(t.size());
            if (!std::strcmp(l, "r") || !std::strcmp(l, "fld")) {
                t += Q(Hijo(c, "t").text().get());
            } else if (!std::strcmp(l, "br")) {
                t += u'\v';
            } else {
                continue;
            }
            r.push_back({c, inicio, static_cast<int>(t.size())});
        }
    }
    if (texto) *texto = t;
    return r;
}

}  // namespace

// ---- Drawing part of a sheet ----

QString WorkbookData::ParteDibujo(const Worksheet& h, bool crear) {
    // Finds the drawing part that the sheet's drawing element refers to, or with crear makes a new
    // one. With crear, a drawing element whose relationship leads to no existing part is removed
    // and replaced. Without crear, an empty string means the sheet has no drawing.
    const QString parteHoja = ParteHoja(h);
    pugi::xml_node raiz = Raiz(parteHoja);
    if (pugi::xml_node dibujo = Hijo(raiz, "drawing")) {
        // The relationship id is the attribute whose qualified name ends in ":id", whatever prefix
        // the sheet binds to the relationships namespace.
        for (pugi::xml_attribute a = dibujo.first_attribute(); a; a = a.next_attribute())
            if (const char* dos = std::strchr(a.name(), ':'); dos && !std::strcmp(dos + 1, "id")) {
                const QString parte = DestinoRel(parteHoja, Q(a.value()));
                if (Existe(parte)) return parte;
            }
        if (!crear) return {};
        raiz.remove_child(dibujo);
    }
    if (!crear) return {};
    // Takes the first drawingN.xml number that no part uses, e.g. drawing3 when drawing1 and
    // drawing2 exist.
    int n = 1;
    while (Existe(QStringLiteral("xl/drawings/drawing%1.xml").arg(n))) ++n;
    const QString parte = QStringLiteral("xl/drawings/drawing%1.xml").arg(n);
    pugi::xml_document& doc = NuevoXml(parte, "xdr:wsDr", kDibujoNs);
    // Declares prefix a on the root, so fragments built later with A: resolve to DrawingML.
    doc.document_element().append_attribute("xmlns:a") = kDrawingMlNs;
    AnadirTipo(parte, kTipoDibujo);
    const QString id = AnadirRel(parteHoja, kRelDibujo, QStringLiteral("../drawings/drawing%1.xml").arg(n));
    // The new relationship id is written under the prefix the sheet already binds to the
    // relationships namespace.
    const std::string r = PrefijoDe(Xml(parteHoja), kRelacionesNs, "r");
    pugi::xml_node dibujo = HijoEnOrden(raiz, "drawing", kOrdenHoja);
    dibujo.append_attribute((r + "id").c_str()) = U(id).c_str();
    return parte;
}

// Matches names case-insensitively, group members included, and the first match in document order
// wins. A sheet without a drawing part fails the same way as a missing name.
static pugi::xml_node BuscarObjeto(WorkbookData& d, const Worksheet& h, const QString& nombre) {
    const QString parte = d.ParteDibujo(h, false);
    pugi::xml_node hallado;
    if (!parte.isEmpty())
        for (pugi::xml_node ancla = d.Raiz(parte).first_child(); ancla && !hallado; ancla = ancla.next_sibling())
            Recorrer(ancla, [&](pugi::xml_node obj) {
                if (!hallado && NombreObjeto(obj).compare(nombre, Qt::CaseInsensitive) == 0) hallado = obj;
            });
    if (!hallado) Fallo(QStringLiteral("La hoja %1 no tiene la forma %2").arg(h.Name(), nombre));
    return hallado;
}

// Prefix (with colon) of the DrawingML elements of a shape's drawing.
static std::string PrefijoA(WorkbookData& d, const Worksheet& h) {
    return PrefijoDe(d.Xml(d.ParteDibujo(h, false)), kDrawingMlNs, "a");
}

// The text frame of a shape; created when missing and crear.
static pugi::xml_node CuerpoTexto(WorkbookData& d, const Worksheet& h, const QString& nombre, bool crear) {
    pugi::xml_node obj = BuscarObjeto(d, h, nombre);
    // Only sp elements carry a text frame, so groups, pictures, connectors and frames fail here
    // even when the name matches.
    if (std::strcmp(Local(obj), "sp") != 0) Fallo(QStringLiteral("La forma %1 no lleva texto").arg(nombre));
    pugi::xml_node cuerpo = Hijo(obj, "txBody");
    // Without crear, a missing frame comes back as a null node. Text reads that as empty, and
    // SetCharactersStyle as nothing to style.
    if (cuerpo || !crear) return cuerpo;
    const std::string a = PrefijoA(d, h);
    // A new frame gets bodyPr, lstStyle and one empty paragraph, with the drawing's DrawingML
    // prefix.
    cuerpo = Anadir(obj, "txBody");
    cuerpo.append_child((a + "bodyPr").c_str());
    cuerpo.append_child((a + "lstStyle").c_str());
    cuerpo.append_child((a + "p").c_str());
    return cuerpo;
}

// ---- Shape ----

QString Shape::Text() const {
    // The shape is looked up again by name on each call, so a Shape is tied to its name, not to a
    // node.
    const pugi::xml_node cuerpo = CuerpoTexto(*hoja_->libro_, *hoja_, nombre_, false);
    QString texto;
    if (cuerpo) Trozos(cuerpo, &texto);
    return texto;
}

void Shape::SetText(const QString& texto) {
    pugi::xml_node cuerpo = CuerpoTexto(*hoja_->libro_, *hoja_, nombre_, true);
    // What the new text keeps of the old: the first paragraph's settings and the first run's font.
    pugi::xml_document molde;
    const pugi::xml_node p0 = Hijo(cuerpo, "p");
    const pugi::xml_node pPr = Hijo(p0, "pPr") ? molde.append_copy(Hijo(p0, "pPr")) : pugi::xml_node();
    pugi::xml_node rPr;
    // The font comes from the first run or field that has rPr, searching the paragraphs in order.
    for (pugi::xml_node p : Hijos(cuerpo, "p")) {
        for (pugi::xml_node c = p.first_child(); c && !rPr; c = c.next_sibling())
            if ((!std::strcmp(Local(c), "r") || !std::strcmp(Local(c), "fld")) && Hijo(c, "rPr"))
                rPr = molde.append_copy(Hijo(c, "rPr"));
        if (rPr) break;
    }
    // With no styled run, the first paragraph's end-of-paragraph properties act as the font and
    // are renamed to rPr so they fit inside runs. A box from AddTextBox has only endParaRPr, so
    // its format reaches the text this way.
    if (!rPr && Hijo(p0, "endParaRPr")) {
        rPr = molde.append_copy(Hijo(p0, "endParaRPr"));
        rPr.set_name((Prefijo(rPr) + "rPr").c_str());
    }
    // New elements take the prefix of the existing bodyPr, so they match the frame's own elements.
    const std::string a = Hijo(cuerpo, "bodyPr") ? Prefijo(Hijo(cuerpo, "bodyPr")) : PrefijoA(*hoja_->libro_, *hoja_);
    while (pugi::xml_node p = Hijo(cuerpo, "p")) cuerpo.remove_child(p);

    QString limpio = texto;
    // CRLF and lone CR both become LF, so each line ending starts exactly one paragraph. Example:
    // "A\vB\r\nC" gives paragraph 1 with run A, a br and run B, and paragraph 2 with run C.
    limpio.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    // An empty text still yields one empty paragraph, because splitting an empty string gives one
    // empty line.
    for (const QString& linea : limpio.split(u'\n')) {
        pugi::xml_node p = cuerpo.append_child((a + "p").c_str());
        if (pPr) p.append_copy(pPr);
        const QStringList trozos = linea.split(u'\v');
        for (qsizetype i = 0; i < trozos.size(); ++i) {
            if (i > 0) {
                pugi::xml_node br = p.append_child((a + "br").c_str());
                if (rPr) br.append_copy(rPr);
            }
            // Empty pieces get no run, but their br is still written, so consecutive '\v' give
            // consecutive breaks.
            if (trozos[i].isEmpty()) continue;
            pugi::xml_node r = p.append_child((a + "r").c_str());
            if (rPr) r.append_copy(rPr);
            r.append_child((a + "t").c_str()).text().set(U(SinControles(trozos[i])).c_str());
        }
        // Each paragraph ends with the same font as endParaRPr. A later SetText falls back to it
        // when the text has no runs.
        if (rPr) p.append_copy(rPr).set_name((a + "endParaRPr").c_str());
    }
}

void Shape::SetCharactersStyle(int start, int length, TextStyle estilo) {
    // start is 1-based and length may be 0; both are checked before the shape is looked up.
    if (start < 1 || length < 0) Fallo(QStringLiteral("Caracteres fuera del texto: %1, %2").arg(start).arg(length));
    pugi::xml_node cuerpo = CuerpoTexto(*hoja_->libro_, *hoja_, nombre_, false);
    if (!cuerpo) return;
    // [desde, hasta) is the 0-based, end-exclusive range of characters in the text built by
    // Trozos.
    const int desde = start - 1, hasta = start - 1 + length;
    const char* atributo = estilo == TextStyle::Italic ? "i" : "b";
    // Spans are computed once, before any split. Runs inserted by splitting are not in this list,
    // so each original piece is handled once.
    for (const Trozo& t : Trozos(cuerpo, nullptr)) {
        // Pieces wholly outside the range are skipped, and line breaks carry no characters to
        // style.
        if (t.fin <= desde || t.inicio >= hasta || !std::strcmp(Local(t.nodo), "br")) continue;
        pugi::xml_node run = t.nodo;
        // Only plain runs are split; a field that overlaps the range takes the style whole.
        if (!std::strcmp(Local(run), "r")) {
            // Split the run so that only the characters asked for take the style.
            const QString texto = Q(Hijo(run, "t").text().get());
            // a and b bound the chosen characters inside this run. Example: run "Hola" at [0,4)
            // with start 2 and length 2 gives desde 1, hasta 3, a 1, b 3, so the run becomes "H",
            // "ol" (styled) and "a".
            const int a = std::max(desde - t.inicio, 0), b = std::min(hasta - t.inicio, static_cast<int>(texto.size()));
            if (b < texto.size()) {
                // Copies of the run keep its rPr, so the unstyled parts keep their font. The tail
                // is split off first, while the run still holds its whole text.
                pugi::xml_node resto = run.parent().insert_copy_after(run, run);
                Hijo(resto, "t").text().set(U(texto.mid(b)).c_str());
            }
            if (a > 0) {
                pugi::xml_node previo = run.parent().insert_copy_before(run, run);
                Hijo(previo, "t").text().set(U(texto.left(a)).c_str());
            }
            Hijo(run, "t").text().set(U(texto.mid(a, b - a)).c_str());
        }
        pugi::xml_node rPr = Hijo(run, "rPr");
        // rPr must be a run's first child, hence prepend rather than append.
        if (!rPr) rPr = run.prepend_child((Prefijo(run) + "rPr").c_str());
        PonerAtr(rPr, atributo, QStringLiteral("1"));
    }
}

// ---- Worksheet: shapes ----

Shape Worksheet::Shapes(const QString& nombre) {
    // Fails at once when the name is missing; the returned Shape holds only the name.
    BuscarObjeto(*libro_, *this, nombre);
    return Shape(this, nombre);
}

QStringList Worksheet::ShapeNames() const {
    QStringList r;
    const QString parte = libro_->ParteDibujo(*this, false);
    if (parte.isEmpty()) return r;
    // Names come in Recorrer order, so each group is listed before its members.
    for (pugi::xml_node ancla = libro_->Raiz(parte).first_child(); ancla; ancla = ancla.next_sibling())
        Recorrer(ancla, [&](pugi::xml_node obj) { r << NombreObjeto(obj); });
    return r;
}

static int SiguienteId(const pugi::xml_node& raiz) {
    // Starts at 1, so an empty drawing gives id 2. Group members count too, so the new id differs
    // from every object id in the drawing.
    int mayor = 1;
    for (pugi::xml_node ancla = raiz.first_child(); ancla; ancla = ancla.next_sibling())
        Recorrer(ancla, [&](pugi::xml_node obj) {
            mayor = std::max(mayor, PropiedadesNoVisuales(obj).attribute("id").as_int());
        });
    return mayor + 1;
}

// An anchor's corner at the top-left of a cell (0-based column and row).
static QString Punto(const QString& x, const char* etiqueta, int columna, int fila) {
    // Both offsets are 0, so the corner sits exactly on the cell's top-left edge.
    const QString e = x + ":" + QString::fromLatin1(etiqueta);
    return "<" + e + "><" + x + ":col>" + QString::number(columna) + "</" + x + ":col><" + x + ":colOff>0</" + x +
           ":colOff><" + x + ":row>" + QString::number(fila) + "</" + x + ":row><" + x + ":rowOff>0</" + x +
           ":rowOff></" + e + ">";
}

// Appends an XML fragment whose element names use the prefixes "X:" and "A:" of the drawing.
static pugi::xml_node AnadirFragmento(pugi::xml_node padre, QString xml, const QString& x, const QString& a) {
    // An empty prefix means the namespace is the default one, and element names are then written
    // without a colon.
    const QString px = x.isEmpty() ? QString() : x + ":", pa = a.isEmpty() ? QString() : a + ":";
    xml.replace(QLatin1String("<X:"), "<" + px).replace(QLatin1String("</X:"), "</" + px);
    xml.replace(QLatin1String("<A:"), "<" + pa).replace(QLatin1String("</A:"), "</" + pa);
    const QByteArray bytes = xml.toUtf8();
    pugi::xml_document fragmento;
    // The fragment is parsed into its own local document, so its root is copied into padre; a
    // fragment that does not parse fails.
    if (!fragmento.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_default))
        Fallo(QStringLiteral("No se puede crear la forma"));
    return padre.append_copy(fragmento.first_child());
}

static std::pair<QString, QString> Prefijos(pugi::xml_document& doc) {
    std::string x = Prefijo(doc.document_element());
    std::string a = PrefijoDe(doc, kDrawingMlNs, "a");
    // The colons are dropped here because AnadirFragmento adds them back only for non-empty
    // prefixes.
    if (!x.empty()) x.pop_back();
    if (!a.empty()) a.pop_back();
    return {QString::fromStdString(x), QString::fromStdString(a)};
}

Shape Worksheet::AddTextBox(const QString& nombre, const CellBox& caja, const QString& texto, const TextBoxFormat& f) {
    if (nombre.trimmed().isEmpty()) Fallo(QStringLiteral("Una forma necesita nombre"));
    if (caja.firstRow < 1 || caja.firstColumn < 1 || caja.lastRow < caja.firstRow || caja.lastColumn < caja.firstColumn)
        Fallo(QStringLiteral("Caja no válida para la forma %1").arg(nombre));
    // Duplicates are refused case-insensitively, group members included, in the same way
    // BuscarObjeto finds shapes.
    for (const QString& n : ShapeNames())
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            Fallo(QStringLiteral("Ya hay una forma llamada %1").arg(nombre));
    WorkbookData& d = *libro_;
    // Creates the drawing part here if the sheet has none.
    pugi::xml_document& doc = d.Xml(d.ParteDibujo(*this, true));
    pugi::xml_node raiz = doc.document_element();
    const auto [x, a] = Prefijos(doc);
    const Geometria g(d.RaizHoja(*this));
    // x0/y0 is the top-left of the box's first cell, and x1/y1 the bottom-right of its last.
    // Example: columns 2..3 give x0 = X(1), the width of column 1, and x1 = X(3).
    const long long x0 = g.X(caja.firstColumn - 1), y0 = g.Y(caja.firstRow - 1);
    const long long x1 = g.X(caja.lastColumn), y1 = g.Y(caja.lastRow);
    const QString fuente =
        "<A:latin typeface=\"" + Escapar(f.font) + "\"/><A:cs typeface=\"" + Escapar(f.font) + "\"/>";
    // sz is in hundredths of a point, so size 10 writes 1000; b and i are 0 or 1.
    const QString letra = QStringLiteral(" lang=\"es-ES\" sz=\"%1\" b=\"%2\" i=\"%3\">")
                              .arg(std::lround(f.size * 100))
                              .arg(f.bold ? 1 : 0)
                              .arg(f.italic ? 1 : 0) +
                          "<A:solidFill><A:srgbClr val=\"000000\"/></A:solidFill>" + fuente;
    // A border is a 6350 EMU (half-point) black line; without one the outline is explicitly
    // unfilled.
    const QString linea =
        f.border ? QStringLiteral("<A:ln w=\"6350\"><A:solidFill><A:srgbClr val=\"000000\"/></A:solidFill></A:ln>")
                 : QStringLiteral("<A:ln><A:noFill/></A:ln>");
    // The to corner is the top-left of the cell after the box, since lastColumn and lastRow read
    // as 0-based, so the anchor spans whole cells. Example: rows 2..3 and columns 1..2 anchor from
    // col 0 row 1 to col 2 row 3.
    const QString xml =
        "<X:twoCellAnchor>" + Punto(QStringLiteral("X"), "from", caja.firstColumn - 1, caja.firstRow - 1) +
        Punto(QStringLiteral("X"), "to", caja.lastColumn, caja.lastRow) +
        "<X:sp macro=\"\" textlink=\"\"><X:nvSpPr><X:cNvPr id=\"" + QString::number(SiguienteId(raiz)) + "\" name=\"" +
        Escapar(nombre) + "\"/><X:cNvSpPr txBox=\"1\"/></X:nvSpPr><X:spPr><A:xfrm><A:off x=\"" + QString::number(x0) +
        "\" y=\"" + QString::number(y0) + "\"/><A:ext cx=\"" + QString::number(x1 - x0) + "\" cy=\"" +
        QString::number(y1 - y0) + "\"/></A:xfrm><A:prstGeom prst=\"rect\"><A:avLst/></A:prstGeom><A:noFill/>" + linea +
        "</X:spPr><X:txBody><A:bodyPr vertOverflow=\"clip\" horzOverflow=\"clip\" wrap=\"square\" lIns=\"36000\" "
        "tIns=\"18000\" rIns=\"36000\" bIns=\"18000\" rtlCol=\"0\" anchor=\"ctr\"/><A:lstStyle/><A:p><A:pPr algn=\"" +
        (f.centered ? QStringLiteral("ctr") : QStringLiteral("l")) + "\"/><A:endParaRPr" + letra +
        "</A:endParaRPr></A:p></X:txBody></X:sp><X:clientData/></X:twoCellAnchor>";
    // The format lives only in the first paragraph's pPr and endParaRPr. SetText then copies both
    // into every paragraph and run it writes.
    AnadirFragmento(raiz, xml, x, a);
    Shape forma(this, nombre);
    forma.SetText(texto);
    return forma;
}

void Worksheet::GroupShapes(const QString& nombreGrupo, const QStringList& nombres) {
    // Every check runs before any change: at least one member, a free group name, a drawing part,
    // and each member found at top level in a two-cell anchor.
    if (nombres.isEmpty()) Fallo(QStringLiteral("Un grupo necesita formas"));
    for (const QString& n : ShapeNames())
        if (n.compare(nombreGrupo, Qt::CaseInsensitive) == 0)
            Fallo(QStringLiteral("Ya hay una forma llamada %1").arg(nombreGrupo));
    WorkbookData& d = *libro_;
    const QString parte = d.ParteDibujo(*this, false);
    if (parte.isEmpty()) Fallo(QStringLiteral("La hoja %1 no tiene formas").arg(Name()));
    pugi::xml_document& doc = d.Xml(parte);
    pugi::xml_node raiz = doc.document_element();
    std::vector<pugi::xml_node> objetos;
    for (const QString& n : nombres) {
        pugi::xml_node hallado;
        // When several top-level objects share the name, the last one in the drawing is taken.
        for (pugi::xml_node obj : ObjetosSuperiores(raiz))
            if (NombreObjeto(obj).compare(n, Qt::CaseInsensitive) == 0) hallado = obj;
        if (!hallado || std::strcmp(Local(hallado.parent()), "twoCellAnchor") != 0)
            Fallo(QStringLiteral("La forma %1 no está suelta en la hoja %2").arg(n, Name()));
        objetos.push_back(hallado);
    }
    // The group covers its members: anchors and stored positions.
    int c0 = INT_MAX, f0 = INT_MAX, c1 = 0, f1 = 0;
    // Cell corners take the smallest from and the largest to over the members, and cell offsets
    // are not used. Example: A from (1,2) to (3,5) and B from (2,1) to (4,4), as (col,row), give
    // from (1,1) to (4,5).
    long long x0 = LLONG_MAX, y0 = LLONG_MAX, x1 = 0, y1 = 0;
    for (const pugi::xml_node& obj : objetos) {
        const pugi::xml_node ancla = obj.parent();
        c0 = std::min(c0, Hijo(Hijo(ancla, "from"), "col").text().as_int());
        f0 = std::min(f0, Hijo(Hijo(ancla, "from"), "row").text().as_int());
        c1 = std::max(c1, Hijo(Hijo(ancla, "to"), "col").text().as_int());
        f1 = std::max(f1, Hijo(Hijo(ancla, "to"), "row").text().as_int());
        // Shapes and pictures keep their position in spPr, groups in grpSpPr. A member without
        // xfrm fails before anything changes.
        pugi::xml_node props = Hijo(obj, "spPr");
        if (!props) props = Hijo(obj, "grpSpPr");
        const pugi::xml_node xfrm = Hijo(props, "xfrm");
        if (!xfrm) Fallo(QStringLiteral("La forma %1 no tiene posición").arg(NombreObjeto(obj)));
        const long long ox = Hijo(xfrm, "off").attribute("x").as_llong(),
                        oy = Hijo(xfrm, "off").attribute("y").as_llong();
        x0 = std::min(x0, ox);
        y0 = std::min(y0, oy);
        x1 = std::max(x1, ox + Hijo(xfrm, "ext").attribute("cx").as_llong());
        y1 = std::max(y1, oy + Hijo(xfrm, "ext").attribute("cy").as_llong());
    }
    const auto [x, a] = Prefijos(doc);
    // chOff and chExt equal off and ext, so members keep their own coordinates unscaled.
    const QString off = "x=\"" + QString::number(x0) + "\" y=\"" + QString::number(y0) + "\"";
    const QString ext = "cx=\"" + QString::number(x1 - x0) + "\" cy=\"" + QString::number(y1 - y0) + "\"";
    const QString xml = "<X:twoCellAnchor>" + Punto(QStringLiteral("X"), "from", c0, f0) +
                        Punto(QStringLiteral("X"), "to", c1, f1) + "<X:grpSp><X:nvGrpSpPr><X:cNvPr id=\"" +
                        QString::number(SiguienteId(raiz)) + "\" name=\"" + Escapar(nombreGrupo) +
                        "\"/><X:cNvGrpSpPr/></X:nvGrpSpPr><X:grpSpPr><A:xfrm><A:off " + off + "/><A:ext " + ext +
                        "/><A:chOff " + off + "/><A:chExt " + ext +
                        "/></A:xfrm></X:grpSpPr></X:grpSp><X:clientData/></X:twoCellAnchor>";
    pugi::xml_node ancla = AnadirFragmento(raiz, xml, x, a);
    // The group's anchor takes the drawing-order place of the first listed member's anchor.
    raiz.insert_move_before(ancla, objetos.front().parent());
    pugi::xml_node grupo = Hijo(ancla, "grpSp");
    // Members are moved in the order of nombres, so later names draw above earlier ones. Each
    // member's old anchor is removed once the member has been moved out.
    for (const pugi::xml_node& obj : objetos) {
        pugi::xml_node viejaAncla = obj.parent();
        grupo.append_move(obj);
        raiz.remove_child(viejaAncla);
    }
}

}  // namespace platform
