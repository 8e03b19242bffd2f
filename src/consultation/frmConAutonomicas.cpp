// The consultation screen: its design, load and unload, the criteria fields and lists, their
// keys, focus ring and colours, saving and restoring the criteria, and the choosers.
#include "consultation/frmConAutonomicas.h"

#include "consultation/frmConAutonomicas_interno.h"
#include "database/clsBaseDatos.h"
#include "shell/pantallas/Paneles.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/pantallas/FiltrosPantalla.h"
#include "shell/pantallas/frmSelecCircunscripcion.h"
#include "shell/pantallas/frmSelecEleccion.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Filtros.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <utility>

using namespace controles;
using namespace paneles;
using namespace consultation::interno;
using Pantallas::Pantalla;

namespace consultation::interno {

// Example: " 12ab" gives 12, and "abc" or "" gives 0, since toLong fails on an empty string and ok
// stays false. Only ASCII digits count, so a digit from another script stops the scan. Only the
// first 9 digits are kept, so "1234567890" gives 123456789 and the value always fits in a long.
long ValorEntero(const QString& texto) {
    // The leading digits; an empty text, or one without digits, is 0.
    QString digitos;
    for (QChar c : texto.trimmed()) {
        if (!c.isDigit() || c.unicode() > 127) break;
        digitos += c;
    }
    bool ok = false;
    const long v = digitos.left(9).toLong(&ok);
    return ok ? v : 0;
}

}  // namespace consultation::interno

namespace {

// Text and back colours of a criteria field with and without the focus.
constexpr int kFondoFocoTexto = 0xE1FFFF;
// These are compared by value in FocusOut to tell whether a field still wears its focus colours.
constexpr int kFondoFocoValor = 0xC56A31;

// Sets both the background and the text colour through the palette. FondoCampo reads the
// background back in the same integer form, so a later comparison with the constants above can
// match.
void ColoresCampo(QLineEdit* t, int fondo, int texto) {
    QPalette p = t->palette();
    p.setColor(QPalette::Base, ColorQt(fondo));
    p.setColor(QPalette::Text, ColorQt(texto));
    t->setPalette(p);
}

int FondoCampo(const QLineEdit* t) { return ColorBGR(t->palette().color(QPalette::Base)); }

// Builds a new list unless one is passed in. That lets a ListaConMarca get the same name, place,
// font and non-editable set-up.
QComboBox* Lista(QWidget* padre, const QString& nombre, const QRect& sitio, QComboBox* c = nullptr) {
    if (!c) c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setGeometry(sitio);
    c->setFont(Arial(9));
    c->setEditable(false);
    return c;
}

}  // namespace

// The widgets must exist before Cargar colours, fills and restores them, so Disenar runs first.
frmConAutonomicas::frmConAutonomicas(QWidget* parent) : PantallaPrincipal(Marco::Consulta(), parent) {
    Disenar();
    Cargar();
}

frmConAutonomicas::~frmConAutonomicas() = default;

// --- Design ------------------------------------------------------------------------------

void frmConAutonomicas::Disenar() {
    setObjectName(QStringLiteral("frmConAutonomicas"));
    CrearMarco(QSize(15360, 11520));
    ColorFondo(this, kBlanco);
    setFont(Verdana(8.25));
    DisenarCabecera();
    // The background panel is created before the criteria and the grid, because their panels are
    // its children.
    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(0, 1905, 15360, 9615));
    DisenarCriterios();
    DisenarRejilla();
}

void frmConAutonomicas::DisenarCabecera() {
    CrearCabecera(this, RectTwips(1500, 555, 12360, 480));
    CrearLineaEleccion(this);
    // The comarca of a comarca board, above the title line.
    etiProvincia = Etiqueta(this, "etiProvincia", RectTwips(2550, 1065, 1500, 300), Arial(9.75, true), kAzulTexto);
    lblProvincia = Etiqueta(this, "lblProvincia", RectTwips(4080, 1065, 6000, 300), Arial(9.75, true), kAzulTexto);
    // These stay hidden unless Cargar finds the board is a comarca.
    etiProvincia->hide();
    lblProvincia->hide();
    connect(cmdEleccion, &QPushButton::clicked, this, &frmConAutonomicas::cmdEleccion_Click);
    connect(cmdCircunscripcion, &QPushButton::clicked, this, &frmConAutonomicas::cmdCircunscripcion_Click);
}

void frmConAutonomicas::DisenarCriterios() {
    pctMunicipios = Panel(pctFondo, "pctMunicipios", RectTwips(650, 0, 3600, 1095), kGrisPanel);
    lblSelMunicipios = TituloPanel(pctMunicipios, "lblSelMunicipios", 3400);
    txtMunicipio = CajaTexto(pctMunicipios, QStringLiteral("txtMunicipio"), RectTwips(90, 570, 3400, 315), Arial(9));
    txtMunicipio->setToolTip(QStringLiteral("Permite comodines Ej.: M*, Madri?"));
    // Municipality text accepts letters, and its tooltip offers wildcards.
    modFunciones::AplicarFiltroTeclas(txtMunicipio, [](int k) { return modFunciones::FiltrarTeclaLetra(k, true); });

    pctMesas = Panel(pctFondo, "pctMesas", RectTwips(650, 1335, 3600, 1995), kGrisPanel);
    lblSelMesa = TituloPanel(pctMesas, "lblSelMesa", 3400);
    lblDistrito = Etiqueta(pctMesas, "lblDistrito", RectTwips(90, 555, 1000, 255), Arial(9), kAzulTexto);
    lblSeccion = Etiqueta(pctMesas, "lblSeccion", RectTwips(1200, 555, 1100, 255), Arial(9), kAzulTexto);
    lblMesa = Etiqueta(pctMesas, "lblMesa", RectTwips(2400, 555, 1000, 255), Arial(9), kAzulTexto);
    txtDistrito = CajaTexto(pctMesas, QStringLiteral("txtDistrito"), RectTwips(90, 855, 600, 315), Arial(9));
    txtDistrito->setMaxLength(2);
    // The district box allows 2 numeric characters and the table letter 1 letter. The section box
    // only limits its length to 4 and has no key filter.
    modFunciones::AplicarFiltroTeclas(txtDistrito, [](int k) { return modFunciones::FiltrarTeclaNumerica(k, false); });
    txtSeccion = CajaTexto(pctMesas, QStringLiteral("txtSeccion"), RectTwips(1200, 855, 900, 315), Arial(9));
    txtSeccion->setMaxLength(4);
    txtMesa = CajaTexto(pctMesas, QStringLiteral("txtMesa"), RectTwips(2400, 855, 450, 315), Arial(9));
    txtMesa->setMaxLength(1);
    modFunciones::AplicarFiltroTeclas(txtMesa, [](int k) { return modFunciones::FiltrarTeclaLetra(k, false); });

    // All four arrays are sized before DisenarCondicion writes into them by index. Labels are made
    // only for conditions 2 onward, so entries 0 and 1 of lblDatosComunes stay null.
    lblDatosComunes.assign(consulta::kCondiciones, nullptr);
    cmbOperador.assign(consulta::kCondiciones, nullptr);
    txtDatosComunes.assign(consulta::kCondiciones, nullptr);
    chkVerValor.assign(consulta::kCondiciones, nullptr);

    pctPartidos = Panel(pctFondo, "pctPartidos", RectTwips(4490, 0, 4400, 3330), kGrisPanel);
    lblPVotosSI = Etiqueta(pctPartidos, "lblPVotosSI", RectTwips(90, 150, 4200, 285), Arial(9, true), kAzulTexto);
    // The candidature lists show a long acronym cut with its mark.
    cmbSiglasP1 = Lista(pctPartidos, QStringLiteral("cmbSiglasP1"), RectTwips(90, 480, 1980, 330),
                        new ListaConMarca(pctPartidos));
    // Conditions 0 and 1 sit beside their candidature lists, on the same rows.
    DisenarCondicion(pctPartidos, 0, 2130, 480);
    lblPVotosNO = Etiqueta(pctPartidos, "lblPVotosNO", RectTwips(90, 1080, 4200, 285), Arial(9, true), kAzulTexto);
    cmbSiglasP2 = Lista(pctPartidos, QStringLiteral("cmbSiglasP2"), RectTwips(90, 1410, 1980, 330),
                        new ListaConMarca(pctPartidos));
    DisenarCondicion(pctPartidos, 1, 2130, 1410);
    cmdLimpiarCampos = BotonGris(pctPartidos, QStringLiteral("cmdLimpiarCampos"), QString(),
                                 RectTwips(300, 2640, 1800, 420), Verdana(8.25));
    cmdVerConsulta = BotonGris(pctPartidos, QStringLiteral("cmdVerConsulta"), QString(),
                               RectTwips(2300, 2640, 1800, 420), Verdana(8.25));
    connect(cmdLimpiarCampos, &QPushButton::clicked, this, &frmConAutonomicas::cmdLimpiarCampos_Click);
    connect(cmdVerConsulta, &QPushButton::clicked, this, &frmConAutonomicas::cmdVerConsulta_Click);

    pctComunes = Panel(pctFondo, "pctComunes", RectTwips(9130, 0, 5635, 3330), kGrisPanel);
    for (int k = 2; k < consulta::kCondiciones; ++k) {
        // Conditions 2 onward stack 355 twips apart: k = 2 at 90, k = 3 at 445, k = 4 at 800.
        const int y = 90 + (k - 2) * 355;
        lblDatosComunes[static_cast<size_t>(k)] =
            Etiqueta(pctComunes, NombreElemento("lblDatosComunes", k), RectTwips(60, y, 2955, 330), Arial(9, true),
                     kAzulTexto, Qt::AlignRight | Qt::AlignVCenter);
        DisenarCondicion(pctComunes, k, 3075, y);
    }

    // The count line and the notice of the first 200 rows, between the criteria and the grid.
    lblRegistros = Etiqueta(pctFondo, "lblRegistros", RectTwips(690, 3570, 6000, 300), Arial(9, true), kAzulTexto);
    lblMensaje = Etiqueta(pctFondo, "lblMensaje", RectTwips(6800, 3570, 7965, 300), Arial(9, true), kRojo,
                          Qt::AlignRight | Qt::AlignVCenter);
    lblRegistros->hide();
    lblMensaje->hide();
}

// Each condition gets an operator list, a right-aligned value box starting at "0", and a check
// box. A percentage condition takes up to 3 digits for 0 to 100, and a census one up to 6. The
// check box passes its own k to chkVerValor_Click.
void frmConAutonomicas::DisenarCondicion(QWidget* panel, int k, int x, int y) {
    const size_t i = static_cast<size_t>(k);
    cmbOperador[i] = Lista(panel, NombreElemento("cmbOperador", k), RectTwips(x, y, 780, 330));
    const bool bPorcentaje = !consulta::EsColumnaCenso(k);
    QLineEdit* t = CajaTexto(panel, NombreElemento("txtDatosComunes", k), RectTwips(x + 840, y, 960, 330), Arial(9),
                             Qt::AlignRight | Qt::AlignVCenter);
    t->setMaxLength(bPorcentaje ? 3 : 6);
    t->setToolTip(bPorcentaje ? QStringLiteral("Valores entre 0 y 100") : QStringLiteral("Valores entre 0 y 999999"));
    t->setText(QStringLiteral("0"));
    modFunciones::AplicarFiltroTeclas(t, [](int c) { return modFunciones::FiltrarTeclaNumerica(c, false); });
    txtDatosComunes[i] = t;
    auto* chk = new QCheckBox(panel);
    chk->setObjectName(NombreElemento("chkVerValor", k));
    chk->setGeometry(RectTwips(x + 1920, y, 330, 330));
    connect(chk, &QCheckBox::clicked, this, [this, k] { chkVerValor_Click(k); });
    chkVerValor[i] = chk;
}

// --- Load and unload -------------------------------------------------------------------------

void frmConAutonomicas::Cargar() {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;

    // A non-zero comarca shows its name above the title line.
    if (bd.Comarca != 0) {
        lblProvincia->setText(bd.NombreComarca);
        etiProvincia->show();
        lblProvincia->show();
    }
    for (QWidget* p : {pctMunicipios, pctMesas}) BandaTitulo(p);
    for (QLabel* l : {lblEleccion, lblCircunscripcion}) ColorTexto(l, a.nColorPrincipal);
    for (QWidget* l : {lnSup, lnInf}) ColorFondo(l, a.nColorLineas);
    // The banner must be the screen's picture before the boxes copy what lies under them.
    CargarBanner();
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
    modFunciones::PintarFondoImagen(pctFondo, nullptr);
    // What lies under the background panel is its picture: clearing its frames keeps it.
    superficie::FijarFondo(pctFondo, superficie::Imagen(pctFondo));
    // Every push button on the screen, including those of the header and the choosers' line, gets
    // the application's button colours.
    for (QPushButton* b : findChildren<QPushButton*>()) ColoresBotonGris(b, a.nColorTextoBoton, a.nColorBoton);
    ColorTexto(lblTipoDatos, a.nColorPrincipal);

    OcultarSelectoresUnicos();
    for (QLineEdit* t : {txtMunicipio, txtDistrito, txtSeccion, txtMesa}) ColoresCampo(t, kBlanco, kAzulTexto);
    for (int k = 0; k < consulta::kCondiciones; ++k)
        ColoresCampo(txtDatosComunes[static_cast<size_t>(k)], kBlanco, kAzulTexto);
    // The filter covers every line edit on the screen, not only the criteria fields. That is how
    // eventFilter sees their keys and focus changes.
    for (QWidget* w : findChildren<QLineEdit*>()) w->installEventFilter(this);

    // nTipEleListas records which election the lists were filled for. The choosers reset it before
    // reloading.
    nTipEleListas = a.nTipEleSel;
    CargarListas();
    CargarMarco();
    PonerTextosIdioma();
    HabilitarPestanas({Pantalla::Administracion}, !a.bUnidadJ);
    // The query runs last, after the lists and texts are in place.
    RefrescarConsulta();
}

void frmConAutonomicas::closeEvent(QCloseEvent* e) {
    // The fields are kept as they stand, applied by a query or not.
    if (!bGuardado) GuardarCriterios();
    bGuardado = true;
    PantallaPrincipal::closeEvent(e);
}

// --- Lists and criteria ----------------------------------------------------------------------

void frmConAutonomicas::CargarListas() {
    for (QComboBox* c : cmbOperador) {
        c->clear();
        // Each operator list is rebuilt from the same table and starts at entry 0.
        for (const char* op : consulta::kOperadores) c->addItem(QLatin1String(op));
        c->setCurrentIndex(0);
    }
    for (QComboBox* c : {cmbSiglasP1, cmbSiglasP2}) {
        c->clear();
        // The blank entry occupies index 0, so index 0 means no candidature. LimpiarCampos selects
        // it.
        c->addItem(QStringLiteral(" "));
    }
    // An election without candidatures leaves the blank entry alone.
    if (Recordset rs = App().oBaseDatos->DameListaPartidos(nTipEleListas)) {
        for (; !rs->EOF_(); rs->MoveNext()) {
            const QString siglas = rs->Text(QStringLiteral("MAXSIGLAS"));
            const int codigo = static_cast<int>(rs->Int(QStringLiteral("CODPAR")));
            // Both lists get the same entries in the same order, each carrying the party code as
            // its data.
            for (QComboBox* c : {cmbSiglasP1, cmbSiglasP2}) c->addItem(siglas, codigo);
        }
        rs->Close();
    }
    // After a reload, neither list shows a selection until criteria are restored or the user picks
    // one.
    for (QComboBox* c : {cmbSiglasP1, cmbSiglasP2}) c->setCurrentIndex(-1);
}

void frmConAutonomicas::GuardarCriterios() {
    EstadoAplicacion& a = App();
    a.sConsultaMunicipio = txtMunicipio->text();
    a.sConsultaDistrito = txtDistrito->text();
    a.sConsultaSeccion = txtSeccion->text();
    a.sConsultaMesa = txtMesa->text();
    // List positions are saved, not party codes, so a restore maps by position.
    a.nConsultaSiglasP1 = cmbSiglasP1->currentIndex();
    a.nConsultaSiglasP2 = cmbSiglasP2->currentIndex();
    for (size_t k = 0; k < consulta::kCondiciones; ++k) {
        // A box still holding the focus may be empty: it saves 0, as leaving it would show.
        a.nConsultaValor[k] = ValorEntero(txtDatosComunes[k]->text());
        // An empty operator list reports -1, which is saved as 0, the first operator.
        a.nConsultaOperador[k] = std::max(cmbOperador[k]->currentIndex(), 0);
    }
}

void frmConAutonomicas::RecuperarCriterios() {
    const EstadoAplicacion& a = App();
    txtMunicipio->setText(a.sConsultaMunicipio);
    txtDistrito->setText(a.sConsultaDistrito);
    txtSeccion->setText(a.sConsultaSeccion);
    txtMesa->setText(a.sConsultaMesa);
    // A position past the end of the list (another election) selects nothing.
    cmbSiglasP1->setCurrentIndex(a.nConsultaSiglasP1 < cmbSiglasP1->count() ? a.nConsultaSiglasP1 : -1);
    cmbSiglasP2->setCurrentIndex(a.nConsultaSiglasP2 < cmbSiglasP2->count() ? a.nConsultaSiglasP2 : -1);
    for (size_t k = 0; k < consulta::kCondiciones; ++k) {
        txtDatosComunes[k]->setText(QString::number(a.nConsultaValor[k]));
        const int op = a.nConsultaOperador[k];
        // A stored operator outside the list falls back to the first one.
        cmbOperador[k]->setCurrentIndex(op >= 0 && op < cmbOperador[k]->count() ? op : 0);
    }
}

void frmConAutonomicas::LimpiarCampos() {
    for (QLineEdit* t : {txtMunicipio, txtDistrito, txtSeccion, txtMesa}) t->clear();
    for (size_t k = 0; k < consulta::kCondiciones; ++k) {
        txtDatosComunes[k]->setText(QStringLiteral("0"));
        cmbOperador[k]->setCurrentIndex(0);
        // setChecked does not emit clicked, so chkVerValor_Click is called by hand to keep
        // nColumnasAdicionales in step with the boxes.
        if (chkVerValor[k]->isChecked()) {
            chkVerValor[k]->setChecked(false);
            chkVerValor_Click(static_cast<int>(k));
        }
    }
    cmbSiglasP1->setCurrentIndex(0);
    cmbSiglasP2->setCurrentIndex(0);
    // The cleared fields also become the stored criteria at once.
    GuardarCriterios();
}

// Clears only the stored criteria, not the fields on screen. Position 0 of each candidature list
// is the blank entry.
void frmConAutonomicas::BorrarCriterios() {
    EstadoAplicacion& a = App();
    a.sConsultaMunicipio.clear();
    a.sConsultaDistrito.clear();
    a.sConsultaSeccion.clear();
    a.sConsultaMesa.clear();
    a.nConsultaSiglasP1 = a.nConsultaSiglasP2 = 0;
    a.nConsultaValor.fill(0);
    a.nConsultaOperador.fill(0);
}

void frmConAutonomicas::chkVerValor_Click(int k) {
    // Each check adds one extra column and each uncheck removes one. The count is right only if
    // every change of a box passes through here.
    nColumnasAdicionales += chkVerValor[static_cast<size_t>(k)]->isChecked() ? 1 : -1;
}

// --- Buttons and choosers ----------------------------------------------------------------------

void frmConAutonomicas::Deshabilitar(bool bDeshabilitar) {
    for (QWidget* w : {static_cast<QWidget*>(pctFondo), static_cast<QWidget*>(pctOpciones),
                       static_cast<QWidget*>(cmdEleccion), static_cast<QWidget*>(cmdCircunscripcion)})
        if (w) w->setEnabled(!bDeshabilitar);
}

void frmConAutonomicas::cmdVerConsulta_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblMensaje->hide();
    lblRegistros->hide();
    Deshabilitar(true);
    modFunciones::ControlesConsulta controles;
    controles.cmbSiglasP1 = cmbSiglasP1;
    controles.cmbSiglasP2 = cmbSiglasP2;
    // All value boxes go to the check, but operators and check boxes only for conditions 0 and 1.
    for (int k = 0; k < consulta::kCondiciones; ++k)
        controles.txtDatosComunes << txtDatosComunes[static_cast<size_t>(k)];
    for (int k : {0, 1}) {
        controles.cmbOperador << cmbOperador[static_cast<size_t>(k)];
        controles.chkVerValor << chkVerValor[static_cast<size_t>(k)];
    }
    // The test's message must not wait under the hourglass.
    QApplication::restoreOverrideCursor();
    const bool bValidos = modFunciones::ValidarFiltrosConsulta(controles);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (bValidos) {
        // Lets the screen repaint before the query while keeping clicks and keys out of the
        // disabled screen.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        GuardarCriterios();
        RefrescarConsulta();
    }
    Deshabilitar(false);
    QApplication::restoreOverrideCursor();
}

void frmConAutonomicas::cmdLimpiarCampos_Click() {
    Deshabilitar(true);
    LimpiarCampos();
    RefrescarConsulta();
    Deshabilitar(false);
}

// The chooser is closed and destroyed before its result is read. A selected election type of 0
// means nothing was chosen, and the screen is left as it was.
void frmConAutonomicas::cmdEleccion_Click() {
    EstadoAplicacion& a = App();
    {
        frmSelecEleccion selector(this);
        selector.Colocar(this);
        selector.exec();
    }
    if (a.nTipEleSel == 0) return;
    nTipEleListas = a.nTipEleSel;
    PonerTextosIdioma();
    CargarListas();
    RefrescarConsulta();
    // The municipality, section and table picked elsewhere belong to the old election and are
    // cleared.
    a.nCodMunSel = a.nDisMunSel = 0;
    a.sCodSecSel.clear();
    a.sCodMesSel.clear();
}

void frmConAutonomicas::cmdCircunscripcion_Click() {
    EstadoAplicacion& a = App();
    const int anterior = a.nDisEleSel;
    {
        frmSelecCircunscripcion selector(false, this);
        selector.Colocar(this);
        selector.exec();
    }
    // Choosing the same constituency again reloads nothing.
    if (a.nDisEleSel == anterior) return;
    nTipEleListas = a.nTipEleSel;
    CargarListas();
    RefrescarConsulta();
    PonerTextosIdioma();
    a.nCodMunSel = a.nDisMunSel = 0;
    a.sCodSecSel.clear();
    a.sCodMesSel.clear();
}

// --- Keys, focus and mouse ---------------------------------------------------------------------

bool frmConAutonomicas::MoverFoco(QObject* o, bool bArriba) {
    // The ring: municipality, district, section, letter, values 0 to 10, and round again.
    std::vector<QLineEdit*> anillo = {txtMunicipio, txtDistrito, txtSeccion, txtMesa};
    anillo.insert(anillo.end(), txtDatosComunes.begin(), txtDatosComunes.end());
    const auto it = std::find(anillo.begin(), anillo.end(), o);
    // A line edit outside the ring returns false, so its key goes on to normal handling.
    if (it == anillo.end()) return false;
    const size_t i = static_cast<size_t>(it - anillo.begin());
    const size_t n = anillo.size();
    // The ring wraps at both ends. With n = 4 + kCondiciones, Up from the municipality (i = 0)
    // goes to index n − 1, the last value box, and Down from there returns to 0.
    anillo[bArriba ? (i + n - 1) % n : (i + 1) % n]->setFocus(Qt::OtherFocusReason);
    return true;
}

bool frmConAutonomicas::eventFilter(QObject* o, QEvent* e) {
    auto* campo = qobject_cast<QLineEdit*>(o);
    const bool bValor =
        campo && std::find(txtDatosComunes.begin(), txtDatosComunes.end(), campo) != txtDatosComunes.end();
    switch (e->type()) {
        case QEvent::KeyPress: {
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            // Up, Down, Return and Enter move within the ring and are consumed. Any other key, or
            // a field outside the ring, is handled as usual.
            if (campo &&
                (tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_Return || tecla == Qt::Key_Enter))
                if (MoverFoco(o, tecla == Qt::Key_Up)) return true;
            break;
        }
        case QEvent::FocusIn:
            if (campo) {
                // Value boxes take the darker focus colours with white text, and text fields the
                // light ones.
                if (bValor)
                    ColoresCampo(campo, kFondoFocoValor, kBlanco);
                else
                    ColoresCampo(campo, kFondoFocoTexto, kAzulTexto);
                // After the click that gave the focus, which would place the cursor.
                QTimer::singleShot(0, campo, [campo] { campo->selectAll(); });
            }
            break;
        case QEvent::FocusOut:
            if (campo) {
                // A value box left empty or without leading digits shows "0" again, for example ""
                // or "00". A value like "007" is left as typed.
                if (bValor && ValorEntero(campo->text()) == 0) campo->setText(QStringLiteral("0"));
                const int fondo = FondoCampo(campo);
                // Only the focus colours are undone, so a field given other colours elsewhere
                // keeps them.
                if (fondo == kFondoFocoValor || fondo == kFondoFocoTexto) ColoresCampo(campo, kBlanco, kAzulTexto);
            }
            break;
        case QEvent::MouseMove:
            // FilaDe returns 0 when the object is no grid row, and then nothing is highlighted.
            if (const int fila = FilaDe(o); fila > 0) ResaltarFila(fila);
            break;
        case QEvent::MouseButtonDblClick:
            if (const int fila = FilaDe(o); fila > 0) {
                // Opened on the release that ends the double-click, or at once when none follows.
                nFilaDobleClic = fila;
                QTimer::singleShot(0, this, [this] {
                    // std::exchange clears the pending row before opening it, so the release path
                    // below cannot open the same table a second time.
                    if (nFilaDobleClic > 0) AbrirMesa(std::exchange(nFilaDobleClic, 0));
                });
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // The double-click ends with this release: once taken here, it cannot fall on the
            // results screen that opens in this one's place.
            if (nFilaDobleClic > 0) {
                const int fila = nFilaDobleClic;
                nFilaDobleClic = 0;
                AbrirMesa(fila);
                return true;
            }
            break;
        default: break;
    }
    // Everything not consumed above, including key presses that only changed colours, goes to the
    // base screen's filter.
    return PantallaPrincipal::eventFilter(o, e);
}
