#include "platform/Procesos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace platform {

namespace {

void Preparar(QProcess& proceso, const QString& programa, const QStringList& argumentos, const QString& carpeta) {
    proceso.setProgram(programa);
    proceso.setArguments(argumentos);
    if (!carpeta.isEmpty()) proceso.setWorkingDirectory(carpeta);
    proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.setStandardInputFile(QProcess::nullDevice());
}

ResultadoProceso NoIniciado(const QString& programa, const QProcess& proceso) {
    ResultadoProceso r;
    r.estado = ResultadoProceso::Estado::NoIniciado;
    r.descripcion = QStringLiteral("No se puede ejecutar %1: %2").arg(programa, proceso.errorString());
    return r;
}

ResultadoProceso Agotado(const QString& programa, std::chrono::milliseconds limite) {
    ResultadoProceso r;
    r.estado = ResultadoProceso::Estado::TiempoAgotado;
    r.descripcion = QStringLiteral("%1 no terminó en %2 segundos y se ha detenido.")
                        .arg(programa)
                        .arg(static_cast<double>(limite.count()) / 1000.0);
    return r;
}

// The result of a program that is no longer running.
ResultadoProceso Terminado(const QString& programa, const QProcess& proceso) {
    ResultadoProceso r;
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

class ProcesoAsincrono : public ProcesoEnCurso {
public:
    ProcesoAsincrono(const QString& programa, std::chrono::milliseconds limite,
                     std::function<void(const ResultadoProceso&)> alTerminar)
        : programa_(programa), limite_(limite), alTerminar_(std::move(alTerminar)) {}

    ~ProcesoAsincrono() override {
        *vivo_ = false;
        QObject::disconnect(&proceso_, nullptr, nullptr, nullptr);
        Parar();
    }

    bool Iniciar(const QStringList& argumentos, const QString& carpeta, ResultadoProceso* fallo) {
        Preparar(proceso_, programa_, argumentos, carpeta);
        limite_timer_.setSingleShot(true);
        QObject::connect(&limite_timer_, &QTimer::timeout, &limite_timer_, [this] {
            QObject::disconnect(&proceso_, nullptr, nullptr, nullptr);
            Parar();
            Avisar(Agotado(programa_, limite_));
        });
        QObject::connect(&proceso_, &QProcess::finished, &proceso_, [this] { Avisar(Terminado(programa_, proceso_)); });
        proceso_.start();
        if (!proceso_.waitForStarted()) {
            QObject::disconnect(&proceso_, nullptr, nullptr, nullptr);
            if (fallo) *fallo = NoIniciado(programa_, proceso_);
            return false;
        }
        limite_timer_.start(limite_);
        return true;
    }

    bool EnMarcha() const override { return proceso_.state() != QProcess::NotRunning; }

private:
    void Parar() {
        limite_timer_.stop();
        if (proceso_.state() == QProcess::NotRunning) return;
        proceso_.kill();
        proceso_.waitForFinished(5000);
    }

    // The owner may drop this object from inside alTerminar: it runs on its own turn of the
    // event loop, and not at all once the object is gone.
    void Avisar(ResultadoProceso r) {
        limite_timer_.stop();
        QTimer::singleShot(0, QCoreApplication::instance(), [vivo = vivo_, f = alTerminar_, r = std::move(r)] {
            if (*vivo && f) f(r);
        });
    }

    QString programa_;
    std::chrono::milliseconds limite_;
    std::function<void(const ResultadoProceso&)> alTerminar_;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
    QProcess proceso_;
    QTimer limite_timer_;
};

}  // namespace

ResultadoProceso EjecutarProceso(const QString& programa, const QStringList& argumentos, const QString& carpeta,
                                 std::chrono::milliseconds limite) {
    QProcess proceso;
    Preparar(proceso, programa, argumentos, carpeta);
    proceso.start();
    if (!proceso.waitForStarted()) return NoIniciado(programa, proceso);

    QElapsedTimer reloj;
    reloj.start();
    const bool conBucle = QCoreApplication::instance() != nullptr;
    while (!proceso.waitForFinished(conBucle ? 50 : 250)) {
        if (proceso.state() == QProcess::NotRunning) break;
        if (reloj.elapsed() >= limite.count()) {
            proceso.kill();
            proceso.waitForFinished(5000);
            return Agotado(programa, limite);
        }
        if (conBucle) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return Terminado(programa, proceso);
}

std::unique_ptr<ProcesoEnCurso> IniciarProceso(const QString& programa, const QStringList& argumentos,
                                               const QString& carpeta, std::chrono::milliseconds limite,
                                               std::function<void(const ResultadoProceso&)> alTerminar,
                                               ResultadoProceso* fallo) {
    auto p = std::make_unique<ProcesoAsincrono>(programa, limite, std::move(alTerminar));
    if (!p->Iniciar(argumentos, carpeta, fallo)) return nullptr;
    return p;
}

QStringList ExpandirComodines(const QString& carpeta, const QStringList& argumentos) {
    QStringList resultado;
    const QDir dir(carpeta.isEmpty() ? QDir::currentPath() : carpeta);
    for (const QString& arg : argumentos) {
        if (arg.startsWith('-') || !(arg.contains('*') || arg.contains('?'))) {
            resultado << arg;
            continue;
        }
        const QRegularExpression patron(QRegularExpression::wildcardToRegularExpression(arg),
                                        QRegularExpression::CaseInsensitiveOption);
        QStringList nombres;
        for (const QString& nombre : dir.entryList(QDir::Files, QDir::Name))
            if (patron.match(nombre).hasMatch()) nombres << nombre;
        if (nombres.isEmpty())
            resultado << arg;
        else
            resultado << nombres;
    }
    return resultado;
}

}  // namespace platform
