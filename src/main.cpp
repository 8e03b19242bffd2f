// Entry point of both executables; ESCRUTINIO_SOLO_CONSULTA fixes the mode of each.
#include "shell/servicios/Globales.h"
#include "shell/pantallas/AplicacionEscrutinio.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/frmIdentificacion.h"
#include "shell/pantallas/frmMensaje.h"
#include "shell/pantallas/frmProgreso.h"
#include "shell/pantallas/frmSelProvincia.h"
#include "shell/pantallas/modPrincipal.h"

#include "administration/frmAdministracion.h"
#include "consultation/frmConAutonomicas.h"
#include "consultation/frmTotalComunidad.h"
#include "consultation/frmVotoCERA.h"
#include "export/GrabacionCD.h"
#include "export/frmInfAutonomicas.h"
#include "records/frmActas.h"
#include "results/frmEscAutonomicas.h"

#include <QWidget>

int main(int argc, char** argv) {
    // Qt needs the application object before any widget is made, so it comes first.
    AplicacionEscrutinio app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    // The message dialog and the progress and CD-recording hooks are installed before
    // modPrincipal::Main runs.
    App().dialogoMensaje = std::make_shared<DialogoMensaje>();
    modFunciones::InstalarVentanasProgreso();
    modGrabacionCD::InstalarGrabacionCD();
    // Each screen is registered with a lambda that makes a new form every time it is called.
    Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
    Pantallas::Registrar(Pantallas::Pantalla::SelProvincia, [] { return new frmSelProvincia; });
    Pantallas::Registrar(Pantallas::Pantalla::Identificacion, [] { return new frmIdentificacion; });
    Pantallas::Registrar(Pantallas::Pantalla::TotalComunidad, [] { return new frmTotalComunidad; });
    Pantallas::Registrar(Pantallas::Pantalla::ConAutonomicas, [] { return new frmConAutonomicas; });
    Pantallas::Registrar(Pantallas::Pantalla::Administracion, [] { return new frmAdministracion; });
    Pantallas::Registrar(Pantallas::Pantalla::Informes, [] { return new frmInfAutonomicas; });
    Pantallas::Registrar(Pantallas::Pantalla::Actas, [] { return new frmActas; });
    Pantallas::Registrar(Pantallas::Pantalla::VotoCERA, [] { return new frmVotoCERA; });

    // Main gets true when ESCRUTINIO_SOLO_CONSULTA is nonzero, which sets this executable's mode.
    modPrincipal::Main(ESCRUTINIO_SOLO_CONSULTA != 0);
    // With no screen shown the program ends.
    bool hayPantalla = false;
    for (QWidget* w : QApplication::topLevelWidgets()) hayPantalla |= w->isVisible();
    // With no visible top-level window, exec() would have no window whose closing ends the loop,
    // so the program exits with 1.
    if (!hayPantalla) return 1;
    int codigo = app.exec();
    // After the event loop ends, the progress and load windows and the database object are
    // released in this order, before the application object goes out of scope.
    App().frmProgreso.reset();
    App().frmCarga.reset();
    App().oBaseDatos.reset();
    return codigo;
}
