// The results screen of the provisional Sevilla demo board from the keyboard and the mouse as
// staff use them: a station typed and saved with the keys alone, and the tab bar after a
// refused tab.
#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/frmMensaje.h"
#include "shell/pantallas/modPrincipal.h"
#include "results/DemoResultados.h"
#include "results/TecladoPrueba.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

using Pantallas::Pantalla;

constexpr Pantalla kPestanas[] = {Pantalla::EscAutonomicas, Pantalla::Informes,       Pantalla::ConAutonomicas,
                                  Pantalla::Actas,          Pantalla::Administracion, Pantalla::VotoCERA};

// The program's own dialog, each answered by a click on its Aceptar once it shows.
class DialogoAceptado : public IDialogoMensaje {
public:
    void Mostrar() override {
        vistos << App().sMsgLinea1;
        frmMensaje f;
        QTimer::singleShot(0, &f, [&f] {
            QTest::mouseMove(f.btnAceptar);
            QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
        });
        f.exec();
    }
    QStringList vistos;
};

class DemoTeclado : public DemoResultados {
protected:
    // Points of a picture far from grey: a tab drawn lit has them, a locked one none.
    static int PuntosDeColor(const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40;
            }
        return n;
    }
};

TEST_F(DemoTeclado, UnaMesaSeTecleaYSeGrabaSinRaton) {
    frmEscAutonomicas* f = AbrirMesaProvisional();
    ASSERT_NE(f, nullptr);
    modPrincipal::FijarCarpetaAplicacion(CarpetaAplicacionConstruida());
    auto dialogo = std::make_shared<DialogoDelPrograma>();
    App().dialogoMensaje = dialogo;
    // One null vote goes to the first candidature: the figures still add up.
    const int nNulos = f->txtDatosComunes[6]->text().toInt();
    const int nVotos = f->TVotos[1]->text().toInt();
    ASSERT_GT(nNulos, 0);
    f->txtDatosComunes[0]->setFocus(Qt::TabFocusReason);
    Teclado teclas(f);
    for (int i = 0; i < 5; ++i) teclas.Tecla(Qt::Key_Return);  // census to null votes, past the total
    teclas.Cifras(QString::number(nNulos - 1))
        .Tecla(Qt::Key_Return)
        .Tecla(Qt::Key_Return)
        .Cifras(QString::number(nVotos + 1))
        .Luego([&] { EXPECT_EQ(f->focusWidget(), f->TVotos[1]); })
        .Teclear();
    ASSERT_TRUE(f->HayCifrasSinGrabar());
    f->TVotos.back()->setFocus(Qt::TabFocusReason);
    int nTabs = 0;
    for (; f->focusWidget() != f->cmdModificar && nTabs < 40; ++nTabs) QTest::keyClick(f->windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(f->focusWidget(), f->cmdModificar) << nTabs;

    Teclado(f)
        .Tecla(Qt::Key_Return)
        .Luego([&] {
            ASSERT_EQ(dialogo->vistos.size(), 1);
            QWidget* pregunta = QApplication::activeModalWidget();
            ASSERT_NE(pregunta, nullptr);
            Guardar(pregunta, "resultados-sevilla-grabar-con-intro.png");
        })
        .Tecla(Qt::Key_Return)
        .Tecla(Qt::Key_Return)
        .Teclear();
    EXPECT_EQ(dialogo->vistos, (QStringList{Msg(215) + " | " + Msg(216), Msg(215) + " | " + Msg(217)}));
    EXPECT_FALSE(f->HayCifrasSinGrabar());
    const QString clave =
        " FROM JMESCO WHERE TIPELE = 5 AND CODMUN = 4 AND DISMUN = 1 AND CODSEC = '002 ' AND CODMES = 'A'";
    EXPECT_EQ(App().oBaseDatos->Motor()->Scalar("SELECT ESTADO" + clave).toString(), "M");
    EXPECT_EQ(App().oBaseDatos->Motor()->Scalar("SELECT VOTNUL" + clave).toInt(), nNulos - 1);
    Guardar(f, "resultados-sevilla-grabada-con-teclado.png");
}

TEST_F(DemoTeclado, TrasUnaPestanaRechazadaElBloqueoApagaTodasLasPestanas) {
    frmEscAutonomicas* f = AbrirMesaProvisional();
    ASSERT_NE(f, nullptr);
    modPrincipal::FijarCarpetaAplicacion(CarpetaAplicacionConstruida());
    auto dialogo = std::make_shared<DialogoAceptado>();
    App().dialogoMensaje = dialogo;
    // A station saved without updating the totals: the board-records tab is refused.
    f->TVotos[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->TVotos[2], "9");
    QTest::mouseClick(f->cmdModificar, Qt::LeftButton);
    ASSERT_FALSE(f->HayCifrasSinGrabar()) << dialogo->vistos.join('\n').toStdString();
    dialogo->vistos.clear();

    QLabel* actas = f->pctOpciones->Titulo(Pantalla::Actas);
    QTest::mouseMove(actas);
    QTest::mouseClick(actas, Qt::LeftButton);
    ASSERT_EQ(dialogo->vistos, QStringList{Msg(210)});
    ASSERT_TRUE(f->isVisible());
    QTest::mouseMove(f->cmdObservaciones);
    QTest::mouseClick(f->cmdObservaciones, Qt::LeftButton);
    ASSERT_TRUE(f->pctBaseObservaciones->isVisible());
    Guardar(f, "resultados-sevilla-pestana-rechazada.png");
    std::vector<QImage> vistas;
    for (Pantalla p : kPestanas) vistas.push_back(f->pctOpciones->Pestana(p)->grab().toImage());
    // Each tab as a locked tab is drawn with nothing under the mouse.
    f->QuitarResaltadoMenu();
    for (size_t i = 0; i < std::size(kPestanas); ++i) {
        SCOPED_TRACE(static_cast<int>(kPestanas[i]));
        QWidget* pestana = f->pctOpciones->Pestana(kPestanas[i]);
        EXPECT_FALSE(pestana->isEnabled());
        EXPECT_EQ(PuntosDeColor(vistas[i]), 0);
        EXPECT_TRUE(vistas[i] == pestana->grab().toImage()) << "dibujada distinta de una pestaña bloqueada";
    }
}

}  // namespace
