// The reports screen driven by clicks and keys on the small board of the results screen's
// tests (Norte: Alfa and Beta, Sur: Gamma; modified stations in Alfa and Beta), with the
// reports replaced by a recorder: which report each choice starts and with what, the range
// checks, the options' rules, the list, its search and order, the choosers and the frame.
#include "database/clsBaseDatos.h"
#include "reports/ImpresionInformes.h"
#include "export/frmInfAutonomicas.h"
#include "platform/Sistema.h"
#include "support/JuntaResultados.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QTimeEdit>

#include <stdexcept>

namespace {

using Pantallas::Pantalla;

// Joins the codes with commas so a recorded call reads as one line; for example {1,2} gives "1,2",
// and an empty list gives an empty string.
QString Lista(const Lista1<int>& l) {
    QStringList s;
    for (int v : l) s << QString::number(v);
    return s.join(',');
}
// Same joining for names: {Alfa,Beta} gives "Alfa,Beta", which the expected texts show inside
// brackets.
QString Lista(const Lista1<QString>& l) {
    QStringList s;
    for (const QString& v : l) s << v;
    return s.join(',');
}
// Flags print as "V" for true and "F" for false, so the expected lines read "orden V", "pagina F"
// and so on.
QString B(bool b) { return b ? QStringLiteral("V") : QStringLiteral("F"); }

// The progress window as the screen drives it.
class VentanaRegistro : public IProgreso {
public:
    // Each opening clears the title, so any title a report records was set after this opening; the
    // count lets a test prove the window never opened at all.
    void Abrir() override {
        abierta = true;
        ++aperturas;
        titulo.clear();
    }
    // Closing only drops the flag; the opening count is kept across closes.
    void Cerrar() override { abierta = false; }
    bool Abierta() const override { return abierta; }
    void Titulo(const QString& t) override { titulo = t; }
    // The remaining progress calls are accepted and ignored; only the open state, the openings and
    // the title are observed.
    void Proceso(const QString&) override {}
    void Paso(const QString&) override {}
    void Elemento(const QString&) override {}
    void Barra(int, int) override {}
    void Porcentaje(int, const QString&) override {}
    void Ceder() override {}

    bool abierta = false;
    int aperturas = 0;
    QString titulo;
};

// Every report started: its call as one line, the progress title and the screen's state then.
class InformesRegistro : public IImpresionInformes {
public:
    // One entry per report started: its formatted call, plus the progress title, the window's
    // state and the screen's enabled state as seen from inside the report.
    struct Llamada {
        QString texto, titulo;
        bool ventanaAbierta, pantallaHabilitada;
    };
    std::vector<Llamada> llamadas;
    // Both pointers must be set before any report runs, because Anotar dereferences them; SetUp
    // sets the window and AbrirInformes sets the screen.
    VentanaRegistro* ventana = nullptr;
    QWidget* pantalla = nullptr;
    // When true, every report throws after it has been recorded, so a failing print still leaves
    // exactly one entry.
    bool fallar = false;

    // Recorded as "Control <kind> <election> <constituency> [codes] [names]", in the order the
    // screen passes them.
    void ImprimirInformeControl(int nTipo, int nTipEle, int nDisEle, const Lista1<int>& m,
                                const Lista1<QString>& n) override {
        Anotar(
            QStringLiteral("Control %1 %2 %3 [%4] [%5]").arg(nTipo).arg(nTipEle).arg(nDisEle).arg(Lista(m), Lista(n)));
    }
    // With the date filter off the screen passes empty dates and hours, which is why the expected
    // text then reads "- -".
    void ImprimirResultadosPorMesas(bool bFiltro, const Lista1<int>& m, const Lista1<QString>& n, const QString& f1,
                                    const QString& f2, const QString& h1, const QString& h2, bool bOrden) override {
        Anotar(QStringLiteral("HojasMesas %1 [%2] [%3] %4-%5 %6-%7 orden %8")
                   .arg(B(bFiltro), Lista(m), Lista(n), f1, f2, h1, h2, B(bOrden)));
    }
    // The page flag is taken by reference and recorded at entry; any later change the screen makes
    // to it would not show here.
    void ImprimirListadoMesas(const Lista1<int>& m, const Lista1<QString>& n, bool& bPagina, int nDisEle, bool bEspacio,
                              bool bOrden, bool bVertical) override {
        // The multi-string arg fills %1 to %3, the integer call fills %4, and the last call fills
        // %5 to %7.
        Anotar(QStringLiteral("ListadoMesas [%1] [%2] pagina %3 dis %4 espacio %5 orden %6 vertical %7")
                   .arg(Lista(m), Lista(n), B(bPagina))
                   .arg(nDisEle)
                   .arg(B(bEspacio), B(bOrden), B(bVertical)));
    }
    void ImprimirListadoMesasPorFecha(const Lista1<int>& m, const Lista1<QString>& n, const QString& f1,
                                      const QString& f2, const QString& h1, const QString& h2, bool& bPagina,
                                      int nDisEle, bool bEspacio, bool bOrden, bool bVertical) override {
        // The string arg overload takes at most nine strings, so the seven strings fill %1 to %7,
        // the integer fills %8 and the last three flags fill %9 to %11.
        Anotar(QStringLiteral("ListadoMesasFecha [%1] [%2] %3-%4 %5-%6 pagina %7 dis %8 espacio %9 orden %10 vertical "
                              "%11")
                   .arg(Lista(m), Lista(n), f1, f2, h1, h2, B(bPagina))
                   .arg(nDisEle)
                   .arg(B(bEspacio), B(bOrden), B(bVertical)));
    }
    void ImprimirResultadosMunicipios(bool bOrden, const Lista1<int>& m, const Lista1<QString>& n) override {
        Anotar(QStringLiteral("HojasMunicipios orden %1 [%2] [%3]").arg(B(bOrden), Lista(m), Lista(n)));
    }
    void ImprimirListadoMunicipios(const Lista1<int>& m, const Lista1<QString>& n, int nDisEle, bool bOrden,
                                   bool bVertical) override {
        Anotar(QStringLiteral("ListadoMunicipios [%1] [%2] dis %3 orden %4 vertical %5")
                   .arg(Lista(m), Lista(n))
                   .arg(nDisEle)
                   .arg(B(bOrden), B(bVertical)));
    }

private:
    // The snapshot is taken before any throw, so ventanaAbierta and pantallaHabilitada describe
    // the screen while the report is running, and a failing report is still counted.
    void Anotar(const QString& texto) {
        llamadas.push_back({texto, ventana->titulo, ventana->abierta, pantalla->isEnabled()});
        if (fallar) throw std::runtime_error("sin papel");
    }
};

// Fixture built on the results board; it pins the clock, swaps the reports for the recorder and
// builds the reports screen on demand.
class PantallaInformes : public JuntaResultados {
protected:
    // The present moment of every test.
    static QDateTime Ahora() { return QDateTime(QDate(2018, 6, 2), QTime(12, 30)); }

    // The base setup runs first so the board exists; then the clock is pinned, the recorder is
    // tied to the window and installed, and the Informes screen is registered to build a
    // frmInfAutonomicas.
    void SetUp() override {
        JuntaResultados::SetUp();
        // With the clock fixed, the screen's "now" defaults are 02/06/2018 at 12:30 in every test.
        platform::FijarReloj([] { return Ahora(); });
        registro = std::make_shared<InformesRegistro>();
        registro->ventana = ventana.get();
        impresion::FijarInformes(registro);
        Pantallas::Registrar(Pantalla::Informes, [] { return new frmInfAutonomicas; });
    }
    // The screen is destroyed before the base teardown, while the state it may touch on closing
    // still exists.
    void TearDown() override {
        informes.reset();
        JuntaResultados::TearDown();
    }

    // The progress window is installed before the screen is built so the screen drives the
    // recorder's window. Assigning a new screen destroys any earlier one, so each call starts from
    // the screen's defaults.
    frmInfAutonomicas* AbrirInformes() {
        App().frmProgreso = ventana;
        informes = std::make_unique<frmInfAutonomicas>();
        informes->show();
        registro->pantalla = informes.get();
        return informes.get();
    }
    // Ticks or clears an item of the list with the space bar, as the user does.
    static void Marcar(frmInfAutonomicas* f, int fila) {
        // The row is made current first because the space bar toggles the tick of the current item
        // only.
        f->lstMunicipios->setCurrentRow(fila);
        QTest::keyClick(f->lstMunicipios, Qt::Key_Space);
    }
    static QStringList Textos(const QListWidget* l) {
        QStringList s;
        for (int i = 0; i < l->count(); ++i) s << l->item(i)->text();
        return s;
    }
    static int Marcados(const QListWidget* l) {
        int n = 0;
        for (int i = 0; i < l->count(); ++i) n += l->item(i)->checkState() == Qt::Checked;
        return n;
    }
    // Clicks at 8 pixels from the left, halfway down, so the press lands on the indicator of a
    // check or radio button even when its text is short.
    static void Clic(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
    // Index 1 holds the range's start and index 2 its end; index 0 is not used by these tests.
    static void Fechas(frmInfAutonomicas* f, QDate d1, QTime h1, QDate d2, QTime h2) {
        f->DTPickerFecha[1]->setDate(d1);
        f->DTPickerHora[1]->setTime(h1);
        f->DTPickerFecha[2]->setDate(d2);
        f->DTPickerHora[2]->setTime(h2);
    }
    const std::vector<MensajeMostrado>& mensajes() { return entorno.dialogo().mensajes; }

    // Created with the fixture and shared with App().frmProgreso and the recorder, so all three
    // see the same window.
    std::shared_ptr<VentanaRegistro> ventana = std::make_shared<VentanaRegistro>();
    std::shared_ptr<InformesRegistro> registro;
    std::unique_ptr<frmInfAutonomicas> informes;
};

// Every way of choosing a report must start exactly one report with the listed arguments and
// title. During the call the window is open and the screen is disabled; afterwards the window is
// closed, the screen is enabled again and no message has been shown.
TEST_F(PantallaInformes, CadaEleccionDeInformeLlamaAUnInformeConSusArgumentos) {
    // Beta's station was modified later in the day than Alfa's.
    Preparar(false, "UPDATE JMESCO SET ACTHOR = '17:59' WHERE CODMUN = 2;");
    // Ahora's date in the dd/MM/yyyy form the screen passes.
    const QString hoy = "02/06/2018";
    const struct {
        const char* nombre;
        std::function<void(frmInfAutonomicas*)> elegir;
        QString llamada;
        QString titulo;
    } casos[] = {
        {"relación de mesas", [](frmInfAutonomicas* f) { Clic(f->optTipo[0]); }, "Control 0 5 1 [1,2] [Alfa,Beta]",
         Msg(151)},
        {"con errores", [](frmInfAutonomicas* f) { Clic(f->optTipo[1]); }, "Control 1 5 1 [1,2] [Alfa,Beta]", Msg(152)},
        {"modificadas", [](frmInfAutonomicas* f) { Clic(f->optTipo[2]); }, "Control 2 5 1 [1,2] [Alfa,Beta]", Msg(153)},
        {"no modificadas", [](frmInfAutonomicas* f) { Clic(f->optTipo[3]); }, "Control 3 5 1 [1,2] [Alfa,Beta]",
         Msg(154)},
        {"hoja por mesa entre fechas",
         [](frmInfAutonomicas* f) {
             // One sheet per station combined with the date filter; the default range runs from
             // the first modified station at 01/06 10:00 up to now, 02/06 12:30, and no progress
             // title is expected.
             Clic(f->optTipo[4]);
             Clic(f->chkUnoPagina);
             Clic(f->chkInfFecha);
         },
         "HojasMesas V [1,2] [Alfa,Beta] 01/06/2018-" + hoy + " 10:00-12:30 orden F", QString()},
        {"hoja por mesa",
         [](frmInfAutonomicas* f) {
             Clic(f->optTipo[4]);
             Clic(f->chkUnoPagina);
             // The second data order turns the trailing flag into "orden V".
             Clic(f->optOrdenDatos[1]);
         },
         "HojasMesas F [1,2] [Alfa,Beta] - - orden V", QString()},
        {"listado de mesas apaisado, espaciado, página por municipio",
         [](frmInfAutonomicas* f) {
             // Spacing gives "espacio V", chkInfMesas gives "pagina V", and the second form option
             // gives "vertical F".
             Clic(f->optTipo[4]);
             Clic(f->chkEspacios);
             Clic(f->chkInfMesas);
             Clic(f->optFormaInforme[1]);
         },
         "ListadoMesas [1,2] [Alfa,Beta] pagina V dis 1 espacio V orden V vertical F", Msg(155)},
        {"listado de mesas entre fechas: solo Beta, siempre espaciado",
         [](frmInfAutonomicas* f) {
             // Although the date filter clears and disables spacing, the expected call still
             // carries "espacio V". The one-minute range at 17:59 on 1 June catches only Beta, so
             // only code 2 is passed.
             Clic(f->optTipo[4]);
             Clic(f->chkInfFecha);
             Fechas(f, QDate(2018, 6, 1), QTime(17, 59), QDate(2018, 6, 1), QTime(17, 59));
         },
         "ListadoMesasFecha [2] [Beta] 01/06/2018-01/06/2018 17:59-17:59 pagina F dis 1 espacio V orden V vertical V",
         Msg(155)},
        {"hoja por municipio",
         [](frmInfAutonomicas* f) {
             // Kind 5 is the default, and the second data order gives "orden V".
             Clic(f->optTipo[5]);
             Clic(f->optOrdenDatos[1]);
         },
         "HojasMunicipios orden V [1,2] [Alfa,Beta]", Msg(288)},
        {"listado de municipios",
         [](frmInfAutonomicas* f) {
             // The listing choice, still in kind 5, with the second form option giving "vertical
             // F".
             Clic(f->optInfMunicipios[1]);
             Clic(f->optFormaInforme[1]);
         },
         "ListadoMunicipios [1,2] [Alfa,Beta] dis 1 orden V vertical F", Msg(288)},
    };
    // Each case opens a fresh screen and clears the record, so options from an earlier case cannot
    // carry over.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        registro->llamadas.clear();
        frmInfAutonomicas* f = AbrirInformes();
        Clic(f->cmdSelTodos);
        c.elegir(f);
        Clic(f->cmdImprimir);
        // ASSERT stops the case here, because the checks below read the first entry.
        ASSERT_EQ(registro->llamadas.size(), 1u);
        const auto& l = registro->llamadas[0];
        EXPECT_EQ(l.texto, c.llamada);
        EXPECT_EQ(l.titulo, c.titulo);
        // State as seen from inside the report, compared with the state after it returns (checked
        // below).
        EXPECT_TRUE(l.ventanaAbierta);
        EXPECT_FALSE(l.pantallaHabilitada);
        EXPECT_FALSE(ventana->abierta);
        EXPECT_TRUE(f->isEnabled());
        EXPECT_TRUE(mensajes().empty());
    }
}

// A report that throws must still close the window, enable the screen again and show one error
// message, while leaving the screen usable.
TEST_F(PantallaInformes, UnInformeQueFallaDejaLaPantallaHabilitadaYLaVentanaCerrada) {
    Preparar();
    frmInfAutonomicas* f = AbrirInformes();
    // One tick is enough to enable printing, as the next test shows.
    Marcar(f, 0);
    registro->fallar = true;
    Clic(f->cmdImprimir);
    ASSERT_EQ(registro->llamadas.size(), 1u);
    EXPECT_FALSE(ventana->abierta);
    EXPECT_TRUE(f->isEnabled());
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(484));
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoError);
    // The screen goes on: a second print runs.
    registro->fallar = false;
    Clic(f->cmdImprimir);
    EXPECT_EQ(registro->llamadas.size(), 2u);
}

// lblIni counts the ticked items and lblFin counts all items in the list. Printing needs at least
// one tick; exporting also needs kind 4.
TEST_F(PantallaInformes, LasMarcasHabilitanImprimirYExportarSoloParaMesas) {
    Preparar();
    frmInfAutonomicas* f = AbrirInformes();
    EXPECT_TRUE(f->optTipo[5]->isChecked());
    EXPECT_EQ(f->lblIni->text(), "0");
    EXPECT_EQ(f->lblFin->text(), "2");
    EXPECT_FALSE(f->cmdImprimir->isEnabled());
    EXPECT_FALSE(f->cmdExportar->isEnabled());

    Marcar(f, 1);
    EXPECT_EQ(f->lblIni->text(), "1");
    EXPECT_TRUE(f->cmdImprimir->isEnabled());
    EXPECT_FALSE(f->cmdExportar->isEnabled());
    Clic(f->optTipo[4]);
    EXPECT_TRUE(f->cmdExportar->isEnabled());
    // The selected arrays follow the ticks; with only Beta ticked they hold its code and name.
    EXPECT_EQ(Lista(f->aMunicipios), "2");
    EXPECT_EQ(Lista(f->aNombres), "Beta");

    // Invert: Alfa alone; invert again and clear Beta: nothing.
    Clic(f->cmdInvertir);
    EXPECT_EQ(Lista(f->aMunicipios), "1");
    Clic(f->cmdInvertir);
    Marcar(f, 1);
    // With nothing ticked, both buttons go off again, even in kind 4.
    EXPECT_EQ(f->lblIni->text(), "0");
    EXPECT_FALSE(f->cmdImprimir->isEnabled());
    EXPECT_FALSE(f->cmdExportar->isEnabled());
}

// Each kind and each option enables, hides or forces the options that depend on it.
TEST_F(PantallaInformes, LasOpcionesSiguenAlTipoElegido) {
    Preparar();
    frmInfAutonomicas* f = AbrirInformes();
    QWidget* panel = f->pctFondoFormaInforme;
    // Kind 5, one municipality a page: no orientation; several a page: at 7300 twips.
    EXPECT_FALSE(Visible(panel));
    EXPECT_FALSE(f->chkUnoPagina->isEnabled());
    EXPECT_FALSE(f->chkInfFecha->isEnabled());
    Clic(f->optInfMunicipios[1]);
    EXPECT_TRUE(Visible(panel));
    // Integer division gives 486, the panel's y in pixels.
    EXPECT_EQ(panel->y(), 7300 / 15);
    // Beside the candidature order it covers nothing of that panel ("Ordenar por:" whole).
    ASSERT_EQ(panel->parentWidget(), f->pctOrdenDatos->parentWidget());
    EXPECT_FALSE(panel->geometry().intersects(f->pctOrdenDatos->geometry()));
    // Several municipalities a page forces the second order, stores 1 in nOrdenPresentacion and
    // locks both order options.
    EXPECT_TRUE(f->optOrdenDatos[1]->isChecked());
    EXPECT_EQ(App().nOrdenPresentacion, 1);
    EXPECT_FALSE(f->optOrdenDatos[0]->isEnabled());
    EXPECT_FALSE(f->optOrdenDatos[1]->isEnabled());

    // Kind 4, the listing: at 3800 twips, in presentation order that cannot change.
    Clic(f->optTipo[4]);
    // Choosing kind 4 clears kind 5's check, moves the bold font to kind 4 and forces the first
    // municipal option on, with that option disabled.
    EXPECT_FALSE(f->optTipo[5]->isChecked());
    EXPECT_TRUE(f->optTipo[4]->font().bold());
    EXPECT_FALSE(f->optTipo[5]->font().bold());
    EXPECT_TRUE(f->optInfMunicipios[0]->isChecked());
    EXPECT_FALSE(f->optInfMunicipios[0]->isEnabled());
    EXPECT_TRUE(Visible(panel));
    EXPECT_EQ(panel->y(), 3800 / 15);
    EXPECT_FALSE(f->optOrdenDatos[0]->isEnabled());
    EXPECT_TRUE(f->chkEspacios->isEnabled());
    EXPECT_FALSE(f->DTPickerFecha[1]->isEnabled());

    // One sheet per station: spacing cleared and off, no orientation, order free.
    Clic(f->chkEspacios);
    Clic(f->chkUnoPagina);
    EXPECT_FALSE(f->chkEspacios->isChecked());
    EXPECT_FALSE(f->chkEspacios->isEnabled());
    EXPECT_FALSE(Visible(panel));
    EXPECT_TRUE(f->optOrdenDatos[0]->isChecked());
    EXPECT_TRUE(f->optOrdenDatos[0]->isEnabled());
    // Clearing one sheet per station brings back spacing, the orientation panel and the fixed
    // second order.
    Clic(f->chkUnoPagina);
    EXPECT_TRUE(f->chkEspacios->isEnabled());
    EXPECT_TRUE(Visible(panel));
    EXPECT_TRUE(f->optOrdenDatos[1]->isChecked());

    // The date filter: spacing cleared and off, the range on.
    Clic(f->chkEspacios);
    Clic(f->chkInfFecha);
    EXPECT_FALSE(f->chkEspacios->isChecked());
    EXPECT_FALSE(f->chkEspacios->isEnabled());
    for (int i = 1; i <= 2; ++i) {
        EXPECT_TRUE(f->DTPickerFecha[i]->isEnabled());
        EXPECT_TRUE(f->DTPickerHora[i]->isEnabled());
    }
    // The start label takes the colour (0x87,0x87,0x87) only while the filter is off.
    EXPECT_NE(f->lblDesde->palette().color(QPalette::WindowText), QColor(0x87, 0x87, 0x87));
    Clic(f->chkInfFecha);
    EXPECT_TRUE(f->chkEspacios->isEnabled());
    EXPECT_FALSE(f->DTPickerHora[2]->isEnabled());
    EXPECT_EQ(f->lblDesde->palette().color(QPalette::WindowText), QColor(0x87, 0x87, 0x87));

    // Back to kind 5 with several a page chosen: by votes, both orders free; the listing's
    // orientation shows again.
    Clic(f->optTipo[5]);
    // Returning to kind 5 resets the order to the first option, stores 0 and frees both order
    // options.
    EXPECT_TRUE(f->optOrdenDatos[0]->isChecked());
    EXPECT_EQ(App().nOrdenPresentacion, 0);
    EXPECT_TRUE(f->optOrdenDatos[0]->isEnabled());
    EXPECT_TRUE(f->optOrdenDatos[1]->isEnabled());
    EXPECT_FALSE(f->chkInfMesas->isEnabled());
    // A control kind: the orientation goes.
    Clic(f->optTipo[2]);
    EXPECT_FALSE(Visible(panel));
    EXPECT_FALSE(f->optInfMunicipios[1]->isEnabled());
}

// Without a filter the range starts at the earliest modified station and ends now; when nothing
// qualifies, or the query fails, the start falls back to now.
TEST_F(PantallaInformes, LasFechasEmpiezanEnLaPrimeraMesaModificada) {
    Preparar();
    // Each case changes the board further.
    const struct {
        const char* nombre;
        QString sql;
        QDate desde;
        QTime hora;
        int mensajes;
    } casos[] = {
        {"dos mesas el mismo día",
         "UPDATE JMESCO SET ACTDIA = '10/05/2011', ACTHOR = '11:00' WHERE ESTADO = 'M' AND CODMUN = 1;"
         "UPDATE JMESCO SET ACTDIA = '10/05/2011', ACTHOR = '09:15' WHERE ESTADO = 'B';",
         QDate(2011, 5, 10), QTime(9, 15), 0},
        {"ninguna modificada", "UPDATE JMESCO SET ESTADO = 'R' WHERE ESTADO IN ('M', 'B');", Ahora().date(),
         QTime(12, 30), 0},
        {"la consulta falla", "ALTER TABLE JMESCO RENAME COLUMN ACTHOR TO ACTHORA;", Ahora().date(), QTime(12, 30), 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql(c.sql);
        entorno.dialogo().mensajes.clear();
        frmInfAutonomicas* f = AbrirInformes();
        EXPECT_EQ(f->DTPickerFecha[1]->date(), c.desde);
        EXPECT_EQ(f->DTPickerHora[1]->time(), c.hora);
        EXPECT_EQ(f->DTPickerFecha[2]->date(), Ahora().date());
        EXPECT_EQ(f->DTPickerHora[2]->time(), QTime(12, 30));
        // The pickers display dates as dd/MM/yyyy and times as HH:mm.
        EXPECT_EQ(f->DTPickerFecha[1]->text(), c.desde.toString("dd/MM/yyyy"));
        EXPECT_EQ(f->DTPickerHora[2]->text(), "12:30");
        EXPECT_EQ(static_cast<int>(mensajes().size()), c.mensajes);
        // The screen is destroyed before the next case changes the table under it.
        informes.reset();
    }
}

// Checks on the date range run before the window opens: a rejected range shows one warning with
// only an accept button, starts no report and leaves the screen enabled.
TEST_F(PantallaInformes, ElFiltroDeFechasRechazaAntesDeAbrirLaVentana) {
    Preparar(false, "UPDATE JMESCO SET ACTHOR = '17:59' WHERE CODMUN = 2;");
    const struct {
        const char* nombre;
        QDate d1;
        QTime h1;
        QDate d2;
        QTime h2;
        bool bUnoPagina;
        // 0 in titulo means the range is accepted and a report must run.
        int titulo, texto;  // 0: accepted
    } casos[] = {
        {"fin antes del inicio", QDate(2011, 5, 10), QTime(9, 0), QDate(2011, 5, 9), QTime(9, 0), false, 459, 460},
        {"un día, hora de fin antes", QDate(2011, 5, 10), QTime(18, 0), QDate(2011, 5, 10), QTime(17, 59), false, 476,
         477},
        {"un día, misma hora", QDate(2018, 6, 1), QTime(17, 59), QDate(2018, 6, 1), QTime(17, 59), false, 0, 0},
        {"sin mesas modificadas en el intervalo", QDate(2018, 6, 2), QTime(0, 0), QDate(2018, 6, 2), QTime(12, 0),
         false, 459, 461},
        {"sin mesas, una hoja por mesa", QDate(2018, 6, 2), QTime(0, 0), QDate(2018, 6, 2), QTime(12, 0), true, 459,
         461},
        {"la hora cuenta en el primer día", QDate(2018, 6, 1), QTime(18, 0), QDate(2018, 6, 2), QTime(0, 0), false, 459,
         461},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        frmInfAutonomicas* f = AbrirInformes();
        Clic(f->cmdSelTodos);
        Clic(f->optTipo[4]);
        if (c.bUnoPagina) Clic(f->chkUnoPagina);
        Clic(f->chkInfFecha);
        Fechas(f, c.d1, c.h1, c.d2, c.h2);
        // Records, messages and openings are reset after setup, so only the print's effects are
        // counted.
        registro->llamadas.clear();
        entorno.dialogo().mensajes.clear();
        ventana->aperturas = 0;
        Clic(f->cmdImprimir);
        if (c.titulo == 0) {
            EXPECT_EQ(registro->llamadas.size(), 1u);
            EXPECT_TRUE(mensajes().empty());
            continue;
        }
        EXPECT_TRUE(registro->llamadas.empty());
        // Zero openings shows the check ran before the window was opened, not after.
        EXPECT_EQ(ventana->aperturas, 0);
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].titulo, Msg(c.titulo));
        EXPECT_EQ(mensajes()[0].linea1, Msg(c.texto));
        EXPECT_EQ(mensajes()[0].botones, modFunciones::kSoloAceptar);
        EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoAviso);
        EXPECT_TRUE(f->isEnabled());
    }
}

// Typing in the search box moves the current row to the first name that matches; the ticks stay as
// they were.
TEST_F(PantallaInformes, LaBusquedaHaceActualLaPrimeraCoincidenciaSinTocarMarcas) {
    Preparar();
    frmInfAutonomicas* f = AbrirInformes();
    ASSERT_EQ(Textos(f->lstMunicipios), QStringList({"Alfa", "Beta"}));
    Marcar(f, 0);
    // The current row goes back to 0 after ticking, so only the search can move it to Beta.
    f->lstMunicipios->setCurrentRow(0);
    f->txtMunicipio->setFocus();
    // "bE" finds Beta regardless of case.
    QTest::keyClicks(f->txtMunicipio, "bE");
    EXPECT_EQ(f->lstMunicipios->currentRow(), 1);
    EXPECT_EQ(f->lstMunicipios->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(f->lstMunicipios->item(1)->checkState(), Qt::Unchecked);
    // "bEx" matches nothing, and the current row stays on the last match.
    QTest::keyClicks(f->txtMunicipio, "x");
    EXPECT_EQ(f->lstMunicipios->currentRow(), 1);

    // The arrows move the list, never the box's cursor; not past either end.
    const int cursor = f->txtMunicipio->cursorPosition();
    QTest::keyClick(f->txtMunicipio, Qt::Key_Down);
    EXPECT_EQ(f->lstMunicipios->currentRow(), 1);
    QTest::keyClick(f->txtMunicipio, Qt::Key_Up);
    EXPECT_EQ(f->lstMunicipios->currentRow(), 0);
    QTest::keyClick(f->txtMunicipio, Qt::Key_Up);
    EXPECT_EQ(f->lstMunicipios->currentRow(), 0);
    EXPECT_EQ(f->txtMunicipio->cursorPosition(), cursor);
    EXPECT_EQ(Marcados(f->lstMunicipios), 1);
}

// Changing the order or the constituency refills the list and drops the ticks, except when the
// same constituency is chosen again.
TEST_F(PantallaInformes, ElOrdenYLaCircunscripcionVuelvenALlenarLaLista) {
    // Beta is "Aabeta": by name before Alfa.
    Preparar(false, "UPDATE JNOMMU SET NOMMUN = ' Aabeta ' WHERE CODMUN = 2;");
    frmInfAutonomicas* f = AbrirInformes();
    // The screen opens on constituency 1, Norte, sorted by name.
    ASSERT_EQ(App().nDisEleSel, 1);
    EXPECT_TRUE(f->optOrdenNombre->isChecked());
    EXPECT_EQ(Textos(f->lstMunicipios), QStringList({"Aabeta", "Alfa"}));
    Clic(f->cmdSelTodos);

    // Another order: the same constituency's municipalities, none ticked.
    Clic(f->optOrdenCodigo);
    EXPECT_EQ(App().nOrdenMunicipios, 1);
    EXPECT_TRUE(f->optOrdenCodigo->font().bold());
    EXPECT_EQ(Textos(f->lstMunicipios), QStringList({"Alfa", "Aabeta"}));
    EXPECT_EQ(Marcados(f->lstMunicipios), 0);
    // The list is refilled with the same two municipalities, so the total stays 2.
    EXPECT_EQ(f->lblFin->text(), "2");
    EXPECT_FALSE(f->cmdImprimir->isEnabled());

    // The same constituency chosen again keeps the ticks; Sur lists Gamma alone.
    Clic(f->cmdSelTodos);
    // A non-zero value is planted so the test can see that choosing the same constituency keeps
    // it, while changing the constituency resets it to 0.
    App().nCodMunSel = 7;
    // The handler accepts the chooser without changing its choice.
    AlAbrirseDialogo([](QWidget* d) { QTest::mouseClick(d->findChild<QPushButton*>("btnAceptar"), Qt::LeftButton); });
    Clic(f->cmdCircunscripcion);
    EXPECT_EQ(Marcados(f->lstMunicipios), 2);
    EXPECT_EQ(App().nCodMunSel, 7);
    AlAbrirseDialogo([](QWidget* d) {
        // The option with this object name is the one whose choice the following checks show as
        // constituency 2, SUR.
        auto* sur = d->findChild<QRadioButton*>("optCircunscripcion(3)");
        ASSERT_NE(sur, nullptr);
        QTest::mouseClick(sur, Qt::LeftButton, {}, QPoint(8, sur->height() / 2));
        QTest::mouseClick(d->findChild<QPushButton*>("btnAceptar"), Qt::LeftButton);
    });
    Clic(f->cmdCircunscripcion);
    EXPECT_EQ(App().nDisEleSel, 2);
    EXPECT_EQ(Textos(f->lstMunicipios), QStringList({"Gamma"}));
    EXPECT_EQ(f->lblIni->text(), "0");
    // The caption is Msg(714) followed by the upper-case constituency name.
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(714) + " SUR");
    EXPECT_EQ(App().nCodMunSel, 0);
    // The constituency's caption ends 10 pixels before its button.
    EXPECT_EQ(f->lblCircunscripcion->geometry().right() + 1 + 10, f->cmdCircunscripcion->x());
    // And the order keeps to it.
    Clic(f->optOrdenNombre);
    EXPECT_EQ(Textos(f->lstMunicipios), QStringList({"Gamma"}));
}

// Closing the election chooser with either button refills the list and resets the ticks, the
// municipality and section selections and the data order.
TEST_F(PantallaInformes, CerrarElSelectorDeEleccionRellenaPorCualquierBoton) {
    // A municipal election with Alfa alone, first of the list.
    Preparar(false,
             "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP, INDHON, POREXC) "
             "VALUES (4, 1, 41, 0, 'Sevilla', 'P', 'S', 'N', 'S', 3);"
             "INSERT INTO JTOTCO VALUES (4, 1, 41, 0, 0, 0, 'Municipales', 'N', 1000, 12, 561728, 672839, 1500, 2500, "
             "557728, 559228, 18, 5, 45.5, 54.5, 0.27, 0.45);"
             "INSERT INTO JMUNCO VALUES (4, 1, 41, 1, 0, 0, 0, 'N', 1000, 2, 600, 402, 10, 20, 570, 580, 1, 0, 59.88, "
             "40.12, 1.72, 3.33);");
    // The added municipal election gives two elections, so the election chooser is shown.
    ASSERT_EQ(App().aElecciones.size(), 2);
    frmInfAutonomicas* f = AbrirInformes();
    EXPECT_TRUE(Visible(f->cmdEleccion));
    const struct {
        const char* boton;
        int eleccion;
        QStringList lista;
    } casos[] = {{"btnCancelar", 4, {"Alfa"}}, {"btnAceptar", 5, {"Alfa", "Beta"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        // Ticks, the second order and both selections are set before each case, so their reset can
        // be seen.
        Clic(f->cmdSelTodos);
        Clic(f->optOrdenDatos[1]);
        App().nCodMunSel = 7;
        App().sCodSecSel = "001";
        const char* boton = c.boton;
        AlAbrirseDialogo([boton](QWidget* d) {
            if (QString(boton) == "btnAceptar") {
                // Starts from that named option and replaces it with any visible option that is
                // not checked, so accepting always changes the election.
                auto* municipales = d->findChild<QRadioButton*>("optEleccion(1)");
                for (QRadioButton* o : d->findChildren<QRadioButton*>())
                    if (o->isVisible() && !o->isChecked()) municipales = o;
                QTest::mouseClick(municipales, Qt::LeftButton, {}, QPoint(8, municipales->height() / 2));
            }
            QTest::mouseClick(d->findChild<QPushButton*>(boton), Qt::LeftButton);
        });
        Clic(f->cmdEleccion);
        EXPECT_EQ(f->nTipEleInf, c.eleccion);
        EXPECT_EQ(Textos(f->lstMunicipios), c.lista);
        EXPECT_EQ(Marcados(f->lstMunicipios), 0);
        EXPECT_EQ(App().nCodMunSel, 0);
        EXPECT_TRUE(App().sCodSecSel.isEmpty());
        EXPECT_TRUE(f->optOrdenDatos[0]->isChecked());
        EXPECT_EQ(App().nOrdenPresentacion, 0);
    }
}

// With one election and one constituency, both choosers, their captions and the dividing lines are
// hidden.
TEST_F(PantallaInformes, UnaEleccionYUnaCircunscripcionSinSelectores) {
    Preparar();
    // The constituency list is cut down to constituency 1 alone before the screen opens.
    App().aCircunscripciones = Lista1<int>();
    App().aCircunscripciones.push_back(1);
    frmInfAutonomicas* f = AbrirInformes();
    for (QWidget* w : {static_cast<QWidget*>(f->lblEleccion), static_cast<QWidget*>(f->cmdEleccion),
                       static_cast<QWidget*>(f->lblCircunscripcion), static_cast<QWidget*>(f->cmdCircunscripcion),
                       f->lnSup, f->lnInf})
        EXPECT_FALSE(Visible(w)) << w->objectName().toStdString();
}

TEST_F(PantallaInformes, EnConsultaSinInformesDeControlNiFiltroDeFechas) {
    // With Preparar(true) the control reports and Frame2 are hidden, the results panel moves up to
    // y 132, kind 5 is chosen and two tabs are hidden.
    Preparar(true);
    frmInfAutonomicas* f = AbrirInformes();
    EXPECT_FALSE(Visible(f->pctInfControl));
    EXPECT_FALSE(Visible(f->Frame2));
    EXPECT_EQ(f->pctInfResultados->y(), 132);
    EXPECT_TRUE(f->optTipo[5]->isChecked());
    EXPECT_FALSE(Visible(f->pctOpciones->Pestana(Pantalla::Actas)));
    EXPECT_FALSE(Visible(f->pctOpciones->Pestana(Pantalla::Administracion)));
    EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::EscAutonomicas)->text(), Msg(253));
    // The lines keep their constituency chooser.
    EXPECT_TRUE(Visible(f->lnSup));
}

TEST_F(PantallaInformes, ElMarcoRechazaPestanasSinSumarYPreguntaAlSalir) {
    Preparar();
    // With this flag set, the Administracion tab's title is disabled.
    App().bUnidadJ = true;
    frmInfAutonomicas* f = AbrirInformes();
    EXPECT_FALSE(f->pctOpciones->Titulo(Pantalla::Administracion)->isEnabled());
    EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::Informes)->text(), Msg(58));

    // Clicks on two other tabs are turned away: the first with an error message, the second with a
    // warning, and the screen stays open.
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::ConAutonomicas), Qt::LeftButton);
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::Actas), Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(120));
    EXPECT_EQ(mensajes()[0].linea1, Msg(210));
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoError);
    EXPECT_EQ(mensajes()[1].icono, modFunciones::kIconoAviso);
    EXPECT_TRUE(f->isVisible());

    // The queued false answers the first exit question, and the screen stays; the second question,
    // with no queued answer left, closes it.
    entorno.dialogo().respuestas = {false};
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    // Two tab messages plus two exit questions; the fourth is the last question.
    ASSERT_EQ(mensajes().size(), 4u);
    EXPECT_EQ(mensajes()[3].titulo, Msg(233));
    EXPECT_EQ(mensajes()[3].linea1, Msg(234));
    EXPECT_FALSE(f->isVisible());
}

// Clicking the first language label switches nIdioma from 2 to 1 and captions the screen again,
// while the chosen kind, the tick and the counter stay unchanged.
TEST_F(PantallaInformes, ElCambioDeIdiomaRecaptionaSinTocarLaSeleccion) {
    // CODCOM is set to 9 on every row before loading, and the board then opens in language 2, as
    // the assert checks.
    Preparar(false, "UPDATE JCONTR SET CODCOM = 9;");
    ASSERT_EQ(App().nIdioma, 2);
    frmInfAutonomicas* f = AbrirInformes();
    const QString regional = f->optTipo[0]->text();
    Marcar(f, 1);
    Clic(f->optTipo[4]);
    QTest::mouseClick(f->lblIdioma[0], Qt::LeftButton);
    EXPECT_EQ(App().nIdioma, 1);
    EXPECT_NE(f->optTipo[0]->text(), regional);
    EXPECT_EQ(f->optTipo[0]->text(), "Relación de Mesas");
    EXPECT_EQ(f->lblSeleccion->text(), QString::fromUtf8("Selección de Municipio:"));
    EXPECT_EQ(f->lblCircunscripcion->text(), QString::fromUtf8("Circunscripción: NORTE"));
    // Loading is over once the captions have been redone.
    EXPECT_FALSE(f->bCargando);
    EXPECT_TRUE(f->optTipo[4]->isChecked());
    EXPECT_EQ(Marcados(f->lstMunicipios), 1);
    EXPECT_EQ(f->lblIni->text(), "1");
}

}  // namespace
