// The province chooser on a board of fifteen provinces with the region's totals.
#include "database/Fixtures.h"
#include "shell/servicios/Colores.h"
#include "shell/pantallas/Controles.h"
#include "shell/servicios/Mensajes.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/servicios/Twips.h"
#include "shell/pantallas/frmSelProvincia.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Pantallas::Pantalla;

// What the screen opened by a choice finds in the working state.
struct Apertura {
    // The screen the choice opened, for telling apart the results screen and the region-totals
    // screen.
    Pantalla pantalla;
    int provincia, comarca, tipEle, disEle;
    QString nombreProvincia;
    // The working lists as plain vectors, copied when the screen is created, so later changes to
    // App() cannot alter what was recorded.
    std::vector<int> elecciones, circunscripciones;
};

// Copies a Lista1 in order into a vector that gtest can compare and print.
std::vector<int> Valores(const Lista1<int>& l) { return {l.begin(), l.end()}; }

// Fifteen provinces of region 1, election 5 everywhere; province 2 also holds election 6
// and other constituencies, so that a second choice shows whether the lists are rebuilt.
QString JuntaDeQuinceProvincias() {
    QString sql;
    // Province p is named with two digits ("Provincia 07") and gets a province-total row named "P"
    // followed by p with no padding.
    for (int p = 1; p <= 15; ++p) {
        sql += QStringLiteral(
                   "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP) "
                   "VALUES (5, 1, %1, 0, 'Provincia %2', 'P', 'S', 'N');")
                   .arg(p)
                   .arg(p, 2, 10, QChar('0'));
        sql +=
            QStringLiteral("INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT) VALUES (5, %1, 0, 0, 'P%1');")
                .arg(p);
    }
    // Province 1 gets constituencies 2 and 1 out of order, and the chooser turns them into {0, 1,
    // 2}. Province 2 also holds election 6 and constituency 3 of election 5. Province 3 keeps only
    // its total.
    sql +=
        "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT) VALUES (5, 1, 2, 0, 'Dos'), (5, 1, 1, 0, 'Uno');"
        "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP) "
        "VALUES (6, 1, 2, 0, 'Provincia 02', 'P', 'S', 'N');"
        "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT) VALUES (5, 2, 3, 0, 'Tres'), (6, 2, 0, 0, 'P2');";
    return sql;
}

// The region total is stored as province 99; with this row the chooser adds one more label tagged
// 99.
const char* kTotalComunidad =
    "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT) VALUES (5, 99, 0, 0, 'Total');";

class SelProvincia : public ::testing::Test {
protected:
    void SetUp() override {
        // Registrations from earlier tests are dropped first, so each test's factories capture its
        // own fixture.
        Pantallas::Limpiar();
        Pantallas::Registrar(Pantalla::SelProvincia, [] { return new frmSelProvincia; });
        for (Pantalla p : {Pantalla::EscAutonomicas, Pantalla::TotalComunidad}) {
            Pantallas::Registrar(p, [this, p] {
                const EstadoAplicacion& a = App();
                aperturas.push_back({p, a.oBaseDatos->Provincia, a.oBaseDatos->Comarca, a.nTipEleSel, a.nDisEleSel,
                                     a.oBaseDatos->NombreProvincia, Valores(a.aElecciones),
                                     Valores(a.aCircunscripciones)});
                return new QWidget;
            });
        }
    }
    void TearDown() override {
        // Closing every window and then running the deferred deletes destroys forms closed with
        // deleteLater before the factories they were built from are dropped.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pantallas::Limpiar();
    }

    // Opens the board's database and shows the chooser as the program does.
    frmSelProvincia* Abrir(const QString& sql) {
        // The SQL must be handed to Preparar before Abrir opens the database.
        raiz.Preparar(sql);
        raiz.Abrir();
        return Mostrar();
    }
    // qobject_cast gives nullptr if the registered factory builds something other than a
    // frmSelProvincia, and the first test asserts against that.
    frmSelProvincia* Mostrar() { return qobject_cast<frmSelProvincia*>(Pantallas::Mostrar(Pantalla::SelProvincia)); }

    static void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void Encima(QWidget* w) {
        // A move with no buttons pressed at local (2, 2), sent with sendEvent so the hover handler
        // has run by the time this returns.
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static bool Cerrada(const QPointer<frmSelProvincia>& f) {
        // A form that closes itself is only destroyed when the deferred deletes run; after that
        // the QPointer reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f.isNull();
    }
    // The dialogs that the test environment recorded instead of showing them.
    const std::vector<MensajeMostrado>& mensajes() { return raiz.entorno.dialogo().mensajes; }

    RaizDatos raiz{true};
    std::vector<Apertura> aperturas;
};

TEST_F(SelProvincia, CatorceProvinciasPorColumnaYLaComunidadBajoLaUltima) {
    frmSelProvincia* f = Abrir(JuntaDeQuinceProvincias() + kTotalComunidad);
    ASSERT_NE(f, nullptr);
    // Template, fifteen provinces, the region entry.
    ASSERT_EQ(f->lblProvincia.size(), 17u);
    EXPECT_TRUE(f->lblProvincia[0]->isHidden());
    EXPECT_EQ(f->lblProvincia[0]->size(), QSize(350, 18));
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE(i);
        const QLabel* l = f->lblProvincia[static_cast<size_t>(i)];
        EXPECT_EQ(l->text(), QStringLiteral("Provincia %1").arg(i, 2, 10, QChar('0')));
        EXPECT_EQ(controles::Tag(l), QString::number(i));
        EXPECT_EQ(l->size(), QSize(350, 18));
        EXPECT_FALSE(l->isHidden());
        // Fourteen fill the first column; the fifteenth starts the second at the top.
        EXPECT_EQ(l->pos(), i <= 14 ? QPoint(0, (i - 1) * 20) : QPoint(352, 0));
    }
    const QLabel* region = f->lblProvincia[16];
    EXPECT_EQ(region->text(), Msg(27));
    EXPECT_EQ(controles::Tag(region), "99");
    EXPECT_EQ(region->pos(), QPoint(352, 36));  // one label height below the last province
    EXPECT_FALSE(region->isHidden());

    // The box ends with the second column and is centred under the title.
    EXPECT_EQ(f->pctProvincias->width(), 702);
    EXPECT_EQ(f->pctProvincias->x(), Px(1005 + (10500 - Twips(702)) / 2));
    EXPECT_EQ(f->pctProvincias->height(), Px(5000));
    EXPECT_EQ(f->lblTitulo->text(), Msg(52));

    // No comarca: its title, rule and box are hidden.
    EXPECT_TRUE(f->pctComarcas->isHidden());
    EXPECT_TRUE(f->lblTituloC->isHidden());
    EXPECT_TRUE(f->Line4[1]->isHidden());
    // The working selection is cleared while the chooser is up.
    EXPECT_EQ(App().oBaseDatos->Provincia, 0);
    EXPECT_EQ(App().nTipEleSel, 0);
}

TEST_F(SelProvincia, UnaSolaProvinciaCentraSuCajaBajoElTitulo) {
    frmSelProvincia* f = Abrir(
        "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP) "
        "VALUES (5, 1, 41, 0, 'Sevilla', 'P', 'S', 'N'), (5, 1, 41, 3, 'Sevilla', 'P', 'S', 'N');");
    EXPECT_EQ(f->pctProvincias->width(), 350);
    EXPECT_EQ(f->pctProvincias->x(), Px(1005 + (10500 - 5250) / 2));
}

TEST_F(SelProvincia, LaComunidadAbreLosTotalesConLaProvincia99) {
    QPointer<frmSelProvincia> f = Abrir(JuntaDeQuinceProvincias() + kTotalComunidad);
    // Index 16 is the region label, so this opens the totals screen rather than a province.
    Clic(f->lblProvincia[16]);
    ASSERT_EQ(aperturas.size(), 1u);
    const Apertura& a = aperturas[0];
    EXPECT_EQ(a.pantalla, Pantalla::TotalComunidad);
    EXPECT_EQ(a.provincia, 99);
    EXPECT_EQ(a.nombreProvincia, Msg(27));
    // The elections of the first listed province.
    EXPECT_EQ(a.elecciones, std::vector<int>({5}));
    EXPECT_EQ(a.tipEle, 5);
    EXPECT_EQ(a.circunscripciones, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(a.disEle, 1);
    // The chooser closes itself once the choice is made, and the region choice raises no dialog.
    EXPECT_TRUE(Cerrada(f));
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(SelProvincia, DosEleccionesSeguidasDejanSoloLasListasDeLaSegunda) {
    QPointer<frmSelProvincia> f = Abrir(JuntaDeQuinceProvincias());
    Clic(f->lblProvincia[1]);
    ASSERT_TRUE(Cerrada(f));
    // The results screen's province button shows the chooser again.
    f = Mostrar();
    Clic(f->lblProvincia[2]);
    ASSERT_EQ(aperturas.size(), 2u);

    EXPECT_EQ(aperturas[0].pantalla, Pantalla::EscAutonomicas);
    EXPECT_EQ(aperturas[0].circunscripciones, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(aperturas[0].disEle, 1);  // the second, the first being the province total

    const Apertura& segunda = aperturas[1];
    EXPECT_EQ(segunda.pantalla, Pantalla::EscAutonomicas);
    EXPECT_EQ(segunda.provincia, 2);
    EXPECT_EQ(segunda.nombreProvincia, "Provincia 02");
    // The second choice's lists come only from province 2. Had they been appended to, the first
    // choice's {0, 1, 2} would still be there.
    EXPECT_EQ(segunda.elecciones, std::vector<int>({5, 6}));
    EXPECT_EQ(segunda.tipEle, 5);
    EXPECT_EQ(segunda.circunscripciones, std::vector<int>({0, 3}));
    EXPECT_EQ(segunda.disEle, 3);
    // These three come from province 2's board row: TIPDAT 'P', INDVAL 'S' (true) and INDIMP 'N'
    // (false).
    EXPECT_EQ(App().sTipoDato, "P");
    EXPECT_TRUE(App().bValidacionAutomatica);
    EXPECT_FALSE(App().bImpresionAutomatica);
}

TEST_F(SelProvincia, ElTotalDeProvinciaSoloQuedaComoCircunscripcionCuandoEsLaUnica) {
    QPointer<frmSelProvincia> f = Abrir(JuntaDeQuinceProvincias());
    Clic(f->lblProvincia[3]);
    ASSERT_EQ(aperturas.size(), 1u);
    // Province 3 has only its total row, so the total stays as the one constituency and is also
    // the working one.
    EXPECT_EQ(aperturas[0].circunscripciones, std::vector<int>({0}));
    EXPECT_EQ(aperturas[0].disEle, 0);
}

TEST_F(SelProvincia, UnaComarcaSinEleccionesAvisaAntesDeCerrar) {
    // Comarca 7 lies in province 40, which has no board row and so no election.
    QPointer<frmSelProvincia> f =
        Abrir(JuntaDeQuinceProvincias() +
              "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT) VALUES (5, 40, 0, 7, 'Comarca Vacía'),"
              " (5, 1, 1, 8, 'Comarca Buena');");
    // The comarca labels are sorted by name, so "Comarca Buena" comes before "Comarca Vacía", and
    // they step down by 22 pixels rather than the provinces' 20.
    ASSERT_EQ(f->lblComarca.size(), 3u);  // template and two comarcas, by name
    EXPECT_FALSE(f->pctComarcas->isHidden());
    EXPECT_EQ(f->lblComarca[1]->text(), "Comarca Buena");
    EXPECT_EQ(f->lblComarca[2]->pos(), QPoint(0, 22));
    EXPECT_EQ(f->pctComarcas->width(), 200);

    // Index 2 is comarca 7, whose province has no elections: a warning with its name is shown, no
    // screen opens, and the chooser still closes.
    Clic(f->lblComarca[2]);
    EXPECT_TRUE(aperturas.empty());
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].linea1, Msg(739));
    EXPECT_EQ(mensajes()[0].linea2, "Comarca Vacía");
    EXPECT_EQ(mensajes()[0].linea3, Msg(13));
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoAviso);
    EXPECT_TRUE(Cerrada(f));
}

TEST_F(SelProvincia, UnaComarcaTrabajaConSuProvinciaYSusCircunscripciones) {
    QPointer<frmSelProvincia> f = Abrir(JuntaDeQuinceProvincias() +
                                        "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT) VALUES "
                                        "(5, 1, 0, 8, 'Comarca'), (5, 1, 4, 8, 'Cuatro');");
    Clic(f->lblComarca[1]);
    ASSERT_EQ(aperturas.size(), 1u);
    const Apertura& a = aperturas[0];
    EXPECT_EQ(a.pantalla, Pantalla::EscAutonomicas);
    EXPECT_EQ(a.provincia, 1);
    EXPECT_EQ(a.comarca, 8);
    // A comarca takes its province's code and the name of the province-total row ("P1"), not the
    // comarca's name.
    EXPECT_EQ(a.nombreProvincia, "P1");
    // The constituencies are the comarca's own rows (DISELE 0 and 4), so the working one is 4, the
    // first after the total.
    EXPECT_EQ(a.circunscripciones, std::vector<int>({0, 4}));
    EXPECT_EQ(a.disEle, 4);
}

TEST_F(SelProvincia, UnaSolaProvinciaResaltadaBajoElRaton) {
    frmSelProvincia* f = Abrir(JuntaDeQuinceProvincias());
    auto resaltada = [&](int i) {
        const QLabel* l = f->lblProvincia[static_cast<size_t>(i)];
        return controles::ColorTextoDe(l) == 0x030366 && controles::ColorFondoDe(l) == 0xEBEBEB;
    };
    Encima(f->lblProvincia[3]);
    Encima(f->lblProvincia[5]);
    // Only the label under the pointer is highlighted: moving from 3 to 5 clears 3.
    EXPECT_EQ(f->nProvinciaResaltada, 5);
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(resaltada(i), i == 5) << i;
    // Moving over the box itself, away from every label, clears the highlight and gives label 5
    // its plain text colour back.
    Encima(f->pctProvincias);
    EXPECT_EQ(f->nProvinciaResaltada, 0);
    for (int i = 1; i <= 15; ++i) EXPECT_FALSE(resaltada(i)) << i;
    EXPECT_EQ(controles::ColorTextoDe(f->lblProvincia[5]), 0x5E2C08);
}

TEST_F(SelProvincia, ElCambioDeIdiomaCambiaLosTitulosYNoLosNombres) {
    // A Catalan board starts in Català.
    frmSelProvincia* f = Abrir(
        "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP) "
        "VALUES (5, 9, 8, 0, 'Barcelona', 'P', 'S', 'N'), (5, 9, 17, 0, 'Girona', 'P', 'S', 'N');"
        "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT) VALUES "
        "(5, 8, 0, 0, 'Barcelona'), (5, 8, 0, 12, 'Vallès');" +
        QString(kTotalComunidad));
    // This board's community is 9, and the chooser starts with language 2 selected for it.
    ASSERT_EQ(App().nIdioma, 2);
    App().nIdiomaRegional = 2;
    // With two provinces, index 3 is the region label, whose text must survive the switch
    // unchanged.
    const QString titulo = f->lblTitulo->text(), regionCatalan = f->lblProvincia[3]->text();
    EXPECT_FALSE(f->lblIdioma[0]->isHidden());
    EXPECT_TRUE(f->lblIdioma[1]->isHidden());

    // The visible language label switches to the other language, hides itself and shows the label
    // that switches back.
    Clic(f->lblIdioma[0]);
    EXPECT_EQ(App().nIdioma, 1);
    EXPECT_EQ(f->lblTitulo->text(), "Seleccione la provincia");
    EXPECT_NE(f->lblTitulo->text(), titulo);
    EXPECT_EQ(f->lblTituloC->text(), "Seleccione la comarca");
    EXPECT_EQ(f->lblProvincia[1]->text(), "Barcelona");
    EXPECT_EQ(f->lblProvincia[3]->text(), regionCatalan);
    EXPECT_TRUE(f->lblIdioma[0]->isHidden());
    EXPECT_FALSE(f->lblIdioma[1]->isHidden());
    EXPECT_EQ(f->lblIdioma[1]->text(), "Català");
}

TEST_F(SelProvincia, LaSalidaPideConfirmacion) {
    QPointer<frmSelProvincia> f = Abrir(JuntaDeQuinceProvincias());
    // The queued answers are used in order: the first exit is refused and the second accepted.
    raiz.entorno.dialogo().respuestas = {false, true};
    Clic(f->cmdSalir);
    EXPECT_FALSE(Cerrada(f));
    Clic(f->cmdSalir);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].titulo, Msg(233));
    EXPECT_EQ(mensajes()[1].linea1, Msg(234));
    EXPECT_EQ(mensajes()[1].botones, modFunciones::kAceptarCancelar);
    EXPECT_TRUE(Cerrada(f));
}

TEST_F(SelProvincia, ElCierreDeLaVentanaYAltF4PidenConfirmacion) {
    const struct {
        const char* nombre;
        std::function<void(QWidget*)> salir;
    } salidas[] = {
        {"cierre del gestor de ventanas",
         [](QWidget* f) {
             QCloseEvent e;
             // The event is marked as coming from the window system, so the form treats it as a
             // user closing the window and not as a close from the program.
             QSpontaneKeyEvent::setSpontaneous(&e);
             // It goes to the QWindow, the way the platform delivers a close request, and not to
             // the widget.
             QApplication::instance()->notify(f->windowHandle(), &e);
         }},
        {"Alt+F4",
         [](QWidget* f) {
             f->activateWindow();
             // A failed ASSERT here leaves only the lambda, so the messages checked next would be
             // the ones to report it.
             ASSERT_TRUE(QTest::qWaitForWindowActive(f));
             // Alt+F4 produces a close only through the active window, hence the wait above.
             QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
         }},
    };
    raiz.Preparar(JuntaDeQuinceProvincias());
    raiz.Abrir();
    for (const auto& salida : salidas) {
        SCOPED_TRACE(salida.nombre);
        // Each way of exiting starts with no recorded messages and the same refuse-then-accept
        // answers.
        raiz.entorno.dialogo().mensajes.clear();
        raiz.entorno.dialogo().respuestas = {false, true};
        QPointer<frmSelProvincia> f = Mostrar();
        salida.salir(f);
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].titulo, Msg(233));
        EXPECT_EQ(mensajes()[0].linea1, Msg(234));
        EXPECT_FALSE(Cerrada(f));
        EXPECT_TRUE(f->isVisible());
        salida.salir(f);
        EXPECT_EQ(mensajes().size(), 2u);
        EXPECT_TRUE(Cerrada(f));
        // Neither refusing nor accepting the exit opens a results screen.
        EXPECT_TRUE(aperturas.empty());
    }
}

}  // namespace
