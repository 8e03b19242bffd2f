// The backup of the result files, clicked on the administration screen of the Sevilla demo
// board: the fresh set in the backup folder, then a folder chosen in the folder chooser or a
// CD recorder (a file-backed pseudo-drive of the real recording layer).
#include "JuntaPrueba.h"
#include "SelectorPrueba.h"

#include "administration/CopiaSeguridad.h"
#include "administration/FicherosResultado.h"
#include "administration/frmAdministracion.h"
#include "export/GrabacionCD.h"
#include "platform/Cd.h"
#include "platform/ConjuntoFicheros.h"
#include "platform/Ficheros.h"
#include "platform/UserSettings.h"
#include "shell/servicios/Mensajes.h"
#include "support/CdPrueba.h"
#include "support/DiscoPequeno.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSet>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// The eleven stems of the result set, each written as STEM.DAT. With the user's own file a
// destination holds 12 files.
const QStringList kStems = {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO",
                            "JMESPA", "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA"};

// Only regular files, sorted by name. Hidden files are left out, so tests that look for leftover
// temporaries add QDir::Hidden.
QStringList Ficheros(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files, QDir::Name); }

// Merged channels put xorriso's report and its errors in one text. Waiting is capped at 60
// seconds.
QString Xorriso(const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xorriso"), argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAll());
}

// The real recording layer, whose first `fallos` writes fail as a full disc would.
class CdConFallos : public platform::CdSystem {
public:
    // Every call goes to the wrapped layer except Write on the writers it makes.
    explicit CdConFallos(std::shared_ptr<platform::CdSystem> real) : real_(std::move(real)) {}
    // The number of coming Write calls that fail. Each failure decrements it.
    int fallos = 0;
    // Counts every Write, failed or passed through.
    int escrituras = 0;

    int InitInterfaces() override { return real_->InitInterfaces(); }
    void ReleaseInterfaces() override { real_->ReleaseInterfaces(); }
    QStringList Drives() override { return real_->Drives(); }
    platform::CdDrive OpenDrive(const QString& d) override { return real_->OpenDrive(d); }
    QList<int> Speeds(const QString& d) override { return real_->Speeds(d); }
    void SetSpeed(const QString& d, int l, int f) override { real_->SetSpeed(d, l, f); }
    // Each writer is wrapped, so its Write goes through the failure count shared on this object.
    std::unique_ptr<platform::CdWriter> NewWriter() override {
        return std::make_unique<Escritor>(*this, real_->NewWriter());
    }

private:
    class Escritor : public platform::CdWriter {
    public:
        Escritor(CdConFallos& cd, std::unique_ptr<platform::CdWriter> real) : cd_(cd), real_(std::move(real)) {}
        QString TempFolder() const override { return real_->TempFolder(); }
        void SetTempFolder(const QString& c) override { real_->SetTempFolder(c); }
        void SetEject(bool v) override { real_->SetEject(v); }
        void SetLeaveOpen(bool v) override { real_->SetLeaveOpen(v); }
        void SetTestMode(bool v) override { real_->SetTestMode(v); }
        void SetOnTheFly(bool v) override { real_->SetOnTheFly(v); }
        void SetImage(const platform::CdImage& i) override { real_->SetImage(i); }
        // With fallos 2, the first two writes return kCdSinEspacio without reaching the real
        // writer, so the image file is left untouched, and the third records for real. escrituras
        // ends at 3.
        int Write(const QString& d, platform::CdEvents* e) override {
            ++cd_.escrituras;
            if (cd_.fallos > 0) {
                --cd_.fallos;
                return platform::kCdSinEspacio;
            }
            return real_->Write(d, e);
        }

    private:
        // A reference back to the system object, whose counters are shared by all its writers; a
        // writer must not outlive it.
        CdConFallos& cd_;
        std::unique_ptr<platform::CdWriter> real_;
    };
    std::shared_ptr<platform::CdSystem> real_;
};

class Backup : public ::testing::Test {
protected:
    // The chooser sees one volume, the board's "disco" folder. The set is first generated into
    // "esperado" as the oracle, and the database is dumped before the screen exists, so every test
    // can check it byte for byte.
    void SetUp() override {
        junta = JuntaPrueba::Sevilla();
        junta->Abrir();
        platform::SetUserSettingsFolder(junta->Ruta("ajustes"));
        volumenes = std::make_shared<VolumenesPrueba>();
        volumenes->volumenes = {{junta->Ruta("disco"), "/dev/vda", "", 3}};
        QDir().mkpath(junta->Ruta("disco"));
        App().sRutaRaiz = junta->Ruta("disco/");
        platform::SetVolumes(volumenes);
        modGrabacionCD::InstalarGrabacionCD();
        modGrabacionCD::FijarCajaAviso([](const QString&, const QString&) {});
        // The set as the database gives it, the oracle of every file written.
        esperado = junta->Ruta("esperado/");
        QDir().mkpath(esperado);
        App().sRutaFicheros = esperado;
        modFicherosDat::GenerarFicheros(nullptr);
        antes = Volcado(junta->base());
        // The screen is shown and exposed before any test clicks it or checks focus.
        pantalla = std::make_unique<frmAdministracion>();
        pantalla->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
    }
    // The CD layer, volumes and settings folder are process-wide. Resetting them keeps one test's
    // fakes out of the next.
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::SetCd(nullptr);
        platform::SetVolumes(nullptr);
        platform::SetUserSettingsFolder({});
    }

    // Answers given in order to the questions the dialog asks.
    void Responder(std::initializer_list<bool> r) { junta->dialogo().respuestas = r; }
    const std::vector<MensajeMostrado>& mensajes() { return junta->mensajes(); }
    QString Backup_() const { return App().sRutaBackup; }

    // A folder of the chooser's disk holding an older set and a file of its own.
    QString DestinoConAntiguos(const QString& nombre) {
        // Eleven "antiguo" files plus otro.txt: twelve files that a refused or failed copy must
        // leave exactly as they are.
        const QString destino = junta->Ruta("disco/" + nombre + "/");
        for (const QString& s : kStems) EscribirFichero(destino + s + ".DAT", "antiguo " + s.toLatin1());
        EscribirFichero(destino + "otro.txt", "del usuario");
        return destino;
    }
    // A byte comparison of each file with the set generated in SetUp.
    void ComprobarConjunto(const QString& carpeta) {
        for (const QString& s : kStems)
            EXPECT_EQ(LeerFichero(carpeta + s + ".DAT"), LeerFichero(esperado + s + ".DAT"))
                << (carpeta + s).toStdString();
    }
    // After any outcome the screen is enabled and shown, and focus returns to the backup button
    // within two seconds. The database dump matches the one taken before.
    void ComprobarPantalla() {
        EXPECT_TRUE(pantalla->isEnabled());
        EXPECT_TRUE(pantalla->isVisible());
        // The screen becomes the active window again with the next events.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pantalla->cmdBackupAlDiscoDuro->hasFocus(); }, 2000));
        EXPECT_EQ(Volcado(junta->base()), antes);
    }
    // The confirmation, as the first message.
    void ComprobarConfirmacion() {
        // Checks message 0 only; callers check the count themselves.
        ASSERT_GE(mensajes().size(), 1u);
        const MensajeMostrado& m = mensajes()[0];
        EXPECT_EQ(m.titulo, Msg(28));
        EXPECT_EQ(m.linea1, Msg(29));
        EXPECT_EQ(m.linea2, Msg(30));
        EXPECT_EQ(m.botones, modFunciones::kAceptarCancelar);
        EXPECT_EQ(m.icono, modFunciones::kIconoPregunta);
    }

    // A pseudo-drive of the real layer, listed among the recorders.
    QString Grabadoras(const QStringList& nombres) {
        // Each name becomes a "stdio:" address of a file under the board, stored in the user
        // settings the recording layer lists recorders from. The first address is returned.
        QStringList direcciones;
        for (const QString& n : nombres) direcciones << "stdio:" + junta->Ruta(n);
        platform::WriteUserSetting("Velmoran4", "DataCD", "stdio", direcciones.join(';'));
        return direcciones.first();
    }
    // When the chooser opens, it selects the drive by address, runs the optional step and accepts.
    static void ElegirUnidad(const QString& direccion, std::function<void()> antesDeAceptar = {}) {
        AlAbrirSelector([=](frmSelectFolderCopy& d) {
            d.drvDrive->setCurrentIndex(IndiceUnidad(d, direccion));
            if (antesDeAceptar) antesDeAceptar();
            QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
        });
    }

    std::unique_ptr<JuntaPrueba> junta;
    std::unique_ptr<frmAdministracion> pantalla;
    std::shared_ptr<VolumenesPrueba> volumenes;
    QString esperado, antes;
};

TEST_F(Backup, ConTotalesSinSumarLosDosBotonesSeNieganSinEscribir) {
    // Pending totals in both JTOTCO and JMUNCO.
    App().oBaseDatos->Motor()->Execute("UPDATE JTOTCO SET SWDHON = 'S'");
    App().oBaseDatos->Motor()->Execute("UPDATE JMUNCO SET SWDHON = 'S'");
    const QStringList datos = Ficheros(App().sRutaDatos);
    // Both buttons give the same error with an accept button and no write: no backup folder and an
    // unchanged data folder.
    for (QPushButton* boton : {pantalla->cmdBackupAlDiscoDuro, pantalla->cmdEnvio}) {
        SCOPED_TRACE(boton->objectName().toStdString());
        junta->dialogo().mensajes.clear();
        QTest::mouseClick(boton, Qt::LeftButton);
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].titulo, Msg(120));
        EXPECT_EQ(mensajes()[0].linea1, Msg(210));
        EXPECT_EQ(mensajes()[0].botones, modFunciones::kSoloAceptar);
        EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoError);
        EXPECT_FALSE(QDir(Backup_()).exists());
        EXPECT_EQ(Ficheros(App().sRutaDatos), datos);
        EXPECT_TRUE(boton->hasFocus());
        EXPECT_TRUE(pantalla->isEnabled());
        EXPECT_TRUE(pantalla->lblIntentarConexion->isHidden());
    }
}

// In the first pass the confirmation is cancelled and the chooser never opens. In the second it is
// accepted, and the chooser is cancelled after a folder is clicked.
TEST_F(Backup, CancelarEnLaConfirmacionOEnElSelectorNoEscribeNada) {
    const QString destino = DestinoConAntiguos("Destino");
    for (bool enSelector : {false, true}) {
        SCOPED_TRACE(enSelector);
        junta->dialogo().mensajes.clear();
        bool selectorVisto = false;
        QPointer<QTimer> pendiente = AlAbrirSelector([&](frmSelectFolderCopy& d) {
            selectorVisto = true;
            PulsarCarpeta(d.dirFoldersInDrive, "Destino");
            QTest::mouseClick(d.cmdCancelar, Qt::LeftButton);
        });
        Responder({enSelector});
        QTest::mouseClick(pantalla->cmdBackupAlDiscoDuro, Qt::LeftButton);
        // Deleting the pending timer stops the chooser hook from firing in a later pass when no
        // chooser opened in this one.
        delete pendiente.data();
        EXPECT_EQ(selectorVisto, enSelector);
        ASSERT_EQ(mensajes().size(), 1u);
        ComprobarConfirmacion();
        EXPECT_FALSE(QDir(Backup_()).exists());
        EXPECT_EQ(LeerFichero(destino + "JCONTR.DAT"), "antiguo JCONTR");
        // The twelve files are still in place.
        EXPECT_EQ(Ficheros(destino).size(), 12);
        ComprobarPantalla();
    }
}

TEST_F(Backup, UnaCarpetaConFicherosAntiguosRecibeElConjuntoNuevoYConservaLosDemas) {
    const QString destino = DestinoConAntiguos("Destino");
    // An older copy spelt in lower case, which a restore would also take for the set's.
    EscribirFichero(destino + "jtotpa.dat", "antiguo en minúsculas");
    // A stale file in the backup folder, which must also be replaced by the new set.
    EscribirFichero(Backup_() + "JMESPA.DAT", "backup antiguo");
    ElegirCarpeta("Destino");
    QTest::mouseClick(pantalla->cmdBackupAlDiscoDuro, Qt::LeftButton);

    EXPECT_EQ(mensajes().size(), 1u);  // the confirmation only
    ComprobarConfirmacion();
    // After the copy, the files path points at the backup folder and the export path at the chosen
    // folder.
    EXPECT_EQ(App().sRutaFicheros, Backup_());
    EXPECT_EQ(App().sRutaExportacion, destino);
    ComprobarConjunto(Backup_());
    ComprobarConjunto(destino);
    EXPECT_EQ(LeerFichero(destino + "otro.txt"), "del usuario");
    QStringList nombres;
    for (const QString& s : kStems) nombres << s + ".DAT";
    nombres << "otro.txt";
    nombres.sort();
    EXPECT_EQ(Ficheros(destino), nombres);
    // No temporary file is left behind in either folder.
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden).size(), 12);
    EXPECT_EQ(QDir(Backup_()).entryList(QDir::Files | QDir::Hidden).size(), 11);
    // The set was written with the progress window.
    EXPECT_TRUE(junta->carga->lineas.contains("Titulo: " + Msg(557)));
    ComprobarPantalla();
}

TEST_F(Backup, ElBackupComoDestinoNoSeCopiaSobreSiMismo) {
    // Reached through a link on the chooser's disk, or chosen as the root of its own volume
    // (the chooser gives it without the final separator).
    struct Caso {
        const char* nombre;
        bool enlace;
    };
    for (const Caso& c : {Caso{"por un enlace", true}, Caso{"como raíz de un volumen", false}}) {
        SCOPED_TRACE(c.nombre);
        junta->dialogo().mensajes.clear();
        QDir(Backup_()).removeRecursively();
        QDir().mkpath(Backup_());
        if (c.enlace) {
            ASSERT_TRUE(QFile::link(QDir::cleanPath(Backup_()), junta->Ruta("disco/Enlace")));
            ElegirCarpeta("Enlace");
        } else {
            volumenes->volumenes = {{QDir::cleanPath(Backup_()), "/dev/vdb", "", 3}};
            App().sRutaRaiz = Backup_();
            AlAbrirSelector([](frmSelectFolderCopy& d) { QTest::mouseClick(d.cmdAceptar, Qt::LeftButton); });
        }
        QSet<QString> escritos;
        // The hook sees every file write and fails none. It collects destinations so the test can
        // tell whether the set went to the chosen name as well.
        platform::FijarFalloEscritura([&](const QString& destino) {
            // The set's own marker aside.
            if (QFileInfo(destino).fileName() != platform::kMarcaConjunto) escritos.insert(destino);
            return 0;
        });
        QTest::mouseClick(pantalla->cmdBackupAlDiscoDuro, Qt::LeftButton);
        platform::FijarFalloEscritura({});

        EXPECT_EQ(mensajes().size(), 1u);
        if (c.enlace) {
            // Through the link the chosen path differs as text, yet MismaCarpeta resolves both to
            // one folder.
            EXPECT_NE(App().sRutaExportacion, Backup_());
        }
        EXPECT_TRUE(modCopiaSeguridad::MismaCarpeta(App().sRutaExportacion, Backup_()));
        QSet<QString> set;
        for (const QString& s : kStems) set.insert(Backup_() + s + ".DAT");
        // The written paths are exactly the backup folder's eleven files, so nothing was copied
        // onto itself.
        EXPECT_EQ(escritos, set);
        ComprobarConjunto(Backup_());
        ComprobarPantalla();
    }
}

TEST_F(Backup, UnDestinoQueNoAdmiteEscriturasSeNombraYQuedaComoEstaba) {
    const QString destino = DestinoConAntiguos("Lleno");
    // Any write under the destination fails with ENOSPC, while the backup folder is still written.
    platform::FijarFalloEscritura([&](const QString& ruta) { return ruta.startsWith(destino) ? ENOSPC : 0; });
    ElegirCarpeta("Lleno");
    QTest::mouseClick(pantalla->cmdBackupAlDiscoDuro, Qt::LeftButton);
    platform::FijarFalloEscritura({});

    ASSERT_EQ(mensajes().size(), 2u);
    const MensajeMostrado& m = mensajes()[1];
    EXPECT_EQ(m.titulo, Msg(28));
    EXPECT_EQ(m.linea1, Msg(740));
    EXPECT_EQ(m.linea2, "(" + destino + ").");
    // The cause as the system gives it, under the run-time number of a full disk.
    EXPECT_EQ(m.linea3, Msg(184) + ": 61. " + QString::fromLocal8Bit(strerror(ENOSPC)) + ": " + destino + "JCONTR.DAT");
    EXPECT_EQ(m.botones, modFunciones::kSoloAceptar);
    EXPECT_EQ(m.icono, modFunciones::kIconoError);
    // The old set stays whole, and the count of 12 shows no temporary file left.
    for (const QString& s : kStems) EXPECT_EQ(LeerFichero(destino + s + ".DAT"), "antiguo " + s.toLatin1());
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden).size(), 12);
    ComprobarConjunto(Backup_());
    ComprobarPantalla();
}

// A chosen folder on a small disk that fills: the new set whole, or the older set whole and
// the cause named; never a mix, never a cut file.
TEST_F(Backup, UnDestinoQueSeLlenaQuedaConUnConjuntoEnteroYDiceLaCausa) {
    // Several disk sizes in KiB. Whether each one fills is not fixed, so either outcome is
    // accepted but must be whole.
    for (int kib : {256, 1024, 1764, 4096}) {
        SCOPED_TRACE(kib);
        junta->dialogo().mensajes.clear();
        DiscoPequeno disco(kib, junta->Ruta("disco/Pequeno"));
        if (!disco.Montado())
            GTEST_SKIP() << "the full disk case needs a small file system: " << disco.Motivo().toStdString();
        const QString destino = DestinoConAntiguos("Pequeno");
        ElegirCarpeta("Pequeno");
        QTest::mouseClick(pantalla->cmdBackupAlDiscoDuro, Qt::LeftButton);

        int nuevos = 0, antiguos = 0;
        for (const QString& s : kStems) {
            const QByteArray f = LeerFichero(destino + s + ".DAT");
            // Each file counts as new or old by its bytes. A cut or mixed file counts as neither
            // and fails both totals of 11.
            nuevos += f == LeerFichero(esperado + s + ".DAT");
            antiguos += f == "antiguo " + s.toLatin1();
        }
        if (mensajes().size() == 1u) {
            EXPECT_EQ(nuevos, 11);
        } else {
            ASSERT_EQ(mensajes().size(), 2u);
            EXPECT_EQ(mensajes()[1].linea1, Msg(740));
            EXPECT_TRUE(mensajes()[1].linea3.contains(QString::fromLocal8Bit(strerror(ENOSPC))))
                << mensajes()[1].linea3.toStdString();
            EXPECT_EQ(antiguos, 11);
        }
        EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden).size(), 12);
        ComprobarConjunto(Backup_());
        ComprobarPantalla();
    }
}

// --- CD -----------------------------------------------------------------------------------

TEST_F(Backup, EnCDCancelarEnElAvisoDejaSoloElBackup) {
    // The recording layer writes to a "stdio:" file instead of a drive.
    platform::SetCd(platform::NewLibburnCd(false));
    const QString grabadora = Grabadoras({"grabadora.iso"});
    ElegirUnidad(grabadora);
    // The confirmation is accepted and the prompt for the recorder is cancelled.
    Responder({true, false});
    QTest::mouseClick(pantalla->cmdBackupAlDiscoDuro, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 2u);
    const MensajeMostrado& m = mensajes()[1];
    EXPECT_EQ(m.titulo, Msg(28));
    EXPECT_EQ(m.linea1, Msg(309) + " " + grabadora);
    EXPECT_EQ(m.botones, modFunciones::kAceptarCancelar);
    EXPECT_EQ(m.icono, modFunciones::kIconoPregunta);
    EXPECT_EQ(pantalla->sUnidadCD, grabadora);
    EXPECT_EQ(App().sUnidadGrabadora, grabadora);
    // The recorder list holds the chosen address and an empty entry.
    EXPECT_EQ(pantalla->aGrabadoras, QStringList({grabadora, ""}));
    ComprobarConjunto(Backup_());
    // Cancelling at the prompt leaves the image file empty, while the backup folder already has
    // the set.
    EXPECT_EQ(QFileInfo(junta->Ruta("grabadora.iso")).size(), 0);
    ComprobarPantalla();
}

TEST_F(Backup, EnCDTrasDosGrabacionesFallidasLaTerceraGrabaElConjunto) {
    auto cd = std::make_shared<CdConFallos>(platform::NewLibburnCd(false));
    cd->fallos = 2;
    platform::SetCd(cd);
    // Two recorders: the chosen one is the second.
    Grabadoras({"otra.iso", "grabadora.iso"});
    const QString grabadora = "stdio:" + junta->Ruta("grabadora.iso");
    ElegirUnidad(grabadora);
    QTest::mouseClick(pantalla->cmdBackupAlDiscoDuro, Qt::LeftButton);

    // Confirmation, then prompt and result three times.
    ASSERT_EQ(mensajes().size(), 7u);
    for (size_t i : {1u, 3u, 5u}) EXPECT_EQ(mensajes()[i].linea1, Msg(309) + " " + grabadora) << i;
    for (size_t i : {2u, 4u}) EXPECT_EQ(mensajes()[i].icono, modFunciones::kIconoError) << i;
    EXPECT_EQ(mensajes()[6].icono, modFunciones::kIconoExito);
    // Three writes: two failed by CdConFallos and one real.
    EXPECT_EQ(cd->escrituras, 3);
    ComprobarConjunto(Backup_());

    // The disc image is read back with xorriso to check the volume id and extract each file for
    // comparison with the backup folder.
    const QString informe = Xorriso({"-indev", grabadora, "-pvd_info", "-ls", "/"});
    EXPECT_TRUE(informe.contains("Volume Id    : ESCRUTINIO")) << informe.toStdString();
    for (const QString& s : kStems) {
        SCOPED_TRACE(s.toStdString());
        const QString extraido = junta->Ruta("extraido/" + s + ".DAT");
        QDir().mkpath(junta->Ruta("extraido"));
        Xorriso({"-osirrox", "on", "-indev", grabadora, "-extract", "/" + s + ".DAT", extraido});
        EXPECT_EQ(LeerFichero(extraido), LeerFichero(Backup_() + s + ".DAT"));
    }
    // The recorder that was not chosen is missing or empty.
    EXPECT_FALSE(QFileInfo::exists(junta->Ruta("otra.iso")) && QFileInfo(junta->Ruta("otra.iso")).size() > 0);
    ComprobarPantalla();
}

TEST_F(Backup, UnaUnidadDeCDQueNoEstaEntreLasGrabadorasSeNiega) {
    auto cd = std::make_shared<CdPrueba>(platform::NewLibburnCd(false));
    platform::SetCd(cd);
    const QString grabadora = Grabadoras({"grabadora.iso", "otra.iso"});
    // The chosen recorder is gone by the time the backup looks for it.
    ElegirUnidad(grabadora, [this] { Grabadoras({"otra.iso"}); });
    QTest::mouseClick(pantalla->cmdBackupAlDiscoDuro, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].titulo, Msg(28));
    EXPECT_EQ(mensajes()[1].linea1, Msg(310));
    EXPECT_EQ(mensajes()[1].icono, modFunciones::kIconoError);
    // Refused before any Write call reaches the layer.
    EXPECT_FALSE(cd->llamadas.filter("Write(").size() > 0) << cd->llamadas.join(' ').toStdString();
    ComprobarConjunto(Backup_());
    ComprobarPantalla();
}

TEST_F(Backup, SinCapaDeGrabacionSoloQuedaElBackup) {
    auto cd = std::make_shared<CdPrueba>();
    // One drive whose fields are passed as given, with interfaces set to 0.
    cd->unidades = {{"/dev/sr0", {true, 1, 16}, {1760}}};
    cd->interfaces = 0;
    platform::SetCd(cd);
    ElegirUnidad("/dev/sr0");
    QTest::mouseClick(pantalla->cmdBackupAlDiscoDuro, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 2u);
    // The refusal's title is "Error", not message 28.
    EXPECT_EQ(mensajes()[1].titulo, "Error");  // the check's own message
    EXPECT_EQ(cd->llamadas.filter("Write(").size(), 0);
    // The interfaces are released as the last call, even on this refusal.
    EXPECT_EQ(cd->llamadas.last(), "ReleaseInterfaces()");
    ComprobarConjunto(Backup_());
    ComprobarPantalla();
}

// --- The procedure that nothing calls --------------------------------------------------------

TEST_F(Backup, BackupEnCDGrabaEnLaPrimeraGrabadora) {
    auto cd = std::make_shared<CdPrueba>();
    // Two drives. The confirmation, the prompt and the result must name and write only the first.
    cd->unidades = {{"/dev/sr1", {true, 1, 16}, {1760}}, {"/dev/sr2", {true, 1, 16}, {1760}}};
    platform::SetCd(cd);
    pantalla->BackupEnCD();
    ASSERT_EQ(mensajes().size(), 3u);
    ComprobarConfirmacion();
    EXPECT_EQ(mensajes()[1].linea1, Msg(309) + " /dev/sr1");
    EXPECT_EQ(cd->llamadas.filter("Write(").join(' '), "Write(/dev/sr1)");
    // The image holds the eleven files, taken from the backup folder in stem order.
    ASSERT_EQ(cd->imagen.Files().size(), 11u);
    EXPECT_EQ(cd->imagen.Files()[0].ruta, Backup_() + "JCONTR.DAT");
    ComprobarConjunto(Backup_());

    // Without recorders: refused, and the set is not written.
    junta->dialogo().mensajes.clear();
    // The backup folder is removed so the test can show a refusal without recorders creates
    // nothing.
    QDir(Backup_()).removeRecursively();
    cd->unidades.clear();
    pantalla->BackupEnCD();
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].linea1, Msg(310));
    EXPECT_EQ(mensajes()[1].icono, modFunciones::kIconoError);
    EXPECT_FALSE(QDir(Backup_()).exists());
    EXPECT_TRUE(pantalla->isEnabled());
}

// --- Same folder ----------------------------------------------------------------------------

TEST(MismaCarpeta, SeComparanLasCarpetasResueltas) {
    // The folder layout the cases resolve against: Backup with a subfolder, a sibling spelt
    // BACKUP, and a link to Backup.
    QTemporaryDir dir;
    const QString b = dir.path() + "/Backup";
    QDir().mkpath(b + "/sub");
    QDir().mkpath(dir.path() + "/BACKUP");
    QFile::link(b, dir.path() + "/enlace");
    struct Caso {
        QString otra;
        bool misma;
    };
    // A trailing separator, a link or "." and ".." still reach the same folder. A differently
    // cased sibling, a subfolder, a missing path or an empty string do not.
    const Caso casos[] = {
        {b + "/", true},
        {b, true},
        {dir.path() + "/enlace/", true},
        {b + "/./sub/../", true},
        {dir.path() + "/BACKUP/", false},
        {b + "/sub/", false},
        {dir.path() + "/falta/", false},
        {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(modCopiaSeguridad::MismaCarpeta(c.otra, b + "/"), c.misma) << c.otra.toStdString();
}

}  // namespace
