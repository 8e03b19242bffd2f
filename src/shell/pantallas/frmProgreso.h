// The two progress windows of the long jobs: frmProgreso (one bar and three lines) for
// summing, recomputing and printing, frmCarga (two bars with their percentages) for the
// result files, the voters abroad, the consultation copies and the workbook export.
// Both show the region's banner, the board header and a panel with a ballot-box animation.
#pragma once

#include "shell/pantallas/Cabecera.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QTimer;
class XP_ProgressBar;

class VentanaProgresoBase : public QWidget, public CabeceraJunta {
    Q_OBJECT
public:
    static constexpr int kFotogramas = 17;
    static constexpr int kIntervaloAnimacion = 120;  // ms

    QWidget* pctFondo;
    QWidget* pctProgreso;  // pctCarga in frmCarga
    QWidget* pctCabecera;
    QLabel* lblProgreso;
    QWidget* pctBarras;
    QWidget* Shape1;
    QLabel* lblProcesoCurso;
    QLabel* imgAnimacion;
    XP_ProgressBar* lblProgr1;
    QTimer* tmrAnimacion;
    std::array<QPixmap, kFotogramas> imgUrna;

    // The frame now shown and the number of the next one.
    int FotogramaVisible() const { return visible_; }
    int FotogramaSiguiente() const { return siguiente_; }

public slots:
    // One step of the animation: shows the next frame.
    void tmrAnimacion_Timer();

protected:
    // carga: the layout of frmCarga.
    explicit VentanaProgresoBase(bool carga);
    // Region colours, header, transparent data-kind box, shadow and animation start.
    void Preparar();

private:
    int siguiente_ = 0;
    int visible_ = -1;
};

class frmProgreso : public VentanaProgresoBase {
    Q_OBJECT
public:
    frmProgreso();

    QLabel* lblProcesoElect;
    QLabel* lblNombreMunic;
    QGroupBox* FrameProgreso;
};

class frmCarga : public VentanaProgresoBase {
    Q_OBJECT
public:
    frmCarga();

    XP_ProgressBar* lblProgr2;
    QLabel* lblPorcent1;
    QLabel* lblPorcent2;
    QGroupBox* FrameProgr1;
    QGroupBox* FrameProgr2;

protected:
    bool event(QEvent* e) override;
};

namespace modFunciones {

// Installs both windows in App() (frmProgreso and frmCarga of shell/servicios/Progreso.h).
void InstalarVentanasProgreso();

}  // namespace modFunciones
