// The message dialog: a borderless white window with an upper-case title, up to three
// text lines, an icon and one or two buttons. It reads its request from the globals
// (sMsgTitulo ... nMsgModo) when it is built and leaves the button pressed in
// nMsgRespuesta (1 Aceptar, 2 Cancelar).
#pragma once

#include "graphics/CAEButton.h"
#include "shell/servicios/Globales.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>

#include <array>

class QLabel;
class QPushButton;
class QTimer;

class frmMensaje : public QDialog, public graficos::IContenedorConImagen {
    Q_OBJECT
public:
    explicit frmMensaje(QWidget* parent = nullptr);

    QLabel* lblTitulo;
    QLabel* lblTexto(int i) const { return lblTexto_.at(static_cast<size_t>(i - 1)); }  // 1 to 3
    // The icon: a picture button in its disabled state.
    CAEButton* Imagen;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QTimer* tmrReloj;

    // Corner pictures; the frame painter fills them and the persistent image.
    QPixmap imgTopLeft, imgTopRight, imgBottomLeft, imgBottomRight;
    void FijarImagenPersistente(const QPixmap& imagen);
    // The window's background picture: the top-left corner picture.
    QImage Picture() const override { return imgTopLeft.toImage(); }

public slots:
    void tmrReloj_Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void reject() override;

private:
    void Disponer();
    void PonerTitulos();
    void Aceptar();
    void Cancelar();

    std::array<QLabel*, 3> lblTexto_{};
    QPixmap imagen_;
    QPoint pulsacion_;  // twips of the window, where a mouse button was last pressed
    bool arrastrando_ = false;
    QPoint desplazamiento_;
    // Enter answers Cancelar: a question whose Aceptar must be chosen on purpose.
    bool bIntroCancela_ = false;
};

// The message interface of the program: shows frmMensaje modally for the request in the globals.
class DialogoMensaje : public IDialogoMensaje {
public:
    void Mostrar() override;
};
