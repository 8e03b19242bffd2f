/*
 * Loads a whole .xlsx package into memory at construction and answers every later query from that
 * copy. The constructor unzips all parts and resolves each sheet through the workbook
 * relationships. It flattens the shared strings, and it flattens the cell formats (font, fill,
 * number format, alignment) into a list indexed like the cells' s attribute. It then walks each
 * sheet's rows into a map keyed by cell reference. Queries take 1-based sheet numbers and find
 * cells by their reference text. A missing part only yields an empty document, so its data reads
 * as empty.
 */
#include "support/LectorXlsx.h"

#include <QFile>

#include <pugixml.hpp>
#include <zip.h>

#include <stdexcept>
#include <string>

namespace {

// Reads every entry of the archive into a map from entry name to its bytes; throws when the
// archive cannot be opened.
std::map<std::string, std::string> LeerPartes(const QString& ruta) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &error);
    if (!z) throw std::runtime_error("no es un zip: " + ruta.toStdString());
    std::map<std::string, std::string> partes;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        std::string datos(static_cast<size_t>(st.size), '\0');
        zip_fread(f, datos.data(), st.size);
        zip_fclose(f);
        partes[st.name] = std::move(datos);
    }
    zip_close(z);
    return partes;
}

// An absent part gives an empty document, whose child() calls return null nodes, so any loop over
// it runs zero times.
pugi::xml_document Xml(const std::map<std::string, std::string>& partes, const std::string& nombre) {
    pugi::xml_document d;
    const auto i = partes.find(nombre);
    if (i != partes.end()) d.load_buffer(i->second.data(), i->second.size());
    return d;
}

QString Q(const char* s) { return QString::fromUtf8(s); }

// All the text of a shared or inline string, its runs joined.
QString TextoDe(const pugi::xml_node& si) {
    QString t;
    // Collects every t under the node at any depth, so a rich string with the runs "Normal " and
    // "Negrita" becomes "Normal Negrita".
    for (const pugi::xpath_node& n : si.select_nodes(".//t")) t += Q(n.node().child_value());
    return t;
}

// Codes for the built-in format ids 0 to 4. Any other id without a numFmt record is named
// "builtin:" plus the id, such as "builtin:14".
QString FormatoIncorporado(int id) {
    switch (id) {
        case 0: return QStringLiteral("General");
        case 1: return QStringLiteral("0");
        case 2: return QStringLiteral("0.00");
        case 3: return QStringLiteral("#,##0");
        case 4: return QStringLiteral("#,##0.00");
        default: return QStringLiteral("builtin:%1").arg(id);
    }
}

}  // namespace

LibroXlsx::LibroXlsx(const QString& ruta) {
    const auto partes = LeerPartes(ruta);
    const pugi::xml_document libro = Xml(partes, "xl/workbook.xml");
    const pugi::xml_document rels = Xml(partes, "xl/_rels/workbook.xml.rels");
    std::map<std::string, std::string> destinos;
    // Maps each relationship id to its target, which is relative to xl/.
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
        destinos[r.attribute("Id").value()] = r.attribute("Target").value();

    std::vector<QString> compartidas;
    const pugi::xml_document sst = Xml(partes, "xl/sharedStrings.xml");
    // Kept in file order, so a cell's shared index selects its text directly.
    for (pugi::xml_node si : sst.child("sst").children("si")) compartidas.push_back(TextoDe(si));

    // Styles: fonts, fills, number formats, then each cell format.
    const pugi::xml_document estilos = Xml(partes, "xl/styles.xml");
    const pugi::xml_node ss = estilos.child("styleSheet");
    std::map<int, QString> formatos;
    for (pugi::xml_node f : ss.child("numFmts").children("numFmt"))
        formatos[f.attribute("numFmtId").as_int()] = Q(f.attribute("formatCode").value());
    std::vector<pugi::xml_node> fuentes, rellenos;
    for (pugi::xml_node f : ss.child("fonts").children("font")) fuentes.push_back(f);
    for (pugi::xml_node f : ss.child("fills").children("fill")) rellenos.push_back(f);
    // estilos_ ends up indexed like cellXfs, which is the index a cell's s attribute holds.
    for (pugi::xml_node xf : ss.child("cellXfs").children("xf")) {
        EstiloXlsx e;
        const int nf = xf.attribute("numFmtId").as_int();
        // A numFmt record overrides the built-in name for the same id; id 164 with code "#,##0"
        // gives that code.
        e.formato = formatos.count(nf) ? formatos[nf] : FormatoIncorporado(nf);
        // A missing fontId or fillId reads as 0, the first font or fill. An id beyond the list
        // leaves the defaults.
        const size_t fi = xf.attribute("fontId").as_uint();
        if (fi < fuentes.size()) {
            e.fuente = Q(fuentes[fi].child("name").attribute("val").value());
            e.tamano = fuentes[fi].child("sz").attribute("val").as_double();
            e.negrita = static_cast<bool>(fuentes[fi].child("b"));
        }
        const size_t ri = xf.attribute("fillId").as_uint();
        if (ri < rellenos.size()) {
            const pugi::xml_node p = rellenos[ri].child("patternFill");
            if (std::string(p.attribute("patternType").value()) == "solid")
                e.relleno = Q(p.child("fgColor").attribute("rgb").value()).right(6);
        }
        const pugi::xml_node al = xf.child("alignment");
        e.horizontal = Q(al.attribute("horizontal").value());
        e.vertical = Q(al.attribute("vertical").value());
        e.ajuste = al.attribute("wrapText").as_bool();
        estilos_.push_back(e);
    }

    const pugi::xml_node sheets = libro.child("workbook").child("sheets");
    // activeTab is 0-based and reads as 0 when absent, so the stored value is 1-based and is sheet
    // 1 when the attribute is missing.
    activa_ = libro.child("workbook").child("bookViews").child("workbookView").attribute("activeTab").as_int() + 1;
    for (pugi::xml_node s : sheets.children("sheet")) {
        nombres_ << Q(s.attribute("name").value());
        // An r:id with no relationship maps to an empty target. The path is then just "xl/", and
        // the sheet reads as empty.
        const pugi::xml_document doc = Xml(partes, "xl/" + destinos[s.attribute("r:id").value()]);
        const pugi::xml_node ws = doc.child("worksheet");
        Hoja h;
        const pugi::xml_node vista = ws.child("sheetViews").child("sheetView");
        const pugi::xml_node panel = vista.child("pane");
        // Only a frozen pane is recorded; a split pane leaves panel empty.
        if (std::string(panel.attribute("state").value()) == "frozen")
            h.panel = Q(panel.attribute("topLeftCell").value());
        // The selection of the pane that holds the cursor.
        const std::string activo = panel.attribute("activePane").value();
        // With no pane, every selection matches, and the last matching one wins.
        for (pugi::xml_node sel : vista.children("selection"))
            if (activo.empty() || activo == sel.attribute("pane").value())
                h.activa = Q(sel.attribute("activeCell").value());
        for (pugi::xml_node c : ws.child("cols").children("col"))
            h.columnas.push_back({c.attribute("min").as_int(), c.attribute("max").as_int(),
                                  c.attribute("width").as_double(), c.attribute("style").as_int()});
        for (pugi::xml_node fila : ws.child("sheetData").children("row")) {
            const int r = fila.attribute("r").as_int();
            h.ultimaFila = std::max(h.ultimaFila, r);
            for (pugi::xml_node c : fila.children("c")) {
                CeldaXlsx x;
                x.existe = true;
                const QString ref = Q(c.attribute("r").value());
                // A cell without t is numeric, as in the file format.
                x.tipo = c.attribute("t") ? Q(c.attribute("t").value()) : QStringLiteral("n");
                x.estilo = c.attribute("s").as_int();
                if (c.child("f")) x.formula = QLatin1Char('=') + Q(c.child("f").child_value());
                if (x.tipo == QLatin1String("s"))
                    x.valor = compartidas.at(static_cast<size_t>(QString(Q(c.child("v").child_value())).toInt()));
                else if (x.tipo == QLatin1String("inlineStr"))
                    x.valor = TextoDe(c.child("is"));
                else
                    x.valor = Q(c.child("v").child_value());
                // Strips the row digits, so "AB12" leaves "AB". Each cell of the row overwrites
                // the entry, so the last cell listed in the row is kept.
                QString letras = ref;
                while (!letras.isEmpty() && letras.back().isDigit()) letras.chop(1);
                h.ultimaColumna[r] = letras;
                h.celdas[ref] = x;
            }
        }
        hojas_.push_back(std::move(h));
    }
}

// Sheets are 1-based; at() throws for 0 or for a number past the last sheet.
const LibroXlsx::Hoja& LibroXlsx::H(int hoja) const { return hojas_.at(static_cast<size_t>(hoja - 1)); }

CeldaXlsx LibroXlsx::Celda(int hoja, const QString& ref) const {
    const auto& c = H(hoja).celdas;
    const auto i = c.find(ref);
    // A reference never written returns a default cell with existe false.
    return i == c.end() ? CeldaXlsx{} : i->second;
}

EstiloXlsx LibroXlsx::EstiloNumero(int indice) const { return estilos_.at(static_cast<size_t>(indice)); }

EstiloXlsx LibroXlsx::Estilo(int hoja, const QString& ref) const {
    const CeldaXlsx c = Celda(hoja, ref);
    // A written cell uses its own format index, even 0.
    if (c.existe) return EstiloNumero(c.estilo);
    // An empty cell shows its column's style.
    int columna = 0;
    for (const QChar ch : ref) {
        if (!ch.isLetter()) break;
        // Column letters are read in base 26 with A as 1: "AB7" gives 1*26 + 2 = 28. Only capital
        // letters are counted correctly.
        columna = columna * 26 + (ch.unicode() - 'A' + 1);
    }
    return EstiloNumero(EstiloColumna(hoja, columna));
}

double LibroXlsx::Numero(int hoja, const QString& ref) const { return Celda(hoja, ref).valor.toDouble(); }

int LibroXlsx::UltimaFila(int hoja) const { return H(hoja).ultimaFila; }

QString LibroXlsx::UltimaColumna(int hoja, int fila) const {
    const auto& u = H(hoja).ultimaColumna;
    const auto i = u.find(fila);
    return i == u.end() ? QString() : i->second;
}

QString LibroXlsx::PanelCongelado(int hoja) const { return H(hoja).panel; }
QString LibroXlsx::CeldaActiva(int hoja) const { return H(hoja).activa; }

double LibroXlsx::AnchoColumna(int hoja, int columna) const {
    // The first col record whose min..max range holds the column wins.
    for (const Columna& c : H(hoja).columnas)
        if (columna >= c.min && columna <= c.max) return c.ancho;
    return -1;
}

int LibroXlsx::EstiloColumna(int hoja, int columna) const {
    for (const Columna& c : H(hoja).columnas)
        if (columna >= c.min && columna <= c.max) return c.estilo;
    // Returns 0, the first cell format, when no record covers the column.
    return 0;
}
