/*
 * Writes a new workbook through libxlsxwriter into a temporary file beside the destination, then
 * puts it in the destination's place. The constructor creates the temporary file and the workbook.
 * AddSheet hands out 1-based sheet numbers, which every Write and Set call passes back through
 * Hoja, and rows and columns are also given 1-based. Each distinct CellStyle becomes one cached
 * lxw_format. Save closes the workbook, runs the optional hook on the finished temporary file and
 * replaces the destination; after that, AddSheet, Hoja and Save throw "closed".
 */
#include "platform/WorkbookWriter.h"

#include "platform/Ficheros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>

namespace platform {

// Keeps the original QString alongside the UTF-8 text that what() returns.
WorkbookWriterError::WorkbookWriterError(const QString& descripcion)
    : std::runtime_error(descripcion.toStdString()), descripcion_(descripcion) {}

namespace {

// The returned array is a temporary, so each char pointer taken from it is used within the same
// full expression.
QByteArray U8(const QString& s) { return s.toUtf8(); }

// The callers count rows and columns from 1, and libxlsxwriter counts from 0: row 1 becomes 0 and
// column 3 becomes 2.
lxw_row_t Fila(int fila) { return static_cast<lxw_row_t>(fila - 1); }
lxw_col_t Columna(int columna) { return static_cast<lxw_col_t>(columna - 1); }

}  // namespace

WorkbookWriter::WorkbookWriter(const QString& ruta) : ruta_(ruta) {
    const QFileInfo destino(ruta);
    int numero = 0;
    // On failure CrearTemporal leaves an empty path and an errno value in numero, which goes into
    // the message.
    temporal_ = CrearTemporal(ruta, &numero);
    if (temporal_.isEmpty())
        throw WorkbookWriterError(
            QStringLiteral("No se puede crear un fichero en %1: %2")
                .arg(QDir::toNativeSeparators(destino.absolutePath()), QString::fromLocal8Bit(std::strerror(numero))));
    // The sheets' work files go beside the workbook, not into a small /tmp.
    const QByteArray carpeta = QFile::encodeName(destino.absolutePath());
    // Zero-initialised, so tmpdir is the only option that differs from libxlsxwriter's defaults.
    lxw_workbook_options opciones{};
    opciones.tmpdir = const_cast<char*>(carpeta.constData());
    libro_ = workbook_new_opt(QFile::encodeName(temporal_).constData(), &opciones);
    // The temporary file is removed here, because a constructor that throws never reaches the
    // destructor.
    if (!libro_) {
        QFile::remove(temporal_);
        throw WorkbookWriterError(QStringLiteral("No hay memoria para un libro nuevo."));
    }
}

// A workbook that was never saved is freed without being written. The temporary file is removed
// unless Save has cleared its path after the replacement.
WorkbookWriter::~WorkbookWriter() {
    if (libro_) lxw_workbook_free(libro_);
    if (!temporal_.isEmpty()) QFile::remove(temporal_);
}

// Turns a libxlsxwriter error code into an exception that names the operation, as in
// "worksheet_write_string: " followed by the library's message.
void WorkbookWriter::Comprobar(int error, const char* operacion) const {
    if (error != LXW_NO_ERROR)
        throw WorkbookWriterError(QStringLiteral("%1: %2").arg(
            QLatin1String(operacion), QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error)))));
}

// The name is checked first, so a bad name is reported with libxlsxwriter's reason. The returned
// number is the sheet count after adding, so the first sheet is 1, matching what Hoja expects.
int WorkbookWriter::AddSheet(const QString& nombre) {
    if (!libro_) throw WorkbookWriterError(QStringLiteral("El libro ya está cerrado."));
    const QByteArray n = U8(nombre);
    const lxw_error e = workbook_validate_sheet_name(libro_, n.constData());
    if (e != LXW_NO_ERROR)
        throw WorkbookWriterError(
            QStringLiteral("Nombre de hoja no válido \"%1\": %2").arg(nombre, QString::fromUtf8(lxw_strerror(e))));
    lxw_worksheet* h = workbook_add_worksheet(libro_, n.constData());
    if (!h) throw WorkbookWriterError(QStringLiteral("No se puede añadir la hoja \"%1\".").arg(nombre));
    hojas_.push_back(h);
    return static_cast<int>(hojas_.size());
}

// Valid numbers run from 1 to the number of sheets added. Any number throws once Save has closed
// the workbook.
lxw_worksheet* WorkbookWriter::Hoja(int hoja) const {
    if (!libro_ || hoja < 1 || hoja > static_cast<int>(hojas_.size()))
        throw WorkbookWriterError(QStringLiteral("La hoja %1 no existe.").arg(hoja));
    return hojas_[static_cast<size_t>(hoja - 1)];
}

// Equal styles share one lxw_format, which belongs to the workbook, so the cache never frees it.
// "centred" sets both horizontal and vertical centring, and a negative fill means no background at
// all.
lxw_format* WorkbookWriter::Formato(const CellStyle& estilo) {
    if (auto i = formatos_.find(estilo); i != formatos_.end()) return i->second;
    lxw_format* f = workbook_add_format(libro_);
    if (!f) throw WorkbookWriterError(QStringLiteral("No hay memoria para un formato."));
    format_set_font_name(f, U8(estilo.font).constData());
    format_set_font_size(f, estilo.size);
    if (estilo.bold) format_set_bold(f);
    if (estilo.centred) {
        format_set_align(f, LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    }
    if (estilo.wrap) format_set_text_wrap(f);
    if (!estilo.numberFormat.isEmpty()) format_set_num_format(f, U8(estilo.numberFormat).constData());
    if (estilo.fill >= 0) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, static_cast<lxw_color_t>(estilo.fill));
    }
    formatos_.emplace(estilo, f);
    return f;
}

void WorkbookWriter::WriteText(int hoja, int fila, int columna, const QString& texto, const CellStyle& estilo) {
    lxw_worksheet* h = Hoja(hoja);
    // An empty text would be no cell at all; the style still belongs to it.
    if (texto.isEmpty()) {
        WriteBlank(hoja, fila, columna, estilo);
        return;
    }
    Comprobar(worksheet_write_string(h, Fila(fila), Columna(columna), U8(texto).constData(), Formato(estilo)),
              "worksheet_write_string");
}

// WriteNumber, WriteFormula and WriteBlank use the same 1-based sheet, row and column checks and
// conversions as WriteText.
void WorkbookWriter::WriteNumber(int hoja, int fila, int columna, double numero, const CellStyle& estilo) {
    Comprobar(worksheet_write_number(Hoja(hoja), Fila(fila), Columna(columna), numero, Formato(estilo)),
              "worksheet_write_number");
}

// valor is stored as the formula's cached result, so a reader can show a value without
// recalculating.
void WorkbookWriter::WriteFormula(int hoja, int fila, int columna, const QString& formula, double valor,
                                  const CellStyle& estilo) {
    Comprobar(worksheet_write_formula_num(Hoja(hoja), Fila(fila), Columna(columna), U8(formula).constData(),
                                          Formato(estilo), valor),
              "worksheet_write_formula_num");
}

void WorkbookWriter::WriteBlank(int hoja, int fila, int columna, const CellStyle& estilo) {
    Comprobar(worksheet_write_blank(Hoja(hoja), Fila(fila), Columna(columna), Formato(estilo)),
              "worksheet_write_blank");
}

// first and last are 1-based and inclusive. The style becomes the default format of those columns.
void WorkbookWriter::SetColumns(int hoja, int first, int last, double ancho, const CellStyle& estilo) {
    Comprobar(worksheet_set_column(Hoja(hoja), Columna(first), Columna(last), ancho, Formato(estilo)),
              "worksheet_set_column");
}

// The counts are passed without conversion: libxlsxwriter takes the first unfrozen row and column
// counted from 0, which equals the number frozen. (1, 0) freezes the top row.
void WorkbookWriter::FreezePanes(int hoja, int filas, int columnas) {
    worksheet_freeze_panes(Hoja(hoja), static_cast<lxw_row_t>(filas), static_cast<lxw_col_t>(columnas));
}

// Selects a single cell: both corners of the range are that cell.
void WorkbookWriter::SelectCell(int hoja, int fila, int columna) {
    worksheet_set_selection(Hoja(hoja), Fila(fila), Columna(columna), Fila(fila), Columna(columna));
}

void WorkbookWriter::Activate(int hoja) { worksheet_activate(Hoja(hoja)); }

// The hook receives the path of the finished temporary file, before it replaces the destination.
void WorkbookWriter::SetBeforeReplace(std::function<void(const QString&)> gancho) {
    antesDeReemplazar_ = std::move(gancho);
}

void WorkbookWriter::Save() {
    if (!libro_) throw WorkbookWriterError(QStringLiteral("El libro ya está cerrado."));
    lxw_workbook* libro = libro_;
    libro_ = nullptr;  // closed or freed by the close, whatever it returns
    // Cleared first, so a code reported afterwards comes from the close and not from an earlier
    // call.
    errno = 0;
    const lxw_error e = workbook_close(libro);
    if (e != LXW_NO_ERROR) {
        QString motivo = QString::fromUtf8(lxw_strerror(e));
        if (errno != 0) motivo += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        throw WorkbookWriterError(
            QStringLiteral("No se puede escribir %1: %2").arg(QDir::toNativeSeparators(ruta_), motivo));
    }
    // If the hook throws, the temporary path is still set, and the destructor removes the file.
    if (antesDeReemplazar_) antesDeReemplazar_(temporal_);
    // A workbook to hand on, not a private work file.
    QFile::setPermissions(temporal_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QString error;
    // On failure the destination is left to ReemplazarFichero's own handling, and the temporary
    // file is removed later by the destructor.
    if (!ReemplazarFichero(temporal_, ruta_, &error))
        throw WorkbookWriterError(
            QStringLiteral("No se puede escribir %1: %2").arg(QDir::toNativeSeparators(ruta_), error));
    // Cleared so that the destructor does not try to remove a file that now stands as the
    // destination.
    temporal_.clear();
}

}  // namespace platform
