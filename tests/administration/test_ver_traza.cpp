// The trace viewer: its grid over the trace log, the day filter and its spinner, print,
// export, language and a log that cannot be read.
#include "administration/RejillaTraza.h"
#include "administration/frmVerTraza.h"
#include "database/Fixtures.h"
#include "graphics/CajaMensaje.h"
#include "platform/Sistema.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Mensajes.h"
#include "support/ImpresoraPrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

// Control row of JCONTR that Abrir puts before every script: TIPELE 5 for province 41, the
// province that the ini written by Abrir names as current.
const char* kJunta =
    "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP) "
    "VALUES (5, 1, 41, 0, 'Sevilla', 'D', 'S', 'N');";

// Three older lines on two days; the third has no time.
const char* kLineas =
    "INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES ('PC1', '14/03/2011', '09:15', 'Primera');"
    "INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES ('PC1', '15/03/2011', '08:00', 'Segunda');"
    "INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES ('PC1', '15/03/2011', NULL, 'Tercera');";

// Fixture that builds a database in the environment's folder, opens it, shows one viewer and reads
// the trace table back. The clock is pinned to 15/03/2011 10:30. That is the date and hour of the
// line the viewer writes on opening, and the day the filter starts on.
class VerTraza : public ::testing::Test {
protected:
    void SetUp() override {
        // Both the opening trace line and the text of txtFecha take their date from this instant.
        platform::FijarReloj([] { return QDateTime(QDate(2011, 3, 15), QTime(10, 30)); });
        modPrincipal::FijarCarpetaAplicacion(raiz.entorno.carpeta());
    }
    void TearDown() override {
        // Windows are closed and deferred deletes run before the clock and folder are reset, so no
        // widget still pending deletion runs against the restored globals.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::FijarReloj({});
        modPrincipal::FijarCarpetaAplicacion({});
    }
    // The database is the control row followed by sql. ASSERT_EQ ends only this helper when the
    // open result is non-zero, not the calling test.
    void Abrir(const QString& sql = QString::fromLatin1(kLineas)) {
        raiz.Preparar(QString::fromLatin1(kJunta) + sql);
        raiz.EscribirIni("[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41={ACC}\r\n");
        int r = -1;
        raiz.Abrir(&r);
        ASSERT_EQ(r, 0);
    }
    frmVerTraza* Visor() {
        // Any earlier viewer is destroyed first. The grid is filled when the viewer is shown, not
        // when it is built: SinTablaDeTraza drops the table between the two steps and still gets
        // the error.
        visor = std::make_unique<frmVerTraza>();
        visor->show();
        return visor.get();
    }
    // Messages that the environment's dialog recorded instead of showing.
    std::vector<MensajeMostrado>& mensajes() { return raiz.entorno.dialogo().mensajes; }
    // Oldest first by CONTADOR, so last() is the line with the highest counter.
    QStringList Trazas() {
        QStringList t;
        Recordset rs;
        App().oBaseDatos->Consultar("SELECT TRAZA FROM LOG_SISTEMA ORDER BY CONTADOR", TipoRecordset::ForwardOnly, rs);
        for (; rs && !rs->EOF_(); rs->MoveNext()) t << rs->Text("TRAZA");
        return t;
    }
    // Skips row 0, the heading. A grid of 5 rows gives 4 texts.
    static QStringList Columna(const RejillaTraza& g, int c) {
        QStringList t;
        for (int i = 1; i < g.Filas(); ++i) t << g.Texto(i, c);
        return t;
    }
    // A click on the box of a check box (its caption may end before the control's middle).
    static void Casilla(QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2)); }
    // A click on one arrow of the spinner: down moves a day forward.
    static void Flecha(QScrollBar* s, bool abajo) {
        // The option copies the bar's range, value and steps so that the style places the arrow
        // where the bar itself draws it.
        QStyleOptionSlider o;
        o.initFrom(s);
        o.orientation = Qt::Vertical;
        o.minimum = s->minimum();
        o.maximum = s->maximum();
        o.sliderPosition = o.sliderValue = s->value();
        o.singleStep = s->singleStep();
        o.pageStep = s->pageStep();
        o.upsideDown = s->invertedAppearance();
        // AddLine is the arrow that raises the value and SubLine the one that lowers it. The click
        // lands in the middle of the chosen one.
        const QRect r = s->style()->subControlRect(
            QStyle::CC_ScrollBar, &o, abajo ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine, s);
        QTest::mouseClick(s, Qt::LeftButton, {}, r.center());
    }

    RaizDatos raiz{false};
    // Owned by the fixture, so the viewer stays alive after Visor returns until the next Visor
    // call or the end of the test.
    std::unique_ptr<frmVerTraza> visor;
};

// The three lines of kLineas plus the one the viewer writes on opening, shown newest first, with
// the headings, column widths, row colours, captions and date controls of an unfiltered,
// monolingual opening.
TEST_F(VerTraza, AlAbrirseSeTrazaYLaRejillaMuestraTodoDeLoMasNuevo) {
    Abrir();
    ASSERT_FALSE(App().bBilingue);
    frmVerTraza* v = Visor();
    const RejillaTraza& g = *v->fGridMesas;
    ASSERT_TRUE(g.isVisible());
    // Filas counts the heading: 1 + opening line + 3 stored lines = 5.
    EXPECT_EQ(g.Filas(), 5);
    EXPECT_EQ(Columna(g, 2), QStringList({"Consulta de la traza del Sistema.", "Tercera", "Segunda", "Primera"}));
    EXPECT_EQ(Columna(g, 0), QStringList({"15/03/2011", "15/03/2011", "15/03/2011", "14/03/2011"}));
    // Order follows insertion, not the hour. Tercera, which has no hour and shows 00:00, stands
    // above Segunda at 08:00.
    EXPECT_EQ(Columna(g, 1), QStringList({"10:30", "00:00", "08:00", "09:15"}));
    EXPECT_EQ(g.Texto(0, 0), "Fecha");
    EXPECT_EQ(g.Texto(0, 1), "Hora");
    EXPECT_EQ(g.Texto(0, 2), "Traza");
    // The three widths add up to 1415 + 849 + 11886 = 14150 twips.
    EXPECT_EQ(g.AnchoColumnaTwips(0), 1415);
    EXPECT_EQ(g.AnchoColumnaTwips(1), 849);
    EXPECT_EQ(g.AnchoColumnaTwips(2), 11886);
    // ColorFila alternates from row 1, while the model reports white as the background of row 1,
    // the row FilaSeleccionada returns.
    EXPECT_EQ(g.ColorFila(1), 0xEEEEEE);
    EXPECT_EQ(g.ColorFila(2), 0xFFFFFF);
    EXPECT_EQ(g.ColorFila(3), 0xEEEEEE);
    EXPECT_EQ(g.model()->data(g.model()->index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    EXPECT_EQ(g.FilaSeleccionada(), 1);

    EXPECT_EQ(v->lblTitulo->text(), Msg(715));
    EXPECT_EQ(v->chkFiltrar->text(), Msg(725));
    EXPECT_EQ(v->frmFiltrar->title(), Msg(727));
    EXPECT_EQ(v->cmdExportar->text(), "&" + Msg(726));
    EXPECT_EQ(v->cmdImprimir->text(), "&" + Msg(130));
    EXPECT_EQ(v->cmdVolver->text(), "&" + Msg(61));
    EXPECT_EQ(v->windowTitle(), App().sTituloAplicacion);
    // bBilingue is false, so neither language label is shown.
    EXPECT_FALSE(v->lblIdioma[0]->isVisible());
    EXPECT_FALSE(v->lblIdioma[1]->isVisible());
    // Without the filter the date shows the clock's day, but neither the text nor the spinner can
    // be used.
    EXPECT_EQ(v->txtFecha->text(), "15-03-2011");
    EXPECT_FALSE(v->txtFecha->isEnabled());
    EXPECT_FALSE(v->vsScrollFecha->isEnabled());
    EXPECT_TRUE(mensajes().empty());

    // Closing hides the viewer and writes no further line: the last one is still the opening line.
    QTest::mouseClick(v->cmdVolver, Qt::LeftButton);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(Trazas().last(), "Consulta de la traza del Sistema.");
}

// With the filter on, only lines of txtFecha's day are listed. On 13-03-2011 nothing matches, and
// the grid stays visible with only its heading, row 0 selected. Unticking brings back all 5 rows
// with row 1 selected.
TEST_F(VerTraza, ElFiltroMuestraElDiaYSinLineasSoloLaCabecera) {
    Abrir();
    frmVerTraza* v = Visor();
    Casilla(v->chkFiltrar);
    ASSERT_TRUE(v->chkFiltrar->isChecked());
    EXPECT_TRUE(v->vsScrollFecha->isEnabled());
    EXPECT_TRUE(v->txtFecha->isEnabled());
    EXPECT_EQ(v->txtFecha->text(), "15-03-2011");
    // 15-03-2011 holds the opening line, Tercera and Segunda.
    EXPECT_EQ(Columna(*v->fGridMesas, 2), QStringList({"Consulta de la traza del Sistema.", "Tercera", "Segunda"}));

    // The up arrow steps one day back, to 14-03-2011.
    Flecha(v->vsScrollFecha, false);
    EXPECT_EQ(v->txtFecha->text(), "14-03-2011");
    EXPECT_EQ(Columna(*v->fGridMesas, 2), QStringList({"Primera"}));

    Flecha(v->vsScrollFecha, false);
    EXPECT_EQ(v->txtFecha->text(), "13-03-2011");
    EXPECT_TRUE(v->fGridMesas->isVisible());
    EXPECT_EQ(v->fGridMesas->Filas(), 1);
    EXPECT_EQ(v->fGridMesas->Texto(0, 2), "Traza");
    EXPECT_EQ(v->fGridMesas->FilaSeleccionada(), 0);

    Casilla(v->chkFiltrar);
    EXPECT_FALSE(v->vsScrollFecha->isEnabled());
    EXPECT_EQ(v->fGridMesas->Filas(), 5);
    EXPECT_EQ(v->fGridMesas->FilaSeleccionada(), 1);
}

// Giving focus to the date text moves it on to the spinner, so the day can be changed only through
// the arrows.
TEST_F(VerTraza, ElDiaSoloCambiaConElSelector) {
    Abrir();
    frmVerTraza* v = Visor();
    v->activateWindow();
    // QApplication::focusWidget reports only widgets of the active window, so the test waits for
    // activation before moving focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    Casilla(v->chkFiltrar);
    v->txtFecha->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), v->vsScrollFecha);
}

// Down arrow a day forward, up arrow a day back, across months, leap years and years.
TEST_F(VerTraza, ElSelectorCruzaMesesYAnios) {
    // The only stored line is on 29/02/2012, so the grid holds more than its heading only when a
    // step lands on that day.
    Abrir("INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES ('PC1', '29/02/2012', '12:00', 'Bisiesto');");
    frmVerTraza* v = Visor();
    Casilla(v->chkFiltrar);
    struct Caso {
        const char* desde;
        bool adelante;
        const char* hasta;
    };
    // For example, 28-02-2012 forward gives 29-02-2012 in a leap year, and 01-03-2011 back gives
    // 28-02-2011.
    const Caso casos[] = {
        {"31-01-2011", true, "01-02-2011"},  {"28-02-2011", true, "01-03-2011"},  {"28-02-2012", true, "29-02-2012"},
        {"31-12-2011", true, "01-01-2012"},  {"01-03-2011", false, "28-02-2011"}, {"01-03-2012", false, "29-02-2012"},
        {"01-01-2011", false, "31-12-2010"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde);
        // The spinner holds the day of the text, as after a change of its own.
        v->vsScrollFecha->blockSignals(true);
        v->txtFecha->setText(QString::fromLatin1(c.desde));
        v->vsScrollFecha->setValue(QString::fromLatin1(c.desde).left(2).toInt());
        v->vsScrollFecha->blockSignals(false);
        Flecha(v->vsScrollFecha, c.adelante);
        EXPECT_EQ(v->txtFecha->text(), QString::fromLatin1(c.hasta));
        // After the step the bar holds the new day of the month: 01-02-2011 leaves it at 1.
        EXPECT_EQ(v->vsScrollFecha->value(), QString::fromLatin1(c.hasta).left(2).toInt());
        EXPECT_EQ(v->fGridMesas->Filas() > 1, QString::fromLatin1(c.hasta) == "29-02-2012");
    }
    EXPECT_TRUE(mensajes().empty());
}

// More lines than a 16-bit row counter could count.
TEST_F(VerTraza, LlenaCuarentaMilLineas) {
    Abrir(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
        "INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) "
        "SELECT 'PC1', '14/03/2011', '09:00', 'Línea ' || i FROM n;");
    frmVerTraza* v = Visor();
    EXPECT_TRUE(mensajes().empty());
    ASSERT_TRUE(v->fGridMesas->isVisible());
    EXPECT_EQ(v->fGridMesas->Filas(), 40002);
    EXPECT_EQ(v->fGridMesas->Texto(2, 2), QString::fromUtf8("Línea 40000"));
    EXPECT_EQ(v->fGridMesas->Texto(40001, 2), QString::fromUtf8("Línea 1"));
    EXPECT_EQ(v->fGridMesas->ColorFila(40001), 0xEEEEEE);
}

// The grid keeps its lines packed in blocks: lines of every length, one longer than any block
// and an empty hour, each read back whole at its place.
TEST(LineasTraza, CadaLineaSeLeeEnteraEnSuSitio) {
    std::vector<std::array<QString, 3>> entrada;
    for (int i = 0; i < 3000; ++i)
        entrada.push_back({QStringLiteral("%1/03/2011").arg(1 + i % 28, 2, 10, QChar('0')),
                           i % 7 == 0 ? QString() : QStringLiteral("09:%1").arg(i % 60, 2, 10, QChar('0')),
                           QString::fromUtf8("Línea ") + QString(i % 97, QChar(u'ñ')) + QString::number(i)});
    // 70000 characters plus "fin", 70003 in all, longer than any block. The line after it is
    // empty.
    entrada[1500][2] = QString(70000, QChar('x')) + QStringLiteral("fin");
    entrada[1501][2] = QString();
    LineasTraza lineas;
    for (const auto& e : entrada) lineas.Anadir(e[0], e[1], e[2]);
    // Every added line is counted: none is merged or dropped.
    ASSERT_EQ(lineas.size(), static_cast<qsizetype>(entrada.size()));
    for (size_t i = 0; i < entrada.size(); ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(lineas.Texto(static_cast<qsizetype>(i), c), entrada[i][static_cast<size_t>(c)])
                << "línea " << i << ", columna " << c;
}

// Counts the export lines of the trace while the box shows.
class DialogoQueMira : public DialogoRegistro {
public:
    // Runs before the base class records the message, so the callback sees the trace table as it
    // stands while the box is showing.
    std::function<void()> alMostrar;
    void Mostrar() override {
        if (alMostrar) alMostrar();
        DialogoRegistro::Mostrar();
    }
};

// Run twice: with lines, then after emptying the table and deleting the file. Both runs give one
// success box naming the file. The export line is written only after the box closes. An empty
// trace still gets its line but leaves no file.
TEST_F(VerTraza, ExportarAvisaYTrazaAlCerrarElAviso) {
    const QString kExportacion = QStringLiteral("Exportación de la traza del Sistema a fichero plano.");
    Abrir();
    frmVerTraza* v = Visor();
    for (bool vacia : {false, true}) {
        SCOPED_TRACE(vacia ? "traza vacía" : "con líneas");
        if (vacia) {
            App().oBaseDatos->Ejecutar("DELETE FROM LOG_SISTEMA");
            QFile::remove(raiz.entorno.carpeta() + "TRAZA_ESCRUTINIO.TXT");
        }
        auto dialogo = std::make_shared<DialogoQueMira>();
        int lineasAlMostrar = -1;
        // Counts export lines at the moment the box appears, for comparison with the count before
        // the click.
        dialogo->alMostrar = [&] { lineasAlMostrar = static_cast<int>(Trazas().count(kExportacion)); };
        App().dialogoMensaje = dialogo;
        const int antes = static_cast<int>(Trazas().count(kExportacion));
        QTest::mouseClick(v->cmdExportar, Qt::LeftButton);
        ASSERT_EQ(dialogo->mensajes.size(), 1u);
        const MensajeMostrado& m = dialogo->mensajes[0];
        EXPECT_EQ(m.titulo, App().sTituloAplicacion);
        EXPECT_EQ(m.linea1, Msg(738) + " ");
        EXPECT_EQ(m.linea2, raiz.entorno.carpeta() + "TRAZA_ESCRUTINIO.TXT.");
        EXPECT_EQ(m.linea3, "");
        EXPECT_EQ(m.botones, modFunciones::kSoloAceptar);
        EXPECT_EQ(m.icono, modFunciones::kIconoExito);
        // Equal to the count before the click: the line is not yet written while the box shows.
        EXPECT_EQ(lineasAlMostrar, antes);
        EXPECT_EQ(Trazas().count(kExportacion), antes + 1);
        EXPECT_EQ(QFile::exists(raiz.entorno.carpeta() + "TRAZA_ESCRUTINIO.TXT"), !vacia);
    }
}

// The test printer fails to prepare. One notice is shown, the print line is still written, and the
// viewer stays open.
TEST_F(VerTraza, UnaImpresionFallidaTambienSeTraza) {
    Abrir();
    ImpresoraInstalada<ImpresoraPdfPrueba> impresora(raiz.entorno.carpeta() + "PDF/");
    impresora->fallarAlPreparar = true;
    QStringList avisos;
    // Collects notice texts instead of showing them. The hook is cleared right after the click.
    graficos::FijarMsgBox([&](const QString& texto, const QString&) { avisos << texto; });
    frmVerTraza* v = Visor();
    QTest::mouseClick(v->cmdImprimir, Qt::LeftButton);
    graficos::FijarMsgBox({});
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_EQ(Trazas().last(), QString::fromUtf8("Impresión de la traza del Sistema."));
    EXPECT_TRUE(v->isVisible());
}

// Built first, table dropped, then shown. Filling on show fails once, giving one error box whose
// first line is the routine's name followed by a non-zero error number, and the grid is hidden.
TEST_F(VerTraza, SinTablaDeTrazaElErrorYLaRejillaOculta) {
    Abrir();
    visor = std::make_unique<frmVerTraza>();
    App().oBaseDatos->Ejecutar("DROP TABLE LOG_SISTEMA");
    visor->show();
    // One box: the opening fills the grid once.
    ASSERT_EQ(mensajes().size(), 1u);
    const MensajeMostrado& m = mensajes()[0];
    EXPECT_EQ(m.titulo, App().sTituloAplicacion);
    const QString prefijo = "<RellenaGrid>. Se ha producido el error: ";
    EXPECT_TRUE(m.linea1.startsWith(prefijo)) << m.linea1.toStdString();
    // The text after the prefix must read as a non-zero number.
    EXPECT_NE(m.linea1.mid(prefijo.size()).toInt(), 0) << m.linea1.toStdString();
    EXPECT_EQ(m.linea2, "Consulta de la Traza del Sistema.");
    EXPECT_EQ(m.linea3, "Contacte con el Administrador del Sistema.");
    EXPECT_EQ(m.icono, modFunciones::kIconoError);
    EXPECT_FALSE(visor->fGridMesas->isVisible());
}

// With CODCOM 9 the database opens in language 2, as asserted. Clicking lblIdioma[0] switches to
// language 1 and shows lblIdioma[1], while the grid headings stay as they are.
TEST_F(VerTraza, ElIdiomaCambiaLosRotulos) {
    Abrir("UPDATE JCONTR SET CODCOM = 9;");
    ASSERT_EQ(App().nIdioma, 2);
    // What the entry routine sets for a region with a second language.
    App().bBilingue = App().nIdiomaRegional != 1;
    frmVerTraza* v = Visor();
    EXPECT_EQ(v->lblTitulo->text(), "Traça del Sistema");
    EXPECT_TRUE(v->lblIdioma[0]->isVisible());
    EXPECT_FALSE(v->lblIdioma[1]->isVisible());
    QTest::mouseClick(v->lblIdioma[0], Qt::LeftButton);
    EXPECT_EQ(App().nIdioma, 1);
    EXPECT_EQ(v->lblTitulo->text(), "Traza del Sistema");
    EXPECT_EQ(v->cmdVolver->text(), "&Volver");
    EXPECT_TRUE(v->lblIdioma[1]->isVisible());
    EXPECT_EQ(v->fGridMesas->Texto(0, 0), "Fecha");

    // With nIdiomaRegional 6, clicking lblIdioma[1] leaves language 1 and the title unchanged.
    App().nIdiomaRegional = 6;
    QTest::mouseClick(v->lblIdioma[1], Qt::LeftButton);
    EXPECT_EQ(App().nIdioma, 1);
    EXPECT_EQ(v->lblTitulo->text(), "Traza del Sistema");
}

}  // namespace
