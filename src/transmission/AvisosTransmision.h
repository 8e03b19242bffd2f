// Where a transfer shows how it goes when the transmission window is not loaded: the label
// lblIntentarConexion of the administration screen, found among the open screens. With no
// administration screen open, the texts go nowhere.
#pragma once

#include <QString>

class QLabel;

namespace transmision {

QLabel* EtiquetaIntentarConexion();
void MostrarEtiquetaConexion(bool visible);
void TextoEtiquetaConexion(const QString& texto);
// The label's line while a connection is being made: "Estableciendo conexión. Espere ...".
QString TextoEstableciendoConexion();
// Shows the label with that line, in place of whatever an earlier operation left in it.
void EmpezarEtiquetaConexion();

// Lets the event loop run once so that the screens repaint; the user's input waits.
void DejarCorrerBucle();

}  // namespace transmision
