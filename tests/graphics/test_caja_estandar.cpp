// The platform's standard box: its buttons read in the program's language.
#include "graphics/CajaMensaje.h"
#include "support/Soporte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The captions of the buttons of the box that the call shows, sorted; the box is answered
// with the button whose caption is `pulsar`.
QStringList Botones(const std::function<void()>& mostrar, const QString& pulsar = QString()) {
    QStringList textos;
    // The zero-delay timer fires only once an event loop runs, which is the modal loop that
    // mostrar() enters. The lambda can capture textos and pulsar by reference because mostrar()
    // does not return until the box is closed.
    QTimer::singleShot(0, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja) return;
        // The first button is the default, so an empty or unmatched `pulsar` still answers the
        // box.
        QAbstractButton* boton = caja->buttons().value(0);
        for (QAbstractButton* b : caja->buttons()) {
            textos << b->text();
            if (b->text() == pulsar) boton = b;
        }
        boton->click();
    });
    mostrar();
    // Sorting makes the comparison independent of the platform's button order; for example, Yes|No
    // in Spanish gives {"No", "Sí"}.
    textos.sort();
    return textos;
}

TEST(CajaEstandar, LosBotonesEnElIdiomaDelPrograma) {
    EntornoPrueba entorno;
    struct Caso {
        const char* nombre;
        int idioma;
        const char* aceptar;  // message 159
        QMessageBox::StandardButtons botones;
        QStringList esperados;
    };
    const Caso casos[] = {
        {"castellano", 1, "Aceptar", QMessageBox::Ok, {"Aceptar"}},
        {"català", 2, "Acceptar", QMessageBox::Ok, {"Acceptar"}},
        {"sin catálogo", 1, "", QMessageBox::Ok, {"Aceptar"}},
        {"sí o no", 1, "Aceptar", QMessageBox::Yes | QMessageBox::No, {"No", "Sí"}},
        {"sí o no en gallego", 4, "Aceptar", QMessageBox::Yes | QMessageBox::No, {"Non", "Si"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        App().nIdioma = c.idioma;
        App().aMensajes[159] = QString::fromUtf8(c.aceptar);
        QMessageBox::StandardButton respuesta = QMessageBox::NoButton;
        const QStringList textos = Botones(
            [&] { respuesta = graficos::MostrarCajaEstandar(QMessageBox::Warning, "Aviso", "Texto", c.botones); },
            c.esperados.last());
        EXPECT_EQ(textos, c.esperados);
        // The answer differs from NoButton only if the box returned the button that was clicked.
        EXPECT_NE(respuesta, QMessageBox::NoButton);
    }
    // The box of the printer's set-up.
    App().nIdioma = 2;
    App().aMensajes[159] = "Acceptar";
    // The printer's set-up box must also take its Ok caption from message 159.
    EXPECT_EQ(Botones([] { graficos::MsgBox("No s'ha pogut preparar la impressora.", "Avís", true); }),
              QStringList{"Acceptar"});
}

}  // namespace
