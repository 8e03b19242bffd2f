#include "platform/UserSettings.h"

#include "platform/Costuras.h"

#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

QString& Carpeta() {
    static QString carpeta;
    static const bool registrada = (RegistrarCostura([] { carpeta.clear(); }), true);
    (void)registrada;
    return carpeta;
}

QString Fichero(const QString& programa) {
    const QString base = Carpeta().isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Escrutinio"
                             : Carpeta();
    return base + "/" + programa + ".ini";
}

}  // namespace

QString ReadUserSetting(const QString& programa, const QString& seccion, const QString& clave,
                        const QString& porDefecto) {
    QSettings s(Fichero(programa), QSettings::IniFormat);
    const QVariant v = s.value(seccion + "/" + clave);
    if (!v.isValid()) return porDefecto;
    // A value holding commas comes back as a list.
    return v.toStringList().join(',');
}

void WriteUserSetting(const QString& programa, const QString& seccion, const QString& clave, const QString& valor) {
    QSettings s(Fichero(programa), QSettings::IniFormat);
    s.setValue(seccion + "/" + clave, valor);
    s.sync();
}

void SetUserSettingsFolder(const QString& carpeta) { Carpeta() = carpeta; }

}  // namespace platform
