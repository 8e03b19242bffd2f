// vsftpd on 127.0.0.1 as a second real FTP server for the transmission tests. It needs root
// and Debian's vsftpd: a throwaway system user without a login shell, whose home is the
// served folder, logs in with its own password (PAM's fallback service checks it). The user,
// the served folder and the server's own files go when the object does.
#pragma once

#include <QProcess>
#include <QString>

class ServidorVsftpd {
public:
    // raiz: the served folder, created when missing and given to the user.
    ServidorVsftpd(QString raiz, QString clave);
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
    QString error() const { return error_; }
    // A folder under the root that the user may enter but not write into.
    bool CarpetaSinEscritura(const QString& carpeta);
    // Bytes per second of every transfer from the next start on (0: no limit), so that a
    // test can stop the server in the middle of one.
    void LimitarVelocidad(int bytesPorSegundo) { velocidad_ = bytesPorSegundo; }
    // The process (and group) of the running server; 0 when it is stopped. Killing that group
    // from another thread stops it as Detener does.
    qint64 pid() const { return proceso_.processId(); }

private:
    bool CrearUsuario();
    bool Arrancar(int puerto);

    QString raiz_, clave_, usuario_, propia_;
    QProcess proceso_;
    int puerto_ = 0;
    int velocidad_ = 0;
    bool usuarioCreado_ = false;
    QString error_;
};
