/*
 * Builds the province chooser from the board database and turns a click on an entry into the
 * working selection. The constructor lays out the boxes, clears the selection in App() and the
 * database, loads the texts and fills the province and comarca boxes with labels copied from a
 * hidden template at index 0, in columns of fourteen. One event filter handles mouse moves and
 * left-button releases on the entries, the language labels and the boxes: a move highlights an
 * entry, a release acts as its click. A click stores the province or comarca in the database,
 * reloads settings and lists, opens the results screen or shows a notice, and closes the chooser.
 */
#include "shell/pantallas/frmSelProvincia.h"

#include "database/clsBaseDatos.h"
#include "shell/servicios/Colores.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Globales.h"
#include "shell/pantallas/ListasTrabajo.h"
#include "shell/servicios/Mensajes.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>

using namespace controles;

namespace {

constexpr int kGranate = 0x030366;
constexpr int kAzulOscuro = 0x5E2C08;
constexpr int kBlanco = 0xFFFFFF;
constexpr int kGrisClaro = 0xEBEBEB;

// The province title, under which both boxes are centred (twips of pctFondo).
constexpr int kIzqTitulo = 1005, kAnchoTitulo = 10500;
// Entries per column.
constexpr int kFilas = 14;

// A QFrame one pixel high filled with colour 0 draws the line from x1 to x2 at height y, all given
// in twips.
QFrame* Linea(QWidget* padre, const QString& nombre, int x1, int x2, int y) {
    auto* l = new QFrame(padre);
    l->setObjectName(nombre);
    l->setGeometry(Px(x1), Px(y), Px(x2 - x1), 1);
    ColorFondo(l, 0);
    return l;
}

// Clicks are taken on release, so an entry acts when the left button comes up over it.
bool EsClicIzquierdo(QEvent* e) {
    return e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
}

}  // namespace

frmSelProvincia::frmSelProvincia(QWidget* parent) : QWidget(parent) {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    setObjectName(QStringLiteral("frmSelProvincia"));
    VentanaFija(this, QSize(Px(15360), Px(11520)));
    ColorFondo(this, kBlanco);
    setFont(Verdana(8.25));
    setWindowTitle(a.sTituloAplicacion);

    CrearSalir(this, 15000, cmdSalir, cmdSalirActivo, cmdSalirDesactivo);
    // Without a window manager to take it, Alt+F4 reaches the chooser: the same exit.
    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(altF4, &QShortcut::activated, this, &frmSelProvincia::cmdSalir_Click);

    lblTipoDatos = modFunciones::CrearTipoDatos(this, pctTipoDatos, 510);
    // Its background colour is the highlight of the entries; the label itself is transparent.
    QPalette p = lblTipoDatos->palette();
    p.setColor(QPalette::Window, ColorQt(kGrisClaro));
    lblTipoDatos->setPalette(p);

    // Both language labels take the same rectangle; VisibilidadIdiomas hides the one whose
    // language is in use.
    for (int i = 0; i < 2; ++i) {
        QLabel* l = Etiqueta(this, NombreElemento("lblIdioma", i), RectTwips(13950, 1425, 1275, 240),
                             Arial(9.75, false, true), kGranate);
        l->setCursor(Qt::PointingHandCursor);
        lblIdioma[static_cast<size_t>(i)] = l;
    }
    lblIdioma[0]->setText(QStringLiteral("Castellano"));

    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(1950, 1950, 13350, 10575));
    ColorFondo(pctFondo, kBlanco);
    lblTitulo = Etiqueta(pctFondo, "lblTitulo", RectTwips(kIzqTitulo, 990, kAnchoTitulo, 285), Arial(12, true), kBlanco,
                         Qt::AlignCenter);
    Line4[0] = Linea(pctFondo, NombreElemento("Line4", 0), 1000, 11500, 1300);
    pctProvincias = Caja(pctFondo, QStringLiteral("pctProvincias"), RectTwips(2910, 1500, 6735, 5000));
    ColorFondo(pctProvincias, kBlanco);
    lblTituloC =
        Etiqueta(pctFondo, "lblTituloC", RectTwips(900, 4305, 11500, 285), Arial(12, true), kBlanco, Qt::AlignCenter);
    Line4[1] = Linea(pctFondo, NombreElemento("Line4", 1), 900, 12400, 4610);
    pctComarcas = Caja(pctFondo, QStringLiteral("pctComarcas"), RectTwips(900, 4800, 11500, 4750));
    ColorFondo(pctComarcas, kBlanco);

    // Index 0 of each list is a hidden template whose size, font, alignment, palette and cursor
    // CargarElemento copies to every real entry, so entries are numbered from 1 like the
    // database's lists.
    auto* provincia = Etiqueta(pctProvincias, NombreElemento("lblProvincia", 0), QRect(0, 0, 350, 18),
                               Arial(11.25, true), kAzulOscuro, Qt::AlignCenter);
    ColorFondo(provincia, kBlanco);
    provincia->setCursor(Qt::PointingHandCursor);
    provincia->hide();
    lblProvincia.push_back(provincia);
    auto* comarca = Etiqueta(pctComarcas, NombreElemento("lblComarca", 0), QRect(0, 0, 200, 20), Arial(9.75, true),
                             kAzulOscuro, Qt::AlignCenter);
    ColorFondo(comarca, kBlanco);
    comarca->hide();
    lblComarca.push_back(comarca);

    // Mouse tracking delivers move events without a button held, which the filter needs both to
    // highlight entries and to clear the highlight over an empty box.
    for (QWidget* w : {pctProvincias, pctComarcas, pctFondo}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    for (QLabel* l : lblIdioma) l->installEventFilter(this);

    // Loading.
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;
    modFunciones::CargarFondo(this, a.sRutaImagenes + a.sBannerComunidad);
    lblTipoDatos->setText(modFunciones::DameNombreTipoDato(a.sTipoDato));
    ColorFondo(lblTitulo, a.nColorPrincipal);
    ColorFondo(lblTituloC, a.nColorPrincipal);

    // The earlier selection is cleared in App() and in the database, so AbrirPantallaElegida sees
    // nTipEleSel as 0 unless an election is chosen after this point.
    a.nTipEleSel = 0;
    a.nDisEleSel = 0;
    a.nCodMunSel = 0;
    a.nDisMunSel = 0;
    a.sCodSecSel.clear();
    a.sCodMesSel.clear();
    bd.Provincia = 0;
    bd.NombreProvincia.clear();
    bd.Comarca = 0;
    bd.NombreComarca.clear();

    lblIdioma[1]->setText(modFunciones::DameNombreIdioma(a.nIdiomaRegional));
    VisibilidadIdiomas();
    CargarTextos();
    CargarProvincias();
    CargarComarcas();
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
    // The frame around pctProvincias is drawn after CargarProvincias has resized and centred it.
    modFunciones::DibujarMarco(pctFondo, pctProvincias, 135, 135, 135, 255, 255, 255);
}

void frmSelProvincia::CargarTextos() {
    lblTipoDatos->setText(modFunciones::DameNombreTipoDato(App().sTipoDato));
    lblTitulo->setText(Msg(52));
    lblTituloC->setText(Msg(59));
}

void frmSelProvincia::VisibilidadIdiomas() {
    const EstadoAplicacion& a = App();
    // Label 0 offers language 1 and label 1 the regional language; each is hidden while its
    // language is in use.
    lblIdioma[0]->setVisible(a.nIdioma != 1);
    lblIdioma[1]->setVisible(a.nIdioma != a.nIdiomaRegional);
}

// The new label copies the template's look, gets a name carrying its index in the list and the
// same event filter as the rest, and is appended so its index matches the database's.
QLabel* frmSelProvincia::CargarElemento(std::vector<QLabel*>& lista, const char* nombre, QWidget* caja) {
    QLabel* plantilla = lista.front();
    auto* l = new QLabel(caja);
    l->setObjectName(NombreElemento(nombre, static_cast<int>(lista.size())));
    l->setTextFormat(Qt::PlainText);
    l->resize(plantilla->size());
    l->setFont(plantilla->font());
    l->setAlignment(plantilla->alignment());
    l->setPalette(plantilla->palette());
    l->setAutoFillBackground(true);
    l->setCursor(plantilla->cursor());
    l->setMouseTracking(true);
    l->installEventFilter(this);
    lista.push_back(l);
    return l;
}

void frmSelProvincia::ColocarElementos(const std::vector<QLabel*>& lista, QWidget* caja, int ultimo) {
    const QSize t = lista.front()->size();
    // Entries fill columns of kFilas from top to bottom with a 2-pixel gap: with a 350×18
    // template, entry 14 lands at (0, 260) and entry 15 starts the second column at (352, 0).
    for (int i = 1; i <= ultimo; ++i) {
        QLabel* l = lista[static_cast<size_t>(i)];
        l->move(((i - 1) / kFilas) * (t.width() + 2), ((i - 1) % kFilas) * (t.height() + 2));
        l->show();
    }
    // The box's width ends with the last entry; the box is centred under the province title.
    const QLabel* k = lista[static_cast<size_t>(ultimo)];
    // The right edge of the last entry, in the last column, gives the box's width in twips; the
    // box is then centred under the title, so a 6000-twip box gets left 1005 + (10500 - 6000) / 2
    // = 3255.
    const int ancho = Twips(k->x() + k->width());
    caja->setGeometry(Px(kIzqTitulo + (kAnchoTitulo - ancho) / 2), caja->y(), Px(ancho), caja->height());
}

void frmSelProvincia::CargarProvincias() {
    clsBaseDatos& bd = *App().oBaseDatos;
    int n = 0;
    try {
        n = bd.NumeroProvincias().toInt();
    } catch (const std::exception&) {
        n = 0;  // a database without a board lists no province
    }
    // Label i gets province i's name and, in its tag, its code, so the index seen by the event
    // filter matches the database's.
    for (int i = 1; i <= n; ++i) {
        QLabel* l = CargarElemento(lblProvincia, "lblProvincia", pctProvincias);
        l->setText(bd.NombresProvincias(i));
        FijarTag(l, QString::number(bd.Provincias(i)));
    }
    // With no provinces nothing is placed and no region entry is added.
    if (n == 0) return;
    ColocarElementos(lblProvincia, pctProvincias, n);

    // The region entry is appended after placement, tagged 99, and put two label heights below the
    // last province in the same column.
    if (bd.HayTotalComunidad()) {
        const QLabel* ultima = lblProvincia[static_cast<size_t>(n)];
        QLabel* region = CargarElemento(lblProvincia, "lblProvincia", pctProvincias);
        region->setText(Msg(27));
        FijarTag(region, QStringLiteral("99"));
        region->move(ultima->x(), ultima->y() + 2 * ultima->height());
        region->show();
    }
}

void frmSelProvincia::CargarComarcas() {
    clsBaseDatos& bd = *App().oBaseDatos;
    const int m = bd.NumeroComarcas().toInt();
    // Without comarcas their title, line and box are hidden and no frame is drawn for them.
    if (m == 0) {
        Line4[1]->hide();
        lblTituloC->hide();
        pctComarcas->hide();
        return;
    }
    modFunciones::DibujarMarco(pctFondo, pctComarcas, 135, 135, 135, 255, 255, 255);
    for (int i = 1; i <= m; ++i) {
        QLabel* l = CargarElemento(lblComarca, "lblComarca", pctComarcas);
        l->setText(bd.NombresComarcas(i));
        FijarTag(l, QString::number(bd.Comarcas(i)));
    }
    ColocarElementos(lblComarca, pctComarcas, m);
}

void frmSelProvincia::Resaltar(std::vector<QLabel*>& lista, int& resaltada, int i) {
    // A move within the entry already lit does nothing; otherwise every entry is reset first, then
    // entry i takes lblTipoDatos's text and background colours.
    if (i == resaltada) return;
    QuitarResaltado(lista, resaltada);
    ColorTexto(lista[static_cast<size_t>(i)], ColorTextoDe(lblTipoDatos));
    ColorFondo(lista[static_cast<size_t>(i)], ColorFondoDe(lblTipoDatos));
    resaltada = i;
}

void frmSelProvincia::QuitarResaltado(std::vector<QLabel*>& lista, int& resaltada) {
    const QLabel* plantilla = lista.front();
    // All entries are reset from the template, not only the one recorded, so no highlight can
    // linger.
    for (size_t i = 1; i < lista.size(); ++i) {
        ColorTexto(lista[i], ColorTextoDe(plantilla));
        ColorFondo(lista[i], ColorFondoDe(plantilla));
    }
    resaltada = 0;
}

void frmSelProvincia::TomarAjustesJunta() {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    a.sTipoDato = bd.TipoDato();
    a.bValidacionAutomatica = bd.ValidacionAutomatica();
    a.bImpresionAutomatica = bd.ImpresionAutomatica();
}

void frmSelProvincia::CargarListas() {
    // Both lists are read afresh, so that nothing of an earlier choice stays in them.
    modFunciones::CargarListaElecciones();
    modFunciones::CargarListaCircunscripciones();
}

void frmSelProvincia::AbrirPantallaElegida(bool bTotalComunidad, const QString& sNombre) {
    const EstadoAplicacion& a = App();
    if (a.nTipEleSel != 0) {
        Pantallas::Mostrar(bTotalComunidad ? Pantallas::Pantalla::TotalComunidad : Pantallas::Pantalla::EscAutonomicas);
    } else {
        // Nothing opens and the chooser goes: say why before the program ends.
        modFunciones::MostrarMensaje(a.sTituloAplicacion, Msg(739), sNombre, Msg(13), modFunciones::kSoloAceptar,
                                     modFunciones::kIconoAviso, 0);
    }
    // The chooser closes in both cases; this close is not spontaneous, so event() asks no
    // question.
    close();
}

void frmSelProvincia::lblProvincia_Click(int i) {
    clsBaseDatos& bd = *App().oBaseDatos;
    const QLabel* elegida = lblProvincia.at(static_cast<size_t>(i));
    const QString tag = Tag(elegida);
    // The tag 99 marks the region entry added by CargarProvincias.
    const bool bTotalComunidad = tag == QLatin1String("99");
    // The region's lists are those of the first listed province.
    bd.Provincia = (bTotalComunidad ? Tag(lblProvincia.at(1)) : tag).toInt();
    bd.NombreProvincia = elegida->text();
    TomarAjustesJunta();
    CargarListas();
    // Once the lists are loaded the entry's own tag is stored, so the region entry leaves 99 in
    // bd.Provincia.
    bd.Provincia = tag.toInt();
    AbrirPantallaElegida(bTotalComunidad, elegida->text());
}

void frmSelProvincia::lblComarca_Click(int i) {
    clsBaseDatos& bd = *App().oBaseDatos;
    const QLabel* elegida = lblComarca.at(static_cast<size_t>(i));
    bd.Comarca = Tag(elegida).toInt();
    bd.NombreComarca = elegida->text();
    // The province is taken from the comarca, so both province and comarca are set before the
    // settings and lists are read.
    bd.Provincia = bd.DameProvinciaDeComarca(bd.Comarca);
    bd.NombreProvincia = bd.DameNombreProvincia(bd.Provincia);
    TomarAjustesJunta();
    CargarListas();
    AbrirPantallaElegida(false, elegida->text());
}

void frmSelProvincia::lblIdioma_Click(int i) {
    EstadoAplicacion& a = App();
    const int anterior = a.nIdioma;
    // Label 0 selects language 1, label 1 the regional language.
    a.nIdioma = i == 0 ? 1 : a.nIdiomaRegional;
    // The messages are reloaded for the new language; a non-zero result restores the previous
    // language and leaves the texts as they were.
    if (a.oBaseDatos->CargarMensajes() == 0)
        CargarTextos();
    else
        a.nIdioma = anterior;
    VisibilidadIdiomas();
}

bool frmSelProvincia::ConfirmarSalida() {
    return modFunciones::MostrarMensaje(Msg(233), Msg(234), QString(), QString(), modFunciones::kAceptarCancelar,
                                        modFunciones::kIconoPregunta, 0);
}

void frmSelProvincia::cmdSalir_Click() {
    // This close is not spontaneous, so event() does not ask a second time.
    if (ConfirmarSalida()) close();
}

bool frmSelProvincia::eventFilter(QObject* o, QEvent* e) {
    const bool movimiento = e->type() == QEvent::MouseMove;
    // Only mouse moves and left-button releases are handled here; every other event passes on
    // unchanged.
    if (!movimiento && !EsClicIzquierdo(e)) return QWidget::eventFilter(o, e);

    // Entries start at 1; the hidden template has no filter and never arrives here.
    for (size_t i = 1; i < lblProvincia.size(); ++i) {
        if (o != lblProvincia[i]) continue;
        if (movimiento)
            Resaltar(lblProvincia, nProvinciaResaltada, static_cast<int>(i));
        else
            lblProvincia_Click(static_cast<int>(i));
        // Returning true consumes the event, so the label itself never sees it.
        return true;
    }
    for (size_t i = 1; i < lblComarca.size(); ++i) {
        if (o != lblComarca[i]) continue;
        if (movimiento)
            Resaltar(lblComarca, nComarcaResaltada, static_cast<int>(i));
        else
            lblComarca_Click(static_cast<int>(i));
        return true;
    }
    // Language labels react only to the release, not to moves.
    for (int i = 0; i < 2; ++i) {
        if (o == lblIdioma[static_cast<size_t>(i)] && !movimiento) {
            lblIdioma_Click(i);
            return true;
        }
    }
    if (o == cmdSalir) {
        if (movimiento)
            cmdSalir->setPixmap(cmdSalirActivo->pixmap());
        else
            cmdSalir_Click();
        return true;
    }
    // A move over a box rather than an entry clears that box's highlight; over pctFondo both boxes
    // are cleared.
    if (movimiento) {
        if (o == pctProvincias || o == pctFondo) QuitarResaltado(lblProvincia, nProvinciaResaltada);
        if (o == pctComarcas || o == pctFondo) QuitarResaltado(lblComarca, nComarcaResaltada);
    }
    return QWidget::eventFilter(o, e);
}

bool frmSelProvincia::event(QEvent* e) {
    // Read again on each activation so the title follows sTituloAplicacion.
    if (e->type() == QEvent::WindowActivate) setWindowTitle(App().sTituloAplicacion);
    // The title bar's close and Alt+F4 ask as the exit picture does; a choice's close is the chooser's own.
    if (e->type() == QEvent::Close && e->spontaneous() && !ConfirmarSalida()) {
        e->ignore();
        return true;
    }
    return QWidget::event(e);
}
