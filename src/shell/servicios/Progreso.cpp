#include "shell/servicios/Progreso.h"

#include "platform/Costuras.h"
#include "shell/servicios/Globales.h"

namespace modFunciones {

namespace {

class SinVentana : public IProgreso {
public:
    void Abrir() override { abierta_ = true; }
    void Cerrar() override { abierta_ = false; }
    bool Abierta() const override { return abierta_; }
    void Titulo(const QString&) override { abierta_ = true; }
    void Proceso(const QString&) override { abierta_ = true; }
    void Paso(const QString&) override { abierta_ = true; }
    void Elemento(const QString&) override { abierta_ = true; }
    void Barra(int, int) override { abierta_ = true; }
    void Porcentaje(int, const QString&) override { abierta_ = true; }
    void Ceder() override {}

private:
    bool abierta_ = false;
};

// The windows that stand in when none is installed: 0 progress, 1 load.
SinVentana& Ninguna(int i) {
    static SinVentana ventanas[2];
    static const bool registrada = (platform::RegistrarCostura([] {
                                        ventanas[0] = {};
                                        ventanas[1] = {};
                                    }),
                                    true);
    (void)registrada;
    return ventanas[i];
}

}  // namespace

IProgreso& VentanaProgreso() { return App().frmProgreso ? *App().frmProgreso : Ninguna(0); }

IProgreso& VentanaCarga() { return App().frmCarga ? *App().frmCarga : Ninguna(1); }

void FijarAvance(IProgreso& ventana, int barra, long long hecho, long long total) {
    if (total <= 0) return;
    // Adding total before dividing by 2*total rounds half up: 2 of 3 gives bar 403/6 = 67, while
    // the label truncates 200/3 to "66 %".
    ventana.Barra(barra, static_cast<int>((200 * hecho + total) / (2 * total)));
    ventana.Porcentaje(barra, QString::number(100 * hecho / total) + " %");
}

}  // namespace modFunciones
