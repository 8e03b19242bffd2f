/*
 * Offers the constituencies of the chosen election as options and writes the picked code to
 * App().nDisEleSel on Aceptar. Each code in App().aCircunscripciones becomes one option titled
 * with its database name, with the current nDisEleSel preselected.
 */
#include "shell/pantallas/frmSelecCircunscripcion.h"

#include "database/clsBaseDatos.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"

#include <QPushButton>
#include <QRadioButton>

frmSelecCircunscripcion::frmSelecCircunscripcion(bool incluyeTotal, QWidget* parent)
    : SelectorLista({3645, QRect(0, 0, 3585, 2070), QRect(25, 50, 3500, 700), QRect(100, 100, 3300, 450),
                     QRect(1900, 850, 1290, 315), QRect(345, 850, 1290, 315), 100, 10, "optCircunscripcion"},
                    parent),
      bIncluyeTotal(incluyeTotal) {
    setObjectName(QStringLiteral("frmSelecCircunscripcion"));
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    std::vector<std::pair<QString, int>> opciones;
    for (int codigo : a.aCircunscripciones) {
        QString titulo = bd.DameNombreCircunscripcion(a.nTipEleSel, codigo).trimmed();
        // Code 0 is the total: a name T becomes "T (Total)", or carries Msg(713) in brackets when
        // the board's Comunidad is 9 or 14.
        if (codigo == 0)
            titulo += bd.Comunidad == 9 || bd.Comunidad == 14 ? " (" + Msg(713) + ")" : QStringLiteral(" (Total)");
        opciones.emplace_back(titulo, codigo);
    }
    CargarOpciones(opciones, a.nDisEleSel);
    // The province total keeps its slot when it is not offered.
    if (opciones_.size() > 1) {
        // Slot 1 is hidden only when no total was asked for, aCircunscripciones(1) is 0 and the
        // list has at least two entries.
        const bool ocultarTotal = !bIncluyeTotal && a.aCircunscripciones(1) == 0 && a.aCircunscripciones.size() >= 2;
        opciones_[1]->setVisible(!ocultarTotal);
    }
    Dimensionar();
    connect(btnAceptar, &QPushButton::clicked, this, &frmSelecCircunscripcion::btnAceptar_Click);
}

void frmSelecCircunscripcion::Colocar(const QWidget* llamador) {
    const QWidget* pantalla = llamador->window();
    move(pantalla->x() + 1020 - Px(3645), pantalla->y() + 132);
}

void frmSelecCircunscripcion::btnAceptar_Click() {
    int codigo = 0;
    // When no code is reported the previous nDisEleSel stays, but the dialog still closes as
    // accepted.
    if (CodigoElegido(codigo)) App().nDisEleSel = codigo;
    accept();
}
