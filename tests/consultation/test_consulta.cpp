// The consultation screen on the small board of the results screen's tests: Norte holds
// Alfa's four polling stations and Beta's one, Sur Gamma's; 18 candidatures P01 to P18.
#include "consultation/ColumnasConsulta.h"
#include "consultation/frmConAutonomicas.h"
#include "database/clsBaseDatos.h"
#include "support/JuntaResultados.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/frmSelecCircunscripcion.h"
#include "shell/pantallas/frmSelecEleccion.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Mensajes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

using Pantallas::Pantalla;

// Registers factories for the results and consultation screens so that tab clicks and the
// double-click drill-down can build them.
class Consulta : public JuntaResultados {
protected:
    void SetUp() override {
        JuntaResultados::SetUp();
        Pantallas::Registrar(Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantalla::ConAutonomicas, [] { return new frmConAutonomicas; });
    }
    void TearDown() override {
        // The form is destroyed before the base fixture tears the board down.
        consulta.reset();
        JuntaResultados::TearDown();
    }

    frmConAutonomicas* AbrirConsulta() {
        consulta.reset();
        consulta = std::make_unique<frmConAutonomicas>();
        consulta->show();
        return consulta.get();
    }
    // n further polling stations of Beta in Norte, sections "100 " upward, letter A.
    static QString MesasBeta(int n) {
        // Example: i = 0 inserts section "100 " with a trailing space, the same width as "001 ",
        // with census 300 and 100 votes.
        QString sql;
        for (int i = 0; i < n; ++i)
            sql += QStringLiteral(
                       "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, CENELE, CERTIF, "
                       "CERCOR, VOTTOT, VOTELE, VOTINT, VOTBLA, VOTNUL) VALUES (5, 41, 2, 1, '%1 ', 'A', 1, 300, 0, 0, "
                       "100, 100, 0, 0, 0);")
                       .arg(100 + i);
        return sql;
    }
    // The mouse moving over a widget, as the window delivers it.
    static void Mover(QWidget* w) {
        const QPoint p = w->rect().center();
        // A move with no button pressed, sent straight to the widget so that no real cursor is
        // needed.
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // pctfila holds one more entry than the rows shown, so a count of 6 means 5 stations.
    static int Filas(const frmConAutonomicas* f) { return static_cast<int>(f->pctfila.size()) - 1; }
    static void Escribir(QWidget* w, const QString& texto) {
        w->setFocus();
        QTest::keyClicks(w, texto);
    }
    static void Vaciar(QLineEdit* t) {
        // Selecting all and pressing Backspace passes through the field's own key handling, as
        // typing would.
        t->setFocus();
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Backspace);
    }
    // A click in the middle of a combo's entry, as the user would choose it.
    static void Elegir(QComboBox* c, int i) {
        // qWait(0) lets queued handlers react to the change of index before the test goes on.
        c->setCurrentIndex(i);
        QTest::qWait(0);
    }
    static QString Fila(const frmConAutonomicas* f, int i) {
        const size_t s = static_cast<size_t>(i);
        // For example "Alfa 1-001-A": municipality, district, trimmed section and station.
        return f->VMunicipio[s]->text() + " " + f->VDistrito[s]->text() + "-" + f->VSeccion[s]->text().trimmed() + "-" +
               f->VMesa[s]->text();
    }

    std::unique_ptr<frmConAutonomicas> consulta;
};

// No saved criteria: every value is "0", each of the 11 operator lists holds 7 entries, and both
// candidature lists hold a blank plus P01 to P18, each item's data being its code. Norte's 5
// stations are listed with no scrollbars.
TEST_F(Consulta, PrimeraVisitaSinCriteriosListaLaCircunscripcion) {
    Preparar();
    frmConAutonomicas* f = AbrirConsulta();
    for (QLineEdit* t : {f->txtMunicipio, f->txtDistrito, f->txtSeccion, f->txtMesa}) EXPECT_EQ(t->text(), "");
    for (int k = 0; k < 11; ++k) {
        const size_t s = static_cast<size_t>(k);
        EXPECT_EQ(f->txtDatosComunes[s]->text(), "0") << k;
        EXPECT_EQ(f->cmbOperador[s]->currentIndex(), 0) << k;
        EXPECT_EQ(f->cmbOperador[s]->count(), 7) << k;
        EXPECT_FALSE(f->chkVerValor[s]->isChecked()) << k;
    }
    for (QComboBox* c : {f->cmbSiglasP1, f->cmbSiglasP2}) {
        EXPECT_EQ(c->currentIndex(), -1);
        ASSERT_EQ(c->count(), 19);
        EXPECT_EQ(c->itemText(0), " ");
        EXPECT_EQ(c->itemText(1), "P01");
        EXPECT_EQ(c->itemData(18).toInt(), 18);
    }
    ASSERT_EQ(Filas(f), 5);
    EXPECT_EQ(Fila(f, 1), "Alfa 1-001-A");
    EXPECT_EQ(Fila(f, 4), "Alfa 2-001-A");
    EXPECT_EQ(Fila(f, 5), "Beta 1-001-A");
    EXPECT_EQ(f->lblRegistros->text(), "Mesas encontradas: 5");
    EXPECT_TRUE(Visible(f->lblRegistros));
    EXPECT_FALSE(Visible(f->lblMensaje));
    EXPECT_EQ(f->QMunicipio->text(), "Municipio");
    EXPECT_TRUE(Visible(f->QMesa));
    EXPECT_FALSE(Visible(f->VScroll1));
    EXPECT_FALSE(Visible(f->HScroll1));
    EXPECT_EQ(f->windowTitle(), App().sTituloAplicacion);
}

// Each case clears the saved criteria, opens a new form, applies its edits, types B* and runs.
// Mensaje 0 means the case passes and B* is saved. Otherwise exactly one warning with that message
// appears, nothing is saved, and the 5 rows from opening remain.
TEST_F(Consulta, LaPruebaDeCriteriosDaElPrimerFallo) {
    Preparar();
    struct Caso {
        const char* nombre;
        std::function<void(frmConAutonomicas*)> preparar;
        int mensaje;  // 0: passes
    };
    auto valor = [](int k, const char* v) {
        return [k, v](frmConAutonomicas* f) {
            Vaciar(f->txtDatosComunes[static_cast<size_t>(k)]);
            QTest::keyClicks(f->txtDatosComunes[static_cast<size_t>(k)], v);
        };
    };
    // The cases fix the order of the checks: value row 0 before 1, 1 before 5, 9 before 10, and
    // the first candidature before the second and before the values.
    const Caso casos[] = {
        {"100 pasa", valor(5, "100"), 0},
        {"101 sin operador", valor(5, "101"), 297},
        {"101 en la candidatura 2", valor(1, "101"), 296},
        {"101 en nulos", valor(10, "101"), 302},
        {"999999 en el censo", valor(2, "999999"), 0},
        {"ver valor sin candidatura",
         [](frmConAutonomicas* f) { QTest::mouseClick(f->chkVerValor[0], Qt::LeftButton); }, 611},
        {"operador sin candidatura", [](frmConAutonomicas* f) { Elegir(f->cmbOperador[0], 3); }, 611},
        {"entrada en blanco y operador",
         [](frmConAutonomicas* f) {
             Elegir(f->cmbSiglasP1, 0);
             Elegir(f->cmbOperador[0], 3);
         },
         611},
        {"candidatura elegida",
         [](frmConAutonomicas* f) {
             Elegir(f->cmbSiglasP1, 2);
             Elegir(f->cmbOperador[0], 3);
             QTest::mouseClick(f->chkVerValor[0], Qt::LeftButton);
         },
         0},
        {"candidatura 2 sin elegir", [](frmConAutonomicas* f) { QTest::mouseClick(f->chkVerValor[1], Qt::LeftButton); },
         612},
        {"la candidatura 1 antes que la 2 y los valores",
         [](frmConAutonomicas* f) {
             QTest::mouseClick(f->chkVerValor[1], Qt::LeftButton);
             Elegir(f->cmbOperador[0], 1);
             Vaciar(f->txtDatosComunes[0]);
             QTest::keyClicks(f->txtDatosComunes[0], "500");
         },
         611},
        {"la candidatura 2 antes que los valores",
         [](frmConAutonomicas* f) {
             Elegir(f->cmbOperador[1], 1);
             Vaciar(f->txtDatosComunes[0]);
             QTest::keyClicks(f->txtDatosComunes[0], "500");
         },
         612},
        {"k = 0 antes que 1",
         [valor](frmConAutonomicas* f) {
             valor(1, "200")(f);
             valor(0, "300")(f);
         },
         295},
        {"k = 1 antes que 5",
         [valor](frmConAutonomicas* f) {
             valor(5, "200")(f);
             valor(1, "300")(f);
         },
         296},
        {"k = 9 antes que 10",
         [valor](frmConAutonomicas* f) {
             valor(10, "200")(f);
             valor(9, "300")(f);
         },
         301},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        entorno.dialogo().mensajes.clear();
        EstadoAplicacion& a = App();
        // Cleared so that each new form opens with blank criteria instead of the last case's.
        a.sConsultaMunicipio.clear();
        a.nConsultaSiglasP1 = a.nConsultaSiglasP2 = -1;
        a.nConsultaValor.fill(0);
        a.nConsultaOperador.fill(0);
        frmConAutonomicas* f = AbrirConsulta();
        c.preparar(f);
        f->txtMunicipio->setText("B*");
        QTest::mouseClick(f->cmdVerConsulta, Qt::LeftButton);
        const auto& m = entorno.dialogo().mensajes;
        if (c.mensaje == 0) {
            EXPECT_TRUE(m.empty());
            EXPECT_EQ(App().sConsultaMunicipio, "B*");
            EXPECT_TRUE(Visible(f->lblRegistros));
            continue;
        }
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].titulo, Msg(115));
        EXPECT_EQ(m[0].linea1, Msg(c.mensaje));
        EXPECT_EQ(m[0].icono, modFunciones::kIconoAviso);
        EXPECT_EQ(m[0].botones, 2);
        // Nothing saved, no count line, the previous rows kept.
        EXPECT_EQ(App().sConsultaMunicipio, "");
        EXPECT_FALSE(Visible(f->lblRegistros));
        EXPECT_FALSE(Visible(f->lblMensaje));
        EXPECT_EQ(Filas(f), 5);
        EXPECT_TRUE(f->pctFondo->isEnabled());
    }
}

TEST_F(Consulta, LasColumnasMuestranCensoEnterosYPorcentajesConDosDecimales) {
    // A Beta station where one vote in three went to P01.
    Preparar(false, MesasBeta(1) +
                        "INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ORDPRE, CODPAR, VOTPAR) "
                        "VALUES (5, 41, 2, 1, '100 ', 'A', 1, 1, 100);"
                        "UPDATE JMESCO SET VOTTOT = 300 WHERE CODMUN = 2 AND CODSEC = '100 ';");
    frmConAutonomicas* f = AbrirConsulta();
    Escribir(f->txtMunicipio, "BETA");
    Elegir(f->cmbSiglasP1, 1);
    Elegir(f->cmbSiglasP2, 1);
    for (int k : {0, 1, 2, 5}) QTest::mouseClick(f->chkVerValor[static_cast<size_t>(k)], Qt::LeftButton);
    EXPECT_EQ(f->nColumnasAdicionales, 4);
    QTest::mouseClick(f->cmdVerConsulta, Qt::LeftButton);
    ASSERT_EQ(Filas(f), 2);
    // Index 0 plus the 4 headings.
    ASSERT_EQ(f->QAdicional.size(), 5u);
    EXPECT_EQ(f->QAdicional[1]->text(), "P01");
    EXPECT_EQ(f->QAdicional[2]->text(), "P2P01");
    EXPECT_EQ(f->QAdicional[3]->text(), "Electo");
    EXPECT_EQ(f->QAdicional[4]->text(), "PVTot");
    // Row 2 is the new station: 100 of 300 valid votes, census 300, 300 voted.
    const QString fila2[] = {"33,33", "33,33", "300", "100,00"};
    // Row r, column j sits at VAdicional[(r - 1) * 4 + j + 1], so row 2 starts at index 5.
    // Percentages use a decimal comma: 100 / 300 reads 33,33.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(f->VAdicional[static_cast<size_t>(4 + j + 1)]->text(), fila2[j]) << j;
    // Row 1, the first Beta station: P01 has 2 of 297 valid votes; census 500 + 1.
    EXPECT_EQ(f->VAdicional[1]->text(), "0,67");
    EXPECT_EQ(f->VAdicional[3]->text(), "500");
    EXPECT_EQ(f->VAdicional[4]->text(), "59,88");
}

// With 196 more stations Norte has 201. The form shows 200 and a count of 201 with the warning,
// then, one station fewer, 200 with no warning. A name matching nothing leaves no rows and no bar.
TEST_F(Consulta, DoscientasFilasSeMuestranTodasDoscientasUnaAvisan) {
    // 196 more Beta stations: 201 in Norte; then one fewer.
    Preparar(false, MesasBeta(196));
    struct Caso {
        int filas;
        const char* cuenta;
        bool aviso;
    };
    for (const Caso& c : {Caso{200, "Mesas encontradas: 201", true}, Caso{200, "Mesas encontradas: 200", false}}) {
        SCOPED_TRACE(c.cuenta);
        frmConAutonomicas* f = AbrirConsulta();
        EXPECT_EQ(Filas(f), c.filas);
        EXPECT_EQ(f->lblRegistros->text(), c.cuenta);
        EXPECT_EQ(Visible(f->lblMensaje), c.aviso);
        if (c.aviso) {
            EXPECT_EQ(f->lblMensaje->text(), Msg(305));
        }
        // 200 lines: a page of 15, the bar up to 185.
        EXPECT_TRUE(Visible(f->VScroll1));
        // 200 rows minus a page of 15.
        EXPECT_EQ(f->VScroll1->maximum(), 185);
        // Section "295 " is the last of MesasBeta(196): 100 + 195.
        Sql("DELETE FROM JMESCO WHERE CODMUN = 2 AND CODSEC = '295 '");
    }
    Escribir(consulta->txtMunicipio, "ZZZ*");
    QTest::mouseClick(consulta->cmdVerConsulta, Qt::LeftButton);
    EXPECT_EQ(Filas(consulta.get()), 0);
    EXPECT_EQ(consulta->lblRegistros->text(), Msg(303));
    EXPECT_FALSE(Visible(consulta->lblMensaje));
    EXPECT_FALSE(Visible(consulta->VScroll1));
}

// 16 rows give a vertical maximum of 1, and each step moves both panels up 20 pixels.
// Horizontally, 7 extra columns fit: 8 need a maximum of 1 and 11 a maximum of 4, that is the
// count minus 7.
TEST_F(Consulta, BarrasDeLaRejilla) {
    // 11 more Beta stations: 16 lines in Norte.
    Preparar(false, MesasBeta(11));
    frmConAutonomicas* f = AbrirConsulta();
    ASSERT_EQ(Filas(f), 16);
    ASSERT_TRUE(Visible(f->VScroll1));
    EXPECT_EQ(f->VScroll1->maximum(), 1);
    EXPECT_EQ(f->VScroll1->pageStep(), 15);
    // The last line comes into the window's fifteenth place.
    const int arriba = f->pctDatosMesa->y();
    f->VScroll1->setValue(1);
    EXPECT_EQ(f->pctDatosMesa->y(), arriba - 20);
    EXPECT_EQ(f->pctAdicional->y(), f->pctDatosMesa->y());

    // 15 lines: no bar.
    Escribir(f->txtSeccion, "1*");
    // "1*" keeps sections 100 to 110: 11 rows, which fit one page.
    QTest::mouseClick(f->cmdVerConsulta, Qt::LeftButton);
    EXPECT_EQ(Filas(f), 11);
    EXPECT_FALSE(Visible(f->VScroll1));

    struct Caso {
        int columnas;
        bool barra;
        int maximo;
    };
    // The candidatures stand in the first five stations only.
    App().sConsultaSeccion.clear();
    for (const Caso& c : {Caso{7, false, 0}, Caso{8, true, 1}, Caso{11, true, 4}}) {
        SCOPED_TRACE(c.columnas);
        f = AbrirConsulta();
        Elegir(f->cmbSiglasP1, 3);
        Elegir(f->cmbSiglasP2, 4);
        for (int k = 0; k < c.columnas; ++k) QTest::mouseClick(f->chkVerValor[static_cast<size_t>(k)], Qt::LeftButton);
        QTest::mouseClick(f->cmdVerConsulta, Qt::LeftButton);
        EXPECT_EQ(Visible(f->HScroll1), c.barra);
        if (!c.barra) continue;
        EXPECT_EQ(f->HScroll1->maximum(), c.maximo);
        // Index 0 plus the 7 visible headings.
        EXPECT_EQ(f->QAdicional.size(), 8u);
        f->HScroll1->setValue(c.maximo);
        // Headings of columns v + 1 to v + 7; that column starts where the fixed columns end.
        const std::vector<QString> nombres = consulta::NombresColumnas(
            f->oResultado.aColumnas, f->cmbSiglasP1->currentText(), f->cmbSiglasP2->currentText());
        for (int j = 1; j <= 7; ++j)
            EXPECT_EQ(f->QAdicional[static_cast<size_t>(j)]->toolTip(), nombres[static_cast<size_t>(c.maximo + j - 1)]);
        // The first visible extra column, at index maximum + 1, starts where the fixed panel ends.
        EXPECT_EQ(f->pctAdicional->x() + f->VAdicional[static_cast<size_t>(c.maximo + 1)]->parentWidget()->x() +
                      f->VAdicional[static_cast<size_t>(c.maximo + 1)]->x(),
                  f->pctDatosMesa->width());
    }
}

// With 2 extra columns, row i's values are VAdicional[2i - 1] and [2i], so index 10 is row 5's
// second value. Moving onto another row highlights that row and gives the previous one its normal
// colours back.
TEST_F(Consulta, ElResaltadoSigueAlRatonYRestauraLaFilaAnterior) {
    Preparar();
    frmConAutonomicas* f = AbrirConsulta();
    Elegir(f->cmbSiglasP1, 1);
    QTest::mouseClick(f->chkVerValor[0], Qt::LeftButton);
    QTest::mouseClick(f->chkVerValor[2], Qt::LeftButton);
    QTest::mouseClick(f->cmdVerConsulta, Qt::LeftButton);
    ASSERT_EQ(Filas(f), 5);
    auto resaltada = [f](int i) {
        const size_t s = static_cast<size_t>(i);
        return controles::ColorFondoDe(f->pctfila[s]) == 0xC56A31 &&
               controles::ColorFondoDe(f->pctFilaAdicional[s]) == 0xC56A31 &&
               controles::ColorTextoDe(f->VMunicipio[s]) == 0xFFFFFF &&
               controles::ColorTextoDe(f->VAdicional[s * 2 - 1]) == 0xFFFFFF &&
               controles::ColorTextoDe(f->VAdicional[s * 2]) == 0xFFFFFF;
    };
    auto normal = [f](int i) {
        const size_t s = static_cast<size_t>(i);
        return controles::ColorFondoDe(f->pctfila[s]) == 0xEBEBEB &&
               controles::ColorFondoDe(f->pctFilaAdicional[s]) == 0xEBEBEB &&
               controles::ColorTextoDe(f->VMesa[s]) == 0x5E2C08 &&
               controles::ColorTextoDe(f->VAdicional[s * 2]) == 0x5E2C08;
    };
    // The pointer over any cell of row 3 highlights the whole row, extra columns included.
    Mover(f->VDistrito[3]);
    EXPECT_EQ(f->nFilaResaltada, 3);
    EXPECT_TRUE(resaltada(3));
    Mover(f->VAdicional[10]);  // row 5's second value
    EXPECT_EQ(f->nFilaResaltada, 5);
    EXPECT_TRUE(resaltada(5));
    EXPECT_TRUE(normal(3));
    for (int i : {1, 2, 4}) EXPECT_TRUE(normal(i)) << i;
}

// Row 2 is Alfa 1-001-B. A double click stores that station in the selection globals, hides the
// consultation and opens a new results screen. After deferred deletes and queued events, that
// screen still shows the station.
TEST_F(Consulta, DobleClicAbreLaMesaEnResultadosYCierraLaConsulta) {
    Preparar();
    // The entry routine's own results screen is still open here: the drill-down's is another one.
    const auto resultados = [] {
        QSet<frmEscAutonomicas*> r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<frmEscAutonomicas*>(w); e && e->isVisible()) r.insert(e);
        return r;
    };
    const QSet<frmEscAutonomicas*> antes = resultados();
    frmConAutonomicas* f = AbrirConsulta();
    QTest::mouseDClick(f->VSeccion[2], Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(App().nCodMunSel, kAlfa);
    EXPECT_EQ(App().nDisMunSel, 1);
    EXPECT_EQ(App().sCodSecSel, "001 ");
    EXPECT_EQ(App().sCodMesSel, "B");
    const QSet<frmEscAutonomicas*> nuevas = resultados() - antes;
    ASSERT_EQ(nuevas.size(), 1);
    frmEscAutonomicas* r = *nuevas.begin();

    // It shows that station, still once its own pending events have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(0);
    EXPECT_EQ(r->nNivel, 0);
    ASSERT_NE(r->lstMunicipios->currentItem(), nullptr);
    EXPECT_EQ(r->lstMunicipios->currentItem()->text(), "Alfa");
    ASSERT_NE(r->lstMesas->currentItem(), nullptr);
    EXPECT_EQ(r->lstMesas->currentItem()->text(), "1-001 -B");
    EXPECT_EQ(r->txtMesa->text(), "B");
    EXPECT_EQ(App().sCodMesSel, "B");
}

// Leaving by a tab saves the fields, the name in capitals. Reopening restores them, leaves every
// ticked box clear with 0 extra columns, and runs the query at once. Clearing resets and saves
// everything and lists all 5 stations again.
TEST_F(Consulta, LosCriteriosSobrevivenAlCambioDePestana) {
    Preparar();
    frmConAutonomicas* f = AbrirConsulta();
    Escribir(f->txtMunicipio, "alfa");
    Escribir(f->txtDistrito, "1");
    Elegir(f->cmbSiglasP2, 2);
    Elegir(f->cmbOperador[2], 4);
    Vaciar(f->txtDatosComunes[2]);
    QTest::keyClicks(f->txtDatosComunes[2], "500");
    QTest::mouseClick(f->chkVerValor[1], Qt::LeftButton);
    // Left without updating: the tab saves the fields as they stand.
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::EscAutonomicas), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(App().sConsultaMunicipio, "ALFA");
    EXPECT_EQ(App().nConsultaSiglasP2, 2);
    EXPECT_EQ(App().nConsultaValor[2], 500);
    EXPECT_EQ(App().nConsultaOperador[2], 4);

    f = AbrirConsulta();
    EXPECT_EQ(f->txtMunicipio->text(), "ALFA");
    EXPECT_EQ(f->txtDistrito->text(), "1");
    EXPECT_EQ(f->cmbSiglasP2->currentIndex(), 2);
    EXPECT_EQ(f->cmbOperador[2]->currentIndex(), 4);
    EXPECT_EQ(f->txtDatosComunes[2]->text(), "500");
    EXPECT_FALSE(f->chkVerValor[1]->isChecked());
    EXPECT_EQ(f->nColumnasAdicionales, 0);
    // Applied at once: Alfa's district 1 stations where P02 stands, census >= 500.
    EXPECT_EQ(Filas(f), 3);

    // Clearing: both lists on the blank entry, values "0", nothing ticked, saved and run.
    QTest::mouseClick(f->chkVerValor[4], Qt::LeftButton);
    QTest::mouseClick(f->cmdLimpiarCampos, Qt::LeftButton);
    EXPECT_EQ(f->cmbSiglasP1->currentIndex(), 0);
    EXPECT_EQ(f->cmbSiglasP2->currentIndex(), 0);
    EXPECT_EQ(f->txtDatosComunes[2]->text(), "0");
    EXPECT_EQ(f->cmbOperador[2]->currentIndex(), 0);
    EXPECT_FALSE(f->chkVerValor[4]->isChecked());
    EXPECT_EQ(f->nColumnasAdicionales, 0);
    EXPECT_EQ(App().sConsultaMunicipio, "");
    EXPECT_EQ(App().nConsultaSiglasP2, 0);
    EXPECT_EQ(Filas(f), 5);
}

// Return and Down move forward through the fields, wrapping from the last value to the name, and
// Up moves back. Typing is filtered per field. An emptied value box reads "0" once left.
TEST_F(Consulta, TeclasFocoYColoresDeLosCampos) {
    Preparar();
    frmConAutonomicas* f = AbrirConsulta();
    QApplication::setActiveWindow(f);
    f->txtDatosComunes[10]->setFocus();
    QTest::keyClick(f->txtDatosComunes[10], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->txtMunicipio);
    QTest::keyClick(f->txtMunicipio, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), f->txtDatosComunes[10]);
    QTest::keyClick(f->txtDatosComunes[10], Qt::Key_Down);
    QTest::keyClick(f->txtMunicipio, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->txtDistrito);
    f->txtMesa->setFocus();
    QTest::keyClick(f->txtMesa, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->txtDatosComunes[0]);
    QTest::keyClick(f->txtDatosComunes[0], Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), f->txtMesa);

    // Filters: "*" only in the name; letters to capitals; digits only in the values.
    QTest::keyClicks(f->txtMesa, "*a");
    // The "*" is dropped in the station field and the letter raised to a capital.
    EXPECT_EQ(f->txtMesa->text(), "A");
    Escribir(f->txtMunicipio, "m*a?");
    EXPECT_EQ(f->txtMunicipio->text(), "M*A?");
    Vaciar(f->txtDatosComunes[3]);
    QTest::keyClicks(f->txtDatosComunes[3], "1a.2");
    // Only the digits of "1a.2" are kept.
    EXPECT_EQ(f->txtDatosComunes[3]->text(), "12");

    // Colours with the focus, and an emptied value box reads "0" when left.
    auto fondo = [](QLineEdit* t) { return ColorBGR(t->palette().color(QPalette::Base)); };
    f->txtDatosComunes[4]->setFocus();
    EXPECT_EQ(fondo(f->txtDatosComunes[4]), 0xC56A31);
    Vaciar(f->txtDatosComunes[4]);
    f->txtSeccion->setFocus();
    EXPECT_EQ(f->txtDatosComunes[4]->text(), "0");
    EXPECT_EQ(fondo(f->txtDatosComunes[4]), 0xFFFFFF);
    // The section field, which now has focus, takes 0xE1FFFF rather than the 0xC56A31 of a focused
    // value box.
    EXPECT_EQ(fondo(f->txtSeccion), 0xE1FFFF);
    EXPECT_EQ(f->txtDistrito->maxLength(), 2);
    EXPECT_EQ(f->txtDatosComunes[2]->maxLength(), 6);
    // Row 5 accepts three digits, enough for its limit of 100.
    EXPECT_EQ(f->txtDatosComunes[5]->maxLength(), 3);
}

// A saved index of 40, past the 19 entries, selects nothing. An operator saved on row 0 with no
// candidature finds no rows and shows message 303, with no dialog. An election without
// candidatures leaves only the blank entry.
TEST_F(Consulta, CasosQueLaDefinicionDejaAbiertos) {
    Preparar();
    // A saved position past the list selects nothing; a condition restored on a candidature not
    // chosen finds nothing and says so, with no error.
    App().nConsultaSiglasP1 = 40;
    App().nConsultaOperador[0] = 3;
    frmConAutonomicas* f = AbrirConsulta();
    EXPECT_EQ(f->cmbSiglasP1->currentIndex(), -1);
    EXPECT_EQ(Filas(f), 0);
    EXPECT_EQ(f->lblRegistros->text(), Msg(303));
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());

    // An election without candidatures keeps the blank entry alone.
    Sql("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON) VALUES (6, 1, 41, 0)");
    App().aElecciones.push_back(6);
    f = AbrirConsulta();
    // The handler picks the option tagged 6 and accepts, so the click on cmdEleccion returns with
    // election 6 selected.
    AlAbrirseDialogo([](QWidget* d) {
        auto* selector = qobject_cast<frmSelecEleccion*>(d);
        ASSERT_NE(selector, nullptr);
        for (QRadioButton* o : selector->optEleccion())
            if (controles::Tag(o).toInt() == 6) o->setChecked(true);
        QTest::mouseClick(selector->btnAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdEleccion, Qt::LeftButton);
    EXPECT_EQ(App().nTipEleSel, 6);
    EXPECT_EQ(f->cmbSiglasP1->count(), 1);
    EXPECT_EQ(f->cmbSiglasP2->count(), 1);
    EXPECT_EQ(f->cmbSiglasP1->itemText(0), " ");
}

// With JMESCO dropped, the count reads message 304 followed by ": 0", and exactly one error box
// names the table in its third line.
TEST_F(Consulta, UnaConsultaQueElMotorRechazaSeInforma) {
    Preparar(false, "DROP TABLE JMESCO;");
    frmConAutonomicas* f = AbrirConsulta();
    EXPECT_EQ(f->lblRegistros->text(), Msg(304) + ": 0");
    EXPECT_TRUE(Visible(f->lblRegistros));
    EXPECT_EQ(Filas(f), 0);
    const auto& m = entorno.dialogo().mensajes;
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].titulo, Msg(44));
    EXPECT_TRUE(m[0].linea3.contains("JMESCO")) << m[0].linea3.toStdString();
}

// Choosing the option tagged 2 reruns the query on Sur: only Gamma's station, the label naming
// SUR, and nCodMunSel cleared from the kAlfa set before.
TEST_F(Consulta, ElCambioDeCircunscripcionRepiteLaConsulta) {
    Preparar();
    frmConAutonomicas* f = AbrirConsulta();
    App().nCodMunSel = kAlfa;
    AlAbrirseDialogo([](QWidget* d) {
        auto* selector = qobject_cast<frmSelecCircunscripcion*>(d);
        ASSERT_NE(selector, nullptr);
        for (QRadioButton* o : selector->optCircunscripcion())
            if (controles::Tag(o).toInt() == 2) o->setChecked(true);
        QTest::mouseClick(selector->btnAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdCircunscripcion, Qt::LeftButton);
    EXPECT_EQ(App().nDisEleSel, 2);
    ASSERT_EQ(Filas(f), 1);
    EXPECT_EQ(Fila(f, 1), "Gamma 1-001-U");
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(714) + " SUR");
    EXPECT_EQ(App().nCodMunSel, 0);
}

// Shared by both language tests. The tab title depends on bSoloConsulta. After switching to
// language 2 the count is recaptioned, and each button of the title line stands 10 pixels from its
// label.
void CambiarIdioma(Consulta& t, frmConAutonomicas* f, bool bSoloConsulta) {
    EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::EscAutonomicas)->text(), Msg(bSoloConsulta ? 253 : 229));
    ASSERT_TRUE(JuntaResultados::Visible(f->lblIdioma[1]));
    QTest::mouseClick(f->lblIdioma[1], Qt::LeftButton);
    EXPECT_EQ(App().nIdioma, 2);
    EXPECT_EQ(f->lblRegistros->text(), QString::fromUtf8("Meses trobades: 5"));
    EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::EscAutonomicas)->text(),
              bSoloConsulta ? "Resultats" : QString::fromUtf8("Actualització"));
    EXPECT_EQ(f->cmdLimpiarCampos->text(), "Netejar");
    EXPECT_EQ(f->lblDatosComunes[2]->text(), "Cens electoral:");
    EXPECT_EQ(f->cmdEleccion->x(), f->lblEleccion->x() + f->lblEleccion->width() + 10);
    EXPECT_EQ(f->lblCircunscripcion->x() + f->lblCircunscripcion->width() + 10, f->cmdCircunscripcion->x());
    EXPECT_FALSE(f->bConstruyendo);
    (void)t;
}

TEST_F(Consulta, ElCambioDeIdiomaRecaptionaLaCuentaYColocaLaLineaDeTitulo) {
    Preparar(false);
    App().nIdiomaRegional = 2;
    App().bBilingue = true;
    CambiarIdioma(*this, AbrirConsulta(), false);
}

TEST_F(Consulta, ElCambioDeIdiomaEnModoConsulta) {
    Preparar(true);
    App().nIdiomaRegional = 2;
    App().bBilingue = true;
    CambiarIdioma(*this, AbrirConsulta(), true);
}

// With bUnidadJ only the Administración tab is disabled. A non-zero Comarca relabels the province
// line with the comarca's name.
TEST_F(Consulta, UnidadJDeshabilitaAdministracionYUnaComarcaSeNombra) {
    Preparar();
    App().bUnidadJ = true;
    App().oBaseDatos->Comarca = 7;
    App().oBaseDatos->NombreComarca = "Sierra Norte";
    frmConAutonomicas* f = AbrirConsulta();
    EXPECT_FALSE(f->pctOpciones->Pestana(Pantalla::Administracion)->isEnabled());
    EXPECT_FALSE(f->pctOpciones->Titulo(Pantalla::Administracion)->isEnabled());
    EXPECT_TRUE(f->pctOpciones->Pestana(Pantalla::Informes)->isEnabled());
    EXPECT_TRUE(Visible(f->etiProvincia));
    EXPECT_EQ(f->etiProvincia->text(), "Comarca:");
    EXPECT_EQ(f->lblProvincia->text(), "Sierra Norte");
}

// NombreColumnaCandidatura removes spaces and the punctuation shown and keeps the letters. In
// NombresColumnas, column 0 takes the first acronym, column 1 "P2" plus the second, and the other
// columns fixed names. "P.P." therefore gives the same names as "PP".
TEST(ColumnasConsulta, NombresDeLasCabeceras) {
    EXPECT_EQ(consulta::NombreColumnaCandidatura(" RECORTES CERO - M+J - GV "), "RECORTESCEROMJGV");
    EXPECT_EQ(consulta::NombreColumnaCandidatura("P.C.O.E."), "PCOE");
    EXPECT_EQ(consulta::NombreColumnaCandidatura("A;b:c'd`e,f"), "Abcdef");
    const struct {
        std::vector<int> columnas;
        const char *siglas1, *siglas2;
        std::vector<QString> nombres;
    } casos[] = {
        {{0, 1}, "PP", "PP", {"PP", "P2PP"}},
        {{0, 1}, "P.P.", "PP", {"PP", "P2PP"}},
        {{1}, "PP", "PP", {"PP"}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         "A",
         "B",
         {"A", "B", "Electo", "CerAlt", "CerCor", "PVTot", "PVEle", "PVInt", "PAbs", "PVBlan", "PVNul"}},
    };
    for (const auto& c : casos) EXPECT_EQ(consulta::NombresColumnas(c.columnas, c.siglas1, c.siglas2), c.nombres);
}

}  // namespace
