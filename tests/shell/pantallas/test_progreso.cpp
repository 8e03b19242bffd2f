/*
 * Tests the progress and load windows reached through VentanaProgreso and VentanaCarga. The
 * fixture fills the shared application state the windows read (province, data kind, messages,
 * image folder, banner, colours, title) and installs the windows. Each test then drives the
 * IProgreso interface and finds the real window among the top-level widgets by its object name, to
 * check its labels, bars, animation frames and drawn pixels. TearDown resets the application's two
 * window holders, so no window stays open into the next test. The last test skips installation and
 * expects the interface to create nothing.
 */
#include "database/clsBaseDatos.h"
#include "graphics/XP_ProgressBar.h"
#include "shell/servicios/Colores.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Progreso.h"
#include "shell/pantallas/frmProgreso.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using modFunciones::VentanaCarga;
using modFunciones::VentanaProgreso;

class Progreso : public ::testing::Test {
protected:
    // Message 401 becomes the progress window's heading. With sTipoDato "P", message 264 shows in
    // capitals as the data-kind label, as the first test checks.
    void SetUp() override {
        EstadoAplicacion& a = App();
        a.oBaseDatos = std::make_shared<clsBaseDatos>();
        a.oBaseDatos->Comunidad = 1;
        a.oBaseDatos->NombreProvincia = "Sevilla";
        a.sTipoDato = "P";
        a.aMensajes[264] = "Datos Provisionales";
        a.aMensajes[401] = "Proceso de actualización";
        a.sRutaImagenes = CarpetaAplicacionConstruida() + "Img/";
        a.sBannerComunidad = "Banner_6_05.JPG";
        // Both colours are set to the same value, so the bar colour checks against RGB(91, 44,
        // 134) hold whichever of the two a window uses.
        a.nColorPrincipal = a.nColorSecundario = RGB(91, 44, 134);
        a.sTituloAplicacion = "Escrutinio de prueba";
        // Without this call the interface opens no window at all, as ProgresoSinVentanas shows.
        modFunciones::InstalarVentanasProgreso();
    }
    void TearDown() override {
        App().frmProgreso.reset();
        App().frmCarga.reset();
    }
    // Returns the first top-level widget with that object name, cast to V. It is null when no such
    // window is open or when the widget is not a V, since qobject_cast yields null on a mismatch.
    template <class V>
    V* Abierta(const char* nombre) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == nombre) return qobject_cast<V*>(w);
        return nullptr;
    }
    EntornoPrueba entorno;
};

TEST_F(Progreso, AbrirMuestraLineasVaciasBarraACeroYElPrimerFotograma) {
    IProgreso& v = VentanaProgreso();
    EXPECT_FALSE(v.Abierta());
    v.Abrir();
    auto* f = Abierta<frmProgreso>("frmProgreso");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->size(), QSize(1022, 766));
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f->lblProgreso->text(), "Proceso de actualización");
    EXPECT_EQ(f->lblProcesoElect->text(), "");
    EXPECT_EQ(f->lblProcesoCurso->text(), "");
    EXPECT_EQ(f->lblNombreMunic->text(), "");
    EXPECT_EQ(f->lblProgr1->Value(), 0);
    EXPECT_EQ(f->lblProgr1->Color(), RGB(91, 44, 134));
    EXPECT_EQ(f->lblNombreJunta->text(), "Junta Electoral de Sevilla");
    EXPECT_EQ(f->lblTipoDatos->text(), "DATOS PROVISIONALES");
    EXPECT_FALSE(superficie::Fondo(f).isNull());  // the banner
    EXPECT_EQ(f->FotogramaVisible(), 0);
    EXPECT_EQ(f->tmrAnimacion->interval(), 120);
    EXPECT_TRUE(f->tmrAnimacion->isActive());
    EXPECT_EQ(f->imgAnimacion->pixmap().toImage(), f->imgUrna[0].toImage());
    EXPECT_FALSE(f->imgUrna[0].isNull());
    // The progress panel has its shadow on the white panel, the data-kind box the banner under it.
    const QImage fondo = superficie::Imagen(f->pctFondo);
    const QRect panel = f->pctProgreso->geometry();
    EXPECT_EQ(fondo.pixelColor(panel.center().x(), panel.bottom() + 1), QColor(187, 187, 187));
    EXPECT_EQ(superficie::Imagen(f->pctTipoDatos).pixelColor(20, 5),
              superficie::Fondo(f).pixelColor(f->pctTipoDatos->x() + 20, f->pctTipoDatos->y() + 5));

    // Each setter writes one label, and Barra(1, n) sets the first bar. The checks below read them
    // back from the window.
    v.Proceso("Elecciones Autonómicas 2011");
    v.Paso("Sevilla - Sumando");
    v.Elemento("Écija");
    v.Barra(1, 40);
    EXPECT_EQ(f->lblProcesoElect->text(), "Elecciones Autonómicas 2011");
    EXPECT_EQ(f->lblProcesoCurso->text(), "Sevilla - Sumando");
    EXPECT_EQ(f->lblNombreMunic->text(), "Écija");
    EXPECT_EQ(f->lblProgr1->Value(), 40);
    v.Cerrar();
    EXPECT_FALSE(v.Abierta());
    EXPECT_EQ(Abierta<frmProgreso>("frmProgreso"), nullptr);
}

TEST_F(Progreso, LaAnimacionDaLaVueltaEn17Pasos) {
    VentanaProgreso().Abrir();
    auto* f = Abierta<frmProgreso>("frmProgreso");
    ASSERT_NE(f, nullptr);
    // Each timer tick shows the next frame. After 1 + 16 = 17 ticks the frame is back to 0, so the
    // animation has 17 frames and wraps around.
    f->tmrAnimacion_Timer();
    EXPECT_EQ(f->FotogramaVisible(), 1);
    for (int i = 0; i < 16; ++i) f->tmrAnimacion_Timer();
    EXPECT_EQ(f->FotogramaVisible(), 0);
    EXPECT_EQ(f->imgAnimacion->pixmap().toImage(), f->imgUrna[0].toImage());
    VentanaProgreso().Cerrar();
}

TEST_F(Progreso, CerrarYReabrirEmpiezaDeNuevo) {
    IProgreso& v = VentanaProgreso();
    // Paso is called before any Abrir, yet the window must exist and be visible afterwards.
    v.Paso("algo");  // writing to a closed window opens it
    auto* f = Abierta<frmProgreso>("frmProgreso");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    v.Barra(1, 70);
    for (int i = 0; i < 5; ++i) f->tmrAnimacion_Timer();
    v.Cerrar();
    // The bar was left at 70 and the animation five frames on. Reopening must clear the step
    // label, set the bar to 0 and show frame 0 again.
    v.Abrir();
    f = Abierta<frmProgreso>("frmProgreso");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblProcesoCurso->text(), "");
    EXPECT_EQ(f->lblProgr1->Value(), 0);
    EXPECT_EQ(f->FotogramaVisible(), 0);
    v.Cerrar();
}

TEST_F(Progreso, SinBannerLaVentanaSeAbreIgual) {
    // A banner file that cannot be found must not stop either window from opening. The progress
    // window is then left with no background image.
    App().sBannerComunidad = "NoExiste.JPG";
    VentanaProgreso().Abrir();
    VentanaCarga().Abrir();
    auto* p = Abierta<frmProgreso>("frmProgreso");
    auto* c = Abierta<frmCarga>("frmCarga");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(superficie::Fondo(p).isNull());
    VentanaProgreso().Cerrar();
    VentanaCarga().Cerrar();
}

TEST_F(Progreso, CargaConDosBarrasYSusPorcentajes) {
    IProgreso& v = VentanaCarga();
    v.Abrir();
    auto* c = Abierta<frmCarga>("frmCarga");
    ASSERT_NE(c, nullptr);
    // Without Qt::Tool the window takes a task bar entry, titled with sTituloAplicacion.
    EXPECT_FALSE(c->windowFlags().testFlag(Qt::Tool));  // in the task bar, with the application title
    EXPECT_EQ(c->windowTitle(), "Escrutinio de prueba");
    EXPECT_EQ(c->lblProgreso->text(), "Proceso de carga de datos desde ficheros");
    EXPECT_EQ(c->lblProgr1->Value(), 0);
    EXPECT_EQ(c->lblProgr2->Value(), 0);
    EXPECT_EQ(c->lblPorcent1->text(), "");
    EXPECT_EQ(c->lblPorcent2->text(), "");
    EXPECT_EQ(c->lblProgr2->Color(), RGB(91, 44, 134));
    EXPECT_EQ(c->FotogramaVisible(), 0);

    v.Titulo("Importando datos de Voto CERA");
    v.Paso("Mesas (JMESCO)");
    // FijarAvance takes the bar, the count done and the total. For 3 of 11, 27.27 % gives bar 2
    // the value 27 and the label "27 %". For 2 of 3, 66.67 % rounds the bar to 67, while the label
    // keeps the whole part, 66.
    modFunciones::FijarAvance(v, 2, 3, 11);
    modFunciones::FijarAvance(v, 1, 2, 3);
    EXPECT_EQ(c->lblProgreso->text(), "Importando datos de Voto CERA");
    EXPECT_EQ(c->lblProcesoCurso->text(), "Mesas (JMESCO)");
    EXPECT_EQ(c->lblProgr2->Value(), 27);
    EXPECT_EQ(c->lblPorcent2->text(), "27 %");
    EXPECT_EQ(c->lblProgr1->Value(), 67);  // rounded bar, whole-part label
    EXPECT_EQ(c->lblPorcent1->text(), "66 %");
    // When the count equals the total, the bar shows 100 and the label "100 %".
    modFunciones::FijarAvance(v, 1, 5, 5);
    EXPECT_EQ(c->lblProgr1->Value(), 100);
    EXPECT_EQ(c->lblPorcent1->text(), "100 %");
    v.Cerrar();
}

// Colour value of one pixel of the bar as it shows.
int PixelBarra(XP_ProgressBar* b, int x, int y) { return ColorBGR(b->grab().toImage().pixelColor(x, y)); }

TEST_F(Progreso, LasVentanasDibujanSusBarras) {
    const int region = RGB(91, 44, 134), blanco = 0xFFFFFF, marco = 0x686868;
    IProgreso& p = VentanaProgreso();
    p.Abrir();
    auto* f = Abierta<frmProgreso>("frmProgreso");
    ASSERT_NE(f, nullptr);
    XP_ProgressBar* b = f->lblProgr1;
    // As designed: segmented, horizontal, no text, Min 0 and Max 100, the form's font.
    EXPECT_EQ(b->size(), QSize(387, 23));
    EXPECT_EQ(b->Scrolling(), 0);
    EXPECT_EQ(b->Orientation(), 0);
    EXPECT_FALSE(b->ShowText());
    EXPECT_EQ(b->Min(), 0);
    EXPECT_EQ(b->Max(), 100);
    EXPECT_EQ(b->Font().family(), "MS Sans Serif");
    EXPECT_EQ(b->Font().pointSizeF(), 8.25);
    // 40 %: the bar ends at nearest(40 / 98 x 384 + 3) = 160, cut back to 155 by its blocks.
    p.Barra(1, 40);
    // Column 0 is the frame and column 4 is inside the fill. Columns 154 to 157 lie past the last
    // whole block and stay white.
    EXPECT_EQ(PixelBarra(b, 4, 11), region);
    EXPECT_EQ(PixelBarra(b, 153, 11), region);
    EXPECT_EQ(PixelBarra(b, 154, 11), blanco);
    EXPECT_EQ(PixelBarra(b, 157, 11), blanco);
    EXPECT_EQ(PixelBarra(b, 0, 11), marco);
    p.Cerrar();

    IProgreso& c = VentanaCarga();
    c.Abrir();
    auto* g = Abierta<frmCarga>("frmCarga");
    ASSERT_NE(g, nullptr);
    // At 100 % the fill of the 356-wide bar reaches column 353, and column 355 is already the
    // right-hand frame.
    EXPECT_EQ(g->lblProgr2->size(), QSize(356, 23));
    // A whole bar, and the other still at its first block.
    c.Barra(2, 100);
    EXPECT_EQ(PixelBarra(g->lblProgr2, 4, 11), region);
    EXPECT_EQ(PixelBarra(g->lblProgr2, 353, 11), region);
    EXPECT_EQ(PixelBarra(g->lblProgr2, 355, 11), marco);
    // The first bar, never set, is still filled up to column 9 and white at column 12.
    EXPECT_EQ(PixelBarra(g->lblProgr1, 9, 11), region);
    EXPECT_EQ(PixelBarra(g->lblProgr1, 12, 11), blanco);
    c.Cerrar();
}

// This runs outside the fixture, so the windows are never installed. Abrir and FijarAvance must
// leave the number of top-level widgets unchanged.
TEST(ProgresoSinVentanas, SinInstalarNoHaceNada) {
    EntornoPrueba entorno;
    const auto antes = QApplication::topLevelWidgets().size();
    IProgreso& v = VentanaCarga();
    v.Abrir();
    modFunciones::FijarAvance(v, 1, 1, 2);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), antes);
    v.Cerrar();
}

}  // namespace
