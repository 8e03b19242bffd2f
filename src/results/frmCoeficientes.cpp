/*
 * Lists the quotients that won seats, plus those tied with the last seat, in a scrolling grid. The
 * constructor lays out fixed headings, a viewport pctFijo holding a taller pctMovil, and a hidden
 * template at element 0 of each row array. CargarPantalla then runs CargarCocientes, which fills
 * aCocientes from resultados::LeerCocientes, and DibujarCocientes, which clones one row of labels
 * per entry from the templates. Scrolling moves pctMovil upward inside pctFijo. The tie button
 * passes province and constituency to frmDeshacerEmpate through its static fields and reloads
 * afterwards, with bCargando keeping the scroll handler quiet while the grid is rebuilt.
 */
#include "results/frmCoeficientes.h"

#include "database/clsBaseDatos.h"
#include "reports/ImpresionInformes.h"
#include "results/ListaCocientes.h"
#include "shell/pantallas/RejillaCandidaturas.h"
#include "results/frmCoefPartidos.h"
#include "results/frmDeshacerEmpate.h"
#include "results/frmEscAutonomicas_interno.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace controles;

namespace {

constexpr int kAzulTexto = 0x5E2C08;
constexpr int kNegro = 0x000000;
constexpr int kRojo = 0x0000FF;
constexpr int kFondoLista = 0xF8F8F8;
constexpr int kSeparador = 0xC0C0C0;
// Vertical pitch of one row in twips: row i sits (i - 1) * 300 below the templates, so row 4
// starts 900 twips down.
constexpr int kPaso = 300;
// Rows that fit in the viewport before the scroll bar is needed; with 30 rows the bar runs from 0
// to 8.
constexpr int kFilasVisibles = 22;
constexpr int kArribaFijo = 360;
constexpr int kArribaScroll = 30;
constexpr int kYLinea0 = 210;
// After the acronym of a tied quotient left without a seat.
const QString kMarcaEmpate = QStringLiteral("    (*)");

}  // namespace

frmCoeficientes::frmCoeficientes(QWidget* parent) : PantallaCocientes("frmCoeficientes", parent) {
    const EstadoAplicacion& a = App();
    pctGrid = Caja(pctFondo, QStringLiteral("pctGrid"), RectTwips(450, 1695, 11450, 7000));
    ColorFondo(pctGrid, kFondoLista);
    // Every heading shares top 30, height 285 and a bold Arial face; only position, width and
    // alignment vary.
    auto cabecera = [this](const char* nombre, int izquierda, int ancho, Qt::Alignment al) {
        return Etiqueta(pctGrid, nombre, RectTwips(izquierda, 30, ancho, 285), Arial(8.25, true), kAzulTexto, al);
    };
    const Qt::Alignment izq = Qt::AlignLeft | Qt::AlignVCenter, der = Qt::AlignRight | Qt::AlignVCenter;
    QOrden = cabecera("QOrden", 30, 600, izq);
    QSiglas = cabecera("QSiglas", 705, 2000, izq);
    QPartido = cabecera("QPartido", 2805, 6200, izq);
    QDivisor = cabecera("QDivisor", 9150, 900, der);
    QCocientes = cabecera("QCocientes", 10155, 845, der);
    results::interno::Linea(pctGrid, QStringLiteral("lnCabecera(0)"), RectTwips(30, 300, 11000, 15), kAzulTexto);
    results::interno::Linea(pctGrid, QStringLiteral("lnCabecera(1)"), RectTwips(30, 330, 11000, 15), kAzulTexto);

    // Stays hidden until DibujarCocientes finds more rows than kFilasVisibles.
    VScroll1 = new QScrollBar(Qt::Vertical, pctGrid);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(RectTwips(11150, kArribaScroll, 255, 6500));
    VScroll1->hide();
    // pctFijo is the fixed viewport and pctMovil its taller child; Qt clips a child to its parent,
    // so moving pctMovil to a negative y brings later rows into view.
    pctFijo = Caja(pctGrid, QStringLiteral("pctFijo"), RectTwips(0, kArribaFijo, 11100, 6540));
    pctMovil = Caja(pctFijo, QStringLiteral("pctMovil"), RectTwips(0, 0, 11100, 6540));

    // Each template lies at y 0 of pctMovil and stays hidden; DibujarCocientes copies its x, size,
    // font and alignment for every row, so changing a column here changes all rows.
    auto plantilla = [this](std::vector<QLabel*>& arr, const char* nombre, int izquierda, int ancho, double puntos,
                            Qt::Alignment al) {
        QLabel* l = Etiqueta(pctMovil, NombreElemento(nombre, 0), RectTwips(izquierda, 0, ancho, 195), Arial(puntos),
                             kNegro, al);
        l->hide();
        arr.push_back(l);
    };
    plantilla(VOrden, "VOrden", 330, 300, 6.75, der);
    plantilla(VSiglas, "VSiglas", 750, 2000, 8.25, izq);
    plantilla(VPartido, "VPartido", 2805, 6300, 8.25, izq);
    plantilla(VDivisor, "VDivisor", 9345, 700, 8.25, der);
    plantilla(VCociente, "VCociente", 9950, 1050, 8.25, der);
    // Template separator; each row's separator keeps this offset of 210 twips below the row's top.
    QWidget* ln0 = Caja(pctMovil, NombreElemento("lnFila", 0), RectTwips(30, kYLinea0, 10970, 15));
    ColorFondo(ln0, kSeparador);
    ln0->hide();
    lnFila.push_back(ln0);

    lblTxtEmpate = Etiqueta(pctFondo, "lblTxtEmpate", RectTwips(450, 8800, 11450, 285), Arial(9, true), kRojo);
    // Placeholder text: PonerTextosIdioma replaces it with Msg(735).
    lblTxtEmpate->setText(
        QString::fromUtf8("(*) Caso de empate sin cargo asignado, con otro partido con cargo asignado."));
    lblTxtEmpate->hide();
    auto boton = [this](const char* nombre, int izquierda) {
        return BotonGris(pctFondo, QLatin1String(nombre), QString(), RectTwips(izquierda, 9150, 2130, 375),
                         Verdana(8.25));
    };
    cmdImprimir = boton("cmdImprimir", 450);
    cmdPartidos = boton("cmdPartidos", 2790);
    cmdDeshacerEmpate = boton("cmdDeshacerEmpate", 5130);
    cmdVolver = boton("cmdVolver", 9770);
    // Shown only when CargarCocientes finds a tie.
    cmdDeshacerEmpate->hide();
    for (QPushButton* b : {cmdImprimir, cmdPartidos, cmdDeshacerEmpate, cmdVolver})
        ColoresBotonGris(b, a.nColorTextoBoton, a.nColorBoton);

    connect(cmdImprimir, &QPushButton::clicked, this, &frmCoeficientes::cmdImprimir_Click);
    connect(cmdPartidos, &QPushButton::clicked, this, &frmCoeficientes::cmdPartidos_Click);
    connect(cmdDeshacerEmpate, &QPushButton::clicked, this, &frmCoeficientes::cmdDeshacerEmpate_Click);
    connect(cmdVolver, &QPushButton::clicked, this, &frmCoeficientes::cmdVolver_Click);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmCoeficientes::VScroll1_Change);

    // CargarPantalla draws the frame again once the grid has taken its final size.
    modFunciones::DibujarMarco(pctFondo, pctGrid, 135, 135, 135, 255, 255, 255);
}

void frmCoeficientes::CargarPantalla() {
    // Raised so that the setValue(0) inside DibujarCocientes does not move pctMovil through
    // VScroll1_Change.
    bCargando = true;
    // The grid stays hidden while rows are destroyed and recreated; DibujarCocientes changes its
    // height, which is why the frame is drawn again after it is shown.
    pctGrid->hide();
    CargarCabecera();
    if (CargarCocientes()) DibujarCocientes();
    PonerTextosIdioma();
    pctGrid->show();
    modFunciones::DibujarMarco(pctFondo, pctGrid, 187, 187, 187, 255, 255, 255);
    bCargando = false;
}

// Rebuilds aCocientes and sets the tie note and button; returns false, with cmdPartidos disabled,
// when the query gives no rows.
bool frmCoeficientes::CargarCocientes() {
    const EstadoAplicacion& a = App();
    const std::vector<resultados::CocienteLeido> filas = resultados::LeerCocientes(nTipEle, nCodMun, nDisEle);
    aCocientes.clear();
    if (filas.empty()) {
        cmdPartidos->setEnabled(false);
        return false;
    }
    cmdPartidos->setEnabled(true);
    lblTxtEmpate->hide();
    cmdDeshacerEmpate->hide();

    // EmpateDe yields indexes into filas; empatada turns them into a per-row flag of the same
    // length.
    const escanos::Empate empate = resultados::EmpateDe(filas);
    std::vector<bool> empatada(filas.size(), false);
    for (int i : empate.empatadas) empatada[static_cast<size_t>(i)] = true;
    for (size_t i = 0; i < filas.size(); ++i) {
        const resultados::CocienteLeido& c = filas[i];
        // A row is kept if it won a seat or ties with the last one; every other quotient drops
        // out.
        if (!c.bSeleccionado && !empatada[i]) continue;
        FilaCociente f;
        // nOrden counts kept rows only, so ranks run 1, 2, 3 with no gaps left by skipped
        // quotients.
        f.nOrden = static_cast<int>(aCocientes.size()) + 1;
        // A tied quotient without a seat gets kMarcaEmpate after its acronym, which
        // DibujarCocientes looks for when the acronym is cut.
        f.sSiglas = c.bSeleccionado ? c.sSiglas : c.sSiglas + kMarcaEmpate;
        f.sNombre = c.sNombre;
        f.nDivisor = c.nIdCociente;
        f.nValor = c.nValor;
        f.bSeleccionado = c.bSeleccionado;
        aCocientes.push_back(f);
    }
    // Only a tie shows the explanatory note and the undo button; both were hidden above.
    if (empate.HayEmpate()) {
        lblTxtEmpate->show();
        cmdDeshacerEmpate->show();
    }
    // Data type D, or P on a consultation-only run, never offers the tie screen, though the note
    // stays visible.
    if (a.sTipoDato == QLatin1String("D") || (a.sTipoDato == QLatin1String("P") && a.bSoloConsulta))
        cmdDeshacerEmpate->hide();
    // Nothing counted yet: every quotient is 0 and no seat is really tied.
    if (!aCocientes.empty() && aCocientes.front().nValor == 0) {
        cmdDeshacerEmpate->hide();
        lblTxtEmpate->hide();
    }
    return true;
}

// New labels are pushed onto the arrays and each row reads element 0 as its template, so element 0
// must survive rejilla::Destruir.
void frmCoeficientes::DibujarCocientes() {
    for (auto* arr : {&VOrden, &VSiglas, &VPartido, &VDivisor, &VCociente}) rejilla::Destruir(*arr);
    rejilla::Destruir(lnFila);
    // Back to the top; both callers hold bCargando, so VScroll1_Change ignores this.
    VScroll1->setValue(0);
    VScroll1->hide();
    nPrimeraFila = 0;

    const int n = static_cast<int>(aCocientes.size());
    // Same test as in CargarCocientes: with every quotient at 0 no row is painted red.
    const bool bCeros = !aCocientes.empty() && aCocientes.front().nValor == 0;
    for (int i = 1; i <= n; ++i) {
        const FilaCociente& f = aCocientes[static_cast<size_t>(i - 1)];
        // Example: row 3 starts at the template's y plus Px(600).
        const int arriba = VOrden[0]->y() + Px((i - 1) * kPaso);
        // Clones a template into row i with the same x, size, font and alignment, names it with
        // index i and pushes it, so arr[i] is row i.
        auto crear = [&](std::vector<QLabel*>& arr, const char* nombre, const QString& texto) {
            const QLabel* t = arr[0];
            QLabel* l = Etiqueta(pctMovil, NombreElemento(nombre, i), QRect(t->x(), arriba, t->width(), t->height()),
                                 t->font(), kNegro, t->alignment());
            l->setText(texto);
            arr.push_back(l);
            return l;
        };
        crear(VOrden, "VOrden", QString::number(f.nOrden));
        QLabel* siglas = crear(VSiglas, "VSiglas", QString());
        // The acronym is fitted to end before the party column.
        rejilla::AjustarATexto(siglas, f.sSiglas, QPartido->x(), Px(350));
        // A cut acronym keeps its tie mark in sight.
        if (!siglas->toolTip().isEmpty() && f.sSiglas.endsWith(kMarcaEmpate))
            rejilla::EscribirCortado(siglas, f.sSiglas.chopped(kMarcaEmpate.size()), kMarcaEmpate);
        QLabel* partido = crear(VPartido, "VPartido", QString());
        rejilla::AjustarATexto(partido, f.sNombre, QDivisor->x());
        crear(VDivisor, "VDivisor", QString::number(f.nDivisor));
        crear(VCociente, "VCociente", formato::Formatear(f.nValor, QStringLiteral("##,##0.00")));
        // The separator sits at the template separator's y shifted by this row's offset, one pixel
        // high.
        QWidget* ln = Caja(pctMovil, NombreElemento("lnFila", i),
                           QRect(lnFila[0]->x(), lnFila[0]->y() + (arriba - VOrden[0]->y()), lnFila[0]->width(), 1));
        ColorFondo(ln, kSeparador);
        lnFila.push_back(ln);
        // Quotients kept only for a tie are painted red, unless nothing has been counted yet.
        if (!f.bSeleccionado && !bCeros)
            for (QLabel* l : {VSiglas.back(), VPartido.back(), VDivisor.back(), VCociente.back()}) ColorTexto(l, kRojo);
        // Qt leaves a child created on an already visible parent hidden until shown, as happens
        // after the tie screen, when the grid stays visible.
        for (QWidget* w : {static_cast<QWidget*>(VOrden.back()), static_cast<QWidget*>(VSiglas.back()),
                           static_cast<QWidget*>(VPartido.back()), static_cast<QWidget*>(VDivisor.back()),
                           static_cast<QWidget*>(VCociente.back()), ln})
            w->show();
    }

    // With no rows the moving area ends at the template separator.
    const int yUltima = n > 0 ? lnFila.back()->y() : lnFila[0]->y();
    // pctMovil ends 30 twips below the last separator, so its height grows with the row count.
    pctMovil->setGeometry(pctMovil->x(), 0, pctMovil->width(), yUltima + Px(30));
    // The viewport keeps a fixed height of 6330 twips below the template separator whatever the
    // number of rows.
    pctFijo->resize(pctFijo->width(), lnFila[0]->y() + Px(6300 + 30));
    pctGrid->resize(pctGrid->width(), pctFijo->y() + pctFijo->height() + Px(80));
    // Example: 30 rows give a range of 0 to 8 and a page of 22; the bar is stretched down to the
    // viewport's bottom.
    if (n > kFilasVisibles) {
        VScroll1->setGeometry(VScroll1->x(), VScroll1->y(), VScroll1->width(),
                              pctFijo->y() + pctFijo->height() - VScroll1->y());
        VScroll1->setRange(0, n - kFilasVisibles);
        VScroll1->setSingleStep(1);
        VScroll1->setPageStep(kFilasVisibles);
        VScroll1->show();
    }
    // nPrimeraFila is 1-based, since element 0 of each array is the template.
    nPrimeraFila = VScroll1->value() + 1;
}

// Value v puts row v + 1 at the viewport's top by moving pctMovil up by that row's y; for v = 3
// the move is to -(template y + Px(900)).
void frmCoeficientes::VScroll1_Change() {
    if (bCargando) return;
    nPrimeraFila = VScroll1->value() + 1;
    // Keeps the index within the rows that exist.
    if (nPrimeraFila < static_cast<int>(VOrden.size()))
        pctMovil->move(pctMovil->x(), -VOrden[static_cast<size_t>(nPrimeraFila)]->y());
}

void frmCoeficientes::cmdDeshacerEmpate_Click() {
    // Set before the dialog is built, because its constructor reads them to list the options.
    frmDeshacerEmpate::nCodProDE = App().oBaseDatos->Provincia;
    frmDeshacerEmpate::nDisEleDE = nDisEle;
    {
        // The dialog lives only in this block and is gone before the reload.
        frmDeshacerEmpate empate(this);
        empate.exec();
    }
    // Reloads whether the tie was resolved or cancelled, and DibujarCocientes runs even when
    // CargarCocientes finds nothing; bCargando keeps the scroll reset from reaching
    // VScroll1_Change.
    bCargando = true;
    CargarCocientes();
    DibujarCocientes();
    bCargando = false;
}

void frmCoeficientes::cmdImprimir_Click() {
    // The report reads the same election type, municipality and constituency the screen shows.
    Imprimir([this] { impresion::Informes().ImprimirCocientes(nTipEle, nCodMun, nDisEle); }, cmdVolver);
}

void frmCoeficientes::cmdPartidos_Click() {
    {
        // The table exists only inside this block, so it is destroyed before the texts below are
        // refreshed.
        frmCoefPartidos tabla(this);
        tabla.CargaCoeficientes(nTipEle, nCodMun, nDisEle);
    }
    // The language may have been switched there.
    lblIdioma[1]->setText(modFunciones::DameNombreIdioma(App().nIdiomaRegional));
    MostrarIdiomas();
    PonerTextosIdioma();
}

// Every heading and button takes its text from the message table, and the tie note written in the
// constructor is replaced.
void frmCoeficientes::PonerTextosIdioma() {
    PonerTextosCabecera(true);
    QOrden->setText(Msg(369));
    QSiglas->setText(Msg(364));
    QPartido->setText(Msg(73));
    QDivisor->setText(Msg(368));
    QCocientes->setText(Msg(202));
    cmdVolver->setText(Msg(62));
    cmdPartidos->setText(Msg(367));
    cmdImprimir->setText(Msg(130));
    cmdDeshacerEmpate->setText(Msg(734));
    lblTxtEmpate->setText(Msg(735));
}
