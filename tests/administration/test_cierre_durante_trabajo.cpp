// A close asked while a job of a main screen runs, on the Sevilla demo board with the program's
// own progress windows and screens that go away when closed: the window manager's close and a
// click on the exit picture, given from inside the job. The screen must neither ask nor close
// until the job is over; the job ends as it would have without them.
#include "JuntaPrueba.h"
#include "SelectorPrueba.h"

#include "administration/FicherosResultado.h"
#include "administration/frmAdministracion.h"
#include "platform/Escritorio.h"
#include "platform/UserSettings.h"
#include "platform/Volumes.h"
#include "records/frmActas.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/frmProgreso.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "support/CdPrueba.h"
#include "support/CierreDelGestor.h"
#include "support/DemoPantallas.h"
#include "support/DiscoLleno.h"
#include "support/MarcadoPrueba.h"
#include "support/ServidorFtp.h"
#include "transmission/FPVTransmissionStatus.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Pantallas::Pantalla;

const QStringList kStems = {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO",
                            "JMESPA", "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA"};

class CierreDuranteTrabajo;

// One job of a main screen, and what tells that it is under way.
struct Trabajo {
    const char* nombre;
    Pantalla pantalla;
    // Readies the board before its screen opens.
    std::function<void(CierreDuranteTrabajo&)> preparar;
    // The button that starts the job.
    std::function<QPushButton*(PantallaPrincipal&)> boton;
    // Runs before each click (the folder chooser's answer, the files on the server).
    std::function<void(CierreDuranteTrabajo&, PantallaPrincipal&)> antesDelClic;
    // True from the job's first yield on, when the close is given.
    std::function<bool(CierreDuranteTrabajo&, PantallaPrincipal&)> enCurso;
    // What the job must have done.
    std::function<void(CierreDuranteTrabajo&, PantallaPrincipal&)> comprobar;
    // A restore: the board afterwards equals a restore without the close.
    bool bRestauracion = false;
};

void PrintTo(const Trabajo& t, std::ostream* os) { *os << t.nombre; }

class CierreDuranteTrabajo : public PruebaDemoSevilla, public ::testing::WithParamInterface<Trabajo> {
public:
    void SetUp() override {
        base = PrepararDemo();
        const QString origen = CarpetaAplicacionConstruida() + "Plantillas/";
        QDir().mkpath(entorno.carpeta() + "Plantillas");
        const QStringList plantillas = QDir(origen).entryList({"01-*-AUT.xlsx"}, QDir::Files);
        ASSERT_FALSE(plantillas.isEmpty());
        for (const QString& p : plantillas) QFile::copy(origen + p, entorno.carpeta() + "Plantillas/" + p);
        // The folders of a board's data root, as the demo's has them.
        for (const char* carpeta : {"Backup", "Actas"}) QDir().mkpath(entorno.carpeta() + carpeta);
        Arrancar();
        volumenes = PrepararDiscoDelSelector(entorno.carpeta());
        platform::SetDialUp(marcado);
        platform::FijarAbridorEscritorio([this](const QString& ruta) {
            abiertos << ruta;
            return true;
        });
        Pantallas::Registrar(Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantalla::Administracion, [] { return new frmAdministracion; });
        Pantallas::Registrar(Pantalla::Actas, [] { return new frmActas; });
        modPrincipal::Main(false);
        ASSERT_NE(Visible<frmEscAutonomicas>(), nullptr);
        // The set the restores bring: the board's own with other votes, written before the
        // program's windows are in.
        if (GetParam().bRestauracion) {
            conjunto = entorno.carpeta() + "disco/Copia/";
            QDir().mkpath(conjunto);
            App().sRutaFicheros = conjunto;
            modFicherosDat::GenerarFicheros(nullptr);
            Parchear(conjunto, "JMESPA", "VOTPARPROV", "00007");
            Parchear(conjunto, "JMESPA", "VOTPAR", "00007");
        }
        modFunciones::InstalarVentanasProgreso();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<FPVTransmissionStatus*>(w)) v->close();
        PruebaDemoSevilla::TearDown();
        App().frmProgreso.reset();
        App().frmCarga.reset();
        servidor.reset();
        platform::SetDialUp(nullptr);
        platform::FijarAbridorEscritorio({});
        platform::SetVolumes(nullptr);
        platform::SetUserSettingsFolder({});
    }

    // The central server on loopback, named by the settings file, without a dial-up entry.
    void IniciarServidor() {
        ConfigServidorFtp config;
        config.raiz = entorno.carpeta() + "servidor/";
        config.clave = "Clave-del-servidor-78";
        servidor = std::make_unique<ServidorFtp>(config);
        ASSERT_TRUE(servidor->Iniciar()) << servidor->error().toStdString();
        QFile ini(App().sFicheroIni);
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("\r\n[SERVIDOR]\r\nFTPLogin=junta\r\nFTPPassword=%1\r\nFTPHost=%2\r\n"
                                 "FTPDirectory=Envios\r\nAttemptsNumber=1\r\n")
                      .arg(config.clave, servidor->host())
                      .toLatin1());
    }
    // The set compressed into the board's folder on the server.
    void SubirConjunto() {
        const QString carpeta = servidor->config().raiz + "DatosProvisionales/P4100/";
        QDir().mkpath(carpeta);
        for (const QString& s : kStems)
            ASSERT_TRUE(Comprimir(conjunto + s + ".DAT", carpeta + s.toLower() + ".dat.gz", s + ".DAT"));
    }
    QString Carpeta() const { return entorno.carpeta(); }
    bool Mostrado(int nMensaje) {
        for (const MensajeMostrado& m : entorno.dialogo().mensajes)
            if (m.linea1 == Msg(nMensaje)) return true;
        return false;
    }
    int Preguntas() {
        int n = 0;
        for (const MensajeMostrado& m : entorno.dialogo().mensajes) n += m.titulo == Msg(233);
        return n;
    }

    QString base, conjunto;
    std::shared_ptr<VolumenesPrueba> volumenes;
    std::shared_ptr<MarcadoPrueba> marcado = std::make_shared<MarcadoPrueba>();
    std::unique_ptr<ServidorFtp> servidor;
    QStringList abiertos;
};

frmAdministracion& Administracion(PantallaPrincipal& p) { return static_cast<frmAdministracion&>(p); }

bool CargaAbierta(CierreDuranteTrabajo&, PantallaPrincipal&) { return App().frmCarga->Abierta(); }

// Some total not summed: the updates are offered.
void MarcarSinSumar(CierreDuranteTrabajo&) {
    App().oBaseDatos->Motor()->Execute("UPDATE JTOTCO SET SWDHON = 'S' WHERE DISELE <> 0");
}

void ComprobarCargado(CierreDuranteTrabajo&, PantallaPrincipal& p) { EXPECT_TRUE(Administracion(p).bDatosCargados); }

const Trabajo kTrabajos[] = {
    {
        .nombre = "restauracion_desde_carpeta",
        .pantalla = Pantalla::Administracion,
        .preparar = {},
        .boton = [](PantallaPrincipal& p) { return Administracion(p).cmdRecuperar; },
        .antesDelClic = [](CierreDuranteTrabajo&, PantallaPrincipal&) { ElegirCarpeta("Copia"); },
        .enCurso = CargaAbierta,
        .comprobar = ComprobarCargado,
        .bRestauracion = true,
    },
    {
        .nombre = "restauracion_desde_el_servidor",
        .pantalla = Pantalla::Administracion,
        .preparar = [](CierreDuranteTrabajo& t) { t.IniciarServidor(); },
        .boton = [](PantallaPrincipal& p) { return Administracion(p).cmdRecuperarDesdeHost; },
        .antesDelClic = [](CierreDuranteTrabajo& t, PantallaPrincipal&) { t.SubirConjunto(); },
        // Not during the transfers: their waits hold the window system's input, which the
        // test's close would pass by.
        .enCurso = CargaAbierta,
        .comprobar =
            [](CierreDuranteTrabajo& t, PantallaPrincipal& p) {
                ComprobarCargado(t, p);
                EXPECT_TRUE(t.Mostrado(8));
            },
        .bRestauracion = true,
    },
    {
        .nombre = "recalculo",
        .pantalla = Pantalla::Administracion,
        .preparar = MarcarSinSumar,
        .boton = [](PantallaPrincipal& p) { return Administracion(p).cmdActualizar; },
        .antesDelClic = {},
        .enCurso = [](CierreDuranteTrabajo&, PantallaPrincipal&) { return App().frmProgreso->Abierta(); },
        .comprobar = [](CierreDuranteTrabajo& t, PantallaPrincipal&) { EXPECT_TRUE(t.Mostrado(42)); },
        .bRestauracion = false,
    },
    {
        .nombre = "totales_de_la_circunscripcion",
        .pantalla = Pantalla::EscAutonomicas,
        .preparar = MarcarSinSumar,
        .boton = [](PantallaPrincipal& p) { return static_cast<frmEscAutonomicas&>(p).cmdActualizarTot; },
        .antesDelClic = {},
        // From the first yield, which comes before the screen is disabled.
        .enCurso = [](CierreDuranteTrabajo& t, PantallaPrincipal&) { return t.Mostrado(89); },
        .comprobar = [](CierreDuranteTrabajo& t, PantallaPrincipal&) { EXPECT_TRUE(t.Mostrado(42)); },
        .bRestauracion = false,
    },
    {
        .nombre = "acta_de_escrutinio",
        .pantalla = Pantalla::Actas,
        .preparar = {},
        .boton = [](PantallaPrincipal& p) { return static_cast<frmActas&>(p).cmdActas[0]; },
        .antesDelClic =
            [](CierreDuranteTrabajo&, PantallaPrincipal& p) {
                auto& f = static_cast<frmActas&>(p);
                f.txtPresidente->setText(QString::fromUtf8("María José Fernández Ruiz"));
                f.txtSecretario->setText(QString::fromUtf8("Antonio Jesús Morales Díaz"));
            },
        // Only the record's panel is disabled under its notice.
        .enCurso = [](CierreDuranteTrabajo&,
                      PantallaPrincipal& p) { return static_cast<frmActas&>(p).pctAviso->isVisible(); },
        .comprobar =
            [](CierreDuranteTrabajo& t, PantallaPrincipal&) {
                ASSERT_EQ(t.abiertos.size(), 1);
                EXPECT_TRUE(t.abiertos[0].startsWith(t.Carpeta() + "Actas/"));
                EXPECT_TRUE(QFile::exists(t.abiertos[0]));
            },
        .bRestauracion = false,
    },
};

TEST_P(CierreDuranteTrabajo, NiSePreguntaNiSeCierraHastaQueElTrabajoTermina) {
    const Trabajo& t = GetParam();
    if (t.preparar) t.preparar(*this);
    if (HasFatalFailure()) return;
    // Opened as the program opens its screens: gone once closed.
    QPointer<PantallaPrincipal> inicial = Visible<frmEscAutonomicas>();
    QPointer<PantallaPrincipal> p = qobject_cast<PantallaPrincipal*>(Pantallas::Mostrar(t.pantalla));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->testAttribute(Qt::WA_DeleteOnClose));
    inicial->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    auto clic = [&] {
        if (t.antesDelClic) t.antesDelClic(*this, *p);
        QPushButton* boton = t.boton(*p);
        ASSERT_TRUE(boton->isVisible() && boton->isEnabled());
        QTest::mouseClick(boton, Qt::LeftButton);
    };

    QString esperado;
    if (t.bRestauracion) {
        clic();
        ASSERT_FALSE(HasFailure());
        esperado = Volcado(base);
        ASSERT_NE(esperado, QString());
        // The board moved away from the set, which the restore then brings back.
        App().oBaseDatos->Motor()->Execute("UPDATE JMESPA SET VOTPAR = VOTPAR + 1");
        ASSERT_NE(Volcado(base), esperado);
        entorno.dialogo().mensajes.clear();
    }

    // The close and the exit picture from inside the job; a question would be answered Aceptar.
    bool entregado = false;
    QTimer vigia;
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (entregado || !p || !t.enCurso(*this, *p)) return;
        entregado = true;
        CerrarDesdeElGestor(p);
        if (p) QTest::mouseClick(p->cmdSalir, Qt::LeftButton);
    });
    vigia.start();
    clic();
    vigia.stop();

    ASSERT_TRUE(entregado);
    EXPECT_EQ(Preguntas(), 0);
    ASSERT_FALSE(p.isNull());
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->isEnabled());
    t.comprobar(*this, *p);
    if (t.bRestauracion) {
        EXPECT_EQ(Volcado(base), esperado);
        EXPECT_EQ(Valor(base, "PRAGMA integrity_check").toString(), "ok");
        EXPECT_FALSE(DiarioPorDeshacer(base));
    }

    // Once the job is over, the close asks as before; Cancelar keeps the program.
    entorno.dialogo().mensajes.clear();
    entorno.dialogo().respuestas = {false};
    CerrarDesdeElGestor(p);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Preguntas(), 1);
    ASSERT_FALSE(p.isNull());
    EXPECT_TRUE(p->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Trabajos, CierreDuranteTrabajo, ::testing::ValuesIn(kTrabajos),
                         [](const ::testing::TestParamInfo<Trabajo>& i) { return std::string(i.param.nombre); });

}  // namespace
