// The data-access box of a damaged database, as staff read it, for the tests of every piece of
// work that can meet the damage.
#pragma once

#include "shell/servicios/Mensajes.h"
#include "support/Soporte.h"

#include <QString>

#include <gtest/gtest.h>

// The way back first, with the damaged file `base` and the empty database of the application
// folder `carpetaAplicacion`; what it does not bring back; then the engine's finding. The title
// carries the code of the work that met the damage.
inline void ComprobarCajaBaseDanada(const MensajeMostrado& m, const QString& base, const QString& carpetaAplicacion,
                                    const QString& codigo = QStringLiteral("0-CB")) {
    EXPECT_EQ(m.titulo.toStdString(), ("Error de Acceso a Datos - " + codigo).toStdString());
    for (const QString& paso :
         {base, QStringLiteral("Con el programa cerrado"), carpetaAplicacion + "BaseVacia/ESCRUTINIO.MDB",
          QStringLiteral("Recuperación de Datos")})
        EXPECT_TRUE(m.linea1.contains(paso)) << paso.toStdString() << "\n" << m.linea1.toStdString();
    for (const char* falta : {"Importar Datos CERA", "actas"})
        EXPECT_TRUE(m.linea2.contains(QString::fromUtf8(falta))) << falta << "\n" << m.linea2.toStdString();
    const QString motor = m.linea3.section('\r', 0, 0);
    EXPECT_TRUE(motor.startsWith("3049: ")) << m.linea3.toStdString();
    EXPECT_GT(motor.size(), QString("3049: ok").size()) << m.linea3.toStdString();
    EXPECT_TRUE(m.linea3.endsWith("Contacte con Mesa de Ayuda, indicando este mensaje.")) << m.linea3.toStdString();
    EXPECT_EQ(m.botones, modFunciones::kSoloAceptar);
    EXPECT_EQ(m.icono, modFunciones::kIconoError);
}
