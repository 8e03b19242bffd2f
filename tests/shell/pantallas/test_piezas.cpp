// The pieces the screens share: the candidature grid's line places and scrolling, the
// hourglass guard and the grey button's keys.
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/RejillaCandidaturas.h"
#include "shell/pantallas/RelojDeArena.h"
#include "support/TeclaConInstante.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using controles::RectTwips;

namespace {

// A screen carrying the grid, drawing each line as the screens do: its place, its name, its
// separator under the name.
class PantallaConRejilla : public QWidget, public RejillaCandidaturas {
public:
    PantallaConRejilla() {
        resize(1024, 768);
        CrearRejilla(this, QRect(0, 0, 11760, 5525), 0xF1F1F1);
    }

    void Dibujar(const QStringList& nombres) {
        bDibujandoRejilla = true;
        DestruirLineas();
        EmpezarDibujo();
        for (int j = 1; j <= nombres.size(); ++j) {
            const int arriba = SiguientePlaza();
            QWidget* linea = new QWidget(pctMovil);
            linea->setGeometry(RectTwips(paneles::kIzquierdaLinea, arriba, paneles::kAnchoLinea, paneles::kAltoLinea));
            PLine.push_back(linea);
            QLabel* partido = rejilla::EtiquetaDeLinea(linea, VPartido[0], "VPartido", j, QString());
            VPartido.push_back(partido);
            const int lineasNombre = PonerNombre(linea, partido, nombres[j - 1], 10000);
            const int arribaSeparador = lineasNombre * paneles::kArribaSeparador + arriba;
            QWidget* separador = rejilla::CrearSeparador(pctMovil, QStringLiteral("lnFila"), arribaSeparador);
            separador->setProperty("arriba", arribaSeparador);
            lnFila.push_back(separador);
        }
        AcabarDibujo();
    }
    void Mover(int valor) {
        VScroll1->setValue(valor);
        Desplazar();
    }
    using RejillaCandidaturas::PlazasOcupadas;
};

}  // namespace

TEST(LineaDePlaza, CadaPlazaEsDeLaUltimaLineaQueEmpiezaAntes) {
    const std::vector<int> plazas = {1, 2, 4, 5};  // the second line takes places 2 and 3
    const int esperadas[] = {1, 2, 2, 3, 4, 4};
    for (int v = 0; v < 6; ++v) EXPECT_EQ(rejilla::LineaDePlaza(plazas, v), esperadas[v]) << v;
    EXPECT_EQ(rejilla::LineaDePlaza({}, 0), 0);
}

TEST(RejillaCandidaturas, UnNombreDeDosLineasOcupaDosPlazasYLaSiguienteLineaVaDebajo) {
    PantallaConRejilla p;
    p.Dibujar({"Uno", "Dos\nlíneas", "Tres"});
    ASSERT_EQ(p.PLine.size(), 4u);
    EXPECT_EQ(p.PlazasOcupadas(), 4);
    EXPECT_EQ(p.VPartido[2]->text(), "Dos\nlíneas");
    EXPECT_GT(p.PLine[2]->height(), p.PLine[1]->height());
    // The third line stands under both text lines of the second.
    EXPECT_EQ(p.PLine[3]->y() - p.PLine[2]->y(), 2 * (p.PLine[2]->y() - p.PLine[1]->y()));
    EXPECT_FALSE(p.VScroll1->isVisibleTo(&p));
    EXPECT_EQ(p.nPrimeraLinea, 1);
}

TEST(RejillaCandidaturas, LaBarraApareceCuandoLasPlazasNoCabenYMueveLasLineas) {
    PantallaConRejilla p;
    QStringList dieciseis;
    for (int i = 1; i <= rejilla::kLineasVisibles; ++i) dieciseis << QStringLiteral("Candidatura %1").arg(i);
    p.Dibujar(dieciseis);
    EXPECT_FALSE(p.VScroll1->isVisibleTo(&p)) << "sixteen places fit";

    // The same sixteen lines, the first with a two-line name: seventeen places, one too many.
    QStringList diecisietePlazas = dieciseis;
    diecisietePlazas[0] = QStringLiteral("Nombre\nlargo");
    p.Dibujar(diecisietePlazas);
    ASSERT_TRUE(p.VScroll1->isVisibleTo(&p));
    EXPECT_EQ(p.VScroll1->maximum(), 1);
    const int arribaInicial = p.pctMovil->y();
    p.Mover(1);
    // Place 2 belongs to the first line still (it takes places 1 and 2), but the bar's end
    // brings the list's end into view.
    EXPECT_LT(p.pctMovil->y(), arribaInicial);
    EXPECT_EQ(p.nPrimeraLinea, 1);

    // A new drawing starts at the top again, with the bar hidden when all fit.
    p.Dibujar({"Uno"});
    EXPECT_FALSE(p.VScroll1->isVisibleTo(&p));
    EXPECT_EQ(p.VScroll1->value(), 0);
    EXPECT_EQ(p.PLine.size(), 2u);
}

TEST(RelojDeArena, ElPunteroYLaPantallaVuelvenAunqueElTrabajoFalle) {
    QWidget pantalla;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        RelojDeArena reloj(&pantalla);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_FALSE(pantalla.isEnabled());
        throw std::runtime_error("fallo");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(pantalla.isEnabled());
}

// One click for one press, however long the key is held: its repeats come as X11 sends them (a
// release and a press with one time, unmarked) or marked by Qt. A press anew clicks again, and
// QTest's keys, all of time 0, are never taken for a held key's.
TEST(BotonGris, UnaPulsacionEsUnClicAunqueLaTeclaSeMantenga) {
    QWidget pantalla;
    QPushButton* b = controles::BotonGris(&pantalla, QStringLiteral("cmdPrueba"), QStringLiteral("Prueba"),
                                          QRect(10, 10, 120, 30), controles::Arial(10));
    pantalla.show();
    int nClics = 0;
    QObject::connect(b, &QPushButton::clicked, [&] { ++nClics; });
    quint64 t = 70000;
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(tecla == Qt::Key_Return ? "Intro" : "Espacio");
        nClics = 0;
        EnviarTecla(b, QEvent::KeyPress, tecla, ++t);
        for (int i = 0; i < 6; ++i) {
            const bool bMarcada = i % 3 == 2;
            EnviarTecla(b, QEvent::KeyRelease, tecla, ++t, bMarcada);
            EnviarTecla(b, QEvent::KeyPress, tecla, t, bMarcada);
        }
        EnviarTecla(b, QEvent::KeyRelease, tecla, ++t);
        EXPECT_EQ(nClics, 1);

        EnviarTecla(b, QEvent::KeyPress, tecla, ++t);
        EnviarTecla(b, QEvent::KeyRelease, tecla, ++t);
        EXPECT_EQ(nClics, 2);

        QTest::keyClick(b, tecla);
        QTest::keyClick(b, tecla);
        EXPECT_EQ(nClics, 4);
    }
}
