#include "platform/Sistema.h"

#include "platform/Costuras.h"

#include <QSysInfo>

namespace platform {

namespace {
std::function<QDateTime()>& Reloj() {
    static std::function<QDateTime()> r;
    static const bool registrada = (RegistrarCostura([] { r = {}; }), true);
    (void)registrada;
    return r;
}
std::function<QString()>& Maquina() {
    static std::function<QString()> m;
    static const bool registrada = (RegistrarCostura([] { m = {}; }), true);
    (void)registrada;
    return m;
}
}  // namespace

QDateTime Ahora() { return Reloj() ? Reloj()() : QDateTime::currentDateTime(); }
void FijarReloj(std::function<QDateTime()> reloj) { Reloj() = std::move(reloj); }

QString NombreMaquina() { return Maquina() ? Maquina()() : QSysInfo::machineHostName(); }
void FijarNombreMaquina(std::function<QString()> nombre) { Maquina() = std::move(nombre); }

}  // namespace platform
