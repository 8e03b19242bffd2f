// Reading LIST replies into entries, and the folder listing's keyed list.
#include "platform/Sistema.h"
#include "transmission/CajaEstandar.h"
#include "transmission/ParseListing.h"
#include "transmission/cDirList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace {

// The listings are read on a day of 2011 (the year of entries that show a time of day).
class Listado : public ::testing::Test {
protected:
    // Today is fixed at 22 May 2011 noon through the platform clock, so a Unix line with a time
    // but no year is read as 2011.
    void SetUp() override { FijarHoy(QDate(2011, 5, 22)); }
    // An empty function gives the real clock back to the other tests.
    void TearDown() override { platform::FijarReloj({}); }
    static void FijarHoy(QDate d) {
        platform::FijarReloj([d] { return QDateTime(d, QTime(12, 0)); });
    }
};

// One table row: the raw line and what its single entry must hold, with the date as a day number
// whose fraction is the time of day and with the link target in ruta.
struct CasoLinea {
    const char* nombre;
    const char* linea;
    const char* fichero;
    bool directorio;
    int32_t tamano;
    double fecha;
    const char* ruta;
};

TEST_F(Listado, CadaEstiloDeLineaDaSuEntrada) {
    // Unix names end at the first blank ("mi"), but DOS names keep their inner words with the
    // double blank folded ("my folder"). An upper-case month or an impossible day gives date 0.
    // Sizes that overflow 32 signed bits give 0. A PM time adds half a day (12:15PM is 12.25/24),
    // and 12:00AM is midnight. A fraction of 0.4375 is 10.5 hours, so 10:30.
    const CasoLinea casos[] = {
        {"unix_directorio_reciente", "drwxr-xr-x    2 owner    group        4096 Jan  5 12:30 data", "data", true, 4096,
         40548, ""},
        {"unix_fichero_con_anio", "-rw-r--r-- 1 o g 1234 Mar 3 2010 JMESCO.DAT", "JMESCO.DAT", false, 1234, 40240, ""},
        {"enlace_a_carpeta", "lrwxrwxrwx 1 a b 10 Mar 3 2010 lib -> usr/lib", "lib", true, 10, 40240, "usr/lib"},
        {"enlace_a_fichero", "lrwxrwxrwx 1 a b 10 Mar 3 2010 lib -> usr/lib/libc.so", "lib", false, 10, 40240,
         "usr/lib/libc.so"},
        {"unix_nombre_con_blancos", "-rw-r--r-- 1 o g 10 Jan 5 2011 mi fichero.txt", "mi", false, 10, 40548, ""},
        {"mes_en_mayusculas", "-rw-r--r-- 1 o g 10 JAN 5 2011 a.txt", "a.txt", false, 10, 0, ""},
        {"dia_imposible", "-rw-r--r-- 1 o g 10 Feb 30 2011 a.txt", "a.txt", false, 10, 0, ""},
        {"tamano_de_33_bits", "-rw-r--r-- 1 o g 4294967296 Jan 5 2011 grande", "grande", false, 0, 40548, ""},
        {"tamano_de_32_bits_sin_signo", "-rw-r--r-- 1 o g 2147483648 Jan 5 2011 grande", "grande", false, 0, 40548, ""},
        {"dos_carpeta", "05-09-11  10:30AM       <DIR>          my  folder", "my folder", true, 0, 40672.4375, ""},
        {"dos_fichero_tarde", "05-09-11 12:15PM 1234 a.txt", "a.txt", false, 1234, 40672 + 12.25 / 24, ""},
        {"dos_medianoche", "05-09-2011 12:00AM 5 a.txt", "a.txt", false, 5, 40672, ""},
        {"dos_formato_espanol", "09/05/2011 10:30 77 Informe final.txt", "Informe final.txt", false, 77, 40672.4375,
         ""},
        {"dos_fecha_ilegible", "2011-05-09 10:30 77 a.txt", "a.txt", false, 77, 0, ""},
        {"dos_sin_nombre", "05-09-11 10:30AM 77", "", false, 77, 40672.4375, ""},
    };
    // SCOPED_TRACE names the failing row in the test output.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each row is parsed alone and must give exactly one entry.
        const CFtpFiles f = ParseListing(QString::fromUtf8(c.linea));
        ASSERT_EQ(f.Count(), 1);
        // Item counts from 1.
        const CFtpFile& e = f.Item(1);
        EXPECT_EQ(e.FileName, QString::fromUtf8(c.fichero));
        EXPECT_EQ(e.IsDirectory, c.directorio);
        EXPECT_EQ(e.FileSize, c.tamano);
        // The dates are compared within a tolerance because fractions such as 12.25/24 are not
        // exact in binary.
        EXPECT_NEAR(e.LastWriteTime, c.fecha, 1e-9);
        EXPECT_EQ(e.FilePath, QString::fromUtf8(c.ruta));
    }
}

TEST_F(Listado, UnaLineaUnixDaPermisosPropietarioYGrupo) {
    // A Unix line also fills Permissions with its first field, and Owner and Group with the third
    // and fourth.
    const CFtpFiles f = ParseListing(QStringLiteral("drwxr-xr-x 2 owner group 4096 Jan 5 12:30 data"));
    ASSERT_EQ(f.Count(), 1);
    EXPECT_EQ(f.Item(1).Permissions, QStringLiteral("drwxr-xr-x"));
    EXPECT_EQ(f.Item(1).Owner, QStringLiteral("owner"));
    EXPECT_EQ(f.Item(1).Group, QStringLiteral("group"));
}

TEST_F(Listado, LineasSinEntradaYOrdenDelServidor) {
    // "total" lines in any case, blank lines, and the Unix "." and ".." give no entry. The three
    // entries keep the reply's order rather than being sorted, so zeta comes before alfa.
    const QString texto = QStringLiteral(
        "TOTAL 3\r\n"
        "total 3\r\n"
        "ToTaL 3\r\n"
        "\r\n"
        "drwxr-xr-x 2 o g 4096 Jan 5 12:30 .\r\n"
        "drwxr-xr-x 2 o g 4096 Jan 5 12:30 ..\r\n"
        "-rw-r--r-- 1 o g 3 Jan 5 2011 zeta\r\n"
        "-rw-r--r-- 1 o g 3 Jan 5 2011 alfa\r\n"
        "05-09-11 10:30AM <DIR> .\r\n");
    const CFtpFiles f = ParseListing(texto);
    ASSERT_EQ(f.Count(), 3);
    EXPECT_EQ(f.Item(1).FileName, QStringLiteral("zeta"));
    EXPECT_EQ(f.Item(2).FileName, QStringLiteral("alfa"));
    // Only the Unix lines' "." and ".." are left out.
    EXPECT_EQ(f.Item(3).FileName, QStringLiteral("."));
}

TEST_F(Listado, LineasAcabadasSoloEnSaltoSonUnaSola) {
    // Lines end only at CRLF, so two lines joined by bare LF are read as a single entry.
    const CFtpFiles f =
        ParseListing(QStringLiteral("-rw-r--r-- 1 o g 3 Jan 5 2011 a\n-rw-r--r-- 1 o g 3 Jan 5 2011 b\n"));
    EXPECT_EQ(f.Count(), 1);
    // An empty reply gives no entries.
    EXPECT_EQ(ParseListing(QString()).Count(), 0);
}

TEST_F(Listado, UnaHoraSinAnioTomaElAnioEnCurso) {
    // Today is moved to 3 Jan 2012 for this case only.
    FijarHoy(QDate(2012, 1, 3));
    // Listed in January, dated in December: the year read is the new one.
    const CFtpFiles f = ParseListing(QStringLiteral("-rw-r--r-- 1 o g 3 Dec 31 23:59 viejo"));
    ASSERT_EQ(f.Count(), 1);
    // 41274 is 31 Dec 2012 with no fraction, so the year is the current one and the 23:59 does not
    // reach the value, as also happens with 12:30 in the first table row.
    EXPECT_DOUBLE_EQ(f.Item(1).LastWriteTime, 41274);
}

// Add takes an entry and its key. Remove shifts the later entries down by one, and Item and Remove
// throw out_of_range below 1 and above Count.
TEST(FicherosFtp, QuitarUnaEntradaSubeLasSiguientes) {
    CFtpFiles f;
    for (const char* n : {"uno", "dos", "tres"}) {
        CFtpFile e;
        e.FileName = QString::fromLatin1(n);
        f.Add(e, e.FileName);
    }
    f.Remove(1);
    ASSERT_EQ(f.Count(), 2);
    EXPECT_EQ(f.Item(1).FileName, QStringLiteral("dos"));
    EXPECT_THROW(f.Item(0), std::out_of_range);
    EXPECT_THROW(f.Item(3), std::out_of_range);
    EXPECT_THROW(f.Remove(3), std::out_of_range);
    QStringList orden;
    // Iteration follows the positions as they are after the removal.
    for (const CFtpFile& e : f) orden << e.FileName;
    EXPECT_EQ(orden, QStringList({"dos", "tres"}));
}

// cDirList turns an attribute bit mask into its flags and keys entries by name without regard to
// case.
TEST(ListaDirectorio, BitsDeAtributosYClavesSinDistinguirCaso) {
    cDirList l;
    // 0x11 sets only ReadOnly and Directory. The third time argument becomes LastAccessTime, and a
    // negative size is kept as given.
    l.Add(0x11, 1, 2, 3, -5, QStringLiteral("Datos"));
    // 0x1FBF sets all nine flags that the test checks.
    l.Add(0x1FBF, 0, 0, 0, 7, QStringLiteral("todo"));
    const cDirItem& a = l.Item(QStringLiteral("DATOS"));
    EXPECT_TRUE(a.ReadOnly && a.Directory);
    EXPECT_FALSE(a.Hidden || a.System || a.Archive || a.Normal || a.Temporary || a.Compressed || a.Offline);
    EXPECT_EQ(a.FileSize, -5);
    EXPECT_EQ(a.LastAccessTime, 2);
    const cDirItem& b = l.Item(2);
    EXPECT_TRUE(b.ReadOnly && b.Hidden && b.System && b.Directory && b.Archive && b.Normal && b.Temporary &&
                b.Compressed && b.Offline);
    // "datos" equals the key "Datos" when case is ignored, so adding it throws invalid_argument
    // instead of replacing the entry.
    EXPECT_THROW(l.Add(0, 0, 0, 0, 0, QStringLiteral("datos")), std::invalid_argument);
    EXPECT_THROW(l.Item(QStringLiteral("otro")), std::out_of_range);
    EXPECT_THROW(l.Item(3), std::out_of_range);
    // Clear removes both the entries and their keys.
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_THROW(l.Item(QStringLiteral("datos")), std::out_of_range);
}

// Time conversions read TZ: each case sets it and restores the one the run had.
class HusoHorario : public ::testing::Test {
protected:
    // The run's TZ is saved here, and each test changes it only through Huso.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        anterior_ = tz ? tz : "";
        habia_ = tz != nullptr;
    }
    void TearDown() override {
        if (habia_)
            setenv("TZ", anterior_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        // An empty box gives back the standard message box after the test that installs its own.
        transmision::FijarCajaEstandar({});
    }
    static void Huso(const char* tz) {
        setenv("TZ", tz, 1);
        // Without tzset the C library would keep the zone it read earlier.
        tzset();
    }
    std::string anterior_;
    bool habia_ = false;
};

// 9 May 2011 10:30 UTC as a file time.
constexpr qint64 k9Mayo2011 = (1304937000LL + 11644473600LL) * 10000000LL;

TEST_F(HusoHorario, FechaDeUnTiempoDeFichero) {
    Huso("UTC");
    // Under UTC, the file time reads back as 40672.4375, that is 9 May 2011 at 10:30.
    EXPECT_DOUBLE_EQ(transmision::FileTimeToDate(k9Mayo2011), 40672.4375);
    Huso("Europe/Madrid");  // summer time: two hours ahead
    // FileTimeToDate gives local time: in May, Madrid adds 2/24 of a day.
    EXPECT_DOUBLE_EQ(transmision::FileTimeToDate(k9Mayo2011), 40672.4375 + 2.0 / 24);
    // The reverse conversion gives back the same file time while Madrid is still set, so it does
    // not shift by the zone.
    EXPECT_EQ(transmision::FechaAFileTime(40672.4375), k9Mayo2011);
}

TEST_F(HusoHorario, UnTiempoImposibleAvisaConSuNumeroYDaCero) {
    QStringList avisos;
    // Only the text of each warning is collected, so the test can count them and look at their
    // content.
    transmision::FijarCajaEstandar({[&](const QString& t, const QString&) { avisos << t; }, {}});
    // A negative file time cannot be converted: the result is 0 and exactly one warning follows.
    EXPECT_EQ(transmision::FileTimeToDate(-1), 0);
    ASSERT_EQ(avisos.size(), 1);
    bool numero = false;
    // The warning text must parse as a whole number.
    avisos[0].toInt(&numero);
    EXPECT_TRUE(numero) << avisos[0].toStdString();
}

TEST_F(HusoHorario, ListadoDeCarpetaFiltradoPorElCliente) {
    Huso("UTC");
    platform::FijarReloj([] { return QDateTime(QDate(2011, 5, 22), QTime(12, 0)); });
    const QString texto = QStringLiteral(
        "drwxr-xr-x 2 o g 4096 May 9 2011 .\r\n"
        "-rw-r--r-- 1 o g 10 May 9 2011 JMESCO.DAT\r\n"
        "-rw-r--r-- 1 o g 4294967396 May 9 2011 jmespa.dat\r\n"
        "-rw-r--r-- 1 o g 3221225472 May 9 2011 JMESPA.DAT\r\n"
        "drwxr-xr-x 2 o g 4096 May 9 2011 Juntas\r\n"
        "05-09-11 10:30AM 12 P2801.DAT\r\n"
        "basura\r\n");
    cDirList l;
    // AnadeListado returns how many entries it added. For j*.* these are JMESCO.DAT, jmespa.dat
    // and Juntas: the folder matches although it has no dot, JMESPA.DAT is skipped as a repeat of
    // the key jmespa.dat, and ".", P2801.DAT and "basura" are left out.
    EXPECT_EQ(transmision::AnadeListado(l, texto, QStringLiteral("j*.*")), 3);
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Item(1).FileName, QStringLiteral("JMESCO.DAT"));
    EXPECT_EQ(l.Item(2).FileName, QStringLiteral("jmespa.dat"));  // the first of the two stays
    // 4294967396 is 2^32 + 100, and only the low 32 bits are kept.
    EXPECT_EQ(l.Item(2).FileSize, 100);                           // the low 32 bits
    EXPECT_TRUE(l.Item(QStringLiteral("juntas")).Directory);
    // A Unix line with a year has no time of day, so the date is a whole day.
    EXPECT_DOUBLE_EQ(l.Item(1).LastWriteTime, 40672);
    EXPECT_EQ(l.Item(1).CreationTime, 0);
    EXPECT_FALSE(l.Item(1).Archive || l.Item(1).Normal || l.Item(1).ReadOnly);

    cDirList todos;
    // With *.*, P2801.DAT is added as well: 3 + 1 = 4.
    EXPECT_EQ(transmision::AnadeListado(todos, texto, QStringLiteral("*.*")), 4);
    EXPECT_EQ(todos.Item(QStringLiteral("p2801.dat")).LastWriteTime, 40672.4375);
    cDirList grande;
    // An empty pattern lets every entry through.
    transmision::AnadeListado(grande, QStringLiteral("-rw-r--r-- 1 o g 3221225472 May 9 2011 x\r\n"), {});
    // 3221225472 is 3 GiB. Its low 32 bits read as a signed value are negative, unlike
    // ParseListing, which gives 0 for 2 GiB.
    EXPECT_LT(grande.Item(1).FileSize, 0);  // from 2 GiB up the size reads as negative

    cDirList nada;
    // No match adds nothing, and the count is 0.
    EXPECT_EQ(transmision::AnadeListado(nada, texto, QStringLiteral("*.zip")), 0);
    platform::FijarReloj({});
}

}  // namespace

namespace {

TEST_F(Listado, ElListadoGuardaLaListaDelUltimo) {
    const QString texto = QStringLiteral(
        "-rw-r--r-- 1 o g 10 May 9 2011 zeta.dat\r\n"
        "-rw-r--r-- 1 o g 20 May 9 2011 Alfa.dat\r\n"
        "-rw-r--r-- 1 o g 30 May 9 2011 medio.dat\r\n");
    // The reader fills in the reply text and reports success; it gives the same three lines at
    // every call.
    const auto leer = [&](QString& t) {
        t = texto;
        return true;
    };
    transmision::ListadoRemoto l;
    // GetDirectoryListing returns a shared list, and the same object stays in Directory().
    const auto tres = l.GetDirectoryListing(QStringLiteral("*.dat"), leer);
    ASSERT_TRUE(tres);
    ASSERT_EQ(tres->Count(), 3);
    EXPECT_EQ(tres->Item(1).FileName, QStringLiteral("zeta.dat"));
    EXPECT_EQ(tres->Item(3).FileName, QStringLiteral("medio.dat"));
    EXPECT_EQ(tres->Item(QStringLiteral("ALFA.DAT")).FileSize, 20);
    EXPECT_EQ(l.Directory(), tres);

    // No match: no list, and the one before is dropped (its holder still has it).
    EXPECT_FALSE(l.GetDirectoryListing(QStringLiteral("*.zip"), leer));
    // Directory() now holds a new empty list, while the earlier list, still held by tres, keeps
    // its three entries.
    EXPECT_EQ(l.Directory()->Count(), 0);
    EXPECT_EQ(tres->Count(), 3);
    // A reader that fails also gives no list and leaves Directory() empty.
    EXPECT_FALSE(l.GetDirectoryListing(QStringLiteral("*"), [](QString&) { return false; }));
    EXPECT_EQ(l.Directory()->Count(), 0);
}

}  // namespace
