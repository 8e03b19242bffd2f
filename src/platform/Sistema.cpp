#include "platform/Sistema.h"

#include "platform/Costuras.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <chrono>
#include <thread>

namespace platform {

namespace {
std::function<QDateTime()>& Reloj() {
    static std::function<QDateTime()> r;
    static const bool registrada = (RegistrarCostura([] { r = {}; }), true);
    (void)registrada;
    return r;
}
std::function<qint64()>& RelojMonotono() {
    static std::function<qint64()> r;
    static const bool registrada = (RegistrarCostura([] { r = {}; }), true);
    (void)registrada;
    return r;
}
std::function<void(std::chrono::milliseconds)>& Pausador() {
    static std::function<void(std::chrono::milliseconds)> p;
    static const bool registrada = (RegistrarCostura([] { p = {}; }), true);
    (void)registrada;
    return p;
}
std::function<QString()>& Maquina() {
    static std::function<QString()> m;
    static const bool registrada = (RegistrarCostura([] { m = {}; }), true);
    (void)registrada;
    return m;
}
QString& Aplicacion() {
    static QString c;
    static const bool registrada = (RegistrarCostura([] { c.clear(); }), true);
    (void)registrada;
    return c;
}
}  // namespace

QDateTime Ahora() { return Reloj() ? Reloj()() : QDateTime::currentDateTime(); }
void FijarReloj(std::function<QDateTime()> reloj) { Reloj() = std::move(reloj); }

qint64 Milisegundos() {
    if (RelojMonotono()) return RelojMonotono()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
void FijarMilisegundos(std::function<qint64()> reloj) { RelojMonotono() = std::move(reloj); }

void Pausa(std::chrono::milliseconds tiempo) {
    if (Pausador())
        Pausador()(tiempo);
    else
        std::this_thread::sleep_for(tiempo);
}
void FijarPausa(std::function<void(std::chrono::milliseconds)> pausa) { Pausador() = std::move(pausa); }

QString NombreMaquina() { return Maquina() ? Maquina()() : QSysInfo::machineHostName(); }
void FijarNombreMaquina(std::function<QString()> nombre) { Maquina() = std::move(nombre); }

QString CarpetaAplicacion() {
    QString c = Aplicacion().isEmpty() ? QCoreApplication::applicationDirPath() : Aplicacion();
    if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    return c;
}
void FijarCarpetaAplicacion(const QString& carpeta) { Aplicacion() = carpeta; }

}  // namespace platform
