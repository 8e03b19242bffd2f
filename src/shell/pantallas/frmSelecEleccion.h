// The election chooser: one option per election of the working province. Aceptar sets
// the working election and reads its constituencies afresh.
#pragma once

#include "shell/pantallas/SelectorLista.h"

class frmSelecEleccion : public SelectorLista {
    Q_OBJECT
public:
    explicit frmSelecEleccion(QWidget* parent = nullptr);

    // Options 1 to n; element 0 is the invisible template.
    const std::vector<QRadioButton*>& optEleccion() const { return opciones_; }

    // Hangs the chooser below the calling screen: 5 pixels in from its left, 132 down.
    void Colocar(const QWidget* llamador);

    void btnAceptar_Click();
};
