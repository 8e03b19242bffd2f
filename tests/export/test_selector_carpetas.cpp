// The folder chooser, driven with clicks and keys over a data root, a USB stick, a share and
// a CD recorder given by the layers' doubles.
#include "export/ListaCarpetas.h"
#include "export/PruebaCD.h"
#include "export/frmSelectFolderCopy.h"
#include "shell/servicios/Mensajes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using modFunciones::kIconoAviso;
using modFunciones::kIconoError;

// Fixture over a scratch tree from EntornoCD: a data root with folders, a USB stick, a share and a
// mount point for a disc. The volume and CD doubles are installed in the platform layer, so a test
// can change what is mounted after the dialog opens.
class Selector : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* c :
             {"raiz/Datos", "raiz/Copia Mixta/Dentro", "raiz/Backup", "usb/Copias", "red", "discomontado/Backup"})
            QDir().mkpath(e.Ruta(c));
        // The data root lies on the "raiz" volume, which is why a freshly opened dialog starts on
        // that drive and not on the first in the list.
        App().sRutaRaiz = e.Ruta("raiz/");
        // A recorder whose address is a "stdio:" path to an image file; tests compare the returned
        // export path against this exact string.
        grabadora = "stdio:" + e.Ruta("grabadora.iso");
        volumenes = std::make_shared<VolumenesPrueba>();
        Montar();
        platform::SetVolumes(volumenes);
        cd = std::make_shared<CdPrueba>();
        // One unit at the grabadora address, so the drive combo holds a single recorder entry
        // after the three volumes.
        cd->unidades = {{grabadora, {true, 1, 16}, {1760}}};
        platform::SetCd(cd);
    }
    // The USB stick, the data root's disk and the share, mounted.
    void Montar() {
        // Recreated here because one case of UnVolumenQueYaNoEstaAvisaYVuelveAlDeLosDatos deletes
        // the usb folder, and Montar runs again before each case.
        QDir().mkpath(e.Ruta("usb/Copias"));
        // Types 2, 3 and 4 are the removable, fixed and network kinds; the USB entry is first,
        // which the removeFirst() case relies on.
        volumenes->volumenes = {
            {e.Ruta("usb"), "/dev/sdb1", "USB", 2}, {e.Ruta("raiz"), "/dev/vda", "", 3}, {e.Ruta("red"), "", "", 4}};
    }
    // The recorder's disc, mounted at "discomontado".
    void MontarDisco() {
        // The device comes from the recorder address through platform::CdDevicePath, so the
        // chooser ties this volume to the recorder entry instead of listing it as a fourth volume.
        volumenes->volumenes << platform::Volume{e.Ruta("discomontado"), platform::CdDevicePath(grabadora),
                                                 "ESCRUTINIO", 5};
    }
    // The caller owns the dialog; reassigning the pointer in a test destroys the previous dialog.
    std::unique_ptr<frmSelectFolderCopy> Abrir(bool cdsConCarpetas = false) {
        auto d = std::make_unique<frmSelectFolderCopy>();
        d->SetCDsManejanCarpetas(cdsConCarpetas);
        d->show();
        return d;
    }
    // Linear search of the dialog's own drive list by address; a missing drive records a non-fatal
    // failure and yields -1, which setCurrentIndex takes as no selection.
    int Indice(const frmSelectFolderCopy& d, const QString& direccion) {
        for (qsizetype i = 0; i < d.Unidades().size(); ++i)
            if (d.Unidades()[i].direccion == direccion) return static_cast<int>(i);
        ADD_FAILURE() << "no drive " << direccion.toStdString();
        return -1;
    }
    // Clicks the centre of the only item whose text matches exactly at any depth; visualItemRect
    // is in viewport coordinates, so the events go to the viewport. A zero or duplicate match
    // fails and returns from this helper only, so the test runs on.
    static void Pulsar(ListaCarpetas* lista, const QString& nombre, bool doble = false) {
        const auto elementos = lista->findItems(nombre, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(elementos.size(), 1) << nombre.toStdString();
        const QPoint p = lista->visualItemRect(elementos[0]).center();
        if (doble)
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, p);
        else
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);
    }
    const std::vector<MensajeMostrado>& mensajes() { return e.entorno.dialogo().mensajes; }

    EntornoCD e;
    QString grabadora;
    // Shared with the platform layer, so editing volumes->volumenes changes what the dialog finds
    // on its next drive change.
    std::shared_ptr<VolumenesPrueba> volumenes;
    std::shared_ptr<CdPrueba> cd;
};

// DameUnidades is called without a dialog. Expected: '/', '/media/usb' and '/mnt/red' in that path
// order, then the two recorders; the volume on /dev/sr0 gets no entry of its own, and its type 5
// and label pass to the recorder entry with that device.
TEST(SelectorUnidades, LaListaDaLosVolumenesEnOrdenYDespuesLasGrabadorasConSuDisco) {
    const QList<platform::Volume> v = {{"/media/usb", "/dev/sdb1", "USB", 2},
                                       {"/", "/dev/vda", "", 3},
                                       {"/media/cdrom", "/dev/sr0", "ESCRUTINIO", 5},
                                       {"/mnt/red", "", "", 4}};
    const QList<frmSelectFolderCopy::Unidad> u = frmSelectFolderCopy::DameUnidades(v, {"/dev/sr0", "stdio:/tmp/d.iso"});
    QStringList direcciones;
    for (const auto& x : u) direcciones << x.direccion;
    EXPECT_EQ(direcciones, QStringList({"/", "/media/usb", "/mnt/red", "/dev/sr0", "stdio:/tmp/d.iso"}));
    EXPECT_TRUE(u[3].grabadora);
    EXPECT_EQ(u[3].tipo, 5);
    EXPECT_EQ(u[3].etiqueta, "ESCRUTINIO");  // its disc's
    // For a "stdio:" address the device is the address without that prefix.
    EXPECT_EQ(u[4].dispositivo, "/tmp/d.iso");
}

// Types 2 to 5 each get their kind in brackets after the same prefix text; types 0, 1, 6 and 7 get
// an empty string.
TEST(SelectorUnidades, CadaTipoDeUnidadTieneSuTexto) {
    EntornoCD e;
    const std::pair<int, QString> casos[] = {{2, "m555 (Disco extraíble):"},
                                             {3, "m555 (Disco fijo):"},
                                             {4, "m555 (Disco de Red):"},
                                             {5, "m555 (Lector/grabador CD-ROM):"},
                                             {0, ""},
                                             {1, ""},
                                             {6, ""},
                                             {7, ""}};
    for (const auto& [tipo, texto] : casos) EXPECT_EQ(frmSelectFolderCopy::DameTipoUnidad(tipo), texto) << tipo;
}

// The export path is seeded with "/antes" so the first check proves that opening clears it; after
// a folder click, Cancel still leaves it empty.
TEST_F(Selector, AbreEnLaRaizDelVolumenDeDatosYCancelarNoDevuelveNada) {
    App().sRutaExportacion = "/antes";
    auto d = Abrir();
    EXPECT_EQ(App().sRutaExportacion, "");
    EXPECT_EQ(d->drvDrive->currentIndex(), Indice(*d, e.Ruta("raiz")));
    EXPECT_EQ(d->Destino(), e.Ruta("raiz/"));
    EXPECT_EQ(App().nTipoUnidadExportacion, 3);
    EXPECT_EQ(d->lblTitDestino->text(), "m555 (Disco fijo):");
    EXPECT_EQ(d->lblCabecera->text(), "Selección de Carpeta");
    EXPECT_EQ(d->cmdAceptar->text(), "m159");
    EXPECT_EQ(d->cmdCancelar->text(), "m160");
    EXPECT_EQ(d->drvDrive->count(), 4);  // three volumes and the recorder
    EXPECT_EQ(d->size(), QSize(370, 399));

    Pulsar(d->dirFoldersInDrive, "Datos");
    QTest::mouseClick(d->cmdCancelar, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(App().sRutaExportacion, "");
}

// A selected folder comes back as spelled on disk, space and capitals kept and no trailing
// separator, while a drive root keeps its separator.
TEST_F(Selector, DevuelveLaCarpetaEnSuPropiaGrafiaYLaRaizConSuSeparador) {
    auto d = Abrir();
    QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(App().sRutaExportacion, e.Ruta("raiz/"));

    d = Abrir();
    Pulsar(d->dirFoldersInDrive, "Copia Mixta");
    EXPECT_EQ(d->Destino(), e.Ruta("raiz/Copia Mixta"));
    // A double click opens the folder, whose own folders then show.
    Pulsar(d->dirFoldersInDrive, "Copia Mixta", true);
    EXPECT_EQ(d->dirFoldersInDrive->Path(), e.Ruta("raiz/Copia Mixta"));
    Pulsar(d->dirFoldersInDrive, "Dentro");
    QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(App().sRutaExportacion, e.Ruta("raiz/Copia Mixta/Dentro"));
}

// The create button follows the text box: one letter enables it, deleting it disables it. The new
// folder goes inside the selected Backup, becomes both destination and shown folder, and the
// process working directory is checked unchanged afterwards.
TEST_F(Selector, CrearCarpetaSoloConTextoYDentroDelDestino) {
    auto d = Abrir();
    const QString actual = QDir::currentPath();
    EXPECT_FALSE(d->cmdCreaCarpeta->isEnabled());
    QTest::keyClicks(d->txtNewFolder, "N");
    EXPECT_TRUE(d->cmdCreaCarpeta->isEnabled());
    QTest::keyClick(d->txtNewFolder, Qt::Key_Backspace);
    EXPECT_FALSE(d->cmdCreaCarpeta->isEnabled());

    Pulsar(d->dirFoldersInDrive, "Backup");
    QTest::keyClicks(d->txtNewFolder, "Copia Del Lunes");
    QTest::mouseClick(d->cmdCreaCarpeta, Qt::LeftButton);
    EXPECT_TRUE(mensajes().empty());
    EXPECT_TRUE(QFileInfo(e.Ruta("raiz/Backup/Copia Del Lunes")).isDir());
    EXPECT_EQ(d->Destino(), e.Ruta("raiz/Backup/Copia Del Lunes"));
    EXPECT_EQ(d->dirFoldersInDrive->Path(), e.Ruta("raiz/Backup/Copia Del Lunes"));
    EXPECT_EQ(d->txtNewFolder->text(), "");
    EXPECT_FALSE(d->cmdCreaCarpeta->isEnabled());
    EXPECT_EQ(QDir::currentPath(), actual);
    QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(App().sRutaExportacion, e.Ruta("raiz/Backup/Copia Del Lunes"));
}

// Each case clears the messages and the text box first; a failed create shows exactly one box
// titled m547 and keeps the typed name and the destination. An existing name gets m548 to m550; a
// slash, ".." and "." get the error 52 text.
TEST_F(Selector, UnNombreQueExisteONoEsUnaCarpetaNoCreaNada) {
    struct Caso {
        const char* nombre;
        QStringList lineas;
        int icono;
    };
    const Caso casos[] = {
        {"Datos", {"m548", "m549", "m550"}, kIconoError},
        {"a/b", {"m551", "52 Nombre o número de archivo incorrecto", "m552"}, kIconoError},
        {"..", {"m551", "52 Nombre o número de archivo incorrecto", "m552"}, kIconoError},
        {".", {"m551", "52 Nombre o número de archivo incorrecto", "m552"}, kIconoError},
    };
    auto d = Abrir();
    const QStringList antes = QDir(e.Ruta("raiz")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        e.entorno.dialogo().mensajes.clear();
        d->txtNewFolder->clear();
        QTest::keyClicks(d->txtNewFolder, c.nombre);
        QTest::mouseClick(d->cmdCreaCarpeta, Qt::LeftButton);
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].titulo, "m547");
        EXPECT_EQ(QStringList({mensajes()[0].linea1, mensajes()[0].linea2, mensajes()[0].linea3}), c.lineas);
        EXPECT_EQ(mensajes()[0].icono, c.icono);
        EXPECT_EQ(d->txtNewFolder->text(), QString::fromUtf8(c.nombre));
        EXPECT_EQ(d->Destino(), e.Ruta("raiz/"));
    }
    // The root's listing matching the one taken before the loop proves that no case created
    // anything.
    EXPECT_EQ(QDir(e.Ruta("raiz")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
}

TEST_F(Selector, UnaGrabadoraEsDeTipoCincoYDevuelveSuDireccion) {
    for (bool cdsConCarpetas : {false, true}) {  // with no disc mounted, folders or not is the same
        SCOPED_TRACE(cdsConCarpetas);
        auto d = Abrir(cdsConCarpetas);
        // Selecting the recorder hides the folder list and the new-folder box, sets type 5, and
        // Accept returns the recorder address itself with no message.
        d->drvDrive->setCurrentIndex(Indice(*d, grabadora));
        EXPECT_EQ(App().nTipoUnidadExportacion, 5);
        EXPECT_FALSE(d->dirFoldersInDrive->isVisible());
        EXPECT_FALSE(d->pctNewFolder->isVisible());
        EXPECT_EQ(d->lblTitDestino->text(), "m555 (Lector/grabador CD-ROM):");
        QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(App().sRutaExportacion, grabadora);
        EXPECT_TRUE(mensajes().empty());
    }
}

// With the disc mounted the flag decides: off, the recorder returns its own address; on, the list
// shows the disc's folders from its mount point and a selected folder is returned, while the
// new-folder box stays hidden.
TEST_F(Selector, ConCarpetasEnCDsElDiscoMontadoMuestraSusCarpetas) {
    MontarDisco();
    {
        auto d = Abrir(false);
        EXPECT_EQ(d->drvDrive->count(), 4);  // the disc is the recorder's entry
        d->drvDrive->setCurrentIndex(Indice(*d, grabadora));
        EXPECT_FALSE(d->dirFoldersInDrive->isVisible());
        EXPECT_EQ(d->Destino(), grabadora);
    }
    auto d = Abrir(true);
    d->drvDrive->setCurrentIndex(Indice(*d, grabadora));
    EXPECT_EQ(App().nTipoUnidadExportacion, 5);
    EXPECT_TRUE(d->dirFoldersInDrive->isVisible());
    EXPECT_FALSE(d->pctNewFolder->isVisible());
    EXPECT_EQ(d->Destino(), e.Ruta("discomontado/"));
    Pulsar(d->dirFoldersInDrive, "Backup");
    QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(App().sRutaExportacion, e.Ruta("discomontado/Backup"));

    // Another drive after it shows the new-folder box again.
    d = Abrir(true);
    d->drvDrive->setCurrentIndex(Indice(*d, grabadora));
    d->drvDrive->setCurrentIndex(Indice(*d, e.Ruta("usb")));
    EXPECT_TRUE(d->pctNewFolder->isVisible());
    EXPECT_EQ(App().nTipoUnidadExportacion, 2);
    EXPECT_EQ(d->Destino(), e.Ruta("usb/"));
}

// The dialog's drive list still holds the USB entry after its volume or folder is removed;
// selecting it warns with m553 and m554 and falls back to the data root's drive, destination and
// type 3.
TEST_F(Selector, UnVolumenQueYaNoEstaAvisaYVuelveAlDeLosDatos) {
    struct Caso {
        const char* nombre;
        std::function<void()> quitar;
    };
    const Caso casos[] = {
        {"desmontado", [&] { volumenes->volumenes.removeFirst(); }},
        {"sin su carpeta", [&] { QDir(e.Ruta("usb")).removeRecursively(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        e.entorno.dialogo().mensajes.clear();
        Montar();
        auto d = Abrir();
        c.quitar();
        d->drvDrive->setCurrentIndex(Indice(*d, e.Ruta("usb")));
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].titulo, "m547");
        EXPECT_EQ(mensajes()[0].linea1, "m553");
        EXPECT_EQ(mensajes()[0].linea2, "m554");
        EXPECT_EQ(mensajes()[0].linea3, "");
        EXPECT_EQ(mensajes()[0].icono, kIconoAviso);
        EXPECT_EQ(d->drvDrive->currentIndex(), Indice(*d, e.Ruta("raiz")));
        EXPECT_EQ(d->Destino(), e.Ruta("raiz/"));
        EXPECT_EQ(App().nTipoUnidadExportacion, 3);
    }
}

// Events go straight to the header picture and label, and only their global position sets the
// offset. A right-button drag leaves the window in place; a left-button drag keeps it at start
// plus the pointer's offset from the press, so moving to g + (-10, 5) puts it at inicio + (-10,
// 5).
TEST_F(Selector, SeArrastraPorLaCabeceraSoloConElBotonIzquierdo) {
    auto d = Abrir();
    const QPoint inicio = d->pos();
    auto raton = [](QWidget* w, QEvent::Type t, Qt::MouseButton b, Qt::MouseButtons bs, QPointF global) {
        QMouseEvent ev(t, QPointF(5, 5), global, b, bs, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &ev);
    };
    const QPointF g(500, 300);
    for (QWidget* asa : {d->pctCabecera, static_cast<QWidget*>(d->lblCabecera)}) {
        SCOPED_TRACE(asa->objectName().toStdString());
        // Each handle starts from the same spot, so its offsets are measured from inicio.
        d->move(inicio);
        raton(asa, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, g);
        raton(asa, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, g + QPointF(40, 25));
        raton(asa, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, g + QPointF(40, 25));
        EXPECT_EQ(d->pos(), inicio);

        raton(asa, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, g);
        raton(asa, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, g + QPointF(40, 25));
        EXPECT_EQ(d->pos(), inicio + QPoint(40, 25));
        raton(asa, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, g + QPointF(-10, 5));
        EXPECT_EQ(d->pos(), inicio + QPoint(-10, 5));
        // With both buttons held the drag ends.
        raton(asa, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton, g + QPointF(90, 90));
        // The two-button move ended the drag, so this left-only move no longer moves the window.
        raton(asa, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, g + QPointF(90, 90));
        EXPECT_EQ(d->pos(), inicio + QPoint(-10, 5));
    }
}

// Not a layout assertion: with the data root volume at the environment's folder after e.Sevilla(),
// a folder clicked and a name typed, the dialog's picture is saved as an artefact to look at.
TEST_F(Selector, SelectorEnLaJuntaDeSevilla) {
    e.Sevilla();
    volumenes->volumenes = {{QDir::cleanPath(e.entorno.carpeta()), "/dev/vda", "", 3},
                            {e.Ruta("usb"), "/dev/sdb1", "USB", 2}};
    auto d = Abrir();
    Pulsar(d->dirFoldersInDrive, "Datos");
    QTest::keyClicks(d->txtNewFolder, "Copia");
    // Lets pending updates run, so the grab shows the typed text and the enabled create button.
    QCoreApplication::processEvents();
    EXPECT_TRUE(d->grab().save(CarpetaArtefactos() + "frmSelectFolderCopy.png"));
}

}  // namespace
