// Recording on CD: the recorders, the two recordings with their settings, messages and
// order, and the progress window the write's events fill.
#include "export/GrabacionCD.h"
#include "export/PruebaCD.h"
#include "export/frmDataCDPrg.h"
#include "graphics/XP_ProgressBar.h"
#include "shell/servicios/Mensajes.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using modFunciones::kIconoAviso;
using modFunciones::kIconoError;
using modFunciones::kIconoExito;

const QStringList kOnce = {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO",
                           "JMESPA", "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA"};

// Runs the external xorriso tool and returns everything it printed. Both output channels are
// merged, so the listing and any error text come back as one string for the contains checks. It
// waits at most 60 seconds.
QString Xorriso(const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xorriso"), argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAll());
}

// Returns the first top-level frmDataCDPrg that exists, or nullptr. The tests use it to tell
// whether the progress window is open during and after a recording.
frmDataCDPrg* VentanaAbierta() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmDataCDPrg*>(w)) return v;
    return nullptr;
}

// Collects the text of column 1 of each top-level status row, in display order. Column 0 holds the
// row's icon instead (see the icon check in the status-row test).
QStringList Filas(const frmDataCDPrg* v) {
    QStringList filas;
    for (int i = 0; i < v->lstStatus->topLevelItemCount(); ++i) filas << v->lstStatus->topLevelItem(i)->text(1);
    return filas;
}

// Passes each message on to the recording dialog after a look at the screens.
class DialogoConFoto : public IDialogoMensaje {
public:
    // The wrapped dialog is kept and called after foto_. Each snapshot therefore shows the screens
    // as they were at the moment the message appeared, before the wrapped dialog handles it.
    DialogoConFoto(std::shared_ptr<IDialogoMensaje> dialogo, std::function<void()> foto)
        : dialogo_(std::move(dialogo)), foto_(std::move(foto)) {}
    void Mostrar() override {
        foto_();
        dialogo_->Mostrar();
    }

private:
    std::shared_ptr<IDialogoMensaje> dialogo_;
    std::function<void()> foto_;
};

// Counts Hide events on the object it filters. It returns false so the widget still receives every
// event, which lets a test prove that the screen was never hidden.
class Ocultaciones : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) ++n;
        return false;
    }
};

class Grabacion : public ::testing::Test {
protected:
    // pantalla stands in for the caller's screen. It is shown first so that hiding it during the
    // write and restoring it afterwards can both be observed.
    void SetUp() override {
        pantalla.resize(300, 200);
        pantalla.show();
        pantalla.installEventFilter(&ocultaciones);
        // Wraps whatever dialog is already installed. Each message shown during a recording then
        // adds one Foto: whether the progress window exists, its rows, and whether pantalla is
        // visible.
        App().dialogoMensaje = std::make_shared<DialogoConFoto>(App().dialogoMensaje, [this] {
            const frmDataCDPrg* v = VentanaAbierta();
            fotos.push_back({v != nullptr, v ? Filas(v) : QStringList(), pantalla.isVisible()});
        });
        // Notice boxes are stored as "title|text" instead of being shown. The status-row test
        // expects the title to be sTituloAplicacion.
        modGrabacionCD::FijarCajaAviso([this](const QString& t, const QString& ti) { cajas << ti + "|" + t; });
        EstadoAplicacion& a = App();
        a.sTituloAplicacion = "Escrutinio";
        a.sRutaDatos = e.Ruta("Datos/");
        a.sRutaFicheros = e.Ruta("Ficheros/");
        QDir().mkpath(a.sRutaDatos);
        QDir().mkpath(a.sRutaFicheros);
        // The recorder is an xorriso stdio pseudo-drive that points at an image file, so the
        // written disc can be read back. Dropping the six characters of "stdio:" gives that file's
        // path.
        a.sUnidadGrabadora = "stdio:" + e.Ruta("disco.iso");
    }
    const std::vector<MensajeMostrado>& mensajes() { return e.entorno.dialogo().mensajes; }
    // Fills n bytes with (i*7+n)%251; for example, n=10 gives 10, 17, 24… Files of different sizes
    // get different contents, so a byte-for-byte comparison after extraction is meaningful. A
    // failed open is reported but does not stop the test.
    static QByteArray Escribir(const QString& ruta, int n) {
        QByteArray datos(n, '\0');
        for (int i = 0; i < n; ++i) datos[i] = static_cast<char>((i * 7 + n) % 251);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return datos;
    }
    // Writes each of the eleven files as NAME.DAT, 3000 bytes each, skipping any name listed in
    // salvo.
    void EscribirOnce(const QStringList& salvo = {}) {
        for (const QString& n : kOnce)
            if (!salvo.contains(n)) Escribir(App().sRutaFicheros + n + ".DAT", 3000);
    }
    // Keeps only the Write( entries of the fake layer's call log. An empty result means no write
    // was ever attempted.
    QStringList Escrituras(const CdPrueba& cd) const {
        QStringList w;
        for (const QString& l : cd.llamadas)
            if (l.startsWith("Write(")) w << l;
        return w;
    }

    // A snapshot taken when a message appears: whether the progress window was open, its status
    // rows at that moment, and whether pantalla was visible.
    struct Foto {
        bool ventana;
        QStringList filas;
        bool pantallaVisible;
    };

    EntornoCD e;
    QWidget pantalla;
    Ocultaciones ocultaciones;
    std::vector<Foto> fotos;
    QStringList cajas;
};

// Codes 0 to 9 each map to their own error text. Code 10 is the only success, and its line begins
// with a space instead of "Error". Out-of-range codes on either side (11 and -1) fall back to
// "Error " with no message key.
TEST(ResultadoDeGrabacion, CadaCodigoDaSuLineaYSuIcono) {
    EntornoCD e;
    struct Caso {
        int codigo;
        QString linea;
        int icono;
    };
    const Caso casos[] = {
        {0, "Error m525", kIconoError}, {1, "Error m526", kIconoError}, {2, "Error m519", kIconoError},
        {3, "Error m518", kIconoError}, {4, "Error m517", kIconoError}, {5, "Error m524", kIconoError},
        {6, "Error m520", kIconoError}, {7, "Error m523", kIconoError}, {8, "Error m521", kIconoError},
        {9, "Error m522", kIconoError}, {10, " m527", kIconoExito},     {11, "Error ", kIconoError},
        {-1, "Error ", kIconoError}};
    for (const Caso& c : casos) {
        const modGrabacionCD::MensajeResultado m = modGrabacionCD::DameMensajeResultado(c.codigo);
        EXPECT_EQ(m.linea, c.linea) << c.codigo;
        EXPECT_EQ(m.icono, c.icono) << c.codigo;
    }
}

TEST(ResultadoDeGrabacion, ElFactorDeVelocidadSaleDeLaUltimaVelocidad) {
    struct Caso {
        QList<int> velocidades;
        int factor;
    };
    // The factor is the last speed divided by 176, truncated. For example, 1760/176 gives 10,
    // 7056/176 (about 40.09) gives 40, and 175 gives 0. Order matters: {1760, 176} gives 1. An
    // empty list gives 0.
    const Caso casos[] = {{{175}, 0}, {{176, 1760}, 10}, {{1760, 176}, 1}, {{176, 7056}, 40}, {{}, 0}};
    for (const Caso& c : casos) EXPECT_EQ(modGrabacionCD::DameFactorVelocidad(c.velocidades), c.factor) << c.factor;
}

// Only an existing regular file counts. A directory, a missing path, an empty string and the root
// all return false.
TEST(ResultadoDeGrabacion, SoloUnFicheroEsUnFichero) {
    EntornoCD e;
    QDir().mkpath(e.Ruta("carpeta"));
    QFile f(e.Ruta("fichero.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(MiembrosCD::FileExists(e.Ruta("fichero.xlsx")));
    for (const QString& ruta : {e.Ruta("carpeta"), e.Ruta("falta.xlsx"), QString(), QStringLiteral("/")})
        EXPECT_FALSE(MiembrosCD::FileExists(ruta)) << ruta.toStdString();
}

// With the real layer and no drives, the list is just one empty entry. A stdio pseudo-drive stored
// in the user setting is placed before that trailing empty entry.
TEST(Grabadoras, SinGrabadorasQuedaUnaEntradaVaciaYCadaPseudoUnidadAntesDeElla) {
    EntornoCD e;
    e.CdReal();
    EXPECT_EQ(modFL::DameUnidadesGrabadoras(0), QStringList({""}));
    const QString disco = "stdio:" + e.Ruta("disco.iso");
    platform::WriteUserSetting("Velmoran4", "DataCD", "stdio", disco);
    EXPECT_EQ(modFL::DameUnidadesGrabadoras(0), QStringList({disco, ""}));
}

TEST(Grabadoras, CadaClaseFiltraPorSuCapacidad) {
    EntornoCD e;
    auto cd = std::make_shared<CdPrueba>();
    // The second and third values of each drive decide the filter. Class 0 keeps drives whose
    // second value is nonzero, class 1 keeps those whose third value is nonzero, class 2 keeps
    // every drive, and classes 3 and -1 keep none. The empty entry always comes last.
    cd->unidades = {{"/dev/sr0", {true, 1, 0}, {}}, {"/dev/sr1", {true, 0, 16}, {}}, {"/dev/sr2", {true, 1, 16}, {}}};
    platform::SetCd(cd);
    struct Caso {
        int clase;
        QStringList unidades;
    };
    const Caso casos[] = {{0, {"/dev/sr0", "/dev/sr2", ""}},
                          {1, {"/dev/sr1", "/dev/sr2", ""}},
                          {2, {"/dev/sr0", "/dev/sr1", "/dev/sr2", ""}},
                          {3, {""}},
                          {-1, {""}}};
    for (const Caso& c : casos) EXPECT_EQ(modFL::DameUnidadesGrabadoras(c.clase), c.unidades) << c.clase;
}

TEST_F(Grabacion, ElLibroSeGrabaEnLaRaizDeUnDiscoNuevoConLosAjustesEnSuOrden) {
    auto cd = e.CdReal();
    // The accented and Ñ characters in the name check that non-ASCII file names survive onto the
    // disc.
    App().sFicheroExportacion = QString::fromUtf8("DatosEscrutinio_Provisional_Córdoba_ÑANDÚ.xlsx");
    const QString libro = App().sRutaDatos + App().sFicheroExportacion;
    const QByteArray datos = Escribir(libro, 120000);
    bool ocultaAlEscribir = false, ventanaAlEscribir = false;
    // Runs during the write itself. At that point the caller's screen must be hidden and the
    // progress window visible.
    cd->alEscribir = [&] {
        ocultaAlEscribir = !pantalla.isVisible();
        ventanaAlEscribir = VentanaAbierta() && VentanaAbierta()->isVisible();
    };

    EXPECT_TRUE(modGrabacionCD::GrabarCDExportacion(&pantalla));

    const QString u = App().sUnidadGrabadora;
    // The layer calls must match exactly and in this order: settings first, then the image, then
    // the single write.
    EXPECT_EQ(cd->llamadas, QStringList({"NewWriter()", "SetTempFolder(" + QDir::tempPath() + ")", "Speeds(" + u + ")",
                                         "SetSpeed(" + u + ",-1,0)", "SetOnTheFly(1)", "SetLeaveOpen(1)",
                                         "SetTestMode(0)", "SetEject(1)", "SetImage", "Write(" + u + ")"}));
    EXPECT_EQ(cd->imagen.volumeId, "ESCRUTINIO");
    EXPECT_EQ(cd->imagen.systemId, "WIN32");
    EXPECT_EQ(cd->imagen.publisherId, "Ferolan");
    EXPECT_EQ(cd->imagen.applicationId, "Ferolan Grabador de Datos");

    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "m125");
    EXPECT_EQ(mensajes()[0].linea1, " m527");
    EXPECT_EQ(mensajes()[0].linea2, "");
    EXPECT_EQ(mensajes()[0].icono, kIconoExito);
    EXPECT_TRUE(ocultaAlEscribir);
    EXPECT_TRUE(ventanaAlEscribir);
    // The window stays behind the result message, with the rows of the write.
    ASSERT_EQ(fotos.size(), 1u);
    EXPECT_TRUE(fotos[0].ventana);
    EXPECT_FALSE(fotos[0].pantallaVisible);
    EXPECT_EQ(fotos[0].filas, QStringList({"m323...", "m328...", "m327...", "m326"}));
    EXPECT_TRUE(pantalla.isVisible());
    // The progress window is closed by the time the recording returns, and pantalla is shown
    // again.
    EXPECT_EQ(VentanaAbierta(), nullptr);

    const QString disco = u.mid(6);
    // Reads the image back. -pvd_info prints the volume id, and -ls / lists the root with names in
    // single quotes.
    const QString informe = Xorriso({"-indev", u, "-pvd_info", "-ls", "/"});
    EXPECT_TRUE(informe.contains("Volume Id    : ESCRUTINIO")) << informe.toStdString();
    EXPECT_TRUE(informe.contains("'" + App().sFicheroExportacion + "'")) << informe.toStdString();
    // -osirrox on is what allows copying a file out of the image to the local disk. The copy is
    // then compared with the bytes originally written.
    Xorriso({"-osirrox", "on", "-indev", u, "-extract", "/" + App().sFicheroExportacion, e.Ruta("extraido")});
    QFile f(e.Ruta("extraido"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), datos);
}

TEST_F(Grabacion, LaCarpetaTemporalEsUnAjusteDelUsuario) {
    auto cd = std::make_shared<CdPrueba>();
    platform::SetCd(cd);
    App().sFicheroExportacion = "libro.xlsx";
    Escribir(App().sRutaDatos + "libro.xlsx", 10);
    // The temporary folder comes from the user setting, and SetTempFolder receives it unchanged.
    platform::WriteUserSetting("Velmoran4", "DataCD", "temp", e.Ruta("temporal"));
    EXPECT_TRUE(modGrabacionCD::GrabarCDExportacion(&pantalla));
    EXPECT_TRUE(cd->llamadas.contains("SetTempFolder(" + e.Ruta("temporal") + ")"));
}

TEST_F(Grabacion, SinElLibroNoSeGrabaNiSeOcultaLaPantalla) {
    auto cd = e.CdReal();
    App().sFicheroExportacion = "falta.xlsx";
    // A missing book stops the recording before anything is touched. There is one notice with the
    // full path, no progress window, no write, pantalla is never hidden, and no image file is
    // created.
    EXPECT_FALSE(modGrabacionCD::GrabarCDExportacion(&pantalla));
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "m31");
    EXPECT_EQ(mensajes()[0].linea1, "m32 " + App().sRutaDatos + "falta.xlsx");
    EXPECT_EQ(mensajes()[0].icono, kIconoAviso);
    EXPECT_FALSE(fotos[0].ventana);
    EXPECT_TRUE(Escrituras(*cd).isEmpty());
    EXPECT_EQ(ocultaciones.n, 0);
    EXPECT_FALSE(QFileInfo::exists(App().sUnidadGrabadora.mid(6)));
}

TEST_F(Grabacion, LosOnceFicherosSeGrabanSoloCompletos) {
    auto cd = e.CdReal();
    // Each missing file produces its own m31 notice, in the order of kOnce. Nothing is written
    // while any file is missing.
    EscribirOnce({"JERROR", "JMUNCO", "JTOTPA"});
    EXPECT_FALSE(modGrabacionCD::GrabarCDDatos(&pantalla));
    ASSERT_EQ(mensajes().size(), 3u);
    const char* faltan[] = {"JERROR", "JMUNCO", "JTOTPA"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mensajes()[i].titulo, "m31");
        EXPECT_EQ(mensajes()[i].linea1, "m32 " + App().sRutaFicheros + faltan[i] + ".DAT");
    }
    EXPECT_TRUE(Escrituras(*cd).isEmpty());
    EXPECT_EQ(ocultaciones.n, 0);
    EXPECT_FALSE(QFileInfo::exists(App().sUnidadGrabadora.mid(6)));

    // Complete, the set goes to the root of the disc; the window is gone before the message.
    e.entorno.dialogo().mensajes.clear();
    fotos.clear();
    EscribirOnce();
    EXPECT_TRUE(modGrabacionCD::GrabarCDDatos(&pantalla));
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "m28");
    EXPECT_EQ(mensajes()[0].linea1, " m527");
    // Unlike the export recording, the data recording closes the progress window before the result
    // message is shown.
    EXPECT_FALSE(fotos[0].ventana);
    EXPECT_FALSE(fotos[0].pantallaVisible);
    EXPECT_TRUE(pantalla.isVisible());
    std::vector<QString> esperados(kOnce.begin(), kOnce.end());
    // aFicherosDat ends up holding the eleven names in the same order as kOnce.
    EXPECT_EQ(App().aFicherosDat, esperados);
    const QString informe = Xorriso({"-indev", App().sUnidadGrabadora, "-ls", "/"});
    for (const QString& n : kOnce) EXPECT_TRUE(informe.contains("'" + n + ".DAT'")) << n.toStdString();
}

TEST_F(Grabacion, UnaEscrituraFallidaDaSuErrorYDevuelveLaPantalla) {
    App().sFicheroExportacion = "libro.xlsx";
    Escribir(App().sRutaDatos + "libro.xlsx", 5000);
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString linea;
    };
    // Each case fails in a different layer. Writing to /dev/full gives a device error, mapped to
    // m521. A layer that fails outright gives the code-0 line. Result 11 is outside the table and
    // gives a bare "Error ".
    const Caso casos[] = {
        {"disco lleno",
         [&] {
             e.CdReal();
             App().sUnidadGrabadora = "stdio:/dev/full";
         },
         "Error m521"},
        {"fallo de la capa",
         [&] {
             auto cd = std::make_shared<CdPrueba>();
             cd->fallar = true;
             platform::SetCd(cd);
         },
         "Error m525"},
        {"código fuera de la tabla",
         [&] {
             auto cd = std::make_shared<CdPrueba>();
             cd->resultado = 11;
             platform::SetCd(cd);
         },
         "Error "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts with no messages and installs its own layer, so earlier cases cannot
        // leak into its checks.
        e.entorno.dialogo().mensajes.clear();
        c.preparar();
        EXPECT_FALSE(modGrabacionCD::GrabarCDExportacion(&pantalla));
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].titulo, "m125");
        EXPECT_EQ(mensajes()[0].linea1, c.linea);
        EXPECT_EQ(mensajes()[0].icono, kIconoError);
        EXPECT_TRUE(pantalla.isVisible());
        EXPECT_EQ(VentanaAbierta(), nullptr);
    }
}

TEST_F(Grabacion, LasFilasDeEstadoSiguenALosEventos) {
    // Drives the event handlers directly on a window, with no recording running.
    frmDataCDPrg ventana;
    MiembrosCD cd;
    cd.ventana = &ventana;
    XP_ProgressBar* barra = ventana.XP_ProgressBar1;

    // Every non-progress event adds one status row, in the order it is called. The six rows
    // expected at the end come from CheckForFiles, ISOStart, StartWriting, FilesMissing,
    // ClosingSession and Finished. The progress events only move the bar.
    cd.CheckForFiles();
    cd.ISOStart();
    cd.ISOProgress(50, 25);
    EXPECT_EQ(barra->Max(), 50);
    EXPECT_EQ(barra->Value(), 25);
    cd.ISOProgress(50, 50);
    EXPECT_EQ(barra->Max(), 50);
    EXPECT_EQ(barra->Value(), 50);
    cd.ISOProgress(0, 3);  // a bar that cannot show it stays as it was
    // StartWriting resets the bar to 0. Write progress then runs on a fixed maximum of 100.
    cd.StartWriting();
    EXPECT_EQ(barra->Value(), 0);
    cd.WriteProgress(30);
    EXPECT_EQ(barra->Max(), 100);
    EXPECT_EQ(barra->Value(), 30);
    cd.WriteProgress(60);
    EXPECT_EQ(barra->Max(), 100);
    EXPECT_EQ(barra->Value(), 60);
    // The missing names are joined with commas after "m528: " and a CRLF. They go to the notice
    // box, titled with the application title.
    cd.FilesMissing({"JERROR.DAT", "JTOTPA.DAT"});
    cd.ClosingSession();
    cd.Finished();

    EXPECT_EQ(Filas(&ventana), QStringList({"m323...", "m328...", "m327...", "m325", "m324...", "m326"}));
    EXPECT_EQ(cajas, QStringList({"Escrutinio|m528: \r\nJERROR.DAT,JTOTPA.DAT"}));
    EXPECT_FALSE(ventana.lstStatus->topLevelItem(0)->icon(0).isNull());
}

TEST_F(Grabacion, VentanaDeProgresoEnLaJuntaDeSevilla) {
    // Shows the progress window with the Sevilla settings. It checks the 1024x768 size, the board
    // name and the title.
    e.Sevilla();
    frmDataCDPrg ventana;
    MiembrosCD cd;
    cd.ventana = &ventana;
    ventana.show();
    EXPECT_EQ(ventana.size(), QSize(1024, 768));
    EXPECT_EQ(ventana.lblNombreJunta->text(), "Junta Electoral de Sevilla");
    EXPECT_FALSE(ventana.lblTipoDatos->text().isEmpty());
    EXPECT_EQ(ventana.windowTitle(), App().sTituloAplicacion);
    cd.CheckForFiles();
    cd.ISOStart();
    cd.StartWriting();
    cd.WriteProgress(45);
    // Pending events are processed so the status rows and bar are painted before the window is
    // grabbed and saved as a PNG.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ventana.grab().save(CarpetaArtefactos() + "frmDataCDPrg.png"));
}

}  // namespace
