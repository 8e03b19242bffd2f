/*
 * Runs one test of this same program as a child process and kills it at chosen moments. On the
 * parent side, Lanzar passes the data root, the stop point and the parent's own pid through the
 * environment. Esperar and MatarTras then read the child's stdout. On the child side, Punto prints
 * numbered markers and halts at the requested one until it is killed. TerminarEnElPaso instead
 * forks without exec and ends the child right before a given file placement.
 */
#include "support/HijoDePrueba.h"

#include "platform/Ficheros.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QThread>

#include <cstdio>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

HijoDePrueba::~HijoDePrueba() {
    // The child is killed rather than waited on, so one parked at its stop point cannot outlive
    // the test.
    if (proceso_.state() != QProcess::NotRunning) {
        proceso_.kill();
        proceso_.waitForFinished(30000);
    }
}

namespace {

constexpr const char* kVariableParada = "ESCRUTINIO_PRUEBA_PARADA";
constexpr const char* kVariablePadre = "ESCRUTINIO_PRUEBA_PADRE";

QByteArray Dicho(int punto) { return QByteArray("== punto ") + QByteArray::number(punto) + " =="; }

}  // namespace

void HijoDePrueba::Lanzar(const QString& raiz, int parada) {
    salida_.clear();
    parada_ = parada;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable_), raiz);
    // The variable is removed so that a value inherited from the parent's own environment cannot
    // stop an unstopped child.
    if (parada > 0)
        env.insert(QString::fromLatin1(kVariableParada), QString::number(parada));
    else
        env.remove(QString::fromLatin1(kVariableParada));
    // The child compares this pid with its real parent's pid to notice it has been orphaned.
    env.insert(QString::fromLatin1(kVariablePadre), QString::number(QCoreApplication::applicationPid()));
    for (const auto& [variable, valor] : otras_) env.insert(QString::fromLatin1(variable), valor);
    proceso_.setProcessEnvironment(env);
    // Only stderr is forwarded; stdout stays captured, since the markers are read from it.
    proceso_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba_});
}

bool HijoDePrueba::Esperar(const char* texto) {
    // Output accumulates in salida_ across calls, so text printed before this call already counts.
    while (!salida_.contains(texto)) {
        if (!proceso_.waitForReadyRead(60000)) return false;
        salida_ += proceso_.readAllStandardOutput();
    }
    return true;
}

bool HijoDePrueba::EsperarFin(int ms) {
    const bool fin = proceso_.waitForFinished(ms);
    salida_ += proceso_.readAllStandardOutput();
    return fin;
}

int HijoDePrueba::Puntos() const {
    int n = 0;
    while (salida_.contains(Dicho(n + 1))) ++n;
    return n;
}

bool HijoDePrueba::MatarEnLaParada() {
    // Without a stop point there is no wait, and the child is killed at once.
    const bool parado = parada_ > 0 && Esperar(Dicho(parada_).constData());
    MatarTras(0);
    return parado;
}

std::vector<int> HijoDePrueba::Paradas(int puntos) {
    std::vector<int> r;
    // Zeros and repeats are dropped. For 6 points the candidates 1, 1, 3, 4, 6 give 1, 3, 4, 6.
    // For 2 points, 1, 0, 1, 1, 2 gives 1, 2.
    for (int p : {1, puntos / 4, puntos / 2, 3 * puntos / 4, puntos})
        if (p >= 1 && (r.empty() || p > r.back())) r.push_back(p);
    return r;
}

void HijoDePrueba::Punto() {
    // The numbering runs over the whole process, and the stop point is read from the environment
    // only once.
    static int visto = 0;
    static const int parada = qEnvironmentVariableIntValue(kVariableParada);
    std::printf("%s\n", Dicho(++visto).constData());
    // Flushed at once so the parent sees the marker before the child halts.
    std::fflush(stdout);
    if (visto != parada) return;
    // Killed here by the parent; with it gone, with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before the death signal was armed, the child exits instead of pausing
    // forever.
    if (::getppid() != qEnvironmentVariableIntValue(kVariablePadre)) ::_exit(1);
    for (;;) ::pause();
}

void HijoDePrueba::MatarTras(unsigned long ms) {
    QThread::msleep(ms);
    // Some moments fall after the end: the child then ran whole.
    if (const qint64 pid = proceso_.processId(); pid > 0 && proceso_.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    proceso_.waitForFinished(30000);
    salida_ += proceso_.readAllStandardOutput();
}

std::string DondeCayeron(const std::vector<int>& dichos, int puntos) {
    int antes = 0, despues = 0;
    for (int d : dichos) {
        // A child killed before any marker counts as before. One that had said every marker counts
        // as after.
        antes += d == 0;
        despues += d >= puntos;
    }
    const int entre = int(dichos.size()) - antes - despues;
    return QStringLiteral("%1 kills: %2 before the first of %3 points, %4 among them, %5 after the last")
        .arg(dichos.size())
        .arg(antes)
        .arg(puntos)
        .arg(entre)
        .arg(despues)
        .toStdString();
}

bool TerminarEnElPaso(const std::function<void()>& trabajo, int paso) {
    const pid_t pid = ::fork();
    // In the child, the placement hook ends it with status 0 right before placement number paso,
    // counting from 0. Work that finishes first exits with status 1.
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
    // A failed fork gives -1, so the result is false.
    return pid > 0 && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}
