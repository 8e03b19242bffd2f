// The FTP client of the transmission operations: one object per operation, over the
// platform's FTP session. It keeps the remote folder it has entered (every request names
// its whole path from there), answers each member with its result, keeps the text of the
// last failure and shows nothing. The dial-up connection is not its business: a failed
// connection is a failed OpenConnection.
#pragma once

#include "platform/Ftp.h"
#include "transmission/NombresFtp.h"
#include "transmission/cDirList.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class cFTP : public QObject {
    Q_OBJECT
public:
    explicit cFTP(QObject* parent = nullptr);
    ~cFTP() override;

    // Non-zero while a connection is held.
    int hConnection() const { return sesion_.isOpen() ? 1 : 0; }
    QString GetLastErrorMessage() const { return sLastError_; }
    // The number of the last recorded failure (platform::ftp_error, or a local error).
    int GetLastErrorNumber() const { return nLastError_; }

    // Connects and logs in, after closing a connection still held.
    bool OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword);
    void CloseConnection();

    bool SimpleFTPPutFile(const QString& sLocal, const QString& sRemote);
    // Fetches a file; the local one is replaced only once the whole file has arrived.
    bool SimpleFTPGetFile(const QString& sLocal, const QString& sRemote);
    bool RenameFTPFile(const QString& sExisting, const QString& sNewName);
    bool CreateFTPDirectory(const QString& sDirectory);
    bool RemoveFTPDirectory(const QString& sDirectory);
    bool DeleteFTPFile(const QString& sRemote);

    // Transfers in blocks of 255 bytes, with a FileTransferProgress after each full block and
    // one with the total at the end. Both names are trimmed in place; a blank one gives false
    // with nothing sent. A local file that cannot be read or written throws ErrorTransmision.
    bool FTPUploadFile(QString& sLocal, QString& sRemote);
    bool FTPDownloadFile(QString& sLocal, QString& sRemote);
    // Whether the last FTPUploadFile got as far as sending data: false when the server
    // refused the file itself.
    bool SubidaEmpezada() const { return bSubidaEmpezada_; }

    // The server's name of the folder the client is in.
    QString GetFTPDirectory();
    // Enters a folder (relative to the present one, or absolute): false when the server
    // does not let it be entered.
    bool SetFTPDirectory(const QString& sDir);
    // Size of the first entry matching sFile (each blank standing for any character): -1
    // when none does, -2 when the folder cannot be read.
    qint64 GetFTPFileSize(const QString& sFile);
    // The size of one file by its exact name, hidden ones too, as the server's SIZE gives it;
    // -1 when the server does not say. Nothing is recorded.
    qint64 DameTamanoRemoto(const QString& sRemote);

    void SetTransferASCII() { sesion_.setAscii(true); }
    void SetTransferBinary() { sesion_.setAscii(false); }
    void SetModeActive() { sesion_.setPassive(false); }
    void SetModePassive() { sesion_.setPassive(true); }

    // The entries of the present folder whose names match sFilter, matched here on the
    // server's LIST reply; none when nothing matches or the folder cannot be read (the
    // failure is then the last error, under "FtpFindFirstFile"). Each listing starts from a
    // new list.
    std::shared_ptr<cDirList> GetDirectoryListing(const QString& sFilter);
    // The list of the last listing; a new empty one while none is held.
    std::shared_ptr<cDirList> Directory() { return listado_.Directory(); }

    // Fetches every file of the present folder whose name matches "J*.*" into the folder of
    // the result files, with a status text per kind of file. 0; 10003 when no file matches or
    // the folder cannot be read; 10004 when a file cannot be fetched or has a name that is
    // not a plain file name. A folder that cannot be read and a name refused are recorded.
    int ActualizaJuntas();

signals:
    void FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);

private:
    void SetLastErrorMessage(int nError, const QString& sLabel, const QString& sTexto);
    void SetLastErrorMessage(const QString& sLabel);  // the session's last failure
    // The path of a name from the present folder, as the session takes it.
    QString Ruta(const QString& sNombre) const;
    bool Resolver(const QString& sNombre, QStringList& partes, bool& absoluta) const;

    platform::FtpSession sesion_;
    QStringList carpeta_;  // the present folder, below the login folder or from the root
    bool absoluta_ = false;
    QString sLastError_;
    int nLastError_ = 0;
    bool bSubidaEmpezada_ = false;
    transmision::ListadoRemoto listado_;
};
