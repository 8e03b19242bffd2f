#include "shell/pantallas/frmSelecEleccion.h"

#include "shell/servicios/Globales.h"
#include "shell/pantallas/ListasTrabajo.h"
#include "shell/servicios/Textos.h"

#include <QPushButton>

frmSelecEleccion::frmSelecEleccion(QWidget* parent)
    : SelectorLista({5445, QRect(0, 0, 5350, 2070), QRect(0, 0, 5325, 855), QRect(100, 150, 5150, 550),
                     QRect(3600, 950, 1290, 315), QRect(345, 950, 1290, 315), 150, 15, "optEleccion"},
                    parent) {
    setObjectName(QStringLiteral("frmSelecEleccion"));
    const EstadoAplicacion& a = App();
    std::vector<std::pair<QString, int>> opciones;
    for (int tipo : a.aElecciones) opciones.emplace_back(modFunciones::DameNombreEleccion(tipo, 0, 0), tipo);
    CargarOpciones(opciones, a.nTipEleSel);
    Dimensionar();
    connect(btnAceptar, &QPushButton::clicked, this, &frmSelecEleccion::btnAceptar_Click);
}

void frmSelecEleccion::Colocar(const QWidget* llamador) {
    const QWidget* pantalla = llamador->window();
    move(pantalla->x() + 5, pantalla->y() + 132);
}

void frmSelecEleccion::btnAceptar_Click() {
    EstadoAplicacion& a = App();
    int tipo = 0;
    if (CodigoElegido(tipo)) a.nTipEleSel = tipo;
    // The constituencies are always read again, so the working one goes back to the first.
    // An election without any leaves the province as the working constituency.
    a.nDisEleSel = 0;
    modFunciones::CargarListaCircunscripciones();
    accept();
}
