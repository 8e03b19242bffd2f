/*
 * Shared helpers that the screens call. Each reports to the user through MostrarMensaje, using
 * texts from the message table. External programs run in the result-file folder, with their
 * wildcards expanded there. The confirmation file and the record file are placed under the data
 * and records folders held in the application state. The CD check relies on a search that the CD
 * layer installs through FijarBuscadorInterfacesCD; it is kept in a static that the test seams
 * reset. DiasDelMes supplies EsFecha's check of the day.
 */
#include "shell/servicios/Auxiliares.h"

#include "platform/Costuras.h"
#include "platform/Ficheros.h"
#include "platform/Procesos.h"
#include "platform/Sistema.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace modFunciones {

namespace {

// Empty until FijarBuscadorInterfacesCD installs a search. The seam reset empties it again.
std::function<int()>& BuscadorCD() {
    static std::function<int()> buscador;
    static const bool registrada = (platform::RegistrarCostura([] { buscador = {}; }), true);
    (void)registrada;
    return buscador;
}

}  // namespace

bool EjecutarYEsperar(const QString& programa, const QStringList& argumentos, QString* error,
                      std::chrono::milliseconds limite, const QString& salida) {
    const QString carpeta = App().sRutaFicheros;
    const QStringList args = platform::ExpandirComodines(carpeta, argumentos);
    // Pending events other than user input are handled before the blocking run. This step is
    // skipped when no application object exists.
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const platform::ResultadoProceso r = platform::EjecutarProceso(programa, args, carpeta, limite, salida);
    if (error) *error = r.descripcion;
    // Only a program that never started gets a box. A non-zero exit or a timeout reaches the
    // caller only through the result and *error.
    if (r.estado == platform::ResultadoProceso::Estado::NoIniciado)
        MostrarMensaje(Msg(346), Msg(362), QString(), QString(), kSoloAceptar, kIconoError, 0);
    return r.Correcto();
}

QString CrearFicheroConfirmacion() {
    const EstadoAplicacion& a = App();
    const QString sello = platform::Ahora().toString(QStringLiteral("yyyyMMddHHmmss"));
    const DatosJunta* junta = a.oBaseDatos.Junta();
    // Without a board both parts are 0, so the name is "P0000.DAT". Province 8 with zone 3 gives
    // "P0803.DAT".
    const int provincia = junta ? junta->Provincia : 0;
    const int zona = junta ? junta->Zona : 0;
    const QString ruta =
        a.sRutaDatos +
        QStringLiteral("P%1%2.DAT").arg(provincia, 2, 10, QLatin1Char('0')).arg(zona, 2, 10, QLatin1Char('0'));
    QString fallo;
    // The stamp is written in Latin-1, followed by CR LF.
    if (!platform::EscribirFicheroAtomico(ruta, sello.toLatin1() + "\r\n", &fallo))
        throw std::runtime_error(QStringLiteral("No se puede escribir %1: %2").arg(ruta, fallo).toStdString());
    return sello;
}

QString PrepararPlantillaActa(const QString& sActa, const QString& sPlantilla) {
    const EstadoAplicacion& a = App();
    // Templates and records are found without regard to case.
    const QString origen = platform::BuscarSinMayusculas(a.sRutaPlantillas, sPlantilla);
    const QString destino = platform::BuscarSinMayusculas(a.sRutaActas, sActa);
    // A missing template is refused before any folder is made.
    if (!QFileInfo(origen).isFile()) {
        MostrarMensaje(QStringLiteral("Creación de Actas"),
                       QStringLiteral("No está definida la Plantilla para generar el Acta indicada."), QString(),
                       QString(), kSoloAceptar, kIconoAviso, 0);
        return {};
    }
    if (!QDir().mkpath(a.sRutaActas))
        throw std::runtime_error(QStringLiteral("No se puede crear la carpeta %1").arg(a.sRutaActas).toStdString());
    // Only an existing record needs its write bit. A new record is written by the caller.
    if (QFileInfo::exists(destino)) {
        const QFileDevice::Permissions permisos = QFile::permissions(destino);
        if (!(permisos & QFileDevice::WriteOwner)) QFile::setPermissions(destino, permisos | QFileDevice::WriteOwner);
    }
    return destino;
}

void FijarBuscadorInterfacesCD(std::function<int()> buscador) { BuscadorCD() = std::move(buscador); }

bool ComprobarGrabadoraCD() {
    // No installed search, or a count below 1, falls through to the warning.
    if (BuscadorCD() && BuscadorCD()() > 0) return true;
    MostrarMensaje(QStringLiteral("Error"),
                   QStringLiteral("No interfaces found!\r\nThe CD recording library (libburn) could not be started."),
                   QString(), QString(), kSoloAceptar, kIconoAviso, 0);
    return false;
}

int DiasDelMes(int mes, int anio) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month 0 or 13 throws. February gives 29 in 2024 and 28 in 1900, by QDate's Gregorian leap
    // rule.
    if (mes < 1 || mes > 12) throw std::out_of_range("Subíndice fuera del intervalo");
    if (mes == 2 && QDate::isLeapYear(anio)) return 29;
    return dias[mes - 1];
}

bool EsFecha(const QString& texto) {
    // The \2 back-reference makes both separators the same: "1/2/2024" matches and "1/2-2024" does
    // not.
    static const QRegularExpression diaPrimero(QStringLiteral(R"(^(\d{1,2})([/.-])(\d{1,2})\2(\d{2}|\d{4})$)"));
    static const QRegularExpression anioPrimero(QStringLiteral(R"(^(\d{4})([/.-])(\d{1,2})\2(\d{1,2})$)"));
    static const QRegularExpression hora(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));
    const QString t = texto.trimmed();
    // A time is tried first: "7:05" and "23:59:59" pass, "24:00" fails.
    if (auto h = hora.match(t); h.hasMatch())
        return h.captured(1).toInt() <= 23 && h.captured(2).toInt() <= 59 &&
               (!h.hasCaptured(3) || h.captured(3).toInt() <= 59);
    int dia = 0, mes = 0, anio = 0;
    if (auto m = diaPrimero.match(t); m.hasMatch()) {
        dia = m.captured(1).toInt();
        mes = m.captured(3).toInt();
        anio = m.captured(4).toInt();
        // Two-digit years as the regional settings take them: 00-29 this century, 30-99 the last.
        if (m.captured(4).size() == 2) anio += anio < 30 ? 2000 : 1900;
    } else if (auto m2 = anioPrimero.match(t); m2.hasMatch()) {
        anio = m2.captured(1).toInt();
        mes = m2.captured(3).toInt();
        dia = m2.captured(4).toInt();
    } else {
        return false;
    }
    // A four-digit year below 100, such as "0099", is refused. The day is then checked against its
    // month, so "2023-02-29" fails and "2024-02-29" passes.
    if (anio < 100 || mes < 1 || mes > 12 || dia < 1) return false;
    return dia <= DiasDelMes(mes, anio);
}

bool DameTextoErrorValidacion(int nCodigo, int nModo, int nSubcodigo, bool bIntroCancela) {
    // The prefix is text 46 when validation runs automatically, and text 47 otherwise.
    const QString prefijo = App().bValidacionAutomatica ? Msg(46) : Msg(47);
    QString texto;
    switch (nCodigo) {
        case 1: texto = Msg(241); break;
        case 2: texto = Msg(242); break;
        case 3: texto = Msg(243); break;
        case 4: texto = Msg(244); break;
        case 5: texto = Msg(245); break;
        case 6:
            texto = nSubcodigo == 2
                        ? QStringLiteral("Suma de Votos a Candidatos mayor que Votantes menos Blancos menos Nulos")
                        : Msg(246);
            break;
        // An unknown code shows text 48 with the number and returns the box's answer. This box
        // offers no way to go on.
        default:
            return MostrarMensaje(Msg(44), Msg(48) + QString::number(nCodigo) + "\r", QString(), QString(),
                                  kSoloAceptar, kIconoExito, 0);
    }
    // The code is padded to two digits: code 6 gives "ERROR-06: " after the prefix.
    const QString linea1 = prefijo + "\rERROR-" + QStringLiteral("%1").arg(nCodigo, 2, 10, QLatin1Char('0')) + ": ";
    if (nModo == 1) return MostrarMensaje(Msg(44), linea1, texto, QString(), kSoloAceptar, kIconoError, 0);
    if (bIntroCancela) return PreguntarIntroCancela(Msg(44), linea1, texto, QString(), kIconoAviso, 0);
    return MostrarMensaje(Msg(44), linea1, texto, QString(), kAceptarCancelar, kIconoAviso, 0);
}

void MostrarErrorActual(int nNumero, const QString& sDescripcion) {
    // The box has three lines: the caller's first line, then text 43 with the number, then the
    // description.
    const QString linea1 = App().sMsgLinea1 + "\r";
    MostrarMensaje(Msg(44), linea1, Msg(43) + " " + QString::number(nNumero) + "\r", sDescripcion + "\r", kSoloAceptar,
                   kIconoError, 0);
}

}  // namespace modFunciones
