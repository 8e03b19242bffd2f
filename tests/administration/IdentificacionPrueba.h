// The board identified on a database without one, as the program's start asks for it.
#pragma once

#include "administration/frmAdministracion.h"
#include "shell/pantallas/frmIdentificacion.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

// With the identification screen shown: the province nCodPro chosen and confirmed by clicks.
// The administration screen it leads to, or null.
inline frmAdministracion* IdentificarJunta(int nCodPro) {
    auto visible = [](auto* tipo) -> decltype(tipo) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<decltype(tipo)>(w); f && f->isVisible()) return f;
        return nullptr;
    };
    auto* identificacion = visible(static_cast<frmIdentificacion*>(nullptr));
    if (!identificacion) return nullptr;
    const int fila = identificacion->cmbProvincias->findData(nCodPro);
    if (fila < 0) return nullptr;
    identificacion->cmbProvincias->setCurrentIndex(fila);
    QTest::mouseClick(identificacion->cmdAceptar, Qt::LeftButton);
    QTest::mouseClick(identificacion->cmdReaceptar, Qt::LeftButton);
    return visible(static_cast<frmAdministracion*>(nullptr));
}
