// The dial-up layer over the pon and poff commands of ppp.
#include "platform/DialUp.h"
#include "platform/Procesos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using namespace dial_error;

// pppd's exit status as an error code: its own where one fits, else the status itself.
int CodigoDeSalida(int estado) {
    switch (estado) {
        case 6:  // the serial port is locked by another program
        case 7:  // the serial port cannot be opened
            return kDeviceNotFound;
        case 8: return kNoAnswer;  // the connect script failed: no answer or a busy line
        case 15:                   // the peer stopped answering
        case 16:                   // the modem hung up
            return kInterrupted;
        case 18: return kHardware;  // the modem's init script failed
        case 19: return kAuthentication;
        default: return kExitBase + estado;
    }
}

bool TieneControles(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

// An entry names a file of the peers folder. pon takes a first argument starting with "-" as
// an option and passes the entry to pppd unquoted (blanks split it, "*" expands), and poff
// looks for it inside a pattern: only plain names go through.
bool EntradaValida(const QString& e) {
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    return nombre.match(e).hasMatch();
}

constexpr const char* kPrefijoOpciones = "opciones-";

QString CarpetaPrivada(const PppConfig& config) {
    if (!config.privateDir.isEmpty()) return config.privateDir;
    return QDir::tempPath() + QStringLiteral("/escrutinio-ppp-%1").arg(geteuid());
}

// The folder of the options files, made when missing: it must be a folder of this user's (not
// a link to one) that nobody else may enter, and is closed to others when it was not.
bool PrepararCarpetaPrivada(const QString& carpeta) {
    const QByteArray ruta = QFile::encodeName(carpeta);
    if (::mkdir(ruta.constData(), 0700) != 0 && errno != EEXIST) return false;
    const int fd = ::open(ruta.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
    if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

// A word of a pppd options file, quoted.
QByteArray Palabra(const QString& s) {
    QByteArray b = s.toUtf8();
    b.replace("\\", "\\\\");
    b.replace("\"", "\\\"");
    return '"' + b + '"';
}

class PppDialUp : public DialUpService {
public:
    explicit PppDialUp(PppConfig config) : config_(std::move(config)) {}

    int Dial(const DialParams& p, DialNotifier notificar, int* handle) override {
        if (handle) *handle = 0;
        if (!EntradaValida(p.entryName)) return kEntryNotFound;
        for (const QString* s : {&p.phoneNumber, &p.userName, &p.password})
            if (TieneControles(*s)) return kBadParameters;
        const QDir peers(config_.peers);
        if (peers.exists() && peers.isReadable() && !QFileInfo::exists(peers.filePath(p.entryName)))
            return kEntryNotFound;
        if (!QFileInfo(config_.pon).isExecutable()) return kProgramMissing;

        const QString carpeta = CarpetaPrivada(config_);
        if (!PrepararCarpetaPrivada(carpeta)) return kOptionsFile;
        auto opciones = std::make_shared<QTemporaryFile>(carpeta + "/" + kPrefijoOpciones + "XXXXXX");
        if (!opciones->open()) return kOptionsFile;
        QByteArray texto;
        if (!p.userName.isEmpty()) texto += "user " + Palabra(p.userName) + '\n';
        if (!p.password.isEmpty()) texto += "password " + Palabra(p.password) + '\n';
        if (!p.phoneNumber.isEmpty()) texto += "set " + Palabra("ESCRUTINIO_TELEFONO=" + p.phoneNumber) + '\n';
        if (opciones->write(texto) != texto.size() || !opciones->flush()) return kOptionsFile;

        const int n = siguiente_++;
        (*conexiones_)[n] = Conexion{p.entryName, std::move(notificar)};
        if (handle) *handle = n;
        // pon waits for the link; it runs from the event loop, so that Dial returns at once.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [config = config_, vivas = std::weak_ptr<std::map<int, Conexion>>(conexiones_), n,
                            opciones] { Llamar(config, vivas, n, opciones); });
        return 0;
    }

    int HangUp(int handle) override {
        auto it = conexiones_->find(handle);
        if (it == conexiones_->end()) return 0;
        const QString entrada = it->second.entrada;
        conexiones_->erase(it);
        return Colgar(config_, entrada);
    }

    QString ErrorText(int code) override { return DialErrorText(code); }

    static QString DialErrorText(int code) {
        switch (code) {
            case kEntryNotFound: return QStringLiteral("No se encuentra la conexión telefónica indicada.");
            case kLineBusy: return QStringLiteral("La línea está ocupada.");
            case kNoAnswer:
                return QStringLiteral("No se ha podido establecer la llamada: el número no responde o está ocupado.");
            case kNoDialTone: return QStringLiteral("No hay tono de marcar.");
            case kInterrupted: return QStringLiteral("La conexión se ha interrumpido.");
            case kAuthentication: return QStringLiteral("El servidor ha rechazado el usuario o la contraseña.");
            case kHardware: return QStringLiteral("Error en el puerto o en el módem.");
            case kDeviceNotFound: return QStringLiteral("No se encuentra el módem o está ocupado.");
            case kProgramMissing: return QStringLiteral("No se puede ejecutar el programa de conexión telefónica.");
            case kBadParameters:
                return QStringLiteral("Los datos de la conexión telefónica contienen caracteres no válidos.");
            case kOptionsFile:
                return QStringLiteral("No se puede escribir el fichero de opciones de la conexión telefónica.");
            case kTimeLimit: return QStringLiteral("La conexión telefónica no se ha establecido a tiempo.");
            case kAbnormalEnd:
                return QStringLiteral("El programa de conexión telefónica ha terminado de forma anormal.");
            default: break;
        }
        if (code > kExitBase && code < kExitBase + 256)
            return QStringLiteral("El programa de conexión telefónica ha terminado con el código %1.")
                .arg(code - kExitBase);
        return {};
    }

private:
    struct Conexion {
        QString entrada;
        DialNotifier notificar;
    };

    static Conexion* Buscar(const std::weak_ptr<std::map<int, Conexion>>& vivas, int n) {
        const auto m = vivas.lock();
        if (!m) return nullptr;
        const auto it = m->find(n);
        return it == m->end() ? nullptr : &it->second;
    }

    static int Colgar(const PppConfig& config, const QString& entrada) {
        const ResultadoProceso r = EjecutarProceso(config.poff, {entrada}, QString(), config.hangUpLimit);
        switch (r.estado) {
            case ResultadoProceso::Estado::Terminado: return r.codigo == 0 ? 0 : kExitBase + r.codigo;
            case ResultadoProceso::Estado::NoIniciado: return kProgramMissing;
            case ResultadoProceso::Estado::TiempoAgotado: return kTimeLimit;
            case ResultadoProceso::Estado::Interrumpido: return kAbnormalEnd;
        }
        return kAbnormalEnd;
    }

    // Runs pon for connection n and says how it went. The connection may be hung up while pon
    // runs (the event loop turns meanwhile): then nothing is said, and a link that came up
    // all the same is hung up again.
    static void Llamar(const PppConfig& config, const std::weak_ptr<std::map<int, Conexion>>& vivas, int n,
                       const std::shared_ptr<QTemporaryFile>& opciones) {
        Conexion* c = Buscar(vivas, n);
        if (!c) return;
        const QString entrada = c->entrada;
        if (c->notificar) c->notificar(dial_state::kOpenPort, 0);
        if (!Buscar(vivas, n)) return;
        const ResultadoProceso r = EjecutarProceso(
            config.pon, {entrada, QStringLiteral("updetach"), QStringLiteral("file"), opciones->fileName()}, QString(),
            config.dialLimit);
        opciones->remove();
        int error = 0;
        switch (r.estado) {
            case ResultadoProceso::Estado::Terminado: error = r.codigo == 0 ? 0 : CodigoDeSalida(r.codigo); break;
            case ResultadoProceso::Estado::TiempoAgotado: error = kTimeLimit; break;
            case ResultadoProceso::Estado::NoIniciado: error = kProgramMissing; break;
            case ResultadoProceso::Estado::Interrumpido: error = kAbnormalEnd; break;
        }
        c = Buscar(vivas, n);
        if (!c) {
            if (error == 0) Colgar(config, entrada);
            return;
        }
        const DialNotifier notificar = c->notificar;
        if (!notificar) return;
        if (error == 0)
            notificar(dial_state::kConnected, 0);
        else
            notificar(dial_state::kOpenPort, error);
    }

    PppConfig config_;
    std::shared_ptr<std::map<int, Conexion>> conexiones_ = std::make_shared<std::map<int, Conexion>>();
    int siguiente_ = 1;
};

}  // namespace

std::shared_ptr<DialUpService> NewPppDialUp(PppConfig config) { return std::make_shared<PppDialUp>(std::move(config)); }

void BorrarOpcionesAbandonadas(const PppConfig& config) {
    const QString carpeta = CarpetaPrivada(config);
    // Only a folder that is truly the program's: a stranger's or a link is left alone.
    if (!QFileInfo(carpeta).isDir() || QFileInfo(carpeta).isSymLink() || QFileInfo(carpeta).ownerId() != geteuid())
        return;
    const QDir d(carpeta);
    for (const QString& f : d.entryList({QString::fromLatin1(kPrefijoOpciones) + "*"}, QDir::Files | QDir::Hidden))
        QFile::remove(d.filePath(f));
}

}  // namespace platform
