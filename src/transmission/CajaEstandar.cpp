#include "transmission/CajaEstandar.h"

#include <QApplication>
#include <QMessageBox>

namespace transmision {

namespace {
CajaEstandar& Caja() {
    static CajaEstandar c;
    return c;
}
}  // namespace

void MsgBox(const QString& texto, const QString& titulo) {
    if (Caja().aviso) return Caja().aviso(texto, titulo);
    QMessageBox caja(QMessageBox::NoIcon, titulo.isEmpty() ? QApplication::applicationName() : titulo, texto,
                     QMessageBox::Ok);
    caja.exec();
}

bool MsgBoxSiNo(const QString& texto, const QString& titulo) {
    if (Caja().pregunta) return Caja().pregunta(texto, titulo);
    QMessageBox caja(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No);
    return caja.exec() == QMessageBox::Yes;
}

void FijarCajaEstandar(CajaEstandar caja) { Caja() = std::move(caja); }

}  // namespace transmision
