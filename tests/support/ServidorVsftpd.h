// vsftpd on 127.0.0.1 as a second real FTP server for the transmission tests. It needs root
// and Debian's vsftpd: a throwaway system user without a login shell, whose home is the
// served folder, logs in with its own password (PAM's fallback service checks it). The served
// folder lies in the temporary folder, where that user can reach it (a test's own scratch
// folder is closed to others). The user, the served folder and the server's own files go when
// the object does.
#pragma once

#include <QProcess>
#include <QString>

#include <atomic>

class ServidorVsftpd {
public:
    explicit ServidorVsftpd(QString clave);
    ~ServidorVsftpd();
    ServidorVsftpd(const ServidorVsftpd&) = delete;
    ServidorVsftpd& operator=(const ServidorVsftpd&) = delete;

    // Creates the user (once) and starts the server on a free port; false, with the reason in
    // error(), where it cannot (not root, no vsftpd, no useradd ...).
    bool Iniciar();
    // Stops the server and every session it serves at once, as a machine that goes down.
    void Detener();
    int puerto() const { return puerto_; }
    QString host() const;
    QString usuario() const { return usuario_; }
    // The served folder, ending in "/".
    QString raiz() const { return raiz_ + "/"; }
    QString error() const { return error_; }
    // A folder under the root that the user may enter but not write into.
    bool CarpetaSinEscritura(const QString& carpeta);
    // Bytes per second of every transfer from the next start on (0: no limit), so that a
    // test can stop the server in the middle of one.
    void LimitarVelocidad(int bytesPorSegundo) { velocidad_ = bytesPorSegundo; }
    // The server's log: every command and reply as it happens.
    QString registro() const { return propia_ + "/vsftpd.log"; }
    // Kills the server and every session process it has forked (they lead sessions of their
    // own); safe from another thread. Detener does it and waits.
    void Matar() const;

private:
    bool CrearUsuario();
    bool Arrancar(int puerto);

    QString raiz_, clave_, usuario_, propia_;
    QProcess proceso_;
    std::atomic<qint64> pid_{0};
    int puerto_ = 0;
    int velocidad_ = 0;
    bool usuarioCreado_ = false;
    QString error_;
};
