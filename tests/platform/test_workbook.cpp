#include "support/LibroPrueba.h"
#include "platform/Workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <xlsxwriter.h>

#include <cstring>
#include <memory>

using platform::TextStyle;
using platform::Workbook;
using platform::WorkbookError;

namespace {

class Libro : public ::testing::Test {
protected:
    void SetUp() override {
        ruta_ = dir_.filePath(QStringLiteral("libro.xlsx"));
        libro_prueba::EscribirZip(ruta_, libro_prueba::Fixture());
        libro_ = Workbook::Open(ruta_);
    }
    platform::Worksheet& Hoja(const char* nombre) { return libro_->Worksheets(QString::fromLatin1(nombre)); }
    // Saves, and reads one part of the saved file.
    pugi::xml_document& Guardada(const std::string& parte) {
        libro_->Save();
        partes_ = libro_prueba::LeerZip(ruta_);
        doc_.load_string(partes_.at(parte).c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        return doc_;
    }
    QString Nombre(const QString& nombre, int local = 0) {
        for (const platform::DefinedName& n : libro_->Names())
            if (n.name == nombre && n.localSheet == local) return n.refersTo;
        return QStringLiteral("(no está)");
    }

    QTemporaryDir dir_;
    QString ruta_;
    std::unique_ptr<Workbook> libro_;
    libro_prueba::Partes partes_;
    pugi::xml_document doc_;
};

pugi::xml_node Celda(pugi::xml_document& hoja, const char* ref) {
    return hoja.select_node((std::string("//c[@r='") + ref + "']").c_str()).node();
}

pugi::xml_node Forma(pugi::xml_document& dibujo, const char* nombre) {
    return dibujo.select_node((std::string("//xdr:sp[xdr:nvSpPr/xdr:cNvPr/@name='") + nombre + "']").c_str()).node();
}

// Text and italic flag of each run of a cell's inline string.
std::vector<std::pair<std::string, bool>> TramosCelda(const pugi::xml_node& c) {
    std::vector<std::pair<std::string, bool>> r;
    for (pugi::xml_node run : c.child("is").children("r"))
        r.push_back({run.child_value("t"), !run.child("rPr").child("i").empty()});
    return r;
}

TEST_F(Libro, NombresDanValorTextoFilaYColumna) {
    struct Caso {
        const char* hoja;
        const char* nombre;
        int fila, columna;
        const char* texto;
    };
    const Caso casos[] = {
        {"Hoja1", "TEXTO", 2, 2, "Junta de Sevilla"},  // shared text
        {"Hoja1", "texto", 2, 2, "Junta de Sevilla"},  // names ignore case
        {"Hoja1", "NUMERO", 3, 3, "1.234.567"},        // number through its grouped format
        {"Hoja1", "UNIDO", 5, 1, "Unido"},             // a merged area by its top-left cell
        {"Hoja1", "RICO", 6, 1, "Normal Negrita"},     // runs joined
        {"Hoja1", "DOBLE", 2, 2, "Junta de Sevilla"},  // the sheet's own name wins
        {"Hoja2", "DOBLE", 1, 1, "Hoja dos"},          // the workbook's
        {"Hoja1", "NUM1", 10, 1, "diez"},              // kept as "_NUM1": it reads as an address
        {"Hoja1", "$B$4", 4, 2, "A / B"},              // an address
        {"Hoja2", "TRATAMIENTO", 2, 2, "D./Dª"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const platform::Cell celda = Hoja(c.hoja).Range(QString::fromLatin1(c.nombre));
        EXPECT_EQ(celda.Row(), c.fila);
        EXPECT_EQ(celda.Column(), c.columna);
        EXPECT_EQ(celda.Text(), QString::fromUtf8(c.texto));
    }
    EXPECT_EQ(Hoja("Hoja1").Range("NUMERO").Value(), QVariant(1234567.0));
    EXPECT_FALSE(Hoja("Hoja1").Cells(9, 9).Value().isValid());

    // A name that stands for another sheet's cells, or none at all, fails.
    EXPECT_THROW(Hoja("Hoja1").Range("TRATAMIENTO"), WorkbookError);
    EXPECT_THROW(Hoja("Hoja2").Range("NUMERO"), WorkbookError);
    EXPECT_THROW(Hoja("Hoja1").Range("NOEXISTE"), WorkbookError);
    EXPECT_THROW(libro_->Worksheets(4), WorkbookError);
    EXPECT_THROW(Hoja("Hoja9"), WorkbookError);
}

TEST_F(Libro, TextosYNumerosEscritosSeLeenTrasGuardar) {
    platform::Worksheet& h = Hoja("Hoja1");
    h.Range("TEXTO").SetValue(QString::fromUtf8(" Línea 1\nLínea 2 "));
    h.Range("NUMERO").SetValue(42.5);
    h.Range("UNIDO").SetValue(QStringLiteral("x_x0041_y\x01z"));
    h.Cells(70, 3).SetValue(QStringLiteral("nueva"));
    h.Cells(2, 1).SetValue(7.0);  // before B2 in the same row
    libro_->AddName(QStringLiteral("NOMELEC2"), QStringLiteral("=Hoja1!$I$64"));
    h.Range("NOMELEC2").SetValue(QStringLiteral("(2) Nombre (SIGLA)"));

    pugi::xml_document& hoja = Guardada("xl/worksheets/sheet1.xml");
    EXPECT_STREQ(Celda(hoja, "C3").attribute("s").value(), "1");  // the cell keeps its format
    EXPECT_STREQ(Celda(hoja, "A2").next_sibling().attribute("r").value(), "B2");
    EXPECT_STREQ(hoja.child("worksheet").child("dimension").attribute("ref").value(), "A2:I70");

    libro_ = Workbook::Open(ruta_);
    platform::Worksheet& r = Hoja("Hoja1");
    EXPECT_EQ(r.Range("TEXTO").Value(), QVariant(QString::fromUtf8(" Línea 1\nLínea 2 ")));
    EXPECT_EQ(r.Range("NUMERO").Value(), QVariant(42.5));
    EXPECT_EQ(r.Range("NUMERO").Text(), "43");
    EXPECT_EQ(r.Range("UNIDO").Value(), QVariant(QStringLiteral("x_x0041_y\x01z")));
    EXPECT_EQ(r.Cells(70, 3).Text(), "nueva");
    EXPECT_EQ(r.Range("NOMELEC2").Text(), "(2) Nombre (SIGLA)");
    EXPECT_EQ(Nombre("NOMELEC2"), "=Hoja1!$I$64");

    // An existing name takes the new reference; a name that is no name is refused.
    libro_->AddName(QStringLiteral("nomelec2"), QStringLiteral("=Hoja1!$A$65"));
    EXPECT_EQ(r.Range("NOMELEC2").Row(), 65);
    EXPECT_THROW(libro_->AddName(QStringLiteral("1MAL"), QStringLiteral("=Hoja1!$A$1")), WorkbookError);
    EXPECT_THROW(libro_->AddName(QStringLiteral("VACIO"), QStringLiteral("=")), WorkbookError);
}

TEST_F(Libro, FormaEnGrupoReemplazadaConUnParrafoPorLinea) {
    EXPECT_TRUE(Hoja("Hoja1").ShapeNames() == QStringList({QStringLiteral("Firma"), QStringLiteral("Rotulo"),
                                                           QStringLiteral("PRESIDENTE"), QStringLiteral("Abajo")}));
    platform::Shape forma = Hoja("Hoja1").Shapes("presidente");
    EXPECT_EQ(forma.Text(), "Nombre antiguo\nsegunda");
    forma.SetText(QStringLiteral("Uno\nDos"));
    EXPECT_EQ(forma.Text(), "Uno\nDos");

    pugi::xml_node sp = Forma(Guardada("xl/drawings/drawing1.xml"), "PRESIDENTE");
    std::vector<std::string> textos;
    for (pugi::xml_node p : sp.child("xdr:txBody").children("a:p")) {
        SCOPED_TRACE(p.child("a:r").child_value("a:t"));
        EXPECT_STREQ(p.child("a:pPr").attribute("algn").value(), "ctr");
        const pugi::xml_node rPr = p.child("a:r").child("a:rPr");
        EXPECT_STREQ(rPr.attribute("sz").value(), "1200");  // the first run's font, in every paragraph
        EXPECT_STREQ(rPr.child("a:latin").attribute("typeface").value(), "Verdana");
        textos.push_back(p.child("a:r").child_value("a:t"));
    }
    EXPECT_EQ(textos, (std::vector<std::string>{"Uno", "Dos"}));

    // An empty text keeps one paragraph with the font, and no run.
    libro_ = Workbook::Open(ruta_);
    Hoja("Hoja1").Shapes("PRESIDENTE").SetText(QString());
    sp = Forma(Guardada("xl/drawings/drawing1.xml"), "PRESIDENTE");
    EXPECT_EQ(
        std::distance(sp.child("xdr:txBody").children("a:p").begin(), sp.child("xdr:txBody").children("a:p").end()), 1);
    EXPECT_TRUE(sp.child("xdr:txBody").child("a:p").child("a:r").empty());
    EXPECT_STREQ(sp.child("xdr:txBody").child("a:p").child("a:endParaRPr").attribute("sz").value(), "1200");

    EXPECT_THROW(Hoja("Hoja1").Shapes("NOEXISTE"), WorkbookError);
    EXPECT_THROW(Hoja("Hoja1").Shapes("Firma").SetText(QStringLiteral("x")), WorkbookError);  // a group holds no text
    EXPECT_THROW(Hoja("Hoja2").Shapes("PRESIDENTE"), WorkbookError);                          // no drawing at all
}

TEST_F(Libro, CursivaDesdeElCuartoCaracterEnCeldaYEnForma) {
    Hoja("Hoja1").Range("TITULO").SetCharactersStyle(4, 2, TextStyle::Italic);
    Hoja("Hoja1").Shapes("Abajo").SetCharactersStyle(4, 2, TextStyle::Italic);
    EXPECT_EQ(Hoja("Hoja1").Range("TITULO").Value(), QVariant(QStringLiteral("A / B")));

    pugi::xml_node c = Celda(Guardada("xl/worksheets/sheet1.xml"), "B4");
    EXPECT_EQ(TramosCelda(c), (std::vector<std::pair<std::string, bool>>{{"A /", false}, {" B", true}}));
    for (pugi::xml_node run : c.child("is").children("r")) {  // both keep the cell's font
        EXPECT_FALSE(run.child("rPr").child("b").empty());
        EXPECT_STREQ(run.child("rPr").child("rFont").attribute("val").value(), "Arial");
        EXPECT_STREQ(run.child("rPr").child("sz").attribute("val").value(), "10");
    }

    libro_prueba::Partes partes = libro_prueba::LeerZip(ruta_);
    pugi::xml_document dibujo;
    dibujo.load_string(partes.at("xl/drawings/drawing1.xml").c_str(),
                       pugi::parse_default | pugi::parse_ws_pcdata_single);
    std::vector<std::pair<std::string, bool>> tramos;
    for (pugi::xml_node r : Forma(dibujo, "Abajo").child("xdr:txBody").child("a:p").children("a:r")) {
        tramos.push_back({r.child_value("a:t"), r.child("a:rPr").attribute("i").as_bool()});
        EXPECT_STREQ(r.child("a:rPr").child("a:latin").attribute("typeface").value(), "Arial");
    }
    EXPECT_EQ(tramos, (std::vector<std::pair<std::string, bool>>{{"A /", false}, {" B", true}}));

    EXPECT_THROW(Hoja("Hoja1").Range("NUMERO").SetCharactersStyle(1, 2, TextStyle::Bold), WorkbookError);
    EXPECT_THROW(Hoja("Hoja1").Range("TITULO").SetCharactersStyle(0, 2, TextStyle::Bold), WorkbookError);
}

TEST_F(Libro, CeldaEnteraSinNegritaDejaLasDemasComoEstaban) {
    platform::Worksheet& h = Hoja("Hoja1");
    h.Range("RICO").SetCharactersStyle(1, 6, TextStyle::Bold);  // "Normal" bold too, in the cell's font
    h.Range("RICO").SetFontBold(false);
    h.Range("TITULO").SetFontBold(false);

    pugi::xml_document& hoja = Guardada("xl/worksheets/sheet1.xml");
    for (pugi::xml_node run : Celda(hoja, "A6").child("is").children("r")) {
        EXPECT_TRUE(run.child("rPr").child("b").empty()) << run.child_value("t");
        EXPECT_FALSE(run.child("rPr").child("sz").empty());
    }
    pugi::xml_document estilos;
    estilos.load_string(partes_.at("xl/styles.xml").c_str());
    auto fuenteDe = [&](pugi::xml_node c) {
        const int xf = c.attribute("s").as_int();
        const int fuente =
            estilos.select_nodes("//cellXfs/xf")[static_cast<size_t>(xf)].node().attribute("fontId").as_int();
        return estilos.select_nodes("//fonts/font")[static_cast<size_t>(fuente)].node();
    };
    EXPECT_TRUE(fuenteDe(Celda(hoja, "B4")).child("b").empty());
    EXPECT_STREQ(fuenteDe(Celda(hoja, "B4")).child("name").attribute("val").value(), "Arial");
    EXPECT_FALSE(fuenteDe(Celda(hoja, "B7")).child("b").empty());  // same format before, still bold
    EXPECT_EQ(estilos.child("styleSheet").child("fonts").attribute("count").as_int(),
              std::distance(estilos.child("styleSheet").child("fonts").children("font").begin(),
                            estilos.child("styleSheet").child("fonts").children("font").end()));
}

TEST_F(Libro, RenombrarUnaHojaArrastraSusNombres) {
    Hoja("Hoja1").SetName(QStringLiteral("Acta"));
    EXPECT_EQ(Nombre("NOMELEC1"), "=Acta!$A$64");
    EXPECT_EQ(Nombre("_xlnm.Print_Area", 1), "=Acta!$A$1:$P$60");
    EXPECT_EQ(Nombre("DOBLE", 1), "=Acta!$B$2");
    EXPECT_EQ(Nombre("TRATAMIENTO"), "=Hoja2!$B$2");
    EXPECT_EQ(Hoja("acta").Range("TEXTO").Text(), "Junta de Sevilla");

    Hoja("Acta").SetName(QStringLiteral("Mi acta"));
    EXPECT_EQ(Nombre("NOMELEC1"), "='Mi acta'!$A$64");
    EXPECT_EQ(Hoja("Mi acta").Range("NOMELEC1").Row(), 64);

    for (const QString& mal : {QString(), QStringLiteral("a/b"), QStringLiteral("[x]"), QString(32, u'x'),
                               QStringLiteral("'q"), QStringLiteral("HOJA2")}) {
        EXPECT_THROW(Hoja("Mi acta").SetName(mal), WorkbookError) << mal.toStdString();
        EXPECT_EQ(libro_->Worksheets(1).Name(), "Mi acta");
    }
}

TEST_F(Libro, BorrarUnaHojaSeLlevaSoloSusNombres) {
    platform::Worksheet& hoja2 = Hoja("Hoja2");
    hoja2.Delete();
    std::vector<std::pair<std::string, int>> quedan;
    for (const platform::DefinedName& n : libro_->Names()) quedan.push_back({n.name.toStdString(), n.localSheet});
    const std::vector<std::pair<std::string, int>> esperados = {
        {"_xlnm.Print_Area", 1}, {"_NUM1", 0},  {"ABAJO", 0}, {"CREDENCIAL", 0}, {"DOBLE", 1},  {"LOCAL3", 2},
        {"NOMELEC1", 0},         {"NUMERO", 0}, {"RICO", 0},  {"TEXTO", 0},      {"TITULO", 0}, {"UNIDO", 0}};
    EXPECT_EQ(quedan, esperados);
    EXPECT_EQ(libro_->Count(), 2);
    EXPECT_EQ(libro_->Worksheets(2).Name(), "Hoja3");
    EXPECT_EQ(libro_->Worksheets(2).Range("LOCAL3").Row(), 2);
    EXPECT_THROW(hoja2.Name(), WorkbookError);
    EXPECT_THROW(Hoja("Hoja2"), WorkbookError);

    Guardada("xl/workbook.xml");
    EXPECT_EQ(partes_.count("xl/worksheets/sheet2.xml"), 0u);
    EXPECT_EQ(partes_.at("[Content_Types].xml").find("sheet2.xml"), std::string::npos);
    EXPECT_EQ(partes_.at("xl/_rels/workbook.xml.rels").find("sheet2.xml"), std::string::npos);
    EXPECT_NE(partes_.count("xl/drawings/drawing1.xml"), 0u);  // Hoja1's drawing stays

    Hoja("Hoja3").Delete();
    EXPECT_THROW(Hoja("Hoja1").Delete(), WorkbookError);  // the last sheet stays
}

TEST_F(Libro, CopiarFilasMueveTodoLoDeDebajo) {
    platform::Worksheet& h = Hoja("Hoja1");
    h.CopyRows(1, 37, 38);
    h.AddPageBreak(38);

    EXPECT_EQ(h.Range("ABAJO").Row(), 77);
    EXPECT_EQ(h.Cells(77, 1).Text(), "cuarenta");
    EXPECT_EQ(h.Cells(39, 2).Text(), "Junta de Sevilla");  // the copy of row 2
    EXPECT_EQ(h.Cells(2, 2).Text(), "Junta de Sevilla");
    EXPECT_EQ(h.Range("NOMELEC1").Row(), 101);
    EXPECT_EQ(Nombre("_xlnm.Print_Area", 1), "=Hoja1!$A$1:$P$97");  // the area grows
    EXPECT_EQ(h.Range("TEXTO").Row(), 2);                           // above the copy, in place
    EXPECT_EQ(h.PageBreaks(), (std::vector<int>{38, 82}));          // the old break moved with its row

    pugi::xml_document& hoja = Guardada("xl/worksheets/sheet1.xml");
    std::vector<std::string> unidas;
    for (pugi::xml_node m : hoja.child("worksheet").child("mergeCells").children("mergeCell"))
        unidas.push_back(m.attribute("ref").value());
    std::sort(unidas.begin(), unidas.end());
    EXPECT_EQ(unidas, (std::vector<std::string>{"A42:H42", "A5:H5", "A87:H87"}));
    EXPECT_EQ(hoja.child("worksheet").child("mergeCells").attribute("count").as_int(), 3);
    EXPECT_STREQ(hoja.select_node("//row[@r='77']").node().attribute("ht").value(), "30");

    pugi::xml_document dibujo;
    dibujo.load_string(partes_.at("xl/drawings/drawing1.xml").c_str());
    const pugi::xml_node abajo = Forma(dibujo, "Abajo").parent();
    EXPECT_EQ(abajo.child("xdr:from").child("xdr:row").text().as_int(), 49 + 37);
    EXPECT_EQ(abajo.child("xdr:to").child("xdr:row").text().as_int(), 51 + 37);
    const pugi::xml_node grupo = dibujo.select_node("//xdr:grpSp").node().parent();
    EXPECT_EQ(grupo.child("xdr:from").child("xdr:row").text().as_int(), 11);  // above row 38: stays

    EXPECT_THROW(h.CopyRows(5, 4, 10), WorkbookError);
    EXPECT_THROW(h.AddPageBreak(1), WorkbookError);
}

std::string HashLibxlsxwriter(const QString& carpeta, const char* clave) {
    const QByteArray ruta = (carpeta + "/oraculo.xlsx").toUtf8();
    lxw_workbook* wb = workbook_new(ruta.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    worksheet_protect(ws, clave, nullptr);
    workbook_close(wb);
    pugi::xml_document hoja;
    hoja.load_string(libro_prueba::LeerZip(QString::fromUtf8(ruta)).at("xl/worksheets/sheet1.xml").c_str());
    return hoja.child("worksheet").child("sheetProtection").attribute("password").value();
}

TEST_F(Libro, ProteccionConClaveYSusAtributos) {
    platform::Worksheet& h = Hoja("Hoja1");
    h.Protect(QStringLiteral("vespa"), {.allowFormattingCells = true});
    EXPECT_TRUE(h.ProtectContents());
    EXPECT_THROW(h.Unprotect(QStringLiteral("avispa")), WorkbookError);
    EXPECT_TRUE(h.ProtectContents());

    const pugi::xml_node p = Guardada("xl/worksheets/sheet1.xml").child("worksheet").child("sheetProtection");
    EXPECT_EQ(std::string(p.attribute("password").value()), HashLibxlsxwriter(dir_.path(), "vespa"));
    EXPECT_STREQ(p.attribute("sheet").value(), "1");
    EXPECT_STREQ(p.attribute("objects").value(), "1");
    EXPECT_STREQ(p.attribute("scenarios").value(), "1");
    EXPECT_STREQ(p.attribute("formatCells").value(), "0");
    EXPECT_TRUE(p.attribute("formatRows").empty());  // the rest as a plain protection leaves them

    h.Unprotect(QStringLiteral("vespa"));
    EXPECT_FALSE(h.ProtectContents());
    h.Unprotect(QStringLiteral("cualquiera"));  // an unprotected sheet stays as it is
}

TEST_F(Libro, ProteccionIteradaDeOtrosProgramas) {
    // Salted SHA-512, 100,000 rounds, of "vespa" (computed apart, with Python's hashlib).
    libro_prueba::Partes partes = libro_prueba::Fixture();
    std::string& hoja = partes["xl/worksheets/sheet2.xml"];
    hoja.insert(
        hoja.find("</sheetData>") + 12,
        R"(<sheetProtection algorithmName="SHA-512" hashValue="N0FLnz9UTCnf0L+9PzNQbpTyhRnhVq5xRcHjA/ddWlYchppY1CjXKGnBmSbOuDSYN/AupCJnb61hO0M93OiHnA==" saltValue="c2FsdHNhbHRzYWx0c2FsdA==" spinCount="100000" sheet="1" objects="1" scenarios="1"/>)");
    libro_prueba::EscribirZip(ruta_, partes);
    libro_ = Workbook::Open(ruta_);
    EXPECT_TRUE(Hoja("Hoja2").ProtectContents());
    EXPECT_THROW(Hoja("Hoja2").Unprotect(QStringLiteral("Vespa")), WorkbookError);
    Hoja("Hoja2").Unprotect(QStringLiteral("vespa"));
    EXPECT_FALSE(Hoja("Hoja2").ProtectContents());
}

TEST_F(Libro, GuardadoEnElOrdenDelEsquemaYLegibleFuera) {
    platform::Worksheet& h = Hoja("Hoja1");
    h.Protect(QStringLiteral("vespa"), {.allowFormattingCells = true});
    h.AddPageBreak(20);
    Hoja("Hoja2").Select();
    h.Select();
    h.SelectCell(1, 1);
    h.Shapes("Abajo").SetText(QStringLiteral("uno\ndos"));
    Hoja("Hoja2").AddTextBox(QStringLiteral("NUEVA"), {2, 2, 3, 4}, QStringLiteral("nueva"));
    Hoja("Hoja3").Protect(QString());

    const std::vector<std::string> esquema = {"sheetPr",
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
    Guardada("xl/workbook.xml");
    for (const char* parte : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml"}) {
        SCOPED_TRACE(parte);
        pugi::xml_document hoja;
        ASSERT_TRUE(hoja.load_string(libro_prueba::LeerZip(ruta_).at(parte).c_str()));
        size_t pos = 0;
        for (pugi::xml_node c : hoja.child("worksheet").children()) {
            const auto it = std::find(esquema.begin() + static_cast<long>(pos), esquema.end(), c.name());
            ASSERT_NE(it, esquema.end()) << c.name() << " fuera de su sitio";
            pos = static_cast<size_t>(it - esquema.begin());
        }
    }
    pugi::xml_document hoja1, libro;
    hoja1.load_string(partes_.at("xl/worksheets/sheet1.xml").c_str());
    libro.load_string(partes_.at("xl/workbook.xml").c_str());
    const pugi::xml_node vista = hoja1.child("worksheet").child("sheetViews").child("sheetView");
    EXPECT_STREQ(vista.attribute("tabSelected").value(), "1");
    EXPECT_STREQ(vista.child("selection").attribute("activeCell").value(), "A1");
    EXPECT_STREQ(vista.child("selection").attribute("sqref").value(), "A1");
    EXPECT_STREQ(libro.child("workbook").child("bookViews").child("workbookView").attribute("activeTab").value(), "0");

    // Python's zip reader and XML parser take every part.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import sys, zipfile, xml.etree.ElementTree as ET\n"
                                    "z = zipfile.ZipFile(sys.argv[1])\n"
                                    "assert z.testzip() is None\n"
                                    "for n in z.namelist():\n"
                                    "    ET.fromstring(z.read(n)) if n.endswith(('.xml', '.rels')) else None\n"),
                     ruta_});
    if (!p.waitForStarted()) GTEST_SKIP() << "sin python3";
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST_F(Libro, UnFalloAntesDeRenombrarDejaElFicheroComoEstaba) {
    const QByteArray antes = libro_prueba::LeerFichero(ruta_);
    Hoja("Hoja1").Range("TEXTO").SetValue(QStringLiteral("cambiado"));
    QString temporal;
    libro_->SetBeforeReplace([&](const QString& t) {
        temporal = t;
        throw std::runtime_error("disco lleno");
    });
    EXPECT_THROW(libro_->Save(), std::runtime_error);
    EXPECT_EQ(libro_prueba::LeerFichero(ruta_), antes);
    EXPECT_TRUE(QFileInfo(temporal).absolutePath() == QFileInfo(ruta_).absolutePath());
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("libro.xlsx")});

    libro_->SetBeforeReplace({});
    libro_->Save();
    EXPECT_EQ(Workbook::Open(ruta_)->Worksheets(1).Range("TEXTO").Text(), "cambiado");
}

TEST(LibroApertura, LoQueNoEsUnLibroFalla) {
    QTemporaryDir dir;
    const QString texto = dir.filePath(QStringLiteral("texto.xlsx"));
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hola");
    f.close();
    const QString sinLibro = dir.filePath(QStringLiteral("zip.xlsx"));
    libro_prueba::EscribirZip(sinLibro, {{"a.txt", "a"}});
    for (const QString& ruta : {dir.filePath(QStringLiteral("no.xlsx")), texto, sinLibro})
        EXPECT_THROW(Workbook::Open(ruta), WorkbookError) << ruta.toStdString();
}

}  // namespace
