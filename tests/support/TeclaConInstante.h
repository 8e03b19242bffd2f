// A key event with the server time the test chooses, sent as the window system's are (the
// application's filters see it). X11 sends a repeat of a held key as a release and a press with
// one time, and Qt does not always mark them as repeats: two events with one time make that pair.
// QTest's own key events carry time 0.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>

inline QString TextoDeTecla(Qt::Key k) {
    switch (k) {
        case Qt::Key_Return: return QStringLiteral("\r");
        case Qt::Key_Tab: return QStringLiteral("\t");
        case Qt::Key_Escape: return QStringLiteral("\x1b");
        case Qt::Key_Space: return QStringLiteral(" ");
        default:
            if (k >= Qt::Key_0 && k <= Qt::Key_9) return QString(QChar(u'0' + (k - Qt::Key_0)));
            return QString();
    }
}

// `destino` is a widget, or a window that hands the key to its focused widget.
inline void EnviarTecla(QObject* destino, QEvent::Type tipo, Qt::Key k, quint64 instante, bool repetida = false) {
    QKeyEvent e(tipo, k, Qt::NoModifier, TextoDeTecla(k), repetida);
    e.setTimestamp(instante);
    QApplication::sendEvent(destino, &e);
}
