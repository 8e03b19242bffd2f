// Picture button: pictures per state over the container's background, the caption, the
// rollover, the click and the disabled state.
#include "PngPrueba.h"

#include "graphics/CAEButton.h"
#include "shell/servicios/Colores.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A form with a background picture.
class Formulario : public QWidget, public graficos::IContenedorConImagen {
public:
    // Its window colour is what a button copies when the picture is empty.
    Formulario() {
        resize(400, 300);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(200, 220, 240));
        setPalette(p);
    }
    // An empty image stands for a container with no background picture.
    QImage picture;
    QImage Picture() const override { return picture; }
};

// Each pixel encodes its own position, red x % 256, green y % 256 and blue 77, so a copied
// background pixel shows where it came from: (42, 46) holds (42, 46, 77).
QImage Degradado(int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) img.setPixelColor(x, y, QColor(x % 256, y % 256, 77));
    return img;
}

int32_t Pixel(const QImage& img, int x, int y) { return ColorBGR(img.pixelColor(x, y)); }

void Raton(QWidget* w, QEvent::Type tipo, QPoint local, Qt::MouseButton boton = Qt::NoButton,
           Qt::MouseButtons botones = Qt::NoButton) {
    // Delivered synchronously, the local point standing also as the scene position.
    QMouseEvent e(tipo, local, local, w->mapToGlobal(local), boton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The release carries no held buttons, and its position decides whether the button counts a click.
void Clic(QWidget* w, QPoint pulsar, QPoint soltar) {
    Raton(w, QEvent::MouseButtonPress, pulsar, Qt::LeftButton, Qt::LeftButton);
    Raton(w, QEvent::MouseButtonRelease, soltar, Qt::LeftButton);
}

class Boton : public ::testing::Test {
protected:
    // Boxes are recorded globally, so each test registers the sink again and starts from an empty
    // list. The button sits at (30, 40), 60 x 50, the offset that Fondo adds.
    void SetUp() override {
        RegistrarCajas();
        CajasMostradas().clear();
        // Normal: 20 x 10, red on the left half, transparent on the right, half-transparent green at column 12.
        QImage normal(20, 10, QImage::Format_ARGB32);
        normal.fill(Qt::transparent);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) normal.setPixelColor(x, y, Qt::red);
            normal.setPixelColor(12, y, QColor(0, 255, 0, 128));
        }
        // Rollover picture: 16 x 16 opaque green; disabled picture: 24 x 12 blue with a
        // transparent first column.
        QImage encima(16, 16, QImage::Format_ARGB32);
        encima.fill(Qt::green);
        QImage apagado(24, 12, QImage::Format_ARGB32);
        apagado.fill(Qt::blue);
        for (int y = 0; y < 12; ++y) apagado.setPixelColor(0, y, Qt::transparent);
        ASSERT_TRUE(normal.save(Ruta("normal.png")));
        ASSERT_TRUE(encima.save(Ruta("encima.png")));
        ASSERT_TRUE(apagado.save(Ruta("apagado.png")));

        form.picture = Degradado(400, 300);
        // Owned by the form through its Qt parent, so no delete is needed.
        boton = new CAEButton(&form);
        boton->setGeometry(30, 40, 60, 50);
        // The application title becomes the title part of each recorded box, as in
        // "Escrutinio|Error 76 - Path not found".
        App().sTituloAplicacion = "Escrutinio";
    }
    QString Ruta(const QString& nombre) const { return dir.path() + "/" + nombre; }
    // The container's picture under the button at (x, y) of the button.
    int32_t Fondo(int x, int y) const { return Pixel(form.picture, 30 + x, 40 + y); }
    QImage Superficie() const { return boton->pctBackground().Image(); }

    EntornoPrueba entorno;
    QTemporaryDir dir;
    Formulario form;
    CAEButton* boton = nullptr;
};

// Entering the state draws: the surface takes the picture's size at (0, 0), the transparent column
// shows the copied background, and the widget stays white past the picture.
TEST_F(Boton, ElDibujoDeshabilitadoSobreElFondoCopiado) {
    const QImage antes = Superficie();
    boton->SetImagenDisabled(Ruta("apagado.png"));
    EXPECT_EQ(Superficie(), antes);  // writing a path draws nothing

    boton->SetEstadoBoton(CAEButton::kDeshabilitado);
    EXPECT_EQ(Superficie().size(), QSize(24, 12));  // the surface takes the picture's size
    EXPECT_EQ(boton->PosicionSuperficie(), QPoint(0, 0));
    EXPECT_EQ(Pixel(Superficie(), 5, 5), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(Superficie(), 0, 5), Fondo(0, 5));  // transparent: the copied background
    const QImage vista = boton->grab().toImage();
    EXPECT_EQ(Pixel(vista, 5, 5), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(vista, 0, 7), Fondo(0, 7));
    EXPECT_EQ(Pixel(vista, 40, 30), 0xFFFFFF);  // past the picture, the button's own white
    EXPECT_TRUE(CajasMostradas().empty());
}

// Alpha 128 halves the green over the background; at (12, 6) the gradient holds (42, 46, 77), so
// about (21, 150, 38) is expected, within 2 for rounding.
TEST_F(Boton, MezclaLaTransparenciaParcialConElFondo) {
    boton->SetImagenEnabled(Ruta("normal.png"));
    boton->SetEstadoBoton(CAEButton::kNormal);
    const QImage s = Superficie();
    EXPECT_EQ(Pixel(s, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(s, 15, 3), Fondo(15, 3));
    // Half of the green over the background.
    const QColor mezcla = s.pixelColor(12, 6), fondo = form.picture.pixelColor(30 + 12, 40 + 6);
    EXPECT_NEAR(mezcla.red(), fondo.red() / 2, 2);
    EXPECT_NEAR(mezcla.green(), (255 + fondo.green()) / 2, 2);
    EXPECT_NEAR(mezcla.blue(), fondo.blue() / 2, 2);
}

TEST_F(Boton, UnaRutaEscritaDespuesNoSeVeHastaElSiguienteDibujo) {
    boton->SetEstadoBoton(CAEButton::kDeshabilitado);
    const QImage sinImagen = Superficie();
    boton->SetImagenDisabled(Ruta("apagado.png"));
    EXPECT_EQ(Superficie(), sinImagen);
    // An empty caption serves here only as something that redraws.
    boton->SetCaption("");  // any redraw shows it
    EXPECT_EQ(Pixel(Superficie(), 5, 5), RGB(0, 0, 255));
}

TEST_F(Boton, SinRutaSoloElFondoDelContenedor) {
    // First a picture, then the disabled state with no path: nothing of the picture is left.
    boton->SetImagenEnabled(Ruta("normal.png"));
    boton->SetEstadoBoton(CAEButton::kNormal);
    boton->SetEstadoBoton(CAEButton::kDeshabilitado);
    const QImage s = Superficie();
    // The surface keeps the button's size, and samples every 7 pixels match the container picture
    // under them.
    ASSERT_EQ(s.size(), QSize(60, 50));
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 60; x += 7) ASSERT_EQ(Pixel(s, x, y), Fondo(x, y)) << x << ", " << y;

    // A container without a picture lends only its background colour.
    form.picture = QImage();
    boton->SetEstadoBoton(CAEButton::kDeshabilitado);
    EXPECT_EQ(Pixel(Superficie(), 3, 3), RGB(200, 220, 240));
    EXPECT_EQ(Pixel(Superficie(), 59, 49), RGB(200, 220, 240));

    // Inside a box of the form, the box is the container.
    QWidget caja(&form);
    caja.setGeometry(100, 100, 200, 150);
    QPalette p = caja.palette();
    p.setColor(QPalette::Window, QColor(10, 20, 30));
    caja.setPalette(p);
    CAEButton interior(&caja);
    interior.SetEstadoBoton(CAEButton::kDeshabilitado);
    // The button's direct parent, not the form, lends the colour.
    EXPECT_EQ(interior.Contenedor(), &caja);
    EXPECT_EQ(Pixel(interior.pctBackground().Image(), 3, 3), RGB(10, 20, 30));
    EXPECT_TRUE(CajasMostradas().empty());
}

// A state other than the named ones draws no picture, leaves the surface at button size showing
// only background, and keeps the starting text colour; only entering kNormal turns the text white.
TEST_F(Boton, ElEstado3NoDibujaYConservaElColorDelTexto) {
    boton->SetImagenEnabled(Ruta("normal.png"));
    boton->SetImagenRollover(Ruta("encima.png"));
    boton->SetImagenDisabled(Ruta("apagado.png"));
    EXPECT_EQ(boton->ColorTexto(), static_cast<int32_t>(0x80000008u));
    boton->SetEstadoBoton(3);
    EXPECT_EQ(boton->ColorTexto(), static_cast<int32_t>(0x80000008u));
    EXPECT_EQ(Superficie().size(), QSize(60, 50));
    EXPECT_EQ(Pixel(Superficie(), 5, 5), Fondo(5, 5));
    // The mouse changes nothing in a state other than 0 and 1.
    form.show();
    Raton(boton, QEvent::MouseMove, {10, 10});
    EXPECT_EQ(boton->EstadoBoton(), 3);
    boton->SetEstadoBoton(CAEButton::kNormal);
    EXPECT_EQ(boton->ColorTexto(), 0xFFFFFF);
}

// While disabled, moves, clicks and the pointer leaving change no state, grab no mouse, emit no
// Click and redraw nothing.
TEST_F(Boton, DeshabilitadoIgnoraElRaton) {
    form.show();
    int clics = 0;
    QObject::connect(boton, &CAEButton::Click, [&] { ++clics; });
    boton->SetImagenEnabled(Ruta("normal.png"));
    boton->SetImagenRollover(Ruta("encima.png"));
    boton->SetImagenDisabled(Ruta("apagado.png"));
    boton->SetEstadoBoton(CAEButton::kDeshabilitado);
    const QImage apagado = Superficie();

    Raton(boton, QEvent::MouseMove, {10, 10});
    EXPECT_EQ(boton->EstadoBoton(), CAEButton::kDeshabilitado);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    Clic(boton, {10, 10}, {10, 10});
    QEvent salir(QEvent::Leave);
    QApplication::sendEvent(boton, &salir);
    EXPECT_EQ(clics, 0);
    EXPECT_EQ(boton->EstadoBoton(), CAEButton::kDeshabilitado);
    EXPECT_EQ(Superficie(), apagado);
}

// Moving inside switches to the rollover picture at its own 16 x 16 size; (70, 10) lies past the
// 60-pixel width, so it counts as outside.
TEST_F(Boton, RolloverYClicEnElEstadoNormal) {
    form.show();
    int clics = 0;
    QObject::connect(boton, &CAEButton::Click, [&] { ++clics; });
    boton->SetImagenEnabled(Ruta("normal.png"));
    boton->SetImagenRollover(Ruta("encima.png"));
    boton->SetEstadoBoton(CAEButton::kNormal);
    EXPECT_EQ(Pixel(Superficie(), 3, 3), RGB(255, 0, 0));

    Raton(boton, QEvent::MouseMove, {10, 10});
    EXPECT_EQ(boton->EstadoBoton(), CAEButton::kRollover);
    EXPECT_EQ(Superficie().size(), QSize(16, 16));
    EXPECT_EQ(Pixel(Superficie(), 3, 3), RGB(0, 255, 0));
    EXPECT_EQ(boton->ColorTexto(), 0xFFFFFF);

    // A move that finds the pointer outside, and the pointer leaving, give back the normal picture.
    Raton(boton, QEvent::MouseMove, {70, 10});
    EXPECT_EQ(boton->EstadoBoton(), CAEButton::kNormal);
    EXPECT_EQ(Pixel(Superficie(), 3, 3), RGB(255, 0, 0));
    Raton(boton, QEvent::MouseMove, {10, 10});
    QEvent salir(QEvent::Leave);
    QApplication::sendEvent(boton, &salir);
    EXPECT_EQ(boton->EstadoBoton(), CAEButton::kNormal);

    // A click needs press and release both inside the button, whether it shows normal or rollover;
    // releasing at x 80 cancels it.
    Clic(boton, {10, 10}, {12, 12});
    EXPECT_EQ(clics, 1);
    Clic(boton, {10, 10}, {80, 12});  // released off the button
    EXPECT_EQ(clics, 1);
    Raton(boton, QEvent::MouseMove, {10, 10});
    Clic(boton, {10, 10}, {10, 10});  // under the mouse too
    EXPECT_EQ(clics, 2);
}

// Expected left edges are worked in twips, 15 per pixel, on a 150 x 50 button over black with no
// picture. For position 0 and a caption 50 pixels wide, w is 750 and x is (2250 - 750) / 2 = 750
// twips, 50 pixels. The first bright column must lie 0 to 2 pixels right of that, and the first
// bright row within half the text height below the centred top.
TEST_F(Boton, ColocacionDelTitulo) {
    QPalette p = form.palette();
    p.setColor(QPalette::Window, Qt::black);
    form.setPalette(p);
    form.picture = QImage();
    boton->setGeometry(30, 40, 150, 50);
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPixelSize(12);
    boton->SetFont(letra);
    ASSERT_TRUE(boton->Font().has_value());
    boton->SetEstadoBoton(CAEButton::kNormal);  // white text from now on
    const QString titulo = QStringLiteral("Aceptar");
    QImage medida(1, 1, QImage::Format_RGB32);
    const QFontMetrics fm(letra, &medida);
    const int W = 150 * 15, w = fm.horizontalAdvance(titulo) * 15;
    const int H = 50 * 15, h = fm.height() * 15;
    struct Caso {
        int posicion;
        double x;  // twips
    };
    const Caso casos[] = {{0, (W - w) / 2.0}, {1, (W - 840 - w) / 2.0 + 660}, {2, (W - 660 - w) / 2.0 + 180}, {5, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.posicion);
        boton->SetPosicionIcono(c.posicion);
        boton->SetCaption(titulo);  // the placement shows at the next redraw
        const QImage s = Superficie();
        int izquierda = -1, arriba = -1;
        // The first column and the first row holding a pixel lighter than mid grey mark the
        // caption's left and top edges.
        for (int x = 0; x < s.width() && izquierda < 0; ++x)
            for (int y = 0; y < s.height(); ++y)
                if (s.pixelColor(x, y).lightness() > 128) {
                    izquierda = x;
                    break;
                }
        for (int y = 0; y < s.height() && arriba < 0; ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.pixelColor(x, y).lightness() > 128) {
                    arriba = y;
                    break;
                }
        // Rounded to whole twips first, then to pixels.
        const int X = static_cast<int>(std::nearbyint(std::nearbyint(c.x) / 15));
        const int Y = static_cast<int>(std::nearbyint(std::nearbyint((H - h) / 2.0) / 15));
        EXPECT_GE(izquierda, X);
        EXPECT_LE(izquierda, X + 2);
        EXPECT_GE(arriba, Y);
        EXPECT_LE(arriba, Y + h / 15 / 2);
    }
}

TEST_F(Boton, UnErrorAlDibujarSeAvisaYElTituloSigue) {
    // The folder does not exist, so drawing the disabled picture fails with error 76, shown once
    // under the application title.
    boton->SetImagenDisabled(Ruta("NoExiste/apagado.png"));
    QPalette p = form.palette();
    p.setColor(QPalette::Window, Qt::black);
    form.setPalette(p);
    form.picture = QImage();
    boton->SetEstadoBoton(CAEButton::kDeshabilitado);
    EXPECT_EQ(CajasMostradas(), (std::vector<QString>{"Escrutinio|Error 76 - Path not found"}));
    // Every caption write redraws, the same text too; the caption is drawn after the error.
    boton->SetCaption("Hola");
    boton->SetCaption("Hola");
    // One box from the state change and one for each of the two caption writes.
    EXPECT_EQ(CajasMostradas().size(), 3u);
    bool claro = false;
    const QImage s = Superficie();
    for (int y = 0; y < s.height() && !claro; ++y)
        for (int x = 0; x < s.width() && !claro; ++x) claro = s.pixelColor(x, y).lightness() > 128;
    EXPECT_TRUE(claro);

    // A file that is not a PNG is the reader's case: nothing drawn, nothing shown.
    CajasMostradas().clear();
    QFile f(Ruta("roto.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es un png");
    f.close();
    boton->SetImagenDisabled(Ruta("roto.png"));
    boton->SetCaption("");
    EXPECT_TRUE(CajasMostradas().empty());
    EXPECT_EQ(Superficie().size(), QSize(60, 50));
}

// A resize redraws only the container background at the new 70 x 40 size; the picture comes back
// with the next state write.
TEST_F(Boton, CambiarDeTamanoPintaSoloElFondo) {
    form.show();
    boton->SetImagenDisabled(Ruta("apagado.png"));
    boton->SetEstadoBoton(CAEButton::kDeshabilitado);
    ASSERT_EQ(Pixel(Superficie(), 5, 5), RGB(0, 0, 255));
    boton->resize(70, 40);
    EXPECT_EQ(Superficie().size(), QSize(70, 40));
    EXPECT_EQ(Pixel(Superficie(), 5, 5), Fondo(5, 5));
    boton->SetEstadoBoton(CAEButton::kDeshabilitado);
    EXPECT_EQ(Pixel(Superficie(), 5, 5), RGB(0, 0, 255));
}

}  // namespace
