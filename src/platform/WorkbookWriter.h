// New spreadsheet workbooks (.xlsx) over libxlsxwriter: sheets, cells with their styles,
// formulas with the value they compute, column widths, frozen panes, the selection and the
// active sheet. Nothing reaches the disk until Save, which writes a temporary file beside
// the destination and renames it over the destination only when it is whole. Rows and
// columns count from 1. Every failure throws WorkbookWriterError.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform {

class WorkbookWriterError : public std::runtime_error {
public:
    explicit WorkbookWriterError(const QString& descripcion);
    const QString& descripcion() const { return descripcion_; }

private:
    QString descripcion_;
};

struct CellStyle {
    QString font = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool centred = false;  // across and down
    bool wrap = false;
    QString numberFormat;  // empty: the general format
    long fill = -1;        // solid fill as 0xRRGGBB; -1 none

    auto Clave() const { return std::tie(font, size, bold, centred, wrap, numberFormat, fill); }
    bool operator<(const CellStyle& o) const { return Clave() < o.Clave(); }
};

class WorkbookWriter {
public:
    // A workbook to be saved as ruta. Throws when its folder cannot hold a new file.
    explicit WorkbookWriter(const QString& ruta);
    ~WorkbookWriter();  // unsaved: nothing is left on the disk
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Appends a sheet; its 1-based position. A name the file format refuses fails.
    int AddSheet(const QString& nombre);

    // The same style asked twice is the same format in the file.
    void WriteText(int hoja, int fila, int columna, const QString& texto, const CellStyle& estilo);
    void WriteNumber(int hoja, int fila, int columna, double numero, const CellStyle& estilo);
    // formula with its leading "="; valor is what a reader that does not recalculate shows.
    void WriteFormula(int hoja, int fila, int columna, const QString& formula, double valor, const CellStyle& estilo);
    void WriteBlank(int hoja, int fila, int columna, const CellStyle& estilo);
    // Width in characters and the style of the empty cells of columns first..last.
    void SetColumns(int hoja, int first, int last, double ancho, const CellStyle& estilo);
    // Rows above `filas` and columns left of `columnas` stay in view.
    void FreezePanes(int hoja, int filas, int columnas);
    void SelectCell(int hoja, int fila, int columna);
    // The sheet shown when the workbook opens.
    void Activate(int hoja);

    // Writes the workbook; the destination is replaced only by a whole file. The writer is
    // spent afterwards, whether it succeeded or not.
    void Save();
    // Test seam: called with the finished temporary file just before the rename; what it
    // throws ends the save, and the temporary file is removed.
    void SetBeforeReplace(std::function<void(const QString&)> gancho);

private:
    lxw_worksheet* Hoja(int hoja) const;
    lxw_format* Formato(const CellStyle& estilo);
    void Comprobar(int error, const char* operacion) const;

    QString ruta_, temporal_;
    lxw_workbook* libro_ = nullptr;
    std::vector<lxw_worksheet*> hojas_;
    std::map<CellStyle, lxw_format*> formatos_;
    std::function<void(const QString&)> antesDeReemplazar_;
};

}  // namespace platform
