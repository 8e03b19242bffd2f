// The frame of the main screens, by the table of what differs from one screen to another:
// refused tabs and their icons, labels that never turn bold, the bar's end in consultation
// mode, the exit kinds, the language switch and the highlighting.
#include "database/Fixtures.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/PantallaPrincipal.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "support/CierreDelGestor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

// Lets gtest print QString values as quoted text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Pantallas::Pantalla;

// A main screen with nothing of its own but what it tells the frame.
class PantallaPrueba : public PantallaPrincipal {
public:
    // Deletes itself on close, so the fixture's QPointer turns null once deferred deletes are
    // processed.
    explicit PantallaPrueba(Marco m) : PantallaPrincipal(std::move(m)) {
        setAttribute(Qt::WA_DeleteOnClose);
        // Frame, banner and frame pictures, in the same order both test screens use.
        CrearMarco(QSize(15360, 11520));
        CargarBanner();
        CargarMarco();
    }
    // Calls to AplicarTextosIdioma, so tests can tell whether a language switch reapplied the
    // texts once or not at all.
    int textos = 0;
    bool bOcupado = false;
    // Whether the screen was marked busy at the moment the texts were reapplied.
    bool bOcupadoAlReaplicar = false;
    // Answer to HayCambiosPendientes, which picks the exit question with pending figures (message
    // 235) or without (234).
    bool bCambios = false;

protected:
    void AplicarTextosIdioma() override {
        ++textos;
        bOcupadoAlReaplicar = bOcupado;
    }
    void FijarOcupado(bool b) override { bOcupado = b; }
    bool HayCambiosPendientes() const override { return bCambios; }
};

// The board-records and administration screens' header: the data-kind box reaching under the
// tab bar.
class PantallaConTipoDatos : public PantallaPrincipal {
public:
    // The box's RectTwips spans -75 to 2385, starting past the window's left edge and running past
    // the bar's x of 2205.
    PantallaConTipoDatos() : PantallaPrincipal(Marco::Actas()) {
        setAttribute(Qt::WA_DeleteOnClose);
        SitiosMarco sitios;
        sitios.barra = QPoint(2205, 1425);
        CrearMarco(QSize(15360, 11520), sitios);
        QWidget* caja =
            controles::Caja(this, QStringLiteral("pctTipoDatos"), controles::RectTwips(-75, 1425, 2460, 450));
        // The label fills the whole box, so its centred caption sits at the box's middle.
        lblTipoDatos = controles::Etiqueta(caja, QStringLiteral("lblTipoDatos"), QRect(QPoint(0, 0), caja->size()),
                                           controles::Arial(9, true), 0x030366, Qt::AlignCenter);
        CargarBanner();
        CargarMarco();
    }
    QLabel* lblTipoDatos;
};

// The six tabs whose factories Preparar registers.
const Pantalla kPestanas[] = {Pantalla::EscAutonomicas, Pantalla::Informes,       Pantalla::ConAutonomicas,
                              Pantalla::Actas,          Pantalla::Administracion, Pantalla::VotoCERA};

class MarcoPrincipal : public ::testing::Test {
protected:
    // A board of region `comunidad` with the voters-abroad table; `sinSumar` marks a total not summed.
    void Preparar(bool sinSumar, int comunidad = 1, const QString& extra = QString()) {
        // SWDHON gets 'S' when sinSumar is set and 'N' otherwise; any extra SQL runs after these
        // statements.
        raiz.Preparar(QStringLiteral("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT) "
                                     "VALUES (5, %1, 41, 0, 'Sevilla', 'P');"
                                     "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT, SWDHON) "
                                     "VALUES (5, 41, 0, 0, 'Sevilla', '%2');"
                                     "CREATE TABLE ELECTORES (CODPRO INTEGER);")
                          .arg(comunidad)
                          .arg(sinSumar ? "S" : "N") +
                      extra);
        // The INI names province 41 as current, matching the inserted rows.
        raiz.EscribirIni("[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41={ACC}\r\n");
        int r = -1;
        raiz.Abrir(&r);
        // Opening must report 0, otherwise the test stops here.
        ASSERT_EQ(r, 0);
        EstadoAplicacion& a = App();
        // The language follows the inserted region; any language other than 1 makes the
        // application bilingual.
        a.nIdiomaRegional = modFunciones::DameIdiomaComunidad();
        a.bBilingue = a.nIdiomaRegional != 1;
        a.sTituloAplicacion = "Escrutinio";
        // The registry is cleared first, so no factory left by an earlier test builds screens
        // here.
        Pantallas::Limpiar();
        for (Pantalla p : kPestanas)
            Pantallas::Registrar(p, [this, p] {
                abiertas.push_back(p);
                // The screen that asked is still shown when its target is built.
                origenVisible = actual && actual->isVisible();
                return new QWidget;
            });
        // The chooser's factory records the request but not visibility.
        Pantallas::Registrar(Pantalla::SelProvincia, [this] {
            abiertas.push_back(Pantalla::SelProvincia);
            return new QWidget;
        });
    }
    void TearDown() override {
        // Closes every window and delivers the deferred deletes, so screens with WA_DeleteOnClose
        // are destroyed before the registry is cleared.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pantallas::Limpiar();
    }
    PantallaPrueba* Abrir(Marco m) {
        actual = new PantallaPrueba(std::move(m));
        actual->show();
        return actual;
    }
    bool Cerrada() {
        // Delivers pending deleteLater calls; a screen that has closed is then destroyed and
        // actual becomes null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return actual.isNull();
    }
    static void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // A buttonless move at (2, 2) in w, enough for the hover highlighting to react.
    static void Encima(QWidget* w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // Compares the shown pixmaps as images, so equal content counts as equal.
    static bool Igual(const QLabel* a, const QLabel* b) { return a->pixmap().toImage() == b->pixmap().toImage(); }
    // Messages the test environment's dialog has recorded, in order.
    const std::vector<MensajeMostrado>& mensajes() { return raiz.entorno.dialogo().mensajes; }
    void ComprobarCambioFallido(int nIdiomaInicial, int clic);

    RaizDatos raiz{false};
    // The last screen opened by Abrir; as a QPointer it tells whether that screen was deleted.
    QPointer<PantallaPrueba> actual;
    std::vector<Pantalla> abiertas;
    bool origenVisible = false;
};

// One tab click from one frame while a total is not summed.
struct CasoRechazo {
    const char* nombre;
    Marco (*marco)();
    Pantalla pestana;
    int icono;  // -1: opens at once
};

// Preparar(true) leaves a total unsummed: Actas is refused from every frame with Msg(210),
// Consultas from VotoCERA, Informes and Actas, and the other clicks open at once.
TEST_F(MarcoPrincipal, PestanasRechazadasMientrasHayTotalesSinSumar) {
    const CasoRechazo casos[] = {
        {"resultados: actas", Marco::Resultados, Pantalla::Actas, modFunciones::kIconoAviso},
        {"resultados: consultas", Marco::Resultados, Pantalla::ConAutonomicas, -1},
        {"consulta: actas", Marco::Consulta, Pantalla::Actas, modFunciones::kIconoAviso},
        {"consulta: voto CERA", Marco::Consulta, Pantalla::VotoCERA, -1},
        {"voto CERA: actas", Marco::VotoCERA, Pantalla::Actas, modFunciones::kIconoAviso},
        {"voto CERA: consultas", Marco::VotoCERA, Pantalla::ConAutonomicas, modFunciones::kIconoError},
        {"informes: consultas", Marco::Informes, Pantalla::ConAutonomicas, modFunciones::kIconoError},
        {"actas: consultas", Marco::Actas, Pantalla::ConAutonomicas, modFunciones::kIconoError},
        {"actas: resultados", Marco::Actas, Pantalla::EscAutonomicas, -1},
        {"administracion: actas", Marco::Administracion, Pantalla::Actas, modFunciones::kIconoAviso},
    };
    Preparar(true);
    for (const CasoRechazo& c : casos) {
        SCOPED_TRACE(c.nombre);
        abiertas.clear();
        raiz.entorno.dialogo().mensajes.clear();
        PantallaPrueba* f = Abrir(c.marco());
        Clic(f->pctOpciones->Titulo(c.pestana));
        // An opened tab builds its screen while the old one is still visible, then the old one
        // closes, with no message.
        if (c.icono < 0) {
            EXPECT_EQ(abiertas, std::vector<Pantalla>{c.pestana});
            EXPECT_TRUE(origenVisible);
            EXPECT_TRUE(Cerrada());
            EXPECT_TRUE(mensajes().empty());
        } else {
            EXPECT_TRUE(abiertas.empty());
            EXPECT_TRUE(f->isVisible());
            ASSERT_EQ(mensajes().size(), 1u);
            const MensajeMostrado& m = mensajes()[0];
            EXPECT_EQ(m.titulo, Msg(120));
            EXPECT_EQ(m.linea1, Msg(210));
            EXPECT_TRUE(m.linea2.isEmpty() && m.linea3.isEmpty());
            EXPECT_EQ(m.botones, modFunciones::kSoloAceptar);
            EXPECT_EQ(m.icono, c.icono);
            // A refused tab leaves the screen open, so it is closed here before the next case.
            f->close();
        }
    }
}

TEST_F(MarcoPrincipal, ConTodoSumadoLasActasSeAbren) {
    Preparar(false);
    PantallaPrueba* f = Abrir(Marco::Resultados());
    // A click on the tab's picture does what a click on its label does.
    Clic(f->pctOpciones->Pestana(Pantalla::Actas));
    // Everything summed, so the refusal does not apply.
    EXPECT_EQ(abiertas, std::vector<Pantalla>{Pantalla::Actas});
    EXPECT_TRUE(Cerrada());
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(MarcoPrincipal, LaPestanaPropiaYLasDeshabilitadasNoAbrenNada) {
    Preparar(false);
    PantallaPrueba* f = Abrir(Marco::Informes());
    // The screen's own tab opens nothing.
    Clic(f->pctOpciones->Titulo(Pantalla::Informes));
    f->pctOpciones->Pestana(Pantalla::Administracion)->setEnabled(false);
    f->pctOpciones->Titulo(Pantalla::Administracion)->setEnabled(false);
    Clic(f->pctOpciones->Titulo(Pantalla::Administracion));
    EXPECT_TRUE(abiertas.empty());
    EXPECT_TRUE(f->isVisible());
    // A screen that is not registered leaves the current one where it is.
    Pantallas::Limpiar();
    // With no registered factory Actas cannot be built, and the screen stays.
    Clic(f->pctOpciones->Titulo(Pantalla::Actas));
    EXPECT_TRUE(f->isVisible());
}

TEST_F(MarcoPrincipal, EnConsultaLaBarraTerminaTrasElSitioDeActas) {
    Preparar(false);
    // In consultation-only mode Actas and Administración are hidden and the bar ends 10 px past
    // the Actas slot, or right at it for VotoCERA.
    App().bSoloConsulta = true;
    const std::pair<Marco (*)(), int> casos[] = {{Marco::Resultados, 10}, {Marco::Consulta, 10}, {Marco::VotoCERA, 0}};
    for (auto [marco, fin] : casos) {
        PantallaPrueba* f = Abrir(marco());
        const QWidget* actas = f->pctOpciones->Pestana(Pantalla::Actas);
        EXPECT_EQ(f->pctOpciones->width(), actas->x() + actas->width() + fin);
        EXPECT_TRUE(actas->isHidden());
        EXPECT_TRUE(f->pctOpciones->Pestana(Pantalla::Administracion)->isHidden());
        // In this mode the results tab is captioned with Msg(253).
        EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::EscAutonomicas)->text(), Msg(253));
        f->close();
    }
}

// Each frame's list holds the captions that turn bold under the mouse; its own tab and any it
// excludes stay normal.
TEST_F(MarcoPrincipal, NegritaBajoElRatonSalvoLaPropiaYLasExcluidas) {
    Preparar(false);
    const std::pair<Marco (*)(), std::vector<Pantalla>> casos[] = {
        {Marco::Resultados,
         {Pantalla::Informes, Pantalla::ConAutonomicas, Pantalla::Actas, Pantalla::Administracion, Pantalla::VotoCERA}},
        {Marco::Consulta, {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::Actas, Pantalla::Administracion}},
        {Marco::VotoCERA,
         {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::ConAutonomicas, Pantalla::Actas,
          Pantalla::Administracion}},
        {Marco::Administracion,
         {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::ConAutonomicas, Pantalla::Actas}},
    };
    for (const auto& [marco, enNegrita] : casos) {
        PantallaPrueba* f = Abrir(marco());
        for (Pantalla p : kPestanas) {
            SCOPED_TRACE(static_cast<int>(p));
            QLabel* titulo = f->pctOpciones->Titulo(p);
            Encima(titulo);
            EXPECT_EQ(titulo->font().bold(), std::find(enNegrita.begin(), enNegrita.end(), p) != enNegrita.end());
            // Over the empty bar every caption is back to normal weight.
            Encima(f->pctOpciones);
            EXPECT_FALSE(titulo->font().bold());
        }
        // Leaving a caption straight for the window, outside the bar, also clears the bold.
        Encima(f->pctOpciones->Titulo(Pantalla::Actas));
        Encima(f);
        EXPECT_FALSE(f->pctOpciones->Titulo(Pantalla::Actas)->font().bold());
        f->close();
    }
}

// A locked tab must not look like one that opens: its picture and caption lose their colour
// (the own tab its solid tab colour, the others their caption in it) and no locked caption turns
// bold under the mouse.
TEST_F(MarcoPrincipal, LaPestanaDeshabilitadaSeVeApagadaYNoSePoneEnNegrita) {
    // puntosDeColor counts pixels whose channels differ by more than 40: the tab colour (91, 44,
    // 134) spreads 90 and counts, while any grey spreads 0 and does not.
    Preparar(false);
    App().nColorPestana = RGB(91, 44, 134);
    auto puntosDeColor = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40;
            }
        return n;
    };
    PantallaPrueba* f = Abrir(Marco::Resultados());
    for (Pantalla p : {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::Administracion}) {
        SCOPED_TRACE(static_cast<int>(p));
        QWidget* pestana = f->pctOpciones->Pestana(p);
        QLabel* titulo = f->pctOpciones->Titulo(p);
        const QImage activa = pestana->grab().toImage();
        // The enabled tab must show some colour to begin with.
        ASSERT_GT(puntosDeColor(activa), 0);
        pestana->setEnabled(false);
        titulo->setEnabled(false);
        const QImage apagada = pestana->grab().toImage();
        EXPECT_NE(apagada, activa);
        EXPECT_EQ(puntosDeColor(apagada), 0);
        Encima(titulo);
        EXPECT_FALSE(titulo->font().bold());
        // Enabled again, it looks and highlights as before.
        pestana->setEnabled(true);
        titulo->setEnabled(true);
        EXPECT_EQ(pestana->grab().toImage(), activa);
        Encima(titulo);
        // EscAutonomicas is this frame's own tab, so it never turns bold.
        EXPECT_EQ(titulo->font().bold(), p != Pantalla::EscAutonomicas);
        // Back over the bar, so the next tab starts with no highlight.
        Encima(f->pctOpciones);
    }
}

// The mouse left a caption bold and went elsewhere without crossing the bar (into a dialog):
// the lock that follows drops the bold, and the tab stays plain once it opens again.
TEST_F(MarcoPrincipal, UnaPestanaQueSeBloqueaPierdeElResaltado) {
    Preparar(false);
    PantallaPrueba* f = Abrir(Marco::Resultados());
    for (Pantalla p : {Pantalla::Informes, Pantalla::Actas, Pantalla::Administracion}) {
        SCOPED_TRACE(static_cast<int>(p));
        QWidget* pestana = f->pctOpciones->Pestana(p);
        QLabel* titulo = f->pctOpciones->Titulo(p);
        pestana->setEnabled(false);
        titulo->setEnabled(false);
        // Reference look of the tab when locked without any highlight.
        const QImage bloqueada = pestana->grab().toImage();
        pestana->setEnabled(true);
        titulo->setEnabled(true);
        Encima(titulo);
        // Enabled and under the mouse, the caption is bold before the lock.
        ASSERT_TRUE(titulo->font().bold());
        pestana->setEnabled(false);
        titulo->setEnabled(false);
        // Locking drops the bold although the mouse never crossed the bar.
        EXPECT_FALSE(titulo->font().bold());
        // The locked look equals the reference, so no highlight colouring is left.
        EXPECT_TRUE(pestana->grab().toImage() == bloqueada);
        pestana->setEnabled(true);
        titulo->setEnabled(true);
        // Unlocked again, the caption stays plain until the mouse comes back.
        EXPECT_FALSE(titulo->font().bold());
    }
}

TEST_F(MarcoPrincipal, ElTipoDeDatosSeVeEnteroJuntoALaBarra) {
    Preparar(false);
    // Each data kind's name from DameNombreTipoDato must fit whole between the window's left edge
    // and the tab bar.
    for (const char* tipo : {"P", "D", "S"}) {
        SCOPED_TRACE(tipo);
        App().sTipoDato = tipo;
        auto* f = new PantallaConTipoDatos;
        f->show();
        const QLabel* l = f->lblTipoDatos;
        ASSERT_EQ(l->text(), modFunciones::DameNombreTipoDato(tipo));
        // Where the centred caption is drawn, in the window.
        const int ancho = QFontMetrics(l->font()).horizontalAdvance(l->text());
        const int izquierda = l->mapTo(f, QPoint(0, 0)).x() + (l->width() - ancho) / 2;
        EXPECT_GE(izquierda, 0);
        EXPECT_LE(izquierda + ancho, f->pctOpciones->x());
        // The label takes its box's full height.
        EXPECT_EQ(l->height(), l->parentWidget()->height());
        f->close();
    }
}

// Exit and minimise switch to their lit picture under the mouse and back when the mouse moves to a
// caption or to the window.
TEST_F(MarcoPrincipal, LasImagenesDeSalirYMinimizarSeIluminanBajoElRaton) {
    Preparar(false);
    PantallaPrueba* f = Abrir(Marco::Consulta());
    ASSERT_FALSE(f->cmdMinimizar->pixmap().isNull());
    // The two exit pictures must differ, or the checks below would prove nothing.
    ASSERT_FALSE(Igual(f->cmdSalirActivo, f->cmdSalirDesactivo));
    for (auto [boton, activo, desactivo] : {std::tuple{f->cmdSalir, f->cmdSalirActivo, f->cmdSalirDesactivo},
                                            {f->cmdMinimizar, f->cmdMinimizarActivo, f->cmdMinimizarDesactivo}}) {
        SCOPED_TRACE(boton->objectName().toStdString());
        EXPECT_TRUE(Igual(boton, desactivo));
        Encima(boton);
        EXPECT_TRUE(Igual(boton, activo));
        Encima(f->pctOpciones->Titulo(Pantalla::Informes));
        EXPECT_TRUE(Igual(boton, desactivo));
        Encima(boton);
        Encima(f);
        EXPECT_TRUE(Igual(boton, desactivo));
    }
}

// TotalComunidad has no tab bar: the exit picture never lights, and the minimise picture keeps its
// lit one after the mouse leaves.
TEST_F(MarcoPrincipal, LaPantallaSinPestanasNoApagaElMinimizarYNoIluminaLaSalida) {
    Preparar(false);
    PantallaPrueba* f = Abrir(Marco::TotalComunidad());
    EXPECT_EQ(f->pctOpciones, nullptr);
    Encima(f->cmdSalir);
    EXPECT_TRUE(Igual(f->cmdSalir, f->cmdSalirDesactivo));
    Encima(f->cmdMinimizar);
    Encima(f);
    EXPECT_TRUE(Igual(f->cmdMinimizar, f->cmdMinimizarActivo));
}

// The exit always asks; only an accepted exit from Resultados writes an exit trace in LOG_SISTEMA.
TEST_F(MarcoPrincipal, SalidaPreguntaYSoloLaDeResultadosDejaTraza) {
    Preparar(false);
    // Newest trace by CONTADOR.
    auto ultimaTraza = [] {
        return App()
            .oBaseDatos->Motor()
            ->Scalar("SELECT TRAZA FROM LOG_SISTEMA ORDER BY CONTADOR DESC LIMIT 1")
            .toString();
    };
    const QString trazaInicial = ultimaTraza();
    struct Caso {
        const char* nombre;
        Marco (*marco)();
        bool cambios;
        bool aceptar;
        QString traza;
    };
    const Caso casos[] = {
        {"cifras sin grabar, cancelar", Marco::Resultados, true, false, trazaInicial},
        {"sin cifras, cancelar", Marco::Resultados, false, false, trazaInicial},
        {"consulta, aceptar", Marco::Consulta, false, true, trazaInicial},
        {"resultados, aceptar", Marco::Resultados, false, true, "Salida del Sistema (Pantalla de escrutinio)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        raiz.entorno.dialogo().mensajes.clear();
        // Answers the test dialog gives, one per question, in order.
        raiz.entorno.dialogo().respuestas = {c.aceptar};
        PantallaPrueba* f = Abrir(c.marco());
        f->bCambios = c.cambios;
        Clic(f->cmdSalir);
        ASSERT_EQ(mensajes().size(), 1u);
        const MensajeMostrado& m = mensajes()[0];
        EXPECT_EQ(m.titulo, Msg(233));
        // With pending figures the question has three lines, 235 to 237; without them, only 234.
        EXPECT_EQ(m.linea1, Msg(c.cambios ? 235 : 234));
        EXPECT_EQ(m.linea2, c.cambios ? Msg(236) : QString());
        EXPECT_EQ(m.linea3, c.cambios ? Msg(237) : QString());
        EXPECT_EQ(m.botones, modFunciones::kAceptarCancelar);
        EXPECT_EQ(m.icono, modFunciones::kIconoPregunta);
        EXPECT_EQ(Cerrada(), c.aceptar);
        EXPECT_EQ(ultimaTraza(), c.traza);
        // A cancelled exit leaves the screen open, so it is closed here.
        if (!c.aceptar) f->close();
    }
    // The regional totals go back to the chooser without a question.
    raiz.entorno.dialogo().mensajes.clear();
    Abrir(Marco::TotalComunidad());
    Clic(actual->cmdSalir);
    EXPECT_EQ(abiertas, std::vector<Pantalla>{Pantalla::SelProvincia});
    EXPECT_TRUE(Cerrada());
    EXPECT_TRUE(mensajes().empty());
}

// The window manager's close and Alt+F4 take the exit picture's path: a question, an exit trace
// from Resultados, and the chooser from the regional totals.
TEST_F(MarcoPrincipal, ElCierreDelGestorYAltF4SalenComoLaImagenDeSalir) {
    Preparar(false);
    const QString trazaInicial =
        App().oBaseDatos->Motor()->Scalar("SELECT TRAZA FROM LOG_SISTEMA ORDER BY CONTADOR DESC LIMIT 1").toString();
    const struct {
        const char* nombre;
        std::function<void(QWidget*)> salir;
    } salidas[] = {
        {"gestor de ventanas", CerrarDesdeElGestor},
        {"Alt+F4",
         [](QWidget* f) {
             f->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(f));
             QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
         }},
    };
    for (const auto& salida : salidas) {
        SCOPED_TRACE(salida.nombre);
        // Cancelar with pending figures keeps the screen; Aceptar leaves it.
        raiz.entorno.dialogo().mensajes.clear();
        // The first answer cancels, the second accepts.
        raiz.entorno.dialogo().respuestas = {false, true};
        PantallaPrueba* f = Abrir(Marco::Resultados());
        f->bCambios = true;
        salida.salir(f);
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].linea1, Msg(235));
        EXPECT_FALSE(Cerrada());
        salida.salir(f);
        EXPECT_EQ(mensajes().size(), 2u);
        EXPECT_TRUE(Cerrada());
        EXPECT_EQ(App()
                      .oBaseDatos->Motor()
                      ->Scalar("SELECT TRAZA FROM LOG_SISTEMA ORDER BY CONTADOR DESC LIMIT 1")
                      .toString(),
                  "Salida del Sistema (Pantalla de escrutinio).");
        // Removes the exit trace so the next exit and the final check start from the original
        // newest trace.
        App().oBaseDatos->Motor()->Execute("DELETE FROM LOG_SISTEMA WHERE TRAZA LIKE 'Salida%'");
        // The regional totals go back to the chooser.
        abiertas.clear();
        raiz.entorno.dialogo().mensajes.clear();
        salida.salir(Abrir(Marco::TotalComunidad()));
        EXPECT_EQ(abiertas, std::vector<Pantalla>{Pantalla::SelProvincia});
        EXPECT_TRUE(Cerrada());
        EXPECT_TRUE(mensajes().empty());
    }
    EXPECT_EQ(
        App().oBaseDatos->Motor()->Scalar("SELECT TRAZA FROM LOG_SISTEMA ORDER BY CONTADOR DESC LIMIT 1").toString(),
        trazaInicial);
}

// While a job of the screen runs (the screen disabled under it, or the job marked while the
// screen stays enabled), no request of the user is taken, nor kept for later; once the job is
// over, the exit asks again.
TEST_F(MarcoPrincipal, DuranteUnTrabajoNingunaPeticionSeAtiende) {
    Preparar(false, 9);  // a co-official language: the switch is offered
    const struct {
        const char* nombre;
        std::function<void(PantallaPrueba*)> pedir;
    } peticiones[] = {
        {"gestor de ventanas", [](PantallaPrueba* f) { CerrarDesdeElGestor(f); }},
        {"Alt+F4", [](PantallaPrueba* f) { QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier); }},
        {"imagen de salir", [](PantallaPrueba* f) { Clic(f->cmdSalir); }},
        {"minimizar", [](PantallaPrueba* f) { Clic(f->cmdMinimizar); }},
        {"idioma", [](PantallaPrueba* f) { Clic(f->lblIdioma[0]); }},
        {"pestana", [](PantallaPrueba* f) { Clic(f->pctOpciones->Titulo(Pantalla::Actas)); }},
    };
    // The two ways a job shows: the screen disabled, or a TrabajoEnPantalla held while the screen
    // stays enabled.
    for (bool bDeshabilitada : {true, false}) {
        for (const auto& p : peticiones) {
            SCOPED_TRACE(std::string(bDeshabilitada ? "deshabilitada, " : "marcada, ") + p.nombre);
            raiz.entorno.dialogo().mensajes.clear();
            abiertas.clear();
            PantallaPrueba* f = Abrir(Marco::Resultados());
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            {
                // The optional ends with this block, so the job mark is dropped at its closing
                // brace.
                std::optional<TrabajoEnPantalla> trabajo;
                if (bDeshabilitada)
                    f->setEnabled(false);
                else
                    trabajo.emplace(f);
                EXPECT_TRUE(f->EnTrabajo());
                p.pedir(f);
                // Delivers any posted events, so a request kept for later would show up in the
                // checks below.
                QCoreApplication::processEvents();
                EXPECT_TRUE(mensajes().empty());
                ASSERT_FALSE(Cerrada());
                EXPECT_FALSE(f->isMinimized());
                // Language 2 is the one region 9 opened in; no switch happened.
                EXPECT_EQ(App().nIdioma, 2);
                EXPECT_EQ(f->textos, 0);
                EXPECT_TRUE(abiertas.empty());
                // Enabled again inside the block, so both kinds of job end together when the block
                // closes.
                f->setEnabled(true);
            }
            EXPECT_FALSE(f->EnTrabajo());
            // After the job: the question, and Cancelar keeps the screen.
            raiz.entorno.dialogo().respuestas = {false};
            CerrarDesdeElGestor(f);
            EXPECT_EQ(mensajes().size(), 1u);
            ASSERT_FALSE(Cerrada());
            f->close();
            EXPECT_TRUE(Cerrada());
        }
    }
}

TEST_F(MarcoPrincipal, MinimizarMinimizaLaVentana) {
    Preparar(false);
    PantallaPrueba* f = Abrir(Marco::Actas());
    Clic(f->cmdMinimizar);
    EXPECT_TRUE(f->isMinimized());
}

// Region 1 has no co-official language, so both switch captions stay hidden.
TEST_F(MarcoPrincipal, SinLenguaCooficialNoSeOfreceNingunIdioma) {
    Preparar(false, 1);
    for (Marco (*marco)() : {Marco::Resultados, Marco::TotalComunidad}) {
        PantallaPrueba* f = Abrir(marco());
        EXPECT_TRUE(f->lblIdioma[0]->isHidden());
        EXPECT_TRUE(f->lblIdioma[1]->isHidden());
        f->close();
    }
}

// Region 9 opens in language 2; only the caption of the language not in use is shown, lblIdioma[0]
// for Castellano and lblIdioma[1] for Català.
TEST_F(MarcoPrincipal, ElCambioDeIdiomaRecargaLosTextosYSeQuedaParaLasSiguientes) {
    Preparar(false, 9);
    ASSERT_EQ(App().nIdioma, 2);
    PantallaPrueba* f = Abrir(Marco::Resultados());
    EXPECT_FALSE(f->lblIdioma[0]->isHidden());
    EXPECT_EQ(f->lblIdioma[0]->text(), "Castellano");
    EXPECT_TRUE(f->lblIdioma[1]->isHidden());
    EXPECT_EQ(f->lblIdioma[1]->text(), QString::fromUtf8("Català"));
    EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::Actas)->text(), "Actes");

    // The switch reloads the message table and reapplies the texts once while the screen is busy,
    // then clears busy.
    Clic(f->lblIdioma[0]);
    EXPECT_EQ(App().nIdioma, 1);
    EXPECT_EQ(Msg(227), "Actas");
    EXPECT_EQ(f->textos, 1);
    EXPECT_TRUE(f->bOcupadoAlReaplicar);
    EXPECT_FALSE(f->bOcupado);
    EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::Actas)->text(), "Actas");
    EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::ConAutonomicas)->text(), "Consultas");
    EXPECT_TRUE(f->lblIdioma[0]->isHidden());
    EXPECT_FALSE(f->lblIdioma[1]->isHidden());
    f->close();

    // The next screen opens in Castellano, offering Català.
    PantallaPrueba* g = Abrir(Marco::Informes());
    EXPECT_EQ(g->pctOpciones->Titulo(Pantalla::Actas)->text(), "Actas");
    EXPECT_TRUE(g->lblIdioma[0]->isHidden());
    EXPECT_FALSE(g->lblIdioma[1]->isHidden());
    // And back again, through the other caption.
    Clic(g->lblIdioma[1]);
    EXPECT_EQ(App().nIdioma, 2);
    EXPECT_EQ(g->pctOpciones->Titulo(Pantalla::Actas)->text(), "Actes");
}

// A switch whose load fails keeps the former language, its whole table and its captions.
void MarcoPrincipal::ComprobarCambioFallido(int nIdiomaInicial, int clic) {
    ASSERT_EQ(App().nIdioma, nIdiomaInicial);
    // Copy of the whole message table, compared after the failed switch.
    const auto tabla = App().aMensajes;
    PantallaPrueba* f = Abrir(Marco::Resultados());
    const QString actas = f->pctOpciones->Titulo(Pantalla::Actas)->text();
    const size_t antes = mensajes().size();
    // clic picks the caption: 0 Castellano, 1 Català.
    Clic(f->lblIdioma[static_cast<size_t>(clic)]);
    EXPECT_EQ(mensajes().size(), antes + 1);  // the load's own message
    EXPECT_EQ(App().nIdioma, nIdiomaInicial);
    EXPECT_TRUE(App().aMensajes == tabla);
    EXPECT_EQ(f->textos, 0);
    EXPECT_FALSE(f->bOcupado);
    EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::Actas)->text(), actas);
    // The caption on offer stays on offer, since the language did not change.
    EXPECT_FALSE(f->lblIdioma[static_cast<size_t>(clic)]->isHidden());
    EXPECT_TRUE(f->lblIdioma[static_cast<size_t>(1 - clic)]->isHidden());
}

TEST_F(MarcoPrincipal, UnIdiomaSinTextosDejaElAnterior) {
    // At opening the board falls back to Castellano; Català has no texts to switch to.
    Preparar(false, 9, "DELETE FROM MENSAJES WHERE COD_IDIOMA = 2;");
    // Starts in Castellano (1) and tries Català through lblIdioma[1].
    ComprobarCambioFallido(1, 1);
}

TEST_F(MarcoPrincipal, UnaCargaFallidaAMediasDejaLaTablaAnteriorEntera) {
    // Castellano fails after its first thousand texts have overwritten the table.
    Preparar(false, 9, "INSERT INTO MENSAJES VALUES (1, 1001, 'fuera de la tabla');");
    // Starts in Català (2) and tries Castellano through lblIdioma[0].
    ComprobarCambioFallido(2, 0);
}

}  // namespace
