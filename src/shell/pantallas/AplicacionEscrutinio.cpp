#include "shell/pantallas/AplicacionEscrutinio.h"

#include "platform/Database.h"
#include "shell/pantallas/TeclasRepetidas.h"
#include "shell/pantallas/modPrincipal.h"

#include <exception>

AplicacionEscrutinio::AplicacionEscrutinio(int& argc, char** argv) : QApplication(argc, argv) { teclas::Vigilar(); }

bool AplicacionEscrutinio::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (const platform::DbError& e) {
        modPrincipal::TerminarPorError(e.numero(), e.descripcion());
    } catch (const std::exception& e) {
        modPrincipal::TerminarPorError(platform::errores::kErrorInterno, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        modPrincipal::TerminarPorError(platform::errores::kErrorInterno, QStringLiteral("Error no identificado."));
    }
}
