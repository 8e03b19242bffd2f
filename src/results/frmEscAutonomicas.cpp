// The results screen: its design, load, activation, the refresh of a level and the state
// of its buttons.
#include "results/frmEscAutonomicas.h"

#include "database/clsBaseDatos.h"
#include "results/frmEscAutonomicas_interno.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/pantallas/FiltrosPantalla.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Filtros.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace controles;
using namespace results::interno;
using Pantallas::Pantalla;

// Design comes first: PrepararEntrada and Cargar colour, fill and select the widgets Disenar
// creates.
frmEscAutonomicas::frmEscAutonomicas(QWidget* parent)
    : PantallaPrincipal(Marco::Resultados(), parent), impresionMesa_(ImpresionMesaEnImpresora()) {
    Disenar();
    PrepararEntrada();
    Cargar();
}

// --- Design ------------------------------------------------------------------------------

void frmEscAutonomicas::Disenar() {
    setObjectName(QStringLiteral("frmEscAutonomicas"));
    CrearMarco(QSize(15360, 11520));
    ColorFondo(this, kBlanco);
    setFont(Verdana(8.25));
    DisenarCabecera();
    // Created before the panels that follow, as they are its children.
    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(300, 1905, 14760, 9615));
    DisenarListas();
    DisenarComunes();
    DisenarBotones();
    DisenarRejilla();
    DisenarObservaciones();
}

void frmEscAutonomicas::DisenarCabecera() {
    CrearCabecera(this, RectTwips(1500, 555, 12360, 480));

    CrearLineaEleccion(this);
    etiProvincia = Etiqueta(this, "etiProvincia", RectTwips(2550, 1455, 1500, 360), Arial(9.75, true), kAzulTexto);
    etiProvincia->hide();
    // These buttons come from CrearLineaEleccion, so their connections must follow it.
    connect(cmdEleccion, &QPushButton::clicked, this, &frmEscAutonomicas::cmdEleccion_Click);
    connect(cmdCircunscripcion, &QPushButton::clicked, this, &frmEscAutonomicas::cmdCircunscripcion_Click);
}

void frmEscAutonomicas::DisenarListas() {
    pctMunicipios = Panel(pctFondo, "pctMunicipios", RectTwips(0, 0, 3990, 3330), kGrisPanel);
    etiSelMunicipio = TituloPanel(pctMunicipios, "etiSelMunicipio", 3810);
    // Hidden during design; Cargar shows it once the municipalities are loaded.
    pctOrdenMunicipios = Caja(pctMunicipios, QStringLiteral("pctOrdenMunicipios"), RectTwips(60, 390, 3870, 285));
    lblCabecOrden = Etiqueta(pctOrdenMunicipios, "lblCabecOrden", RectTwips(0, 0, 780, 285), Arial(9), kAzulTexto);
    optOrdenNombre = new QRadioButton(pctOrdenMunicipios);
    optOrdenNombre->setObjectName(QStringLiteral("optOrdenNombre"));
    optOrdenNombre->setGeometry(RectTwips(810, 0, 1500, 285));
    optOrdenCodigo = new QRadioButton(pctOrdenMunicipios);
    optOrdenCodigo->setObjectName(QStringLiteral("optOrdenCodigo"));
    optOrdenCodigo->setGeometry(RectTwips(2340, 0, 1500, 285));
    for (QRadioButton* o : {optOrdenNombre, optOrdenCodigo}) {
        o->setFont(Arial(9));
        ColorTexto(o, kAzulTexto);
    }
    pctOrdenMunicipios->hide();
    txtMunicipio = CajaTexto(pctMunicipios, QStringLiteral("txtMunicipio"), RectTwips(60, 690, 2970, 315), Arial(9));
    lstMunicipios = new QListWidget(pctMunicipios);
    lstMunicipios->setObjectName(QStringLiteral("lstMunicipios"));
    lstMunicipios->setGeometry(RectTwips(60, 1080, 3870, 2190));

    pctMesas = Panel(pctFondo, "pctMesas", RectTwips(4230, 0, 3840, 3330), kGrisPanel);
    etiSelMesa = TituloPanel(pctMesas, "etiSelMesa", 3660);
    lblDistrito = Etiqueta(pctMesas, "lblDistrito", RectTwips(60, 420, 900, 255), Arial(9), kAzulTexto);
    lblSeccion = Etiqueta(pctMesas, "lblSeccion", RectTwips(1000, 420, 1100, 255), Arial(9), kAzulTexto);
    lblMesa = Etiqueta(pctMesas, "lblMesa", RectTwips(2150, 420, 750, 255), Arial(9), kAzulTexto);
    txtDistrito = CajaTexto(pctMesas, QStringLiteral("txtDistrito"), RectTwips(60, 690, 600, 315), Arial(9));
    // Input lengths are 2 for the district, 4 for the section and 1 for the table.
    txtDistrito->setMaxLength(2);
    txtSeccion = CajaTexto(pctMesas, QStringLiteral("txtSeccion"), RectTwips(1000, 690, 900, 315), Arial(9));
    txtSeccion->setMaxLength(4);
    txtMesa = CajaTexto(pctMesas, QStringLiteral("txtMesa"), RectTwips(2150, 690, 450, 315), Arial(9));
    txtMesa->setMaxLength(1);
    lstMesas = new QListWidget(pctMesas);
    lstMesas->setObjectName(QStringLiteral("lstMesas"));
    lstMesas->setGeometry(RectTwips(60, 1080, 3720, 2190));
    for (QListWidget* l : {lstMunicipios, lstMesas}) {
        l->setFont(Arial(9));
        ColorTexto(l, kAzulTexto);
    }

    // Created in pctMesas; ColocarPasos moves them to pctMunicipios at level 1.
    cmdAnterior = BotonGris(pctMesas, QStringLiteral("cmdAnterior"), QStringLiteral("◄"),
                            RectTwips(2950, 690, 375, 315), Arial(8.25));
    cmdSiguiente = BotonGris(pctMesas, QStringLiteral("cmdSiguiente"), QStringLiteral("►"),
                             RectTwips(3350, 690, 375, 315), Arial(8.25));

    // The district takes only digits and the table only letters; the section has no key filter.
    modFunciones::AplicarFiltroTeclas(txtDistrito, [](int k) { return modFunciones::FiltrarTeclaNumerica(k, false); });
    modFunciones::AplicarFiltroTeclas(txtMesa, [](int k) { return modFunciones::FiltrarTeclaLetra(k, false); });
    // Each box selects its contents on entry, and all four send their events first to this
    // screen's event filter.
    for (QLineEdit* t : {txtMunicipio, txtDistrito, txtSeccion, txtMesa}) {
        modFunciones::SeleccionarAlEntrar(t);
        t->installEventFilter(this);
    }

    // currentRowChanged also fires on setCurrentRow, so the selections made in Cargar run these
    // handlers too.
    connect(lstMunicipios, &QListWidget::currentRowChanged, this, &frmEscAutonomicas::lstMunicipios_Click);
    connect(lstMesas, &QListWidget::currentRowChanged, this, &frmEscAutonomicas::lstMesas_Click);
    connect(txtMunicipio, &QLineEdit::textChanged, this, &frmEscAutonomicas::txtMunicipio_Change);
    connect(txtDistrito, &QLineEdit::textChanged, this, &frmEscAutonomicas::txtDistrito_Change);
    connect(txtSeccion, &QLineEdit::textChanged, this, &frmEscAutonomicas::txtSeccion_Change);
    connect(txtMesa, &QLineEdit::textChanged, this, &frmEscAutonomicas::txtMesa_Change);
    connect(optOrdenNombre, &QRadioButton::clicked, this, &frmEscAutonomicas::optOrdenNombre_Click);
    connect(optOrdenCodigo, &QRadioButton::clicked, this, &frmEscAutonomicas::optOrdenCodigo_Click);
    connect(cmdAnterior, &QPushButton::clicked, this, &frmEscAutonomicas::cmdAnterior_Click);
    connect(cmdSiguiente, &QPushButton::clicked, this, &frmEscAutonomicas::cmdSiguiente_Click);
}

// Ten rows of common data: rows 0 to 7 as label and box pairs down pctComunes, rows 8 and 9 in
// pctEstado. Index i matches across lblDatosComunes, txtDatosComunes, txtDatosComunesPct and
// lblDatosComunesPct, while txtDatosComunesP holds only rows 0 to 7.
void frmEscAutonomicas::DisenarComunes() {
    pctComunes = Panel(pctFondo, "pctComunes", RectTwips(8310, 0, 6330, 3330), kGrisPanel);
    Label1 = TituloPanel(pctComunes, "Label1(0)", 6000);
    pctEstado = Panel(pctFondo, "pctEstado", RectTwips(0, 3570, 2730, 3690), kGrisPanel);

    // Tops in twips of rows 0 to 7; rows 8 and 9 take their own.
    static constexpr int kArriba[] = {435, 795, 1140, 1485, 1845, 2190, 2535, 2895};
    for (int i = 0; i < 10; ++i) {
        QLabel* l;
        QLineEdit* t;
        if (i < 8) {
            l = Etiqueta(pctComunes, NombreElemento("lblDatosComunes", i), RectTwips(15, kArriba[i], 3465, 315),
                         Arial(9, true), kAzulTexto, Qt::AlignRight | Qt::AlignVCenter);
            t = CajaTexto(pctComunes, NombreElemento("txtDatosComunes", i), RectTwips(3525, kArriba[i], 980, 315),
                          Arial(9));
        } else {
            // The state and the error code stand in the state panel, centred at its top.
            const int arriba = i == 8 ? 120 : 1200;
            l = Etiqueta(pctEstado, NombreElemento("lblDatosComunes", i), RectTwips(15, arriba, 2700, 285),
                         Arial(9, true), kAzulTexto, Qt::AlignCenter);
            // The box sits 330 twips below its label: row 9 has its label at 1200 and its box at
            // 1530.
            t = CajaTexto(pctEstado, NombreElemento("txtDatosComunes", i), RectTwips(465, arriba + 330, 1800, 315),
                          Arial(9, true));
        }
        lblDatosComunes.push_back(l);
        txtDatosComunes.push_back(t);
        if (i < 8) {
            // Second value column, read-only, red and hidden, made only for the first eight rows.
            QLineEdit* p =
                CajaTexto(pctComunes, NombreElemento("txtDatosComunesP", i), RectTwips(4545, kArriba[i], 980, 315),
                          Arial(9), Qt::AlignRight | Qt::AlignVCenter);
            p->setReadOnly(true);
            ColorTexto(p, kRojo);
            p->hide();
            txtDatosComunesP.push_back(p);
        }
        // Each of the ten rows also gets a hidden percentage box and % sign, on its own row in
        // pctComunes for 0 to 7 and at the top of pctEstado for 8 and 9.
        QWidget* sitio = i < 8 ? pctComunes : pctEstado;
        const int arriba = i < 8 ? kArriba[i] : 0;
        QLineEdit* pct = CajaTexto(sitio, NombreElemento("txtDatosComunesPct", i), RectTwips(4545, arriba, 690, 315),
                                   Arial(9), Qt::AlignRight | Qt::AlignVCenter);
        pct->setReadOnly(true);
        ColorTexto(pct, kAzulTexto);
        pct->hide();
        txtDatosComunesPct.push_back(pct);
        QLabel* signo = Etiqueta(sitio, NombreElemento("lblDatosComunesPct", i), RectTwips(5250, arriba, 200, 315),
                                 Arial(9, true), kAzulTexto);
        signo->setText(QStringLiteral("%"));
        signo->hide();
        lblDatosComunesPct.push_back(signo);
    }

    // Boxed error text over the state panel, hidden until needed.
    lblTextError = Etiqueta(pctEstado, "lblTextError", RectTwips(105, 1140, 2520, 1200), Arial(9, true), kRosaError,
                            Qt::AlignCenter);
    lblTextError->setWordWrap(true);
    lblTextError->setFrameShape(QFrame::Box);
    ColorFondo(lblTextError, kGranateError);
    lblTextError->hide();
    // Hidden at design; while it is visible EstablecerEstadoBotones enables the update buttons.
    lblEstadoDatos = Etiqueta(pctEstado, "lblEstadoDatos", RectTwips(105, 420, 2520, 3150), Arial(11.25, true),
                              kAzulTexto, Qt::AlignCenter);
    lblEstadoDatos->setWordWrap(true);
    lblEstadoDatos->hide();
}

void frmEscAutonomicas::DisenarBotones() {
    // All these buttons share left 300, width 2130 and height 375; only the top varies.
    auto boton = [this](const char* nombre, int arriba) {
        return BotonGris(pctFondo, QLatin1String(nombre), QString(), RectTwips(300, arriba, 2130, 375), Verdana(8.25));
    };
    // Hidden until Activar finds more than one province or comarca; Cargar leaves its colours as
    // they are.
    cmdSelProv = boton("cmdSelProv", 7350);
    cmdSelProv->setText(QStringLiteral("Selección Provincia"));
    cmdSelProv->hide();
    cmdObservaciones = boton("cmdObservaciones", 7850);
    // Buttons with the same top share one slot; in the slots at 8750 and 9200
    // EstablecerEstadoBotones makes at most one visible for each level.
    cmdModificar = boton("cmdModificar", 8300);
    cmdCoeficientes = boton("cmdCoeficientes", 8300);
    cmdAnular = boton("cmdAnular", 8300);
    cmdDeshacer = boton("cmdDeshacer", 8750);
    cmdActualizarMun = boton("cmdActualizarMun", 8750);
    cmdActualizarTot = boton("cmdActualizarTot", 8750);
    cmdActualizarTotPro = boton("cmdActualizarTotPro", 8750);
    cmdImprimirMes = boton("cmdImprimirMes", 9200);
    cmdImprimirMun = boton("cmdImprimirMun", 9200);
    cmdImprimirTot = boton("cmdImprimirTot", 9200);
    cmdImprimirTotPro = boton("cmdImprimirTotPro", 9200);
    for (QPushButton* b :
         {cmdObservaciones, cmdModificar, cmdCoeficientes, cmdAnular, cmdDeshacer, cmdActualizarMun, cmdActualizarTot,
          cmdActualizarTotPro, cmdImprimirMes, cmdImprimirMun, cmdImprimirTot, cmdImprimirTotPro})
        b->hide();
    connect(cmdSelProv, &QPushButton::clicked, this, &frmEscAutonomicas::cmdSelProv_Click);
    ConectarTotales();
}

void frmEscAutonomicas::DisenarObservaciones() {
    // The observations panel and its base start hidden.
    pctBaseObservaciones = Caja(pctFondo, QStringLiteral("pctBaseObservaciones"), RectTwips(5400, 4350, 8100, 4350));
    pctObservaciones = Panel(pctBaseObservaciones, "pctObservaciones", RectTwips(0, 0, 7950, 4200), kGrisPanel);
    lblTitObservaciones = TituloPanel(pctObservaciones, "lblTitObservaciones", 7700);
    lblTitFecha = Etiqueta(pctObservaciones, "lblTitFecha", RectTwips(150, 540, 900, 285), Arial(9, true), kAzulTexto);
    txtFecha = CajaTexto(pctObservaciones, QStringLiteral("txtFecha"), RectTwips(1080, 525, 1350, 315), Arial(9));
    lblTitHora = Etiqueta(pctObservaciones, "lblTitHora", RectTwips(2700, 540, 900, 285), Arial(9, true), kAzulTexto);
    txtHora = CajaTexto(pctObservaciones, QStringLiteral("txtHora"), RectTwips(3630, 525, 750, 315), Arial(9));
    txtObservaciones = new QPlainTextEdit(pctObservaciones);
    txtObservaciones->setObjectName(QStringLiteral("txtObservaciones"));
    txtObservaciones->setGeometry(RectTwips(150, 975, 7650, 2550));
    txtObservaciones->setFont(Arial(9));
    cmdGrabarObs = BotonGris(pctObservaciones, QStringLiteral("cmdGrabarObs"), QString(),
                             RectTwips(4350, 3660, 1650, 375), Verdana(8.25));
    cmdCerrarObs = BotonGris(pctObservaciones, QStringLiteral("cmdCerrarObs"), QString(),
                             RectTwips(6150, 3660, 1650, 375), Verdana(8.25));
    pctBaseObservaciones->hide();
}

// --- Load, activation ----------------------------------------------------------------------

void frmEscAutonomicas::Cargar() {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    setWindowTitle(a.sTituloAplicacion);

    // Raised through the whole load and lowered only after CargarMarco.
    bCargando = true;
    // The shared scale factors and physical offsets in the application state return to 1 and 0 for
    // this screen.
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;

    for (QWidget* p : {pctMunicipios, pctMesas, pctComunes, pctGrid, pctObservaciones}) BandaTitulo(p);

    // Each radio button takes the main colour both through ColorFondo and through its palette's
    // background role.
    for (QRadioButton* o : optOrdenDatos) {
        ColorFondo(o, a.nColorPrincipal);
        QPalette p = o->palette();
        p.setColor(o->backgroundRole(), ColorQt(a.nColorPrincipal));
        o->setPalette(p);
    }
    for (QLabel* l : {lblEleccion, lblCircunscripcion, lblEstadoDatos}) ColorTexto(l, a.nColorPrincipal);
    for (QWidget* l : {lnSup, lnInf}) ColorFondo(l, a.nColorPrincipal);
    // The banner must be the screen's picture before the boxes copy what lies under them.
    CargarBanner();
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
    modFunciones::PintarFondoImagen(pctFondo, nullptr);
    // What lies under the background panel is its picture: clearing its frames keeps it.
    superficie::FijarFondo(pctFondo, superficie::Imagen(pctFondo));
    // Every push button under the screen takes the button colours, except cmdSelProv.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != cmdSelProv) ColoresBotonGris(b, a.nColorTextoBoton, a.nColorBoton);
    ColorTexto(lblTipoDatos, a.nColorPrincipal);
    modFunciones::DibujarMarco(pctBaseObservaciones, pctObservaciones, 135, 135, 135, 255, 255, 255);

    OcultarSelectoresUnicos();

    modFunciones::ConfigurarCabecera(this);

    nTipEle = a.nTipEleSel;
    // D'Hondt quotients count only without a comarca; this flag gates cmdCoeficientes at level 2.
    bHayCalculoDHont = bd.HayCalculoDHont(nTipEle) && bd.Comarca == 0;
    bHayTotalProvincial = bd.HayTotalProvincial(nTipEle);

    // Filled for the selected constituency; the kept selection below is matched against this list.
    CargarMunicipios(nTipEle, a.nDisEleSel);
    pctOrdenMunicipios->show();

    // The kept selection: its municipality, then its polling station or the municipality total.
    int municipio = -1;
    if (a.nCodMunSel != 0) {
        // A kept municipality fixes the constituency, overwriting nDisEleSel, and its row is found
        // by item data; -1 when absent sends the load to the first row.
        a.nDisEleSel = bd.DameCircunscripcionDelMunicipio(nTipEle, a.nCodMunSel);
        municipio = modFunciones::BuscarItemData(*lstMunicipios, a.nCodMunSel);
    }
    // Key of the kept station as list text: district 1, section "0001" and table "A" give
    // "1-0001-A".
    const QString mesa = QStringLiteral("%1-%2-%3").arg(a.nDisMunSel).arg(a.sCodSecSel, a.sCodMesSel);
    // Read before setCurrentRow runs lstMunicipios_Click, so the choice below uses the kept value
    // whatever that handler changes in the application state.
    const int nDisMunSel = a.nDisMunSel;
    if (municipio >= 0) {
        lstMunicipios->setCurrentRow(municipio);
        // With district 0 the first station row is taken instead of a search.
        if (lstMesas->count() > 0)
            lstMesas->setCurrentRow(nDisMunSel != 0 ? modFunciones::BuscarTextoEnLista(*lstMesas, mesa) : 0);
    } else if (lstMunicipios->count() > 0) {
        // No kept municipality was found: the first one is chosen.
        lstMunicipios->setCurrentRow(0);
    }
    // A municipal election opens on its first municipality, which the load left without a refresh:
    // it shows that municipality's total, as a later choice of it does.
    if (EleccionMunicipal() && lstMunicipios->currentRow() >= 0 && lstMesas->currentRow() < 0) {
        if (lstMesas->count() > 0)
            lstMesas->setCurrentRow(0);
        else
            RefrescarNivel(1);
    }

    MarcarOrdenMunicipios(a.nOrdenMunicipios);
    // Presentation order 1 stays; any other stored value becomes 0.
    MarcarOrdenDatos(a.nOrdenPresentacion == 1 ? 1 : 0);

    CargarMarco();
    bCargando = false;
}

// Runs at each show and activation; it shows cmdSelProv when more than one province or comarca
// exists and never hides it again.
void frmEscAutonomicas::Activar() {
    const clsBaseDatos& bd = *App().oBaseDatos;
    try {
        if (bd.NumeroProvincias().toInt() > 1 || bd.NumeroComarcas().toInt() > 1) cmdSelProv->show();
    } catch (const std::exception&) {
        // A board without provinces has nowhere to go back to.
    }
}

bool frmEscAutonomicas::event(QEvent* e) {
    // Every event still reaches the base class.
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) Activar();
    return PantallaPrincipal::event(e);
}

// --- Refresh of a level ----------------------------------------------------------------------

void frmEscAutonomicas::RefrescarNivel(int nNivelNuevo) {
    const EstadoAplicacion& a = App();
    // Raised for the whole refresh; the edit flag is cleared as the level is loaded anew.
    bRefrescando = true;
    bModificado = false;
    nNivel = nNivelNuevo;
    // Buttons and panels hide first, so no button from the previous level shows while this one
    // loads.
    EstablecerEstadoBotones(false, nNivel);
    pctEstado->hide();
    pctComunes->hide();
    pctGrid->hide();

    DefinirDatosComunes(nNivel);
    CargarDatosComunes(nNivel);
    MostrarDatosComunes(nNivel);
    MostrarCabecerasRejilla(nNivel);
    CargarCandidaturas(nNivel);
    PonerTextosIdioma(nNivel);
    DibujarRejilla(nNivel);
    // Optional hook, run after the grid is drawn and before the level 0 snapshot.
    if (duranteRefresco_) duranteRefresco_();
    // Only level 0 keeps a snapshot, taken from the common data and candidatures just loaded.
    if (nNivel == 0) sInstantanea = DameInstantaneaDatos();
    // After the common data: the update buttons follow the notice shown there.
    EstablecerEstadoBotones(true, nNivel);
    modFunciones::LeerMesaSeleccionada(*lstMunicipios, *lstMesas, nNivel);

    pctGrid->show();
    modFunciones::DibujarMarco(pctFondo, pctGrid, 135, 135, 135, 255, 255, 255);
    pctComunes->show();
    // The state panel stays hidden on a consultation-only run.
    if (!a.bSoloConsulta) pctEstado->show();
    QuitarBloqueoEdicion();
    bRefrescando = false;
}

// With bMostrar false it hides the twelve level buttons and returns; otherwise it sets the tabs
// and shows, enables or hides each button for levels 0 to 3.
void frmEscAutonomicas::EstablecerEstadoBotones(bool bMostrar, int nNivelBotones) {
    const EstadoAplicacion& a = App();
    if (!bMostrar) {
        for (QPushButton* b :
             {cmdActualizarMun, cmdActualizarTot, cmdActualizarTotPro, cmdAnterior, cmdCoeficientes, cmdDeshacer,
              cmdImprimirMes, cmdImprimirMun, cmdImprimirTot, cmdImprimirTotPro, cmdModificar, cmdSiguiente})
            b->hide();
        return;
    }
    const bool completo = !a.bSoloConsulta;

    HabilitarPestanas({Pantalla::EscAutonomicas}, true);
    // The other tabs are disabled while bUnidadJ is set.
    HabilitarPestanas({Pantalla::Informes, Pantalla::ConAutonomicas, Pantalla::Actas, Pantalla::Administracion},
                      !a.bUnidadJ);
    cmdEleccion->setEnabled(true);
    cmdCircunscripcion->setEnabled(true);

    // Updates are enabled only on a full run without bUnidadJ and with the data-state notice
    // visible; each update button shows only at its own level, so level 2 shows cmdActualizarTot
    // alone.
    const bool actualizar = completo && !a.bUnidadJ && !lblEstadoDatos->isHidden();
    const std::pair<QPushButton*, int> actualizaciones[] = {
        {cmdActualizarMun, 1}, {cmdActualizarTot, 2}, {cmdActualizarTotPro, 3}};
    for (auto [boton, nivel] : actualizaciones) {
        boton->setEnabled(actualizar);
        boton->setVisible(completo && nNivelBotones == nivel);
    }

    // Must come before the setVisible calls below: Qt hides a widget whose parent changes, and
    // those calls show the step buttons again at levels 0 and 1.
    ColocarPasos(nNivelBotones);
    for (QPushButton* b : {cmdAnterior, cmdSiguiente}) {
        b->setEnabled(true);
        b->setVisible(nNivelBotones == 0 || nNivelBotones == 1);
    }

    bool cocientes = false;
    // At level 2 with D'Hondt data the button shows only if the quotient query for the selected
    // election and constituency returns at least one record.
    if (nNivelBotones == 2 && bHayCalculoDHont) {
        Recordset rs = a.oBaseDatos->DameListaCocientes(a.nTipEleSel, 0, a.nDisEleSel, false);
        cocientes = rs && !rs->EOF_();
    }
    cmdCoeficientes->setVisible(cocientes);

    // Disabled at each refresh; shown only at level 0 on a full run.
    for (QPushButton* b : {cmdDeshacer, cmdModificar}) {
        b->setEnabled(false);
        b->setVisible(nNivelBotones == 0 && completo);
    }
    // Only data types S and P offer observations.
    cmdObservaciones->setVisible(nNivelBotones == 0 && completo && (a.sTipoDato == "S" || a.sTipoDato == "P"));
    cmdImprimirMes->setEnabled(true);
    cmdImprimirMes->setVisible(nNivelBotones == 0);
    cmdImprimirMun->setVisible(nNivelBotones == 1);
    cmdImprimirTot->setVisible(nNivelBotones == 2);
    cmdImprimirTotPro->setVisible(nNivelBotones == 3);
    for (QRadioButton* o : optOrdenDatos) o->setEnabled(true);
}

// The step buttons sit in the panel of the list they step through.
void frmEscAutonomicas::ColocarPasos(int nNivelPasos) {
    // Other levels leave the buttons where they are. Level 0 puts them in pctMesas at 2950 twips
    // and level 1 in pctMunicipios at 3100, the second button 400 to the right; the top keeps its
    // current pixel value.
    if (nNivelPasos != 0 && nNivelPasos != 1) return;
    QWidget* panel = nNivelPasos == 0 ? pctMesas : pctMunicipios;
    const int izquierda = nNivelPasos == 0 ? 2950 : 3100;
    const int arriba = cmdAnterior->y();
    for (QPushButton* b : {cmdAnterior, cmdSiguiente}) {
        if (b->parentWidget() != panel) b->setParent(panel);
    }
    cmdAnterior->move(Px(izquierda), arriba);
    cmdSiguiente->move(Px(izquierda + 400), arriba);
}

QString frmEscAutonomicas::DameInstantaneaDatos() const {
    // Built by resultados::Instantanea from the common data and candidatures as they stand.
    return resultados::Instantanea(aDatosComunes, aCandidaturas);
}
