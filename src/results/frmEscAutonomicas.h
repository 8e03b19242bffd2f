// The results screen: the working screen of an election. This form shows the board, the
// working selection it takes over from the globals, the municipalities and polling
// stations of the constituency, and the figures and candidature votes of the selection.
#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QTableWidget;

class frmEscAutonomicas : public QWidget {
    Q_OBJECT
public:
    explicit frmEscAutonomicas(QWidget* parent = nullptr);

    QLabel* lblNombreJunta;
    QLabel* lblTipoDatos;
    QLabel* lblEleccion;
    QLabel* lblCircunscripcion;
    QListWidget* lstMunicipios;  // row 0: the constituency's total (code 0)
    QListWidget* lstMesas;       // row 0: the municipality's total, then "district-section-letter"
    QTableWidget* grdComunes;    // census, voters, blank and null votes of the selection
    QTableWidget* grdCandidaturas;

    // The level shown: 0 polling station, 1 municipality, 2 constituency or province.
    int Nivel() const;

private:
    void CargarMunicipios();
    void CargarMesas();
    void MostrarSeleccion();
};
