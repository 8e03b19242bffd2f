// Captions of the consultation screen in the interface language.
#include "consultation/frmConAutonomicas.h"
#include "database/clsBaseDatos.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString ConDosPuntos(int n) { return Msg(n) + QLatin1Char(':'); }

}  // namespace

void frmConAutonomicas::PonerTextosIdioma() {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    // The board header and the tabs.
    PonerTextosMarco();

    const int kTitulos[] = {69, 194, 195, 254, 255, 256, 257, 258, 259};
    for (int k = 2; k < consulta::kCondiciones; ++k)
        lblDatosComunes[static_cast<size_t>(k)]->setText(ConDosPuntos(kTitulos[k - 2]));

    lblEleccion->setText(modFunciones::DameNombreEleccion(0, 0, 0));
    lblSelMunicipios->setText(ConDosPuntos(453));
    lblSelMesa->setText(ConDosPuntos(454));
    lblDistrito->setText(ConDosPuntos(66));
    lblSeccion->setText(ConDosPuntos(67));
    lblMesa->setText(ConDosPuntos(68));
    lblPVotosSI->setText(Msg(370) + QStringLiteral(" 1:"));
    lblPVotosNO->setText(Msg(370) + QStringLiteral(" 2:"));
    cmdLimpiarCampos->setText(Msg(262));
    cmdVerConsulta->setText(Msg(263));
    QMunicipio->setText(Msg(65));
    QDistrito->setText(Msg(66));
    QSeccion->setText(Msg(67));
    QMesa->setText(Msg(68));
    etiProvincia->setText(ConDosPuntos(bd.Comarca == 0 ? 147 : 63));
    if (lblRegistros->isVisibleTo(this)) {
        // A run without rows keeps its own line; a failed one reads as a count of 0.
        lblRegistros->setText(bSinRegistros ? Msg(303)
                                            : Msg(304) + QStringLiteral(": ") +
                                                  formato::Formatear(double(nRegistrosConsulta), "#,##0"));
    }
    if (lblMensaje->isVisibleTo(this)) lblMensaje->setText(Msg(305));

    // The title line follows the new widths.
    etiProvincia->adjustSize();
    lblProvincia->move(etiProvincia->x() + etiProvincia->width() + 10, lblProvincia->y());
    PonerCircunscripcion();
}
