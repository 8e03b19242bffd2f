// A damaged election database on a copy of the Sevilla demo board: the program refuses to start
// on it, saying the way back and the engine's finding, refuses to write from it to the outside,
// and says the same when a save or the recomputation of every total meets the damage; the way
// back, walked from the damaged file to a loaded database. A sound database that cannot be read for another reason (another process
// holds it, the disk fails) is never called damaged.
#include "IdentificacionPrueba.h"
#include "administration/FicherosResultado.h"
#include "administration/frmAdministracion.h"
#include "database/clsBaseDatos.h"
#include "export/frmSelectFolderCopy.h"
#include "platform/Database.h"
#include "platform/Volumes.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/frmIdentificacion.h"
#include "shell/pantallas/frmMensaje.h"
#include "shell/servicios/Mensajes.h"
#include "support/CajaBaseDanada.h"
#include "support/CdPrueba.h"
#include "support/DemoPantallas.h"
#include "support/DiscoLleno.h"
#include "support/HijoDePrueba.h"
#include "SelectorPrueba.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

using Pantallas::Pantalla;

const QString kTituloCaja = QStringLiteral("Error de Acceso a Datos - 0-CB");

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The root page of the polling-station votes overwritten: the board opens, the table cannot be read.
void Danar(const QString& base) { DanarTabla(base, "JMESPA"); }

// The votes of Alcalá de Guadaíra (municipality 4) left out of the index of the votes by
// candidature: the file passes the quick check.
void DanarIndice(const QString& base) { QuitarFilasDelIndice(base, "JMESPA_CANDIDATURA", "CODMUN <> 4"); }

struct Dano {
    const char* nombre;
    void (*danar)(const QString& base);
};
const Dano kDanos[] = {
    {"una página que el motor no conoce", Danar},
    {"un índice al que le faltan filas", DanarIndice},
};

// The other process: the database the environment names held with an exclusive lock until
// it is killed.
constexpr const char* kVariableBloqueo = "ESCRUTINIO_PRUEBA_BLOQUEO";
constexpr const char* kBloqueada = "== bloqueada ==";

TEST(BaseDeOtroProceso, Hijo) {
    const QString base = qEnvironmentVariable(kVariableBloqueo);
    if (base.isEmpty()) GTEST_SKIP() << "only as the child of the tests of a database another process holds";
    auto db = platform::Database::Open(base, false, false);
    db->ExecuteScript("BEGIN EXCLUSIVE");
    std::printf("%s\n", kBloqueada);
    std::fflush(stdout);
    HijoDePrueba::Punto();
}

// Another process holding `base` while it lives.
class OtroProceso {
public:
    explicit OtroProceso(const QString& base) : hijo_("BaseDeOtroProceso.Hijo", kVariableBloqueo) {
        hijo_.Lanzar(base, 1);
    }
    bool Bloqueada() { return hijo_.Esperar(kBloqueada); }

private:
    HijoDePrueba hijo_;
};

// Every file under a folder with its size and time: what a run wrote there.
QStringList Contenido(const QString& carpeta) {
    QStringList r;
    for (QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo i(it.next());
        r << i.filePath() + " " + QString::number(i.size()) + " " + i.lastModified().toString(Qt::ISODateWithMs);
    }
    r.sort();
    return r;
}

// Records every message and answers as told; the data-access box also goes through the
// program's own dialog, shown, checked to hold its lines whole and kept as a screenshot.
class DialogoConCaja : public DialogoRegistro {
public:
    std::function<void(frmMensaje&)> alMostrarCaja;
    void Mostrar() override {
        if (App().sMsgTitulo == kTituloCaja && alMostrarCaja) {
            frmMensaje f;
            f.show();
            alMostrarCaja(f);
        }
        DialogoRegistro::Mostrar();
    }
};

// What writes from the database to the outside: the backup, the send and the consultation copy.
struct Salida {
    const char* nombre;
    QPushButton* frmAdministracion::*boton;
};
const Salida kSalidas[] = {
    {"backup", &frmAdministracion::cmdBackupAlDiscoDuro},
    {"envío", &frmAdministracion::cmdEnvio},
    {"copia de consulta", &frmAdministracion::cmdGenerarConsulta},
};

class DemoBaseDanada : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        base = PrepararDemo();
        // The dialog's frame and icons, as the application folder ships them.
        for (const char* carpeta : {"Img/", "IMG/"}) {
            const QString origen = CarpetaAplicacionConstruida() + carpeta;
            QDir().mkpath(entorno.carpeta() + carpeta);
            for (const QString& n : QDir(origen).entryList(QDir::Files))
                QFile::copy(origen + n, entorno.carpeta() + carpeta + n);
        }
        Arrancar();
        Pantallas::Registrar(Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantalla::Administracion, [] { return new frmAdministracion; });
        Pantallas::Registrar(Pantalla::Identificacion, [] { return new frmIdentificacion; });
        dialogo = std::make_shared<DialogoConCaja>();
        dialogo->alMostrarCaja = [](frmMensaje& m) {
            for (int i = 1; i <= 3; ++i) {
                const QLabel* l = m.lblTexto(i);
                EXPECT_LE(l->geometry().right(), m.width()) << i;
                EXPECT_GE(l->height(), l->heightForWidth(l->width())) << i;
            }
            Guardar(&m, "base-danada.png");
        };
        App().dialogoMensaje = dialogo;
    }
    void TearDown() override {
        platform::SetVolumes(nullptr);
        PruebaDemoSevilla::TearDown();
    }
    // The data-access box of a damaged database: the way back first, with the damaged file and
    // the empty database of the application folder; what it does not bring back; then the
    // engine's finding.
    void ComprobarCaja(const MensajeMostrado& m) const { ComprobarCajaBaseDanada(m, base, entorno.carpeta()); }
    // The ordinary data-access box of a failed check: the engine's cause, no word of damage.
    static void ComprobarCajaOrdinaria(const MensajeMostrado& m, const QString& causa) {
        EXPECT_EQ(m.titulo, kTituloCaja);
        EXPECT_EQ(m.linea1, causa);
        EXPECT_EQ(m.linea2, " ");
        EXPECT_EQ(m.linea3, "Contacte con Mesa de Ayuda, indicando este mensaje.");
        EXPECT_EQ(m.icono, modFunciones::kIconoError);
    }
    // The administration screen, reached from the results screen's tab.
    frmAdministracion* Administracion() {
        auto* resultados = Visible<frmEscAutonomicas>();
        if (!resultados) return nullptr;
        QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Administracion), Qt::LeftButton);
        return Visible<frmAdministracion>();
    }
    // The program started on the board, with a disk for the chosen folders: its administration screen.
    frmAdministracion* ArrancarHastaAdministracion() {
        auto volumenes = std::make_shared<VolumenesPrueba>();
        volumenes->volumenes = {{entorno.carpeta() + "disco", "/dev/vda", "", 3}};
        QDir().mkpath(entorno.carpeta() + "disco/Copia");
        platform::SetVolumes(volumenes);
        modPrincipal::Main(false);
        App().sRutaRaiz = entorno.carpeta();
        return Administracion();
    }
    // Each output asked for: one box, which `comprobar` checks, and nothing written under the root.
    void NingunaSalidaEscribe(frmAdministracion* f, const std::function<void(const MensajeMostrado&)>& comprobar) {
        for (const Salida& c : kSalidas) {
            SCOPED_TRACE(c.nombre);
            dialogo->mensajes.clear();
            // A question asked all the same is answered Cancelar, a chooser opened all the same is left.
            dialogo->respuestas = {false, false};
            QPointer<QTimer> selector =
                AlAbrirSelector([](frmSelectFolderCopy& d) { QTest::mouseClick(d.cmdCancelar, Qt::LeftButton); });
            const QByteArray antes = Leer(base);
            const QStringList raiz = Contenido(entorno.carpeta());
            QTest::mouseClick(f->*c.boton, Qt::LeftButton);
            delete selector;  // not left for a chooser of a later test

            ASSERT_EQ(mensajes().size(), 1u) << mensajes().front().linea1.toStdString();
            comprobar(mensajes()[0]);
            EXPECT_EQ(Leer(base), antes);
            EXPECT_EQ(Contenido(entorno.carpeta()), raiz);
            EXPECT_TRUE(f->isEnabled());
            EXPECT_TRUE(App().oBaseDatos->Abierta());
        }
    }
    const std::vector<MensajeMostrado>& mensajes() { return dialogo->mensajes; }

    QString base;
    std::shared_ptr<DialogoConCaja> dialogo;
};

// Nothing is written: no trace line, no journal rolled into the file, no screen.
TEST_F(DemoBaseDanada, AlArrancarSeRechazaConLaVueltaAtras) {
    for (const Dano& d : kDanos) {
        SCOPED_TRACE(d.nombre);
        PrepararDemo();
        dialogo->mensajes.clear();
        d.danar(base);
        const QByteArray antes = Leer(base);
        const QStringList raiz = Contenido(entorno.carpeta() + "Datos");
        EXPECT_THROW(modPrincipal::Main(false), ProgramaTerminado);

        ASSERT_EQ(mensajes().size(), 1u);
        ComprobarCaja(mensajes()[0]);
        EXPECT_EQ(Leer(base), antes);
        EXPECT_EQ(Contenido(entorno.carpeta() + "Datos"), raiz);
        EXPECT_EQ(Visible<QWidget>(), nullptr);
        EXPECT_TRUE(!App().oBaseDatos || !App().oBaseDatos->Abierta());
    }
}

// A sound database that cannot be read at the start: held by another process, or a disk that
// fails under the check. The opening's own box with the engine's cause, no word of damage,
// nothing written; the file still passes the whole check.
TEST_F(DemoBaseDanada, AlArrancarUnFalloQueNoEsDanoDaLaCajaDeLaApertura) {
    struct Caso {
        const char* nombre;
        bool otroProceso;  // otherwise the disk cannot read the file's last page
        const char* linea1;
        const char* linea2;
    };
    const Caso casos[] = {
        {"otro proceso la tiene", true, "Ha ocurrido el error 5.\r", "database is locked\r"},
        {"el disco no lee su última página", false, "Ha ocurrido el error 266.\r", "disk I/O error\r"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PrepararDemo();
        dialogo->mensajes.clear();
        const QByteArray antes = Leer(base);
        const QStringList raiz = Contenido(entorno.carpeta() + "Datos");
        std::optional<OtroProceso> otro;
        std::optional<DiscoLleno> disco;
        if (c.otroProceso) {
            otro.emplace(base);
            ASSERT_TRUE(otro->Bloqueada());
        } else {
            qint64 ultima = 0;
            {
                auto db = platform::Database::Open(base, false, true);
                ultima =
                    (db->Scalar("PRAGMA page_count").toLongLong() - 1) * db->Scalar("PRAGMA page_size").toLongLong();
            }
            disco.emplace();
            disco->NoLeerDesde(ultima);
            // The file opens; only its check reaches that page.
            ASSERT_NO_THROW(platform::Database::Open(base, false, true));
        }
        EXPECT_THROW(modPrincipal::Main(false), ProgramaTerminado);
        otro.reset();
        disco.reset();

        ASSERT_EQ(mensajes().size(), 1u);
        const MensajeMostrado& m = mensajes()[0];
        EXPECT_EQ(m.titulo, "Apertura de BB.DD.");
        EXPECT_EQ(m.linea1, c.linea1);
        EXPECT_EQ(m.linea2, c.linea2);
        EXPECT_EQ(m.icono, modFunciones::kIconoError);
        EXPECT_EQ(Leer(base), antes);
        EXPECT_EQ(Contenido(entorno.carpeta() + "Datos"), raiz);
        EXPECT_EQ(Visible<QWidget>(), nullptr);
        EXPECT_EQ(platform::Database::ComprobarFichero(base, true), "ok");
    }
}

// The file damaged while the program runs: the backup, the send and the consultation copy
// refuse before their question, and nothing is written anywhere.
TEST_F(DemoBaseDanada, AntesDeEscribirFueraSeRechazaSinEscribirNada) {
    frmAdministracion* f = ArrancarHastaAdministracion();
    ASSERT_NE(f, nullptr);
    clsBaseDatos& bd = *App().oBaseDatos;
    for (const Dano& d : kDanos) {
        SCOPED_TRACE(d.nombre);
        bd.CerrarBase();
        PrepararDemo();
        d.danar(base);
        ASSERT_EQ(bd.AbrirBase(base, false, false), 0);
        NingunaSalidaEscribe(f, [this](const MensajeMostrado& m) { ComprobarCaja(m); });
    }
}

// The sound database held by another process (BEGIN EXCLUSIVE) while the backup, the send or
// the consultation copy is asked for: the ordinary data-access box with the engine's cause and
// no advice to replace the file; nothing is written, the file stays as it was.
TEST_F(DemoBaseDanada, UnaBaseSanaQueOtroProcesoTieneNoSeLlamaDanada) {
    frmAdministracion* f = ArrancarHastaAdministracion();
    ASSERT_NE(f, nullptr);
    {
        OtroProceso otro(base);
        ASSERT_TRUE(otro.Bloqueada());
        NingunaSalidaEscribe(f, [](const MensajeMostrado& m) { ComprobarCajaOrdinaria(m, "5: database is locked"); });
    }
    EXPECT_EQ(platform::Database::ComprobarFichero(base, true), "ok");
}

// A station saved on a database whose index misses that station's votes: the engine's finding
// during the save gets the damaged database's box and its way back, not a generic failure.
// Nothing is stored, and the program stays open on the station with the figures as typed.
TEST_F(DemoBaseDanada, UnaGrabacionQueEncuentraDanoDiceLaVueltaAtras) {
    platform::Database::Open(base, false, false)->Execute("UPDATE JCONTR SET TIPDAT = 'P'");
    modPrincipal::Main(false);
    auto* f = Visible<frmEscAutonomicas>();
    ASSERT_NE(f, nullptr);
    f->lstMunicipios->setCurrentRow(Fila(f->lstMunicipios, QString::fromUtf8("Alcalá de Guadaíra")));
    f->lstMesas->setCurrentRow(Fila(f->lstMesas, "1-002 -A"));
    ASSERT_EQ(f->nNivel, 0);
    clsBaseDatos& bd = *App().oBaseDatos;
    bd.CerrarBase();
    DanarIndice(base);
    ASSERT_EQ(bd.AbrirBase(base, false, false), 0);
    const auto votos = [&](int ordpre) {
        return bd.Motor()
            ->Scalar(
                "SELECT VOTPAR FROM JMESPA WHERE CODMUN = 4 AND DISMUN = 1 AND CODSEC = '002 ' AND CODMES = 'A'"
                " AND ORDPRE = ?",
                {ordpre})
            .toInt();
    };
    // One vote moved between the first two lines: the figures still add up.
    const int ordpre[] = {f->aCandidaturas(1).nOrdPre, f->aCandidaturas(2).nOrdPre};
    const int antes[] = {votos(ordpre[0]), votos(ordpre[1])};
    ASSERT_GT(antes[1], 0);
    for (int j : {1, 2}) {
        QLineEdit* t = f->TVotos[static_cast<size_t>(j)];
        t->setFocus(Qt::TabFocusReason);
        t->selectAll();
        QTest::keyClicks(t, QString::number(antes[j - 1] + (j == 1 ? 1 : -1)));
    }
    dialogo->mensajes.clear();
    QTest::mouseClick(f->cmdModificar, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 2u) << mensajes().back().linea1.toStdString();  // the question, the box
    ComprobarCaja(mensajes()[1]);
    EXPECT_EQ(votos(ordpre[0]), antes[0]);
    EXPECT_EQ(votos(ordpre[1]), antes[1]);
    EXPECT_EQ(
        bd.Motor()
            ->Scalar("SELECT ESTADO FROM JMESCO WHERE CODMUN = 4 AND DISMUN = 1 AND CODSEC = '002 ' AND CODMES = 'A'")
            .toString(),
        " ");
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->HayCifrasSinGrabar());
    EXPECT_EQ(f->TVotos[1]->text(), QString::number(antes[0] + 1));
    EXPECT_TRUE(bd.Abierta());
}

// The recomputation of every total and seat from the administration screen on a database whose
// municipalities' candidature rows cannot be read: where the success would have been, the damaged
// database's box with its way back, once. The failed sums are not stored, and the program stays
// open on the reopened database.
TEST_F(DemoBaseDanada, UnaActualizacionDeTodoQueEncuentraDanoDiceLaVueltaAtras) {
    platform::Database::Open(base, false, false)
        ->ExecuteScript("UPDATE JMUNCO SET SWDHON = 'S' WHERE CODMUN = 4; UPDATE JTOTCO SET SWDHON = 'S';");
    frmAdministracion* f = ArrancarHastaAdministracion();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->cmdActualizar->isEnabled());
    clsBaseDatos& bd = *App().oBaseDatos;
    bd.CerrarBase();
    DanarTabla(base, "JMUNPA");
    ASSERT_EQ(bd.AbrirBase(base, false, false), 0);
    dialogo->mensajes.clear();
    QTest::mouseClick(f->cmdActualizar, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 2u) << mensajes().back().linea1.toStdString();  // the question, the box
    EXPECT_EQ(mensajes()[0].linea1, Msg(89));
    ComprobarCaja(mensajes()[1]);
    EXPECT_EQ(bd.Motor()->Scalar("SELECT SWDHON FROM JMUNCO WHERE CODMUN = 4").toString(), "S");
    EXPECT_TRUE(bd.Abierta());
    EXPECT_FALSE(bd.TransaccionAbierta());
    EXPECT_FALSE(App().bReabriendoBase);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isEnabled());
}

// The way back the box and the README give: with the program closed, the shipped empty database
// in place of the damaged one; the program started; the board identified; the last backup
// folder restored from the administration screen.
TEST_F(DemoBaseDanada, LaVueltaAtrasLlevaDeUnaBaseDanadaAUnaBaseCargada) {
    EstadoAplicacion& a = App();
    const QString backup = entorno.carpeta() + "Backup/";
    int mesas = 0;
    {
        // The last backup the board made.
        a.sFicheroIni = entorno.carpeta() + "Quelmar.Ini";
        a.oBaseDatos = std::make_shared<clsBaseDatos>();
        ASSERT_EQ(a.oBaseDatos->AbrirBase(base, false, false), 0);
        mesas = static_cast<int>(a.oBaseDatos->DameTotalRegistros("JMESPA"));
        QDir().mkpath(backup);
        a.sRutaFicheros = backup;
        modFicherosDat::GenerarFicheros(nullptr);
        a.oBaseDatos->CerrarBase();
        a.oBaseDatos.reset();
    }
    ASSERT_GT(mesas, 0);
    Danar(base);
    EXPECT_THROW(modPrincipal::Main(false), ProgramaTerminado);
    ASSERT_EQ(mensajes().size(), 1u);
    ComprobarCaja(mensajes()[0]);

    ASSERT_TRUE(QFile::remove(base));
    ASSERT_TRUE(QFile::copy(CarpetaAplicacionConstruida() + "BaseVacia/ESCRUTINIO.MDB", base));
    QFile::setPermissions(base, QFile::permissions(base) | QFileDevice::WriteOwner);
    dialogo->mensajes.clear();
    modPrincipal::Main(false);
    auto* f = IdentificarJunta(41);
    ASSERT_NE(f, nullptr);

    auto volumenes = std::make_shared<VolumenesPrueba>();
    volumenes->volumenes = {{QDir::cleanPath(entorno.carpeta()), "/dev/vda", "", 3}};
    platform::SetVolumes(volumenes);
    ElegirCarpeta("Backup");
    QTest::mouseClick(f->cmdRecuperar, Qt::LeftButton);

    ASSERT_EQ(mensajes().size(), 1u) << mensajes().back().linea1.toStdString();  // the confirmation
    EXPECT_TRUE(f->bDatosCargados);
    EXPECT_EQ(a.oBaseDatos->DameTotalRegistros("JMESPA"), mesas);
    EXPECT_EQ(a.oBaseDatos->Provincia, 41);
    EXPECT_EQ(platform::Database::ComprobarFichero(base, true), "ok");
    EXPECT_EQ(f->lblNombreJunta->text(), "Junta Electoral de Sevilla");
}

}  // namespace
