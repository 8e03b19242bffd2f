// The results screen: the working screen of an election. It shows one of four levels
// (0 a polling station, 1 a municipality, 2 a constituency, 3 all constituencies of the
// province) with the common figures and state of the level and its candidature grid, and
// lets the user choose what is shown through the lists, key fields, steps and choosers.
// At a polling station it is also the entry form of its figures and observations.
// The form is split by theme over frmEscAutonomicas_*.cpp; its frame (tabs, language, exit,
// minimise) is the main screens' one.
#pragma once

#include "results/DatosResultados.h"
#include "results/ImpresionMesa.h"
#include "shell/pantallas/LineaEleccion.h"
#include "shell/pantallas/PantallaPrincipal.h"
#include "shell/pantallas/RejillaCandidaturas.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class frmEscAutonomicas : public PantallaPrincipal, public RejillaCandidaturas, public LineaEleccion {
    Q_OBJECT
public:
    explicit frmEscAutonomicas(QWidget* parent = nullptr);
    ~frmEscAutonomicas() override;

    // --- Header -------------------------------------------------------------------
    QLabel* etiProvincia;  // captioned by level, but the screen shows no name beside it, so it stays hidden

    QWidget* pctFondo;
    QPushButton* cmdSelProv;

    // --- Municipalities and polling stations --------------------------------------
    QWidget* pctMunicipios;
    QLabel* etiSelMunicipio;
    QLineEdit* txtMunicipio;
    QListWidget* lstMunicipios;  // item data: CODMUN, 0 for the total entry
    QWidget* pctOrdenMunicipios;
    QLabel* lblCabecOrden;
    QRadioButton* optOrdenNombre;
    QRadioButton* optOrdenCodigo;

    QWidget* pctMesas;
    QLabel* etiSelMesa;
    QLabel* lblDistrito;
    QLabel* lblSeccion;
    QLabel* lblMesa;
    QLineEdit* txtDistrito;
    QLineEdit* txtSeccion;
    QLineEdit* txtMesa;
    QListWidget* lstMesas;  // item 0 the municipality total, then "district-section-letter"
    QPushButton* cmdAnterior;
    QPushButton* cmdSiguiente;

    // --- Common data and state ----------------------------------------------------
    QWidget* pctComunes;
    QLabel* Label1;                              // the panel's title
    std::vector<QLabel*> lblDatosComunes;        // 0 to 9
    std::vector<QLineEdit*> txtDatosComunes;     // 0 to 9
    std::vector<QLineEdit*> txtDatosComunesP;    // 0 to 7, provisional values
    std::vector<QLineEdit*> txtDatosComunesPct;  // 0 to 9
    std::vector<QLabel*> lblDatosComunesPct;     // 0 to 9, the "%" signs
    QWidget* pctEstado;
    QLabel* lblTextError;
    QLabel* lblEstadoDatos;

    // --- Buttons of the left column -----------------------------------------------
    QPushButton* cmdObservaciones;
    QPushButton* cmdModificar;
    QPushButton* cmdCoeficientes;
    QPushButton* cmdAnular;  // never shown
    QPushButton* cmdDeshacer;
    QPushButton* cmdActualizarMun;
    QPushButton* cmdActualizarTot;
    QPushButton* cmdActualizarTotPro;
    QPushButton* cmdImprimirMes;
    QPushButton* cmdImprimirMun;
    QPushButton* cmdImprimirTot;
    QPushButton* cmdImprimirTotPro;

    // --- Candidature grid (the grid's own) -------------------------------------------
    std::vector<QCheckBox*> VMarca;  // 0 the hidden template

    // --- Observations panel (hidden) ------------------------------------------------
    QWidget* pctBaseObservaciones;
    QWidget* pctObservaciones;
    QLabel* lblTitObservaciones;
    QLabel* lblTitFecha;
    QLabel* lblTitHora;
    QLineEdit* txtFecha;
    QLineEdit* txtHora;
    QPlainTextEdit* txtObservaciones;
    QPushButton* cmdGrabarObs;
    QPushButton* cmdCerrarObs;

    // --- State of the screen --------------------------------------------------------
    int nTipEle = 0;
    int nNivel = 0;
    bool bRefrescando = false;
    bool bCargando = false;
    bool bModificado = false;
    QString sInstantanea;
    bool bHayCalculoDHont = false;
    bool bHayTotalProvincial = false;
    std::vector<DatoComun> aDatosComunes;
    std::vector<DatoComun> aDatosComunesProv;

    int nIndiceMunicipio = 0;
    int nIndiceMesa = 0;
    bool bCambiandoMunicipio = false;
    bool bCambiandoMesa = false;
    bool bBuscandoMunicipio = false;
    bool bBuscandoMesa = false;
    bool bBorrandoMunicipio = false;
    bool bBorrandoMesa = false;

    // --- Levels and refresh (frmEscAutonomicas.cpp) ---------------------------------
    void RefrescarNivel(int nNivelNuevo);
    // Runs in the middle of every refresh (tests: what reaches the screen while it rebuilds itself).
    void FijarDuranteRefresco(std::function<void()> f) { duranteRefresco_ = std::move(f); }
    void EstablecerEstadoBotones(bool bMostrar, int nNivelBotones);
    QString DameInstantaneaDatos() const;

    // --- Common data (frmEscAutonomicas_comunes.cpp) --------------------------------
    void DefinirDatosComunes(int nNivelDatos);
    void CargarDatosComunes(int nNivelDatos);
    void MostrarDatosComunes(int nNivelDatos);

    // --- Candidature grid (frmEscAutonomicas_rejilla.cpp) ---------------------------
    void MostrarCabecerasRejilla(int nNivelRejilla);
    void CargarCandidaturas(int nNivelRejilla);
    void DibujarRejilla(int nNivelRejilla);
    void VScroll1_Change();

    // --- Captions (frmEscAutonomicas_textos.cpp) ------------------------------------
    void PonerTextosIdioma(int nNivelTextos);

    // --- Choosing what is shown (frmEscAutonomicas_seleccion.cpp) -------------------
    void CargarMunicipios(int nTipEleLista, int nDisEle);
    void CargarMesas(int nCodMun);
    void lstMunicipios_Click();
    void lstMesas_Click();
    void txtMunicipio_Change();
    void txtDistrito_Change();
    void txtSeccion_Change();
    void txtMesa_Change();
    void optOrdenNombre_Click();
    void optOrdenCodigo_Click();
    void optOrdenDatos_Click(int i);
    void cmdAnterior_Click();
    void cmdSiguiente_Click();
    void cmdEleccion_Click();
    void cmdCircunscripcion_Click();
    void cmdSelProv_Click();

    // --- Entry of figures (frmEscAutonomicas_entrada.cpp) ---------------------------
    // Figures typed since the last refresh and not saved: the exit warns before dropping them.
    bool HayCifrasSinGrabar() const { return bModificado; }

    // --- Saving, validating and undoing a polling station (frmEscAutonomicas_grabacion.cpp)
    void cmdModificar_Click();
    void cmdDeshacer_Click();
    // True when the station may be saved, with the error code to store; it may recompute
    // the votes of the electors (through their box).
    bool ValidarMesa(int& nCodErr);
    // The print that a save runs under automatic printing (tests record it instead).
    void FijarImpresionMesa(std::unique_ptr<ImpresionMesa> impresion) { impresionMesa_ = std::move(impresion); }

    // --- Observations of a polling station (frmEscAutonomicas_observaciones.cpp) -----
    void cmdObservaciones_Click();
    void cmdGrabarObs_Click();
    void cmdCerrarObs_Click();

    // --- Totals updates, marks, quotients and prints (frmEscAutonomicas_totales.cpp) -----
    void cmdActualizarMun_Click();
    void cmdActualizarTot_Click();
    void cmdActualizarTotPro_Click();
    void VMarca_Click(int j);
    void cmdCoeficientes_Click();
    void cmdImprimirMes_Click();
    void cmdImprimirMun_Click();
    void cmdImprimirTot_Click();
    void cmdImprimirTotPro_Click();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The frame's language switch re-captions the level shown, under the busy flag.
    void AplicarTextosIdioma() override { PonerTextosIdioma(nNivel); }
    void FijarOcupado(bool b) override { bRefrescando = b; }
    // Figures typed since the last refresh and not saved, or an observation typed and not stored.
    bool HayCambiosPendientes() const override { return bModificado || HayObservacionSinGrabar(); }

private:
    void Disenar();
    void DisenarCabecera();
    void DisenarListas();
    void DisenarComunes();
    void DisenarBotones();
    void DisenarRejilla();
    void DisenarObservaciones();
    void Cargar();
    void Activar();

    // The keys of the selection in the lists: municipality code, district, section, letter.
    int MunicipioSeleccionado() const;
    void MesaSeleccionada(int& nDisMun, QString& sCodSec, QString& sCodMes) const;
    // True for the municipal election, whose municipality list has no total entry.
    bool EleccionMunicipal() const { return nTipEle == 4; }
    bool VariasCircunscripciones() const;
    // The rounded frames of the panels on the background panel, after clearing it.
    void RedibujarMarcos(bool bConMesas);
    void MarcarOrdenDatos(int i);
    void MarcarOrdenMunicipios(int nOrden);
    void OrdenMunicipios_Click(int nOrden);
    void PanelesSegunCircunscripcion();
    bool TeclaEnCampoClave(QObject* o, QEvent* e);
    // The station item that the typed key names (sLetra null: district and section only), -1 for
    // none; bPorNumero when the section was found by its number, typed without its leading zeros.
    int BuscarMesaPorClave(const QString& sDistrito, const QString& sSeccion, const QString* sLetra,
                           bool& bPorNumero) const;
    // Shows the station item k that a key-field search found; -1 (none) shows the municipality total.
    void IrAMesaBuscada(int k);
    void ColocarPasos(int nNivelPasos);
    void DestruirLineas();
    // The widgets of grid line j, in the template's columns; the drawing fills them.
    void CrearLinea(int j);

    // Entry of figures.
    class FiltroCifras;
    void PrepararEntrada();
    void PrepararCajaCifras(QLineEdit* t);
    // A vote box of the grid, made by the drawing of line j.
    void PrepararCajaVotos(QLineEdit* t, int j);
    bool EventoCajaCifras(QObject* o, QEvent* e);
    void txtDatosComunes_Change(int i);
    void txtDatosComunes_GotFocus(int i);
    void txtDatosComunes_LostFocus(int i);
    void txtDatosComunes_Intro(int i);
    void txtDatosComunes_Flecha(int i, int tecla);
    void TVotos_Change(int j);
    void TVotos_GotFocus(int j);
    void TVotos_LostFocus(int j);
    void TVotos_Intro(int j);
    void TVotos_Flecha(int j, int tecla);
    bool FilaEditable(int i) const;
    void BloquearEdicion();
    // After a refresh: what the lock disabled beside the refreshed buttons comes back.
    void QuitarBloqueoEdicion();
    FiltroCifras* filtroCifras_ = nullptr;
    bool bBloqueoEdicion_ = false;
    bool bVotoCERAHabilitado_ = false;

    // Saving.
    // The candidature lines a save counts and stores: the first two in election type 1.
    int LineasQueCuentan() const;
    void EscribirTrazasMesa(int nCodMun, int nDisMun, const QString& sCodSec, const QString& sCodMes);
    void ImprimirMesaMostrada();
    std::unique_ptr<ImpresionMesa> impresionMesa_;

    // Totals buttons and the mark boxes of the grid's lines.
    void ConectarTotales();
    void ConectarMarca(QCheckBox* marca, int j);

    // Observations.
    void PrepararObservaciones();
    void CerrarObservaciones();
    void BloquearSalidasObservaciones();
    // Date, time and text of the panel, as its checks read them.
    QStringList TextosObservacion() const;
    // The panel open with texts other than those it opened with.
    bool HayObservacionSinGrabar() const;
    QStringList aObservacionAbierta_;
    // The tabs and choosers the open panel disabled, with the state each had.
    std::vector<std::pair<QWidget*, bool>> aSalidasObservaciones_;

    std::function<void()> duranteRefresco_;
    bool bHayDatosComunes = false;
    // Backspace or Delete pressed and its own change not yet handled (key fields).
    bool bTeclaBorrarMunicipio = false;
    bool bTeclaBorrarMesa = false;
};
