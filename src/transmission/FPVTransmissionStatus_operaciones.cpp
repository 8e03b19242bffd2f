// The transmission operations: sending the polling-station files, fetching the board's
// result files and confirming their reception.
#include "database/clsBaseDatos.h"
#include "platform/Ficheros.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Ini.h"
#include "shell/servicios/Mensajes.h"
#include "transmission/AvisosTransmision.h"
#include "transmission/ErroresTransmision.h"
#include "transmission/FPVTransmissionStatus.h"
#include "transmission/cFTP.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace errores_transmision;

namespace {

enum class Operacion { Envio, Recepcion, Confirmacion };

// pp + zz of the board: province and zone, two digits each.
QString CodigoJunta() {
    const auto& bd = App().oBaseDatos;
    const int provincia = bd ? bd->Provincia : 0, zona = bd ? bd->Zona : 0;
    return QStringLiteral("%1%2").arg(provincia, 2, 10, QLatin1Char('0')).arg(zona, 2, 10, QLatin1Char('0'));
}

QString LeerServidor(const char* clave) {
    return modFunciones::LeerIni(App().sFicheroIni, QStringLiteral("SERVIDOR"), QLatin1String(clave));
}

// A missing or empty setting stops the operation before any connection is tried.
void ExigirAjuste(const QString& valor, const char* clave) {
    if (valor == QLatin1String("ERROR") || valor == QLatin1String("0"))
        throw ErrorTransmision(
            kFtpConfiguracion,
            QStringLiteral("Falta el valor de %1 en la sección SERVIDOR del fichero de configuración.")
                .arg(QLatin1String(clave)));
}

// Copies a file whole, the destination replaced only once the copy is complete.
void CopiarFichero(const QString& origen, const QString& destino) {
    QFile f(origen);
    if (!f.exists())
        throw ErrorTransmision(kArchivoNoEncontrado,
                               QStringLiteral("No se encontró el archivo %1").arg(QFileInfo(origen).fileName()));
    QString fallo;
    if (!f.open(QIODevice::ReadOnly))
        fallo = f.errorString();
    else if (!platform::EscribirFicheroAtomico(destino, f.readAll(), &fallo))
        fallo = QStringLiteral("%1: %2").arg(QFileInfo(destino).fileName(), fallo);
    if (!fallo.isEmpty()) throw ErrorTransmision(kErrorAccesoRuta, fallo);
}

void Borrar(const QString& ruta) {
    if (QFile::exists(ruta) && !QFile::remove(ruta))
        throw ErrorTransmision(kErrorAccesoRuta,
                               QStringLiteral("No se puede borrar el archivo %1").arg(QFileInfo(ruta).fileName()));
}

void Ejecutar(const QStringList& argumentos) {
    QString error;
    if (!modFunciones::EjecutarYEsperar(QStringLiteral("gzip"), argumentos, &error))
        throw ErrorTransmision(kErrorAccesoRuta, error);
}

// "JMESCO.DAT" becomes "JMESCO.DAZ", holding the original name, as the send names it.
void Comprimir(const QString& nombre, const QString& comprimido) {
    const QString carpeta = App().sRutaFicheros;
    const QString real = QFileInfo(platform::BuscarSinMayusculas(carpeta, nombre)).fileName();
    if (!QFileInfo(carpeta + real).isFile())
        throw ErrorTransmision(kArchivoNoEncontrado, QStringLiteral("No se encontró el archivo %1").arg(nombre));
    Ejecutar({QStringLiteral("-f"), QStringLiteral("--"), real});
    QString fallo;
    if (!platform::ReemplazarFichero(carpeta + real + ".gz", carpeta + comprimido, &fallo))
        throw ErrorTransmision(kErrorAccesoRuta, QStringLiteral("%1: %2").arg(comprimido, fallo));
}

// Gives back the file named inside "<name>.DAZ", overwriting it.
void Descomprimir(const QString& comprimido) {
    Ejecutar({QStringLiteral("-d"), QStringLiteral("-N"), QStringLiteral("-f"), QStringLiteral("-S"),
              QStringLiteral(".DAZ"), QStringLiteral("--"), comprimido});
}

// Enters a folder, creating it when it cannot be entered.
bool EntrarOCrear(cFTP& ftp, const QString& carpeta) {
    if (ftp.SetFTPDirectory(carpeta)) return true;
    if (!ftp.CreateFTPDirectory(carpeta)) return false;
    ftp.SetFTPDirectory(carpeta);
    return true;
}

QString TextoError(Operacion op, int numero, const QString& descripcion) {
    switch (numero) {
        case kFtpConexion: return Msg(37);
        case kFtpCarpetaBase: return op == Operacion::Recepcion ? Msg(38) : Msg(11);
        case kFtpCarpetaJunta:
            if (op == Operacion::Envio) return Msg(17);
            if (op == Operacion::Recepcion) return Msg(39);
            break;
        case kFtpFichero1:
            if (op == Operacion::Envio) return Msg(18) + QStringLiteral(" JMESCO.DAT");
            if (op == Operacion::Recepcion) return Msg(40);
            return Msg(18) + QStringLiteral(" P") + CodigoJunta() + QStringLiteral(".DAT");
        case kFtpFichero2:
            if (op == Operacion::Envio) return Msg(18) + QStringLiteral(" JMESPA.DAT");
            break;
        default: break;
    }
    return Msg(184) + QStringLiteral(" ") + QString::number(numero) + QStringLiteral(": ") + descripcion;
}

void Caja(const QString& titulo, const QString& texto) {
    modFunciones::MostrarMensaje(titulo, texto, QString(), QString(), modFunciones::kSoloAceptar,
                                 modFunciones::kIconoAviso, 0);
}

// Runs an operation's steps and turns whatever they raise into its number and description.
template <class F>
bool Capturar(F&& pasos, int& numero, QString& descripcion) {
    try {
        pasos();
        return true;
    } catch (const ErrorTransmision& e) {
        numero = e.numero();
        descripcion = e.descripcion();
    } catch (const std::exception& e) {
        numero = kErrorAccesoRuta;
        descripcion = QString::fromUtf8(e.what());
    }
    return false;
}

}  // namespace

void FPVTransmissionStatus::LeerConfiguracionFTP(QString& sLogin, QString& sPassword, QString& sHost) {
    sLogin = LeerServidor("FTPLogin");
    sPassword = LeerServidor("FTPPassword");
    sHost = LeerServidor("FTPHost");
}

bool FPVTransmissionStatus::EnviaDatosViaFTP(bool lVerMsg) {
    int numero = 0;
    QString descripcion;
    const bool ok = Capturar(
        [&] {
            using transmision::DejarCorrerBucle;
            transmision::MostrarEtiquetaConexion(true);
            bVentanaCargada = VentanaCargada();
            const QString sLogin = LeerServidor("FTPLogin"), sPassword = LeerServidor("FTPPassword"),
                          sHost = LeerServidor("FTPHost"), sDirectorio = LeerServidor("FTPDirectory");
            ExigirAjuste(sLogin, "FTPLogin");
            ExigirAjuste(sPassword, "FTPPassword");
            ExigirAjuste(sHost, "FTPHost");
            ExigirAjuste(sDirectorio, "FTPDirectory");

            const QString datos = App().sRutaDatos;
            for (const QString& f : QDir(datos).entryList(QDir::Files))
                if (transmision::CoincideComodin(f, QStringLiteral("J*.DAZ"))) Borrar(datos + f);
            CopiarFichero(platform::BuscarSinMayusculas(datos, QStringLiteral("JMESCO.DAT")), datos + "1JMESCO.DAT");
            CopiarFichero(platform::BuscarSinMayusculas(datos, QStringLiteral("JMESPA.DAT")), datos + "1JMESPA.DAT");
            Comprimir(QStringLiteral("JMESCO.DAT"), QStringLiteral("JMESCO.DAZ"));
            Comprimir(QStringLiteral("JMESPA.DAT"), QStringLiteral("JMESPA.DAZ"));
            DejarCorrerBucle();

            mFTP = std::make_unique<cFTP>();
            mFTP->SetModeActive();
            mFTP->SetTransferBinary();
            if (!mFTP->OpenConnection(sHost, sLogin, sPassword)) {
                // Without a connection the files are as they were, for the next attempt.
                CopiarFichero(datos + "1JMESCO.DAT", datos + "JMESCO.DAT");
                CopiarFichero(datos + "1JMESPA.DAT", datos + "JMESPA.DAT");
                throw ErrorTransmision(kFtpConexion, {});
            }
            DejarCorrerBucle();
            if (!EntrarOCrear(*mFTP, sDirectorio)) throw ErrorTransmision(kFtpCarpetaBase, {});
            if (!EntrarOCrear(*mFTP, "DE" + CodigoJunta())) throw ErrorTransmision(kFtpCarpetaJunta, {});
            Progreso(QStringLiteral("Enviando Ficheros a Central"));
            QString local = datos + "JMESCO.DAZ", remoto = QStringLiteral("JMESCO.dat.gz");
            if (!mFTP->FTPUploadFile(local, remoto)) throw ErrorTransmision(kFtpFichero1, {});
            local = datos + "JMESPA.DAZ";
            remoto = QStringLiteral("JMESPA.dat.gz");
            if (!mFTP->FTPUploadFile(local, remoto)) throw ErrorTransmision(kFtpFichero2, {});
            Descomprimir(QStringLiteral("JMESCO.DAZ"));
            Descomprimir(QStringLiteral("JMESPA.DAZ"));
            DejarCorrerBucle();
            mFTP->CloseConnection();
            transmision::MostrarEtiquetaConexion(false);
            modFunciones::MostrarMensaje(Msg(33), Msg(34), QString(), QString(), modFunciones::kSoloAceptar,
                                         modFunciones::kIconoExito, 0);
            DejarCorrerBucle();
        },
        numero, descripcion);
    if (ok) return true;
    if (lVerMsg) Caja(QStringLiteral("Envío de Ficheros."), TextoError(Operacion::Envio, numero, descripcion));
    ColgarRAS();
    return false;
}

bool FPVTransmissionStatus::TraeDatosViaFTP(bool lVerMsg) {
    int numero = 0;
    QString descripcion;
    const bool ok = Capturar(
        [&] {
            using transmision::DejarCorrerBucle;
            bVentanaCargada = VentanaCargada();
            transmision::MostrarEtiquetaConexion(!lVerMsg);
            QString sLogin, sPassword, sHost;
            LeerConfiguracionFTP(sLogin, sPassword, sHost);
            ExigirAjuste(sLogin, "FTPLogin");
            ExigirAjuste(sPassword, "FTPPassword");
            ExigirAjuste(sHost, "FTPHost");

            mFTP = std::make_unique<cFTP>();
            mFTP->SetModeActive();
            mFTP->SetTransferBinary();
            DejarCorrerBucle();
            if (!mFTP->OpenConnection(sHost, sLogin, sPassword)) throw ErrorTransmision(kFtpConexion, {});
            DejarCorrerBucle();
            if (!mFTP->SetFTPDirectory(QStringLiteral("DatosProvisionales")))
                throw ErrorTransmision(kFtpCarpetaBase, {});
            DejarCorrerBucle();
            const bool bGrupo = App().oBaseDatos && App().oBaseDatos->Provincia == 1;
            if (!mFTP->SetFTPDirectory((bGrupo ? "G" : "P") + CodigoJunta()))
                throw ErrorTransmision(kFtpCarpetaJunta, {});
            DejarCorrerBucle();
            transmision::TextoEtiquetaConexion(Msg(35));
            DejarCorrerBucle();
            if (const int r = mFTP->ActualizaJuntas()) throw ErrorTransmision(r, {});
            mFTP->CloseConnection();
            Progreso(Msg(600));
            EnviaFlagFTP(false);
            transmision::MostrarEtiquetaConexion(false);
        },
        numero, descripcion);
    if (ok) return true;
    if (lVerMsg) Caja(QStringLiteral("Recepción de Ficheros."), TextoError(Operacion::Recepcion, numero, descripcion));
    return false;
}

bool FPVTransmissionStatus::EnviaFlagFTP(bool lVerMsg) {
    int numero = 0;
    QString descripcion;
    const bool ok = Capturar(
        [&] {
            using transmision::DejarCorrerBucle;
            transmision::MostrarEtiquetaConexion(true);
            modFunciones::CrearFicheroConfirmacion();
            QString sLogin, sPassword, sHost;
            LeerConfiguracionFTP(sLogin, sPassword, sHost);
            ExigirAjuste(sLogin, "FTPLogin");
            ExigirAjuste(sPassword, "FTPPassword");
            ExigirAjuste(sHost, "FTPHost");

            mFTP = std::make_unique<cFTP>();
            mFTP->SetModeActive();
            mFTP->SetTransferBinary();
            if (!mFTP->OpenConnection(sHost, sLogin, sPassword)) throw ErrorTransmision(kFtpConexion, {});
            DejarCorrerBucle();
            if (!EntrarOCrear(*mFTP, QStringLiteral("DatosProvisionales"))) throw ErrorTransmision(kFtpCarpetaBase, {});
            const QString nombre = "P" + CodigoJunta() + ".DAT";
            QString local = App().sRutaDatos + nombre, remoto = "./" + nombre;
            if (!mFTP->FTPUploadFile(local, remoto)) throw ErrorTransmision(kFtpFichero1, {});
            DejarCorrerBucle();
            mFTP->CloseConnection();
            transmision::MostrarEtiquetaConexion(false);
            DejarCorrerBucle();
        },
        numero, descripcion);
    if (ok) return true;
    transmision::MostrarEtiquetaConexion(false);
    if (lVerMsg)
        Caja(QStringLiteral("Envío de Confirmación."), TextoError(Operacion::Confirmacion, numero, descripcion));
    ColgarRAS();
    return false;
}
