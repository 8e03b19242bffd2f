// Keys handed to a screen as the window system hands them: one after another from the event
// loop, each to the window that has the keyboard at that moment (a dialog the key before opened,
// while it is open), each with a time of its own but for a held key's repeats; and the program's
// own dialog, left to those keys.
#pragma once

#include "shell/pantallas/frmMensaje.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "support/TeclaConInstante.h"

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

    Teclado& Pulsa(Qt::Key k, bool repetida = false) { return Envia(QEvent::KeyPress, k, ++instante_, repetida); }
    Teclado& Suelta(Qt::Key k, bool repetida = false) { return Envia(QEvent::KeyRelease, k, ++instante_, repetida); }
    Teclado& Tecla(Qt::Key k) { return Pulsa(k).Suelta(k); }
    Teclado& Cifras(const QString& cifras) {
        for (QChar c : cifras) Tecla(static_cast<Qt::Key>(Qt::Key_0 + c.digitValue()));
        return *this;
    }
    // Enter held down: the press, one repeat of the key that Qt marks as one, the release.
    Teclado& IntroMantenido() {
        Pulsa(Qt::Key_Return);
        const quint64 t = ++instante_;
        return Envia(QEvent::KeyRelease, Qt::Key_Return, t, true)
            .Envia(QEvent::KeyPress, Qt::Key_Return, t, true)
            .Suelta(Qt::Key_Return);
    }
    // A key held down after its press: `repeticiones` repeats as X11 sends them, a release and a
    // press with one time, that Qt leaves unmarked. Its release is a step of its own.
    Teclado& Repite(Qt::Key k, int repeticiones) {
        for (int i = 0; i < repeticiones; ++i) {
            const quint64 t = ++instante_;
            Envia(QEvent::KeyRelease, k, t, false).Envia(QEvent::KeyPress, k, t, false);
        }
        return *this;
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
    Teclado& Envia(QEvent::Type tipo, Qt::Key k, quint64 instante, bool repetida) {
        return Paso([=, this] {
            QWidget* destino = QApplication::activeModalWidget();
            if (!destino) destino = pantalla_;
            EnviarTecla(destino->windowHandle(), tipo, k, instante, repetida);
        });
    }

    QWidget* pantalla_;
    quint64 instante_ = 1000;  // milliseconds of the server's clock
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
