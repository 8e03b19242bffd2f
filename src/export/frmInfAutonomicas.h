// The reports screen, tab "Informes": the user picks a report kind and its options, ticks the
// municipalities and the order of the candidatures, and prints. The control reports (kinds 0
// to 3) and the date filter exist only in the full mode. The form is split over
// frmInfAutonomicas.cpp (design, load, texts), frmInfAutonomicas_opciones.cpp (kinds, options,
// list, choosers), frmInfAutonomicas_impresion.cpp (printing) and frmInfAutonomicas_exportacion.cpp
// (the export and its delivery).
#pragma once

#include "shell/pantallas/LineaEleccion.h"
#include "shell/pantallas/PantallaPrincipal.h"
#include "shell/servicios/Globales.h"

#include <QString>

#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTimeEdit;

class frmInfAutonomicas : public PantallaPrincipal, public LineaEleccion {
    Q_OBJECT
public:
    explicit frmInfAutonomicas(QWidget* parent = nullptr);

    // --- Header -----------------------------------------------------------------------
    QWidget* pctFondo;
    QLabel* lblTitulo;
    QLabel* etiProvincia;
    QLabel* lblProvincia;

    // --- Report kinds and their options -----------------------------------------------
    QWidget* pctInforme;
    QWidget* pctInfControl;
    QLabel* lblTipoInforme;
    std::vector<QRadioButton*> optTipo;  // 0 to 5
    QWidget* pctInfResultados;
    QLabel* lblResultados;
    QCheckBox* chkEspacios;
    QCheckBox* chkInfMesas;
    QCheckBox* chkUnoPagina;
    QWidget* Frame2;
    QCheckBox* chkInfFecha;
    QLabel* lblDesde;
    QLabel* lblHasta;
    std::vector<QDateEdit*> DTPickerFecha;  // 1 and 2; element 0 is null
    std::vector<QTimeEdit*> DTPickerHora;   // 1 and 2; element 0 is null
    QWidget* frame1;
    std::vector<QRadioButton*> optInfMunicipios;  // 0 one a page, 1 several a page

    // --- Municipalities -----------------------------------------------------------------
    QWidget* pctSeleccion;
    QLabel* lblSeleccion;
    QWidget* picAmbito;
    QLineEdit* txtMunicipio;
    QListWidget* lstMunicipios;  // checkable; item data: CODMUN
    QPushButton* cmdSelTodos;
    QPushButton* cmdInvertir;
    QWidget* pctOrdenMunicipios;
    QLabel* lblCabecOrden;
    QRadioButton* optOrdenNombre;
    QRadioButton* optOrdenCodigo;
    QLabel* lblSeleccionados;
    QLabel* lblIni;
    QLabel* lblDe;
    QLabel* lblFin;
    QPushButton* cmdImprimir;
    QPushButton* cmdExportar;

    // --- Orientation of the listings and order of the candidatures ----------------------
    QWidget* pctFondoFormaInforme;
    QWidget* pctFormaInforme;
    QLabel* lblFormaInforme;
    std::vector<QRadioButton*> optFormaInforme;  // 0 portrait, 1 landscape
    QWidget* pctOrdenDatos;
    QLabel* lblOrdenDatos;
    std::vector<QRadioButton*> optOrdenDatos;  // 0 by votes, 1 presentation order

    // --- State --------------------------------------------------------------------------
    int nTipEleInf = 0;
    bool bCargando = false;
    // The ticked municipalities in list order: codes and list texts.
    Lista1<int> aMunicipios;
    Lista1<QString> aNombres;

    // The selected kind, 0 to 5; -1 when none.
    int TipoSeleccionado() const;

    // --- Events (frmInfAutonomicas_opciones.cpp) ----------------------------------------
    void optTipo_Click(int i);
    void chkUnoPagina_Click();
    void chkInfFecha_Click();
    void optInfMunicipios_Click(int i);
    void optOrdenDatos_Click(int i);
    void optOrdenNombre_Click();
    void optOrdenCodigo_Click();
    void cmdSelTodos_Click();
    void cmdInvertir_Click();
    void txtMunicipio_Change();
    void cmdEleccion_Click();
    void cmdCircunscripcion_Click();
    void CargarMunicipios(int nTipEle, int nDisEle);
    void ContarSeleccionados();

    // --- Printing (frmInfAutonomicas_impresion.cpp) -------------------------------------
    void cmdImprimir_Click();

    // --- Export (frmInfAutonomicas_exportacion.cpp) -------------------------------------
    void cmdExportar_Click();

    // --- Texts (frmInfAutonomicas.cpp) --------------------------------------------------
    void PonerTextosIdioma();

protected:
    void AplicarTextosIdioma() override { PonerTextosIdioma(); }
    void FijarOcupado(bool b) override { bCargando = b; }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Disenar();
    void DisenarCabecera();
    void DisenarTipos();
    void DisenarSeleccion();
    void DisenarFormaYOrden();
    void Conectar();
    void Cargar();
    void Decorar();

    // The enabled states and colours that follow the kind and the options.
    void HabilitarOpciones();
    void MostrarOrientacion(int nArriba);
    void MarcarOrdenDatos(int i, bool bHabilitar);
    void MarcarOrdenMunicipios(int nOrden);
    void OrdenMunicipios_Click(int nOrden);
    void QuitarMesaGuardada();
    bool TeclaEnBusqueda(QEvent* e);
    void lstMunicipios_ItemCheck(QListWidgetItem* item);
    // The exported workbook recorded on the first recorder, asked again after every failed
    // recording; false when there is none or the user gives up.
    bool EntregarEnCD();

    bool bRellenando = false;
};
