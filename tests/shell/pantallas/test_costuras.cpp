// The test environment puts every process-wide seam and state back when it ends.
#include "datafiles/CargaDatos.h"
#include "platform/BinaryFile.h"
#include "platform/Procesos.h"
#include "platform/Sistema.h"
#include "platform/Printer.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Progreso.h"
#include "support/ImpresoraPrueba.h"
#include "support/MarcadoPrueba.h"
#include "support/Soporte.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace {

// Each seam pairs a setter that replaces a process-wide service or state with a probe that is true
// only when the real one, or the start state, is in place. Every seam must read as changed inside
// an EntornoPrueba and as restored once that environment is destroyed.
TEST(Costuras, ElEntornoDejaCadaCosturaComoEstaba) {
    struct Costura {
        const char* nombre;
        std::function<void()> fijar;
        std::function<bool()> real;  // true when the real service (or the start state) is back
    };
    // The fixed instant lies far from the current time, so Ahora() != fija tells the stub clock
    // from the real one.
    const QDateTime fija(QDate(2001, 1, 1), QTime(1, 2));
    const Costura costuras[] = {
        {"reloj", [&] { platform::FijarReloj([&] { return fija; }); }, [&] { return platform::Ahora() != fija; }},
        {"nombre de la máquina", [] { platform::FijarNombreMaquina([] { return QString("OTRA"); }); },
         [] { return platform::NombreMaquina() == QSysInfo::machineHostName(); }},
        {"programas externos",
         [] {
             // The stub answers every command with exit code 42. The probe runs "true" and expects
             // 0, so only a real process runner passes it.
             platform::FijarEjecutorProcesos([](auto&&...) {
                 return platform::ResultadoProceso{platform::ResultadoProceso::Estado::Terminado, 42, {}};
             });
         },
         [] { return platform::EjecutarProceso("true", {}, {}, std::chrono::seconds(30)).codigo == 0; }},
        {"fallos de fichero forzados",
         [] { platform::SetFileFailures([](platform::FileOperation, const QString&) { return EIO; }); },
         [] {
             // The running test executable surely exists, so a FileError here can only come from
             // the forced EIO hook.
             try {
                 platform::BinaryFile f(QCoreApplication::applicationFilePath(), platform::BinaryFile::Mode::Read);
                 return true;
             } catch (const platform::FileError&) {
                 return false;
             }
         }},
        {"carpeta de la aplicación", [] { modPrincipal::FijarCarpetaAplicacion("/otra/"); },
         [] { return modPrincipal::CarpetaAplicacion() == QCoreApplication::applicationDirPath() + "/"; }},
        {"impresora", [] { platform::SetSystemPrinter(std::make_unique<ImpresoraRegistro>()); },
         [] { return dynamic_cast<platform::QtPrinter*>(&platform::SystemPrinter()) != nullptr; }},
        {"pantallas registradas",
         [] { Pantallas::Registrar(Pantallas::Pantalla::Informes, [] { return new QWidget; }); },
         [] { return !Pantallas::Registrada(Pantallas::Pantalla::Informes); }},
        {"ventanas de progreso sin instalar", [] { modFunciones::VentanaCarga().Abrir(); },
         [] { return !modFunciones::VentanaCarga().Abierta(); }},
        {"estado de los ficheros de resultados", [] { modCargaDatos::Estado().nRegistrosTotal = 7; },
         [] { return modCargaDatos::Estado().nRegistrosTotal == 0; }},
        {"grabadora de CD", [] { modFunciones::FijarBuscadorInterfacesCD([] { return 1; }); },
         [] {
             // Without a recording interface the check says so in a message.
             auto previo = App().dialogoMensaje;
             // The check reports through the message dialog. A recording dialog keeps it from
             // showing, and the previous dialog is put back so the probe leaves App() as it found
             // it.
             App().dialogoMensaje = std::make_shared<DialogoRegistro>();
             const bool sinGrabadora = !modFunciones::ComprobarGrabadoraCD();
             App().dialogoMensaje = previo;
             return sinGrabadora;
         }},
        {"estado de la aplicación", [] { App().nTipEleSel = 5; }, [] { return App().nTipEleSel == 0; }},
        {"pausas", [] { platform::FijarPausa([](std::chrono::milliseconds) { throw std::runtime_error("pausa"); }); },
         [] {
             // A zero pause returns at once from the real service, while the stub throws, which
             // the catch turns into false.
             try {
                 platform::Pausa(std::chrono::milliseconds(0));
                 return true;
             } catch (const std::runtime_error&) {
                 return false;
             }
         }},
        {"marcado telefónico", [] { platform::SetDialUp(std::make_shared<MarcadoPrueba>()); },
         [] { return dynamic_cast<MarcadoPrueba*>(&platform::DialUp()) == nullptr; }},
    };
    // Each seam gets its own environment, so one that fails to restore cannot hide another.
    for (const Costura& c : costuras) {
        SCOPED_TRACE(c.nombre);
        {
            EntornoPrueba entorno;
            c.fijar();
            // ASSERT proves the setter took effect; without it the later EXPECT_TRUE could pass
            // with nothing ever changed.
            ASSERT_FALSE(c.real());
        }
        // The closing brace destroyed the environment, so this checks its restoring.
        EXPECT_TRUE(c.real());
    }
}

}  // namespace

namespace {

// The inner environment restores what it found, the outer seam's "OTRA", not the real service.
// Only the outer one brings the real host name back.
TEST(Costuras, UnEntornoDentroDeOtroLasDejaAlDeFuera) {
    {
        EntornoPrueba fuera;
        platform::FijarNombreMaquina([] { return QString("OTRA"); });
        {
            EntornoPrueba dentro;  // as a data root's own environment inside a fixture's
            // Creating an environment does not reset seams already set, so the outer stub stays
            // visible.
            EXPECT_EQ(platform::NombreMaquina(), "OTRA");
        }
        EXPECT_EQ(platform::NombreMaquina(), "OTRA");
    }
    EXPECT_EQ(platform::NombreMaquina(), QSysInfo::machineHostName());
}

}  // namespace
