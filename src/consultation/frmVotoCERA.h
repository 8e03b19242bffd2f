// The votes-from-abroad screen, tab "Voto CERA": for one constituency of ELECTORES, one row per
// country with its votes, census, share of the census, requested votes and share of those. A
// constituency chooser in the header (shown only with several), a grid of 22 rows in view moved
// by a scroll bar, and the printed list. It only reads; the same in both modes.
#pragma once

#include "consultation/ListadoVotoCERA.h"
#include "shell/pantallas/PantallaPrincipal.h"

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QToolButton;

class frmVotoCERA : public PantallaPrincipal {
    Q_OBJECT
public:
    explicit frmVotoCERA(QWidget* parent = nullptr);

    QWidget* pctFondo;

    // --- Constituency chooser -------------------------------------------------------
    QLabel* lblCircunscripcion;
    QToolButton* cmdCircunscripciones;
    // One entry per constituency; its data (Qt::UserRole) is CODCIR as ELECTORES holds it.
    QListWidget* cmbCircunscripcion;
    QWidget* lnSup;
    QWidget* lnInf;

    // --- Grid -------------------------------------------------------------------------
    QWidget* pctGrid;
    QLabel* lbTitulo;
    QLabel* QPartido;
    QLabel* QVotos;
    QLabel* QCenso;
    QLabel* QPctje;
    QLabel* QVotoSolicitado;
    QLabel* QPcVS;
    QWidget* pctFijo;
    QWidget* pctMovil;
    QScrollBar* VScroll1;
    // Control arrays: element 0 is the hidden template, 1 to n the rows.
    std::vector<QWidget*> PLine;
    std::vector<QLabel*> VPartido;
    std::vector<QLabel*> VVotos;
    std::vector<QLabel*> VCenso;
    std::vector<QLabel*> VPctje;
    std::vector<QLabel*> VVotoSolicitado;
    std::vector<QLabel*> VPcVS;
    std::vector<QWidget*> lnFila;

    QPushButton* cmdImprimir;

    // --- State ------------------------------------------------------------------------
    std::vector<votocera::DatosPais> aPaises;  // aPaises[i - 1] is row i
    QString sCodCircunscripcion;
    int nFilasVisibles = 0;
    int nPrimeraFila = 1;
    bool bCargando = false;
    bool bPulsandoFlecha = false;

    void CargarCircunscripciones();
    // The rows of the selected constituency; the order code is kept for the heading clicks, the
    // rows always come by country.
    void CargarVotantesPorPais(const QString& sOrden);
    void DibujarRejilla();
    void PonerTextosIdioma();
    void ImprimirListado();

    void cmdCircunscripciones_Click();
    void cmbCircunscripcion_Click(int nEntrada);
    void cmbCircunscripcion_LostFocus();
    void VScroll1_Change();
    // A click on the heading QPartido ("P") or QVotos ("V").
    void Cabecera_Click(const QString& sOrden);
    // Whether the arrow button points up (the list is open).
    bool FlechaArriba() const { return bFlechaArriba_; }

protected:
    void AplicarTextosIdioma() override { PonerTextosIdioma(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Disenar();
    void DisenarRejilla();
    void Cargar();
    void PonerFlecha(bool bArriba);
    void CerrarLista();

    bool bFlechaArriba_ = false;
};
