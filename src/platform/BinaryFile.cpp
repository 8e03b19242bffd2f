/*
 * Wraps a POSIX descriptor for positional reads and writes, turning errno values into FileError
 * exceptions with a code and message. A BinaryFile takes an advisory flock when it opens and
 * closes its descriptor when destroyed. A TemporaryFile makes a hidden file in a folder; Replace
 * syncs it and renames it over a target, and if Replace never succeeds the destructor deletes it.
 * A hook set through SetFileFailures can make opening, temporary creation and writing fail with a
 * chosen errno before any system call.
 */
#include "platform/BinaryFile.h"

#include "platform/Costuras.h"
#include "platform/NumerosError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

std::function<int(FileOperation, const QString&)>& Failure() {
    static std::function<int(FileOperation, const QString&)> failure;
    // The first call also registers a reset with RegistrarCostura that clears the hook.
    static const bool registrada = (RegistrarCostura([] { failure = {}; }), true);
    (void)registrada;
    return failure;
}

// Gives the errno the hook chooses for this operation and path, or 0, meaning no failure, when no
// hook is set.
int InjectedFailure(FileOperation op, const QString& path) { return Failure() ? Failure()(op, path) : 0; }

FileError ErrorOf(int errnum, bool missingFile) {
    switch (errnum) {
        case ENOENT:
            return missingFile ? FileError(errores::kArchivoNoEncontrado, QStringLiteral("File not found"))
                               : FileError(errores::kRutaNoEncontrada, QStringLiteral("Path not found"));
        case ENOTDIR: return FileError(errores::kRutaNoEncontrada, QStringLiteral("Path not found"));
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        // A non-blocking flock fails with EWOULDBLOCK while another descriptor holds a conflicting
        // lock, so a busy file is reported as permission denied.
        case EWOULDBLOCK: return FileError(errores::kPermisoDenegado, QStringLiteral("Permission denied"));
        case ENOSPC:
        case EFBIG:
        case EDQUOT: return FileError(errores::kDiscoLleno, QStringLiteral("Disk full"));
        case EIO: return FileError(errores::kErrorEntradaSalida, QStringLiteral("Device I/O error"));
        case ENAMETOOLONG:
            return FileError(errores::kNombreArchivoIncorrecto, QStringLiteral("Bad file name or number"));
        case EMFILE:
        case ENFILE: return FileError(errores::kDemasiadosArchivos, QStringLiteral("Too many files"));
        default: return FileError(errores::kErrorAccesoRuta, QStringLiteral("Path/File access error"));
    }
}

// The open's error: a missing file in an existing folder is "File not found".
[[noreturn]] void OpenFailed(int errnum, const QString& path) {
    const bool folderExists = QFileInfo(QFileInfo(path).absolutePath()).isDir();
    throw ErrorOf(errnum, folderExists);
}

QByteArray Native(const QString& path) {
    // A C path ends at its first NUL, so an empty path or one containing a NUL is rejected as a
    // bad name.
    if (path.isEmpty() || path.contains(QChar(0)))
        throw FileError(errores::kNombreArchivoIncorrecto, QStringLiteral("Bad file name or number"));
    return QFile::encodeName(path);
}

int OpenDescriptor(const QString& path, BinaryFile::Mode mode) {
    const QByteArray native = Native(path);
    if (int e = InjectedFailure(FileOperation::Open, path)) OpenFailed(e, path);
    const bool write = mode == BinaryFile::Mode::ReadWrite;
    // Read-write creates a missing file with mode 0666, less the umask; O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::open(native.constData(), (write ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC, 0666);
    if (fd < 0) OpenFailed(errno, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // A directory opens read-only without error, so fstat is what catches it; st starts
        // zeroed, so when fstat fails its own errno is used.
        const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        OpenFailed(e, path);
    }
    // Readers share the file; a writer holds it alone.
    if (::flock(fd, (write ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        OpenFailed(e, path);
    }
    return fd;
}

std::pair<int, QString> CreateIn(const QString& folder) {
    if (int e = InjectedFailure(FileOperation::CreateTemporary, folder)) throw ErrorOf(e, false);
    QByteArray pattern = Native(QDir(folder).filePath(QStringLiteral(".tmp-XXXXXX")));
    // mkostemp replaces the six X in place and creates the file exclusively, so pattern then holds
    // the real name.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) throw ErrorOf(errno, false);
    return {fd, QFile::decodeName(pattern)};
}

constexpr int64_t kCopyBlock = int64_t{1} << 20;

}  // namespace

void SetFileFailures(std::function<int(FileOperation, const QString&)> failure) { Failure() = std::move(failure); }

BinaryFile::BinaryFile(const QString& path, Mode mode) : fd_(OpenDescriptor(path, mode)), path_(path) {}

BinaryFile::~BinaryFile() {
    if (fd_ >= 0) ::close(fd_);
}

FileError FileErrorOf(int errnum) { return ErrorOf(errnum, false); }

void BinaryFile::Fail(int errnum) const { throw ErrorOf(errnum, false); }

int64_t BinaryFile::Length() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail(errno);
    return st.st_size;
}

QByteArray BinaryFile::Read(int64_t pos, int64_t n) const {
    // A negative n reads nothing; at end of file the result is cut to what was actually read.
    QByteArray r(static_cast<qsizetype>(std::max<int64_t>(n, 0)), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < r.size()) {
        // pread can return fewer bytes than asked for, so it loops: EINTR retries, and 0 means end
        // of file.
        const ssize_t k = ::pread(fd_, r.data() + done, static_cast<size_t>(r.size() - done), pos + done);
        if (k < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        if (k == 0) break;
        done += k;
    }
    r.truncate(done);
    return r;
}

QByteArray BinaryFile::ReadPadded(int64_t pos, int64_t n) const {
    QByteArray r = Read(pos, n);
    // Bytes past the end of the file come back as zeros, so for any n of 0 or more the result has
    // exactly n bytes.
    if (r.size() < n) r.append(static_cast<qsizetype>(n - r.size()), '\0');
    return r;
}

void BinaryFile::Write(int64_t pos, const QByteArray& data) {
    if (int e = InjectedFailure(FileOperation::Write, path_)) Fail(e);
    qsizetype done = 0;
    while (done < data.size()) {
        // Partial writes are resumed from where they stopped, and EINTR retries.
        const ssize_t k = ::pwrite(fd_, data.constData() + done, static_cast<size_t>(data.size() - done), pos + done);
        if (k < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        done += k;
    }
}

void BinaryFile::Truncate(int64_t length) {
    if (::ftruncate(fd_, length) != 0) Fail(errno);
}

void BinaryFile::Append(const BinaryFile& source, int64_t from, int64_t n) {
    // The target length is read once; each block then goes at its own running offset.
    int64_t to = Length();
    while (n > 0) {
        const QByteArray block = source.Read(from, std::min(n, kCopyBlock));
        if (block.isEmpty()) Fail(EIO);  // the source is shorter than it said
        Write(to, block);
        from += block.size();
        to += block.size();
        n -= block.size();
    }
}

// The member starts at descriptor -1, so if CreateIn throws there is nothing to close.
TemporaryFile::TemporaryFile(const QString& folder) : file_(-1, QString()) {
    auto [fd, path] = CreateIn(folder);
    file_.fd_ = fd;
    file_.path_ = path;
}

TemporaryFile::~TemporaryFile() {
    // The descriptor itself is closed by the BinaryFile member.
    if (!replaced_) ::unlink(QFile::encodeName(file_.path_).constData());
}

void TemporaryFile::Replace(const QString& target) {
    const int fd = file_.fd_;
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
        // An ordinary user cannot give the file another owner; the content goes in all the same.
        [[maybe_unused]] const int owner = ::fchown(fd, st.st_uid, st.st_gid);
    }
    // Flushing before the rename means the target name never points at content held only in
    // memory.
    if (::fsync(fd) != 0) file_.Fail(errno);
    if (::rename(QFile::encodeName(file_.path_).constData(), QFile::encodeName(target).constData()) != 0)
        file_.Fail(errno);
    // After a successful rename the path names the target, which the destructor must not unlink.
    replaced_ = true;
    // Syncing the folder makes the rename durable; if the folder cannot be opened, this step is
    // left out.
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace platform
