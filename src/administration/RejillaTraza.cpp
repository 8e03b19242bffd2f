#include "administration/RejillaTraza.h"

#include "shell/servicios/Colores.h"
#include "shell/servicios/Twips.h"

#include <QFont>
#include <QHeaderView>

namespace {

constexpr int kColorImpar = 0xEEEEEE;
constexpr int kColorPar = 0xFFFFFF;

const char* const kCabeceras[] = {"Fecha", "Hora", "Traza"};

int ColorDeFila(int fila) { return fila % 2 == 1 ? kColorImpar : kColorPar; }

}  // namespace

int ModeloTraza::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloTraza::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : 3; }

QVariant ModeloTraza::data(const QModelIndex& i, int rol) const {
    if (!i.isValid()) return {};
    const FilaTraza& f = filas_[static_cast<size_t>(i.row())];
    switch (rol) {
        case Qt::DisplayRole: return i.column() == 0 ? f.fecha : i.column() == 1 ? f.hora : f.traza;
        case Qt::BackgroundRole: return ColorQt(ColorDeFila(i.row() + 1));
        case Qt::TextAlignmentRole: return i.column() < 2 ? QVariant(Qt::AlignHCenter | Qt::AlignTop) : QVariant();
        default: return {};
    }
}

QVariant ModeloTraza::headerData(int seccion, Qt::Orientation o, int rol) const {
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

void ModeloTraza::Reemplazar(std::vector<FilaTraza> filas) {
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
}

RejillaTraza::RejillaTraza(QWidget* padre) : QTableView(padre) {
    setModel(&modelo_);
    verticalHeader()->hide();
    // Every row one line high: the grid need not measure its lines.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
}

int RejillaTraza::Filas() const { return modelo_.rowCount() + 1; }

QString RejillaTraza::Texto(int fila, int columna) const {
    if (fila == 0) return modelo_.headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString();
    return modelo_.data(modelo_.index(fila - 1, columna), Qt::DisplayRole).toString();
}

int RejillaTraza::ColorFila(int fila) const { return ColorDeFila(fila); }

int RejillaTraza::FilaSeleccionada() const {
    const QModelIndexList filas = selectionModel()->selectedRows();
    return filas.isEmpty() ? 0 : filas.first().row() + 1;
}

void RejillaTraza::FijarAnchos(const std::array<int, 3>& twips) {
    anchos_ = twips;
    for (int c = 0; c < 3; ++c) setColumnWidth(c, Px(twips[static_cast<size_t>(c)]));
}

void RejillaTraza::Llenar(std::vector<FilaTraza> filas) {
    modelo_.Reemplazar(std::move(filas));
    for (int c = 0; c < 3; ++c) setColumnWidth(c, Px(anchos_[static_cast<size_t>(c)]));
}

void RejillaTraza::SeleccionarFila(int fila) {
    if (fila < 1 || fila >= Filas()) return;
    setCurrentIndex(modelo_.index(fila - 1, 0));
    selectRow(fila - 1);
}
