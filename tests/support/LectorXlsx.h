// Reads a saved .xlsx workbook back for the tests, with libzip and pugixml alone: sheet
// names, the active sheet, each cell's kind, value, formula and style, column widths,
// frozen panes and the selection.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

struct CeldaXlsx {
    bool existe = false;
    QString tipo;     // "n" number, "s" shared text, "str" formula text, "inlineStr", "b", "e"
    QString valor;    // the stored value (the text itself for texts)
    QString formula;  // with its leading "="; empty when none
    int estilo = 0;
};

struct EstiloXlsx {
    QString fuente;
    double tamano = 0;
    bool negrita = false;
    QString horizontal, vertical;  // alignment; empty when general
    bool ajuste = false;
    QString formato;  // number format code ("General", "#,##0")
    QString relleno;  // solid fill as "RRGGBB"; empty when none
};

class LibroXlsx {
public:
    // Throws std::runtime_error for a file that is not a readable workbook.
    explicit LibroXlsx(const QString& ruta);

    QStringList Hojas() const { return nombres_; }
    int HojaActiva() const { return activa_; }  // 1-based

    CeldaXlsx Celda(int hoja, const QString& ref) const;
    // The cell's style; for a cell never written, its column's.
    EstiloXlsx Estilo(int hoja, const QString& ref) const;
    EstiloXlsx EstiloNumero(int indice) const;
    // The numeric value of a cell (0 when empty or not a number).
    double Numero(int hoja, const QString& ref) const;
    // Rows in use and the last column used in a row ("" when the row has no cell).
    int UltimaFila(int hoja) const;
    QString UltimaColumna(int hoja, int fila) const;

    // The top-left cell of the scrolling pane when panes are frozen; empty otherwise.
    QString PanelCongelado(int hoja) const;
    QString CeldaActiva(int hoja) const;
    // The width and style of column c (1-based) as the column records give them; -1 width when none.
    double AnchoColumna(int hoja, int columna) const;
    int EstiloColumna(int hoja, int columna) const;

private:
    struct Columna {
        int min, max;
        double ancho;
        int estilo;
    };
    struct Hoja {
        std::map<QString, CeldaXlsx> celdas;
        int ultimaFila = 0;
        std::map<int, QString> ultimaColumna;
        QString panel, activa;
        std::vector<Columna> columnas;
    };
    const Hoja& H(int hoja) const;

    QStringList nombres_;
    int activa_ = 1;
    std::vector<Hoja> hojas_;
    std::vector<EstiloXlsx> estilos_;
};
