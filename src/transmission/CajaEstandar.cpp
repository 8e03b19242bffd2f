/*
 * Routes the FTP clients' message boxes through a pair of replaceable functions kept in one
 * function-local static. A function that is set answers in place of the real box drawn by
 * graficos::MostrarCajaEstandar.
 */
#include "transmission/CajaEstandar.h"

#include "graphics/CajaMensaje.h"

#include <QApplication>

namespace transmision {

namespace {
CajaEstandar& Caja() {
    static CajaEstandar c;
    return c;
}
}  // namespace

void MsgBox(const QString& texto, const QString& titulo) {
    // Only the real box replaces an empty title with the application name; a replacement gets the
    // title as given.
    if (Caja().aviso) return Caja().aviso(texto, titulo);
    graficos::MostrarCajaEstandar(QMessageBox::NoIcon, titulo.isEmpty() ? QApplication::applicationName() : titulo,
                                  texto, QMessageBox::Ok);
}

bool MsgBoxSiNo(const QString& texto, const QString& titulo) {
    if (Caja().pregunta) return Caja().pregunta(texto, titulo);
    // Any result other than Yes gives false.
    return graficos::MostrarCajaEstandar(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void FijarCajaEstandar(CajaEstandar caja) { Caja() = std::move(caja); }

}  // namespace transmision
