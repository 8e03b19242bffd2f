// The quotient screen: the quotients that hold the seats of a constituency (or municipality),
// highest first, then those tied with the last seat in red. From it the list prints, the table
// by candidature opens and, while a tie stands, the tie screen.
#pragma once

#include "results/PantallaCocientes.h"

#include <QString>

#include <vector>

class QPushButton;
class QScrollBar;

class frmCoeficientes : public PantallaCocientes {
    Q_OBJECT
public:
    explicit frmCoeficientes(QWidget* parent = nullptr);

    struct FilaCociente {
        int nOrden = 0;
        QString sSiglas;
        QString sNombre;
        int nDivisor = 0;
        double nValor = 0;
        bool bSeleccionado = false;
    };

    QWidget* pctGrid;
    QLabel* QOrden;
    QLabel* QSiglas;
    QLabel* QPartido;
    QLabel* QDivisor;
    QLabel* QCocientes;
    QScrollBar* VScroll1;
    QWidget* pctFijo;
    QWidget* pctMovil;
    // Control arrays: element 0 is the hidden template.
    std::vector<QLabel*> VOrden;
    std::vector<QLabel*> VSiglas;
    std::vector<QLabel*> VPartido;
    std::vector<QLabel*> VDivisor;
    std::vector<QLabel*> VCociente;
    std::vector<QWidget*> lnFila;
    QLabel* lblTxtEmpate;
    QPushButton* cmdImprimir;
    QPushButton* cmdPartidos;
    QPushButton* cmdDeshacerEmpate;
    QPushButton* cmdVolver;

    std::vector<FilaCociente> aCocientes;
    int nPrimeraFila = 0;

    void cmdImprimir_Click();
    void cmdPartidos_Click();
    void cmdDeshacerEmpate_Click();
    void cmdVolver_Click() { close(); }
    void VScroll1_Change();

protected:
    void PonerTextosIdioma() override;
    void CargarPantalla() override;

private:
    bool CargarCocientes();
    void DibujarCocientes();
};
