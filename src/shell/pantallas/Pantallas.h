// The top-level screens the shell opens by name. Each subsystem registers the
// factory of its screens at start-up, so that the shell does not depend on them.
#pragma once

#include <functional>

class QWidget;

namespace Pantallas {

enum class Pantalla {
    EscAutonomicas,  // results screen
    SelProvincia,    // province chooser
    Identificacion,  // board identification
    TotalComunidad,  // regional totals
    Administracion,
    ConAutonomicas,  // consultation
    VotoCERA,        // votes from abroad
    Informes,        // reports
    Actas,           // board records
};

using Fabrica = std::function<QWidget*()>;

void Registrar(Pantalla p, Fabrica f);
bool Registrada(Pantalla p);
// Creates the screen and shows it modeless; nullptr when none is registered.
QWidget* Mostrar(Pantalla p);
void Limpiar();

}  // namespace Pantallas
