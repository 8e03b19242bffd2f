// FTP over libcurl. One session keeps one control connection between requests (the
// library logs in again by itself when the server has dropped it). The user name and
// password go to the library's options, never into a URL or a command line, and no
// output of the library is let through, so the password is never written anywhere.
// Connecting, every reply and a stalled transfer have time limits.
//
// Paths are relative to the folder the login lands in ("Envios/DE2801/JMESCO.dat.gz"),
// or absolute when they start with "/". The session never changes the server's current
// folder for its own requests (every command names its whole path).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Error numbers of a failed request, as the platform's internet functions numbered them.
namespace ftp_error {
constexpr int kNotConnected = 6;           // no connection was opened
constexpr int kInvalidName = 123;          // a name with a control character
constexpr int kTimeout = 12002;            // a time limit ran out
constexpr int kServerReply = 12003;        // the server refused: see lastReply()
constexpr int kInternal = 12004;           // anything else the library reports
constexpr int kInvalidHost = 12005;        // a host that cannot be part of an address
constexpr int kNameNotResolved = 12007;    // the host name is unknown
constexpr int kCannotConnect = 12029;      // nobody answers at the host and port
constexpr int kConnectionAborted = 12030;  // the connection broke off
}  // namespace ftp_error

struct FtpEntry {
    QString name;
    qint64 size = -1;  // -1 when the server does not say
    bool isDirectory = false;
    QDateTime modified;  // UTC; invalid when the server does not say
};

struct FtpTimeouts {
    std::chrono::milliseconds connect{std::chrono::seconds(30)};  // opening a connection
    std::chrono::seconds reply{60};                               // waiting for any reply
    std::chrono::seconds stalled{60};                             // a transfer that moves no byte
};

class FtpSession {
public:
    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // False when the library could not be set up; every request then fails.
    bool usable() const;

    // Passive data connections (the default is active); applies from the next request.
    void setPassive(bool passive);
    // Transfer type A instead of I.
    void setAscii(bool ascii);
    void setTimeouts(const FtpTimeouts& timeouts);
    // Run throughout every request and the goodbye, about once a second while the session waits
    // for the server and at most every 50 ms while data flows, so that the caller's window
    // repaints meanwhile. It must not use this session, and it also runs in the destructor.
    void setWaitHook(std::function<void()> hook);

    // Connects to host ("name", "name:port", "[v6]:port"; port 21 by default) and logs in.
    bool open(const QString& host, const QString& user, const QString& password);
    // Sends QUIT, awaits its reply a few seconds at most, and forgets the credentials. The
    // destructor says the same goodbye.
    void close();
    bool isOpen() const { return open_; }
    // The login folder as the server named it ("/", "/home/junta"); empty when it did not.
    QString entryPath() const { return entryPath_; }

    // Sends the commands in order, each naming its whole path; true when the server accepted
    // every one. A refused command leaves its reply in lastReply() and the connection open.
    bool sendCommands(const QStringList& commands);

    // Stores a file. source fills the buffer with the next bytes (at most max) and answers how
    // many, 0 at the end or -1 to give up; it is first called once the server has taken the
    // STOR, so *started tells a refused file from a broken transfer.
    bool upload(const QString& path, const std::function<qint64(char* buffer, qint64 max)>& source, qint64 size,
                bool* started = nullptr);
    // Fetches a file; sink takes each piece and answers false to give up.
    bool download(const QString& path, const std::function<bool(const char* data, qint64 size)>& sink,
                  bool* started = nullptr);
    // The entries of a folder ("" is the login folder), without "." and "..", in name order
    // (servers list in any order). Names, sizes, kinds and times from MLSD; names alone from
    // NLST when the server has no MLSD.
    bool list(const QString& folder, std::vector<FtpEntry>* entries);
    // The LIST reply of a folder as the server sends it (its lines and their order, each
    // ending in CR LF), for the callers that read the lines themselves.
    bool listText(const QString& folder, QByteArray* text);
    // Size of a file as the server's SIZE gives it.
    bool size(const QString& path, qint64* bytes);

    // Of the last failed request: its number (0 after a success), a description and the
    // server's last reply (every line of it, joined by CR LF).
    int lastError() const { return lastError_; }
    QString lastErrorText() const { return lastErrorText_; }
    QString lastReply() const { return lastReply_; }

private:
    bool listUnsorted(const QString& folder, std::vector<FtpEntry>* entries);

    struct Impl;
    std::unique_ptr<Impl> d_;
    bool open_ = false;
    QString entryPath_;
    int lastError_ = 0;
    QString lastErrorText_;
    QString lastReply_;

    friend struct FtpRequest;
};

}  // namespace platform
