// The reports screen, tab "Informes". This first form carries the main screens' frame and the
// board header; the reports and exports are still to come.
#pragma once

#include "shell/pantallas/PantallaPrincipal.h"

class QLabel;

class frmInfAutonomicas : public PantallaPrincipal {
    Q_OBJECT
public:
    explicit frmInfAutonomicas(QWidget* parent = nullptr);

    QLabel* lblNombreJunta;
    QWidget* pctTipoDatos;
    QLabel* lblTipoDatos;
    QWidget* pctFondo;
};
