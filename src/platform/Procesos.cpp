#include "platform/Procesos.h"

#include "platform/Costuras.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

namespace platform {

namespace {
EjecutorProcesos& Ejecutor() {
    static EjecutorProcesos e;
    static const bool registrada = (RegistrarCostura([] { e = {}; }), true);
    (void)registrada;
    return e;
}
}  // namespace

void FijarEjecutorProcesos(EjecutorProcesos ejecutor) { Ejecutor() = std::move(ejecutor); }

ResultadoProceso EjecutarProceso(const QString& programa, const QStringList& argumentos, const QString& carpeta,
                                 std::chrono::milliseconds limite, const QString& salida) {
    if (Ejecutor()) return Ejecutor()(programa, argumentos, carpeta, limite, salida);
    ResultadoProceso r;
    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentos);
    if (!carpeta.isEmpty()) proceso.setWorkingDirectory(carpeta);
    proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso.setStandardOutputFile(salida.isEmpty() ? QProcess::nullDevice() : salida, QIODevice::Truncate);
    proceso.setStandardInputFile(QProcess::nullDevice());
    proceso.start();
    if (!proceso.waitForStarted()) {
        r.estado = ResultadoProceso::Estado::NoIniciado;
        r.descripcion = QStringLiteral("No se puede ejecutar %1: %2").arg(programa, proceso.errorString());
        return r;
    }

    QElapsedTimer reloj;
    reloj.start();
    const bool conBucle = QCoreApplication::instance() != nullptr;
    while (!proceso.waitForFinished(conBucle ? 50 : 250)) {
        if (proceso.state() == QProcess::NotRunning) break;
        if (reloj.elapsed() >= limite.count()) {
            proceso.kill();
            proceso.waitForFinished(5000);
            r.estado = ResultadoProceso::Estado::TiempoAgotado;
            r.descripcion = QStringLiteral("%1 no terminó en %2 segundos y se ha detenido.")
                                .arg(programa)
                                .arg(static_cast<double>(limite.count()) / 1000.0);
            return r;
        }
        if (conBucle) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (proceso.exitStatus() == QProcess::CrashExit) {
        r.estado = ResultadoProceso::Estado::Interrumpido;
        r.descripcion = QStringLiteral("%1 terminó de forma anormal.").arg(programa);
        return r;
    }
    r.estado = ResultadoProceso::Estado::Terminado;
    r.codigo = proceso.exitCode();
    if (r.codigo != 0) r.descripcion = QStringLiteral("%1 terminó con el código %2.").arg(programa).arg(r.codigo);
    return r;
}

QStringList ExpandirComodines(const QString& carpeta, const QStringList& argumentos) {
    QStringList resultado;
    const QDir dir(carpeta.isEmpty() ? QDir::currentPath() : carpeta);
    bool finOpciones = false;
    for (const QString& arg : argumentos) {
        if (arg == QLatin1String("--")) finOpciones = true;
        if (arg.startsWith('-') || !(arg.contains('*') || arg.contains('?'))) {
            resultado << arg;
            continue;
        }
        const QRegularExpression patron(QRegularExpression::wildcardToRegularExpression(arg),
                                        QRegularExpression::CaseInsensitiveOption);
        QStringList nombres;
        for (const QString& nombre : dir.entryList(QDir::Files, QDir::Name))
            if (patron.match(nombre).hasMatch()) nombres << nombre;
        if (nombres.isEmpty()) {
            resultado << arg;
            continue;
        }
        // A file named like an option must reach the program as a name.
        if (!finOpciones) resultado << QStringLiteral("--");
        finOpciones = true;
        resultado << nombres;
    }
    return resultado;
}

}  // namespace platform
