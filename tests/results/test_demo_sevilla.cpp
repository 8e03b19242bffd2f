// The results screen on the Sevilla demo board, opened as the program opens it.
#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "results/DemoResultados.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/frmMensaje.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/DemoPantallas.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Opens the results screen on the Sevilla demo through modPrincipal::Main or the fixture's
// AbrirMesaProvisional, then drives it with clicks and keys and compares what it shows with the
// rows stored in JMESCO and JMESPA. The tests move the screen from the constituency total (level
// 2) to a municipality (level 1) and a station (level 0) through its two lists. Mecanografo and
// TeclasDeLaClave replay fast typing from another thread. DialogoIntro answers each of the
// program's message boxes with Enter. Screenshots go through Guardar, and every test checks for a
// null screen before using it.
class DemoSevilla : public DemoResultados {
protected:
    frmEscAutonomicas* Pantalla() { return Visible<frmEscAutonomicas>(); }
};

TEST_F(DemoSevilla, AbreEnElTotalDeLaCircunscripcion) {
    modPrincipal::Main(false);
    frmEscAutonomicas* f = Pantalla();
    ASSERT_NE(f, nullptr);
    Guardar(f, "resultados-sevilla-total.png");
    EXPECT_EQ(f->nNivel, 2);
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "1.539.899");
    ASSERT_GT(f->VSiglas.size(), 1u);
    EXPECT_EQ(f->VSiglas[1]->text(), "PSOE-A");
    EXPECT_EQ(f->VElectos[1]->text(), "6");
    // The longest acronym is cut with "…" and shows whole under the mouse.
    const QString largas = QString::fromUtf8("ADELANTE ANDALUCÍA");
    const auto aa =
        std::find_if(f->VSiglas.begin() + 1, f->VSiglas.end(), [&](const QLabel* l) { return l->toolTip() == largas; });
    ASSERT_NE(aa, f->VSiglas.end());
    // The cut text ends with the ellipsis character U+2026 and fits within the label's width.
    EXPECT_TRUE((*aa)->text().endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetrics((*aa)->font()).horizontalAdvance((*aa)->text()), (*aa)->width());
}

TEST_F(DemoSevilla, UnaMesaDeAlcalaDeGuadairaConSusCifrasYVotos) {
    modPrincipal::Main(false);
    frmEscAutonomicas* f = Pantalla();
    ASSERT_NE(f, nullptr);
    const int municipio = Fila(f->lstMunicipios, QString::fromUtf8("Alcalá de Guadaíra"));
    // Row 0 of the list is the constituency total, so a municipality must be found past it.
    ASSERT_GT(municipio, 0);
    f->lstMunicipios->setCurrentRow(municipio);
    ASSERT_EQ(f->nNivel, 1);
    Guardar(f, "resultados-sevilla-municipio.png");
    // A municipality has no seats: no column, nor a "0" anywhere in it.
    EXPECT_FALSE(f->QElectos->isVisible());
    // Every seats label stays hidden, not only the column heading.
    for (size_t j = 1; j < f->VElectos.size(); ++j) EXPECT_FALSE(f->VElectos[j]->isVisible()) << j;

    const int mesa = Fila(f->lstMesas, "1-002 -A");
    ASSERT_GT(mesa, 0);
    // Clicking at the item's centre goes through the list's mouse handling rather than
    // setCurrentRow.
    QTest::mouseClick(f->lstMesas->viewport(), Qt::LeftButton, {},
                      f->lstMesas->visualItemRect(f->lstMesas->item(mesa)).center());
    ASSERT_EQ(f->nNivel, 0);
    Guardar(f, "resultados-sevilla-mesa.png");
    // The section code keeps its trailing space, as stored.
    EXPECT_EQ(App().sCodSecSel, "002 ");
    const QString campos[] = {"CENELE", "CERTIF", "CERCOR", "VOTTOT", "VOTINT", "VOTELE", "VOTNUL", "VOTBLA"};
    const QString clave =
        " FROM JMESCO WHERE TIPELE = 5 AND CODMUN = 4 AND DISMUN = 1 AND CODSEC = '002 ' AND CODMES = 'A'";
    // The eight fields are the rows 0 to 7 in screen order. Each one is read from the database and
    // shown without thousand dots at a station.
    for (int i = 0; i < 8; ++i) {
        const QVariant v = App().oBaseDatos->Motor()->Scalar("SELECT " + campos[i] + clave);
        EXPECT_EQ(f->txtDatosComunes[i]->text(), QString::number(v.toInt())) << campos[i].toStdString();
    }
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "466");
    auto rs = App().oBaseDatos->Motor()->OpenRecordset(
        "SELECT VOTPAR FROM JMESPA WHERE TIPELE = 5 AND CODMUN = 4 AND DISMUN = 1 AND CODSEC = '002 '"
        " AND CODMES = 'A' ORDER BY ORDPRE",
        platform::TipoRecordset::ForwardOnly);
    // j starts at 1, as the vote labels do. It ends equal to their count, so every label has one
    // stored row, and there are more than ten candidatures.
    size_t j = 1;
    for (; !rs->EOF_(); rs->MoveNext(), ++j) {
        ASSERT_LT(j, f->VVotos.size());
        // Definitive data: the votes are read-only text.
        EXPECT_TRUE(f->VVotos[j]->isVisible());
        EXPECT_EQ(f->VVotos[j]->text(), QString::number(rs->Int("VOTPAR"))) << j;
    }
    EXPECT_EQ(j, f->VVotos.size());
    EXPECT_GT(j, 10u);
}

TEST_F(DemoSevilla, UnaMesaEnEntradaConCifrasTecleadas) {
    frmEscAutonomicas* f = AbrirMesaProvisional();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nNivel, 0);
    ASSERT_TRUE(f->TVotos[1]->isVisible());
    f->txtDatosComunes[4]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->txtDatosComunes[4], "3");
    f->TVotos[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->TVotos[2], "99");
    // Moving focus away makes the box take the last typed value.
    f->TVotos[3]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(f->HayCifrasSinGrabar());
    EXPECT_TRUE(f->cmdModificar->isEnabled());
    // While figures are unsaved the station list is disabled, and row 3 follows row 5 plus the 3
    // typed into row 4.
    EXPECT_FALSE(f->pctMesas->isEnabled());
    EXPECT_EQ(f->txtDatosComunes[3]->text(), QString::number(f->aDatosComunes[5].nValor + 3));
    Guardar(f, "resultados-sevilla-entrada.png");
}

TEST_F(DemoSevilla, ElPanelDeObservacionesDeUnaMesa) {
    frmEscAutonomicas* f = AbrirMesaProvisional();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->cmdObservaciones->isVisible());
    QTest::mouseClick(f->cmdObservaciones, Qt::LeftButton);
    ASSERT_TRUE(f->pctBaseObservaciones->isVisible());
    QTest::keyClicks(f->txtObservaciones, "Se abre la mesa a las 9:05 con un interventor.");
    Guardar(f, "resultados-sevilla-observaciones.png");
    QTest::mouseClick(f->cmdGrabarObs, Qt::LeftButton);
    EXPECT_FALSE(f->pctBaseObservaciones->isVisible());
    // The observation is read back from the database with the station's key, proving Grabar stored
    // it.
    Recordset rs = App().oBaseDatos->DameObservMesa(5, 0, 4, 1, "002 ", "A");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Text("OBSERVACION"), "Se abre la mesa a las 9:05 con un interventor.");
}

// A typist at a fixed pace: keys handed to the window from another thread, queued as the window
// system queues them while the screen is busy.
class Mecanografo : public QThread {
public:
    // The keys are posted, not sent, so they queue behind whatever the screen is doing. postEvent
    // takes ownership of each event.
    Mecanografo(QWindow* ventana, QList<QPair<int, QString>> teclas, int ms)
        : ventana_(ventana), teclas_(std::move(teclas)), ms_(ms) {}

protected:
    void run() override {
        for (const auto& [tecla, texto] : teclas_) {
            QCoreApplication::postEvent(ventana_, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier, texto));
            QCoreApplication::postEvent(ventana_, new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier, texto));
            // The sleep sets the pace between keys.
            msleep(static_cast<unsigned long>(ms_));
        }
    }

private:
    QWindow* ventana_;
    QList<QPair<int, QString>> teclas_;
    int ms_;
};

// The keys of a station "district-section-letter": district, Tab, the section's digits, Tab, letter.
QList<QPair<int, QString>> TeclasDeLaClave(const QString& clave) {
    // For "7-022-B" this gives 7, Tab, 0, 2, 2, Tab, B. The letter key is found by its offset from
    // 'A', so it must be an uppercase Latin letter.
    const QStringList partes = clave.split('-');
    QList<QPair<int, QString>> teclas;
    const auto cifras = [&](const QString& t) {
        for (QChar c : t)
            if (c.isDigit()) teclas.append({Qt::Key_0 + c.digitValue(), QString(c)});
    };
    cifras(partes[0]);
    teclas.append({Qt::Key_Tab, QString()});
    cifras(partes[1]);
    teclas.append({Qt::Key_Tab, QString()});
    teclas.append({Qt::Key_A + (partes[2].at(0).unicode() - 'A'), partes[2]});
    return teclas;
}

TEST_F(DemoSevilla, LasClavesTecleadasDePrisaLleganASuMesa) {
    modPrincipal::Main(false);
    frmEscAutonomicas* f = Pantalla();
    ASSERT_NE(f, nullptr);
    f->lstMunicipios->setCurrentRow(Fila(f->lstMunicipios, "Sevilla"));
    ASSERT_GT(f->lstMesas->count(), 900);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // One station in 25 of the city's 909, through its eleven districts, at 12 ms a key.
    QStringList erradas;
    int tecleadas = 0;
    // Every 25th station is typed, starting from row 1 because row 0 is the municipality itself.
    for (int i = 1; i < f->lstMesas->count(); i += 25, ++tecleadas) {
        const QString clave = f->lstMesas->item(i)->text();
        f->txtDistrito->setFocus(Qt::TabFocusReason);
        // The key text drops spaces, so "7-022 -B" becomes "7-022-B".
        Mecanografo m(f->windowHandle(), TeclasDeLaClave(clave.simplified().remove(' ')), 12);
        m.start();
        while (!m.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(20);
        // A miss records the key and what the list selected instead, or "-" if nothing.
        if (f->lstMesas->currentItem() == nullptr || f->lstMesas->currentItem()->text() != clave)
            erradas << clave + " -> " + (f->lstMesas->currentItem() ? f->lstMesas->currentItem()->text() : "-");
    }
    Guardar(f, "resultados-sevilla-tecleo-rapido.png");
    EXPECT_EQ(f->nNivel, 0);
    EXPECT_TRUE(erradas.isEmpty()) << erradas.size() << " de " << tecleadas << ": " << erradas.join(", ").toStdString();
}

TEST_F(DemoSevilla, UnaClaveSinMesaCierraLasCifras) {
    frmEscAutonomicas* f = AbrirMesaProvisional();
    ASSERT_NE(f, nullptr);
    f->txtSeccion->setFocus(Qt::TabFocusReason);
    // The district is kept, so typing 3 in the section moves to "1-003 -A".
    QTest::keyClicks(f->txtSeccion, "3");
    ASSERT_EQ(f->lstMesas->currentItem()->text(), "1-003 -A");
    f->txtSeccion->selectAll();
    QTest::keyClicks(f->txtSeccion, "999");
    // A key with no station goes back to the municipality row (level 1) and keeps the text typed.
    // It also locks the figures.
    EXPECT_EQ(f->lstMesas->currentRow(), 0);
    EXPECT_EQ(f->nNivel, 1);
    EXPECT_EQ(f->txtSeccion->text(), "999");
    EXPECT_TRUE(f->txtDatosComunes[0]->isReadOnly());
    Guardar(f, "resultados-sevilla-clave-sin-mesa.png");
}

// The program's own dialog answered with Enter each time, its picture kept once.
class DialogoIntro : public IDialogoMensaje {
public:
    void Mostrar() override {
        const EstadoAplicacion& a = App();
        vistos << a.sMsgTitulo + " | " + a.sMsgLinea1;
        frmMensaje f;
        QTimer::singleShot(0, &f, [this, &f] {
            if (!captura.isEmpty() && vistos.size() == nCaptura) f.grab().save(captura);
            QTest::keyClick(&f, Qt::Key_Return);
        });
        f.exec();
    }
    QStringList vistos;
    QString captura;
    qsizetype nCaptura = 0;
};

TEST_F(DemoSevilla, IntroNoCambiaLasCifrasTecleadasEnLaMesa7022B) {
    frmEscAutonomicas* f = AbrirMesaProvisional();
    ASSERT_NE(f, nullptr);
    f->lstMunicipios->setCurrentRow(Fila(f->lstMunicipios, "Sevilla"));
    f->lstMesas->setCurrentRow(Fila(f->lstMesas, "7-022 -B"));
    ASSERT_EQ(f->nNivel, 0);
    ASSERT_EQ(f->VSiglas[7]->text(), "PSOE-A");
    ASSERT_EQ(f->TVotos[7]->text(), "112");
    ASSERT_TRUE(App().bValidacionAutomatica);
    auto dialogo = std::make_shared<DialogoIntro>();
    dialogo->captura = Artefactos() + "resultados-sevilla-error3-intro.png";
    // The second box, the error, is the one saved.
    dialogo->nCaptura = 2;
    App().dialogoMensaje = dialogo;
    modPrincipal::FijarCarpetaAplicacion(CarpetaAplicacionConstruida());
    f->TVotos[7]->setFocus(Qt::TabFocusReason);
    // Tab focus selects "112", so the typed text replaces it.
    QTest::keyClicks(f->TVotos[7], "113");
    QTest::mouseClick(f->cmdModificar, Qt::LeftButton);
    // The confirmation takes Enter as Aceptar; the ERROR-03 box as Cancelar, and nothing is stored.
    ASSERT_EQ(dialogo->vistos.size(), 2);
    EXPECT_TRUE(dialogo->vistos[1].contains("ERROR-03")) << dialogo->vistos[1].toStdString();
    const QString clave =
        " FROM JMESCO WHERE TIPELE = 5 AND CODMUN = 91 AND DISMUN = 7 AND CODSEC = '022 ' AND CODMES = 'B'";
    // Both stored figures still read 302, and the typed 113 stays on screen, unsaved.
    EXPECT_EQ(App().oBaseDatos->Motor()->Scalar("SELECT VOTELE" + clave).toInt(), 302);
    EXPECT_EQ(App().oBaseDatos->Motor()->Scalar("SELECT VOTTOT" + clave).toInt(), 302);
    EXPECT_TRUE(f->HayCifrasSinGrabar());
    EXPECT_EQ(f->TVotos[7]->text(), "113");
    // The recording dialog is put back, so the shared App no longer points at this test's dialog.
    App().dialogoMensaje = std::make_shared<DialogoRegistro>();
}

TEST_F(DemoSevilla, ConUnaObservacionTecleadaLaSalidaPreguntaYCancelarLaConserva) {
    frmEscAutonomicas* f = AbrirMesaProvisional();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->cmdObservaciones, Qt::LeftButton);
    QTest::keyClicks(f->txtObservaciones, "Falta la firma del segundo vocal.");
    // While an observation is being typed, the reports tab is disabled.
    EXPECT_FALSE(f->pctOpciones->Pestana(Pantallas::Pantalla::Informes)->isEnabled());
    // The single answer, false, cancels the exit question, so the screen stays open with the text
    // kept.
    entorno.dialogo().respuestas = {false};
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    ASSERT_EQ(entorno.dialogo().mensajes.size(), 1u);
    EXPECT_EQ(entorno.dialogo().mensajes[0].linea1, Msg(235));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->txtObservaciones->toPlainText(), "Falta la firma del segundo vocal.");
    Guardar(f, "resultados-sevilla-observaciones-bloqueo.png");
}

}  // namespace
