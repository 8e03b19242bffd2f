// The socket FTP client against a real server (pyftpdlib on loopback), in passive and in
// active mode: logging in, folders, listings, downloads and uploads with restart points.
#include "support/ServidorFtp.h"
#include "transmission/CFtpConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Byte i is (i*31 + semilla) % 251, so Bytes(3) gives 7, 38 and 69. The values vary along the
// file, and a different semilla gives different content of the same size.
QByteArray Bytes(int n, int semilla = 7) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = static_cast<char>((i * 31 + semilla) % 251);
    return b;
}

void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    // ASSERT_TRUE inside a void helper only returns from the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    // A missing file reads as a marker text, so a comparison that fails still shows the cause.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// The parameter is passive mode: true for passive, false for active.
class Pyftpdlib : public ::testing::TestWithParam<bool> {
protected:
    // One server and one root folder serve the whole suite and its two modes, so each test works
    // in its own remote folder.
    static void SetUpTestSuite() {
        raiz_ = new QTemporaryDir;
        ConfigServidorFtp config;
        config.raiz = raiz_->filePath("raiz");
        config.anonimo = true;
        servidor_ = new ServidorFtp(config);
        ASSERT_TRUE(servidor_->Iniciar()) << servidor_->error().toStdString();
    }
    static void TearDownTestSuite() {
        delete servidor_;
        delete raiz_;
    }

    // A new local folder for each test keeps the files of one test from affecting another.
    void SetUp() override {
        ASSERT_NE(servidor_->puerto(), 0);
        local_ = std::make_unique<QTemporaryDir>();
        c_.SetFtpServer(servidor_->host());
        c_.SetUserName(servidor_->config().usuario);
        c_.SetPassword(servidor_->config().clave);
        c_.SetTimeout(20);
        c_.SetPassiveMode(GetParam());
    }
    void TearDown() override { c_.BreakeConnection(); }

    // A remote folder of this test alone, as the current folder.
    void CarpetaPropia() {
        // The test name includes the mode, as in "X/Pasivo", and the '/' becomes '_', so each mode
        // gets its own folder. remota_ is that folder's path on disk, used to check the server's
        // files directly.
        const QString nombre =
            QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name()).replace('/', '_');
        ASSERT_TRUE(c_.Connect());
        ASSERT_TRUE(c_.CreateDirectory(nombre));
        ASSERT_TRUE(c_.SetCurrentDirectory(nombre));
        remota_ = servidor_->config().raiz + "/" + nombre + "/";
    }
    QString Local(const QString& nombre) const { return local_->filePath(nombre); }

    static QTemporaryDir* raiz_;
    static ServidorFtp* servidor_;
    std::unique_ptr<QTemporaryDir> local_;
    QString remota_;
    // c_ is shared by all tests of one instance and is reset only by TearDown's BreakeConnection.
    CFtpConnection c_;
};

QTemporaryDir* Pyftpdlib::raiz_ = nullptr;
ServidorFtp* Pyftpdlib::servidor_ = nullptr;

TEST_P(Pyftpdlib, EntraConClaveYComoAnonimo) {
    EXPECT_TRUE(c_.Connect());
    EXPECT_EQ(c_.CurrentDirectory(), QStringLiteral("/"));
    EXPECT_TRUE(c_.CloseConnection());

    CFtpConnection anonimo;
    anonimo.SetFtpServer(servidor_->host());
    anonimo.SetUserName(QStringLiteral("anonymous"));
    // No password is set for anonymous, yet Connect succeeds.
    anonimo.SetTimeout(20);
    EXPECT_TRUE(anonimo.Connect());
    EXPECT_EQ(anonimo.CurrentDirectory(), QStringLiteral("/"));

    CFtpConnection mala;
    mala.SetFtpServer(servidor_->host());
    mala.SetUserName(QStringLiteral("junta"));
    mala.SetPassword(QStringLiteral("otra"));
    mala.SetTimeout(20);
    EXPECT_FALSE(mala.Connect());
    // The server's rejection of the password gives error 52.
    EXPECT_EQ(mala.FtpGetLastError(), 52);
}

TEST_P(Pyftpdlib, CarpetasListadoRenombrarYBorrar) {
    CarpetaPropia();
    EXPECT_TRUE(c_.CreateDirectory(QStringLiteral("Sub")));
    Escribir(Local("a.txt"), Bytes(300));
    ASSERT_TRUE(c_.UploadFile(Local("a.txt"), QStringLiteral("a.txt"), 1));
    CFtpFiles f;
    ASSERT_TRUE(c_.EnumFiles(f));
    // The listing comes sorted by name, so "Sub" comes before "a.txt".
    ASSERT_EQ(f.Count(), 2);  // listed by name
    EXPECT_EQ(f.Item(1).FileName, QStringLiteral("Sub"));
    EXPECT_TRUE(f.Item(1).IsDirectory);
    EXPECT_EQ(f.Item(2).FileName, QStringLiteral("a.txt"));
    EXPECT_EQ(f.Item(2).FileSize, 300);
    EXPECT_FALSE(f.Item(2).IsDirectory);
    EXPECT_GT(f.Item(2).LastWriteTime, 40000);

    EXPECT_TRUE(c_.RenameFile(QStringLiteral("a.txt"), QStringLiteral("b.txt")));
    EXPECT_TRUE(QFile::exists(remota_ + "b.txt"));
    EXPECT_FALSE(c_.RenameFile(QStringLiteral("no-existe"), QStringLiteral("c.txt")));
    EXPECT_EQ(c_.FtpGetLastError(), 54);
    EXPECT_TRUE(c_.DeleteFile(QStringLiteral("b.txt")));
    EXPECT_FALSE(QFile::exists(remota_ + "b.txt"));

    const QString arriba = c_.GetCurrentDirectory();
    // The current folder is the one CarpetaPropia made, such as "..._Pasivo" or "..._Activo".
    EXPECT_TRUE(arriba.endsWith(QStringLiteral("Borrar_") + (GetParam() ? "Pasivo" : "Activo")));
    EXPECT_TRUE(c_.SetCurrentDirectory(QStringLiteral("Sub")));
    // A successful CWD leaves CurrentDirectory unchanged; GetCurrentDirectory asks the server
    // again.
    EXPECT_EQ(c_.CurrentDirectory(), arriba);  // only PWD changes it
    EXPECT_EQ(c_.GetCurrentDirectory(), arriba + "/Sub");
    EXPECT_TRUE(c_.SetParentAsCurrentDirectory());
    EXPECT_EQ(c_.GetCurrentDirectory(), arriba);
    EXPECT_TRUE(c_.RemoveDirectory(QStringLiteral("Sub")));
    EXPECT_FALSE(QDir(remota_ + "Sub").exists());
    CFtpFiles vacia;
    ASSERT_TRUE(c_.EnumFiles(vacia));
    EXPECT_EQ(vacia.Count(), 0);
    EXPECT_FALSE(c_.SetCurrentDirectory(QStringLiteral("no-existe")));
    EXPECT_EQ(c_.FtpGetLastError(), 54);
    EXPECT_FALSE(c_.Busy());
}

TEST_P(Pyftpdlib, UnaDescargaReemplazaElFicheroLocal) {
    CarpetaPropia();
    const QByteArray remoto = Bytes(10000);
    Escribir(remota_ + "JMESCO.DAT", remoto);
    // The local file is twice as long as the remote one, so the check below proves it was
    // truncated, not overwritten in place.
    Escribir(Local("JMESCO.DAT"), QByteArray(20000, 'x'));
    std::vector<long> estados;
    QObject::connect(&c_, &CFtpConnection::StateChanged, [&](long e) { estados.push_back(e); });
    ASSERT_TRUE(c_.DownloadFile(QStringLiteral("JMESCO.DAT"), Local("JMESCO.DAT"), 1));
    EXPECT_EQ(Leer(Local("JMESCO.DAT")), remoto);
    EXPECT_EQ(c_.TransferMode(), 1);
    EXPECT_EQ(estados.front(), 5);
    // The first state reported is 5 and the last is 10.
    EXPECT_EQ(estados.back(), 10);

    // A file the server refuses leaves the local one as it was.
    EXPECT_FALSE(c_.DownloadFile(QStringLiteral("no-existe"), Local("JMESCO.DAT"), 1));
    EXPECT_EQ(c_.FtpGetLastError(), 54);
    EXPECT_EQ(Leer(Local("JMESCO.DAT")), remoto);
}

TEST_P(Pyftpdlib, UnaDescargaDesdeUnPuntoConservaLoAnterior) {
    CarpetaPropia();
    const QByteArray remoto = Bytes(10000);
    Escribir(remota_ + "f.dat", remoto);
    Escribir(Local("f.dat"), QByteArray(100, 'x') + QByteArray(20000, 'y'));
    std::vector<long> progreso;
    QObject::connect(&c_, &CFtpConnection::DownloadProgress, [&](long n) { progreso.push_back(n); });
    // A restart point of 100 keeps the first 100 local bytes and writes the remote bytes from
    // offset 100 on. The 'y' bytes beyond them are dropped, and progress counts from 100 up to
    // 10000.
    ASSERT_TRUE(c_.DownloadFile(QStringLiteral("f.dat"), Local("f.dat"), 1, 100));
    EXPECT_EQ(Leer(Local("f.dat")), QByteArray(100, 'x') + remoto.mid(100));
    ASSERT_FALSE(progreso.empty());
    EXPECT_GT(progreso.front(), 100);
    EXPECT_EQ(progreso.back(), 10000);
}

TEST_P(Pyftpdlib, UnaDescargaSinCarpetaLocalSeNiegaAntesDePedirla) {
    CarpetaPropia();
    Escribir(remota_ + "f.dat", Bytes(100));
    QStringList mensajes;
    QObject::connect(&c_, &CFtpConnection::ReplyMessage, [&](const QString& m) { mensajes << m; });
    // A missing local folder and an empty name both throw 76 before any command is sent, so no
    // reply message is recorded.
    for (const QString& destino : {Local("no-existe/f.dat"), Local("")}) {
        try {
            c_.DownloadFile(QStringLiteral("f.dat"), destino, 1);
            ADD_FAILURE();
        } catch (const ErrorFtp& e) {
            EXPECT_EQ(e.numero(), 76u);
            EXPECT_EQ(e.origen(), QStringLiteral("CFtpConnection.DownloadFile"));
        }
    }
    EXPECT_TRUE(mensajes.isEmpty());
    EXPECT_FALSE(c_.Busy());
    EXPECT_TRUE(c_.DownloadFile(QStringLiteral("f.dat"), Local("f.dat"), 1));
    EXPECT_EQ(Leer(Local("f.dat")), Bytes(100));
}

TEST_P(Pyftpdlib, CerrarDuranteUnaDescargaSeNiega) {
    CarpetaPropia();
    Escribir(remota_ + "f.dat", Bytes(200000));
    bool cerrada = true;
    int32_t error = 0;
    int veces = 0;
    QObject::connect(&c_, &CFtpConnection::DownloadProgress, [&](long) {
        // Only the first progress event tries to close; the download has to finish regardless.
        if (veces++ > 0) return;
        cerrada = c_.CloseConnection();
        error = c_.FtpGetLastError();
    });
    EXPECT_TRUE(c_.DownloadFile(QStringLiteral("f.dat"), Local("f.dat"), 1));
    EXPECT_FALSE(cerrada);
    EXPECT_EQ(error, 59);
    // The refused close leaves its description, and the file still downloads in full.
    EXPECT_EQ(c_.GetFtpErrorDescription(), QStringLiteral("Can't close control connection. Transfer in progress."));
    EXPECT_EQ(Leer(Local("f.dat")), Bytes(200000));
    EXPECT_TRUE(c_.CloseConnection());
}

TEST_P(Pyftpdlib, SubidasEnPiezasDe4096) {
    CarpetaPropia();
    struct {
        const char* nombre;
        int tamano;
        int32_t inicio;
        std::vector<long> progreso;
    } casos[] = {
        {"diez_mil", 10000, 0, {4096, 8192, 10000}},
        {"cien", 100, 0, {100}},
        {"multiplo", 8192, 0, {4096, 8192}},
        {"vacio", 0, 0, {}},
        {"desde_cinco_mil", 10000, 5000, {9096, 10000}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The seed tamano % 13 gives each case its own content.
        const QByteArray datos = Bytes(caso.tamano, caso.tamano % 13);
        Escribir(Local(caso.nombre), datos);
        // For a restart, the remote file already holds the first inicio bytes, so the finished
        // upload must equal the whole local file.
        if (caso.inicio > 0) Escribir(remota_ + caso.nombre, datos.left(caso.inicio));
        std::vector<long> progreso;
        QStringList mensajes;
        const auto a = QObject::connect(&c_, &CFtpConnection::UploadProgress, [&](long n) { progreso.push_back(n); });
        const auto b = QObject::connect(&c_, &CFtpConnection::ReplyMessage, [&](const QString& m) { mensajes << m; });
        EXPECT_TRUE(c_.UploadFile(Local(caso.nombre), QString::fromLatin1(caso.nombre), 1, caso.inicio));
        QObject::disconnect(a);
        QObject::disconnect(b);
        EXPECT_EQ(progreso, caso.progreso);
        EXPECT_EQ(Leer(remota_ + caso.nombre), datos);
        // REST is sent only when the start point is above 0.
        EXPECT_EQ(mensajes.contains(QStringLiteral("REST %1\r\n").arg(caso.inicio)), caso.inicio > 0);
        EXPECT_FALSE(c_.Busy());
    }
}

TEST_P(Pyftpdlib, SubirUnFicheroQueNoExisteNoEnviaNada) {
    CarpetaPropia();
    try {
        c_.UploadFile(Local("falta.dat"), QStringLiteral("falta.dat"), 1);
        ADD_FAILURE();
    } catch (const ErrorFtp& e) {
        // A missing local file throws 53 before anything is sent, and neither the remote nor the
        // local file is created.
        EXPECT_EQ(e.numero(), 53u);
    }
    EXPECT_FALSE(QFile::exists(remota_ + "falta.dat"));
    EXPECT_FALSE(QFile::exists(Local("falta.dat")));
    EXPECT_FALSE(c_.Busy());
}

TEST_P(Pyftpdlib, ModoDeTransferencia) {
    ASSERT_TRUE(c_.Connect());
    c_.SetTransferMode(1);
    EXPECT_EQ(c_.TransferMode(), 1);
    c_.SetTransferMode(0);
    EXPECT_EQ(c_.TransferMode(), 0);
}

// The name suffix becomes part of each test's name, and CarpetaPropia builds its folder name from
// it.
INSTANTIATE_TEST_SUITE_P(Modos, Pyftpdlib, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Pasivo" : "Activo"; });

}  // namespace
