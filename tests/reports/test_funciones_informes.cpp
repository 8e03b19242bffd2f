// The boxes of the page-layout services, drawn on an image whose unit is the twip.
#include "reports/modFuncionesInformes.h"
#include "shell/servicios/Colores.h"
#include "support/Soporte.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr int kBorde = RGB(200, 0, 0);
constexpr int kRelleno = RGB(0, 0, 200);
constexpr int kFondo = RGB(255, 255, 255);

// A 400 x 300 pixel target drawn at 15 twips to the pixel.
class Recuadro : public ::testing::Test {
protected:
    Recuadro() : imagen(400, 300, QImage::Format_RGB32) {
        imagen.fill(ColorQt(kFondo));
        App().nFactorEscalaX = App().nFactorEscalaY = 1;
    }
    QPainter* Pintor() {
        pintor = std::make_unique<QPainter>(&imagen);
        pintor->scale(1.0 / 15, 1.0 / 15);
        pintor->setPen(QPen(Qt::black, 0));
        return pintor.get();
    }
    int Punto(int x, int y) {
        if (pintor && pintor->isActive()) pintor->end();
        return ColorBGR(imagen.pixelColor(x, y));
    }

    EntornoPrueba entorno;
    QImage imagen;
    std::unique_ptr<QPainter> pintor;
};

TEST_F(Recuadro, UnCentimetroSon567TwipsEnPantalla) {
    // From 1 cm to 3 cm across (37.8 to 113.4 pixels), 1 cm to 2 cm down.
    modFuncionesInformes::DibujarRecuadro(1, 3, 1, 2, kBorde, kRelleno, Pintor());
    // The outline on the first and last pixel of the box, the fill between.
    EXPECT_EQ(Punto(37, 56), kBorde);
    EXPECT_EQ(Punto(38, 56), kRelleno);
    EXPECT_EQ(Punto(112, 56), kRelleno);
    EXPECT_EQ(Punto(113, 56), kBorde);
    EXPECT_EQ(Punto(75, 37), kBorde);
    EXPECT_EQ(Punto(75, 75), kBorde);
    for (const QPoint& fuera : {QPoint(36, 56), QPoint(114, 56), QPoint(75, 36), QPoint(75, 76)})
        EXPECT_EQ(Punto(fuera.x(), fuera.y()), kFondo) << fuera.x() << "," << fuera.y();
}

TEST_F(Recuadro, LasEsquinasPasanPorMargenEscalaYDesplazamiento) {
    EstadoAplicacion& a = App();
    a.nMargenX = 0.5f;
    a.nMargenY = 0.25f;
    a.nFactorEscalaX = 2;
    a.nFactorEscalaY = 0.5f;
    a.nOffsetFisicoX = 567;
    a.nOffsetFisicoY = 0;
    EXPECT_DOUBLE_EQ(modFuncionesInformes::XDispositivo(1), 1.5 * 567 * 2 - 567);
    EXPECT_DOUBLE_EQ(modFuncionesInformes::YDispositivo(2), 2.25 * 567 * 0.5);
    // x from 1134 to 3402 twips (75.6 to 226.8 px), y from 354.4 to 921.4 twips (23.6 to 61.4 px).
    modFuncionesInformes::DibujarRecuadro(1, 3, 1, 3, kBorde, kRelleno, Pintor());
    EXPECT_EQ(Punto(150, 40), kRelleno);
    EXPECT_EQ(Punto(70, 40), kFondo);
    EXPECT_EQ(Punto(230, 40), kFondo);
    EXPECT_EQ(Punto(150, 20), kFondo);
    EXPECT_EQ(Punto(150, 65), kFondo);
}

TEST_F(Recuadro, UnaAlturaNulaEsUnaRegla) {
    modFuncionesInformes::DibujarRecuadro(1, 3, 2, 2, kBorde, kRelleno, Pintor());
    EXPECT_EQ(Punto(75, 75), kBorde);
    EXPECT_EQ(Punto(75, 74), kFondo);
    EXPECT_EQ(Punto(75, 77), kFondo);
}

TEST_F(Recuadro, SinDestinoVaAlDocumentoImpreso) {
    // With no document open there is nowhere to draw.
    modFuncionesInformes::DibujarRecuadro(1, 3, 1, 2, kBorde, kRelleno);
    EXPECT_EQ(Punto(75, 56), kFondo);

    modFuncionesInformes::FijarImpresora(Pintor());
    modFuncionesInformes::DibujarRecuadro(1, 3, 1, 2, kBorde, kRelleno);
    modFuncionesInformes::FijarImpresora(nullptr);
    EXPECT_EQ(Punto(75, 56), kRelleno);
}

}  // namespace
