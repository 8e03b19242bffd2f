// Screen tests on a copy of the Sevilla demo board: the scratch root as the program's folder
// (with the header banner), a 1280 x 1024 screen and an empty screen registry, all put back
// after each test; the screenshots go to build/artefactos/.
#pragma once

#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/frmSelProvincia.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The row of a list whose text is `texto`; -1: none.
inline int Fila(const QListWidget* l, const QString& texto) {
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == texto) return i;
    return -1;
}

class PruebaDemoSevilla : public ::testing::Test {
protected:
    // Copies the demo board and the banner into the scratch root; the database's path.
    QString PrepararDemo() {
        const QString base = entorno.CopiarDemoSevilla();
        CopiarBanner();
        return base;
    }
    // The same with the demo board over the whole region.
    QString PrepararDemoAndalucia() {
        const QString base = entorno.CopiarDemoAndalucia();
        CopiarBanner();
        return base;
    }
    void CopiarBanner() {
        QDir().mkpath(entorno.carpeta() + "Img");
        QFile::copy(CarpetaAplicacionConstruida() + "Img/Banner_6_05.JPG", entorno.carpeta() + "Img/Banner_6_05.JPG");
    }
    // The scratch root becomes the program's folder, on a 1280 x 1024 screen, with no screen registered.
    void Arrancar() {
        modPrincipal::FijarCarpetaAplicacion(entorno.carpeta());
        modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
        Pantallas::Limpiar();
    }
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modPrincipal::FijarTamanoPantalla(std::nullopt);
        modPrincipal::FijarCarpetaAplicacion({});
        Pantallas::Limpiar();
    }
    // A province clicked in the chooser the regional board starts with; false without the chooser.
    static bool ElegirProvincia(int provincia) {
        auto* selector = Visible<frmSelProvincia>();
        if (!selector) return false;
        for (QLabel* l : selector->lblProvincia)
            if (l && controles::Tag(l) == QString::number(provincia)) QTest::mouseClick(l, Qt::LeftButton);
        return true;
    }
    // The visible window of type T, if any.
    template <class T>
    static T* Visible() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<T*>(w); f && f->isVisible()) return f;
        return nullptr;
    }
    // The folder the screenshots are kept in, created.
    static QString Artefactos() {
        const QString carpeta = QCoreApplication::applicationDirPath() + "/../artefactos/";
        QDir().mkpath(carpeta);
        return carpeta;
    }
    static void Guardar(QWidget* w, const QString& nombre) { w->grab().save(Artefactos() + nombre); }
    // The centred data-kind caption of a main screen is drawn whole: inside the window and left
    // of its tab bar.
    static void ComprobarTipoDatosEntero(const QWidget* f, const QWidget* barra) {
        const auto* l = f->findChild<const QLabel*>(QStringLiteral("lblTipoDatos"));
        ASSERT_NE(l, nullptr);
        ASSERT_FALSE(l->text().isEmpty());
        const int ancho = QFontMetrics(l->font()).horizontalAdvance(l->text());
        const int izquierda = l->mapTo(f, QPoint(0, 0)).x() + (l->width() - ancho) / 2;
        EXPECT_GE(izquierda, 0) << l->text().toStdString();
        EXPECT_LE(izquierda + ancho, barra->mapTo(f, QPoint(0, 0)).x()) << l->text().toStdString();
    }

    EntornoPrueba entorno;
};
