// Keys handed to a screen as the window system hands them: one after another from the event
// loop, each to the window that has the keyboard at that moment (a dialog the key before opened,
// while it is open); and the program's own dialog, left to those keys.
#pragma once

#include "shell/pantallas/frmMensaje.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

// A typist: the steps run in their order from the event loop, so that a key that opens a modal
// dialog leaves the next ones to that dialog's own loop, as the window system does.
class Teclado {
public:
    explicit Teclado(QWidget* pantalla) : pantalla_(pantalla) {}

    Teclado& Pulsa(Qt::Key k, bool repetida = false) {
        return Paso([=, this] { Enviar(QEvent::KeyPress, k, repetida); });
    }
    Teclado& Suelta(Qt::Key k, bool repetida = false) {
        return Paso([=, this] { Enviar(QEvent::KeyRelease, k, repetida); });
    }
    Teclado& Tecla(Qt::Key k) { return Pulsa(k).Suelta(k); }
    Teclado& Cifras(const QString& cifras) {
        for (QChar c : cifras) Tecla(static_cast<Qt::Key>(Qt::Key_0 + c.digitValue()));
        return *this;
    }
    // Enter held down: the press, one repeat of the key, the release.
    Teclado& IntroMantenido() {
        return Pulsa(Qt::Key_Return).Suelta(Qt::Key_Return, true).Pulsa(Qt::Key_Return, true).Suelta(Qt::Key_Return);
    }
    Teclado& Luego(std::function<void()> comprobacion) { return Paso(std::move(comprobacion)); }

    // Runs every step; a dialog still open after the last one is closed (and reported).
    void Teclear() {
        Paso([this] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "quedó abierto un diálogo";
                m->close();
            }
            terminado_ = true;
        });
        Siguiente();
        while (!terminado_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

private:
    Teclado& Paso(std::function<void()> p) {
        pasos_.push_back(std::move(p));
        return *this;
    }
    void Siguiente() {
        QTimer::singleShot(0, [this] {
            std::function<void()> p = std::move(pasos_.front());
            pasos_.pop_front();
            // The next step is due before this one runs: a dialog it opens runs it.
            if (!pasos_.empty()) Siguiente();
            p();
        });
    }
    void Enviar(QEvent::Type tipo, Qt::Key k, bool repetida) {
        QWidget* destino = QApplication::activeModalWidget();
        if (!destino) destino = pantalla_;
        qt_handleKeyEvent(destino->windowHandle(), tipo, k, Qt::NoModifier, Texto(k), repetida);
    }

    static QString Texto(Qt::Key k) {
        switch (k) {
            case Qt::Key_Return: return QStringLiteral("\r");
            case Qt::Key_Tab: return QStringLiteral("\t");
            case Qt::Key_Escape: return QStringLiteral("\x1b");
            default:
                if (k >= Qt::Key_0 && k <= Qt::Key_9) return QString(QChar(u'0' + (k - Qt::Key_0)));
                return QString();
        }
    }

    QWidget* pantalla_;
    std::deque<std::function<void()>> pasos_;
    bool terminado_ = false;
};

// The program's own dialog, left to the keys; each request is noted as it shows.
class DialogoDelPrograma : public IDialogoMensaje {
public:
    void Mostrar() override {
        const EstadoAplicacion& a = App();
        vistos << a.sMsgTitulo + " | " + a.sMsgLinea1;
        frmMensaje f;
        f.exec();
    }
    QStringList vistos;
};
