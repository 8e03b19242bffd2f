#include "shell/DialogoMensajeProvisional.h"

#include <QMessageBox>
#include <QPushButton>

// Shows the message held in the application state in a modal QMessageBox. Carriage returns in each
// of the three lines become newlines, and blank lines are dropped. The icon comes from nMsgIcono,
// and the answer is written back to nMsgRespuesta.
void DialogoMensajeProvisional::Mostrar() {
    EstadoAplicacion& a = App();
    QStringList lineas;
    for (const QString& l : {a.sMsgLinea1, a.sMsgLinea2, a.sMsgLinea3}) {
        QString t = l;
        t.replace('\r', '\n');
        if (!t.trimmed().isEmpty()) lineas << t.trimmed();
    }
    QMessageBox caja;
    caja.setWindowTitle(a.sMsgTitulo);
    caja.setText(lineas.join('\n'));
    // 0 gives critical, 1 question, 2 warning, and any other value information.
    caja.setIcon(a.nMsgIcono == 0 ? QMessageBox::Critical
                 : a.nMsgIcono == 1 ? QMessageBox::Question
                 : a.nMsgIcono == 2 ? QMessageBox::Warning
                                    : QMessageBox::Information);
    auto* aceptar = caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    // nMsgRespuesta is read as an input here before it is overwritten: a 2 on entry means only
    // Aceptar is offered.
    if (a.nMsgRespuesta != 2) caja.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    caja.exec();
    // Any outcome other than a click on Aceptar writes 2. That includes closing the box with no
    // button clicked.
    a.nMsgRespuesta = caja.clickedButton() == static_cast<QAbstractButton*>(aceptar) ? 1 : 2;
}
