// The dial-up connection: a dial of a configured entry with its parameters, whose progress
// arrives afterwards as notifications (a connection state and an error code, 0 for none)
// through the event loop; the hang-up of a connection; a text per error code. The program's
// layer runs the pon and poff commands of ppp; tests install a scripted double.
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

// What a dial needs. Callback number, domain, sub-entry and callback id travel with the
// parameters but the ppp layer has no use for them.
struct DialParams {
    QString entryName;
    QString phoneNumber;
    QString callbackNumber;
    QString userName;
    QString password;
    QString domain;
    quint32 subEntry = 0;
    quint32 callbackId = 0;
};

// Connection states carried by the notifications.
namespace dial_state {
constexpr int kOpenPort = 0;
constexpr int kPortOpened = 1;
constexpr int kConnectDevice = 2;
constexpr int kDeviceConnected = 3;
constexpr int kAuthenticate = 5;
constexpr int kAuthNotify = 6;
constexpr int kAuthProject = 10;
constexpr int kConnected = 8192;
constexpr int kDisconnected = 8193;
}  // namespace dial_state

// Error codes of a dial, as the notifications and Dial give them.
namespace dial_error {
constexpr int kEntryNotFound = 623;
constexpr int kLineBusy = 676;
constexpr int kNoAnswer = 678;
constexpr int kNoDialTone = 680;
constexpr int kInterrupted = 682;
constexpr int kAuthentication = 691;
constexpr int kHardware = 692;
constexpr int kDeviceNotFound = 797;
// The layer's own.
constexpr int kProgramMissing = 1001;  // the dial program cannot be run
constexpr int kBadParameters = 1002;   // a parameter holds a character the dial cannot carry
constexpr int kOptionsFile = 1003;     // the private options file cannot be written
constexpr int kTimeLimit = 1004;       // the dial ran past its time limit and was stopped
constexpr int kAbnormalEnd = 1005;     // the dial program ended abnormally
constexpr int kExitBase = 1100;        // + the exit status of pppd that no code above covers
}  // namespace dial_error

// Receives the notifications of one dial: always from the event loop, never inside Dial.
using DialNotifier = std::function<void(int state, int error)>;

class DialUpService {
public:
    virtual ~DialUpService() = default;
    // Starts dialling: 0 with the connection's handle (not 0) in *handle, or the error code of
    // a dial that did not start (no notification follows).
    virtual int Dial(const DialParams& params, DialNotifier notifier, int* handle) = 0;
    // Hangs the connection up, stopping a dial still under way; 0 does nothing. The answer
    // says whether it went well (0) and may be ignored.
    virtual int HangUp(int handle) = 0;
    // The text of an error code; empty for a code the layer does not know.
    virtual QString ErrorText(int code) = 0;
};

// The installed layer; the ppp one unless a test installed another.
DialUpService& DialUp();
// Installs a layer; nullptr goes back to the ppp one.
void SetDialUp(std::shared_ptr<DialUpService> servicio);

// The ppp layer: "pon <entry> updetach file <options>" returns once the link is up or with
// pppd's exit status; "poff <entry>" hangs up. The options file (0600) holds the user name,
// the password and, as the variable ESCRUTINIO_TELEFONO of the connect script, the phone
// number; it lives in a folder that only this user may enter (0700, its own, not a link,
// refused otherwise as kOptionsFile) and is removed once pon has ended. Both run through the
// program runner (platform/Procesos.h), pon from the event loop after Dial has returned. A
// dial that runs past the time limit is stopped and reported as kTimeLimit; a dial hung up
// while pon still waits reports nothing more.
struct PppConfig {
    QString pon = QStringLiteral("/usr/bin/pon");
    QString poff = QStringLiteral("/usr/bin/poff");
    QString peers = QStringLiteral("/etc/ppp/peers");  // where the entries are
    // The options files' folder; empty: "escrutinio-ppp-<user id>" in the temporary folder.
    QString privateDir;
    std::chrono::milliseconds dialLimit = std::chrono::minutes(2);
    std::chrono::milliseconds hangUpLimit = std::chrono::seconds(30);
};
std::shared_ptr<DialUpService> NewPppDialUp(PppConfig config = {});

// Removes the options files that a run killed during a dial left behind; the program does it
// when it starts.
void BorrarOpcionesAbandonadas(const PppConfig& config = {});

}  // namespace platform
