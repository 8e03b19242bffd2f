// The grid of the trace viewer: a header row ("Fecha", "Hora", "Traza") over any number of
// trace lines, their rows on alternating colours. Rows are counted as the viewer counts them:
// row 0 is the header, the first line is row 1.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringView>
#include <QTableView>

#include <array>
#include <vector>

// Trace lines kept one after another in blocks of text: a long trace is a few hundred
// allocations, never moved once written, not three texts of its own per line.
class LineasTraza {
public:
    void Anadir(QStringView fecha, QStringView hora, QStringView traza);
    qsizetype size() const { return static_cast<qsizetype>(lineas_.size()); }
    QString Texto(qsizetype linea, int columna) const;

private:
    struct Linea {
        qint32 bloque, inicio;
        std::array<qint32, 3> largo;
    };
    std::vector<QString> bloques_;
    std::vector<Linea> lineas_;
};

class ModeloTraza : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

    void Reemplazar(LineasTraza lineas);

private:
    LineasTraza lineas_;
};

class RejillaTraza : public QTableView {
    Q_OBJECT
public:
    explicit RejillaTraza(QWidget* padre = nullptr);

    // Rows with the header row.
    int Filas() const;
    QString Texto(int fila, int columna) const;
    // Back colour (0x00BBGGRR) of a line's row.
    int ColorFila(int fila) const;
    // The selected line's row; 0 when none is selected.
    int FilaSeleccionada() const;
    int AnchoColumnaTwips(int columna) const { return anchos_.at(static_cast<size_t>(columna)); }

    void FijarAnchos(const std::array<int, 3>& twips);
    // The lines replace the grid's; none selected.
    void Llenar(LineasTraza lineas);
    void SeleccionarFila(int fila);

private:
    ModeloTraza modelo_;
    std::array<int, 3> anchos_{};
};
