/*
 * Builds record workbooks for the tests and reads back what their saved files hold.
 * LibroActaPrueba collects sheets, cells, names and text boxes. Crear writes the sheets and cell
 * texts with libxlsxwriter, then opens the file through platform::Workbook to add names and text
 * boxes, saves, and opens it once more. ActasPrueba sets up the application state and a copied
 * database before each test and inserts rows into the board tables. CeldaMarcada and FormaMarcada
 * save the workbook, unzip it, follow relationships from workbook.xml to a sheet or its drawing,
 * and render text runs with their bold or italic mark between "<" and ">".
 */
#include "ActasPrueba.h"

#include "support/LibroPrueba.h"

#include <QDir>

#include <pugixml.hpp>
#include <xlsxwriter.h>

#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

// Turns a 1-based column number into letters in bijective base 26: for 28, (27 % 26) gives 'B' and
// c becomes 1, then (0 % 26) gives 'A' and c becomes 0, so "AB". Zero or a negative number gives
// an empty string.
QString Columna(int c) {
    QString r;
    for (; c > 0; c = (c - 1) / 26) r.prepend(QChar(u'A' + (c - 1) % 26));
    return r;
}

// Drops a namespace prefix, so "x:c" and "c" both match "c".
const char* Local(const pugi::xml_node& n) {
    const char* nombre = n.name();
    const char* dos = std::strchr(nombre, ':');
    return dos ? dos + 1 : nombre;
}

// Returns the first direct child with that local name, or a null node; pugixml calls on a null
// node give null nodes and empty values, so chains such as Hijo(Hijo(...)) need no checks.
pugi::xml_node Hijo(const pugi::xml_node& n, const char* local) {
    for (pugi::xml_node c : n.children())
        if (!std::strcmp(Local(c), local)) return c;
    return {};
}

std::vector<pugi::xml_node> Hijos(const pugi::xml_node& n, const char* local) {
    std::vector<pugi::xml_node> r;
    for (pugi::xml_node c : n.children())
        if (!std::strcmp(Local(c), local)) r.push_back(c);
    return r;
}

// Depth-first, pre-order search of the descendants of n (not n itself); the first match wins.
pugi::xml_node Buscar(const pugi::xml_node& n, const std::function<bool(const pugi::xml_node&)>& cumple) {
    for (pugi::xml_node c : n.children()) {
        if (cumple(c)) return c;
        if (pugi::xml_node x = Buscar(c, cumple)) return x;
    }
    return {};
}

// An XML boolean is on unless it is null, empty, "0" or "false", so "1" and "true" both count as
// on.
bool Activo(const char* valor) { return valor && *valor && std::strcmp(valor, "0") && std::strcmp(valor, "false"); }

// Runs of the same style joined, the styled ones between "<" and ">".
QString Marcar(const std::vector<std::pair<QString, bool>>& tramos) {
    QString r;
    bool dentro = false;
    for (const auto& [texto, estilo] : tramos) {
        // Empty texts are skipped so they neither open nor close a mark; {"A /", false}, {" B",
        // true} gives "A /< B>".
        if (texto.isEmpty()) continue;
        if (estilo != dentro) r += estilo ? u'<' : u'>';
        dentro = estilo;
        r += texto;
    }
    // Closes a mark still open after the last run.
    if (dentro) r += u'>';
    return r;
}

// A target starting with "/" is taken from the package root, so the slash is dropped; anything
// else is relative to the source part's folder, with "." and ".." collapsed, e.g. "xl" and
// "worksheets/sheet1.xml" give "xl/worksheets/sheet1.xml".
QString Resolver(const QString& carpeta, const QString& destino) {
    if (destino.startsWith(u'/')) return destino.mid(1);
    return QDir::cleanPath(carpeta + "/" + destino);
}

// The saved parts of the workbook, with the part of a sheet and of its drawing.
struct Partes {
    libro_prueba::Partes partes;
    // parse_ws_pcdata_single keeps a whitespace-only text node when it is the only child, so a run
    // of " " keeps its space; at() throws when the part is not in the package.
    pugi::xml_document Xml(const QString& parte) const {
        pugi::xml_document doc;
        doc.load_string(partes.at(parte.toStdString()).c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        return doc;
    }
    QString Destino(const QString& parte, const char* tipo, const QString& id = {}) const {
        const QString carpeta = parte.left(parte.lastIndexOf(u'/'));
        const QString rels = carpeta + "/_rels/" + parte.mid(parte.lastIndexOf(u'/') + 1) + ".rels";
        const pugi::xml_document doc = Xml(rels);
        for (pugi::xml_node r : Hijos(doc.document_element(), "Relationship")) {
            const QString t = QString::fromUtf8(r.attribute("Type").value());
            if ((id.isEmpty() && t.endsWith(QLatin1String(tipo))) || QString::fromUtf8(r.attribute("Id").value()) == id)
                return Resolver(carpeta, QString::fromUtf8(r.attribute("Target").value()));
        }
        throw std::runtime_error("relación no encontrada");
    }
    QString ParteHoja(const char* hoja) const {
        // Finds the sheet by its name in workbook.xml and follows its relationship id to the sheet
        // part.
        const pugi::xml_document doc = Xml(QStringLiteral("xl/workbook.xml"));
        for (pugi::xml_node h : Hijos(Hijo(doc.document_element(), "sheets"), "sheet"))
            if (!std::strcmp(h.attribute("name").value(), hoja))
                return Destino(QStringLiteral("xl/workbook.xml"), "", QString::fromUtf8(h.attribute("r:id").value()));
        throw std::runtime_error("hoja no encontrada");
    }
};

// Saves first so the zip read from FullName holds every change made so far.
Partes Leer(platform::Workbook& libro) {
    libro.Save();
    return {libro_prueba::LeerZip(libro.FullName())};
}

}  // namespace

QString PantallaPrueba::Texto(CajaActa caja, int nIndice) const {
    auto it = cajas_.find({caja, nIndice});
    // A box never set reads as a null QString.
    return it == cajas_.end() ? QString() : it->second;
}

LibroActaPrueba& LibroActaPrueba::Celda(const QString& hoja, int fila, int columna, const QString& texto,
                                        const QString& nombre) {
    celdas_.push_back({hoja, fila, columna, texto, nombre});
    return *this;
}

LibroActaPrueba& LibroActaPrueba::Forma(const QString& nombre, int fila, const QString& texto) {
    formas_.push_back({nombre, fila, texto});
    return *this;
}

LibroActaPrueba& LibroActaPrueba::Nombre(const QString& nombre, const QString& referencia) {
    nombres_.push_back({nombre, referencia});
    return *this;
}

// Throws when libxlsxwriter cannot create or close the file, and std::map::at throws when a cell
// names a sheet not in hojas_.
std::unique_ptr<platform::Workbook> LibroActaPrueba::Crear(const QString& ruta) const {
    lxw_workbook* wb = workbook_new(ruta.toUtf8().constData());
    if (!wb) throw std::runtime_error("workbook_new");
    std::map<QString, lxw_worksheet*> hojas;
    for (const QString& h : hojas_) hojas[h] = workbook_add_worksheet(wb, h.toUtf8().constData());
    lxw_format* negrita = workbook_add_format(wb);
    format_set_bold(negrita);
    // libxlsxwriter rows and columns are 0-based, hence the minus one. Cells with empty text are
    // not written, but may still get a name below.
    for (const Celda_& c : celdas_)
        if (!c.texto.isEmpty())
            worksheet_write_string(hojas.at(c.hoja), static_cast<lxw_row_t>(c.fila - 1),
                                   static_cast<lxw_col_t>(c.columna - 1), c.texto.toUtf8().constData(),
                                   c.negrita ? negrita : nullptr);
    if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");

    auto libro = platform::Workbook::Open(ruta);
    for (const Celda_& c : celdas_)
        if (!c.nombre.isEmpty())
            libro->AddName(c.nombre, "=" + c.hoja + "!$" + Columna(c.columna) + "$" + QString::number(c.fila));
    for (const auto& [nombre, ref] : nombres_) libro->AddName(nombre, ref);
    for (const Forma_& f : formas_)
        libro->Worksheets(QStringLiteral("Hoja1")).AddTextBox(f.nombre, {f.fila, 4, f.fila, 6}, f.texto);
    libro->Save();
    // Opened again, so the tests get the workbook as read back from the saved file.
    return platform::Workbook::Open(ruta);
}

// Order matters: the environment's folder is needed for the settings path and the database copy,
// the database object must exist before AbrirBase, and the fillers are built last over the opened
// database and the test screen.
void ActasPrueba::SetUp() {
    entorno = std::make_unique<EntornoPrueba>();
    App().bSoloConsulta = true;  // no settings file needed
    App().nIdioma = 1;
    App().sFicheroIni = entorno->carpeta() + "Quelmar.Ini";  // absent
    const QString ruta = entorno->CopiarBaseVacia();
    App().oBaseDatos = std::make_shared<clsBaseDatos>();
    ASSERT_EQ(bd().AbrirBase(ruta, false, false), 0);
    bd().Provincia = 41;
    bd().Comunidad = 1;
    bd().NombreProvincia = "Sevilla";
    App().nTipEleSel = 5;
    App().nDisEleSel = 1;
    Sql("INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, NOMTOT, SWDHON) VALUES (5, 1, 41, 1, 0, "
        "'Sevilla  ', 'N')");
    relleno = std::make_unique<RellenoActas>(bd(), pantalla);
    relleno->sTratamiento = "D. ";
}

// The fillers hold a raw pointer to the workbook, so they go first; the environment, whose folder
// holds the files, goes last.
void ActasPrueba::TearDown() {
    relleno.reset();
    libro_.reset();
    entorno.reset();
}

void ActasPrueba::Sql(const QString& sql, const platform::Parametros& p) {
    // An ASSERT in a void helper only leaves this helper on failure; the message names the failing
    // SQL.
    ASSERT_EQ(bd().Ejecutar(sql, p), 0) << sql.toStdString();
}

void ActasPrueba::FilaActa(const QVariant& provincia, const QVariant& hora, const QVariant& dia, const QVariant& hora2,
                           const QVariant& dia2) {
    // Municipality and record type are 0; election type and constituency come from the current
    // selection.
    Sql("INSERT INTO JACTA (TIPELE, DISELE, CODMUN, TIPACTA, Provincia, Hora, Dia, Hora2, Dia2) "
        "VALUES (?, ?, 0, 0, ?, ?, ?, ?, ?)",
        {App().nTipEleSel, App().nDisEleSel, provincia, hora, dia, hora2, dia2});
}

void ActasPrueba::Partido(int codpar, const QString& siglas) {
    // Only a null acronym becomes "P<code>"; an empty but non-null one is stored as given.
    Sql("INSERT INTO JPARTI (CODPAR, SIGLAS, NOMBRE) VALUES (?, ?, ?)",
        {codpar, siglas.isNull() ? QStringLiteral("P%1").arg(codpar) : siglas,
         QStringLiteral("Partido %1").arg(codpar)});
}

void ActasPrueba::Votos(int tipele, int codpar, int votpar, int canpar, int ordpre, int ordcan) {
    // Constituency 1; an ordpre of 0 stores the party code as ORDPRE, and AGRPRO and AGRCOM also
    // take the party code.
    Sql("INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, ORDCAN, AGRPRO, AGRCOM, "
        "AGREST, VOTPAR, CANPAR, PVOPAR, MARCA) VALUES (?, ?, ?, 1, 0, 0, ?, ?, ?, ?, ?, 0, ?, ?, 0, 0)",
        {tipele, bd().Comunidad, bd().Provincia, ordpre ? ordpre : codpar, codpar, ordcan, codpar, codpar, votpar,
         canpar});
}

void ActasPrueba::Candidato(int tipele, int codpar, int ordcan, const QString& nombre, int codmun) {
    Sql("INSERT INTO JCANDI (TIPELE, CODPRO, DISELE, CODMUN, CODPAR, ORDCAN, NOMBRE) VALUES (?, ?, 1, ?, ?, ?, ?)",
        {tipele, bd().Provincia, codmun, codpar, ordcan, nombre});
}

void ActasPrueba::Epigrafe(int nCodActa, const QString& codFor, const QVariant& rango, const QVariant& texto) {
    Sql("INSERT INTO JACTAEPI (CODCOM, TIPELE, CODACTA, COD_IDIOM, COD_FOR, COD_RANG, LIT_EPI) "
        "VALUES (?, ?, ?, 1, ?, ?, ?)",
        {bd().Comunidad, App().nTipEleSel, nCodActa, codFor, rango, texto});
}

platform::Workbook& ActasPrueba::Libro(const LibroActaPrueba& libro, const QString& nombre) {
    // Replaces any earlier workbook and points the fillers at the new one.
    libro_ = libro.Crear(entorno->carpeta() + nombre);
    relleno->oLibroActa = libro_.get();
    return *libro_;
}

QString ActasPrueba::CeldaMarcada(const char* hoja, int fila, int columna, platform::TextStyle estilo) {
    // Returns an empty string when the cell is missing or holds no text.
    const Partes p = Leer(*libro_);
    const pugi::xml_document doc = p.Xml(p.ParteHoja(hoja));
    const std::string ref = (Columna(columna) + QString::number(fila)).toStdString();
    const pugi::xml_node c = Buscar(
        doc, [&](const pugi::xml_node& n) { return !std::strcmp(Local(n), "c") && ref == n.attribute("r").value(); });
    if (!c) return {};
    // An inline text, or one of the shared texts.
    pugi::xml_document compartidos;
    pugi::xml_node is = Hijo(c, "is");
    // A cell of type "s" holds in <v> the index of its text among the <si> entries of
    // sharedStrings.xml; at() throws on an index past the end.
    if (!std::strcmp(c.attribute("t").value(), "s")) {
        compartidos = p.Xml(QStringLiteral("xl/sharedStrings.xml"));
        is = Hijos(compartidos.document_element(), "si").at(std::stoul(Hijo(c, "v").text().get()));
    }
    if (!is) return {};
    // Any style other than italic is read as bold.
    const char* marca = estilo == platform::TextStyle::Italic ? "i" : "b";
    std::vector<std::pair<QString, bool>> tramos;
    // Text placed directly under the string entry, outside runs, counts as unstyled.
    if (pugi::xml_node t = Hijo(is, "t")) tramos.push_back({QString::fromUtf8(t.text().get()), false});
    for (pugi::xml_node r : Hijos(is, "r")) {
        const pugi::xml_node m = Hijo(Hijo(r, "rPr"), marca);
        tramos.push_back({QString::fromUtf8(Hijo(r, "t").text().get()),
                          m && (!m.attribute("val") || Activo(m.attribute("val").value()))});
    }
    return Marcar(tramos);
}

QString ActasPrueba::FormaMarcada(const char* hoja, const QString& nombre, platform::TextStyle estilo) {
    const Partes p = Leer(*libro_);
    // The drawing part is the sheet's relationship whose type ends with "/drawing"; a missing
    // shape gives an empty string.
    const pugi::xml_document doc = p.Xml(p.Destino(p.ParteHoja(hoja), "/drawing"));
    const std::string buscado = nombre.toStdString();
    const pugi::xml_node sp = Buscar(doc, [&](const pugi::xml_node& n) {
        return !std::strcmp(Local(n), "sp") && buscado == Hijo(Hijo(n, "nvSpPr"), "cNvPr").attribute("name").value();
    });
    const char* marca = estilo == platform::TextStyle::Italic ? "i" : "b";
    std::vector<std::pair<QString, bool>> tramos;
    bool primero = true;
    for (pugi::xml_node par : Hijos(Hijo(sp, "txBody"), "p")) {
        // Paragraphs are joined with "\n" and line breaks inside one become "\v".
        if (!primero) tramos.push_back({QStringLiteral("\n"), false});
        primero = false;
        for (pugi::xml_node r : par.children()) {
            if (!std::strcmp(Local(r), "br")) tramos.push_back({QStringLiteral("\v"), false});
            if (std::strcmp(Local(r), "r")) continue;
            tramos.push_back(
                {QString::fromUtf8(Hijo(r, "t").text().get()), Activo(Hijo(r, "rPr").attribute(marca).value())});
        }
    }
    return Marcar(tramos);
}
