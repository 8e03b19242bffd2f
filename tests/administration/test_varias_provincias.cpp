// A board of two provinces, Almería (the settings file's) and Cádiz, with the region's rows, as
// the regional demo is: the board's own backup restores on it, also after a restore of one
// province and by the way back from the shipped empty database, a restore that would take
// provinces away or bring them asks first, and on Cádiz the board records are refused with their
// reason while the administration screen keeps its tabs and says why its operations are closed.
#include "IdentificacionPrueba.h"
#include "JuntaPrueba.h"
#include "SelectorPrueba.h"

#include "administration/FicherosResultado.h"
#include "administration/Restauracion.h"
#include "administration/frmAdministracion.h"
#include "datafiles/CargaDatos.h"
#include "platform/UserSettings.h"
#include "platform/Volumes.h"
#include "records/frmActas.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/frmMensaje.h"
#include "shell/pantallas/frmIdentificacion.h"
#include "shell/pantallas/frmSelProvincia.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Mensajes.h"
#include "support/CdPrueba.h"
#include "support/ServidorFtp.h"
#include "transmission/FPVTransmissionStatus.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using Pantallas::Pantalla;

constexpr int kAlmeria = 4, kCadiz = 11, kSevilla = 41;
const char* const kTablas[] = {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO",
                               "JMESPA", "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA"};
// Each province's name in its control records, in Windows-1252.
const std::map<int, QByteArray> kNombres = {{kAlmeria,
                                             "Almer\xED"
                                             "a"},
                                            {kCadiz,
                                             "C\xE1"
                                             "diz"},
                                            {kSevilla, "Sevilla"}};

int Provincia(const QByteArray& registro, const char* tabla) {
    return Campo(registro, tabla, "CODPRO").trimmed().toInt();
}

// Every table of a database file but for what no backup holds: the typed data of the board
// records (JACTA beyond its key, JMIEMBROSACTA), the votes-abroad register and the trace.
QString SinLoQueNoVuelve(const QString& base) {
    QStringList tablas, claves;
    {
        auto db = platform::Database::Open(base, false, true);
        auto rs = db->OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                                    platform::TipoRecordset::ForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext()) tablas << rs->Text("name");
        auto actas = db->OpenRecordset("SELECT TIPELE, DISELE, CODMUN, TIPACTA FROM JACTA ORDER BY 1, 2, 3, 4",
                                       platform::TipoRecordset::ForwardOnly);
        for (; !actas->EOF_(); actas->MoveNext())
            claves << QStringLiteral("%1|%2|%3|%4")
                          .arg(actas->Int("TIPELE"))
                          .arg(actas->Int("DISELE"))
                          .arg(actas->Int("CODMUN"))
                          .arg(actas->Int("TIPACTA"));
    }
    QString texto;
    for (const QString& t : tablas) {
        if (QStringList{"sqlite_sequence", "LOG_SISTEMA", "JMIEMBROSACTA", "ELECTORES"}.contains(t)) continue;
        const QStringList filas = t == "JACTA" ? claves : Filas(base, t);
        texto += QStringLiteral("== %1 (%2)\n").arg(t).arg(filas.size()) + filas.join('\n') + '\n';
    }
    return texto;
}

// Every file of a folder, hidden ones too, with its bytes, but the database and its journal.
std::map<QString, QByteArray> Contenido(const QString& carpeta) {
    std::map<QString, QByteArray> c;
    for (const QString& f : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!f.startsWith("ESCRUTINIO.MDB")) c[f] = LeerFichero(carpeta + f);
    return c;
}

// A screen any tab can open in these tests.
class Destino : public QWidget {
public:
    explicit Destino(Pantalla p) : pantalla(p) {}
    Pantalla pantalla;
};

// The program's own dialog, shown: every message accepted but the question of what a restore
// takes away or brings, which is left with Esc (and kept as a screenshot). Its first line as
// given, the frame's line breaks put back.
class DialogoConEscape : public IDialogoMensaje {
public:
    explicit DialogoConEscape(QString captura) : captura_(std::move(captura)) {}
    void Mostrar() override {
        const QString carpeta = modPrincipal::CarpetaAplicacion();
        modPrincipal::FijarCarpetaAplicacion(CarpetaAplicacionConstruida());
        frmMensaje f;
        f.show();
        const QString linea1 = QString(f.lblTexto(1)->text()).replace('\n', '\r');
        lineas1 << linea1;
        if (linea1.startsWith(Msg(750)) || linea1.startsWith(Msg(753))) {
            f.grab().save(QCoreApplication::applicationDirPath() + "/../artefactos/" + captura_);
            QTest::keyClick(&f, Qt::Key_Escape);
        } else {
            QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
        }
        modPrincipal::FijarCarpetaAplicacion(carpeta);
    }
    QStringList lineas1;

private:
    QString captura_;
};

class VariasProvincias : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(QCoreApplication::applicationDirPath() + "/../artefactos/");
        junta = std::make_unique<JuntaPrueba>(1, kAlmeria);
        CrearJunta(Conjunto("junta", {kAlmeria, kCadiz}, true));
        platform::SetUserSettingsFolder(junta->Ruta("ajustes"));
        volumenes = std::make_shared<VolumenesPrueba>();
        volumenes->volumenes = {{junta->Ruta("disco"), "/dev/vda", "", 3}};
        App().sRutaRaiz = junta->Ruta("disco/");
        platform::SetVolumes(volumenes);
        Pantallas::Limpiar();
        for (Pantalla p : {Pantalla::Informes, Pantalla::ConAutonomicas, Pantalla::VotoCERA})
            Pantallas::Registrar(p, [p] { return new Destino(p); });
        Pantallas::Registrar(Pantalla::SelProvincia, [] { return new frmSelProvincia; });
        Pantallas::Registrar(Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantalla::Administracion, [] { return new frmAdministracion; });
        Pantallas::Registrar(Pantalla::Actas, [] { return new frmActas; });
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<FPVTransmissionStatus*>(w)) v->close();
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pantallas::Limpiar();
        servidor.reset();
        modPrincipal::FijarCarpetaAplicacion({});
        platform::SetVolumes(nullptr);
        platform::SetUserSettingsFolder({});
    }

    // The eleven files of the provinces given (from the generator, Almería's and Cádiz's as in
    // the board) in a folder of the chooser's disk, with the region's rows when asked: Almería's
    // province row and its lines under province 99.
    QString Conjunto(const QString& nombre, const std::vector<int>& provincias, bool region) {
        std::map<int, QString> carpetas;
        std::set<int> generadas(provincias.begin(), provincias.end());
        generadas.insert(kAlmeria);
        for (int p : generadas) {
            generador::ProvinciaSintetica g;
            g.comunidad = 1;
            g.provincia = p;
            g.mesas = 16;
            g.semilla = static_cast<unsigned>(p);
            carpetas[p] = junta->Generar(QStringLiteral("generada/%1-%2").arg(nombre).arg(p), g);
        }
        const QString carpeta = junta->Ruta("disco/" + nombre + "/");
        QDir().mkpath(carpeta);
        for (const char* t : kTablas) {
            const bool comun = qstrcmp(t, "JERROR") == 0 || qstrcmp(t, "JPARTI") == 0;
            QList<QByteArray> registros = comun ? Registros(carpetas[kAlmeria], t) : QList<QByteArray>();
            for (int p : provincias)
                if (!comun) registros += Registros(carpetas[p], t);
            if (region && (qstrcmp(t, "JTOTCO") == 0 || qstrcmp(t, "JTOTPA") == 0))
                for (const QByteArray& r : Registros(carpetas[kAlmeria], t))
                    if (Campo(r, t, "DISELE").trimmed().toInt() == 0) registros << ConCampo(r, t, "CODPRO", "99");
            EscribirRegistros(carpeta, t, registros);
        }
        for (const auto& [p, nombre] : kNombres)
            Parchear(carpeta, "JCONTR", "NOMPRO", nombre,
                     [p](const QByteArray& r) { return Provincia(r, "JCONTR") == p; });
        return carpeta;
    }

    // The board as the regional demo is prepared: the set loaded at once through the loaders,
    // the quotients of each province, then the database opened as the program opens it, on
    // the settings file's province.
    void CrearJunta(const QString& carpeta) {
        clsBaseDatos& bd = junta->Abrir();
        App().sRutaFicheros = carpeta;
        ASSERT_TRUE(modCargaDatos::ComprobarFicherosDat());
        modCargaDatos::Estado().nProvinciasAdmitidas = {kAlmeria, kCadiz};
        ASSERT_EQ(bd.AbrirTransaccion(), 0);
        for (auto cargar : {modCargaDatos::CargarJCONTR, modCargaDatos::CargarJERROR, modCargaDatos::CargarJNOMMU,
                            modCargaDatos::CargarJPARTI, modCargaDatos::CargarJCANDI, modCargaDatos::CargarJMESCO,
                            modCargaDatos::CargarJMESPA, modCargaDatos::CargarJMUNCO, modCargaDatos::CargarJMUNPA,
                            modCargaDatos::CargarJTOTCO, modCargaDatos::CargarJTOTPA}) {
            int nError = 0;
            cargar(nError);
            ASSERT_EQ(nError, 0);
        }
        for (int p : {kAlmeria, kCadiz}) {
            bd.Provincia = p;
            modFicherosDat::RecalcularCocientes();
        }
        ASSERT_EQ(bd.GuardarTransaccion(), 0);
        ASSERT_EQ(junta->Abrir().Provincia, kAlmeria);
        App().nTipEleSel = 5;
        App().nDisEleSel = 1;
        App().sTipoDato = "D";
    }

    // The administration screen on a province of the board, as its tab opens it.
    void Mostrar(int provincia) {
        clsBaseDatos& bd = junta->bd();
        bd.Provincia = provincia;
        bd.NombreProvincia = provincia == kAlmeria ? "Almería" : "Cádiz";
        pantalla = std::make_unique<frmAdministracion>();
        pantalla->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
    }
    void Responder(std::initializer_list<bool> r) { junta->dialogo().respuestas = r; }

    // The board's backup into the chooser's folder "Copia", clicked on Almería.
    QString CopiaDeSeguridad() {
        Mostrar(kAlmeria);
        const QString copia = junta->Ruta("disco/Copia/");
        QDir().mkpath(copia);
        ElegirCarpeta("Copia");
        QTest::mouseClick(pantalla->cmdBackupAlDiscoDuro, Qt::LeftButton);
        EXPECT_EQ(Registros(copia, "JCONTR").size(), 2);
        junta->dialogo().mensajes.clear();
        return copia;
    }
    // The central server on loopback, named by the settings file, holding the set of `carpeta`
    // compressed in Almería's board folder.
    void Servidor(const QString& carpeta) {
        ConfigServidorFtp config;
        config.raiz = junta->Ruta("servidor/");
        servidor = std::make_unique<ServidorFtp>(config);
        ASSERT_TRUE(servidor->Iniciar()) << servidor->error().toStdString();
        QFile ini(App().sFicheroIni);
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("[SERVIDOR]\r\nFTPLogin=%1\r\nFTPPassword=%2\r\nFTPHost=%3\r\n")
                      .arg(config.usuario, config.clave, servidor->host())
                      .toLatin1());
        ini.close();
        const QString remota = config.raiz + "DatosProvisionales/P0400/";
        QDir().mkpath(remota);
        for (const char* t : kTablas) {
            QProcess gzip;
            gzip.setStandardOutputFile(remota + QString(t).toLower() + ".dat.gz");
            gzip.start("gzip", {"-c", carpeta + t + ".DAT"});
            ASSERT_TRUE(gzip.waitForFinished());
            ASSERT_EQ(gzip.exitCode(), 0);
        }
    }
    // A restore clicked on the screen: from the server, or from a folder of the chooser.
    static void Recuperar(frmAdministracion* f, const QString& carpeta) {
        if (carpeta.isEmpty()) {
            QTest::mouseClick(f->cmdRecuperarDesdeHost, Qt::LeftButton);
        } else {
            ElegirCarpeta(carpeta);
            QTest::mouseClick(f->cmdRecuperar, Qt::LeftButton);
        }
    }
    const std::vector<MensajeMostrado>& mensajes() { return junta->mensajes(); }
    QStringList Lineas1() const {
        QStringList l;
        for (const MensajeMostrado& m : junta->mensajes()) l << m.linea1;
        return l;
    }
    template <class T>
    static T* Visible() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<T*>(w); f && f->isVisible()) return f;
        return nullptr;
    }
    static Destino* DestinoVisible() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<Destino*>(w); d && d->isVisible()) return d;
        return nullptr;
    }
    // Every row of province `p` in the rows of a table (its CODPRO column).
    int FilasDe(const char* tabla, int p) {
        return Valor(junta->base(), QStringLiteral("SELECT Count(*) FROM %1 WHERE CODPRO = ?").arg(tabla), {p}).toInt();
    }

    std::unique_ptr<JuntaPrueba> junta;
    std::unique_ptr<frmAdministracion> pantalla;
    std::shared_ptr<VolumenesPrueba> volumenes;
    std::unique_ptr<ServidorFtp> servidor;
};

TEST_F(VariasProvincias, LaCopiaDeSeguridadDeLaJuntaSeRecuperaEnElla) {
    clsBaseDatos& bd = junta->bd();
    ASSERT_TRUE(bd.GrabarDatosDelActa(5, 0, 0, 0, "Almería, sede de la Junta", "10:40", "21", "", "", "14:05", "23", "",
                                      "", "", "", "", "", ""));
    ASSERT_TRUE(bd.GrabarMiembrosDelActa(5, 0, 0, 0, {1, 3}, {1, 1}, {"Presidenta Núñez", "Secretario Ibáñez"}));
    const QString antes = Volcado(junta->base());
    ASSERT_GT(FilasDe("JCOCIEN", kCadiz), 0);
    ASSERT_GT(FilasDe("JTOTCO", 99), 0);

    Mostrar(kAlmeria);
    ASSERT_TRUE(pantalla->cmdBackupAlDiscoDuro->isEnabled());
    const QString copia = junta->Ruta("disco/Copia/");
    QDir().mkpath(copia);
    ElegirCarpeta("Copia");
    QTest::mouseClick(pantalla->cmdBackupAlDiscoDuro, Qt::LeftButton);
    ASSERT_EQ(Registros(copia, "JCONTR").size(), 2);

    // Restored from either province: the province check takes both, and nothing goes.
    for (int provincia : {kAlmeria, kCadiz}) {
        SCOPED_TRACE(provincia);
        Mostrar(provincia);
        junta->dialogo().mensajes.clear();
        ElegirCarpeta("Copia");
        QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);
        EXPECT_EQ(Lineas1(), QStringList{Msg(5)});  // the confirmation only
        EXPECT_EQ(Volcado(junta->base()), antes);
        EXPECT_EQ(bd.Provincia, provincia);
        EXPECT_TRUE(pantalla->bDatosCargados);
        EXPECT_EQ(pantalla->cmdBackupAlDiscoDuro->isEnabled(), provincia == kAlmeria);
    }
}

// Which set, and what the question names; each answered Cancelar, Esc in the program's own
// dialog, or Aceptar.
struct CasoQuitado {
    const char* nombre;
    std::vector<int> provincias;
    bool region;
    QString quitado, anadido;  // what the question names; both empty: no question
};

// The question's two first lines: what goes (message 750) and what comes (its own message), each
// with its list, or both in the first line and the second.
std::pair<QString, QString> Pregunta(QString quitado, QString anadido) {
    quitado.replace("<27>", Msg(27));
    anadido.replace("<27>", Msg(27));
    if (anadido.isEmpty()) return {Msg(750), quitado};
    if (quitado.isEmpty()) return {Msg(753), anadido};
    return {Msg(750) + "\r" + quitado, Msg(753) + "\r" + anadido};
}

class QuitaProvincias : public VariasProvincias, public ::testing::WithParamInterface<CasoQuitado> {};

TEST_P(QuitaProvincias, LaRecuperacionDiceQueQuitaAntesDeQuitarlo) {
    const CasoQuitado& c = GetParam();
    Conjunto("Conjunto", c.provincias, c.region);
    const bool pregunta = !c.quitado.isEmpty() || !c.anadido.isEmpty();
    const auto [linea1, linea2] = Pregunta(c.quitado, c.anadido);
    Mostrar(kAlmeria);
    const QByteArray base = LeerFichero(junta->base());

    if (pregunta) {
        // Cancelar, then Esc: the database stays byte for byte.
        Responder({true, false});
        ElegirCarpeta("Conjunto");
        QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);
        ASSERT_EQ(mensajes().size(), 2u);
        const MensajeMostrado& m = mensajes()[1];
        EXPECT_EQ(m.titulo, Msg(1));
        EXPECT_EQ(m.linea1, linea1);
        EXPECT_EQ(m.linea2, linea2);
        EXPECT_EQ(m.linea3, Msg(7));
        EXPECT_EQ(m.botones, modFunciones::kAceptarCancelar);
        EXPECT_EQ(m.icono, modFunciones::kIconoPregunta);
        EXPECT_EQ(LeerFichero(junta->base()), base);
        EXPECT_TRUE(pantalla->cmdBackupAlDiscoDuro->isEnabled());

        auto escape = std::make_shared<DialogoConEscape>(QStringLiteral("recuperar-%1.png").arg(c.nombre));
        const std::shared_ptr<IDialogoMensaje> registro = App().dialogoMensaje;
        App().dialogoMensaje = escape;
        ElegirCarpeta("Conjunto");
        QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);
        App().dialogoMensaje = registro;
        EXPECT_EQ(escape->lineas1, (QStringList{Msg(5), linea1}));
        EXPECT_EQ(LeerFichero(junta->base()), base);
        junta->dialogo().mensajes.clear();
    }

    // Aceptar: the set takes the database's place.
    Responder({true, true});
    ElegirCarpeta("Conjunto");
    QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);
    EXPECT_EQ(Lineas1(), pregunta ? (QStringList{Msg(5), linea1}) : QStringList{Msg(5)});
    for (int p : {kAlmeria, kCadiz, kSevilla}) {
        const bool esta = std::count(c.provincias.begin(), c.provincias.end(), p) > 0;
        EXPECT_EQ(FilasDe("JCONTR", p), esta ? 1 : 0) << p;
        EXPECT_EQ(FilasDe("JMESCO", p) > 0, esta) << p;
    }
    EXPECT_EQ(FilasDe("JTOTCO", 99) > 0, c.region);
}

INSTANTIATE_TEST_SUITE_P(
    Conjuntos, QuitaProvincias,
    ::testing::Values(CasoQuitado{"SoloAlmeria", {kAlmeria}, false, "Cádiz, <27>", ""},
                      CasoQuitado{"SoloCadizConLaComunidad", {kCadiz}, true, "Almería", ""},
                      CasoQuitado{"LasDosSinLaComunidad", {kAlmeria, kCadiz}, false, "<27>", ""},
                      CasoQuitado{"LaJuntaEntera", {kAlmeria, kCadiz}, true, "", ""},
                      CasoQuitado{"AlmeriaYSevilla", {kAlmeria, kSevilla}, false, "Cádiz, <27>", "Sevilla"},
                      CasoQuitado{"LaJuntaEnteraYSevilla", {kAlmeria, kCadiz, kSevilla}, true, "", "Sevilla"}),
    [](const ::testing::TestParamInfo<CasoQuitado>& i) { return std::string(i.param.nombre); });

// After a restore of Almería alone, the board's whole backup brings Cádiz and the region back,
// from a folder or from the server: the question names them, Cancelar and Esc leave the
// database and the folders as they were, Aceptar brings back everything as it was.
class TrasUnaProvincia : public VariasProvincias, public ::testing::WithParamInterface<bool> {};

TEST_P(TrasUnaProvincia, LaCopiaDeLaJuntaDiceLoQueDevuelveYLoDevuelve) {
    const bool desdeServidor = GetParam();
    const QString copia = CopiaDeSeguridad();
    const QString antes = Volcado(junta->base());
    Conjunto("Almeria", {kAlmeria}, false);
    ElegirCarpeta("Almeria");
    QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);
    ASSERT_EQ(Lineas1(), (QStringList{Msg(5), Msg(750)}));
    ASSERT_EQ(FilasDe("JCONTR", kCadiz) + FilasDe("JTOTCO", 99), 0);
    if (desdeServidor) Servidor(copia);
    const QString carpeta = desdeServidor ? QString() : "Copia";
    const QByteArray base = LeerFichero(junta->base());
    const auto datos = Contenido(App().sRutaDatos), backup = Contenido(App().sRutaBackup), elegida = Contenido(copia);

    // What comes back is named before anything changes; Cancelar, then Esc.
    junta->dialogo().mensajes.clear();
    Responder({true, false});
    Recuperar(pantalla.get(), carpeta);
    ASSERT_EQ(mensajes().size(), 2u);
    const MensajeMostrado& m = mensajes()[1];
    EXPECT_EQ(m.titulo, Msg(1));
    EXPECT_EQ(m.linea1, Msg(753));
    EXPECT_EQ(m.linea2, "Cádiz, " + Msg(27));
    EXPECT_EQ(m.linea3, Msg(7));
    EXPECT_EQ(m.botones, modFunciones::kAceptarCancelar);
    EXPECT_EQ(m.icono, modFunciones::kIconoPregunta);
    auto escape = std::make_shared<DialogoConEscape>("recuperar-anade-provincias.png");
    const std::shared_ptr<IDialogoMensaje> registro = App().dialogoMensaje;
    App().dialogoMensaje = escape;
    Recuperar(pantalla.get(), carpeta);
    App().dialogoMensaje = registro;
    EXPECT_EQ(escape->lineas1, (QStringList{Msg(5), Msg(753)}));
    EXPECT_EQ(LeerFichero(junta->base()), base);
    // A fetch leaves only its confirmation to the server in the data folder.
    std::map<QString, QByteArray> datosAhora = Contenido(App().sRutaDatos);
    if (desdeServidor) {
        EXPECT_EQ(datosAhora.erase("P0400.DAT"), 1u);
    }
    EXPECT_TRUE(datosAhora == datos);
    EXPECT_TRUE(Contenido(App().sRutaBackup) == backup);
    EXPECT_TRUE(Contenido(copia) == elegida);
    EXPECT_TRUE(Contenido(junta->Ruta("Recibidos/")).empty());

    // Aceptar: the board as it was before.
    junta->dialogo().mensajes.clear();
    Recuperar(pantalla.get(), carpeta);
    EXPECT_EQ(Lineas1(), desdeServidor ? (QStringList{Msg(5), Msg(753), Msg(8)}) : (QStringList{Msg(5), Msg(753)}));
    EXPECT_EQ(Volcado(junta->base()), antes);
    EXPECT_TRUE(pantalla->cmdBackupAlDiscoDuro->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Restauraciones, TrasUnaProvincia, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "DesdeElServidor" : "DesdeUnaCarpeta");
                         });

// The way back the damaged-database box and the README give, by the program's own steps: the
// board's backup, the shipped empty database in place of the board's, the start, the
// identification of Almería, the restore. A set of another province alone is refused there; the
// backup brings back every province and the region's rows, after the question that names them.
struct CasoVuelta {
    const char* nombre;
    int actual;  // the settings file's [CIRCUNSCRIPCION] Actual
    bool desdeServidor;
};

class CaminoDeVuelta : public VariasProvincias, public ::testing::WithParamInterface<CasoVuelta> {};

TEST_P(CaminoDeVuelta, LaCopiaDeLaJuntaVuelveEnteraSobreLaBaseVacia) {
    const CasoVuelta& c = GetParam();
    // Typed into the board records: a backup does not hold it.
    ASSERT_TRUE(junta->bd().GrabarDatosDelActa(5, 0, 0, 0, "Almería, sede de la Junta", "10:40", "21", "", "", "14:05",
                                               "23", "", "", "", "", "", "", ""));
    const QString copia = CopiaDeSeguridad();
    const QString antes = SinLoQueNoVuelve(junta->base());
    Conjunto("Cadiz", {kCadiz}, false);
    if (c.desdeServidor) Servidor(copia);

    pantalla.reset();
    junta->dialogo().mensajes.clear();
    ASSERT_EQ(junta->bd().CerrarBase(), 0);
    App().oBaseDatos.reset();
    junta->entorno.CopiarBaseVacia();
    QByteArray ini = LeerFichero(App().sFicheroIni);
    ini.replace("[CIRCUNSCRIPCION]\r\nActual=4", "[CIRCUNSCRIPCION]\r\nActual=" + QByteArray::number(c.actual));
    EscribirFichero(App().sFicheroIni, ini);
    Pantallas::Registrar(Pantalla::Identificacion, [] { return new frmIdentificacion; });
    modPrincipal::FijarCarpetaAplicacion(junta->Ruta(""));
    modPrincipal::Main(false);
    auto* f = IdentificarJunta(kAlmeria);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(App().oBaseDatos->Provincia, kAlmeria);
    ASSERT_TRUE(mensajes().empty());

    // Cádiz alone is not this board's.
    const QByteArray vacia = LeerFichero(junta->base());
    Recuperar(f, "Cadiz");
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].titulo, Msg(9) + Msg(414));
    EXPECT_EQ(mensajes()[1].linea1, Msg(609));
    EXPECT_EQ(mensajes()[1].linea2, Msg(610));
    EXPECT_EQ(mensajes()[1].icono, modFunciones::kIconoError);
    EXPECT_EQ(LeerFichero(junta->base()), vacia);

    // The board's backup.
    junta->dialogo().mensajes.clear();
    Recuperar(f, c.desdeServidor ? QString() : "Copia");
    ASSERT_GE(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].linea1, Msg(753));
    EXPECT_EQ(mensajes()[1].linea2, "Cádiz, " + Msg(27));
    EXPECT_EQ(Lineas1(), c.desdeServidor ? (QStringList{Msg(5), Msg(753), Msg(8)}) : (QStringList{Msg(5), Msg(753)}));
    EXPECT_EQ(SinLoQueNoVuelve(junta->base()), antes);
    // The board's operations are Almería's again.
    EXPECT_EQ(App().oBaseDatos->Provincia, kAlmeria);
    EXPECT_TRUE(f->cmdBackupAlDiscoDuro->isEnabled());
    EXPECT_TRUE(f->lblOtraProvincia->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Juntas, CaminoDeVuelta,
                         ::testing::Values(CasoVuelta{"DesdeUnaCarpeta", 4, false},
                                           CasoVuelta{"DesdeUnaCarpetaConActualCero", 0, false},
                                           CasoVuelta{"DesdeElServidor", 4, true},
                                           CasoVuelta{"DesdeElServidorConActualCero", 0, true}),
                         [](const ::testing::TestParamInfo<CasoVuelta>& i) { return std::string(i.param.nombre); });

TEST_F(VariasProvincias, EnOtraProvinciaLasActasSeNieganYLaAdministracionDiceElPorQue) {
    const QStringList actas = Filas(junta->base(), "JACTA"), miembros = Filas(junta->base(), "JMIEMBROSACTA");
    // From the province chooser, as the program starts on a board of several provinces.
    Pantallas::Mostrar(Pantalla::SelProvincia);
    auto* selector = Visible<frmSelProvincia>();
    ASSERT_NE(selector, nullptr);
    QLabel* cadiz = nullptr;
    for (QLabel* l : selector->lblProvincia)
        if (l && controles::Tag(l) == QString::number(kCadiz)) cadiz = l;
    ASSERT_NE(cadiz, nullptr);
    QTest::mouseClick(cadiz, Qt::LeftButton);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    ASSERT_EQ(junta->bd().Provincia, kCadiz);

    // The board records: refused with their reason, nothing written.
    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Actas), Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(120));
    EXPECT_EQ(mensajes()[0].linea1, Msg(751));
    EXPECT_EQ(mensajes()[0].linea2, "Almería");
    EXPECT_EQ(mensajes()[0].botones, modFunciones::kSoloAceptar);
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoAviso);
    EXPECT_EQ(Visible<frmActas>(), nullptr);
    EXPECT_TRUE(resultados->isVisible());

    // The administration: its tabs lead on, the board's operations stay closed, and a line says why.
    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Administracion), Qt::LeftButton);
    auto* f = Visible<frmAdministracion>();
    ASSERT_NE(f, nullptr);
    for (Pantalla p : {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::ConAutonomicas, Pantalla::Actas})
        EXPECT_TRUE(f->pctOpciones->Titulo(p)->isEnabled()) << static_cast<int>(p);
    for (QWidget* w : std::initializer_list<QWidget*>{f->cmdBackupAlDiscoDuro, f->cmdEnvio, f->cmdGenerarConsulta,
                                                      f->cmdImportarCERA, f->chkImpresion, f->chkValidacion})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{f->cmdRecuperar, f->cmdRecuperarDesdeHost, f->cmdVerLog})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    ASSERT_TRUE(f->lblOtraProvincia->isVisible());
    EXPECT_EQ(f->lblOtraProvincia->text(), Msg(752) + " Almería.");
    // Whole, inside the frame and clear of the panels.
    const QRect linea = f->lblOtraProvincia->geometry();
    EXPECT_TRUE(f->pctDatos->rect().contains(linea));
    EXPECT_LE(f->lblOtraProvincia->heightForWidth(linea.width()), linea.height());
    for (QWidget* panel :
         {f->pctRecuperar, f->pctBackup, f->pctEscrutinio, f->pctCentral, f->pctCERA, f->pctAplicacion})
        EXPECT_FALSE(panel->geometry().intersects(linea)) << panel->objectName().toStdString();
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::Actas), Qt::LeftButton);
    EXPECT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(Visible<frmActas>(), nullptr);
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::Informes), Qt::LeftButton);
    ASSERT_NE(DestinoVisible(), nullptr);
    EXPECT_EQ(DestinoVisible()->pantalla, Pantalla::Informes);
    EXPECT_EQ(Visible<frmAdministracion>(), nullptr);
    EXPECT_EQ(Filas(junta->base(), "JACTA"), actas);
    EXPECT_EQ(Filas(junta->base(), "JMIEMBROSACTA"), miembros);
    QApplication::closeAllWindows();

    // On Almería the same tab opens the records and the screen has nothing to explain.
    junta->dialogo().mensajes.clear();
    Mostrar(kAlmeria);
    EXPECT_TRUE(pantalla->lblOtraProvincia->isHidden());
    EXPECT_TRUE(pantalla->cmdBackupAlDiscoDuro->isEnabled());
    QTest::mouseClick(pantalla->pctOpciones->Titulo(Pantalla::Actas), Qt::LeftButton);
    EXPECT_TRUE(mensajes().empty());
    EXPECT_NE(Visible<frmActas>(), nullptr);
}

// What a load takes away (provinces of the database the set lacks, and the region's rows) and
// what it brings (the set's provinces the database lacks, named as the set names them, and the
// region's rows).
TEST(LoQueCambiaLaCarga, LoQueLaBaseTieneYElConjuntoNoYAlReves) {
    EntornoPrueba entorno;
    App().aMensajes[27] = "Total Comunidad Autónoma";
    const std::vector<clsBaseDatos::ProvinciaCargada> base = {{4, "Almería"}, {11, "Cádiz"}, {41, "Sevilla"}};
    const std::vector<clsBaseDatos::ProvinciaCargada> almeria = {{4, "Almería"}};
    const std::vector<QString> nombres = {"Almería", "Cádiz", "Sevilla"};
    struct Caso {
        // Every list of a row is made before the row's members, which then only take them: a
        // row built in place has a clean-up path where GCC -O3 takes `conjunto` for unset.
        Caso(const char* n, std::vector<clsBaseDatos::ProvinciaCargada> b, bool cb, modCargaDatos::ContenidoConjunto c,
             QStringList q, QStringList a)
            : nombre(n),
              base(std::move(b)),
              comunidadBase(cb),
              conjunto(std::move(c)),
              quitado(std::move(q)),
              anadido(std::move(a)) {}
        const char* nombre;
        std::vector<clsBaseDatos::ProvinciaCargada> base;
        bool comunidadBase;
        modCargaDatos::ContenidoConjunto conjunto;
        QStringList quitado, anadido;
    };
    const Caso casos[] = {
        {"todo", base, true, {{4, 11, 41}, true, nombres}, {}, {}},
        {"una provincia", base, true, {{11}, true, {"Cádiz"}}, {"Almería", "Sevilla"}, {}},
        {"sin la comunidad", base, true, {{4, 11, 41}, false, nombres}, {"Total Comunidad Autónoma"}, {}},
        {"la comunidad que la base no tiene",
         base,
         false,
         {{4, 11, 41}, true, nombres},
         {},
         {"Total Comunidad Autónoma"}},
        {"una provincia sin la comunidad",
         base,
         true,
         {{41}, false, {"Sevilla"}},
         {"Almería", "Cádiz", "Total Comunidad Autónoma"},
         {}},
        {"base vacía", {}, false, {{8}, false, {"Córdoba"}}, {}, {"Córdoba"}},
        {"la suya y las demás",
         almeria,
         false,
         {{4, 11, 41}, true, nombres},
         {},
         {"Cádiz", "Sevilla", "Total Comunidad Autónoma"}},
        {"la suya, una que se va y una que viene",
         {{4, "Almería"}, {11, "Cádiz"}},
         false,
         {{4, 41}, false, {"Almería", "Sevilla"}},
         {"Cádiz"},
         {"Sevilla"}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(modRestauracion::LoQueQuitaLaCarga(c.base, c.comunidadBase, c.conjunto), c.quitado) << c.nombre;
        EXPECT_EQ(modRestauracion::LoQueAnadeLaCarga(c.base, c.comunidadBase, c.conjunto), c.anadido) << c.nombre;
    }
}

}  // namespace
