// The transmission operations: sending the polling-station files, fetching the board's
// result files and confirming their reception.
#include "database/clsBaseDatos.h"
#include "platform/Ficheros.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Ini.h"
#include "shell/servicios/Mensajes.h"
#include "transmission/AvisosTransmision.h"
#include "transmission/CausaFallo.h"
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

// Deletes a file that arrived wrong; what became of it, for the message.
QString BorrarIncompleto(cFTP& ftp, const QString& remoto, const QString& nombre, qint64 recibido, qint64 largo) {
    const QString llegado = QStringLiteral("El fichero %1 no ha llegado entero al servidor (%2 de %3 bytes)")
                                .arg(nombre)
                                .arg(recibido)
                                .arg(largo);
    if (ftp.DeleteFTPFile(remoto)) return llegado + QStringLiteral(" y se ha borrado.");
    return llegado + QStringLiteral(" y no se ha podido borrar: ") + ftp.GetLastErrorMessage();
}

// Why an upload failed. A server that could not store the file says so by its reply, which is
// shown with what it means (a full disk for 452 and 552); a reply that is itself a cut (426)
// stays a cut.
QString CausaSubida(const cFTP& ftp) {
    const QString causa = ftp.GetLastErrorMessage();
    if (ftp.GetLastErrorNumber() != platform::ftp_error::kServerReply) return causa;
    switch (causa.left(3).toInt()) {
        case 426: return causa + QStringLiteral(" (la conexión con el servidor se ha interrumpido)");
        case 452:
        case 552: return causa + QStringLiteral(" (el servidor no tiene sitio en su disco para guardar el fichero)");
        default: return causa + QStringLiteral(" (el servidor no ha podido guardar el fichero)");
    }
}

// Uploads a file so that its own name never holds part of it: under a hidden name in the same
// folder (one the central system never takes), renamed once the server has it whole. A server
// that refuses the hidden name or the rename gets it under its own name, as before, and a copy
// that is not whole is deleted again. A failure raises `numero` with the client's word.
void Subir(cFTP& ftp, const QString& local, const QString& remoto, int numero) {
    const qint64 largo = QFileInfo(local).size();
    const qsizetype barra = remoto.lastIndexOf('/');
    const QString nombre = remoto.mid(barra + 1);
    const QString oculto = remoto.left(barra + 1) + "." + nombre + ".parcial";
    QString l = local, r = oculto;
    if (ftp.FTPUploadFile(l, r)) {
        // A server that loses part of a file may still confirm it.
        const qint64 recibido = ftp.DameTamanoRemoto(oculto);
        if (recibido >= 0 && recibido != largo)
            throw ErrorTransmision(numero, BorrarIncompleto(ftp, oculto, nombre, recibido, largo));
        if (ftp.RenameFTPFile(oculto, remoto)) return;
        // Some servers will not rename onto an existing name: the old file goes first.
        if (ftp.DameTamanoRemoto(remoto) >= 0 && ftp.DeleteFTPFile(remoto) && ftp.RenameFTPFile(oculto, remoto)) return;
        ftp.DeleteFTPFile(oculto);
    } else if (ftp.SubidaEmpezada() || ftp.GetLastErrorNumber() != platform::ftp_error::kServerReply) {
        // Cut or lost on the way: what arrived goes, where the server allows it.
        const QString causa = CausaSubida(ftp);
        ftp.DeleteFTPFile(oculto);
        throw ErrorTransmision(numero, causa);
    }
    // The server refuses the hidden name or the rename: the file goes under its own name.
    l = local;
    r = remoto;
    const bool subido = ftp.FTPUploadFile(l, r);
    const QString causa = subido ? QString() : CausaSubida(ftp);
    const qint64 recibido = ftp.SubidaEmpezada() ? ftp.DameTamanoRemoto(remoto) : -1;
    if (recibido >= 0 && recibido != largo) {
        const QString borrado = BorrarIncompleto(ftp, remoto, nombre, recibido, largo);
        throw ErrorTransmision(numero, causa.isEmpty() ? borrado : causa + " " + borrado);
    }
    if (!subido) throw ErrorTransmision(numero, causa);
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

// The failure as its box tells it: the operation's text, and for the transmission's own errors
// the client's word on one line.
FPVTransmissionStatus::FalloTransmision Fallo(const QString& titulo, Operacion op, int numero,
                                              const QString& descripcion) {
    FPVTransmissionStatus::FalloTransmision f{titulo, TextoError(op, numero, descripcion), {}};
    if (numero >= errores_transmision::kFtpConexion && numero <= errores_transmision::kFtpFichero2)
        f.causa = transmision::CausaEnUnaLinea(descripcion, {LeerServidor("FTPPassword")});
    return f;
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

void FPVTransmissionStatus::MostrarUltimoFallo() {
    modFunciones::MostrarMensaje(UltimoFallo.titulo, UltimoFallo.texto, UltimoFallo.causa, QString(),
                                 modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0);
}

bool FPVTransmissionStatus::EnviaDatosViaFTP(bool lVerMsg) {
    int numero = 0;
    QString descripcion;
    const QString datos = App().sRutaDatos;
    // Once copied, a failure gives the result files back from the copies.
    bool copiados = false;
    const bool ok = Capturar(
        [&] {
            using transmision::DejarCorrerBucle;
            transmision::EmpezarEtiquetaConexion();
            bVentanaCargada = VentanaCargada();
            const QString sLogin = LeerServidor("FTPLogin"), sPassword = LeerServidor("FTPPassword"),
                          sHost = LeerServidor("FTPHost"), sDirectorio = LeerServidor("FTPDirectory");
            ExigirAjuste(sLogin, "FTPLogin");
            ExigirAjuste(sPassword, "FTPPassword");
            ExigirAjuste(sHost, "FTPHost");
            ExigirAjuste(sDirectorio, "FTPDirectory");

            for (const QString& f : QDir(datos).entryList(QDir::Files))
                if (transmision::CoincideComodin(f, QStringLiteral("J*.DAZ"))) Borrar(datos + f);
            CopiarFichero(platform::BuscarSinMayusculas(datos, QStringLiteral("JMESCO.DAT")), datos + "1JMESCO.DAT");
            CopiarFichero(platform::BuscarSinMayusculas(datos, QStringLiteral("JMESPA.DAT")), datos + "1JMESPA.DAT");
            copiados = true;
            Comprimir(QStringLiteral("JMESCO.DAT"), QStringLiteral("JMESCO.DAZ"));
            Comprimir(QStringLiteral("JMESPA.DAT"), QStringLiteral("JMESPA.DAZ"));
            DejarCorrerBucle();

            mFTP = std::make_unique<cFTP>();
            mFTP->SetModeActive();
            mFTP->SetTransferBinary();
            if (!mFTP->OpenConnection(sHost, sLogin, sPassword))
                throw ErrorTransmision(kFtpConexion, mFTP->GetLastErrorMessage());
            DejarCorrerBucle();
            if (!EntrarOCrear(*mFTP, sDirectorio)) throw ErrorTransmision(kFtpCarpetaBase, mFTP->GetLastErrorMessage());
            if (!EntrarOCrear(*mFTP, "DE" + CodigoJunta()))
                throw ErrorTransmision(kFtpCarpetaJunta, mFTP->GetLastErrorMessage());
            Progreso(QStringLiteral("Enviando Ficheros a Central"));
            Subir(*mFTP, datos + "JMESCO.DAZ", QStringLiteral("JMESCO.dat.gz"), kFtpFichero1);
            Subir(*mFTP, datos + "JMESPA.DAZ", QStringLiteral("JMESPA.dat.gz"), kFtpFichero2);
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
    UltimoFallo = Fallo(QStringLiteral("Envío de Ficheros."), Operacion::Envio, numero, descripcion);
    if (copiados) {
        // The next send, or the dial-up retry of this one, starts from the same files.
        for (const char* f : {"JMESCO.DAT", "JMESPA.DAT"}) {
            try {
                CopiarFichero(datos + "1" + f, datos + f);
            } catch (const ErrorTransmision& e) {
                UltimoFallo.causa += (UltimoFallo.causa.isEmpty() ? QString() : QStringLiteral(" ")) +
                                     QStringLiteral("No se ha podido devolver %1 a la carpeta de datos: %2")
                                         .arg(QLatin1String(f), e.descripcion());
            }
        }
    }
    if (lVerMsg) MostrarUltimoFallo();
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
            if (lVerMsg)
                transmision::MostrarEtiquetaConexion(false);
            else
                transmision::EmpezarEtiquetaConexion();
            QString sLogin, sPassword, sHost;
            LeerConfiguracionFTP(sLogin, sPassword, sHost);
            ExigirAjuste(sLogin, "FTPLogin");
            ExigirAjuste(sPassword, "FTPPassword");
            ExigirAjuste(sHost, "FTPHost");

            mFTP = std::make_unique<cFTP>();
            mFTP->SetModeActive();
            mFTP->SetTransferBinary();
            DejarCorrerBucle();
            if (!mFTP->OpenConnection(sHost, sLogin, sPassword))
                throw ErrorTransmision(kFtpConexion, mFTP->GetLastErrorMessage());
            DejarCorrerBucle();
            if (!mFTP->SetFTPDirectory(QStringLiteral("DatosProvisionales")))
                throw ErrorTransmision(kFtpCarpetaBase, mFTP->GetLastErrorMessage());
            DejarCorrerBucle();
            const bool bGrupo = App().oBaseDatos && App().oBaseDatos->Provincia == 1;
            if (!mFTP->SetFTPDirectory((bGrupo ? "G" : "P") + CodigoJunta()))
                throw ErrorTransmision(kFtpCarpetaJunta, mFTP->GetLastErrorMessage());
            DejarCorrerBucle();
            transmision::TextoEtiquetaConexion(Msg(35));
            DejarCorrerBucle();
            if (const int r = mFTP->ActualizaJuntas()) throw ErrorTransmision(r, mFTP->GetLastErrorMessage());
            mFTP->CloseConnection();
            Progreso(Msg(600));
            EnviaFlagFTP(false);
            transmision::MostrarEtiquetaConexion(false);
        },
        numero, descripcion);
    if (ok) return true;
    UltimoFallo = Fallo(QStringLiteral("Recepción de Ficheros."), Operacion::Recepcion, numero, descripcion);
    if (lVerMsg) MostrarUltimoFallo();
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
            if (!mFTP->OpenConnection(sHost, sLogin, sPassword))
                throw ErrorTransmision(kFtpConexion, mFTP->GetLastErrorMessage());
            DejarCorrerBucle();
            if (!EntrarOCrear(*mFTP, QStringLiteral("DatosProvisionales")))
                throw ErrorTransmision(kFtpCarpetaBase, mFTP->GetLastErrorMessage());
            const QString nombre = "P" + CodigoJunta() + ".DAT";
            Subir(*mFTP, App().sRutaDatos + nombre, "./" + nombre, kFtpFichero1);
            DejarCorrerBucle();
            mFTP->CloseConnection();
            transmision::MostrarEtiquetaConexion(false);
            DejarCorrerBucle();
        },
        numero, descripcion);
    if (ok) return true;
    transmision::MostrarEtiquetaConexion(false);
    UltimoFallo = Fallo(QStringLiteral("Envío de Confirmación."), Operacion::Confirmacion, numero, descripcion);
    if (lVerMsg) MostrarUltimoFallo();
    ColgarRAS();
    return false;
}
