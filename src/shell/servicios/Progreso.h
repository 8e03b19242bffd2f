// The progress windows as the long jobs see them, without widgets: frmProgreso (one bar,
// three lines) and frmCarga (two bars with their percentages). The screens install the
// real windows in App(); code that links no widgets (the result-file loaders) drives
// them through this interface. Writing to a window that is not open opens it.
#pragma once

#include <QString>

class IProgreso {
public:
    virtual ~IProgreso() = default;

    // Opens the window: cleared lines, bars at 0, the animation from its first frame.
    virtual void Abrir() = 0;
    // Closes (unloads) the window; the next opening starts afresh.
    virtual void Cerrar() = 0;
    virtual bool Abierta() const = 0;

    // Header of the panel (lblProgreso).
    virtual void Titulo(const QString& texto) = 0;
    // Heading line (lblProcesoElect; frmProgreso only).
    virtual void Proceso(const QString& texto) = 0;
    // Step in progress (lblProcesoCurso).
    virtual void Paso(const QString& texto) = 0;
    // Item in hand (lblNombreMunic; frmProgreso only).
    virtual void Elemento(const QString& texto) = 0;
    // Bar 1 or 2 (lblProgr1, lblProgr2): the whole percentage drawn, 0 to 100.
    virtual void Barra(int barra, int valor) = 0;
    // Percentage label 1 or 2 (lblPorcent1, lblPorcent2; frmCarga only).
    virtual void Porcentaje(int barra, const QString& texto) = 0;
    // Lets the window repaint and animate while the job runs on the interface thread.
    virtual void Ceder() = 0;
};

namespace modFunciones {

// The installed windows (frmProgreso, frmCarga), or a window that shows nothing when none is installed.
IProgreso& VentanaProgreso();
IProgreso& VentanaCarga();

// Item hecho of total: the bar at hecho / total x 100 rounded, and its label (when the
// window has one) the whole part followed by " %".
void FijarAvance(IProgreso& ventana, int barra, long long hecho, long long total);

}  // namespace modFunciones
