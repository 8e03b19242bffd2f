/*
 * Checks the program's look: the colours, banner and title chosen per region and election type,
 * the board header labels, the painted glow and shadow effects, background images, and the tab
 * bar's layout, colours and navigation. Most tests set App() fields directly, call one function,
 * then read back App() fields, label texts and palettes, or pixels of a widget's painted surface
 * taken through superficie::Imagen. The Pestanas fixture opens a database, with or without an
 * ELECTORES table, before building the bar, since that table decides whether the VotoCERA tab
 * shows. Expected pixels are worked out from the fade widths passed to the painting calls.
 */
#include "database/Fixtures.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/servicios/Colores.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/pantallas/modPrincipal.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Pantallas::Pantalla;

// --- Region look ---------------------------------------------------------------------------

TEST(AspectoComunidad, ColoresBannerYTituloPorRegion) {
    // One region case: region code, whether the database holds a JCONTR row, election type, the
    // three expected colours, and the expected banner and title.
    struct Caso {
        int comunidad;
        bool datos;
        int eleccion;
        int pestana, principal, lineas;
        const char* banner;
        const char* titulo;  // nullptr: unchanged
    };
    // Regions 0, 1 and 18 fall back to the same colours and Banner_6_05 as the Canarias councils
    // case. Region 5 with no JCONTR row gets that look too, even for election type 5. A null title
    // means sTituloAplicacion keeps the generic value set before the call.
    const Caso casos[] = {
        {5, true, 5, RGB(1, 129, 202), RGB(1, 129, 202), RGB(1, 129, 202), "Banner_5_05.JPG",
         "Elecciones Autonómicas Canarias 2011"},
        {5, true, 6, RGB(91, 44, 134), RGB(91, 44, 134), RGB(118, 91, 143), "Banner_6_05.JPG",
         "Elecciones Cabildos Canarios 2011"},
        {5, false, 5, RGB(91, 44, 134), RGB(91, 44, 134), RGB(118, 91, 143), "Banner_6_05.JPG",
         "Elecciones Cabildos Canarios 2011"},
        {9, true, 5, RGB(224, 24, 1), RGB(224, 24, 1), RGB(224, 24, 1), "Banner_5_09.JPG", nullptr},
        {14, true, 6, RGB(0, 0, 0), RGB(0, 0, 0), RGB(253, 171, 1), "Banner_6_14.JPG", "Elecciones 2011 Álava"},
        {2, false, 5, RGB(155, 170, 181), RGB(71, 71, 73), RGB(71, 71, 73), "Banner_5_02.JPG",
         "Elecciones a Cortes de Aragón"},
        {4, false, 5, RGB(136, 146, 173), RGB(33, 53, 119), RGB(132, 157, 192), "Banner_5_04.JPG",
         "Eleccions al Parlament de les Illes Balears"},
        {7, false, 5, RGB(1, 36, 126), RGB(103, 124, 177), RGB(103, 124, 177), "Banner_5_07.JPG",
         "Elecciones a Cortes de Castilla-La Mancha 2011"},
        {17, true, 5, RGB(118, 136, 172), RGB(118, 136, 172), RGB(132, 157, 192), "Banner_5_17.JPG",
         "Eleccions a Les Corts Valencianes 2011"},
        {1, true, 5, RGB(91, 44, 134), RGB(91, 44, 134), RGB(118, 91, 143), "Banner_6_05.JPG", nullptr},
        {0, false, 5, RGB(91, 44, 134), RGB(91, 44, 134), RGB(118, 91, 143), "Banner_6_05.JPG", nullptr},
        {18, false, 5, RGB(91, 44, 134), RGB(91, 44, 134), RGB(118, 91, 143), "Banner_6_05.JPG", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "comunidad " << c.comunidad << " datos " << c.datos << " eleccion "
                                        << c.eleccion);
        // A fresh data root per case, so one case's row or region cannot reach the next.
        RaizDatos raiz(true);
        if (c.datos) raiz.Preparar("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON) VALUES (5, 5, 35, 0);");
        auto bd = raiz.Abrir();
        bd->Comunidad = c.comunidad;
        App().nTipEleSel = c.eleccion;
        App().sTituloAplicacion = "Título genérico";
        // A second call must give the same colours, banner and title, so the function can run
        // again on an already styled state.
        for (int vez = 0; vez < 2; ++vez) {  // a second call gives the same look
            modPrincipal::AplicarAspectoComunidad();
            const EstadoAplicacion& a = App();
            EXPECT_EQ(a.nColorPestana, c.pestana);
            EXPECT_EQ(a.nColorPrincipal, c.principal);
            // In every case the secondary colour equals the main colour, and the button colours
            // never change.
            EXPECT_EQ(a.nColorSecundario, c.principal);
            EXPECT_EQ(a.nColorLineas, c.lineas);
            EXPECT_EQ(a.nColorTextoBoton, RGB(0, 0, 0));
            EXPECT_EQ(a.nColorBoton, RGB(224, 224, 224));
            EXPECT_EQ(a.sBannerComunidad, c.banner);
            EXPECT_EQ(a.sTituloAplicacion, QString::fromUtf8(c.titulo ? c.titulo : "Título genérico"));
        }
    }
}

// --- Board header --------------------------------------------------------------------------

QColor ColorTexto(QLabel* l) { return l->palette().color(QPalette::WindowText); }

// Case table: visible is whether lblNombreJunta stays shown; color is its expected text colour,
// where antes means ConfigurarCabecera left the palette as it was before the call.
TEST(Cabecera, NombreTipoYColoresPorRegion) {
    struct Caso {
        int comunidad;
        int eleccion;
        bool visible;
        QColor color;  // invalid: as it was before
    };
    const QColor principal(10, 20, 30), antes(1, 2, 3);
    // Only region 6 hides the junta name. Region 13 gets red; region 5 gets white for election 6
    // but keeps its colour for election 5; regions 1 and 9 take the main colour.
    const Caso casos[] = {
        {6, 5, false, antes},     {2, 5, true, Qt::black},  {7, 5, true, Qt::black},          {17, 5, true, Qt::black},
        {3, 5, true, Qt::white},  {10, 5, true, Qt::white}, {14, 5, true, Qt::white},         {15, 5, true, Qt::white},
        {18, 5, true, Qt::white}, {19, 5, true, Qt::white}, {13, 5, true, QColor(255, 0, 0)}, {5, 6, true, Qt::white},
        {5, 5, true, antes},      {1, 5, true, principal},  {9, 5, true, principal},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "comunidad " << c.comunidad << " eleccion " << c.eleccion);
        EntornoPrueba entorno;
        // Each case builds fresh state: an empty clsBaseDatos with region and province name, the
        // election type, the main colour, and message 265, which becomes the data-type label.
        App().oBaseDatos = std::make_shared<clsBaseDatos>();
        App().oBaseDatos->Comunidad = c.comunidad;
        App().oBaseDatos->NombreProvincia = "Sevilla";
        App().nTipEleSel = c.eleccion;
        App().nColorPrincipal = ColorBGR(principal);
        App().sTipoDato = "D";
        App().aMensajes[265] = "Datos Definitivos";

        // Screen holding just the two labels ConfigurarCabecera looks up by object name. The junta
        // label's text colour is set to antes first, so an untouched palette can be told apart.
        QWidget pantalla;
        auto* junta = new QLabel(&pantalla);
        junta->setObjectName("lblNombreJunta");
        auto* tipo = new QLabel(&pantalla);
        tipo->setObjectName("lblTipoDatos");
        QPalette p = junta->palette();
        p.setColor(QPalette::WindowText, antes);
        junta->setPalette(p);

        modFunciones::ConfigurarCabecera(&pantalla);
        EXPECT_EQ(junta->text(),
                  c.comunidad == 3 ? "Junta Electoral del Principado de Asturias" : "Junta Electoral de Sevilla");
        EXPECT_EQ(junta->isVisibleTo(&pantalla), c.visible);
        EXPECT_EQ(ColorTexto(junta), c.color);
        // The type label shows message 265 upper-cased for sTipoDato "D", in the main colour for
        // every case.
        EXPECT_EQ(tipo->text(), "DATOS DEFINITIVOS");
        EXPECT_EQ(ColorTexto(tipo), principal);
    }
}

// With no lblTipoDatos the junta label is still set, so a missing label skips only its own step.
// In this setup the text is the bare province name, not the "Junta Electoral de" form.
TEST(Cabecera, PantallaSinUnaEtiquetaSoloPierdeEsePaso) {
    EntornoPrueba entorno;
    App().oBaseDatos = std::make_shared<clsBaseDatos>();
    App().oBaseDatos->NombreProvincia = "Sevilla";
    App().bSoloConsulta = true;
    QWidget pantalla;
    auto* junta = new QLabel("texto anterior", &pantalla);
    junta->setObjectName("lblNombreJunta");
    modFunciones::ConfigurarCabecera(&pantalla);
    EXPECT_EQ(junta->text(), "Sevilla");
}

// --- Decoration ----------------------------------------------------------------------------

QColor Pixel(QWidget* w, int x, int y) { return superficie::Imagen(w).pixelColor(x, y); }

// -1 splits into (0, 255, 255), not all 255; the other values give back the components RGB packed.
TEST(Decoracion, SepararRGB) {
    int r, g, b;
    modEfectos::SepararRGB(-1, r, g, b);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(0, 255, 255));
    modEfectos::SepararRGB(RGB(1, 129, 202), r, g, b);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(1, 129, 202));
    modEfectos::SepararRGB(RGB(255, 255, 255), r, g, b);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(255, 255, 255));
}

// White 200x120 container with one child placed at sitio, so painting around the child lands on
// plain white and each pixel can be worked out.
struct Lienzo {
    QWidget contenedor;
    QWidget* control;
    Lienzo(const QRect& sitio) {
        contenedor.resize(200, 120);
        QPalette p = contenedor.palette();
        p.setColor(QPalette::Window, Qt::white);
        contenedor.setPalette(p);
        contenedor.setAutoFillBackground(true);
        control = new QWidget(&contenedor);
        control->setGeometry(sitio);
    }
};

TEST(Decoracion, BrilloDePestana) {
    Lienzo l(QRect(50, 30, 40, 20));  // L 50, T 30, W 40, H 20
    modEfectos::PintarDegradado(&l.contenedor, l.control, 10, RGB(255, 0, 0));
    QWidget* c = &l.contenedor;
    // Left band: weight 0 at the outer edge, 1 on the outline, 11 pixels across.
    EXPECT_EQ(Pixel(c, 40, 40), QColor(Qt::white));
    // At x 41 the weight is 0.1, so green and blue are 255 - 25.5, rounded to 230; at x 45 the
    // weight is 0.5, giving 128.
    EXPECT_EQ(Pixel(c, 41, 40), QColor(255, 230, 230));
    EXPECT_EQ(Pixel(c, 45, 40), QColor(255, 128, 128));
    EXPECT_EQ(Pixel(c, 50, 40), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(c, 39, 40), QColor(Qt::white));
    // Right band.
    EXPECT_EQ(Pixel(c, 90, 40), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(c, 100, 40), QColor(Qt::white));
    EXPECT_EQ(Pixel(c, 101, 40), QColor(Qt::white));
    // Top and bottom bands.
    EXPECT_EQ(Pixel(c, 70, 20), QColor(Qt::white));
    // The top edge is y 30, so y 25 lies halfway out to y 20; the bottom edge is y 50 (30 + 20),
    // so y 55 is halfway out.
    EXPECT_EQ(Pixel(c, 70, 25), QColor(255, 128, 128));
    EXPECT_EQ(Pixel(c, 70, 55), QColor(255, 128, 128));
    EXPECT_EQ(Pixel(c, 70, 60), QColor(Qt::white));
    // A corner fades along the radius.
    EXPECT_EQ(Pixel(c, 45, 25), QColor(255, 180, 180));  // d = 7.07, weight 0.29
}

// With shadow 135 and outer colour 255, the fade below and to the right runs over eight pixels: 4
// out gives 135 + 120 × 4/8 = 195, and 8 out is pure outer colour. Along the lower edge the fade
// starts from the outer colour at x 20 and reaches 195 by x 24. The top corner at (120, 20) stays
// white.
TEST(Decoracion, SombraTerminaEnElColorExterior) {
    Lienzo l(QRect(20, 20, 100, 50));  // x2 120, y2 70
    modFunciones::DibujarMarco(&l.contenedor, l.control, 135, 135, 135, 255, 255, 255);
    QWidget* c = &l.contenedor;
    EXPECT_EQ(Pixel(c, 60, 70), QColor(135, 135, 135));
    EXPECT_EQ(Pixel(c, 60, 74), QColor(195, 195, 195));
    EXPECT_EQ(Pixel(c, 60, 78), QColor(Qt::white));  // the last row is the outer colour
    EXPECT_EQ(Pixel(c, 20, 70), QColor(Qt::white));  // the fade to the left ends in it too
    EXPECT_EQ(Pixel(c, 24, 70), QColor(195, 195, 195));
    EXPECT_EQ(Pixel(c, 120, 40), QColor(135, 135, 135));
    EXPECT_EQ(Pixel(c, 128, 40), QColor(Qt::white));
    EXPECT_EQ(Pixel(c, 120, 20), QColor(Qt::white));
    EXPECT_EQ(Pixel(c, 60, 60), QColor(Qt::white));  // nothing under the control's own area
}

// CargarFondo with a missing file leaves no background; a file found whatever its name case loads
// at the screen's 1024x768 size. PintarFondoImagen with nullptr makes a child show the background
// under it: the box at (30, 40) shows banner pixel (30, 40) at its own (0, 0), and (129, 59) at
// (99, 19).
TEST(Decoracion, FondoDeBannerYCajasTransparentes) {
    QWidget pantalla;
    pantalla.resize(1024, 768);
    const QString img = CarpetaAplicacionConstruida() + "Img/";
    modFunciones::CargarFondo(&pantalla, img + "NoExiste.JPG");
    EXPECT_TRUE(superficie::Fondo(&pantalla).isNull());

    // The build ships the banners; the name is found whatever its case.
    modFunciones::CargarFondo(&pantalla, img + "banner_6_05.jpg");
    const QImage banner = superficie::Fondo(&pantalla);
    ASSERT_FALSE(banner.isNull());
    EXPECT_EQ(banner.size(), QSize(1024, 768));

    auto* caja = new QWidget(&pantalla);
    caja->setGeometry(30, 40, 100, 20);
    modFunciones::PintarFondoImagen(caja, nullptr);
    EXPECT_EQ(Pixel(caja, 0, 0), banner.pixelColor(30, 40));
    EXPECT_EQ(Pixel(caja, 99, 19), banner.pixelColor(129, 59));

    // A missing banner leaves the picture as it was.
    modFunciones::CargarFondo(&pantalla, img + "NoExiste.JPG");
    EXPECT_EQ(superficie::Fondo(&pantalla), banner);
}

// Icons are looked up under IMG/ and the dialog corners under Img/ of the same application folder;
// Urna16.png and Salir.png come from the Qt resource system.
TEST(Decoracion, ImagenesDelProgramaYDelDialogo) {
    const QString app = CarpetaAplicacionConstruida();
    for (const char* icono :
         {"icoNotifyError.png", "icoNotifyQuestion.png", "icoNotifyWarning.png", "icoNotifySuccess.png"})
        EXPECT_FALSE(QImage(app + "IMG/" + icono).isNull()) << icono;
    for (const char* esquina : {"MsgTopLeft.jpg", "MsgTopRight.jpg", "MsgBottomLeft.jpg", "MsgBottomRight.jpg"})
        EXPECT_FALSE(QImage(app + "Img/" + esquina).isNull()) << esquina;
    EXPECT_EQ(QImage(":/img/Urna16.png").size(), QSize(280, 52));
    EXPECT_FALSE(QImage(":/img/Salir.png").isNull());
}

// --- Tab bar -------------------------------------------------------------------------------

class Pestanas : public ::testing::Test {
protected:
    // consulta sets consultation mode; conCERA adds an ELECTORES table before opening, which makes
    // the VotoCERA tab appear. The tab colour is pure blue so glow pixels are easy to work out,
    // and message 253 is the caption used for the screen's own tab in consultation mode. The bar
    // is built for EscAutonomicas, so that tab is its own.
    void Preparar(bool consulta, bool conCERA) {
        if (conCERA) raiz.Preparar("CREATE TABLE ELECTORES (CODPRO INTEGER);");
        raiz.Abrir();
        App().bSoloConsulta = consulta;
        App().nColorPestana = RGB(0, 0, 255);
        App().aMensajes[253] = "Resultados";
        pantalla.resize(1024, 768);
        QPalette p = pantalla.palette();
        p.setColor(QPalette::Window, Qt::white);
        pantalla.setPalette(p);
        barra = new BarraPestanas(Pantalla::EscAutonomicas, &pantalla);
        barra->move(100, 60);
        barra->Configurar();
    }
    // X position of a tab within the bar.
    int X(Pantalla p) { return barra->Pestana(p)->x(); }
    RaizDatos raiz{true};
    QWidget pantalla;
    BarraPestanas* barra = nullptr;
};

// Tabs are 103 wide and step 113, leaving 10 pixels between them. With no ELECTORES table the row
// starts at 107 instead of 4, and the hidden, disabled VotoCERA tab keeps the last slot at 672.
TEST_F(Pestanas, SinVotoCERASuPestanaSeOcultaYLasDemasSeCorren) {
    Preparar(false, false);
    EXPECT_FALSE(barra->Pestana(Pantalla::VotoCERA)->isVisibleTo(&pantalla));
    EXPECT_FALSE(barra->Pestana(Pantalla::VotoCERA)->isEnabled());
    EXPECT_FALSE(barra->Titulo(Pantalla::VotoCERA)->isEnabled());
    EXPECT_EQ(X(Pantalla::EscAutonomicas), 107);
    EXPECT_EQ(X(Pantalla::Informes), 220);
    EXPECT_EQ(X(Pantalla::ConAutonomicas), 333);
    EXPECT_EQ(X(Pantalla::Actas), 446);
    EXPECT_EQ(X(Pantalla::Administracion), 559);
    EXPECT_EQ(X(Pantalla::VotoCERA), 672);
    EXPECT_EQ(barra->Pestana(Pantalla::Informes)->size(), QSize(103, 24));
}

// With every tab shown the row starts at 4, so Administracion sits at 4 + 4 × 113 = 456, and
// VotoCERA one step later at 569.
TEST_F(Pestanas, ConVotoCERATodasEnFila) {
    Preparar(false, true);
    EXPECT_TRUE(barra->Pestana(Pantalla::VotoCERA)->isVisibleTo(&pantalla));
    EXPECT_TRUE(barra->Pestana(Pantalla::VotoCERA)->isEnabled());
    EXPECT_EQ(X(Pantalla::EscAutonomicas), 4);
    EXPECT_EQ(X(Pantalla::Administracion), 456);
    EXPECT_EQ(X(Pantalla::VotoCERA), 569);
    // Captions in the tab colour; the screen's own tab filled with it, its caption white.
    EXPECT_EQ(ColorTexto(barra->Titulo(Pantalla::Informes)), QColor(0, 0, 255));
    EXPECT_EQ(ColorTexto(barra->Titulo(Pantalla::EscAutonomicas)), QColor(Qt::white));
    EXPECT_EQ(Pixel(barra->Pestana(Pantalla::EscAutonomicas), 50, 12), QColor(0, 0, 255));
    // The glow above a tab, on the bar: half way up the band, half the tab colour.
    const int arriba = BarraPestanas::kArribaPestanas;
    // Five pixels above kArribaPestanas, blue and white blend half and half to (128, 128, 255);
    // ten above, the glow is gone.
    EXPECT_EQ(Pixel(barra, X(Pantalla::Actas) + 50, arriba - 5), QColor(128, 128, 255));
    EXPECT_EQ(Pixel(barra, X(Pantalla::Actas) + 50, arriba - 10), QColor(Qt::white));
}

// Consultation hides Actas and Administracion, so VotoCERA moves up to right after ConAutonomicas,
// and the own tab's caption becomes message 253.
TEST_F(Pestanas, EnConsultaSeOcultanActasYAdministracion) {
    Preparar(true, true);
    EXPECT_FALSE(barra->Pestana(Pantalla::Actas)->isVisibleTo(&pantalla));
    EXPECT_FALSE(barra->Pestana(Pantalla::Administracion)->isVisibleTo(&pantalla));
    EXPECT_TRUE(barra->Pestana(Pantalla::VotoCERA)->isVisibleTo(&pantalla));
    EXPECT_EQ(X(Pantalla::VotoCERA), X(Pantalla::ConAutonomicas) + 113);
    EXPECT_EQ(barra->Titulo(Pantalla::EscAutonomicas)->text(), "Resultados");
    // Neither glow nor tab colour for the hidden tabs.
    const int arriba = BarraPestanas::kArribaPestanas;
    EXPECT_EQ(Pixel(barra, X(Pantalla::Administracion) + 50, arriba - 5), QColor(Qt::white));
    EXPECT_NE(ColorTexto(barra->Titulo(Pantalla::Actas)), QColor(0, 0, 255));
    EXPECT_EQ(Pixel(barra, X(Pantalla::Informes) + 50, arriba - 5), QColor(128, 128, 255));
}

// Clicking another tab's caption emits pestanaPulsada with that screen; clicking the screen's own
// tab emits nothing, so exactly one signal is recorded.
TEST_F(Pestanas, UnClicLlevaALaOtraPantalla) {
    Preparar(false, true);
    pantalla.show();
    QSignalSpy pulsada(barra, &BarraPestanas::pestanaPulsada);
    QTest::mouseClick(barra->Titulo(Pantalla::Informes), Qt::LeftButton);
    QTest::mouseClick(barra->Pestana(Pantalla::EscAutonomicas), Qt::LeftButton);  // its own tab
    ASSERT_EQ(pulsada.count(), 1);
    EXPECT_EQ(pulsada.at(0).at(0).value<Pantalla>(), Pantalla::Informes);

    // IrAPantalla builds the target from the registry, shows it and leaves the current screen
    // hidden. The registry is cleared before and after, so only this factory is used and none
    // reaches later tests.
    Pantallas::Limpiar();
    QWidget* informes = nullptr;
    Pantallas::Registrar(Pantalla::Informes, [&] { return informes = new QWidget; });
    auto* actual = new QWidget;
    actual->setAttribute(Qt::WA_DeleteOnClose);
    actual->show();
    BarraPestanas::IrAPantalla(actual, Pantalla::Informes);
    ASSERT_NE(informes, nullptr);
    EXPECT_TRUE(informes->isVisible());
    EXPECT_FALSE(actual->isVisible());
    informes->close();
    Pantallas::Limpiar();
}

}  // namespace
