// The results screen: the working screen of an election. This first form shows the
// board and the working selection it takes over from the globals.
#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

class frmEscAutonomicas : public QWidget {
    Q_OBJECT
public:
    explicit frmEscAutonomicas(QWidget* parent = nullptr);

    QLabel* lblNombreJunta;
    QLabel* lblTipoDatos;
    QLabel* lblEleccion;
    QLabel* lblCircunscripcion;
    QListWidget* lstMunicipios;
    QListWidget* lstMesas;
};
