// The regional totals screen: the totals of the whole region (province 99, all constituencies)
// for the election in hand, its common figures and the seats, votes and share of every
// candidature in the results screen's grid. Opened only by the province chooser's region
// entry; it only reads, the same in both modes. Its exit and its province button go back to
// the chooser without a question.
#pragma once

#include "shell/pantallas/Paneles.h"
#include "shell/pantallas/PantallaPrincipal.h"
#include "shell/pantallas/RejillaCandidaturas.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class frmTotalComunidad : public PantallaPrincipal, public RejillaCandidaturas {
    Q_OBJECT
public:
    explicit frmTotalComunidad(QWidget* parent = nullptr);

    QWidget* pctFondo;
    QPushButton* cmdSelProv;
    QPushButton* cmdImprimirTot;

    // --- Common data --------------------------------------------------------------
    QWidget* pctComunes;
    QLabel* etiDatosGlobales;
    std::vector<QLabel*> lblDatosComunes;        // 0 to 7
    std::vector<QLineEdit*> txtDatosComunes;     // 0 to 7
    std::vector<QLineEdit*> txtDatosComunesPct;  // 0 to 7
    std::vector<QLabel*> lblDatosComunesPct;     // 0 to 7, the "%" signs

    // --- State ----------------------------------------------------------------------
    // The election shown, taken from nTipEleSel at load.
    int nTipEle = 0;
    bool bEleccionAutonomica = false;
    bool bRefrescando = false;
    std::vector<DatoComun> aDatosComunes;

    // Fills the whole screen; the level is always 3, a totals row.
    void RefrescarNivel(int nNivel);
    void PonerTextosIdioma(int nNivel);
    void MostrarCabecerasRejilla(int nNivel);
    void DibujarRejilla(int nNivel);
    void VScroll1_Change();
    // Back to the province chooser (the exit picture does the same).
    void cmdSelProv_Click();
    // The region's totals sheet.
    void cmdImprimirTot_Click();

protected:
    void AplicarTextosIdioma() override { PonerTextosIdioma(3); }
    void FijarOcupado(bool b) override { bRefrescando = b; }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Disenar();
    void DisenarComunes();
    void DisenarRejilla();
    void Cargar();
    void DefinirDatosComunes();
    void CargarDatosComunes();
    void MostrarDatosComunes();
    void CargarCandidaturas();

    bool bHayDatosComunes = false;
};
