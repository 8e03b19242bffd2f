#include "graphics/CajaMensaje.h"

#include "platform/Costuras.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace graficos {

namespace {
std::function<void(const QString&, const QString&)>& Sustituta() {
    static std::function<void(const QString&, const QString&)> caja;
    static const bool registrada = (platform::RegistrarCostura([] { caja = {}; }), true);
    (void)registrada;
    return caja;
}
}  // namespace

void MsgBox(const QString& texto, const QString& titulo, bool bCritico) {
    if (Sustituta()) {
        Sustituta()(texto, titulo);
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox caja(bCritico ? QMessageBox::Critical : QMessageBox::NoIcon, titulo, texto, QMessageBox::Ok);
        caja.exec();
        return;
    }
    // Without screens there is nobody to press OK: the text goes to the error output.
    std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
}

void FijarMsgBox(std::function<void(const QString&, const QString&)> caja) { Sustituta() = std::move(caja); }

}  // namespace graficos
