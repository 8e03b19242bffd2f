#include "support/HijoDePrueba.h"

#include "platform/Ficheros.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QThread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

HijoDePrueba::~HijoDePrueba() {
    if (proceso_.state() != QProcess::NotRunning) {
        proceso_.kill();
        proceso_.waitForFinished(30000);
    }
}

void HijoDePrueba::Lanzar(const QString& raiz, bool leerSalida) {
    salida_.clear();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable_), raiz);
    proceso_.setProcessEnvironment(env);
    proceso_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!leerSalida) proceso_.setStandardOutputFile(QProcess::nullDevice());
    proceso_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba_});
}

bool HijoDePrueba::Esperar(const char* texto) {
    while (!salida_.contains(texto)) {
        if (!proceso_.waitForReadyRead(60000)) return false;
        salida_ += proceso_.readAllStandardOutput();
    }
    return true;
}

void HijoDePrueba::MatarTras(unsigned long ms) {
    QThread::msleep(ms);
    // Some moments fall after the end: the child then ran whole.
    if (const qint64 pid = proceso_.processId(); pid > 0 && proceso_.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    proceso_.waitForFinished(30000);
}

bool TerminarEnElPaso(const std::function<void()>& trabajo, int paso) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int visto = 0;
        platform::FijarAntesDeColocar([&](const QString&) {
            if (visto++ == paso) ::_exit(0);
        });
        trabajo();
        ::_exit(1);
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    return pid > 0 && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}
