/*
 * Builds a modal, frameless folder chooser with three parts: a drive list made from the mounted
 * volumes and the CD recorders, a folder list for the chosen drive, and a box that creates a
 * folder inside the destination. The constructor clears the export state in App(), fills the drive
 * list and opens the folders at the root of the data root's volume, all before any signal is
 * connected. After that, a change in the drive list runs drvDrive_Change, and clicks and openings
 * in the folder list set destino_ through FijarDestino. Accept copies destino_ into
 * sRutaExportacion and cancel empties it, and both close the dialog.
 */
#include "export/frmSelectFolderCopy.h"

#include "export/GrabacionCD.h"
#include "export/ListaCarpetas.h"
#include "platform/Cd.h"
#include "platform/NumerosError.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

using namespace controles;
using namespace modFunciones;

namespace {

constexpr int kAzul = 0x5E2C08;  // &H5E2C08

// Adds a separator unless one already ends the path: "/mnt" gives "/mnt/", and "/" stays "/".
QString ConSeparador(const QString& ruta) { return ruta.endsWith('/') ? ruta : ruta + '/'; }

// One folder's name: no separator, not "." nor "..".
bool UnaCarpeta(const QString& nombre) {
    // "Informes" passes, while "a/b", ".." and "a\b" fail and never reach mkdir.
    return nombre != QLatin1String(".") && nombre != QLatin1String("..") && !nombre.contains('/') &&
           !nombre.contains('\\') && !nombre.contains(QChar(0));
}

// The error number and text of a folder that could not be made; 75 for one that exists or
// whose place cannot be reached.
std::pair<int, QString> ErrorDeCreacion(int e) {
    // Any errno not listed here, such as EIO, falls to kErrorEntradaSalida.
    switch (e) {
        case EEXIST:
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOENT:
        case ENOTDIR:
            return {platform::errores::kErrorAccesoRuta, QStringLiteral("Error de acceso a la ruta o al archivo")};
        case ENAMETOOLONG:
        case EINVAL:
            return {platform::errores::kNombreArchivoIncorrecto,
                    QStringLiteral("Nombre o número de archivo incorrecto")};
        case ENOSPC:
        case EDQUOT: return {platform::errores::kDiscoLleno, QStringLiteral("Disco lleno")};
        default: return {platform::errores::kErrorEntradaSalida, QStringLiteral("Error de E/S en el dispositivo")};
    }
}

}  // namespace

QString frmSelectFolderCopy::TextoUnidad(const Unidad& u) {
    // An entry with a label reads as its address, two spaces and the label in brackets; an entry
    // without one shows only the address.
    return u.etiqueta.isEmpty() ? u.direccion : u.direccion + "  [" + u.etiqueta + "]";
}

QList<frmSelectFolderCopy::Unidad> frmSelectFolderCopy::DameUnidades(const QList<platform::Volume>& volumenes,
                                                                     const QStringList& grabadoras) {
    QList<Unidad> resultado, discos;
    std::vector<bool> deGrabadora(static_cast<size_t>(volumenes.size()), false);
    for (const QString& direccion : grabadoras) {
        if (direccion.isEmpty()) continue;
        // The recorder's device comes from platform::CdDevicePath, and its label stays empty
        // unless a volume is mounted from that device; when several are, the last one's label
        // wins.
        Unidad g{direccion, platform::CdDevicePath(direccion), QString(), platform::kUnidadOptica, true};
        for (qsizetype k = 0; k < volumenes.size(); ++k) {
            // Volumes with no device never match, so a share always keeps an entry of its own.
            if (volumenes[k].device.isEmpty() || volumenes[k].device != g.dispositivo) continue;
            deGrabadora[static_cast<size_t>(k)] = true;
            g.etiqueta = volumenes[k].label;
        }
        discos << g;
    }
    QList<platform::Volume> orden;
    for (qsizetype k = 0; k < volumenes.size(); ++k)
        if (!deGrabadora[static_cast<size_t>(k)]) orden << volumenes[k];
    // stable_sort keeps volumes with equal mount points in the order given. Volumes "/b" on device
    // d1 and "/a" on d2, with one recorder on d1, give "/a" and then the recorder, labelled with
    // the label of "/b".
    std::stable_sort(orden.begin(), orden.end(),
                     [](const platform::Volume& a, const platform::Volume& b) { return a.root < b.root; });
    for (const platform::Volume& v : orden) resultado << Unidad{v.root, v.device, v.label, v.type, false};
    return resultado + discos;
}

QString frmSelectFolderCopy::DameTipoUnidad(int tipo) {
    const char* clase = nullptr;
    switch (tipo) {
        case platform::kUnidadExtraible: clase = "(Disco extraíble)"; break;
        case platform::kUnidadFija: clase = "(Disco fijo)"; break;
        case platform::kUnidadRed: clase = "(Disco de Red)"; break;
        case platform::kUnidadOptica: clase = "(Lector/grabador CD-ROM)"; break;
        default: return {};
    }
    return Msg(555) + " " + QString::fromUtf8(clase) + ":";
}

frmSelectFolderCopy::frmSelectFolderCopy(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSelectFolderCopy"));
    setModal(true);
    setFixedSize(Px(5550), Px(5985));
    ColorFondo(this, 0xFFFFFF);
    Centrar(this);

    EstadoAplicacion& a = App();
    // The scaling factors and offsets go back to 1 and 0, and the previous export path is cleared,
    // so there is no destination until cmdAceptar_Click writes one.
    a.nFactorEscalaX = a.nFactorEscalaY = 1;
    a.nOffsetFisicoX = a.nOffsetFisicoY = 0;
    // The CD folder flag is reset here, so SetCDsManejanCarpetas counts only when called after
    // construction, and the initial opening does not consult it.
    bCDsManejanCarpetas_ = false;
    a.sRutaExportacion.clear();

    pctCabecera = Caja(this, QStringLiteral("pctCabecera"), RectTwips(45, 30, 5460, 375));
    ColorFondo(pctCabecera, 0xFFFFFF);
    lblCabecera = Etiqueta(pctCabecera, QStringLiteral("lblCabecera"), RectTwips(0, 45, 5300, 250), Arial(9.75, true),
                           0xFFFFFF, Qt::AlignCenter);
    lblTitDestino = Etiqueta(this, QStringLiteral("lblTitDestino"), RectTwips(240, 480, 5000, 255), Arial(9.75), kAzul);
    lblDestino = Etiqueta(this, QStringLiteral("lblDestino"), RectTwips(100, 840, 5300, 550), Arial(8.25), kAzul,
                          Qt::AlignHCenter | Qt::AlignTop);
    lblDestino->setWordWrap(true);

    drvDrive = new QComboBox(this);
    drvDrive->setObjectName(QStringLiteral("drvDrive"));
    drvDrive->setGeometry(RectTwips(1000, 1600, 3500, 330));
    ColorTexto(drvDrive, kAzul);
    dirFoldersInDrive = new ListaCarpetas(this);
    dirFoldersInDrive->setObjectName(QStringLiteral("dirFoldersInDrive"));
    dirFoldersInDrive->setGeometry(RectTwips(1000, 2115, 3500, 1530));
    ColorTexto(dirFoldersInDrive, kAzul);

    pctNewFolder = Caja(this, QStringLiteral("pctNewFolder"), RectTwips(240, 4000, 5000, 650));
    ColorFondo(pctNewFolder, 0xEBEBEB);
    txtNewFolder = new QLineEdit(pctNewFolder);
    txtNewFolder->setObjectName(QStringLiteral("txtNewFolder"));
    txtNewFolder->setGeometry(RectTwips(120, 130, 2895, 360));
    txtNewFolder->setFont(Arial(9.75));
    ColorTexto(txtNewFolder, kAzul);
    const QFont letraBoton = Arial(9, true);
    cmdCreaCarpeta = BotonGris(pctNewFolder, QStringLiteral("cmdCreaCarpeta"), QString(),
                               RectTwips(3225, 125, 1600, 375), letraBoton);
    cmdCreaCarpeta->setEnabled(false);
    cmdAceptar = BotonGris(this, QStringLiteral("cmdAceptar"), QString(), RectTwips(300, 5250, 1500, 450), letraBoton);
    cmdCancelar =
        BotonGris(this, QStringLiteral("cmdCancelar"), QString(), RectTwips(3700, 5250, 1500, 450), letraBoton);
    for (QPushButton* b : {cmdCreaCarpeta, cmdAceptar, cmdCancelar}) ColoresBotonGris(b, 0, 0xC0C0C0);

    EstablecerTextos();
    sTituloMensajes_ = Msg(547);

    QStringList grabadoras = modFL::DameUnidadesGrabadoras(0);
    grabadoras.removeLast();
    unidades_ = DameUnidades(platform::Volumes().Volumes(a.sRutaRaiz), grabadoras);
    // Items are added before currentIndexChanged is connected, so filling the combo box and
    // setting its index run no drvDrive_Change.
    for (const Unidad& u : unidades_) drvDrive->addItem(TextoUnidad(u));

    // The lists open on the root of the data root's volume.
    const int inicial = IndiceRaizDatos();
    // With no entries the index is -1 and the lists stay empty, and the kind title reads
    // nTipoUnidadExportacion as it already was.
    if (inicial >= 0) {
        drvDrive->setCurrentIndex(inicial);
        const QString raiz = unidades_[inicial].direccion;
        dirFoldersInDrive->Abrir(raiz, raiz);
        FijarDestino(dirFoldersInDrive->Resaltada());
        a.nTipoUnidadExportacion = platform::Volumes().DriveType(raiz);
    }
    lblTitDestino->setText(DameTipoUnidad(a.nTipoUnidadExportacion));

    DibujarCabecera();
    DibujarMarcoCarpetas();
    DibujarMarcoNuevaCarpeta();

    for (QWidget* asa : {static_cast<QWidget*>(pctCabecera), static_cast<QWidget*>(lblCabecera)})
        asa->installEventFilter(this);
    connect(drvDrive, &QComboBox::currentIndexChanged, this, [this] { drvDrive_Change(); });
    connect(dirFoldersInDrive, &ListaCarpetas::Pulsada, this, [this] { dirFoldersInDrive_Click(); });
    connect(dirFoldersInDrive, &ListaCarpetas::Abierta, this, [this] { FijarDestino(dirFoldersInDrive->Path()); });
    connect(txtNewFolder, &QLineEdit::textChanged, this,
            [this](const QString& t) { cmdCreaCarpeta->setEnabled(!t.isEmpty()); });
    connect(cmdCreaCarpeta, &QPushButton::clicked, this, &frmSelectFolderCopy::cmdCreaCarpeta_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmSelectFolderCopy::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmSelectFolderCopy::cmdCancelar_Click);
}

void frmSelectFolderCopy::EstablecerTextos() {
    lblCabecera->setText(QStringLiteral("Selección de Carpeta"));
    cmdCreaCarpeta->setText(QStringLiteral("Crear carpeta"));
    cmdAceptar->setText(Msg(159));
    cmdCancelar->setText(Msg(160));
}

void frmSelectFolderCopy::DibujarCabecera() {
    const EstadoAplicacion& a = App();
    const float ancho = static_cast<float>(Twips(pctCabecera->width())) / 567.0f;
    DibujarRecuadroEnCaja(pctCabecera, -15, ancho, -15, 360.0f / 567.0f, a.nColorSecundario, a.nColorPrincipal);
    modFunciones::DibujarMarco(this, drvDrive, 135, 135, 135, 255, 255, 255);
}

void frmSelectFolderCopy::DibujarMarcoCarpetas() {
    modFunciones::DibujarMarco(this, dirFoldersInDrive, 135, 135, 135, 255, 255, 255);
}

void frmSelectFolderCopy::DibujarMarcoNuevaCarpeta() {
    modFunciones::DibujarMarco(this, pctNewFolder, 135, 135, 135, 255, 255, 255);
}

int frmSelectFolderCopy::IndiceRaizDatos() const {
    QList<platform::Volume> volumenes;
    for (const Unidad& u : unidades_)
        if (!u.grabadora) volumenes << platform::Volume{u.direccion, u.dispositivo, u.etiqueta, u.tipo};
    // An empty sRutaRaiz falls back to the home folder. Recorders are left out of the search; the
    // result is the entry whose mount point is the root of the volume holding the data root,
    // otherwise 0, or -1 when there are no entries.
    const QString raizDatos = App().sRutaRaiz.isEmpty() ? QDir::homePath() : App().sRutaRaiz;
    const platform::Volume* v = platform::VolumeOf(volumenes, raizDatos);
    if (!v) return unidades_.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < unidades_.size(); ++i)
        if (!unidades_[i].grabadora && unidades_[i].direccion == v->root) return static_cast<int>(i);
    return 0;
}

QString frmSelectFolderCopy::RaizActual(const Unidad& u) const {
    // The volumes are asked for again, so a drive unmounted since the list was built gives an
    // empty root. A recorder matches any volume on its device, wherever it is mounted, while a
    // volume must keep both its mount point and its device; the root must also exist.
    for (const platform::Volume& v : platform::Volumes().Volumes(App().sRutaRaiz)) {
        const bool mismo = u.grabadora ? (!v.device.isEmpty() && v.device == u.dispositivo)
                                       : (v.root == u.direccion && v.device == u.dispositivo);
        if (mismo && QDir(v.root).exists()) return v.root;
    }
    return {};
}

void frmSelectFolderCopy::FijarDestino(const QString& ruta) {
    destino_ = ruta;
    // Long paths wrap after a separator.
    QString mostrado = ruta;
    // destino_ keeps the plain path; only the label gets a zero-width space after each separator.
    mostrado.replace('/', QStringLiteral("/\u200B"));
    lblDestino->setText(mostrado);
}

void frmSelectFolderCopy::drvDrive_Change() {
    const int i = drvDrive->currentIndex();
    if (i < 0 || i >= unidades_.size()) return;
    const Unidad u = unidades_[i];
    EstadoAplicacion& a = App();
    pctNewFolder->show();
    dirFoldersInDrive->show();
    // A recorder counts as optical without asking the system; every other drive is asked about by
    // its address.
    const int tipo = u.grabadora ? platform::kUnidadOptica : platform::Volumes().DriveType(u.direccion);
    a.nTipoUnidadExportacion = tipo;
    const bool cd = tipo == platform::kUnidadOptica;
    const QString raiz = RaizActual(u);

    // An optical drive takes this branch when nothing is mounted or while CDsManejanCarpetas is
    // off; with the flag on and a disc mounted, the disc's folders are shown like those of any
    // volume.
    if (raiz.isEmpty() || (cd && !bCDsManejanCarpetas_)) {
        if (cd) {
            // A recorder, or a disc whose folders are not wanted: the drive itself.
            lblTitDestino->setText(DameTipoUnidad(tipo));
            pctNewFolder->hide();
            dirFoldersInDrive->hide();
            superficie::Limpiar(this);
            DibujarCabecera();
            // A recorder's destination is its address as it stands; an optical volume's is its
            // mount point with a separator added.
            FijarDestino(u.grabadora ? u.direccion : ConSeparador(u.direccion));
            return;
        }
        MostrarMensaje(sTituloMensajes_, Msg(553), Msg(554), QString(), kSoloAceptar, kIconoAviso, 0);
        // Back to the data root's volume, which runs the change again for it.
        const int c = IndiceRaizDatos();
        // When the failing drive is the data root's own volume, or there are no entries, the
        // selection stays and nothing more is done.
        if (c >= 0 && c != i) drvDrive->setCurrentIndex(c);
        return;
    }

    dirFoldersInDrive->Abrir(raiz, raiz);
    superficie::Limpiar(this);
    DibujarCabecera();
    DibujarMarcoCarpetas();
    // No folder is created on a disc, so the new-folder box stays hidden for it.
    if (cd)
        pctNewFolder->hide();
    else
        DibujarMarcoNuevaCarpeta();
    FijarDestino(dirFoldersInDrive->Path());
    lblTitDestino->setText(DameTipoUnidad(tipo));
}

void frmSelectFolderCopy::dirFoldersInDrive_Click() { FijarDestino(dirFoldersInDrive->Resaltada()); }

void frmSelectFolderCopy::cmdCreaCarpeta_Click() {
    const QString nombre = txtNewFolder->text();
    if (nombre.isEmpty()) return;
    // This preset error stands for a name that is not a single folder, for which mkdir is never
    // tried.
    std::pair<int, QString> error{52, QStringLiteral("Nombre o número de archivo incorrecto")};
    if (UnaCarpeta(nombre)) {
        // Inside the destination; neither the case of the path nor the process's folder changes.
        const QString nueva = ConSeparador(destino_) + nombre;
        // mkdir gets the encoded bytes of the full path, with 0777 narrowed by the process umask.
        // On success the list reopens on the same root with the new folder highlighted, and that
        // folder becomes the destination.
        if (::mkdir(QFile::encodeName(nueva).constData(), 0777) == 0) {
            dirFoldersInDrive->Abrir(dirFoldersInDrive->Raiz(), nueva);
            FijarDestino(dirFoldersInDrive->Resaltada());
            txtNewFolder->clear();
            return;
        }
        error = ErrorDeCreacion(errno);
    }
    // Number 75 gets its own three-part message; every other number is shown with its text.
    if (error.first == 75)
        MostrarMensaje(sTituloMensajes_, Msg(548), Msg(549), Msg(550), kSoloAceptar, kIconoError, 0);
    else
        MostrarMensaje(sTituloMensajes_, Msg(551), QString::number(error.first) + " " + error.second, Msg(552),
                       kSoloAceptar, kIconoError, 0);
}

void frmSelectFolderCopy::cmdAceptar_Click() {
    // The destination is copied as it stands, empty if no drive was ever opened.
    App().sRutaExportacion = destino_;
    done(QDialog::Accepted);
}

void frmSelectFolderCopy::cmdCancelar_Click() {
    App().sRutaExportacion.clear();
    done(QDialog::Rejected);
}

bool frmSelectFolderCopy::eventFilter(QObject* o, QEvent* e) {
    if (o != pctCabecera && o != lblCabecera) return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            arrastrando_ = true;
            ratonAlPulsar_ = m->globalPosition();
            ventanaAlPulsar_ = pos();
        }
        return true;
    }
    if (e->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(e);
        // The window moves by the distance the mouse has gone since the press: pressed at (100,
        // 50) with the window at (300, 200), a move to (130, 70) puts it at (330, 220). Any other
        // button state ends the drag.
        if (m->buttons() == Qt::LeftButton && arrastrando_)
            move(ventanaAlPulsar_ + (m->globalPosition() - ratonAlPulsar_).toPoint());
        else
            arrastrando_ = false;
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmSelectFolderCopy::paintEvent(QPaintEvent*) {
    // The single fixed border.
    QPainter p(this);
    p.setPen(QColor(100, 100, 100));
    // Shrinking by one pixel keeps the right and bottom lines inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmSelectFolderCopy::keyPressEvent(QKeyEvent* e) {
    // Only its two buttons close the dialog.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}
