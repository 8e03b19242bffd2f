#include "consultation/frmTotalComunidad.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Globales.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace controles;

namespace {
constexpr int kGranate = 0x030366;
constexpr int kBlanco = 0xFFFFFF;
}  // namespace

frmTotalComunidad::frmTotalComunidad(QWidget* parent) : QWidget(parent) {
    EstadoAplicacion& a = App();
    setObjectName(QStringLiteral("frmTotalComunidad"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(Px(15390), Px(11520));
    Centrar(this);
    ColorFondo(this, kBlanco);
    setFont(Verdana(8.25));
    setWindowTitle(a.sTituloAplicacion);
    setMouseTracking(true);

    lblNombreJunta =
        Etiqueta(this, "lblNombreJunta", RectTwips(60, 105, 15255, 450), Arial(15.75), kGranate, Qt::AlignCenter);
    pctTipoDatos = Caja(this, QStringLiteral("pctTipoDatos"), RectTwips(-75, 1425, 2460, 450));
    lblTipoDatos = Etiqueta(pctTipoDatos, "lblTipoDatos", QRect(QPoint(0, 0), pctTipoDatos->size()), Arial(9, true),
                            kGranate, Qt::AlignCenter);
    CrearSalir(this, 15030, cmdSalir, cmdSalirActivo, cmdSalirDesactivo);

    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(300, 1755, 14760, 9765));
    cmdSelProv = BotonGris(pctFondo, QStringLiteral("cmdSelProv"), QStringLiteral("Selección Provincia"),
                           RectTwips(11880, 8700, 2400, 450), Verdana(9));
    connect(cmdSelProv, &QPushButton::clicked, this, &frmTotalComunidad::cmdSelProv_Click);

    // Loading.
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;
    ColorTexto(lblTipoDatos, a.nColorPrincipal);
    lblTipoDatos->setText(modFunciones::DameNombreTipoDato(a.sTipoDato));
    modFunciones::CargarFondo(this, a.sRutaImagenes + a.sBannerComunidad);
    bEleccionAutonomica = a.nTipEleSel == 5;
    nTipEle = a.nTipEleSel;
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
    modFunciones::PintarFondoImagen(pctFondo, nullptr);
    RefrescarNivel(3);
}

void frmTotalComunidad::RefrescarNivel(int nNivel) {
    // The region's totals are the rows of province 99.
    App().oBaseDatos->Provincia = 99;
    PonerTextosIdioma(nNivel);
}

void frmTotalComunidad::PonerTextosIdioma(int) {
    switch (App().nTipEleSel) {
        case 5: lblNombreJunta->setText(Msg(27)); break;
        case 3: lblNombreJunta->setText(QStringLiteral("Total Estatal - Senado")); break;
        case 2: lblNombreJunta->setText(QStringLiteral("Total Estatal - Congreso")); break;
        default: lblNombreJunta->setText(QStringLiteral("Total Estatal")); break;
    }
}

void frmTotalComunidad::cmdSelProv_Click() {
    Pantallas::Mostrar(Pantallas::Pantalla::SelProvincia);
    close();
}

bool frmTotalComunidad::eventFilter(QObject* o, QEvent* e) {
    if (o == cmdSalir) {
        if (e->type() == QEvent::MouseMove) cmdSalir->setPixmap(cmdSalirActivo->pixmap());
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            cmdSelProv_Click();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void frmTotalComunidad::mouseMoveEvent(QMouseEvent* e) {
    cmdSalir->setPixmap(cmdSalirDesactivo->pixmap());
    QWidget::mouseMoveEvent(e);
}

bool frmTotalComunidad::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) setWindowTitle(App().sTituloAplicacion);
    return QWidget::event(e);
}
