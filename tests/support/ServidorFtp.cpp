/*
 * Runs the Python FTP server script as a child process and steers it through a control folder
 * beside the served root. Flags are empty files there whose presence the script reads, and the
 * script writes its reports there too. Iniciar passes the configuration on the command line and
 * learns the port from the child's first output line. Detener stops the child and does nothing
 * when no child is running, so a failed start followed by the destructor is harmless.
 */
#include "support/ServidorFtp.h"

#include "support/Soporte.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

ServidorFtp::ServidorFtp(ConfigServidorFtp config) : config_(std::move(config)) {
    // The control folder is a sibling of the root, outside it: "/tmp/r/" gives "/tmp/r.control".
    control_ = config_.raiz;
    while (control_.endsWith('/')) control_.chop(1);
    control_ += ".control";
}

ServidorFtp::~ServidorFtp() {
    Detener();
    QDir(control_).removeRecursively();
}

bool ServidorFtp::Iniciar() {
    QDir().mkpath(config_.raiz);
    QDir().mkpath(control_);
    QStringList args{CarpetaFuentes() + "tests/support/servidor_ftp.py",
                     "--raiz",
                     config_.raiz,
                     "--usuario",
                     config_.usuario,
                     "--clave",
                     config_.clave,
                     "--permisos",
                     config_.permisos,
                     "--control",
                     control_};
    for (const QString& p : config_.permisosCarpeta) {
        // A "DE2801=elr" entry creates the folder "DE2801" under the root before the server
        // starts.
        QDir().mkpath(config_.raiz + "/" + p.section('=', 0, 0));
        args << "--permiso" << p;
    }
    if (config_.anonimo) args << "--anonimo";
    if (config_.sinMlsd) args << "--sin-mlsd";
    if (config_.retrasoArranque > 0) args << "--retraso" << QString::number(config_.retrasoArranque);
    proceso_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's interpreter, which has the server package. On a loaded machine it may take many
    // seconds to start; the wait ends as soon as the port is said.
    const QDeadlineTimer limite{std::chrono::seconds(kLimiteArranque)};
    proceso_.start("/usr/bin/python3", args);
    if (!proceso_.waitForStarted(static_cast<int>(limite.remainingTime()))) {
        error_ = proceso_.errorString();
        return false;
    }
    QByteArray salida;
    // One deadline covers the start and every read, so the whole wait stays within kLimiteArranque
    // seconds however the output arrives in pieces.
    while (!salida.contains('\n')) {
        if (!proceso_.waitForReadyRead(static_cast<int>(limite.remainingTime()))) {
            error_ =
                proceso_.state() == QProcess::NotRunning
                    ? QStringLiteral("el servidor FTP terminó sin decir su puerto (código %1)").arg(proceso_.exitCode())
                    : QStringLiteral("el servidor FTP no dice su puerto en %1 s").arg(kLimiteArranque);
            Detener();
            return false;
        }
        salida += proceso_.readAllStandardOutput();
    }
    const QList<QByteArray> partes = salida.trimmed().split(' ');
    // Only a line of exactly two words such as "PUERTO 40123" is accepted. Anything else, or port
    // 0, leaves the whole output as the error.
    puerto_ = partes.size() == 2 && partes[0] == "PUERTO" ? partes[1].toInt() : 0;
    if (puerto_ == 0) {
        error_ = QString::fromUtf8(salida);
        Detener();
        return false;
    }
    return true;
}

void ServidorFtp::Detener() {
    if (proceso_.state() == QProcess::NotRunning) return;
    proceso_.terminate();
    // Asks the child to end first, and kills it only after five seconds without an exit.
    if (!proceso_.waitForFinished(5000)) {
        proceso_.kill();
        proceso_.waitForFinished(5000);
    }
}

QString ServidorFtp::host() const { return QStringLiteral("127.0.0.1:%1").arg(puerto_); }

void ServidorFtp::RechazarAccesos(bool rechazar) { Marcar(QStringLiteral("rechazar"), rechazar); }

void ServidorFtp::Marcar(const QString& marca, bool activa) {
    QDir().mkpath(control_);
    QFile f(control_ + "/" + marca);
    // Opening for writing creates the empty flag file; removing it turns the flag off.
    if (activa)
        f.open(QIODevice::WriteOnly);
    else
        f.remove();
}

QStringList ServidorFtp::Despedidas() const {
    QFile f(control_ + "/despedidas");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

void ServidorFtp::SinEscritura(const QStringList& carpetas) {
    QFile f(control_ + "/sin-escritura");
    if (carpetas.isEmpty()) {
        f.remove();
        return;
    }
    QDir().mkpath(control_);
    for (const QString& c : carpetas) QDir().mkpath(config_.raiz + "/" + c);
    // Truncating replaces any earlier list rather than adding to it, one folder per line.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(carpetas.join('\n').toUtf8() + '\n');
}
