// The CD layer over libburn and libisofs, on file-backed pseudo-drives; what it writes is
// read back with xorriso.
#include "platform/Cd.h"
#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// Lets gtest print QString and QStringList values as readable text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }

namespace {

// The events in order, a run of the same event counted once.
struct Registro : platform::CdEvents {
    // eventos holds names through Anotar; the other three keep every argument each callback
    // received, repeats included.
    QStringList eventos;
    QStringList faltan;
    std::vector<std::pair<long long, long long>> imagen;
    std::vector<int> porcentajes;
    // Appends only when e differs from the last entry, so WriteProgress, WriteProgress, Finished
    // is kept as WriteProgress, Finished and the expected lists do not depend on how many progress
    // calls arrive.
    void Anotar(const QString& e) {
        if (eventos.isEmpty() || eventos.last() != e) eventos << e;
    }
    void CheckForFiles() override { Anotar("CheckForFiles"); }
    void FilesMissing(const QStringList& n) override {
        Anotar("FilesMissing");
        // Keeps only the latest list given.
        faltan = n;
    }
    void ISOStart() override { Anotar("ISOStart"); }
    void ISOProgress(long long m, long long v) override {
        Anotar("ISOProgress");
        imagen.emplace_back(m, v);
    }
    void StartWriting() override { Anotar("StartWriting"); }
    void WriteProgress(int p) override {
        Anotar("WriteProgress");
        porcentajes.push_back(p);
    }
    void ClosingSession() override { Anotar("ClosingSession"); }
    void Finished() override { Anotar("Finished"); }
};

// xorriso's report on a disc file, standard output and errors together.
QString Xorriso(const QStringList& argumentos) {
    // Merged channels put errors into the same text the tests search; after the 60-second wait the
    // text is whatever was read, empty if xorriso never ran.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xorriso"), argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAll());
}

class CdLibburn : public ::testing::Test {
protected:
    // Settings go to a folder inside the test directory, so settings written by a test stay there;
    // a failed ASSERT here skips the test body.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        platform::SetUserSettingsFolder(Ruta("ajustes"));
        cd = platform::NewLibburnCd(false);
        ASSERT_EQ(cd->InitInterfaces(), 1);
    }
    // The CdSystem is released before the settings folder is cleared; the temporary directory goes
    // later with the fixture.
    void TearDown() override {
        cd.reset();
        platform::SetUserSettingsFolder({});
    }
    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }
    // A file of n pseudo-random bytes.
    QByteArray Fichero(const QString& nombre, int n) const {
        // Seeding with n makes the bytes depend only on the size; the returned bytes are what
        // extracted files are compared against.
        QByteArray datos(n, '\0');
        QRandomGenerator g(static_cast<quint32>(n));
        for (char& c : datos) c = static_cast<char>(g.bounded(256));
        QFile f(Ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return datos;
    }
    platform::CdImage Imagen(const QStringList& nombres) const {
        platform::CdImage im;
        // Mixed-case identifiers let the image test check how each descriptor stores them.
        im.volumeId = "ESCRUTINIO";
        im.systemId = "WIN32";
        im.publisherId = "Ferolan";
        im.applicationId = "Ferolan Grabador de Datos";
        for (const QString& n : nombres) EXPECT_TRUE(im.AddFile(Ruta(n), "/")) << n.toStdString();
        return im;
    }
    // Defaults to writing on the fly with test mode off; a temporary folder is set only when not
    // on the fly, and the result is Write's code with events sent to r.
    int Grabar(const QString& direccion, const platform::CdImage& im, Registro& r, bool alVuelo = true,
               bool prueba = false) {
        auto w = cd->NewWriter();
        w->SetOnTheFly(alVuelo);
        w->SetLeaveOpen(true);
        w->SetTestMode(prueba);
        w->SetEject(true);
        w->SetImage(im);
        if (!alVuelo) w->SetTempFolder(Ruta("temporal"));
        return w->Write(direccion, &r);
    }

    QTemporaryDir dir;
    std::shared_ptr<platform::CdSystem> cd;
};

TEST_F(CdLibburn, LasPseudoUnidadesSalenDelAjuste) {
    struct Caso {
        const char* ajuste;
        QStringList unidades;
    };
    // The third case trims spaces, splits on semicolons, drops the relative, non-stdio and
    // repeated entries and keeps first-seen order; the fourth shows a comma does not split.
    const Caso casos[] = {
        {nullptr, {}},
        {"stdio:/tmp/a.iso", {"stdio:/tmp/a.iso"}},
        // Only absolute stdio addresses, each once.
        {" stdio:/tmp/a.iso ;stdio:relativa.iso;/dev/sr0;stdio:/tmp/b.iso;stdio:/tmp/a.iso",
         {"stdio:/tmp/a.iso", "stdio:/tmp/b.iso"}},
        {"stdio:/tmp/con,coma.iso", {"stdio:/tmp/con,coma.iso"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste ? c.ajuste : "(none)");
        // Removing the ini first keeps one case's setting from reaching the next; with no setting,
        // Drives is empty.
        QFile::remove(Ruta("ajustes/Velmoran4.ini"));
        if (c.ajuste) platform::WriteUserSetting("Velmoran4", "DataCD", "stdio", QString::fromUtf8(c.ajuste));
        EXPECT_EQ(cd->Drives(), c.unidades);
    }
}

TEST_F(CdLibburn, UnaPseudoUnidadGraba) {
    QDir().mkpath(Ruta("carpeta"));
    // The image file need not exist yet; only its folder must, as the missing-folder case below
    // shows.
    const platform::CdDrive fichero = cd->OpenDrive("stdio:" + Ruta("disco.iso"));
    EXPECT_TRUE(fichero.abierta);
    EXPECT_EQ(fichero.capacidadesA & 1, 1);
    // A folder and a path whose folder is missing are no drives.
    EXPECT_FALSE(cd->OpenDrive("stdio:" + Ruta("carpeta")).abierta);
    EXPECT_FALSE(cd->OpenDrive("stdio:" + Ruta("no-existe/disco.iso")).abierta);
    EXPECT_FALSE(QFileInfo::exists(Ruta("disco.iso")));  // opening writes nothing
}

TEST_F(CdLibburn, LaImagenSoloAceptaFicherosLegiblesEnLaRaiz) {
    Fichero("a.xlsx", 10);
    QDir().mkpath(Ruta("carpeta"));
    platform::CdImage im;
    // A backslash is taken as the root just as "/" is.
    EXPECT_TRUE(im.AddFile(Ruta("a.xlsx"), "\\"));
    struct Caso {
        QString ruta, carpeta;
    };
    const Caso rechazos[] = {{Ruta("a.xlsx"), "/"},  // the same name twice
                             {Ruta("carpeta"), "/"},
                             {Ruta("falta.xlsx"), "/"},
                             {"a.xlsx", "/"},
                             {Ruta("a.xlsx"), "/otra"}};
    for (const Caso& c : rechazos) EXPECT_FALSE(im.AddFile(c.ruta, c.carpeta)) << c.ruta.toStdString();
    // Every rejection left the image unchanged; the kept entry's nombre is the bare file name.
    ASSERT_EQ(im.Files().size(), 1u);
    EXPECT_EQ(im.Files()[0].nombre, "a.xlsx");
}

TEST_F(CdLibburn, GrabaLaImagenConSusIdentificadoresYElFicheroEnLaRaiz) {
    // Accented and Ñ characters check that the name reaches the disc listing unchanged.
    const QString nombre = QString::fromUtf8("DatosEscrutinio_Córdoba_ÑANDÚ.xlsx");
    const QByteArray datos = Fichero(nombre, 150000);
    const QString disco = Ruta("disco.iso");
    Registro r;
    // The write runs under an event loop: what was posted before it is handled meanwhile.
    bool bucle = false;
    // Posted with zero delay before Grabar, so it runs only if Write spins the event loop.
    QTimer::singleShot(0, [&] { bucle = true; });
    EXPECT_EQ(Grabar("stdio:" + disco, Imagen({nombre}), r), platform::kCdCorrecto);
    EXPECT_TRUE(bucle);
    // An on-the-fly write reports no ISOProgress and, here, no ClosingSession.
    EXPECT_EQ(r.eventos, QStringList({"CheckForFiles", "ISOStart", "StartWriting", "WriteProgress", "Finished"}));
    ASSERT_FALSE(r.porcentajes.empty());
    EXPECT_EQ(r.porcentajes.back(), 100);

    const QString informe = Xorriso({"-indev", "stdio:" + disco, "-pvd_info", "-ls", "/"});
    EXPECT_TRUE(informe.contains("Volume Id    : ESCRUTINIO")) << informe.toStdString();
    EXPECT_TRUE(informe.contains("System Id    : WIN32")) << informe.toStdString();
    // The primary descriptor holds upper case only; the Joliet one keeps the case given.
    EXPECT_TRUE(informe.contains("Publisher Id : FEROLAN")) << informe.toStdString();
    EXPECT_TRUE(informe.contains("App Id       : FEROLAN GRABADOR DE DATOS")) << informe.toStdString();
    // The file name appears quoted in the -ls listing, with case and accents as given.
    EXPECT_TRUE(informe.contains("'" + nombre + "'")) << informe.toStdString();

    const QString extraido = Ruta("extraido");
    // -osirrox on lets xorriso copy the file out to the local disk for a byte comparison.
    Xorriso({"-osirrox", "on", "-indev", "stdio:" + disco, "-extract", "/" + nombre, extraido});
    QFile f(extraido);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), datos);
}

TEST_F(CdLibburn, SinGrabarAlVueloLaImagenSePreparaEnLaCarpetaTemporal) {
    const QByteArray datos = Fichero("JCONTR.DAT", 300000);
    // The folder must exist; the failure cases show a missing one yields kCdFalloImagen.
    QDir().mkpath(Ruta("temporal"));
    const QString disco = Ruta("disco.iso");
    Registro r;
    EXPECT_EQ(Grabar("stdio:" + disco, Imagen({"JCONTR.DAT"}), r, false), platform::kCdCorrecto);
    EXPECT_EQ(r.eventos,
              QStringList({"CheckForFiles", "ISOStart", "ISOProgress", "StartWriting", "WriteProgress", "Finished"}));
    ASSERT_FALSE(r.imagen.empty());
    EXPECT_EQ(r.imagen.back().first, r.imagen.back().second);  // the whole image
    // Progress counts 2048-byte blocks: 300000 bytes need at least 147.
    EXPECT_GE(r.imagen.back().first * 2048, 300000);
    EXPECT_TRUE(QDir(Ruta("temporal")).isEmpty());  // the staged image is gone

    Xorriso({"-osirrox", "on", "-indev", "stdio:" + disco, "-extract", "/JCONTR.DAT", Ruta("extraido")});
    QFile f(Ruta("extraido"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), datos);
}

TEST_F(CdLibburn, EnModoPruebaNoSeEscribeNada) {
    Fichero("a.xlsx", 5000);
    Registro r;
    EXPECT_EQ(Grabar("stdio:" + Ruta("disco.iso"), Imagen({"a.xlsx"}), r, true, true), platform::kCdCorrecto);
    // QFileInfo reports size 0 also for a missing file, so this holds whether or not the disc file
    // was created.
    EXPECT_EQ(QFileInfo(Ruta("disco.iso")).size(), 0);
}

// Each case builds its image before antes runs, so b.xlsx is removed only after AddFile accepted
// it.
TEST_F(CdLibburn, CadaFalloDaSuCodigo) {
    Fichero("a.xlsx", 5000);
    Fichero("b.xlsx", 5000);
    struct Caso {
        const char* nombre;
        QString direccion;
        std::function<void()> antes;
        bool alVuelo;
        int codigo;
    };
    // /dev/full takes no data, giving the write failure; the third case fails because no temporal
    // folder exists in this test.
    const Caso casos[] = {
        {"disco lleno", "stdio:/dev/full", {}, true, platform::kCdFalloEscritura},
        {"unidad inalcanzable", "stdio:" + Ruta("no-existe/disco.iso"), {}, true, platform::kCdFalloUnidad},
        {"carpeta temporal ausente", "stdio:" + Ruta("disco1.iso"), {}, false, platform::kCdFalloImagen},
        {"fichero borrado antes de grabar", "stdio:" + Ruta("disco2.iso"), [&] { QFile::remove(Ruta("b.xlsx")); }, true,
         platform::kCdFalloImagen},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const platform::CdImage im = Imagen({"a.xlsx", "b.xlsx"});
        if (c.antes) c.antes();
        Registro r;
        EXPECT_EQ(Grabar(c.direccion, im, r, c.alVuelo), c.codigo);
        EXPECT_FALSE(r.eventos.contains("Finished"));
    }
    // The missing file is named, and nothing reaches the disc.
    Registro r;
    platform::CdImage im;
    im.AddFile(Ruta("a.xlsx"), "/");
    // b.xlsx was removed by the last case above, so it is written again before being added and
    // removed.
    Fichero("b.xlsx", 10);
    im.AddFile(Ruta("b.xlsx"), "/");
    QFile::remove(Ruta("b.xlsx"));
    EXPECT_EQ(Grabar("stdio:" + Ruta("disco3.iso"), im, r), platform::kCdFalloImagen);
    // Events stop at FilesMissing and disco3.iso never exists, so the check for files comes before
    // anything is written.
    EXPECT_EQ(r.eventos, QStringList({"CheckForFiles", "FilesMissing"}));
    EXPECT_EQ(r.faltan, QStringList({"b.xlsx"}));
    EXPECT_FALSE(QFileInfo::exists(Ruta("disco3.iso")));
}

// A drive that refuses every byte, then a sound one, again and again in one program: each
// failure gives its code and never "Finished", and every disc reported written holds the image.
TEST_F(CdLibburn, UnaUnidadQueFallaNoEstorbaALasGrabacionesSiguientes) {
    Fichero("a.xlsx", 5000);
    const platform::CdImage im = Imagen({"a.xlsx"});
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        SCOPED_TRACE(vuelta);
        Registro lleno;
        EXPECT_EQ(Grabar("stdio:/dev/full", im, lleno), platform::kCdFalloEscritura);
        EXPECT_FALSE(lleno.eventos.contains("Finished"));

        // A separate disc file per round keeps each check on this round's write.
        const QString disco = Ruta(QStringLiteral("disco%1.iso").arg(vuelta));
        Registro bueno;
        EXPECT_EQ(Grabar("stdio:" + disco, im, bueno), platform::kCdCorrecto);
        EXPECT_TRUE(bueno.eventos.contains("Finished"));
        // The primary volume descriptor of an ISO 9660 image, in its sixteenth sector.
        QFile f(disco);
        // The literal is split because a hex escape would also take the following C and D as
        // digits; offset 16 * 2048 is 32768.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.seek(16 * 2048) &&
                    f.read(6) == QByteArray("\x01"
                                            "CD001"))
            << "no image on the disc";
    }
}

}  // namespace
