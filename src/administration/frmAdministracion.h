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

    // --- Restore of the result files (frmAdministracion_restaurar.cpp) ---------------
    // From a folder or a CD chosen by the user, loaded as it is.
    void cmdRecuperar_Click();
    // From the board's folder on the central server: the files of the data folder go to the
    // backup folder first, and a fresh set follows there after the load.
    void cmdRecuperarDesdeHost_Click();

protected:
    void AplicarTextosIdioma() override { CargarTextos(); }
};
