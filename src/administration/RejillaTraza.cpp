/*
 * Shows a trace as a read-only table: LineasTraza packs the lines' text, ModeloTraza serves it to
 * Qt, and RejillaTraza is the view. RejillaTraza numbers rows from 1 with the header as row 0,
 * while the model's rows start at 0. Its methods therefore add or subtract one when crossing over.
 * Column widths are kept in twips in anchos_ and applied again whenever the lines are replaced.
 */
#include "administration/RejillaTraza.h"

#include "shell/servicios/Colores.h"
#include "shell/servicios/Twips.h"

#include <QFont>
#include <QHeaderView>

#include <algorithm>

namespace {

constexpr int kColorImpar = 0xEEEEEE;
constexpr int kColorPar = 0xFFFFFF;

const char* const kCabeceras[] = {"Fecha", "Hora", "Traza"};

// Rows are counted with the header as 0, so the first line (row 1) is grey and the second white.
int ColorDeFila(int fila) { return fila % 2 == 1 ? kColorImpar : kColorPar; }

}  // namespace

void LineasTraza::Anadir(QStringView fecha, QStringView hora, QStringView traza) {
    const qsizetype largo = fecha.size() + hora.size() + traza.size();
    // Blocks stay under the size the allocator maps apart, so that each is not a mapping of its own.
    constexpr qsizetype kBloque = 32000;
    // A new block is started whenever the last one's spare capacity cannot take the whole line, so
    // a line never spans two blocks. With 10 characters free and a 20-character line, the line
    // begins a fresh block.
    if (bloques_.empty() || bloques_.back().capacity() - bloques_.back().size() < largo) {
        bloques_.emplace_back();
        // A line longer than kBloque gets a block sized to it: a 50000-character line reserves
        // 50000.
        bloques_.back().reserve(std::max(kBloque, largo));
    }
    QString& b = bloques_.back();
    // The entry records the block index, the offset where the line starts and the three column
    // lengths, which Texto uses to cut the columns back out.
    lineas_.push_back(
        {static_cast<qint32>(bloques_.size() - 1),
         static_cast<qint32>(b.size()),
         {static_cast<qint32>(fecha.size()), static_cast<qint32>(hora.size()), static_cast<qint32>(traza.size())}});
    b.append(fecha);
    b.append(hora);
    b.append(traza);
}

QString LineasTraza::Texto(qsizetype linea, int columna) const {
    const Linea& l = lineas_[static_cast<size_t>(linea)];
    qsizetype inicio = l.inicio;
    // A column starts after the lengths of those before it: with a date of 10 and an hour of 8
    // characters, column 2 begins 18 past inicio.
    for (int c = 0; c < columna; ++c) inicio += l.largo[static_cast<size_t>(c)];
    return QString(bloques_[static_cast<size_t>(l.bloque)].constData() + inicio, l.largo[static_cast<size_t>(columna)]);
}

int ModeloTraza::rowCount(const QModelIndex& padre) const {
    // A flat table: child indexes have no rows.
    return padre.isValid() ? 0 : static_cast<int>(lineas_.size());
}

int ModeloTraza::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : 3; }

QVariant ModeloTraza::data(const QModelIndex& i, int rol) const {
    if (!i.isValid()) return {};
    switch (rol) {
        case Qt::DisplayRole: return lineas_.Texto(i.row(), i.column());
        // The model's row 0 is the viewer's row 1, hence the +1 before choosing the colour.
        case Qt::BackgroundRole: return ColorQt(ColorDeFila(i.row() + 1));
        // Date and hour are centred; the trace column keeps the view's default alignment.
        case Qt::TextAlignmentRole: return i.column() < 2 ? QVariant(Qt::AlignHCenter | Qt::AlignTop) : QVariant();
        default: return {};
    }
}

QVariant ModeloTraza::headerData(int seccion, Qt::Orientation o, int rol) const {
    // Vertical headers and sections outside 0..2 go to the base class.
    if (o != Qt::Horizontal || seccion < 0 || seccion > 2) return QAbstractTableModel::headerData(seccion, o, rol);
    switch (rol) {
        case Qt::DisplayRole: return QString::fromLatin1(kCabeceras[seccion]);
        case Qt::FontRole: {
            QFont f(QStringLiteral("Arial"));
            f.setPointSizeF(8.25);
            f.setBold(true);
            return f;
        }
        case Qt::TextAlignmentRole: return QVariant(Qt::AlignHCenter | Qt::AlignTop);
        default: return {};
    }
}

void ModeloTraza::Reemplazar(LineasTraza lineas) {
    // The reset brackets the swap so that views drop every index into the old lines.
    beginResetModel();
    lineas_ = std::move(lineas);
    endResetModel();
}

RejillaTraza::RejillaTraza(QWidget* padre) : QTableView(padre) {
    setModel(&modelo_);
    verticalHeader()->hide();
    // Every row one line high: the grid need not measure its lines.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed height of one text line plus 4 pixels, the same for every row.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
}

// The model's line count plus the header row, so an empty trace gives 1.
int RejillaTraza::Filas() const { return modelo_.rowCount() + 1; }

QString RejillaTraza::Texto(int fila, int columna) const {
    // Row 0 reads the header text; any other row reads model row fila - 1.
    if (fila == 0) return modelo_.headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString();
    return modelo_.data(modelo_.index(fila - 1, columna), Qt::DisplayRole).toString();
}

int RejillaTraza::ColorFila(int fila) const { return ColorDeFila(fila); }

int RejillaTraza::FilaSeleccionada() const {
    const QModelIndexList filas = selectionModel()->selectedRows();
    // The view's row number plus one; 0 when nothing is selected, the same number as the header.
    return filas.isEmpty() ? 0 : filas.first().row() + 1;
}

void RejillaTraza::FijarAnchos(const std::array<int, 3>& twips) {
    // The twips are kept so that Llenar can apply the widths again after a reset.
    anchos_ = twips;
    for (int c = 0; c < 3; ++c) setColumnWidth(c, Px(twips[static_cast<size_t>(c)]));
}

void RejillaTraza::Llenar(LineasTraza lineas) {
    modelo_.Reemplazar(std::move(lineas));
    // After the model reset, the stored widths are applied again through Px.
    for (int c = 0; c < 3; ++c) setColumnWidth(c, Px(anchos_[static_cast<size_t>(c)]));
}

void RejillaTraza::SeleccionarFila(int fila) {
    // Row 0 (the header) and rows past the last line are ignored.
    if (fila < 1 || fila >= Filas()) return;
    setCurrentIndex(modelo_.index(fila - 1, 0));
    selectRow(fila - 1);
}
