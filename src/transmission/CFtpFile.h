// One entry of a remote folder listing of the socket FTP client.
#pragma once

#include <QString>

#include <cstdint>

struct CFtpFile {
    QString FileName;
    double LastWriteTime = 0;  // days since 30 December 1899, the fraction the time of day
    int32_t FileSize = 0;
    bool IsDirectory = false;
    QString FilePath;  // the target of a link
    QString Permissions;
    QString Owner;
    QString Group;
};
