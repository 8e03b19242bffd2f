// The board-records screen: its design, its load and the drawing of its look.
#include "records/frmActas.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/pantallas/RelojDeArena.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace controles;
using Pantallas::Pantalla;

namespace {

// Colours in the form the screen helpers take: white and the light grey of the groups.
constexpr int kBlanco = 0xFFFFFF;
constexpr int kGrisGrupo = 0xEBEBEB;
constexpr int kAltoBanda = 360;
// The longest text the member and place boxes accept.
constexpr int kMaxCaracteres = 60;

// Boxes of a group: the first under the band, each 345 twips below the one before.
constexpr int kArribaCajas = 390;
constexpr int kPasoCajas = 345;
constexpr int kAltoCaja = 330;
constexpr int kAnchoGrupo = 4400;

// The group's height in twips. One box gives 390 + 330 + 30 = 750; four boxes give 390 + 3 × 345 +
// 330 + 30 = 1785.
constexpr int AltoGrupo(int nCajas) { return kArribaCajas + (nCajas - 1) * kPasoCajas + kAltoCaja + 30; }

QLineEdit* CajaEntrada(QWidget* padre, const QString& nombre, const QRect& sitio, int nMax) {
    // The widget is created with padre as its parent.
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    t->setGeometry(sitio);
    t->setFont(Arial(9));
    // nMax becomes the box's QLineEdit maximum length.
    t->setMaxLength(nMax);
    t->setFrame(true);
    QPalette p = t->palette();
    // The text colour is set through the palette, and kColorTextoCaja is used for every input box.
    p.setColor(QPalette::Text, ColorQt(frmActas::kColorTextoCaja));
    t->setPalette(p);
    return t;
}

QLineEdit* CajaMascara(QWidget* padre, const QString& nombre, const QRect& sitio, const QString& mascara) {
    // The large maximum is given first, then replaced by the input mask. In Qt mask syntax, "#"
    // allows a digit or sign without requiring it, and ";_" shows "_" in empty places.
    QLineEdit* t = CajaEntrada(padre, nombre, sitio, 32767);
    t->setInputMask(mascara + QStringLiteral(";_"));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget* Grupo(QWidget* panel, const char* nombre, int izquierda, int arriba, int nCajas) {
    // Every group has the same width. Only the height follows the number of boxes.
    QWidget* g = Caja(panel, QLatin1String(nombre), RectTwips(izquierda, arriba, kAnchoGrupo, AltoGrupo(nCajas)));
    ColorFondo(g, kGrisGrupo);
    return g;
}

QLabel* TituloGrupo(QWidget* grupo, const char* nombre) {
    // The title is inset 90 twips on each side of the group's width and drawn in white bold Arial
    // 9.
    return Etiqueta(grupo, QLatin1String(nombre), RectTwips(90, 60, kAnchoGrupo - 180, 255), Arial(9, true), kBlanco);
}

// The group's boxes, one under the other.
std::vector<QLineEdit*> CajasGrupo(QWidget* grupo, const char* nombre, int nCajas, bool bArray) {
    std::vector<QLineEdit*> cajas;
    // Box i sits 390 + i × 345 twips from the group's top, so the third box (i 2) starts at 1080.
    // Without bArray, every box gets the same name; the callers use that only with one box.
    for (int i = 0; i < nCajas; ++i)
        cajas.push_back(CajaEntrada(grupo, bArray ? NombreElemento(nombre, i) : QString::fromLatin1(nombre),
                                    RectTwips(120, kArribaCajas + i * kPasoCajas, kAnchoGrupo - 240, kAltoCaja),
                                    kMaxCaracteres));
    return cajas;
}

// The band under a box's white title, from its top to 360 twips, or from arriba to abajo.
void Banda(QWidget* caja, int arriba = -1, int abajo = kAltoBanda) {
    const EstadoAplicacion& a = App();
    // The box width is taken from pixels to twips, then divided by 567 twips per centimetre, which
    // gives centimetres.
    const float ancho = static_cast<float>(Twips(caja->width())) / 567.0f;
    const float y1 = arriba < 0 ? -15.0f : static_cast<float>(arriba) / 567.0f;
    // The lower edge defaults to 360 twips, about 0.635 cm, the height of the band behind a
    // group's title.
    DibujarRecuadroEnCaja(caja, -15, ancho, y1, static_cast<float>(abajo) / 567.0f, a.nColorSecundario,
                          a.nColorPrincipal);
}

}  // namespace

frmActas::frmActas(QWidget* parent) : PantallaPrincipal(Marco::Actas(), parent) {
    // Cargar reads and shows the widgets that Disenar creates, so Disenar must run first.
    Disenar();
    Cargar();
}

frmActas::~frmActas() = default;

// --- Design ------------------------------------------------------------------------------

void frmActas::Disenar() {
    setObjectName(QStringLiteral("frmActas"));
    // The frame is 15360 by 11520 twips, placed under the banner.
    CrearMarco(QSize(15360, 11520), SitiosMarco::BajoElBanner());
    ColorFondo(this, kBlanco);
    setFont(Verdana(8.25));

    CrearCabecera(this, RectTwips(60, 0, 15255, 345));

    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(15, 1740, 15375, 9555));
    lnSup = Caja(pctFondo, QStringLiteral("lnSup"), RectTwips(0, 135, 15350, 15));
    lnInf = Caja(pctFondo, QStringLiteral("lnInf"), RectTwips(0, 480, 15350, 15));
    // The 15-twip height is overridden so both separator lines are exactly one pixel high.
    for (QWidget* l : {lnSup, lnInf}) l->resize(l->width(), 1);
    lblEleccion = Etiqueta(pctFondo, "lblEleccion", RectTwips(105, 180, 4200, 255), Arial(9.75, true), kColorTextoCaja);
    cmdEleccion = BotonGris(pctFondo, QStringLiteral("cmdEleccion"), QStringLiteral("▼"),
                            RectTwips(4395, 165, 285, 285), Arial(7));
    lblCircunscripcion = Etiqueta(pctFondo, "lblCircunscripcion", RectTwips(10800, 180, 4000, 255), Arial(9.75, true),
                                  kColorTextoCaja, Qt::AlignRight | Qt::AlignVCenter);
    cmdCircunscripcion = BotonGris(pctFondo, QStringLiteral("cmdCircunscripcion"), QStringLiteral("▼"),
                                   RectTwips(14985, 165, 285, 285), Arial(7));
    etiProvincia =
        Etiqueta(pctFondo, "etiProvincia", RectTwips(105, 180, 1500, 255), Arial(9.75, true), kColorTextoCaja);
    etiCircunscripcion =
        Etiqueta(pctFondo, "etiCircunscripcion", RectTwips(8000, 180, 2000, 255), Arial(9.75, true), kColorTextoCaja);
    // Both labels are created but hidden here; nothing in this file shows them.
    etiProvincia->hide();
    etiCircunscripcion->hide();
    connect(cmdEleccion, &QPushButton::clicked, this, &frmActas::cmdEleccion_Click);
    connect(cmdCircunscripcion, &QPushButton::clicked, this, &frmActas::cmdCircunscripcion_Click);

    // The white record panel holds every box, group and button created after this.
    pctActaEscrutinio = Caja(pctFondo, QStringLiteral("pctActaEscrutinio"), RectTwips(270, 525, 14400, 9300));
    ColorFondo(pctActaEscrutinio, kBlanco);
    lblTitActas = Etiqueta(pctActaEscrutinio, "lblTitActas", RectTwips(120, 60, 9000, 255), Arial(9.75, true), kBlanco);

    auto titulo = [this](const char* nombre, int izquierda, int arriba, int ancho) {
        return Etiqueta(pctActaEscrutinio, QLatin1String(nombre), RectTwips(izquierda, arriba, ancho, 255),
                        Arial(9, true), kColorTextoCaja);
    };
    lblTitLugar = titulo("lblTitLugar", 270, 565, 1530);
    txtProvincia =
        CajaEntrada(pctActaEscrutinio, QStringLiteral("txtProvincia"), RectTwips(1830, 550, 7450, 285), kMaxCaracteres);
    lblTitHoraIni = titulo("lblTitHoraIni", 270, 865, 1530);
    // The hour boxes take "##:##" and the day boxes "##", which matches the text FormatoHora and
    // FormatoDia expect.
    txtHoraIni = CajaMascara(pctActaEscrutinio, QStringLiteral("txtHoraIni"), RectTwips(1830, 850, 750, 285),
                             QStringLiteral("##:##"));
    lblTitDiaIni = titulo("lblTitDiaIni", 2800, 865, 1530);
    txtDiaIni = CajaMascara(pctActaEscrutinio, QStringLiteral("txtDiaIni"), RectTwips(4350, 850, 450, 285),
                            QStringLiteral("##"));
    lblTitHoraFin = titulo("lblTitHoraFin", 5050, 865, 1400);
    txtHoraFin = CajaMascara(pctActaEscrutinio, QStringLiteral("txtHoraFin"), RectTwips(6480, 850, 750, 285),
                             QStringLiteral("##:##"));
    lblTitDiaFin = titulo("lblTitDiaFin", 7450, 865, 1350);
    txtDiaFin = CajaMascara(pctActaEscrutinio, QStringLiteral("txtDiaFin"), RectTwips(8830, 850, 450, 285),
                            QStringLiteral("##"));

    // The groups and buttons must exist before the tab positions below, which read txtVocal,
    // txtRepresentante and the other boxes.
    DisenarGrupos();
    DisenarBotones();

    // Tab positions; the delegate's box stands apart from the keys' sequence.
    posiciones_ = {{txtProvincia, 0}, {txtHoraIni, 1}, {txtDiaIni, 2},
                   {txtHoraFin, 3},   {txtDiaFin, 4},  {txtPresidente, 5}};
    // Positions run presidente 5, vocales 6 to 9, secretario 10, representantes 11 to 16,
    // apoderados 17 to 23 and interventores 24 to 35.
    for (int i = 0; i < 4; ++i) posiciones_.emplace_back(txtVocal[static_cast<size_t>(i)], 6 + i);
    posiciones_.emplace_back(txtSecretario, 10);
    for (int i = 0; i < 6; ++i) posiciones_.emplace_back(txtRepresentante[static_cast<size_t>(i)], 11 + i);
    for (int i = 0; i < 7; ++i) posiciones_.emplace_back(txtApoderado[static_cast<size_t>(i)], 17 + i);
    for (int i = 0; i < 12; ++i) posiciones_.emplace_back(txtInterventores[static_cast<size_t>(i)], 24 + i);
    posiciones_.emplace_back(txtDelegado, kPosicionDelegado);
    // The tab order follows this vector pairwise, so the delegate's box ends the chain. Every box
    // gets this screen as its event filter.
    for (size_t i = 0; i < posiciones_.size(); ++i) {
        posiciones_[i].first->installEventFilter(this);
        if (i > 0) setTabOrder(posiciones_[i - 1].first, posiciones_[i].first);
    }

    // The member order of loading and saving.
    miembros_ = {{txtPresidente, 1, 1}};
    for (int i = 0; i < 4; ++i) miembros_.push_back({txtVocal[static_cast<size_t>(i)], 2, i + 1});
    miembros_.push_back({txtDelegado, 7, 1});
    miembros_.push_back({txtSecretario, 3, 1});
    for (int i = 0; i < 6; ++i) miembros_.push_back({txtRepresentante[static_cast<size_t>(i)], 4, i + 1});
    for (int i = 0; i < 7; ++i) miembros_.push_back({txtApoderado[static_cast<size_t>(i)], 5, i + 1});
    for (int i = 0; i < 12; ++i) miembros_.push_back({txtInterventores[static_cast<size_t>(i)], 6, i + 1});
}

// Left column at 270 twips: presidente 1300 to 2050, vocales 2200 to 3985, delegado 4150 to 4900,
// secretario 5050 to 5800. Representantes end at 3775, before apoderados at 3900; interventores,
// twelve boxes, end at 5845.
void frmActas::DisenarGrupos() {
    pctPresidente = Grupo(pctActaEscrutinio, "pctPresidente", 270, 1300, 1);
    lblTitPresidente = TituloGrupo(pctPresidente, "lblTitPresidente");
    // A one-box group returns a one-element vector, so [0] is its only box.
    txtPresidente = CajasGrupo(pctPresidente, "txtPresidente", 1, false)[0];

    pctVocales = Grupo(pctActaEscrutinio, "pctVocales", 270, 2200, 4);
    lblTitVocales = TituloGrupo(pctVocales, "lblTitVocales");
    txtVocal = CajasGrupo(pctVocales, "txtVocal", 4, true);

    pctDelegado = Grupo(pctActaEscrutinio, "pctDelegado", 270, 4150, 1);
    lblTitDelegado = TituloGrupo(pctDelegado, "lblTitDelegado");
    txtDelegado = CajasGrupo(pctDelegado, "txtDelegado", 1, false)[0];

    pctSecretario = Grupo(pctActaEscrutinio, "pctSecretario", 270, 5050, 1);
    lblTitSecretario = TituloGrupo(pctSecretario, "lblTitSecretario");
    txtSecretario = CajasGrupo(pctSecretario, "txtSecretario", 1, false)[0];

    pctRepresentantes = Grupo(pctActaEscrutinio, "pctRepresentantes", 4965, 1300, 6);
    lblTitRepresentantes = TituloGrupo(pctRepresentantes, "lblTitRepresentantes");
    txtRepresentante = CajasGrupo(pctRepresentantes, "txtRepresentante", 6, true);

    pctApoderados = Grupo(pctActaEscrutinio, "pctApoderados", 4965, 3900, 7);
    lblTitApoderados = TituloGrupo(pctApoderados, "lblTitApoderados");
    txtApoderado = CajasGrupo(pctApoderados, "txtApoderado", 7, true);

    pctInterventores = Grupo(pctActaEscrutinio, "pctInterventores", 9660, 1300, 12);
    lblTitInterventores = TituloGrupo(pctInterventores, "lblTitInterventores");
    txtInterventores = CajasGrupo(pctInterventores, "txtInterventores", 12, true);
}

// The nine buttons that are never shown lie under the first one.
const frmActas::BotonActa frmActas::kBotonesActa[kBotones] = {
    {"Constitución Junta Electoral", 270, 7700, 266, false},
    {"Escrutinio Junta Congreso", 270, 7700, 0, false},
    {"Escrutinio Junta Senado", 270, 7700, 0, false},
    {"Escrutinio Autonómicas", 7300, 7700, 269, false},
    {"Constitución Mesa RAE", 3800, 7700, 267, true},
    {"Escrutinio RAE Congreso", 270, 7700, 0, false},
    {"Escrutinio RAE Senado", 270, 7700, 0, false},
    {"Escrutinio RAE Autonómicas", 3800, 8500, 268, true},
    {"Sesión", 270, 8500, 270, false},
    {"Proclamación Congreso", 270, 7700, 0, false},
    {"Proclamación Senado", 270, 7700, 0, false},
    {"Proclamación Parl. Autonómico", 7300, 8500, 271, false},
    {"Escrutinio Parlamento Europeo", 270, 7700, 0, false},
    {"Escrutinio RAE Parl. Europeo", 270, 7700, 0, false},
    {"Proclamación Parl. Europeo", 270, 7700, 0, false},
};

void frmActas::DisenarBotones() {
    cmdVerObserv = BotonGris(pctActaEscrutinio, QStringLiteral("cmdVerObserv"), QString(),
                             RectTwips(10100, 6600, 3300, 450), Verdana(8.25, true));
    connect(cmdVerObserv, &QPushButton::clicked, this, &frmActas::cmdVerObserv_Click);
    lblTitActa2 =
        Etiqueta(pctActaEscrutinio, "lblTitActa2", RectTwips(120, 7200, 9000, 255), Arial(9.75, true), kBlanco);

    // Fifteen buttons are created, one per table row. The index of each is also its place in
    // cmdActas.
    for (int i = 0; i < kBotones; ++i) {
        const BotonActa& d = kBotonesActa[i];
        QPushButton* b = BotonGris(pctActaEscrutinio, NombreElemento("cmdActas", i), QString::fromUtf8(d.sTitulo),
                                   RectTwips(d.nIzquierda, d.nArriba, 3300, 495), Verdana(8.25, true));
        cmdActas.push_back(b);
        // Six rows have a nonzero nMensaje, so six buttons are shown.
        b->setVisible(d.nMensaje != 0);
        // The lambda passes the table index, so cmdActas_Click knows which row was pressed.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdActas_Click(i); });
    }

    pctOrdenDatos = Caja(pctActaEscrutinio, QStringLiteral("pctOrdenDatos"), RectTwips(11100, 7650, 3000, 1140));
    ColorFondo(pctOrdenDatos, kGrisGrupo);
    lblOrdenDatos = TituloGrupo(pctOrdenDatos, "lblOrdenDatos");
    // TituloGrupo sizes the title to the 4400-twip group width. Here it is cut to this 3000-twip
    // box.
    lblOrdenDatos->resize(pctOrdenDatos->width() - Px(180), lblOrdenDatos->height());
    // Two options, stacked 330 twips apart from 450 twips down.
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(pctOrdenDatos);
        o->setObjectName(NombreElemento("optOrdenDatos", i));
        o->setGeometry(RectTwips(150, 450 + i * 330, 2760, 285));
        o->setFont(Arial(9));
        ColorTexto(o, kColorTextoCaja);
        connect(o, &QRadioButton::clicked, this, [this, i] { optOrdenDatos_Click(i); });
        optOrdenDatos.push_back(o);
    }

    FrameIdiomaActa = Caja(pctActaEscrutinio, QStringLiteral("FrameIdiomaActa"), RectTwips(13800, 7545, 3000, 1140));
    ColorFondo(FrameIdiomaActa, kGrisGrupo);
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(FrameIdiomaActa);
        o->setObjectName(NombreElemento("optIdiomaActa", i));
        o->setGeometry(RectTwips(150, 450 + i * 330, 2760, 285));
        o->setFont(Arial(9));
        ColorTexto(o, kColorTextoCaja);
        connect(o, &QRadioButton::clicked, this, [this, i] { optIdiomaActa_Click(i); });
        optIdiomaActa.push_back(o);
    }

    pctAviso = Caja(pctActaEscrutinio, QStringLiteral("pctAviso"), RectTwips(3000, 3600, 8400, 1500));
    ColorFondo(pctAviso, kGrisGrupo);
    lblGenerando = Etiqueta(pctAviso, "lblGenerando", RectTwips(150, 150, 8100, 1200), Arial(12, true), kColorTextoCaja,
                            Qt::AlignCenter);
    lblGenerando->setWordWrap(true);
    // The notice starts hidden; its label wraps long texts.
    pctAviso->hide();
}

// --- Load ----------------------------------------------------------------------------------

void frmActas::Cargar() {
    EstadoAplicacion& a = App();
    RelojDeArena reloj;
    // The scale factors are reset before ColorearCampos and the offsets after it.
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    ColorearCampos();
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;

    // The administration tab is enabled only when bUnidadJ is false.
    HabilitarPestanas({Pantalla::Administracion}, !a.bUnidadJ);
    Dibujar();

    OcultarSelectoresUnicos();
    BotonesSegunEleccion();
    CargarDatosActa();

    FrameIdiomaActa->hide();
    // setChecked does not emit clicked, so each handler is called directly to apply the default
    // choice.
    optIdiomaActa[1]->setChecked(true);
    optIdiomaActa_Click(1);
    optOrdenDatos[0]->setChecked(true);
    optOrdenDatos_Click(0);

    // With community 17 and any phase other than 2, the "Proclamación Parl. Autonómico" button is
    // hidden.
    if (a.oBaseDatos->Comunidad == 17 && a.nFaseEscrutinio != 2) cmdActas[11]->hide();
    CargarMarco();
    // The place box, first in the tab order, has the focus when the window shows.
    txtProvincia->setFocus(Qt::OtherFocusReason);
}

void frmActas::Dibujar() {
    const EstadoAplicacion& a = App();
    Banda(pctActaEscrutinio);
    // The second band spans 7150 to 7510 twips, behind lblTitActa2 at 7200.
    Banda(pctActaEscrutinio, 7150, 7510);
    for (QWidget* g : {pctPresidente, pctVocales, pctDelegado, pctSecretario, pctApoderados, pctRepresentantes,
                       pctInterventores, pctOrdenDatos, FrameIdiomaActa})
        Banda(g);
    // This covers every push button below the screen, including the record buttons hidden in
    // DisenarBotones.
    for (QPushButton* b : findChildren<QPushButton*>()) ColoresBotonGris(b, a.nColorTextoBoton, a.nColorBoton);

    PonerTextosIdioma();

    for (QWidget* g : {pctPresidente, pctSecretario, pctVocales, pctRepresentantes, pctInterventores, pctDelegado,
                       pctApoderados, pctOrdenDatos})
        modFunciones::DibujarMarco(pctActaEscrutinio, g, 135, 135, 135, 255, 255, 255);

    for (QLabel* l : {lblEleccion, lblCircunscripcion}) ColorTexto(l, a.nColorPrincipal);
    for (QWidget* l : {lnSup, lnInf}) ColorFondo(l, a.nColorPrincipal);

    // The banner must be the screen's picture before the boxes copy what lies under them.
    CargarBanner();
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
}
