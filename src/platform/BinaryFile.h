// Binary files read and written at an offset, held against writes by other users of this
// layer while open, and new files built beside the one they replace. Failures carry the
// number and description of the platform's run-time file errors (53 "File not found",
// 76 "Path not found", 70 "Permission denied", 61 "Disk full", ...).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>

namespace platform {

class FileError : public std::exception {
public:
    FileError(int number, QString description) : number_(number), description_(std::move(description)) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return "platform::FileError"; }

private:
    int number_;
    QString description_;
};

// The run-time file error of a system errno value (EACCES is 70 "Permission denied").
FileError FileErrorOf(int errnum);

// Test seam: asked before every open, temporary file and write with the path concerned; a
// nonzero errno value makes that operation fail with it. An empty function: no failures.
enum class FileOperation { Open, CreateTemporary, Write };
void SetFileFailures(std::function<int(FileOperation, const QString& path)> failure);

class BinaryFile {
public:
    // Read shares the file with other readers; ReadWrite creates a missing file and keeps
    // every other user of this layer out while open.
    enum class Mode { Read, ReadWrite };
    BinaryFile(const QString& path, Mode mode);
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    const QString& Path() const { return path_; }
    int64_t Length() const;
    // Up to n bytes from pos; fewer at the end of the file.
    QByteArray Read(int64_t pos, int64_t n) const;
    // n bytes from pos, those past the end of the file read as zero.
    QByteArray ReadPadded(int64_t pos, int64_t n) const;
    // Writes all of data at pos, or throws.
    void Write(int64_t pos, const QByteArray& data);
    void Truncate(int64_t length);
    // Appends n bytes of source, from `from` on, at the end of this file.
    void Append(const BinaryFile& source, int64_t from, int64_t n);

private:
    friend class TemporaryFile;
    BinaryFile(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    [[noreturn]] void Fail(int errnum) const;
    int fd_ = -1;
    QString path_;
};

// A new empty file in a folder, open for reading and writing. Replace puts it in the place
// of another file once complete; dropped before that, it is deleted.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& folder);
    ~TemporaryFile();
    BinaryFile& File() { return file_; }
    // Flushes the file to disk, gives it the permissions of target and renames it over target.
    void Replace(const QString& target);

private:
    BinaryFile file_;
    bool replaced_ = false;
};

}  // namespace platform
