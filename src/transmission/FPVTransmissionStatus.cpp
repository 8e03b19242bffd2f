/*
 * Builds the transmission window as a frameless dialog of fixed size and keeps its one instance in
 * a guarded pointer, which Instancia fills and which the destructor and closeEvent clear. Cargar
 * runs the header, banner and frame setup once, and WriteStatusMessage calls it, so the first
 * status line loads the window even while it is hidden. Each line goes at the end of the read-only
 * status box, and then control passes to transmision::DejarCorrerBucle. Closing drops the FTP
 * client and deletes the instance later, so Instancia next builds a fresh one.
 */
#include "transmission/FPVTransmissionStatus.h"

#include "platform/DialUp.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"
#include "transmission/AvisosTransmision.h"
#include "transmission/CFtpConnection.h"
#include "transmission/cFTP.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>

using namespace controles;

namespace {

constexpr int kGranate = 0x030366;
constexpr int kBlanco = 0xFFFFFF;
constexpr int kGrisBorde = 0x878787;

// A QPointer empties itself when its dialog is destroyed, so a deleted window is never handed out
// as the instance.
QPointer<FPVTransmissionStatus>& Unica() {
    static QPointer<FPVTransmissionStatus> instancia;
    return instancia;
}

// An outline, as the window's decorative shape.
class Contorno : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(ColorQt(kGrisBorde));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

}  // namespace

FPVTransmissionStatus& FPVTransmissionStatus::Instancia() {
    // A new window is made on first use or after a close, and it starts hidden and not loaded.
    if (!Unica()) Unica() = new FPVTransmissionStatus;
    return *Unica();
}

bool FPVTransmissionStatus::VentanaCargada() { return Unica() && Unica()->cargada_; }

FPVTransmissionStatus::FPVTransmissionStatus() : QDialog(nullptr) {
    setObjectName(QStringLiteral("FPVTransmissionStatus"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(Px(15330), Px(11490));
    Centrar(this);
    ColorFondo(this, kBlanco);
    setFont(Verdana(8.25));
    setWindowTitle(App().sTituloAplicacion);

    CrearCabecera(this, RectTwips(60, 0, 15210, 345));

    Shape1 = new Contorno(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(RectTwips(285, 1980, 14760, 9225));
    pctFondo = Caja(this, QStringLiteral("pctFondo"), RectTwips(300, 1995, 14730, 9195));
    ColorFondo(pctFondo, kBlanco);
    Label1 = Etiqueta(pctFondo, "Label1", RectTwips(360, 60, 3000, 255), Arial(9), kGranate);
    Label1->hide();

    Frame1 = new QGroupBox(QStringLiteral("Estado de la Transmision"), pctFondo);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(RectTwips(360, 360, 13905, 8430));
    Frame1->setFont(Arial(12, true));
    ColorFondo(Frame1, kBlanco);
    txtStatus = new QPlainTextEdit(Frame1);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setGeometry(RectTwips(240, 480, 13425, 7710));
    txtStatus->setFont(Verdana(12));
    txtStatus->setReadOnly(true);
    // With no wrapping and both scroll bars always on, long lines stay whole and scroll sideways.
    txtStatus->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtStatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

FPVTransmissionStatus::~FPVTransmissionStatus() {
    // The slot is cleared only if it still holds this window, so a newer instance is not lost.
    if (Unica() == this) Unica() = nullptr;
}

void FPVTransmissionStatus::Cargar() {
    if (cargada_) return;
    cargada_ = true;
    const EstadoAplicacion& a = App();
    modFunciones::ConfigurarCabecera(this);
    modFunciones::CargarFondo(this, a.sRutaImagenes + a.sBannerComunidad);
    modFunciones::DibujarMarco(pctFondo, Frame1, 135, 135, 135, 255, 255, 255);
    modFunciones::PintarFondoImagen(pctTipoDatos, nullptr);
}

void FPVTransmissionStatus::WriteStatusMessage(const QString& pText) {
    Cargar();
    // Moving to the end first means a click elsewhere in the box cannot make the line land in the
    // middle of the text.
    txtStatus->moveCursor(QTextCursor::End);
    txtStatus->insertPlainText(pText + QLatin1Char('\n'));
    txtStatus->moveCursor(QTextCursor::End);
    txtStatus->ensureCursorVisible();
    transmision::DejarCorrerBucle();
}

void FPVTransmissionStatus::ColgarRAS() {
    WriteStatusMessage(Msg(329) + QStringLiteral("..."));
    platform::DialUp().HangUp(App().nConexionRas);
    WriteStatusMessage(Msg(330));
}

void FPVTransmissionStatus::Progreso(const QString& texto) {
    // bVentanaCargada holds the state from when the send or the fetch began, so the progress goes
    // to the label when the window was not loaded then, even if a status line has loaded it since.
    if (bVentanaCargada)
        WriteStatusMessage(texto);
    else
        transmision::TextoEtiquetaConexion(texto);
}

void FPVTransmissionStatus::closeEvent(QCloseEvent* e) {
    // Form_Unload: the next use of the window starts with a new instance.
    mFTP.reset();
    if (Unica() == this) Unica() = nullptr;
    // deleteLater is used because the dialog is still inside its own event handler.
    deleteLater();
    QDialog::closeEvent(e);
}

void FPVTransmissionStatus::keyPressEvent(QKeyEvent* e) {
    // Escape is swallowed, so the keyboard cannot reject the dialog while it works.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}
