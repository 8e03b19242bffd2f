// The regional totals screen: a top-level screen without tab bar, opened by the province
// chooser's region entry. It works on province 99, the region's totals; its exit and its
// province button go back to the province chooser. This first form shows the title and
// the data kind of the election in hand.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class frmTotalComunidad : public QWidget {
    Q_OBJECT
public:
    explicit frmTotalComunidad(QWidget* parent = nullptr);

    QLabel* lblNombreJunta;
    QWidget* pctTipoDatos;
    QLabel* lblTipoDatos;
    QLabel* cmdSalir;
    QLabel* cmdSalirActivo;
    QLabel* cmdSalirDesactivo;
    QWidget* pctFondo;
    QPushButton* cmdSelProv;

    // The election shown, taken from nTipEleSel at load.
    int nTipEle = 0;
    bool bEleccionAutonomica = false;

    void RefrescarNivel(int nNivel);
    void PonerTextosIdioma(int nNivel);
    // Back to the province chooser (the exit picture does the same).
    void cmdSelProv_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};
