// The consultation copy, clicked on the administration screen over a data root in a scratch
// folder: the copy's data kind and votes from abroad, the refusals, the folder and CD
// destinations with their failures, the installer laying out a copy that starts, and a copy
// killed at any moment.
#include "JuntaPrueba.h"
#include "SelectorPrueba.h"

#include "administration/frmAdministracion.h"
#include "database/FuenteCERA.h"
#include "export/GrabacionCD.h"
#include "export/ListaCarpetas.h"
#include "export/frmSelectFolderCopy.h"
#include "platform/Cd.h"
#include "platform/Database.h"
#include "platform/Ficheros.h"
#include "platform/UserSettings.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Mensajes.h"
#include "support/DiscoLleno.h"
#include "support/CdPrueba.h"
#include "support/DiscoPequeno.h"
#include "support/HijoDePrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <utility>

#include <sqlite3.h>

namespace {

using modFunciones::kAceptarCancelar;
using modFunciones::kIconoAviso;
using modFunciones::kIconoError;
using modFunciones::kIconoExito;
using modFunciones::kIconoPregunta;
using modFunciones::kSoloAceptar;

const QString kInstalador = QString::fromLatin1(frmAdministracion::kInstaladorConsulta);
// An elector's country as the import leaves it, which no other row of the board holds.
const QByteArray kElectorConocido = "Tuvalu (elector 4471)";

QString Xorriso(const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xorriso"), argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAll());
}

// The data kinds of every JCONTR row, once each.
QStringList TiposDato(const QString& base) {
    QStringList tipos;
    auto db = platform::Database::Open(base, false, true);
    auto rs = db->OpenRecordset("SELECT DISTINCT TIPDAT FROM JCONTR", platform::TipoRecordset::ForwardOnly);
    for (; !rs->EOF_(); rs->MoveNext()) tipos << rs->Text("TIPDAT");
    return tipos;
}

bool TieneElectores(const QString& base) {
    auto db = platform::Database::Open(base, false, true);
    return db->TableNames().contains("ELECTORES", Qt::CaseInsensitive);
}

QString Integridad(const QString& base) {
    return platform::Database::Open(base, false, false)->Scalar("PRAGMA integrity_check").toString();
}

class CopiaConsulta : public ::testing::Test {
public:  // the cases of the tables act on the fixture
    void SetUp() override { Preparar(); }
    // A case of a table starts afresh.
    void Reiniciar() {
        TearDown();
        Preparar();
    }
    void Preparar() {
        junta = JuntaPrueba::Sevilla();
        EstadoAplicacion& a = App();
        a.nTipEleSel = 5;
        junta->Abrir();
        a.sTipoDato = junta->bd().TipoDato();
        // The votes from abroad imported already, unless a test says otherwise.
        ConElectores();
        platform::SetUserSettingsFolder(junta->Ruta("ajustes"));
        volumenes = std::make_shared<VolumenesPrueba>();
        volumenes->volumenes = {{junta->Ruta("disco"), "/dev/vda", "", 3}};
        platform::SetVolumes(volumenes);
        cd = std::make_shared<CdPrueba>();
        platform::SetCd(cd);
        modGrabacionCD::InstalarGrabacionCD();
        QDir().mkpath(junta->Ruta("disco/Copia"));
        // The installer the build made, in the data root's installer folder.
        instalador = junta->Ruta("Instalador/") + kInstalador;
        QDir().mkpath(junta->Ruta("Instalador"));
        ASSERT_TRUE(QFile::copy(CarpetaAplicacionConstruida() + "Instalador/" + kInstalador, instalador));
    }
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pantalla.reset();
        junta.reset();
        platform::SetCd(nullptr);
        platform::SetVolumes(nullptr);
        platform::SetUserSettingsFolder({});
    }
    void Mostrar() {
        pantalla = std::make_unique<frmAdministracion>();
        pantalla->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
    }
    void Sql(const QString& sql) { junta->bd().Motor()->ExecuteScript(sql); }
    // The local table of the votes from abroad, as an import leaves it.
    void ConElectores() {
        Sql("CREATE TABLE ELECTORES (CODCIR TEXT, NOMCIR TEXT, PAIS TEXT, VOTO INTEGER);"
            "INSERT INTO ELECTORES VALUES ('41', 'Sevilla', 'Francia', 0);"
            "INSERT INTO ELECTORES VALUES ('41', 'Sevilla', '" +
            QString::fromLatin1(kElectorConocido) + "', 1)");
        App().bHayElectores = true;
    }
    // The votes from abroad not imported yet, and their database at its place (the settings
    // file's kind "ACC") with two electors of the province.
    void SinElectores(bool conFuente) {
        Sql("DROP TABLE ELECTORES");
        App().bHayElectores = false;
        if (conFuente) {
            QDir().mkpath(junta->Ruta("DatosINE"));
            CrearFuenteCERA(junta->Ruta("DatosINE/VotoCERA.Mdb"), {{"04000041", "Sevilla"}},
                            {{"Francia", "S", "04000041", 0}, {"Chile", "S", "04000041", 1}});
        }
    }
    static long Electores(const QString& base) { return Valor(base, "SELECT Count(*) FROM ELECTORES").toLongLong(); }
    void ElegirGrabadora(const QString& direccion) {
        AlAbrirSelector([direccion](frmSelectFolderCopy& d) {
            d.drvDrive->setCurrentIndex(IndiceUnidad(d, direccion));
            QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
        });
    }
    void Generar() { QTest::mouseClick(pantalla->cmdGenerarConsulta, Qt::LeftButton); }
    // The answers in order; every later question is answered Cancelar, so that a prompt
    // repeated by mistake ends.
    void Responder(std::initializer_list<bool> r) {
        junta->dialogo().respuestas = r;
        junta->dialogo().respuestas.insert(junta->dialogo().respuestas.end(), 20, false);
    }
    const std::vector<MensajeMostrado>& mensajes() { return junta->mensajes(); }
    QString Destino(const QString& nombre = {}) { return junta->Ruta("disco/Copia/") + nombre; }
    QString CopiaInstalador() { return junta->Ruta("Instalador/ESCRUTINIO.MDB"); }
    // The screen back to the user after the operation, with the working database open.
    void EsperarPantallaDevuelta() {
        EXPECT_TRUE(pantalla->isVisible());
        EXPECT_TRUE(pantalla->isEnabled());
        EXPECT_EQ(pantalla->focusWidget(), pantalla->cmdGenerarConsulta);
        ASSERT_TRUE(junta->bd().Abierta());
        EXPECT_EQ(QFileInfo(junta->bd().Motor()->ruta()).canonicalFilePath(),
                  QFileInfo(junta->base()).canonicalFilePath());
        EXPECT_GT(junta->bd().DameTotalRegistros("JMESPA"), 0);
    }
    static void EsperarMensaje(const MensajeMostrado& m, const MensajeMostrado& e) {
        EXPECT_EQ(m.titulo, e.titulo);
        EXPECT_EQ(m.linea1, e.linea1);
        EXPECT_EQ(m.linea2, e.linea2);
        EXPECT_EQ(m.linea3, e.linea3);
        EXPECT_EQ(m.botones, e.botones);
        EXPECT_EQ(m.icono, e.icono);
    }
    MensajeMostrado Confirmacion() {
        return {Msg(125), Msg(314), Msg(315), Msg(316), kAceptarCancelar, kIconoPregunta};
    }
    MensajeMostrado PideDisco(const QString& u) {
        return {Msg(125), Msg(309) + " " + u, "", "", kAceptarCancelar, kIconoPregunta};
    }

    std::unique_ptr<JuntaPrueba> junta;
    std::unique_ptr<frmAdministracion> pantalla;
    std::shared_ptr<VolumenesPrueba> volumenes;
    std::shared_ptr<CdPrueba> cd;
    QString instalador;
};

// --- To a folder --------------------------------------------------------------------------

TEST_F(CopiaConsulta, ACarpetaLaCopiaYElInstaladorConLosDatosDefinitivos) {
    struct Caso {
        const char* tipo;
        const char* queda;
    };
    for (const Caso c : {Caso{"P", "D"}, Caso{"S", "S"}}) {
        SCOPED_TRACE(c.tipo);
        Reiniciar();
        Sql(QStringLiteral("UPDATE JCONTR SET TIPDAT = '%1'").arg(c.tipo));
        App().sTipoDato = c.tipo;
        Mostrar();
        ASSERT_TRUE(pantalla->chkIncluirCERA->isChecked());
        ElegirCarpeta("Copia");
        Generar();

        ASSERT_EQ(mensajes().size(), 2u);
        EsperarMensaje(mensajes()[0], Confirmacion());
        EsperarMensaje(mensajes()[1], {Msg(125), Msg(570), "", "", kSoloAceptar, kIconoExito});
        // Inside the folder, not beside it.
        EXPECT_EQ(QDir(Destino()).entryList(QDir::Files, QDir::Name), QStringList({"ESCRUTINIO.MDB", kInstalador}));
        EXPECT_FALSE(QFileInfo::exists(junta->Ruta("disco/CopiaESCRUTINIO.MDB")));
        EXPECT_EQ(LeerFichero(Destino("ESCRUTINIO.MDB")), LeerFichero(CopiaInstalador()));
        EXPECT_EQ(LeerFichero(Destino(kInstalador)), LeerFichero(instalador));
        EXPECT_TRUE(QFileInfo(Destino(kInstalador)).isExecutable());
        for (const QString& base : {junta->base(), CopiaInstalador(), Destino("ESCRUTINIO.MDB")}) {
            EXPECT_EQ(TiposDato(base), QStringList(c.queda)) << base.toStdString();
            EXPECT_TRUE(TieneElectores(base)) << base.toStdString();
        }
        EXPECT_EQ(App().sTipoDato, c.queda);
        EXPECT_EQ(Integridad(Destino("ESCRUTINIO.MDB")), "ok");
        EsperarPantallaDevuelta();
    }
}

TEST_F(CopiaConsulta, SinLaCasillaLaCopiaVaSinElVotoCERAQueLaBaseConserva) {
    Mostrar();
    QTest::mouseClick(pantalla->chkIncluirCERA, Qt::LeftButton);
    ASSERT_FALSE(pantalla->chkIncluirCERA->isChecked());
    ElegirCarpeta("Copia");
    Generar();

    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].linea1, Msg(570));
    EXPECT_FALSE(TieneElectores(Destino("ESCRUTINIO.MDB")));
    EXPECT_FALSE(TieneElectores(CopiaInstalador()));
    // Not a byte of an elector, free pages included.
    EXPECT_FALSE(LeerFichero(Destino("ESCRUTINIO.MDB")).contains(kElectorConocido));
    EXPECT_FALSE(LeerFichero(CopiaInstalador()).contains(kElectorConocido));
    EXPECT_TRUE(LeerFichero(junta->base()).contains(kElectorConocido));
    EXPECT_TRUE(TieneElectores(junta->base()));
    EXPECT_TRUE(junta->bd().ExisteTabla("ELECTORES"));
    EXPECT_TRUE(App().bHayElectores);
    EXPECT_EQ(Integridad(Destino("ESCRUTINIO.MDB")), "ok");
    EsperarPantallaDevuelta();
}

TEST_F(CopiaConsulta, LaCasillaOcultaDeLasEleccionesCuatroYSeisIncluyeElVotoCERA) {
    for (int eleccion : {4, 6}) {
        SCOPED_TRACE(eleccion);
        Reiniciar();
        App().nTipEleSel = eleccion;
        Mostrar();
        EXPECT_TRUE(pantalla->chkIncluirCERA->isHidden());
        EXPECT_TRUE(pantalla->chkIncluirCERA->isChecked());
        ElegirCarpeta("Copia");
        Generar();
        ASSERT_EQ(mensajes().size(), 2u);
        EXPECT_EQ(mensajes()[1].linea1, Msg(570));
        EXPECT_TRUE(TieneElectores(Destino("ESCRUTINIO.MDB")));
    }
}

TEST_F(CopiaConsulta, RechazoOCancelacionNoEscribenNadaNiCambianElTipo) {
    struct Caso {
        const char* nombre;
        std::function<void(CopiaConsulta&)> preparar;
        std::vector<MensajeMostrado> (*esperados)(CopiaConsulta&);
    };
    const Caso casos[] = {
        {"totales sin sumar",
         [](CopiaConsulta& t) { t.Sql("UPDATE JTOTCO SET SWDHON = 'S' WHERE COMARC = 0 AND CODPRO = 41"); },
         [](CopiaConsulta&) {
             return std::vector<MensajeMostrado>{{Msg(120), Msg(210), "", "", kSoloAceptar, kIconoAviso}};
         }},
        {"cancelar la confirmación", [](CopiaConsulta& t) { t.Responder({false}); },
         [](CopiaConsulta& t) { return std::vector<MensajeMostrado>{t.Confirmacion()}; }},
        {"cancelar el selector",
         [](CopiaConsulta&) {
             AlAbrirSelector([](frmSelectFolderCopy& d) { QTest::mouseClick(d.cmdCancelar, Qt::LeftButton); });
         },
         [](CopiaConsulta& t) { return std::vector<MensajeMostrado>{t.Confirmacion()}; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reiniciar();
        Sql("UPDATE JCONTR SET TIPDAT = 'P'");
        App().sTipoDato = "P";
        Mostrar();
        c.preparar(*this);
        Generar();
        const auto esperados = c.esperados(*this);
        ASSERT_EQ(mensajes().size(), esperados.size());
        for (size_t i = 0; i < esperados.size(); ++i) EsperarMensaje(mensajes()[i], esperados[i]);
        EXPECT_EQ(TiposDato(junta->base()), QStringList("P"));
        EXPECT_EQ(App().sTipoDato, "P");
        EXPECT_FALSE(QFileInfo::exists(CopiaInstalador()));
        EXPECT_TRUE(QDir(Destino()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EsperarPantallaDevuelta();
    }
}

// The working database becomes definitive only once the copy handed out is complete: a copy
// cancelled at the disc or failed keeps the data kind it had, a recorded one changes it.
TEST_F(CopiaConsulta, ElTipoDeLaBaseSoloCambiaConLaCopiaHecha) {
    struct Caso {
        const char* nombre;
        std::function<void(CopiaConsulta&)> preparar;
        std::vector<bool> respuestas;
        const char* tipo;
    };
    const Caso casos[] = {
        {"cancelar en el disco",
         [](CopiaConsulta& t) {
             t.cd->unidades = {{"/dev/sr0", {true, 1, 16}, {1760}}};
             t.ElegirGrabadora("/dev/sr0");
         },
         {true, false},
         "P"},
        {"una grabación fallida y cancelar",
         [](CopiaConsulta& t) {
             t.cd->unidades = {{"/dev/sr0", {true, 1, 16}, {1760}}};
             t.cd->resultado = platform::kCdFalloEscritura;
             t.ElegirGrabadora("/dev/sr0");
         },
         {true, true, true, false},
         "P"},
        {"sin instalador para la carpeta",
         [](CopiaConsulta& t) {
             QFile::remove(t.instalador);
             ElegirCarpeta("Copia");
         },
         {true},
         "P"},
        {"grabada",
         [](CopiaConsulta& t) {
             t.cd->unidades = {{"/dev/sr0", {true, 1, 16}, {1760}}};
             t.ElegirGrabadora("/dev/sr0");
         },
         {true, true},
         "D"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reiniciar();
        Sql("UPDATE JCONTR SET TIPDAT = 'P'");
        App().sTipoDato = "P";
        Mostrar();
        const QString etiqueta = pantalla->lblTipoDatos->text();
        c.preparar(*this);
        junta->dialogo().respuestas.assign(c.respuestas.begin(), c.respuestas.end());
        junta->dialogo().respuestas.insert(junta->dialogo().respuestas.end(), 20, false);
        Generar();

        EXPECT_EQ(TiposDato(junta->base()), QStringList(c.tipo));
        EXPECT_EQ(App().sTipoDato, QString(c.tipo));
        EXPECT_EQ(pantalla->lblTipoDatos->text() == etiqueta, QString(c.tipo) == "P");
        // The copy prepared for the disc is definitive all the same.
        if (QFileInfo::exists(CopiaInstalador())) {
            EXPECT_EQ(TiposDato(CopiaInstalador()), QStringList("D"));
        }
        EsperarPantallaDevuelta();
    }
}

// A compaction that fails, of the working database or of the copy without the votes from
// abroad, fails the copy with its cause: nothing is handed out that could keep an elector.
TEST_F(CopiaConsulta, UnaCompactacionFallidaRechazaLaCopia) {
    struct Caso {
        const char* nombre;
        const char* temporal;  // a folder where the compaction puts its file
        bool incluirCERA;
    };
    const Caso casos[] = {
        {"la de la base de trabajo", "Datos/ESCRUTINIO.tmp.mdb", true},
        {"la de la copia sin el voto CERA", "Instalador/ESCRUTINIO.tmp.mdb", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reiniciar();
        Sql("UPDATE JCONTR SET TIPDAT = 'P'");
        App().sTipoDato = "P";
        QDir().mkpath(junta->Ruta(c.temporal));
        Mostrar();
        if (!c.incluirCERA) QTest::mouseClick(pantalla->chkIncluirCERA, Qt::LeftButton);
        ElegirCarpeta("Copia");
        Generar();

        ASSERT_EQ(mensajes().size(), 2u) << mensajes().back().linea1.toStdString();
        const MensajeMostrado& m = mensajes()[1];
        // It failed in the data root, which the box names.
        EXPECT_EQ(m.linea1, Msg(746));
        EXPECT_EQ(m.linea2, "(" + App().sRutaRaiz + "). " + Msg(569) + "\r");
        EXPECT_TRUE(m.linea3.startsWith(Msg(184) + ": ")) << m.linea3.toStdString();
        EXPECT_TRUE(m.linea3.contains(junta->Ruta(c.temporal))) << m.linea3.toStdString();
        EXPECT_EQ(m.icono, kIconoError);
        EXPECT_TRUE(QDir(Destino()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        for (const QString& f : QDir(junta->Ruta("Instalador")).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(LeerFichero(junta->Ruta("Instalador/") + f).contains(kElectorConocido)) << f.toStdString();
        EXPECT_EQ(TiposDato(junta->base()), QStringList("P"));
        EXPECT_EQ(Electores(junta->base()), 2);
        EsperarPantallaDevuelta();
    }
}

// A data root with no room fails the copy while it is prepared there: the box names the data
// root, not the destination, and nothing is handed out.
TEST_F(CopiaConsulta, UnaRaizDeDatosLlenaNombraLaRaiz) {
    struct Caso {
        const char* nombre;
        bool motor;         // the engine's files have no room; otherwise the installer folder
        const char* causa;  // the number in the box's third line
    };
    const Caso casos[] = {
        {"la compactación de la base de trabajo", true, "13. "},
        {"la copia en la carpeta del instalador", false, "61. "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reiniciar();
        Sql("UPDATE JCONTR SET TIPDAT = 'P'");
        App().sTipoDato = "P";
        std::unique_ptr<DiscoLleno> motor;
        std::unique_ptr<DiscoPequeno> disco;
        if (c.motor) {
            motor = std::make_unique<DiscoLleno>();
        } else {
            // Room for the installer, which goes in first, then none.
            disco = std::make_unique<DiscoPequeno>(4096, junta->Ruta("Instalador"));
            if (!disco->Montado())
                GTEST_SKIP() << "the full disk case needs a small file system: " << disco->Motivo().toStdString();
            ASSERT_TRUE(QFile::copy(CarpetaAplicacionConstruida() + "Instalador/" + kInstalador, instalador));
            disco->Llenar(0);
        }
        Mostrar();
        ElegirCarpeta("Copia");
        if (motor) motor->Limitar(0);
        Generar();
        if (motor) motor->Liberar();

        ASSERT_EQ(mensajes().size(), 2u) << mensajes().back().linea1.toStdString();
        const MensajeMostrado& m = mensajes()[1];
        EXPECT_EQ(m.titulo, Msg(125));
        EXPECT_EQ(m.linea1, Msg(746));
        // The advice is to make room, not to check the folder.
        EXPECT_EQ(m.linea2, "(" + App().sRutaRaiz + "). " + Msg(757) + "\r");
        EXPECT_TRUE(m.linea3.startsWith(Msg(184) + ": " + c.causa)) << m.linea3.toStdString();
        EXPECT_EQ(m.icono, kIconoError);
        EXPECT_TRUE(QDir(Destino()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_EQ(TiposDato(junta->base()), QStringList("P"));
        EsperarPantallaDevuelta();
        pantalla.reset();
        disco.reset();
    }
}

// The working database that cannot be opened again after its compaction ends the program with
// the opening's own box; nothing is copied and nothing said to have been.
TEST_F(CopiaConsulta, UnaBaseQueNoSeReabreTerminaElProgramaSinCopiar) {
    Sql("UPDATE JCONTR SET TIPDAT = 'P'");
    App().sTipoDato = "P";
    Mostrar();
    ElegirCarpeta("Copia");
    // The settings file gone (a data root on a drive that went away): no opening in the full mode.
    ASSERT_TRUE(QFile::rename(App().sFicheroIni, App().sFicheroIni + ".fuera"));
    bool terminado = false;
    try {
        Generar();
    } catch (const ProgramaTerminado&) {
        terminado = true;
    }
    QFile::rename(App().sFicheroIni + ".fuera", App().sFicheroIni);

    EXPECT_TRUE(terminado);
    ASSERT_EQ(mensajes().size(), 2u) << mensajes().back().linea1.toStdString();
    EXPECT_EQ(mensajes()[1].titulo, Msg(45));
    EXPECT_EQ(mensajes()[1].linea2, "Fichero INI no definido.\r");
    EXPECT_TRUE(QDir(Destino()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(!App().oBaseDatos || !App().oBaseDatos->Abierta());
    EXPECT_FALSE(DiarioPorDeshacer(junta->base()));
    EXPECT_EQ(TiposDato(junta->base()), QStringList("P"));
    EXPECT_EQ(Integridad(junta->base()), "ok");
    pantalla.reset();
}

TEST_F(CopiaConsulta, SinInstaladorLaCarpetaQuedaSinLaCopiaYLaBaseAbierta) {
    QFile::remove(instalador);
    // A file of an earlier copy that this run does not write stays.
    EscribirFichero(Destino(kInstalador), "instalador anterior");
    Mostrar();
    ElegirCarpeta("Copia");
    Generar();

    ASSERT_EQ(mensajes().size(), 2u);
    const MensajeMostrado& m = mensajes()[1];
    EXPECT_EQ(m.titulo, Msg(125));
    EXPECT_EQ(m.linea1, Msg(568));
    EXPECT_EQ(m.linea2, "(" + Destino() + "). " + Msg(569) + "\r");
    EXPECT_TRUE(m.linea3.startsWith(Msg(184) + ": 53. ")) << m.linea3.toStdString();
    EXPECT_TRUE(m.linea3.contains(instalador)) << m.linea3.toStdString();
    EXPECT_EQ(m.icono, kIconoError);
    EXPECT_FALSE(QFileInfo::exists(Destino("ESCRUTINIO.MDB")));
    EXPECT_EQ(LeerFichero(Destino(kInstalador)), "instalador anterior");
    EXPECT_TRUE(QDir(Destino()).entryList(QDir::Files | QDir::Hidden).filter("ESCRUTINIO").isEmpty());
    EXPECT_TRUE(App().sRutaExportacion.isEmpty());
    EsperarPantallaDevuelta();
}

TEST_F(CopiaConsulta, UnaBaseAbiertaPorOtroProgramaNoSeCopiaYLaBaseVuelve) {
    Mostrar();
    ElegirCarpeta("Copia");
    // Another copy of the program on the same database: the compaction leaves it, the copy refuses.
    auto otra = platform::Database::Open(junta->base(), false, true);
    Generar();
    otra.reset();

    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].linea1, Msg(746));
    // The advice names the other program, not the folder.
    EXPECT_EQ(mensajes()[1].linea2, "(" + App().sRutaRaiz + "). " + Msg(756) + "\r");
    EXPECT_TRUE(mensajes()[1].linea3.startsWith(Msg(184) + ": 3045. ")) << mensajes()[1].linea3.toStdString();
    EXPECT_FALSE(QFileInfo::exists(CopiaInstalador()));
    EXPECT_TRUE(QDir(Destino()).entryList(QDir::Files).isEmpty());
    EsperarPantallaDevuelta();
}

// A copy that fails the engine's whole check in the installer folder (a page of it written over
// as it takes its place there) is removed, and the box says that it was damaged: the working
// database is as it was and a new copy is the way on.
TEST_F(CopiaConsulta, UnaCopiaDanadaSeQuitaYLoDice) {
    Sql("UPDATE JCONTR SET TIPDAT = 'P'");
    App().sTipoDato = "P";
    Mostrar();
    ElegirCarpeta("Copia");
    platform::FijarAntesDeColocar([this](const QString& destino) {
        if (!destino.endsWith("/Instalador/ESCRUTINIO.MDB")) return;
        const QDir carpeta(junta->Ruta("Instalador"));
        for (const QString& n : carpeta.entryList({".ESCRUTINIO.MDB.*"}, QDir::Files | QDir::Hidden))
            if (!n.endsWith("-journal")) DanarTabla(carpeta.filePath(n), "JMESPA");
    });
    Generar();
    platform::FijarAntesDeColocar({});

    ASSERT_EQ(mensajes().size(), 2u) << mensajes().back().linea1.toStdString();
    const MensajeMostrado& m = mensajes()[1];
    EXPECT_EQ(m.linea1, Msg(746));
    EXPECT_EQ(m.linea2, "(" + App().sRutaRaiz + "). " + Msg(758) + "\r");
    EXPECT_TRUE(m.linea3.startsWith(Msg(184) + ": 3049. ")) << m.linea3.toStdString();
    EXPECT_FALSE(QFileInfo::exists(CopiaInstalador()));
    EXPECT_TRUE(QDir(Destino()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(TiposDato(junta->base()), QStringList("P"));
    EXPECT_EQ(Integridad(junta->base()), "ok");
    EsperarPantallaDevuelta();
}

// The working database comes back with the province the staff chose, not the file's first,
// whether the copy is made or fails once the database is closed.
TEST_F(CopiaConsulta, LaBaseVuelveConLaProvinciaElegida) {
    for (const bool bFalla : {false, true}) {
        SCOPED_TRACE(bFalla ? "falla" : "hecha");
        Reiniciar();
        // A second province whose code sorts before the workstation's one.
        Sql("CREATE TEMP TABLE OTRA AS SELECT * FROM JCONTR WHERE CODPRO = 41;"
            "UPDATE OTRA SET CODPRO = 11, NOMPRO = 'Cádiz';"
            "INSERT INTO JCONTR SELECT * FROM OTRA; DROP TABLE OTRA");
        clsBaseDatos& bd = junta->bd();
        bd.CerrarBase();
        ASSERT_EQ(bd.AbrirBase(junta->base(), false, false), 0);
        ASSERT_EQ(bd.NumeroProvincias(), "2");
        ASSERT_EQ(bd.Provincias(1), 11);
        bd.Provincia = bd.Provincias(2);
        bd.NombreProvincia = bd.NombresProvincias(2);

        Mostrar();
        ElegirCarpeta("Copia");
        // Another program holding the file fails the compaction with the database closed.
        std::unique_ptr<platform::Database> otra;
        if (bFalla) otra = platform::Database::Open(junta->base(), false, true);
        Generar();
        otra.reset();

        ASSERT_EQ(mensajes().size(), 2u);
        EXPECT_EQ(mensajes()[1].linea1, Msg(bFalla ? 746 : 570));
        EsperarPantallaDevuelta();
        EXPECT_EQ(bd.Provincia, 41);
        EXPECT_EQ(bd.NombreProvincia, bd.NombresProvincias(2));
    }
}

// --- On CD --------------------------------------------------------------------------------

TEST_F(CopiaConsulta, ElCDLlevaElInstaladorYLaCopiaEnLaRaizDelVolumen) {
    auto real = std::make_shared<CdPrueba>(platform::NewLibburnCd(false));
    platform::SetCd(real);
    const QString disco = "stdio:" + junta->Ruta("disco.iso");
    platform::WriteUserSetting("Velmoran4", "DataCD", "stdio", disco);
    Mostrar();
    ElegirGrabadora(disco);
    Generar();

    ASSERT_EQ(mensajes().size(), 3u);
    EsperarMensaje(mensajes()[1], PideDisco(disco));
    EsperarMensaje(mensajes()[2], {Msg(125), " " + Msg(527), "", "", kSoloAceptar, kIconoExito});
    EXPECT_EQ(real->imagen.volumeId, "CONESCRUTINIO");
    ASSERT_EQ(real->imagen.Files().size(), 2u);
    EXPECT_EQ(real->imagen.Files()[0].nombre, kInstalador);
    EXPECT_EQ(real->imagen.Files()[1].nombre, "ESCRUTINIO.MDB");

    const QString informe = Xorriso({"-indev", disco, "-pvd_info", "-ls", "/"});
    EXPECT_TRUE(informe.contains("Volume Id    : CONESCRUTINIO")) << informe.toStdString();
    for (const auto& [nombre, origen] : {std::pair{kInstalador, instalador}, {"ESCRUTINIO.MDB", CopiaInstalador()}}) {
        const QString extraido = junta->Ruta("extraido-" + nombre);
        Xorriso({"-osirrox", "on", "-indev", disco, "-extract", "/" + nombre, extraido});
        EXPECT_EQ(LeerFichero(extraido), LeerFichero(origen)) << nombre.toStdString();
    }
    EsperarPantallaDevuelta();
}

TEST_F(CopiaConsulta, UnaGrabacionFallidaPideElDiscoOtraVez) {
    struct Caso {
        const char* nombre;
        int resultado;
        bool fallar;  // the layer throws
        int mensaje;
    };
    const Caso casos[] = {
        {"escritura fallida", platform::kCdFalloEscritura, false, 521},
        {"fallo de la capa", platform::kCdCorrecto, true, 525},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reiniciar();
        cd->unidades = {{"/dev/sr7", {true, 1, 16}, {1760}}};
        cd->resultado = c.resultado;
        cd->fallar = c.fallar;
        Mostrar();
        ElegirGrabadora("/dev/sr7");
        // Confirmation, prompt, the result, then Cancelar at the prompt.
        Responder({true, true, true, false});
        Generar();
        ASSERT_EQ(mensajes().size(), 4u);
        EsperarMensaje(mensajes()[1], PideDisco("/dev/sr7"));
        EsperarMensaje(mensajes()[2], {Msg(125), "Error " + Msg(c.mensaje), "", "", kSoloAceptar, kIconoError});
        EsperarMensaje(mensajes()[3], PideDisco("/dev/sr7"));
        EsperarPantallaDevuelta();
    }
}

TEST_F(CopiaConsulta, SinInstaladorElCDAvisaYPideElDiscoHastaCancelar) {
    cd->unidades = {{"/dev/sr0", {true, 1, 16}, {1760}}};
    QFile::remove(instalador);
    Mostrar();
    ElegirGrabadora("/dev/sr0");
    // Confirmation, then the prompt and the warning twice, then Cancelar at the prompt.
    Responder({true, true, true, true, true, false});
    Generar();

    ASSERT_EQ(mensajes().size(), 6u);
    for (size_t i : {1u, 3u, 5u}) EsperarMensaje(mensajes()[i], PideDisco("/dev/sr0"));
    for (size_t i : {2u, 4u})
        EsperarMensaje(mensajes()[i], {Msg(31), Msg(32) + " " + instalador, "", "", kSoloAceptar, kIconoAviso});
    EXPECT_FALSE(cd->llamadas.join(' ').contains("Write("));
    EsperarPantallaDevuelta();
}

TEST_F(CopiaConsulta, GrabaLaPrimeraGrabadoraSeaCualSeaLaElegida) {
    cd->unidades = {{"/dev/sr0", {true, 1, 16}, {1760}}, {"/dev/sr1", {true, 1, 16}, {1760}}};
    Mostrar();
    ElegirGrabadora("/dev/sr1");
    Generar();
    ASSERT_EQ(mensajes().size(), 3u);
    EsperarMensaje(mensajes()[1], PideDisco("/dev/sr0"));
    EXPECT_TRUE(cd->llamadas.contains("Write(/dev/sr0)")) << cd->llamadas.join(' ').toStdString();
    EXPECT_FALSE(cd->llamadas.join(' ').contains("Write(/dev/sr1)"));
    EXPECT_EQ(App().sUnidadGrabadora, "/dev/sr0");
}

TEST_F(CopiaConsulta, SinGrabadorasLoDiceYNoGraba) {
    // A recorder that cannot record is only a drive.
    cd->unidades = {{"/dev/sr0", {true, 0, 0}, {}}};
    volumenes->volumenes << platform::Volume{junta->Ruta("cd"), "/dev/sr0", "", platform::kUnidadOptica};
    QDir().mkpath(junta->Ruta("cd"));
    Mostrar();
    ElegirGrabadora(junta->Ruta("cd"));
    Generar();
    ASSERT_EQ(mensajes().size(), 2u);
    EsperarMensaje(mensajes()[1], {Msg(125), Msg(310), "", "", kSoloAceptar, kIconoError});
    EXPECT_FALSE(cd->llamadas.join(' ').contains("Write("));
    EsperarPantallaDevuelta();
}

// --- The votes from abroad imported for the copy ------------------------------------------

TEST_F(CopiaConsulta, ConLaCasillaYSinImportarSeImportanAntesDeLaCopia) {
    SinElectores(true);
    Mostrar();
    ElegirCarpeta("Copia");
    Generar();

    ASSERT_EQ(mensajes().size(), 2u);
    EsperarMensaje(mensajes()[1], {Msg(125), Msg(570), "", "", kSoloAceptar, kIconoExito});
    EXPECT_EQ(Electores(junta->base()), 2);
    EXPECT_EQ(Electores(Destino("ESCRUTINIO.MDB")), 2);
    EXPECT_TRUE(App().bHayElectores);
    EXPECT_FALSE(pantalla->cmdImportarCERA->isEnabled());
    EXPECT_FALSE(pantalla->lblImportarCERA->isEnabled());
    EsperarPantallaDevuelta();
}

TEST_F(CopiaConsulta, UnaImportacionFallidaPreguntaSiSeguirSinElVotoCERA) {
    for (bool seguir : {false, true}) {
        SCOPED_TRACE(seguir);
        Reiniciar();
        SinElectores(false);  // no database of votes from abroad to import from
        Sql("UPDATE JCONTR SET TIPDAT = 'P'");
        App().sTipoDato = "P";
        Mostrar();
        ElegirCarpeta("Copia");
        // Confirmation, the import's own box, then the question.
        Responder({true, true, seguir});
        Generar();

        ASSERT_EQ(mensajes().size(), seguir ? 4u : 3u);
        EsperarMensaje(mensajes()[1], {Msg(509), Msg(562), Msg(563), "", kSoloAceptar, kIconoError});
        EsperarMensaje(mensajes()[2], {Msg(125), Msg(566), Msg(567), "", kAceptarCancelar, kIconoAviso});
        EXPECT_FALSE(App().bHayElectores);
        if (seguir) {
            EXPECT_EQ(mensajes()[3].linea1, Msg(570));
            EXPECT_FALSE(TieneElectores(Destino("ESCRUTINIO.MDB")));
            EXPECT_EQ(TiposDato(junta->base()), QStringList("D"));
        } else {
            EXPECT_EQ(TiposDato(junta->base()), QStringList("P"));
            EXPECT_FALSE(QFileInfo::exists(CopiaInstalador()));
            EXPECT_TRUE(QDir(Destino()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
        EsperarPantallaDevuelta();
    }
}

// --- The hidden variant: always with the votes from abroad, always on CD ------------------

TEST_F(CopiaConsulta, LaVarianteOcultaImportaYGrabaConSusPasos) {
    SinElectores(true);
    cd->unidades = {{"/dev/sr0", {true, 1, 16}, {1760}}};
    Mostrar();
    ASSERT_TRUE(pantalla->cmdGenerarConsultaCERA->isHidden());
    Responder({true, true, true});
    pantalla->cmdGenerarConsultaCERA->click();

    ASSERT_EQ(mensajes().size(), 3u);
    EsperarMensaje(mensajes()[0], Confirmacion());
    EsperarMensaje(mensajes()[1], PideDisco("/dev/sr0"));
    EsperarMensaje(mensajes()[2], {Msg(125), " " + Msg(527), "", "", kSoloAceptar, kIconoExito});
    EXPECT_EQ(cd->imagen.volumeId, "CONESCRUTINIO");
    EXPECT_EQ(Electores(CopiaInstalador()), 2);
    const QStringList pasos = junta->carga->Lineas({"Porcentaje1: "});
    ASSERT_GE(pasos.size(), 3);
    EXPECT_EQ(pasos.mid(pasos.size() - 3),
              QStringList({"Porcentaje1: 25 %", "Porcentaje1: 75 %", "Porcentaje1: 100 %"}));
    EXPECT_FALSE(junta->carga->abierta);
    EXPECT_TRUE(pantalla->isEnabled());
    EXPECT_TRUE(junta->bd().Abierta());
}

TEST_F(CopiaConsulta, LaVarianteOcultaSinGrabadorasTitulaConElMensaje28) {
    Mostrar();
    pantalla->cmdGenerarConsultaCERA->click();
    ASSERT_EQ(mensajes().size(), 2u);
    EsperarMensaje(mensajes()[1], {Msg(28), Msg(310), "", "", kSoloAceptar, kIconoError});
    // The copy is in the installer folder all the same.
    EXPECT_TRUE(TieneElectores(CopiaInstalador()));
}

// --- The copy starts ----------------------------------------------------------------------

TEST_F(CopiaConsulta, ElInstaladorDejaUnaCopiaQueArrancaEnConsulta) {
    Mostrar();
    ElegirCarpeta("Copia");
    Generar();
    ASSERT_EQ(mensajes().size(), 2u);
    ASSERT_EQ(mensajes()[1].linea1, Msg(570));
    const QString copia = LeerFichero(Destino("ESCRUTINIO.MDB"));
    pantalla.reset();

    // Run from the destination, as the board's staff would, into an empty folder.
    QTemporaryDir instalada;
    const QString raiz = instalada.path() + "/Consulta";
    QProcess sh;
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.setWorkingDirectory(Destino());
    sh.start("sh", {"./" + kInstalador, raiz});
    ASSERT_TRUE(sh.waitForFinished(60000));
    ASSERT_EQ(sh.exitCode(), 0) << sh.readAll().toStdString();
    EXPECT_TRUE(QFileInfo(raiz + "/escrutinio-consulta").isExecutable());
    EXPECT_EQ(LeerFichero(raiz + "/Datos/ESCRUTINIO.MDB"), copia);
    EXPECT_FALSE(QDir(raiz + "/IMG").entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QDir(raiz + "/Img").entryList(QDir::Files).isEmpty());

    // The program laid out starts on the copy: its entry line reaches the copy's trace.
    const QString base = raiz + "/Datos/ESCRUTINIO.MDB";
    const qlonglong trazas = Valor(base, "SELECT Count(*) FROM LOG_SISTEMA").toLongLong();
    QProcess programa;
    programa.setProcessChannelMode(QProcess::ForwardedChannels);
    programa.start(raiz + "/escrutinio-consulta", {});
    ASSERT_TRUE(programa.waitForStarted(10000));
    QDeadlineTimer limite(60000);
    while (Valor(base, "SELECT Count(*) FROM LOG_SISTEMA").toLongLong() == trazas && !limite.hasExpired() &&
           programa.state() == QProcess::Running)
        programa.waitForFinished(100);
    EXPECT_GT(Valor(base, "SELECT Count(*) FROM LOG_SISTEMA").toLongLong(), trazas);
    EXPECT_EQ(programa.state(), QProcess::Running) << "exit " << programa.exitCode();
    programa.kill();
    programa.waitForFinished(10000);

    // The same start in this process shows the board's results screen, read-only.
    junta->bd().CerrarBase();
    {
        EntornoPrueba arranque;
        modPrincipal::FijarCarpetaAplicacion(raiz);
        modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
        Pantallas::Limpiar();
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        modPrincipal::Main(true);
        frmEscAutonomicas* resultados = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmEscAutonomicas*>(w); f && f->isVisible()) resultados = f;
        ASSERT_NE(resultados, nullptr);
        EXPECT_TRUE(arranque.dialogo().mensajes.empty());
        EXPECT_EQ(App().sRutaRaiz, raiz + "/");
        EXPECT_TRUE(App().bHayElectores);
        EXPECT_EQ(resultados->lblNombreJunta->text(), "Sevilla");
        EXPECT_TRUE(resultados->pctEstado->isHidden());
        EXPECT_FALSE(resultados->cmdModificar->isVisible());
        const QString artefactos = QDir::cleanPath(CarpetaAplicacionConstruida() + "../artefactos");
        QDir().mkpath(artefactos);
        resultados->grab().save(artefactos + "/copia-consulta-arranque.png");
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pantallas::Limpiar();
        modPrincipal::FijarCarpetaAplicacion({});
        modPrincipal::FijarTamanoPantalla(std::nullopt);
    }
}

// --- Killed at any moment -----------------------------------------------------------------

constexpr const char* kVariableHijo = "ESCRUTINIO_PRUEBA_COPIA_CONSULTA_HIJO";

// In a child: the board of `raiz` opened as the program opens it, and its copy to the folder
// "Copia" of the root's disc, by a click on the administration screen.
void CopiarEnElHijo(const QString& raiz) {
    EstadoAplicacion& a = App();
    a.sRutaRaiz = raiz;
    a.sRutaDatos = raiz + "Datos/";
    a.sFicheroIni = raiz + "Quelmar.Ini";
    a.sFicheroBaseDatos = a.sRutaDatos + "ESCRUTINIO.MDB";
    a.sRutaImagenes = CarpetaAplicacionConstruida() + "Img/";
    a.nTipEleSel = 5;
    a.oBaseDatos = std::make_shared<clsBaseDatos>();
    ASSERT_EQ(a.oBaseDatos->AbrirBase(a.sFicheroBaseDatos, false, false), 0);
    a.sTipoDato = a.oBaseDatos->TipoDato();
    a.bHayElectores = a.oBaseDatos->ExisteTabla("ELECTORES");
    modPrincipal::AplicarAspectoComunidad();
    auto volumenes = std::make_shared<VolumenesPrueba>();
    volumenes->volumenes = {{raiz + "disco", "/dev/vda", "", 3}};
    platform::SetVolumes(volumenes);
    platform::SetCd(std::make_shared<CdPrueba>());
    {
        frmAdministracion pantalla;
        pantalla.show();
        ElegirCarpeta("Copia");
        QTest::mouseClick(pantalla.cmdGenerarConsulta, Qt::LeftButton);
    }
    platform::SetVolumes(nullptr);
    platform::SetCd(nullptr);
}

// The child: the copy of the board in the scratch folder named by the environment to its
// folder "Copia", then the end.
TEST(CopiaConsultaInterrumpida, Hijo) {
    const QString raiz = qEnvironmentVariable(kVariableHijo);
    if (raiz.isEmpty()) GTEST_SKIP() << "only as the child of CopiaConsultaInterrumpida.MatadaEnCualquierMomento";
    EntornoPrueba entorno;
    CopiarEnElHijo(raiz);
}

TEST(CopiaConsultaInterrumpida, MatadaEnCualquierMomento) {
    QTemporaryDir trabajo;
    const QString molde = trabajo.path() + "/molde/";
    QByteArray previa;
    {
        auto sevilla = JuntaPrueba::Sevilla();
        QDir().mkpath(molde + "Datos");
        QDir().mkpath(molde + "Instalador");
        QDir().mkpath(molde + "disco/Copia");
        ASSERT_TRUE(QFile::copy(sevilla->base(), molde + "Datos/ESCRUTINIO.MDB"));
        ASSERT_TRUE(QFile::copy(App().sFicheroIni, molde + "Quelmar.Ini"));
        ASSERT_TRUE(QFile::copy(CarpetaAplicacionConstruida() + "Instalador/" + kInstalador,
                                molde + "Instalador/" + kInstalador));
        // An earlier copy in the destination: the board with other data kind.
        ASSERT_TRUE(QFile::copy(sevilla->base(), molde + "disco/Copia/ESCRUTINIO.MDB"));
        platform::Database::Open(molde + "disco/Copia/ESCRUTINIO.MDB", false, false)
            ->Execute("UPDATE JCONTR SET TIPDAT = 'X'");
        previa = LeerFichero(molde + "disco/Copia/ESCRUTINIO.MDB");
    }
    auto copiar = [&](const QString& raiz) {
        QDir(raiz).removeRecursively();
        QProcess cp;
        cp.start("cp", {"-a", molde, raiz});
        cp.waitForFinished();
    };

    // One whole run gives the span to kill within.
    const QString raiz = trabajo.path() + "/raiz/";
    copiar(raiz);
    QElapsedTimer reloj;
    reloj.start();
    {
        HijoDePrueba hijo("CopiaConsultaInterrumpida.Hijo", kVariableHijo);
        hijo.Lanzar(raiz);
        ASSERT_TRUE(hijo.EsperarFin(120000));
        ASSERT_EQ(hijo.CodigoSalida(), 0);
    }
    const qint64 duracion = reloj.elapsed();
    const QByteArray nueva = LeerFichero(raiz + "disco/Copia/ESCRUTINIO.MDB");
    ASSERT_NE(nueva, previa);
    EXPECT_EQ(TiposDato(raiz + "disco/Copia/ESCRUTINIO.MDB"), QStringList("D"));

    std::mt19937 azar(42);
    std::uniform_int_distribution<qint64> momento(0, duracion);
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
        SCOPED_TRACE(vuelta);
        copiar(raiz);
        HijoDePrueba hijo("CopiaConsultaInterrumpida.Hijo", kVariableHijo);
        hijo.Lanzar(raiz);
        ASSERT_TRUE(hijo.proceso().waitForStarted());
        hijo.MatarTras(static_cast<unsigned long>(momento(azar)));

        const QString destino = raiz + "disco/Copia/ESCRUTINIO.MDB";
        if (QFileInfo::exists(destino)) {
            const QByteArray hallada = LeerFichero(destino);
            if (hallada != previa) {
                // New: the whole copy of the installer folder, sound.
                EXPECT_EQ(hallada, LeerFichero(raiz + "Instalador/ESCRUTINIO.MDB"));
                EXPECT_EQ(Integridad(destino), "ok");
            }
        }
        EXPECT_EQ(Integridad(raiz + "Datos/ESCRUTINIO.MDB"), "ok");
    }
}

// --- An earlier copy's journal ------------------------------------------------------------

constexpr const char* kVariableDiario = "ESCRUTINIO_PRUEBA_COPIA_DIARIO";
// Set: the child dies at its first write into the installer folder's copy, its journal hot.
constexpr const char* kVariableMatar = "ESCRUTINIO_PRUEBA_COPIA_DIARIO_MATAR";
// A journal the child puts beside the installer folder's copy just before a new one takes its name.
constexpr const char* kVariablePlantar = "ESCRUTINIO_PRUEBA_COPIA_DIARIO_PLANTAR";

// The engine's file layer with the writes into the copy ending the process, as a kill there would.
sqlite3_vfs* vfsReal = nullptr;
sqlite3_vfs vfsMatar;
sqlite3_io_methods metodosMatar;

int EscribirYMorir(sqlite3_file*, const void*, int, sqlite3_int64) {
    ::raise(SIGKILL);
    return SQLITE_IOERR;
}

int AbrirParaMatar(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida) {
    const int rc = vfsReal->xOpen(vfsReal, nombre, f, flags, salida);
    if (rc == SQLITE_OK && f->pMethods && (flags & SQLITE_OPEN_MAIN_DB) && nombre &&
        QByteArray(nombre).endsWith("/Instalador/ESCRUTINIO.MDB")) {
        metodosMatar = *f->pMethods;
        metodosMatar.xWrite = EscribirYMorir;
        f->pMethods = &metodosMatar;
    }
    return rc;
}

void MatarAlEscribirEnLaCopia() {
    vfsReal = sqlite3_vfs_find(nullptr);
    vfsMatar = *vfsReal;
    vfsMatar.zName = "matar_copia";
    vfsMatar.xOpen = AbrirParaMatar;
    sqlite3_vfs_register(&vfsMatar, 1);
}

// The child: the copy of the board of the root named by the environment to its folder
// "Copia"; the last message's number and third line go into "resultado.txt" of the root.
TEST(CopiaConsultaDiario, Hijo) {
    const QString raiz = qEnvironmentVariable(kVariableDiario);
    if (raiz.isEmpty()) GTEST_SKIP() << "only as the child of CopiaConsultaDiario.UnDiarioAnteriorNoLlegaALaCopia";
    if (qEnvironmentVariableIsSet(kVariableMatar)) MatarAlEscribirEnLaCopia();
    EntornoPrueba entorno;
    const QString plantar = qEnvironmentVariable(kVariablePlantar);
    if (!plantar.isEmpty())
        platform::FijarAntesDeColocar([plantar](const QString& destino) {
            if (destino.endsWith("/Instalador/ESCRUTINIO.MDB")) QFile::copy(plantar, destino + "-journal");
        });
    CopiarEnElHijo(raiz);
    platform::FijarAntesDeColocar({});
    ASSERT_FALSE(entorno.dialogo().mensajes.empty());
    const MensajeMostrado& m = entorno.dialogo().mensajes.back();
    int numero = 0;
    for (int n : {568, 570, 746})
        if (m.linea1 == Msg(n)) numero = n;
    EscribirFichero(raiz + "resultado.txt", (QString::number(numero) + "\n" + m.linea3).toUtf8());
}

// A copy killed while it changes the installer folder's copy leaves that file's journal hot.
// The next copy, made after the board went on working, never gets that journal rolled into
// it: what it hands out passes the engine's whole check. A journal that reaches the copy all
// the same fails the copy with its cause, before the data become definitive.
TEST(CopiaConsultaDiario, UnDiarioAnteriorNoLlegaALaCopia) {
    QTemporaryDir trabajo;
    const QString raiz = trabajo.path() + "/raiz/";
    {
        auto sevilla = JuntaPrueba::Sevilla();
        for (const char* c : {"Datos", "Instalador", "disco/Copia"}) QDir().mkpath(raiz + c);
        ASSERT_TRUE(QFile::copy(sevilla->base(), raiz + "Datos/ESCRUTINIO.MDB"));
        ASSERT_TRUE(QFile::copy(App().sFicheroIni, raiz + "Quelmar.Ini"));
        ASSERT_TRUE(QFile::copy(CarpetaAplicacionConstruida() + "Instalador/" + kInstalador,
                                raiz + "Instalador/" + kInstalador));
    }
    const QString trabajoBase = raiz + "Datos/ESCRUTINIO.MDB", copia = raiz + "Instalador/ESCRUTINIO.MDB",
                  destino = raiz + "disco/Copia/ESCRUTINIO.MDB";
    auto provisional = [&] {
        platform::Database::Open(trabajoBase, false, false)->Execute("UPDATE JCONTR SET TIPDAT = 'P'");
    };
    // The child run to its end on the root, with `variable` set to `valor` when given; how it ended.
    auto ejecutar = [&](const char* variable, const QString& valor) {
        HijoDePrueba hijo("CopiaConsultaDiario.Hijo", kVariableDiario);
        if (variable) hijo.PonerVariable(variable, valor);
        hijo.Lanzar(raiz);
        EXPECT_TRUE(hijo.EsperarFin(180000));
        return std::make_pair(hijo.proceso().exitStatus(), hijo.CodigoSalida());
    };
    provisional();

    // Killed with the copy's journal hot.
    const auto matado = ejecutar(kVariableMatar, "1");
    ASSERT_EQ(matado.first, QProcess::CrashExit);
    ASSERT_TRUE(DiarioPorDeshacer(copia));
    const QString diario = trabajo.path() + "/diario-caliente";
    ASSERT_TRUE(QFile::copy(copia + "-journal", diario));
    EXPECT_FALSE(QFileInfo::exists(destino));

    // The board works on: the next copy differs from the killed one.
    {
        auto db = platform::Database::Open(trabajoBase, false, false);
        db->BeginTrans();
        for (int i = 0; i < 20000; ++i)
            db->Execute(
                "INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES ('puesto', '15/12/2026', "
                "'10:00', ?)",
                {QStringLiteral("Traza de trabajo %1").arg(i)});
        db->CommitTrans();
    }
    const auto segunda = ejecutar(nullptr, {});
    ASSERT_EQ(segunda, std::make_pair(QProcess::NormalExit, 0));
    EXPECT_EQ(QString::fromUtf8(LeerFichero(raiz + "resultado.txt")).section('\n', 0, 0), "570");
    ASSERT_TRUE(QFileInfo::exists(destino));
    EXPECT_EQ(Integridad(destino), "ok");
    EXPECT_EQ(TiposDato(destino), QStringList("D"));
    EXPECT_EQ(TiposDato(trabajoBase), QStringList("D"));
    EXPECT_EQ(Valor(destino, "SELECT Count(*) FROM LOG_SISTEMA WHERE TRAZA LIKE 'Traza de trabajo %'").toInt(), 20000);

    // That journal beside the copy all the same, just as the new file takes its name.
    provisional();
    QFile::remove(destino);
    const auto plantada = ejecutar(kVariablePlantar, diario);
    ASSERT_EQ(plantada, std::make_pair(QProcess::NormalExit, 0));
    const QStringList resultado = QString::fromUtf8(LeerFichero(raiz + "resultado.txt")).split('\n');
    ASSERT_EQ(resultado.size(), 2);
    EXPECT_EQ(resultado[0], "746");
    EXPECT_TRUE(resultado[1].contains(copia)) << resultado[1].toStdString();
    EXPECT_FALSE(QFileInfo::exists(destino));
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_EQ(TiposDato(trabajoBase), QStringList("P"));
    EXPECT_EQ(Integridad(trabajoBase), "ok");
}

}  // namespace
