/*
 * Builds and drives the board identification window. The constructor lays out an entry panel and a
 * confirmation panel inside pctFondo, using twips converted with Px. It colours their title bands
 * according to whether the database already has a community, then fills the province list and the
 * zone list of the first province. Choosing a province reloads the zones and sets the board type.
 * cmdAceptar checks the province and zone pair against CIRCUNSCRIPCIONES and swaps in the
 * confirmation panel. cmdReaceptar stores the choice in the database object and opens the
 * administration screen. bCargandoLista silences the province handler while a list is being
 * filled.
 */
#include "shell/pantallas/frmIdentificacion.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"
#include "shell/pantallas/modPrincipal.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

using namespace controles;

namespace {

constexpr int kGranate = 0x030366;
constexpr int kAzulOscuro = 0x5E2C08;
constexpr int kAzulLiteral = 0x773521;
constexpr int kBlanco = 0xFFFFFF;
constexpr int kGrisPanel = 0xEBEBEB;
constexpr int kGrisBanda = 0x404040;

// Width in twips shared by both panels, their rules and the full-width notices.
constexpr int kAnchoPanel = 10800;
// Height of the title band of both panels.
constexpr int kAltoBanda = 440;

// A one-pixel white rule across the whole panel at twips height y, named Line3 with its index.
QFrame* Regla(QWidget* padre, int i, int y) {
    auto* l = new QFrame(padre);
    l->setObjectName(NombreElemento("Line3", i));
    l->setGeometry(0, Px(y), Px(kAnchoPanel), 1);
    ColorFondo(l, kBlanco);
    return l;
}

// A centred label of the confirmation panel, named lblAvisoAceptar with its index.
QLabel* Aviso(QWidget* padre, int i, int izquierda, int arriba, int ancho, int alto, const QFont& letra, int color) {
    QLabel* l = Etiqueta(padre, NombreElemento("lblAvisoAceptar", i), RectTwips(izquierda, arriba, ancho, alto), letra,
                         color, Qt::AlignCenter);
    return l;
}

}  // namespace

frmIdentificacion::frmIdentificacion(QWidget* parent) : QWidget(parent) {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    setObjectName(QStringLiteral("frmIdentificacion"));
    VentanaFija(this, QSize(Px(15360), Px(11520)));
    ColorFondo(this, kBlanco);
    setFont(Verdana(8.25));
    setWindowTitle(a.sTituloAplicacion);
    // Mouse tracking makes mouseMoveEvent arrive with no button held, so the exit image is
    // restored as soon as the pointer leaves it.
    setMouseTracking(true);

    CrearSalir(this, 14925, cmdSalir, cmdSalirActivo, cmdSalirDesactivo);

    // Both language labels share one rectangle. VisibilidadIdiomas hides a label whose language is
    // already in use, and eventFilter turns a left click on either label into lblIdioma_Click.
    for (int i = 0; i < 2; ++i) {
        QLabel* l = Etiqueta(this, NombreElemento("lblIdioma", i), RectTwips(13500, 90, 1275, 225),
                             Verdana(8.25, false, true), kGranate);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        lblIdioma[static_cast<size_t>(i)] = l;
    }
    // Label 0 has a fixed caption; label 1 takes the regional language name further down.
    lblIdioma[0]->setText(QStringLiteral("Castellano"));

    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(300, 1710, 14760, 9555));
    ColorFondo(pctFondo, kBlanco);

    // Entry panel.
    pctInicio = Caja(pctFondo, QStringLiteral("pctInicio"), RectTwips(2460, 500, kAnchoPanel, 5655));
    ColorFondo(pctInicio, kGrisPanel);
    lblParrafo =
        Etiqueta(pctInicio, "lblParrafo", RectTwips(0, 90, 10815, 375), Arial(14.25), kBlanco, Qt::AlignCenter);
    // Tops of the three captions: the first sits on the row of the radio buttons (1575), the other
    // two match the province and zone lists (2775 and 3225).
    const int topLiteral[3] = {1575, 2805, 3255};
    for (int i = 0; i < 3; ++i)
        lblLiteral[static_cast<size_t>(i)] =
            Etiqueta(pctInicio, NombreElemento("lblLiteral", i), RectTwips(2700, topLiteral[i], 2250, 300), Arial(12),
                     i == 0 ? kAzulLiteral : kAzulOscuro, Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(pctInicio);
        o->setObjectName(NombreElemento("optTipoJunta", i));
        o->setGeometry(RectTwips(i == 0 ? 5250 : 7650, 1575, 2175, 270));
        o->setFont(Arial(12));
        ColorTexto(o, kAzulOscuro);
        // Only the option that becomes checked calls optTipoJunta_Click. The option being
        // unchecked therefore never reverts what its partner has just set.
        connect(o, &QRadioButton::toggled, this, [this, i](bool marcada) {
            if (marcada) optTipoJunta_Click(i);
        });
        optTipoJunta[static_cast<size_t>(i)] = o;
    }
    cmbProvincias = new QComboBox(pctInicio);
    cmbProvincias->setObjectName(QStringLiteral("cmbProvincias"));
    cmbProvincias->setGeometry(RectTwips(5250, 2775, 3300, 390));
    cmbProvincias->setFont(Arial(12));
    cmbJuntasZona = new QComboBox(pctInicio);
    cmbJuntasZona->setObjectName(QStringLiteral("cmbJuntasZona"));
    cmbJuntasZona->setGeometry(RectTwips(5250, 3225, 3300, 390));
    cmbJuntasZona->setFont(Arial(12));
    cmdAceptar =
        BotonGris(pctInicio, QStringLiteral("cmdAceptar"), QString(), RectTwips(4297, 4650, 2220, 570), Arial(18));
    const int topRegla[3] = {900, 2400, 3900};
    for (int i = 0; i < 3; ++i) Line3[static_cast<size_t>(i)] = Regla(pctInicio, i, topRegla[i]);

    // Confirmation panel.
    pctAceptar = Caja(pctFondo, QStringLiteral("pctAceptar"), RectTwips(2460, 4200, kAnchoPanel, 5145));
    ColorFondo(pctAceptar, kGrisPanel);
    // Stays hidden until cmdAceptar_Click accepts a known board.
    pctAceptar->hide();
    lblAvisoAceptar[0] = Aviso(pctAceptar, 0, 0, 90, kAnchoPanel, 375, Arial(14.25, true), kBlanco);
    lblAvisoAceptar[1] = Aviso(pctAceptar, 1, 0, 840, kAnchoPanel, 345, Arial(12.75, true), kAzulOscuro);
    lblAvisoAceptar[2] = Aviso(pctAceptar, 2, 0, 1575, kAnchoPanel, 375, Arial(14.25, true), kAzulOscuro);
    lblAvisoAceptar[3] = Aviso(pctAceptar, 3, 0, 2025, kAnchoPanel, 375, Arial(14.25, true), kAzulOscuro);
    lblAvisoAceptar[4] = Aviso(pctAceptar, 4, 600, 2850, 9615, 1050, Arial(12.75, true), kAzulOscuro);
    lblAvisoAceptar[4]->setWordWrap(true);
    cmdReaceptar =
        BotonGris(pctAceptar, QStringLiteral("cmdReaceptar"), QString(), RectTwips(4297, 4110, 2220, 570), Arial(18));

    for (QPushButton* b : {cmdAceptar, cmdReaceptar}) ColoresBotonGris(b, a.nColorTextoBoton, a.nColorBoton);
    // CargarJuntas sets bCargandoLista while it adds items and selects the first. The index
    // changes it causes in that stretch therefore do not reload the zone list.
    connect(cmbProvincias, &QComboBox::currentIndexChanged, this, [this] {
        if (!bCargandoLista) cmbProvincias_Click();
    });
    connect(cmdAceptar, &QPushButton::clicked, this, &frmIdentificacion::cmdAceptar_Click);
    connect(cmdReaceptar, &QPushButton::clicked, this, &frmIdentificacion::cmdReaceptar_Click);

    // Loading.
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;
    modFunciones::DibujarMarco(pctFondo, pctInicio, 135, 135, 135, 255, 255, 255);
    // With a community, the bands take its secondary colour as border and its principal colour as
    // fill, and the community banner is loaded. Without one, the border is 0 and the fill is
    // kGrisBanda.
    const bool hayComunidad = bd.Comunidad != 0;
    const int borde = hayComunidad ? a.nColorSecundario : 0;
    const int relleno = hayComunidad ? a.nColorPrincipal : kGrisBanda;
    // Draws the title band on each panel from -15 on both axes, across the panel's width and
    // kAltoBanda high, with both sizes divided by 567.
    for (QWidget* panel : {pctInicio, pctAceptar})
        DibujarRecuadroEnCaja(panel, -15, float(Twips(panel->width())) / 567, -15, float(kAltoBanda) / 567, borde,
                              relleno);
    if (hayComunidad) modFunciones::CargarFondo(this, a.sRutaImagenes + a.sBannerComunidad);

    lblIdioma[1]->setText(modFunciones::DameNombreIdioma(a.nIdiomaRegional));
    VisibilidadIdiomas();
    CargarTextos();

    // A failed province query has already been reported by CargarJuntas. The window stays open
    // with Aceptar disabled and the zone list empty.
    if (CargarJuntas(0, cmbProvincias) != 0) {
        cmdAceptar->setEnabled(false);
        return;
    }
    // An empty result is not an error for CargarJuntas, so the case with no provincial board is
    // caught here.
    if (cmbProvincias->count() == 0) {
        modFunciones::MostrarMensaje(a.sTituloAplicacion, Msg(718), Msg(706), QString(), modFunciones::kSoloAceptar,
                                     modFunciones::kIconoAviso, 0);
        cmdAceptar->setEnabled(false);
        return;
    }
    // The current index is 0 after CargarJuntas, so the zones loaded are those of the first
    // province listed.
    CargarJuntas(cmbProvincias->currentData().toInt(), cmbJuntasZona);
    AjustarTipoJunta();
}

// Also runs after each language change. The province and zone lines of the confirmation panel take
// the current selections here, and cmdAceptar_Click writes them again before that panel is shown.
void frmIdentificacion::CargarTextos() {
    lblParrafo->setText(Msg(380));
    lblLiteral[0]->setText(Msg(381));
    optTipoJunta[0]->setText(Msg(382));
    optTipoJunta[1]->setText(Msg(383));
    lblLiteral[1]->setText(Msg(384) + ":");
    lblLiteral[2]->setText(Msg(385) + ":");
    cmdAceptar->setText(Msg(159));
    cmdReaceptar->setText(Msg(159));
    lblAvisoAceptar[0]->setText(Msg(5));
    lblAvisoAceptar[1]->setText(Msg(386));
    lblAvisoAceptar[2]->setText(Msg(147) + ": " + cmbProvincias->currentText());
    lblAvisoAceptar[3]->setText(Msg(388) + ": " + cmbJuntasZona->currentText());
    lblAvisoAceptar[4]->setText(Msg(389));
}

// Language 1 is the one label 0 selects. Label 0 is hidden while it is in use, and label 1 while
// the regional language is in use.
void frmIdentificacion::VisibilidadIdiomas() {
    const EstadoAplicacion& a = App();
    lblIdioma[0]->setVisible(a.nIdioma != 1);
    lblIdioma[1]->setVisible(a.nIdioma != a.nIdiomaRegional);
}

void frmIdentificacion::MostrarFallo(int numero) {
    modFunciones::MostrarMensaje(App().sTituloAplicacion, Msg(706) + " " + QString::number(numero), QString(),
                                 QString(), modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
}

// The query is built from parts. For example, with Comunidad 7 and p 8 it reads "SELECT * FROM
// JUNTASELECTORALES WHERE CODCOM = ? AND CODPRO = ? AND CODZON <> 0 ORDER BY NOMBRE, CODZON" with
// parameters {7, 8}. With p 0 the condition is CODZON = 0 and there is no province parameter.
int frmIdentificacion::CargarJuntas(int p, QComboBox* lista) {
    clsBaseDatos& bd = *App().oBaseDatos;
    lista->clear();
    QString sql = QStringLiteral("SELECT * FROM JUNTASELECTORALES WHERE ");
    platform::Parametros parametros;
    if (bd.Comunidad != 0) {
        sql += QStringLiteral("CODCOM = ? AND ");
        parametros.push_back(bd.Comunidad);
    }
    if (p == 0) {
        sql += QStringLiteral("CODZON = 0");
    } else {
        sql += QStringLiteral("CODPRO = ? AND CODZON <> 0");
        parametros.push_back(p);
    }
    sql += QStringLiteral(" ORDER BY NOMBRE, CODZON");

    Recordset rs;
    if (int n = bd.Consultar(sql, TipoRecordset::ForwardOnly, rs, parametros); n != 0) {
        MostrarFallo(n);
        return n;
    }
    // No rows leaves the list cleared and returns 0, so callers test count() to detect an empty
    // list.
    if (rs->EOF_()) return 0;
    bCargandoLista = true;
    for (; !rs->EOF_(); rs->MoveNext())
        lista->addItem(rs->Text("NOMBRE").trimmed(), static_cast<int>(rs->Int(p == 0 ? "CODPRO" : "CODZON")));
    rs->Close();
    lista->setCurrentIndex(0);
    bCargandoLista = false;
    return 0;
}

// If the province has zones, option 1 is shown and checked. Its handler is called directly,
// because setChecked emits no toggled signal when the option is already checked, and the zone list
// would then stay as it was. With no zones, the zone list, its caption and option 1 are hidden,
// and option 0 is checked.
void frmIdentificacion::AjustarTipoJunta() {
    if (cmbJuntasZona->count() > 0) {
        optTipoJunta[1]->show();
        optTipoJunta[1]->setChecked(true);
        optTipoJunta_Click(1);
    } else {
        cmbJuntasZona->hide();
        lblLiteral[2]->hide();
        optTipoJunta[0]->setChecked(true);
        optTipoJunta[1]->hide();
    }
    optTipoJunta[0]->show();
    // The board type follows from the province: the user never picks it.
    optTipoJunta[0]->setEnabled(false);
}

// Reloads the zones of the newly selected province, then sets the board type to match them.
void frmIdentificacion::cmbProvincias_Click() {
    CargarJuntas(cmbProvincias->currentData().toInt(), cmbJuntasZona);
    AjustarTipoJunta();
}

// The zone list and its caption are visible only for option 1 with at least one zone loaded.
void frmIdentificacion::optTipoJunta_Click(int i) {
    const bool zona = i == 1 && cmbJuntasZona->count() > 0;
    cmbJuntasZona->setVisible(zona);
    lblLiteral[2]->setVisible(zona);
}

// Label 0 selects language 1 and label 1 the regional language. The messages are reloaded for the
// new language before the captions are refreshed.
void frmIdentificacion::lblIdioma_Click(int i) {
    EstadoAplicacion& a = App();
    const int anterior = a.nIdioma;
    a.nIdioma = i == 0 ? 1 : a.nIdiomaRegional;
    // A language without texts leaves the former one.
    if (a.oBaseDatos->CargarMensajes() != 0) a.nIdioma = anterior;
    VisibilidadIdiomas();
    CargarTextos();
}

// A provincial board is looked up with zone 0, the same CODZON that marks provincial rows in
// JUNTASELECTORALES. For example, province 8 with option 0 queries {8, 0}.
void frmIdentificacion::cmdAceptar_Click() {
    clsBaseDatos& bd = *App().oBaseDatos;
    const bool zona = optTipoJunta[1]->isChecked();
    const int p = cmbProvincias->currentData().toInt();
    const int z = zona ? cmbJuntasZona->currentData().toInt() : 0;

    Recordset rs;
    if (int n = bd.Consultar(QStringLiteral("SELECT * FROM CIRCUNSCRIPCIONES WHERE CODPRO = ? AND CODZON = ?"),
                             TipoRecordset::ForwardOnly, rs, {p, z});
        n != 0) {
        MostrarFallo(n);
        return;
    }
    // Only the existence of a row matters; none of its columns is read.
    const bool conocida = !rs->EOF_();
    rs->Close();

    if (!conocida) {
        // An unknown pair shows a warning that names the board, and the entry panel stays in
        // place.
        const QString junta =
            zona ? Msg(393) + ": " + cmbProvincias->currentText() + " - " + cmbJuntasZona->currentText()
                 : Msg(392) + ": " + cmbProvincias->currentText();
        modFunciones::MostrarMensaje(Msg(397), Msg(391) + ":\r\r - " + junta + "\r\r" + Msg(396), QString(), QString(),
                                     modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0);
        return;
    }
    lblAvisoAceptar[2]->setText(Msg(147) + ": " + cmbProvincias->currentText());
    // Same outcome as option 1 with zones loaded. When it is false, the zone line is hidden rather
    // than left with an older text.
    const bool conZona = !optTipoJunta[0]->isChecked() && cmbJuntasZona->count() > 0;
    if (conZona) lblAvisoAceptar[3]->setText(Msg(388) + ": " + cmbJuntasZona->currentText());
    lblAvisoAceptar[3]->setVisible(conZona);

    // The confirmation panel takes the entry panel's top. The frame drawn around the entry panel
    // is cleared from pctFondo and redrawn around the new panel.
    pctAceptar->move(pctAceptar->x(), pctInicio->y());
    pctInicio->hide();
    superficie::Limpiar(pctFondo);
    modFunciones::DibujarMarco(pctFondo, pctAceptar, 135, 135, 135, 255, 255, 255);
    pctAceptar->show();
}

// Reads every constituency of the province as a snapshot. Only the first row's CODCOM is used.
void frmIdentificacion::cmdReaceptar_Click() {
    clsBaseDatos& bd = *App().oBaseDatos;
    const int provincia = cmbProvincias->currentData().toInt();

    Recordset rs;
    if (int n = bd.Consultar(QStringLiteral("SELECT * FROM CIRCUNSCRIPCIONES WHERE CODPRO = ?"),
                             TipoRecordset::Snapshot, rs, {provincia});
        n != 0) {
        // Nothing is set: the user may confirm again or leave.
        MostrarFallo(n);
        // A failed query leaves the database object untouched.
        return;
    }
    bd.Provincia = provincia;
    bd.NombreProvincia = cmbProvincias->currentText();
    // With no row, Comunidad keeps its former value and the community look is not applied again.
    // Province and its name are stored either way.
    if (!rs->EOF_()) {
        bd.Comunidad = static_cast<int>(rs->Int("CODCOM"));
        modPrincipal::AplicarAspectoComunidad();
    }
    rs->Close();

    // Option 1 takes the zone code and name; option 0 clears both, so an earlier zone is never
    // left set.
    if (optTipoJunta[1]->isChecked()) {
        bd.Zona = cmbJuntasZona->currentData().toInt();
        bd.NombreZona = cmbJuntasZona->currentText();
    } else {
        bd.Zona = 0;
        bd.NombreZona.clear();
    }
    // The administration screen is opened before this window closes.
    Pantallas::Mostrar(Pantallas::Pantalla::Administracion);
    close();
}

void frmIdentificacion::cmdSalir_Click() {
    // Closes only when the Aceptar/Cancelar question returns true.
    if (modFunciones::MostrarMensaje(Msg(233), Msg(234), QString(), QString(), modFunciones::kAceptarCancelar,
                                     modFunciones::kIconoPregunta, 0))
        close();
}

// A left button release counts as a click. For the exit image, any mouse move shows the active
// picture. A click is handled and consumed, and every other event is returned false so it carries
// on.
bool frmIdentificacion::eventFilter(QObject* o, QEvent* e) {
    const bool clic =
        e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
    if (o == cmdSalir) {
        if (e->type() == QEvent::MouseMove) cmdSalir->setPixmap(cmdSalirActivo->pixmap());
        if (clic) cmdSalir_Click();
        return clic;
    }
    for (int i = 0; i < 2; ++i) {
        if (o == lblIdioma[static_cast<size_t>(i)] && clic) {
            lblIdioma_Click(i);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Moves over the window itself restore the inactive picture. Moves over the exit image go to
// eventFilter instead and set the active one.
void frmIdentificacion::mouseMoveEvent(QMouseEvent* e) {
    cmdSalir->setPixmap(cmdSalirDesactivo->pixmap());
    QWidget::mouseMoveEvent(e);
}

bool frmIdentificacion::event(QEvent* e) {
    // The title is reapplied from App().sTituloAplicacion each time the window is activated.
    if (e->type() == QEvent::WindowActivate) setWindowTitle(App().sTituloAplicacion);
    return QWidget::event(e);
}
