// Per-user program settings: a value by program, section and key, kept in the user's
// configuration folder (one INI file per program under "Escrutinio/").
#pragma once

#include <QString>

namespace platform {

// The stored value, or porDefecto when the key is missing.
QString ReadUserSetting(const QString& programa, const QString& seccion, const QString& clave,
                        const QString& porDefecto = QString());
void WriteUserSetting(const QString& programa, const QString& seccion, const QString& clave, const QString& valor);

// Folder that holds the settings files; an empty text goes back to the user's own (tests).
void SetUserSettingsFolder(const QString& carpeta);

}  // namespace platform
