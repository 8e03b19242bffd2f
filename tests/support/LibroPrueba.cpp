/*
 * Builds a small three-sheet workbook in memory as a map from part name to XML text, and moves
 * such maps in and out of zip files. Fixture gives the parts. EscribirZip packs any parts map into
 * a new archive at a path, and LeerZip unpacks an archive back into the same kind of map.
 * LeerFichero returns a file's raw bytes. A test can thus write the fixture, let the code under
 * test change it, and read the parts again to compare.
 */
#include "support/LibroPrueba.h"

#include <QFile>

#include <zip.h>

#include <stdexcept>

namespace libro_prueba {

namespace {

// Declares the content type of each part written, including the three sheets, the styles, the
// shared strings and the drawing. The rels and xml extensions are covered by Default entries.
const char* kContentTypes = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet3.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/></Types>)";

// The package-level relationship that leads a reader to xl/workbook.xml.
const char* kRels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

// Three sheets, with Hoja1 active (activeTab 0), and defined names of several shapes. There is a
// print area of Hoja1 A1:P60, plus single cells, and UNIDO covers A5:H5 to match a merged block.
// DOBLE is defined twice: globally at Hoja2!A1 and locally to the first sheet at Hoja1!B2. PROPIA2
// is local to the second sheet yet points into Hoja1, LOCAL3 is local to the third, and NOMELEC1
// sits at A64, below any written row.
const char* kWorkbook = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><bookViews><workbookView activeTab="0"/></bookViews><sheets><sheet name="Hoja1" sheetId="1" r:id="rId1"/><sheet name="Hoja2" sheetId="2" r:id="rId2"/><sheet name="Hoja3" sheetId="3" r:id="rId3"/></sheets><definedNames><definedName name="_xlnm.Print_Area" localSheetId="0">Hoja1!$A$1:$P$60</definedName><definedName name="_NUM1">Hoja1!$A$10</definedName><definedName name="ABAJO">Hoja1!$A$40</definedName><definedName name="CREDENCIAL">Hoja3!$A$1</definedName><definedName name="DOBLE">Hoja2!$A$1</definedName><definedName name="DOBLE" localSheetId="0">Hoja1!$B$2</definedName><definedName name="LOCAL3" localSheetId="2">Hoja3!$B$2</definedName><definedName name="NOMELEC1">Hoja1!$A$64</definedName><definedName name="NUMERO">Hoja1!$C$3</definedName><definedName name="PROPIA2" localSheetId="1">Hoja1!$A$2</definedName><definedName name="RICO">Hoja1!$A$6</definedName><definedName name="TEXTO">Hoja1!$B$2</definedName><definedName name="TITULO">Hoja1!$B$4</definedName><definedName name="TRATAMIENTO">Hoja2!$B$2</definedName><definedName name="UNIDO">Hoja1!$A$5:$H$5</definedName></definedNames><calcPr calcId="0"/></workbook>)";

// rId1 to rId3 lead to the sheets in order, and rId4 and rId5 to the styles and shared strings.
// LectorXlsx finds each sheet through this list.
const char* kWorkbookRels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet3.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

// Formats: 0 plain Calibri 11; 1 grouped number; 2 bold Arial 10.
const char* kStyles = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="#,##0"/></numFmts><fonts count="2"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font><font><b/><sz val="10"/><name val="Arial"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/><xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";

// Index 0 is "Junta de Sevilla" and 1 is "A / B". Index 2 is a rich string of two runs: "Normal "
// with its trailing blank preserved, then a bold "Negrita".
const char* kSharedStrings = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3"><si><t>Junta de Sevilla</t></si><si><t>A / B</t></si><si><r><t xml:space="preserve">Normal </t></r><r><rPr><b/><sz val="11"/><rFont val="Calibri"/></rPr><t>Negrita</t></r></si></sst>)";

// Hoja1 cells: B2 holds shared text 0, C3 the number 1234567 in grouped format 1, and B4 shared
// text 1 in bold format 2. A5 is inline text over the merged A5:H5, A6 the rich shared text, B7
// bold inline text, and A10 inline text. A40 sits in a row of custom height 30, and A50 over the
// merged A50:H50. The sheet also has a selection at D7 with no pane, a manual row break after row
// 44, and the drawing linked through rId1.
const char* kSheet1 = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><dimension ref="A2:H50"/><sheetViews><sheetView tabSelected="1" workbookViewId="0"><selection activeCell="D7" sqref="D7"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight="15"/><sheetData><row r="2"><c r="B2" t="s"><v>0</v></c></row><row r="3"><c r="C3" s="1"><v>1234567</v></c></row><row r="4"><c r="B4" s="2" t="s"><v>1</v></c></row><row r="5"><c r="A5" t="inlineStr"><is><t>Unido</t></is></c></row><row r="6"><c r="A6" t="s"><v>2</v></c></row><row r="7"><c r="B7" s="2" t="inlineStr"><is><t>otro</t></is></c></row><row r="10"><c r="A10" t="inlineStr"><is><t>diez</t></is></c></row><row r="40" ht="30" customHeight="1"><c r="A40" t="inlineStr"><is><t>cuarenta</t></is></c></row><row r="50"><c r="A50" t="inlineStr"><is><t>cincuenta</t></is></c></row></sheetData><mergeCells count="2"><mergeCell ref="A5:H5"/><mergeCell ref="A50:H50"/></mergeCells><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/><rowBreaks count="1" manualBreakCount="1"><brk id="44" max="16383" man="1"/></rowBreaks><drawing r:id="rId1"/></worksheet>)";

// Links the drawing to sheet 1; the target is relative to the worksheets folder.
const char* kSheet1Rels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing" Target="../drawings/drawing1.xml"/></Relationships>)";

// Hoja2 holds A1 and B2; B2 has a non-ASCII character, stored as UTF-8 in this literal.
const char* kSheet2 = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>Hoja dos</t></is></c></row><row r="2"><c r="B2" t="inlineStr"><is><t>D./Dª</t></is></c></row></sheetData></worksheet>)";

// Hoja3 has no sheetViews and a single cell, A1.
const char* kSheet3 = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>tres</t></is></c></row></sheetData></worksheet>)";

// A group "Firma" of "Rotulo" and "PRESIDENTE" over rows 12 to 15, and "Abajo" over rows 50 to 51.
const char* kDrawing = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>11</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>6</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>15</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id="2" name="Firma"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr><a:xfrm><a:off x="609600" y="2095500"/><a:ext cx="3048000" cy="762000"/><a:chOff x="609600" y="2095500"/><a:chExt cx="3048000" cy="762000"/></a:xfrm></xdr:grpSpPr><xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id="3" name="Rotulo"/><xdr:cNvSpPr txBox="1"/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x="609600" y="2095500"/><a:ext cx="3048000" cy="381000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr><xdr:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="es-ES" sz="800"/><a:t>El Presidente</a:t></a:r></a:p></xdr:txBody></xdr:sp><xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id="4" name="PRESIDENTE"/><xdr:cNvSpPr txBox="1"/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x="609600" y="2476500"/><a:ext cx="3048000" cy="381000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr><xdr:txBody><a:bodyPr/><a:lstStyle/><a:p><a:pPr algn="ctr"/><a:r><a:rPr lang="es-ES" sz="1200" b="1"><a:latin typeface="Verdana"/></a:rPr><a:t xml:space="preserve">Nombre </a:t></a:r><a:r><a:rPr lang="es-ES" sz="900"/><a:t>antiguo</a:t></a:r></a:p><a:p><a:r><a:rPr lang="es-ES" sz="900"/><a:t>segunda</a:t></a:r></a:p></xdr:txBody></xdr:sp></xdr:grpSp><xdr:clientData/></xdr:twoCellAnchor><xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>49</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>51</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id="5" name="Abajo"/><xdr:cNvSpPr txBox="1"/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x="0" y="9525000"/><a:ext cx="2438400" cy="381000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr><xdr:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="es-ES" sz="1000"><a:latin typeface="Arial"/></a:rPr><a:t>A / B</a:t></a:r></a:p></xdr:txBody></xdr:sp><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>)";

}  // namespace

// Part names are archive paths. A test can replace or add entries in the returned map before
// writing it.
Partes Fixture() {
    return {{"[Content_Types].xml", kContentTypes},
            {"_rels/.rels", kRels},
            {"xl/workbook.xml", kWorkbook},
            {"xl/_rels/workbook.xml.rels", kWorkbookRels},
            {"xl/styles.xml", kStyles},
            {"xl/sharedStrings.xml", kSharedStrings},
            {"xl/worksheets/sheet1.xml", kSheet1},
            {"xl/worksheets/_rels/sheet1.xml.rels", kSheet1Rels},
            {"xl/worksheets/sheet2.xml", kSheet2},
            {"xl/worksheets/sheet3.xml", kSheet3},
            {"xl/drawings/drawing1.xml", kDrawing}};
}

// ZIP_TRUNCATE empties any existing file at the path. zip_source_buffer gets 0 for freeing, so
// libzip reads the map's strings without owning them. Those strings must live until zip_close,
// where the data is actually written, and the caller's partes does live for the whole call.
void EscribirZip(const QString& ruta, const Partes& partes) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) throw std::runtime_error("zip_open");
    for (const auto& [nombre, datos] : partes) {
        zip_source_t* s = zip_source_buffer(zip, datos.data(), datos.size(), 0);
        if (!s || zip_file_add(zip, nombre.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error("zip_file_add");
    }
    // Write errors show up here, since libzip writes the archive only on close.
    if (zip_close(zip) != 0) throw std::runtime_error("zip_close");
}

// Reads each entry whole into a string of its stored uncompressed size, keyed by its name.
Partes LeerZip(const QString& ruta) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &error);
    if (!zip) throw std::runtime_error("zip_open");
    Partes partes;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        std::string datos(st.size, '\0');
        zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, datos.data(), st.size);
        zip_fclose(f);
        partes[st.name] = datos;
    }
    // The archive is opened read-only, so the handle is released with zip_discard, which writes
    // nothing.
    zip_discard(zip);
    return partes;
}

// An unreadable or missing file gives an empty array, not an error.
QByteArray LeerFichero(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace libro_prueba
