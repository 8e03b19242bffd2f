// The administration screen of the full mode. This first form shows the board and its
// restore functions, which stay available in every state; the tabs to the other main
// screens are enabled only when the database holds the board of this workstation.
#pragma once

#include "shell/pantallas/PantallaPrincipal.h"

class QLabel;
class QPushButton;

class frmAdministracion : public PantallaPrincipal {
    Q_OBJECT
public:
    explicit frmAdministracion(QWidget* parent = nullptr);

    QLabel* lblNombreJunta;
    QWidget* pctTipoDatos;
    QLabel* lblTipoDatos;
    QWidget* pctFondo;
    QWidget* Shape1;
    QLabel* lblTitulo;
    QWidget* pctDatos;
    QLabel* lblBBDD;
    QWidget* pctRecuperar;
    QLabel* lblTitRecuperar;
    QLabel* lblRecuperarDesdeHost;
    QPushButton* cmdRecuperarDesdeHost;
    QLabel* lblRecuperar;
    QPushButton* cmdRecuperar;
    // The progress line of a direct transfer; hidden until a transfer shows it.
    QLabel* lblIntentarConexion;

    // The database holds board rows.
    bool bDatosCargados = false;

    // True disables what depends on the board's data; False enables it when the database
    // holds the board of this workstation (the settings file's province).
    void EstablecerEstadoOpciones(bool bDeshabilitar);
    void CargarTextos();
    void PintarPaneles();

protected:
    void AplicarTextosIdioma() override { CargarTextos(); }
};
