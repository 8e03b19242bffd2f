// A file written or copied over another: whole, with its permission bits, or not at all, on a
// disk that fills too; the temporary files a killed writer left; the lock file of an office
// program that is gone.
#include "platform/Ficheros.h"
#include "platform/Sistema.h"
#include "support/DiscoPequeno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// Larger than the copy's block, with no repeating pattern at the block size.
QByteArray Contenido() {
    QByteArray d(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < d.size(); ++i) d[i] = static_cast<char>((i * 31 + i / 4099) % 253);
    return d;
}

TEST(CopiarFichero, CopiaEnteroYConservaLosPermisos) {
    QTemporaryDir dir;
    const QString origen = dir.filePath("instalar.sh"), destino = dir.filePath("destino.sh");
    Escribir(origen, Contenido());
    QFile::setPermissions(origen, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    Escribir(destino, "anterior");

    ASSERT_TRUE(platform::CopiarFichero(origen, destino));
    EXPECT_EQ(Leer(destino), Contenido());
    EXPECT_EQ(QFile::permissions(destino), QFile::permissions(origen));
    // Nothing but the two files: the temporary one was renamed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(CopiarFichero, UnFalloDejaElDestinoAnteriorYDiceElError) {
    struct Caso {
        const char* nombre;
        bool origenExiste;
        int falloEscritura;
        int numero;
        const char* nombrado;  // the file the error names
    };
    const Caso casos[] = {
        {"origen que no existe", false, 0, ENOENT, "origen"},
        {"disco lleno", true, ENOSPC, ENOSPC, "destino"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir dir;
        const QString origen = dir.filePath("origen"), destino = dir.filePath("destino");
        if (c.origenExiste) Escribir(origen, Contenido());
        Escribir(destino, "anterior");
        platform::FijarFalloEscritura([&](const QString&) { return c.falloEscritura; });
        int numero = 0;
        QString error;
        EXPECT_FALSE(platform::CopiarFichero(origen, destino, &numero, &error));
        platform::FijarFalloEscritura({});
        EXPECT_EQ(numero, c.numero);
        EXPECT_TRUE(error.endsWith(dir.filePath(c.nombrado))) << error.toStdString();
        EXPECT_EQ(Leer(destino), "anterior");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), c.origenExiste ? 2 : 1);
    }
}

// Every name in a folder, hidden ones too.
QStringList Nombres(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

const QString kDiscoLleno = QString::fromLocal8Bit(std::strerror(ENOSPC));

// A full disk under each writer: the write either succeeds whole or fails with the system's
// cause, and the final name never holds an empty or cut file. Small writes are those a
// buffering writer keeps in memory until its flush.
TEST(EscrituraComprobada, EnUnDiscoQueSeLlenaNuncaDejaUnFicheroCortado) {
    DiscoPequeno disco(256);
    if (!disco.Montado())
        GTEST_SKIP() << "the full disk case needs a small file system: " << disco.Motivo().toStdString();
    struct Escritor {
        const char* nombre;
        std::function<bool(const QString& ruta, const QByteArray& datos, QString* error)> escribir;
    };
    const Escritor escritores[] = {
        {"EscribirFicheroAtomico",
         [](const QString& r, const QByteArray& d, QString* e) { return platform::EscribirFicheroAtomico(r, d, e); }},
        {"CopiarFichero",
         [](const QString& r, const QByteArray& d, QString* e) {
             QTemporaryDir fuera;
             const QString origen = fuera.filePath("origen");
             QFile f(origen);
             if (!f.open(QIODevice::WriteOnly) || f.write(d) != d.size()) return false;
             f.close();
             return platform::CopiarFichero(origen, r, nullptr, e);
         }},
    };
    for (const Escritor& w : escritores)
        for (qint64 tamano : {100, 3000, 12 * 1024, 40 * 1024})
            for (qint64 libres : {0, 4096, 8192, 16384}) {
                SCOPED_TRACE(
                    QStringLiteral("%1, %2 bytes, %3 free").arg(w.nombre).arg(tamano).arg(libres).toStdString());
                disco.Vaciar();
                const QString ruta = disco.Carpeta() + "JCONTR.DAT";
                Escribir(ruta, "anterior");
                disco.Llenar(libres);
                const QByteArray datos = Contenido().left(tamano);
                QString error;
                if (w.escribir(ruta, datos, &error)) {
                    const QByteArray escrito = Leer(ruta);
                    EXPECT_TRUE(escrito == datos) << "a file of " << escrito.size() << " bytes under the final name";
                } else {
                    EXPECT_EQ(Leer(ruta), "anterior");
                    EXPECT_TRUE(error.contains(kDiscoLleno)) << error.toStdString();
                }
                EXPECT_EQ(Nombres(disco.Carpeta()), (QStringList{".lastre", "JCONTR.DAT"}));
            }
}

// The same failure injected where no disk can be mounted: it always runs.
TEST(EscrituraComprobada, UnFalloInyectadoDejaElFicheroAnterior) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("JCONTR.DAT");
    Escribir(ruta, "anterior");
    platform::FijarFalloEscritura([](const QString&) { return ENOSPC; });
    QString error;
    int numero = 0;
    EXPECT_FALSE(platform::EscribirFicheroAtomico(ruta, "nuevo", &error, &numero));
    platform::FijarFalloEscritura({});
    EXPECT_EQ(numero, ENOSPC);
    EXPECT_EQ(error, kDiscoLleno + ": " + ruta);
    EXPECT_EQ(Leer(ruta), "anterior");
    EXPECT_EQ(Nombres(dir.path()), QStringList{"JCONTR.DAT"});
}

// A process that has ended: its number is free.
qint64 ProcesoTerminado() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST(TemporalesHuerfanos, SoloLosDeEseNombreCuyoEscritorYaNoCorre) {
    QTemporaryDir dir;
    const QString muerto = QString::number(ProcesoTerminado()), vivo = QString::number(::getppid());
    struct Caso {
        QString nombre;
        bool borrado;
    };
    const Caso casos[] = {
        {".JCONTR.DAT." + muerto + ".aB3xY9", true},
        {".JCONTR.DAT." + muerto + ".aB3xY9-journal", true},
        {".JCONTR.DAT." + vivo + ".aB3xY9", false},                         // another executable at work
        {".JCONTR.DAT." + QString::number(::getpid()) + ".aB3xY9", false},  // this one
        {".JMESCO.DAT." + muerto + ".aB3xY9", false},                       // another writer's name
        {"JCONTR.DAT", false},
        {".JCONTR.DAT.aB3xY9", false},  // no writer named
        {"ESCRUTINIO.MDB-journal", false},
        {".~lock.JCONTR.DAT#", false},
    };
    for (const Caso& c : casos) Escribir(dir.filePath(c.nombre), "x");
    EXPECT_EQ(platform::BorrarTemporalesHuerfanos(dir.path(), [](const QString& n) { return n == "JCONTR.DAT"; }), 2);
    for (const Caso& c : casos)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(c.nombre)), !c.borrado) << c.nombre.toStdString();

    // The next write of that name takes them away itself.
    Escribir(dir.filePath(".JMESCO.DAT." + muerto + ".Zz0000"), "x");
    ASSERT_TRUE(platform::EscribirFicheroAtomico(dir.filePath("JMESCO.DAT"), "nuevo"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(".JMESCO.DAT." + muerto + ".Zz0000")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(".JMESCO.DAT." + muerto + ".aB3xY9")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(".JCONTR.DAT." + vivo + ".aB3xY9")));
}

// The office lock over processes the test gives: whatever else runs on this computer, for
// this user or another, cannot change the answer.
TEST(BloqueoDeOficina, SoloCuentaMientrasSuDuenoSigueEnMarcha) {
    QTemporaryDir dir;
    const QString acta = dir.filePath("Acta.xlsx"), bloqueo = dir.filePath(".~lock.Acta.xlsx#");
    Escribir(acta, "acta");
    Escribir(dir.filePath("Otra.xlsx"), "otra");
    const QString abierta = QFileInfo(acta).canonicalFilePath(),
                  otra = QFileInfo(dir.filePath("Otra.xlsx")).canonicalFilePath();
    std::vector<platform::ProcesoLocal> procesos;
    platform::FijarProcesosLocales([&] { return procesos; });
    struct Restablecer {
        ~Restablecer() { platform::FijarProcesosLocales({}); }
    } restablecer;
    EXPECT_FALSE(platform::AbiertoEnOtroPrograma(acta));

    const uint yo = ::getuid();
    const QString usuario = QString::fromLocal8Bit(::getpwuid(yo)->pw_name);
    const QString aqui = platform::NombreMaquina();
    auto bloquear = [&](const QString& quien, const QString& donde) {
        Escribir(
            bloqueo,
            (" Mesa," + quien + "," + donde + ",15.12.2024 10:30,file:///home/mesa/.config/libreoffice/4;").toUtf8());
    };
    using Lista = std::vector<platform::ProcesoLocal>;
    struct Caso {
        const char* nombre;
        QString usuario, maquina;
        Lista procesos;
        bool abierto;
    };
    const Caso casos[] = {
        {"nothing readable in it", {}, {}, {}, true},
        {"another computer", "nadie", "otra-maquina", {}, true},
        {"this computer, its owner gone", "nadie", aqui, {}, false},
        {"this computer by its long name, its owner gone", "nadie", aqui + ".junta.local", {}, false},
        {"a process here holds the file", "nadie", aqui, {{41, "sleep", yo, {abierta}}}, true},
        {"a process here holds another file", "nadie", aqui, {{41, "sleep", yo, {otra}}}, false},
        {"LibreOffice runs here for the lock's user", usuario, aqui, {{42, "soffice.bin", yo, {}}}, true},
        {"LibreOffice by its script's name", usuario, aqui, {{42, "soffice", yo, {}}}, true},
        {"LibreOffice runs here for another user", usuario, aqui, {{42, "soffice.bin", yo + 1, {otra}}}, false},
        {"another program of the lock's user", usuario, aqui, {{43, "oosplash", yo, {}}}, false},
        {"a user unknown here: anyone's LibreOffice", "nadie", aqui, {{42, "soffice.bin", yo + 1, {}}}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.maquina.isEmpty())
            Escribir(bloqueo, "x");
        else
            bloquear(c.usuario, c.maquina);
        procesos = c.procesos;
        EXPECT_EQ(platform::AbiertoEnOtroPrograma(acta), c.abierto);
    }
}

// The processes as /proc shows them: a child of this test holding a file, and one of
// LibreOffice's name, with their user; neither once it has ended.
TEST(BloqueoDeOficina, LosProcesosDelOrdenadorConSusFicherosYSuUsuario) {
    QTemporaryDir dir;
    const QString acta = dir.filePath("Acta.xlsx");
    Escribir(acta, "acta");
    const QString oficina = dir.filePath("soffice.bin");
    ASSERT_TRUE(QFile::copy("/bin/sleep", oficina));
    QFile::setPermissions(oficina, QFile::permissions(oficina) | QFileDevice::ExeOwner);

    // It says so once the file is open.
    QProcess dueno;
    dueno.start("/bin/sh", {"-c", "exec 3<\"$0\"; echo abierto; exec sleep 60", acta});
    ASSERT_TRUE(dueno.waitForReadyRead(60000));
    QProcess libreoffice;
    libreoffice.start(oficina, {"60"});
    ASSERT_TRUE(libreoffice.waitForStarted());

    auto buscar = [](qint64 pid) -> std::optional<platform::ProcesoLocal> {
        for (const platform::ProcesoLocal& p : platform::ProcesosLocales())
            if (p.pid == pid) return p;
        return std::nullopt;
    };
    const auto d = buscar(dueno.processId()), o = buscar(libreoffice.processId());
    ASSERT_TRUE(d.has_value());
    EXPECT_TRUE(d->ficheros.contains(QFileInfo(acta).canonicalFilePath())) << d->ficheros.join(' ').toStdString();
    EXPECT_EQ(d->usuario, ::getuid());
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->programa, "soffice.bin");
    EXPECT_EQ(o->usuario, ::getuid());
    // The real list behind the lock: the child holds the record.
    Escribir(dir.filePath(".~lock.Acta.xlsx#"),
             (" Mesa,nadie," + platform::NombreMaquina() + ",15.12.2024 10:30,file:///home/mesa;").toUtf8());
    EXPECT_TRUE(platform::AbiertoEnOtroPrograma(acta));

    const qint64 pidDueno = dueno.processId(), pidOficina = libreoffice.processId();
    for (QProcess* p : {&dueno, &libreoffice}) {
        p->kill();
        p->waitForFinished();
    }
    EXPECT_FALSE(buscar(pidDueno).has_value());
    EXPECT_FALSE(buscar(pidOficina).has_value());
}

}  // namespace
