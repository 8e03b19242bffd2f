// The administration screen of the full mode: six panels whose buttons start the operations
// on the board's result files and databases, the trace viewer and the two scrutiny options.
// What is enabled follows the database: without the board of this workstation only the
// restore buttons and the trace viewer work. Each operation connects its own button.
#pragma once

#include "shell/pantallas/PantallaPrincipal.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace platform {
class DbError;
}
class QCheckBox;
class clsBaseDatos;
class QLabel;
class QPushButton;

class frmAdministracion : public PantallaPrincipal {
    Q_OBJECT
public:
    explicit frmAdministracion(QWidget* parent = nullptr);

    QWidget* pctFondo;
    QWidget* Shape1;
    QLabel* lblTitulo;
    // The progress line of a direct transfer; hidden until a transfer shows it.
    QLabel* lblIntentarConexion;
    QWidget* pctDatos;
    QLabel* lblBBDD;
    // Under the panels, on another province of this workstation's board: why its operations
    // are closed (the board's own province). Hidden otherwise.
    QLabel* lblOtraProvincia;

    QWidget* pctRecuperar;
    QLabel* lblTitRecuperar;
    QLabel* lblRecuperarDesdeHost;
    QPushButton* cmdRecuperarDesdeHost;
    QLabel* lblRecuperar;
    QPushButton* cmdRecuperar;

    QWidget* pctBackup;
    QLabel* lblBackup;
    QLabel* lblBackupAlDiscoDuro;
    QPushButton* cmdBackupAlDiscoDuro;

    QWidget* pctEscrutinio;
    QLabel* lblEscrutinio;
    QLabel* lblActualizar;
    QPushButton* cmdActualizar;
    QLabel* lblVerLog;
    QPushButton* cmdVerLog;
    QLabel* lblOpcEscrut;
    QCheckBox* chkImpresion;
    QCheckBox* chkValidacion;
    QPushButton* cmdAplicar;

    QWidget* pctCentral;
    QLabel* lblCentral;
    QLabel* lblEnvio;
    QPushButton* cmdEnvio;

    QWidget* pctCERA;
    QLabel* lblCERA;
    QLabel* lblImportarCERA;
    QPushButton* cmdImportarCERA;
    QLabel* Label2;
    QPushButton* cmdDesbloquear;
    QLabel* Label3;
    QPushButton* cmdInicializar;
    QLabel* Label1;
    QPushButton* cmdInicializarConteoPapeletas;
    QLabel* Label4;
    QPushButton* cmdInicializarVotantes;

    QWidget* pctAplicacion;
    QLabel* lblAplicacion;
    QLabel* lblGenerarConsulta;
    QPushButton* cmdGenerarConsulta;
    QCheckBox* chkIncluirCERA;
    QPushButton* cmdGenerarConsultaCERA;

    // Row bullets and dotted leaders by their index; an index without a control holds null.
    std::vector<QLabel*> optTitulo;
    std::vector<QLabel*> lblPuntos;

    // The database holds board rows.
    bool bDatosCargados = false;
    // The CD recorders found and the one chosen ("X:"), for the operations that record.
    QStringList aGrabadoras;
    QString sUnidadCD;

    // True disables every option; False enables them when the database holds the board of
    // this workstation and its province (the settings file's) is the working one. On another
    // province of that board the tabs work and lblOtraProvincia says why the rest does not.
    void EstablecerEstadoOpciones(bool bDeshabilitar);
    void CargarTextos();
    // Button colours, panel bands and the banner; again after the region's look changes.
    void PintarPaneles();
    void DesmarcarOpcionesMenu() { QuitarResaltadoMenu(); }

    // Stores both options in every board row.
    void cmdAplicar_Click();
    // The trace viewer, modal.
    void cmdVerLog_Click();

    // --- Restore of the result files (frmAdministracion_restaurar.cpp) ---------------
    // From a folder or a CD chosen by the user, loaded as it is.
    void cmdRecuperar_Click();
    // From the board's folder on the central server, fetched into the reception folder; a
    // fetched set that is whole and passes its check replaces the data folder's, whose own
    // whole set goes to the backup folder first, and a fresh set follows there after the
    // load. A failure says why and leaves both folders, the database and the screen as they were.
    void cmdRecuperarDesdeHost_Click();
    // The fetch, its check, the folders and the load: true once loaded.
    bool RecuperarDesdeHost();

    // --- Consultation copy (frmAdministracion_consulta.cpp) ------------------------------
    // The name of the consultation program's installer in the installer folder and on the copy.
    static constexpr const char* kInstaladorConsulta = ESCRUTINIO_INSTALADOR_CONSULTA;
    // A compacted copy of the database, with the votes from abroad when chkIncluirCERA is
    // ticked, put with the installer into the data root's Instalador/ and from there copied
    // to a folder or recorded on CD.
    void cmdGenerarConsulta_Click();
    // Always with the votes from abroad, always on CD, steps shown in the load-progress window.
    void cmdGenerarConsultaCERA_Click();
    // Records the installer and the copy of the installer folder on sUnidadGrabadora; True
    // only when the write succeeded.
    bool GrabarCDConsulta();
    // The disc prompt on the first recorder until a recording succeeds (true) or the user
    // cancels; the box of no recorder has that title message.
    bool PedirDiscoConsulta(int nTituloSinGrabadora);
    // Imports the votes from abroad for the copy; after a failure the user may go on without
    // them (True) or end the operation (False).
    bool ImportarVotoCERA();
    // Data kind "D" unless test data ("S"), in the working database and the header; once the
    // copy handed out is complete.
    void FijarDatosDefinitivos(clsBaseDatos& bd);

    // --- Database of voters abroad (frmAdministracion_cera.cpp) ------------------------
    // Copies its electors into the local table ELECTORES, asking first when that table exists;
    // True when the local table exists at the end. The database of voters abroad stays open.
    bool ImportarDatosCERA();
    void cmdImportarCERA_Click();
    void cmdDesbloquear_Click();
    void cmdInicializar_Click();
    void cmdInicializarVotantes_Click();
    void cmdInicializarConteoPapeletas_Click();

    // --- Recomputation of every total and seat (frmAdministracion_actualizar.cpp) -----
    // Every election of aElecciones summed again and its seats allocated, the database
    // compacted and reopened keeping the language.
    void cmdActualizar_Click();
    // One election other than the municipal one; true when every summing and allocation
    // call returned true. When asked, *dano keeps the first damage the engine met, which the
    // caller then shows with its way back instead of the summing's own failure box.
    bool ActualizarEleccion(int nTipEle, std::optional<platform::DbError>* dano = nullptr);
    // The municipal election (4), municipality by municipality with its type.
    bool ActualizarEleccionMunicipal(int nTipEle, std::optional<platform::DbError>* dano = nullptr);
    // Each constituency becomes one municipality; all or nothing.
    bool ConvertirCircunscripcionesEnMunicipios();

    // --- Backup of the result files (frmAdministracion_backup.cpp) --------------------
    // A fresh set into the backup folder, then copied to the chosen folder or recorded on CD.
    void cmdBackupAlDiscoDuro_Click();
    // The backup straight onto the first recorder, without a choice of destination.
    void BackupEnCD();

    // --- Sending to the central server (frmAdministracion_envio.cpp) ------------------
    void cmdEnvio_Click();

protected:
    void AplicarTextosIdioma() override { CargarTextos(); }

private:
    // The line of lblOtraProvincia in the interface language.
    QString TextoOtraProvincia() const;
    void CrearPaneles();
    void SubirFilaVotantes();
    void AsentarPestanas();
    // Voters abroad: a fresh object on their database, opened (its box on failure); the tab
    // bar laid out again; one reset by its button.
    bool AbrirBaseDatosCERA(int nLinea2);
    void RecolocarPestanasCERA();
    void ReiniciarCERA(QPushButton* boton);
};
