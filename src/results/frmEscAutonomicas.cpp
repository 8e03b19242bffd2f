#include "results/frmEscAutonomicas.h"

#include "database/clsBaseDatos.h"
#include "shell/BarraPestanas.h"
#include "shell/Cabecera.h"
#include "shell/Decoracion.h"
#include "shell/Globales.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

frmEscAutonomicas::frmEscAutonomicas(QWidget* parent) : QWidget(parent) {
    EstadoAplicacion& a = App();
    setObjectName(QStringLiteral("frmEscAutonomicas"));
    setWindowTitle(a.sTituloAplicacion);
    setFixedSize(1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());

    // The region's banner is the screen's background; the tab bar and the board header go on it.
    modFunciones::CargarFondo(this, a.sRutaImagenes + a.sBannerComunidad);
    auto* barra = new BarraPestanas(Pantallas::Pantalla::EscAutonomicas, this);
    connect(barra, &BarraPestanas::pestanaPulsada, this,
            [this](Pantallas::Pantalla destino) { BarraPestanas::IrAPantalla(this, destino); });

    lblNombreJunta = new QLabel(this);
    lblNombreJunta->setObjectName(QStringLiteral("lblNombreJunta"));
    lblNombreJunta->setGeometry(20, 90, 700, 30);
    QFont f = lblNombreJunta->font();
    f.setPointSize(16);
    f.setBold(true);
    lblNombreJunta->setFont(f);

    lblTipoDatos = new QLabel(this);
    lblTipoDatos->setObjectName(QStringLiteral("lblTipoDatos"));
    lblTipoDatos->setGeometry(740, 90, 260, 30);

    lblEleccion = new QLabel(QString::number(a.nTipEleSel), this);
    lblEleccion->setObjectName(QStringLiteral("lblEleccion"));
    lblEleccion->setGeometry(20, 130, 300, 24);
    lblEleccion->setVisible(a.aElecciones.size() > 1);

    lblCircunscripcion = new QLabel(QString::number(a.nDisEleSel), this);
    lblCircunscripcion->setObjectName(QStringLiteral("lblCircunscripcion"));
    lblCircunscripcion->setGeometry(340, 130, 300, 24);
    lblCircunscripcion->setVisible(a.aCircunscripciones.size() > 1);

    lstMunicipios = new QListWidget(this);
    lstMunicipios->setObjectName(QStringLiteral("lstMunicipios"));
    lstMunicipios->setGeometry(20, 170, 300, 560);
    lstMesas = new QListWidget(this);
    lstMesas->setObjectName(QStringLiteral("lstMesas"));
    lstMesas->setGeometry(340, 170, 200, 560);

    barra->Configurar();
    modFunciones::ConfigurarCabecera(this);
}
