// The results screen on a copy of the Sevilla demo board, opened as the program opens it.
#pragma once

#include "platform/Database.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/DemoPantallas.h"

#include <QListWidget>
#include <QTest>

class DemoResultados : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        PrepararDemo();
        Arrancar();
        Pantallas::Registrar(Pantallas::Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
    }
    // The demo board as provisional data, open at station 1-002 -A of Alcalá de Guadaíra.
    frmEscAutonomicas* AbrirMesaProvisional() {
        platform::Database::Open(entorno.CopiarDemoSevilla(), false, false)->Execute("UPDATE JCONTR SET TIPDAT = 'P'");
        modPrincipal::Main(false);
        frmEscAutonomicas* f = Visible<frmEscAutonomicas>();
        if (!f) return nullptr;
        f->lstMunicipios->setCurrentRow(Fila(f->lstMunicipios, QString::fromUtf8("Alcalá de Guadaíra")));
        f->lstMesas->setCurrentRow(Fila(f->lstMesas, "1-002 -A"));
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
};
