#include "graphics/Errores.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace graficos {

void FueraDeRango() { throw ErrorEjecucion(9, QStringLiteral("Subscript out of range")); }

void ObjetoNoEstablecido() {
    throw ErrorEjecucion(91, QStringLiteral("Object variable or With block variable not set"));
}

void LlamadaNoValida(const QString& origen) {
    throw ErrorEjecucion(5, QStringLiteral("Invalid procedure call or argument"), origen);
}

void Desbordamiento() { throw ErrorEjecucion(6, QStringLiteral("Overflow")); }

void DivisionPorCero() { throw ErrorEjecucion(11, QStringLiteral("Division by zero")); }

void TiposNoCoinciden() { throw ErrorEjecucion(13, QStringLiteral("Type mismatch")); }

QString OrigenDeClase(const char* clase) {
    const QString ejecutable = QCoreApplication::instance()
                                   ? QCoreApplication::applicationFilePath()
                                   : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(ejecutable).completeBaseName() + QLatin1Char('.') + QLatin1String(clase);
}

}  // namespace graficos
