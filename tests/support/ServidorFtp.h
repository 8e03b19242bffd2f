// A real FTP server (pyftpdlib) on 127.0.0.1 and a free port, for the transmission tests.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

struct ConfigServidorFtp {
    QString raiz;  // the server's root folder; created when missing
    QString usuario = QStringLiteral("junta");
    QString clave = QStringLiteral("clave");
    QString permisos = QStringLiteral("elradfmwMT");  // pyftpdlib's rights of the user
    QStringList permisosCarpeta;  // "folder=rights" under the root, e.g. "DE2801=elr"; the folder is created
    bool anonimo = false;
    bool sinMlsd = false;     // answers MLSD and MLST as unknown commands
    int retrasoArranque = 0;  // seconds the server waits before it listens, as on a loaded machine
};

// Seconds a test server has to start, enough on a machine loaded several times over.
constexpr int kLimiteArranque = 60;

class ServidorFtp {
public:
    explicit ServidorFtp(ConfigServidorFtp config);
    ~ServidorFtp();
    // Starts the server and waits for its port; false (with the reason in error()) when it cannot.
    bool Iniciar();
    void Detener();
    int puerto() const { return puerto_; }
    // "127.0.0.1:<port>", as the settings file's host.
    QString host() const;
    // While on, every login is refused (a server that the direct attempt cannot use).
    void RechazarAccesos(bool rechazar);
    // While on, the server behaves as the mark of servidor_ftp.py says: "rechazar-subidas",
    // "rechazar-ocultos", "renombrar-sin-reemplazar", "truncar".
    void Marcar(const QString& marca, bool activa);
    // For each QUIT received so far, the last command its connection sent before it.
    QStringList Despedidas() const;
    // Folders under the root in which nothing may be written from now on (none: all may).
    void SinEscritura(const QStringList& carpetas);
    QString error() const { return error_; }
    const ConfigServidorFtp& config() const { return config_; }

private:
    ConfigServidorFtp config_;
    QString control_;
    QProcess proceso_;
    int puerto_ = 0;
    QString error_;
};
