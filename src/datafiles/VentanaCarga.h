// The load-progress window (frmCarga) as the result-file loaders and writers drive it,
// without widgets. The shell installs its window; until it does, nothing is shown.
#pragma once

#include <QString>

#include <memory>

namespace modCargaDatos {

class IVentanaCarga {
public:
    virtual ~IVentanaCarga() = default;
    // Bar 1 (the current file) or 2 (the whole job): the whole percentage drawn, 0 to 100.
    virtual void Barra(int barra, int valor) = 0;
    // Percentage label of bar 1 or 2.
    virtual void Porcentaje(int barra, const QString& texto) = 0;
    // Lets the window repaint while the job runs on the interface thread.
    virtual void Ceder() = 0;
};

void InstalarVentanaCarga(std::shared_ptr<IVentanaCarga> ventana);
// The installed window, or one that shows nothing.
IVentanaCarga& VentanaCarga();

// Item hecho of total as the window shows it: the bar rounded to the nearest whole
// percentage (a half to the even neighbour), the label its whole part and " %".
int ValorBarra(long long hecho, long long total);
QString TextoPorcentaje(long long hecho, long long total);

}  // namespace modCargaDatos
