// The consultation screen: finds the polling stations of the current election and
// constituency that meet a set of criteria (name, district, section and letter patterns, two
// candidatures, eleven numbered conditions) and lists them in a grid of fifteen lines and
// seven value columns; a double-click on a line opens the results screen on that station.
// The criteria survive a change of tab in the shell's globals. Split over
// frmConAutonomicas*.cpp: design, criteria and load; the query and its grid; the captions.
#pragma once

#include "database/ConsultaMesas.h"
#include "shell/pantallas/LineaEleccion.h"
#include "shell/pantallas/PantallaPrincipal.h"

#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

class frmConAutonomicas : public PantallaPrincipal, public LineaEleccion {
    Q_OBJECT
public:
    explicit frmConAutonomicas(QWidget* parent = nullptr);
    ~frmConAutonomicas() override;

    // --- Header -------------------------------------------------------------------
    QLabel* etiProvincia;
    QLabel* lblProvincia;
    QWidget* pctFondo;

    // --- Criteria -------------------------------------------------------------------
    QWidget* pctMunicipios;
    QLabel* lblSelMunicipios;
    QLineEdit* txtMunicipio;
    QWidget* pctMesas;
    QLabel* lblSelMesa;
    QLabel* lblDistrito;
    QLabel* lblSeccion;
    QLabel* lblMesa;
    QLineEdit* txtDistrito;
    QLineEdit* txtSeccion;
    QLineEdit* txtMesa;
    QWidget* pctPartidos;
    QLabel* lblPVotosSI;
    QLabel* lblPVotosNO;
    QComboBox* cmbSiglasP1;  // item data: CODPAR; entry 0 is the blank one
    QComboBox* cmbSiglasP2;
    QWidget* pctComunes;
    // Indexed by condition, 0 to 10; lblDatosComunes 0 and 1 stay null (lblPVotosSI/NO).
    std::vector<QLabel*> lblDatosComunes;
    std::vector<QComboBox*> cmbOperador;
    std::vector<QLineEdit*> txtDatosComunes;
    std::vector<QCheckBox*> chkVerValor;
    QPushButton* cmdLimpiarCampos;
    QPushButton* cmdVerConsulta;
    QLabel* lblRegistros;
    QLabel* lblMensaje;

    // --- Result grid ----------------------------------------------------------------
    QWidget* pctGrid;
    QLabel* QMunicipio;
    QLabel* QDistrito;
    QLabel* QSeccion;
    QLabel* QMesa;
    std::vector<QLabel*> QAdicional;  // 0 the template, 1 to 7 at most the value headings
    QWidget* lnCab1;
    QWidget* pctFijo;
    QWidget* pctDatosMesa;
    QWidget* pctAdicional;
    QScrollBar* VScroll1;
    QScrollBar* HScroll1;
    // Control arrays: element 0 is the hidden template, i the result row i.
    std::vector<QLabel*> VOrden;
    std::vector<QWidget*> pctfila;
    std::vector<QLabel*> VMunicipio;
    std::vector<QLabel*> VDistrito;
    std::vector<QLabel*> VSeccion;
    std::vector<QLabel*> VMesa;
    std::vector<QWidget*> lnFila;
    std::vector<QWidget*> pctFilaAdicional;  // null for a row built without value columns
    std::vector<QWidget*> lnFilaAdicional;
    // Value labels across the rows: row i column j is (i - 1) x n + j.
    std::vector<QLabel*> VAdicional;

    // --- State ----------------------------------------------------------------------
    int nColumnasAdicionales = 0;
    int nTipEleListas = 0;
    consulta::Resultado oResultado;  // the last run; its rows are the grid's rows 1 to r
    std::vector<QString> aNombresColumnas;
    int nRegistrosConsulta = 0;
    bool bSinRegistros = false;  // the last run succeeded and found nothing (message 303)
    int nColumnasConsulta = 0;
    bool bHayAdicionales = false;
    int nFilaResaltada = 0;
    int nPrimeraFila = 0;
    int nPrimeraColumna = 0;
    bool bConstruyendo = false;

    // --- Criteria (frmConAutonomicas.cpp) -------------------------------------------
    void CargarListas();
    void GuardarCriterios();
    void RecuperarCriterios();
    void LimpiarCampos();
    void BorrarCriterios();
    void cmdEleccion_Click();
    void cmdCircunscripcion_Click();
    void cmdVerConsulta_Click();
    void cmdLimpiarCampos_Click();
    void chkVerValor_Click(int k);

    // --- Query and grid (frmConAutonomicas_consulta.cpp) ----------------------------
    void RefrescarConsulta();
    // The criteria as the controls hold them.
    consulta::Criterios GenerarCriterios() const;
    void MostrarCabecerasFijas();
    void EjecutarConsulta();
    void DibujarRejilla();
    void ResaltarFila(int fila);
    void VScroll1_Change();
    void HScroll1_Change();
    // Keeps row i as the working polling station and opens the results screen on it.
    void AbrirMesa(int fila);

    // --- Captions (frmConAutonomicas_textos.cpp) ------------------------------------
    void PonerTextosIdioma();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void AplicarTextosIdioma() override { PonerTextosIdioma(); }
    void FijarOcupado(bool b) override { bConstruyendo = b; }

private:
    void Disenar();
    void DisenarCabecera();
    void DisenarCriterios();
    void DisenarCondicion(QWidget* panel, int k, int x, int y);
    void DisenarRejilla();
    void Cargar();
    void DestruirRejilla();
    // Moves the focus as Up (bArriba) or Down does from the field; false when it is none of the ring.
    bool MoverFoco(QObject* o, bool bArriba);
    void Deshabilitar(bool bDeshabilitar);
    int FilaDe(QObject* o) const;
    bool bGuardado = false;
    int nFilaDobleClic = 0;  // the row of a double-click whose button is still down
};
