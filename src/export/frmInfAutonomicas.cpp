#include "export/frmInfAutonomicas.h"

#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"

#include <QLabel>

using namespace controles;

frmInfAutonomicas::frmInfAutonomicas(QWidget* parent) : PantallaPrincipal(Marco::Informes(), parent) {
    constexpr int kGranate = 0x030366;
    setObjectName(QStringLiteral("frmInfAutonomicas"));
    SitiosMarco sitios;
    sitios.barra = QPoint(2205, 1425);
    sitios.idioma = QRect(12600, 1470, 2400, 225);
    CrearMarco(QSize(15360, 11520), sitios);
    ColorFondo(this, 0xFFFFFF);
    setFont(Verdana(8.25));

    lblNombreJunta =
        Etiqueta(this, "lblNombreJunta", RectTwips(60, 0, 14500, 345), Arial(15.75), kGranate, Qt::AlignCenter);
    pctTipoDatos = Caja(this, QStringLiteral("pctTipoDatos"), RectTwips(-75, 1425, 2460, 450));
    lblTipoDatos = Etiqueta(pctTipoDatos, "lblTipoDatos", QRect(QPoint(0, 0), pctTipoDatos->size()), Arial(9, true),
                            kGranate, Qt::AlignCenter);
    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(300, 1905, 14760, 9615));

    CargarBanner();
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
    CargarMarco();
}
