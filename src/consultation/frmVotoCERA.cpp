/*
 * Shows, for one constituency picked from a drop-down list, a grid of countries with their votes,
 * census, vote share, requested votes and share of those. The constructor builds the widgets in
 * twips, then Cargar fills the constituency list, selects its first entry, reads that
 * constituency's countries ordered by votes and draws the grid. Picking another entry, or clicking
 * the party or votes heading, rereads aPaises and redraws the grid, while the scroll bar slides
 * pctMovil inside pctFijo. bCargando is shared state that silences the list-click and scroll
 * handlers while the code sets their values itself. An event filter plus a queued lost-focus call
 * close the open list on a click elsewhere without undoing the arrow's own toggle.
 */
#include "consultation/frmVotoCERA.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/RejillaCandidaturas.h"
#include "shell/pantallas/RelojDeArena.h"
#include "shell/pantallas/Paneles.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <iterator>

using namespace controles;
using namespace paneles;
using rejilla::Destruir;
using votocera::DatosPais;

namespace {

// Background of even-numbered rows (i % 2 == 0 in DibujarRejilla); odd rows stay kBlanco, so the
// rows alternate.
constexpr int kFilaPar = 0xF2F0F2;
// Rows shown at once before the scroll bar is needed; with 22, AltoFijo gives 21 * 300 + 210 + 15
// = 6525 twips of window.
constexpr int kFilasEnVista = 22;

// The grid, in twips of pctGrid; a row's labels stand under their headings.
constexpr int kArribaCabecerasCERA = 420;
// Top of the row window pctFijo inside pctGrid, below the headings at 420 and the two heading
// rules at 680 and 695.
constexpr int kArribaFijoCERA = 750;
constexpr int kAnchoFijo = 9990;
constexpr int kIzquierdaFila = 30;
constexpr int kAnchoFila = 9930;
constexpr int kAltoFila = 195;
// Distance between row tops: row i (counted from 1) starts at (i - 1) * 300, is 195 high and has
// its separator 210 below its top.
constexpr int kPasoFila = 300;
constexpr int kArribaSeparadorFila = 210;

// One grid column: the heading label's object name, the base name of its row labels, left and
// width in twips of pctGrid, and alignment. The order must match the label vectors in
// DisenarRejilla and DibujarRejilla and the texts array built for each row.
struct Columna {
    const char* cabecera;
    const char* fila;
    int izquierda, ancho;
    Qt::Alignment alineacion;
};
constexpr Qt::Alignment kIzq = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kDer = Qt::AlignRight | Qt::AlignVCenter;
// The lefts are heading positions; row labels subtract kIzquierdaFila because they sit in a row
// panel that itself starts 30 twips in.
const Columna kColumnas[] = {
    {"QPartido", "VPartido", 90, 3600, kIzq},
    {"QVotos", "VVotos", 3750, 1150, kDer},
    {"QCenso", "VCenso", 5000, 1150, kDer},
    {"QPctje", "VPctje", 6250, 900, kDer},
    {"QVotoSolicitado", "VVotoSolicitado", 7250, 1200, kDer},
    {"QPcVS", "VPcVS", 8550, 900, kDer},
};

// Whole counts with thousands grouping, in the "##,##0" pattern that formato::Formatear takes.
QString Cuenta(int n) { return formato::Formatear(static_cast<double>(n), QStringLiteral("##,##0")); }
// Shares with at least one integer digit and two decimals.
QString Cuota(float f) { return formato::Formatear(f, QStringLiteral("#0.00")); }

// The window's height for n rows in view: the last row's separator and one pixel more.
constexpr int AltoFijo(int nFilas) { return (nFilas - 1) * kPasoFila + kArribaSeparadorFila + 15; }

}  // namespace

// The design must come first: Cargar colours, fills and shows the widgets that Disenar creates.
frmVotoCERA::frmVotoCERA(QWidget* parent) : PantallaPrincipal(Marco::VotoCERA(), parent) {
    Disenar();
    Cargar();
}

// --- Design ------------------------------------------------------------------------------

void frmVotoCERA::Disenar() {
    setObjectName(QStringLiteral("frmVotoCERA"));
    CrearMarco(QSize(15360, 11520));
    ColorFondo(this, kBlanco);
    setFont(Verdana(8.25));
    // A click on anything that takes no focus of its own gives it to the screen, so that the
    // open constituency list loses it and closes.
    setFocusPolicy(Qt::ClickFocus);

    CrearCabecera(this, RectTwips(1500, 555, 12360, 480));

    lnSup = Linea(this, QStringLiteral("lnSup"), RectTwips(2460, 1395, 12630, 15), kAzulTexto);
    lnInf = Linea(this, QStringLiteral("lnInf"), RectTwips(2460, 1860, 12630, 15), kAzulTexto);
    lblCircunscripcion = Etiqueta(this, "lblCircunscripcion", RectTwips(2550, 1455, 12000, 360), Arial(9.75, true),
                                  kAzulTexto, Qt::AlignRight | Qt::AlignVCenter);
    // The constituency label, arrow and rules start hidden; CargarCircunscripciones shows them
    // only when there is more than one constituency.
    lblCircunscripcion->hide();
    cmdCircunscripciones = new QToolButton(this);
    cmdCircunscripciones->setObjectName(QStringLiteral("cmdCircunscripciones"));
    cmdCircunscripciones->setGeometry(RectTwips(14700, 1470, 330, 330));
    // The button leaves the focus where it is: the list's loss of focus is the click elsewhere.
    cmdCircunscripciones->setFocusPolicy(Qt::NoFocus);
    // The filter watches presses on the arrow so that bPulsandoFlecha is set before the list's
    // queued lost-focus call runs.
    cmdCircunscripciones->installEventFilter(this);
    cmdCircunscripciones->hide();
    PonerFlecha(false);
    connect(cmdCircunscripciones, &QToolButton::clicked, this, &frmVotoCERA::cmdCircunscripciones_Click);

    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(300, 1905, 14760, 9615));
    DisenarRejilla();
    cmdImprimir =
        BotonGris(pctFondo, QStringLiteral("cmdImprimir"), QString(), RectTwips(10080, 7700, 2400, 375), Verdana(8.25));
    connect(cmdImprimir, &QPushButton::clicked, this, &frmVotoCERA::ImprimirListado);

    // The constituency chooser is a list widget laid over the grid just under the arrow, shown
    // only while open.
    cmbCircunscripcion = new QListWidget(this);
    cmbCircunscripcion->setObjectName(QStringLiteral("cmbCircunscripcion"));
    cmbCircunscripcion->setGeometry(RectTwips(9000, 1890, 6030, 2400));
    cmbCircunscripcion->setFont(Arial(9));
    cmbCircunscripcion->installEventFilter(this);
    cmbCircunscripcion->hide();
    // The clicked row's index goes to cmbCircunscripcion_Click, which ignores it while bCargando
    // is set.
    connect(cmbCircunscripcion, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { cmbCircunscripcion_Click(cmbCircunscripcion->row(item)); });
}

void frmVotoCERA::DisenarRejilla() {
    // The height is the window's top, plus the window, plus a margin: 750 + 6525 + 100 = 7375
    // twips; DibujarRejilla recomputes it the same way in pixels.
    pctGrid = Panel(pctFondo, "pctGrid", RectTwips(2130, 150, 10350, kArribaFijoCERA + AltoFijo(kFilasEnVista) + 100),
                    kBlanco);
    lbTitulo = TituloPanel(pctGrid, "lbTitulo", 9000);

    std::vector<QLabel*> cabeceras;
    for (const Columna& c : kColumnas) {
        QLabel* l =
            Etiqueta(pctGrid, QLatin1String(c.cabecera), RectTwips(c.izquierda, kArribaCabecerasCERA, c.ancho, 240),
                     Arial(9, true), kAzulTexto, c.alineacion);
        cabeceras.push_back(l);
    }
    // The heading pointers are taken in kColumnas order.
    QPartido = cabeceras[0];
    QVotos = cabeceras[1];
    QCenso = cabeceras[2];
    QPctje = cabeceras[3];
    QVotoSolicitado = cabeceras[4];
    QPcVS = cabeceras[5];
    // The two share columns keep a fixed "%" heading; PonerTextosIdioma does not retitle them.
    QPctje->setText(QStringLiteral("%"));
    QPcVS->setText(QStringLiteral("%"));
    // Only the party and votes headings are clickable; eventFilter turns a left-button release on
    // either into a reorder.
    for (QLabel* l : {QPartido, QVotos}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    Linea(pctGrid, NombreElemento("lnCabecera", 0), RectTwips(30, 680, kAnchoFijo, 15), kReglaOscura);
    Linea(pctGrid, NombreElemento("lnCabecera", 1), RectTwips(30, 695, kAnchoFijo, 15), kReglaClara);

    // pctFijo is the visible window, and pctMovil holds every row and is moved up inside it to
    // scroll.
    pctFijo = Panel(pctGrid, "pctFijo", RectTwips(0, kArribaFijoCERA, kAnchoFijo, AltoFijo(kFilasEnVista)), kBlanco);
    pctMovil = Panel(pctFijo, "pctMovil", RectTwips(0, 0, kAnchoFijo, AltoFijo(kFilasEnVista)), kBlanco);
    VScroll1 = new QScrollBar(Qt::Vertical, pctGrid);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(RectTwips(kAnchoFijo + 30, kArribaFijoCERA, kAnchoScroll, AltoFijo(kFilasEnVista)));
    VScroll1->hide();
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmVotoCERA::VScroll1_Change);

    // Row 0 is a hidden template whose labels carry the geometry, font and alignment that
    // DibujarRejilla copies into each real row; element 0 of every row vector, separators
    // included, is this template.
    QWidget* plantilla = Panel(pctMovil, "PLine(0)", RectTwips(kIzquierdaFila, 0, kAnchoFila, kAltoFila), kBlanco);
    plantilla->hide();
    PLine.push_back(plantilla);
    std::vector<QLabel*>* filas[] = {&VPartido, &VVotos, &VCenso, &VPctje, &VVotoSolicitado, &VPcVS};
    for (size_t k = 0; k < std::size(kColumnas); ++k) {
        const Columna& c = kColumnas[k];
        QLabel* l = Etiqueta(plantilla, NombreElemento(c.fila, 0),
                             RectTwips(c.izquierda - kIzquierdaFila, 0, c.ancho, kAltoFila), Arial(8.25), kAzulTexto,
                             c.alineacion);
        filas[k]->push_back(l);
    }
    QWidget* separador = rejilla::CrearSeparador(pctMovil, NombreElemento("lnFila", 0), kArribaSeparadorFila);
    separador->hide();
    lnFila.push_back(separador);
}

// --- Load ----------------------------------------------------------------------------------

void frmVotoCERA::Cargar() {
    // This screen resets the shared scale factors to 1 and the physical offsets to 0.
    EstadoAplicacion& a = App();
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;

    for (QWidget* l : {lnSup, lnInf}) ColorFondo(l, a.nColorPrincipal);
    ColorTexto(lblCircunscripcion, a.nColorPrincipal);
    ColorTexto(lblTipoDatos, a.nColorPrincipal);
    // The banner must be the screen's picture before the boxes copy what lies under them.
    CargarBanner();
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
    modFunciones::PintarFondoImagen(pctFondo, nullptr);
    modFunciones::DibujarMarco(pctFondo, pctGrid, 135, 135, 135, 255, 255, 255);
    BandaTitulo(pctGrid);
    CargarMarco();
    ColoresBotonGris(cmdImprimir, a.nColorTextoBoton, a.nColorBoton);
    cmdCircunscripciones->setStyleSheet(
        QStringLiteral("QToolButton { background-color: %1; border: 1px solid #808080; }")
            .arg(ColorQt(a.nColorBoton).name()));

    PonerTextosIdioma();
    CargarCircunscripciones();
    // With no constituencies nothing is read, and the grid stays empty with no scroll bar.
    if (cmbCircunscripcion->count() > 0) {
        bCargando = true;
        cmbCircunscripcion->setCurrentRow(0);
        lblCircunscripcion->setText(Msg(714) + QLatin1Char(' ') + cmbCircunscripcion->item(0)->text());
        bCargando = false;
        // The first read is ordered by "V", the same order the votes heading requests.
        CargarVotantesPorPais(QStringLiteral("V"));
        DibujarRejilla();
    }
    cmbCircunscripcion->hide();
}

void frmVotoCERA::CargarCircunscripciones() {
    Recordset rs = App().oBaseDatos->DameCircunscripcionesCERA();
    // A null recordset leaves the list empty and nFilasVisibles untouched.
    if (!rs) return;
    for (; !rs->EOF_(); rs->MoveNext()) {
        auto* entrada = new QListWidgetItem(rs->Text(QStringLiteral("NOMCIR")).trimmed(), cmbCircunscripcion);
        // The code as the table holds it finds its rows again, whatever its form.
        entrada->setData(Qt::UserRole, rs->Text(QStringLiteral("CODCIR")));
    }
    rs->Close();
    if (cmbCircunscripcion->count() == 0) return;
    // Set only when entries exist; DibujarRejilla falls back to kFilasEnVista while it is 0 or
    // less.
    nFilasVisibles = kFilasEnVista;
    lblCircunscripcion->setText(Msg(714) + QLatin1Char(' ') + cmbCircunscripcion->item(0)->text());
    lblCircunscripcion->show();
    const bool bVarias = cmbCircunscripcion->count() > 1;
    // The one constituency of the board is not named.
    for (QWidget* w :
         {static_cast<QWidget*>(lblCircunscripcion), static_cast<QWidget*>(cmdCircunscripciones), lnSup, lnInf})
        w->setVisible(bVarias);
    cmbCircunscripcion->hide();
}

// Rebuilds aPaises for the current list entry in the order sOrden ("V" or "P" from the headings).
// With no current entry, the code is empty and the list stays empty.
void frmVotoCERA::CargarVotantesPorPais(const QString& sOrden) {
    bCargando = true;
    // Rows of an earlier constituency never stay behind a read that finds none.
    aPaises.clear();
    const QListWidgetItem* entrada = cmbCircunscripcion->currentItem();
    sCodCircunscripcion = entrada ? entrada->data(Qt::UserRole).toString() : QString();
    Recordset rs = entrada ? App().oBaseDatos->DameVotantesPorPaises(sCodCircunscripcion, sOrden) : nullptr;
    if (rs) {
        for (; !rs->EOF_(); rs->MoveNext()) {
            DatosPais d;
            d.Pais = rs->Text(QStringLiteral("PAIS"));
            d.Votos = static_cast<int>(rs->Int(QStringLiteral("NUMVOTOS")));
            d.Censo = static_cast<int>(rs->Int(QStringLiteral("CENSO")));
            d.VotoSolicitado = static_cast<int>(rs->Int(QStringLiteral("VOTOSOLICITADO")));
            // Both shares are computed by votocera::Porcentaje, the first over the census and the
            // second over requested votes.
            d.PorcentajeVotos = static_cast<float>(votocera::Porcentaje(d.Votos, d.Censo));
            d.PorcentajeVotoSolicitado = static_cast<float>(votocera::Porcentaje(d.Votos, d.VotoSolicitado));
            aPaises.push_back(d);
        }
        rs->Close();
    }
    bCargando = false;
}

// --- Grid ------------------------------------------------------------------------------------

void frmVotoCERA::DibujarRejilla() {
    for (auto* v : {&VPartido, &VVotos, &VCenso, &VPctje, &VVotoSolicitado, &VPcVS}) Destruir(*v);
    Destruir(lnFila);
    Destruir(PLine);
    // The view goes back to the first row; the scroll handler stays still meanwhile.
    const bool bAntes = bCargando;
    bCargando = true;
    VScroll1->setValue(0);
    VScroll1->hide();
    bCargando = bAntes;

    const int n = static_cast<int>(aPaises.size());
    int arribaUltimo = kArribaSeparadorFila;
    // i starts at 1 so object names and positions line up with the template at 0; for example, row
    // 3 sits at 600 with its separator at 810.
    for (int i = 1; i <= n; ++i) {
        const DatosPais& d = aPaises[static_cast<size_t>(i - 1)];
        const int arriba = (i - 1) * kPasoFila;
        QWidget* fila = Panel(pctMovil, "PLine", RectTwips(kIzquierdaFila, arriba, kAnchoFila, kAltoFila),
                              i % 2 == 0 ? kFilaPar : kBlanco);
        fila->setObjectName(NombreElemento("PLine", i));
        PLine.push_back(fila);
        const QString textos[] = {d.Pais,
                                  Cuenta(d.Votos),
                                  Cuenta(d.Censo),
                                  Cuota(d.PorcentajeVotos),
                                  Cuenta(d.VotoSolicitado),
                                  Cuota(d.PorcentajeVotoSolicitado)};
        std::vector<QLabel*>* columnas[] = {&VPartido, &VVotos, &VCenso, &VPctje, &VVotoSolicitado, &VPcVS};
        for (size_t k = 0; k < std::size(columnas); ++k) {
            std::vector<QLabel*>& v = *columnas[k];
            const QLabel* plantilla = v[0];
            QLabel* l = Etiqueta(fila, NombreElemento(kColumnas[k].fila, i), plantilla->geometry(), plantilla->font(),
                                 kAzulTexto, plantilla->alignment());
            l->setText(textos[k]);
            l->show();
            v.push_back(l);
        }
        // This ends as the last separator's top, and stays 210 when there are no rows.
        arribaUltimo = kArribaSeparadorFila + arriba;
        QWidget* separador = rejilla::CrearSeparador(pctMovil, NombreElemento("lnFila", i), arribaUltimo);
        separador->show();
        lnFila.push_back(separador);
        fila->show();
    }

    // pctMovil is made just tall enough for the last separator; for 30 rows that is 29 * 300 + 210
    // + 15 = 8925 twips.
    pctMovil->setGeometry(pctMovil->x(), 0, pctMovil->width(), Px(arribaUltimo + 15));
    pctFijo->resize(pctFijo->width(), Px(AltoFijo(nFilasVisibles > 0 ? nFilasVisibles : kFilasEnVista)));
    pctGrid->resize(pctGrid->width(), pctFijo->y() + pctFijo->height() + Px(100));
    // The scroll range covers the rows that do not fit; 30 rows with 22 visible give values 0 to 8
    // and a page step of 22.
    if (nFilasVisibles > 0 && n > nFilasVisibles) {
        VScroll1->setGeometry(VScroll1->x(), VScroll1->y(), VScroll1->width(),
                              pctFijo->y() + pctFijo->height() - VScroll1->y());
        bCargando = true;
        VScroll1->setRange(0, n - nFilasVisibles);
        VScroll1->setSingleStep(1);
        VScroll1->setPageStep(nFilasVisibles);
        bCargando = bAntes;
        VScroll1->show();
    }
    // nPrimeraFila counts from 1; after a redraw the value is 0, so it is 1.
    nPrimeraFila = VScroll1->value() + 1;
}

void frmVotoCERA::VScroll1_Change() {
    if (bCargando) return;
    nPrimeraFila = VScroll1->value() + 1;
    // PLine[0] is the template, so PLine[nPrimeraFila] is that row; value v selects row v + 1,
    // whose top is v * 300, and pctMovil moves up by that much.
    if (nPrimeraFila >= static_cast<int>(PLine.size())) return;
    int arriba = -PLine[static_cast<size_t>(nPrimeraFila)]->y();
    // The last rows end just above the window's bottom rather than leave it half empty.
    if (pctMovil->height() + arriba < pctFijo->height()) arriba = pctFijo->height() - pctMovil->height() - Px(30);
    pctMovil->move(pctMovil->x(), arriba);
}

// --- Constituency chooser ------------------------------------------------------------------

void frmVotoCERA::PonerFlecha(bool bArriba) {
    // bFlechaArriba_ records whether the arrow shows the list as open.
    bFlechaArriba_ = bArriba;
    cmdCircunscripciones->setIcon(
        QIcon(bArriba ? QStringLiteral(":/img/FlechaArriba.png") : QStringLiteral(":/img/FlechaAbajo.png")));
}

void frmVotoCERA::CerrarLista() {
    cmbCircunscripcion->hide();
    PonerFlecha(false);
}

void frmVotoCERA::cmdCircunscripciones_Click() {
    // The arrow's click settles the toggle itself, so any flag set by its press is dropped here.
    bPulsandoFlecha = false;
    if (cmbCircunscripcion->isHidden()) {
        cmbCircunscripcion->show();
        cmbCircunscripcion->raise();
        cmbCircunscripcion->setFocus(Qt::OtherFocusReason);
        PonerFlecha(true);
    } else {
        CerrarLista();
    }
}

void frmVotoCERA::cmbCircunscripcion_LostFocus() {
    if (bPulsandoFlecha) {
        // The arrow's own click closes the list.
        bPulsandoFlecha = false;
        return;
    }
    CerrarLista();
}

void frmVotoCERA::cmbCircunscripcion_Click(int nEntrada) {
    // Negative indexes and clicks made while bCargando is set are ignored.
    if (bCargando || nEntrada < 0) return;
    cmbCircunscripcion->setCurrentRow(nEntrada);
    lblCircunscripcion->setText(Msg(714) + QLatin1Char(' ') + cmbCircunscripcion->item(nEntrada)->text());
    if (bFlechaArriba_) PonerFlecha(false);
    // A new constituency is always read in votes order, whatever heading order was in use before.
    CargarVotantesPorPais(QStringLiteral("V"));
    DibujarRejilla();
    cmbCircunscripcion->hide();
}

// A heading click rereads the same constituency in the new order and redraws from the first row.
void frmVotoCERA::Cabecera_Click(const QString& sOrden) {
    CargarVotantesPorPais(sOrden);
    DibujarRejilla();
}

// --- Captions, print ---------------------------------------------------------------------------

void frmVotoCERA::PonerTextosIdioma() {
    cmdImprimir->setText(Msg(130));
    lbTitulo->setText(Msg(70));
    QVotos->setText(Msg(74));
    QCenso->setText(Msg(57));
    QPartido->setText(Msg(54));
    // The heading depends on the language: nIdioma 1 gives "Voto Sol.", any other value gives "Vot
    // Sol.".
    QVotoSolicitado->setText((App().nIdioma == 1 ? QStringLiteral("Voto") : QStringLiteral("Vot")) +
                             QStringLiteral(" Sol."));
}

void frmVotoCERA::ImprimirListado() {
    const QListWidgetItem* entrada = cmbCircunscripcion->currentItem();
    // The constituency is named on the sheet only while its label is visible, that is, when there
    // is more than one; otherwise the name is empty.
    const QString sCircunscripcion = !lblCircunscripcion->isHidden() && entrada ? entrada->text() : QString();
    // The RelojDeArena object lives until the listing has been printed.
    RelojDeArena reloj(this);
    votocera::ImprimirListado(aPaises, sCircunscripcion);
}

bool frmVotoCERA::eventFilter(QObject* o, QEvent* e) {
    if (o == cmdCircunscripciones && e->type() == QEvent::MouseButtonPress) {
        // The flag is set only when the list is open, which is the case where the arrow's click
        // closes it.
        if (cmbCircunscripcion->isVisible()) bPulsandoFlecha = true;
    } else if (o == cmbCircunscripcion && e->type() == QEvent::FocusOut) {
        // The press on the arrow arrives after the focus has moved: decide once it is in.
        if (cmbCircunscripcion->isVisible())
            QMetaObject::invokeMethod(this, &frmVotoCERA::cmbCircunscripcion_LostFocus, Qt::QueuedConnection);
    } else if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // Returning true consumes the release on a sortable heading; every other event goes on to
        // PantallaPrincipal's filter.
        if (o == QPartido) {
            Cabecera_Click(QStringLiteral("P"));
            return true;
        }
        if (o == QVotos) {
            Cabecera_Click(QStringLiteral("V"));
            return true;
        }
    }
    return PantallaPrincipal::eventFilter(o, e);
}
