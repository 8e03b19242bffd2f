// What the tests of the chooser and of the recordings share: messages "m<number>", per-user
// settings in the scratch folder, the layers' doubles put back afterwards, the Sevilla demo
// board for the screenshots.
#pragma once

#include "database/clsBaseDatos.h"
#include "export/GrabacionCD.h"
#include "platform/Cd.h"
#include "platform/UserSettings.h"
#include "platform/Volumes.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/CdPrueba.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }

struct EntornoCD {
    EntornoPrueba entorno;

    EntornoCD() {
        for (int i = 1; i <= 1000; ++i) App().aMensajes[static_cast<size_t>(i)] = QStringLiteral("m%1").arg(i);
        platform::SetUserSettingsFolder(entorno.carpeta() + "ajustes");
    }
    ~EntornoCD() {
        QApplication::closeAllWindows();
        platform::SetCd(nullptr);
        platform::SetVolumes(nullptr);
        platform::SetUserSettingsFolder({});
        modGrabacionCD::FijarCajaAviso({});
    }
    QString Ruta(const QString& nombre) const { return entorno.carpeta() + nombre; }

    // The libburn layer without the system's drives, behind a recording double.
    std::shared_ptr<CdPrueba> CdReal() {
        auto cd = std::make_shared<CdPrueba>(platform::NewLibburnCd(false));
        platform::SetCd(cd);
        return cd;
    }

    // The scratch folder as the data root of the Sevilla demo board, with its look.
    void Sevilla() {
        const QString base = entorno.CopiarDemoSevilla();
        EstadoAplicacion& a = App();
        a.sFicheroIni = entorno.carpeta() + "Quelmar.Ini";
        a.sRutaRaiz = entorno.carpeta();
        a.sRutaDatos = a.sRutaRaiz + "Datos/";
        a.sRutaImagenes = CarpetaAplicacionConstruida() + "Img/";
        a.oBaseDatos = std::make_shared<clsBaseDatos>();
        a.oBaseDatos->AbrirBase(base, false, false);
        a.sTipoDato = a.oBaseDatos->TipoDato();
        modPrincipal::AplicarAspectoComunidad();
    }
};

// Where the screenshots go: build/artefactos.
inline QString CarpetaArtefactos() {
    const QString carpeta = QDir::cleanPath(CarpetaAplicacionConstruida() + "../artefactos") + "/";
    QDir().mkpath(carpeta);
    return carpeta;
}
