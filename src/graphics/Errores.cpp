/*
 * Each helper throws an ErrorEjecucion carrying its table number and an English description, and
 * none of them returns. OrigenDeClase builds the source text that the tag classes attach to their
 * errors.
 */
#include "graphics/Errores.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace graficos {

void FueraDeRango() {
    throw ErrorEjecucion(platform::errores::kSubindiceFueraDeIntervalo, QStringLiteral("Subscript out of range"));
}

void ObjetoNoEstablecido() {
    throw ErrorEjecucion(platform::errores::kObjetoNoEstablecido,
                         QStringLiteral("Object variable or With block variable not set"));
}

void LlamadaNoValida(const QString& origen) {
    throw ErrorEjecucion(platform::errores::kArgumentoNoValido, QStringLiteral("Invalid procedure call or argument"),
                         origen);
}

void Desbordamiento() { throw ErrorEjecucion(platform::errores::kDesbordamiento, QStringLiteral("Overflow")); }

void DivisionPorCero() {
    throw ErrorEjecucion(platform::errores::kDivisionPorCero, QStringLiteral("Division by zero"));
}

void TiposNoCoinciden() { throw ErrorEjecucion(platform::errores::kTiposNoCoinciden, QStringLiteral("Type mismatch")); }

QString OrigenDeClase(const char* clase) {
    // Without an application instance, the path is read from the target of the /proc/self/exe
    // link.
    const QString ejecutable = QCoreApplication::instance()
                                   ? QCoreApplication::applicationFilePath()
                                   : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // Example: "/opt/app/prog.bin" with class "Clase" gives "prog.Clase".
    return QFileInfo(ejecutable).completeBaseName() + QLatin1Char('.') + QLatin1String(clase);
}

}  // namespace graficos
