// Driving the folder chooser, which is modal, from a test: an action run as soon as it shows,
// a click on a folder of its list, the index of a drive entry.
#pragma once

#include "export/ListaCarpetas.h"
#include "export/frmSelectFolderCopy.h"
#include "platform/UserSettings.h"
#include "platform/Volumes.h"
#include "support/CdPrueba.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

// What the chooser sees under the scratch folder `raiz` (ending in "/"): the per-user settings
// in raiz/ajustes and one hard disk, raiz/disco, whose volumes double is returned.
inline std::shared_ptr<VolumenesPrueba> PrepararDiscoDelSelector(const QString& raiz) {
    platform::SetUserSettingsFolder(raiz + "ajustes");
    auto volumenes = std::make_shared<VolumenesPrueba>();
    volumenes->volumenes = {{raiz + "disco", "/dev/vda", "", 3}};
    QDir().mkpath(raiz + "disco");
    platform::SetVolumes(volumenes);
    return volumenes;
}

// The pending action's timer, gone once the action ran.
inline QPointer<QTimer> AlAbrirSelector(std::function<void(frmSelectFolderCopy&)> accion) {
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, accion] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmSelectFolderCopy*>(w); d && d->isVisible()) {
                t->stop();
                t->deleteLater();
                accion(*d);
                return;
            }
    });
    t->start();
    return t;
}

inline void PulsarCarpeta(ListaCarpetas* lista, const QString& nombre) {
    const auto elementos = lista->findItems(nombre, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(elementos.size(), 1) << nombre.toStdString();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(elementos[0]).center());
}

inline int IndiceUnidad(const frmSelectFolderCopy& d, const QString& direccion) {
    for (qsizetype i = 0; i < d.Unidades().size(); ++i)
        if (d.Unidades()[i].direccion == direccion) return static_cast<int>(i);
    return -1;
}

// The folder `nombre` of the chooser's first list, accepted.
inline void ElegirCarpeta(const QString& nombre) {
    AlAbrirSelector([nombre](frmSelectFolderCopy& d) {
        PulsarCarpeta(d.dirFoldersInDrive, nombre);
        QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
    });
}
