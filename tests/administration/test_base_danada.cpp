// A damaged election database on a copy of the Sevilla demo board: the program refuses to start
// on it, saying the engine's finding and the way back, and refuses to write from it to the
// outside; the way back, walked from the damaged file to a loaded database.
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
#include "support/CdPrueba.h"
#include "support/DemoPantallas.h"
#include "SelectorPrueba.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Pantallas::Pantalla;

const QString kTituloCaja = QStringLiteral("Error de Acceso a Datos - 0-CB");

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The root page of the polling-station votes overwritten with a page type the engine does not
// know: the board opens, the table cannot be read.
void Danar(const QString& base) {
    int raiz = 0, pagina = 0;
    {
        auto db = platform::Database::Open(base, false, true);
        raiz = db->Scalar("SELECT rootpage FROM sqlite_master WHERE name = 'JMESPA'").toInt();
        pagina = db->Scalar("PRAGMA page_size").toInt();
    }
    ASSERT_GT(raiz, 1);
    QFile f(base);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(raiz - 1) * pagina));
    ASSERT_EQ(f.write(QByteArray(1, '\x07')), 1);
}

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
    // The data-access box of a damaged database: the engine's finding, the way back.
    static void ComprobarCaja(const MensajeMostrado& m) {
        EXPECT_EQ(m.titulo, kTituloCaja);
        EXPECT_TRUE(m.linea1.startsWith("3049: ")) << m.linea1.toStdString();
        EXPECT_GT(m.linea1.size(), QString("3049: ok").size()) << m.linea1.toStdString();
        for (const char* paso : {"Con el programa cerrado", "BaseVacia/ESCRUTINIO.MDB", "Recuperación de Datos"})
            EXPECT_TRUE(m.linea2.contains(QString::fromUtf8(paso))) << m.linea2.toStdString();
        EXPECT_EQ(m.linea3, "Contacte con Mesa de Ayuda, indicando este mensaje.");
        EXPECT_EQ(m.botones, modFunciones::kSoloAceptar);
        EXPECT_EQ(m.icono, modFunciones::kIconoError);
    }
    // The administration screen, reached from the results screen's tab.
    frmAdministracion* Administracion() {
        auto* resultados = Visible<frmEscAutonomicas>();
        if (!resultados) return nullptr;
        QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Administracion), Qt::LeftButton);
        return Visible<frmAdministracion>();
    }
    const std::vector<MensajeMostrado>& mensajes() { return dialogo->mensajes; }

    QString base;
    std::shared_ptr<DialogoConCaja> dialogo;
};

// Nothing is written: no trace line, no journal rolled into the file, no screen.
TEST_F(DemoBaseDanada, AlArrancarSeRechazaConLaVueltaAtras) {
    Danar(base);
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

// The file damaged while the program runs: the backup, the send and the consultation copy
// refuse before their question, and nothing is written anywhere.
TEST_F(DemoBaseDanada, AntesDeEscribirFueraSeRechazaSinEscribirNada) {
    struct Caso {
        const char* nombre;
        QPushButton* frmAdministracion::*boton;
    };
    const Caso casos[] = {
        {"backup", &frmAdministracion::cmdBackupAlDiscoDuro},
        {"envío", &frmAdministracion::cmdEnvio},
        {"copia de consulta", &frmAdministracion::cmdGenerarConsulta},
    };
    auto volumenes = std::make_shared<VolumenesPrueba>();
    volumenes->volumenes = {{entorno.carpeta() + "disco", "/dev/vda", "", 3}};
    QDir().mkpath(entorno.carpeta() + "disco/Copia");
    platform::SetVolumes(volumenes);
    modPrincipal::Main(false);
    App().sRutaRaiz = entorno.carpeta();
    frmAdministracion* f = Administracion();
    ASSERT_NE(f, nullptr);
    clsBaseDatos& bd = *App().oBaseDatos;
    bd.CerrarBase();
    Danar(base);
    ASSERT_EQ(bd.AbrirBase(base, false, false), 0);
    for (const Caso& c : casos) {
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
        ComprobarCaja(mensajes()[0]);
        EXPECT_EQ(Leer(base), antes);
        EXPECT_EQ(Contenido(entorno.carpeta()), raiz);
        EXPECT_TRUE(f->isEnabled());
        EXPECT_TRUE(bd.Abierta());
    }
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
    auto* identificacion = Visible<frmIdentificacion>();
    ASSERT_NE(identificacion, nullptr);
    identificacion->cmbProvincias->setCurrentIndex(identificacion->cmbProvincias->findData(41));
    QTest::mouseClick(identificacion->cmdAceptar, Qt::LeftButton);
    QTest::mouseClick(identificacion->cmdReaceptar, Qt::LeftButton);
    auto* f = Visible<frmAdministracion>();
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
