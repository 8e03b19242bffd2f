#include "datafiles/Internos.h"

#include "platform/Ficheros.h"
#include "shell/Globales.h"
#include "shell/Mensajes.h"

namespace modCargaDatos::interno {

void MostrarErrorActual(const platform::DbError& e) {
    const EstadoAplicacion& a = App();
    modFunciones::MostrarMensaje(Msg(44), a.sMsgLinea1 + "\r", Msg(43) + " " + QString::number(e.numero()) + "\r",
                                 e.descripcion() + "\r", modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
}

QString RutaFichero(const FicheroResultados& f) { return platform::BuscarSinMayusculas(App().sRutaFicheros, f.Nombre()); }

}  // namespace modCargaDatos::interno
