#include "shell/pantallas/AplicacionEscrutinio.h"

#include "platform/Database.h"
#include "shell/pantallas/PantallaPrincipal.h"
#include "shell/pantallas/TeclasRepetidas.h"
#include "shell/pantallas/modPrincipal.h"

#include <QKeyEvent>
#include <QWidget>

#include <exception>

namespace {

// What a disabled window drops. Moves, enter and leave go on, so the highlights follow the mouse.
bool EsEntradaDelUsuario(QEvent::Type tipo) {
    switch (tipo) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu: return true;
        default: return false;
    }
}

// The widget an event is for: the receiver, or the first widget above a shortcut.
QWidget* WidgetDe(QObject* o) {
    for (; o; o = o->parent())
        if (o->isWidgetType()) return static_cast<QWidget*>(o);
    return nullptr;
}

// Input to a main screen while a job of it runs. Its questions and choosers are windows of their
// own and keep theirs.
bool ParaPantallaEnTrabajo(QObject* receptor, const QEvent* evento) {
    if (!EsEntradaDelUsuario(evento->type())) return false;
    const QWidget* w = WidgetDe(receptor);
    const auto* pantalla = w ? qobject_cast<const PantallaPrincipal*>(w->window()) : nullptr;
    return pantalla && pantalla->EnTrabajo();
}

}  // namespace

AplicacionEscrutinio::AplicacionEscrutinio(int& argc, char** argv) : QApplication(argc, argv) { teclas::Vigilar(); }

bool AplicacionEscrutinio::notify(QObject* receptor, QEvent* evento) {
    try {
        // Dropped before Qt delivers it: delivery alone would move the focus to the clicked box.
        if (ParaPantallaEnTrabajo(receptor, evento)) {
            if (evento->type() == QEvent::KeyRelease) teclas::AnotarSoltada(*static_cast<QKeyEvent*>(evento));
            evento->accept();
            return true;
        }
        return QApplication::notify(receptor, evento);
    } catch (const platform::DbError& e) {
        modPrincipal::TerminarPorError(e.numero(), e.descripcion());
    } catch (const std::exception& e) {
        modPrincipal::TerminarPorError(platform::errores::kErrorInterno, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        modPrincipal::TerminarPorError(platform::errores::kErrorInterno, QStringLiteral("Error no identificado."));
    }
}
