// A board of two provinces, Almería (the settings file's) and Cádiz, with the region's rows, as
// the regional demo is: the board's own backup restores on it, a restore that would take
// provinces away asks first, and on Cádiz the board records are refused with their reason while
// the administration screen keeps its tabs and says why its operations are closed.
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
#include "shell/pantallas/frmSelProvincia.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Mensajes.h"
#include "support/CdPrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Pantallas::Pantalla;

constexpr int kAlmeria = 4, kCadiz = 11;
const char* const kTablas[] = {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO",
                               "JMESPA", "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA"};

int Provincia(const QByteArray& registro, const char* tabla) {
    return Campo(registro, tabla, "CODPRO").trimmed().toInt();
}

// A screen any tab can open in these tests.
class Destino : public QWidget {
public:
    explicit Destino(Pantalla p) : pantalla(p) {}
    Pantalla pantalla;
};

// The program's own dialog, shown: every message accepted but the question of what a restore
// takes away, which is left with Esc (and kept as a screenshot).
class DialogoConEscape : public IDialogoMensaje {
public:
    void Mostrar() override {
        modPrincipal::FijarCarpetaAplicacion(CarpetaAplicacionConstruida());
        frmMensaje f;
        f.show();
        lineas1 << f.lblTexto(1)->text();
        if (f.lblTexto(1)->text() == Msg(750)) {
            f.grab().save(QCoreApplication::applicationDirPath() + "/../artefactos/recuperar-quita-provincias.png");
            QTest::keyClick(&f, Qt::Key_Escape);
        } else {
            QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
        }
        modPrincipal::FijarCarpetaAplicacion({});
    }
    QStringList lineas1;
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
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pantallas::Limpiar();
        platform::SetVolumes(nullptr);
        platform::SetUserSettingsFolder({});
    }

    // The eleven files of the provinces given (both from the generator, Almería's as in the
    // board) in a folder of the chooser's disk, with the region's rows when asked: Almería's
    // province row and its lines under province 99.
    QString Conjunto(const QString& nombre, const std::vector<int>& provincias, bool region) {
        std::map<int, QString> carpetas;
        for (int p : {kAlmeria, kCadiz}) {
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
        Parchear(carpeta, "JCONTR", "NOMPRO",
                 "Almer\xED"
                 "a",
                 [](const QByteArray& r) { return Provincia(r, "JCONTR") == kAlmeria; });
        Parchear(carpeta, "JCONTR", "NOMPRO",
                 "C\xE1"
                 "diz",
                 [](const QByteArray& r) { return Provincia(r, "JCONTR") == kCadiz; });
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
    QString quitado;  // the question's second line; empty: no question
};

class QuitaProvincias : public VariasProvincias, public ::testing::WithParamInterface<CasoQuitado> {};

TEST_P(QuitaProvincias, LaRecuperacionDiceQueQuitaAntesDeQuitarlo) {
    const CasoQuitado& c = GetParam();
    Conjunto("Conjunto", c.provincias, c.region);
    const QString quitado = QString(c.quitado).replace("<27>", Msg(27));
    Mostrar(kAlmeria);
    const QByteArray base = LeerFichero(junta->base());

    if (!quitado.isEmpty()) {
        // Cancelar, then Esc: the database stays byte for byte.
        Responder({true, false});
        ElegirCarpeta("Conjunto");
        QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);
        ASSERT_EQ(mensajes().size(), 2u);
        const MensajeMostrado& m = mensajes()[1];
        EXPECT_EQ(m.titulo, Msg(1));
        EXPECT_EQ(m.linea1, Msg(750));
        EXPECT_EQ(m.linea2, quitado);
        EXPECT_EQ(m.linea3, Msg(7));
        EXPECT_EQ(m.botones, modFunciones::kAceptarCancelar);
        EXPECT_EQ(m.icono, modFunciones::kIconoPregunta);
        EXPECT_EQ(LeerFichero(junta->base()), base);
        EXPECT_TRUE(pantalla->cmdBackupAlDiscoDuro->isEnabled());

        auto escape = std::make_shared<DialogoConEscape>();
        const std::shared_ptr<IDialogoMensaje> registro = App().dialogoMensaje;
        App().dialogoMensaje = escape;
        ElegirCarpeta("Conjunto");
        QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);
        App().dialogoMensaje = registro;
        EXPECT_EQ(escape->lineas1, (QStringList{Msg(5), Msg(750)}));
        EXPECT_EQ(LeerFichero(junta->base()), base);
        junta->dialogo().mensajes.clear();
    }

    // Aceptar: the set takes the database's place.
    Responder({true, true});
    ElegirCarpeta("Conjunto");
    QTest::mouseClick(pantalla->cmdRecuperar, Qt::LeftButton);
    EXPECT_EQ(Lineas1(), quitado.isEmpty() ? QStringList{Msg(5)} : (QStringList{Msg(5), Msg(750)}));
    for (int p : {kAlmeria, kCadiz}) {
        const bool esta = std::count(c.provincias.begin(), c.provincias.end(), p) > 0;
        EXPECT_EQ(FilasDe("JCONTR", p), esta ? 1 : 0) << p;
        EXPECT_EQ(FilasDe("JMESCO", p) > 0, esta) << p;
    }
    EXPECT_EQ(FilasDe("JTOTCO", 99) > 0, c.region);
}

INSTANTIATE_TEST_SUITE_P(Conjuntos, QuitaProvincias,
                         ::testing::Values(CasoQuitado{"SoloAlmeria", {kAlmeria}, false, "Cádiz, <27>"},
                                           CasoQuitado{"SoloCadizConLaComunidad", {kCadiz}, true, "Almería"},
                                           CasoQuitado{"LasDosSinLaComunidad", {kAlmeria, kCadiz}, false, "<27>"},
                                           CasoQuitado{"LaJuntaEntera", {kAlmeria, kCadiz}, true, ""}),
                         [](const ::testing::TestParamInfo<CasoQuitado>& i) { return std::string(i.param.nombre); });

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

TEST(LoQueQuitaLaCarga, ProvinciasDeLaBaseQueElConjuntoNoTraeYLaComunidad) {
    EntornoPrueba entorno;
    App().aMensajes[27] = "Total Comunidad Autónoma";
    const std::vector<clsBaseDatos::ProvinciaCargada> base = {{4, "Almería"}, {11, "Cádiz"}, {41, "Sevilla"}};
    struct Caso {
        // Every list of a row is made before the row's members, which then only take them: a
        // row built in place has a clean-up path where GCC -O3 takes `conjunto` for unset.
        Caso(const char* n, std::vector<clsBaseDatos::ProvinciaCargada> b, bool cb, modCargaDatos::ContenidoConjunto c,
             QStringList q)
            : nombre(n), base(std::move(b)), comunidadBase(cb), conjunto(std::move(c)), quitado(std::move(q)) {}
        const char* nombre;
        std::vector<clsBaseDatos::ProvinciaCargada> base;
        bool comunidadBase;
        modCargaDatos::ContenidoConjunto conjunto;
        QStringList quitado;
    };
    const Caso casos[] = {
        {"todo", base, true, {{4, 11, 41}, true}, {}},
        {"una provincia", base, true, {{11}, true}, {"Almería", "Sevilla"}},
        {"sin la comunidad", base, true, {{4, 11, 41}, false}, {"Total Comunidad Autónoma"}},
        {"la comunidad que la base no tiene", base, false, {{4, 11, 41}, true}, {}},
        {"una provincia sin la comunidad", base, true, {{41}, false}, {"Almería", "Cádiz", "Total Comunidad Autónoma"}},
        {"base vacía", {}, false, {{8}, false}, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(modRestauracion::LoQueQuitaLaCarga(c.base, c.comunidadBase, c.conjunto), c.quitado) << c.nombre;
}

}  // namespace
