// The window manager's close of a window: its close button, or Alt+F4 where a manager takes it.
// It reaches the window at once, past the window system's queue.
#pragma once

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

inline void CerrarDesdeElGestor(QWidget* w) {
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w->windowHandle(), &e);
}
