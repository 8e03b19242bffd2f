#include "support/Soporte.h"

#include "platform/DialUp.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

void DialogoRegistro::Mostrar() {
    EstadoAplicacion& a = App();
    mensajes.push_back(
        {a.sMsgTitulo, a.sMsgLinea1, a.sMsgLinea2, a.sMsgLinea3, a.nMsgRespuesta, a.nMsgIcono, a.nMsgModo});
    bool aceptar = true;
    if (!respuestas.empty()) {
        aceptar = respuestas.front();
        respuestas.pop_front();
    }
    a.nMsgRespuesta = aceptar ? 1 : 2;
}

EntornoPrueba::EntornoPrueba() : dialogo_(std::make_shared<DialogoRegistro>()) {
    ReiniciarApp();
    App().dialogoMensaje = dialogo_;
    App().terminar = [](int codigo) { throw ProgramaTerminado{codigo}; };
    platform::FijarNombreMaquina({});
    platform::FijarReloj({});
    platform::FijarPausa({});
    platform::SetDialUp(nullptr);
}

EntornoPrueba::~EntornoPrueba() {
    ReiniciarApp();
    platform::FijarNombreMaquina({});
    platform::FijarReloj({});
    platform::FijarPausa({});
    platform::SetDialUp(nullptr);
}

QString EntornoPrueba::CopiarBaseVacia(const QString& subcarpeta) const {
    QString destino = carpeta() + subcarpeta;
    QDir().mkpath(destino);
    destino += "ESCRUTINIO.MDB";
    QFile::remove(destino);
    if (!QFile::copy(CarpetaAplicacionConstruida() + "BaseVacia/ESCRUTINIO.MDB", destino))
        throw std::runtime_error("no se puede copiar la base vacía");
    QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
    return destino;
}

QString EntornoPrueba::CopiarDemoSevilla() const {
    const QString origen = qEnvironmentVariable("ESCRUTINIO_DEMO") + "/";
    QDir().mkpath(carpeta() + "Datos");
    for (const char* f : {"Quelmar.Ini", "Datos/ESCRUTINIO.MDB"}) {
        const QString destino = carpeta() + f;
        QFile::remove(destino);
        if (!QFile::copy(origen + f, destino)) throw std::runtime_error("no se puede copiar la junta de demostración");
        QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
    }
    return carpeta() + "Datos/ESCRUTINIO.MDB";
}

QString CarpetaAplicacionConstruida() { return qEnvironmentVariable("ESCRUTINIO_APPDIR") + "/"; }

QString CarpetaFuentes() { return qEnvironmentVariable("ESCRUTINIO_SOURCE_DIR") + "/"; }
