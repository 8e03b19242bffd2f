// The transmission operations end to end against a real server: the send with gzip, the
// fetch and its confirmation, every failure with its message, what each leaves in the data
// folder, and no password in any output.
#include "EntornoTransmision.h"

#include "support/DiscoPequeno.h"
#include "support/RitmoDeEsperas.h"

#include "administration/frmAdministracion.h"
#include "platform/Sistema.h"
#include "shell/servicios/Mensajes.h"
#include "transmission/CausaFallo.h"
#include "transmission/ErroresTransmision.h"
#include "transmission/cFTP.h"

#include <QLabel>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <unistd.h>

namespace {

// Selects which of the three FPVTransmissionStatus operations Ejecutar calls, so one failure table
// can drive sends, fetches and confirmations alike.
enum class Op { Envio, Recepcion, Confirmacion };

// Fixed contents for the two result files that SetUp writes, built with different arguments so the
// checks can tell the two files apart after they are compressed, uploaded or restored.
const QByteArray kJmesco = BytesPrueba(3000, 1);
const QByteArray kJmespa = BytesPrueba(5000, 2);

// Pipes the bytes through the external gzip -dc and returns what it writes to stdout. If gzip
// cannot start or fails, the output is empty, so the comparison with the original fails.
// waitForFinished stops waiting after its default 30 seconds.
QByteArray Gunzip(const QByteArray& gz) {
    QProcess p;
    p.start("gzip", {"-dc"});
    p.write(gz);
    p.closeWriteChannel();
    p.waitForFinished();
    return p.readAllStandardOutput();
}

// The original name a gzip file carries in its header.
QByteArray NombreEnCabecera(const QByteArray& gz) {
    // Byte 3 of a gzip header is the flag byte: 0x08 means an original name follows, and 0x04
    // means an extra field comes first. Without the name flag, or with fewer than the ten fixed
    // header bytes, the result is empty.
    if (gz.size() < 10 || !(gz[3] & 0x08)) return {};
    qsizetype i = 10;
    // The extra field starts at byte 10 with a two-byte little-endian length, followed by that
    // many bytes. For example, a length of 6 moves the name start to 10 + 2 + 6 = 18.
    if (gz[3] & 0x04) i += 2 + (static_cast<uchar>(gz[10]) | static_cast<uchar>(gz[11]) << 8);
    // The name runs up to its NUL terminator. If there is no NUL, indexOf gives -1, the length is
    // negative, and mid returns everything from i on.
    return gz.mid(i, gz.indexOf('\0', i) - i);
}

// Lists only plain files, sorted by name, so the results can be compared with the literal lists in
// the tests whatever order the file system uses.
QStringList Ficheros(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files, QDir::Name); }

class Operaciones : public EntornoTransmision {
protected:
    // The base SetUp runs first, then the two result files are written, so every test starts with
    // JMESCO.DAT and JMESPA.DAT in the data folder.
    void SetUp() override {
        EntornoTransmision::SetUp();
        EscribirResultados();
    }
    // The looped tests call this again before each case, so every attempt starts from the same two
    // files whatever the previous attempt left.
    void EscribirResultados() {
        EscribirFichero(datos() + "JMESCO.DAT", kJmesco);
        EscribirFichero(datos() + "JMESPA.DAT", kJmespa);
    }
    // lVerMsg is passed through unchanged. The final return false is reached only for an Op value
    // that no case names.
    bool Ejecutar(Op op, bool lVerMsg) {
        FPVTransmissionStatus& v = FPVTransmissionStatus::Instancia();
        switch (op) {
            case Op::Envio: return v.EnviaDatosViaFTP(lVerMsg);
            case Op::Recepcion: return v.TraeDatosViaFTP(lVerMsg);
            case Op::Confirmacion: return v.EnviaFlagFTP(lVerMsg);
        }
        return false;
    }
    // The eleven result files of the board on the server.
    void FicherosJunta(const QString& carpeta) {
        // These are written as .dat.gz files under DatosProvisionales/<carpeta>. The fetch tests
        // compare them byte for byte with local files of the same names.
        const char* nombres[] = {"jcandi", "jcontr", "jerror", "jmesco", "jmespa", "jmunco",
                                 "jmunpa", "jnommu", "jparti", "jtotco", "jtotpa"};
        int i = 0;
        for (const char* n : nombres) {
            // Sizes cycle through these lengths plus the index, which makes all eleven sizes
            // distinct. For example, i=0 gives 0 bytes, i=1 gives 256, i=2 gives 602, i=3 gives
            // 70003, i=4 gives 4 and i=10 gives 610.
            const int largos[] = {0, 255, 600, 70000};
            EscribirFichero(remota() + "DatosProvisionales/" + carpeta + "/" + n + ".dat.gz",
                            BytesPrueba(largos[i % 4] + i, i));
            ++i;
        }
    }
    // The two window lines expected once the dial-up has been hung up: Msg(329) followed by "...",
    // then Msg(330). The tests compare LineasVentana against exactly this list.
    QStringList Colgado() const { return {Msg(329) + "...", Msg(330)}; }
};

TEST_F(Operaciones, SendCompressesUploadsAndGivesTheFilesBack) {
    IniciarServidor();
    // A leftover .daz file from another send. The data-folder listing checked after the send has
    // no such file, so the send clears it.
    EscribirFichero(datos() + "jviejo.daz", "resto de otro envío");
    // With the administration form alive, the send reports its steps on lblIntentarConexion, which
    // is checked below.
    frmAdministracion admin;
    // lVerMsg is false, yet one success box is expected below: the success box is shown even when
    // failures would stay silent.
    EXPECT_TRUE(FPVTransmissionStatus::Instancia().EnviaDatosViaFTP(false));

    for (const auto& [nombre, contenido] : {std::pair{"JMESCO", kJmesco}, std::pair{"JMESPA", kJmespa}}) {
        const QByteArray gz = LeerFichero(remota() + "Envios/DE2801/" + nombre + ".dat.gz");
        EXPECT_EQ(Gunzip(gz), contenido) << nombre;
        // The header keeps the local upper-case .DAT name, while the remote file is named .dat.gz.
        EXPECT_EQ(NombreEnCabecera(gz), QByteArray(nombre) + ".DAT");
        EXPECT_EQ(LeerFichero(datos() + nombre + ".DAT"), contenido);
        // After a successful send, the data folder holds the original and a copy prefixed with
        // "1", both with the original contents.
        EXPECT_EQ(LeerFichero(datos() + "1" + nombre + ".DAT"), contenido);
    }
    // Only the two final names are on the server; no temporary or hidden name is left beside them.
    EXPECT_EQ(Ficheros(remota() + "Envios/DE2801"), (QStringList{"JMESCO.dat.gz", "JMESPA.dat.gz"}));
    // No .DAZ files remain after success. Compare the failed sends below, where JMESCO.DAZ and
    // JMESPA.DAZ stay next to the restored .DAT files.
    EXPECT_EQ(Ficheros(datos()), (QStringList{"1JMESCO.DAT", "1JMESPA.DAT", "ESCRUTINIO.MDB", "ESCRUTINIO.MDB-journal",
                                              "JMESCO.DAT", "JMESPA.DAT"}));
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(33));
    EXPECT_EQ(mensajes()[0].linea1, Msg(34));
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoExito);
    EXPECT_EQ(mensajes()[0].botones, modFunciones::kSoloAceptar);
    // The label is hidden at the end but keeps the text of the last step.
    EXPECT_TRUE(admin.lblIntentarConexion->isHidden());
    EXPECT_EQ(admin.lblIntentarConexion->text(), "Enviando Ficheros a Central");
    EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
    // Into folders that exist already, as a retry finds them.
    EXPECT_TRUE(FPVTransmissionStatus::Instancia().EnviaDatosViaFTP(true));
    EXPECT_EQ(Gunzip(LeerFichero(remota() + "Envios/DE2801/JMESCO.dat.gz")), kJmesco);
}

TEST_F(Operaciones, FetchBringsEveryFileAndConfirms) {
    platform::FijarReloj([] { return QDateTime(QDate(2011, 5, 22), QTime(23, 15, 7)); });
    struct {
        int provincia, zona;
        const char* carpeta;
        const char* confirmacion;
    } casos[] = {{28, 1, "P2801", "P2801.DAT"}, {1, 0, "G0100", "P0100.DAT"}};
    IniciarServidor();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.carpeta);
        App().oBaseDatos->Provincia = c.provincia;
        App().oBaseDatos->Zona = c.zona;
        FicherosJunta(c.carpeta);
        // Loads the transmission window, so the fetch writes its progress lines there for
        // LineasVentana to read. Compare the next test, where no window is loaded.
        FPVTransmissionStatus::Instancia().Cargar();
        EXPECT_TRUE(FPVTransmissionStatus::Instancia().TraeDatosViaFTP(false));
        const QString remotos = remota() + "DatosProvisionales/" + c.carpeta + "/";
        // Exactly the eleven files of FicherosJunta; the loop below then checks that each arrived
        // whole.
        ASSERT_EQ(Ficheros(remotos).size(), 11);
        for (const QString& f : Ficheros(remotos))
            EXPECT_EQ(LeerFichero(datos() + f), LeerFichero(remotos + f)) << f.toStdString();
        // A successful fetch writes these eight window lines in this order and shows no box.
        EXPECT_EQ(LineasVentana(),
                  (QStringList{Msg(598), Msg(597), Msg(596), Msg(595), Msg(594), Msg(593), Msg(599), Msg(600)}));
        EXPECT_EQ(LeerFichero(remota() + "DatosProvisionales/" + c.confirmacion), "20110522231507\r\n");
        EXPECT_TRUE(mensajes().empty());
        // Closes the window so that the next case's lines start from empty.
        CerrarVentanaTransmision();
    }
}

// When no window is loaded, the fetch writes its steps on the administration label instead; the
// last one, Msg(600), stays as its text while the label is hidden.
TEST_F(Operaciones, WithoutTheWindowTheFetchReportsOnTheAdministrationLabel) {
    IniciarServidor();
    FicherosJunta("P2801");
    frmAdministracion admin;
    EXPECT_TRUE(FPVTransmissionStatus::Instancia().TraeDatosViaFTP(false));
    EXPECT_EQ(admin.lblIntentarConexion->text(), Msg(600));
    EXPECT_TRUE(admin.lblIntentarConexion->isHidden());
    EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
}

// Each failure: its message (only with lVerMsg true) and whether the dial-up is hung up.
TEST_F(Operaciones, EveryFailureHasItsMessage) {
    struct Caso {
        const char* nombre;
        Op op;
        QStringList permisos;  // "folder=rights"; "=rights" for the whole server
        std::function<void(Operaciones&)> preparar;
        const char* titulo;
        std::function<QString()> texto;
        bool colgado;
        const char* causa;  // the start of the second line, the client's last error
    };
    // Used by the cases that need no preparation beyond the server's rights.
    const auto nada = [](Operaciones&) {};
    const Caso casos[] = {
        {"clave errónea",
         Op::Envio,
         {},
         [](Operaciones& t) {
             // A wrong password makes the server refuse the login, which the send reports with
             // Msg(37) and a 530 reply.
             t.Ajustes({{"FTPPassword", "mala"}});
         },
         "Envío de Ficheros.",
         [] { return Msg(37); },
         true,
         "530 Authentication failed."},
        {"sin DatosProvisionales",
         Op::Recepcion,
         {},
         nada,
         "Recepción de Ficheros.",
         [] { return Msg(38); },
         false,
         "550 "},
        {"sin carpeta de la junta",
         Op::Recepcion,
         {},
         [](Operaciones& t) { QDir().mkpath(t.remota() + "DatosProvisionales/P2802"); },
         "Recepción de Ficheros.",
         [] { return Msg(39); },
         false,
         "550 "},
        {"carpeta sin ficheros J",
         Op::Recepcion,
         {},
         [](Operaciones& t) { EscribirFichero(t.remota() + "DatosProvisionales/P2801/x.dat.gz", "x"); },
         "Recepción de Ficheros.",
         [] { return Msg(39); },
         false,
         ""},
        {"nombre remoto con barra",
         Op::Recepcion,
         {},
         [](Operaciones& t) { EscribirFichero(t.remota() + "DatosProvisionales/P2801/J\\x.gz", "x"); },
         "Recepción de Ficheros.",
         [] { return Msg(40); },
         false,
         "Nombre de fichero no válido"},
        {"carpeta de envío de solo lectura",
         Op::Envio,
         {"Envios=elr"},
         nada,
         "Envío de Ficheros.",
         [] { return Msg(17); },
         true,
         "550 "},
        {"sin derecho a crear carpetas",
         Op::Envio,
         {"=elr"},
         nada,
         "Envío de Ficheros.",
         [] { return Msg(11); },
         true,
         "550 "},
        {"carpeta de la junta de solo lectura",
         Op::Envio,
         {"Envios/DE2801=elr"},
         nada,
         "Envío de Ficheros.",
         [] { return Msg(18) + " JMESCO.DAT"; },
         true,
         "550 "},
        {"una carpeta con el nombre de JMESPA",
         Op::Envio,
         {},
         [](Operaciones& t) { QDir().mkpath(t.remota() + "Envios/DE2801/JMESPA.dat.gz"); },
         "Envío de Ficheros.",
         [] { return Msg(18) + " JMESPA.DAT"; },
         true,
         "550 "},
        {"confirmación sin derecho a crear carpetas",
         Op::Confirmacion,
         {"=elr"},
         nada,
         "Envío de Confirmación.",
         [] { return Msg(11); },
         true,
         "550 "},
        {"DatosProvisionales de solo lectura",
         Op::Confirmacion,
         {"DatosProvisionales=elr"},
         nada,
         "Envío de Confirmación.",
         [] { return Msg(18) + " P2801.DAT"; },
         true,
         "550 "},
    };
    // Each case gets a fresh remote tree and its own server, so folders or rights from a previous
    // case cannot change the outcome.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(remota()).removeRecursively();
        // A rights entry starting with "=" applies to the whole server and is passed as the second
        // argument. Any other entries are per-folder rules.
        if (!c.permisos.isEmpty() && c.permisos[0].startsWith('='))
            IniciarServidor({}, c.permisos[0].mid(1));
        else
            IniciarServidor(c.permisos);
        // Each case runs twice, showing messages and then staying silent. Only the box may differ
        // between the two runs; the result and the window lines must not.
        for (bool lVerMsg : {true, false}) {
            SCOPED_TRACE(lVerMsg);
            // The result files are rewritten and the preparation rerun before each run, so the
            // silent run starts exactly as the first one did.
            EscribirResultados();
            c.preparar(*this);
            // Clearing the recorded boxes means the count checked below belongs to this attempt
            // only.
            raiz.entorno.dialogo().mensajes.clear();
            EXPECT_FALSE(Ejecutar(c.op, lVerMsg));
            if (lVerMsg) {
                ASSERT_EQ(mensajes().size(), 1u);
                EXPECT_EQ(mensajes()[0].titulo, c.titulo);
                EXPECT_EQ(mensajes()[0].linea1, c.texto());
                // An empty causa means the second line must be exactly empty, not just any text.
                if (*c.causa)
                    EXPECT_TRUE(mensajes()[0].linea2.startsWith(c.causa)) << mensajes()[0].linea2.toStdString();
                else
                    EXPECT_EQ(mensajes()[0].linea2, "");
                EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoAviso);
                EXPECT_EQ(mensajes()[0].botones, modFunciones::kSoloAceptar);
            } else {
                EXPECT_TRUE(mensajes().empty());
            }
            // The window holds the hang-up lines only for the cases marked colgado; for the others
            // it must stay empty.
            EXPECT_EQ(LineasVentana(), c.colgado ? Colgado() : QStringList());
            CerrarVentanaTransmision();
        }
        // The server is dropped so the next case can start one with its own rights.
        servidor.reset();
    }
}

TEST_F(Operaciones, ANoServerSendRestoresTheFiles) {
    IniciarServidor();
    // Stopping the server makes the connection itself fail, before any file is sent.
    servidor->Detener();
    EXPECT_FALSE(FPVTransmissionStatus::Instancia().EnviaDatosViaFTP(true));
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "Envío de Ficheros.");
    EXPECT_EQ(mensajes()[0].linea1, Msg(37));
    EXPECT_TRUE(mensajes()[0].linea2.startsWith("InternetConnect error code: 12029 Message: "))
        << mensajes()[0].linea2.toStdString();
    // After the failure, both .DAT files hold their original contents again. The .DAZ files stay
    // beside them, as the listing shows.
    EXPECT_EQ(LeerFichero(datos() + "JMESCO.DAT"), kJmesco);
    EXPECT_EQ(LeerFichero(datos() + "JMESPA.DAT"), kJmespa);
    EXPECT_EQ(Ficheros(datos()), (QStringList{"1JMESCO.DAT", "1JMESPA.DAT", "ESCRUTINIO.MDB", "ESCRUTINIO.MDB-journal",
                                              "JMESCO.DAT", "JMESCO.DAZ", "JMESPA.DAT", "JMESPA.DAZ"}));
    // The hang-up lines wait in the hidden window.
    EXPECT_TRUE(FPVTransmissionStatus::VentanaCargada());
    // The window is loaded but not shown, and it holds the hang-up lines.
    EXPECT_FALSE(FPVTransmissionStatus::Instancia().isVisible());
    EXPECT_EQ(LineasVentana(), Colgado());
    // The retry starts from the restored files.
    servidor->Iniciar();
    // Points the settings at the restarted server's host before retrying.
    Ajustes({{"FTPHost", servidor->host()}});
    EXPECT_TRUE(FPVTransmissionStatus::Instancia().EnviaDatosViaFTP(true));
    EXPECT_EQ(Gunzip(LeerFichero(remota() + "Envios/DE2801/JMESPA.dat.gz")), kJmespa);
}

// A send that fails once connected gives the result files back, so that the dial-up retry of
// the same exchange starts from them.
TEST_F(Operaciones, ASendFailingAfterConnectingGivesTheFilesBack) {
    IniciarServidor();
    struct {
        const char* nombre;
        std::function<void(Operaciones&, bool)> fallar;
    } casos[] = {
        {"la carpeta de la junta",
         [](Operaciones& t, bool f) { t.servidor->SinEscritura(f ? QStringList{"Envios"} : QStringList{}); }},
        {"la subida", [](Operaciones& t, bool f) { t.servidor->Marcar("rechazar-subidas", f); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The Envios tree is removed so each case starts with no remote folders, as a first send
        // would find it.
        QDir(remota() + "Envios").removeRecursively();
        EscribirResultados();
        raiz.entorno.dialogo().mensajes.clear();
        c.fallar(*this, true);
        EXPECT_FALSE(FPVTransmissionStatus::Instancia().EnviaDatosViaFTP(false));
        EXPECT_EQ(Ficheros(datos()),
                  (QStringList{"1JMESCO.DAT", "1JMESPA.DAT", "ESCRUTINIO.MDB", "ESCRUTINIO.MDB-journal", "JMESCO.DAT",
                               "JMESCO.DAZ", "JMESPA.DAT", "JMESPA.DAZ"}));
        EXPECT_EQ(LeerFichero(datos() + "JMESCO.DAT"), kJmesco);
        EXPECT_EQ(LeerFichero(datos() + "JMESPA.DAT"), kJmespa);
        // The failure is switched off before the retry, which must succeed from the restored
        // files.
        c.fallar(*this, false);
        EXPECT_TRUE(FPVTransmissionStatus::Instancia().EnviaDatosViaFTP(true));
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].titulo, Msg(33));
        EXPECT_EQ(Gunzip(LeerFichero(remota() + "Envios/DE2801/JMESCO.dat.gz")), kJmesco);
        EXPECT_EQ(Gunzip(LeerFichero(remota() + "Envios/DE2801/JMESPA.dat.gz")), kJmespa);
        CerrarVentanaTransmision();
    }
}

// A server whose disk fills while it takes the file stops the send with its reply, which the
// box shows with what it means: that the server could not store the file, that its disk is full
// for 452 and 552; a 426 stays a cut connection. The data folder keeps its files.
TEST_F(Operaciones, UnServidorQueNoPuedeGuardarElFicheroLoDice) {
    struct Caso {
        const char* codigo;
        const char* dice;
    };
    const Caso casos[] = {
        {"451", "(el servidor no ha podido guardar el fichero)"},
        {"452", "(el servidor no tiene sitio en su disco para guardar el fichero)"},
        {"552", "(el servidor no tiene sitio en su disco para guardar el fichero)"},
        {"426", "(la conexión con el servidor se ha interrumpido)"},
    };
    IniciarServidor();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        QDir(remota() + "Envios").removeRecursively();
        EscribirResultados();
        raiz.entorno.dialogo().mensajes.clear();
        // Builds the server flag from the reply code, for example "sin-sitio-452". It is switched
        // off right after the attempt so it cannot affect the next case.
        servidor->Marcar(QStringLiteral("sin-sitio-%1").arg(QLatin1String(c.codigo)), true);
        EXPECT_FALSE(FPVTransmissionStatus::Instancia().EnviaDatosViaFTP(true));
        servidor->Marcar(QStringLiteral("sin-sitio-%1").arg(QLatin1String(c.codigo)), false);

        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].titulo, "Envío de Ficheros.");
        // The first file, JMESCO.DAT, is the one that fails, so the send stops before JMESPA.DAT.
        EXPECT_EQ(mensajes()[0].linea1, Msg(18) + " JMESCO.DAT");
        // The second line starts with the server's reply code and a space, and ends with the
        // explanation that belongs to that code.
        EXPECT_TRUE(mensajes()[0].linea2.startsWith(QLatin1String(c.codigo) + " "))
            << mensajes()[0].linea2.toStdString();
        EXPECT_TRUE(mensajes()[0].linea2.endsWith(QString::fromUtf8(c.dice))) << mensajes()[0].linea2.toStdString();
        EXPECT_EQ(LeerFichero(datos() + "JMESCO.DAT"), kJmesco);
        EXPECT_EQ(LeerFichero(datos() + "JMESPA.DAT"), kJmespa);
        // Nothing is left on the server, not even part of the refused file.
        EXPECT_TRUE(Ficheros(remota() + "Envios/DE2801").isEmpty())
            << Ficheros(remota() + "Envios/DE2801").join(' ').toStdString();
        CerrarVentanaTransmision();
    }
}

// A fetch whose files find no room in this computer's data folder says that the folder is full,
// in the system's words.
TEST_F(Operaciones, UnaRecepcionSinSitioAquiDiceQueLaCarpetaEstaLlena) {
    DiscoPequeno disco(256);
    // The test is skipped rather than failed where no small file system can be mounted; the reason
    // is printed.
    if (!disco.Montado())
        GTEST_SKIP() << "the full disk case needs a small file system: " << disco.Motivo().toStdString();
    IniciarServidor();
    FicherosJunta("P2801");
    disco.Llenar(0);
    // Points the data folder at the small disk, so the fetched files run out of room there.
    App().sRutaFicheros = disco.Carpeta();
    EXPECT_FALSE(FPVTransmissionStatus::Instancia().TraeDatosViaFTP(true));

    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "Recepción de Ficheros.");
    EXPECT_EQ(mensajes()[0].linea1, Msg(40));
    const QString causa = mensajes()[0].linea2;
    EXPECT_TRUE(causa.startsWith("La carpeta de datos de este equipo está llena (")) << causa.toStdString();
    // The cause includes the system's own text for ENOSPC, in the local encoding, and not the raw
    // "Failed writing" message.
    EXPECT_TRUE(causa.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << causa.toStdString();
    EXPECT_FALSE(causa.contains("Failed writing")) << causa.toStdString();
    // What came before is whole; nothing of the file that found no room is left.
    for (const QString& f : QDir(disco.Carpeta()).entryList(QDir::Files | QDir::Hidden)) {
        if (f == ".lastre") continue;
        EXPECT_EQ(LeerFichero(disco.Carpeta() + f), LeerFichero(remota() + "DatosProvisionales/P2801/" + f))
            << f.toStdString();
    }
}

// Each file travels under a hidden name and takes its own once whole; where the server will
// not have that, it goes under its own name and a short copy is not left there.
TEST_F(Operaciones, ServersThatRefuseTheHiddenNameOrTheRename) {
    struct Caso {
        const char* nombre;
        QString permisos;    // the user's rights; empty: all
        QStringList marcas;  // of servidor_ftp.py
        bool previos;        // the final names hold an older send
        bool enviado;
        const char* causa;   // of a failed send, in its second line
        QStringList quedan;  // what the board's folder holds afterwards
    };
    const QStringList ambos{"JMESCO.dat.gz", "JMESPA.dat.gz"};
    const Caso casos[] = {
        {"nombres ocultos rechazados", {}, {"rechazar-ocultos"}, false, true, "", ambos},
        {"sin derecho a renombrar", "elradmwMT", {}, false, true, "", ambos},
        {"renombrar no reemplaza", {}, {"renombrar-sin-reemplazar"}, true, true, "", ambos},
        {"recibe la mitad", {}, {"truncar"}, false, false, "se ha borrado", {}},
        {"recibe la mitad del nombre final", {}, {"rechazar-ocultos", "truncar"}, false, false, "se ha borrado", {}},
        {"recibe la mitad y no deja borrar",
         "elrafmwMT",
         {"rechazar-ocultos", "truncar"},
         false,
         false,
         "no se ha podido borrar",
         {"JMESCO.dat.gz"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(remota()).removeRecursively();
        // Each case starts a server with its own rights; empty rights means all.
        IniciarServidor({}, c.permisos);
        for (const QString& m : c.marcas) servidor->Marcar(m, true);
        // Older contents under the final names. In the rename-without-replace case, the send must
        // still end with the new contents.
        if (c.previos)
            for (const QString& f : ambos) EscribirFichero(remota() + "Envios/DE2801/" + f, "envío anterior");
        EscribirResultados();
        raiz.entorno.dialogo().mensajes.clear();
        EXPECT_EQ(FPVTransmissionStatus::Instancia().EnviaDatosViaFTP(true), c.enviado);
        // Exactly one box appears in both outcomes: success for the sends that arrive, a warning
        // for those that do not.
        ASSERT_EQ(mensajes().size(), 1u);
        const QString carpeta = remota() + "Envios/DE2801/";
        // Hidden files are listed too, so any temporary name left behind would make this list
        // differ from quedan.
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.quedan);
        if (c.enviado) {
            EXPECT_EQ(mensajes()[0].titulo, Msg(33));
            EXPECT_EQ(Gunzip(LeerFichero(carpeta + "JMESCO.dat.gz")), kJmesco);
            EXPECT_EQ(Gunzip(LeerFichero(carpeta + "JMESPA.dat.gz")), kJmespa);
        } else {
            // The failure is reported on the first file. The local JMESCO.DAT keeps its original
            // contents.
            EXPECT_EQ(mensajes()[0].linea1, Msg(18) + " JMESCO.DAT");
            EXPECT_TRUE(mensajes()[0].linea2.contains(c.causa)) << mensajes()[0].linea2.toStdString();
            EXPECT_EQ(LeerFichero(datos() + "JMESCO.DAT"), kJmesco);
        }
        CerrarVentanaTransmision();
        servidor.reset();
    }
}

// Each line of the administration screen is set by the step it names: a send after a restore
// does not go on showing the restore's last line.
TEST_F(Operaciones, TheLabelShowsOnlyTheSendsOwnSteps) {
    IniciarServidor();
    frmAdministracion admin;
    admin.show();
    admin.lblIntentarConexion->setText(Msg(565));  // as a restore from the server leaves it
    QStringList vistos;
    // A zero-interval timer fires each time the event loop runs, so it samples the label only
    // while the send lets events through.
    QTimer mirar;
    mirar.setInterval(0);
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        // Records each distinct text the label shows while it is visible, in the order first seen.
        if (admin.lblIntentarConexion->isVisible() && !vistos.contains(admin.lblIntentarConexion->text()))
            vistos << admin.lblIntentarConexion->text();
    });
    mirar.start();
    EXPECT_TRUE(FPVTransmissionStatus::Instancia().EnviaDatosViaFTP(false));
    // At least one sample, so the event loop did turn during the send.
    EXPECT_FALSE(vistos.isEmpty());
    EXPECT_FALSE(vistos.contains(Msg(565))) << vistos.join(" | ").toStdString();
    // The label's last distinct text during the send is its own final step.
    EXPECT_EQ(vistos.last(), "Enviando Ficheros a Central");
    // The fetch too: what the send left is not the fetch's.
    vistos.clear();
    FicherosJunta("P2801");
    EXPECT_TRUE(FPVTransmissionStatus::Instancia().TraeDatosViaFTP(false));
    EXPECT_FALSE(vistos.contains("Enviando Ficheros a Central")) << vistos.join(" | ").toStdString();
    // The fetch's own step text appears among what the label showed.
    EXPECT_TRUE(vistos.contains(Msg(35)));
}

TEST_F(Operaciones, MissingSettingsStopBeforeConnecting) {
    IniciarServidor();
    struct {
        const char* clave;
        Op op;
        const char* valor;  // "" removes the key
        const char* titulo;
    } casos[] = {
        {"FTPHost", Op::Envio, "", "Envío de Ficheros."},
        {"FTPDirectory", Op::Envio, "", "Envío de Ficheros."},
        {"FTPDirectory", Op::Envio, " ", "Envío de Ficheros."},  // an empty value reads "0"
        {"FTPLogin", Op::Recepcion, "", "Recepción de Ficheros."},
        {"FTPPassword", Op::Confirmacion, "", "Envío de Confirmación."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.clave) + "=" + c.valor);
        // Writes or removes the key for this case. Ajustes is called each time, so one case's
        // value remains in place for the ones that follow.
        Ajustes({{c.clave, c.valor}});
        raiz.entorno.dialogo().mensajes.clear();
        EXPECT_FALSE(Ejecutar(c.op, true));
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].titulo, c.titulo);
        // The box names the missing key after Msg(184) and the number 10000.
        EXPECT_TRUE(mensajes()[0].linea1.startsWith(Msg(184) + " 10000: ")) << mensajes()[0].linea1.toStdString();
        EXPECT_TRUE(mensajes()[0].linea1.contains(c.clave));
        // Nothing was copied, compressed or sent.
        EXPECT_TRUE(QDir(remota()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        // No "1" copy and no .DAZ file in the data folder: the check stops the operation before it
        // touches the files.
        for (const QString& f : Ficheros(datos()))
            EXPECT_FALSE(f.startsWith('1') || f.endsWith(".DAZ")) << f.toStdString();
        CerrarVentanaTransmision();
    }
}

// A server that leaves QUIT unanswered, with the default limits: the goodbye after the send, and
// the two of a fetch (after its files and after the confirmation), each end within a few seconds
// while the event loop turns throughout, so that the window repaints; both end in success.
TEST_F(Operaciones, UnServidorQueNoContestaAlQuitNoDetieneLaVentana) {
    IniciarServidor();
    FicherosJunta("P2801");
    // The server leaves QUIT unanswered until this flag is cleared at the end of the test.
    servidor->Marcar("callar-quit", true);
    FPVTransmissionStatus::Instancia().Cargar();
    FPVTransmissionStatus::Instancia().show();
    RitmoDeEsperas vueltas;  // of the event loop
    QTimer pulso;
    // A 100 ms pulse records one mark per timeout. The gaps between marks show how long the event
    // loop was kept from running.
    pulso.setInterval(100);
    QObject::connect(&pulso, &QTimer::timeout, [&] { vueltas.Anotar(); });
    const struct {
        const char* nombre;
        Op op;
        int despedidas;
        qint64 cotaMs;
    } casos[] = {{"envío", Op::Envio, 1, 20000}, {"recepción", Op::Recepcion, 2, 30000}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        raiz.entorno.dialogo().mensajes.clear();
        // The server's goodbye list grows across cases, so only the growth during this operation
        // is compared.
        const qsizetype despedidas = servidor->Despedidas().size();
        vueltas.Empezar();
        pulso.start();
        EXPECT_TRUE(Ejecutar(c.op, true));
        vueltas.Terminar();
        pulso.stop();
        EXPECT_LT(vueltas.fin, c.cotaMs);
        // No stretch longer than 3 seconds without a turn of the event loop, even while QUIT waits
        // for its answer.
        EXPECT_LE(vueltas.HuecoMayor(), 3000) << vueltas.marcas.size() << " turns in " << vueltas.fin << " ms";
        EXPECT_EQ(servidor->Despedidas().size() - despedidas, c.despedidas) << "each goodbye says QUIT";
        if (c.op == Op::Envio) {
            ASSERT_EQ(mensajes().size(), 1u);
            EXPECT_EQ(mensajes()[0].titulo, Msg(33));
            EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoExito);
            EXPECT_EQ(Gunzip(LeerFichero(remota() + "Envios/DE2801/JMESPA.dat.gz")), kJmespa);
        } else {
            EXPECT_TRUE(mensajes().empty());
            EXPECT_EQ(Ficheros(datos()).filter(".dat.gz").size(), 11);
            EXPECT_TRUE(QFile::exists(remota() + "DatosProvisionales/P2801.DAT"));
        }
    }
    servidor->Marcar("callar-quit", false);
}

TEST_F(Operaciones, AFetchWhoseConfirmationFailsStillSucceeds) {
    // DatosProvisionales is read-only, so the confirmation cannot be written. The fetch still
    // returns true, shows no box and leaves the hang-up lines in the window.
    IniciarServidor({"DatosProvisionales=elr"});
    FicherosJunta("P2801");
    EXPECT_TRUE(FPVTransmissionStatus::Instancia().TraeDatosViaFTP(true));
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(LineasVentana(), Colgado());
    EXPECT_EQ(Ficheros(datos()).filter(".dat.gz").size(), 11);
    EXPECT_FALSE(QFile::exists(remota() + "DatosProvisionales/P2801.DAT"));
}

TEST_F(Operaciones, NoOutputShowsThePassword) {
    IniciarServidor();
    FicherosJunta("P2801");
    frmAdministracion admin;
    // The error output of the whole run, the programs it starts included.
    QTemporaryFile salida;
    ASSERT_TRUE(salida.open());
    // Flushing before the redirection keeps earlier buffered output out of the file. Flushing
    // again before restoring keeps this run's output in it.
    fflush(stderr);
    // The original stderr descriptor is kept, then descriptor 2 is pointed at the temporary file.
    // Programs started in between inherit it, so their error output is captured too.
    const int copia = dup(2);
    dup2(salida.handle(), 2);
    FPVTransmissionStatus& v = FPVTransmissionStatus::Instancia();
    v.Cargar();
    EXPECT_TRUE(v.EnviaDatosViaFTP(true));
    EXPECT_TRUE(v.TraeDatosViaFTP(true));
    QStringList textos{admin.lblIntentarConexion->text(), v.mFTP->GetLastErrorMessage()};
    // A second, wrong password and a fresh host. Both operations then fail, and their texts are
    // checked for this password as well.
    Ajustes({{"FTPPassword", "Otra-9911"}, {"FTPHost", servidor->host()}});
    EXPECT_FALSE(v.TraeDatosViaFTP(true));
    EXPECT_FALSE(v.EnviaDatosViaFTP(true));
    textos << v.mFTP->GetLastErrorMessage() << admin.lblIntentarConexion->text();
    fflush(stderr);
    dup2(copia, 2);
    ::close(copia);
    // Goes back to the start of the file so readAll returns everything written there.
    salida.seek(0);
    textos << LineasVentana();
    for (const MensajeMostrado& m : mensajes()) textos << m.titulo << m.linea1 << m.linea2 << m.linea3;
    textos << QString::fromLocal8Bit(salida.readAll());
    for (const QString& t : textos) {
        // Neither the fixture's kClave nor the wrong password may appear in any label, error
        // message, window line, box line or captured stderr.
        EXPECT_FALSE(t.contains(kClave)) << t.toStdString();
        EXPECT_FALSE(t.contains("Otra-9911")) << t.toStdString();
    }
    // At least the send's success box plus the two failure boxes. A successful fetch shows none.
    EXPECT_GE(mensajes().size(), 3u);
}

// The client's last error as the boxes show it: one line, no control character, no password.
TEST(CausaDelFallo, UnaLineaSinControlesNiClaves) {
    const struct {
        const char* texto;
        const char* esperada;
    } casos[] = {
        {"550 Not enough privileges.\r\n", "550 Not enough privileges."},
        {"421-Servicio\r\n421 cerrado", "421-Servicio 421 cerrado"},
        {"InternetConnect error code: 12029 Message: No se puede conectar\r\n",
         "InternetConnect error code: 12029 Message: No se puede conectar"},
        {"con\ttabulador\x01y \x7f control", "con tabulador y control"},
        {"530 Clave Secreta-7781 rechazada", "530 Clave *** rechazada"},
        {"Secreta-7781Secreta-7781", "******"},
        {"\r\n", ""},
        {"", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Control characters become spaces and runs of spaces collapse. For example,
        // "con\ttabulador\x01y \x7f control" becomes "con tabulador y control". Each occurrence of
        // the secret is replaced by "***", so two adjacent ones give "******".
        EXPECT_EQ(transmision::CausaEnUnaLinea(QString::fromUtf8(c.texto), {"Secreta-7781", ""}),
                  QString::fromUtf8(c.esperada));
    }
}

}  // namespace
