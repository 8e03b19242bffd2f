/*
 * Filters key presses across the whole application so that Return, Enter, Escape and Space repeats
 * are dropped for message boxes and for widgets marked by SoloPulsacionesNuevas, and their
 * children. A single Vigia, parented to the application and installed once by Vigilar, records the
 * key and timestamp of the last release. A press counts as a repeat when Qt flags it as
 * auto-repeat or when it matches that recorded release exactly.
 */
#include "shell/pantallas/TeclasRepetidas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace teclas {

namespace {

constexpr char kSoloNuevas[] = "soloPulsacionesNuevas";

// The keys that answer a box or click a button.
bool TeclaQueResponde(int k) {
    return k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Space;
}

bool SoloNuevas(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->property(kSoloNuevas).toBool() || qobject_cast<const QMessageBox*>(w)) return true;
    return false;
}

class Vigia final : public QObject {
public:
    using QObject::QObject;

    int nTeclaSoltada = 0;
    quint64 nInstanteSoltada = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyRelease) {
            // Every release is recorded, from any object, before presses are judged.
            AnotarSoltada(*static_cast<const QKeyEvent*>(e));
        } else if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
            const auto* k = static_cast<const QKeyEvent*>(e);
            if (TeclaQueResponde(k->key()) && EsRepeticion(*k) && SoloNuevas(static_cast<QWidget*>(o))) {
                e->accept();
                // Returning true drops the press before it reaches the widget.
                return true;
            }
        }
        return false;
    }
};

QPointer<Vigia>& ElVigia() {
    // The QPointer becomes null if the Vigia is deleted, and Vigilar then installs a new one.
    static QPointer<Vigia> v;
    return v;
}

}  // namespace

void Vigilar() {
    QCoreApplication* app = QCoreApplication::instance();
    if (ElVigia() || !app) return;
    ElVigia() = new Vigia(app);
    app->installEventFilter(ElVigia());
}

bool EsRepeticion(const QKeyEvent& e) {
    if (e.type() != QEvent::KeyPress) return false;
    if (e.isAutoRepeat()) return true;
    const Vigia* v = ElVigia();
    // Timestamp 0 is excluded, so presses that carry no timestamp never match a release that
    // carries none either.
    return v && e.timestamp() != 0 && e.key() == v->nTeclaSoltada && e.timestamp() == v->nInstanteSoltada;
}

void AnotarSoltada(const QKeyEvent& e) {
    if (Vigia* v = ElVigia()) {
        v->nTeclaSoltada = e.key();
        v->nInstanteSoltada = e.timestamp();
    }
}

void SoloPulsacionesNuevas(QWidget* w) {
    // Vigilar comes first, so the filter is installed before any widget is marked.
    Vigilar();
    w->setProperty(kSoloNuevas, true);
}

}  // namespace teclas
