// The transmission window: a status box that lists the steps of a transfer over the dial-up
// connection. Its one instance also carries the transmission operations (send, fetch,
// confirmation), the hang-up and the dial-up retry. The instance exists from its first use;
// the window counts as loaded from the first status line (hidden) or from being shown, and closing it
// discards the instance, so that the next exchange starts afresh.
#pragma once

#include "shell/pantallas/Cabecera.h"

#include <QDialog>
#include <QString>

#include <memory>

class CFtpConnection;
class cFTP;
class QGroupBox;
class QLabel;
class QPlainTextEdit;

class FPVTransmissionStatus : public QDialog, public CabeceraJunta {
    Q_OBJECT
public:
    // The one instance, created hidden and not loaded when there is none.
    static FPVTransmissionStatus& Instancia();
    // True while the instance's window is loaded, shown or not.
    static bool VentanaCargada();

    QWidget* pctFondo;
    QGroupBox* Frame1;
    QPlainTextEdit* txtStatus;
    QWidget* Shape1;
    QLabel* Label1;

    // Appends a line to the status box (loading the window hidden if need be) and shows it.
    void WriteStatusMessage(const QString& pText);
    // Hangs the dial-up connection up, between two status lines.
    void ColgarRAS();

    // --- Transmission operations (FPVTransmissionStatus_operaciones.cpp) -------------
    // Each returns true on success; a failure shows its message only when lVerMsg is true.
    // Sends "JMESCO.DAT" and "JMESPA.DAT" of the data folder, compressed, to the board's
    // folder on the server.
    bool EnviaDatosViaFTP(bool lVerMsg);
    // Fetches the board's result files into the folder of the result files, then confirms.
    bool TraeDatosViaFTP(bool lVerMsg);
    // Writes the confirmation file and sends it.
    bool EnviaFlagFTP(bool lVerMsg);
    // The login, password and host of the settings file, as the settings reader gives them.
    void LeerConfiguracionFTP(QString& sLogin, QString& sPassword, QString& sHost);

    // The last failure of the send, the fetch or the confirmation: the title and text of its
    // box, and the client's last error on one line without any password (empty when the
    // failure was not the client's). The box shows the text, then the cause.
    struct FalloTransmision {
        QString titulo, texto, causa;
    };
    FalloTransmision UltimoFallo;
    // Shows the box of the last failure, as the operations show it with their messages on:
    // the direct attempt says why it failed before any dial-up.
    void MostrarUltimoFallo();
    // Whether the settings name a dial-up entry to dial.
    static bool HayMarcadoConfigurado();

    // The client of the last operation; each operation makes a new one.
    std::unique_ptr<cFTP> mFTP;
    // Whether the window was loaded when the send or the fetch started.
    bool bVentanaCargada = false;

    // --- The socket upload (FPVTransmissionStatus_socket.cpp) ----------------------------
    // Stores one file through the socket FTP client in the send's folder of the FTP settings,
    // with a status line per step; bTransmisionCorrecta becomes true when it is stored.
    // Nothing in the program calls it: the caller names the two files.
    void EnviarPorSocket(const QString& sFicheroLocal, const QString& sFicheroRemoto);
    std::unique_ptr<CFtpConnection> m_FTPConnection;
    bool bTransmisionCorrecta = false;

    // Form_Load: header, banner and frame; runs once, when the window is first needed.
    void Cargar();
    bool Cargada() const { return cargada_; }

    // --- Dial-up retry (FPVTransmissionStatus_marcado.cpp) ---------------------------
    // Shows the window modally; its first activation makes up to AttemptsNumber dial-up
    // attempts, each repeating the send or the fetch (nSentidoTransmision) over the
    // connection, and closes it. True when a transfer succeeded (bTransmisionCorrecta).
    // Without a dial-up entry in the settings it shows nothing, discards the window and
    // gives false.
    bool Conectar();
    // Runs the attempts when Conectar asked for them; any other activation does nothing.
    void Form_Activate();

    bool bConectarAlActivar = false;
    int nIntentos = 0;
    QString sTelefono, sUsuarioRas, sClaveRas;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The window has no way out of its own: it closes when its work ends.
    void keyPressEvent(QKeyEvent* e) override;

private:
    FPVTransmissionStatus();
    ~FPVTransmissionStatus() override;
    // A progress text: a status line while the window is loaded, else the administration label.
    void Progreso(const QString& texto);
    // The dial-up and FTP settings; false when they cannot be used.
    bool LeerConfiguracionModem();
    // One attempt: dial, wait, transfer when connected, hang up.
    void ConectarYTransmitir();
    // Starts the dial of the configured entry; true when it started.
    bool MarcarRAS();

    bool cargada_ = false;
};
