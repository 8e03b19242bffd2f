// The trace viewer: the trace log in a grid, whole or for one day, newest line first; printed,
// exported to a text file and read in either language. Modal over the administration screen;
// every opening, print and export is itself written to the trace.
#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class RejillaTraza;

class frmVerTraza : public QDialog {
    Q_OBJECT
public:
    explicit frmVerTraza(QWidget* parent = nullptr);

    QLabel* lblNombreJunta;
    std::vector<QLabel*> lblIdioma;  // 0 "Castellano", 1 the co-official language
    QLabel* lblTitulo;
    RejillaTraza* fGridMesas;
    QGroupBox* frmFiltrar;
    QCheckBox* chkFiltrar;
    // The day, "dd-mm-yyyy"; changed only by the spinner.
    QLineEdit* txtFecha;
    // Its value is the day of the month: the down arrow moves a day forward, the up arrow back.
    QScrollBar* vsScrollFecha;
    QPushButton* cmdExportar;
    QPushButton* cmdImprimir;
    QPushButton* cmdVolver;

    // Fills the grid from the trace with the current filter; a failure leaves it hidden.
    void RellenaGrid();
    void PonerTextosIdioma();

    void chkFiltrar_Click();
    void vsScrollFecha_Change();
    void lblIdioma_Click(int i);
    void cmdImprimir_Click();
    void cmdExportar_Click();
    void cmdVolver_Click() { close(); }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Activar();
    void MostrarIdiomas();

    bool bPrimeraActivacion = true;
};
