/*
 * Implements the CD double and the volume double. Each CdPrueba method first appends its call to
 * llamadas and then either forwards to the real layer or answers from its own fields. NewWriter
 * wraps a writer that logs into the same llamadas through a reference back to the CdPrueba. During
 * Write that writer runs alEscribir, then either the real write or the scripted failure, events
 * and result. Because of that reference, the CdPrueba must outlive every writer it hands out.
 */
#include "support/CdPrueba.h"

#include <QFileInfo>

namespace {

// Writes booleans as 1 or 0, so the log reads "SetEject(1)".
QString B(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

class EscritorPrueba : public platform::CdWriter {
public:
    EscritorPrueba(CdPrueba& sistema, std::unique_ptr<platform::CdWriter> real)
        : sistema_(sistema), real_(std::move(real)) {}

    // Not logged. Without a real writer it returns a fixed folder.
    QString TempFolder() const override { return real_ ? real_->TempFolder() : QStringLiteral("/tmp/prueba"); }
    void SetTempFolder(const QString& c) override {
        Pasa("SetTempFolder(" + c + ")", [&] { real_->SetTempFolder(c); });
    }
    void SetEject(bool v) override {
        Pasa("SetEject(" + B(v) + ")", [&] { real_->SetEject(v); });
    }
    void SetLeaveOpen(bool v) override {
        Pasa("SetLeaveOpen(" + B(v) + ")", [&] { real_->SetLeaveOpen(v); });
    }
    void SetTestMode(bool v) override {
        Pasa("SetTestMode(" + B(v) + ")", [&] { real_->SetTestMode(v); });
    }
    void SetOnTheFly(bool v) override {
        Pasa("SetOnTheFly(" + B(v) + ")", [&] { real_->SetOnTheFly(v); });
    }
    void SetImage(const platform::CdImage& i) override {
        // Kept before the call is passed on, so imagen holds the last image with or without a real
        // writer.
        sistema_.imagen = i;
        Pasa(QStringLiteral("SetImage"), [&] { real_->SetImage(i); });
    }
    // The call is logged and alEscribir runs first. With a real writer, its result is returned and
    // fallar, guion and resultado are ignored. Otherwise fallar throws before any event. Otherwise
    // each scripted event runs in order, on a local CdEvents when the caller gives none.
    int Write(const QString& direccion, platform::CdEvents* eventos) override {
        sistema_.llamadas << "Write(" + direccion + ")";
        if (sistema_.alEscribir) sistema_.alEscribir();
        if (real_) return real_->Write(direccion, eventos);
        if (sistema_.fallar) throw platform::CdError("fallo de prueba");
        platform::CdEvents nada;
        for (const auto& e : sistema_.guion) e(eventos ? *eventos : nada);
        return sistema_.resultado;
    }

private:
    // Logs the call, then runs the forwarding lambda only when a real writer exists. The lambdas
    // capture by reference and run at once.
    template <class F>
    void Pasa(const QString& llamada, F f) {
        sistema_.llamadas << llamada;
        if (real_) f();
    }

    CdPrueba& sistema_;
    std::unique_ptr<platform::CdWriter> real_;
};

}  // namespace

int CdPrueba::InitInterfaces() {
    llamadas << QStringLiteral("InitInterfaces()");
    // Without a real layer, the count comes from interfaces, which starts at 1.
    return real_ ? real_->InitInterfaces() : interfaces;
}

void CdPrueba::ReleaseInterfaces() {
    llamadas << QStringLiteral("ReleaseInterfaces()");
    if (real_) real_->ReleaseInterfaces();
}

QStringList CdPrueba::Drives() {
    llamadas << QStringLiteral("Drives()");
    if (real_) return real_->Drives();
    QStringList l;
    for (const Unidad& u : unidades) l << u.direccion;
    return l;
}

platform::CdDrive CdPrueba::OpenDrive(const QString& direccion) {
    llamadas << "OpenDrive(" + direccion + ")";
    if (real_) return real_->OpenDrive(direccion);
    // The first unit with that address answers; an unknown address gets a default-built CdDrive.
    for (const Unidad& u : unidades)
        if (u.direccion == direccion) return u.info;
    return {};
}

QList<int> CdPrueba::Speeds(const QString& direccion) {
    llamadas << "Speeds(" + direccion + ")";
    if (real_) return real_->Speeds(direccion);
    for (const Unidad& u : unidades)
        if (u.direccion == direccion) return u.velocidades;
    return {};
}

void CdPrueba::SetSpeed(const QString& direccion, int lectura, int factor) {
    llamadas << QStringLiteral("SetSpeed(%1,%2,%3)").arg(direccion).arg(lectura).arg(factor);
    if (real_) real_->SetSpeed(direccion, lectura, factor);
}

std::unique_ptr<platform::CdWriter> CdPrueba::NewWriter() {
    llamadas << QStringLiteral("NewWriter()");
    // The inner writer is created only when a real layer exists, so each wrapper forwards to its
    // own real writer.
    return std::make_unique<EscritorPrueba>(*this, real_ ? real_->NewWriter() : nullptr);
}

int VolumenesPrueba::DriveType(const QString& ruta) {
    // A path that does not exist gives kUnidadSinRaiz. Otherwise the result is the type of the
    // volume VolumeOf picks from volumenes, or kUnidadDesconocida when it picks none.
    if (!QFileInfo::exists(ruta)) return platform::kUnidadSinRaiz;
    const platform::Volume* v = platform::VolumeOf(volumenes, ruta);
    return v ? v->type : platform::kUnidadDesconocida;
}
