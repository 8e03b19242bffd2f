// Spreadsheet workbooks (.xlsx) filled in place: sheets, defined names, cells, text
// shapes in drawings, row copies, page breaks, protection, and a save that replaces
// the file only when the new one is complete. Every failing operation throws
// WorkbookError; the workbook is left as it was before that operation.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {

class WorkbookError : public std::runtime_error {
public:
    // numero: the system's errno when the file system failed, 0 otherwise.
    explicit WorkbookError(const QString& descripcion, int numero = 0);
    const QString& descripcion() const { return descripcion_; }
    int numero() const { return numero_; }

private:
    QString descripcion_;
    int numero_;
};

class Workbook;
class Worksheet;
struct WorkbookData;

enum class TextStyle { Italic, Bold };

// One cell of a sheet: the cell given by row and column, by address, or by a defined
// name (an area, merged or not, stands for its top-left cell).
class Cell {
public:
    int Row() const { return fila_; }
    int Column() const { return columna_; }
    // A text (QString), a number (double), a truth value (bool), or null when empty.
    QVariant Value() const;
    // The value as the cell shows it (numbers in the Spanish way through its format).
    QString Text() const;
    void SetValue(const QString& texto);
    void SetValue(double numero);
    // Characters start (from 1) to start + length - 1 of a text take the style; the
    // rest of the text keeps its own, and every run keeps the cell's font.
    void SetCharactersStyle(int start, int length, TextStyle estilo);
    // Bold on or off for the whole cell, its runs included.
    void SetFontBold(bool negrita);

private:
    friend class Worksheet;
    Cell(Worksheet* hoja, int fila, int columna) : hoja_(hoja), fila_(fila), columna_(columna) {}
    Worksheet* hoja_;
    int fila_, columna_;
};

// A text shape (text box or any shape with a text frame) of a sheet's drawing, found
// by name at the top level or inside a group.
class Shape {
public:
    const QString& Name() const { return nombre_; }
    // Paragraphs are joined by a line feed.
    QString Text() const;
    // Replaces the whole text; a line feed starts a new paragraph. The first run's
    // font and the first paragraph's settings are kept for all of it.
    void SetText(const QString& texto);
    void SetCharactersStyle(int start, int length, TextStyle estilo);

private:
    friend class Worksheet;
    Shape(Worksheet* hoja, const QString& nombre) : hoja_(hoja), nombre_(nombre) {}
    Worksheet* hoja_;
    QString nombre_;
};

// What a protected sheet keeps locked. The defaults are those of a plain Protect.
struct SheetProtection {
    bool drawingObjects = true;
    bool contents = true;
    bool scenarios = true;
    bool allowFormattingCells = false;
};

// A rectangle of whole cells (1-based, inclusive) on which a new shape is laid.
struct CellBox {
    int firstRow = 1, firstColumn = 1, lastRow = 1, lastColumn = 1;
};

struct TextBoxFormat {
    QString font = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool centered = false;
    bool border = false;
};

class Worksheet {
public:
    Worksheet(const Worksheet&) = delete;
    Worksheet& operator=(const Worksheet&) = delete;
    ~Worksheet();

    QString Name() const;
    // 1-based position in the workbook.
    int Index() const;
    // Renames the sheet; every defined name and formula that refers to it follows.
    void SetName(const QString& nombre);
    // Removes the sheet with the names that belong to it or refer to it. The object
    // stays valid only to fail: any later operation on it throws.
    void Delete();

    // A cell address ("B7", "$B$7"), or a defined name: the sheet's own first, then the
    // workbook's. A name that stands for another sheet's cells fails. A name that reads as
    // an address ("NUM1", "DIA1") is stored with a leading underscore, as the file format
    // requires, and found under either spelling.
    Cell Range(const QString& nombre);
    Cell Cells(int fila, int columna);
    Shape Shapes(const QString& nombre);
    // Every shape name of the drawing, groups and their members included.
    QStringList ShapeNames() const;

    void Protect(const QString& password, const SheetProtection& opciones = {});
    // A wrong password fails; an unprotected sheet is left as it is.
    void Unprotect(const QString& password);
    bool ProtectContents() const;

    // Makes this the active sheet of the workbook.
    void Select();
    // Makes the cell the sheet's selection and active cell.
    void SelectCell(int fila, int columna);

    // Copies rows first..last and inserts the copy at row destino: everything from
    // destino down (cells, merges, names, shape anchors, page breaks, print area) moves
    // down by the number of rows copied. Formulas are not rewritten.
    void CopyRows(int first, int last, int destino);
    // A manual page break above the row.
    void AddPageBreak(int fila);
    // Rows above which a manual page break stands, in order.
    std::vector<int> PageBreaks() const;

    // Lays a new text box over the cells; it anchors to them.
    Shape AddTextBox(const QString& nombre, const CellBox& caja, const QString& texto,
                     const TextBoxFormat& formato = {});
    // Puts top-level shapes into a new group of that name.
    void GroupShapes(const QString& nombreGrupo, const QStringList& nombres);

private:
    friend class Workbook;
    friend class Cell;
    friend class Shape;
    friend struct WorkbookData;
    Worksheet(WorkbookData* libro, const QString& rid);
    WorkbookData* libro_;
    QString rid_;  // relationship id of the sheet in the workbook part; empty once deleted
};

struct DefinedName {
    QString name;
    int localSheet = 0;  // 1-based sheet position of a sheet-local name; 0 for the workbook's
    QString refersTo;    // with a leading "="
};

class Workbook {
public:
    static std::unique_ptr<Workbook> Open(const QString& ruta);
    // A new workbook destino read from ruta (a template): it bears destino's name, and Save
    // writes destino, with ruta's permissions made writable; ruta stays as it is.
    static std::unique_ptr<Workbook> Open(const QString& ruta, const QString& destino);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // File name without folder, and the full path.
    QString Name() const;
    QString FullName() const;

    int Count() const;
    Worksheet& Worksheets(int indice);  // 1-based
    Worksheet& Worksheets(const QString& nombre);

    // Adds a workbook name, or gives an existing one the new reference ("=Hoja1!$A$64");
    // stored as Worksheet::Range finds it.
    void AddName(const QString& nombre, const QString& refersTo);
    std::vector<DefinedName> Names() const;

    // Writes the workbook whole to a temporary file beside its file (every write and the sync
    // checked) and renames it over the file; a failure leaves the file as it was and throws
    // WorkbookError with the system's text and errno.
    void Save();
    // Test seam: called with the finished temporary file just before the rename; what it
    // throws ends the save, the temporary file is removed and the workbook's file is kept.
    void SetBeforeReplace(std::function<void(const QString&)> gancho);

private:
    Workbook();
    std::unique_ptr<WorkbookData> d_;
};

}  // namespace platform
