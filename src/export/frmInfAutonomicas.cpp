// The reports screen: its design, load and captions.
#include "export/frmInfAutonomicas.h"

#include "database/clsBaseDatos.h"
#include "platform/Sistema.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

using namespace controles;
using Pantallas::Pantalla;

namespace {

// The colours are plain ints handed to ColorFondo, ColorTexto and Etiqueta. kAltoBanda is a height
// in twips: Decorar divides it by 567 to get the height of the band it draws across the top of
// each panel.
constexpr int kBlanco = 0xFFFFFF;
constexpr int kAzulTexto = 0x5E2C08;
constexpr int kGrisPanel = 0xF1F1F1;
constexpr int kGrisTitulo = 0x808080;
constexpr int kGrisOrden = 0x404040;
constexpr int kAltoBanda = 360;

// The caption of message n with a colon added, so a message text "X" becomes "X:". The labels
// whose captions end in a colon use this.
QString ConDosPuntos(int n) { return Msg(n) + QLatin1Char(':'); }

// A Caja filled with one solid colour. The grey option panels and the white sort strip are built
// with it.
QWidget* Panel(QWidget* padre, const char* nombre, const QRect& sitio, int color) {
    QWidget* p = Caja(padre, QLatin1String(nombre), sitio);
    ColorFondo(p, color);
    return p;
}

// A rule across the whole 15350-twip width of its parent. Its height is then forced to exactly one
// pixel, whatever the 15 design twips convert to.
QWidget* Linea(QWidget* padre, const char* nombre, int arriba) {
    QWidget* l = Caja(padre, QLatin1String(nombre), RectTwips(0, arriba, 15350, 15));
    l->resize(l->width(), 1);
    return l;
}

// A label sized to its text from its design place.
QLabel* Rotulo(QWidget* padre, const char* nombre, int izquierda, int arriba, const QFont& letra, int color) {
    // Only the left and top of the 100×100 rectangle matter, because adjustSize replaces the size
    // with the text's. A caller that sets the text later must fit the label again, as
    // PonerTextosIdioma and Cargar do.
    QLabel* l = Etiqueta(padre, QLatin1String(nombre), RectTwips(izquierda, arriba, 100, 100), letra, color);
    l->adjustSize();
    return l;
}

// Used for both QRadioButton and QCheckBox. B must be a widget that can be built from a parent
// pointer. Every option gets Arial 9 and the screen's text colour; a caller may override these
// afterwards, as the sort options and the orientation options do.
template <class B>
B* Opcion(QWidget* padre, const QString& nombre, const QRect& sitio) {
    auto* b = new B(padre);
    b->setObjectName(nombre);
    b->setGeometry(sitio);
    b->setFont(Arial(9));
    ColorTexto(b, kAzulTexto);
    // A disabled option keeps the style's grey, so that the user sees it is off.
    QPalette p = b->palette();
    // The application palette for this widget's class. It is the source of the grey that the
    // disabled roles get back.
    const QPalette normal = QApplication::palette(b);
    for (auto rol : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, rol, normal.color(QPalette::Disabled, rol));
    b->setPalette(p);
    return b;
}

// Returns early when the weight already matches, so a call that would change nothing never reaches
// setFont. MarcarOrdenDatos and MarcarOrdenMunicipios call this on every change.
void Negrita(QWidget* w, bool negrita) {
    QFont f = w->font();
    if (f.bold() == negrita) return;
    f.setBold(negrita);
    w->setFont(f);
}

// The export picture: a sheet with its grid and an arrow out of it.
QIcon ImagenExportar() {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1D, 0x6F, 0x42), 1));
    p.setBrush(Qt::white);
    p.drawRect(2, 3, 15, 18);
    for (int y = 8; y < 21; y += 4) p.drawLine(2, y, 17, y);
    p.drawLine(8, 3, 8, 21);
    p.setPen(QPen(QColor(0x1D, 0x6F, 0x42), 2.5));
    p.drawLine(12, 15, 21, 6);
    p.drawLine(21, 6, 16, 6);
    p.drawLine(21, 6, 21, 11);
    return QIcon(pm);
}

}  // namespace

// The order matters. Conectar dereferences the widgets that Disenar creates. Cargar comes last, so
// the handlers are already connected while it fills the controls, and they run with bCargando set.
frmInfAutonomicas::frmInfAutonomicas(QWidget* parent) : PantallaPrincipal(Marco::Informes(), parent) {
    Disenar();
    Conectar();
    Cargar();
}

// --- Design ------------------------------------------------------------------------------

void frmInfAutonomicas::Disenar() {
    // The frame is 15360×11520 twips. Only the language selector is moved from the usual places
    // below the banner, to the right edge under it.
    setObjectName(QStringLiteral("frmInfAutonomicas"));
    SitiosMarco sitios = SitiosMarco::BajoElBanner();
    sitios.idioma = QRect(13950, 1425, 1275, 210);
    CrearMarco(QSize(15360, 11520), sitios);
    ColorFondo(this, kBlanco);
    setFont(Arial(9));

    // The header strip runs from the top to 345 twips. pctFondo starts at 1740 and is 9555 tall,
    // so it ends at 11295, inside the 11520-twip frame.
    CrearCabecera(this, RectTwips(60, 0, 15255, 345));
    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(0, 1740, 15360, 9555));
    ColorFondo(pctFondo, kBlanco);

    // DisenarTipos must come before DisenarSeleccion, because it creates pctInforme, the parent of
    // the selection panel and of both buttons.
    DisenarCabecera();
    DisenarTipos();
    DisenarSeleccion();
    DisenarFormaYOrden();
}

void frmInfAutonomicas::DisenarCabecera() {
    // The two rules bracket the election row. Its labels start at 180, and its buttons run from
    // 165 to 465, which stays above the lower rule at 480.
    lnSup = Linea(pctFondo, "lnSup", 135);
    lnInf = Linea(pctFondo, "lnInf", 480);
    lblEleccion = Rotulo(pctFondo, "lblEleccion", 105, 180, Arial(9.75, true), 0);
    cmdEleccion = BotonGris(pctFondo, QStringLiteral("cmdEleccion"), QStringLiteral("▼"),
                            RectTwips(4395, 165, 300, 300), Arial(8.25, true));
    lblCircunscripcion = Rotulo(pctFondo, "lblCircunscripcion", 10800, 180, Arial(9.75, true), 0);
    lblCircunscripcion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdCircunscripcion = BotonGris(pctFondo, QStringLiteral("cmdCircunscripcion"), QStringLiteral("▼"),
                                   RectTwips(14985, 165, 300, 300), Arial(8.25, true));
    lblTitulo = Etiqueta(pctFondo, "lblTitulo", RectTwips(3800, 525, 100, 100), Arial(12, true), kGrisTitulo);
    lblTitulo->setText(QStringLiteral("Informes de Control y Resultados"));
    lblTitulo->adjustSize();
    // The province pair is drawn in white over the top of the background and starts hidden. Cargar
    // shows it only for a nonzero Comarca.
    etiProvincia = Rotulo(pctFondo, "etiProvincia", 120, 120, Arial(9.75, true), kBlanco);
    lblProvincia = Rotulo(pctFondo, "lblProvincia", 1245, 120, Arial(9.75, true), kBlanco);
    etiProvincia->hide();
    lblProvincia->hide();
}

void frmInfAutonomicas::DisenarTipos() {
    // 3368 + 8625 = 11993, which leaves 3367 twips on the right of the 15360-twip width. The
    // report block is therefore centred to within one twip.
    pctInforme = Caja(pctFondo, QStringLiteral("pctInforme"), RectTwips(3368, 800, 8625, 7515));

    pctInfControl = Panel(pctInforme, "pctInfControl", RectTwips(240, 240, 3705, 2085), kGrisPanel);
    lblTipoInforme = Rotulo(pctInfControl, "lblTipoInforme", 90, 45, Arial(9.75, true), kBlanco);
    // The tops of kinds 0 to 3, spaced 390 twips apart. The push order here sets each button's
    // index in optTipo.
    static constexpr int kArribaControl[] = {450, 840, 1230, 1620};
    for (int i = 0; i < 4; ++i)
        optTipo.push_back(Opcion<QRadioButton>(pctInfControl, NombreElemento("optTipo", i),
                                               RectTwips(150, kArribaControl[i], 3000, 285)));

    pctInfResultados = Panel(pctInforme, "pctInfResultados", RectTwips(240, 2550, 3705, 4740), kGrisPanel);
    lblResultados = Rotulo(pctInfResultados, "lblResultados", 90, 30, Arial(9.75, true), kBlanco);
    // Kind 4 is pushed after the four control kinds, and kind 5 further down. Conectar,
    // PonerTextosIdioma and TipoSeleccionado all rely on indices 0 to 5 following this push order.
    optTipo.push_back(
        Opcion<QRadioButton>(pctInfResultados, NombreElemento("optTipo", 4), RectTwips(150, 540, 2520, 225)));
    chkEspacios = Opcion<QCheckBox>(pctInfResultados, QStringLiteral("chkEspacios"), RectTwips(390, 825, 2115, 255));
    chkInfMesas = Opcion<QCheckBox>(pctInfResultados, QStringLiteral("chkInfMesas"), RectTwips(390, 1155, 3195, 315));
    chkUnoPagina = Opcion<QCheckBox>(pctInfResultados, QStringLiteral("chkUnoPagina"), RectTwips(390, 1485, 3195, 315));

    // The date filter's box stands 60 twips above the frame's design top: the frame starts
    // there, and its other controls 60 twips lower, so that nothing is cut.
    Frame2 = Caja(pctInfResultados, QStringLiteral("Frame2"), RectTwips(390, 2100, 3195, 1155));
    chkInfFecha = Opcion<QCheckBox>(Frame2, QStringLiteral("chkInfFecha"), RectTwips(0, 0, 3195, 315));
    lblDesde = Etiqueta(Frame2, QStringLiteral("lblDesde"), RectTwips(270, 465, 645, 315), Arial(9), kAzulTexto);
    lblHasta = Etiqueta(Frame2, QStringLiteral("lblHasta"), RectTwips(270, 855, 645, 315), Arial(9), kAzulTexto);
    // The null first elements make index 1 the "from" picker and index 2 the "to" picker, as
    // Cargar uses them. Index 0 must never be dereferenced.
    DTPickerFecha.push_back(nullptr);
    DTPickerHora.push_back(nullptr);
    // Row 1 at 460 lines up with lblDesde at 465, and row 2 at 860 lines up with lblHasta at 855.
    // Each row has a date on the left and a time from 2280 on.
    for (int i = 1; i <= 2; ++i) {
        const int arriba = i == 1 ? 460 : 860;
        auto* fecha = new QDateEdit(Frame2);
        fecha->setObjectName(NombreElemento("DTPickerFecha", i));
        fecha->setGeometry(RectTwips(930, arriba, 1290, 315));
        // These display formats are the same ones Cargar uses to parse the stored day and time.
        fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        fecha->setCalendarPopup(true);
        fecha->setFont(Arial(9));
        DTPickerFecha.push_back(fecha);
        auto* hora = new QTimeEdit(Frame2);
        hora->setObjectName(NombreElemento("DTPickerHora", i));
        hora->setGeometry(RectTwips(2280, arriba, 810, 315));
        hora->setDisplayFormat(QStringLiteral("HH:mm"));
        hora->setFont(Arial(9));
        DTPickerHora.push_back(hora);
    }

    optTipo.push_back(
        Opcion<QRadioButton>(pctInfResultados, NombreElemento("optTipo", 5), RectTwips(150, 3585, 3000, 225)));
    // The two municipality-layout options get their own parent. Qt's auto-exclusivity works per
    // parent, so they exclude each other and no other button.
    frame1 = Caja(pctInfResultados, QStringLiteral("frame1"), RectTwips(500, 4020, 2850, 600));
    for (int i = 0; i < 2; ++i)
        optInfMunicipios.push_back(Opcion<QRadioButton>(frame1, NombreElemento("optInfMunicipios", i),
                                                        RectTwips(0, i == 0 ? 30 : 330, 2595, 225)));
    // Layout 0 starts checked, so one of the pair is always chosen from the start.
    optInfMunicipios[0]->setChecked(true);
    // The six kinds lie in two panels: the screen keeps them exclusive itself.
    for (QRadioButton* o : optTipo) o->setAutoExclusive(false);
}

void frmInfAutonomicas::DisenarSeleccion() {
    // The selection panel starts at 4170, past the kind panels, which end at 240 + 3705 = 3945.
    pctSeleccion = Panel(pctInforme, "pctSeleccion", RectTwips(4170, 240, 4155, 6450), kGrisPanel);
    lblSeleccion = Rotulo(pctSeleccion, "lblSeleccion", 150, 30, Arial(9.75, true), kBlanco);
    picAmbito = Caja(pctSeleccion, QStringLiteral("picAmbito"), RectTwips(0, 390, 4155, 6060));
    txtMunicipio = new QLineEdit(picAmbito);
    txtMunicipio->setObjectName(QStringLiteral("txtMunicipio"));
    txtMunicipio->setGeometry(RectTwips(90, 120, 3885, 315));
    txtMunicipio->setFont(Arial(9));
    lstMunicipios = new QListWidget(picAmbito);
    lstMunicipios->setObjectName(QStringLiteral("lstMunicipios"));
    lstMunicipios->setGeometry(RectTwips(90, 540, 3885, 3855));
    lstMunicipios->setFont(Arial(9));
    ColorTexto(lstMunicipios, kAzulTexto);
    // Wider than designed, so that "Invertir selección" is not cut; they still end where designed.
    cmdSelTodos =
        BotonGris(picAmbito, QStringLiteral("cmdSelTodos"), QString(), RectTwips(90, 4710, 1680, 300), Arial(9, true));
    // Select all spans 90 to 1770 and Invert spans 1875 to 3975. 3975 is the list's right edge, 90
    // + 3885.
    cmdInvertir = BotonGris(picAmbito, QStringLiteral("cmdInvertir"), QString(), RectTwips(1875, 4710, 2100, 300),
                            Arial(9, true));

    // Having their own parent makes the two sort options exclusive between themselves only, apart
    // from the report kinds and the layouts.
    pctOrdenMunicipios = Panel(picAmbito, "pctOrdenMunicipios", RectTwips(90, 5130, 3885, 420), kBlanco);
    lblCabecOrden = Etiqueta(pctOrdenMunicipios, QStringLiteral("lblCabecOrden"), RectTwips(60, 75, 1300, 285),
                             Arial(8.25), kGrisOrden);
    optOrdenNombre =
        Opcion<QRadioButton>(pctOrdenMunicipios, QStringLiteral("optOrdenNombre"), RectTwips(1400, 75, 1150, 285));
    optOrdenCodigo =
        Opcion<QRadioButton>(pctOrdenMunicipios, QStringLiteral("optOrdenCodigo"), RectTwips(2600, 75, 1200, 285));
    // Overrides Opcion's Arial 9 and text colour with the smaller grey of the sort strip.
    for (QRadioButton* o : {optOrdenNombre, optOrdenCodigo}) {
        o->setFont(Arial(8.25));
        ColorTexto(o, kGrisOrden);
    }

    lblSeleccionados =
        Etiqueta(picAmbito, QStringLiteral("lblSeleccionados"), RectTwips(315, 5715, 1400, 255), Arial(9, true), 0);
    // The counter row. lblDe's text is fixed here, and PonerTextosIdioma never changes it.
    lblIni = Etiqueta(picAmbito, QStringLiteral("lblIni"), RectTwips(1740, 5700, 520, 255), Arial(9, true), 0,
                      Qt::AlignRight | Qt::AlignVCenter);
    lblDe = Etiqueta(picAmbito, QStringLiteral("lblDe"), RectTwips(2295, 5700, 520, 255), Arial(9, true), 0,
                     Qt::AlignCenter);
    lblDe->setText(QStringLiteral("de"));
    lblFin = Etiqueta(picAmbito, QStringLiteral("lblFin"), RectTwips(2850, 5700, 600, 255), Arial(9, true), 0);

    // Print spans 5385 to 7080. Export is a flat 390-twip square at 7920 with a 22-pixel icon, and
    // it has no caption.
    cmdImprimir = BotonGris(pctInforme, QStringLiteral("cmdImprimir"), QString(), RectTwips(5385, 6900, 1695, 390),
                            Arial(9, true));
    cmdExportar = new QPushButton(pctInforme);
    cmdExportar->setObjectName(QStringLiteral("cmdExportar"));
    cmdExportar->setGeometry(RectTwips(7920, 6900, 390, 390));
    cmdExportar->setIcon(ImagenExportar());
    cmdExportar->setIconSize(QSize(22, 22));
    cmdExportar->setFlat(true);
    cmdExportar->setCursor(Qt::PointingHandCursor);
}

void frmInfAutonomicas::DisenarFormaYOrden() {
    // Shown beside the candidature order at 7300, it ends where that panel begins, so that it
    // covers nothing of it.
    pctFondoFormaInforme = Caja(pctFondo, QStringLiteral("pctFondoFormaInforme"), RectTwips(465, 3000, 2900, 2100));
    // Portrait is pushed first and starts checked. The fixed "Vertical" and "Apaisado" captions
    // set below are replaced by messages 722 and 723 in PonerTextosIdioma.
    pctFormaInforme = Panel(pctFondoFormaInforme, "pctFormaInforme", RectTwips(0, 0, 2655, 1815), kGrisPanel);
    lblFormaInforme = Rotulo(pctFormaInforme, "lblFormaInforme", 90, 30, Arial(9.75, true), kBlanco);
    for (int i = 0; i < 2; ++i) {
        QRadioButton* o = Opcion<QRadioButton>(pctFormaInforme, NombreElemento("optFormaInforme", i),
                                               RectTwips(500, i == 0 ? 720 : 1200, 2000, 285));
        o->setText(i == 0 ? QStringLiteral("Vertical") : QStringLiteral("Apaisado"));
        optFormaInforme.push_back(o);
    }
    optFormaInforme[0]->setChecked(true);
    // The orientation block is built hidden. Nothing in this file shows it.
    pctFondoFormaInforme->hide();

    // Placed at 8500, below the report block, which ends at 800 + 7515 = 8315.
    pctOrdenDatos = Panel(pctFondo, "pctOrdenDatos", RectTwips(3368, 8500, 8625, 700), kGrisPanel);
    lblOrdenDatos = Rotulo(pctOrdenDatos, "lblOrdenDatos", 100, 200, Arial(9, true), kAzulTexto);
    for (int i = 0; i < 2; ++i)
        optOrdenDatos.push_back(Opcion<QRadioButton>(pctOrdenDatos, NombreElemento("optOrdenDatos", i),
                                                     RectTwips(i == 0 ? 3000 : 5700, 175, 2400, 255)));
}

void frmInfAutonomicas::Conectar() {
    // Each lambda captures i by value, so a click reports its own index. The count of 6 matches
    // the buttons pushed in DisenarTipos.
    for (int i = 0; i < 6; ++i)
        connect(optTipo[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { optTipo_Click(i); });
    connect(chkUnoPagina, &QCheckBox::clicked, this, &frmInfAutonomicas::chkUnoPagina_Click);
    connect(chkInfFecha, &QCheckBox::clicked, this, &frmInfAutonomicas::chkInfFecha_Click);
    for (int i = 0; i < 2; ++i) {
        connect(optInfMunicipios[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { optInfMunicipios_Click(i); });
        connect(optOrdenDatos[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { optOrdenDatos_Click(i); });
    }
    connect(optOrdenNombre, &QRadioButton::clicked, this, &frmInfAutonomicas::optOrdenNombre_Click);
    connect(optOrdenCodigo, &QRadioButton::clicked, this, &frmInfAutonomicas::optOrdenCodigo_Click);
    // itemChanged fires on any change to an item, not only on ticks. Changes made while the list
    // is filled reach the handler too.
    connect(lstMunicipios, &QListWidget::itemChanged, this, &frmInfAutonomicas::lstMunicipios_ItemCheck);
    connect(cmdSelTodos, &QPushButton::clicked, this, &frmInfAutonomicas::cmdSelTodos_Click);
    connect(cmdInvertir, &QPushButton::clicked, this, &frmInfAutonomicas::cmdInvertir_Click);
    connect(txtMunicipio, &QLineEdit::textChanged, this, &frmInfAutonomicas::txtMunicipio_Change);
    // Events for the search box go to this screen's eventFilter before the box receives them.
    txtMunicipio->installEventFilter(this);
    connect(cmdEleccion, &QPushButton::clicked, this, &frmInfAutonomicas::cmdEleccion_Click);
    connect(cmdCircunscripcion, &QPushButton::clicked, this, &frmInfAutonomicas::cmdCircunscripcion_Click);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmInfAutonomicas::cmdImprimir_Click);
    connect(cmdExportar, &QPushButton::clicked, this, &frmInfAutonomicas::cmdExportar_Click);
}

// --- Load ----------------------------------------------------------------------------------

void frmInfAutonomicas::Cargar() {
    // The scale factors are set to 1 and the physical offsets to 0 in the shared state before
    // anything else is loaded.
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    a.nFactorEscalaX = 1;
    a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = 0;
    a.nOffsetFisicoY = 0;

    // With a nonzero Comarca the caption is message 63 with a colon, followed by the comarca's
    // name. Both labels are fitted to their text and then shown.
    if (bd.Comarca != 0) {
        etiProvincia->setText(ConDosPuntos(63));
        etiProvincia->adjustSize();
        lblProvincia->setText(bd.NombreComarca);
        lblProvincia->adjustSize();
        etiProvincia->show();
        lblProvincia->show();
    }
    // Stays true until the end of Cargar. FijarOcupado sets the same flag.
    bCargando = true;
    CargarBanner();

    // In read-only mode the control kinds and the date filter are hidden, and the results panel
    // moves up. move takes pixels, so 132 is in pixels, not twips.
    if (a.bSoloConsulta) {
        pctInfControl->hide();
        Frame2->hide();
        pctInfResultados->move(pctInfResultados->x(), 132);
    }
    OcultarSelectoresUnicos();

    Decorar();
    // The administration tab is enabled only when bUnidadJ is false.
    HabilitarPestanas({Pantalla::Administracion}, !a.bUnidadJ);

    nTipEleInf = a.nTipEleSel;
    // The earliest modified station's day and least time; today and now when there is none
    // or the query failed (its message has been shown).
    QString sFecha, sHora;
    bd.DameFechaHoraMenosMesaModificada(nTipEleInf, sFecha, sHora);
    const QDateTime ahora = platform::Ahora();
    const QDate desde = QDate::fromString(sFecha, QStringLiteral("dd/MM/yyyy"));
    const QTime hora = QTime::fromString(sHora.trimmed(), QStringLiteral("HH:mm"));
    // Both parts must parse. A valid day with an unreadable time still makes the day fall back to
    // today, so "from" never pairs a stored day with the current time.
    const bool bHayDesde = desde.isValid() && hora.isValid();
    DTPickerFecha[1]->setDate(bHayDesde ? desde : ahora.date());
    DTPickerFecha[2]->setDate(ahora.date());
    // Seconds are dropped, so each picker holds exactly the HH:mm it displays.
    DTPickerHora[1]->setTime(bHayDesde ? hora : QTime(ahora.time().hour(), ahora.time().minute()));
    DTPickerHora[2]->setTime(QTime(ahora.time().hour(), ahora.time().minute()));

    // Called directly rather than through setChecked, because setChecked does not emit clicked.
    // Kind 5's setup runs here while bCargando is still true.
    optTipo_Click(5);
    // The list is filled first, so that ContarSeleccionados counts what it holds.
    CargarMunicipios(nTipEleInf, a.nDisEleSel);
    ContarSeleccionados();
    PonerTextosIdioma();
    // With the stored order 2 the name option is checked, and with 1 the code option.
    MarcarOrdenMunicipios(a.nOrdenMunicipios);
    // Chooses order 0 with both options enabled. Through MarcarOrdenDatos this also stores 0 in
    // nOrdenPresentacion.
    MarcarOrdenDatos(0, true);

    CargarMarco();
    bCargando = false;
}

void frmInfAutonomicas::Decorar() {
    const EstadoAplicacion& a = App();
    modFunciones::DibujarMarco(pctFondo, pctOrdenDatos, 135, 135, 135, 255, 255, 255);
    std::vector<QWidget*> paneles = {pctInfResultados, pctSeleccion};
    // The control panel is framed only when it is shown. Inserting it at the front keeps the
    // drawing order control, results, selection.
    if (!a.bSoloConsulta) paneles.insert(paneles.begin(), pctInfControl);
    for (QWidget* p : paneles) modFunciones::DibujarMarco(pctInforme, p, 135, 135, 135, 255, 255, 255);
    modFunciones::DibujarMarco(pctFondoFormaInforme, pctFormaInforme, 135, 135, 135, 255, 255, 255);
    for (QWidget* p : {pctInfControl, pctInfResultados, pctSeleccion, pctFormaInforme}) {
        // The width in pixels is converted back to twips and divided by 567 twips per centimetre.
        // For example, 4155 twips gives about 7.33, and kAltoBanda gives 360 / 567 ≈ 0.63.
        const float ancho = static_cast<float>(Twips(p->width())) / 567.0f;
        DibujarRecuadroEnCaja(p, -15, ancho, -15, static_cast<float>(kAltoBanda) / 567.0f, a.nColorSecundario,
                              a.nColorPrincipal);
    }
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
    for (QWidget* w : {static_cast<QWidget*>(lblEleccion), static_cast<QWidget*>(lblCircunscripcion)})
        ColorTexto(w, a.nColorPrincipal);
    for (QWidget* l : {lnSup, lnInf}) ColorFondo(l, a.nColorPrincipal);
    for (QPushButton* b : {cmdEleccion, cmdCircunscripcion, cmdSelTodos, cmdInvertir, cmdImprimir})
        ColoresBotonGris(b, a.nColorTextoBoton, a.nColorBoton);
}

// --- Captions ----------------------------------------------------------------------------

void frmInfAutonomicas::PonerTextosIdioma() {
    // Runs at load, and again through AplicarTextosIdioma whenever the language changes. Every
    // caption is taken from Msg here.
    modFunciones::ConfigurarCabecera(this);
    cmdImprimir->setText(Msg(130));
    lblSeleccion->setText(ConDosPuntos(453));
    lblTipoInforme->setText(Msg(504));
    // Kinds 0 to 3 take messages 151 to 154 in order.
    for (int i = 0; i < 4; ++i) optTipo[static_cast<size_t>(i)]->setText(Msg(151 + i));
    lblResultados->setText(Msg(253));
    optTipo[4]->setText(Msg(155));
    optTipo[5]->setText(Msg(56));
    lblFormaInforme->setText(Msg(721));
    optFormaInforme[0]->setText(Msg(722));
    optFormaInforme[1]->setText(Msg(723));
    lblDesde->setText(ConDosPuntos(462));
    lblHasta->setText(ConDosPuntos(463));
    lblCabecOrden->setText(Msg(472));
    optOrdenNombre->setText(Msg(473));
    optOrdenCodigo->setText(Msg(474));
    lblOrdenDatos->setText(ConDosPuntos(486));
    optOrdenDatos[0]->setText(Msg(487));
    optOrdenDatos[1]->setText(Msg(488));
    lblSeleccionados->setText(Msg(156));
    cmdInvertir->setText(Msg(148));
    cmdSelTodos->setText(Msg(249));
    chkEspacios->setText(Msg(505));
    chkInfMesas->setText(Msg(250));
    chkUnoPagina->setText(Msg(503));
    chkInfFecha->setText(Msg(475));
    optInfMunicipios[0]->setText(Msg(251));
    optInfMunicipios[1]->setText(Msg(506));
    // Only the five panel titles are fitted again. The other controls keep their design sizes,
    // whatever the length of the new text.
    for (QLabel* l : {lblTipoInforme, lblResultados, lblFormaInforme, lblSeleccion, lblOrdenDatos}) l->adjustSize();

    lblEleccion->setText(modFunciones::DameNombreEleccion(0, 0, 0));
    PonerCircunscripcion();
}

// Returns the first checked button in push order. It can be -1, because the kind buttons are not
// auto-exclusive and all of them may be unchecked.
int frmInfAutonomicas::TipoSeleccionado() const {
    for (size_t i = 0; i < optTipo.size(); ++i)
        if (optTipo[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

// i must be 0 or 1, or the index is out of range. The choice is stored as a float in the shared
// nOrdenPresentacion. Only the chosen option is bold, and both options are enabled or disabled
// together.
void frmInfAutonomicas::MarcarOrdenDatos(int i, bool bHabilitar) {
    App().nOrdenPresentacion = static_cast<float>(i);
    optOrdenDatos[static_cast<size_t>(i)]->setChecked(true);
    for (int j = 0; j < 2; ++j) {
        Negrita(optOrdenDatos[static_cast<size_t>(j)], j == i);
        optOrdenDatos[static_cast<size_t>(j)]->setEnabled(bHabilitar);
    }
}

// Checking one of the pair unchecks the other through their shared parent. Bold follows the same
// test: 2 means by name and 1 means by code.
void frmInfAutonomicas::MarcarOrdenMunicipios(int nOrden) {
    optOrdenNombre->setChecked(nOrden == 2);
    optOrdenCodigo->setChecked(nOrden == 1);
    Negrita(optOrdenNombre, nOrden == 2);
    Negrita(optOrdenCodigo, nOrden == 1);
}
