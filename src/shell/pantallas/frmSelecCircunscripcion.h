// The constituency chooser: one option per constituency of the working election. The
// province total is offered only when the caller includes it (the results screen does)
// or when it is the only entry. Aceptar sets the working constituency.
#pragma once

#include "shell/pantallas/SelectorLista.h"

class frmSelecCircunscripcion : public SelectorLista {
    Q_OBJECT
public:
    explicit frmSelecCircunscripcion(bool bIncluyeTotal, QWidget* parent = nullptr);

    const bool bIncluyeTotal;
    // Options 1 to n; element 0 is the invisible template.
    const std::vector<QRadioButton*>& optCircunscripcion() const { return opciones_; }

    // Hangs the chooser below the calling screen, its right edge 1020 pixels from the
    // screen's left edge, 132 pixels down.
    void Colocar(const QWidget* llamador);

    void btnAceptar_Click();
};
