// The candidature grid of the results screen: headings, lines from the database, the
// drawing of the lines and their scrolling, sixteen line places at a time.
#include "results/frmEscAutonomicas.h"

#include "database/clsBaseDatos.h"
#include "results/frmEscAutonomicas_interno.h"
#include "shell/pantallas/Controles.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

using namespace controles;
using namespace results::interno;

using namespace rejilla;

// Builds the grid on pctFondo and wires the two order buttons by index and the scroll bar.
// VMarca[0] is a hidden template check box on PLine[0]; each drawn mark copies its geometry.
void frmEscAutonomicas::DisenarRejilla() {
    // The rectangle is in twips, like every place on this screen.
    CrearRejilla(pctFondo, QRect(2880, 3570, 11760, 5525), kLineaImpar);
    for (int i = 0; i < 2; ++i)
        connect(optOrdenDatos[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { optOrdenDatos_Click(i); });
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmEscAutonomicas::VScroll1_Change);
    auto* marca = new QCheckBox(PLine[0]);
    marca->setObjectName(NombreElemento("VMarca", 0));
    marca->setGeometry(RectTwips(50, 0, 255, kAltoTexto));
    marca->hide();
    VMarca.push_back(marca);
}

void frmEscAutonomicas::MostrarCabecerasRejilla(int nNivelRejilla) {
    for (QLabel* c : {QSiglas, QPartido, QVotos}) c->show();
    QVotos->move(Px(kIzquierdaQVotos), QVotos->y());
    // Seats show under the same condition DibujarRejilla uses for bEscanos, so the heading and the
    // figures appear together.
    QElectos->setVisible(bHayCalculoDHont &&
                         (nNivelRejilla == 2 || nNivelRejilla == 3 || (nNivelRejilla == 1 && EleccionMunicipal())));
    QPctje->setText(nNivelRejilla == 0 ? QStringLiteral("E.prov") : QStringLiteral("%"));
    // At level 0 the column holds provisional votes, and its heading is hidden when the
    // application only consults.
    QPctje->setVisible(!(nNivelRejilla == 0 && App().bSoloConsulta));
}

void frmEscAutonomicas::CargarCandidaturas(int nNivelRejilla) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    int nCodMun = 0, nDisMun = 0;
    QString sCodSec, sCodMes;
    // The level decides the keys: levels 0 and 1 need the municipality, and only level 0 needs the
    // station.
    if (nNivelRejilla <= 1) nCodMun = MunicipioSeleccionado();
    if (nNivelRejilla == 0) MesaSeleccionada(nDisMun, sCodSec, sCodMes);
    const bool bOrdenPresentacion = a.nOrdenPresentacion == 1;

    aCandidaturas.clear();
    Recordset rs = bd.DameDatosCandidaturasEsc(nNivelRejilla, nTipEle, a.nDisEleSel, nCodMun, nDisMun, sCodSec, sCodMes,
                                               bOrdenPresentacion ? 1 : 0, 0, 0);
    // With no recordset, aCandidaturas stays empty and DibujarRejilla draws no lines.
    if (!rs) return;
    // Decided once for the whole recordset; marks are read only at level 2 for Comunidad 17 when
    // TOTPA has the field.
    const bool bMarca = nNivelRejilla == 2 && bd.Comunidad == 17 && bd.ExisteCampoMarcaEnTOTPA();
    for (; !rs->EOF_(); rs->MoveNext()) {
        Candidatura c;
        c.nCodPar = static_cast<int>(rs->Int(QStringLiteral("CODPAR")));
        c.sSiglas = rs->Text(QStringLiteral("SIGLAS")).trimmed();
        c.sNombre = rs->Text(QStringLiteral("NOMBRE")).trimmed();
        // nVotosOriginal keeps the loaded votes so that the trace lines written on save can tell
        // what changed.
        c.nVotos = c.nVotosOriginal = static_cast<int>(rs->Int(QStringLiteral("VOTPAR")));
        // Each level reads its own fields; those of the other level keep the defaults of
        // Candidatura.
        if (nNivelRejilla == 0) {
            c.nOrdPre = static_cast<int>(rs->Int(QStringLiteral("ORDPRE")));
            c.nVotosProv = static_cast<int>(rs->Int(QStringLiteral("VOTPARPROV")));
        } else {
            c.nCanPar = static_cast<int>(rs->Int(QStringLiteral("CANPAR")));
            c.nPorcentaje = static_cast<float>(rs->Real(QStringLiteral("PVOPAR")));
        }
        if (bMarca) c.nMarca = static_cast<int>(rs->Int(QStringLiteral("MARCA")));
        aCandidaturas.push_back(c);
    }
}

void frmEscAutonomicas::DestruirLineas() {
    Destruir(VMarca);
    RejillaCandidaturas::DestruirLineas();
}

// Line j copies the geometry, font and alignment of the template members at index 0 and pushes one
// member onto each vector. Index j then matches line j only if lines are created in order from 1
// after DestruirLineas.
void frmEscAutonomicas::CrearLinea(int j) {
    const size_t k = static_cast<size_t>(j);
    QWidget* linea = Panel(pctMovil, "PLine", PLine[0]->geometry(), kLineaImpar);
    linea->setObjectName(NombreElemento("PLine", j));
    PLine.push_back(linea);
    auto etiqueta = [&](std::vector<QLabel*>& arr, const char* nombre) {
        const QLabel* t = arr[0];
        arr.push_back(Etiqueta(linea, NombreElemento(nombre, j), t->geometry(), t->font(), kAzulTexto, t->alignment()));
    };
    etiqueta(VOrden, "VOrden");
    auto* marca = new QCheckBox(linea);
    marca->setObjectName(NombreElemento("VMarca", j));
    ConectarMarca(marca, j);
    VMarca.push_back(marca);
    etiqueta(VSiglas, "VSiglas");
    etiqueta(VPartido, "VPartido");
    etiqueta(VElectos, "VElectos");
    etiqueta(VVotos, "VVotos");
    etiqueta(VVotosProv, "VVotosProv");
    etiqueta(VPctje, "VPctje");
    const QLineEdit* t0 = TVotos[0];
    QLineEdit* caja = CajaTexto(pctMovil, NombreElemento("TVotos", j), t0->geometry(), t0->font(), t0->alignment());
    caja->setFrame(false);
    caja->setMaxLength(t0->maxLength());
    if (k > 1) QWidget::setTabOrder(TVotos[k - 1], caja);
    TVotos.push_back(caja);
    // This installs the figure filter and binds the change handler to j, so the new box takes part
    // in entry at once.
    PrepararCajaVotos(caja, j);
    lnFila.push_back(CrearSeparador(pctMovil, NombreElemento("lnFila", j), kArribaSeparador));
}

void frmEscAutonomicas::DibujarRejilla(int nNivelRejilla) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    // Raised first so that the vote boxes' handlers ignore the text and palettes set below.
    bDibujandoRejilla = true;
    const int n = aCandidaturas.size();
    // The lines of the last drawing take the new values when there are as many; a line that
    // holds the focus is built again, so that the focus leaves it as it did.
    const QWidget* foco = focusWidget();
    // PLine carries the template at index 0, hence the -1. For example, 12 lines drawn and 14
    // candidatures rebuild them all.
    if (static_cast<int>(PLine.size()) - 1 != n || (foco && pctMovil->isAncestorOf(foco))) {
        DestruirLineas();
        for (int j = 1; j <= n; ++j) CrearLinea(j);
    }
    EmpezarDibujo();

    const bool bEscanos =
        bHayCalculoDHont && (nNivelRejilla == 2 || nNivelRejilla == 3 || (nNivelRejilla == 1 && EleccionMunicipal()));
    const QString sTipoDato = nNivelRejilla == 0 ? bd.TipoDato() : QString();
    const bool bDefinitivos = sTipoDato == QLatin1String("D");
    // Votes can be typed only at station level, outside read-only use, and while the data are not
    // the definitive kind.
    const bool bEntrada = nNivelRejilla == 0 && !a.bSoloConsulta && !bDefinitivos;
    const bool bMarcas = bd.Comunidad == 17 && a.nFaseEscrutinio == 2 && nNivelRejilla == 2;
    const QFontMetrics fm(Arial(9));
    const int altoTexto = fm.height();
    // Where a name must end: the seats heading when seats are shown, else the votes heading.
    const QLabel* tope = bEscanos ? QElectos : QVotos;
    // The line's left edge in the coordinates the headings use, so the heading's x minus this
    // origin is the width left for the name.
    const int origenLineaX = pctFijo->x() + pctMovil->x() + Px(kIzquierdaLinea);
    const int limiteNombre = tope->x() - origenLineaX;
    // The right edge of the votes heading relative to pctMovil; each vote box is right-aligned to
    // it.
    const int finQVotos = QVotos->x() + QVotos->width() - pctFijo->x() - pctMovil->x();

    for (int j = 1; j <= n; ++j) {
        const Candidatura& c = aCandidaturas(j);
        const size_t k = static_cast<size_t>(j);
        // The line's top in twips, since it is given to RectTwips and Px.
        const int arriba = SiguientePlaza();

        // Every property a drawing or the entry may have changed is set again.
        QWidget* linea = PLine[k];
        linea->setGeometry(RectTwips(kIzquierdaLinea, arriba, kAnchoLinea, kAltoLinea));
        // Parity colouring also wipes the visited colour that TVotos_LostFocus left.
        ColorFondo(linea, j % 2 == 0 ? kLineaPar : kLineaImpar);
        auto etiqueta = [&](const std::vector<QLabel*>& arr, const QString& texto) {
            const QLabel* t = arr[0];
            QLabel* l = arr[k];
            l->setGeometry(t->x(), 0, t->width(), altoTexto);
            l->setAlignment(t->alignment());
            ColorTexto(l, kAzulTexto);
            // Cleared because EscribirCortado and PonerNombre may have left a tooltip from the
            // last drawing.
            l->setToolTip(QString());
            l->setText(texto);
            return l;
        };

        QLabel* orden = etiqueta(VOrden, QString::number(c.nOrdPre));
        orden->hide();

        QCheckBox* marca = VMarca[k];
        marca->setGeometry(VMarca[0]->geometry());
        marca->setChecked(c.nMarca == 1);
        marca->setVisible(bMarcas);

        QLabel* siglas = etiqueta(VSiglas, QString());
        // When marks are shown, the acronym starts 350 twips in and narrows to 1650, so it still
        // ends at 2000.
        siglas->setGeometry(bMarcas ? QRect(Px(350), 0, Px(1650), altoTexto) : QRect(0, 0, Px(2000), altoTexto));
        // A long acronym is cut with "…" and shows whole under the mouse.
        EscribirCortado(siglas, c.sSiglas);

        // The name sizes itself to its text and is cut at the next heading shown, with its whole text as tooltip.
        QLabel* partido = etiqueta(VPartido, QString());
        // Returns the number of places the name takes; this sets where the separator falls.
        const int lineasNombre = PonerNombre(linea, partido, c.sNombre, limiteNombre);

        // Zero seats show a blank instead of 0.
        QLabel* electos = etiqueta(VElectos, c.nCanPar == 0 ? QStringLiteral(" ") : QString::number(c.nCanPar));
        electos->adjustSize();
        electos->setVisible(bEscanos);

        QLabel* votos = etiqueta(VVotos, formato::Formatear(static_cast<double>(c.nVotos), "##,##0"));
        votos->setVisible(nNivelRejilla >= 1);

        QLabel* prov = etiqueta(VVotosProv, formato::Formatear(static_cast<double>(c.nVotosProv), "##,##0"));
        prov->hide();

        QLabel* pct = etiqueta(VPctje, formato::Formatear(c.nPorcentaje, QStringLiteral("###0.00")));
        pct->adjustSize();
        pct->setVisible(nNivelRejilla >= 1);

        QLineEdit* caja = TVotos[k];
        const QLineEdit* t0 = TVotos[0];
        // Centres the box on the text line; for example, a text height of 16 px and a box of 20 px
        // put it 2 px above the line's top.
        caja->setGeometry(finQVotos - t0->width(), Px(arriba) + (altoTexto - Px(kPaso)) / 2, t0->width(), Px(kPaso));
        // At the other levels the box stays empty and hidden.
        caja->setText(nNivelRejilla == 0 ? QString::number(c.nVotos) : QString());
        // Clears any kFoco or kEditado left from earlier entry before level 0 repaints the box.
        caja->setPalette(QPalette());
        // The place number read back by TVotos_GotFocus to scroll the line into view.
        FijarTag(caja, QString::number(PlazasOcupadas()));
        caja->setVisible(nNivelRejilla == 0);

        if (nNivelRejilla == 0) {
            // At level 0 the line shows either the editable box or the formatted label, never
            // both.
            caja->setVisible(bEntrada);
            votos->setVisible(!bEntrada);
            QPalette p = caja->palette();
            p.setColor(QPalette::Base, ColorQt(j % 2 == 0 ? kLineaPar : kFondoVotos));
            caja->setPalette(p);
            ColorTexto(caja, kAzulTexto);
            // Votes that differ from the provisional count show the provisional figure in red,
            // except with definitive data or in read-only use.
            if (c.nVotosProv != c.nVotos) {
                ColorTexto(prov, kRojo);
                prov->setVisible(!bDefinitivos && !a.bSoloConsulta);
            }
        }

        // The separator goes below the name's last place: for example, a top of 600 and a
        // two-place name give 600 + 2 × kArribaSeparador.
        const int arribaSeparador = lineasNombre * kArribaSeparador + arriba;
        QWidget* separador = lnFila[k];
        separador->move(Px(kIzquierdaLinea), Px(arribaSeparador));
        // The place in twips is kept on the separator so it can be read back later.
        separador->setProperty("arriba", arribaSeparador);

        for (QWidget* w : {linea, separador}) w->show();
        for (QLabel* l : {siglas, partido}) l->show();
    }

    AcabarDibujo();
}

void frmEscAutonomicas::VScroll1_Change() {
    // Scroll changes caused by a refresh do not move the lines.
    if (!bRefrescando) Desplazar();
}
