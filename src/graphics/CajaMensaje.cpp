/*
 * Sends every MsgBox call to a replacement function when FijarMsgBox has set one. Otherwise a
 * QApplication shows a modal QMessageBox whose buttons MostrarCajaEstandar captions in the
 * program's language, and a process without one writes the title and text to stderr.
 */
#include "graphics/CajaMensaje.h"

#include "platform/Costuras.h"
#include "shell/servicios/Globales.h"

#include <QAbstractButton>
#include <QApplication>

#include <cstdio>

namespace graficos {

namespace {
std::function<void(const QString&, const QString&)>& Sustituta() {
    static std::function<void(const QString&, const QString&)> caja;
    // The comma expression registers, once, a callback that empties the replacement.
    static const bool registrada = (platform::RegistrarCostura([] { caja = {}; }), true);
    (void)registrada;
    return caja;
}

// A caption of the message table, or the Castellano one where the table has none.
QString Titulo(int numero, const char* castellano) {
    const QString texto = Msg(numero);
    // An empty table entry falls back to the Spanish literal.
    return texto.isEmpty() ? QString::fromUtf8(castellano) : texto;
}

}  // namespace

QMessageBox::StandardButton MostrarCajaEstandar(QMessageBox::Icon icono, const QString& titulo, const QString& texto,
                                                QMessageBox::StandardButtons botones) {
    QMessageBox caja(icono, titulo, texto, botones);
    // Ok and Cancel come from table messages 159 and 160; language number 4 picks the bGallego
    // spellings of Yes and No.
    const bool bGallego = App().nIdioma == 4;
    const struct {
        QMessageBox::StandardButton boton;
        QString texto;
    } titulos[] = {
        {QMessageBox::Ok, Titulo(159, "Aceptar")},
        {QMessageBox::Cancel, Titulo(160, "Cancelar")},
        {QMessageBox::Yes, bGallego ? QStringLiteral("Si") : QStringLiteral("Sí")},
        {QMessageBox::No, bGallego ? QStringLiteral("Non") : QStringLiteral("No")},
    };
    for (const auto& t : titulos)
        if (QAbstractButton* b = caja.button(t.boton)) b->setText(t.texto);
    return QMessageBox::StandardButton(caja.exec());
}

void MsgBox(const QString& texto, const QString& titulo, bool bCritico) {
    if (Sustituta()) {
        Sustituta()(texto, titulo);
        return;
    }
    // qobject_cast finds out whether the instance can show widgets; a QCoreApplication, or no
    // instance, goes on to stderr.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        MostrarCajaEstandar(bCritico ? QMessageBox::Critical : QMessageBox::NoIcon, titulo, texto, QMessageBox::Ok);
        return;
    }
    // Without screens there is nobody to press OK: the text goes to the error output.
    std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
}

void FijarMsgBox(std::function<void(const QString&, const QString&)> caja) { Sustituta() = std::move(caja); }

}  // namespace graficos
