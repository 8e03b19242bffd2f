// The window shown while a CD is recorded: the board header over the region's banner and
// a panel with the status rows of the write and its progress bar. It has nothing to act on.
#pragma once

#include "shell/pantallas/Cabecera.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QTreeWidget;
class XP_ProgressBar;

class frmDataCDPrg : public QWidget, public CabeceraJunta {
    Q_OBJECT
public:
    frmDataCDPrg();

    QWidget* pctFondo;
    QWidget* pctProgreso;
    QWidget* Shape1;  // the header band
    QLabel* lblHdr;
    QGroupBox* frmStatus;
    QTreeWidget* lstStatus;
    QLabel* lblPrg;
    XP_ProgressBar* XP_ProgressBar1;

    // A status row: icon 1 and the text in the second column.
    void AnadirEstado(const QString& texto);

protected:
    bool event(QEvent* e) override;
};
