// The consultation screen's query and result grid: the rebuild after every run, the count
// lines, the lines and value columns, scrolling, the row highlight and the drill-down.
#include "consultation/ColumnasConsulta.h"
#include "consultation/frmConAutonomicas.h"
#include "consultation/frmConAutonomicas_interno.h"
#include "database/clsBaseDatos.h"
#include "shell/pantallas/Paneles.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <cmath>

using namespace controles;
using namespace consultation::interno;
using paneles::kAzulTexto;
using paneles::kBlanco;
using paneles::Linea;
using paneles::Panel;

namespace {

// Builds one cell of a result row: a label 1000 twips wide and kAltoTexto high at the given left
// edge and top 0, in Arial 9 and kAzulTexto, already holding its text. The district, section,
// station and value cells all come from here.
QLabel* Celda(QWidget* padre, const QString& nombre, const QString& texto, int izquierda, Qt::Alignment alineacion) {
    QLabel* l = Etiqueta(padre, nombre, RectTwips(izquierda, 0, 1000, kAltoTexto), Arial(9), kAzulTexto, alineacion);
    l->setText(texto);
    return l;
}

// Both coordinates are converted from twips to pixels separately through Px.
void Mover(QWidget* w, int xTwips, int yTwips) { w->move(Px(xTwips), Px(yTwips)); }

// A value heading: a name wider than its column is cut with an ellipsis and shown whole as its tooltip.
void PonerCabecera(QLabel* q, const QString& nombre) {
    q->setToolTip(nombre);
    // The ellipsis is measured against the label's current pixel width, so the label must already
    // have its final size when this runs.
    q->setText(q->fontMetrics().elidedText(nombre, Qt::ElideRight, q->width()));
}

}  // namespace

// --- Design of the grid -----------------------------------------------------------------------

void frmConAutonomicas::DisenarRejilla() {
    // Builds the fixed skeleton once: four headings that stay hidden until MostrarCabecerasFijas,
    // and element 0 of every control array. DestruirRejilla starts its loops at 1, so these
    // templates outlive every run.
    pctGrid = Panel(pctFondo, "pctGrid", RectTwips(650, 4220, kAnchoGrid, kAltoGrid), kFondoGrid);
    const struct {
        QLabel** etiqueta;
        const char* nombre;
        int izquierda;
    } cabeceras[] = {{&QMunicipio, "QMunicipio", 150},
                     {&QDistrito, "QDistrito", 4440},
                     {&QSeccion, "QSeccion", 5280},
                     {&QMesa, "QMesa", 6150}};
    for (const auto& c : cabeceras) {
        *c.etiqueta = Etiqueta(pctGrid, QLatin1String(c.nombre), RectTwips(c.izquierda, 30, 900, kAltoTexto),
                               Arial(9, true), kAzulTexto);
        (*c.etiqueta)->hide();
    }
    // The template sits where value heading 1 goes; heading j is placed at kIzquierdaQAdicional +
    // (j - 1) x 1000 twips.
    QLabel* plantilla =
        Etiqueta(pctGrid, "QAdicional(0)", RectTwips(kIzquierdaQAdicional, 30, kAnchoColumna, kAltoTexto),
                 Arial(9, true), kAzulTexto, Qt::AlignRight | Qt::AlignVCenter);
    plantilla->hide();
    QAdicional.push_back(plantilla);
    // Full-width heading line; DibujarRejilla sets its width again after each run and shortens it
    // when the vertical bar appears.
    lnCab1 = Linea(pctGrid, QStringLiteral("lnCab1"), RectTwips(30, 270, 12370, 15), kLineaFila);

    // pctFijo is the clipping window, 13720 by 4470 twips. The two panels inside it are moved,
    // never resized by the scroll bars, to scroll the rows and the value columns.
    pctFijo = Panel(pctGrid, "pctFijo", RectTwips(0, kArribaFijo, kAnchoFijo, kAltoFijo), kFondoFilas);
    // pctAdicional is created before pctDatosMesa, so it stacks below it. When it is shifted left,
    // the value columns slide under the fixed columns and are covered by them.
    pctAdicional = Panel(pctFijo, "pctAdicional", RectTwips(kAnchoDatosMesa, 0, 0, 0), kFondoFilas);
    pctDatosMesa = Panel(pctFijo, "pctDatosMesa", RectTwips(0, 0, kAnchoDatosMesa, 270), kFondoFilas);

    // The templates of the arrays: element 0, never shown.
    VOrden.push_back(Etiqueta(pctDatosMesa, "VOrden(0)", RectTwips(0, 0, 100, 100), Arial(9), kAzulTexto));
    pctfila.push_back(
        Panel(pctDatosMesa, "pctfila(0)", RectTwips(kIzquierdaFila, 0, kAnchoFila, kAltoFila), kFondoFilas));
    // These four arrays have no template widget. Their null element 0 only keeps index i on result
    // row i.
    VMunicipio.push_back(nullptr);
    VDistrito.push_back(nullptr);
    VSeccion.push_back(nullptr);
    VMesa.push_back(nullptr);
    lnFila.push_back(
        Linea(pctDatosMesa, QStringLiteral("lnFila(0)"), RectTwips(30, kYSeparador, 8355, 15), kLineaFila));
    pctFilaAdicional.push_back(
        Panel(pctAdicional, "pctFilaAdicional(0)", RectTwips(0, 0, kAnchoColumna, kAltoFila), kFondoFilas));
    lnFilaAdicional.push_back(
        Linea(pctAdicional, QStringLiteral("lnFilaAdicional(0)"), RectTwips(0, kYSeparador, 1000, 15), kLineaFila));
    VAdicional.push_back(
        Celda(pctFilaAdicional[0], QStringLiteral("VAdicional(0)"), QString(), 0, Qt::AlignRight | Qt::AlignVCenter));
    for (QWidget* w :
         {static_cast<QWidget*>(VOrden[0]), pctfila[0], lnFila[0], pctFilaAdicional[0], lnFilaAdicional[0]})
        w->hide();

    // Both bars start hidden; DibujarRejilla shows them when there are more than 15 text lines or
    // more than 7 value columns. Their valueChanged handlers return early while bConstruyendo is
    // set.
    VScroll1 = new QScrollBar(Qt::Vertical, pctGrid);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(RectTwips(kIzquierdaVScroll, kArribaFijo, kAnchoScroll, kAltoFijo));
    VScroll1->hide();
    HScroll1 = new QScrollBar(Qt::Horizontal, pctGrid);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(RectTwips(0, kArribaHScroll, kIzquierdaVScroll, kAnchoScroll));
    HScroll1->hide();
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmConAutonomicas::VScroll1_Change);
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmConAutonomicas::HScroll1_Change);
}

// --- The rebuild ------------------------------------------------------------------------------

void frmConAutonomicas::RefrescarConsulta() {
    // Set first so the setValue(0) calls inside DibujarRejilla do not reach the scroll handlers.
    // The order of the next steps matters: the criteria are restored into the controls before
    // EjecutarConsulta reads them back through GenerarCriterios.
    bConstruyendo = true;
    pctComunes->hide();
    pctGrid->hide();
    nFilaResaltada = 0;
    RecuperarCriterios();
    MostrarCabecerasFijas();
    EjecutarConsulta();
    DibujarRejilla();
    pctGrid->show();
    // The background is wiped, and the grey and white frames around all five panels are drawn
    // again after the grid has been rebuilt.
    superficie::Limpiar(pctFondo);
    for (QWidget* p : {pctMunicipios, pctPartidos, pctComunes, pctMesas, pctGrid})
        modFunciones::DibujarMarco(pctFondo, p, 135, 135, 135, 255, 255, 255);
    pctComunes->show();
    bConstruyendo = false;
}

consulta::Criterios frmConAutonomicas::GenerarCriterios() const {
    const EstadoAplicacion& a = App();
    consulta::Criterios c;
    // The election and constituency come from the shell's globals, not from any control on this
    // screen.
    c.nTipEle = a.nTipEleSel;
    c.nDisEle = a.nDisEleSel;
    c.sMunicipio = txtMunicipio->text();
    c.sDistrito = txtDistrito->text();
    c.sSeccion = txtSeccion->text();
    c.sMesa = txtMesa->text();
    // Position 0 (the blank entry) and no selection both mean no candidature.
    auto codigo = [](const QComboBox* cmb) { return cmb->currentIndex() > 0 ? cmb->currentData().toInt() : 0; };
    c.nCodPar1 = codigo(cmbSiglasP1);
    c.nCodPar2 = codigo(cmbSiglasP2);
    for (size_t k = 0; k < consulta::kCondiciones; ++k) {
        // currentIndex is -1 when a combo has no item, and max turns that into operator 0.
        c.aCondiciones[k].nOperador = std::max(cmbOperador[k]->currentIndex(), 0);
        // Any text without a leading number, including an empty box, becomes 0. Each of the three
        // control vectors must hold at least kCondiciones entries.
        c.aCondiciones[k].nValor = ValorEntero(txtDatosComunes[k]->text());
        c.aCondiciones[k].bVerValor = chkVerValor[k]->isChecked();
    }
    return c;
}

void frmConAutonomicas::MostrarCabecerasFijas() {
    // The fixed headings stay hidden until the first run and then remain shown.
    for (QLabel* l : {QMunicipio, QDistrito, QSeccion, QMesa}) l->show();
}

void frmConAutonomicas::EjecutarConsulta() {
    // Counters and messages are reset first, so a failed call leaves them cleared.
    nRegistrosConsulta = 0;
    bSinRegistros = false;
    lblMensaje->hide();
    consulta::Resultado r;
    QString sError;
    // The query fills a local result, and oResultado is replaced only on success.
    const int nError = App().oBaseDatos->DameConsultaMesas(GenerarCriterios(), r, sError);
    if (nError != 0) {
        // On failure the grid is drawn with no rows and the count reads as 0. bSinRegistros stays
        // false, so PonerTextosIdioma rebuilds the same "304: 0" line from nRegistrosConsulta.
        oResultado.aFilas.clear();
        lblRegistros->setText(Msg(304) + QStringLiteral(": 0"));
        lblRegistros->show();
        App().sMsgLinea1 = lblRegistros->text();
        modFunciones::MostrarErrorActual(nError, sError);
        return;
    }
    oResultado = std::move(r);
    // The candidature columns are named from the captions the two combos currently show.
    aNombresColumnas =
        consulta::NombresColumnas(oResultado.aColumnas, cmbSiglasP1->currentText(), cmbSiglasP2->currentText());
    // nRegistros is the total number of stations found, which can be larger than the rows actually
    // returned. For example, 1234 is shown as message 304, then ": 1,234" grouped by thousands,
    // and message 305 also appears once the total passes kMaxFilas.
    nRegistrosConsulta = oResultado.nRegistros;
    if (nRegistrosConsulta == 0) {
        bSinRegistros = true;
        lblRegistros->setText(Msg(303));
    } else {
        lblRegistros->setText(Msg(304) + QStringLiteral(": ") +
                              formato::Formatear(double(nRegistrosConsulta), "#,##0"));
        if (nRegistrosConsulta > consulta::kMaxFilas) {
            lblMensaje->setText(Msg(305));
            lblMensaje->show();
        }
    }
    lblRegistros->show();
}

void frmConAutonomicas::DestruirRejilla() {
    // Deleting a row strip also deletes its municipality, district, section and station labels, so
    // those arrays are only resized below. The loop reads four arrays by the index of pctfila,
    // which relies on DibujarRejilla pushing exactly one entry per row to each of them.
    for (size_t i = 1; i < pctfila.size(); ++i) {
        delete VOrden[i];
        delete lnFilaAdicional[i];
        delete pctfila[i];  // its cell labels with it
        delete lnFila[i];
    }
    // Entries are null for rows built without value columns; deleting a null pointer does nothing.
    // The VAdicional labels go with their panels.
    for (size_t i = 1; i < pctFilaAdicional.size(); ++i) delete pctFilaAdicional[i];  // its value labels with it
    for (size_t i = 1; i < QAdicional.size(); ++i) delete QAdicional[i];
    for (auto* v : {&VMunicipio, &VDistrito, &VSeccion, &VMesa}) v->resize(1);
    VOrden.resize(1);
    pctfila.resize(1);
    lnFila.resize(1);
    lnFilaAdicional.resize(1);
    pctFilaAdicional.resize(1);
    QAdicional.resize(1);
    VAdicional.resize(1);
}

void frmConAutonomicas::DibujarRejilla() {
    DestruirRejilla();
    // Resetting the bars here does not reach their handlers, because RefrescarConsulta has set
    // bConstruyendo.
    VScroll1->setValue(0);
    VScroll1->hide();
    HScroll1->setValue(0);
    HScroll1->hide();
    nPrimeraFila = nPrimeraColumna = 0;
    const int n = nColumnasAdicionales;
    nColumnasConsulta = n;
    // All n columns get value cells, but only the first m headings are built, at most 7.
    const int m = std::min(n, kColumnasVisibles);
    const int r = static_cast<int>(oResultado.aFilas.size());
    // For example, 10 columns give a value panel 10030 twips wide.
    const int nAnchoAdicional = n * kAnchoColumna + 30;
    // L counts text lines, not rows. A row starts at (L - 1) x 300 twips, and a name that wraps
    // onto two lines takes two slots: row 1 then sits at 0, and row 2 at 600.
    int L = 0;
    int nYSeparador = kYSeparador;

    const QFontMetrics fm(Arial(9));
    for (int i = 1; i <= r; ++i) {
        const consulta::Fila& f = oResultado.aFilas[static_cast<size_t>(i - 1)];
        ++L;
        const int arriba = (L - 1) * kPaso;
        QLabel* orden =
            Etiqueta(pctDatosMesa, NombreElemento("VOrden", i), RectTwips(0, arriba, 100, 100), Arial(9), kAzulTexto);
        orden->hide();
        VOrden.push_back(orden);
        QWidget* tira =
            Panel(pctDatosMesa, "pctfila", RectTwips(kIzquierdaFila, arriba, kAnchoFila, kAltoFila), kFondoFilas);
        tira->setObjectName(NombreElemento("pctfila", i));
        pctfila.push_back(tira);

        // The name wraps inside its width; every further text line pushes the next row down.
        const int nLineas =
            std::max(1, fm.boundingRect(QRect(0, 0, Px(kAnchoMunicipio), 10000), Qt::TextWordWrap, f.NomMun).height() /
                            std::max(1, fm.lineSpacing()));
        QLabel* municipio =
            Etiqueta(tira, NombreElemento("VMunicipio", i), RectTwips(0, 0, kAnchoMunicipio, nLineas * kAltoTexto),
                     Arial(9), kAzulTexto, Qt::AlignLeft | Qt::AlignTop);
        municipio->setWordWrap(true);
        municipio->setText(f.NomMun);
        L += nLineas - 1;
        VMunicipio.push_back(municipio);
        VDistrito.push_back(Celda(tira, NombreElemento("VDistrito", i), f.DisMun, 4530, Qt::AlignLeft | Qt::AlignTop));
        VSeccion.push_back(Celda(tira, NombreElemento("VSeccion", i), f.CodSec, 5310, Qt::AlignLeft | Qt::AlignTop));
        VMesa.push_back(Celda(tira, NombreElemento("VMesa", i), f.CodMes, 6180, Qt::AlignLeft | Qt::AlignTop));
        for (QLabel* l : {VDistrito.back(), VSeccion.back(), VMesa.back()}) l->adjustSize();

        // The last value left here sets the height of the data panels below.
        nYSeparador = arriba + kYSeparador;
        lnFila.push_back(
            Linea(pctDatosMesa, NombreElemento("lnFila", i), RectTwips(30, nYSeparador, 8355, 15), kLineaFila));

        // Headings are built only while drawing the first row. A run with no rows therefore gets
        // none, and they take the first m column names in order.
        if (i == 1) {
            for (int j = 1; j <= m; ++j) {
                QLabel* q =
                    Etiqueta(pctGrid, NombreElemento("QAdicional", j),
                             RectTwips(kIzquierdaQAdicional + (j - 1) * kAnchoColumna, 30, kAnchoColumna, kAltoTexto),
                             Arial(9, true), kAzulTexto, Qt::AlignRight | Qt::AlignVCenter);
                PonerCabecera(q, aNombresColumnas.at(static_cast<size_t>(j - 1)));
                q->show();
                QAdicional.push_back(q);
            }
            bHayAdicionales = m > 0;
        }
        // Each row's value panel holds every one of the n values. Only seven are seen because
        // pctFijo clips the panel and pctAdicional is moved horizontally.
        if (n > 0) {
            QWidget* valores =
                Panel(pctAdicional, "pctFilaAdicional", RectTwips(0, arriba, nAnchoAdicional, kAltoFila), kFondoFilas);
            valores->setObjectName(NombreElemento("pctFilaAdicional", i));
            pctFilaAdicional.push_back(valores);
            for (int j = 1; j <= n; ++j) {
                const int k = oResultado.aColumnas.at(static_cast<size_t>(j - 1));
                const double v = f.aValores.at(static_cast<size_t>(j - 1));
                // Census columns show whole numbers grouped by thousands; every other column shows
                // two decimals.
                const QString texto =
                    consulta::EsColumnaCenso(k) ? formato::Formatear(v, "#,##0") : formato::Formatear(v, "#0.00");
                // The name uses the index the label is about to take, so row i column j is
                // VAdicional (i - 1) x n + j; for example, with 3 columns, row 2 column 1 is
                // element 4.
                VAdicional.push_back(Celda(valores, NombreElemento("VAdicional", static_cast<int>(VAdicional.size())),
                                           texto, (j - 1) * kAnchoColumna, Qt::AlignRight | Qt::AlignVCenter));
                QLabel* valor = VAdicional.back();
                valor->resize(Px(kAnchoColumna), Px(kAltoFila));
                // The fila property and the event filter let a hover or a click on any cell be
                // traced back to its row through FilaDe.
                valor->setProperty("fila", i);
                valor->setMouseTracking(true);
                valor->installEventFilter(this);
            }
            lnFilaAdicional.push_back(Linea(pctAdicional, NombreElemento("lnFilaAdicional", i),
                                            RectTwips(0, nYSeparador, nAnchoAdicional, 15), kLineaFila));
        } else {
            // Null entries keep every row array the same length as pctfila.
            pctFilaAdicional.push_back(nullptr);
            lnFilaAdicional.push_back(nullptr);
        }
        for (QWidget* w :
             {static_cast<QWidget*>(tira), static_cast<QWidget*>(municipio), static_cast<QWidget*>(VDistrito.back()),
              static_cast<QWidget*>(VSeccion.back()), static_cast<QWidget*>(VMesa.back()), pctFilaAdicional.back()}) {
            // Skips the missing value panel of a row built without value columns.
            if (!w) continue;
            w->setProperty("fila", i);
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
        tira->show();
        if (pctFilaAdicional.back()) pctFilaAdicional.back()->show();
        lnFila.back()->show();
        if (lnFilaAdicional.back()) lnFilaAdicional.back()->show();
    }
    // bHayAdicionales would otherwise keep its value from the previous run, because the first-row
    // branch never ran.
    if (r == 0) bHayAdicionales = false;

    // The panels: the fixed columns and seven value columns in a window of fifteen lines.
    const int nAltoDatos = nYSeparador + 15;
    // For example, three single-line rows put the last separator at 855 twips, so the panel is 870
    // twips high. The height is kept in twips as a property for VScroll1_Change.
    pctDatosMesa->setGeometry(RectTwips(0, 0, kAnchoDatosMesa, nAltoDatos));
    pctAdicional->setGeometry(RectTwips(kAnchoDatosMesa, 0, nAnchoAdicional, nAltoDatos));
    pctDatosMesa->setProperty("altoTwips", nAltoDatos);
    pctFijo->setGeometry(RectTwips(0, kArribaFijo, kAnchoFijo, kAltoFijo));
    pctAdicional->lower();

    lnCab1->setGeometry(Px(30), Px(270), Px(12400) - Px(30), 1);
    // The range counts lines: 20 lines give 0 to 5. The handler, however, reads the value as a row
    // index and clamps the offset, which matters when names wrap.
    if (L > kLineasVisibles) {
        // The bar is placed at the window's right edge, kAnchoFijo, not where DisenarRejilla first
        // put it.
        VScroll1->setGeometry(RectTwips(kAnchoFijo, kArribaFijo, kAnchoScroll, kAltoFijo));
        VScroll1->setRange(0, L - kLineasVisibles);
        VScroll1->setSingleStep(1);
        VScroll1->setPageStep(kLineasVisibles);
        VScroll1->show();
        // The heading line now ends at the bar.
        lnCab1->resize(Px(kAnchoFijo) - Px(30), 1);
    }
    // The horizontal bar reaches only as far as the vertical bar when both are shown. For example,
    // 10 columns give the range 0 to 3.
    if (n > kColumnasVisibles) {
        const int nIzquierdaV = VScroll1->isVisible() ? kAnchoFijo : kIzquierdaVScroll;
        HScroll1->setGeometry(RectTwips(0, kArribaFijo + kAltoFijo, nIzquierdaV, kAnchoScroll));
        HScroll1->setRange(0, n - kColumnasVisibles);
        HScroll1->setSingleStep(1);
        HScroll1->setPageStep(kColumnasVisibles);
        HScroll1->show();
    }
    // Both bars were reset to 0 above, so the grid always opens on row 1 and column 1.
    nPrimeraFila = VScroll1->value() + 1;
    nPrimeraColumna = HScroll1->value() + 1;
    // With column 1 first, this puts the value panel right against the fixed columns at 6675
    // twips.
    if (VAdicional.size() > 1) Mover(pctAdicional, kAnchoDatosMesa - (nPrimeraColumna - 1) * kAnchoColumna, 0);
}

// --- Scrolling and highlight ----------------------------------------------------------------------

void frmConAutonomicas::VScroll1_Change() {
    // Values set during a rebuild are ignored; the rebuild positions the panels itself.
    if (bConstruyendo) return;
    nPrimeraFila = VScroll1->value() + 1;
    const int nAltoDatos = pctDatosMesa->property("altoTwips").toInt();
    int t = 0;
    const bool bHayFila = nPrimeraFila < static_cast<int>(VOrden.size());
    // The top of row nPrimeraFila is read back from its VOrden label, which sits at the row's top,
    // and turned into a negative offset in twips.
    if (bHayFila) t = -Twips(VOrden[static_cast<size_t>(nPrimeraFila)]->y());
    // When the row is past the end, or scrolling to it would leave empty space in the window, the
    // panel is aligned to the bottom instead. For example, data 6000 twips high gives 4470 - 6000
    // - 30 = -1560.
    if (!bHayFila || nAltoDatos + t < kAltoFijo) t = kAltoFijo - nAltoDatos - 30;
    pctDatosMesa->move(0, t / kTwipsPorPixel);
    // The value panel follows the fixed columns vertically, so the rows stay aligned.
    pctAdicional->move(pctAdicional->x(), pctDatosMesa->y());
}

void frmConAutonomicas::HScroll1_Change() {
    if (bConstruyendo) return;
    nPrimeraColumna = HScroll1->value() + 1;
    // Heading j is relabelled with name j + nPrimeraColumna - 2 counted from 0. With column 3
    // first, heading 1 shows the third name; headings past the last name keep their text.
    for (size_t j = 1; j < QAdicional.size(); ++j) {
        const size_t c = j + static_cast<size_t>(nPrimeraColumna) - 2;
        if (c < aNombresColumnas.size()) PonerCabecera(QAdicional[j], aNombresColumnas[c]);
    }
    if (VAdicional.size() > 1) {
        // The panel is moved so that column nPrimeraColumna starts at the right edge of the fixed
        // columns. The lower call keeps the columns scrolled out of view under the fixed ones.
        pctAdicional->move(pctDatosMesa->x() + pctDatosMesa->width() - Px((nPrimeraColumna - 1) * kAnchoColumna),
                           pctAdicional->y());
        pctAdicional->lower();
    }
}

void frmConAutonomicas::ResaltarFila(int fila) {
    // Highlighting the row that is already highlighted changes nothing.
    if (fila == nFilaResaltada) return;
    const int c = nColumnasConsulta;
    auto pintar = [&](int i, int fondo, int texto) {
        const size_t s = static_cast<size_t>(i);
        // Rows beyond the built ones are skipped.
        if (s >= pctfila.size()) return;
        ColorFondo(pctfila[s], fondo);
        for (QLabel* l : {VMunicipio[s], VDistrito[s], VSeccion[s], VMesa[s]}) ColorTexto(l, texto);
        if (bHayAdicionales && pctFilaAdicional[s]) {
            ColorFondo(pctFilaAdicional[s], fondo);
            // Row i owns value labels (i - 1) x c + 1 to i x c; for example, with 3 columns, row 2
            // owns labels 4 to 6.
            for (int j = (i - 1) * c + 1; j <= i * c && j < static_cast<int>(VAdicional.size()); ++j)
                ColorTexto(VAdicional[static_cast<size_t>(j)], texto);
        }
    };
    // The previous row gets back the data panel's background and the blue text before the new row
    // is painted white on kFondoResaltado.
    if (nFilaResaltada != 0) pintar(nFilaResaltada, ColorFondoDe(pctDatosMesa), kAzulTexto);
    nFilaResaltada = fila;
    pintar(fila, kFondoResaltado, kBlanco);
}

int frmConAutonomicas::FilaDe(QObject* o) const {
    const QVariant v = o->property("fila");
    // Widgets without the fila property give 0, which stands for no row.
    return v.isValid() ? v.toInt() : 0;
}

void frmConAutonomicas::AbrirMesa(int fila) {
    // Row numbers outside the current result are ignored.
    if (fila < 1 || fila > static_cast<int>(oResultado.aFilas.size())) return;
    const consulta::Fila& f = oResultado.aFilas[static_cast<size_t>(fila - 1)];
    EstadoAplicacion& a = App();
    // The municipality and district codes are stored as numbers, and the section and station as
    // text, in the globals before the switch to the EscAutonomicas screen.
    a.nCodMunSel = f.CodMun.toInt();
    a.nDisMunSel = f.DisMun.toInt();
    a.sCodSecSel = f.CodSec;
    a.sCodMesSel = f.CodMes;
    BarraPestanas::IrAPantalla(this, Pantallas::Pantalla::EscAutonomicas);
}
