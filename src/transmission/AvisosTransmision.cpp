/*
 * Finds the administration screen's connection label afresh on every call and writes its text or
 * visibility, doing nothing when no widget application or no such screen exists.
 * EmpezarEtiquetaConexion sets the text before it shows the label. DejarCorrerBucle lets pending
 * repaints happen.
 */
#include "transmission/AvisosTransmision.h"

#include <QApplication>
#include <QLabel>

namespace transmision {

QLabel* EtiquetaIntentarConexion() {
    // A core application without widgets has no screens to search, so the lookup gives null here.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAdministracion"))
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("lblIntentarConexion"))) return l;
    return nullptr;
}

void MostrarEtiquetaConexion(bool visible) {
    if (QLabel* l = EtiquetaIntentarConexion()) l->setVisible(visible);
}

void TextoEtiquetaConexion(const QString& texto) {
    if (QLabel* l = EtiquetaIntentarConexion()) l->setText(texto);
}

QString TextoEstableciendoConexion() { return QStringLiteral("Estableciendo conexión. Espere ..."); }

void EmpezarEtiquetaConexion() {
    TextoEtiquetaConexion(TextoEstableciendoConexion());
    MostrarEtiquetaConexion(true);
}

void DejarCorrerBucle() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace transmision
