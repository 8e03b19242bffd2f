// The program-wide state of the working selection: mode, folders, database objects,
// interface language, board settings, the user's selection, the region's look and
// the message-dialog request. One object, reached through App().
#pragma once

#include "shell/servicios/Junta.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class clsBaseDatos;
class IProgreso;

// A list indexed from 1, as the lists of the working selection are.
template <class T>
class Lista1 {
public:
    T& operator()(int i) { return v_.at(static_cast<size_t>(i - 1)); }
    const T& operator()(int i) const { return v_.at(static_cast<size_t>(i - 1)); }
    int size() const { return static_cast<int>(v_.size()); }
    bool empty() const { return v_.empty(); }
    void clear() { v_.clear(); }
    void push_back(const T& x) { v_.push_back(x); }
    void resize(int n) { v_.resize(static_cast<size_t>(n)); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }

private:
    std::vector<T> v_;
};

// The application's database object, held as a shared pointer. It also hands the board the
// object holds (Junta()) to the services, which do not see the database class: assigning a
// pointer to it needs the class's definition, where the object is made.
class BaseDatosAplicacion {
public:
    BaseDatosAplicacion() = default;
    template <class T>
    BaseDatosAplicacion(std::shared_ptr<T> bd) : junta_(bd.get()), bd_(std::move(bd)) {}
    template <class T>
    BaseDatosAplicacion& operator=(std::shared_ptr<T> bd) {
        junta_ = bd.get();
        bd_ = std::move(bd);
        return *this;
    }
    BaseDatosAplicacion& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    clsBaseDatos* get() const { return bd_.get(); }
    clsBaseDatos* operator->() const { return bd_.get(); }
    clsBaseDatos& operator*() const { return *bd_; }
    explicit operator bool() const { return static_cast<bool>(bd_); }
    operator const std::shared_ptr<clsBaseDatos>&() const { return bd_; }
    void reset() {
        bd_.reset();
        junta_ = nullptr;
    }
    // The board of the database object; nullptr without one.
    const DatosJunta* Junta() const { return junta_; }

private:
    const DatosJunta* junta_ = nullptr;
    std::shared_ptr<clsBaseDatos> bd_;
};

// Shows the message dialog for the request held in the globals (sMsgTitulo ... nMsgModo)
// and leaves the pressed button in nMsgRespuesta (1 Aceptar, 2 Cancelar).
class IDialogoMensaje {
public:
    virtual ~IDialogoMensaje() = default;
    virtual void Mostrar() = 0;
};

// Raised by the test double of the program end, so that a test sees where the program would stop.
struct ProgramaTerminado {
    int codigo = 0;
};

struct EstadoAplicacion {
    // Mode and environment
    bool bSoloConsulta = false;
    bool bUnidadJ = false;
    bool bReabriendoBase = false;
    QString sTituloAplicacion;

    // Folders and files (each folder ends in "/")
    QString sRutaRaiz, sRutaDatos, sRutaBackup, sRutaImagenes, sRutaPlantillas, sRutaActas;
    QString sFicheroIni, sFicheroBaseDatos, sRutaFicheros;

    // Database objects
    BaseDatosAplicacion oBaseDatos;
    std::shared_ptr<clsBaseDatos> oBaseDatosCERA;

    // Language and texts
    int nIdioma = 0;
    int nIdiomaRegional = 0;
    bool bBilingue = false;
    std::array<QString, 1001> aMensajes;  // 1 to 1000; 0 unused

    // Board and database facts
    QString sTipoDato;
    bool bValidacionAutomatica = false;
    bool bImpresionAutomatica = false;
    int nFaseEscrutinio = 0;
    bool bHayElectores = false;

    // Working selection
    Lista1<int> aElecciones;
    Lista1<int> aCircunscripciones;
    int nTipEleSel = 0;
    int nDisEleSel = 0;
    int nCodMunSel = 0;
    int nDisMunSel = 0;
    QString sCodSecSel;
    QString sCodMesSel;
    int nOrdenMunicipios = 0;
    float nOrdenPresentacion = 0;
    // Criteria of the consultation screen, kept across a change of tab: the texts of its four
    // fields, the list positions of its candidatures, and the value and operator position of
    // each of its eleven conditions.
    QString sConsultaMunicipio, sConsultaDistrito, sConsultaSeccion, sConsultaMesa;
    int nConsultaSiglasP1 = 0;
    int nConsultaSiglasP2 = 0;
    std::array<long, 11> nConsultaValor{};
    std::array<int, 11> nConsultaOperador{};

    // Look of the region (colours as 0x00BBGGRR, red in the low byte)
    QString sBannerComunidad;
    int nColorPestana = 0, nColorPrincipal = 0, nColorSecundario = 0;
    int nColorTextoBoton = 0, nColorBoton = 0, nColorLineas = 0;

    // Message dialog request
    QString sMsgTitulo, sMsgLinea1, sMsgLinea2, sMsgLinea3;
    int nMsgRespuesta = 0, nMsgIcono = 0, nMsgModo = 0;
    bool bMsgIntroCancela = false;  // Enter answers Cancelar rather than Aceptar

    // Exports, copies and CD recordings
    QString sRutaExportacion;           // the folder chooser's result; empty when cancelled
    int nTipoUnidadExportacion = 0;     // drive type of the chosen folder (5 a CD recorder)
    QString sFicheroExportacion;        // the exported workbook's file name, in sRutaDatos
    QString sUnidadGrabadora;           // address of the recorder of the next CD recording
    std::vector<QString> aFicherosDat;  // the eleven result files, without extension

    // Result transmission and its dial-up connection
    int nSentidoTransmision = 0;  // 1 send, 2 fetch; set before the dial-up retry
    QString sEntradaRas;          // the dial-up entry
    QString sServidorFtp, sUsuarioFtp, sClaveFtp, sDirectorioFtp;
    int nConexionRas = 0;  // the connection of the last dial; 0 before a dial
    bool bRasConectado = false, bRasError = false;
    QString sEstadoRas;                    // the text of the notification being handled
    QString sUltimoEstadoRas;              // the last state text written to the status box
    int nMensajeRasDial = 0;               // the event type of the notifications; 0 until registered
    QPointer<QObject> nVentanaEnganchada;  // the window whose notifications are handled

    // Drawing scale of the page-layout services
    float nFactorEscalaX = 0, nFactorEscalaY = 0;
    int nOffsetFisicoX = 0, nOffsetFisicoY = 0;
    float nMargenX = 0, nMargenY = 0;  // extra origin of every position, in centimetres

    // Services the screens and tests install
    std::shared_ptr<IDialogoMensaje> dialogoMensaje;
    std::shared_ptr<IProgreso> frmProgreso, frmCarga;  // the progress windows (shell/servicios/Progreso.h)
    // Ends the program at once; the default leaves the process with the code given.
    std::function<void(int)> terminar;
};

EstadoAplicacion& App();
// Back to the start values (tests).
void ReiniciarApp();
// Text of a message number; empty outside 1 to 1000.
QString Msg(int numero);
