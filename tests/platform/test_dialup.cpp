// The ppp dial-up layer with stand-in pon and poff scripts: the arguments, the private
// options file, pppd's exit status as an error code, the time limit, the hang-up, and the
// dials that never start.
#include "platform/DialUp.h"
#include "platform/Procesos.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Aviso = std::pair<int, int>;  // state, error

// Prints a QString as quoted text in gtest messages, so a failed comparison shows the characters
// rather than raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Each test gets a fresh temporary folder. It holds an empty peers/Central, so the entry "Central"
// exists, a poff script that appends its arguments to poff.args, and the pon script the test
// writes itself.
class DialUpPpp : public ::testing::Test {
protected:
    // poff appends one argument per line, so counting the lines of poff.args counts the hang-ups
    // that actually reached it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(ruta("peers"));
        Escribir("peers/Central", "");
        Guion("poff", "printf '%s\\n' \"$@\" >> \"$d/poff.args\"\n");
    }
    // An empty runner restores the default, so a runner installed by one test cannot leak into the
    // next.
    void TearDown() override { platform::FijarEjecutorProcesos({}); }

    QString ruta(const QString& nombre) const { return dir.path() + "/" + nombre; }
    void Escribir(const QString& nombre, const QByteArray& texto) {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }
    // A missing file reads as "<no existe>" rather than as empty text, so an expected empty
    // content cannot pass by accident.
    QByteArray Leer(const QString& nombre) const {
        QFile f(ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    // A stand-in program that knows its own folder as $d.
    void Guion(const QString& nombre, const QByteArray& cuerpo) {
        // The $d line lets each script write its record files beside itself, whatever the working
        // folder is.
        Escribir(nombre, "#!/bin/sh\nd=$(dirname \"$0\")\n" + cuerpo);
        // Adds the owner's execute bit so the layer can run the script.
        QFile::setPermissions(ruta(nombre), QFile::permissions(ruta(nombre)) | QFileDevice::ExeOwner);
    }
    // pon keeps its arguments and what it finds in its options file, then ends as told.
    void Pon(const QByteArray& final) {
        // The loop keeps the previous argument, so only the path after "file" is inspected. That
        // path's octal mode goes to pon.modo, its text to pon.opciones, and its folder's mode and
        // owner uid to pon.carpeta, e.g. "700 1000".
        Guion("pon",
              "printf '%s\\n' \"$@\" > \"$d/pon.args\"\n"
              "prev=\n"
              "for a in \"$@\"; do\n"
              "  if [ \"$prev\" = file ]; then stat -c %a \"$a\" > \"$d/pon.modo\"; cat \"$a\" > \"$d/pon.opciones\"; "
              "stat -c '%a %u' \"$(dirname \"$a\")\" > \"$d/pon.carpeta\"; fi\n"
              "  prev=$a\n"
              "done\n" +
                  final + "\n");
    }
    // The layer over the stand-in programs; its private folder is the test's own.
    platform::PppConfig Config(std::chrono::milliseconds limite = 20s) const {
        // The default limit of 20s is long enough that only the time-limit test, at 300ms, ever
        // reaches it.
        platform::PppConfig c;
        c.pon = ruta("pon");
        c.poff = ruta("poff");
        c.peers = ruta("peers");
        c.privateDir = ruta("privada");
        c.dialLimit = limite;
        return c;
    }
    std::shared_ptr<platform::DialUpService> Capa(std::chrono::milliseconds limite = 20s) {
        return platform::NewPppDialUp(Config(limite));
    }
    static platform::DialParams Parametros() {
        platform::DialParams p;
        p.entryName = "Central";
        p.phoneNumber = "955001122";
        p.userName = "junta 28";
        p.password = "Cla\"ve\\RAS#55";
        return p;
    }
    // Dials and gathers the notifications until an error or the connected state.
    int Marcar(platform::DialUpService& capa, const platform::DialParams& p, int* conexion) {
        avisos.clear();
        // Notifications must arrive later through the event loop; one delivered before Dial
        // returns fails the check below.
        const int r = capa.Dial(
            p, [this](int estado, int error) { avisos.emplace_back(estado, error); }, conexion);
        EXPECT_TRUE(avisos.empty());  // never inside Dial
        // A nonzero result means the dial never started, so there is nothing to wait for.
        if (r != 0) return r;
        // Pumps events in slices of at most 100ms for up to 30s; without this loop no notification
        // would ever be delivered.
        const QDeadlineTimer limite(30s);
        while (!Terminado() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        return r;
    }
    bool Terminado() const {
        // An empty list is never finished; otherwise the last notification decides, by a nonzero
        // error or the connected state.
        return !avisos.empty() &&
               (avisos.back().second != 0 || avisos.back().first == platform::dial_state::kConnected);
    }
    QStringList Argumentos(const QString& fichero) const {
        // SkipEmptyParts drops the piece after the final newline, so "Central\n" yields one item.
        return QString::fromUtf8(Leer(fichero)).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    std::vector<Aviso> avisos;
};

TEST_F(DialUpPpp, PonGetsTheEntryAndThePasswordStaysInAPrivateFile) {
    Pon("exit 0");
    auto capa = Capa();
    int conexion = 0;
    ASSERT_EQ(Marcar(*capa, Parametros(), &conexion), 0);
    EXPECT_NE(conexion, 0);
    // A first notification with state 0 and no error, then one with state 8192 and no error.
    EXPECT_EQ(avisos, (std::vector<Aviso>{{0, 0}, {8192, 0}}));
    const QStringList args = Argumentos("pon.args");
    // The four arguments are the entry, "updetach", "file" and the path of the options file.
    ASSERT_EQ(args.size(), 4);
    EXPECT_EQ(args.mid(0, 3), (QStringList{"Central", "updetach", "file"}));
    // "RAS" occurs only in the password, so it must not appear anywhere among pon's arguments.
    EXPECT_FALSE(args.join(' ').contains("RAS"));
    EXPECT_EQ(Leer("pon.modo"), "600\n");
    // In a folder that only this user may enter.
    EXPECT_EQ(Leer("pon.carpeta"), QByteArray::number(0700, 8) + " " + QByteArray::number(geteuid()) + "\n");
    // Each value is double-quoted and its quotes and backslashes are escaped: Cla"ve\RAS#55
    // becomes "Cla\"ve\\RAS#55". The phone number travels as a set line.
    EXPECT_EQ(Leer("pon.opciones"),
              "user \"junta 28\"\npassword \"Cla\\\"ve\\\\RAS#55\"\nset \"ESCRUTINIO_TELEFONO=955001122\"\n");
    EXPECT_FALSE(QFileInfo::exists(args[3]));  // removed once pon has ended

    // The hang-up runs poff with the entry name once.
    EXPECT_EQ(capa->HangUp(conexion), 0);
    EXPECT_EQ(Argumentos("poff.args"), QStringList{"Central"});
    // A second hang-up of the same handle, and a hang-up of handle 0, must not run poff again;
    // poff.args stays at one line.
    capa->HangUp(conexion);  // once hung up, nothing more
    capa->HangUp(0);
    EXPECT_EQ(Argumentos("poff.args"), QStringList{"Central"});
}

TEST_F(DialUpPpp, PppdExitStatusBecomesAnErrorCode) {
    namespace e = platform::dial_error;
    // Statuses without a named code map to kExitBase plus the status, e.g. exit 10 gives kExitBase
    // + 10.
    const std::pair<int, int> casos[] = {{8, e::kNoAnswer},     {6, e::kDeviceNotFound}, {7, e::kDeviceNotFound},
                                         {16, e::kInterrupted}, {18, e::kHardware},      {19, e::kAuthentication},
                                         {1, e::kExitBase + 1}, {10, e::kExitBase + 10}};
    // One layer serves every case, so each dial must start cleanly after the previous one's
    // failure.
    auto capa = Capa();
    for (const auto& [salida, codigo] : casos) {
        SCOPED_TRACE(salida);
        // pon is rewritten each round to end with that round's status.
        Pon("exit " + QByteArray::number(salida));
        int conexion = 0;
        ASSERT_EQ(Marcar(*capa, Parametros(), &conexion), 0);
        EXPECT_EQ(avisos, (std::vector<Aviso>{{0, 0}, {0, codigo}}));
        EXPECT_FALSE(capa->ErrorText(codigo).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(Argumentos("pon.args").value(3)));
    }
    EXPECT_EQ(capa->ErrorText(e::kExitBase + 10), "El programa de conexión telefónica ha terminado con el código 10.");
    // A code the layer does not know gets empty text.
    EXPECT_EQ(capa->ErrorText(4321), "");
}

TEST_F(DialUpPpp, ADialPastTheLimitIsStoppedAndHungUp) {
    // exec makes sleep replace the shell, so the process the layer waits on is the 30-second sleep
    // itself.
    Pon("exec sleep 30");
    auto capa = Capa(300ms);
    int conexion = 0;
    ASSERT_EQ(Marcar(*capa, Parametros(), &conexion), 0);
    // Once 300ms have passed, the dial ends with the time-limit error instead of waiting for pon.
    EXPECT_EQ(avisos, (std::vector<Aviso>{{0, 0}, {0, platform::dial_error::kTimeLimit}}));
    EXPECT_FALSE(QFileInfo::exists(Argumentos("pon.args").value(3)));
    // Even a dial stopped by the limit is hung up with poff once.
    EXPECT_EQ(capa->HangUp(conexion), 0);
    EXPECT_EQ(Argumentos("poff.args"), QStringList{"Central"});
}

// poff of a real link makes pppd end, and pon with it: a hang-up while pon waits says
// nothing more, and a link that came up all the same is hung up again.
TEST_F(DialUpPpp, AHangUpDuringTheDialEndsIt) {
    // pon waits until poff.args exists, that is, until the hang-up has run poff, then marks its
    // end in pon.fin. Status 5 is a failed dial; status 0 is a link that came up anyway.
    for (const int salida : {5, 0}) {
        SCOPED_TRACE(salida);
        // Removes the previous round's records so the wait loops start afresh.
        QFile::remove(ruta("poff.args"));
        QFile::remove(ruta("pon.fin"));
        Pon("while [ ! -e \"$d/poff.args\" ]; do sleep 0.05; done\n"
            "touch \"$d/pon.fin\"\n"
            "exit " +
            QByteArray::number(salida));
        auto capa = Capa();
        int conexion = 0;
        avisos.clear();
        ASSERT_EQ(capa->Dial(
                      Parametros(),
                      [&](int estado, int error) {
                          avisos.emplace_back(estado, error);
                          // The hang-up is queued for the next turn of the event loop rather than
                          // made inside the notification.
                          QTimer::singleShot(0, [&] { capa->HangUp(conexion); });
                      },
                      &conexion),
                  0);
        const QDeadlineTimer limite(10s);
        while (!QFile::exists(ruta("pon.fin")) && !limite.hasExpired()) QCoreApplication::processEvents();
        // One more pass lets events pending from pon's end be delivered before the notifications
        // are checked.
        QCoreApplication::processEvents();
        // Only the first notification is expected: neither the failure of status 5 nor the
        // connection of status 0 is reported.
        EXPECT_EQ(avisos, (std::vector<Aviso>{{0, 0}}));
        EXPECT_FALSE(QFileInfo::exists(Argumentos("pon.args").value(3)));
        // With status 0 the link is up after pon, so the layer runs poff a second time; with 5
        // poff runs once.
        EXPECT_EQ(Argumentos("poff.args"), salida == 0 ? (QStringList{"Central", "Central"}) : QStringList{"Central"});
    }
}

// How pon ended, through the program runner's seam: the states no exit status tells.
TEST_F(DialUpPpp, APonThatDidNotRunToItsEndIsAnError) {
    namespace e = platform::dial_error;
    using Estado = platform::ResultadoProceso::Estado;
    // These run states carry no exit status, so each maps straight to an error code.
    const std::pair<Estado, int> casos[] = {{Estado::NoIniciado, e::kProgramMissing},
                                            {Estado::Interrumpido, e::kAbnormalEnd},
                                            {Estado::TiempoAgotado, e::kTimeLimit}};
    Pon("exit 0");
    auto capa = Capa();
    for (const auto& [estado, codigo] : casos) {
        SCOPED_TRACE(codigo);
        QStringList programas;
        // "estado = estado" copies the structured binding into the lambda, since such bindings
        // cannot be captured directly before C++20.
        platform::FijarEjecutorProcesos([&, estado = estado](const QString& programa, const QStringList& argumentos,
                                                             const QString&, std::chrono::milliseconds,
                                                             const QString&) {
            programas << QFileInfo(programa).fileName() + " " + argumentos.value(0);
            platform::ResultadoProceso r;
            // Only pon gets the round's state; poff, whose name does not end in "pon", is reported
            // as ended normally.
            r.estado = programa.endsWith("pon") ? estado : Estado::Terminado;
            r.codigo = 0;
            return r;
        });
        int conexion = 0;
        ASSERT_EQ(Marcar(*capa, Parametros(), &conexion), 0);
        EXPECT_EQ(avisos, (std::vector<Aviso>{{0, 0}, {0, codigo}}));
        EXPECT_EQ(capa->HangUp(conexion), 0);
        // pon runs once, and the hang-up still runs poff even though the dial failed.
        EXPECT_EQ(programas, (QStringList{"pon Central", "poff Central"}));
        platform::FijarEjecutorProcesos({});
    }
}

TEST_F(DialUpPpp, DialsThatCannotStart) {
    namespace e = platform::dial_error;
    Pon("exit 0");
    struct Caso {
        const char* nombre;
        platform::DialParams p;
        int codigo;
    };
    std::vector<Caso> casos;
    // Refused names: empty, a path out of peers, an option-like name, a hidden name, a space, a
    // wildcard, and "Otra", which has no file in peers.
    for (const char* entrada : {"", "../peers/Central", "-d", ".oculta", "Cen tral", "C*", "Otra"}) {
        platform::DialParams p = Parametros();
        p.entryName = entrada;
        casos.push_back({entrada, p, e::kEntryNotFound});
    }
    platform::DialParams p = Parametros();
    // A newline would add a separate "user" line to the options file, so the password is refused.
    p.password = "linea\nuser otro";
    casos.push_back({"clave con salto de línea", p, e::kBadParameters});
    auto capa = Capa();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Starting at -1 checks that the layer writes 0 for a dial that did not start.
        int conexion = -1;
        EXPECT_EQ(Marcar(*capa, c.p, &conexion), c.codigo);
        EXPECT_EQ(conexion, 0);
        // Events are pumped so a notification queued by a refused dial would show up.
        QCoreApplication::processEvents();
        EXPECT_TRUE(avisos.empty());
        // The absence of pon.args shows pon never ran.
        EXPECT_FALSE(QFile::exists(ruta("pon.args")));
    }
    QFile::remove(ruta("pon"));
    int conexion = -1;
    // With pon removed, the failure comes back from Dial itself and not as a notification.
    EXPECT_EQ(Marcar(*capa, Parametros(), &conexion), e::kProgramMissing);
    EXPECT_EQ(conexion, 0);
    EXPECT_FALSE(capa->ErrorText(e::kProgramMissing).isEmpty());
    // No options file left behind.
    EXPECT_TRUE(QDir(ruta("privada")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A private folder that is not this user's, or that others may enter, takes no password.
TEST_F(DialUpPpp, APrivateFolderThatIsNotPrivateIsRefused) {
    Pon("exit 0");
    struct {
        const char* nombre;
        std::function<void(const QString&)> preparar;
    } casos[] = {
        {"otro dueño",
         [](const QString& c) {
             QDir().mkpath(c);
             // Giving the folder to uid and gid 1 needs root; the case is skipped otherwise.
             if (::chown(QFile::encodeName(c).constData(), 1, 1) != 0) ADD_FAILURE() << "chown";
         }},
        {"un enlace",
         [this](const QString& c) {
             QDir().mkpath(ruta("destino"));
             // The private path becomes a symbolic link to destino; destino must stay empty, so
             // nothing is written through the link.
             QFile::link(ruta("destino"), c);
         }},
        {"un fichero", [this](const QString&) { Escribir("privada", "x"); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.nombre == std::string("otro dueño") && geteuid() != 0) continue;  // only root gives folders away
        const QString privada = ruta("privada");
        // Both calls are needed, since the previous case may have left a file, a link or a folder
        // at the path.
        QFile::remove(privada);
        QDir(privada).removeRecursively();
        c.preparar(privada);
        auto capa = Capa();
        int conexion = -1;
        EXPECT_EQ(Marcar(*capa, Parametros(), &conexion), platform::dial_error::kOptionsFile);
        EXPECT_FALSE(QFile::exists(ruta("pon.args")));
        EXPECT_TRUE(QDir(ruta("destino")).isEmpty());
    }
    // A folder of this user's that others could read is closed before use.
    QFile::remove(ruta("privada"));
    QDir().mkpath(ruta("privada"));
    // 0x7777 sets every read, write and execute flag for owner, user, group and others.
    QFile::setPermissions(ruta("privada"), QFileDevice::Permissions(0x7777));
    auto capa = Capa();
    int conexion = -1;
    EXPECT_EQ(Marcar(*capa, Parametros(), &conexion), 0);
    // After the dial the folder is mode 700 and owned by this user.
    EXPECT_EQ(Leer("pon.carpeta"), QByteArray::number(0700, 8) + " " + QByteArray::number(geteuid()) + "\n");
}

// The program is killed while pon runs: its options file, with the password, stays behind
// until the program's next start removes it.
TEST_F(DialUpPpp, AKilledDialLeavesNoPasswordAfterTheNextStart) {
    // pon ends the program that runs it, as a kill from outside would.
    Pon("kill -9 $PPID\nsleep 1");
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("ESCRUTINIO_PRUEBA_MARCADO", dir.path());
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::ForwardedChannels);
    // --gtest_also_run_disabled_tests is needed because the DISABLED_ prefix keeps that test out
    // of normal runs.
    hijo.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=DialUpPppMatado.DISABLED_MarcaYLoMatan", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(hijo.waitForFinished(30000));
    // Death by signal shows up as CrashExit.
    EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit);
    const QString opciones = Argumentos("pon.args").value(3);
    ASSERT_FALSE(opciones.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(opciones)) << "the killed run left no options file";
    // The text of the killed run's password is still present in its options file.
    EXPECT_TRUE(Leer("pon.opciones").contains("Cla"));

    platform::BorrarOpcionesAbandonadas(Config());
    EXPECT_FALSE(QFileInfo::exists(opciones));
    EXPECT_TRUE(QDir(ruta("privada")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Nothing else of the folder's is touched, and a start without leftovers does nothing.
    EXPECT_TRUE(QFileInfo::exists(ruta("peers/Central")));
    // A second call finds nothing to remove and must not fail.
    platform::BorrarOpcionesAbandonadas(Config());
}

// The run that AKilledDialLeavesNoPasswordAfterTheNextStart kills, in a process of its own.
TEST(DialUpPppMatado, DISABLED_MarcaYLoMatan) {
    // The parent passes the shared folder through the environment; the child writes there and is
    // killed by pon.
    const QString carpeta = qEnvironmentVariable("ESCRUTINIO_PRUEBA_MARCADO");
    ASSERT_FALSE(carpeta.isEmpty());
    platform::PppConfig c;
    c.pon = carpeta + "/pon";
    c.poff = carpeta + "/poff";
    c.peers = carpeta + "/peers";
    c.privateDir = carpeta + "/privada";
    auto capa = platform::NewPppDialUp(c);
    platform::DialParams p;
    p.entryName = "Central";
    p.password = "Clave-que-no-debe-quedar";
    int conexion = 0;
    ASSERT_EQ(capa->Dial(
                  p, [](int, int) {}, &conexion),
              0);
    // Keeps the event loop running so pon is started; pon's kill is expected to end the process
    // well before 20s.
    const QDeadlineTimer limite(20s);
    while (!limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

}  // namespace
