// The board identification: the first screen of the full mode on a database without a
// board. The user names the provincial or zone board of this workstation among those of
// JUNTASELECTORALES, the pair is checked against CIRCUNSCRIPCIONES, and after a
// confirmation the database object takes province, region and zone (in memory only)
// and the administration screen opens, from which the board's result files are loaded.
#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class frmIdentificacion : public QWidget {
    Q_OBJECT
public:
    explicit frmIdentificacion(QWidget* parent = nullptr);

    QLabel* cmdSalir;
    QLabel* cmdSalirActivo;
    QLabel* cmdSalirDesactivo;
    std::array<QLabel*, 2> lblIdioma{};
    QWidget* pctFondo;

    // Entry panel.
    QWidget* pctInicio;
    QLabel* lblParrafo;
    std::array<QLabel*, 3> lblLiteral{};
    std::array<QRadioButton*, 2> optTipoJunta{};
    QComboBox* cmbProvincias;
    QComboBox* cmbJuntasZona;
    QPushButton* cmdAceptar;
    std::array<QFrame*, 3> Line3{};

    // Confirmation panel.
    QWidget* pctAceptar;
    std::array<QLabel*, 5> lblAvisoAceptar{};
    QPushButton* cmdReaceptar;

    void cmbProvincias_Click();
    void optTipoJunta_Click(int i);
    void lblIdioma_Click(int i);
    void cmdAceptar_Click();
    void cmdReaceptar_Click();
    void cmdSalir_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void CargarTextos();
    void VisibilidadIdiomas();
    // Fills the list with the provincial boards (p = 0) or the zone boards of province p;
    // 0, or the number of the failure, which has been shown.
    int CargarJuntas(int p, QComboBox* lista);
    // The board type follows from the zone list of the chosen province.
    void AjustarTipoJunta();
    void MostrarFallo(int numero);

    bool bCargandoLista = false;
};
