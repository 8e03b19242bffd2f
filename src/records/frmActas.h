// The board-records screen, tab "Actas": the place, days and hours of the board's meeting and
// the names of its members, kept per election and constituency under the record of
// municipality 0 and record type 0; the record buttons and the observations button.
//
// What is typed is stored when an hour or day box is left and when the screen closes (a tab,
// the exit, the end of the program); the choosers load the new record without storing first.
// A store that fails says why and keeps the screen open with what was typed.
#pragma once

#include "records/RellenoActas.h"
#include "shell/pantallas/LineaEleccion.h"
#include "shell/pantallas/PantallaPrincipal.h"

#include <QString>

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmActas : public PantallaPrincipal, public DatosPantallaActas, public LineaEleccion {
    Q_OBJECT
public:
    explicit frmActas(QWidget* parent = nullptr);
    ~frmActas() override;

    // Colours of the entry boxes, 0x00BBGGRR.
    static constexpr int kColorCajaInactiva = 0xE4F0F0;
    static constexpr int kColorCajaActiva = 0xE1FFFF;
    static constexpr int kColorTextoCaja = 0x5E2C08;
    // Tab position of the delegate's box, apart from the sequence of the others.
    static constexpr int kPosicionDelegado = 126;

    // Header and election line
    QWidget* pctFondo;
    QLabel* etiProvincia;
    QLabel* etiCircunscripcion;

    // The panel
    QWidget* pctActaEscrutinio;
    QLabel* lblTitActas;
    QLabel* lblTitLugar;
    QLabel* lblTitHoraIni;
    QLabel* lblTitDiaIni;
    QLabel* lblTitHoraFin;
    QLabel* lblTitDiaFin;
    QLineEdit* txtProvincia;
    QLineEdit* txtHoraIni;  // masked "##:##"
    QLineEdit* txtDiaIni;   // masked "##"
    QLineEdit* txtHoraFin;
    QLineEdit* txtDiaFin;

    QWidget* pctPresidente;
    QWidget* pctVocales;
    QWidget* pctDelegado;
    QWidget* pctSecretario;
    QWidget* pctRepresentantes;
    QWidget* pctApoderados;
    QWidget* pctInterventores;
    QLabel* lblTitPresidente;
    QLabel* lblTitVocales;
    QLabel* lblTitDelegado;
    QLabel* lblTitSecretario;
    QLabel* lblTitRepresentantes;
    QLabel* lblTitApoderados;
    QLabel* lblTitInterventores;
    QLineEdit* txtPresidente;
    std::vector<QLineEdit*> txtVocal;  // 0 to 3
    QLineEdit* txtDelegado;
    QLineEdit* txtSecretario;
    std::vector<QLineEdit*> txtRepresentante;  // 0 to 5
    std::vector<QLineEdit*> txtApoderado;      // 0 to 6
    std::vector<QLineEdit*> txtInterventores;  // 0 to 11

    QPushButton* cmdVerObserv;
    QLabel* lblTitActa2;
    std::vector<QPushButton*> cmdActas;  // 0 to 14
    QWidget* pctOrdenDatos;
    QLabel* lblOrdenDatos;
    std::vector<QRadioButton*> optOrdenDatos;  // 0 by votes, 1 presentation order
    QWidget* FrameIdiomaActa;
    std::vector<QRadioButton*> optIdiomaActa;  // 0 Castellano only, 1 bilingual
    QWidget* pctAviso;                         // the record generation's banner
    QLabel* lblGenerando;

    // The box painted with the focus colour last; none before the first.
    QLineEdit* oControlResaltado = nullptr;

    // Member boxes in the order loading and saving walk them, with their kind and position.
    struct CajaMiembro {
        QLineEdit* caja;
        int nTipMiembro;
        int nOrden;
    };
    const std::vector<CajaMiembro>& Miembros() const { return miembros_; }
    // Tab position of an entry box; -1 for any other control.
    int PosicionTab(const QWidget* w) const;
    // What a box yields: its text; a masked box without any digit or sign typed yields "".
    static QString TextoCaja(const QLineEdit* caja);

    QString Texto(CajaActa caja, int nIndice = 0) const override;

    void CargarDatosActa();
    void LimpiarMiembros();
    bool ValidarYGrabar();
    bool DatosValidos();
    bool GrabarDatosPantalla();
    void PonerTextosIdioma();
    void ColorearCampos();
    void MoverFoco(int nPosicion, int nDireccion);
    void ResaltarControlActivo(QLineEdit* activo);

    void cmdEleccion_Click();
    void cmdCircunscripcion_Click();
    void cmdVerObserv_Click();
    void optIdiomaActa_Click(int i);
    void optOrdenDatos_Click(int i);
    // Makes the record of button i from its template in the records folder, or offers the
    // record already there, and shows it with the desktop's program.
    void cmdActas_Click(int i);

    // Set for each record: "-BIL" or empty, the record's file name (then its path), the
    // template's file name. The form of address outlives a record: a template without one
    // takes the previous record's.
    QString sSufijoBilingue;
    QString sNombreActa;
    QString sNombrePlantilla;
    QString sTratamiento;

protected:
    void AplicarTextosIdioma() override { PonerTextosIdioma(); }
    bool GrabarAntesDeSalir() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Disenar();
    void DisenarGrupos();
    void DisenarBotones();
    void Cargar();
    void Dibujar();
    // The buttons that follow the election: type 5 shows them, type 6 hides them.
    void BotonesSegunEleccion();
    void OlvidarMesa();
    void AlSalirDeCaja(QLineEdit* caja);
    // sNombreActa = the template's file name of the button.
    void DameNombrePlantilla(int nCodActa);
    // sNombrePlantilla and sNombreActa of the button, the record's with the constituency.
    void NombrarActa(int nCodActa);
    // sNombreActa becomes the record's path in the records folder, its template found; false,
    // after its messages, without a template.
    bool PrepararCopia(bool bPrimeraVez);
    // Steps in the workbook; false, with the system's cause, when the record cannot be written.
    bool RellenarActa(int nCodActa, RellenoActas& relleno, QString* causa);

    // One row per record button: its design caption, its place in twips, the message of its
    // caption (0 for the nine that are never shown) and whether the election type shows it.
    struct BotonActa {
        const char* sTitulo;
        int nIzquierda, nArriba;
        int nMensaje;
        bool bSegunEleccion;
    };
    static constexpr int kBotones = 15;
    static const BotonActa kBotonesActa[kBotones];

    std::vector<CajaMiembro> miembros_;
    std::vector<std::pair<QLineEdit*, int>> posiciones_;  // entry boxes and their tab positions
    bool bCerrando_ = false;
    // Stored by the tab or the exit that is closing the screen: the close does not store again.
    bool bGrabadaAlSalir_ = false;
};
