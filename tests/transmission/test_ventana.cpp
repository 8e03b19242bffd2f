// The transmission window: loaded hidden by its first status line, its lines kept until it
// is shown, the newest line in view, and a new instance after it closes.
#include "EntornoTransmision.h"

#include "shell/pantallas/modPrincipal.h"
#include "transmission/cFTP.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBlock>
#include <QTest>

namespace {

class Ventana : public ::testing::Test {
protected:
    void TearDown() override { CerrarVentanaTransmision(); }
    EntornoPrueba entorno;
};

TEST_F(Ventana, TheFirstLineLoadsItHiddenAndTheLinesStay) {
    App().aMensajes[329] = "Colgando";
    App().aMensajes[330] = "Colgada.";
    FPVTransmissionStatus& v = FPVTransmissionStatus::Instancia();
    EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());  // the instance alone is not the window
    v.ColgarRAS();
    EXPECT_TRUE(FPVTransmissionStatus::VentanaCargada());
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(LineasVentana(), (QStringList{"Colgando...", "Colgada."}));
    for (int i = 1; i <= 60; ++i) v.WriteStatusMessage(QStringLiteral("Intento %1").arg(i));
    v.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(LineasVentana().size(), 62);
    EXPECT_EQ(LineasVentana().first(), "Colgando...");
    EXPECT_EQ(LineasVentana().last(), "Intento 60");
    // The newest line is in view, the first one scrolled away.
    const auto enVista = [&v](int linea) {
        const QTextCursor c(v.txtStatus->document()->findBlockByNumber(linea));
        return v.txtStatus->viewport()->rect().contains(v.txtStatus->cursorRect(c));
    };
    EXPECT_TRUE(enVista(61));
    EXPECT_FALSE(enVista(0));
    EXPECT_TRUE(v.txtStatus->isReadOnly());
    // The user cannot type into it nor send it away.
    QTest::keyClicks(v.txtStatus, "x");
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(LineasVentana().size(), 62);
}

TEST_F(Ventana, ClosingDiscardsTheInstance) {
    FPVTransmissionStatus* primera = &FPVTransmissionStatus::Instancia();
    primera->WriteStatusMessage("uno");
    primera->mFTP = std::make_unique<cFTP>();
    primera->show();
    primera->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
    FPVTransmissionStatus& segunda = FPVTransmissionStatus::Instancia();
    EXPECT_FALSE(segunda.Cargada());
    EXPECT_FALSE(segunda.mFTP);
    EXPECT_FALSE(segunda.bVentanaCargada);
    segunda.WriteStatusMessage("dos");
    EXPECT_EQ(LineasVentana(), QStringList{"dos"});
    int ventanas = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) ventanas += qobject_cast<FPVTransmissionStatus*>(w) != nullptr;
    EXPECT_EQ(ventanas, 1);
}

TEST_F(Ventana, OnTheDemoBoard) {
    entorno.CopiarDemoSevilla();
    EstadoAplicacion& a = App();
    a.sRutaRaiz = entorno.carpeta();
    a.sRutaDatos = a.sRutaRaiz + "Datos/";
    a.sRutaImagenes = CarpetaAplicacionConstruida() + "Img/";
    a.sFicheroIni = a.sRutaRaiz + "Quelmar.Ini";
    a.nIdioma = 1;
    a.oBaseDatos = std::make_shared<clsBaseDatos>();
    ASSERT_EQ(a.oBaseDatos->AbrirBase(a.sRutaDatos + "ESCRUTINIO.MDB", false, false), 0);
    a.nTipEleSel = 5;
    a.sTipoDato = a.oBaseDatos->TipoDato();
    modPrincipal::AplicarAspectoComunidad();

    FPVTransmissionStatus& v = FPVTransmissionStatus::Instancia();
    v.Frame1->setTitle(Msg(337));
    for (const QString& linea : {Msg(341), Msg(363) + "1", Msg(592), Msg(598), Msg(597), Msg(596), Msg(595), Msg(594),
                                 Msg(593), Msg(599), Msg(600), Msg(329) + "...", Msg(330)})
        v.WriteStatusMessage(linea);
    v.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.lblNombreJunta->text(), "Junta Electoral de Sevilla");
    EXPECT_FALSE(v.lblTipoDatos->text().isEmpty());
    EXPECT_EQ(v.size(), QSize(1022, 766));
    // Every control inside the window, the status box inside its frame.
    for (QWidget* w : {static_cast<QWidget*>(v.pctFondo), static_cast<QWidget*>(v.lblNombreJunta)})
        EXPECT_TRUE(v.rect().contains(w->geometry())) << w->objectName().toStdString();
    EXPECT_TRUE(v.Frame1->rect().contains(v.txtStatus->geometry()));
    EXPECT_TRUE(v.pctFondo->rect().contains(v.Frame1->geometry()));
    // White under the frame, the frame's shadow drawn on it.
    const QImage imagen = v.grab().toImage();
    const QPoint fondo = v.pctFondo->mapTo(&v, QPoint(5, 5));
    EXPECT_EQ(imagen.pixelColor(fondo), QColor(Qt::white));
    const QPoint sombra = v.Frame1->mapTo(&v, QPoint(v.Frame1->width() + 2, v.Frame1->height() / 2));
    EXPECT_NE(imagen.pixelColor(sombra), QColor(Qt::white));
    QDir().mkpath("artefactos");
    EXPECT_TRUE(v.grab().save("artefactos/FPVTransmissionStatus.png"));
}

}  // namespace
