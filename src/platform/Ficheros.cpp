/*
 * Writes files atomically through a hidden temporary beside the destination, named with the
 * writer's pid, flushed and then renamed into place, and deletes the temporaries left by processes
 * no longer running. FicheroNuevo carries a write through Abrir, Escribir, Cerrar and Reemplazar
 * in that order; EscribirFicheroAtomico and CopiarFichero run those steps. Finds whether a
 * document is held open by LibreOffice through its lock file and the processes in /proc, looks up
 * names without regard to case, and holds a single-instance lock. Test seams set the write
 * failures, a hook before each rename and the process list; the seam reset clears all three.
 */
#include "platform/Ficheros.h"

#include "platform/Costuras.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString TextoErrno(int numero) { return QString::fromLocal8Bit(strerror(numero)); }

// 0, or the errno of the failure.
int Sincronizar(const QString& ruta) {
    int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int r = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return r;
}

// A nonzero errno returned for destino makes FicheroNuevo::Escribir fail with it before writing.
std::function<int(const QString&)>& FalloEscritura() {
    static std::function<int(const QString&)> fallo;
    static const bool registrada = (RegistrarCostura([] { fallo = {}; }), true);
    (void)registrada;
    return fallo;
}

// Called with destino just before each rename into place.
std::function<void(const QString&)>& AntesDeColocar() {
    static std::function<void(const QString&)> gancho;
    static const bool registrada = (RegistrarCostura([] { gancho = {}; }), true);
    (void)registrada;
    return gancho;
}

// When set, its list stands in for the scan of /proc.
std::function<std::vector<ProcesoLocal>()>& ListaProcesos() {
    static std::function<std::vector<ProcesoLocal>()> lista;
    static const bool registrada = (RegistrarCostura([] { lista = {}; }), true);
    (void)registrada;
    return lista;
}

// ".<name>.<pid>." beside destino: the pid tells whether the writer is still at work, since
// the full and the consultation executables may write into one data root at once.
QString PrefijoTemporal(const QString& destino) {
    // Destino "/datos/mesa.db" written by pid 4321 gives "/datos/.mesa.db.4321.", to which
    // mkostemp adds six characters.
    const QFileInfo info(destino);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
           QString::number(::getpid()) + QLatin1Char('.');
}

// A database engine writing a temporary file may leave its journal beside it.
const QRegularExpression& PatronTemporal() {
    // Captures the destination's name and the writer's pid, as in ".mesa.db.4321.a1B2c3-journal".
    static const QRegularExpression patron(QStringLiteral(R"(^\.(.+)\.([0-9]+)\.[A-Za-z0-9]{6}(-journal)?$)"));
    return patron;
}

bool ProcesoEnMarcha(qlonglong pid) {
    // A pid outside 1..2^31-1 cannot be a process, so its files count as orphans.
    if (pid <= 0 || pid > 0x7fffffff) return false;
    // This process's own temporaries, possibly still being written, are never taken as orphans.
    if (pid == ::getpid()) return true;
    // Signal 0 only tests that the process exists; EPERM means it exists under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void LimpiarNombre(const QString& destino) {
    const QFileInfo info(destino);
    const QString nombre = info.fileName();
    // Only temporaries of exactly this name, so other files' leftovers in the folder are kept.
    BorrarTemporalesHuerfanos(info.absolutePath(), [&](const QString& n) { return n == nombre; });
}

// rename, then the folder synced: 0 or the errno of the failure.
int Renombrar(const QString& temporal, const QString& destino) {
    if (::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0) return errno;
    return Sincronizar(QFileInfo(destino).absolutePath());
}

}  // namespace

void FijarFalloEscritura(std::function<int(const QString& destino)> fallo) { FalloEscritura() = std::move(fallo); }
void FijarAntesDeColocar(std::function<void(const QString& destino)> gancho) { AntesDeColocar() = std::move(gancho); }

// Stops at the first step that fails and reports its errno; FicheroNuevo's destructor then deletes
// a temporary not put in place.
bool EscribirFicheroAtomico(const QString& ruta, const QByteArray& datos, QString* error, int* numero) {
    FicheroNuevo f(ruta);
    if (f.Abrir() && f.Escribir(datos) && f.Cerrar() && f.Reemplazar()) return true;
    if (error) *error = f.Error();
    if (numero) *numero = f.Errno();
    return false;
}

// Returns the path of an empty, closed temporary with mode 0644, which the caller must rename or
// delete; an empty string on failure, with the errno in numero.
QString CrearTemporal(const QString& destino, int* numero) {
    LimpiarNombre(destino);
    QByteArray plantilla = QFile::encodeName(PrefijoTemporal(destino)) + "XXXXXX";
    const int fd = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd < 0) {
        if (numero) *numero = errno;
        return {};
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    return QFile::decodeName(plantilla);
}

bool ReemplazarFichero(const QString& temporal, const QString& destino, QString* error, int* numero) {
    auto fallo = [&](int r, const QString& ruta) {
        if (error) *error = QStringLiteral("%1: %2").arg(TextoErrno(r), ruta);
        if (numero) *numero = r;
        return false;
    };
    // The temporary is synced by its path, since its descriptor is already closed here.
    if (const int r = Sincronizar(temporal); r != 0) return fallo(r, temporal);
    if (AntesDeColocar()) AntesDeColocar()(destino);
    if (const int r = Renombrar(temporal, destino); r != 0) return fallo(r, destino);
    return true;
}

// Deletes matching files whose captured name propio accepts and whose writer is not running, and
// returns how many were unlinked; a failed unlink is not counted.
int BorrarTemporalesHuerfanos(const QString& carpeta, const std::function<bool(const QString& nombre)>& propio) {
    const QDir dir(carpeta);
    int borrados = 0;
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = PatronTemporal().match(n);
        if (!m.hasMatch() || !propio(m.captured(1)) || ProcesoEnMarcha(m.captured(2).toLongLong())) continue;
        if (::unlink(QFile::encodeName(dir.filePath(n)).constData()) == 0) ++borrados;
    }
    return borrados;
}

FicheroNuevo::FicheroNuevo(QString destino) : destino_(std::move(destino)) {}

// A temporary not put in place is deleted, whichever step failed.
FicheroNuevo::~FicheroNuevo() {
    if (fd_ >= 0) ::close(fd_);
    if (!colocado_ && !temporal_.isEmpty()) ::unlink(QFile::encodeName(temporal_).constData());
}

// Keeps the errno and returns false, so a step can end with return Fallo(...).
bool FicheroNuevo::Fallo(int numero) {
    errno_ = numero;
    return false;
}

QString FicheroNuevo::Error() const {
    // Empty while no step has failed.
    return errno_ == 0 ? QString() : QStringLiteral("%1: %2").arg(TextoErrno(errno_), destino_);
}

bool FicheroNuevo::Abrir() {
    LimpiarNombre(destino_);
    QByteArray plantilla = QFile::encodeName(PrefijoTemporal(destino_)) + "XXXXXX";
    // The 0644 set next replaces the owner-only mode that mkostemp creates with.
    fd_ = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd_ < 0) return Fallo(errno);
    temporal_ = QFile::decodeName(plantilla);
    ::fchmod(fd_, 0644);
    return true;
}

bool FicheroNuevo::Escribir(const QByteArray& datos) {
    // EBADF covers a write before Abrir or after Cerrar.
    if (fd_ < 0) return Fallo(EBADF);
    if (FalloEscritura())
        if (const int r = FalloEscritura()(destino_); r != 0) return Fallo(r);
    const char* p = datos.constData();
    qsizetype resto = datos.size();
    while (resto > 0) {
        const ssize_t n = ::write(fd_, p, static_cast<size_t>(resto));
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fallo(errno);
        }
        p += n;
        resto -= n;
    }
    return true;
}

bool FicheroNuevo::FijarPermisos(int modo) {
    if (fd_ < 0) return Fallo(EBADF);
    if (::fchmod(fd_, static_cast<mode_t>(modo)) != 0) return Fallo(errno);
    return true;
}

// The descriptor is dropped even when fsync or close fails, so a second Cerrar fails with EBADF; a
// sync failure is reported over a close failure.
bool FicheroNuevo::Cerrar() {
    if (fd_ < 0) return Fallo(EBADF);
    const int r = ::fsync(fd_) == 0 ? 0 : errno;
    const int c = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    if (r != 0) return Fallo(r);
    if (c != 0) return Fallo(c);
    return true;
}

bool FicheroNuevo::Reemplazar() {
    // Closes first when the caller has not; a failing close leaves the temporary out of place.
    if (fd_ >= 0 && !Cerrar()) return false;
    // No temporary means Abrir never succeeded.
    if (temporal_.isEmpty()) return Fallo(EBADF);
    if (AntesDeColocar()) AntesDeColocar()(destino_);
    if (const int r = Renombrar(temporal_, destino_); r != 0) {
        // A rename that happened stays: only the folder's sync failed.
        colocado_ = !QFileInfo::exists(temporal_);
        return Fallo(r);
    }
    colocado_ = true;
    return true;
}

// The copy takes the source's permission bits and replaces destino atomically; Cierre closes the
// source on every return.
bool CopiarFichero(const QString& origen, const QString& destino, int* numero, QString* error) {
    auto fallo = [&](int n, const QString& texto) {
        if (numero) *numero = n;
        if (error) *error = texto;
        return false;
    };
    const int fd = ::open(QFile::encodeName(origen).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int n = errno;
        return fallo(n, QStringLiteral("%1: %2").arg(TextoErrno(n), origen));
    }
    struct Cierre {
        int fd;
        ~Cierre() { ::close(fd); }
    } cierre{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int n = errno;
        return fallo(n, QStringLiteral("%1: %2").arg(TextoErrno(n), origen));
    }
    // A folder opens for reading but cannot be copied, so it is refused with EISDIR.
    if (S_ISDIR(info.st_mode)) return fallo(EISDIR, QStringLiteral("%1: %2").arg(TextoErrno(EISDIR), origen));

    FicheroNuevo nuevo(destino);
    if (!nuevo.Abrir() || !nuevo.FijarPermisos(static_cast<int>(info.st_mode & 0777)))
        return fallo(nuevo.Errno(), nuevo.Error());
    QByteArray bloque(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t leidos = ::read(fd, bloque.data(), static_cast<size_t>(bloque.size()));
        if (leidos < 0) {
            if (errno == EINTR) continue;
            const int n = errno;
            return fallo(n, QStringLiteral("%1: %2").arg(TextoErrno(n), origen));
        }
        if (leidos == 0) break;
        // fromRawData wraps only the bytes read, without copying the block.
        if (!nuevo.Escribir(QByteArray::fromRawData(bloque.constData(), leidos)))
            return fallo(nuevo.Errno(), nuevo.Error());
    }
    // After Cerrar the descriptor is -1, so Reemplazar does not close again.
    if (!nuevo.Cerrar() || !nuevo.Reemplazar()) return fallo(nuevo.Errno(), nuevo.Error());
    return true;
}

namespace {

// The processes of this computer, by the numbered entries of /proc.
QStringList Procesos() {
    return QDir(QStringLiteral("/proc"))
        .entryList({}, QDir::Dirs | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(QStringLiteral("^[0-9]+$")));
}

bool EstaMaquina(const QString& maquina) {
    // The part before the first dot, so "pc1.local" and "PC1" count as one computer.
    auto corto = [](const QString& n) { return n.section(QLatin1Char('.'), 0, 0); };
    const QString propia = NombreMaquina();
    return maquina.compare(propia, Qt::CaseInsensitive) == 0 ||
           corto(maquina).compare(corto(propia), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool AbiertoEnOtroPrograma(const QString& ruta) {
    const QFileInfo info(ruta);
    // LibreOffice's lock file for "acta.xls" is ".~lock.acta.xls#" in the same folder; with none
    // the file is taken as free.
    const QString bloqueo = info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#');
    if (!QFileInfo::exists(bloqueo)) return false;
    QFile f(bloqueo);
    // A lock that cannot be read is taken as held.
    if (!f.open(QIODevice::ReadOnly)) return true;
    // "name,user,computer,date,profile;"
    const QStringList campos = QString::fromUtf8(f.read(4096)).split(QLatin1Char(','));
    // A lock naming no computer, or another one, cannot be checked here and is taken as held.
    if (campos.size() < 3 || campos[2].trimmed().isEmpty() || !EstaMaquina(campos[2].trimmed())) return true;
    // Empty when the file itself is missing; then no process can be matched on its descriptors.
    const QString canonica = info.canonicalFilePath();
    const QString usuario = campos[1].trimmed();
    const struct passwd* pw = usuario.isEmpty() ? nullptr : ::getpwnam(usuario.toLocal8Bit().constData());
    for (const ProcesoLocal& p : ProcesosLocales()) {
        if (!canonica.isEmpty() && p.ficheros.contains(canonica)) return true;
        // LibreOffice's own process run by that user (by anyone when the name is not known here).
        if ((p.programa == QLatin1String("soffice.bin") || p.programa == QLatin1String("soffice")) &&
            (!pw || p.usuario == pw->pw_uid))
            return true;
    }
    return false;
}

// Each process's user is the owner of its /proc entry, and its files the targets of the links in
// its fd folder; an entry that vanishes before its stat is skipped.
std::vector<ProcesoLocal> ProcesosLocales() {
    if (ListaProcesos()) return ListaProcesos()();
    std::vector<ProcesoLocal> r;
    for (const QString& pid : Procesos()) {
        struct stat st {};
        if (::stat(QFile::encodeName(QStringLiteral("/proc/") + pid).constData(), &st) != 0) continue;  // gone
        ProcesoLocal p;
        p.pid = pid.toLongLong();
        p.usuario = st.st_uid;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly)) p.programa = QString::fromLocal8Bit(comm.readAll().trimmed());
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            p.ficheros << QFileInfo(fds.filePath(fd)).symLinkTarget();
        r.push_back(std::move(p));
    }
    return r;
}

void FijarProcesosLocales(std::function<std::vector<ProcesoLocal>()> lista) { ListaProcesos() = std::move(lista); }

// The exact name first; then the first entry equal to it ignoring case, so "ACTA.XLS" finds
// "acta.xls"; with neither, the exact path though it does not exist.
QString BuscarSinMayusculas(const QString& carpeta, const QString& nombre) {
    QDir dir(carpeta);
    if (QFileInfo::exists(dir.filePath(nombre))) return dir.filePath(nombre);
    const QStringList entradas = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entradas)
        if (e.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return dir.filePath(nombre);
}

// Null when the lock is not had; causa stays empty when another holder has it and tells the
// failure otherwise. The lock lasts as long as the returned object.
std::unique_ptr<BloqueoInstancia> BloqueoInstancia::Tomar(const QString& ruta, QString* causa) {
    if (causa) causa->clear();
    // A lock that cannot be had refuses the copy: without it a second copy could run.
    int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (causa) *causa = QString::fromLocal8Bit(strerror(errno)) + QStringLiteral(": ") + ruta;
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (causa && error != EWOULDBLOCK)
            *causa = QString::fromLocal8Bit(strerror(error)) + QStringLiteral(": ") + ruta;
        return nullptr;
    }
    return std::unique_ptr<BloqueoInstancia>(new BloqueoInstancia(fd));
}

// Unlocks and closes but leaves the lock file in place.
BloqueoInstancia::~BloqueoInstancia() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace platform
