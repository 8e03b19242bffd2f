// The folder listing of the FTP client against a real server: the entries of its present
// folder that match a pattern, kept as the list of the last listing.
#include "EntornoTransmision.h"

#include "transmission/cFTP.h"

#include <QDateTime>

#include <cstdlib>
#include <ctime>

namespace {

// Each test finds a folder Listado on the server's disk holding four files and one folder, all
// files dated 9 May 2011 10:30 UTC, with TZ set to UTC and the client already logged in and moved
// into Listado.
class ListadoCftp : public EntornoTransmision {
protected:
    void SetUp() override {
        EntornoTransmision::SetUp();
        // TZ is saved before it is overwritten so that TearDown can restore the run's own value or
        // unset it; habia_ tells an absent TZ apart from an empty one.
        const char* tz = std::getenv("TZ");
        habia_ = tz != nullptr;
        if (habia_) tz_ = tz;
        setenv("TZ", "UTC", 1);
        // tzset makes the C library reread TZ, so the conversions that follow see UTC.
        tzset();
        // Three files and a folder, dated 9 May 2011 10:30 UTC.
        const QDateTime fecha(QDate(2011, 5, 9), QTime(10, 30), Qt::UTC);
        for (const char* n : {"uno.dat", "dos.dat", "tres.dat", "otro.txt"}) {
            // Sizes are 100 plus the name's length, so every file has its own size: uno.dat is 100
            // + 7 = 107.
            EscribirFichero(remota() + "Listado/" + n, BytesPrueba(100 + static_cast<int>(std::strlen(n))));
            QFile f(remota() + "Listado/" + n);
            f.open(QIODevice::ReadWrite);
            // The date is set after the file is written, since the write would give it the current
            // time.
            f.setFileTime(fecha, QFileDevice::FileModificationTime);
        }
        // A folder whose name matches *.dat, so the pattern test shows that folders are listed
        // along with files.
        QDir().mkpath(remota() + "Listado/sub.dat");
        IniciarServidor();
        // An ASSERT in SetUp stops the test here, and the streamed client message explains why.
        ASSERT_TRUE(ftp.OpenConnection(servidor->host(), "junta", kClave)) << ftp.GetLastErrorMessage().toStdString();
        ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("Listado")));
    }
    void TearDown() override {
        if (habia_)
            setenv("TZ", tz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        EntornoTransmision::TearDown();
    }

    cFTP ftp;
    bool habia_ = false;
    std::string tz_;
};

TEST_F(ListadoCftp, LasEntradasQueCoincidenEnElOrdenDelServidor) {
    // The pattern is upper case and the files are lower case, so this also checks that matching
    // ignores case.
    const auto lista = ftp.GetDirectoryListing(QStringLiteral("*.DAT"));
    ASSERT_TRUE(lista) << ftp.GetLastErrorMessage().toStdString();
    // Four entries: uno, dos and tres plus the folder sub.dat, while otro.txt is left out.
    ASSERT_EQ(lista->Count(), 4);
    // pyftpdlib lists by name.
    QStringList nombres;
    for (const cDirItem& e : *lista) nombres << e.FileName;
    EXPECT_EQ(nombres, QStringList({"dos.dat", "sub.dat", "tres.dat", "uno.dat"}));
    // The key lookup also ignores case.
    const cDirItem& uno = lista->Item(QStringLiteral("UNO.DAT"));
    EXPECT_EQ(uno.FileSize, 107);
    // A listing sets none of these attribute flags, not even Normal.
    EXPECT_FALSE(uno.Directory || uno.ReadOnly || uno.Archive || uno.Normal);
    EXPECT_DOUBLE_EQ(uno.LastWriteTime, 40672);  // a date of another year lists without its time
    EXPECT_EQ(uno.CreationTime, 0);
    EXPECT_EQ(uno.LastAccessTime, 0);
    // Item counts from 1, so 2 is the second entry in server order, sub.dat.
    EXPECT_TRUE(lista->Item(2).Directory);
    // The client keeps the same list object it returned, not a copy.
    EXPECT_EQ(ftp.Directory(), lista);
}

TEST_F(ListadoCftp, SinCoincidenciasNoHayLista) {
    ASSERT_TRUE(ftp.GetDirectoryListing(QStringLiteral("*.dat")));
    const QString error = ftp.GetLastErrorMessage();
    // A pattern with no match returns no list and leaves the last error message as it was.
    EXPECT_FALSE(ftp.GetDirectoryListing(QStringLiteral("*.zip")));
    EXPECT_EQ(ftp.GetLastErrorMessage(), error);
    ASSERT_TRUE(ftp.Directory());
    // After the failed listing, the client holds an empty list rather than the earlier one.
    EXPECT_EQ(ftp.Directory()->Count(), 0);
}

TEST_F(ListadoCftp, UnaCarpetaQueNoSePuedeLeerNoDaLista) {
    // An empty pattern lists every entry.
    ASSERT_TRUE(ftp.GetDirectoryListing(QString()));
    // Removing the folder on disk under the logged-in session makes the next LIST fail on the
    // server side.
    QDir(remota() + "Listado").removeRecursively();
    EXPECT_FALSE(ftp.GetDirectoryListing(QString()));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("550"))) << ftp.GetLastErrorMessage().toStdString();
    // A failed listing also leaves an empty list in Directory().
    EXPECT_EQ(ftp.Directory()->Count(), 0);
}

}  // namespace
