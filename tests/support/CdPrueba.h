// Doubles of the CD layer and of the volume layer. CdPrueba records every call made to
// the layer, in order; with a real layer behind it, it passes each call on, otherwise it
// answers from its tables and raises a scripted list of events during a write.
#pragma once

#include "platform/Cd.h"
#include "platform/Volumes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CdPrueba : public platform::CdSystem {
public:
    explicit CdPrueba(std::shared_ptr<platform::CdSystem> real = nullptr) : real_(std::move(real)) {}

    // Every call: "Drives()", "SetSpeed(stdio:/x,-1,0)", "SetOnTheFly(1)", "Write(stdio:/x)", ...
    QStringList llamadas;

    // Without a real layer.
    struct Unidad {
        QString direccion;
        platform::CdDrive info;
        QList<int> velocidades;
    };
    std::vector<Unidad> unidades;
    int interfaces = 1;
    int resultado = platform::kCdCorrecto;
    bool fallar = false;  // Write throws CdError
    std::vector<std::function<void(platform::CdEvents&)>> guion;

    // Runs inside Write, before the events (both with and without a real layer).
    std::function<void()> alEscribir;
    // The image of the last write.
    platform::CdImage imagen;

    int InitInterfaces() override;
    void ReleaseInterfaces() override;
    QStringList Drives() override;
    platform::CdDrive OpenDrive(const QString& direccion) override;
    QList<int> Speeds(const QString& direccion) override;
    void SetSpeed(const QString& direccion, int lectura, int factor) override;
    std::unique_ptr<platform::CdWriter> NewWriter() override;

private:
    std::shared_ptr<platform::CdSystem> real_;
};

class VolumenesPrueba : public platform::VolumeSystem {
public:
    QList<platform::Volume> volumenes;
    QList<platform::Volume> Volumes(const QString&) override { return volumenes; }
    // That of the volume holding the path; 1 when the path does not exist.
    int DriveType(const QString& ruta) override;
};
