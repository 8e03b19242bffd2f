// A scripted double of the dial-up layer. Each dial takes the next attempt of the script (the
// last one again when the script runs out): it refuses to start with a code, throws, or starts
// and plays its notifications (state, error, delay in milliseconds) through the event loop.
// Every call is recorded.
#pragma once

#include "platform/DialUp.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class MarcadoPrueba : public platform::DialUpService {
public:
    struct Aviso {
        int estado = 0;
        int error = 0;
        int demora = 0;
    };
    struct Intento {
        int rechazo = 0;      // Dial answers this code and starts nothing
        bool lanzar = false;  // Dial throws std::runtime_error
        std::vector<Aviso> avisos;
    };
    // An attempt that goes through the usual states and connects.
    static Intento Conecta();
    // An attempt that dials and then fails with the error.
    static Intento Falla(int error);

    std::vector<Intento> guion;
    // Runs when the double reports the connected state, before the notification is delivered.
    std::function<void()> alConectar;

    // "Dial(<entry>,<phone>,<user>)", "HangUp(<handle>)".
    QStringList llamadas;
    std::vector<platform::DialParams> parametros;
    int Marcaciones() const;

    int Dial(const platform::DialParams& params, platform::DialNotifier notifier, int* handle) override;
    int HangUp(int handle) override;
    QString ErrorText(int code) override;

    ~MarcadoPrueba() override { *vivo_ = false; }

private:
    size_t siguiente_ = 0;
    int conexion_ = 40;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
    std::vector<std::shared_ptr<std::function<void(size_t)>>> cadenas_;
};
