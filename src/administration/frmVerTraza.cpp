/*
 * Shows the system trace in a grid, either whole or for one day picked with a spinner, and offers
 * printing and a text export. The constructor lays the controls out in twips and logs the
 * consultation. The first show runs Activar, which sets today's date quietly and fills the grid.
 * Later activations only refresh texts and header, because bPrimeraActivacion, shared by
 * showEvent, event and Activar, is then false. The spinner handler rolls the day across months and
 * years on the date text and refills. RellenaGrid turns each kind of failure into one message.
 */
#include "administration/frmVerTraza.h"

#include "administration/RejillaTraza.h"
#include "database/clsBaseDatos.h"
#include "platform/NumerosError.h"
#include "platform/Sistema.h"
#include "reports/modInformes.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/pantallas/Traza.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>
#include <exception>

using namespace controles;

namespace {

constexpr int kGranate = 0x030366;
constexpr int kAzulMarino = 0x800000;
constexpr int kFondo = 0xF3FDFE;
constexpr int kBlanco = 0xFFFFFF;
// Grid width in twips; RellenaGrid splits it, less kMargenRejilla, into the three column widths.
constexpr int kAnchoRejilla = 14500;
// Twips of the grid's width that its columns leave free.
constexpr int kMargenRejilla = 350;

// Carries a failure out of RellenaGrid's try block to its handler, which shows numero as the error
// number and descripcion below it.
struct FalloRelleno {
    int numero;
    QString descripcion;
};

// Zero-pads to two digits: 7 gives "07", while 123 stays "123".
QString DosCifras(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Writes the day-first form LeerFecha reads back: day 5 and month 3 give "05-03-" followed by the
// year in full.
QString TextoFecha(int d, int m, int y) { return DosCifras(d) + "-" + DosCifras(m) + "-" + QString::number(y); }

// The day text, day first; the year as written.
QDate LeerFecha(const QString& texto) {
    const QStringList partes = texto.split(QLatin1Char('-'));
    if (partes.size() != 3) return {};
    // Non-numeric parts read as 0 and give an invalid date; vsScrollFecha_Change checks isValid,
    // but RellenaGrid passes the date on as it comes.
    return QDate(partes[2].toInt(), partes[1].toInt(), partes[0].toInt());
}

void MostrarFalloRelleno(int numero, const QString& descripcion) {
    // The single report for every RellenaGrid failure: the number goes into the message line, the
    // description beneath it.
    modFunciones::MostrarMensaje(App().sTituloAplicacion,
                                 QStringLiteral("<RellenaGrid>. Se ha producido el error: ") + QString::number(numero),
                                 descripcion, QStringLiteral("Contacte con el Administrador del Sistema."),
                                 modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
}

}  // namespace

frmVerTraza::frmVerTraza(QWidget* parent) : QDialog(parent) {
    const EstadoAplicacion& a = App();
    setObjectName(QStringLiteral("frmVerTraza"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Px(15360), Px(11520));
    Centrar(this);
    ColorFondo(this, kFondo);
    setFont(Arial(8.25));
    setWindowTitle(a.sTituloAplicacion);

    lblNombreJunta = modFunciones::CrearNombreJunta(this, RectTwips(60, 105, 15255, 345));
    // Both labels take the same rectangle; the filter installed on each sends a left-button
    // release to lblIdioma_Click with that label's index.
    for (int i = 0; i < 2; ++i) {
        QLabel* l = Etiqueta(this, NombreElemento("lblIdioma", i), RectTwips(13950, 1425, 1275, 225),
                             Verdana(9, false, true), kGranate, Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        lblIdioma.push_back(l);
    }
    lblIdioma[0]->setText(QStringLiteral("Castellano"));
    lblIdioma[1]->setText(QString::fromUtf8("Català"));
    lblTitulo = Etiqueta(this, "lblTitulo", RectTwips(120, 2000, 4500, 330), Arial(12, true), kAzulMarino);

    // The grid stays hidden until RellenaGrid has read every row, so a failed fill leaves nothing
    // half shown.
    fGridMesas = new RejillaTraza(this);
    fGridMesas->setObjectName(QStringLiteral("fGridMesas"));
    fGridMesas->setGeometry(RectTwips(400, 2600, kAnchoRejilla, 7500));
    fGridMesas->hide();

    frmFiltrar = new QGroupBox(this);
    frmFiltrar->setObjectName(QStringLiteral("frmFiltrar"));
    frmFiltrar->setGeometry(RectTwips(120, 10320, 6300, 900));
    // Calibri is not among the fonts installed; Arial at a point less keeps the day whole.
    frmFiltrar->setFont(Arial(11));
    ColorFondo(frmFiltrar, kBlanco);
    chkFiltrar = new QCheckBox(frmFiltrar);
    chkFiltrar->setObjectName(QStringLiteral("chkFiltrar"));
    chkFiltrar->setGeometry(RectTwips(300, 350, 3855, 285));
    chkFiltrar->setFont(Arial(11.25));
    txtFecha = new QLineEdit(frmFiltrar);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    txtFecha->setGeometry(RectTwips(4360, 350, 1300, 405));
    txtFecha->setFont(Arial(11));
    txtFecha->setAlignment(Qt::AlignCenter);
    // The date text and spinner stay disabled until chkFiltrar is ticked; chkFiltrar_Click
    // switches both.
    txtFecha->setEnabled(false);
    txtFecha->installEventFilter(this);
    vsScrollFecha = new QScrollBar(Qt::Vertical, frmFiltrar);
    vsScrollFecha->setObjectName(QStringLiteral("vsScrollFecha"));
    vsScrollFecha->setGeometry(RectTwips(5700, 340, 350, 400));
    // The range is wider than any month, so the spinner can step past the last day;
    // vsScrollFecha_Change reads a value above the month's days as a roll forward and 0 as a roll
    // back.
    vsScrollFecha->setRange(0, 32767);
    vsScrollFecha->setSingleStep(1);
    vsScrollFecha->setPageStep(1);
    vsScrollFecha->setFocusPolicy(Qt::StrongFocus);
    vsScrollFecha->setEnabled(false);

    cmdExportar =
        BotonGris(this, QStringLiteral("cmdExportar"), QString(), RectTwips(7800, 10800, 1725, 400), Arial(9, true));
    cmdImprimir =
        BotonGris(this, QStringLiteral("cmdImprimir"), QString(), RectTwips(10500, 10800, 1725, 400), Arial(9, true));
    cmdVolver =
        BotonGris(this, QStringLiteral("cmdVolver"), QString(), RectTwips(13300, 10800, 1725, 400), Arial(9, true));

    // QCheckBox::clicked fires only on user action, so setting the box from code does not refill
    // the grid.
    connect(chkFiltrar, &QCheckBox::clicked, this, &frmVerTraza::chkFiltrar_Click);
    // valueChanged also fires on setValue, which is why Activar blocks signals and why
    // vsScrollFecha_Change runs nested.
    connect(vsScrollFecha, &QScrollBar::valueChanged, this, &frmVerTraza::vsScrollFecha_Change);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmVerTraza::cmdImprimir_Click);
    connect(cmdExportar, &QPushButton::clicked, this, &frmVerTraza::cmdExportar_Click);
    connect(cmdVolver, &QPushButton::clicked, this, &frmVerTraza::cmdVolver_Click);

    // Loading.
    modFunciones::CargarFondo(this, a.sRutaImagenes + a.sBannerComunidad);
    for (QPushButton* b : {cmdExportar, cmdImprimir, cmdVolver}) ColoresBotonGris(b, a.nColorTextoBoton, a.nColorBoton);
    lblIdioma[1]->setText(modFunciones::DameNombreIdioma(a.nIdiomaRegional));
    MostrarIdiomas();
    // A log line is written each time the dialog is built, whether or not the grid fills.
    a.oBaseDatos->InsertaLog(QStringLiteral("Consulta de la traza del Sistema."));
    // Set last, so the first showEvent takes Activar's one-time path.
    bPrimeraActivacion = true;
}

void frmVerTraza::MostrarIdiomas() { modFunciones::MostrarIdiomas(lblIdioma); }

void frmVerTraza::PonerTextosIdioma() {
    lblTitulo->setText(Msg(715));
    chkFiltrar->setText(Msg(725));
    cmdExportar->setText("&" + Msg(726));
    cmdImprimir->setText("&" + Msg(130));
    cmdVolver->setText("&" + Msg(61));
    frmFiltrar->setTitle(Msg(727));
}

void frmVerTraza::Activar() {
    setWindowTitle(App().sTituloAplicacion);
    PonerTextosIdioma();
    modFunciones::ConfigurarCabecera(this);
    // Everything below runs once per dialog: later activations keep the day the user chose.
    if (!bPrimeraActivacion) return;
    bPrimeraActivacion = false;
    const QDate hoy = platform::Ahora().date();
    txtFecha->setText(hoy.toString(QStringLiteral("dd-MM-yyyy")));
    // The spinner takes the day quietly: its change would fill the grid once more, unfiltered
    // as the fill below.
    vsScrollFecha->blockSignals(true);
    vsScrollFecha->setValue(hoy.day());
    vsScrollFecha->blockSignals(false);
    vsScrollFecha->setMinimum(0);
    RellenaGrid();
    // Texts are set again after the fill.
    PonerTextosIdioma();
}

void frmVerTraza::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (bPrimeraActivacion) Activar();
}

// After the first show, each window activation reruns Activar, which then only refreshes titles,
// texts and header.
bool frmVerTraza::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !bPrimeraActivacion) Activar();
    return QDialog::event(e);
}

bool frmVerTraza::eventFilter(QObject* o, QEvent* e) {
    // The day changes only through the spinner.
    if (o == txtFecha && e->type() == QEvent::FocusIn) {
        vsScrollFecha->setFocus();
        // The focus event still goes through; focus just moves on to the spinner, so the text is
        // never edited by hand.
        return false;
    }
    // A left release on a language label is consumed here; other events go on to the dialog.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        for (int i = 0; i < 2; ++i) {
            if (o == lblIdioma[static_cast<size_t>(i)]) {
                lblIdioma_Click(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmVerTraza::RellenaGrid() {
    fGridMesas->hide();
    try {
        Recordset rs;
        // A nonzero return from DameTraza is taken as the error number, with a fixed description.
        const int n = App().oBaseDatos->DameTraza(chkFiltrar->isChecked(), LeerFecha(txtFecha->text()), rs);
        if (n != 0) throw FalloRelleno{n, QStringLiteral("Consulta de la Traza del Sistema.")};

        // With 14500 and 350, w is 14150 and the columns get 1415, 849 and 11886 twips, which
        // together fill w exactly.
        const int w = kAnchoRejilla - kMargenRejilla;
        fGridMesas->FijarAnchos({static_cast<int>(std::lround(w / 10.0)), static_cast<int>(std::lround(w / 10.0 * 0.6)),
                                 static_cast<int>(std::lround(w / 10.0 * 8.4))});

        // Any number of lines: a board that enters its stations from scratch traces tens of thousands.
        LineasTraza lineas;
        const int cFecha = 2, cHora = 3, cTraza = 4;
        // With exactly five fields and FECHA, HORA and TRAZA at 2, 3 and 4, rows are read by
        // position; otherwise every row looks the three up by name.
        const bool bOrdenEsperado = rs->FieldCount() == 5 && rs->FieldName(cFecha) == QLatin1String("FECHA") &&
                                    rs->FieldName(cHora) == QLatin1String("HORA") &&
                                    rs->FieldName(cTraza) == QLatin1String("TRAZA");
        for (; !rs->EOF_(); rs->MoveNext()) {
            const QVariant fecha = bOrdenEsperado ? rs->Field(cFecha) : rs->Field(QStringLiteral("FECHA"));
            const QVariant hora = bOrdenEsperado ? rs->Field(cHora) : rs->Field(QStringLiteral("HORA"));
            const QVariant traza = bOrdenEsperado ? rs->Field(cTraza) : rs->Field(QStringLiteral("TRAZA"));
            // A null date or trace aborts the whole fill with the null-use number; a null hour
            // becomes "00:00" instead.
            if (fecha.isNull() || traza.isNull())
                throw FalloRelleno{platform::errores::kUsoNoValidoDeNull, QString::fromUtf8("Uso no válido de Null.")};
            lineas.Anadir(fecha.toString(), hora.isNull() ? QStringLiteral("00:00") : hora.toString(),
                          traza.toString());
        }
        rs->Close();
        fGridMesas->Llenar(std::move(lineas));
        fGridMesas->show();
        fGridMesas->setFocus();
        // Row 1 is selected only when Filas reports more than one row.
        if (fGridMesas->Filas() > 1) fGridMesas->SeleccionarFila(1);
    } catch (const FalloRelleno& f) {
        MostrarFalloRelleno(f.numero, f.descripcion);
    } catch (const platform::DbError& e) {
        MostrarFalloRelleno(e.numero(), e.descripcion());
    } catch (const std::exception& e) {
        MostrarFalloRelleno(platform::errores::kErrorInterno, QString::fromUtf8(e.what()));
    }
}

void frmVerTraza::chkFiltrar_Click() {
    const bool b = chkFiltrar->isChecked();
    vsScrollFecha->setEnabled(b);
    txtFecha->setEnabled(b);
    // Ticking goes through the spinner handler, so the date text is rebuilt before the filtered
    // fill; unticking refills unfiltered.
    if (b)
        vsScrollFecha_Change();
    else
        RellenaGrid();
}

// Setting the spinner's value here runs this handler again, nested: at a month's end the grid
// is filled for the day between as well, and the outermost call writes last.
void frmVerTraza::vsScrollFecha_Change() {
    int d = vsScrollFecha->value();
    const QDate fecha = LeerFecha(txtFecha->text());
    int m = fecha.isValid() ? fecha.month() : 1;
    int y = fecha.isValid() ? fecha.year() : platform::Ahora().date().year();
    // Example: text "31-01-" plus year and the spinner moved to 32. setValue(1) reenters with the
    // text still in month 1, writes "01-01-" and fills. The outer call then writes "01-02-" and
    // fills last.
    if (vsScrollFecha->value() > modFunciones::DiasDelMes(m, y)) {
        vsScrollFecha->setValue(1);
        d = 1;
        if (++m == 13) {
            m = 1;
            ++y;
        }
    }
    // Example: from day 1 of month 3 stepped down to 0. Month becomes 2, and the text is written
    // before setValue, so the nested call reads month 2 and keeps that last day.
    if (vsScrollFecha->value() == 0) {
        if (--m == 0) {
            m = 12;
            --y;
        }
        d = modFunciones::DiasDelMes(m, y);
        txtFecha->setText(TextoFecha(d, m, y));
        vsScrollFecha->setValue(d);
    }
    txtFecha->setText(TextoFecha(d, m, y));
    RellenaGrid();
}

void frmVerTraza::lblIdioma_Click(int i) {
    if (modFunciones::CambiarIdioma(i)) {
        PonerTextosIdioma();
        modFunciones::ConfigurarCabecera(this);
    }
    MostrarIdiomas();
}

void frmVerTraza::cmdImprimir_Click() {
    try {
        // The filter goes as 1 or 0 together with the date text as shown, even when the filter is
        // off.
        modInformes::ImprimirTraza(chkFiltrar->isChecked() ? 1 : 0, txtFecha->text());
    } catch (const std::exception&) {
        // The printout reports its own failures; the trace line is written all the same.
    }
    App().oBaseDatos->InsertaLog(QStringLiteral("Impresión de la traza del Sistema."));
}

void frmVerTraza::cmdExportar_Click() {
    // When the export reports failure, nothing is shown and no log line is written.
    if (!modFunciones::ExportarTraza()) return;
    // The success message names a fixed file in the application folder.
    modFunciones::MostrarMensaje(App().sTituloAplicacion, Msg(738) + " ",
                                 modPrincipal::CarpetaAplicacion() + QStringLiteral("TRAZA_ESCRUTINIO.TXT."), QString(),
                                 modFunciones::kSoloAceptar, modFunciones::kIconoExito, 0);
    App().oBaseDatos->InsertaLog(QStringLiteral("Exportación de la traza del Sistema a fichero plano."));
}
