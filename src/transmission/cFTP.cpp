#include "transmission/cFTP.h"

#include "platform/Ficheros.h"
#include "shell/servicios/Globales.h"
#include "transmission/AvisosTransmision.h"
#include "transmission/ErroresTransmision.h"
#include "transmission/FPVTransmissionStatus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

constexpr qint64 kBloque = 255;
// Local errors, numbered as the platform's system errors were.
constexpr int kErrorSinFichero = 2;
constexpr int kErrorSinRuta = 3;
constexpr int kErrorAcceso = 5;

// The texts of the files being fetched, by their exact remote name.
int TextoDeFichero(const QString& nombre) {
    static const struct {
        const char* nombre;
        int texto;
    } tabla[] = {
        {"jcandi.dat.gz", 592}, {"jtotpa.dat.gz", 593}, {"jtotco.dat.gz", 593}, {"jparti.dat.gz", 594},
        {"jnommu.dat.gz", 595}, {"jmunpa.dat.gz", 596}, {"jmunco.dat.gz", 596}, {"jmespa.dat.gz", 597},
        {"jmesco.dat.gz", 597}, {"jcontr.dat.gz", 598},
    };
    for (const auto& f : tabla)
        if (nombre == QLatin1String(f.nombre)) return f.texto;
    return 0;
}

// A file of this computer that could not be written: a full disk said as such, with the
// system's own words.
QString CausaEscritura(const platform::FicheroNuevo& f) {
    if (f.Errno() == ENOSPC || f.Errno() == EDQUOT)
        return QStringLiteral("La carpeta de datos de este equipo está llena (%1)").arg(f.Error());
    return f.Error();
}

[[noreturn]] void ErrorLocal(const QString& ruta, const QString& motivo) {
    using namespace errores_transmision;
    const QFileInfo fi(ruta);
    if (!fi.absoluteDir().exists())
        throw ErrorTransmision(kRutaNoEncontrada, QStringLiteral("No se encontró la ruta de acceso %1").arg(ruta));
    throw ErrorTransmision(kErrorAccesoRuta, QStringLiteral("No se puede usar el archivo %1: %2").arg(ruta, motivo));
}

}  // namespace

cFTP::cFTP(QObject* parent) : QObject(parent) {
    sesion_.setAscii(true);
    // The screens repaint while the server's last reply about a broken send is awaited.
    sesion_.setWaitHook(&transmision::DejarCorrerBucle);
}

cFTP::~cFTP() = default;

void cFTP::SetLastErrorMessage(int nError, const QString& sLabel, const QString& sTexto) {
    nLastError_ = nError;
    // A refusal of the server is told by its own reply.
    if (nError == platform::ftp_error::kServerReply) {
        sLastError_ = sesion_.lastReply();
        return;
    }
    sLastError_ =
        sLabel + QStringLiteral(" error code: ") + QString::number(nError) + QStringLiteral(" Message: ") + sTexto;
}

void cFTP::SetLastErrorMessage(const QString& sLabel) {
    SetLastErrorMessage(sesion_.lastError(), sLabel, sesion_.lastErrorText());
}

bool cFTP::Resolver(const QString& sNombre, QStringList& partes, bool& absoluta) const {
    absoluta = sNombre.startsWith('/') ? true : absoluta_;
    partes = sNombre.startsWith('/') ? QStringList() : carpeta_;
    for (const QString& p : sNombre.split('/', Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".")) continue;
        if (p != QLatin1String("..")) {
            partes << p;
        } else if (!partes.isEmpty() && partes.last() != QLatin1String("..")) {
            partes.removeLast();
        } else if (!absoluta && sesion_.entryPath().startsWith('/')) {
            // Above the login folder: from the root, through the folder the server named.
            absoluta = true;
            partes = sesion_.entryPath().split('/', Qt::SkipEmptyParts) + partes;
            if (!partes.isEmpty()) partes.removeLast();
        } else if (!absoluta) {
            partes << p;
        }
    }
    return true;
}

QString cFTP::Ruta(const QString& sNombre) const {
    QStringList partes;
    bool absoluta = false;
    Resolver(sNombre, partes, absoluta);
    return (absoluta ? QStringLiteral("/") : QString()) + partes.join('/');
}

bool cFTP::OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword) {
    if (sesion_.isOpen()) CloseConnection();
    carpeta_.clear();
    absoluta_ = false;
    if (!sesion_.usable()) {
        SetLastErrorMessage(sesion_.lastError(), QStringLiteral("InternetOpen"), sesion_.lastErrorText());
        return false;
    }
    if (!sesion_.open(sServer, sUser, sPassword)) {
        SetLastErrorMessage(QStringLiteral("InternetConnect"));
        return false;
    }
    return true;
}

void cFTP::CloseConnection() { sesion_.close(); }

bool cFTP::SimpleFTPPutFile(const QString& sLocal, const QString& sRemote) {
    QFile f(sLocal);
    if (!f.open(QIODevice::ReadOnly)) {
        SetLastErrorMessage(f.exists() ? kErrorAcceso : kErrorSinFichero, QStringLiteral("SimpleFtpPutFile"),
                            f.errorString());
        return false;
    }
    const bool ok = sesion_.upload(
        Ruta(sRemote), [&f](char* buf, qint64 max) { return f.read(buf, max); }, f.size());
    if (!ok) SetLastErrorMessage(QStringLiteral("SimpleFtpPutFile"));
    return ok;
}

bool cFTP::SimpleFTPGetFile(const QString& sLocal, const QString& sRemote) {
    platform::FicheroNuevo f(sLocal);
    // A file that cannot be written here is this computer's failure, told in the system's words.
    auto falloLocal = [&](int nError) {
        nLastError_ = nError;
        sLastError_ = CausaEscritura(f);
        return false;
    };
    if (!f.Abrir()) return falloLocal(QFileInfo(sLocal).absoluteDir().exists() ? kErrorAcceso : kErrorSinRuta);
    bool fallaEscritura = false;
    if (!sesion_.download(Ruta(sRemote), [&](const char* d, qint64 n) {
            fallaEscritura = !f.Escribir(QByteArray::fromRawData(d, n));
            return !fallaEscritura;
        })) {
        if (fallaEscritura) return falloLocal(kErrorAcceso);
        SetLastErrorMessage(QStringLiteral("SimpleFtpGetFile"));
        return false;
    }
    if (!f.Cerrar() || !f.Reemplazar()) return falloLocal(kErrorAcceso);
    return true;
}

bool cFTP::RenameFTPFile(const QString& sExisting, const QString& sNewName) {
    if (sesion_.sendCommands({"RNFR " + Ruta(sExisting), "RNTO " + Ruta(sNewName)})) return true;
    SetLastErrorMessage(QStringLiteral("RenameFTPFile"));
    return false;
}

bool cFTP::CreateFTPDirectory(const QString& sDirectory) {
    if (sesion_.sendCommands({"MKD " + Ruta(sDirectory)})) return true;
    SetLastErrorMessage(QStringLiteral("CreateFTPDirectory"));
    return false;
}

bool cFTP::RemoveFTPDirectory(const QString& sDirectory) {
    if (sesion_.sendCommands({"RMD " + Ruta(sDirectory)})) return true;
    SetLastErrorMessage(QStringLiteral("RemoveFTPDirectory"));
    return false;
}

bool cFTP::DeleteFTPFile(const QString& sRemote) {
    if (sesion_.sendCommands({"DELE " + Ruta(sRemote)})) return true;
    SetLastErrorMessage(QStringLiteral("DeleteFTPFile"));
    return false;
}

bool cFTP::FTPUploadFile(QString& sLocal, QString& sRemote) {
    bSubidaEmpezada_ = false;
    sLocal = sLocal.trimmed();
    sRemote = sRemote.trimmed();
    if (sLocal.isEmpty() || sRemote.isEmpty()) return false;

    // The local file first: a file that cannot be read leaves nothing on the server.
    QFile f(sLocal);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!f.exists())
            throw ErrorTransmision(errores_transmision::kArchivoNoEncontrado,
                                   QStringLiteral("No se encontró el archivo %1").arg(sLocal));
        ErrorLocal(sLocal, f.errorString());
    }
    const qint64 total = f.size();
    qint64 enviados = 0;
    bool bloqueCompletoPendiente = false, ultimoParcial = false, fallaLectura = false, empezada = false;
    auto fuente = [&](char* buf, qint64) -> qint64 {
        // The previous full block is gone: it counts now.
        if (bloqueCompletoPendiente) {
            bloqueCompletoPendiente = false;
            transmision::DejarCorrerBucle();
            enviados += kBloque;
            emit FileTransferProgress(enviados, total);
        }
        const qint64 quedan = total - f.pos();
        if (quedan <= 0) return 0;
        const qint64 n = std::min(kBloque, quedan);
        if (f.read(buf, n) != n) {
            fallaLectura = true;
            return -1;
        }
        bloqueCompletoPendiente = n == kBloque;
        ultimoParcial = n < kBloque;
        return n;
    };
    const bool subida = sesion_.upload(Ruta(sRemote), fuente, total, &empezada);
    bSubidaEmpezada_ = empezada;
    if (!subida) {
        if (fallaLectura) ErrorLocal(sLocal, f.errorString());
        SetLastErrorMessage(!empezada       ? QStringLiteral("FtpOpenFile:PutFile")
                            : ultimoParcial ? QStringLiteral("InternetWriteFile2")
                                            : QStringLiteral("InternetWriteFile"));
        return false;
    }
    // The library asks for nothing after the last byte: a last full block counts here.
    if (bloqueCompletoPendiente) {
        enviados += kBloque;
        emit FileTransferProgress(enviados, total);
    }
    emit FileTransferProgress(total, total);
    return true;
}

bool cFTP::FTPDownloadFile(QString& sLocal, QString& sRemote) {
    sLocal = sLocal.trimmed();
    sRemote = sRemote.trimmed();
    if (sLocal.isEmpty() || sRemote.isEmpty()) return false;
    const qint64 total = GetFTPFileSize(sRemote);
    if (total <= 0) return false;

    platform::FicheroNuevo f(sLocal);
    if (!f.Abrir()) ErrorLocal(sLocal, CausaEscritura(f));
    const qint64 completos = total / kBloque * kBloque;
    qint64 recibidos = 0, contados = 0;
    bool fallaEscritura = false, empezada = false;
    auto sumidero = [&](const char* d, qint64 n) {
        if (!f.Escribir(QByteArray::fromRawData(d, n))) {
            fallaEscritura = true;
            return false;
        }
        recibidos += n;
        while (contados + kBloque <= std::min(recibidos, completos)) {
            transmision::DejarCorrerBucle();
            contados += kBloque;
            emit FileTransferProgress(contados, total);
        }
        return true;
    };
    if (!sesion_.download(Ruta(sRemote), sumidero, &empezada)) {
        if (fallaEscritura) ErrorLocal(sLocal, CausaEscritura(f));
        SetLastErrorMessage(!empezada               ? QStringLiteral("FtpOpenFile:GetFile")
                            : recibidos < completos ? QStringLiteral("InternetReadFile")
                                                    : QStringLiteral("InternetReadFile2"));
        return false;
    }
    if (!f.Cerrar() || !f.Reemplazar()) ErrorLocal(sLocal, CausaEscritura(f));
    emit FileTransferProgress(total, total);
    return true;
}

QString cFTP::GetFTPDirectory() {
    if (!sesion_.isOpen()) {
        SetLastErrorMessage(platform::ftp_error::kNotConnected, QStringLiteral("FtpGetCurrentDirectory"),
                            QStringLiteral("No hay conexión con el servidor."));
        return {};
    }
    if (absoluta_) return "/" + carpeta_.join('/');
    QString entrada = sesion_.entryPath();
    if (carpeta_.isEmpty()) return entrada.isEmpty() ? QStringLiteral("/") : entrada;
    if (!entrada.endsWith('/')) entrada += '/';
    return entrada + carpeta_.join('/');
}

bool cFTP::SetFTPDirectory(const QString& sDir) {
    QStringList partes;
    bool absoluta = false;
    Resolver(sDir, partes, absoluta);
    const QString ruta = (absoluta ? QStringLiteral("/") : QString()) + partes.join('/');
    // The server's own folder stays the login folder: every request names its whole path.
    QStringList ordenes{"CWD " + (ruta.isEmpty() ? QStringLiteral(".") : ruta)};
    if (!sesion_.entryPath().isEmpty())
        ordenes << "CWD " + sesion_.entryPath();
    else
        for (qsizetype i = 0; i < partes.size(); ++i) ordenes << QStringLiteral("CDUP");
    if (!sesion_.sendCommands(ordenes)) {
        SetLastErrorMessage(QStringLiteral("FtpSetCurrentDirectory"));
        return false;
    }
    carpeta_ = partes;
    absoluta_ = absoluta;
    return true;
}

qint64 cFTP::GetFTPFileSize(const QString& sFile) {
    QString patron = sFile;
    patron.replace(' ', '?');
    const qsizetype barra = patron.lastIndexOf('/');
    const QString carpeta = barra < 0 ? QString() : patron.left(barra + 1);
    patron = patron.mid(barra + 1);
    std::vector<platform::FtpEntry> entradas;
    const QString ruta = carpeta.isEmpty() ? Ruta(QString()) : Ruta(carpeta);
    if (!sesion_.list(ruta, &entradas)) {
        SetLastErrorMessage(QStringLiteral("FtpFindFirstFile"));
        return -2;
    }
    for (const platform::FtpEntry& e : entradas) {
        if (!transmision::CoincideComodin(e.name, patron)) continue;
        if (e.size >= 0) return e.size;
        // A listing without sizes: the server's SIZE of that file.
        qint64 largo = -1;
        const QString fichero = (ruta.isEmpty() || ruta.endsWith('/') ? ruta : ruta + "/") + e.name;
        if (!sesion_.size(fichero, &largo)) {
            SetLastErrorMessage(QStringLiteral("FtpFindFirstFile"));
            return -2;
        }
        return largo;
    }
    return -1;
}

qint64 cFTP::DameTamanoRemoto(const QString& sRemote) {
    qint64 largo = -1;
    return sesion_.size(Ruta(sRemote), &largo) ? largo : -1;
}

std::shared_ptr<cDirList> cFTP::GetDirectoryListing(const QString& sFilter) {
    return listado_.GetDirectoryListing(sFilter, [this](QString& texto) {
        QByteArray datos;
        if (!sesion_.listText(Ruta(QString()), &datos)) {
            SetLastErrorMessage(QStringLiteral("FtpFindFirstFile"));
            return false;
        }
        texto = QString::fromUtf8(datos);
        return true;
    });
}

int cFTP::ActualizaJuntas() {
    const bool bVentana = FPVTransmissionStatus::VentanaCargada();
    auto mostrar = [bVentana](const QString& texto) {
        if (bVentana)
            FPVTransmissionStatus::Instancia().WriteStatusMessage(texto);
        else
            transmision::TextoEtiquetaConexion(texto);
    };
    std::vector<platform::FtpEntry> entradas;
    if (!sesion_.list(Ruta(QString()), &entradas)) {
        SetLastErrorMessage(QStringLiteral("FtpFindFirstFile"));
        return errores_transmision::kFtpCarpetaJunta;
    }
    QStringList nombres;
    for (const platform::FtpEntry& e : entradas)
        if (transmision::CoincideComodin(e.name, QStringLiteral("J*.*"))) nombres << e.name;
    if (nombres.isEmpty()) return errores_transmision::kFtpCarpetaJunta;

    QString sActual, sMostrado;
    const QString carpetaLocal = App().sRutaFicheros;
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        // A name that could leave the folder, or hide in it, is not fetched.
        if (!transmision::NombreFicheroSeguro(nombres[i])) {
            nLastError_ = errores_transmision::kNombreArchivoIncorrecto;
            sLastError_ = QStringLiteral("Nombre de fichero no válido en el servidor: ") + nombres[i];
            return errores_transmision::kFtpFichero1;
        }
        if (!SimpleFTPGetFile(carpetaLocal + nombres[i], nombres[i])) return errores_transmision::kFtpFichero1;
        if (i + 1 == nombres.size()) {
            mostrar(Msg(599));
            return 0;
        }
        if (const int texto = TextoDeFichero(nombres[i + 1])) sActual = Msg(texto);
        if (sActual != sMostrado) {
            mostrar(sActual);
            sMostrado = sActual;
        }
        transmision::DejarCorrerBucle();
    }
    return 0;
}
