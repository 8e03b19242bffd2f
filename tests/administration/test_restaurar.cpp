// The two restores of the administration screen, clicked: from a folder or a CD chosen in
// the folder chooser, and from the board's folder on a real FTP server on loopback.
#include "JuntaPrueba.h"
#include "SelectorPrueba.h"

#include "administration/CopiaSeguridad.h"
#include "administration/FicherosResultado.h"
#include "administration/Restauracion.h"
#include "administration/frmAdministracion.h"
#include "export/ListaCarpetas.h"
#include "export/frmSelectFolderCopy.h"
#include "platform/Cd.h"
#include "platform/ConjuntoFicheros.h"
#include "platform/Ficheros.h"
#include "platform/UserSettings.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "support/CdPrueba.h"
#include "support/DiscoPequeno.h"
#include "support/MarcadoPrueba.h"
#include "support/ServidorFtp.h"
#include "support/ServidorVsftpd.h"
#include "transmission/FPVTransmissionStatus.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

using Pantallas::Pantalla;

const QStringList kStems = {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO",
                            "JMESPA", "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA"};

QStringList Ficheros(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files, QDir::Name); }

// The state of the screen's operations: the restore rows and the tabs.
struct EstadoPantalla {
    bool restaurar, pestanas;
    bool operator==(const EstadoPantalla&) const = default;
};
std::ostream& operator<<(std::ostream& os, const EstadoPantalla& e) {
    return os << "{restaurar " << e.restaurar << ", pestanas " << e.pestanas << "}";
}

EstadoPantalla Estado(const frmAdministracion& f) {
    EstadoPantalla e{f.cmdRecuperar->isEnabled(), f.pctOpciones->Pestana(Pantalla::Informes)->isEnabled()};
    // The four restore controls and the four tabs go together.
    for (QWidget* w : {static_cast<QWidget*>(f.lblRecuperar), static_cast<QWidget*>(f.cmdRecuperarDesdeHost),
                       static_cast<QWidget*>(f.lblRecuperarDesdeHost)})
        EXPECT_EQ(w->isEnabled(), e.restaurar) << w->objectName().toStdString();
    for (Pantalla p : {Pantalla::EscAutonomicas, Pantalla::ConAutonomicas, Pantalla::Actas})
        EXPECT_EQ(f.pctOpciones->Pestana(p)->isEnabled(), e.pestanas);
    return e;
}

class Restaurar : public ::testing::Test {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<FPVTransmissionStatus*>(w)) v->close();
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::SetCd(nullptr);
        platform::SetVolumes(nullptr);
        platform::SetUserSettingsFolder({});
    }
    // The Sevilla demo board, or an empty database of its region and province.
    void Junta(bool sevilla) {
        SetSevilla();  // before the board: it makes a board of its own
        junta = sevilla ? JuntaPrueba::Sevilla() : std::make_unique<JuntaPrueba>(1, 41);
        junta->Abrir();
        platform::SetUserSettingsFolder(junta->Ruta("ajustes"));
        volumenes = std::make_shared<VolumenesPrueba>();
        volumenes->volumenes = {{junta->Ruta("disco"), "/dev/vda", "", 3}};
        QDir().mkpath(junta->Ruta("disco"));
        App().sRutaRaiz = junta->Ruta("disco/");
        platform::SetVolumes(volumenes);
        cd = std::make_shared<CdPrueba>();
        platform::SetCd(cd);
    }
    void Mostrar() {
        pantalla = std::make_unique<frmAdministracion>();
        pantalla->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
    }
    // The Sevilla demo's set, written from its database into a folder outside the board's.
    static QString SetSevilla() {
        static QTemporaryDir dir;
        static bool hecho = false;
        const QString carpeta = dir.path() + "/";
        if (!hecho) {
            auto sevilla = JuntaPrueba::Sevilla();
            sevilla->Abrir();
            App().sRutaFicheros = carpeta;
            modFicherosDat::GenerarFicheros(nullptr);
            hecho = true;
        }
        return carpeta;
    }
    // The set copied into a folder of the chooser's disk.
    QString CopiarSet(const QString& nombre) {
        const QString destino = junta->Ruta("disco/" + nombre + "/");
        QDir().mkpath(destino);
        for (const QString& f : Ficheros(SetSevilla())) QFile::copy(SetSevilla() + f, destino + f);
        return destino;
    }
    // A copy into `carpeta` cut just before it renames JMUNPA.DAT: the set it was copying (the
    // demo's with other votes, 7 the largest) is returned.
    QString CortarCopia(const QString& carpeta) {
        const QString otro = junta->Ruta("otro/");
        QDir().mkpath(otro);
        for (const QString& f : Ficheros(SetSevilla())) QFile::copy(SetSevilla() + f, otro + f);
        Parchear(otro, "JMESPA", "VOTPAR", "00007");
        Parchear(otro, "JMUNPA", "VOTPAR", "00007");
        int renombres = 0;
        platform::FijarAntesDeColocar([&](const QString&) {
            if (++renombres == 10) throw std::runtime_error("cut");  // the marker, then nine files
        });
        modFicherosDat::RellenarListaFicheros();
        EXPECT_THROW(modCopiaSeguridad::CopiarConjunto(otro, carpeta, nullptr), std::runtime_error);
        platform::FijarAntesDeColocar({});
        return otro;
    }
    void Responder(std::initializer_list<bool> r) { junta->dialogo().respuestas = r; }
    // The confirmation, then the same question asked twice (retry or give up).
    void ComprobarDosPreguntas(int mensaje) {
        ASSERT_EQ(mensajes().size(), 3u);
        for (size_t i = 1; i < 3; ++i) {
            const MensajeMostrado& m = mensajes()[i];
            EXPECT_EQ(m.titulo, Msg(1));
            EXPECT_EQ(m.linea1, Msg(mensaje));
            EXPECT_EQ(m.linea2, "");
            EXPECT_EQ(m.linea3, Msg(480));
            EXPECT_EQ(m.botones, modFunciones::kAceptarCancelar);
        }
    }
    const std::vector<MensajeMostrado>& mensajes() { return junta->mensajes(); }

    std::unique_ptr<JuntaPrueba> junta;
    std::unique_ptr<frmAdministracion> pantalla;
    std::shared_ptr<VolumenesPrueba> volumenes;
    std::shared_ptr<CdPrueba> cd;
};

// --- From a folder or a CD ---------------------------------------------------------------

TEST_F(Restaurar, LaConfirmacionNombraLaJuntaSoloCuandoLaHay) {
    for (bool sevilla : {false, true}) {
        SCOPED_TRACE(sevilla);
        Junta(sevilla);
        if (!sevilla) junta->bd().Provincia = 0;  // before the board's identification
        Mostrar();
        const QString antes = Volcado(junta->base());
        Responder({false});
        QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);
        ASSERT_EQ(mensajes().size(), 1u);
        const MensajeMostrado& m = mensajes()[0];
        EXPECT_EQ(m.titulo, Msg(1));
        EXPECT_EQ(m.linea1, sevilla ? Msg(5) : "");
        EXPECT_EQ(m.linea2, sevilla ? Msg(209) : "");
        EXPECT_EQ(m.linea3, Msg(7));
        EXPECT_EQ(m.botones, modFunciones::kAceptarCancelar);
        EXPECT_EQ(m.icono, modFunciones::kIconoPregunta);
        EXPECT_EQ(Volcado(junta->base()), antes);
        EXPECT_TRUE(pantalla->cmdRecuperar->hasFocus());
        pantalla.reset();
        junta.reset();
    }
}

TEST_F(Restaurar, DesdeUnaCarpetaCargaElConjuntoYAbreLasOpciones) {
    Junta(false);
    Mostrar();
    EXPECT_EQ(Estado(*pantalla), (EstadoPantalla{true, false}));
    const QString carpeta = CopiarSet("Copia Sevilla");
    AlAbrirSelector([&](frmSelectFolderCopy& d) {
        EXPECT_TRUE(d.CDsManejanCarpetas());
        PulsarCarpeta(d.dirFoldersInDrive, "Copia Sevilla");
        QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 1u);  // the confirmation only
    EXPECT_EQ(App().sRutaFicheros, carpeta);
    EXPECT_EQ(Filas(junta->base(), "JMESPA").size(), Registros(carpeta, "JMESPA").size());
    EXPECT_TRUE(pantalla->bDatosCargados);
    EXPECT_EQ(Estado(*pantalla), (EstadoPantalla{true, true}));
    EXPECT_EQ(pantalla->lblNombreJunta->text(), "Junta Electoral de Sevilla");
    EXPECT_TRUE(pantalla->isEnabled());
    // The chosen folder and the data folder are left as they were.
    EXPECT_EQ(Ficheros(carpeta).size(), 11);
    EXPECT_EQ(LeerFichero(carpeta + "JCONTR.DAT"), LeerFichero(SetSevilla() + "JCONTR.DAT"));
    EXPECT_TRUE(Ficheros(App().sRutaDatos).filter(".DAT", Qt::CaseInsensitive).isEmpty());
    EXPECT_FALSE(QDir(App().sRutaBackup).exists());
}

TEST_F(Restaurar, UnaCarpetaIncompletaPreguntaHastaQueEsteEntera) {
    for (bool aceptar : {true, false}) {
        SCOPED_TRACE(aceptar);
        Junta(false);
        Mostrar();
        const QString antes = Volcado(junta->base());
        const QString carpeta = CopiarSet("Incompleta");
        QFile::remove(carpeta + "JTOTPA.DAT");
        int preguntas = 0;
        junta->dialogoConAccion().alMostrar = [&](const MensajeMostrado& m) {
            if (m.linea1 != Msg(479)) return;
            // The first time the file is still missing; it is copied in before the second.
            if (++preguntas == 2) QFile::copy(SetSevilla() + "JTOTPA.DAT", carpeta + "JTOTPA.DAT");
        };
        Responder({true, true, aceptar});
        ElegirCarpeta("Incompleta");
        QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);

        ComprobarDosPreguntas(479);
        if (HasFatalFailure()) return;
        if (aceptar) {
            EXPECT_EQ(Filas(junta->base(), "JTOTPA").size(), Registros(carpeta, "JTOTPA").size());
            EXPECT_TRUE(pantalla->bDatosCargados);
        } else {
            EXPECT_EQ(Volcado(junta->base()), antes);
            EXPECT_FALSE(pantalla->bDatosCargados);
            EXPECT_EQ(Estado(*pantalla), (EstadoPantalla{true, false}));
        }
        pantalla.reset();
        junta.reset();
    }
}

// A folder a copy left halfway (cut here just before it renames JMUNPA.DAT): the demo's set
// with JMESPA.DAT of a set whose votes differ. It is refused as incomplete until a whole set is
// put in, and then loads.
TEST_F(Restaurar, UnConjuntoAMedioSustituirSeRechazaHastaQueEsteEntero) {
    for (bool aceptar : {true, false}) {
        SCOPED_TRACE(aceptar);
        Junta(false);
        Mostrar();
        const QString antes = Volcado(junta->base());
        const QString carpeta = CopiarSet("Mezcla");
        CortarCopia(carpeta);

        int preguntas = 0;
        junta->dialogoConAccion().alMostrar = [&](const MensajeMostrado& m) {
            if (m.linea1 != Msg(742)) return;
            // A whole set copied in by hand before the second check.
            if (++preguntas == 2)
                for (const QString& f : Ficheros(SetSevilla())) {
                    QFile::remove(carpeta + f);
                    QFile::copy(SetSevilla() + f, carpeta + f);
                }
        };
        Responder({true, true, aceptar});
        ElegirCarpeta("Mezcla");
        QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);

        ComprobarDosPreguntas(742);
        if (HasFatalFailure()) return;
        if (aceptar) {
            EXPECT_EQ(Filas(junta->base(), "JMESPA").size(), Registros(carpeta, "JMESPA").size());
            EXPECT_NE(Valor(junta->base(), "SELECT MAX(VOTPAR) FROM JMESPA").toInt(), 7);
            EXPECT_TRUE(pantalla->bDatosCargados);
        } else {
            EXPECT_EQ(Volcado(junta->base()), antes);
            EXPECT_FALSE(pantalla->bDatosCargados);
        }
        pantalla.reset();
        junta.reset();
    }
}

// A whole set put in by hand beside the marker of a cut copy (here the cut copy's own new set
// with JCONTR.DAT changed) loads, and the marker goes with the load; a folder that cannot be
// written keeps it without a word.
TEST_F(Restaurar, UnConjuntoEnteroJuntoALaMarcaDeUnaCopiaCortadaCargaYLaMarcaSeVa) {
    for (const bool soloLectura : {false, true}) {
        SCOPED_TRACE(soloLectura ? "solo lectura" : "escribible");
        Junta(false);
        std::unique_ptr<DiscoPequeno> disco;
        if (soloLectura) {
            disco = std::make_unique<DiscoPequeno>(8192, junta->Ruta("disco/Entero"));
            if (!disco->Montado())
                GTEST_SKIP() << "the read-only case needs a small file system: " << disco->Motivo().toStdString();
        }
        Mostrar();
        const QString carpeta = CopiarSet("Entero");
        const QString otro = CortarCopia(carpeta);
        ASSERT_TRUE(platform::ConjuntoIncompleto(carpeta));
        // The cut copy's new set by hand, its data kind changed since.
        for (const QString& f : Ficheros(otro)) {
            QFile::remove(carpeta + f);
            QFile::copy(otro + f, carpeta + f);
        }
        Parchear(carpeta, "JCONTR", "TIPDAT", "P");
        if (soloLectura) {
            const int r =
                ::mount(nullptr, QFile::encodeName(carpeta).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
            ASSERT_EQ(r, 0) << std::strerror(errno);
        }
        Responder({true, false});  // a refusal is not asked again
        ElegirCarpeta("Entero");
        QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);

        ASSERT_EQ(mensajes().size(), 1u) << mensajes().back().linea1.toStdString();  // the confirmation only
        EXPECT_EQ(Valor(junta->base(), "SELECT MAX(VOTPAR) FROM JMESPA").toInt(), 7);
        EXPECT_EQ(Valor(junta->base(), "SELECT MAX(TIPDAT) FROM JCONTR").toString(), "P");
        EXPECT_TRUE(pantalla->bDatosCargados);
        EXPECT_EQ(QFile::exists(carpeta + platform::kMarcaConjunto), soloLectura);
        pantalla.reset();
        disco.reset();
        junta.reset();
    }
}

// A marker that cannot be read refuses the folder, whole set or not, and says that it is the
// marker and what makes the folder whole again.
TEST_F(Restaurar, UnaMarcaIlegibleRechazaLaCarpetaYLoDice) {
    Junta(false);
    Mostrar();
    const QString antes = Volcado(junta->base());
    const QString carpeta = CopiarSet("Marca");
    EscribirFichero(carpeta + platform::kMarcaConjunto, "conjunto 9\n");
    Responder({true, false});
    ElegirCarpeta("Marca");
    QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 2u);
    const MensajeMostrado& m = mensajes()[1];
    EXPECT_EQ(m.titulo, Msg(1));
    EXPECT_EQ(m.linea1, Msg(745));
    EXPECT_NE(Msg(745), Msg(742));
    EXPECT_TRUE(Msg(745).contains(platform::kMarcaConjunto)) << Msg(745).toStdString();
    EXPECT_EQ(m.linea3, Msg(480));
    EXPECT_EQ(Volcado(junta->base()), antes);
    EXPECT_FALSE(pantalla->bDatosCargados);
}

TEST_F(Restaurar, UnaCarpetaDelCDQueYaNoEstaNombraLaGrabadora) {
    Junta(true);
    const QString grabadora = "stdio:" + junta->Ruta("grabadora.iso");
    cd->unidades = {{grabadora, {true, 1, 16}, {1760}}};
    volumenes->volumenes << platform::Volume{junta->Ruta("cd"), platform::CdDevicePath(grabadora), "ESCRUTINIO", 5};
    QDir().mkpath(junta->Ruta("cd/Copia"));
    Mostrar();
    const QString antes = Volcado(junta->base());
    AlAbrirSelector([&](frmSelectFolderCopy& d) {
        d.drvDrive->setCurrentIndex(IndiceUnidad(d, grabadora));
        PulsarCarpeta(d.dirFoldersInDrive, "Copia");
        // The disc is taken out before the choice is accepted.
        QDir(junta->Ruta("cd/Copia")).removeRecursively();
        QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 2u);
    const MensajeMostrado& m = mensajes()[1];
    EXPECT_EQ(m.titulo, Msg(1));
    EXPECT_EQ(m.linea1, Msg(309) + " " + grabadora);
    EXPECT_EQ(m.botones, modFunciones::kSoloAceptar);
    EXPECT_EQ(m.icono, modFunciones::kIconoError);
    EXPECT_EQ(Volcado(junta->base()), antes);
    EXPECT_EQ(Estado(*pantalla), (EstadoPantalla{true, true}));
}

// A damaged or foreign folder is refused with its message before the board is touched: the
// program goes on, with the board's database open and the screen as it was.
TEST_F(Restaurar, UnaCarpetaEstropeadaSeRechazaYElProgramaSigue) {
    struct Caso {
        const char* nombre;
        std::function<void(const QString& carpeta)> estropear;
        int linea1;  // messages of the catalogue, loaded with the board
        int linea2;  // 0: the text below
        const char* texto2;
    };
    const Caso casos[] = {
        {"un registro desplazado",
         [](const QString& c) {
             QByteArray d = LeerFichero(c + "JMESPA.DAT");
             d.insert(40, ' ');
             d.remove(d.lastIndexOf("\r\n\r\n") - 1, 1);
             EscribirFichero(c + "JMESPA.DAT", d);
         },
         558, 0, "JMESPA.DAT, registro 2."},
        {"la junta de otra provincia", [](const QString& c) { Parchear(c, "JCONTR", "CODPRO", "29"); }, 609, 610, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Junta(true);
        Mostrar();
        const QString antes = Volcado(junta->base());
        c.estropear(CopiarSet("Dañada"));
        ElegirCarpeta("Dañada");
        junta->dialogoConAccion().alMostrar = [&](const MensajeMostrado& m) {
            if (m.linea1 == Msg(c.linea1))
                GuardarMensaje(m, QStringLiteral("restaurar-carpeta-rechazada-%1.png").arg(&c - casos));
        };
        bool terminado = false;
        try {
            QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);
        } catch (const ProgramaTerminado&) {
            terminado = true;
        }

        EXPECT_FALSE(terminado);
        ASSERT_EQ(mensajes().size(), 2u);
        EXPECT_EQ(mensajes()[1].linea1, Msg(c.linea1));
        EXPECT_EQ(mensajes()[1].linea2, c.linea2 ? Msg(c.linea2) : QString(c.texto2));
        EXPECT_EQ(mensajes()[1].icono, modFunciones::kIconoError);
        EXPECT_EQ(Volcado(junta->base()), antes);
        ASSERT_TRUE(App().oBaseDatos && junta->bd().Abierta());
        EXPECT_FALSE(junta->bd().TransaccionAbierta());
        EXPECT_EQ(junta->bd().Provincia, 41);
        EXPECT_TRUE(pantalla->isEnabled());
        EXPECT_TRUE(pantalla->bDatosCargados);
        EXPECT_EQ(Estado(*pantalla), (EstadoPantalla{true, true}));
        EXPECT_EQ(pantalla->lblNombreJunta->text(), "Junta Electoral de Sevilla");
        const QString artefactos = QCoreApplication::applicationDirPath() + "/../artefactos/";
        QDir().mkpath(artefactos);
        pantalla->grab().save(artefactos +
                              QStringLiteral("frmAdministracion_carpeta_rechazada-%1.png").arg(&c - casos));
        pantalla.reset();
        junta.reset();
    }
}

// What the staff typed for the board records survives a restore of the same board (province and
// zone) on the rows the new set also has; a set of another board empties it.
TEST_F(Restaurar, LoTecleadoParaLasActasSigueConLaMismaJunta) {
    for (bool misma : {true, false}) {
        SCOPED_TRACE(misma);
        Junta(true);
        clsBaseDatos& bd = junta->bd();
        // The records of the province row and of a constituency no set of this board has.
        ASSERT_TRUE(bd.GrabarDatosDelActa(5, 0, 0, 0, "Sevilla, sede de la Junta", "10:30", "21", "", "", "14:05", "23",
                                          "", "", "", "", "", "", ""));
        ASSERT_TRUE(
            bd.GrabarDatosDelActa(5, 9, 0, 0, "Ninguna", "09:00", "1", "", "", "", "", "", "", "", "", "", "", ""));
        ASSERT_TRUE(bd.GrabarMiembrosDelActa(5, 0, 0, 0, {1, 2, 2}, {1, 1, 2},
                                             {"Presidenta Núñez", "Vocal Ibáñez", "Vocal Ortega"}));
        const QStringList miembros = Filas(junta->base(), "JMIEMBROSACTA");
        ASSERT_EQ(miembros.size(), 3);
        Mostrar();
        const QString carpeta = CopiarSet("Copia");
        if (!misma) Parchear(carpeta, "JCONTR", "CODZON", "03");
        ElegirCarpeta("Copia");
        QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);

        ASSERT_EQ(mensajes().size(), 1u) << mensajes().back().linea1.toStdString();
        EXPECT_EQ(Valor(junta->base(), "SELECT CODZON FROM JCONTR LIMIT 1").toInt(), misma ? 0 : 3);
        const QString tecleado =
            "SELECT Provincia || '|' || Hora || '|' || Dia || '|' || Hora2 || '|' || Dia2 "
            "FROM JACTA WHERE TIPELE = 5 AND DISELE = ? AND CODMUN = 0 AND TIPACTA = 0";
        EXPECT_EQ(Valor(junta->base(), tecleado, {0}).toString(),
                  misma ? "Sevilla, sede de la Junta|10:30|21|14:05|23" : "");
        // A key the new set does not have is not brought back.
        EXPECT_EQ(Valor(junta->base(), "SELECT Count(*) FROM JACTA WHERE DISELE = 9").toInt(), 0);
        EXPECT_EQ(Valor(junta->base(), "SELECT Count(*) FROM JACTA WHERE Provincia IS NOT NULL").toInt(),
                  misma ? 1 : 0);
        EXPECT_EQ(Filas(junta->base(), "JMIEMBROSACTA"), misma ? miembros : QStringList());
        pantalla.reset();
        junta.reset();
    }
}

// --- From the central server -------------------------------------------------------------

class RestaurarDesdeHost : public Restaurar {
protected:
    static constexpr const char* kClave = "Clave-del-servidor-51";

    void SetUp() override {
        Junta(true);
        raizServidor = junta->Ruta("servidor/");
        ConfigServidorFtp config;
        config.raiz = raizServidor;
        config.clave = kClave;
        servidor = std::make_unique<ServidorFtp>(config);
        ASSERT_TRUE(servidor->Iniciar()) << servidor->error().toStdString();
        QFile ini(App().sFicheroIni);
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(
            QStringLiteral("[SERVIDOR]\r\nFTPLogin=junta\r\nFTPPassword=%1\r\nFTPHost=%2\r\nFTPDirectory=Envios\r\n"
                           "AttemptsNumber=2\r\n[MODEM]\r\nDialUpConnection=Central\r\nTelefoneNumber=955001122\r\n"
                           "RASLogin=junta41\r\nRASPaswword=Clave-RAS\r\n")
                .arg(kClave, servidor->host())
                .toLatin1());
        // The direct fetch falls back on the dial-up connection.
        marcado = std::make_shared<MarcadoPrueba>();
        platform::SetDialUp(marcado);
        ini.close();
        QDir().mkpath(App().sRutaDatos);
        // The previous set of the data folder, and an older one in the backup folder.
        App().sRutaFicheros = App().sRutaDatos;
        modFicherosDat::GenerarFicheros(nullptr);
        EscribirFichero(App().sRutaBackup + "JCONTR.DAT", "copia antigua");
        for (const QString& s : kStems) previos[s] = LeerFichero(App().sRutaDatos + s + ".DAT");
        antes = Volcado(junta->base());
        // A board with other figures on the server: the demo's set with its votes changed.
        remoto = junta->Ruta("remoto/");
        QDir().mkpath(remoto);
        for (const QString& f : Ficheros(SetSevilla())) QFile::copy(SetSevilla() + f, remoto + f);
        Parchear(remoto, "JMESPA", "VOTPARPROV", "00007");
        Parchear(remoto, "JMESPA", "VOTPAR", "00007");
        Mostrar();
        carga = junta->carga->lineas.size();
        Fotografiar();
    }
    void TearDown() override {
        servidor.reset();
        platform::SetDialUp(nullptr);
        platform::FijarFalloEscritura({});
        Restaurar::TearDown();
    }
    // Every file of a folder, hidden ones too, with its bytes; the board's database, which
    // lives in the data folder, is compared by its content.
    static std::map<QString, QByteArray> Contenido(const QString& carpeta) {
        std::map<QString, QByteArray> c;
        for (const QString& f : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (!f.startsWith("ESCRUTINIO.MDB")) c[f] = LeerFichero(carpeta + f);
        return c;
    }
    // The enabled state of every control of the screen.
    QStringList Controles() const {
        QStringList c;
        for (const QWidget* w : pantalla->findChildren<QWidget*>())
            if (!w->objectName().isEmpty()) c << w->objectName() + (w->isEnabled() ? "+" : "-");
        return c;
    }
    // What a failed restore must leave as it was.
    void Fotografiar() {
        datosAntes = Contenido(App().sRutaDatos);
        backupAntes = Contenido(App().sRutaBackup);
        antes = Volcado(junta->base());
        controles = Controles();
    }
    QString CarpetaRemota() const { return raizServidor + "DatosProvisionales/P4100/"; }
    // Compresses a file onto the server under the name given; the compressed file carries
    // the name `cabecera` in its header.
    void Subir(const QString& origen, const QString& nombre, const QString& cabecera) {
        QDir().mkpath(CarpetaRemota());
        ASSERT_TRUE(Comprimir(origen, CarpetaRemota() + nombre, cabecera));
    }
    void SubirConjunto() {
        for (const QString& s : kStems) Subir(remoto + s + ".DAT", s.toLower() + ".dat.gz", s + ".DAT");
    }
    // Both folders and the board as they were, nothing left of the fetch, the screen as before
    // the click. A fetch that came leaves only its confirmation to the server in the data folder.
    void ComprobarSinCarga(bool recibido = true) {
        EXPECT_EQ(Volcado(junta->base()), antes);
        EXPECT_EQ(Estado(*pantalla), (EstadoPantalla{true, true}));
        EXPECT_TRUE(pantalla->isEnabled());
        EXPECT_EQ(Controles(), controles);
        std::map<QString, QByteArray> datos = Contenido(App().sRutaDatos), previa = datosAntes;
        EXPECT_EQ(datos.erase("P4100.DAT"), recibido ? 1u : previa.count("P4100.DAT"));
        previa.erase("P4100.DAT");
        EXPECT_TRUE(datos == previa) << Ficheros(App().sRutaDatos).join(" ").toStdString();
        EXPECT_TRUE(Contenido(App().sRutaBackup) == backupAntes) << Ficheros(App().sRutaBackup).join(" ").toStdString();
        EXPECT_TRUE(Contenido(modRestauracion::CarpetaRecepcion()).empty());
    }

    // Messages 2, 3 and 4, nothing loaded.
    void ComprobarIncompleto() {
        ASSERT_EQ(mensajes().size(), 2u);
        const MensajeMostrado& m = mensajes()[1];
        EXPECT_EQ(m.titulo, Msg(1));
        EXPECT_EQ(m.linea1, Msg(2));
        EXPECT_EQ(m.linea2, Msg(3));
        EXPECT_EQ(m.linea3, Msg(4));
        EXPECT_EQ(m.icono, modFunciones::kIconoError);
        ComprobarSinCarga();
    }

    std::unique_ptr<ServidorFtp> servidor;
    QString raizServidor;
    std::shared_ptr<MarcadoPrueba> marcado;
    std::map<QString, QByteArray> previos, datosAntes, backupAntes;
    QStringList controles;
    QString antes, remoto;
    qsizetype carga = 0;
};

TEST_F(RestaurarDesdeHost, TraeDescomprimeCargaYDejaUnConjuntoNuevoEnElBackup) {
    SubirConjunto();
    // A header that names the database must not reach it; a file outside the set stays.
    Subir(remoto + "JCONTR.DAT", "jcontr.dat.gz", "ESCRUTINIO.MDB");
    Subir(remoto + "JERROR.DAT", "jnotas.gz", "notas.txt");
    EscribirFichero(App().sRutaDatos + "notas.gz", "del puesto");
    const QByteArray base = LeerFichero(junta->base());
    QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].titulo, Msg(1));
    EXPECT_EQ(mensajes()[1].linea1, Msg(8));
    EXPECT_EQ(mensajes()[1].icono, modFunciones::kIconoExito);
    for (const QString& s : kStems) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(LeerFichero(App().sRutaDatos + s + ".DAT"), LeerFichero(remoto + s + ".DAT"));
        // The fresh set written from the database after the load.
        EXPECT_EQ(LeerFichero(App().sRutaBackup + s + ".DAT"), LeerFichero(remoto + s + ".DAT"));
    }
    EXPECT_EQ(LeerFichero(App().sRutaDatos + "notas.gz"), "del puesto");
    EXPECT_EQ(LeerFichero(App().sRutaDatos + "jnotas.gz"), LeerFichero(CarpetaRemota() + "jnotas.gz"));
    EXPECT_FALSE(QFile::exists(App().sRutaDatos + "notas.txt"));
    EXPECT_FALSE(QFile::exists(App().sRutaDatos + "ESCRUTINIO.MDB.tmp"));
    EXPECT_EQ(Valor(junta->base(), "SELECT MAX(VOTPAR) FROM JMESPA").toInt(), 7);
    EXPECT_NE(LeerFichero(junta->base()), base);
    EXPECT_EQ(Valor(junta->base(), "PRAGMA integrity_check").toString(), "ok");
    EXPECT_TRUE(pantalla->bDatosCargados);
    EXPECT_EQ(Estado(*pantalla), (EstadoPantalla{true, true}));
    EXPECT_TRUE(pantalla->lblIntentarConexion->isHidden());
    // The fresh set was written with the progress window.
    EXPECT_TRUE(junta->carga->lineas.mid(carga).contains("Titulo: " + Msg(557)));
}

TEST_F(RestaurarDesdeHost, SinServidorNiMarcadoNoSeCargaNadaYSoloQuedaLaTraza) {
    servidor->RechazarAccesos(true);
    marcado->guion = {MarcadoPrueba::Falla(678)};
    SubirConjunto();
    QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);

    // Both attempts of the settings dialled, for the fetch.
    EXPECT_EQ(marcado->Marcaciones(), 2);
    EXPECT_EQ(App().nSentidoTransmision, 2);
    // The confirmation, why the direct fetch failed, then the dial-up window's failure.
    ASSERT_EQ(mensajes().size(), 3u);
    EXPECT_EQ(mensajes()[1].titulo, "Recepción de Ficheros.");
    EXPECT_EQ(mensajes()[1].linea1, Msg(37));
    EXPECT_EQ(mensajes()[1].linea2, "530 Acceso rechazado.");
    EXPECT_EQ(mensajes()[2].titulo, "Error");
    EXPECT_EQ(mensajes()[2].linea1, Msg(340) + "\r" + Msg(339));
    EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
    ComprobarSinCarga(false);
    EXPECT_EQ(pantalla->lblIntentarConexion->isHidden(), true);
    // The screen usable again after the failed fetch.
    const QString artefactos = QCoreApplication::applicationDirPath() + "/../artefactos/";
    QDir().mkpath(artefactos);
    EXPECT_TRUE(pantalla->grab().save(artefactos + "frmAdministracion_restaurar_sin_servidor.png"));
}

// Without a dial-up entry the failed fetch's own box, with the server's word, is the last one.
TEST_F(RestaurarDesdeHost, SinMarcadoElFalloDeLaRecepcionEsLoUltimoQueSeMuestra) {
    QByteArray ini = LeerFichero(App().sFicheroIni);
    EscribirFichero(App().sFicheroIni, ini.left(ini.indexOf("[MODEM]")));
    servidor->RechazarAccesos(true);
    SubirConjunto();
    QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);

    EXPECT_EQ(marcado->Marcaciones(), 0);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].titulo, "Recepción de Ficheros.");
    EXPECT_EQ(mensajes()[1].linea1, Msg(37));
    EXPECT_EQ(mensajes()[1].linea2, "530 Acceso rechazado.");
    EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
    ComprobarSinCarga(false);
    EXPECT_TRUE(pantalla->lblIntentarConexion->isHidden());
}

// The server refuses the board until the dial-up connection is up: the files come through
// the dial-up window, and the restore goes on as after a direct fetch.
TEST_F(RestaurarDesdeHost, ConElMarcadoTelefonicoTraeLosFicherosYCarga) {
    servidor->RechazarAccesos(true);
    marcado->guion = {MarcadoPrueba::Conecta()};
    marcado->alConectar = [this] { servidor->RechazarAccesos(false); };
    SubirConjunto();
    QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);

    EXPECT_EQ(marcado->llamadas, (QStringList{"Dial(Central,955001122,junta41)", "HangUp(41)"}));
    // Why the direct fetch failed comes before the dial-up window.
    ASSERT_EQ(mensajes().size(), 3u);
    EXPECT_EQ(mensajes()[1].titulo, "Recepción de Ficheros.");
    EXPECT_EQ(mensajes()[1].linea2, "530 Acceso rechazado.");
    EXPECT_EQ(mensajes()[2].linea1, Msg(8));
    EXPECT_EQ(mensajes()[2].icono, modFunciones::kIconoExito);
    EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
    for (const QString& s : kStems) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(LeerFichero(App().sRutaDatos + s + ".DAT"), LeerFichero(remoto + s + ".DAT"));
        EXPECT_EQ(LeerFichero(App().sRutaBackup + s + ".DAT"), LeerFichero(remoto + s + ".DAT"));
    }
    EXPECT_EQ(Valor(junta->base(), "SELECT MAX(VOTPAR) FROM JMESPA").toInt(), 7);
    EXPECT_TRUE(pantalla->bDatosCargados);
    EXPECT_EQ(Estado(*pantalla), (EstadoPantalla{true, true}));
}

TEST_F(RestaurarDesdeHost, UnFicheroQueFaltaTrasDescomprimirNoCargaNada) {
    SubirConjunto();
    QFile::remove(CarpetaRemota() + "jtotpa.dat.gz");
    // What an earlier fetch left in the reception folder does not make up for it.
    QDir().mkpath(modRestauracion::CarpetaRecepcion());
    EscribirFichero(modRestauracion::CarpetaRecepcion() + "JTOTPA.DAT", previos["JTOTPA"]);
    QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);
    ComprobarIncompleto();
}

TEST_F(RestaurarDesdeHost, UnFicheroQueNoSeDescomprimeNoDejaSuDat) {
    SubirConjunto();
    QByteArray gz = LeerFichero(CarpetaRemota() + "jmesco.dat.gz");
    gz.chop(12);
    EscribirFichero(CarpetaRemota() + "jmesco.dat.gz", gz);
    QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);
    ComprobarIncompleto();
}

// What the move into the backup folder (741) or into the data folder (744) met, named with the
// system's cause, and nothing loaded.
void ComprobarMovidaFallida(const std::vector<MensajeMostrado>& mensajes, const QString& causa, int nMensaje = 741) {
    ASSERT_EQ(mensajes.size(), 2u);
    const MensajeMostrado& m = mensajes[1];
    EXPECT_EQ(m.titulo, Msg(1));
    EXPECT_FALSE(Msg(nMensaje).isEmpty());
    EXPECT_EQ(m.linea1, Msg(nMensaje));
    EXPECT_TRUE(m.linea2.startsWith(Msg(184) + ": ")) << m.linea2.toStdString();
    EXPECT_TRUE(m.linea2.contains(causa)) << m.linea2.toStdString();
    EXPECT_EQ(m.linea3, Msg(3));
    EXPECT_EQ(m.icono, modFunciones::kIconoError);
}

TEST_F(RestaurarDesdeHost, UnFicheroQueNoSePuedeGuardarEnElBackupNoMueveNinguno) {
    // A folder where the backup copy of JMESCO.DAT should go.
    QFile::remove(App().sRutaBackup + "JMESCO.DAT");
    QDir().mkpath(App().sRutaBackup + "JMESCO.DAT");
    Fotografiar();
    SubirConjunto();
    QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);

    ComprobarMovidaFallida(mensajes(),
                           QString::fromLocal8Bit(strerror(EISDIR)) + ": " + App().sRutaBackup + "JMESCO.DAT");
    EXPECT_EQ(Ficheros(App().sRutaBackup), QStringList{"JCONTR.DAT"});
    ComprobarSinCarga();
}

// The backup folder on a small disk that fills during the move: the older backup stays whole,
// the data folder keeps its files, and the message says that the disk is full.
TEST_F(RestaurarDesdeHost, UnBackupSinSitioSeQuedaComoEstabaYLoDice) {
    SubirConjunto();
    for (qint64 libres : {0, 64 * 1024, 1024 * 1024}) {
        SCOPED_TRACE(libres);
        junta->dialogo().mensajes.clear();
        DiscoPequeno disco(4096, App().sRutaBackup);
        if (!disco.Montado())
            GTEST_SKIP() << "the full disk case needs a small file system: " << disco.Motivo().toStdString();
        for (const QString& s : kStems)
            EscribirFichero(App().sRutaBackup + s + ".DAT", "backup antiguo " + s.toLatin1());
        disco.Llenar(libres);
        Fotografiar();
        QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);

        ComprobarMovidaFallida(mensajes(), QString::fromLocal8Bit(strerror(ENOSPC)));
        EXPECT_EQ(QDir(App().sRutaBackup).entryList(QDir::Files | QDir::Hidden).size(), 12);  // and the ballast
        ComprobarSinCarga();
    }
}

// A reception folder that cannot be made: nothing is fetched, and the cause is shown.
TEST_F(RestaurarDesdeHost, SinCarpetaDeRecepcionNoSeTraeNada) {
    const QString recepcion = QDir::cleanPath(modRestauracion::CarpetaRecepcion());
    EscribirFichero(recepcion, "un fichero donde iría la carpeta");
    SubirConjunto();
    QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);

    ComprobarMovidaFallida(mensajes(), recepcion, 743);
    EXPECT_EQ(marcado->Marcaciones(), 0);
    EXPECT_EQ(LeerFichero(recepcion), "un fichero donde iría la carpeta");
    ComprobarSinCarga(false);
}

// A fetched set that its check refuses (another province's board) is not put anywhere.
TEST_F(RestaurarDesdeHost, UnConjuntoRechazadoPorSuComprobacionNoTocaNada) {
    Parchear(remoto, "JCONTR", "CODPRO", "29");
    SubirConjunto();
    junta->dialogoConAccion().alMostrar = [](const MensajeMostrado& m) {
        if (m.linea1 == Msg(609)) GuardarMensaje(m, "recuperar-host-otra-provincia.png");
    };
    QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 2u) << mensajes().back().linea1.toStdString();
    EXPECT_EQ(mensajes()[1].linea1, Msg(609));
    EXPECT_EQ(mensajes()[1].linea2, Msg(610));
    EXPECT_EQ(mensajes()[1].icono, modFunciones::kIconoError);
    ComprobarSinCarga();
}

// On a board that also holds Cádiz, a fetched Sevilla set asks before anything moves: Cancelar
// leaves the folders and the database as they were; Aceptar loads it without asking again.
TEST_F(RestaurarDesdeHost, UnConjuntoQueQuitaUnaProvinciaPreguntaAntesDeMoverNada) {
    platform::Database::Open(junta->base(), false, false)
        ->Execute("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO) VALUES (5, 1, 11, 0, 'Cádiz')");
    Fotografiar();
    SubirConjunto();
    for (bool aceptar : {false, true}) {
        SCOPED_TRACE(aceptar);
        junta->dialogo().mensajes.clear();
        Responder({true, aceptar});
        QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);
        ASSERT_GE(mensajes().size(), 2u);
        EXPECT_EQ(mensajes()[1].linea1, Msg(750));
        EXPECT_EQ(mensajes()[1].linea2, "Cádiz");
        if (!aceptar) {
            EXPECT_EQ(mensajes().size(), 2u);
            ComprobarSinCarga();
        } else {
            ASSERT_EQ(mensajes().size(), 3u);
            EXPECT_EQ(mensajes()[2].linea1, Msg(8));
            EXPECT_EQ(Valor(junta->base(), "SELECT group_concat(CODPRO) FROM JCONTR").toString(), "41");
            EXPECT_EQ(Valor(junta->base(), "SELECT MAX(VOTPAR) FROM JMESPA").toInt(), 7);
        }
    }
}

// Only a whole set of the data folder goes to the backup folder. After a cut send (JMESCO and
// JMESPA only compressed, as ".DAZ") the nine files left are no set: the older backup stays,
// also when the fetched set then cannot be put into the data folder.
TEST_F(RestaurarDesdeHost, SoloUnConjuntoEnteroDeLosDatosPasaAlBackup) {
    for (bool cortado : {false, true}) {
        SCOPED_TRACE(cortado);
        junta->dialogo().mensajes.clear();
        for (const QString& s : kStems) {
            EscribirFichero(App().sRutaDatos + s + ".DAT", previos[s]);
            EscribirFichero(App().sRutaBackup + s + ".DAT", "backup antiguo " + s.toLatin1());
        }
        if (cortado) {
            for (const char* s : {"JMESCO", "JMESPA"}) {
                ASSERT_TRUE(QFile::rename(App().sRutaDatos + s + ".DAT", App().sRutaDatos + s + ".DAZ"));
            }
        }
        Fotografiar();
        SubirConjunto();
        const QString datos = App().sRutaDatos;
        junta->dialogoConAccion().alMostrar = [](const MensajeMostrado& m) {
            if (m.linea1 == Msg(744)) GuardarMensaje(m, "recuperar-host-datos-sin-sitio.png");
        };
        platform::FijarFalloEscritura(
            [datos](const QString& destino) { return destino.startsWith(datos) ? ENOSPC : 0; });
        QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);
        platform::FijarFalloEscritura({});

        ComprobarMovidaFallida(mensajes(), QString::fromLocal8Bit(strerror(ENOSPC)), 744);
        std::map<QString, QByteArray> ahora = Contenido(App().sRutaDatos);
        ahora.erase("P4100.DAT");
        EXPECT_TRUE(ahora == datosAntes);
        for (const QString& s : kStems) {
            SCOPED_TRACE(s.toStdString());
            EXPECT_EQ(LeerFichero(App().sRutaBackup + s + ".DAT"),
                      cortado ? "backup antiguo " + s.toLatin1() : previos[s]);
        }
        EXPECT_TRUE(Contenido(modRestauracion::CarpetaRecepcion()).empty());
        EXPECT_EQ(Volcado(junta->base()), antes);
        EXPECT_EQ(Estado(*pantalla), (EstadoPantalla{true, true}));
    }
}

// The same board against vsftpd, slowed down so that a fetch can be cut while a file comes,
// and without a dial-up entry.
class RestaurarDesdeVsftpd : public RestaurarDesdeHost {
protected:
    void SetUp() override {
        RestaurarDesdeHost::SetUp();
        if (HasFatalFailure()) return;
        const QString pyftpdlib = servidor->host();
        servidor.reset();
        vsftpd = std::make_unique<ServidorVsftpd>(kClave);
        vsftpd->LimitarVelocidad(100000);
        if (!vsftpd->Iniciar()) GTEST_SKIP() << "sin vsftpd: " << vsftpd->error().toStdString();
        raizServidor = vsftpd->raiz();
        QByteArray ini = LeerFichero(App().sFicheroIni);
        ini = ini.left(ini.indexOf("[MODEM]"));
        ini.replace("FTPLogin=junta", "FTPLogin=" + vsftpd->usuario().toLatin1());
        ini.replace(pyftpdlib.toLatin1(), vsftpd->host().toLatin1());
        EscribirFichero(App().sFicheroIni, ini);
    }
    void TearDown() override {
        RestaurarDesdeHost::TearDown();
        vsftpd.reset();
    }
    std::unique_ptr<ServidorVsftpd> vsftpd;
};

TEST_F(RestaurarDesdeVsftpd, UnaRecepcionCortadaDiceSuCausaYNoDejaNadaAMedias) {
    SubirConjunto();
    // The server goes down a little after it has started to send jmespa.dat.gz, which at its
    // pace takes over a second (the fetched file shows in the data folder only once whole).
    const QString datos = App().sRutaDatos;
    const QString registro = vsftpd->registro();
    std::atomic<bool> fin{false}, cortado{false};
    std::thread corte([&] {
        while (!fin) {
            QFile f(registro);
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains("RETR DatosProvisionales/P4100/jmespa.dat.gz")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                vsftpd->Matar();
                cortado = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    junta->dialogoConAccion().alMostrar = [](const MensajeMostrado& m) {
        if (m.titulo == "Recepción de Ficheros.") GuardarMensaje(m, "recepcion-cortada-vsftpd.png");
    };
    QTest::mouseClick(pantalla->cmdRecuperarDesdeHost, Qt::LeftButton);
    fin = true;
    corte.join();
    ASSERT_TRUE(cortado) << "la recepción terminó antes del corte";

    ASSERT_EQ(mensajes().size(), 2u) << mensajes().back().linea1.toStdString();
    EXPECT_EQ(mensajes()[1].titulo, "Recepción de Ficheros.");
    EXPECT_EQ(mensajes()[1].linea1, Msg(40));
    EXPECT_TRUE(mensajes()[1].linea2.startsWith("SimpleFtpGetFile")) << mensajes()[1].linea2.toStdString();
    EXPECT_FALSE(mensajes()[1].linea2.contains("inet_ntop")) << mensajes()[1].linea2.toStdString();
    EXPECT_FALSE(mensajes()[1].linea2.contains(kClave));
    EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
    for (const QString& f : QDir(datos).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(f.startsWith("jmespa.dat.gz", Qt::CaseInsensitive)) << f.toStdString();
    ComprobarSinCarga(false);
}

}  // namespace
