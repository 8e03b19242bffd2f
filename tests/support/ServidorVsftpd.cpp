/*
 * Sets up vsftpd for tests as root. A throwaway system user is created once and owns the served
 * folder. A configuration file goes into a private folder beside it, and the daemon runs in the
 * foreground as a child process until its port accepts connections. Iniciar runs CrearUsuario and
 * then Arrancar on up to three free ports. Detener and the destructor stop it through Matar, which
 * kills the process tree by its pid; the destructor then removes the user it created and both
 * folders.
 */
#include "support/ServidorVsftpd.h"

#include "support/ServidorFtp.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString kVsftpd = QStringLiteral("/usr/sbin/vsftpd");

// Runs a system tool, its standard input given; the reason when it fails.
QString Ejecutar(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForStarted(10000)) return programa + ": " + p.errorString();
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        return programa + ": no termina";
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programa + ": " + QString::fromLocal8Bit(p.readAll()).trimmed();
    return {};
}

int PuertoLibre() {
    // Port 0 lets the system choose. The listener closes on return, so the port is only free, not
    // held.
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

}  // namespace

ServidorVsftpd::ServidorVsftpd(QString clave) : clave_(std::move(clave)) {
    static std::atomic<int> n{0};
    // Process id plus a counter shared by every object of the process, as "escftp4321x1" then
    // "escftp4321x2", so neither parallel test processes nor objects within one clash.
    usuario_ = QStringLiteral("escftp%1x%2").arg(getpid()).arg(++n);
    raiz_ = QDir::tempPath() + "/" + usuario_;
    propia_ = raiz_ + ".vsftpd";
}

ServidorVsftpd::~ServidorVsftpd() {
    Detener();
    // The server stops first; the user is deleted only if this object created it.
    if (usuarioCreado_) Ejecutar(QStringLiteral("userdel"), {usuario_});
    QDir(propia_).removeRecursively();
    QDir(raiz_).removeRecursively();
}

QString ServidorVsftpd::host() const { return QStringLiteral("127.0.0.1:%1").arg(puerto_); }

bool ServidorVsftpd::CrearUsuario() {
    if (usuarioCreado_) return true;
    if (geteuid() != 0) {
        error_ = QStringLiteral("vsftpd necesita ejecutarse como root para crear su usuario de prueba");
        return false;
    }
    if (!QFileInfo(kVsftpd).isExecutable()) {
        error_ = QStringLiteral("vsftpd no está instalado (tools/dependencias.sh lo instala)");
        return false;
    }
    error_ = Ejecutar(QStringLiteral("useradd"),
                      {"--system", "--no-create-home", "--home-dir", raiz_, "--shell", "/usr/sbin/nologin", usuario_});
    if (!error_.isEmpty()) return false;
    // Set at once, so the destructor deletes the user even if a later step fails.
    usuarioCreado_ = true;
    // The password through standard input, never on a command line.
    error_ = Ejecutar(QStringLiteral("chpasswd"), {}, (usuario_ + ":" + clave_ + "\n").toUtf8());
    if (!error_.isEmpty()) return false;
    if (!QDir().mkpath(raiz_) || ::chmod(QFile::encodeName(raiz_).constData(), 0755) != 0) {
        error_ = QStringLiteral("no se puede crear la carpeta %1").arg(raiz_);
        return false;
    }
    const passwd* pw = getpwnam(usuario_.toLocal8Bit().constData());
    // The user owns its home, which is the root of its chroot, so it can write there.
    if (!pw || ::chown(QFile::encodeName(raiz_).constData(), pw->pw_uid, pw->pw_gid) != 0) {
        error_ = QStringLiteral("no se puede dar la carpeta %1 al usuario %2").arg(raiz_, usuario_);
        return false;
    }
    return true;
}

bool ServidorVsftpd::CarpetaSinEscritura(const QString& carpeta) {
    const QString ruta = raiz_ + "/" + carpeta;
    // Root's, and only root may write into it.
    return QDir().mkpath(ruta) && ::chown(QFile::encodeName(ruta).constData(), 0, 0) == 0 &&
           ::chmod(QFile::encodeName(ruta).constData(), 0755) == 0;
}

bool ServidorVsftpd::Arrancar(int puerto) {
    QDir().mkpath(propia_ + "/vacia");
    // background=NO keeps the daemon in the foreground as this object's child. The passive range
    // is the twenty ports after the listening one (port 40000 gives 40001 to 40020).
    // local_max_rate takes velocidad_, which vsftpd reads as no limit when 0.
    QFile conf(propia_ + "/vsftpd.conf");
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = conf.errorString();
        return false;
    }
    // pam_service_name names a service without a file: PAM's fallback checks the password alone
    // (Debian's own service also wants a login shell).
    conf.write(QStringLiteral("listen=YES\nlisten_address=127.0.0.1\nlisten_port=%1\nbackground=NO\n"
                              "anonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\nlocal_umask=022\n"
                              "chroot_local_user=YES\nallow_writeable_chroot=YES\n"
                              "pasv_address=127.0.0.1\npasv_min_port=%2\npasv_max_port=%3\n"
                              "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                              "delay_failed_login=0\ndelay_successful_login=0\n"
                              "xferlog_enable=YES\nlog_ftp_protocol=YES\nvsftpd_log_file=%4/vsftpd.log\n"
                              "pam_service_name=escrutinio-prueba-ftp\nsecure_chroot_dir=%4/vacia\n"
                              "local_max_rate=%5\n")
                   .arg(puerto)
                   .arg(puerto + 1)
                   .arg(puerto + 20)
                   .arg(propia_)
                   .arg(velocidad_)
                   .toUtf8());
    conf.close();
    proceso_.setProcessChannelMode(QProcess::MergedChannels);
    // The wait ends as soon as the port answers, however loaded the machine.
    const QDeadlineTimer limite{std::chrono::seconds(kLimiteArranque)};
    proceso_.start(kVsftpd, {conf.fileName()});
    if (!proceso_.waitForStarted(static_cast<int>(limite.remainingTime()))) {
        error_ = proceso_.errorString();
        return false;
    }
    // Kept apart from proceso_ so that Matar can read it from another thread.
    pid_ = proceso_.processId();
    // Every 20 ms, a daemon that has exited ends the wait with its own output as the error.
    // Otherwise a TCP connection to the port, dropped at once without speaking FTP, shows it
    // listens.
    for (; !limite.hasExpired(); QThread::msleep(20)) {
        if (proceso_.state() == QProcess::NotRunning) {
            error_ = QStringLiteral("vsftpd: ") + QString::fromLocal8Bit(proceso_.readAll()).trimmed();
            return false;
        }
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(puerto));
        if (s.waitForConnected(500)) {
            s.abort();
            puerto_ = puerto;
            return true;
        }
    }
    error_ = QStringLiteral("vsftpd no atiende en el puerto %1 en %2 s").arg(puerto).arg(kLimiteArranque);
    Detener();
    return false;
}

bool ServidorVsftpd::Iniciar() {
    if (!CrearUsuario()) return false;
    // Another program may take the free port first: a few tries.
    for (int i = 0; i < 3; ++i) {
        const int puerto = PuertoLibre();
        // Below 65000 the listening port plus its twenty passive ports stay valid ports; 0 means
        // no free port was found.
        if (puerto > 0 && puerto < 65000 && Arrancar(puerto)) return true;
    }
    return false;
}

void ServidorVsftpd::Matar() const {
    const auto servidor = static_cast<pid_t>(pid_.load());
    if (servidor <= 0) return;
    // The server's descendants, found through the parent of every process before any dies.
    std::vector<pid_t> suyos{servidor};
    std::vector<std::pair<pid_t, pid_t>> padres;
    // Builds a child-to-parent table from the numeric /proc entries; a process that vanishes
    // between listing and reading is skipped.
    for (const QString& d : QDir("/proc").entryList(QDir::Dirs)) {
        bool numero = false;
        const pid_t pid = d.toInt(&numero);
        QFile stat("/proc/" + d + "/stat");
        if (!numero || !stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const QByteArray linea = stat.readAll();
        // The state follows the last ')' and a blank, and the parent pid comes next: "12 (a) b) S
        // 7 …" gives "S" and "7".
        const QList<QByteArray> campos = linea.mid(linea.lastIndexOf(')') + 2).split(' ');
        if (campos.size() > 1) padres.emplace_back(pid, static_cast<pid_t>(campos[1].toInt()));
    }
    // Indexes rather than iterators, since the vector grows while it is walked; each process found
    // is searched for its own children in turn.
    for (size_t i = 0; i < suyos.size(); ++i)
        for (const auto& [pid, padre] : padres)
            if (padre == suyos[i]) suyos.push_back(pid);
    for (const pid_t pid : suyos) ::kill(pid, SIGKILL);
}

void ServidorVsftpd::Detener() {
    if (proceso_.state() == QProcess::NotRunning) return;
    Matar();
    proceso_.waitForFinished(5000);
    // Cleared so that a later Matar, from any thread, finds nothing to kill.
    pid_ = 0;
}
