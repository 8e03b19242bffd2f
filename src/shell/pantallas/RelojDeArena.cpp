/*
 * Disables the given screen and sets the wait cursor when built, and restores both when destroyed.
 * The cursor is only touched under a widget application, and cursor_ records whether it was set.
 */
#include "shell/pantallas/RelojDeArena.h"

#include <QApplication>
#include <QWidget>

RelojDeArena::RelojDeArena(QWidget* pantalla) : pantalla_(pantalla) {
    if (pantalla_) pantalla_->setEnabled(false);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursor_ = true;
    }
}

RelojDeArena::~RelojDeArena() {
    if (cursor_) QApplication::restoreOverrideCursor();
    if (pantalla_) pantalla_->setEnabled(true);
}
