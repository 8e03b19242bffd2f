// The folder chooser: a modal dialog in which the user picks a drive (a mounted volume or
// a CD recorder) and a folder of it, and may create a folder inside the one shown. Its
// result goes to sRutaExportacion (empty when cancelled) and nTipoUnidadExportacion. A
// recorder is never written as a folder: it returns its address, unless the caller allows
// folders on CDs (CDsManejanCarpetas) and a disc is mounted, whose folders are then shown.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include "platform/Volumes.h"

class ListaCarpetas;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSelectFolderCopy : public QDialog {
    Q_OBJECT
public:
    // An entry of the drive list.
    struct Unidad {
        QString direccion;    // a volume's mount point, or a recorder's address
        QString dispositivo;  // the device file behind it (empty for a share)
        QString etiqueta;
        int tipo = 0;
        bool grabadora = false;
    };
    // The drive list: the volumes in order of their mount points, then one entry per recorder;
    // a volume mounted from a recorder's device is that recorder's disc, not an entry.
    static QList<Unidad> DameUnidades(const QList<platform::Volume>& volumenes, const QStringList& grabadoras);

    // How the drive list shows a drive: its address, and a disc's label after it.
    static QString TextoUnidad(const Unidad& u);

    explicit frmSelectFolderCopy(QWidget* parent = nullptr);

    QWidget* pctCabecera;
    QLabel* lblCabecera;
    QLabel* lblTitDestino;
    QLabel* lblDestino;
    QComboBox* drvDrive;
    ListaCarpetas* dirFoldersInDrive;
    QWidget* pctNewFolder;
    QLineEdit* txtNewFolder;
    QPushButton* cmdCreaCarpeta;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

    bool CDsManejanCarpetas() const { return bCDsManejanCarpetas_; }
    void SetCDsManejanCarpetas(bool v) { bCDsManejanCarpetas_ = v; }

    const QList<Unidad>& Unidades() const { return unidades_; }
    // The destination shown.
    QString Destino() const { return destino_; }

    // Kind text of a drive type shown above the destination; empty for types 0, 1 and 6.
    static QString DameTipoUnidad(int tipo);

    void EstablecerTextos();
    void DibujarCabecera();
    void DibujarMarcoCarpetas();
    void DibujarMarcoNuevaCarpeta();

    void drvDrive_Change();
    void dirFoldersInDrive_Click();
    void cmdCreaCarpeta_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FijarDestino(const QString& ruta);
    // The mount point of a drive's files now: a volume still mounted, a recorder's mounted disc.
    QString RaizActual(const Unidad& u) const;
    int IndiceRaizDatos() const;

    bool bCDsManejanCarpetas_ = false;
    QString sTituloMensajes_;
    QList<Unidad> unidades_;
    QString destino_;

    // Dragging by the header.
    bool arrastrando_ = false;
    QPointF ratonAlPulsar_;
    QPoint ventanaAlPulsar_;
};
