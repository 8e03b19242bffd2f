#include "shell/pantallas/AplicacionEscrutinio.h"

#include "platform/Database.h"
#include "shell/pantallas/PantallaPrincipal.h"
#include "shell/pantallas/TeclasRepetidas.h"
#include "shell/pantallas/modPrincipal.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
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

// Input as the window system hands it over; the program's own (a key a box's filter sends on) is
// not. Qt never marks a shortcut so, nor QtTest the override it sends: both always come from a key.
bool DadaPorElUsuario(const QEvent* evento) {
    return evento->spontaneous() || evento->type() == QEvent::Shortcut || evento->type() == QEvent::ShortcutOverride;
}

// The widget an event is for: the receiver, or the first widget above a shortcut.
QWidget* WidgetDe(QObject* o) {
    for (; o; o = o->parent())
        if (o->isWidgetType()) return static_cast<QWidget*>(o);
    return nullptr;
}

// The main screen whose window the receiver is in. A handler's questions and choosers are windows
// of their own: none.
PantallaPrincipal* PantallaDe(QObject* receptor) {
    QWidget* w = WidgetDe(receptor);
    return w ? qobject_cast<PantallaPrincipal*>(w->window()) : nullptr;
}

// Dropped before Qt delivers it: delivery alone would move the focus to the clicked box.
bool Descartar(QEvent* evento) {
    if (evento->type() == QEvent::KeyRelease) teclas::AnotarSoltada(*static_cast<QKeyEvent*>(evento));
    evento->accept();
    return true;
}

// A screen attended for as long as the delivery that may start its handler lasts, thrown or not.
class Atencion {
public:
    Atencion(std::vector<QPointer<PantallaPrincipal>>& atendidas, PantallaPrincipal* pantalla) : atendidas_(atendidas) {
        atendidas_.emplace_back(pantalla);
    }
    ~Atencion() { atendidas_.pop_back(); }
    Atencion(const Atencion&) = delete;
    Atencion& operator=(const Atencion&) = delete;

private:
    std::vector<QPointer<PantallaPrincipal>>& atendidas_;
};

}  // namespace

AplicacionEscrutinio::AplicacionEscrutinio(int& argc, char** argv) : QApplication(argc, argv) { teclas::Vigilar(); }

bool AplicacionEscrutinio::EnAtencion(const PantallaPrincipal* pantalla) const {
    return std::any_of(atendidas_.begin(), atendidas_.end(),
                       [pantalla](const QPointer<PantallaPrincipal>& p) { return p == pantalla; });
}

bool AplicacionEscrutinio::notify(QObject* receptor, QEvent* evento) {
    try {
        if (EsEntradaDelUsuario(evento->type())) {
            if (PantallaPrincipal* pantalla = PantallaDe(receptor)) {
                if (pantalla->EnTrabajo()) return Descartar(evento);
                if (DadaPorElUsuario(evento)) {
                    if (EnAtencion(pantalla)) return Descartar(evento);
                    const Atencion atencion(atendidas_, pantalla);
                    return QApplication::notify(receptor, evento);
                }
            }
        } else if (evento->type() == QEvent::Close && evento->spontaneous()) {
            // The window manager's close reaches the screen marked so, and may ask the exit
            // question; the program's own close() reaches it unmarked and always goes through.
            if (auto* pantalla = qobject_cast<PantallaPrincipal*>(receptor)) {
                if (EnAtencion(pantalla)) {
                    evento->ignore();
                    return true;
                }
                const Atencion atencion(atendidas_, pantalla);
                return QApplication::notify(receptor, evento);
            }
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
