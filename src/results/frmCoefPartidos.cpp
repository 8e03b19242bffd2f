/*
 * Shows the quotient table by candidature: one row per party with its siglas, one column per
 * quotient, and the winning quotients highlighted. CargarPantalla reads the header and the seats
 * to elect, then CargarCocientesPartidos fills aPartidos and nColumnas, and
 * DibujarCocientesPartidos rebuilds the row, cell and heading controls as copies of hidden
 * element-0 templates. The siglas panel stays raised over the quotient panel, which slides under
 * it; the two scroll bars move these panels to the place of the copy at the first visible row or
 * column. bCargando keeps both scroll handlers idle while a load resets the bars.
 */
#include "results/frmCoefPartidos.h"

#include "database/clsBaseDatos.h"
#include "reports/ImpresionInformes.h"
#include "shell/pantallas/RejillaCandidaturas.h"
#include "results/frmEscAutonomicas_interno.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <exception>

using namespace controles;

namespace {

constexpr int kAzulTexto = 0x5E2C08;
constexpr int kNegro = 0x000000;
constexpr int kFondoTabla = 0xF8F8F8;
constexpr int kElegido = 0xF4E5DA;
constexpr int kSeparador = 0xC0C0C0;
// Rows lie 300 twips apart and quotient columns 1160 twips apart. Up to 19 rows and 8 columns fit
// before a scroll bar shows.
constexpr int kPaso = 300;
constexpr int kPasoColumna = 1160;
constexpr int kFilasVisibles = 19;
constexpr int kColumnasVisibles = 8;
constexpr int kArribaFijo = 360;

// Whatever height sitio gives, the separator is cut to one pixel high and painted grey.
QWidget* Raya(QWidget* padre, const QString& nombre, const QRect& sitio) {
    QWidget* l = Caja(padre, nombre, sitio);
    l->resize(l->width(), 1);
    ColorFondo(l, kSeparador);
    return l;
}

}  // namespace

frmCoefPartidos::frmCoefPartidos(QWidget* parent) : PantallaCocientes("frmCoefPartidos", parent) {
    const EstadoAplicacion& a = App();
    pctGrid = Caja(pctFondo, QStringLiteral("pctGrid"), RectTwips(450, 1695, 12200, 6300));
    ColorFondo(pctGrid, kFondoTabla);
    QSiglas = Etiqueta(pctGrid, "QSiglas", RectTwips(90, 30, 1900, 285), Arial(8.25, true), kAzulTexto);
    // This heading template stays hidden; its copies number the visible quotient columns.
    QLabel* cabecera0 = Etiqueta(pctGrid, NombreElemento("QCocientes", 0), RectTwips(2150, 30, 1270, 285),
                                 Arial(8.25, true), kAzulTexto, Qt::AlignRight | Qt::AlignVCenter);
    cabecera0->hide();
    QCocientes.push_back(cabecera0);
    results::interno::Linea(pctGrid, QStringLiteral("lnCabecera(0)"), RectTwips(30, 300, 11850, 15), kAzulTexto);
    results::interno::Linea(pctGrid, QStringLiteral("lnCabecera(1)"), RectTwips(30, 330, 11850, 15), kAzulTexto);

    VScroll1 = new QScrollBar(Qt::Vertical, pctGrid);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(RectTwips(11960, 30, 255, 5800));
    VScroll1->hide();
    HScroll1 = new QScrollBar(Qt::Horizontal, pctGrid);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(RectTwips(1845, 5800, 10100, 255));
    HScroll1->hide();

    // pctFijo clips the table. pctCocientes starts at 2000 twips, inside the 2200-twip siglas
    // panel, and pctSiglas is raised so that the overlap, and any cell slid left by the horizontal
    // bar, hides behind the siglas.
    pctFijo = Caja(pctGrid, QStringLiteral("pctFijo"), RectTwips(0, kArribaFijo, 11850, 5430));
    pctCocientes = Caja(pctFijo, QStringLiteral("pctCocientes"), RectTwips(2000, 0, 9850, 5430));
    pctSiglas = Caja(pctFijo, QStringLiteral("pctSiglas"), RectTwips(0, 0, 2200, 5430));
    for (QWidget* w : {pctFijo, pctCocientes, pctSiglas}) ColorFondo(w, kFondoTabla);
    pctSiglas->raise();

    QLabel* siglas0 =
        Etiqueta(pctSiglas, NombreElemento("VSiglas", 0), RectTwips(90, 0, 1900, 195), Arial(8.25), kNegro);
    siglas0->hide();
    VSiglas.push_back(siglas0);
    lnFilaSiglas.push_back(Raya(pctSiglas, NombreElemento("lnFilaSiglas", 0), RectTwips(30, 210, 9990, 15)));
    lnFilaCocientes.push_back(Raya(pctCocientes, NombreElemento("lnFilaCocientes", 0), RectTwips(0, 210, 9850, 15)));
    lnFilaSiglas[0]->hide();
    lnFilaCocientes[0]->hide();
    // A cell ends where the next one starts, so that none hides the end of another.
    QLabel* celda0 = Etiqueta(pctCocientes, NombreElemento("VCociente", 0), RectTwips(260, 0, kPasoColumna, 195),
                              Arial(8.25), kNegro, Qt::AlignRight | Qt::AlignVCenter);
    ColorFondo(celda0, kFondoTabla);
    celda0->hide();
    VCociente.push_back(celda0);

    pctElegido = Caja(pctFondo, QStringLiteral("pctElegido"), RectTwips(450, 8400, 2500, 375));
    ColorFondo(pctElegido, kElegido);
    lblElegido =
        Etiqueta(pctElegido, "lblElegido", RectTwips(0, 0, 2500, 375), Arial(9, true), kNegro, Qt::AlignCenter);
    ColorFondo(lblElegido, kElegido);
    // This caption lasts only until PonerTextosIdioma replaces it with the message text.
    lblElegido->setText(QStringLiteral("Cociente Elegido"));
    cmdImprimir =
        BotonGris(pctFondo, QStringLiteral("cmdImprimir"), QString(), RectTwips(7430, 9150, 2130, 375), Verdana(8.25));
    cmdVolver =
        BotonGris(pctFondo, QStringLiteral("cmdVolver"), QString(), RectTwips(9770, 9150, 2130, 375), Verdana(8.25));
    for (QPushButton* b : {cmdImprimir, cmdVolver}) ColoresBotonGris(b, a.nColorTextoBoton, a.nColorBoton);

    connect(cmdImprimir, &QPushButton::clicked, this, &frmCoefPartidos::cmdImprimir_Click);
    connect(cmdVolver, &QPushButton::clicked, this, &frmCoefPartidos::cmdVolver_Click);
    // setValue fires valueChanged, so these handlers also run when the drawing resets the bars;
    // they check bCargando for that reason.
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmCoefPartidos::VScroll1_Change);
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmCoefPartidos::HScroll1_Change);
}

void frmCoefPartidos::CargarPantalla() {
    // The grid stays hidden while its controls are rebuilt, and bCargando stays raised until the
    // frame is drawn.
    bCargando = true;
    pctGrid->hide();
    // The header must load first: its nVotosMinimos is passed to the party list query.
    CargarCabecera();
    clsBaseDatos& bd = *App().oBaseDatos;
    // The seat count must be known before the quotients are read, since it decides how many
    // quotients each party shows.
    nCargosAElegir =
        nTipEle == 4 ? bd.DameCandidatosaElegirMuni(nTipEle, nCodMun) : bd.DameCandidatosaElegir(nTipEle, nDisEle);
    CargarCocientesPartidos();
    DibujarCocientesPartidos();
    PonerTextosIdioma();
    pctGrid->show();
    modFunciones::DibujarMarco(pctFondo, pctGrid, 135, 135, 135, 255, 255, 255);
    bCargando = false;
}

void frmCoefPartidos::CargarCocientesPartidos() {
    clsBaseDatos& bd = *App().oBaseDatos;
    aPartidos.clear();
    nColumnas = 0;
    try {
        // The municipal query is always passed type 4 literally, whatever nTipEle holds.
        Recordset rs = nTipEle == 4 ? bd.DameListaPartidosenDHontMuni(4, nCodMun, nVotosMinimos)
                                    : bd.DameListaPartidosenDHont(nTipEle, nDisEle, nVotosMinimos);
        if (!rs) return;
        for (; !rs->EOF_(); rs->MoveNext()) {
            PartidoCocientes p;
            p.nCodPar = static_cast<int>(rs->Int(QStringLiteral("CODPAR")));
            p.sSiglas = rs->Text(QStringLiteral("SIGLAS")).trimmed();
            p.nCanPar = static_cast<int>(rs->Int(QStringLiteral("CANPAR")));
            // Its winning quotients and the first one that did not win; all of them when it won every seat.
            const int c = p.nCanPar == nCargosAElegir ? p.nCanPar : p.nCanPar + 1;
            nColumnas = std::max(nColumnas, c);
            // A negative count gives an empty row instead of a negative size.
            p.aValores.assign(static_cast<size_t>(std::max(c, 0)), 0.0);
            if (Recordset v = bd.DameListaCocientesPartido(nTipEle, nCodMun, nDisEle, p.nCodPar, c)) {
                // A list shorter than c leaves the remaining quotients at 0; extra rows are
                // ignored.
                for (size_t k = 0; k < p.aValores.size() && !v->EOF_(); ++k, v->MoveNext())
                    p.aValores[k] = v->Real(QStringLiteral("VALOR"));
            }
            aPartidos.push_back(p);
        }
    } catch (const std::exception&) {
        // A list that cannot be read shows as an empty table.
        aPartidos.clear();
        nColumnas = 0;
    }
}

void frmCoefPartidos::DibujarCocientesPartidos() {
    // The bars go back to 0 while bCargando is raised, so the handlers do not move the panels; the
    // drawing below re-places them at the top.
    VScroll1->setValue(0);
    VScroll1->hide();
    HScroll1->setValue(0);
    HScroll1->hide();
    nPrimeraFila = 0;
    nPrimeraColumna = 0;
    // Only the template copies are destroyed. Quotient cells are numbered in one sequence, row
    // after row, not by column.
    rejilla::Destruir(VSiglas);
    rejilla::Destruir(lnFilaSiglas);
    rejilla::Destruir(lnFilaCocientes);
    rejilla::Destruir(VCociente);
    rejilla::Destruir(QCocientes);

    const QLabel* s0 = VSiglas[0];
    const QLabel* c0 = VCociente[0];
    const int n = static_cast<int>(aPartidos.size());
    QFont negrita = c0->font();
    negrita.setBold(true);
    int nCelda = 0;
    for (int j = 1; j <= n; ++j) {
        const PartidoCocientes& p = aPartidos[static_cast<size_t>(j - 1)];
        // Row j sits (j-1) steps below the template; for example, row 3 sits 600 twips under row
        // 1.
        const int arriba = s0->y() + Px((j - 1) * kPaso);
        QLabel* siglas = Etiqueta(pctSiglas, NombreElemento("VSiglas", j),
                                  QRect(s0->x(), arriba, s0->width(), s0->height()), s0->font(), kNegro);
        rejilla::EscribirCortado(siglas, p.sSiglas);
        siglas->show();
        VSiglas.push_back(siglas);
        // Each row's separator keeps the template's distance below the siglas label.
        const int y = lnFilaSiglas[0]->y() + (arriba - s0->y());
        QWidget* lnS = Raya(pctSiglas, NombreElemento("lnFilaSiglas", j),
                            QRect(lnFilaSiglas[0]->x(), y, lnFilaSiglas[0]->width(), 1));
        lnS->show();
        lnFilaSiglas.push_back(lnS);

        // Headings are built only while drawing the first row, so an empty table gets none; at
        // most 8 are made, numbered 1 to min(nColumnas, 8).
        if (j == 1) {
            const QLabel* q0 = QCocientes[0];
            for (int k = 1; k <= std::min(nColumnas, kColumnasVisibles); ++k) {
                QLabel* q = Etiqueta(pctGrid, NombreElemento("QCocientes", k),
                                     QRect(q0->x() + Px((k - 1) * kPasoColumna), q0->y(), q0->width(), q0->height()),
                                     q0->font(), kAzulTexto, q0->alignment());
                q->setText(QString::number(k));
                q->show();
                QCocientes.push_back(q);
            }
        }
        for (int k = 1; k <= static_cast<int>(p.aValores.size()); ++k) {
            ++nCelda;
            QLabel* celda = Etiqueta(pctCocientes, NombreElemento("VCociente", nCelda),
                                     QRect(c0->x() + Px((k - 1) * kPasoColumna), arriba, c0->width(), c0->height()),
                                     c0->font(), kNegro, c0->alignment());
            celda->setText(formato::Formatear(p.aValores[static_cast<size_t>(k - 1)], QStringLiteral("##,##0.00")));
            ColorFondo(celda, kFondoTabla);
            // The first nCanPar cells are the won quotients. They take the colours of the "chosen"
            // legend and bold type; the extra, non-winning quotient keeps the plain look.
            if (k <= p.nCanPar) {
                ColorFondo(celda, ColorFondoDe(lblElegido));
                ColorTexto(celda, ColorTextoDe(lblElegido));
                celda->setFont(negrita);
            }
            celda->show();
            VCociente.push_back(celda);
            // The panel's width is set while drawing the first row, widened to each of its cells'
            // right edge in turn.
            if (j == 1) pctCocientes->resize(celda->x() + celda->width(), pctCocientes->height());
        }
        QWidget* lnC = Raya(pctCocientes, NombreElemento("lnFilaCocientes", j),
                            QRect(lnFilaCocientes[0]->x(), y, pctCocientes->width(), 1));
        lnC->show();
        lnFilaCocientes.push_back(lnC);
    }

    // When there are no rows, the template separator's place is used, so the panels end 15 twips
    // under it either way.
    const int yUltima = n > 0 ? lnFilaSiglas.back()->y() : lnFilaSiglas[0]->y();
    pctSiglas->setGeometry(pctSiglas->x(), 0, pctSiglas->width(), yUltima + Px(15));
    pctCocientes->setGeometry(pctCocientes->x(), 0, pctCocientes->width(), pctSiglas->height());
    const int y0 = lnFilaSiglas[0]->y();
    // With fewer than 20 rows, pctFijo ends under the last row's separator. From 20 rows on, it
    // stops at 5400 twips (18 steps), which is the 19th row's separator; with no rows, it ends 15
    // twips under the template.
    pctFijo->resize(pctFijo->width(), n < 20 ? y0 + Px(std::max(n - 1, 0) * kPaso + 15) : y0 + Px(5400 + 15));
    // The horizontal bar's height is added only from 9 columns on, which is exactly when that bar
    // shows.
    pctGrid->resize(pctGrid->width(),
                    pctFijo->y() + pctFijo->height() + Px(30) + (nColumnas < 9 ? 0 : HScroll1->height()));
    if (n > kFilasVisibles) {
        VScroll1->setGeometry(VScroll1->x(), VScroll1->y(), VScroll1->width(),
                              pctFijo->y() + pctFijo->height() - VScroll1->y());
        // Example: 25 rows give a range of 0 to 6, so each step brings one more row into view.
        VScroll1->setRange(0, n - kFilasVisibles);
        VScroll1->setSingleStep(1);
        VScroll1->setPageStep(kFilasVisibles);
        VScroll1->show();
    }
    if (nColumnas > kColumnasVisibles) {
        HScroll1->move(HScroll1->x(), pctFijo->y() + pctFijo->height() + Px(15));
        HScroll1->setRange(0, nColumnas - kColumnasVisibles);
        HScroll1->setSingleStep(1);
        HScroll1->setPageStep(kColumnasVisibles);
        HScroll1->show();
    }
    // Both values were reset to 0 above, so the first visible row and column are both 1 here.
    nPrimeraFila = VScroll1->value() + 1;
    nPrimeraColumna = HScroll1->value() + 1;
}

void frmCoefPartidos::VScroll1_Change() {
    if (bCargando) return;
    nPrimeraFila = VScroll1->value() + 1;
    // The index counts siglas copies from 1. Moving the panel up by that copy's top brings the row
    // to the top of the clip; for example, a value of 2 shows row 3, which is 600 twips down, at
    // the top.
    if (nPrimeraFila >= static_cast<int>(VSiglas.size())) return;
    pctSiglas->move(pctSiglas->x(), -VSiglas[static_cast<size_t>(nPrimeraFila)]->y());
    // The quotient panel follows the same vertical offset so that its cells stay level with their
    // siglas.
    pctCocientes->move(pctCocientes->x(), pctSiglas->y());
}

void frmCoefPartidos::HScroll1_Change() {
    if (bCargando) return;
    nPrimeraColumna = HScroll1->value() + 1;
    // Headings are renumbered; with a value of 3, the visible headings read 4 to 11.
    for (size_t i = 1; i < QCocientes.size(); ++i)
        QCocientes[i]->setText(QString::number(static_cast<int>(i) + nPrimeraColumna - 1));
    if (nPrimeraColumna >= static_cast<int>(VCociente.size())) return;
    // Cells are numbered from the first row, so cell nPrimeraColumna is column nPrimeraColumna of
    // row 1. Its left edge is placed at the siglas panel's right edge, which brings that column to
    // the first visible place.
    pctCocientes->move(pctSiglas->x() + pctSiglas->width() - VCociente[static_cast<size_t>(nPrimeraColumna)]->x(),
                       pctCocientes->y());
}

void frmCoefPartidos::cmdImprimir_Click() {
    // The print runs under the hourglass, and the focus then goes to the back button.
    Imprimir([this] { impresion::Informes().ImprimirCocientesPartidos(nTipEle, nCodMun, nDisEle); }, cmdVolver);
}

void frmCoefPartidos::PonerTextosIdioma() {
    // On this screen, the three figure captions carry no colon.
    PonerTextosCabecera(false);
    QSiglas->setText(Msg(364));
    cmdVolver->setText(Msg(62));
    cmdImprimir->setText(Msg(130));
    lblElegido->setText(Msg(135));
}
