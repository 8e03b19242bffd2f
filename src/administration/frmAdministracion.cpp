#include "administration/frmAdministracion.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"

#include <QLabel>
#include <QPushButton>

using namespace controles;

namespace {

constexpr int kGranate = 0x030366;
constexpr int kAzulOscuro = 0x5E2C08;
constexpr int kBlanco = 0xFFFFFF;
constexpr int kGrisPanel = 0xF1F1F1;
constexpr int kAltoBanda = 360;

using Pantallas::Pantalla;

// One row of a panel: its caption and its button.
void Fila(QWidget* panel, QLabel*& etiqueta, QPushButton*& boton, const char* nombreEtiqueta, const char* nombreBoton,
          int arriba) {
    etiqueta = Etiqueta(panel, QLatin1String(nombreEtiqueta), RectTwips(300, arriba, 2900, 255), Arial(9), kAzulOscuro);
    boton = BotonGris(panel, QLatin1String(nombreBoton), QStringLiteral("►"), RectTwips(3400, arriba, 290, 250),
                      Arial(9, true));
}

}  // namespace

frmAdministracion::frmAdministracion(QWidget* parent) : PantallaPrincipal(Marco::Administracion(), parent) {
    EstadoAplicacion& a = App();
    setObjectName(QStringLiteral("frmAdministracion"));
    SitiosMarco sitios;
    sitios.barra = QPoint(2205, 1425);
    sitios.idioma = QRect(12600, 1470, 2400, 225);
    CrearMarco(QSize(15360, 11520), sitios);
    ColorFondo(this, kBlanco);
    setFont(Verdana(8.25));

    lblNombreJunta =
        Etiqueta(this, "lblNombreJunta", RectTwips(60, 0, 14500, 345), Arial(15.75), kGranate, Qt::AlignCenter);

    pctTipoDatos = Caja(this, QStringLiteral("pctTipoDatos"), RectTwips(-75, 1425, 2460, 450));
    lblTipoDatos = Etiqueta(pctTipoDatos, "lblTipoDatos", QRect(QPoint(0, 0), pctTipoDatos->size()), Arial(9, true),
                            kGranate, Qt::AlignCenter);

    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(300, 1755, 14760, 9765));
    Shape1 = Caja(pctFondo, QStringLiteral("Shape1"), QRect(QPoint(0, 0), pctFondo->size()));
    lblTitulo = Etiqueta(pctFondo, "lblTitulo", RectTwips(360, 600, 13920, 375), Arial(14.25, true), kBlanco);
    pctDatos = Caja(pctFondo, QStringLiteral("pctDatos"), RectTwips(360, 1400, 13920, 7665));
    lblBBDD = Etiqueta(pctDatos, "lblBBDD", RectTwips(300, 150, 6000, 300), Arial(12, true), kBlanco);

    pctRecuperar = Caja(pctDatos, QStringLiteral("pctRecuperar"), RectTwips(300, 660, 3915, 1500));
    ColorFondo(pctRecuperar, kGrisPanel);
    lblTitRecuperar = Etiqueta(pctRecuperar, "lblTitRecuperar", RectTwips(0, 45, 3915, 270), Arial(9, true), kBlanco,
                               Qt::AlignCenter);
    Fila(pctRecuperar, lblRecuperarDesdeHost, cmdRecuperarDesdeHost, "lblRecuperarDesdeHost", "cmdRecuperarDesdeHost",
         600);
    lblRecuperarDesdeHost->setText(QStringLiteral("Host"));
    Fila(pctRecuperar, lblRecuperar, cmdRecuperar, "lblRecuperar", "cmdRecuperar", 1050);
    lblIntentarConexion = Etiqueta(pctFondo, "lblIntentarConexion", RectTwips(360, 9150, 13920, 375), Arial(12, true),
                                   kBlanco, Qt::AlignCenter);
    lblIntentarConexion->setText(QStringLiteral("Estableciendo conexión. Espere ..."));
    lblIntentarConexion->hide();

    // Loading.
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;
    modFunciones::ConfigurarCabecera(this);
    modFunciones::DibujarMarco(pctDatos, pctRecuperar, 135, 135, 135, 255, 255, 255);
    PintarPaneles();
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
    bDatosCargados = a.oBaseDatos->HayDatosCargados();
    EstablecerEstadoOpciones(false);
    CargarTextos();
    CargarMarco();
}

void frmAdministracion::PintarPaneles() {
    const EstadoAplicacion& a = App();
    for (QPushButton* b : findChildren<QPushButton*>()) ColoresBotonGris(b, a.nColorTextoBoton, a.nColorBoton);
    ColorFondo(Shape1, a.nColorPrincipal);
    DibujarRecuadroEnCaja(pctRecuperar, -15, float(Twips(pctRecuperar->width())) / 567, -15, float(kAltoBanda) / 567,
                          a.nColorSecundario, a.nColorPrincipal);
    CargarBanner();
}

void frmAdministracion::EstablecerEstadoOpciones(bool bDeshabilitar) {
    const EstadoAplicacion& a = App();
    const clsBaseDatos& bd = *a.oBaseDatos;
    const bool habilitado = !bDeshabilitar && bd.Provincia == bd.ProvinciaINI() && bDatosCargados;

    for (QWidget* w : {static_cast<QWidget*>(lblRecuperarDesdeHost), static_cast<QWidget*>(cmdRecuperarDesdeHost),
                       static_cast<QWidget*>(cmdRecuperar), static_cast<QWidget*>(lblRecuperar)})
        w->setEnabled(true);
    HabilitarPestanas({Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::Actas, Pantalla::ConAutonomicas},
                      habilitado);
    pctOpciones->Titulo(Pantalla::VotoCERA)->setEnabled(habilitado);
    pctOpciones->Pestana(Pantalla::Administracion)->setEnabled(!a.bUnidadJ);
}

void frmAdministracion::CargarTextos() {
    lblTitulo->setText(Msg(120));
    lblBBDD->setText(Msg(127));
    lblTitRecuperar->setText(Msg(123));
    lblRecuperar->setText(Msg(276));
}
