// A plain message box standing in for the message dialog.
#pragma once

#include "shell/Globales.h"

class DialogoMensajeProvisional : public IDialogoMensaje {
public:
    void Mostrar() override;
};
