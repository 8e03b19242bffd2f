// The board-records screen, tab "Actas". This first form carries the main screens' frame and
// the board header; the records themselves are still to come.
#pragma once

#include "shell/pantallas/PantallaPrincipal.h"

class QLabel;

class frmActas : public PantallaPrincipal {
    Q_OBJECT
public:
    explicit frmActas(QWidget* parent = nullptr);

    QLabel* lblNombreJunta;
    QWidget* pctTipoDatos;
    QLabel* lblTipoDatos;
    QWidget* pctFondo;
};
