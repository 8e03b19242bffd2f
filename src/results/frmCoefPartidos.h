// The quotient table by candidature: one row per candidature in the allocation and one column
// per divisor, the quotients that won a seat in bold on the legend's colours; each row ends
// with its first quotient that did not win.
#pragma once

#include "results/PantallaCocientes.h"

#include <QString>

#include <vector>

class QPushButton;
class QScrollBar;

class frmCoefPartidos : public PantallaCocientes {
    Q_OBJECT
public:
    explicit frmCoefPartidos(QWidget* parent = nullptr);

    struct PartidoCocientes {
        int nCodPar = 0;
        QString sSiglas;
        int nCanPar = 0;
        std::vector<double> aValores;  // divisors 1 to c
    };

    QWidget* pctGrid;
    QLabel* QSiglas;
    std::vector<QLabel*> QCocientes;  // divisor heads; 0 the hidden template
    QScrollBar* VScroll1;
    QScrollBar* HScroll1;
    QWidget* pctFijo;
    QWidget* pctSiglas;
    QWidget* pctCocientes;
    std::vector<QLabel*> VSiglas;
    std::vector<QWidget*> lnFilaSiglas;
    std::vector<QWidget*> lnFilaCocientes;
    // Cells numbered through the table, row after row; 0 the hidden template.
    std::vector<QLabel*> VCociente;
    QWidget* pctElegido;
    QLabel* lblElegido;
    QPushButton* cmdImprimir;
    QPushButton* cmdVolver;

    int nCargosAElegir = 0;
    std::vector<PartidoCocientes> aPartidos;
    int nColumnas = 0;
    int nPrimeraFila = 0;
    int nPrimeraColumna = 0;

    void cmdImprimir_Click();
    void cmdVolver_Click() { close(); }
    void VScroll1_Change();
    void HScroll1_Change();

protected:
    void PonerTextosIdioma() override;
    void CargarPantalla() override;

private:
    void CargarCocientesPartidos();
    void DibujarCocientesPartidos();
};
