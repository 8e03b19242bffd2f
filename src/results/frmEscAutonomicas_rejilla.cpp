// The candidature grid of the results screen: headings, lines from the database, the
// drawing of the lines and their scrolling, sixteen line places at a time.
#include "results/frmEscAutonomicas.h"

#include "database/clsBaseDatos.h"
#include "results/RejillaCandidaturas.h"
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

#include <algorithm>
#include <cmath>

using namespace controles;
using namespace results::interno;

using namespace rejilla;

void frmEscAutonomicas::DisenarRejilla() {
    const PanelRejilla r = CrearPanelRejilla(pctFondo, QRect(2880, 3570, 11760, 5525), kLineaImpar);
    pctGrid = r.pctGrid;
    etiVotosCandidatura = r.etiVotosCandidatura;
    lblOrdenDatos = r.lblOrdenDatos;
    optOrdenDatos = r.optOrdenDatos;
    for (int i = 0; i < 2; ++i)
        connect(optOrdenDatos[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { optOrdenDatos_Click(i); });
    QSiglas = r.QSiglas;
    QPartido = r.QPartido;
    QElectos = r.QElectos;
    QVotos = r.QVotos;
    QPctje = r.QPctje;
    pctFijo = r.pctFijo;
    pctMovil = r.pctMovil;
    VScroll1 = r.VScroll1;
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmEscAutonomicas::VScroll1_Change);

    PLine.push_back(r.PLine);
    VOrden.push_back(r.VOrden);
    auto* marca = new QCheckBox(r.PLine);
    marca->setObjectName(NombreElemento("VMarca", 0));
    marca->setGeometry(RectTwips(50, 0, 255, kAltoTexto));
    marca->hide();
    VMarca.push_back(marca);
    VSiglas.push_back(r.VSiglas);
    VPartido.push_back(r.VPartido);
    VElectos.push_back(r.VElectos);
    VVotos.push_back(r.VVotos);
    VVotosProv.push_back(r.VVotosProv);
    VPctje.push_back(r.VPctje);
    TVotos.push_back(r.TVotos);
    lnFila.push_back(r.lnFila);
}

void frmEscAutonomicas::MostrarCabecerasRejilla(int nNivelRejilla) {
    for (QLabel* c : {QSiglas, QPartido, QVotos}) c->show();
    QVotos->move(Px(kIzquierdaQVotos), QVotos->y());
    QElectos->setVisible(bHayCalculoDHont &&
                         (nNivelRejilla == 2 || nNivelRejilla == 3 || (nNivelRejilla == 1 && EleccionMunicipal())));
    QPctje->setText(nNivelRejilla == 0 ? QStringLiteral("E.prov") : QStringLiteral("%"));
    QPctje->setVisible(!(nNivelRejilla == 0 && App().bSoloConsulta));
}

void frmEscAutonomicas::CargarCandidaturas(int nNivelRejilla) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    int nCodMun = 0, nDisMun = 0;
    QString sCodSec, sCodMes;
    if (nNivelRejilla <= 1) nCodMun = MunicipioSeleccionado();
    if (nNivelRejilla == 0) MesaSeleccionada(nDisMun, sCodSec, sCodMes);
    const bool bOrdenPresentacion = a.nOrdenPresentacion == 1;

    aCandidaturas.clear();
    Recordset rs = bd.DameDatosCandidaturasEsc(nNivelRejilla, nTipEle, a.nDisEleSel, nCodMun, nDisMun, sCodSec, sCodMes,
                                               bOrdenPresentacion ? 1 : 0, 0, 0);
    if (!rs) return;
    const bool bMarca = nNivelRejilla == 2 && bd.Comunidad == 17 && bd.ExisteCampoMarcaEnTOTPA();
    for (; !rs->EOF_(); rs->MoveNext()) {
        Candidatura c;
        c.nCodPar = static_cast<int>(rs->Int(QStringLiteral("CODPAR")));
        c.sSiglas = rs->Text(QStringLiteral("SIGLAS")).trimmed();
        c.sNombre = rs->Text(QStringLiteral("NOMBRE")).trimmed();
        c.nVotos = c.nVotosOriginal = static_cast<int>(rs->Int(QStringLiteral("VOTPAR")));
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
    Destruir(VOrden);
    Destruir(VMarca);
    Destruir(VSiglas);
    Destruir(VPartido);
    Destruir(VElectos);
    Destruir(VVotos);
    Destruir(VVotosProv);
    Destruir(VPctje);
    Destruir(TVotos);
    Destruir(lnFila);
    Destruir(PLine);
}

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
    PrepararCajaVotos(caja, j);
    lnFila.push_back(CrearSeparador(pctMovil, NombreElemento("lnFila", j), kArribaSeparador));
}

void frmEscAutonomicas::DibujarRejilla(int nNivelRejilla) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    bDibujandoRejilla = true;
    const int n = aCandidaturas.size();
    // The lines of the last drawing take the new values when there are as many; a line that
    // holds the focus is built again, so that the focus leaves it as it did.
    const QWidget* foco = focusWidget();
    if (static_cast<int>(PLine.size()) - 1 != n || (foco && pctMovil->isAncestorOf(foco))) {
        DestruirLineas();
        for (int j = 1; j <= n; ++j) CrearLinea(j);
    }
    VScroll1->setValue(0);
    VScroll1->hide();
    nPrimeraLinea = 0;
    int nLineas = 0;
    aPlazas.clear();
    aArribaLinea.clear();

    const bool bEscanos =
        bHayCalculoDHont && (nNivelRejilla == 2 || nNivelRejilla == 3 || (nNivelRejilla == 1 && EleccionMunicipal()));
    const QString sTipoDato = nNivelRejilla == 0 ? bd.TipoDato() : QString();
    const bool bDefinitivos = sTipoDato == QLatin1String("D");
    const bool bEntrada = nNivelRejilla == 0 && !a.bSoloConsulta && !bDefinitivos;
    const bool bMarcas = bd.Comunidad == 17 && a.nFaseEscrutinio == 2 && nNivelRejilla == 2;
    const QFontMetrics fm(Arial(9));
    const int altoTexto = fm.height();
    // Where a name must end: the seats heading when seats are shown, else the votes heading.
    const QLabel* tope = bEscanos ? QElectos : QVotos;
    const int origenLineaX = pctFijo->x() + pctMovil->x() + Px(kIzquierdaLinea);
    const int limiteNombre = tope->x() - origenLineaX;
    const int finQVotos = QVotos->x() + QVotos->width() - pctFijo->x() - pctMovil->x();

    for (int j = 1; j <= n; ++j) {
        const Candidatura& c = aCandidaturas(j);
        const size_t k = static_cast<size_t>(j);
        ++nLineas;
        const int arriba = 300 * (nLineas - 1);
        aPlazas.push_back(nLineas);
        aArribaLinea.push_back(arriba);

        // Every property a drawing or the entry may have changed is set again.
        QWidget* linea = PLine[k];
        linea->setGeometry(RectTwips(kIzquierdaLinea, arriba, kAnchoLinea, kAltoLinea));
        ColorFondo(linea, j % 2 == 0 ? kLineaPar : kLineaImpar);
        auto etiqueta = [&](const std::vector<QLabel*>& arr, const QString& texto) {
            const QLabel* t = arr[0];
            QLabel* l = arr[k];
            l->setGeometry(t->x(), 0, t->width(), altoTexto);
            l->setAlignment(t->alignment());
            ColorTexto(l, kAzulTexto);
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
        siglas->setGeometry(bMarcas ? QRect(Px(350), 0, Px(1650), altoTexto) : QRect(0, 0, Px(2000), altoTexto));
        // A long acronym is cut with "…" and shows whole under the mouse.
        EscribirCortado(siglas, c.sSiglas);

        // The name sizes itself to its text and is cut at the next heading shown, with its whole text as tooltip.
        QLabel* partido = etiqueta(VPartido, QString());
        const int lineasNombre = AjustarATexto(partido, c.sNombre, limiteNombre);
        const int altoNombre = kAltoTexto * lineasNombre;
        nLineas = static_cast<int>(std::nearbyint(static_cast<double>(altoNombre) / kAltoTexto - 1 + nLineas));
        linea->resize(linea->width(), std::max(linea->height(), partido->height()));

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
        caja->setGeometry(finQVotos - t0->width(), Px(arriba) + (altoTexto - Px(kPaso)) / 2, t0->width(), Px(kPaso));
        caja->setText(nNivelRejilla == 0 ? QString::number(c.nVotos) : QString());
        caja->setPalette(QPalette());
        FijarTag(caja, QString::number(nLineas));
        caja->setVisible(nNivelRejilla == 0);

        if (nNivelRejilla == 0) {
            caja->setVisible(bEntrada);
            votos->setVisible(!bEntrada);
            QPalette p = caja->palette();
            p.setColor(QPalette::Base, ColorQt(j % 2 == 0 ? kLineaPar : kFondoVotos));
            caja->setPalette(p);
            ColorTexto(caja, kAzulTexto);
            if (c.nVotosProv != c.nVotos) {
                ColorTexto(prov, kRojo);
                prov->setVisible(!bDefinitivos && !a.bSoloConsulta);
            }
        }

        const int arribaSeparador = lineasNombre * kArribaSeparador + arriba;
        QWidget* separador = lnFila[k];
        separador->move(Px(kIzquierdaLinea), Px(arribaSeparador));
        separador->setProperty("arriba", arribaSeparador);

        for (QWidget* w : {linea, separador}) w->show();
        for (QLabel* l : {siglas, partido}) l->show();
    }

    const int arribaUltimo = n > 0 ? lnFila.back()->property("arriba").toInt() : kArribaSeparador;
    nAltoMovil = rejilla::AjustarPaneles(pctGrid, pctFijo, pctMovil, VScroll1, arribaUltimo, nLineas);
    nPrimeraLinea = VScroll1->value() + 1;
    bDibujandoRejilla = false;
}

void frmEscAutonomicas::VScroll1_Change() {
    if (bRefrescando || bDibujandoRejilla) return;
    if (const int j = rejilla::DesplazarMovil(pctMovil, VScroll1, aPlazas, aArribaLinea, nAltoMovil)) nPrimeraLinea = j;
}
