/*
 * Builds the full-mode administration screen and wires its buttons to the operations declared in
 * the class. The constructor lays out the header, the background and data boxes, then
 * `CrearPaneles` creates six grey panels. Each row in a panel gets a bullet, a caption, a dotted
 * leader and a "►" button, and each is written through a `Fila` into the form's members. After the
 * connections, the constructor adjusts the layout for the election type, reads whether the
 * database holds data, sets the options' state and texts, and finally lays the tab bar over the
 * frame. The order matters: the connections and `SubirFilaVotantes` use controls that
 * `CrearPaneles` creates, and `AsentarPestanas` paints over the bar that `CargarMarco` lays out.
 */
#include "administration/frmAdministracion.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"
#include "transmission/AvisosTransmision.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace controles;

namespace {

constexpr int kAzulOscuro = 0x5E2C08;
constexpr int kAzulVineta = 0x8E692B;
constexpr int kBlanco = 0xFFFFFF;
constexpr int kGrisPanel = 0xF1F1F1;

// Left edge of a row's caption and of its leader, and the gap between leader and button.
constexpr int kIzquierdaTitulo = 330;
constexpr int kHueco = 60;

// The bullet of a row: a small arrow head, drawn.
QPixmap DibujoVineta(QSize tamano) {
    // The pixmap is filled transparent so the label's own background shows around the arrow. For a
    // 14×16 pixmap, the points are (2.8, 4), (11.2, 8) and (2.8, 12): a head pointing right,
    // spanning the middle half of the height.
    QPixmap p(tamano);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(ColorQt(kAzulVineta));
    const double h = tamano.height(), w = tamano.width();
    const QPointF punta[] = {{w * 0.2, h * 0.25}, {w * 0.8, h * 0.5}, {w * 0.2, h * 0.75}};
    pintor.drawPolygon(punta, 3);
    return p;
}

// A dotted line along the bottom of its label.
QPixmap DibujoPuntos(QSize tamano) {
    QPixmap p(tamano);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setPen(ColorQt(kAzulOscuro));
    // The dots sit 4 pixels above the bottom, one every third pixel from x = 1. A 10-pixel-wide
    // leader gets dots at x = 1, 4 and 7.
    const int y = tamano.height() - 4;
    for (int x = 1; x < tamano.width(); x += 3) pintor.drawPoint(x, y);
    return p;
}

// Grows the vector with nulls up to index i, so indices can be filled in any order. For example,
// `lblPuntos` 8 is set before 6 and 7, and any index never set stays null.
void Colocar(std::vector<QLabel*>& v, size_t i, QLabel* l) {
    if (v.size() <= i) v.resize(i + 1, nullptr);
    v[i] = l;
}

// A caption in the panel's colour, as wide as its text, so that it hides the leader under it.
QLabel* TituloFila(QWidget* panel, const char* nombre, int arriba) {
    // The fixed 600-twip box starts where the leader starts. The panel-grey background is what
    // covers the dots behind the text once the caption is raised above the leader.
    QLabel* l =
        Etiqueta(panel, QLatin1String(nombre), RectTwips(kIzquierdaTitulo, arriba, 600, 255), Arial(9), kAzulOscuro);
    ColorFondo(l, kGrisPanel);
    return l;
}

QCheckBox* Casilla(QWidget* panel, const char* nombre, const QString& texto, const QRect& sitio) {
    auto* c = new QCheckBox(texto, panel);
    c->setObjectName(QLatin1String(nombre));
    c->setGeometry(sitio);
    c->setFont(Arial(9));
    ColorTexto(c, kAzulOscuro);
    return c;
}

QWidget* Panel(QWidget* pctDatos, const char* nombre, const QRect& sitio) {
    QWidget* p = Caja(pctDatos, QLatin1String(nombre), sitio);
    ColorFondo(p, kGrisPanel);
    return p;
}

QLabel* TituloPanel(QWidget* panel, const char* nombre, int arriba = 0) {
    return Etiqueta(panel, QLatin1String(nombre), QRect(0, Px(arriba), panel->width(), Px(360)), Arial(9, true),
                    kBlanco, Qt::AlignCenter);
}

// One row of a panel: bullet, caption, leader and button, at `arriba` twips in the panel.
struct Fila {
    // References to the form's own pointer members, so the `CrearPaneles` lambda stores each new
    // caption and button straight into the member named in the row.
    QLabel*& etiqueta;
    QPushButton*& boton;
    const char* nombreEtiqueta;
    const char* nombreBoton;
    int arriba;
    // The two indices need not match. In the CERA panel they diverge so that each row's bullet and
    // leader land in the slots `SubirFilaVotantes` and the constructor use.
    int nVineta;  // index in optTitulo
    int nPuntos;  // index in lblPuntos
};

}  // namespace

frmAdministracion::frmAdministracion(QWidget* parent) : PantallaPrincipal(Marco::Administracion(), parent) {
    setObjectName(QStringLiteral("frmAdministracion"));
    CrearMarco(QSize(15360, 11520), SitiosMarco::BajoElBanner());
    ColorFondo(this, kBlanco);
    setFont(Verdana(8.25));

    CrearCabecera(this, RectTwips(60, 0, 15255, 345));

    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(300, 1755, 14760, 9765));
    Shape1 = Caja(pctFondo, QStringLiteral("Shape1"), QRect(QPoint(0, 0), pctFondo->size()));
    lblTitulo = Etiqueta(pctFondo, "lblTitulo", RectTwips(360, 600, 13920, 375), Arial(14.25, true), kBlanco);
    lblIntentarConexion = Etiqueta(pctFondo, "lblIntentarConexion", RectTwips(360, 9150, 13920, 375),
                                   Arial(14.25, true), kBlanco, Qt::AlignCenter);
    lblIntentarConexion->setText(transmision::TextoEstableciendoConexion());
    lblIntentarConexion->hide();
    pctDatos = Caja(pctFondo, QStringLiteral("pctDatos"), RectTwips(360, 1400, 13920, 7665));
    lblBBDD = Etiqueta(pctDatos, "lblBBDD", RectTwips(300, 150, 9000, 330), Arial(12, true), kBlanco);
    // Must run before the connections below, which take the button pointers it fills in.
    CrearPaneles();
    lblOtraProvincia =
        Etiqueta(pctDatos, "lblOtraProvincia", RectTwips(300, 6300, 13320, 600), Arial(11.25, true), kBlanco);
    lblOtraProvincia->setWordWrap(true);
    lblOtraProvincia->hide();

    // The operations connect their own buttons: backup, recomputation, sending, the
    // voters-abroad database and the consultation copy.
    connect(cmdRecuperarDesdeHost, &QPushButton::clicked, this, &frmAdministracion::cmdRecuperarDesdeHost_Click);
    connect(cmdRecuperar, &QPushButton::clicked, this, &frmAdministracion::cmdRecuperar_Click);
    connect(cmdVerLog, &QPushButton::clicked, this, &frmAdministracion::cmdVerLog_Click);
    connect(cmdActualizar, &QPushButton::clicked, this, &frmAdministracion::cmdActualizar_Click);
    connect(cmdBackupAlDiscoDuro, &QPushButton::clicked, this, &frmAdministracion::cmdBackupAlDiscoDuro_Click);
    connect(cmdEnvio, &QPushButton::clicked, this, &frmAdministracion::cmdEnvio_Click);
    connect(cmdAplicar, &QPushButton::clicked, this, &frmAdministracion::cmdAplicar_Click);
    connect(cmdGenerarConsulta, &QPushButton::clicked, this, &frmAdministracion::cmdGenerarConsulta_Click);
    connect(cmdGenerarConsultaCERA, &QPushButton::clicked, this, &frmAdministracion::cmdGenerarConsultaCERA_Click);
    connect(cmdImportarCERA, &QPushButton::clicked, this, &frmAdministracion::cmdImportarCERA_Click);
    connect(cmdDesbloquear, &QPushButton::clicked, this, &frmAdministracion::cmdDesbloquear_Click);
    connect(cmdInicializar, &QPushButton::clicked, this, &frmAdministracion::cmdInicializar_Click);
    connect(cmdInicializarVotantes, &QPushButton::clicked, this, &frmAdministracion::cmdInicializarVotantes_Click);
    connect(cmdInicializarConteoPapeletas, &QPushButton::clicked, this,
            &frmAdministracion::cmdInicializarConteoPapeletas_Click);
    // Any change to either option enables Aplicar, so the new values can then be stored by
    // `cmdAplicar_Click`.
    for (QCheckBox* c : {chkImpresion, chkValidacion})
        connect(c, &QCheckBox::toggled, this, [this] { cmdAplicar->setEnabled(true); });

    // Loading.
    EstadoAplicacion& a = App();
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;
    modFunciones::ConfigurarCabecera(this);
    lblIdioma[1]->setText(modFunciones::DameNombreIdioma(a.nIdiomaRegional));
    // Runs before the frames are drawn, so they are drawn around `pctCERA`'s reduced height and
    // `pctAplicacion`'s raised position.
    SubirFilaVotantes();
    for (QWidget* panel : {pctRecuperar, pctBackup, pctEscrutinio, pctCentral})
        modFunciones::DibujarMarco(pctDatos, panel, 135, 135, 135, 255, 255, 255);
    // With type 6 the whole CERA panel and the check box are hidden and get no frame. The extra
    // leader `lblPuntos[7]` stays hidden, leaving the Aplicación row's line empty.
    if (a.nTipEleSel == 6) {
        pctCERA->hide();
        chkIncluirCERA->hide();
    } else {
        modFunciones::DibujarMarco(pctDatos, pctCERA, 135, 135, 135, 255, 255, 255);
    }
    modFunciones::DibujarMarco(pctDatos, pctAplicacion, 135, 135, 135, 255, 255, 255);
    PintarPaneles();
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
    // Read before `EstablecerEstadoOpciones(false)` so the enabling below sees the database's
    // current state.
    bDatosCargados = a.oBaseDatos->HayDatosCargados();
    EstablecerEstadoOpciones(false);
    CargarTextos();
    // With type 4 the check box goes and the extra leader created in `CrearPaneles` fills its line
    // instead.
    if (a.nTipEleSel == 4) {
        chkIncluirCERA->hide();
        lblPuntos[7]->show();
    }
    // The tab bar (with its own tab in the flat tab colour), the links and the header.
    CargarMarco();
    AsentarPestanas();
}

// The bar lies over the frame's top edge, above it so that the captions show whole; what of
// the bar lies over the frame takes the frame's colour, so that the tabs stand on it.
void frmAdministracion::AsentarPestanas() {
    // The number of the bar's pixel rows above the frame's top. For a bar at y = 100, 30 high, and
    // a frame at y = 120, the cut is 20 and rows 20 to 29 take the main colour. A cut at or past
    // the bar's height means the bar ends above the frame, so nothing is painted. A negative cut
    // paints the whole bar.
    const int corte = pctFondo->y() - pctOpciones->y();
    if (corte >= pctOpciones->height()) return;
    QImage imagen = superficie::Imagen(pctOpciones);
    QPainter p(&imagen);
    p.fillRect(0, corte, imagen.width(), imagen.height() - corte, ColorQt(App().nColorPrincipal));
    // The painter must finish before the image is handed back to the bar.
    p.end();
    superficie::FijarImagen(pctOpciones, imagen);
}

void frmAdministracion::CrearPaneles() {
    auto filas = [this](QWidget* panel, std::initializer_list<Fila> lista) {
        // The button's left edge, in twips: the panel width less the 290-twip button and a
        // 225-twip margin. For a 3915-twip panel the button starts at 3400, and the leader runs
        // from 330 to 3340, which is 3010 twips wide.
        const int xBoton = Twips(panel->width()) - 290 - 225;
        for (const Fila& f : lista) {
            QLabel* vineta = Etiqueta(panel, NombreElemento("optTitulo", f.nVineta), RectTwips(90, f.arriba, 210, 255),
                                      Arial(9), kAzulVineta);
            vineta->setPixmap(DibujoVineta(vineta->size()));
            Colocar(optTitulo, size_t(f.nVineta), vineta);
            QLabel* puntos = Etiqueta(panel, NombreElemento("lblPuntos", f.nPuntos),
                                      RectTwips(kIzquierdaTitulo, f.arriba, xBoton - kHueco - kIzquierdaTitulo, 255),
                                      Arial(9), kAzulOscuro);
            puntos->setPixmap(DibujoPuntos(puntos->size()));
            Colocar(lblPuntos, size_t(f.nPuntos), puntos);
            // Caption and button go through the row's references into the form's members. The
            // leader was created before the caption, so the caption starts out on top of it.
            f.etiqueta = TituloFila(panel, f.nombreEtiqueta, f.arriba);
            f.boton = BotonGris(panel, QLatin1String(f.nombreBoton), QStringLiteral("►"),
                                RectTwips(xBoton, f.arriba, 290, 250), Letra(QStringLiteral("DejaVu Sans"), 9, true));
        }
    };

    pctRecuperar = Panel(pctDatos, "pctRecuperar", RectTwips(300, 660, 3915, 1500));
    lblTitRecuperar = TituloPanel(pctRecuperar, "lblTitRecuperar");
    filas(pctRecuperar,
          {{lblRecuperarDesdeHost, cmdRecuperarDesdeHost, "lblRecuperarDesdeHost", "cmdRecuperarDesdeHost", 600, 0, 0},
           {lblRecuperar, cmdRecuperar, "lblRecuperar", "cmdRecuperar", 1050, 1, 1}});

    pctBackup = Panel(pctDatos, "pctBackup", RectTwips(300, 2295, 3915, 1155));
    lblBackup = TituloPanel(pctBackup, "lblBackup");
    filas(pctBackup,
          {{lblBackupAlDiscoDuro, cmdBackupAlDiscoDuro, "lblBackupAlDiscoDuro", "cmdBackupAlDiscoDuro", 600, 2, 2}});

    pctEscrutinio = Panel(pctDatos, "pctEscrutinio", RectTwips(4860, 630, 3915, 4600));
    lblEscrutinio = TituloPanel(pctEscrutinio, "lblEscrutinio");
    filas(pctEscrutinio, {{lblActualizar, cmdActualizar, "lblActualizar", "cmdActualizar", 600, 3, 3},
                          {lblVerLog, cmdVerLog, "lblVerLog", "cmdVerLog", 1050, 4, 4}});
    lblOpcEscrut = TituloPanel(pctEscrutinio, "lblOpcEscrut", 2295);
    chkImpresion = Casilla(pctEscrutinio, "chkImpresion", QStringLiteral("Impresión tras modificar"),
                           RectTwips(420, 2800, 3300, 300));
    chkValidacion = Casilla(pctEscrutinio, "chkValidacion", QStringLiteral("Validación automática"),
                            RectTwips(420, 3350, 3300, 300));
    cmdAplicar = BotonGris(pctEscrutinio, QStringLiteral("cmdAplicar"), QStringLiteral("Aplicar"),
                           RectTwips(1350, 4000, 1500, 375), Arial(9, true));

    pctCentral = Panel(pctDatos, "pctCentral", RectTwips(9420, 630, 4185, 1065));
    lblCentral = TituloPanel(pctCentral, "lblCentral");
    lblCentral->setText(QStringLiteral("Central"));
    filas(pctCentral, {{lblEnvio, cmdEnvio, "lblEnvio", "cmdEnvio", 600, 5, 5}});

    pctCERA = Panel(pctDatos, "pctCERA", RectTwips(9420, 1830, 4185, 2355));
    lblCERA = TituloPanel(pctCERA, "lblCERA");
    lblCERA->setText(QStringLiteral("Sistema CERA"));
    // Bullet and leader indices do not follow row order here. Importar uses bullet 6 and leader 8,
    // and the rows of `Label1` (7, 12) and `Label4` (8, 13) are the pairs `SubirFilaVotantes`
    // moves. Leader 6 belongs to the consultation row and leader 7 to the extra line below.
    filas(pctCERA, {{lblImportarCERA, cmdImportarCERA, "lblImportarCERA", "cmdImportarCERA", 555, 6, 8},
                    {Label2, cmdDesbloquear, "Label2", "cmdDesbloquear", 915, 9, 9},
                    {Label3, cmdInicializar, "Label3", "cmdInicializar", 1275, 10, 10},
                    {Label1, cmdInicializarConteoPapeletas, "Label1", "cmdInicializarConteoPapeletas", 1635, 7, 12},
                    {Label4, cmdInicializarVotantes, "Label4", "cmdInicializarVotantes", 1905, 8, 13}});

    pctAplicacion = Panel(pctDatos, "pctAplicacion", RectTwips(9420, 4500, 4185, 1395));
    lblAplicacion = TituloPanel(pctAplicacion, "lblAplicacion");
    lblAplicacion->setText(QString::fromUtf8("Aplicación de Consulta"));
    filas(pctAplicacion,
          {{lblGenerarConsulta, cmdGenerarConsulta, "lblGenerarConsulta", "cmdGenerarConsulta", 600, 11, 6}});
    // Without the check box (local elections) a leader fills its line.
    QLabel* puntos = Etiqueta(pctAplicacion, NombreElemento("lblPuntos", 7),
                              RectTwips(870, 960, 4185 - 870 - 515 - kHueco, 255), Arial(9), kAzulOscuro);
    puntos->setPixmap(DibujoPuntos(puntos->size()));
    puntos->hide();
    Colocar(lblPuntos, 7, puntos);
    chkIncluirCERA = Casilla(pctAplicacion, "chkIncluirCERA", QStringLiteral("Incluir datos de Voto CERA"),
                             RectTwips(870, 960, 3000, 300));
    // Ticked by default, so a consultation copy includes the votes from abroad unless the user
    // unticks the box.
    chkIncluirCERA->setChecked(true);
    cmdGenerarConsultaCERA = BotonGris(pctAplicacion, QStringLiteral("cmdGenerarConsultaCERA"), QStringLiteral("►"),
                                       RectTwips(3670, 960, 290, 250), Letra(QStringLiteral("DejaVu Sans"), 9, true));
    // Created hidden, and nothing in this file shows it.
    cmdGenerarConsultaCERA->hide();

    // Keeps every row caption stacked above its leader, so its panel-grey background hides the
    // dots behind the text.
    for (QLabel* l : {lblRecuperarDesdeHost, lblRecuperar, lblBackupAlDiscoDuro, lblActualizar, lblVerLog, lblEnvio,
                      lblImportarCERA, Label2, Label3, Label1, Label4, lblGenerarConsulta})
        l->raise();
    // Shrinks the caption to the width of its text, so the leader's dots show from just after the
    // word instead of being covered by the full 600-twip box.
    lblRecuperarDesdeHost->setText(QStringLiteral("Host"));
    lblRecuperarDesdeHost->resize(lblRecuperarDesdeHost->sizeHint().width(), lblRecuperarDesdeHost->height());
}

// The row of Label1 never shows: the row of Label4 takes its place and the panels below
// move up by the difference.
void frmAdministracion::SubirFilaVotantes() {
    // The distance between the last two CERA rows: 1905 − 1635 = 270 twips, in pixels. The panel
    // loses that height and the panel below rises by the same amount.
    const int d = Label4->y() - Label1->y();
    pctCERA->resize(pctCERA->width(), pctCERA->height() - d);
    pctAplicacion->move(pctAplicacion->x(), pctAplicacion->y() - d);
    const std::pair<QWidget*, QWidget*> sitios[] = {{optTitulo[8], optTitulo[7]},
                                                    {Label4, Label1},
                                                    {lblPuntos[13], lblPuntos[12]},
                                                    {cmdInicializarVotantes, cmdInicializarConteoPapeletas}};
    // Each control of `Label4`'s row takes the vertical position of its counterpart in `Label1`'s
    // row, keeping its own x.
    for (const auto& [movido, destino] : sitios) movido->move(movido->x(), destino->y());
}
