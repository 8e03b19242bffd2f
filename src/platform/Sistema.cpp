#include "platform/Sistema.h"

#include <QSysInfo>

#include <thread>

namespace platform {

namespace {
std::function<QDateTime()>& Reloj() {
    static std::function<QDateTime()> r;
    return r;
}
std::function<void(std::chrono::milliseconds)>& Pausador() {
    static std::function<void(std::chrono::milliseconds)> p;
    return p;
}
std::function<QString()>& Maquina() {
    static std::function<QString()> m;
    return m;
}
}  // namespace

QDateTime Ahora() { return Reloj() ? Reloj()() : QDateTime::currentDateTime(); }
void FijarReloj(std::function<QDateTime()> reloj) { Reloj() = std::move(reloj); }

void Pausa(std::chrono::milliseconds tiempo) {
    if (Pausador())
        Pausador()(tiempo);
    else
        std::this_thread::sleep_for(tiempo);
}
void FijarPausa(std::function<void(std::chrono::milliseconds)> pausa) { Pausador() = std::move(pausa); }

QString NombreMaquina() { return Maquina() ? Maquina()() : QSysInfo::machineHostName(); }
void FijarNombreMaquina(std::function<QString()> nombre) { Maquina() = std::move(nombre); }

}  // namespace platform
