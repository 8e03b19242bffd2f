// The FTP client against a real server: block transfers and their events, the folder it
// keeps, sizes, the failure texts, and the fetch of a board's files with its status texts.
#include "EntornoTransmision.h"

#include "administration/frmAdministracion.h"
#include "shell/servicios/Mensajes.h"
#include "transmission/ErroresTransmision.h"
#include "transmission/cFTP.h"

#include <QLabel>
#include <QTcpServer>

namespace {

using Eventos = std::vector<std::pair<qint64, qint64>>;

// Conectar starts the server, sets binary mode, logs in as "junta", and records every progress
// event as (current, total) in eventos.
class ClienteFtp : public EntornoTransmision {
protected:
    void Conectar(const QStringList& permisos = {}) {
        IniciarServidor(permisos);
        ftp.SetTransferBinary();
        ASSERT_TRUE(ftp.OpenConnection(servidor->host(), "junta", kClave)) << ftp.GetLastErrorMessage().toStdString();
        // The handler is connected after the login, so eventos holds only events from the
        // transfers that follow.
        QObject::connect(&ftp, &cFTP::FileTransferProgress,
                         [this](qint64 actual, qint64 total) { eventos.emplace_back(actual, total); });
    }
    cFTP ftp;
    Eventos eventos;
};

// Matching ignores case and is anchored at the name's start ("xjcandi.gz" fails). "*.*" also
// matches names without a dot ("jsinpunto", "J"). "?" takes exactly one character ("ab.txt"
// fails), and brackets are literal.
TEST(Comodines, ComoLasBusquedasDelSistema) {
    struct {
        const char* nombre;
        const char* patron;
        bool coincide;
    } casos[] = {
        {"jcandi.dat.gz", "J*.*", true},
        {"JCONTR.DAT.GZ", "J*.*", true},
        {"jsinpunto", "J*.*", true},
        {"xjcandi.gz", "J*.*", false},
        {"J", "J*.*", true},
        {"JMESCO.DAZ", "J*.DAZ", true},
        {"jmesco.daz", "J*.DAZ", true},
        {"JMESCO.DAT", "J*.DAZ", false},
        {"1JMESCO.DAZ", "J*.DAZ", false},
        {"a b.txt", "a?b.txt", true},
        {"ab.txt", "a?b.txt", false},
        {"[x].txt", "[x].txt", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(transmision::CoincideComodin(c.nombre, c.patron), c.coincide) << c.nombre << " " << c.patron;
    // Refused: empty names, "." and "..", either slash, and control characters such as 0x01 and
    // 0x7f.
    for (const char* malo : {"", ".", "..", "a/b", "J\\x.gz", "j\x01.gz", "j\x7f"})
        EXPECT_FALSE(transmision::NombreFicheroSeguro(QString::fromLatin1(malo))) << malo;
    EXPECT_TRUE(transmision::NombreFicheroSeguro("jcandi.dat.gz"));
}

// Blocks are 255 bytes. 600 bytes give events at 255, 510 and 600, each with total 600. Zero bytes
// give the single event (0,0). Exactly 255 bytes give (255,255) twice, one event after the block
// and one at the end.
TEST_F(ClienteFtp, UploadsInBlocksOf255WithTheirEvents) {
    Conectar();
    struct {
        int bytes;
        Eventos esperados;
    } casos[] = {
        {600, {{255, 600}, {510, 600}, {600, 600}}},
        {0, {{0, 0}}},
        {255, {{255, 255}, {255, 255}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes);
        eventos.clear();
        const QByteArray contenido = BytesPrueba(c.bytes);
        // One local file is reused, but each case writes its own remote name so each case is
        // checked separately.
        QString local = datos() + "f.bin", remoto = QStringLiteral("f%1.bin").arg(c.bytes);
        EscribirFichero(local, contenido);
        ASSERT_TRUE(ftp.FTPUploadFile(local, remoto)) << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(eventos, c.esperados);
        EXPECT_EQ(LeerFichero(remota() + remoto), contenido);
    }
}

// FTPUploadFile takes both names by reference and trims them in place, as the checks on local and
// remoto after the call show.
TEST_F(ClienteFtp, UploadTrimsTheNamesAndRefusesBlankOnes) {
    Conectar();
    EscribirFichero(datos() + "a.txt", "hola");
    QString local = "  " + datos() + "a.txt ", remoto = "  a.txt ";
    ASSERT_TRUE(ftp.FTPUploadFile(local, remoto));
    EXPECT_EQ(local, datos() + "a.txt");
    EXPECT_EQ(remoto, "a.txt");
    EXPECT_EQ(LeerFichero(remota() + "a.txt"), "hola");

    // This leaves an error text behind, so the test can show that refusing blank names does not
    // overwrite it.
    ftp.SetFTPDirectory("nada");  // leaves a failure text behind
    const QString antes = ftp.GetLastErrorMessage();
    for (const char* blanco : {"", "   "}) {
        eventos.clear();
        QString l = blanco, r = "b.txt";
        EXPECT_FALSE(ftp.FTPUploadFile(l, r));
        QString l2 = datos() + "a.txt", r2 = blanco;
        EXPECT_FALSE(ftp.FTPUploadFile(l2, r2));
        EXPECT_FALSE(ftp.FTPDownloadFile(l2, r2));
        // Blank names are refused before any transfer: no event is sent, no file reaches the
        // server, and the error text stays unchanged.
        EXPECT_TRUE(eventos.empty());
    }
    EXPECT_EQ(ftp.GetLastErrorMessage(), antes);
    EXPECT_EQ(QDir(remota()).entryList(QDir::Files), QStringList{"a.txt"});

    // A local file that is not there is the file system's error, and nothing reaches the server.
    QString falta = datos() + "falta.txt", r3 = "falta.txt";
    // A missing local file throws ErrorTransmision number 53 instead of returning false.
    try {
        ftp.FTPUploadFile(falta, r3);
        ADD_FAILURE() << "sin error";
    } catch (const ErrorTransmision& e) {
        EXPECT_EQ(e.numero(), 53);
    }
    EXPECT_FALSE(QFile::exists(remota() + "falta.txt"));
}

TEST_F(ClienteFtp, DownloadsWholeOrNotAtAll) {
    Conectar();
    EscribirFichero(remota() + "f600.bin", BytesPrueba(600, 1));
    EscribirFichero(remota() + "vacio.bin", "");
    // A longer local file is replaced whole.
    EscribirFichero(datos() + "f.bin", BytesPrueba(2000, 2));
    QString local = datos() + "f.bin", remoto = "f600.bin";
    ASSERT_TRUE(ftp.FTPDownloadFile(local, remoto)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(LeerFichero(datos() + "f.bin"), BytesPrueba(600, 1));
    EXPECT_EQ(eventos, (Eventos{{255, 600}, {510, 600}, {600, 600}}));

    eventos.clear();
    for (const char* nombre : {"vacio.bin", "nada.bin"}) {
        QString l = datos() + "g.bin", r = nombre;
        EXPECT_FALSE(ftp.FTPDownloadFile(l, r)) << nombre;
        EXPECT_FALSE(QFile::exists(datos() + "g.bin"));
    }
    EXPECT_TRUE(eventos.empty());
    // The pattern catches any side file named after a target, and any hidden file, left behind by
    // the failed downloads.
    EXPECT_TRUE(QDir(datos()).entryList({"*.bin.*", ".*"}, QDir::Files | QDir::Hidden).isEmpty());

    // The one-call fetch of a file the server refuses leaves the local file as it was.
    EscribirFichero(datos() + "h.bin", "antes");
    // A refused one-call fetch keeps the local file's old content, and a successful one replaces
    // it.
    EXPECT_FALSE(ftp.SimpleFTPGetFile(datos() + "h.bin", "nada.bin"));
    EXPECT_EQ(LeerFichero(datos() + "h.bin"), "antes");
    EXPECT_TRUE(ftp.SimpleFTPGetFile(datos() + "h.bin", "f600.bin"));
    EXPECT_EQ(LeerFichero(datos() + "h.bin"), BytesPrueba(600, 1));
}

// GetFTPDirectory reports the absolute path. Relative names such as "./a.txt" resolve inside the
// current folder, and ".." goes up one level.
TEST_F(ClienteFtp, KeepsTheFolderItEntered) {
    Conectar();
    EscribirFichero(remota() + "un fichero", "x");
    EXPECT_EQ(ftp.GetFTPDirectory(), "/");
    EXPECT_FALSE(ftp.SetFTPDirectory("Envios"));
    EXPECT_TRUE(ftp.CreateFTPDirectory("Envios"));
    EXPECT_TRUE(ftp.SetFTPDirectory("Envios"));
    EXPECT_TRUE(ftp.CreateFTPDirectory("DE2801"));
    EXPECT_TRUE(ftp.SetFTPDirectory("DE2801"));
    EXPECT_EQ(ftp.GetFTPDirectory(), "/Envios/DE2801");
    EscribirFichero(datos() + "a.txt", "abc");
    QString local = datos() + "a.txt", remoto = "./a.txt";
    ASSERT_TRUE(ftp.FTPUploadFile(local, remoto));
    EXPECT_EQ(LeerFichero(remota() + "Envios/DE2801/a.txt"), "abc");
    EXPECT_EQ(ftp.GetFTPFileSize("a.txt"), 3);
    EXPECT_TRUE(ftp.RenameFTPFile("a.txt", "b.txt"));
    EXPECT_TRUE(ftp.DeleteFTPFile("b.txt"));
    EXPECT_TRUE(ftp.SetFTPDirectory(".."));
    EXPECT_EQ(ftp.GetFTPDirectory(), "/Envios");
    EXPECT_TRUE(ftp.RemoveFTPDirectory("DE2801"));
    EXPECT_FALSE(QDir(remota() + "Envios/DE2801").exists());
    EXPECT_TRUE(ftp.SetFTPDirectory("/"));
    EXPECT_EQ(ftp.GetFTPDirectory(), "/");
    // A file is not a folder.
    EXPECT_FALSE(ftp.SetFTPDirectory("un fichero"));
    EXPECT_EQ(ftp.GetFTPDirectory(), "/");
}

// The error text is set here on purpose. A missing file gives -1 and keeps that text, while a
// missing folder gives -2 and replaces it.
TEST_F(ClienteFtp, SizesByPattern) {
    Conectar();
    EscribirFichero(remota() + "a b.txt", "12345");
    EscribirFichero(remota() + "Sub/c.txt", "123");
    EXPECT_FALSE(ftp.SetFTPDirectory("Nada"));
    const QString antes = ftp.GetLastErrorMessage();
    EXPECT_EQ(ftp.GetFTPFileSize("a b.txt"), 5);
    EXPECT_EQ(ftp.GetFTPFileSize("A?B.TXT"), 5);
    EXPECT_EQ(ftp.GetFTPFileSize("Sub/c.txt"), 3);
    EXPECT_EQ(ftp.GetFTPFileSize("nada.txt"), -1);
    EXPECT_EQ(ftp.GetLastErrorMessage(), antes);
    EXPECT_EQ(ftp.GetFTPFileSize("Nada/c.txt"), -2);
    EXPECT_NE(ftp.GetLastErrorMessage(), antes);
}

// While the client awaits the last reply about a send the server dropped, the event loop runs
// so that the window repaints: a call queued by the last block's event runs before the send
// gives up, where no block's turn of the loop is left to run it.
TEST_F(ClienteFtp, AwaitingTheLastReplyOfADroppedSendLetsTheWindowRepaint) {
    // The upload is 8 MiB, so many blocks pass before the server drops the send.
    Conectar();
    servidor->Marcar("cortar-sin-respuesta", true);
    bool corrio = false;
    // Each event clears corrio and queues a call that sets it. corrio is therefore true at the end
    // only if the loop ran after the last block's event.
    QObject::connect(&ftp, &cFTP::FileTransferProgress, &ftp, [&] {
        corrio = false;
        QMetaObject::invokeMethod(
            &ftp, [&corrio] { corrio = true; }, Qt::QueuedConnection);
    });
    EscribirFichero(datos() + "grande.bin", QByteArray(8 << 20, 'x'));
    QString local = datos() + "grande.bin", remoto = "grande.bin";
    EXPECT_FALSE(ftp.FTPUploadFile(local, remoto));
    // The failure came after data had started to flow.
    EXPECT_TRUE(ftp.SubidaEmpezada());
    EXPECT_FALSE(eventos.empty());
    EXPECT_TRUE(corrio);
}

TEST_F(ClienteFtp, FailureTexts) {
    // "SoloLectura=elr" gives the SoloLectura folder only these rights, so both the folder
    // creation and the upload inside it get a 550 reply.
    Conectar({"SoloLectura=elr"});
    // A refusal of the server is its reply and nothing else.
    EXPECT_FALSE(ftp.SetFTPDirectory("Nada"));
    EXPECT_EQ(ftp.GetLastErrorMessage(), "550 No such file or directory.");
    EXPECT_FALSE(ftp.CreateFTPDirectory("SoloLectura/x"));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("550 ")) << ftp.GetLastErrorMessage().toStdString();
    EscribirFichero(datos() + "a.txt", "abc");
    QString local = datos() + "a.txt", remoto = "SoloLectura/a.txt";
    EXPECT_FALSE(ftp.FTPUploadFile(local, remoto));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("550 ")) << ftp.GetLastErrorMessage().toStdString();

    cFTP otro;
    // A wrong password gives a 530 text and leaves no connection held (handle 0).
    EXPECT_FALSE(otro.OpenConnection(servidor->host(), "junta", "mala"));
    EXPECT_TRUE(otro.GetLastErrorMessage().startsWith("530 ")) << otro.GetLastErrorMessage().toStdString();
    EXPECT_EQ(otro.hConnection(), 0);
    // The port is taken and then released, so connecting to it is refused. The text gets the 12029
    // form and must not reveal the password.
    QTcpServer cerrado;
    ASSERT_TRUE(cerrado.listen(QHostAddress::LocalHost));
    const QString host = QStringLiteral("127.0.0.1:%1").arg(cerrado.serverPort());
    cerrado.close();
    EXPECT_FALSE(otro.OpenConnection(host, "junta", kClave));
    EXPECT_TRUE(otro.GetLastErrorMessage().startsWith("InternetConnect error code: 12029 Message: "))
        << otro.GetLastErrorMessage().toStdString();
    EXPECT_FALSE(otro.GetLastErrorMessage().contains(kClave));
    // With no connection, operations fail with code 6, and GetFTPDirectory returns an empty
    // string.
    EXPECT_FALSE(otro.CreateFTPDirectory("x"));
    EXPECT_TRUE(otro.GetLastErrorMessage().startsWith("CreateFTPDirectory error code: 6 Message: "));
    EXPECT_EQ(otro.GetFTPDirectory(), "");
    EXPECT_TRUE(otro.GetLastErrorMessage().startsWith("FtpGetCurrentDirectory error code: 6 "));
    // Opening again replaces the connection held.
    ASSERT_TRUE(otro.OpenConnection(servidor->host(), "junta", kClave));
    // A second open replaces the first connection instead of adding another one, so the handle
    // stays 1.
    ASSERT_TRUE(otro.OpenConnection(servidor->host(), "junta", kClave));
    EXPECT_EQ(otro.hConnection(), 1);
    otro.CloseConnection();
    EXPECT_EQ(otro.hConnection(), 0);
}

// The board folder's files, by the order the server lists them, and the text each brings.
TEST_F(ClienteFtp, FetchesEveryBoardFileWithItsStatusTexts) {
    // Only names matching J are fetched, in the server's listing order. With none, the result is
    // 10003. A failed fetch gives 10004 and keeps the files fetched before it ("ja.gz" and "jb.gz"
    // come before the folder "jc/"). A name with a backslash is refused and nothing is written.
    struct {
        const char* nombre;
        QStringList ficheros;
        int resultado;
        QList<int> textos;     // the status lines, by message number
        QStringList llegados;  // what is in the data folder afterwards
    } casos[] = {
        {"sin ficheros J", {"otro.gz"}, 10003, {}, {}},
        {"solo candidatos", {"jcandi.dat.gz", "x.gz"}, 0, {599}, {"jcandi.dat.gz"}},
        {"dos de totales", {"jtotpa.dat.gz", "jtotco.dat.gz"}, 0, {593, 599}, {"jtotco.dat.gz", "jtotpa.dat.gz"}},
        {"mayúsculas", {"JCONTR.DAT.GZ", "jcandi.dat.gz"}, 0, {592, 599}, {"JCONTR.DAT.GZ", "jcandi.dat.gz"}},
        {"el tercero falla", {"ja.gz", "jb.gz", "jc/"}, 10004, {}, {"ja.gz", "jb.gz"}},
        {"nombre con barra", {"J\\x.gz"}, 10004, {}, {}},
    };
    IniciarServidor();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts with empty remote and local folders.
        QDir(remota()).removeRecursively();
        QDir(datos()).removeRecursively();
        QDir().mkpath(datos());
        for (const QString& f : c.ficheros) {
            if (f.endsWith('/'))
                QDir().mkpath(remota() + "P2801/" + f);
            else
                EscribirFichero(remota() + "P2801/" + f, f.toLatin1());
        }
        // The window is loaded so the status texts go to it. It is closed at the end of each case,
        // so the next case starts without lines.
        FPVTransmissionStatus::Instancia().Cargar();
        cFTP f;
        ASSERT_TRUE(f.OpenConnection(servidor->host(), "junta", kClave));
        ASSERT_TRUE(f.SetFTPDirectory("P2801"));
        EXPECT_EQ(f.ActualizaJuntas(), c.resultado);
        QStringList esperadas;
        for (int t : c.textos) esperadas << Msg(t);
        EXPECT_EQ(LineasVentana(), esperadas);
        EXPECT_EQ(QDir(datos()).entryList(QDir::Files, QDir::Name), c.llegados);
        for (const QString& n : c.llegados) EXPECT_EQ(LeerFichero(datos() + n), n.toLatin1());
        CerrarVentanaTransmision();
    }
}

// With no transmission window loaded, the texts go to the administration label. The label starts
// hidden with its connecting text and ends with message 599, and the fetch does not load the
// window.
TEST_F(ClienteFtp, WithoutTheWindowTheTextsGoToTheAdministrationLabel) {
    IniciarServidor();
    for (const char* f : {"jcandi.dat.gz", "jcontr.dat.gz", "jmesco.dat.gz"})
        EscribirFichero(remota() + "P2801/" + f, "x");
    frmAdministracion admin;
    ASSERT_TRUE(admin.lblIntentarConexion->isHidden());
    EXPECT_EQ(admin.lblIntentarConexion->text(), "Estableciendo conexión. Espere ...");
    cFTP f;
    ASSERT_TRUE(f.OpenConnection(servidor->host(), "junta", kClave));
    ASSERT_TRUE(f.SetFTPDirectory("P2801"));
    EXPECT_EQ(f.ActualizaJuntas(), 0);
    EXPECT_EQ(admin.lblIntentarConexion->text(), Msg(599));
    EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
}

}  // namespace
