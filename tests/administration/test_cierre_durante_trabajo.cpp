// A close asked while a job of a main screen runs, on the Sevilla demo board with the program's
// own progress windows and screens that go away when closed: the window manager's close and a
// click on the exit picture, given from inside the job. The screen must neither ask nor close
// until the job is over; the job ends as it would have without them. So also with a click or key
// given together with the answer to a question or chooser of any handler the user started on the
// screen (a job, a station's save, a chooser), as a late computer hands both over: it reaches
// nothing of the screen, whatever it would have chosen, closed, saved or started again.
#include "JuntaPrueba.h"
#include "SelectorPrueba.h"

#include "administration/FicherosResultado.h"
#include "administration/frmAdministracion.h"
#include "export/frmInfAutonomicas.h"
#include "export/modExcel.h"
#include "platform/Database.h"
#include "platform/Escritorio.h"
#include "platform/UserSettings.h"
#include "platform/Volumes.h"
#include "platform/Workbook.h"
#include "records/frmActas.h"
#include "results/ImpresionMesa.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/AplicacionEscrutinio.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/SelectorLista.h"
#include "shell/pantallas/TeclasRepetidas.h"
#include "shell/pantallas/frmProgreso.h"
#include "shell/pantallas/frmSelProvincia.h"
#include "shell/pantallas/frmSelecCircunscripcion.h"
#include "shell/servicios/Filtros.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "support/CdPrueba.h"
#include "support/CierreDelGestor.h"
#include "support/DemoPantallas.h"
#include "support/DiscoLleno.h"
#include "support/ImpresoraPrueba.h"
#include "support/LectorXlsx.h"
#include "support/MarcadoPrueba.h"
#include "support/ServidorFtp.h"
#include "support/TeclaConInstante.h"
#include "transmission/FPVTransmissionStatus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

using Pantallas::Pantalla;

const QStringList kStems = {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO",
                            "JMESPA", "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA"};

class CierreDuranteTrabajo;

enum class Junta {
    Sevilla,
    // The Sevilla demo with its data marked provisional: its stations can be typed and saved.
    SevillaProvisional,
    // The regional demo, on Almería's results.
    Andalucia,
    // Sevilla's data root holding a synthetic province of two constituencies, on the first.
    DosCircunscripciones,
};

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
    Junta junta = Junta::Sevilla;
    // What the user gives from inside the job; none: the window manager's close and a click on
    // the exit picture.
    std::function<void(CierreDuranteTrabajo&, PantallaPrincipal&)> dar = {};
    // Given with the answer to the job's question of this first line, inside the question's own
    // call, where a late computer delivers it; 0: once enCurso tells.
    int nPregunta = 0;
    // The answer to a chooser that what was given opens, if one opens.
    std::function<void(QWidget&)> elegir = {};
    // Started with Enter on the button, which acts on the release, instead of a click.
    bool bConIntro = false;
};

void PrintTo(const Trabajo& t, std::ostream* os) { *os << t.nombre; }

class CierreDuranteTrabajo : public PruebaDemoSevilla, public ::testing::WithParamInterface<Trabajo> {
public:
    void SetUp() override {
        const Trabajo& t = GetParam();
        base = t.junta == Junta::Andalucia ? PrepararDemoAndalucia() : PrepararDemo();
        if (t.junta == Junta::SevillaProvisional)
            platform::Database::Open(base, false, false)->Execute("UPDATE JCONTR SET TIPDAT = 'P'");
        const QString origen = CarpetaAplicacionConstruida() + "Plantillas/";
        QDir().mkpath(entorno.carpeta() + "Plantillas");
        const QStringList plantillas = QDir(origen).entryList({"01-*-AUT.xlsx"}, QDir::Files);
        ASSERT_FALSE(plantillas.isEmpty());
        for (const QString& p : plantillas) QFile::copy(origen + p, entorno.carpeta() + "Plantillas/" + p);
        // The folders of a board's data root, as the demo's has them.
        for (const char* carpeta : {"Backup", "Actas"}) QDir().mkpath(entorno.carpeta() + carpeta);
        Arrancar();
        App().dialogoMensaje = dialogo;
        volumenes = PrepararDiscoDelSelector(entorno.carpeta());
        platform::SetDialUp(marcado);
        platform::FijarAbridorEscritorio([this](const QString& ruta) {
            abiertos << ruta;
            return true;
        });
        Pantallas::Registrar(Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantalla::Administracion, [] { return new frmAdministracion; });
        Pantallas::Registrar(Pantalla::Actas, [] { return new frmActas; });
        Pantallas::Registrar(Pantalla::SelProvincia, [] { return new frmSelProvincia; });
        Pantallas::Registrar(Pantalla::Informes, [] { return new frmInfAutonomicas; });
        modPrincipal::Main(false);
        if (t.junta == Junta::Andalucia) {
            ASSERT_TRUE(ElegirProvincia(4));
        }
        ASSERT_NE(Visible<frmEscAutonomicas>(), nullptr);
        if (t.junta == Junta::DosCircunscripciones) {
            generador::ProvinciaSintetica sintetica;
            sintetica.comunidad = 1;
            sintetica.provincia = 41;
            sintetica.mesas = 16;
            const QString carpeta = entorno.carpeta() + "sintetica/";
            QDir().mkpath(carpeta);
            generador::GenerarProvincia(carpeta, sintetica);
            App().sRutaFicheros = carpeta;
            ASSERT_TRUE(modFicherosDat::CargarDatosDesdeFicheros(nullptr, false));
            App().nDisEleSel = 1;
        }
        // The set the restores bring: the board's own with other votes, written before the
        // program's windows are in.
        if (t.bRestauracion) {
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
        platform::SetSystemPrinter(nullptr);
        modExcel::FijarSelectorDestino({});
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
    int Veces(int nMensaje) {
        int n = 0;
        for (const MensajeMostrado& m : dialogo->mensajes) n += m.linea1 == Msg(nMensaje);
        return n;
    }
    bool Mostrado(int nMensaje) { return Veces(nMensaje) > 0; }
    int Preguntas() {
        int n = 0;
        for (const MensajeMostrado& m : dialogo->mensajes) n += m.titulo == Msg(233);
        return n;
    }
    QVariant Dato(const QString& sql, const platform::Parametros& p = {}) const { return Valor(base, sql, p); }

    // Installed over the environment's own in SetUp, so that a row may act inside a question.
    std::shared_ptr<DialogoConAccion> dialogo = std::make_shared<DialogoConAccion>();
    QString base, conjunto;
    // What a row keeps between its preparation and its check.
    int nAntes = 0;
    bool bAvisoVisto = false;
    // The station typed, as "municipality district-section-letter", and the sheets printed.
    QString sMesa;
    QStringList impresas;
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

frmEscAutonomicas& Resultados(PantallaPrincipal& p) { return static_cast<frmEscAutonomicas&>(p); }
frmActas& Actas(PantallaPrincipal& p) { return static_cast<frmActas&>(p); }

void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// A tab to another screen, then the exit picture.
void PestanaYSalir(CierreDuranteTrabajo&, PantallaPrincipal& p) {
    QPointer<PantallaPrincipal> pantalla = &p;
    Clic(p.pctOpciones->Titulo(Pantalla::EscAutonomicas));
    if (pantalla) Clic(pantalla->cmdSalir);
}

// The option of `codigo` chosen in the constituency chooser.
std::function<void(QWidget&)> ElegirCircunscripcion(int codigo) {
    return [codigo](QWidget& d) {
        auto* s = qobject_cast<frmSelecCircunscripcion*>(&d);
        ASSERT_NE(s, nullptr);
        for (QRadioButton* o : s->optCircunscripcion())
            if (controles::Tag(o).toInt() == codigo && !o->isHidden()) o->setChecked(true);
        Clic(s->btnAceptar);
    };
}

// A chooser open, in its own call.
bool SelectorAbierto(CierreDuranteTrabajo&, PantallaPrincipal&) {
    return qobject_cast<SelectorLista*>(QApplication::activeModalWidget()) != nullptr;
}

// Inside the chooser's own call, as a late computer hands both over: `codigo` chosen and its
// Aceptar clicked, then a click on what `objetivo` names.
std::function<void(CierreDuranteTrabajo&, PantallaPrincipal&)> ElegirYPulsar(
    int codigo, std::function<QWidget*(PantallaPrincipal&)> objetivo) {
    return [codigo, objetivo](CierreDuranteTrabajo&, PantallaPrincipal& p) {
        QPointer<PantallaPrincipal> pantalla = &p;
        ElegirCircunscripcion(codigo)(*QApplication::activeModalWidget());
        if (pantalla) Clic(objetivo(*pantalla));
    };
}

void ComprobarActaUnica(CierreDuranteTrabajo& t, PantallaPrincipal&) {
    ASSERT_EQ(t.abiertos.size(), 1);
    EXPECT_TRUE(t.abiertos[0].startsWith(t.Carpeta() + "Actas/"));
    EXPECT_TRUE(QFile::exists(t.abiertos[0]));
}

void DatosDeActa(CierreDuranteTrabajo&, PantallaPrincipal& p) {
    auto& f = Actas(p);
    f.txtPresidente->setText(QString::fromUtf8("María José Fernández Ruiz"));
    f.txtSecretario->setText(QString::fromUtf8("Antonio Jesús Morales Díaz"));
}

// Almería's constituency is summed again.
void ComprobarAlmeriaSumada(CierreDuranteTrabajo& t, PantallaPrincipal&) {
    EXPECT_TRUE(t.Mostrado(42));
    EXPECT_NE(t.Dato("SELECT SWDHON FROM JTOTCO WHERE TIPELE = 5 AND CODPRO = 4 AND DISELE = 1").toString(), "S");
}

// The restore from the server on a data root without its backup folder, whose data folder
// holds no set yet.
void SinBackupNiConjunto(CierreDuranteTrabajo& t) {
    QDir(t.Carpeta() + "Backup").removeRecursively();
    for (const QString& f : QDir(t.Carpeta() + "Datos").entryList({"*.DAT"}, QDir::Files))
        QFile::remove(t.Carpeta() + "Datos/" + f);
}

// --- The results screen's save, its update and its chooser -----------------------------------

QString ClaveMesa(int nCodMun, int nDisMun, const QString& sCodSec, const QString& sCodMes) {
    return QStringLiteral("%1 %2-%3-%4").arg(nCodMun).arg(nDisMun).arg(sCodSec.trimmed(), sCodMes.trimmed());
}

// The stations whose sheet the screen prints.
class MesasImpresas : public ImpresionMesa {
public:
    explicit MesasImpresas(QStringList& impresas) : impresas_(impresas) {}
    void ImprimirMesa(int, int, int nCodMun, int nDisMun, const QString& sCodSec, const QString& sCodMes,
                      bool) override {
        impresas_ << ClaveMesa(nCodMun, nDisMun, sCodSec, sCodMes);
    }

private:
    QStringList& impresas_;
};

// Station 1-002 -A of Alcalá de Guadaíra shown, its second candidature's votes typed over and
// its sheet printed on each save: the save asks before storing.
void TeclearMesa(CierreDuranteTrabajo& t, PantallaPrincipal& p) {
    auto& f = Resultados(p);
    f.lstMunicipios->setCurrentRow(Fila(f.lstMunicipios, QString::fromUtf8("Alcalá de Guadaíra")));
    f.lstMesas->setCurrentRow(Fila(f.lstMesas, QStringLiteral("1-002 -A")));
    ASSERT_NE(f.lstMesas->currentItem(), nullptr);
    const QString mesa = f.lstMesas->currentItem()->text();
    t.sMesa =
        ClaveMesa(f.lstMunicipios->currentItem()->data(Qt::UserRole).toInt(), modFunciones::DameDistritoMesa(mesa),
                  modFunciones::DameSeccionMesa(mesa), modFunciones::DameLetraMesa(mesa));
    App().bImpresionAutomatica = true;
    f.FijarImpresionMesa(std::make_unique<MesasImpresas>(t.impresas));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.TVotos[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.TVotos[2], QStringLiteral("9"));
    ASSERT_TRUE(f.HayCifrasSinGrabar());
}

// Stored once, as typed, its own sheet printed and the screen the only one shown.
void ComprobarMesaGrabada(CierreDuranteTrabajo& t, PantallaPrincipal& p) {
    auto& f = Resultados(p);
    EXPECT_FALSE(t.Mostrado(213));
    EXPECT_EQ(t.Veces(217), 1);
    EXPECT_FALSE(f.HayCifrasSinGrabar());
    EXPECT_EQ(f.TVotos[2]->text(), QStringLiteral("9"));
    EXPECT_EQ(t.impresas, QStringList{t.sMesa});
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && qobject_cast<PantallaPrincipal*>(w) && w != &p);
}

// The station's save started on the provisional demo (with Enter on Grabar, or a click), with
// `dar` given together with the answer to message `nPregunta`.
Trabajo FilaDeGrabacion(const char* nombre, int nPregunta,
                        std::function<void(CierreDuranteTrabajo&, PantallaPrincipal&)> dar, bool bConIntro = false) {
    return {
        .nombre = nombre,
        .pantalla = Pantalla::EscAutonomicas,
        .preparar = {},
        .boton = [](PantallaPrincipal& p) { return Resultados(p).cmdModificar; },
        .antesDelClic = TeclearMesa,
        .enCurso = {},
        .comprobar = ComprobarMesaGrabada,
        .bRestauracion = false,
        .junta = Junta::SevillaProvisional,
        .dar = std::move(dar),
        .nPregunta = nPregunta,
        .elegir = {},
        .bConIntro = bConIntro,
    };
}

// The province row of the Sevilla demo, its only constituency's, neither zeroed nor given quotients.
void ComprobarProvinciaIntacta(CierreDuranteTrabajo& t) {
    const QString cifras =
        "SELECT CENELE || '|' || CERTIF || '|' || VOTTOT || '|' || ABSTEN || '|' || "
        "VOTBLA || '|' || VOTNUL || '|' || VOTCAN || '|' || VOTVAL FROM JTOTCO "
        "WHERE TIPELE = 5 AND CODPRO = 41 AND DISELE = ?";
    EXPECT_EQ(t.Dato(cifras, {0}).toString(), t.Dato(cifras, {1}).toString());
    EXPECT_EQ(t.Dato("SELECT COUNT(*) FROM JCOCIEN WHERE DISELE = 0").toInt(), t.nAntes);
}

// A station of the second constituency given 100 votes more than its municipality's total
// holds, with that municipality and every total to be summed again.
void VotosNuevosEnLaSegunda(CierreDuranteTrabajo&) {
    platform::Database& bd = *App().oBaseDatos->Motor();
    const QString mesa = "(SELECT MIN(rowid) FROM JMESCO WHERE DISELE = 2)";
    const QString deLaMesa =
        "(TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES) = (SELECT TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES "
        "FROM JMESCO WHERE rowid = " +
        mesa + ")";
    bd.Execute("UPDATE JMESCO SET VOTTOT = VOTTOT + 100, VOTELE = VOTELE + 100 WHERE rowid = " + mesa);
    bd.Execute("UPDATE JMESPA SET VOTPAR = VOTPAR + 100 WHERE rowid = (SELECT MIN(rowid) FROM JMESPA WHERE " +
               deLaMesa + ")");
    bd.Execute(
        "UPDATE JMUNCO SET SWDHON = 'S' WHERE DISELE = 2 AND CODMUN = (SELECT CODMUN FROM JMESCO WHERE rowid = " +
        mesa + ")");
    bd.Execute("UPDATE JTOTCO SET SWDHON = 'S'");
}

// The second constituency's total is either still to be summed or the sum of its stations.
void ComprobarSegundaSinSumarOCuadrada(CierreDuranteTrabajo& t, PantallaPrincipal&) {
    if (t.Dato("SELECT SWDHON FROM JTOTCO WHERE DISELE = 2").toString() == "S") return;
    EXPECT_EQ(t.Dato("SELECT VOTTOT FROM JTOTCO WHERE DISELE = 2").toInt(),
              t.Dato("SELECT SUM(VOTTOT) FROM JMESCO WHERE DISELE = 2").toInt());
}

// --- The reports screen's print and export -------------------------------------------------

frmInfAutonomicas& Informes(PantallaPrincipal& p) { return static_cast<frmInfAutonomicas&>(p); }

// A radio button clicked on its circle.
void ClicEnOpcion(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

// The reports screen's listings and workbooks: whatever was started inside the chooser's call,
// printed into the scratch folder or exported to a folder of its own.
void ImprimirEnPdf(CierreDuranteTrabajo& t) {
    platform::SetSystemPrinter(std::make_unique<ImpresoraPdfPrueba>(t.Carpeta() + "pdf/"));
}
void ExportarASuCarpeta(CierreDuranteTrabajo& t) {
    QDir().mkpath(t.Carpeta() + "Exportado");
    modExcel::FijarSelectorDestino([carpeta = t.Carpeta() + "Exportado/"] {
        App().sRutaExportacion = carpeta;
        App().nTipoUnidadExportacion = platform::kUnidadFija;
    });
}

struct MunicipioDeJunta {
    int codigo, circunscripcion;
    QString nombre;
};
std::vector<MunicipioDeJunta> MunicipiosDeLaJunta(CierreDuranteTrabajo& t) {
    std::vector<MunicipioDeJunta> r;
    const QString filas = t.Dato(
                               "SELECT GROUP_CONCAT(M.CODMUN || '|' || M.DISELE || '|' || TRIM(N.NOMMUN), '#') "
                               "FROM JMUNCO M JOIN JNOMMU N ON N.CODPRO = M.CODPRO AND N.CODMUN = M.CODMUN "
                               "WHERE M.TIPELE = 5")
                              .toString();
    for (const QString& f : filas.split('#', Qt::SkipEmptyParts)) {
        const QStringList c = f.split('|');
        r.push_back({c[0].toInt(), c[1].toInt(), c[2]});
    }
    return r;
}
int CircunscripcionDe(CierreDuranteTrabajo& t, int nCodMun) {
    return t.Dato("SELECT DISELE FROM JMUNCO WHERE TIPELE = 5 AND CODMUN = ?", {nCodMun}).toInt();
}
// The constituency whose name a text ends with; 0: none.
int CircunscripcionNombrada(CierreDuranteTrabajo& t, const QString& texto) {
    for (int d = 1; d <= 2; ++d)
        if (texto.endsWith(t.Dato("SELECT TRIM(NOMTOT) FROM JTOTCO WHERE TIPELE = 5 AND DISELE = ?", {d}).toString()))
            return d;
    return 0;
}

// The chooser's answer is the screen's: its list holds the municipalities of the second
// constituency, and only those.
void ComprobarListaDeLaSegunda(CierreDuranteTrabajo& t, PantallaPrincipal& p) {
    EXPECT_EQ(App().nDisEleSel, 2);
    const QListWidget& lista = *Informes(p).lstMunicipios;
    int nSegunda = 0;
    for (const MunicipioDeJunta& m : MunicipiosDeLaJunta(t)) nSegunda += m.circunscripcion == 2;
    EXPECT_EQ(lista.count(), nSegunda);
    for (int i = 0; i < lista.count(); ++i)
        EXPECT_EQ(CircunscripcionDe(t, lista.item(i)->data(Qt::UserRole).toInt()), 2)
            << lista.item(i)->text().toStdString();
}

// A report printed lists municipalities, all of the constituency its heading names.
void ComprobarInformesDeUnaCircunscripcion(CierreDuranteTrabajo& t, PantallaPrincipal& p) {
    ComprobarListaDeLaSegunda(t, p);
    const std::vector<MunicipioDeJunta> municipios = MunicipiosDeLaJunta(t);
    for (const QString& fichero : pdf::Ficheros(t.Carpeta() + "pdf/")) {
        SCOPED_TRACE(fichero.toStdString());
        const std::vector<PalabraPdf> palabras = pdf::Palabras(fichero);
        const PalabraPdf* rotulo = pdf::Buscar(palabras, Msg(144) + ':');
        ASSERT_NE(rotulo, nullptr);
        const QString cabecera = pdf::Linea(palabras, rotulo->pagina, rotulo->y1);
        const int d = CircunscripcionNombrada(t, cabecera);
        EXPECT_NE(d, 0) << cabecera.toStdString();
        QStringList lineas;
        for (const PalabraPdf& w : palabras) lineas << pdf::Linea(palabras, w.pagina, w.y1) + ' ';
        int nListados = 0;
        for (const MunicipioDeJunta& m : municipios) {
            const QString inicio = QStringLiteral("%1 %2 ").arg(m.codigo, 3, 10, QLatin1Char('0')).arg(m.nombre);
            if (std::none_of(lineas.begin(), lineas.end(), [&](const QString& l) { return l.startsWith(inicio); }))
                continue;
            ++nListados;
            EXPECT_EQ(m.circunscripcion, d) << cabecera.toStdString() << " / " << m.nombre.toStdString();
        }
        EXPECT_GT(nListados, 0);
    }
}

// A workbook exported, and reported as done, holds municipalities, all of the constituency it is
// named after.
void ComprobarLibrosDeUnaCircunscripcion(CierreDuranteTrabajo& t, PantallaPrincipal& p) {
    ComprobarListaDeLaSegunda(t, p);
    QStringList libros;
    for (const QString& carpeta : {t.Carpeta() + "Exportado/", App().sRutaDatos})
        for (const QString& f : QDir(carpeta).entryList({"DatosEscrutinio*.xlsx"}, QDir::Files)) libros << carpeta + f;
    if (t.Mostrado(516)) {
        EXPECT_FALSE(libros.isEmpty());
    }
    for (const QString& libro : libros) {
        SCOPED_TRACE(libro.toStdString());
        const int d = CircunscripcionNombrada(t, QFileInfo(libro).completeBaseName());
        EXPECT_NE(d, 0);
        const LibroXlsx x(libro);
        // The municipalities' sheet: its header, a row for each, the totals.
        const int nUltima = x.UltimaFila(2);
        EXPECT_GT(nUltima, 2);
        for (int fila = 2; fila < nUltima; ++fila) {
            const int codigo = static_cast<int>(x.Numero(2, "B" + QString::number(fila)));
            EXPECT_EQ(CircunscripcionDe(t, codigo), d) << codigo;
        }
    }
}

// --- The records screen's members ---------------------------------------------------------

// The president (1) or the secretary (3) each of the two constituencies keeps.
QString MiembroDe(int nDisEle, int nTipMiembro) {
    return QStringLiteral("%1 de la junta-%2")
        .arg(nTipMiembro == 1 ? "Presidente" : "Secretario", nDisEle == 1 ? "UNO" : "DOS");
}

// Each constituency's own president and secretary, stored as the screen stores them.
void JuntaPorCircunscripcion(CierreDuranteTrabajo&) {
    const EstadoAplicacion& a = App();
    for (int d : {1, 2})
        ASSERT_TRUE(a.oBaseDatos->GrabarMiembrosDelActa(a.nTipEleSel, d, 0, 0, {1, 3}, {1, 1},
                                                        {MiembroDe(d, 1), MiembroDe(d, 3)}));
}

// The screen shows the first constituency's board when its chooser is clicked.
void EnLaPrimera(CierreDuranteTrabajo&, PantallaPrincipal& p) {
    EXPECT_EQ(Actas(p).txtPresidente->text(), MiembroDe(1, 1));
    EXPECT_EQ(Actas(p).txtSecretario->text(), MiembroDe(1, 3));
}

// The screen moved to the second constituency, whose stored members are still its own.
void ComprobarEnLaSegunda(CierreDuranteTrabajo&, PantallaPrincipal& p) {
    EstadoAplicacion& a = App();
    EXPECT_EQ(a.nDisEleSel, 2);
    for (int nTipMiembro : {1, 3})
        EXPECT_EQ(a.oBaseDatos->DameMiembroDelActa(a.nTipEleSel, 0, 2, 0, nTipMiembro, 1), MiembroDe(2, nTipMiembro));
    EXPECT_EQ(Actas(p).txtPresidente->text(), MiembroDe(2, 1));
    EXPECT_EQ(Actas(p).txtSecretario->text(), MiembroDe(2, 3));
}

// Any record made carries the board of the constituency it is made for.
void ComprobarJuntaDeCadaActa(CierreDuranteTrabajo& t, PantallaPrincipal& p) {
    ComprobarEnLaSegunda(t, p);
    EstadoAplicacion& a = App();
    for (const QString& ruta : t.abiertos) {
        SCOPED_TRACE(ruta.toStdString());
        auto libro = platform::Workbook::Open(ruta);
        platform::Worksheet& hoja = libro->Worksheets(QStringLiteral("Hoja1"));
        const QString circunscripcion = hoja.Range(QStringLiteral("CIRCUNSCRIPCION")).Value().toString();
        const int d = circunscripcion == a.oBaseDatos->DameNombreCircunscripcion(a.nTipEleSel, 1).trimmed() ? 1 : 2;
        EXPECT_EQ(circunscripcion, a.oBaseDatos->DameNombreCircunscripcion(a.nTipEleSel, d).trimmed());
        EXPECT_TRUE(hoja.Shapes(QStringLiteral("PRESIDENTE")).Text().endsWith(MiembroDe(d, 1)))
            << hoja.Shapes(QStringLiteral("PRESIDENTE")).Text().toStdString();
        EXPECT_TRUE(hoja.Shapes(QStringLiteral("SECRETARIO")).Text().endsWith(MiembroDe(d, 3)))
            << hoja.Shapes(QStringLiteral("SECRETARIO")).Text().toStdString();
    }
}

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
        .boton = [](PantallaPrincipal& p) { return Resultados(p).cmdActualizarTot; },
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
        .boton = [](PantallaPrincipal& p) { return Actas(p).cmdActas[0]; },
        .antesDelClic = DatosDeActa,
        // Only the record's panel is disabled under its notice.
        .enCurso = [](CierreDuranteTrabajo&, PantallaPrincipal& p) { return Actas(p).pctAviso->isVisible(); },
        .comprobar = ComprobarActaUnica,
        .bRestauracion = false,
    },
    // --- A click given with the answer to the job's question, or under the record's notice ---
    {
        .nombre = "recalculo_con_pestana_y_salida_en_la_respuesta",
        .pantalla = Pantalla::Administracion,
        .preparar = MarcarSinSumar,
        .boton = [](PantallaPrincipal& p) { return Administracion(p).cmdActualizar; },
        .antesDelClic = {},
        .enCurso = {},
        .comprobar = [](CierreDuranteTrabajo& t, PantallaPrincipal&) { EXPECT_TRUE(t.Mostrado(42)); },
        .bRestauracion = false,
        .junta = Junta::Sevilla,
        .dar = PestanaYSalir,
        .nPregunta = 89,
    },
    {
        .nombre = "restauracion_desde_carpeta_con_pestana_en_la_respuesta",
        .pantalla = Pantalla::Administracion,
        .preparar = {},
        .boton = [](PantallaPrincipal& p) { return Administracion(p).cmdRecuperar; },
        .antesDelClic = [](CierreDuranteTrabajo&, PantallaPrincipal&) { ElegirCarpeta("Copia"); },
        .enCurso = {},
        .comprobar = ComprobarCargado,
        .bRestauracion = true,
        .junta = Junta::Sevilla,
        .dar = [](CierreDuranteTrabajo&,
                  PantallaPrincipal& p) { Clic(p.pctOpciones->Titulo(Pantalla::EscAutonomicas)); },
        .nPregunta = 5,
    },
    {
        .nombre = "totales_de_la_circunscripcion_con_seleccion_de_provincia_en_la_respuesta",
        .pantalla = Pantalla::EscAutonomicas,
        .preparar = MarcarSinSumar,
        .boton = [](PantallaPrincipal& p) { return Resultados(p).cmdActualizarTot; },
        .antesDelClic = {},
        .enCurso = {},
        .comprobar = ComprobarAlmeriaSumada,
        .bRestauracion = false,
        .junta = Junta::Andalucia,
        .dar = [](CierreDuranteTrabajo&, PantallaPrincipal& p) { Clic(Resultados(p).cmdSelProv); },
        .nPregunta = 89,
    },
    {
        // All constituencies at once: the only level that offers it, where the tabs are hidden.
        .nombre = "totales_de_la_provincia_con_salida_en_la_respuesta",
        .pantalla = Pantalla::EscAutonomicas,
        .preparar =
            [](CierreDuranteTrabajo&) {
                // The province row too: its notice offers the update.
                App().oBaseDatos->Motor()->Execute("UPDATE JTOTCO SET SWDHON = 'S'");
                EstadoAplicacion& a = App();
                a.nDisEleSel = 0;
                a.nCodMunSel = a.nDisMunSel = 0;
                a.sCodSecSel.clear();
                a.sCodMesSel.clear();
            },
        .boton = [](PantallaPrincipal& p) { return Resultados(p).cmdActualizarTotPro; },
        .antesDelClic = {},
        .enCurso = {},
        .comprobar =
            [](CierreDuranteTrabajo& t, PantallaPrincipal&) {
                EXPECT_TRUE(t.Mostrado(42));
                EXPECT_EQ(t.Dato("SELECT COUNT(*) FROM JTOTCO WHERE SWDHON = 'S'").toInt(), 0);
            },
        .bRestauracion = false,
        .junta = Junta::DosCircunscripciones,
        .dar = [](CierreDuranteTrabajo&, PantallaPrincipal& p) { Clic(p.cmdSalir); },
        .nPregunta = 89,
    },
    {
        // The province total chosen would have been summed in place of the constituency asked for.
        .nombre = "totales_de_la_circunscripcion_con_su_selector_en_la_respuesta",
        .pantalla = Pantalla::EscAutonomicas,
        .preparar =
            [](CierreDuranteTrabajo& t) {
                MarcarSinSumar(t);
                t.nAntes = t.Dato("SELECT COUNT(*) FROM JCOCIEN WHERE DISELE = 0").toInt();
            },
        .boton = [](PantallaPrincipal& p) { return Resultados(p).cmdActualizarTot; },
        .antesDelClic = {},
        .enCurso = {},
        .comprobar =
            [](CierreDuranteTrabajo& t, PantallaPrincipal&) {
                EXPECT_TRUE(t.Mostrado(42));
                ComprobarProvinciaIntacta(t);
                EXPECT_NE(
                    t.Dato("SELECT SWDHON FROM JTOTCO WHERE TIPELE = 5 AND CODPRO = 41 AND DISELE = 1").toString(),
                    "S");
            },
        .bRestauracion = false,
        .junta = Junta::Sevilla,
        .dar = [](CierreDuranteTrabajo&, PantallaPrincipal& p) { Clic(Resultados(p).cmdCircunscripcion); },
        .nPregunta = 89,
        .elegir = ElegirCircunscripcion(0),
    },
    {
        // The record is named after the constituency of its click.
        .nombre = "acta_con_el_selector_de_circunscripcion_bajo_el_aviso",
        .pantalla = Pantalla::Actas,
        .preparar = {},
        .boton = [](PantallaPrincipal& p) { return Actas(p).cmdActas[0]; },
        .antesDelClic = DatosDeActa,
        .enCurso = [](CierreDuranteTrabajo&, PantallaPrincipal& p) { return Actas(p).pctAviso->isVisible(); },
        .comprobar =
            [](CierreDuranteTrabajo& t, PantallaPrincipal& p) {
                ComprobarActaUnica(t, p);
                if (t.abiertos.size() != 1) return;
                const QString nombre = QFileInfo(t.abiertos[0]).fileName();
                EXPECT_TRUE(nombre.contains(QString::fromUtf8("(Circunscripción 1)"))) << nombre.toStdString();
                auto libro = platform::Workbook::Open(t.abiertos[0]);
                EXPECT_EQ(libro->Worksheets(QStringLiteral("Hoja1"))
                              .Range(QStringLiteral("CIRCUNSCRIPCION"))
                              .Value()
                              .toString(),
                          QString::fromUtf8("Circunscripción 1"));
            },
        .bRestauracion = false,
        .junta = Junta::DosCircunscripciones,
        .dar = [](CierreDuranteTrabajo&, PantallaPrincipal& p) { Clic(Actas(p).cmdCircunscripcion); },
        .nPregunta = 0,
        .elegir = ElegirCircunscripcion(2),
    },
    {
        // The record's button again at the making's last yield, once its panel is enabled.
        .nombre = "acta_pulsada_otra_vez_al_quitarse_el_aviso",
        .pantalla = Pantalla::Actas,
        .preparar = {},
        .boton = [](PantallaPrincipal& p) { return Actas(p).cmdActas[0]; },
        .antesDelClic = DatosDeActa,
        .enCurso =
            [](CierreDuranteTrabajo& t, PantallaPrincipal& p) {
                t.bAvisoVisto = t.bAvisoVisto || Actas(p).pctAviso->isVisible();
                return t.bAvisoVisto && Actas(p).pctAviso->isHidden();
            },
        .comprobar =
            [](CierreDuranteTrabajo& t, PantallaPrincipal& p) {
                ComprobarActaUnica(t, p);
                EXPECT_FALSE(t.Mostrado(603));
            },
        .bRestauracion = false,
        .junta = Junta::Sevilla,
        .dar = [](CierreDuranteTrabajo&, PantallaPrincipal& p) { Clic(Actas(p).cmdActas[0]); },
    },
    {
        .nombre = "restauracion_desde_el_servidor_sin_carpeta_de_copias",
        .pantalla = Pantalla::Administracion,
        .preparar = [](CierreDuranteTrabajo& t) { t.IniciarServidor(); },
        .boton = [](PantallaPrincipal& p) { return Administracion(p).cmdRecuperarDesdeHost; },
        .antesDelClic =
            [](CierreDuranteTrabajo& t, PantallaPrincipal&) {
                t.SubirConjunto();
                SinBackupNiConjunto(t);
            },
        .enCurso = CargaAbierta,
        .comprobar =
            [](CierreDuranteTrabajo& t, PantallaPrincipal& p) {
                ComprobarCargado(t, p);
                EXPECT_TRUE(t.Mostrado(8));
                EXPECT_FALSE(modFicherosDat::FaltanFicheros(t.Carpeta() + "Backup/"));
            },
        .bRestauracion = true,
    },
    // --- A click or key given with the answer to a question or chooser of a handler ---
    FilaDeGrabacion("grabar_con_salida_y_deshacer_en_la_respuesta", 216,
                    [](CierreDuranteTrabajo&, PantallaPrincipal& p) {
                        QPointer<PantallaPrincipal> pantalla = &p;
                        Clic(p.cmdSalir);
                        if (pantalla) Clic(Resultados(*pantalla).cmdDeshacer);
                    }),
    // Alt+F4 reaches the screen's own shortcut where no window manager takes it.
    FilaDeGrabacion(
        "grabar_con_intro_y_alt_f4_y_cierre_en_la_respuesta", 216,
        [](CierreDuranteTrabajo&, PantallaPrincipal& p) {
            QPointer<PantallaPrincipal> pantalla = &p;
            QTest::keyClick(&p, Qt::Key_F4, Qt::AltModifier);
            if (pantalla) CerrarDesdeElGestor(pantalla);
        },
        true),
    // The sheet printed after the save is the saved station's.
    FilaDeGrabacion("grabar_con_la_mesa_siguiente_en_el_aviso_de_grabada", 217,
                    [](CierreDuranteTrabajo&, PantallaPrincipal& p) {
                        QListWidget* mesas = Resultados(p).lstMesas;
                        const int siguiente = mesas->currentRow() + 1;
                        ASSERT_LT(siguiente, mesas->count());
                        QTest::mouseClick(mesas->viewport(), Qt::LeftButton, {},
                                          mesas->visualItemRect(mesas->item(siguiente)).center());
                    }),
    FilaDeGrabacion(
        "grabar_con_una_pestana_en_el_aviso_de_grabada", 217,
        [](CierreDuranteTrabajo&, PantallaPrincipal& p) { Clic(p.pctOpciones->Titulo(Pantalla::Administracion)); }),
    {
        // The update would sum the other constituency from municipality totals not summed again.
        .nombre = "actualizar_con_el_selector_de_circunscripcion",
        .pantalla = Pantalla::EscAutonomicas,
        .preparar = VotosNuevosEnLaSegunda,
        .boton = [](PantallaPrincipal& p) { return Resultados(p).cmdCircunscripcion; },
        .antesDelClic = {},
        .enCurso = SelectorAbierto,
        .comprobar = ComprobarSegundaSinSumarOCuadrada,
        .bRestauracion = false,
        .junta = Junta::DosCircunscripciones,
        .dar = ElegirYPulsar(2, [](PantallaPrincipal& p) { return Resultados(p).cmdActualizarTot; }),
    },
    {
        // The province total would be summed from the municipalities of none.
        .nombre = "actualizar_con_el_total_elegido_en_el_selector",
        .pantalla = Pantalla::EscAutonomicas,
        .preparar =
            [](CierreDuranteTrabajo& t) {
                MarcarSinSumar(t);
                t.nAntes = t.Dato("SELECT COUNT(*) FROM JCOCIEN WHERE DISELE = 0").toInt();
            },
        .boton = [](PantallaPrincipal& p) { return Resultados(p).cmdCircunscripcion; },
        .antesDelClic = {},
        .enCurso = SelectorAbierto,
        .comprobar = [](CierreDuranteTrabajo& t, PantallaPrincipal&) { ComprobarProvinciaIntacta(t); },
        .bRestauracion = false,
        .junta = Junta::Sevilla,
        .dar = ElegirYPulsar(0, [](PantallaPrincipal& p) { return Resultados(p).cmdActualizarTot; }),
    },
    {
        // Printed inside the chooser's call, the report would be headed by the constituency just
        // chosen and list the municipalities of the one before.
        .nombre = "relacion_de_mesas_con_imprimir_en_la_respuesta_del_selector_de_circunscripcion",
        .pantalla = Pantalla::Informes,
        .preparar = ImprimirEnPdf,
        .boton = [](PantallaPrincipal& p) { return Informes(p).cmdCircunscripcion; },
        .antesDelClic =
            [](CierreDuranteTrabajo&, PantallaPrincipal& p) {
                ClicEnOpcion(Informes(p).optTipo[0]);
                Clic(Informes(p).cmdSelTodos);
            },
        .enCurso = SelectorAbierto,
        .comprobar = ComprobarInformesDeUnaCircunscripcion,
        .bRestauracion = false,
        .junta = Junta::DosCircunscripciones,
        .dar = ElegirYPulsar(2, [](PantallaPrincipal& p) { return Informes(p).cmdImprimir; }),
        .nPregunta = 0,
    },
    {
        // Exported inside the chooser's call, the workbook would be named after the constituency
        // just chosen and hold none of the ticked municipalities, told as done.
        .nombre = "informe_de_mesas_exportado_en_la_respuesta_del_selector_de_circunscripcion",
        .pantalla = Pantalla::Informes,
        .preparar = ExportarASuCarpeta,
        .boton = [](PantallaPrincipal& p) { return Informes(p).cmdCircunscripcion; },
        .antesDelClic =
            [](CierreDuranteTrabajo&, PantallaPrincipal& p) {
                ClicEnOpcion(Informes(p).optTipo[4]);
                Clic(Informes(p).cmdSelTodos);
                ASSERT_TRUE(Informes(p).cmdExportar->isEnabled());
            },
        .enCurso = SelectorAbierto,
        .comprobar = ComprobarLibrosDeUnaCircunscripcion,
        .bRestauracion = false,
        .junta = Junta::DosCircunscripciones,
        .dar = ElegirYPulsar(2, [](PantallaPrincipal& p) { return Informes(p).cmdExportar; }),
        .nPregunta = 0,
    },
    {
        // The frame's store before leaving would have written the first constituency's boxes
        // under the second.
        .nombre = "actas_con_pestana_en_la_respuesta_del_selector_de_circunscripcion",
        .pantalla = Pantalla::Actas,
        .preparar = JuntaPorCircunscripcion,
        .boton = [](PantallaPrincipal& p) { return Actas(p).cmdCircunscripcion; },
        .antesDelClic = EnLaPrimera,
        .enCurso = SelectorAbierto,
        .comprobar = ComprobarEnLaSegunda,
        .bRestauracion = false,
        .junta = Junta::DosCircunscripciones,
        .dar = ElegirYPulsar(2, [](PantallaPrincipal& p) { return p.pctOpciones->Titulo(Pantalla::Administracion); }),
        .nPregunta = 0,
    },
    {
        // The record would have been named for the second constituency with the first's board.
        .nombre = "actas_con_escrutinio_general_en_la_respuesta_del_selector_de_circunscripcion",
        .pantalla = Pantalla::Actas,
        .preparar = JuntaPorCircunscripcion,
        .boton = [](PantallaPrincipal& p) { return Actas(p).cmdCircunscripcion; },
        .antesDelClic = EnLaPrimera,
        .enCurso = SelectorAbierto,
        .comprobar = ComprobarJuntaDeCadaActa,
        .bRestauracion = false,
        .junta = Junta::DosCircunscripciones,
        .dar = ElegirYPulsar(2, [](PantallaPrincipal& p) { return Actas(p).cmdActas[0]; }),
        .nPregunta = 0,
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
        if (t.bConIntro) {
            boton->setFocus(Qt::TabFocusReason);
            QTest::keyClick(boton, Qt::Key_Return);
        } else {
            QTest::mouseClick(boton, Qt::LeftButton);
        }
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
        dialogo->mensajes.clear();
    }

    // What the row gives from inside the job (by default the close and the exit picture); a
    // question would be answered Aceptar.
    bool entregado = false;
    auto dar = [&] {
        entregado = true;
        if (t.dar) {
            t.dar(*this, *p);
            return;
        }
        CerrarDesdeElGestor(p);
        if (p) QTest::mouseClick(p->cmdSalir, Qt::LeftButton);
    };
    QTimer vigia;
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (t.nPregunta != 0 || entregado || !p || !t.enCurso(*this, *p)) return;
        dar();
    });
    dialogo->alMostrar = [&](const MensajeMostrado& m) {
        if (t.nPregunta != 0 && !entregado && p && m.linea1 == Msg(t.nPregunta)) dar();
    };
    // A chooser that the click opens is answered from a timer of its own: the vigil's does
    // not fire inside its own call.
    QTimer elector;
    elector.setInterval(0);
    QObject::connect(&elector, &QTimer::timeout, [&] {
        if (QWidget* d = QApplication::activeModalWidget(); t.elegir && qobject_cast<SelectorLista*>(d)) t.elegir(*d);
    });
    vigia.start();
    elector.start();
    clic();
    vigia.stop();
    elector.stop();
    dialogo->alMostrar = {};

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
    dialogo->mensajes.clear();
    dialogo->respuestas = {false};
    CerrarDesdeElGestor(p);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Preguntas(), 1);
    ASSERT_FALSE(p.isNull());
    EXPECT_TRUE(p->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Trabajos, CierreDuranteTrabajo, ::testing::ValuesIn(kTrabajos),
                         [](const ::testing::TestParamInfo<Trabajo>& i) { return std::string(i.param.nombre); });

// A main screen that counts the keys it is given.
class PantallaQueCuenta : public PantallaPrincipal {
public:
    PantallaQueCuenta() : PantallaPrincipal(Marco::Resultados()) {}
    int nTeclas = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++nTeclas; }
    void keyReleaseEvent(QKeyEvent*) override { ++nTeclas; }
};

// A key released over a screen whose job runs reaches nothing of it, and the press that repeats
// it with its time is still known as a repeat: a held key answers no question the job asks next.
TEST(TeclaDuranteUnTrabajo, NoLlegaALaPantallaYSuRepeticionSigueSiendolo) {
    ASSERT_NE(dynamic_cast<AplicacionEscrutinio*>(QCoreApplication::instance()), nullptr);
    PantallaQueCuenta pantalla;
    pantalla.show();
    const TrabajoEnPantalla trabajo(&pantalla);
    const quint64 instante = 70000;
    EnviarTecla(&pantalla, QEvent::KeyRelease, Qt::Key_Return, instante);
    EXPECT_EQ(pantalla.nTeclas, 0);
    QKeyEvent repeticion(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    repeticion.setTimestamp(instante);
    EXPECT_TRUE(teclas::EsRepeticion(repeticion));
}

// One action at a time: inside the question of a handler of the screen, a click on another of its
// buttons, a key and the window manager's close reach nothing of it; once the handler is over,
// the click works.
TEST(UnaAccionALaVez, NadaLlegaALaPantallaDentroDeLaPreguntaDeSuManejador) {
    EntornoPrueba entorno;
    auto dialogo = std::make_shared<DialogoConAccion>();
    App().dialogoMensaje = dialogo;
    PantallaQueCuenta pantalla;
    auto* a = new QPushButton(QStringLiteral("A"), &pantalla);
    auto* b = new QPushButton(QStringLiteral("B"), &pantalla);
    b->move(0, 40);
    int nClicsB = 0;
    QObject::connect(b, &QPushButton::clicked, [&] { ++nClicsB; });
    QObject::connect(a, &QPushButton::clicked, [] {
        modFunciones::MostrarMensaje(QStringLiteral("Prueba"), QStringLiteral("¿Seguir?"), QString(), QString(),
                                     modFunciones::kAceptarCancelar, modFunciones::kIconoPregunta, 0);
    });
    pantalla.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pantalla));
    bool bDado = false;
    dialogo->alMostrar = [&](const MensajeMostrado&) {
        if (std::exchange(bDado, true)) return;
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClick(&pantalla, Qt::Key_5);
        CerrarDesdeElGestor(&pantalla);
    };
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(dialogo->mensajes.size(), 1u);
    EXPECT_EQ(nClicsB, 0);
    EXPECT_EQ(pantalla.nTeclas, 0);
    EXPECT_TRUE(pantalla.isVisible());

    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(nClicsB, 1);
}

}  // namespace
